// The automatic settings applied to the wizard's pages, and how the structure is to be built
// after the run: filled, connected, or with polyhedra around the elements that form the network.
#include "setup/diff42wizsheet.h"

#include "platform/ui/messagebox.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <vector>

namespace {

// Highest element number the sets can hold; the bitset has one bit more so that the number itself
// is the index.
constexpr int MaxElement = 109;
constexpr int MaxPolyhedronCentres = 20;
constexpr int CarbonElement = 6;

using ElementSet = std::bitset<MaxElement + 1>;

ElementSet Elements(std::initializer_list<int> numbers)
{
    ElementSet set;
    for (int n : numbers)
        set.set(size_t(n));
    return set;
}

// Anions, network formers, and the alkali and alkaline-earth metals.
const ElementSet Anions = Elements({8, 9, 17});
const ElementSet NetworkFormers = Elements({5, 6, 7, 14, 15, 16, 33, 34, 35, 53});
const ElementSet AlkaliEarth = Elements({3, 4, 11, 12, 19, 20, 37, 38, 55, 56, 87, 88});

// Writes the set's elements in ascending order from the start of the list, at most 20; the
// entries after them keep what they held.
void WriteCentres(BYTE* centres, const ElementSet& set)
{
    int written = 0;
    for (int e = 1; e <= MaxElement && written < MaxPolyhedronCentres; ++e)
        if (set.test(size_t(e)))
            centres[written++] = BYTE(e);
}

// The elements of E without those of A, unless E holds nothing else.
ElementSet WithoutAlkaliEarthWhenOthers(const ElementSet& set)
{
    // For example, magnesium and titanium {12, 22} give {22}, while magnesium alone stays {12}.
    const ElementSet others = set & ~AlkaliEarth;
    return others.any() ? others : set;
}

// Method 1 decides before the composition is looked at. A complete composition with another method
// can then only be the user's choice.
int MethodReason(int composition, int method)
{
    if (method == 1)
        return MethodReasonAllPlaced;
    if (composition == CompositionComplete)
        return MethodReasonUserChoice;
    return composition == CompositionNothingPlaced || composition == CompositionEmpty ? MethodReasonNothingPlaced
                                                                                      : MethodReasonPartlyPlaced;
}

}  // namespace

// Lets a temporary job work out the settings from copies of the page data, then writes them back
// to the pages. Returns 1 when they were applied, or 0 after showing the messages, with the page
// settings as they were. The caller's result, if given, receives the job's code in both cases.
int CDiff42WizSheet::ApplyAutomaticSettings(int* result)
{
    const float* c = m_cellPage.m_cell;
    const double cell[6] = {c[0], c[1], c[2], c[3], c[4], c[5]};
    CSymmetry symmetry;
    symmetry.code = m_spaceGroupCode;
    // Must come before the operator and centring counts are read. Their product is the full number
    // of operations: 8 operators with 2 centrings make 16.
    symmetry.SetSpaceGroup();
    const int generalOperations = symmetry.operatorCount * symmetry.centringCount;

    CArray<CDiff42Rigid> molecules;
    molecules.Copy(m_moleculePage.m_molecules);
    CArray<CParm> sites;
    m_atomsPage.StoreComposition(sites);
    std::vector<AutomaticSettingsAtom> atoms;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        atoms.push_back({sites[i].occupancy, sites[i].charge});
    CArray<CPeakObs> observed;
    observed.SetSize(0, 64);
    // The list stays empty when the run uses no diffraction or has reflection data instead of
    // peaks.
    if (!m_noDiffraction && !m_diffractionPage.m_reflectionData)
        observed.Copy(m_diffractionPage.m_observedPeaks);

    // The method follows the composition as it is now: atoms the user removed from their places
    // leave nothing to refine, and a search from random places needs several seeds.
    const int composition = ClassifyComposition();
    const int method = ChooseMethod();
    CDiff42 job;
    m_autoMessages.RemoveAll();
    const int code = job.SetAutomaticSettings(cell, m_spaceGroupCode, generalOperations, molecules, atoms, observed,
                                              m_diffractionPage.m_wavelength, method == 1, m_autoMessages);
    if (result)
        *result = code;
    // Uncorrelated peaks still count as success: the settings are applied, and the messages stay
    // in m_autoMessages without being shown here. Any other code leaves before a page is changed.
    if (code != AutomaticSettingsMade && code != AutomaticUncorrelatedPeaks) {
        for (INT_PTR i = 0; i < m_autoMessages.GetSize(); ++i)
            AfxMessageBox(m_autoMessages[i], MB_ICONEXCLAMATION);
        return 0;
    }

    m_optimisationPage.m_localAllowed = composition == CompositionComplete;
    m_optimisationPage.m_method = method;
    m_methodReason = MethodReason(composition, method);
    // The page numbers the potentials differently from the job: 3 becomes 2, 2 becomes 3, and
    // other values stay. The job's 2 also means no potential, as set below.
    m_potentialPage.m_potentialIndex = job.potentialKind == 3 ? 2 : job.potentialKind == 2 ? 3 : job.potentialKind;
    m_potentialPage.m_useCharges = job.repulsionUsesCharges;
    m_noPotential = job.potentialKind == 2;
    m_optimisationPage.m_speedText.Format("%d", int(job.optSpeed));
    // The field holds text, so the weight is rounded to two decimals here: 0.456 is kept as 0.46.
    m_optimisationPage.m_costBalanceText.Format("%3.2f", double(job.cfWeight));
    m_optimisationPage.m_seedFrom = job.seed;
    m_optimisationPage.m_seedTo = job.runCount;
    m_tempFactor = job.tempFactor;
    m_tInit = job.tInit;
    // A copy of its own, because the job and what it holds end with this method.
    m_extraParams = std::make_unique<CDiff42ExtraParams>(*job.extraParams);
    CDiff42WizDiffDlg& diffraction = m_diffractionPage;
    // Step and width are taken over only with triangular peaks; otherwise the page keeps its
    // earlier values for them.
    if (m_extraParams->peak_triangles > 0) {
        diffraction.m_profileType = 4;
        diffraction.m_twoThetaStep = float(m_extraParams->step_size);
        diffraction.m_fwhm = float(m_extraParams->triangle_base_width);
    } else {
        diffraction.m_profileType = 0;
    }
    m_extraParams->smooth_Fhkl_comparison = 0;

    AutoBuildSettings& build = m_environmentPage.m_autoBuildSettings;
    build.addAll = 0;
    build.fill = 1;
    std::fill_n(build.cellRange, 3, -1.01f);
    std::fill_n(build.cellRange + 3, 3, 1.01f);
    build.molecules = 0;
    build.centering = 1;
    build.connect = 0;
    build.spheres = 0;
    build.polyhedra = 0;
    // Drops the candidates BuildAtomTypes put here; WriteCentres overwrites only as many entries
    // as it has elements, so leftovers would remain as centres.
    std::fill(std::begin(build.block), std::end(build.block), BYTE(0));

    // Molecules: a carbon skeleton is connected; otherwise an atom with more than two bonds is
    // a polyhedron centre.
    ElementSet marked;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i) {
        const CDiff42Rigid& molecule = molecules[i];
        auto elementOf = [&molecule](LONG atom) {
            // An atom index outside the molecule gives -1, which equals no element, so such a bond
            // never counts as carbon to carbon.
            return atom >= 0 && atom < molecule.atoms.GetSize() ? int(molecule.atoms[atom].element) : -1;
        };
        bool carbonBond = false;
        for (INT_PTR b = 0; b < molecule.bonds.GetSize() && !carbonBond; ++b)
            carbonBond = elementOf(molecule.bonds[b].atom1) == CarbonElement &&
                         elementOf(molecule.bonds[b].atom2) == CarbonElement;
        // One bond between two carbons is enough, and none of this molecule's atoms is then
        // considered as a centre.
        if (carbonBond) {
            build.connect = 1;
            continue;
        }
        for (INT_PTR a = 0; a < molecule.atoms.GetSize(); ++a) {
            const int element = molecule.atoms[a].element;
            if (element < 1 || element > MaxElement || element == CarbonElement)
                continue;
            // Counts the bonds that name this atom at either end. In a sulphate group sulphur has
            // four and is marked, while each oxygen has one and is not.
            const auto bonds =
                std::count_if(molecule.bonds.GetData(), molecule.bonds.GetData() + molecule.bonds.GetSize(),
                              [a](const tagDIFF42RIGIDBOND& bond) { return bond.atom1 == a || bond.atom2 == a; });
            if (bonds > 2)
                marked.set(size_t(element));
        }
    }
    if (marked.any()) {
        WriteCentres(build.block, marked);
        build.polyhedra = 1;
        build.spheres = 1;
    }

    if (sites.GetSize() > 0) {
        // Elements marked from the molecules are still in the set, so they are judged together
        // with the single atoms. The range test keeps out dummy atoms (0) and numbers the bitset
        // would reject with an exception.
        for (INT_PTR i = 0; i < sites.GetSize(); ++i)
            if (sites[i].element >= 1 && sites[i].element <= MaxElement)
                marked.set(sites[i].element);
        const bool anions = (marked & Anions).any();
        const bool formers = (marked & NetworkFormers).any();
        ElementSet centres;
        // With both kinds present the formers are the centres: sodium, silicon and oxygen {8, 11,
        // 14} give {14}.
        if (anions && formers) {
            centres = marked & NetworkFormers;
        } else if (anions || formers) {
            // With one kind present, the remaining elements become centres: {8, 12, 22} leaves
            // {12, 22}, reduced to {22}. If nothing remains, as with oxygen alone, the atoms are
            // connected instead. With neither kind, no centres are chosen here.
            const ElementSet rest = marked & ~(anions ? Anions : NetworkFormers);
            if (rest.none())
                build.connect = 1;
            else
                centres = WithoutAlkaliEarthWhenOthers(rest);
        }
        // Without centres from this step, those written for the molecules stay in force.
        if (centres.any()) {
            WriteCentres(build.block, centres);
            build.polyhedra = 1;
            build.spheres = 1;
        }
    }
    return 1;
}

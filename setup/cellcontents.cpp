// The wizard's analysis of what the cell would contain: formula, mass, volume, space filling and
// how far the composition is placed.
#include "setup/diff42wizsheet.h"

#include "model/base/tables.h"
#include "model/resources.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Charges equal to this value count as not given. The test compares floats for exact equality, so
// a charge has to hold exactly this number to be taken as unset.
constexpr float UnsetValue = -999.0f;
constexpr double VolumePerHeavyAtom = 17.0;

// Elements 108 and 109 count as hydrogen beside element 1, so the per-atom estimate leaves all
// three out.
bool IsHydrogen(int element)
{
    return element == 1 || element == 108 || element == 109;
}

// The volume of a sphere as the estimate takes it: r^3 pi in single precision.
double SphereVolume(float r)
{
    return 4.0 / 3.0 * double(r * r * r * float(M_PI));
}

// The default type of the element with that charge, else its neutral type; -1 for none.
int DefaultTypeIndex(int element, float charge)
{
    const int index = FindAtomTypeIndex(theResources.AtomTypes, element, charge);
    return index >= 0 ? index : FindAtomTypeIndex(theResources.AtomTypes, element, 0.0f);
}

}  // namespace

// Builds the text in two parts, molecules first and then single atoms, and returns the mass of
// both summed in double precision. Molecules are counted by copies times the general multiplicity,
// the composition by its formula units alone.
float CDiff42WizSheet::GetCellContentsFormula(CString& text) const
{
    text.Empty();
    // A multiplicity of zero or less counts as 1, so the molecules still appear with their own
    // copies.
    const int m = std::max(m_generalMultiplicity, 1);
    const CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    double mass = 0;
    std::vector<CString> formulas;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i) {
        CString formula;
        // GetFormula fills the text and returns the mass in one call. The mass is added here for
        // each molecule, before equal formulas are merged, so the merging below affects only the
        // text.
        mass += double(molecules[i].copies) * m * molecules[i].GetFormula(formula);
        formulas.push_back(formula);
    }
    CString moleculeText;
    for (size_t i = 0; i < formulas.size(); ++i) {
        if (formulas[i].IsEmpty())
            continue;
        // Molecules with the same formula text become one entry at the place of the first. With a
        // multiplicity of 4, two equal formulas with 1 and 2 copies give 4 + 8 = 12. The later one
        // is emptied so that the outer loop skips it.
        int n = molecules[INT_PTR(i)].copies * m;
        for (size_t j = i + 1; j < formulas.size(); ++j) {
            if (formulas[j] == formulas[i]) {
                n += molecules[INT_PTR(j)].copies * m;
                formulas[j].Empty();
            }
        }
        CString entry;
        entry.Format("%d*(%s)", n, formulas[i].GetString());
        if (!moleculeText.IsEmpty())
            moleculeText += ", ";
        moleculeText += entry;
    }
    CString atomText;
    const int z = m_atomsPage.m_formulaUnits;
    const CArray<CParm>& composition = m_atomsPage.m_composition;
    for (INT_PTR i = 0; i < composition.GetSize(); ++i) {
        const int element = composition[i].element;
        // The occupancy is cut to a whole number before multiplying: 2 with 4 formula units gives
        // 8, and 1.5 gives 4, not 6.
        const int k = int(composition[i].occupancy) * z;
        CString entry;
        entry.Format(" %s%d", ElementSymbolText(element).GetString(), k);
        atomText += entry;
        // An element beyond the weight table still appears in the text but adds nothing to the
        // mass.
        if (element < ElementCount)
            mass += double(k) * AtomicWeights[element];
    }
    text = moleculeText;
    if (!moleculeText.IsEmpty() && !atomText.IsEmpty())
        text += " ; ";
    text += atomText;
    return float(mass);
}

// The general triclinic formula, with lengths in the first three values and angles in degrees in
// the next three. Lengths of 10 with angles 90, 120 and 90 give 1000 * sqrt(1 - 0.25), about 866.
// Angles that cannot close a cell make the root's argument negative and the result NaN.
float CDiff42WizSheet::GetCellVolume() const
{
    constexpr double radians = 0.017453292;
    const float* c = m_cellPage.m_cell;
    const double ca = std::cos(c[3] * radians);
    const double cb = std::cos(c[4] * radians);
    const double cg = std::cos(c[5] * radians);
    return float(double(c[0]) * c[1] * c[2] * std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg));
}

// Sums the volume of the contents and returns it as a percentage of the cell. Method 1 takes a
// fixed volume for each non-hydrogen atom; any other value sums spheres, hydrogens included. By
// method 1, ten heavy atoms in one copy at multiplicity 4 fill 4 * 17 * 10 = 680, which is 68
// percent of a cell of 1000.
float CDiff42WizSheet::GetSpaceFilling(int method) const
{
    double filled = 0;
    const int m = std::max(m_generalMultiplicity, 1);
    const CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i) {
        const double c = molecules[i].copies;
        for (INT_PTR a = 0; a < molecules[i].atoms.GetSize(); ++a) {
            const tagDIFF42RIGIDATOM& atom = molecules[i].atoms[a];
            if (method == 1) {
                if (!IsHydrogen(atom.element))
                    filled += m * VolumePerHeavyAtom * c;
                continue;
            }
            // Molecule atoms take the radius their type draws them with.
            float r = 2.0f;
            // The radius stays 2.0 when either the type or its design is missing; the design index
            // is checked against the table before use.
            const int type = DefaultTypeIndex(atom.element, atom.charge);
            if (type >= 0) {
                const LONG design = theResources.AtomTypes[type].designIndex;
                if (design >= 0 && design < theResources.AtomDesigns.GetSize())
                    r = theResources.AtomDesigns[design].ballRadius;
            }
            filled += m * c * SphereVolume(r);
        }
    }
    const int z = std::max(m_atomsPage.m_formulaUnits, 1);
    const CArray<CParm>& composition = m_atomsPage.m_composition;
    for (INT_PTR i = 0; i < composition.GetSize(); ++i) {
        const CParm& entry = composition[i];
        const double n = entry.occupancy;
        if (method == 1) {
            if (!IsHydrogen(entry.element))
                filled += z * n * VolumePerHeavyAtom;
            continue;
        }
        const int type = DefaultTypeIndex(entry.element, entry.charge);
        // Composition atoms use the radius of the type itself, not of its design, and 1.2 when no
        // type is found.
        const float r = type >= 0 ? theResources.AtomTypes[type].radius : 1.2f;
        filled += z * n * SphereVolume(r);
    }
    return float(filled * 100.0 / GetCellVolume());
}

// Without any molecule the answer is FALSE, even if the composition is uncharged. Otherwise one
// set, nonzero charge in a molecule or in the composition is enough for FALSE.
BOOL CDiff42WizSheet::HasOnlyUnchargedMolecules() const
{
    const CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    if (molecules.GetSize() == 0)
        return FALSE;
    auto charged = [](float charge) { return charge != UnsetValue && charge != 0; };
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i)
        for (INT_PTR a = 0; a < molecules[i].atoms.GetSize(); ++a)
            if (charged(molecules[i].atoms[a].charge))
                return FALSE;
    const CArray<CParm>& composition = m_atomsPage.m_composition;
    for (INT_PTR i = 0; i < composition.GetSize(); ++i)
        if (charged(composition[i].charge))
            return FALSE;
    return TRUE;
}

// The checks run from least to most complete and the first match returns, so each later one relies
// on those before it: the fixed and coordinate tests are reached only when enough atoms are
// placed.
int CDiff42WizSheet::ClassifyComposition() const
{
    const CArray<CDiff42Rigid>& molecules = m_moleculePage.m_molecules;
    int total = 0;
    int placed = 0;
    int fixed = 0;
    for (INT_PTR i = 0; i < molecules.GetSize(); ++i) {
        const CDiff42Rigid& molecule = molecules[i];
        const int atoms = int(molecule.atoms.GetSize());
        total += atoms;
        // A negative anchor atom marks a molecule as not placed; its atoms count in the total
        // only.
        if (molecule.anchorAtom < 0)
            continue;
        placed += atoms;
        if (molecule.placeFlags & 1)
            fixed += (molecule.placeFlags & 2) ? 1 : atoms;
    }
    const CArray<CParm>& composition = m_atomsPage.m_composition;
    const CArray<CParm>& sites = m_atomsPage.m_placedAtoms;
    if (total + composition.GetSize() <= 0)
        return CompositionEmpty;
    if (placed + sites.GetSize() <= 0)
        return CompositionNothingPlaced;
    int placedAtoms = 0;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        if (sites[i].wyckoffLetter == '?')
            return CompositionSiteWithoutWyckoff;
        placedAtoms += sites[i].multiplicity;
    }
    int perFormulaUnit = 0;
    for (INT_PTR i = 0; i < composition.GetSize(); ++i)
        perFormulaUnit += int(composition[i].occupancy);
    // Sites count with their multiplicity: 4 formula units of two atoms need 8, which two sites of
    // multiplicity 4 supply. Molecule atoms are compared separately, without multiplicity.
    if (placedAtoms < std::max(m_atomsPage.m_formulaUnits, 1) * perFormulaUnit || placed < total)
        return CompositionIncomplete;
    int fixedSites = 0;
    int sitesWithPosition = 0;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        // All three bits of the mask must be set; a site with only some of them is not fixed.
        if ((sites[i].engineFlags & 0xE0) == 0xE0)
            ++fixedSites;
        if (sites[i].HasCoordinates())
            ++sitesWithPosition;
    }
    // With no single sites both counts are 0, so the molecules alone decide here, and the return
    // below gives CompositionComplete.
    if (fixedSites == sites.GetSize() && fixed == placed)
        return CompositionAllFixed;
    return sitesWithPosition == sites.GetSize() ? CompositionComplete : CompositionPlacedWithoutCoordinates;
}

void CDiff42WizSheet::ShowCellContents(CWnd& page, int method) const
{
    CString formula;
    const float mass = GetCellContentsFormula(formula);
    CString contents;
    CString density;
    contents.LoadString(IDS_WIZ_CELL_CONTENTS);
    density.LoadString(IDS_WIZ_DENSITY);
    CString densityText;
    const double volume = GetCellVolume();
    // The loaded string is itself the format, so it must keep a conversion that takes a double. A
    // mass of 602.25 in a volume of 1000 gives 1.0. The comparison is also false for a NaN volume,
    // which then shows 0 as a zero volume does.
    densityText.Format(density, volume > 0 ? double(mass) / volume / 0.60225 : 0.0);
    page.SetDlgItemText(IDC_WIZ_CONTENTS, contents + formula + densityText);
    CString filling;
    CString text;
    filling.LoadString(IDS_WIZ_SPACE_FILLING);
    text.Format(filling, FillingPercent(GetSpaceFilling(method)));
    page.SetDlgItemText(IDC_WIZ_FILLING, text);
}

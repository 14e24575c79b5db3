// The calculated powder pattern of a structure: its unique reflections in the 2Theta window,
// their structure factors for X-rays, neutrons or electrons, and their intensities. A member of
// the structure, kept here beside the reflection list it builds on.
#include "powder/angles.h"
#include "powder/neutron.h"
#include "powderpattern.h"
#include "powder/reflectionlist.h"

#include "model/atomtypes.h"
#include "model/base/crystalsystem.h"
#include "model/base/scattering.h"
#include "model/structure.h"
#include "model/structurefactorsum.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <exception>
#include <map>
#include <thread>
#include <utility>
#include <vector>

// Named rather than anonymous: the calculation's input holds these types.
namespace patterninput {

constexpr double UDamping = 78.95683960306314;  // 8 pi^2
constexpr double MottBethe = 0.023934;
// Reflections from which on their lists are filled on a thread of their own.
constexpr size_t ListsFilledAside = 20000;

enum Radiation { XRay = 0, Neutron = 1, Electron = 2 };

// One scatterer of an atom: an element with its weight and its X-ray coefficient block.
struct Component {
    int element;
    double weight;
    double coefficients[9];
};

struct AtomScattering {
    std::vector<Component> components;
    int displacementKind;
    double displacement;  // -999 when unset
};

int AtomicNumber(int element)
{
    return element == 108 || element == 109 ? 1 : element;
}

void CopyCoefficients(const double* from, double* to)
{
    for (int i = 0; i < 9; ++i)
        to[i] = from[i];
}

// The block of the type's component with that element and fraction, else the element's
// built-in one; zeros for an element the table does not hold.
void FindComponentBlock(const CAtomType& type, int element, float fraction, double* out)
{
    for (int i = 0; i < std::min<int>(type.componentCount, MaxComponents); ++i)
        if (type.componentElements[i] == element && type.componentCharges[i] == fraction) {
            CopyCoefficients(type.scatteringFactors[i].coefficients, out);
            return;
        }
    ScatteringFactorBlock block{};
    if (!FindScatteringCoefficients(element, int(std::floor(fraction + 0.5f)), block))
        block = ScatteringFactorBlock{};
    CopyCoefficients(block.coefficients, out);
}

AtomScattering DescribeAtom(const CStructure& s, const CParm& parm)
{
    AtomScattering atom;
    atom.displacementKind = parm.displacementKind;
    atom.displacement = parm.isoDisplacement;
    const CArray<CAtomType>& types = s.atomTypes.types;
    const bool typed = parm.typeIndex >= 0 && parm.typeIndex < types.GetSize();
    if (parm.mixedSiteIndex >= 0 && parm.mixedSiteIndex < s.parms.mixedSites.GetSize()) {
        const CMixedSite& mixed = s.parms.mixedSites[parm.mixedSiteIndex];
        for (int i = 0; i < std::min<int>(mixed.count, CMixedSite::MaxComponents); ++i) {
            Component c{mixed.elements[i], mixed.occupancies[i], {}};
            if (typed)
                FindComponentBlock(types[parm.typeIndex], c.element, mixed.charges[i], c.coefficients);
            atom.components.push_back(c);
        }
        return atom;
    }
    const double q = parm.occupancy >= 0 && parm.occupancy < 1 ? parm.occupancy : 1.0;
    Component c{parm.element, q, {}};
    if (typed)
        CopyCoefficients(types[parm.typeIndex].scatteringFactors[0].coefficients, c.coefficients);
    atom.components.push_back(c);
    return atom;
}

double CoefficientSum(const double* c, double s2)
{
    double f = c[8];
    for (int i = 0; i < 4; ++i)
        f += c[2 * i] * std::exp(-c[2 * i + 1] * s2);
    return f;
}

// The atom's factor before the displacement damps it.
// The dummy atom's factors, copied from the job settings.
struct DummyScatterer {
    double xray[9], electron[9], neutron;
};

double UndampedFactor(const AtomScattering& atom, int radiation, double s2, const DummyScatterer& job)
{
    double f = 0;
    for (const Component& c : atom.components) {
        double part;
        if (radiation == Neutron) {
            part = c.element == 0 ? job.neutron : NeutronScatteringLength(c.element);
        } else if (radiation == Electron) {
            part = CoefficientSum(c.element == 0 ? job.electron : c.coefficients, s2);
            if (c.element != 0)
                part = (AtomicNumber(c.element) - part) * MottBethe / s2;
        } else {
            part = CoefficientSum(c.element == 0 ? job.xray : c.coefficients, s2);
        }
        f += c.weight * part;
    }
    return f;
}

// The exponent of the displacement's damping per s^2; 0 for none. A displacement is a mean square
// and never negative: a negative value (or NaN) damps nothing, rather than letting the factor grow
// with the angle without bound.
double DampingRate(const AtomScattering& atom)
{
    double rate = 0;
    if (atom.displacement == -999.0)
        return 0;
    if (atom.displacementKind == 5)
        rate = atom.displacement;
    else if (atom.displacementKind == 4)
        rate = UDamping * atom.displacement;
    return rate > 0 && std::isfinite(rate) ? rate : 0;
}

// The atoms' factors at one s^2, one per class of atoms with equal scatterers and equal
// displacements: a protein of thousands of atoms costs a few exponentials per element and per
// distinct displacement rather than five per atom, and the sums multiply each class's sites by
// its factor at once.
class AtomFactors {
public:
    AtomFactors(const std::vector<AtomScattering>& atoms, int radiation, const DummyScatterer& job)
        : m_radiation(radiation), m_job(job)
    {
        std::map<std::vector<double>, int> scatterers;
        std::map<double, int> rates;
        std::map<std::pair<int, int>, int> classes;
        for (const AtomScattering& atom : atoms) {
            std::vector<double> key;
            for (const Component& c : atom.components) {
                key.push_back(c.element);
                key.push_back(c.weight);
                key.insert(key.end(), std::begin(c.coefficients), std::end(c.coefficients));
            }
            const auto scatterer = scatterers.emplace(key, int(m_scatterers.size()));
            if (scatterer.second)
                m_scatterers.push_back(&atom);
            const double rate = DampingRate(atom);
            int rateIndex = -1;
            if (rate != 0) {
                const auto found = rates.emplace(rate, int(m_rates.size()));
                if (found.second)
                    m_rates.push_back(rate);
                rateIndex = found.first->second;
            }
            const std::pair<int, int> kind{scatterer.first->second, rateIndex};
            const auto found = classes.emplace(kind, int(m_classes.size()));
            if (found.second)
                m_classes.push_back(kind);
            m_classOf.push_back(found.first->second);
        }
    }

    int Classes() const { return int(m_classes.size()); }
    int ClassOf(size_t atom) const { return m_classOf[atom]; }

    // One factor per class. Safe to call from several threads at once.
    void Fill(double s2, std::vector<double>& factors) const
    {
        std::vector<double> undamped(m_scatterers.size()), damping(m_rates.size());
        for (size_t i = 0; i < m_scatterers.size(); ++i)
            undamped[i] = UndampedFactor(*m_scatterers[i], m_radiation, s2, m_job);
        for (size_t i = 0; i < m_rates.size(); ++i)
            damping[i] = std::exp(-m_rates[i] * s2);
        for (size_t c = 0; c < m_classes.size(); ++c) {
            double f = undamped[size_t(m_classes[c].first)];
            if (m_classes[c].second >= 0)
                f *= damping[size_t(m_classes[c].second)];
            factors[c] = f;
        }
    }

private:
    int m_radiation;
    const DummyScatterer& m_job;
    std::vector<const AtomScattering*> m_scatterers;
    std::vector<double> m_rates;
    // Per class its scatterer and its rate (-1 for none); per atom its class.
    std::vector<std::pair<int, int>> m_classes;
    std::vector<int> m_classOf;
};

bool CellIncomplete(const CCell& cell)
{
    for (float v : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma})
        if (v == -999.0f)
            return true;
    return false;
}

}  // namespace patterninput

using namespace patterninput;

double AutomaticTwoThetaMin(double maxAxisSpacing, double lambda, double twoThetaMax)
{
    const double t = std::min(twoThetaMax - 5, 2 * std::asin(lambda / (2 * maxAxisSpacing)) * DegreesPerRadian);
    return std::max(std::floor((t - 1) * 0.2) * 5, 0.01);
}

struct CPatternCalculation::Input {
    int status = 1;  // -2 or -3 when the structure cannot have a pattern
    float window[2] = {};
    float cell[6] = {};
    float lambda = 0, fwhm = 0;
    int radiation = 0, lpMode = 0;
    bool progressShown = false, scatterers = false;
    CSymmetry symmetry;
    DummyScatterer dummy{};
    std::vector<AtomScattering> atoms;
    ScatteringSites sites;
};

// The lists are built while the pattern is calculated, so that Install only exchanges them with
// the structure's: a large cell's lists are tens of megabytes, and filling fresh memory is much of
// their cost.
struct CPatternCalculation::Output {
    struct Calculated {
        size_t unique;
        double fCalc, iCalc, sinSqTheta;
    };
    int result = 0;
    int missingElement = 0;
    LargeVector<UniqueReflection> unique;
    LargeVector<Calculated> calculated;
    double largest = 0;
    CArray<CRefl> uniqueReflections, calcReflections;
};

CPatternCalculation::CPatternCalculation(CStructure& s)
    : m_in(std::make_unique<Input>()), m_out(std::make_unique<Output>())
{
    Input& in = *m_in;
    CPowder& p = s.powder;
    if (CellIncomplete(s.cell)) {
        in.status = -2;
        return;
    }
    in.lambda = p.lambda1;
    if (p.twoThetaMin < 0)
        p.twoThetaMin = float(AutomaticTwoThetaMin(s.cell.GetMaxAxisDSpacing(), in.lambda, p.twoThetaMax));
    if (s.atomSites.sites.GetSize() == 0) {
        in.status = -3;
        return;
    }
    in.radiation = p.radiationCode % 10, in.lpMode = p.radiationCode / 10;
    in.fwhm = p.fwhm;
    in.window[0] = p.twoThetaMin, in.window[1] = p.twoThetaMax;
    const CCell& c = s.cell;
    const float cell[6] = {c.a, c.b, c.c, c.alpha, c.beta, c.gamma};
    std::copy(cell, cell + 6, in.cell);
    in.symmetry = s.symmetry;

    const double dmin = in.lambda / (2 * std::sin(p.twoThetaMax / 2 * RadiansPerDegree));
    const int system = SpaceGroupToLatticeSystem(s.symmetry.number, s.symmetry.code % 100);
    const bool orthogonal = system == 3 || system == 4 || system == 7;
    // Whole index counts, as the enumeration walks them; a window or wavelength of no reflections
    // (dmin not above 0, or NaN) estimates none.
    auto indices = [dmin](float length) { return dmin > 0 ? std::floor(std::min(length / dmin, 1e9)) : 0.0; };
    const double estimate = indices(c.a) * indices(c.b) * indices(c.c) * (orthogonal ? 1 : 8) - 1;
    in.progressShown = estimate >= 1000;

    in.scatterers = s.parms.sites.GetSize() > 0 && s.atomTypes.types.GetSize() > 0;
    std::copy(std::begin(s.diff42.dummyScatterXray), std::end(s.diff42.dummyScatterXray), in.dummy.xray);
    std::copy(std::begin(s.diff42.dummyScatterElectron), std::end(s.diff42.dummyScatterElectron), in.dummy.electron);
    in.dummy.neutron = s.diff42.dummyScatterNeutron;
    in.atoms.reserve(size_t(s.parms.sites.GetSize()));
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        in.atoms.push_back(DescribeAtom(s, s.parms.sites[i]));
    const size_t sites = size_t(s.atomSites.sites.GetSize());
    for (std::vector<double>* axis : {&in.sites.x, &in.sites.y, &in.sites.z})
        axis->reserve(sites);
    in.sites.scatterer.reserve(sites);
    for (INT_PTR j = 0; j < s.atomSites.sites.GetSize(); ++j) {
        const CAtomSite& site = s.atomSites.sites[j];
        if (site.parmIndex < 0 || site.parmIndex >= INT_PTR(in.atoms.size()))
            continue;
        in.sites.x.push_back(site.xyz[0]);
        in.sites.y.push_back(site.xyz[1]);
        in.sites.z.push_back(site.xyz[2]);
        in.sites.scatterer.push_back(site.parmIndex);
    }
}

CPatternCalculation::~CPatternCalculation() = default;

double CPatternCalculation::Work() const
{
    const Input& in = *m_in;
    if (in.status != 1)
        return 0;
    // The reflections of half the sphere of radius 1/dmin (Friedel's opposites once), times the
    // sites: an upper bound for the unique reflections of any symmetry.
    const double dmin = in.lambda / (2 * std::sin(in.window[1] / 2 * RadiansPerDegree));
    return 2.1 * double(in.cell[0]) * in.cell[1] * in.cell[2] / (dmin * dmin * dmin) * double(in.sites.x.size());
}

void CPatternCalculation::Run(bool progress)
{
    const Input& in = *m_in;
    Output& out = *m_out;
    out.result = in.status;
    if (in.status != 1)
        return;
    const bool progressShown = progress && in.progressShown;
    if (progressShown)
        CurrentProgress().BeginProgress(IDS_REFLECTIONS_PROGRESS);
    const int generated = GenerateUniqueReflections(in.window, in.cell, in.lambda, in.symmetry, out.unique, progress);
    if (generated == -8 || generated == ReflectionLimitExceeded) {
        out.result = generated;
        if (progressShown && generated == ReflectionLimitExceeded)
            CurrentProgress().EndProgress(0);
        return;
    }
    // The list of unique reflections, and room for as many calculated ones: a long one is filled on
    // another thread while the structure factors are summed.
    auto fillLists = [&out] {
        out.uniqueReflections.SetSize(INT_PTR(out.unique.size()));
        for (size_t i = 0; i < out.unique.size(); ++i) {
            const UniqueReflection& u = out.unique[i];
            CRefl& r = out.uniqueReflections[INT_PTR(i)];
            r.h = u.h;
            r.k = u.k;
            r.l = u.l;
            r.multiplicity = u.multiplicity;
            r.d = u.d;
            r.twoThetaCalc = u.twoTheta;
        }
        out.calcReflections.SetSize(INT_PTR(out.unique.size()));
    };
    // Joined on the way out even when the sums throw; what the filling throws is thrown here.
    std::exception_ptr failure;
    std::jthread lists;
    if (out.unique.size() >= ListsFilledAside)
        lists = std::jthread([&] {
            try {
                fillLists();
            } catch (...) {
                failure = std::current_exception();
            }
        });
    out.result = Calculate();
    if (lists.joinable())
        lists.join();
    else
        fillLists();
    if (failure)
        std::rethrow_exception(failure);
    FillCalculatedList();
    if (progressShown)
        CurrentProgress().EndProgress(IDS_REFLECTIONS_DONE, int(out.calculated.size()));
}

void CPatternCalculation::FillCalculatedList()
{
    Output& out = *m_out;
    if (out.result == -4) {
        out.unique.clear();
        out.uniqueReflections.RemoveAll();
    }
    const INT_PTR count = INT_PTR(out.calculated.size());
    // Room left unused is given back when it is much of the list.
    if (count < out.calcReflections.GetSize() / 2)
        out.calcReflections.RemoveAll();
    out.calcReflections.SetSize(count);
    for (INT_PTR i = 0; i < count; ++i) {
        const Output::Calculated& c = out.calculated[size_t(i)];
        CRefl& r = out.calcReflections[i];
        r = out.uniqueReflections[INT_PTR(c.unique)];
        r.fCalc = c.fCalc;
        r.iCalc = c.iCalc;
        r.sinSqTheta = c.sinSqTheta;
        r.fwhm = m_in->fwhm;
        if (out.largest >= 1)
            r.iCalcRel = c.iCalc * 1000 / out.largest;
    }
}

int CPatternCalculation::Calculate()
{
    const Input& in = *m_in;
    Output& out = *m_out;
    if (!in.scatterers)
        return 0;
    if (in.radiation == Neutron)
        for (const AtomScattering& atom : in.atoms)
            for (const Component& c : atom.components)
                if (c.element != 0 && NeutronScatteringLength(c.element) == -999.0) {
                    out.missingElement = c.element;
                    return -4;
                }

    const LargeVector<UniqueReflection>& uniques = out.unique;
    LargeVector<std::array<int, 3>> indices;
    LargeVector<double> sinThetas;
    indices.reserve(uniques.size());
    sinThetas.reserve(uniques.size());
    for (const UniqueReflection& u : uniques) {
        indices.push_back({u.h, u.k, u.l});
        sinThetas.push_back(std::sin(u.twoTheta / 2 * RadiansPerDegree));
    }
    const double lambda = in.lambda;
    const AtomFactors factors(in.atoms, in.radiation, in.dummy);
    ScatteringSites sites = in.sites;
    for (int& atom : sites.scatterer)
        atom = factors.ClassOf(size_t(atom));
    const LargeVector<std::complex<double>> structureFactors = SumStructureFactors(
        sites, indices, factors.Classes(),
        [&](size_t i, std::vector<double>& f) { factors.Fill(sinThetas[i] * sinThetas[i] / (lambda * lambda), f); });

    out.calculated.reserve(uniques.size());
    for (size_t i = 0; i < uniques.size(); ++i) {
        const double intensity = std::norm(structureFactors[i]) *
                                 LorentzPolarisation(uniques[i].twoTheta / 2 * RadiansPerDegree, in.lpMode) *
                                 uniques[i].multiplicity;
        out.largest = std::max(out.largest, intensity);
        if (intensity > 1)
            out.calculated.push_back(
                {i, std::sqrt(std::norm(structureFactors[i])), intensity, sinThetas[i] * sinThetas[i]});
    }
    return 1;
}

int CPatternCalculation::Install(CStructure& s, int* missingElement)
{
    Output& out = *m_out;
    CPowder& p = s.powder;
    if (out.result == -2 || out.result == -8)
        return out.result;
    p.ClearCalculatedData();
    p.uniqueReflections.Swap(out.uniqueReflections);
    p.calcReflections.Swap(out.calcReflections);
    if (out.result == -4 && missingElement)
        *missingElement = out.missingElement;
    return out.result;
}

int CStructure::CalcPowderPattern(int* missingElement)
{
    CPatternCalculation calculation(*this);
    calculation.Run(true);
    return calculation.Install(*this, missingElement);
}

int RecalculatePowderPattern(CStructure& s)
{
    int missing = 0;
    const int result = s.CalcPowderPattern(&missing);
    FinishPowderPattern(s, result, missing);
    return result;
}

void FinishPowderPattern(CStructure& s, int result, int missingElement)
{
    if (result == -8) {
        AfxMessageBox(IDS_PATTERN_CANCELLED);
    } else if (result == ReflectionLimitExceeded) {
        const CPowder& p = s.powder;
        const float window[2] = {p.twoThetaMin, p.twoThetaMax};
        const float cell[6] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
        AfxMessageBox(ReflectionLimitMessage(ExpectedReflectionCount(window, cell, p.lambda1)),
                      MB_OK | MB_ICONEXCLAMATION);
    } else if (result == -4) {
        CString text;
        text.Format("No neutron scattering length for element %s.", ElementSymbolText(missingElement).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    CPowder& p = s.powder;
    p.RecalcReflectionGeometry(&s.cell);
    p.MatchObservedReflections(&s.symmetry);
    p.BuildPeakAssignment();
    p.CalcProfilePattern(0);
    p.CalcProfilePattern(1);
    s.powderRecalculation = 0;
}

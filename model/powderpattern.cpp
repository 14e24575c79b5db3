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

#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MaxEquivalents = 48;
constexpr double UDamping = 78.95683960306314;  // 8 pi^2
constexpr double MottBethe = 0.023934;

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

double ScatteringFactor(const AtomScattering& atom, int radiation, double s2, const CDiff42& job)
{
    double f = 0;
    for (const Component& c : atom.components) {
        double part;
        if (radiation == Neutron) {
            part = c.element == 0 ? job.dummyScatterNeutron : NeutronScatteringLength(c.element);
        } else if (radiation == Electron) {
            part = CoefficientSum(c.element == 0 ? job.dummyScatterElectron : c.coefficients, s2);
            if (c.element != 0)
                part = (AtomicNumber(c.element) - part) * MottBethe / s2;
        } else {
            part = CoefficientSum(c.element == 0 ? job.dummyScatterXray : c.coefficients, s2);
        }
        f += c.weight * part;
    }
    if (atom.displacement != -999.0) {
        if (atom.displacementKind == 5)
            f *= std::exp(-atom.displacement * s2);
        else if (atom.displacementKind == 4)
            f *= std::exp(-UDamping * atom.displacement * s2);
    }
    return f;
}

// Groups of equal d: the first of each set of equivalents keeps them as its multiplicity n, the
// others get -n.
void MergeEquivalents(CArray<CRefl>& list, const CSymmetry& symmetry)
{
    ReflectionEquivalents equivalents;
    for (INT_PTR start = 0; start < list.GetSize();) {
        INT_PTR end = start + 1;
        while (end < list.GetSize() && std::fabs(list[end].d - list[start].d) <= 1e-6)
            ++end;
        for (INT_PTR i = start; i < end; ++i) {
            CRefl& r = list[i];
            if (r.multiplicity >= -MaxEquivalents && r.multiplicity <= -1)
                continue;
            const int n = std::min(equivalents.Take(symmetry, r.h, r.k, r.l), MaxEquivalents);
            r.multiplicity = SHORT(n);
            if (n <= 1)
                continue;
            for (INT_PTR j = start; j < end; ++j)
                if (list[j].multiplicity < -MaxEquivalents && equivalents.Contains(list[j].h, list[j].k, list[j].l, 1))
                    list[j].multiplicity = SHORT(-n);
        }
        start = end;
    }
}

bool CellIncomplete(const CCell& cell)
{
    for (float v : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma})
        if (v == -999.0f)
            return true;
    return false;
}

}  // namespace

double AutomaticTwoThetaMin(double maxAxisSpacing, double lambda, double twoThetaMax)
{
    const double t = std::min(twoThetaMax - 5, 2 * std::asin(lambda / (2 * maxAxisSpacing)) * DegreesPerRadian);
    return std::max(std::floor((t - 1) * 0.2) * 5, 0.01);
}

int CStructure::CalcPowderPattern(int* missingElement)
{
    CPowder& p = powder;
    if (CellIncomplete(cell))
        return -2;
    const float lambda = p.lambda1;
    if (p.twoThetaMin < 0)
        p.twoThetaMin = float(AutomaticTwoThetaMin(cell.GetMaxAxisDSpacing(), lambda, p.twoThetaMax));
    if (atomSites.sites.GetSize() == 0) {
        p.ClearCalculatedData();
        return -3;
    }
    const int radiation = p.radiationCode % 10, lpMode = p.radiationCode / 10;

    const double dmin = lambda / (2 * std::sin(p.twoThetaMax / 2 * RadiansPerDegree));
    const int system = SpaceGroupToLatticeSystem(symmetry.number, symmetry.code % 100);
    const bool orthogonal = system == 3 || system == 4 || system == 7;
    const double estimate =
        double(int(cell.a / dmin)) * int(cell.b / dmin) * int(cell.c / dmin) * (orthogonal ? 1 : 8) - 1;
    const bool progressShown = estimate >= 1000;
    if (progressShown)
        CurrentProgress().BeginProgress(IDS_REFLECTIONS_PROGRESS);

    const float window[2] = {p.twoThetaMin, p.twoThetaMax};
    const float cellValues[6] = {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma};
    CArray<CRefl> list;
    list.RemoveAll();
    if (GenerateReflections(window, cellValues, lambda, list, TRUE) == -8)
        return -8;
    SortReflections(list, CompareReflectionsByDAndIndex);
    MergeEquivalents(list, symmetry);

    p.ClearCalculatedData();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].multiplicity > 0)
            p.uniqueReflections.Add(list[i]);

    auto endProgress = [&] {
        if (progressShown)
            CurrentProgress().EndProgress(IDS_REFLECTIONS_DONE, int(p.calcReflections.GetSize()));
    };
    if (parms.sites.GetSize() == 0 || atomTypes.types.GetSize() == 0) {
        endProgress();
        return 0;
    }

    std::vector<AtomScattering> atomsOfList;
    for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i)
        atomsOfList.push_back(DescribeAtom(*this, parms.sites[i]));
    if (radiation == Neutron)
        for (const AtomScattering& atom : atomsOfList)
            for (const Component& c : atom.components)
                if (c.element != 0 && NeutronScatteringLength(c.element) == -999.0) {
                    p.ClearCalculatedData();
                    if (missingElement)
                        *missingElement = c.element;
                    endProgress();
                    return -4;
                }

    std::vector<double> factors(atomsOfList.size());
    double largest = 0;
    for (INT_PTR i = 0; i < p.uniqueReflections.GetSize(); ++i) {
        const CRefl& u = p.uniqueReflections[i];
        const double theta = u.twoThetaCalc / 2 * RadiansPerDegree;
        const double sinTheta = std::sin(theta);
        const double s2 = sinTheta * sinTheta / (double(lambda) * lambda);
        std::fill(factors.begin(), factors.end(), -999.0);
        double sumA = 0, sumB = 0;
        for (INT_PTR j = 0; j < atomSites.sites.GetSize(); ++j) {
            const CAtomSite& site = atomSites.sites[j];
            if (site.parmIndex < 0 || site.parmIndex >= INT_PTR(atomsOfList.size()))
                continue;
            double& f = factors[site.parmIndex];
            if (f == -999.0)
                f = ScatteringFactor(atomsOfList[site.parmIndex], radiation, s2, diff42);
            const double phase = TwoPi * (u.h * site.xyz[0] + u.k * site.xyz[1] + u.l * site.xyz[2]);
            sumA += f * std::cos(phase);
            sumB += f * std::sin(phase);
        }
        const double f2 = sumA * sumA + sumB * sumB;
        const double intensity = f2 * LorentzPolarisation(theta, lpMode) * u.multiplicity;
        if (intensity <= 1)
            continue;
        CRefl r = u;
        r.fCalc = std::sqrt(f2);
        r.iCalc = intensity;
        r.sinSqTheta = sinTheta * sinTheta;
        r.fwhm = p.fwhm;
        p.calcReflections.Add(r);
        largest = std::max(largest, intensity);
    }
    if (largest >= 1)
        for (INT_PTR i = 0; i < p.calcReflections.GetSize(); ++i)
            p.calcReflections[i].iCalcRel = p.calcReflections[i].iCalc * 1000 / largest;
    endProgress();
    return 1;
}

int RecalculatePowderPattern(CStructure& s)
{
    int missing = 0;
    const int result = s.CalcPowderPattern(&missing);
    if (result == -8) {
        AfxMessageBox(IDS_PATTERN_CANCELLED);
    } else if (result == -4) {
        CString text;
        text.Format("No neutron scattering length for element %s.", ElementSymbolText(missing).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    CPowder& p = s.powder;
    p.RecalcReflectionGeometry(&s.cell);
    p.MatchObservedReflections(&s.symmetry);
    p.BuildPeakAssignment();
    p.CalcProfilePattern(0);
    p.CalcProfilePattern(1);
    s.powderRecalculation = 0;
    return result;
}

/*
 * Checks the calculated powder pattern of small model structures against factors worked out
 * independently here from the built-in scattering coefficients. Define sets up a CStructure,
 * CalcPowderPattern fills uniqueReflections and calcReflections of its powder member, and
 * FindReflection picks out the reflection to compare. RecalculatePowderPattern is tested as the
 * outer step that also assigns peaks, builds the profile and shows messages. A result of 1 means
 * success, and the negative codes tell the reasons for stopping apart. The message prompt and the
 * string table are shared between tests, so they are cleared before use.
 */
#include "powder/angles.h"
#include "model/powderpattern.h"
#include "powder/reflectionlist.h"

#include "powderfixture.h"

#include "model/base/scattering.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace powdertest;

namespace {

// The representative of the family of (h k l) in a cubic cell of edge 5.
const CRefl* FindReflection(const CArray<CRefl>& list, int h, int k, int l)
{
    // Only d is compared, so the indices stored may be any member of the family. Families with
    // equal d cannot be told apart: (3 0 0) and (2 2 1) both give 5/3, and the first in the list
    // is returned. The result points into the list and is valid only until the list changes.
    const double d = 5 / std::sqrt(double(h * h + k * k + l * l));
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (std::fabs(list[i].d - d) < 1e-6)
            return &list[i];
    return nullptr;
}

// Evaluates the sum of four Gaussians plus a constant: amplitudes and exponents alternate in the
// first eight coefficients and the constant is the ninth. s2 is (sin theta / lambda) squared. An
// unknown element fails the expectation but does not stop the test; the factor is then computed
// from whatever the block holds.
double BuiltInXrayFactor(int element, double s2)
{
    ScatteringFactorBlock block{};
    EXPECT_TRUE(FindScatteringCoefficients(element, -999, block));
    double f = block.coefficients[8];
    for (int i = 0; i < 4; ++i)
        f += block.coefficients[2 * i] * std::exp(-block.coefficients[2 * i + 1] * s2);
    return f;
}

// The (1 0 0) reflection of a primitive cubic cell with one atom at the origin: F is f.
struct Reflection100 {
    // theta is the Bragg angle in radians, half of 2theta, and lp is the Lorentz-polarisation
    // factor at that angle.
    double theta, s2, lp;
};

Reflection100 Geometry100(double a)
{
    Reflection100 g;
    // For (1 0 0) of a cubic cell d equals a, so sin theta = lambda / 2a. The wavelength cancels
    // in s2, which is 1 / (4 a²), or 0.01 for the edge of 5 used in these tests.
    g.theta = std::asin(CuKa1 / (2 * a));
    g.s2 = std::pow(std::sin(g.theta) / CuKa1, 2);
    g.lp = LorentzPolarisation(g.theta, 0);
    return g;
}

TEST(CalcPowderPatternTest, OneAtomGivesItsScatteringFactorTimesLpAndMultiplicity)
{
    CStructure s;
    Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0)});
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    const CRefl* r = FindReflection(s.powder.calcReflections, 1, 0, 0);
    ASSERT_NE(r, nullptr);
    const Reflection100 g = Geometry100(5);
    const double f = BuiltInXrayFactor(11, g.s2);
    // The six members are (1 0 0), (0 1 0), (0 0 1) and their opposites; (1 1 0) below has twelve.
    EXPECT_EQ(r->multiplicity, 6);
    EXPECT_NEAR(r->fCalc, f, 1e-6);
    // The intensity is F squared times lp times the multiplicity, with a tolerance relative to its
    // own size.
    EXPECT_NEAR(r->iCalc, f * f * g.lp * 6, 1e-6 * r->iCalc);
    EXPECT_NEAR(r->sinSqTheta, std::pow(std::sin(g.theta), 2), 1e-8);
    EXPECT_FLOAT_EQ(float(r->fwhm), 0.1f);
    // (1 0 0) is the strongest, and every reflection of the window is there once by symmetry.
    EXPECT_DOUBLE_EQ(r->iCalcRel, 1000);
    const CRefl* r110 = FindReflection(s.powder.calcReflections, 1, 1, 0);
    ASSERT_NE(r110, nullptr);
    EXPECT_EQ(r110->multiplicity, 12);
    // A primitive lattice in this group has no extinctions, so nothing is dropped between the two
    // lists.
    EXPECT_EQ(s.powder.uniqueReflections.GetSize(), s.powder.calcReflections.GetSize());
    // Falling d is rising angle; equal spacings may follow each other.
    for (INT_PTR i = 1; i < s.powder.uniqueReflections.GetSize(); ++i)
        EXPECT_GE(s.powder.uniqueReflections[i - 1].d, s.powder.uniqueReflections[i].d);
}

TEST(CalcPowderPatternTest, OccupancyAndDisplacementScaleTheFactor)
{
    const Reflection100 g = Geometry100(5);
    // The two fields of the atom that may scale its factor, the kind that says how the
    // displacement is read, and the expected ratio to the plain factor.
    struct Case {
        float occupancy;
        int kind;
        float displacement;
        double factorRatio;
    };
    // Occupancies above 1 and the missing value -999 count as 1. Kind 5 takes the value as B and
    // damps by exp(-B s2): with B = 2 and s2 = 0.01 the ratio is 0.980. Kind 4 takes it as U, and
    // 78.9568 is 8π², which turns U into B: 0.01 gives 0.79 and a ratio of 0.992. Kind 1 does not
    // damp by this value.
    const Case cases[] = {
        {1.0f, 0, -999.0f, 1.0},
        {0.5f, 0, -999.0f, 0.5},
        {1.5f, 0, -999.0f, 1.0},
        {-999.0f, 0, -999.0f, 1.0},
        {1.0f, 5, 2.0f, std::exp(-2.0 * g.s2)},
        {1.0f, 4, 0.01f, std::exp(-78.95683960306314 * 0.01f * g.s2)},
        {1.0f, 4, -999.0f, 1.0},
        {1.0f, 1, 0.5f, 1.0},
        // A displacement is never negative: such a value (a riding multiplier taken for a U)
        // damps nothing rather than growing the factor with the angle.
        {1.0f, 4, -1.2f, 1.0},
        {1.0f, 5, -3.0f, 1.0},
        {1.0f, 5, NAN, 1.0},
    };
    const double f = BuiltInXrayFactor(11, g.s2);
    for (const Case& c : cases) {
        CParm atom = Atom(11, 0, 0, 0);
        atom.occupancy = c.occupancy;
        atom.displacementKind = BYTE(c.kind);
        atom.isoDisplacement = c.displacement;
        CStructure s;
        Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {atom});
        ASSERT_EQ(s.CalcPowderPattern(), 1);
        const CRefl* r = FindReflection(s.powder.calcReflections, 1, 0, 0);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->fCalc, f * c.factorRatio, 1e-6) << c.occupancy << " " << c.kind;
    }
}

TEST(CalcPowderPatternTest, NeutronElectronAndDummyScattering)
{
    const Reflection100 g = Geometry100(5);
    struct Case {
        int element;
        int radiation;
        double expectedF;
    };
    const double fx = BuiltInXrayFactor(11, g.s2);
    // Same layout as the built-in coefficients, four pairs and a constant. At s2 = 0.01 the sum is
    // about 4.186.
    const double dummy[9] = {2, 1, 1, 2, 0.5, 3, 0.25, 4, 0.5};
    double dummySum = dummy[8];
    for (int i = 0; i < 4; ++i)
        dummySum += dummy[2 * i] * std::exp(-dummy[2 * i + 1] * g.s2);
    // Radiation 0 is X-rays, 1 neutrons and 2 electrons. Neutron values do not depend on the
    // angle. The electron factor is derived from the X-ray one in the Mott-Bethe form, (Z - fx) /
    // s2 times a constant, with Z = 11 here. Element 0 is the dummy atom, whose values come from
    // diff42.
    const Case cases[] = {
        {50, 1, 0.62257}, {1, 1, 0.6671},   {11, 2, (11 - fx) * 0.023934 / g.s2},
        {0, 0, dummySum}, {0, 2, dummySum},  // the dummy keeps the plain sum
        {0, 1, 7.5},
    };
    for (const Case& c : cases) {
        CStructure s;
        Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(c.element, 0, 0, 0)});
        s.powder.radiationCode = SHORT(c.radiation);
        std::copy(dummy, dummy + 9, s.diff42.dummyScatterXray);
        std::copy(dummy, dummy + 9, s.diff42.dummyScatterElectron);
        s.diff42.dummyScatterNeutron = 7.5;
        ASSERT_EQ(s.CalcPowderPattern(), 1);
        const CRefl* r = FindReflection(s.powder.calcReflections, 1, 0, 0);
        ASSERT_NE(r, nullptr) << c.element << " " << c.radiation;
        // fCalc is a magnitude, so the expected value is compared without its sign.
        EXPECT_NEAR(r->fCalc, std::fabs(c.expectedF), 1e-6 * std::fabs(c.expectedF)) << c.element;
    }
}

TEST(CalcPowderPatternTest, ElementWithoutNeutronLengthStopsWithItsCode)
{
    for (int element : {84, 89, 94, 96}) {
        CStructure s;
        Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0), Atom(element, 0.5f, 0.5f, 0.5f)});
        // This run succeeds and fills both lists, so the empty lists after the neutron run show
        // that the failure removes an earlier pattern.
        ASSERT_EQ(s.CalcPowderPattern(), 1) << "X-rays know it";
        s.powder.radiationCode = 1;
        // Receives the atomic number of the element that has no length. It is the second atom
        // here, so the search has to go past the first, which has one.
        int missing = 0;
        EXPECT_EQ(s.CalcPowderPattern(&missing), -4);
        EXPECT_EQ(missing, element);
        EXPECT_EQ(s.powder.calcReflections.GetSize(), 0);
        EXPECT_EQ(s.powder.uniqueReflections.GetSize(), 0);
    }
}

TEST(CalcPowderPatternTest, MixedSiteComponentsWithoutTheirBlockUseBuiltInCoefficients)
{
    CStructure s;
    Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0)});
    CMixedSite mixed;
    mixed.count = 2;
    mixed.elements[0] = 11, mixed.charges[0] = -999.0f, mixed.occupancies[0] = 0.25f;
    // The weights 0.25 and 0.75 multiply the factors of the two elements, which share one position
    // and therefore one phase.
    mixed.elements[1] = 19, mixed.charges[1] = -999.0f, mixed.occupancies[1] = 0.75f;
    s.parms.mixedSites.Add(mixed);
    // Links the site to entry 0 of mixedSites; from then on the mixture determines the scattering,
    // not the element given to the atom.
    s.parms.sites[0].mixedSiteIndex = 0;
    s.parms.sites[0].occupancy = 0.5f;  // a mixed site's weights replace the occupancy
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    const Reflection100 g = Geometry100(5);
    const CRefl* r = FindReflection(s.powder.calcReflections, 1, 0, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->fCalc, 0.25 * BuiltInXrayFactor(11, g.s2) + 0.75 * BuiltInXrayFactor(19, g.s2), 1e-6);
}

TEST(CalcPowderPatternTest, ExtinctReflectionsStayUniqueButAreNotCalculated)
{
    CStructure s;
    Define(s, "I m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0)});
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    // In a body-centred lattice reflections with odd h + k + l are extinct. (1 0 0) therefore
    // appears among the unique reflections but not among the calculated ones, while (1 1 0) with
    // its even sum is in both.
    EXPECT_NE(FindReflection(s.powder.uniqueReflections, 1, 0, 0), nullptr);
    EXPECT_EQ(FindReflection(s.powder.calcReflections, 1, 0, 0), nullptr);
    const CRefl* r = FindReflection(s.powder.calcReflections, 1, 1, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->multiplicity, 12);
}

TEST(CalcPowderPatternTest, ResultsForMissingInputs)
{
    CStructure unset;
    EXPECT_EQ(unset.CalcPowderPattern(), -2);

    CStructure empty;
    Define(empty, "P m -3 m", {5, 5, 5, 90, 90, 90}, {});
    // A reflection planted beforehand shows that the failing call empties the list and does not
    // merely leave it empty.
    empty.powder.calcReflections.Add(CRefl());
    EXPECT_EQ(empty.CalcPowderPattern(), -3);
    EXPECT_EQ(empty.powder.calcReflections.GetSize(), 0);

    CStructure untyped;
    Define(untyped, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0)});
    // Without atom types the unique reflections are still generated from cell and symmetry, but no
    // factors can be calculated. The result is 0, not one of the negative codes.
    untyped.atomTypes.types.RemoveAll();
    EXPECT_EQ(untyped.CalcPowderPattern(), 0);
    EXPECT_GT(untyped.powder.uniqueReflections.GetSize(), 0);
    EXPECT_EQ(untyped.powder.calcReflections.GetSize(), 0);
}

TEST(CalcPowderPatternTest, AWindowOfTooManyReflectionsIsRefusedWithItsMessage)
{
    CStructure s;
    // A primitive cell of 9.24 million cubic ångströms has roughly 30 million reciprocal lattice
    // points within 90 degrees at this wavelength.
    Define(s, "P 1", {200, 210, 220, 90, 90, 90}, {Atom(6, 0.1f, 0.2f, 0.3f)}, 5, 90);
    s.powder.calcReflections.Add(CRefl());
    HeadlessPrompt().Clear();
    EXPECT_EQ(RecalculatePowderPattern(s), ReflectionLimitExceeded);
    EXPECT_EQ(s.powder.calcReflections.GetSize(), 0) << "no pattern of another window stays";
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    // Find returning 0 means that the text begins with these words; the estimated number after
    // them is left open.
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("The 2theta window holds about "));
}

TEST(CalcPowderPatternTest, AutomaticLowerLimitIsChosenOnceAndKept)
{
    // d(100) = 10.0405 lies at 2Theta 8.8 for Cu K-alpha1.
    CStructure s;
    // The -1 asks for an automatic lower limit. The first run stores the chosen 5 degrees in
    // twoThetaMin, and the second run starts from that value and leaves it unchanged.
    Define(s, "P m -3 m", {10.0405f, 10.0405f, 10.0405f, 90, 90, 90}, {Atom(11, 0, 0, 0)}, -1, 90);
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    EXPECT_FLOAT_EQ(s.powder.twoThetaMin, 5.0f);
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    EXPECT_FLOAT_EQ(s.powder.twoThetaMin, 5.0f);
    EXPECT_DOUBLE_EQ(AutomaticTwoThetaMin(1000, CuKa1, 90), 0.01);
    // A spacing of 2 would put the line near 45.3 degrees, beyond the upper limit of 30; the limit
    // returned still lies below 30 and leaves a window.
    EXPECT_DOUBLE_EQ(AutomaticTwoThetaMin(2, CuKa1, 30), 20);
}

TEST(CalcPowderPatternTest, UserBreakKeepsThePreviousPattern)
{
    CStructure s;
    Define(s, "P 1 21/c 1", {20, 25, 30, 90, 95, 90}, {Atom(6, 0.1f, 0.2f, 0.3f)}, 5, 60);
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    const INT_PTR before = s.powder.calcReflections.GetSize();
    ASSERT_GT(before, 0);
    BreakingProgress breaking;
    // The wider window would give more reflections, so an unchanged count shows that the
    // interrupted run stored nothing. This differs from the failure with -4, which empties the
    // lists.
    s.powder.twoThetaMax = 90;
    EXPECT_EQ(s.CalcPowderPattern(), -8);
    EXPECT_EQ(s.powder.calcReflections.GetSize(), before);
}

}  // namespace

namespace {

TEST(RecalculatePowderPatternTest, RunsTheWholeSequenceAndReportsFailuresOnce)
{
    // The cancel message is looked up in the string table, so its text has to be installed before
    // the run that is interrupted.
    InstallStringTable({{IDS_PATTERN_CANCELLED, "Calculation of powder pattern has been cancelled."}});
    HeadlessPrompt().Clear();
    CStructure s;
    Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0)});
    s.powder.profileType = 1;
    s.powder.twoThetaStep = 0.02f;
    s.powder.background = 0;
    EXPECT_EQ(RecalculatePowderPattern(s), 1);
    EXPECT_EQ(s.powderRecalculation, 0);
    // (3 0 0) and (2 2 1) share a position: one peak.
    EXPECT_EQ(s.powder.assignedPeaks.GetSize(), s.powder.calcReflections.GetSize() - 1);
    EXPECT_GT(s.powder.profileMax, 0.0f);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90}, {Atom(11, 0, 0, 0), Atom(84, 0.5f, 0.5f, 0.5f)});
    s.powder.radiationCode = 1;
    // Set by hand so that the check below can show that the flag is cleared after a failure too.
    s.powderRecalculation = 1;
    EXPECT_EQ(RecalculatePowderPattern(s), -4);
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text.GetString(), "No neutron scattering length for element Po.");
    // The peaks assigned by the successful run before must not outlive its reflections.
    EXPECT_EQ(s.powder.assignedPeaks.GetSize(), 0);
    EXPECT_EQ(s.powderRecalculation, 0);

    HeadlessPrompt().Clear();
    s.powder.radiationCode = 0;
    {
        // The inner scope ends the interruption before the checks that follow.
        BreakingProgress breaking;
        Define(s, "P 1 21/c 1", {20, 25, 30, 90, 95, 90}, {Atom(6, 0.1f, 0.2f, 0.3f)}, 5, 90);
        EXPECT_EQ(RecalculatePowderPattern(s), -8);
    }
    ASSERT_EQ(HeadlessPrompt().Messages().size(), 1u);
    EXPECT_STREQ(HeadlessPrompt().Messages()[0].text.GetString(), "Calculation of powder pattern has been cancelled.");
    HeadlessPrompt().Clear();
    // Empties the shared table again so that later tests do not find this text.
    InstallStringTable({});
}

// A few cells of every kind with atoms in general positions, several elements, occupancies and
// displacements: each calculated factor is the sum over the cell's sites written out with the
// element's built-in coefficients (to 1e-9 of the sum of the site factors, far below what a
// wrong phase or factor gives), and the unique reflections' multiplicities account for every
// reflection of the window exactly once.
TEST(CalcPowderPatternTest, FactorsAreTheDirectSumsOverTheCellsSites)
{
    // The group, its six cell parameters, the number of atoms to generate and the upper end of the
    // window, which starts at 5 degrees for each case.
    struct Case {
        const char* group;
        std::initializer_list<float> cell;
        int atoms;
        float twoThetaMax;
    };
    const Case cases[] = {
        {"F m -3 m", {5.64f, 5.64f, 5.64f, 90, 90, 90}, 2, 120},
        {"P 1 21/c 1", {7, 9, 11, 90, 97.5f, 90}, 14, 70},
        {"P -1", {5, 6, 7, 80, 85, 95}, 9, 80},
        {"P 63/m", {9.4f, 9.4f, 6.9f, 90, 90, 120}, 6, 80},
        {"P 21 21 21", {15, 18, 21, 90, 90, 90}, 40, 45},
    };
    const int elements[] = {11, 17, 6, 8, 7};
    for (const Case& c : cases) {
        CStructure s;
        // Called without atoms, just to set up the window and the other settings; DefineStructure
        // below puts in the atoms once they are generated.
        Define(s, c.group, c.cell, {}, 5, c.twoThetaMax);
        CArray<CParm> atoms;
        for (int i = 0; i < c.atoms; ++i) {
            // The elements repeat after five atoms while the coordinates step with other periods,
            // so that atoms of one element do not sit at equivalent places.
            CParm atom = Atom(elements[i % 5], 0.05f + 0.37f * float(i % 7) / 7 + 0.011f * float(i),
                              0.13f + 0.29f * float(i % 5) / 5, 0.21f + 0.07f * float(i % 11));
            // The two-atom case gets its atoms at (0 0 0) and (½ ½ ½), the special positions of
            // the rock-salt arrangement.
            if (c.atoms == 2)
                atom.xyz[0] = atom.xyz[1] = atom.xyz[2] = 0.5f * float(i);
            // Every third atom is occupied to 0.75, starting with the first.
            atom.occupancy = i % 3 == 0 ? 0.75f : 1.0f;
            atom.displacementKind = 5;
            atom.isoDisplacement = 1.0f + 0.25f * float(i % 4);
            atoms.Add(atom);
        }
        float cell[6];
        std::copy(c.cell.begin(), c.cell.end(), cell);
        s.DefineStructure(c.group, cell, atoms);
        ASSERT_EQ(s.CalcPowderPattern(), 1) << c.group;
        const CArray<CRefl>& calculated = s.powder.calcReflections;
        ASSERT_GT(calculated.GetSize(), 5) << c.group;
        for (INT_PTR i = 0; i < calculated.GetSize(); ++i) {
            const CRefl& r = calculated[i];
            const double s2 = r.sinSqTheta / (double(CuKa1) * CuKa1);
            std::complex<double> sum;
            double scale = 0;
            // The sum runs over all sites of the cell, symmetry copies included. parmIndex leads
            // from a site back to the atom it was generated from, which supplies element,
            // occupancy and displacement.
            for (INT_PTR j = 0; j < s.atomSites.sites.GetSize(); ++j) {
                const CAtomSite& site = s.atomSites.sites[j];
                const CParm& atom = atoms[site.parmIndex];
                const double occupancy = atom.occupancy < 1 ? atom.occupancy : 1.0;
                const double f = BuiltInXrayFactor(atom.element, s2) * occupancy * std::exp(-atom.isoDisplacement * s2);
                // The phase is 2π(hx + ky + lz), taken with the indices stored in the reflection.
                const double phase =
                    2 * M_PI * (r.h * double(site.xyz[0]) + r.k * double(site.xyz[1]) + r.l * double(site.xyz[2]));
                sum += f * std::polar(1.0, phase);
                // The tolerance follows the sum of the site factors and not the result, because
                // the contributions of a weak reflection nearly cancel and its own F would be too
                // small a measure.
                scale += std::fabs(f);
            }
            ASSERT_NEAR(r.fCalc, std::abs(sum), 1e-9 * scale) << c.group << " " << r.h << " " << r.k << " " << r.l;
        }
        const float window[2] = {s.powder.twoThetaMin, s.powder.twoThetaMax};
        CArray<CRefl> all;
        // Generates the same window without merging by symmetry, so that each equivalent counts by
        // itself. A unique reflection of multiplicity 6 must then account for six of these, and
        // the multiplicities must add up to the whole number.
        const int generated = GenerateReflections(window, cell, CuKa1, all, FALSE);
        int accounted = 0;
        for (INT_PTR i = 0; i < s.powder.uniqueReflections.GetSize(); ++i)
            accounted += s.powder.uniqueReflections[i].multiplicity;
        EXPECT_EQ(accounted, generated) << c.group;
    }
}

}  // namespace

/*
 * Follows reflections from a cell and a 2Theta window to a list, and from there to merged peaks,
 * to families of equivalents and to converted or matched intensities. Enumerations are checked
 * against slower ways to the same answer: a loop over all indices up to 12, and a merge of the
 * whole sorted list. The value -999 stands for unset, in input and in results. The progress
 * service, tick source and string table are set globally, so a test that installs its own must
 * undo this before its local objects are gone.
 */
#include "powder/angles.h"
#include "powder/powder.h"
#include "powder/reflectionlist.h"

#include "powderfixture.h"

#include "model/base/cell.h"
#include "model/base/symmetry.h"

#include "orvix/orvix.h"

#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace powdertest;

namespace {

using Triplet = std::tuple<int, int, int>;

// Keeps the order of the list, so a comparison with expected triplets also checks the sorting.
std::vector<Triplet> Indices(const CArray<CRefl>& list)
{
    std::vector<Triplet> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.emplace_back(list[i].h, list[i].k, list[i].l);
    return out;
}

// Fields not given here keep their unset defaults. Tests of CalcGeometry leave d out, since that
// call works it out from the cell, while the tests of ordering and matching pass a d of their own
// choice that belongs to no particular cell.
CRefl Reflection(int h, int k, int l, double d = -999.0)
{
    CRefl r;
    r.h = SHORT(h), r.k = SHORT(k), r.l = SHORT(l);
    r.d = d;
    return r;
}

// The metrics follow from the parameters, so they are computed after these are set. The cells of
// these tests go through both steps before a spacing is asked of them.
void FillCell(CCell& cell, float a, float b, float c, float alpha, float beta, float gamma)
{
    cell.SetParameters(a, b, c, alpha, beta, gamma);
    cell.ComputeMetrics();
}

TEST(AngleHelpersTest, ConvertBetweenTwoThetaSinSquaredAndSpacing)
{
    // The argument is 2Theta in degrees: 90 means theta = 45, whose squared sine is 0.5, and 60
    // means theta = 30, which gives 0.25.
    EXPECT_NEAR(SinSquaredTheta(90), 0.5, 1e-7);
    EXPECT_NEAR(SinSquaredTheta(60), 0.25, 1e-7);
    EXPECT_NEAR(TwoThetaFromSinSquared(0.5), 90, 1e-5);
    EXPECT_NEAR(TwoThetaFromSinSquared(SinSquaredTheta(37.5)), 37.5, 1e-5);
    // d = lambda / (2 sin theta): a spacing of lambda gives 2Theta = 60.
    EXPECT_NEAR(TwoThetaFromD(1.5406, 1.5406), 60, 1e-5);
    // A spacing below half the wavelength cannot diffract: 1.5406 / (2 * 0.5) = 1.54 is no sine.
    // Callers get NaN and must compare in a way that rejects it.
    EXPECT_TRUE(std::isnan(TwoThetaFromD(0.5, 1.5406)));
}

TEST(GenerateReflectionsTest, CubicCellGivesTheSixReflectionsOf100InSignOrder)
{
    const float window[2] = {10, 20};  // d(100) = 5 lies at 17.7 degrees, d(110) at 25.2
    const float cell[6] = {5, 5, 5, 90, 90, 90};
    CArray<CRefl> out;
    ASSERT_EQ(GenerateReflections(window, cell, CuKa1, out, FALSE), 6);
    // With equal spacings the order is decided by the indices: l runs fastest and h slowest, and
    // each positive index comes before its negative.
    const std::vector<Triplet> expected = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(Indices(out), expected);
    for (INT_PTR i = 0; i < out.GetSize(); ++i) {
        EXPECT_NEAR(out[i].d, 5, 1e-9);
        EXPECT_NEAR(out[i].twoThetaCalc, TwoThetaFromD(5, CuKa1), 1e-4);
        // Generation fills in indices, spacing and calculated position. Multiplicity, intensities
        // and observed position stay unset for later steps.
        EXPECT_EQ(out[i].multiplicity, -999);
        EXPECT_EQ(out[i].iCalc, -999.0);
        EXPECT_EQ(out[i].twoThetaObs, -999.0);
    }
}

TEST(GenerateReflectionsTest, UnsetUpperLimitGivesNothing)
{
    const float window[2] = {5, -999};
    const float cell[6] = {5, 6, 7, 90, 100, 90};
    CArray<CRefl> out;
    // The result counts the reflections generated, so an entry that was in the list before the
    // call does not show in it.
    out.Add(Reflection(1, 1, 1));
    EXPECT_EQ(GenerateReflections(window, cell, CuKa1, out, FALSE), 0);
}

// Every triplet inside the window must come out, for the oblique enumeration over doubled ranges
// with rows cut after their last stored reflection and passing over the inner sphere.
TEST(GenerateReflectionsTest, ObliqueEnumerationCoversTheWindow)
{
    struct Case {
        float cell[6];
        float window[2];
    };
    const Case cases[] = {
        {{7.23f, 8.06f, 9.34f, 90, 104.5f, 90}, {5, 40}},
        {{7.23f, 8.06f, 9.34f, 90, 104.5f, 90}, {25, 40}},  // the lower limit cuts every row in two
        {{5.1f, 6.3f, 7.2f, 81, 95, 103}, {20, 50}},
        {{4.0f, 4.0f, 6.5f, 90, 90, 120}, {10, 70}},  // hexagonal
        {{7.23f, 8.06f, 9.34f, 90, 90, 90}, {25, 40}},  // orthogonal rows begin at the lower limit
        {{5.1f, 6.3f, 7.2f, 81, 95, 103}, {45, 50}},
    };
    for (const Case& c : cases) {
        CCell cell;
        FillCell(cell, c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
        CArray<CRefl> out;
        ASSERT_GT(GenerateReflections(c.window, c.cell, CuKa1, out, FALSE), 0);
        std::set<Triplet> found;
        for (const Triplet& t : Indices(out))
            found.insert(t);
        // A set drops repeats, so equal sizes mean that the doubled ranges and the split rows
        // delivered no triplet a second time.
        EXPECT_EQ(found.size(), size_t(out.GetSize())) << "no reflection twice";
        int expected = 0;
        // Indices up to 12 are ample here. An index cannot exceed its axis divided by the smallest
        // spacing in the window: for the axis of 6.5 at 70 degrees that is 6.5 / 1.34, hence 4.
        for (int h = -12; h <= 12; ++h)
            for (int k = -12; k <= 12; ++k)
                for (int l = -12; l <= 12; ++l) {
                    if (h == 0 && k == 0 && l == 0)
                        continue;
                    const double t = TwoThetaFromD(cell.GetDSpacing(h, k, l), CuKa1);
                    // The condition is negated so that a NaN angle, from a spacing too small to
                    // diffract, is skipped too. The margin of 0.001 leaves out reflections on the
                    // border itself, where rounding may decide either way.
                    if (!(t >= c.window[0] + 1e-3 && t <= c.window[1] - 1e-3))
                        continue;
                    ++expected;
                    EXPECT_TRUE(found.count({h, k, l})) << h << " " << k << " " << l << " of cell " << c.cell[0];
                }
        // Without a minimum, a case whose window held nothing would pass unnoticed.
        EXPECT_GT(expected, 10);
    }
}

TEST(GenerateReflectionsTest, WindowsOfTooManyReflectionsAndUnrealInputsGiveNone)
{
    // A fine synchrotron list: 0.1 Å to 30 degrees holds about 5.4 million reflections.
    const float cell[6] = {25, 31, 12, 80, 95, 101};
    const float wide[2] = {0.5f, 30};
    EXPECT_NEAR(ExpectedReflectionCount(wide, cell, 0.1f), 5.4e6, 0.2e6);
    LargeVector<ReflectionIndex> list;
    // The limit is reported by a code of its own in place of a count, and the list comes back
    // empty rather than cut short, so a caller cannot take part of a list for the whole.
    EXPECT_EQ(GenerateReflectionIndices(wide, cell, 0.1f, list, FALSE), ReflectionLimitExceeded);
    EXPECT_TRUE(list.empty());
    CArray<CPeak> peaks;
    peaks.Add(CPeak());
    EXPECT_EQ(BuildReflectionList(wide, cell, 0, 0.1f, peaks), ReflectionLimitExceeded);
    EXPECT_EQ(peaks.GetSize(), 1) << "nothing appended";
    // Just beyond the limit, though within the margin refused at once: the walk itself (on
    // several threads) finds the list full.
    const float beyond[2] = {0.5f, 27.8f};
    // The number of reflections grows with the cube of sin theta. From 30 down to 27.8 degrees it
    // falls to (0.2402 / 0.2588)^3 = 0.80 of the 5.4 million, about 4.3 million. The two
    // assertions keep this window in the narrow band where the estimate does not refuse it but the
    // walk overflows; a change of the limit means choosing a new angle.
    ASSERT_GT(ExpectedReflectionCount(beyond, cell, 0.1f), 1.02 * double(MaxGeneratedReflections));
    ASSERT_LT(ExpectedReflectionCount(beyond, cell, 0.1f), 1.1 * double(MaxGeneratedReflections));
    // An entry is put in first so that the check for an empty list proves that the failing call
    // clears it.
    list.push_back({});
    EXPECT_EQ(GenerateReflectionIndices(beyond, cell, 0.1f, list, FALSE), ReflectionLimitExceeded);
    EXPECT_TRUE(list.empty());
    // A narrow window of the same list is taken: the expected count holds both of each pair of
    // opposites, the rows that cross the inner sphere keep one of each.
    const float narrow[2] = {29.9f, 30};
    // What counts against the limit is the shell between the two angles, not the sphere inside it:
    // from 29.9 to 30 degrees that is about one percent of the 5.4 million, some 53000
    // reflections.
    const int kept = GenerateReflectionIndices(narrow, cell, 0.1f, list, FALSE);
    const double expected = ExpectedReflectionCount(narrow, cell, 0.1f);
    EXPECT_GT(kept, 0.5 * expected);
    EXPECT_LT(kept, 1.05 * expected);

    // NaN and infinite windows, cells and wavelengths (a peak list's 1e39 read as a float) hold
    // no reflection.
    const float good[6] = {5, 6, 7, 90, 100, 90};
    // The rows spoil first the window, then the cell, then the wavelength. Each must give 0, which
    // says that there is no reflection, and not the code for too many.
    const struct {
        float window[2];
        float cell[6];
        float wavelength;
    } unreal[] = {
        {{5, NAN}, {5, 6, 7, 90, 100, 90}, CuKa1},
        {{NAN, 40}, {5, 6, 7, 90, 100, 90}, CuKa1},
        {{5, INFINITY}, {5, 6, 7, 90, 100, 90}, CuKa1},
        {{-INFINITY, 40}, {5, 6, 7, 90, 100, 90}, CuKa1},
        {{40, 5}, {5, 6, 7, 90, 100, 90}, CuKa1},
        {{5, 40}, {NAN, 6, 7, 90, 100, 90}, CuKa1},
        {{5, 40}, {5, 6, INFINITY, 90, 100, 90}, CuKa1},
        {{5, 40}, {0, 6, 7, 90, 100, 90}, CuKa1},
        {{5, 40}, {5, 6, 7, 90, 180, 90}, CuKa1},
        {{5, 40}, {5, 6, 7, 60, 60, 179}, CuKa1},  // angles that close no volume
        {{5, 40}, {5, 6, 7, 90, 100, 90}, NAN},
        {{5, 40}, {5, 6, 7, 90, 100, 90}, 0},
        {{5, 40}, {5, 6, 7, 90, 100, 90}, -1.5f},
    };
    for (const auto& c : unreal) {
        EXPECT_EQ(GenerateReflectionIndices(c.window, c.cell, c.wavelength, list, FALSE), 0);
        CArray<CPeak> none;
        EXPECT_EQ(BuildReflectionList(c.window, c.cell, 0, c.wavelength, none), 0);
    }
    const float window[2] = {5, 40};
    // The counterpart with sound values shows that the zeros above come from the inputs, and that
    // the list is still usable after the refused calls.
    EXPECT_GT(GenerateReflectionIndices(window, good, CuKa1, list, FALSE), 0);
}

TEST(GenerateReflectionsTest, UserBreakStopsWithMinus8AndKeepsWhatWasFound)
{
    // Has to exist before the generation starts. Its clock moves a second per reading and its
    // break key is always down, so the first time the walk asks, it is told to stop.
    BreakingProgress breaking;
    const float window[2] = {5, 90};
    const float cell[6] = {20, 25, 30, 90, 95, 90};
    CArray<CRefl> out;
    EXPECT_EQ(GenerateReflections(window, cell, CuKa1, out, TRUE), -8);
    CArray<CRefl> quiet;
    // The break key is still down here, but with FALSE as the last argument the walk does not ask
    // for it and runs to its end. The stopped list must be the shorter one.
    EXPECT_GT(GenerateReflections(window, cell, CuKa1, quiet, FALSE), out.GetSize());
}

// Every 100th triplet reports the triplets examined (eight per orthogonal triplet), the total
// and the reflections found so far.
TEST(GenerateReflectionsTest, ReportsProgressEveryHundredTriplets)
{
    struct Sink : CProgressSink {
        std::vector<std::string> texts;
        void SetProgressText(const CString& text) override { texts.emplace_back(text.GetString()); }
    } sink;
    InstallStringTable(
        {{IDS_PEAK_POSITIONS_PROGRESS,
          "Calculating peak positions. %d (of %d) hkl triplets checked. %d possible reflections found."}});
    // The service holds a pointer to the sink, so the sink is declared first and outlives it.
    CProgressService service(&sink);
    // Each reading moves the clock on by a second, which makes the reports independent of the real
    // speed of the machine.
    DWORD ticks = 0;
    const TickSource previousClock = SetTickSource([&ticks] { return ticks += 1000; });
    service.SetBreakKeyTest([] { return false; });
    SetCurrentProgress(&service);
    service.BeginProgress(IDS_PEAK_POSITIONS_PROGRESS);
    const float window[2] = {5, 60};
    // The smallest spacing at 60 degrees is 1.54, which allows indices up to 6, 7 and 7. The total
    // in the texts is 8 * (6 * 7 * 7 - 1) = 2344, and the first report, after 100 triplets, shows
    // 800.
    const float cell[6] = {10, 11, 12, 90, 90, 90};  // 6 x 7 x 7 index ranges
    CArray<CRefl> out;
    const int found = GenerateReflections(window, cell, CuKa1, out, TRUE);
    // The service, clock and strings are put back before the first ASSERT. A failing ASSERT leaves
    // the function at once, and the global pointers would then refer to locals that no longer
    // exist.
    SetCurrentProgress(nullptr);
    SetTickSource(previousClock);
    InstallStringTable({});
    ASSERT_GT(found, 0);
    ASSERT_FALSE(sink.texts.empty());
    // rfind with position 0 matches only at the start, so this compares the beginning of the text
    // and leaves the number of reflections found open.
    EXPECT_EQ(sink.texts[0].rfind("Calculating peak positions. 800 (of 2344) hkl", 0), 0u) << sink.texts[0];
    ASSERT_GT(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[1].rfind("Calculating peak positions. 1600 (of 2344) hkl", 0), 0u) << sink.texts[1];
}

TEST(ReflectionOrderTest, LargerSpacingFirstThenLargerLKH)
{
    struct Case {
        CRefl a, b;
        int byD, byDAndIndex;
    };
    // A negative result puts a first. With equal spacings the first comparison gives a tie, while
    // the second looks at l, then k, then h, the larger first: 1 0 0 against 0 0 1 gives 1 because
    // of l, although its h is larger.
    const Case cases[] = {
        {Reflection(1, 0, 0, 5.0), Reflection(0, 0, 1, 4.0), -1, -1},
        {Reflection(1, 0, 0, 4.0), Reflection(0, 0, 1, 5.0), 1, 1},
        {Reflection(1, 0, 0, 5.0), Reflection(0, 0, 1, 5.0), 0, 1},
        {Reflection(0, 1, 0, 5.0), Reflection(1, 0, 0, 5.0), 0, -1},
        {Reflection(2, 1, 1, 5.0), Reflection(1, 1, 1, 5.0), 0, -1},
        {Reflection(1, 1, 1, 5.0), Reflection(1, 1, 1, 5.0), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareReflectionsByD(c.a, c.b), c.byD);
        EXPECT_EQ(CompareReflectionsByDAndIndex(c.a, c.b), c.byDAndIndex);
    }
}

TEST(BuildReflectionListTest, SpaceGroupAbsencesRemovePeaks)
{
    const float window[2] = {5, 40};
    const float cell[6] = {7.23f, 8.06f, 9.34f, 90, 104.5f, 90};
    CArray<CPeak> all, allowed;
    ASSERT_GT(BuildReflectionList(window, cell, 0, CuKa1, all), 0);
    ASSERT_GT(BuildReflectionList(window, cell, OrvixCodeFromSymbol("P 1 21/c 1", 0), CuKa1, allowed), 0);
    EXPECT_LT(allowed.GetSize(), all.GetSize());
    CCell c;
    FillCell(c, cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    // Looks at the calculated position alone. For a merged peak that is the position of its first
    // member, so a reflection further along a block would not be found.
    auto hasPeakAt = [](const CArray<CPeak>& peaks, double twoTheta) {
        for (INT_PTR i = 0; i < peaks.GetSize(); ++i)
            if (std::fabs(peaks[i].twoThetaCalc - twoTheta) < 1e-3)
                return true;
        return false;
    };
    // 0 1 0 (k odd on the screw axis) and 0 0 1 (l odd in the glide plane) are absent, 0 2 0 is
    // not; no other reflection shares these positions.
    EXPECT_TRUE(hasPeakAt(all, TwoThetaFromD(c.GetDSpacing(0, 1, 0), CuKa1)));
    EXPECT_FALSE(hasPeakAt(allowed, TwoThetaFromD(c.GetDSpacing(0, 1, 0), CuKa1)));
    EXPECT_FALSE(hasPeakAt(allowed, TwoThetaFromD(c.GetDSpacing(0, 0, 1), CuKa1)));
    EXPECT_TRUE(hasPeakAt(allowed, TwoThetaFromD(c.GetDSpacing(0, 2, 0), CuKa1)));
    for (INT_PTR i = 0; i < allowed.GetSize(); ++i) {
        EXPECT_EQ(allowed[i].intensityCalc, -999.0f);
        // For a block this field would hold its end as a negative number, so -999 also says that
        // no reflections were merged in this list.
        EXPECT_EQ(allowed[i].twoThetaObs, -999.0f);
        // Reflections closer than 0.001 degrees share one peak, so the distance between separate
        // peaks is at least that.
        if (i > 0)
            EXPECT_GE(allowed[i].twoThetaCalc - allowed[i - 1].twoThetaCalc, 0.001f);
    }
}

TEST(BuildReflectionListTest, ChainOfClosePositionsFormsOneBlockFromItsFirstMember)
{
    // d(001) = 10.0018, d(010) = 10.0009, d(100) = 10: neighbours 0.0008 degrees apart.
    const float window[2] = {8, 12};
    const float cell[6] = {10.0f, 10.0009f, 10.0018f, 90, 90, 90};
    CArray<CPeak> peaks;
    peaks.Add(CPeak());  // entries already there stay
    // The result is the size of the list with the entry that was there before: 1 + 1 block = 2.
    // First and last member lie 0.0016 degrees apart, more than the merging distance of 0.001, so
    // the chain holds only because each member is compared with its neighbour.
    ASSERT_EQ(BuildReflectionList(window, cell, 0, CuKa1, peaks), 2);
    EXPECT_NEAR(peaks[1].twoThetaCalc, TwoThetaFromD(10.0018, CuKa1), 1e-4);
    // The peak is a block up to the last reflection of the chain.
    EXPECT_NEAR(-peaks[1].twoThetaObs, TwoThetaFromD(10.0, CuKa1), 1e-4);
}

TEST(CalcGeometryTest, ConvertsAmplitudesAndIntensitiesInEveryLorentzPolarisationMode)
{
    CCell cell;
    FillCell(cell, 5, 5, 5, 90, 90, 90);
    const double theta = std::asin(CuKa1 / 10.0);
    const double s = std::sin(theta), c = std::cos(theta), c2 = std::cos(2 * theta);
    // The factor for each mode: Lorentz and polarisation together, Lorentz alone, polarisation
    // alone, and none. Intensity is F squared times this factor times the multiplicity, so in mode
    // 3 an F of 10 with multiplicity 6 gives 600.
    const double lp[4] = {(1 + c2 * c2) / (2 * s * s * c), 1 / (s * s * c), (1 + c2 * c2) / 2, 1};
    for (int mode = 0; mode < 4; ++mode) {
        CRefl r = Reflection(1, 0, 0);
        r.fObs = 10;
        r.iCalc = 600;
        // Both directions are converted in one call, F to intensity for the observed pair and
        // intensity to F for the calculated one. The result is 2 all the same: it tells that
        // something was converted, not how many values.
        EXPECT_EQ(r.CalcGeometry(CuKa1, &cell, 6, mode), 2);
        EXPECT_DOUBLE_EQ(r.d, 5);
        // The factor from radians to degrees is given in float precision. With the exact 180 / pi
        // the angle would differ by about 1e-6, far more than the 1e-9 allowed here.
        EXPECT_NEAR(r.twoThetaObs, 2 * theta * 57.2957763671875, 1e-9);
        EXPECT_EQ(r.twoThetaCalc, r.twoThetaObs);
        EXPECT_NEAR(r.sinSqTheta, s * s, 1e-12);
        EXPECT_NEAR(r.iObs, 100 * lp[mode] * 6, 1e-6 * r.iObs) << mode;
        EXPECT_NEAR(r.fCalc, std::sqrt(600 / (lp[mode] * 6)), 1e-9) << mode;
    }
}

TEST(CalcGeometryTest, EdgeCases)
{
    CCell cell;
    FillCell(cell, 5, 5, 5, 90, 90, 90);
    CRefl r = Reflection(1, 0, 0);
    EXPECT_EQ(r.CalcGeometry(CuKa1, nullptr, 2, 0), 0);
    EXPECT_EQ(r.CalcGeometry(CuKa1, &cell, 2, 3), 1) << "nothing to convert";
    // Multiplicity 0 or unset counts as 2.
    for (int m : {0, -999, 2}) {
        CRefl q = Reflection(1, 0, 0);
        q.fObs = 3;
        ASSERT_EQ(q.CalcGeometry(CuKa1, &cell, m, 3), 2);
        // 3 squared times a multiplicity of 2 is 18. A multiplicity of 0 taken literally would
        // give 0, and -999 a negative intensity.
        EXPECT_DOUBLE_EQ(q.iObs, 18);
    }
    // Both set: nothing changes; a negative intensity is not converted.
    CRefl both = Reflection(1, 0, 0);
    // From fObs = 3 the intensity would come out as 18, so the 5 that remains shows that a value
    // already set is not overwritten.
    both.fObs = 3, both.iObs = 5, both.iCalc = -4;
    both.CalcGeometry(CuKa1, &cell, 2, 3);
    EXPECT_EQ(both.iObs, 5);
    EXPECT_EQ(both.fCalc, -999.0);
    // Beyond the wavelength limit: positions unset, no conversion.
    CRefl far = Reflection(9, 0, 0);
    // The spacing of 5 / 9 = 0.56 is less than half the wavelength, 0.77. The reflection has a
    // spacing but no angle, and without an angle the F cannot be converted, even in mode 3.
    far.fObs = 3;
    EXPECT_EQ(far.CalcGeometry(CuKa1, &cell, 2, 3), 1);
    EXPECT_EQ(far.twoThetaObs, -999.0);
    EXPECT_EQ(far.iObs, -999.0);
    CRefl noIndex = Reflection(0, 0, 0);
    // The indices 0 0 0 have no spacing at all, so the result is 0, as without a cell.
    EXPECT_EQ(noIndex.CalcGeometry(CuKa1, &cell, 2, 3), 0);
    EXPECT_EQ(noIndex.d, -999.0);
}

TEST(MatchObservedReflectionsTest, CopiesIntoAnEmptyListAndMatchesEquivalents)
{
    CSymmetry symmetry;
    UseGroup(symmetry, "P 1 21/c 1");
    CPowder p;
    EXPECT_EQ(p.MatchObservedReflections(&symmetry), 0);
    CRefl data = Reflection(1, 2, 3, 2.0);
    data.twoThetaObs = 30.0, data.fObs = 12, data.iObs = 400;
    p.dataReflections.Add(data);
    // With no calculated reflections to match, the data are taken over whole and the result is
    // their number.
    EXPECT_EQ(p.MatchObservedReflections(&symmetry), 1);
    ASSERT_EQ(p.calcReflections.GetSize(), 1);
    EXPECT_EQ(p.calcReflections[0].fObs, 12);

    struct Case {
        Triplet calc;
        double calcTwoTheta;
        int assigned;
    };
    // The position has to agree within 0.001 degrees, and the indices have to be equivalent: under
    // 2/m, k may change its sign alone, but h and l only together. Each condition is broken once
    // while the other holds.
    const Case cases[] = {
        {{1, 2, 3}, 30.0, 1},  // itself
        {{-1, 2, -3}, 30.0009, 1},  // an equivalent inside the window
        {{1, -2, 3}, 29.9992, 1},  // another equivalent
        {{1, 2, -3}, 30.0, 0},  // not equivalent under 2/m
        {{1, 2, 3}, 30.002, 0},  // outside the window
    };
    for (const Case& c : cases) {
        CPowder q;
        q.dataReflections.Add(data);
        CRefl calc = Reflection(std::get<0>(c.calc), std::get<1>(c.calc), std::get<2>(c.calc), 2.0);
        calc.twoThetaCalc = c.calcTwoTheta;
        CRefl other = Reflection(5, 5, 5, 1.0);
        other.twoThetaCalc = 45;
        other.iObs = 100;  // not assigned, scaled with the rest
        q.calcReflections.Add(calc);
        q.calcReflections.Add(other);
        EXPECT_EQ(q.MatchObservedReflections(&symmetry), c.assigned) << c.calcTwoTheta;
        if (c.assigned) {
            EXPECT_EQ(q.calcReflections[0].twoThetaObs, 30.0);
            EXPECT_EQ(q.calcReflections[0].iObs, 400);
            // The largest observed intensity, 400, is set to 1000, so the unassigned 100 becomes
            // 250. The scaling covers the whole list and not just the reflections matched in this
            // call.
            EXPECT_EQ(q.calcReflections[0].iObsRel, 1000);
            EXPECT_EQ(q.calcReflections[1].iObsRel, 250);
        } else {
            EXPECT_EQ(q.calcReflections[0].fObs, -999.0);
        }
    }
}

TEST(EquivalentReflectionsTest, FindsRepeatsAndEquivalentsOfEqualSpacing)
{
    CSymmetry symmetry;
    UseGroup(symmetry, "P 1 21/c 1");
    struct Case {
        std::vector<CRefl> list;
        bool expected;
    };
    // Spacings that differ by 0.00005 still count as equal, those that differ by 0.01 do not. In
    // the fifth case an unrelated reflection of the same spacing stands between the two
    // equivalents, so comparing direct neighbours would not be enough.
    const Case cases[] = {
        {{}, false},
        {{Reflection(1, 2, 3, 2.0), Reflection(1, 2, 3, 2.0)}, true},
        {{Reflection(1, 2, 3, 2.0), Reflection(-1, 2, -3, 2.00005)}, true},
        {{Reflection(1, 2, 3, 2.0), Reflection(1, 2, -3, 2.0)}, false},
        {{Reflection(1, 2, 3, 2.0), Reflection(2, 2, 2, 2.0), Reflection(-1, -2, -3, 2.0)}, true},
        {{Reflection(1, 2, 3, 2.0), Reflection(-1, 2, -3, 1.99)}, false},
    };
    for (const Case& c : cases) {
        CArray<CRefl> list;
        for (const CRefl& r : c.list)
            list.Add(r);
        EXPECT_EQ(HasEquivalentReflections(list, &symmetry), c.expected) << c.list.size();
    }
    CArray<CRefl> twice;
    twice.Add(Reflection(1, 2, 3, 2.0));
    twice.Add(Reflection(1, 2, 3, 2.0));
    // Without a symmetry the answer is false, even for an exact repeat.
    EXPECT_FALSE(HasEquivalentReflections(twice, nullptr));
}

// The families as merging the whole sorted enumeration finds them: the first entry of each set of
// equivalents keeps the set's count, and its equivalents within 1e-6 of its d (a millionth of a d
// above 1) are passed over.
LargeVector<UniqueReflection> MergedEnumeration(const float* window, const float* cell, const CSymmetry& symmetry)
{
    LargeVector<ReflectionIndex> list;
    GenerateReflectionIndices(window, cell, CuKa1, list, FALSE);
    // Both loops rest on this order. The first member met becomes the representative of its
    // family, and the inner loop may stop at the first spacing that is too small because no larger
    // one follows.
    SortReflectionIndices(list);
    std::vector<bool> passed(list.size());
    LargeVector<UniqueReflection> out;
    ReflectionEquivalents equivalents;
    for (size_t i = 0; i < list.size(); ++i) {
        if (passed[i])
            continue;
        const ReflectionIndex& r = list[i];
        const int n = equivalents.Take(symmetry, r.h, r.k, r.l);
        out.push_back({r.h, r.k, r.l, SHORT(std::min(n, MaxReflectionMultiplicity)), r.d, r.twoTheta});
        // The tolerance is 1e-6 for spacings up to 1 and grows with d above that: at d = 100 it is
        // 1e-4. The flag is only ever raised, so an entry claimed by one family stays passed over
        // while later ones are examined.
        for (size_t j = i + 1; j < list.size() && list[j].d >= r.d - 1e-6 * std::max(r.d, 1.0); ++j)
            passed[j] = passed[j] || equivalents.Contains(list[j].h, list[j].k, list[j].l);
    }
    return out;
}

// Every Laue class, cells of every shape (rhombohedral axes and a monoclinic angle, whose
// equivalents' spacings differ by rounding or slightly more), large cells, and a cell the group does
// not fit.
TEST(UniqueReflectionsTest, SameFamiliesOrderAndMultiplicitiesAsMergingTheSortedEnumeration)
{
    struct Case {
        const char* group;
        float cell[6];
        float window[2];
    };
    const Case cases[] = {
        {"P m -3 m", {5, 5, 5, 90, 90, 90}, {5, 150}},
        {"F m -3 m", {5.64f, 5.64f, 5.64f, 90, 90, 90}, {20, 120}},
        {"P a -3", {5.42f, 5.42f, 5.42f, 90, 90, 90}, {20, 120}},
        {"P 4/m m m", {4, 4, 6.5f, 90, 90, 90}, {5, 140}},
        {"I 41/a", {5.2f, 5.2f, 11.6f, 90, 90, 90}, {5, 120}},
        {"P 21 21 21", {7.2f, 8.1f, 9.3f, 90, 90, 90}, {10, 90}},
        {"P 1 21/c 1", {7.23f, 8.06f, 9.34f, 90, 104.5f, 90}, {5, 80}},
        // Enough families for their representatives to be shared among threads.
        {"P 21 21 21", {30, 35, 40, 90, 90, 90}, {5, 120}},
        {"P -1", {5.1f, 6.3f, 7.2f, 81, 95, 103}, {20, 80}},
        {"P 63/m m c", {4, 4, 6.5f, 90, 90, 120}, {10, 140}},
        {"P -3", {6.1f, 6.1f, 4.4f, 90, 90, 120}, {10, 120}},
        {"R -3 m :R", {6.2f, 6.2f, 6.2f, 56, 56, 56}, {10, 110}},
        {"P 4/m m m", {5, 6, 7, 90, 90, 90}, {10, 90}},
        // Large oblique cells. In monoclinic ones, the angles of 90 degrees are not exact and some
        // equivalents differ in d by 3e-8, here astride a step of 1e-6 from another spacing.
        {"P 1 21/c 1", {30, 35, 40, 90, 104.5f, 90}, {5, 90}},
        {"P -1", {31, 36, 41, 77, 104.5f, 97}, {5, 60}},
        // At large d, such equivalents differ by more than 1e-6.
        {"P 1 2/m 1", {100, 175, 180, 90, 94.5f, 90}, {0.5f, 4}},
    };
    for (const Case& c : cases) {
        CSymmetry symmetry;
        UseGroup(symmetry, c.group);
        LargeVector<ReflectionIndex> all;
        const int count = GenerateReflectionIndices(c.window, c.cell, CuKa1, all, FALSE);
        LargeVector<UniqueReflection> unique;
        // The result is the number of reflections in the full enumeration, not of the families,
        // which are counted by the size of the list.
        ASSERT_EQ(GenerateUniqueReflections(c.window, c.cell, CuKa1, symmetry, unique, FALSE), count) << c.group;
        const LargeVector<UniqueReflection> expected = MergedEnumeration(c.window, c.cell, symmetry);
        ASSERT_GT(expected.size(), 20u) << c.group;
        ASSERT_EQ(unique.size(), expected.size()) << c.group;
        size_t members = 0;
        for (size_t i = 0; i < unique.size(); ++i) {
            const UniqueReflection &u = unique[i], &e = expected[i];
            // Spacing and angle are compared for exact equality: the short way must yield the very
            // values of the enumerated representative, not values recomputed from an equivalent.
            EXPECT_TRUE(u.h == e.h && u.k == e.k && u.l == e.l && u.multiplicity == e.multiplicity && u.d == e.d &&
                        u.twoTheta == e.twoTheta)
                << c.group << " entry " << i << ": " << u.h << " " << u.k << " " << u.l << " (" << u.multiplicity
                << ") against " << e.h << " " << e.k << " " << e.l << " (" << e.multiplicity << ")";
            members += size_t(u.multiplicity);
        }
        // Picks out the cell 5, 6, 7 under a tetragonal group. Its equivalents differ in spacing,
        // so they do not merge and the multiplicities no longer add up to the count. A new case
        // with b = 6 would skip these checks as well.
        if (c.cell[1] == 6)
            continue;
        EXPECT_EQ(members, size_t(count)) << c.group << ": the families hold every reflection once";
        std::set<Triplet> listed;
        size_t repeated = 0;
        ReflectionEquivalents equivalents;
        for (const UniqueReflection& u : unique) {
            equivalents.Take(symmetry, u.h, u.k, u.l);
            // emplace reports false when the triplet is already in the set, so this counts members
            // that belong to two families.
            for (int m = 0; m < equivalents.count; ++m)
                repeated += !listed.emplace(equivalents.hkl[m][0], equivalents.hkl[m][1], equivalents.hkl[m][2]).second;
        }
        EXPECT_EQ(repeated, 0u) << c.group << ": a family listed twice";
    }
    // A four-fold rotation without its square: no group, so that equivalence depends on the member.
    CSymmetry fourFold;
    UseGroup(fourFold, "P 1");
    fourFold.integerCount = 2;
    // The matrix turns by 90 degrees about c. Its square, which reverses h and k, is not among the
    // two operations, so the equivalents of a member need not be those of its partner. The cell
    // with a = b fits the rotation, so equivalents do share their spacing.
    const SHORT rotation[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::copy_n(rotation, 9, fourFold.integerRotations[1]);
    const float window[2] = {5, 100}, cell[6] = {5, 5, 7, 90, 90, 90};
    LargeVector<UniqueReflection> unique;
    ASSERT_GT(GenerateUniqueReflections(window, cell, CuKa1, fourFold, unique, FALSE), 0);
    const LargeVector<UniqueReflection> expected = MergedEnumeration(window, cell, fourFold);
    ASSERT_EQ(unique.size(), expected.size());
    for (size_t i = 0; i < unique.size(); ++i)
        EXPECT_TRUE(unique[i].h == expected[i].h && unique[i].k == expected[i].k && unique[i].l == expected[i].l &&
                    unique[i].multiplicity == expected[i].multiplicity)
            << i;
}

TEST(ExpandReflectionsToP1Test, KeepsEachPairOfOppositesOnce)
{
    CSymmetry symmetry;
    UseGroup(symmetry, "P 1 21/c 1");
    struct Case {
        std::vector<CRefl> data;
        std::set<Triplet> expected;
    };
    // Under 2/m, 1 2 3 has four equivalents, which make two pairs of opposites, while 1 0 0 has
    // one pair. In the last case the second entry is the opposite of the first and adds nothing,
    // and the entry with an unset index is dropped.
    const Case cases[] = {
        {{Reflection(1, 2, 3)}, {{1, 2, 3}, {-1, 2, -3}}},
        {{Reflection(1, 0, 0)}, {{1, 0, 0}}},
        {{Reflection(1, 2, 3), Reflection(-1, -2, -3), Reflection(-999, 0, 0)}, {{1, 2, 3}, {-1, 2, -3}}},
    };
    for (const Case& c : cases) {
        CPowder p;
        for (CRefl r : c.data) {
            r.iObs = 7;
            p.dataReflections.Add(r);
        }
        ASSERT_EQ(p.ExpandReflectionsToP1(&symmetry), int(c.expected.size()));
        std::set<Triplet> got;
        for (INT_PTR i = 0; i < p.dataReflections.GetSize(); ++i) {
            EXPECT_EQ(p.dataReflections[i].multiplicity, 2);
            EXPECT_EQ(p.dataReflections[i].iObs, 7);
            got.emplace(p.dataReflections[i].h, p.dataReflections[i].k, p.dataReflections[i].l);
        }
        EXPECT_EQ(got, c.expected);
    }
    CPowder none;
    none.dataReflections.Add(Reflection(1, 2, 3));
    // Without a symmetry the list is left as it was and the result is 0.
    EXPECT_EQ(none.ExpandReflectionsToP1(nullptr), 0);
    EXPECT_EQ(none.dataReflections.GetSize(), 1);
}

TEST(TransformReflectionsTest, TransformsIndicesAndMergesUnderTheNewGroup)
{
    CSymmetry symmetry;
    UseGroup(symmetry, "P 1 21/c 1");
    // Swap h and l (column-major), with truncation toward zero of the half-integer sums.
    const float swap[16] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    const float halve[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        const float* matrix;
        std::vector<Triplet> data;
        std::vector<std::pair<Triplet, int>> expected;
    };
    // In the second case -3 2 -1 becomes -1 2 -3, an equivalent of 1 2 3, and is merged into it.
    // In the third, 1.5 and -1.5 become 1 and -1. Rounding down would give -2 for the second. 1 1
    // 1 and -1 1 1 are not equivalent under 2/m, so both stay.
    const Case cases[] = {
        {swap, {{3, 2, 1}}, {{{1, 2, 3}, 4}}},
        {swap, {{3, 2, 1}, {-3, 2, -1}, {0, 1, 0}}, {{{1, 2, 3}, 4}, {{0, 1, 0}, 2}}},
        {halve, {{3, 1, 1}, {-3, 1, 1}}, {{{1, 1, 1}, 4}, {{-1, 1, 1}, 4}}},
    };
    for (const Case& c : cases) {
        CPowder p;
        for (const Triplet& t : c.data) {
            CRefl r = Reflection(std::get<0>(t), std::get<1>(t), std::get<2>(t));
            // A multiplicity of 1 fits none of the results, so the expected 4 and 2 can only come
            // from the new group.
            r.multiplicity = 1;
            p.dataReflections.Add(r);
        }
        ASSERT_EQ(p.TransformReflections(c.matrix, &symmetry), int(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const CRefl& r = p.dataReflections[INT_PTR(i)];
            EXPECT_EQ(Triplet(r.h, r.k, r.l), c.expected[i].first);
            EXPECT_EQ(r.multiplicity, c.expected[i].second);
        }
    }
}

TEST(RecalcReflectionGeometryTest, UsesTheWavelengthOwnMultiplicityAndMode)
{
    CCell cell;
    FillCell(cell, 5, 5, 5, 90, 90, 90);
    CPowder p;
    p.lambda1 = CuKa1;
    p.radiationCode = 30;
    CRefl r = Reflection(1, 0, 0);
    r.multiplicity = 6;
    r.fObs = 2;
    p.dataReflections.Add(r);
    EXPECT_EQ(p.RecalcReflectionGeometry(&cell), 1);
    // 2 squared times the reflection's own multiplicity of 6 is 24. No angular factor is left in
    // it, so the radiation code of 30 has to select mode 3.
    EXPECT_DOUBLE_EQ(p.dataReflections[0].iObs, 24);
    EXPECT_NEAR(p.dataReflections[0].twoThetaObs, TwoThetaFromD(5, CuKa1), 1e-9);
}

}  // namespace

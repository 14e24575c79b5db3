/*
 * Checks how observed powder peaks are paired with calculated ones, and the routines around that:
 * intensity scaling, mean deviation, zero point shift, range rounding and the count of peaks left
 * out. Small helpers build the peaks, the tests pass them on in CArray lists and compare the
 * results with values worked out by hand. A position of -999 means that side is unset.
 * BuildPeakAssignment takes its tolerance from the global theConf, so a test that changes it has
 * to put it back.
 */
#include "powder/peakassignment.h"
#include "powder/powder.h"

#include "model/base/conf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

CPeakObs Observed(float twoTheta, float intensity)
{
    CPeakObs p;
    p.twoTheta = twoTheta;
    p.intensity = intensity;
    return p;
}

CPeak Calculated(float twoTheta, float intensity)
{
    CPeak p;
    p.twoThetaCalc = twoTheta;
    p.intensityCalc = intensity;
    return p;
}

// A position standing for reflections from twoTheta to upper.
CPeak CalculatedBlock(float twoTheta, float upper, float intensity)
{
    CPeak p = Calculated(twoTheta, intensity);
    // The upper end goes negated into twoThetaObs: a block from 32.3118 to 32.3124 carries
    // -32.3124. The sign tells it from a measured position.
    p.twoThetaObs = -upper;
    return p;
}

struct Row {
    float obs, calc;
};

std::vector<Row> Rows(const CArray<CPeak>& out)
{
    std::vector<Row> rows;
    for (INT_PTR i = 0; i < out.GetSize(); ++i)
        rows.push_back({out[i].twoThetaObs, out[i].twoThetaCalc});
    return rows;
}

TEST(AssignPeaksTest, PairsByNearestWithinToleranceAndLetsTheCloserObservedPeakWin)
{
    struct Case {
        std::vector<CPeakObs> observed;
        std::vector<CPeak> calculated;
        int pairs;
        std::vector<Row> rows;
    };
    // The rows are sorted by calculated position, or by the observed one where there is no
    // calculated peak. The ties and the limit use quarters and halves, such as 21.0 - 20.5, which
    // float holds exactly, so rounding cannot decide them.
    const Case cases[] = {
        // The closer observed peak takes the calculated one from the earlier row.
        {{Observed(20.3f, 10), Observed(20.1f, 10)}, {Calculated(20.0f, 5)}, 1, {{20.1f, 20.0f}, {20.3f, -999.0f}}},
        // At equal distance the earlier observed peak keeps it.
        {{Observed(19.75f, 10), Observed(20.25f, 10)}, {Calculated(20.0f, 5)}, 1, {{19.75f, 20.0f}, {20.25f, -999.0f}}},
        // On equal distances the earlier calculated peak wins; the other stays a row of its own.
        {{Observed(20.0f, 10)}, {Calculated(19.5f, 5), Calculated(20.5f, 5)}, 1, {{20.0f, 19.5f}, {-999.0f, 20.5f}}},
        // Exactly the tolerance apart still pairs, just beyond does not.
        {{Observed(21.0f, 10)}, {Calculated(20.5f, 5)}, 1, {{21.0f, 20.5f}}},
        {{Observed(21.0f, 10)}, {Calculated(20.4f, 5)}, 0, {{-999.0f, 20.4f}, {21.0f, -999.0f}}},
        // A peak at a block of reflections keeps its measured position (the diagram and the
        // exports show it there); an unclaimed block stays a position.
        {{Observed(32.312f, 10)},
         {CalculatedBlock(32.3118f, 32.3124f, 5), CalculatedBlock(40.0f, 40.0008f, 5)},
         1,
         {{32.312f, 32.3118f}, {-999.0f, 40.0f}}},
    };
    for (const Case& c : cases) {
        CArray<CPeakObs> observed;
        CArray<CPeak> calculated, out;
        for (const auto& p : c.observed)
            observed.Add(p);
        for (const auto& p : c.calculated)
            calculated.Add(p);
        EXPECT_EQ(AssignPeaks(observed, calculated, 0.5f, out, FALSE), c.pairs);
        const std::vector<Row> rows = Rows(out);
        // A wrong row count ends the test here, before the loop could index past the expected
        // rows.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].obs, c.rows[i].obs) << i;
            EXPECT_EQ(rows[i].calc, c.rows[i].calc) << i;
        }
    }
}

// The calculated side of an assignment assigns the observed peaks as the calculated peaks did.
TEST(AssignPeaksTest, TheCalculatedPeaksOfAnAssignmentGiveItAgain)
{
    CArray<CPeakObs> observed;
    for (const float position : {20.1f, 20.3f, 32.312f, 45.0f})
        observed.Add(Observed(position, 10));
    CArray<CPeak> calculated, first, again, second;
    calculated.Add(Calculated(20.0f, 5));
    calculated.Add(CalculatedBlock(32.3118f, 32.3124f, 5));
    calculated.Add(Calculated(50.0f, 5));
    const int pairs = AssignPeaks(observed, calculated, 0.5f, first, FALSE);
    // The first assignment has five rows: two pairs, 20.3 and 45.0 observed alone, and 50.0
    // calculated alone. The calculated side drops the two observed rows and keeps three.
    CalculatedPeaksOf(first, again);
    ASSERT_EQ(again.GetSize(), 3);
    EXPECT_EQ(again[1].twoThetaCalc, 32.3118f);
    // The 20.1 that the pairing put here is back to unset.
    EXPECT_EQ(again[0].twoThetaObs, -999.0f);
    EXPECT_EQ(AssignPeaks(observed, again, 0.5f, second, FALSE), pairs);
    const std::vector<Row> rows = Rows(first), rowsAgain = Rows(second);
    ASSERT_EQ(rows.size(), rowsAgain.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].obs, rowsAgain[i].obs) << i;
        EXPECT_EQ(rows[i].calc, rowsAgain[i].calc) << i;
    }
}

TEST(AssignPeaksTest, ScalesCalculatedIntensitiesToTheLargestObservedOne)
{
    CArray<CPeakObs> observed;
    observed.Add(Observed(10, 400));
    observed.Add(Observed(20, 100));
    CArray<CPeak> calculated, out;
    calculated.Add(Calculated(10, 100));
    calculated.Add(Calculated(20, 50));
    // The largest observed intensity is 400 and the largest calculated one 100, so the factor is
    // 4: 100 becomes 400 and 50 becomes 200.
    ASSERT_EQ(AssignPeaks(observed, calculated, 1, out, TRUE), 2);
    EXPECT_FLOAT_EQ(out[0].intensityCalc, 400);
    EXPECT_FLOAT_EQ(out[1].intensityCalc, 200);
    // Observed intensities all unset: nothing is scaled, nothing turns negative.
    CArray<CPeakObs> unset;
    unset.Add(Observed(10, -999));
    // The calculated list is used again and must still hold 100 and 50, since scaling changes the
    // rows in out. Scaling to a maximum of -999 would turn 100 into -999.
    AssignPeaks(unset, calculated, 1, out, TRUE);
    EXPECT_FLOAT_EQ(out[0].intensityCalc, 100);
}

TEST(BuildPeakAssignmentTest, PeakListBlocksCollectTheirReflections)
{
    CPowder p;
    CPeak block;
    block.twoThetaCalc = 20.0f;
    block.twoThetaObs = -20.5f;
    block.intensityObs = 90;
    p.peakList.Add(block);
    CPeak single;
    single.twoThetaCalc = 30.0f;
    single.intensityObs = 10;
    p.peakList.Add(single);
    // The block runs from 20.0 to 20.5. Reflections 0.0005 outside an end still count as inside,
    // while 19.9985 and 20.502, 0.0015 and 0.002 outside, do not.
    for (double t : {19.9985, 19.9995, 20.2, 20.5005, 20.502, 30.0005}) {
        CRefl r;
        r.twoThetaCalc = t;
        r.iCalc = 10;
        p.calcReflections.Add(r);
    }
    ASSERT_EQ(p.BuildPeakAssignment(), 2);
    // 19.9995, 20.2 and 20.5005 fall in the block (sum 30), 30.0005 on the single peak (10);
    // the sums 100 observed and 40 calculated scale by 2.5.
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].intensityCalc, 75);
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].intensityCalc, 25);
    EXPECT_FLOAT_EQ(p.peakList[0].intensityCalc, 75);
}

TEST(BuildPeakAssignmentTest, CalculatedPeaksAloneAndWithObservedPeaks)
{
    CPowder p;
    p.imax1000 = 1;
    for (auto [t, i] : {std::pair{10.0, 2000.0}, {10.0005, 0.0}, {15.0, 500.0}}) {
        CRefl r;
        r.twoThetaCalc = t;
        r.iCalc = i;
        p.calcReflections.Add(r);
    }
    // Without observed peaks or a peak list the rows come from the reflections. The one at 10.0005
    // with intensity 0 gets no row of its own, and imax1000 scales 2000 to 1000, so 500 becomes
    // 250.
    ASSERT_EQ(p.BuildPeakAssignment(), 2);
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].intensityCalc, 1000);
    EXPECT_FLOAT_EQ(p.assignedPeaks[1].intensityCalc, 250);
    EXPECT_EQ(p.GetPeakIntensityFlags(), 2 | 8);

    const float savedEpsilon = theConf.PowderPattern.AssignEpsilon;
    // With this tolerance 10.1 pairs with 10.0, but 14.7 is 0.3 from 15.0 and stays alone, which
    // makes one pair and three rows.
    theConf.PowderPattern.AssignEpsilon = 0.2f;
    p.observedPeaks.Add(Observed(10.1f, 5000));
    p.observedPeaks.Add(Observed(14.7f, 100));
    EXPECT_EQ(p.BuildPeakAssignment(), 1);
    // Restored before the next ASSERT, which could leave the test early and pass the 0.2 on to
    // later tests.
    theConf.PowderPattern.AssignEpsilon = savedEpsilon;
    ASSERT_EQ(p.assignedPeaks.GetSize(), 3);
    EXPECT_FLOAT_EQ(p.assignedPeaks[0].intensityCalc, 5000);
    EXPECT_EQ(p.GetPeakIntensityFlags(), 1 | 2 | 4);
    CPowder empty;
    EXPECT_EQ(empty.GetPeakIntensityFlags(), 8);
}

TEST(PeakDeviationTest, MeanOfPairsWithObservedIntensity)
{
    CArray<CPeak> peaks;
    for (auto [obs, calc, i] :
         {std::tuple{10.0f, 10.1f, 5.0f}, {20.0f, 20.3f, 1.0f}, {30.0f, 35.0f, 0.0f}, {40.0f, -999.0f, 3.0f}}) {
        CPeak p;
        p.twoThetaObs = obs, p.twoThetaCalc = calc, p.intensityObs = i;
        peaks.Add(p);
    }
    double mean = -1;
    // The first two pairs are 0.1 and 0.3 apart, mean 0.2. The third has no observed intensity,
    // and counting its 5 degrees would raise the mean to 1.8; the fourth has no calculated
    // position.
    EXPECT_EQ(AveragePeakDeviation(peaks, mean, 0.5f), 2);
    EXPECT_NEAR(mean, 0.2, 1e-6);
    // Above the limit the number of pairs comes back negated, so the sign gives the verdict and
    // the size still tells how many pairs were used.
    EXPECT_EQ(AveragePeakDeviation(peaks, mean, 0.1f), -2);
    CArray<CPeak> none;
    EXPECT_EQ(AveragePeakDeviation(none, mean, 1), 0);
    EXPECT_EQ(mean, 0);
}

TEST(ZeroPointTest, SecondOrderPairsGiveTheShift)
{
    const float lambda = 1.540598f;
    // Bragg's law, in degrees. Halving d doubles the sine of theta, and a common offset in 2Theta
    // spoils that ratio between the two orders, which is what reveals the shift.
    auto twoTheta = [lambda](double d) { return 2 * std::asin(lambda / (2 * d)) * 57.29577951308232; };
    // Orders 1 and 2 of three spacings, 0.1 degrees too low give or take 0.01: the window of
    // three bins around 0.1 holds all three pairs.
    CArray<CPeakObs> peaks;
    for (auto [d, low] : {std::pair{4.0, 0.1}, {2.0, 0.1}, {3.5, 0.09}, {1.75, 0.09}, {3.0, 0.11}, {1.5, 0.11}})
        peaks.Add(Observed(float(twoTheta(d) - low), 100));
    float shift = 0;
    // A return of 1 means the shift, the middle of 0.09, 0.10 and 0.11, has been added to the
    // peaks in place.
    EXPECT_EQ(EstimateZeroPointShift(peaks, shift, lambda), 1);
    EXPECT_NEAR(shift, 0.1f, 1e-6);
    EXPECT_NEAR(peaks[0].twoTheta, twoTheta(4.0), 2e-4);

    // One pair alone moves nothing.
    CArray<CPeakObs> single;
    single.Add(Observed(float(twoTheta(4.0) - 0.12), 100));
    single.Add(Observed(float(twoTheta(2.0) - 0.12), 100));
    single.Add(Observed(float(twoTheta(3.3)), 100));
    shift = 5;
    EXPECT_EQ(EstimateZeroPointShift(single, shift, lambda), 0);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(single[0].twoTheta, float(twoTheta(4.0) - 0.12));

    CArray<CPeakObs> unrelated;
    unrelated.Add(Observed(10, 1));
    unrelated.Add(Observed(13, 1));
    shift = 5;
    EXPECT_EQ(EstimateZeroPointShift(unrelated, shift, lambda), 0);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(unrelated[0].twoTheta, 10);
    EXPECT_NEAR(ZeroShiftFromPeakPair(twoTheta(6.0), twoTheta(3.0)), 0, 1e-5);
    // The result is in theta, so it is doubled to compare with the 0.2 taken off in 2Theta. The
    // first order is passed first.
    EXPECT_NEAR(2 * ZeroShiftFromPeakPair(twoTheta(6.0) - 0.2, twoTheta(3.0) - 0.2), 0.2, 1e-3);
}

TEST(RoundTwoThetaRangeTest, RoundsOutward)
{
    struct Case {
        float lower, upper;
        // The return value follows the lower end: 190, 20 gives 0 although the upper end is
        // written, and 40, -5 gives 1 although it is not.
        int written;
        float lowerOut, upperOut;
    };
    // Larger ends go to multiples of five, 7.3 and 62.4 to 5 and 65, smaller ones to whole
    // degrees, 2.5 and 8.2 to 2 and 9. A multiple of five still moves outward: 40 to 35, 20 to 25.
    const Case cases[] = {
        {7.3f, 62.4f, 1, 5, 65}, {2.5f, 8.2f, 1, 2, 9},           {0.5f, 95.2f, 1, 0.01f, 100}, {190, 20, 0, -1, 25},
        {3, 178.5f, 1, 3, 179},  {0.999f, 0.5f, 1, 0.01f, 0.51f}, {40, -5, 1, 35, -1},
    };
    for (const Case& c : cases) {
        float lower = -1, upper = -1;
        EXPECT_EQ(RoundTwoThetaRange(lower, upper, c.lower, c.upper), c.written);
        EXPECT_NEAR(lower, c.lowerOut, 1e-5) << c.lower;
        EXPECT_NEAR(upper, c.upperOut, 1e-5) << c.upper;
    }
}

TEST(WavelengthFromEnergyTest, RelativisticElectronWavelengths)
{
    // Energy is in keV and the wavelength in angstroms. Without the relativistic term 200 keV
    // would give about 0.0274.
    EXPECT_NEAR(WavelengthFromEnergy(200), 0.0250786, 5e-8);
    EXPECT_NEAR(WavelengthFromEnergy(100), 0.0370132, 5e-8);
}

TEST(ComparePeaksByPositionTest, CalculatedPositionFirstElseObserved)
{
    CPeak a = Calculated(10, 1), b = Calculated(12, 1), c;
    c.twoThetaObs = 11;
    EXPECT_EQ(ComparePeaksByPosition(a, b), -1);
    EXPECT_EQ(ComparePeaksByPosition(b, c), 1);
    EXPECT_EQ(ComparePeaksByPosition(a, a), 0);
}

}  // namespace

// Observed peaks without a calculated peak, which the engine is not given, each with its reason.
TEST(LeftOutPeaksTest, OutsideTheRangeWithoutACalculatedPeakOrBeatenByACloserPeak)
{
    CArray<CPeakObs> observed;
    // 4.0 below the range; 7.0 with no calculated peak within 0.5; 20.3 beaten by 20.1 to 20.0;
    // 95.0 above the range.
    for (const float position : {4.0f, 7.0f, 20.1f, 20.3f, 32.312f, 95.0f})
        observed.Add(Observed(position, 10));
    CArray<CPeak> calculated, assignment;
    calculated.Add(Calculated(20.0f, 5));
    calculated.Add(CalculatedBlock(32.3118f, 32.3124f, 5));
    calculated.Add(Calculated(50.0f, 5));
    ASSERT_EQ(AssignPeaks(observed, calculated, 0.5f, assignment, FALSE), 2);
    const float range[2] = {5, 90};
    // The range is judged first: 4.0 and 95.0 count as outside, not as unmatched, although no
    // calculated peak is near them.
    const LeftOutPeaks left = CountLeftOutPeaks(assignment, calculated, 0.5f, range);
    EXPECT_EQ(left.outside, 2);
    EXPECT_EQ(left.unmatched, 1);
    EXPECT_EQ(left.taken, 1);
    EXPECT_EQ(left.Count(), 4);
    // An unset end bounds nothing.
    const float open[2] = {-999.0f, -999.0f};
    // With both ends open, 4.0 and 95.0 join 7.0 as unmatched. Read as a real limit, an upper end
    // of -999 would put them outside.
    EXPECT_EQ(CountLeftOutPeaks(assignment, calculated, 0.5f, open).unmatched, 3);
}

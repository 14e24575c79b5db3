/*
 * Turns peaks into a powder profile and checks the result: the tests fill a CPowder with grid
 * settings and peaks, run CalcProfilePattern, with 0 for the observed curve or 1 for the
 * calculated one, and read the points back. Their yardstick is the sum of the points above the
 * background. For peaks well inside the grid it equals the summed intensities, with no factor for
 * the step.
 */
#include "powder/powder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The grid holds (50 - 10) / 0.01 + 1 = 4001 points, the count the tests expect, and point i lies
// at 10 + 0.01 i.
void SetUpGrid(CPowder& p, int profileType, float pvWeight = 0.5f)
{
    p.profileType = SHORT(profileType);
    p.pvWeight = pvWeight;
    p.twoThetaMin = 10, p.twoThetaMax = 50, p.twoThetaStep = 0.01f;
    p.fwhm = 0.1f, p.baseWidth = 8, p.background = 10;
}

// The observed fields keep their defaults, so such a peak shows on the calculated curve alone.
CPeak CalculatedPeak(float position, float intensity)
{
    CPeak peak;
    peak.twoThetaCalc = position;
    peak.intensityCalc = intensity;
    return peak;
}

double CurveAboveBackground(const CPowder& p, bool observed)
{
    double sum = 0;
    for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i)
        sum += (observed ? p.profilePoints[i].iObs : p.profilePoints[i].iCalc) - p.background;
    return sum;
}

TEST(ProfileTest, EveryShapeAddsExactlyThePeakIntensity)
{
    for (int type : {1, 2, 3, 4}) {
        CPowder p;
        SetUpGrid(p, type);
        // 30.0137 lies between two grid points and 40.0 on one: the sum must not depend on how a
        // peak falls on the grid.
        p.assignedPeaks.Add(CalculatedPeak(30.0137f, 5000));
        p.assignedPeaks.Add(CalculatedPeak(40.0f, 20000));
        EXPECT_EQ(p.CalcProfilePattern(1), 4001);
        EXPECT_NEAR(CurveAboveBackground(p, false), 25000, 0.5) << type;
        EXPECT_NEAR(CurveAboveBackground(p, true), 0, 1e-9) << "the observed curve is flat";
        EXPECT_GT(p.profileMax, 10.0f);
        float largest = 0;
        for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i)
            largest = std::max(largest, p.profilePoints[i].iCalcRel);
        EXPECT_FLOAT_EQ(largest, 1000.0f);
    }
}

// A 2Theta block (a run's group of touching peaks, or one the user made) stands at its middle on
// both curves, its whole intensity drawn.
TEST(ProfileTest, ABlockIsDrawnAtItsMiddle)
{
    CPowder p;
    SetUpGrid(p, 1);
    CPeak block = CalculatedPeak(20.0f, 300);
    // A negative observed position marks a block and gives its end. This one runs from 20.0 to
    // 20.5, so its middle is 20.25.
    block.twoThetaObs = -20.5f;
    block.intensityObs = 500;
    p.assignedPeaks.Add(block);
    for (const int which : {0, 1}) {
        p.CalcProfilePattern(which);
        EXPECT_NEAR(CurveAboveBackground(p, which == 0), which == 0 ? 500 : 300, 0.5) << which;
        INT_PTR top = 0;
        for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i) {
            const CIntens& point = p.profilePoints[i];
            if ((which == 0 ? point.iObs : point.iCalc) >
                (which == 0 ? p.profilePoints[top].iObs : p.profilePoints[top].iCalc))
                top = i;
        }
        EXPECT_NEAR(p.profilePoints[top].twoTheta, 20.25f, 0.006f) << which;
    }
}

// Peaks read from a damaged file may lie anywhere: one far off the grid adds nothing and leaves
// the others as they are.
TEST(ProfileTest, PeaksFarOffTheGridAddNothing)
{
    CPowder p;
    SetUpGrid(p, 3);
    p.assignedPeaks.Add(CalculatedPeak(40.0f, 20000));
    // Divided by the step, 4e22 is far beyond any integer index, so such a position has to be
    // bounded before it is converted to one.
    p.assignedPeaks.Add(CalculatedPeak(4e22f, 5000));
    p.assignedPeaks.Add(CalculatedPeak(-4e22f, 5000));
    EXPECT_EQ(p.CalcProfilePattern(1), 4001);
    EXPECT_NEAR(CurveAboveBackground(p, false), 20000, 0.5);
}

TEST(ProfileTest, ShapesDifferAsTheirWeightsSay)
{
    auto peakTop = [](int type, float weight) {
        CPowder p;
        SetUpGrid(p, type, weight);
        p.assignedPeaks.Add(CalculatedPeak(30.0f, 1000));
        p.CalcProfilePattern(1);
        return p.profilePoints[2000].iCalc;
    };
    EXPECT_FLOAT_EQ(peakTop(1, 0.2f), peakTop(1, 0.9f)) << "the Gaussian ignores the weight";
    // Shape 3 mixes shapes 1 and 2: weight 0 gives the first alone, weight 1 the second.
    EXPECT_FLOAT_EQ(peakTop(3, 0.0f), peakTop(1, 0.5f));
    EXPECT_FLOAT_EQ(peakTop(3, 1.0f), peakTop(2, 0.5f));
    EXPECT_NE(peakTop(3, 0.5f), peakTop(1, 0.5f));
    EXPECT_NE(peakTop(4, 1.0f), peakTop(2, 1.0f));
}

TEST(ProfileTest, FlatWithoutPeaksAndNothingFromTooWeakPeaks)
{
    CPowder p;
    SetUpGrid(p, 3);
    CPeak observed;
    observed.twoThetaObs = 20;
    // An intensity of 0.05 is too weak to be drawn, so the curve stays at the background of 10.
    // That is then also the largest value, which the relative scale sets to 1000.
    observed.intensityObs = 0.05f;
    p.assignedPeaks.Add(observed);
    p.assignedPeaks.Add(CalculatedPeak(-999.0f, 500));
    ASSERT_EQ(p.CalcProfilePattern(0), 4001);
    for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i) {
        EXPECT_EQ(p.profilePoints[i].iObs, 10.0f);
        EXPECT_EQ(p.profilePoints[i].iObsRel, 1000.0f);
    }
    EXPECT_EQ(p.profileMax, 10.0f);
}

TEST(ProfileTest, GridPointsAndTheStickPattern)
{
    CPowder p;
    SetUpGrid(p, 0);
    p.profilePoints.SetSize(3);
    // Profile type 0 has no curve: the old points are dropped, the maximum is unset and the count
    // is 0.
    EXPECT_EQ(p.InitProfileGrid(), 0);
    EXPECT_EQ(p.profilePoints.GetSize(), 0);
    EXPECT_EQ(p.profileMax, -999.0f);
    EXPECT_EQ(p.CalcProfilePattern(1), 0);
    SetUpGrid(p, 1);
    p.twoThetaStep = 0.5f;
    ASSERT_EQ(p.InitProfileGrid(), 81);
    EXPECT_EQ(p.profilePoints[80].twoTheta, 50.0f);
    EXPECT_EQ(p.profilePoints[3].iCalcRel, 1000.0f);
    EXPECT_EQ(p.profileMax, 10.0f);
    p.twoThetaStep = 0;
    EXPECT_EQ(p.InitProfileGrid(), 0);
}

TEST(ProfileTest, PeakAtTheGridEdgeLosesWhatFallsOutside)
{
    CPowder p;
    SetUpGrid(p, 1);
    p.assignedPeaks.Add(CalculatedPeak(10.0f, 1000));
    p.CalcProfilePattern(1);
    // The peak's centre lies on the first grid point, so roughly half of its 1000 falls below the
    // grid.
    const double kept = CurveAboveBackground(p, false);
    EXPECT_GT(kept, 400);
    EXPECT_LT(kept, 600);
}

}  // namespace

// Thousands of peaks have their curves worked out on several threads, batch by batch: over a
// background of 0 the curve is, bit for bit, the peaks' single curves added in their order.
TEST(ProfileTest, ManyPeaksGiveTheirSingleCurvesAddedInOrder)
{
    CPowder p;
    SetUpGrid(p, 3);
    p.background = 0;
    constexpr int Peaks = 3000;
    // Positions run from 9.5 to just under 50.5, so peaks are cut at both edges. One in seven is a
    // default peak, which must add nothing.
    for (int i = 0; i < Peaks; ++i)
        p.assignedPeaks.Add(i % 7 == 3 ? CPeak()
                                       : CalculatedPeak(9.5f + 41.0f * float(i) / Peaks, float(50 + i % 400 * 37)));
    ASSERT_EQ(p.CalcProfilePattern(1), 4001);

    // Kept in float like the curve itself: a double sum would round differently, and the
    // comparison below is exact.
    std::vector<float> added(4001, 0.0f);
    for (int i = 0; i < Peaks; ++i) {
        CPowder single;
        SetUpGrid(single, 3);
        single.background = 0;
        single.assignedPeaks.Add(p.assignedPeaks[i]);
        single.CalcProfilePattern(1);
        for (int j = 0; j < 4001; ++j)
            added[size_t(j)] += single.profilePoints[j].iCalc;
    }
    int differing = 0;
    for (int j = 0; j < 4001; ++j)
        differing += p.profilePoints[j].iCalc != added[size_t(j)];
    EXPECT_EQ(differing, 0);
    // Two empty curves would agree as well, so the sum shows that peaks were drawn.
    EXPECT_GT(CurveAboveBackground(p, false), 1e6);
}

// Measured peaks at crowded reflections of real cells, given to the engine's peak list as the
// program prepares it, reach the diagram's curve and the CIF peak export each at its measured
// position.
#include "powder/peakassignment.h"
#include "powder/powder.h"
#include "powder/reflectionlist.h"
#include "powder/tests/powderfixture.h"
#include "powder/tests/realcells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using powdertest::CuKa1;

TEST(MeasuredPeaksTest, EveryMeasuredPeakIsDrawnAndWrittenAtItsPosition)
{
    for (const RealCell& c : RealCells) {
        SCOPED_TRACE(c.name);
        CPowder p;
        // The curve's grid reaches a degree beyond the peaks, which it then holds whole.
        p.twoThetaMin = 4, p.twoThetaMax = 91, p.twoThetaStep = 0.01f;
        p.profileType = 1, p.fwhm = 0.1f, p.baseWidth = 8, p.background = 0;
        CArray<CPeak> positions;
        const int code = OrvixCodeFromSymbol(c.symbol, 0);
        const float window[2] = {5, 90};
        ASSERT_GT(BuildReflectionList(window, c.cell, code, CuKa1, positions), 10);
        // A peak measured at every position; the engine's peak list of them, as the program
        // makes it for a run.
        double measured = 0;
        for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
            CPeakObs peak;
            peak.twoTheta = positions[i].twoThetaCalc;
            peak.intensity = float(100 + i % 7 * 10);
            measured += peak.intensity;
            p.observedPeaks.Add(peak);
        }
        ASSERT_EQ(AssignPeaks(p.observedPeaks, positions, 5.0f, p.peakList, FALSE), int(positions.GetSize()));
        p.BuildPeakAssignment();

        // The CIF loop of the measured peaks: every one, at its position.
        CStringArray lines, notes;
        p.WriteDiffractionData(1, 0, 0, 'A', lines, "", nullptr, notes);
        EXPECT_EQ(lines.GetSize(), 4 + p.observedPeaks.GetSize());
        for (INT_PTR i = 0; i < p.observedPeaks.GetSize() && 4 + i < lines.GetSize(); ++i) {
            float position = 0;
            std::sscanf(lines[4 + i].GetString(), "%*d %f", &position);
            if (std::fabs(position - p.observedPeaks[i].twoTheta) > 0.0005) {
                ADD_FAILURE() << "the first peak not at its position: " << lines[4 + i].GetString() << ", measured at "
                              << p.observedPeaks[i].twoTheta;
                break;
            }
        }
        // The observed curve holds every measured intensity.
        p.CalcProfilePattern(0);
        double drawn = 0;
        for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i)
            drawn += p.profilePoints[i].iObs;
        EXPECT_NEAR(drawn, measured, 0.001 * measured);
    }
}

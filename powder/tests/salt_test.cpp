// The bundled example end to end: the known structure's calculated pattern against the one the
// engine calculated for it, then the engine's file read back and assigned.
#include "powder/diffractiondata.h"
#include "powder/peakassignment.h"
#include "powder/powder.h"

#include "powderfixture.h"

#include "model/base/conf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace powdertest;

namespace {

struct SaltLines : CStringArray {
    SaltLines()
    {
        std::ifstream file(std::string(PELORIN_SOURCE_DIR) + "/examples/salt/salt.dif");
        EXPECT_TRUE(file.good());
        for (std::string line; std::getline(file, line);)
            Add(CString(line.c_str()));
    }
};

CParm SaltAtom(int element, float x, float y, float z)
{
    CParm p = Atom(element, x, y, z);
    p.charge = 0;
    p.displacementKind = 5;
    p.isoDisplacement = 1.3f;
    return p;
}

void DefineSalt(CStructure& s)
{
    Define(s, "P 1 21/c 1", {7.23f, 8.06f, 9.34f, 90, 104.5f, 90},
           {SaltAtom(50, 0, 0, 0), SaltAtom(19, 0.5f, 0, 0.5f), SaltAtom(17, 0.2135f, 0.3382f, 0.1207f),
            SaltAtom(8, 0.6241f, 0.1847f, 0.3126f), SaltAtom(8, 0.1532f, 0.0718f, 0.3865f)},
           -1, 60);
}

// One line of the engine's file, or the lines it wrote twice at one position, summed.
struct EngineLine {
    double position;
    double intensity;
    double ours = 0;
};

TEST(SaltExampleTest, CalculatedPatternAgreesWithTheEngines)
{
    CStructure s;
    DefineSalt(s);
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    EXPECT_FLOAT_EQ(s.powder.twoThetaMin, 5.0f);
    const SaltLines lines;
    ASSERT_GT(lines.GetSize(), 100);
    std::vector<EngineLine> engine;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        double low, high, intensity;
        ASSERT_EQ(std::sscanf(lines[i].GetString(), "%lf %lf %lf", &low, &high, &intensity), 3);
        ASSERT_EQ(low, high);
        if (!engine.empty() && engine.back().position == low)
            engine.back().intensity += intensity;
        else
            engine.push_back({low, intensity});
    }
    // The engine writes positions rounded to its own grid, three decimals: each calculated
    // reflection belongs to the nearest line.
    int unmatched = 0;
    for (INT_PTR r = 0; r < s.powder.calcReflections.GetSize(); ++r) {
        const CRefl& refl = s.powder.calcReflections[r];
        EngineLine* nearest = nullptr;
        for (EngineLine& line : engine)
            if (!nearest ||
                std::fabs(line.position - refl.twoThetaCalc) < std::fabs(nearest->position - refl.twoThetaCalc))
                nearest = &line;
        if (std::fabs(nearest->position - refl.twoThetaCalc) <= 0.0015)
            nearest->ours += refl.iCalc;
        else
            ++unmatched;
    }
    EXPECT_EQ(unmatched, 0);
    double engineTop = 0, ourTop = 0;
    for (const EngineLine& line : engine) {
        engineTop = std::max(engineTop, line.intensity);
        ourTop = std::max(ourTop, line.ours);
    }
    for (const EngineLine& line : engine) {
        const double scaled = line.ours * engineTop / ourTop;
        EXPECT_NEAR(scaled, line.intensity, 0.1 + 5e-5 * line.intensity) << line.position;
    }
}

TEST(SaltExampleTest, EngineFileLoadsAndEveryPeakFindsItsReflections)
{
    CStructure s;
    DefineSalt(s);
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    CPowder& p = s.powder;
    const SaltLines lines;
    EXPECT_EQ(DetectDiffractionFormat(lines), 82);
    const int read = p.LoadDiffractionData(lines, -1, &s.cell, &s.symmetry, p.lambda1, FALSE, 0, 0);
    EXPECT_EQ(p.dataFormat, 82);
    // The two lines at 49.977 are joined into one peak.
    EXPECT_EQ(read, lines.GetSize() - 1);
    ASSERT_EQ(s.CalcPowderPattern(), 1);
    const float savedEpsilon = theConf.PowderPattern.AssignEpsilon;
    theConf.PowderPattern.AssignEpsilon = 5.0f;  // the program's default
    const int pairs = p.BuildPeakAssignment();
    theConf.PowderPattern.AssignEpsilon = savedEpsilon;
    EXPECT_EQ(pairs, read);
    for (INT_PTR i = 0; i < p.assignedPeaks.GetSize(); ++i) {
        const CPeak& peak = p.assignedPeaks[i];
        if (peak.twoThetaObs == -999.0f)
            continue;
        EXPECT_NEAR(peak.twoThetaCalc, peak.twoThetaObs, 0.0015f) << peak.twoThetaObs;
    }
}

// The engine's pattern of the known structure, imported as the import does with its defaults
// (the window from the data, the zero-point correction on), fits the structure to rounding: no
// shift is found (a stray second-order pair beside the zero bin once moved it by -0.01 degrees),
// and the profiles agree.
TEST(SaltExampleTest, OwnPatternImportedWithTheDefaultsFitsTheStructure)
{
    CStructure s;
    DefineSalt(s);
    CPowder& p = s.powder;
    p.profileType = 1;
    p.twoThetaStep = 0.01f;
    p.background = 0;
    const SaltLines lines;
    ASSERT_GT(p.LoadDiffractionData(lines, -1, &s.cell, &s.symmetry, p.lambda1, TRUE, 0, 0), 0);
    float shift = 1;
    EXPECT_EQ(EstimateZeroPointShift(p.observedPeaks, shift, p.lambda1), 0);
    EXPECT_EQ(shift, 0.0f);

    ASSERT_EQ(s.CalcPowderPattern(), 1);
    p.BuildPeakAssignment();
    ASSERT_GT(p.CalcProfilePattern(0), 0);
    p.CalcProfilePattern(1);
    // The engine compares up to the last observed peak; the window, rounded out for display, goes
    // on to 65 degrees, where the calculation has reflections the engine's file never held.
    float last = 0;
    for (INT_PTR i = 0; i < p.observedPeaks.GetSize(); ++i)
        last = std::max(last, p.observedPeaks[i].twoTheta);
    double differences = 0, observed = 0, worst = 0;
    for (INT_PTR i = 0; i < p.profilePoints.GetSize() && p.profilePoints[i].twoTheta <= last; ++i) {
        const CIntens& point = p.profilePoints[i];
        differences += std::fabs(point.iObs - point.iCalc);
        observed += point.iObs;
        worst = std::max(worst, std::fabs(double(point.iObs - point.iCalc)) / p.profileMax);
    }
    // The file's positions are rounded to 0.001 degrees: a few tenths of a percent at a step of 0.01.
    EXPECT_LT(differences / observed, 0.01) << "profile R";
    EXPECT_LT(worst, 0.01) << "no spike in the difference";
}

}  // namespace

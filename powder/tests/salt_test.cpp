// The bundled example end to end: the known structure's calculated pattern against the one the
// engine calculated for it, then the engine's file read back and assigned.
#include "powder/diffractiondata.h"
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

}  // namespace

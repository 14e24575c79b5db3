// The whole way through the job folder: the bundled example's job script is read into a
// structure, the structure writes a job folder of its own, the engine built with the program
// runs on it, and the engine's final files come back into the structure.
#include "jobs/files/jobinputfiles.h"
#include "jobs/files/jobresults.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/jobscriptreader.h"
#include "jobs/files/tests/jobfixture.h"
#include "model/filehelpers.h"

#include "platform/core/file.h"
#include "platform/os/process.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace jobtest;

namespace {

const std::string Example = std::string(PELORIN_SOURCE_DIR) + "/examples/salt/";

void ReadLines(const std::string& path, CStringArray& lines)
{
    ASSERT_TRUE(ReadTextFileLines(lines, path.c_str())) << path;
}

// An engine file that a run may leave out reads as no lines.
void ReadOptionalLines(const std::string& path, CStringArray& lines)
{
    if (std::filesystem::exists(path))
        ReadLines(path, lines);
}

void WriteLines(const std::string& path, const CStringArray& lines)
{
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) << path;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        file.WriteString(lines[i]);
        file.WriteString("\n");
    }
}

double CellCount(const CStructure& s, int element)
{
    double count = 0;
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        if (s.parms.sites[i].element == element)
            count += s.parms.sites[i].occupancy;
    return count;
}

}  // namespace

TEST(SaltJobRunTest, ScriptReadWrittenRunAndResultsTakenBack)
{
    CStringArray script, data, spaceGroup, none;
    ReadLines(Example + "salt.inp", script);
    ReadLines(Example + "salt.dif", data);
    ReadLines(Example + "p21c.sdt", spaceGroup);

    CStructure s;
    ASSERT_EQ(ReadJobScript(s, script, none, data, none, spaceGroup, Example.c_str()), 0);
    EXPECT_FLOAT_EQ(s.cell.a, 7.23f);
    EXPECT_FLOAT_EQ(s.cell.beta, 104.5f);
    EXPECT_EQ(s.symmetry.code, 1400);
    EXPECT_STREQ(s.symmetry.hermannMauguin.GetString(), "P 1 21/c 1");
    const CDiff42& job = s.diff42;
    EXPECT_EQ(job.zValue, 2);
    EXPECT_EQ(job.useSpaceGroup, 1);
    // Per formula unit Sn, K, 2 Cl and 4 O, the cell holding two formula units.
    EXPECT_EQ(CellCount(s, 50) / job.zValue, 1.0);
    EXPECT_EQ(CellCount(s, 19) / job.zValue, 1.0);
    EXPECT_EQ(CellCount(s, 17) / job.zValue, 2.0);
    EXPECT_EQ(CellCount(s, 8) / job.zValue, 4.0);
    EXPECT_FLOAT_EQ(job.cfWeight, 1.0f);
    EXPECT_EQ(job.optSpeed, 7);
    ASSERT_NE(job.extraParams, nullptr);
    EXPECT_EQ(job.extraParams->find_tinit_automatically, 1);
    EXPECT_EQ(job.dataKind, 0);
    ASSERT_GT(s.powder.observedPeaks.GetSize(), 40);

    // The engine's peaks: each observed peak as a single-position entry of the peak list.
    CPowder& pattern = s.powder;
    for (INT_PTR i = 0; i < pattern.observedPeaks.GetSize(); ++i) {
        CPeak peak;
        peak.twoThetaObs = peak.twoThetaCalc = pattern.observedPeaks[i].twoTheta;
        peak.intensityObs = pattern.observedPeaks[i].intensity;
        pattern.peakList.Add(peak);
    }

    // The job folder as the structure writes it, for a fixed seed.
    const std::string folder = std::filesystem::absolute("saltjob").string() + "/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    s.diff42.seed = 3;
    s.diff42.optSpeed = 10;  // the quickest schedule keeps the run short
    CStringArray lines;
    ASSERT_EQ(WriteJobScript(s, "salt", lines, JobScriptSolution), 1);
    EXPECT_EQ(lines[0], "set(seed,3)");
    WriteLines(folder + "salt.inp", lines);
    lines.RemoveAll();
    AppendSymmetryLines(s.symmetry, lines);
    WriteLines(folder + "salt.sdt", lines);
    lines.RemoveAll();
    EXPECT_EQ(pattern.FormatPeakLines(lines), pattern.peakList.GetSize());
    WriteLines(folder + "salt.dif", lines);

    CChildProcess engine;
    ChildProcessStart start;
    start.arguments = {SOLVCORE_PROGRAM, "salt"};
    start.folder = folder.c_str();
    start.outputFile = (folder + "engine.out").c_str();
    ASSERT_TRUE(engine.Start(start)) << engine.GetError().GetString();
    ASSERT_EQ(engine.Wait(300000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    ASSERT_TRUE(engine.GetExitCode(&exitCode));
    EXPECT_EQ(exitCode, 0u);

    CStringArray configuration, comparison, profile;
    ReadLines(folder + "endsalt.cfg", configuration);
    ReadLines(folder + "endsalt.dff", comparison);
    ReadOptionalLines(folder + "endsalt.epr", profile);
    ASSERT_GT(configuration.GetSize(), 3);
    EXPECT_EQ(
        ReadJobResults(s, ResultsWithRigidBodies, configuration, comparison, profile, (folder + "endsalt").c_str()), 0);

    // The structure holds the engine's final configuration: its atom lines, in order.
    INT_PTR atomLines = 0;
    for (INT_PTR i = 3; i < configuration.GetSize(); ++i) {
        float x, y, z;
        char symbol[8];
        if (std::sscanf(configuration[i].GetString(), "%7s %*f %*s %f %f %f", symbol, &x, &y, &z) != 4)
            continue;
        ASSERT_LT(atomLines, s.parms.sites.GetSize());
        const CParm& p = s.parms.sites[atomLines++];
        EXPECT_FLOAT_EQ(p.xyz[0], x) << configuration[i].GetString();
        EXPECT_FLOAT_EQ(p.xyz[2], z) << configuration[i].GetString();
    }
    EXPECT_EQ(atomLines, s.parms.sites.GetSize());
    EXPECT_EQ(s.symmetry.code, 1400);
    EXPECT_FLOAT_EQ(s.cell.c, 9.34f);
    EXPECT_EQ(s.diff42.rigidBodies.GetSize(), 0);
    EXPECT_EQ(CellCount(s, 50), 1.0);  // one Sn site, of multiplicity 2

    // And the compared peaks: one per comparison line at a peak of the list, each with both
    // intensities; the engine also lists reflections that no observed peak stands for.
    INT_PTR matched = 0;
    for (INT_PTR i = 1; i < comparison.GetSize(); ++i) {
        float lower = 0;
        ASSERT_EQ(std::sscanf(comparison[i].GetString(), "%f", &lower), 1);
        for (INT_PTR k = 0; k < pattern.peakList.GetSize(); ++k)
            if (std::fabs(pattern.peakList[k].twoThetaCalc - lower) < 0.001f) {
                ++matched;
                break;
            }
    }
    EXPECT_GT(matched, 40);
    EXPECT_EQ(s.powder.assignedPeaks.GetSize(), matched);
    for (INT_PTR i = 0; i < s.powder.assignedPeaks.GetSize(); ++i) {
        EXPECT_GE(s.powder.assignedPeaks[i].intensityCalc, 0.0f);
        EXPECT_GE(s.powder.assignedPeaks[i].intensityObs, 0.0f);
    }
}

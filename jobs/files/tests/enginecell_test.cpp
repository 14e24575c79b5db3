// The cell the engine is given and the peak file worked out from it: the script and the
// configuration write one cell, and every line of the peak file holds the reflection the engine,
// built beside the tests, computes for it from that cell.
#include "jobs/files/enginecell.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/tests/jobfixture.h"
#include "powder/peakassignment.h"
#include "powder/reflectionlist.h"
#include "powder/tests/realcells.h"

#include "platform/os/process.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace jobtest;

namespace {

std::vector<float> Numbers(const char* text, const char* format)
{
    float v[6];
    if (std::sscanf(text, format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return {};
    return std::vector<float>(v, v + 6);
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Joined(const CStringArray& lines)
{
    std::string text;
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        text += std::string(lines[i].GetString()) + "\n";
    return text;
}

CString CellCommand(const CStructure& s)
{
    CStringArray lines;
    WriteJobScript(s, "job", lines, JobScriptSolution);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i)
        if (lines[i].Find("set(cell,") == 0)
            return lines[i];
    return CString();
}

// The structure of the cell with one atom, and a peak measured at each of its reflection positions
// from 5 to 90 degrees, assigned as the program assigns them for a run.
void MeasuredAtEveryPosition(CStructure& s, const RealCell& c)
{
    CArray<CParm> atoms;
    atoms.Add(Entry(8, 0, 0.1f, 0.2f, 0.3f));
    ASSERT_TRUE(s.DefineStructure(c.symbol, c.cell, atoms));
    CPowder& p = s.powder;
    p.lambda1 = 1.540598f;
    p.radiationCode = 0;
    const float window[2] = {5, 90};
    const float cell[6] = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
    CArray<CPeak> positions;
    ASSERT_GT(BuildReflectionList(window, cell, s.symmetry.code, p.lambda1, positions), 10);
    for (INT_PTR i = 0; i < positions.GetSize(); ++i) {
        CPeakObs peak;
        peak.twoTheta = positions[i].twoThetaCalc;
        peak.intensity = float(100 + i % 7 * 10);
        p.observedPeaks.Add(peak);
    }
    ASSERT_EQ(AssignPeaks(p.observedPeaks, positions, 5.0f, p.peakList, FALSE), int(positions.GetSize()));
}

}  // namespace

TEST(EngineCellTest, TheScriptAndTheConfigurationGiveTheEngineOneCell)
{
    CStructure s;
    Define(s, {Entry(8, 0, 0.1f, 0.2f, 0.3f)});
    s.cell.SetParameters(7.23017f, 8.06043f, 9.34021f, 90.0004f, 104.5126f, 89.9996f);
    const std::vector<float> script = Numbers(CellCommand(s).GetString(), "set(cell,%f,%f,%f,%f,%f,%f)");
    CStringArray configuration;
    WriteJobConfig(s, "job", configuration, TRUE);
    ASSERT_GT(configuration.GetSize(), 2);
    const std::vector<float> configured = Numbers(configuration[2].GetString(), "%f %f %f %f %f %f");
    // The very cell the program holds, whose reflections it works the peaks' ranges out from.
    const std::vector<float> held = {s.cell.a, s.cell.b, s.cell.c, s.cell.alpha, s.cell.beta, s.cell.gamma};
    EXPECT_EQ(script, held);
    EXPECT_EQ(configured, held);
    EXPECT_EQ(std::string(configuration[2].GetString()), " 7.23017  8.06043  9.34021 90.0004 104.5126 89.9996   1.30");
    EXPECT_EQ(std::string(CellCommand(s).GetString()), "set(cell,7.23017,8.06043,9.34021,90.0004,104.5126,89.9996)");
    // A cell given to the usual digits is written as it always was.
    s.cell.SetParameters(7.23f, 8.06f, 9.34f, 90, 104.5f, 90);
    EXPECT_EQ(std::string(CellCommand(s).GetString()), "set(cell,7.2300,8.0600,9.3400,90.000,104.500,90.000)");
}

TEST(EngineCellTest, EveryPeakLineHoldsTheReflectionTheEngineComputesForIt)
{
    for (const RealCell& c : RealCells) {
        SCOPED_TRACE(c.name);
        CStructure s;
        MeasuredAtEveryPosition(s, c);
        CStringArray peakLines;
        const int written = FormatEnginePeakLines(s, peakLines);
        // Every measured peak is written.
        EXPECT_EQ(written, s.powder.observedPeaks.GetSize());

        const std::filesystem::path folder = std::filesystem::absolute("enginecell");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        WriteText(folder / "job.dif", Joined(peakLines));
        CStringList report;
        s.symmetry.GetSymmetryReport(report);
        CStringArray lines;
        for (POSITION pos = report.GetHeadPosition(); pos;)
            lines.Add(report.GetNext(pos));
        WriteText(folder / "job.sdt", Joined(lines));
        lines.RemoveAll();
        WriteJobConfig(s, "job", lines, TRUE);
        WriteText(folder / "job.cfg", Joined(lines));
        const std::string loading = "set(radiation,0)\nset(lambda,1.540598)\nloadpdiffexp(job.dif)\nsavepdiffexp(";
        // The cell of the script's command and of the configuration.
        for (const std::string& cellLines :
             {std::string(CellCommand(s).GetString()) + "\nspacegroup(job)\n", std::string("loadcfg(job.cfg)\n")}) {
            SCOPED_TRACE(cellLines);
            std::filesystem::remove(folder / "out.dif");
            WriteText(folder / "job.inp", cellLines + loading + "out)\n");
            CChildProcess engine;
            ChildProcessStart start;
            start.arguments = {SOLVCORE_PROGRAM, "job"};
            const std::string where = folder.string() + "/";
            start.folder = where.c_str();
            const std::string output = (folder / "engine.out").string();
            start.outputFile = output.c_str();
            ASSERT_TRUE(engine.Start(start)) << engine.GetError().GetString();
            ASSERT_EQ(engine.Wait(120000), WAIT_OBJECT_0);
            ASSERT_FALSE(std::filesystem::exists(folder / "job.err"));
            // The reflections the peaks' intensities went to, one per line.
            std::ifstream in(folder / "out.dif");
            std::vector<double> taken;
            for (double position, intensity; in >> position >> intensity;)
                taken.push_back(position);
            // Both in ascending order: the n-th line's intensity on a reflection within it (the
            // positions written to three decimals), none summed with another's.
            EXPECT_EQ(taken.size(), size_t(peakLines.GetSize()));
            for (INT_PTR i = 0; i < peakLines.GetSize() && size_t(i) < taken.size(); ++i) {
                double lower = 0, upper = 0;
                std::sscanf(peakLines[i].GetString(), "%lf %lf", &lower, &upper);
                const double t = taken[size_t(i)];
                if (t < lower - 0.0005 || t > upper + 0.0005) {
                    ADD_FAILURE() << "the first line without its reflection: " << peakLines[i].GetString()
                                  << " (the engine's at " << t << ")";
                    break;
                }
            }
        }
    }
}

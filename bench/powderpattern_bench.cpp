// The powder pattern of a large molecular cell (20 x 25 x 30 Å, P 1 21/c 1, 120 atoms, 2Theta
// 5 to 90 degrees, Cu K-alpha1), its two profile curves, and reading a two-column file of
// 100,000 lines. Beside it the pattern of a protein cell (60 x 75 x 90 Å, P 21 21 21) with 500 or
// 5,700 atoms (2,000 or 22,800 sites in the cell) up to 2Theta 30 or 90 degrees: 8,750 or 169,516
// unique reflections; and the structure factors of the large case beside gemmi's.

#include "powder/diffractiondata.h"
#include "powder/powder.h"

#include "model/atomtypes.h"
#include "model/powderpattern.h"
#include "model/structure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Displacements of 3 Å^2, or 2 to 6.9 Å^2 in 50 distinct values when varied.
void DefineCell(CStructure& s, const char* group, const float* cell, int count, float twoThetaMax, bool varied)
{
    CArray<CParm> sites;
    const int elements[4] = {6, 7, 8, 1};
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65536.0f;
    };
    for (int i = 0; i < count; ++i) {
        CParm p;
        p.element = BYTE(elements[i % 4]);
        std::snprintf(p.label, sizeof p.label, "A%d", i + 1);
        p.xyz[0] = next(), p.xyz[1] = next(), p.xyz[2] = next();
        p.occupancy = 1.0f;
        p.displacementKind = 5;
        p.isoDisplacement = varied ? 2.0f + float(i % 50) * 0.1f : 3.0f;
        sites.Add(p);
    }
    s.DefineStructure(group, cell, sites);
    CPowder& p = s.powder;
    p.lambda1 = 1.540598f;
    p.radiationCode = 0;
    p.twoThetaMin = 5, p.twoThetaMax = twoThetaMax;
    p.twoThetaStep = 0.01f, p.fwhm = 0.1f, p.baseWidth = 8, p.background = 10;
    p.profileType = 3, p.pvWeight = 0.5f;
    p.imax1000 = 0;
}

void DefineMolecularCell(CStructure& s)
{
    const float cell[6] = {20, 25, 30, 90, 97.5f, 90};
    DefineCell(s, "P 1 21/c 1", cell, 120, 90, false);
}

void CalcPowderPatternOfMolecularCell(benchmark::State& state)
{
    CStructure s;
    DefineMolecularCell(s);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.CalcPowderPattern());
    state.counters["unique"] = double(s.powder.uniqueReflections.GetSize());
    state.counters["calculated"] = double(s.powder.calcReflections.GetSize());
}
BENCHMARK(CalcPowderPatternOfMolecularCell)->Unit(benchmark::kMillisecond);

const float ProteinCell[6] = {60, 75, 90, 90, 90, 90};

// The whole recalculation a pattern view runs (the pattern, the peaks and both profiles).
// Arguments: atoms, 2Theta maximum. Time is wall time; CPU is the processor time of all threads.
void RecalculatePatternOfProteinCell(benchmark::State& state)
{
    CStructure s;
    DefineCell(s, "P 21 21 21", ProteinCell, int(state.range(0)), float(state.range(1)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalculatePowderPattern(s));
    state.counters["sites"] = double(s.atomSites.sites.GetSize());
    state.counters["unique"] = double(s.powder.uniqueReflections.GetSize());
}
BENCHMARK(RecalculatePatternOfProteinCell)
    ->ArgsProduct({{500, 5700}, {30, 90}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

// Every this many calculated reflections of the large protein cell go to gemmi.
constexpr INT_PTR PeerSample = 100;

// Writes what bench/powderpattern_gemmi.py reads: the cell, its atoms and the sampled reflections.
bool WritePeerInput(const CStructure& s, const std::vector<INT_PTR>& sample, char* path)
{
    const int fd = mkstemp(path);
    std::FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!file)
        return false;
    std::fprintf(file, "%g %g %g %g %g %g\nP 21 21 21\nsites %d\n", ProteinCell[0], ProteinCell[1], ProteinCell[2],
                 ProteinCell[3], ProteinCell[4], ProteinCell[5], int(s.parms.sites.GetSize()));
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i) {
        const CParm& p = s.parms.sites[i];
        std::fprintf(file, "%s %.9g %.9g %.9g %.9g\n", ElementSymbolText(p.element).GetString(), p.xyz[0], p.xyz[1],
                     p.xyz[2], p.isoDisplacement);
    }
    std::fprintf(file, "reflections %zu\n", sample.size());
    for (INT_PTR i : sample) {
        const CRefl& r = s.powder.calcReflections[i];
        std::fprintf(file, "%d %d %d\n", r.h, r.k, r.l);
    }
    return std::fclose(file) == 0;
}

// Our whole recalculation of the large protein cell (5,700 atoms, 22,800 sites, 169,516 unique
// reflections) beside gemmi's structure factors of the same sites (python3-gemmi's direct sum over
// each site's images, one thread). gemmi takes every PeerSample-th calculated reflection, and its
// time is scaled to the whole list by the count: its cost per reflection does not change along the
// list. The iteration time is gemmi's; counters: our seconds (wall), gemmi's for the whole list,
// our time as a fraction of gemmi's, and the largest difference of |F| relative to the largest |F|
// (the two programs' scattering-coefficient tables differ slightly).
void GemmiStructureFactorsOfProteinCell(benchmark::State& state)
{
    CStructure s;
    DefineCell(s, "P 21 21 21", ProteinCell, 5700, 90, true);
    const auto start = std::chrono::steady_clock::now();
    RecalculatePowderPattern(s);
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const CArray<CRefl>& calculated = s.powder.calcReflections;
    std::vector<INT_PTR> sample;
    for (INT_PTR i = 0; i < calculated.GetSize(); i += PeerSample)
        sample.push_back(i);
    char path[] = "/tmp/powderpattern_benchXXXXXX";
    if (!WritePeerInput(s, sample, path)) {
        state.SkipWithError("the peer's input could not be written");
        return;
    }
    const std::string command =
        "/usr/bin/python3 " PELORIN_SOURCE_DIR "/bench/powderpattern_gemmi.py " + std::string(path);
    double whole = 0, difference = 0;
    for (auto _ : state) {
        std::FILE* pipe = popen(command.c_str(), "r");
        double seconds = 0;
        size_t count = 0;
        bool answered = pipe && std::fscanf(pipe, "%lf %zu", &seconds, &count) == 2 && count == sample.size();
        double largest = 0;
        std::vector<double> factors(sample.size());
        for (size_t i = 0; answered && i < sample.size(); ++i) {
            answered = std::fscanf(pipe, "%lf", &factors[i]) == 1;
            largest = std::max(largest, calculated[sample[i]].fCalc);
        }
        if (pipe)
            pclose(pipe);
        if (!answered) {
            state.SkipWithError("gemmi did not calculate the reflections (python3-gemmi installed?)");
            break;
        }
        for (size_t i = 0; i < sample.size(); ++i)
            difference = std::max(difference, std::fabs(factors[i] - calculated[sample[i]].fCalc) / largest);
        whole = seconds * double(calculated.GetSize()) / double(sample.size());
        state.SetIterationTime(whole);
    }
    std::remove(path);
    state.counters["pelorin_s"] = ours;
    state.counters["gemmi_s"] = whole;
    state.counters["ratio"] = whole > 0 ? ours / whole : 0;
    state.counters["F_difference"] = difference;
}
BENCHMARK(GemmiStructureFactorsOfProteinCell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void ProfilesOfMolecularCell(benchmark::State& state)
{
    CStructure s;
    DefineMolecularCell(s);
    s.CalcPowderPattern();
    CPowder& p = s.powder;
    p.BuildPeakAssignment();
    for (INT_PTR i = 0; i < p.assignedPeaks.GetSize(); ++i) {
        p.assignedPeaks[i].twoThetaObs = p.assignedPeaks[i].twoThetaCalc + 0.02f;
        p.assignedPeaks[i].intensityObs = p.assignedPeaks[i].intensityCalc;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.CalcProfilePattern(0));
        benchmark::DoNotOptimize(p.CalcProfilePattern(1));
    }
    state.counters["peaks"] = double(p.assignedPeaks.GetSize());
    state.counters["points"] = double(p.profilePoints.GetSize());
}
BENCHMARK(ProfilesOfMolecularCell)->Unit(benchmark::kMillisecond);

void ReadTwoColumnFile(benchmark::State& state)
{
    CStringArray lines;
    for (int i = 0; i < 100000; ++i) {
        CString line;
        line.Format("%9.4f %12.3f", 5 + i * 0.00085, 100.0 + (i * 7919) % 5000);
        lines.Add(line);
    }
    CArray<CRefl> reflections;
    CArray<CPeakObs> peaks;
    float range[2];
    for (auto _ : state) {
        const int format = GetDiffractionFileFormat(lines);
        benchmark::DoNotOptimize(ReadDiffractionFile(reflections, peaks, lines, format, nullptr, nullptr, 1.540598f, 0,
                                                     0, range, 0, nullptr));
    }
    state.counters["peaks"] = double(peaks.GetSize());
}
BENCHMARK(ReadTwoColumnFile)->Unit(benchmark::kMillisecond);

}  // namespace

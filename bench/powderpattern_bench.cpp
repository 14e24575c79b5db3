// The powder pattern of a large molecular cell (20 x 25 x 30 Å, P 1 21/c 1, 120 atoms, 2Theta
// 5 to 90 degrees, Cu K-alpha1), its two profile curves, and reading a two-column file of
// 100,000 lines. Beside it the pattern of a protein cell (60 x 75 x 90 Å, P 21 21 21) with 500 or
// 5,700 sites up to 2Theta 30 or 90 degrees: about 6,000 or 163,000 unique reflections.

#include "powder/diffractiondata.h"
#include "powder/powder.h"

#include "model/powderpattern.h"
#include "model/structure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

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

// The whole recalculation a pattern view runs (the pattern, the peaks and both profiles).
// Arguments: sites, 2Theta maximum.
void RecalculatePatternOfProteinCell(benchmark::State& state)
{
    CStructure s;
    const float cell[6] = {60, 75, 90, 90, 90, 90};
    DefineCell(s, "P 21 21 21", cell, int(state.range(0)), float(state.range(1)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecalculatePowderPattern(s));
    state.counters["sites"] = double(s.atomSites.sites.GetSize());
    state.counters["unique"] = double(s.powder.uniqueReflections.GetSize());
}
BENCHMARK(RecalculatePatternOfProteinCell)
    ->ArgsProduct({{500, 5700}, {30, 90}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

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

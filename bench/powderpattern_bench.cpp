// The powder pattern of a large molecular cell (20 x 25 x 30 Å, P 1 21/c 1, 120 atoms, 2Theta
// 5 to 90 degrees, Cu K-alpha1), its two profile curves, and reading a two-column file of
// 100,000 lines.

#include "powder/diffractiondata.h"
#include "powder/powder.h"

#include "model/structure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

void DefineMolecularCell(CStructure& s)
{
    CArray<CParm> sites;
    const int elements[4] = {6, 7, 8, 1};
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65536.0f;
    };
    for (int i = 0; i < 120; ++i) {
        CParm p;
        p.element = BYTE(elements[i % 4]);
        std::snprintf(p.label, sizeof p.label, "A%d", i + 1);
        p.xyz[0] = next(), p.xyz[1] = next(), p.xyz[2] = next();
        p.occupancy = 1.0f;
        p.displacementKind = 5;
        p.isoDisplacement = 3.0f;
        sites.Add(p);
    }
    const float cell[6] = {20, 25, 30, 90, 97.5f, 90};
    s.DefineStructure("P 1 21/c 1", cell, sites);
    CPowder& p = s.powder;
    p.lambda1 = 1.540598f;
    p.radiationCode = 0;
    p.twoThetaMin = 5, p.twoThetaMax = 90;
    p.twoThetaStep = 0.01f, p.fwhm = 0.1f, p.baseWidth = 8, p.background = 10;
    p.profileType = 3, p.pvWeight = 0.5f;
    p.imax1000 = 0;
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

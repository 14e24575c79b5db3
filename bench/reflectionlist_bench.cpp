// The reflections of a fine synchrotron peak list: a 25 x 31 x 12 Å cell (triclinic, so the
// oblique enumeration, and the same lengths orthorhombic) at 0.1 Å, in 2Theta windows ending at
// 30 degrees that keep from 0.14 to 3.8 million reflections: the time follows the reflections
// kept. The whole window from 0.5 degrees (about 5.4 million) is refused at once, and the peak
// positions of the wizard's automatic settings are built for the window from 29 degrees.

#include "powder/reflectionlist.h"

#include "orvix/orvix.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const float Triclinic[6] = {25, 31, 12, 80, 95, 101};
const float Orthorhombic[6] = {25, 31, 12, 90, 90, 90};
constexpr float Synchrotron = 0.1f;

void Generate(benchmark::State& state, const float* cell)
{
    const float window[2] = {float(state.range(0)) / 10, 30};
    LargeVector<ReflectionIndex> list;
    int count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = GenerateReflectionIndices(window, cell, Synchrotron, list, FALSE));
    state.counters["reflections"] = count;
    state.counters["per_reflection"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TriclinicWindow(benchmark::State& state)
{
    Generate(state, Triclinic);
}

void BM_OrthorhombicWindow(benchmark::State& state)
{
    Generate(state, Orthorhombic);
}

void BM_PeakPositions(benchmark::State& state)
{
    const float window[2] = {29, 30};
    const int group = OrvixCodeFromSymbol("P 1 21/c 1", 0);
    const float monoclinic[6] = {25, 31, 12, 90, 95, 90};
    for (auto _ : state) {
        CArray<CPeak> peaks;
        benchmark::DoNotOptimize(BuildReflectionList(window, monoclinic, group, Synchrotron, peaks));
    }
}

}  // namespace

// Lower limits in tenths of a degree: 29.5, 29, 27, 20 degrees, and 0.5 (refused).
BENCHMARK(BM_TriclinicWindow)->Arg(295)->Arg(290)->Arg(270)->Arg(200)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrthorhombicWindow)->Arg(295)->Arg(290)->Arg(270)->Arg(200)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakPositions)->Unit(benchmark::kMillisecond);

// The site analysis of a large list (a protein entry's thousands of sites): the duplicates under
// the space group's operators and the mixed sites must be found in time near linear in the number
// of sites.

#include "model/base/cell.h"
#include "model/base/symmetry.h"
#include "model/parms.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

// Sites spread over a cell of a protein's size in P 21 21 21, every tenth an image of another and
// every twentieth a second component at the position of another.
void FillSites(CParms& list, int count, const CSymmetry& symmetry)
{
    std::uint32_t state = 7;
    auto random = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        CParm p;
        p.element = BYTE(6 + i % 3);
        if (i % 20 == 4 && i > 0) {
            const CParm& earlier = list.sites[i - 3];
            p.element = BYTE(earlier.element + 1);
            std::copy_n(earlier.xyz, 3, p.xyz);
            p.occupancy = 0.5f;
        } else if (i % 10 == 9) {
            const CParm& earlier = list.sites[i - 5];
            p.element = earlier.element;
            symmetry.ApplyOperator(i % symmetry.operatorCount, earlier.xyz, p.xyz);
        } else {
            p.xyz[0] = random(), p.xyz[1] = random(), p.xyz[2] = random();
        }
        list.sites.Add(p);
    }
}

// A protein's cell in P 21 21 21 with the benchmark's number of sites.
struct ProteinEntry {
    CSymmetry symmetry;
    CCell cell;
    CParms list;
    explicit ProteinEntry(const benchmark::State& state)
    {
        symmetry.SetCode(1900);
        cell.SetParameters(60, 75, 90, 90, 90, 90);
        FillSites(list, int(state.range(0)), symmetry);
    }
};

void MarkSymmetryDuplicates(benchmark::State& state)
{
    ProteinEntry entry(state);
    int pairs = 0;
    for (auto _ : state)
        pairs = entry.list.MarkSymmetryDuplicates(entry.symmetry, entry.cell);
    state.counters["pairs"] = pairs;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(MarkSymmetryDuplicates)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();

void FindMixedSites(benchmark::State& state)
{
    ProteinEntry entry(state);
    entry.list.MarkSymmetryDuplicates(entry.symmetry, entry.cell);
    for (auto _ : state)
        entry.list.FindMixedSites(entry.cell);
    state.counters["mixed"] = double(entry.list.mixedSites.GetSize());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FindMixedSites)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

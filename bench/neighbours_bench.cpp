// Every neighbour distance from 0 to 3 Å of a 2,000-site structure in P 1, with uncertainties:
// through the spatial grid of the site images, and, for comparison, atom by atom over every
// site's images, which grows with the square of the sites.

#include "model/structure.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

namespace {

constexpr int SiteCount = 2000;

// Random sites at about one per 12 Å³, in a cubic cell with s.u.s on its edges and the sites.
void DefineRandomStructure(CStructure& s)
{
    std::mt19937 random(2000);
    std::uniform_real_distribution<float> coordinate(0.0f, 1.0f);
    CArray<CParm> sites;
    for (int i = 0; i < SiteCount; ++i) {
        CParm site;
        site.element = BYTE(i % 3 ? 8 : 14);
        std::strcpy(site.label, i % 3 ? "O" : "Si");
        for (int k = 0; k < 3; ++k) {
            site.xyz[k] = coordinate(random);
            site.esd[k] = 0.0005f;
        }
        sites.Add(site);
    }
    const float edge = 28.8f;
    const float cell[6] = {edge, edge, edge, 90.0f, 90.0f, 90.0f};
    s.DefineStructure("P 1", cell, sites);
    s.cell.esdA = s.cell.esdB = s.cell.esdC = 0.001f;
}

void AllNeighbourDistancesThroughTheGrid(benchmark::State& state)
{
    CStructure s;
    DefineRandomStructure(s);
    int found = 0;
    for (auto _ : state) {
        CArray<CDist> list;
        found = s.CollectAllNeighbourDistances(list, 0.0f, 3.0f, 0, nullptr, TRUE);
        benchmark::DoNotOptimize(list.GetData());
    }
    state.counters["distances"] = found;
}
BENCHMARK(AllNeighbourDistancesThroughTheGrid)->Unit(benchmark::kMillisecond);

void AllNeighbourDistancesAtomByAtom(benchmark::State& state)
{
    CStructure s;
    DefineRandomStructure(s);
    int found = 0;
    for (auto _ : state) {
        CArray<CDist> list;
        found = 0;
        for (int p = 0; p < SiteCount; ++p)
            found += s.CollectNeighbourDistances(list, p, 0.0f, 3.0f, 0, nullptr, TRUE);
        benchmark::DoNotOptimize(list.GetData());
    }
    state.counters["distances"] = found;
}
BENCHMARK(AllNeighbourDistancesAtomByAtom)->Unit(benchmark::kMillisecond);

}  // namespace

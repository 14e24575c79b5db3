// Filling and connecting a 10 x 10 x 10 super cell of rock salt: about 9300 atoms and 27000
// bonds, the size at which a search over every atom of the picture would dominate.

#include "model/base/conf.h"
#include "model/structure.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void DefineRockSalt(CStructure& s)
{
    CArray<CParm> sites;
    CParm na;
    na.element = 11;
    na.charge = 1.0f;
    std::strcpy(na.label, "Na1");
    na.xyz[0] = na.xyz[1] = na.xyz[2] = 0.0f;
    sites.Add(na);
    CParm cl = na;
    cl.element = 17;
    cl.charge = -1.0f;
    std::strcpy(cl.label, "Cl1");
    cl.xyz[0] = cl.xyz[1] = cl.xyz[2] = 0.5f;
    sites.Add(cl);
    const float cell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};
    s.DefineStructure("F m -3 m", cell, sites);
}

void FillAndConnectSuperCell(benchmark::State& state)
{
    theConf.Build.AutoCell = 1;
    CStructure s;
    DefineRockSalt(s);
    const float superCell[6] = {-0.01f, -0.01f, -0.01f, 10.01f, 10.01f, 10.01f};
    int atoms = 0, bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.DestroyPicture();
        state.ResumeTiming();
        atoms = s.FillStructure(1, superCell, 1);
        bonds = s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
}
BENCHMARK(FillAndConnectSuperCell)->Unit(benchmark::kMillisecond);

}  // namespace

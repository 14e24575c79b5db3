// Filling and connecting a 10 x 10 x 10 super cell of rock salt: about 9300 atoms and 27000
// bonds, the size at which a search over every atom of the picture would dominate. Growing
// molecules and selecting in that picture must stay near linear in its size too.

#include "model/base/conf.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"

#include <benchmark/benchmark.h>

namespace {

const float SuperCell[6] = {-0.01f, -0.01f, -0.01f, 10.01f, 10.01f, 10.01f};

void FillAndConnectSuperCell(benchmark::State& state)
{
    theConf.Build.AutoCell = 1;
    CStructure s;
    DefineRockSalt(s);
    int atoms = 0, bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.DestroyPicture();
        state.ResumeTiming();
        atoms = s.FillStructure(1, SuperCell, 1);
        bonds = s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
}
BENCHMARK(FillAndConnectSuperCell)->Unit(benchmark::kMillisecond);

// Every atom of the filled, unconnected super cell grows its molecule, inside a crystal cage
// round the super cell, so that every atom is expanded once.
void GrowMoleculesInSuperCell(benchmark::State& state)
{
    theConf.Build.AutoCell = 1;
    CStructure s;
    DefineRockSalt(s);
    int added = 0, molecules = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.DestroyPicture();
        s.FillStructure(1, SuperCell, 1);
        s.build.cageMask = 0x01;
        std::copy_n(SuperCell, 6, s.build.cages);
        s.build.maxRecursionDepth = 128;
        state.ResumeTiming();
        s.CompleteAllFragments(added, molecules);
    }
    state.counters["atoms"] = double(s.atoms.atoms.GetSize());
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
}
BENCHMARK(GrowMoleculesInSuperCell)->Unit(benchmark::kMillisecond);

// Select all and invert over the drawn super cell, every atom and bond with screen data.
void SelectAllAndInvertSuperCell(benchmark::State& state)
{
    theConf.Build.AutoCell = 1;
    CStructure s;
    DefineRockSalt(s);
    s.FillStructure(1, SuperCell, 1);
    s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
    for (INT_PTR i = 0; i < s.atoms.atoms.GetSize(); ++i) {
        s.atoms.atoms[i].screenCentre[0] = LONG(i % 1000);
        s.atoms.atoms[i].screenHalfSize[0] = s.atoms.atoms[i].screenHalfSize[1] = 3;
    }
    for (INT_PTR i = 0; i < s.bonds.bonds.GetSize(); ++i)
        s.bonds.bonds[i].SetScreenLine(2, 0, 0, 10, LONG(i % 1000));
    int selected = 0, inverted = 0;
    for (auto _ : state) {
        selected = s.SelectAll();
        // Everything drawn is selected, so inverting toggles every entry off again.
        inverted = s.InvertSelection();
    }
    state.counters["inverted"] = inverted;
    state.counters["selected"] = selected;
}
BENCHMARK(SelectAllAndInvertSuperCell)->Unit(benchmark::kMillisecond);

}  // namespace

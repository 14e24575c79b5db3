// Fitting and drawing the 10 x 10 x 10 rock-salt super cell (about 9300 atoms and 27000 bonds)
// in ball and stick with halos on a 1024 x 768 Cairo device: one depth sort, each bond once.

#include "model/base/conf.h"
#include "model/displaygeometry.h"
#include "model/structure.h"
#include "picture/draw/picturepainter.h"

#include "platform/gdi/cairodc.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void BuildRockSaltSuperCell(CStructure& s)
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
    theConf.Build.AutoCell = 1;
    const float superCell[6] = {-0.01f, -0.01f, -0.01f, 10.01f, 10.01f, 10.01f};
    s.FillStructure(1, superCell, 1);
    s.ConnectAtoms(0, nullptr, &s.bondTypes.bondTypes, -1, nullptr);
    const float turn[3] = {15.0f, 25.0f, 0.0f};
    s.RotateStructure(3, turn);
    s.UpdateAfterChange(2);
}

void FitAndDrawSuperCell(benchmark::State& state)
{
    CStructure s;
    BuildRockSaltSuperCell(s);
    CDisplayData& d = s.displayData;
    d.model = 2;
    d.ellipsoidsShown = 0;
    d.shadingEdge = 0.3f;
    CCairoDC dc(1024, 768);
    float scale[2];
    GetPixelsPerCm(dc, scale[0], scale[1]);
    PictureOptions options;
    InitPictureOptions(&options);
    const RECT target{0, 0, 1024, 768};
    const float margins[2] = {1.0f, 1.0f};
    for (auto _ : state) {
        CPicturePainter painter(&s, &dc, target, scale, 0, options);
        painter.FitToWindow(target, margins);
        benchmark::DoNotOptimize(painter.Draw());
    }
    state.counters["atoms"] = double(s.atoms.atoms.GetSize());
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
}
BENCHMARK(FitAndDrawSuperCell)->Unit(benchmark::kMillisecond);

}  // namespace

// Fitting and drawing the 10 x 10 x 10 rock-salt super cell (about 9300 atoms and 27000 bonds)
// in ball and stick with halos on a 1024 x 768 Cairo device: one depth sort, each bond once, and
// the cell edges cut where atoms and bonds cover them, as the program's settings draw them. Each
// picture gets a new device, as the view's paints do, so that nothing the device keeps between
// drawings carries over from one picture to the next. Beside it, the fit and the objects' places
// without the drawing, which a rendered picture needs before it is rendered.

#include "model/base/conf.h"
#include "model/displaygeometry.h"
#include "model/structure.h"
#include "picture/draw/picturepainter.h"
#include "picture/draw/tests/rocksalt.h"

#include "platform/gdi/cairodc.h"

#include <benchmark/benchmark.h>

namespace {

// The super cell as the benchmarks draw it, with the settings the picture is drawn with.
void BuildSuperCell(CStructure& s, float* scale)
{
    BuildRockSalt(s, 10, 1);
    CDisplayData& d = s.displayData;
    d.model = 2;
    d.ellipsoidsShown = 0;
    d.shadingEdge = 0.3f;
    theConf.Display.EnhanceCellEdges = 1;
    GetPixelsPerCm(CCairoDC(1, 1), scale[0], scale[1]);
}

// painting 0: the objects only placed, as before a rendered picture, which covers the drawing.
void FitAndDraw(benchmark::State& state, int painting)
{
    CStructure s;
    float scale[2];
    BuildSuperCell(s, scale);
    PictureOptions options;
    InitPictureOptions(&options);
    const RECT target{0, 0, 1024, 768};
    const float margins[2] = {1.0f, 1.0f};
    for (auto _ : state) {
        CCairoDC dc(1024, 768);
        CPicturePainter painter(&s, &dc, target, scale, 0, options);
        painter.painting = painting;
        painter.FitToWindow(target, margins);
        benchmark::DoNotOptimize(painter.Draw());
    }
    state.counters["atoms"] = double(s.atoms.atoms.GetSize());
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
}

void FitAndDrawSuperCell(benchmark::State& state)
{
    FitAndDraw(state, 1);
}
BENCHMARK(FitAndDrawSuperCell)->Unit(benchmark::kMillisecond);

void FitAndPlaceSuperCell(benchmark::State& state)
{
    FitAndDraw(state, 0);
}
BENCHMARK(FitAndPlaceSuperCell)->Unit(benchmark::kMillisecond);

}  // namespace

// Fitting and drawing the 10 x 10 x 10 rock-salt super cell (about 9300 atoms and 27000 bonds)
// in ball and stick with halos on a 1024 x 768 Cairo device: one depth sort, each bond once, and
// the cell edges cut where atoms and bonds cover them, as the program's settings draw them. Each
// picture gets a new device, as the view's paints do, so that nothing the device keeps between
// drawings carries over from one picture to the next.

#include "model/base/conf.h"
#include "model/displaygeometry.h"
#include "model/structure.h"
#include "picture/draw/picturepainter.h"
#include "picture/draw/tests/rocksalt.h"

#include "platform/gdi/cairodc.h"

#include <benchmark/benchmark.h>

namespace {

void FitAndDrawSuperCell(benchmark::State& state)
{
    CStructure s;
    BuildRockSalt(s, 10, 1);
    CDisplayData& d = s.displayData;
    d.model = 2;
    d.ellipsoidsShown = 0;
    d.shadingEdge = 0.3f;
    theConf.Display.EnhanceCellEdges = 1;
    float scale[2];
    GetPixelsPerCm(CCairoDC(1, 1), scale[0], scale[1]);
    PictureOptions options;
    InitPictureOptions(&options);
    const RECT target{0, 0, 1024, 768};
    const float margins[2] = {1.0f, 1.0f};
    for (auto _ : state) {
        CCairoDC dc(1024, 768);
        CPicturePainter painter(&s, &dc, target, scale, 0, options);
        painter.FitToWindow(target, margins);
        benchmark::DoNotOptimize(painter.Draw());
    }
    state.counters["atoms"] = double(s.atoms.atoms.GetSize());
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
}
BENCHMARK(FitAndDrawSuperCell)->Unit(benchmark::kMillisecond);

}  // namespace

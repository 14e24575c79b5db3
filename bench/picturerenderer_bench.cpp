// Rendering the 10 x 10 x 10 rock-salt super cell (about 9300 atoms and 27000 bonds) in ball and
// stick with OpenGL into a 1024 x 768, 24-bit DIB section through Mesa's off-screen renderer, as
// printing and bitmap export render: spheres and cylinders of resolution 20, one GLU quadric per
// sphere and bond. Reports milliseconds per frame and atoms per second.

#include "model/displaygeometry.h"
#include "model/structure.h"
#include "picture/draw/picturepainter.h"
#include "picture/draw/picturerenderer.h"
#include "picture/draw/tests/bitmapcontext.h"
#include "picture/draw/tests/rocksalt.h"

#include <benchmark/benchmark.h>

namespace {

void RenderSuperCell(benchmark::State& state)
{
    CStructure s;
    BuildRockSalt(s, 10, 1);
    CDisplayData& d = s.displayData;
    PlainBallAndStick(d);
    d.lighting = 1;
    d.superimposeMode = 0;
    d.legendShown = 0;
    d.coordSystemShown = 0;
    d.resolutions[1] = d.resolutions[3] = 20;

    constexpr int width = 1024, height = 768;
    BitmapContext bitmap(width, height, 24);
    CDC& dc = bitmap.dc;
    float scale[2];
    GetPixelsPerCm(dc, scale[0], scale[1]);
    PictureOptions options;
    InitPictureOptions(&options);
    options.hideUserTexts = 1;
    {
        // The picture fitted to the target as the view fits it.
        const RECT target{0, 0, width, height};
        const float margins[2] = {1.0f, 1.0f};
        CPicturePainter(&s, &dc, target, scale, 0, options).FitToWindow(target, margins);
    }
    for (auto _ : state) {
        bitmap.MakeCurrent();
        CPictureRenderer renderer(&s, &dc, width, height, scale, 0, &options, 0);
        benchmark::DoNotOptimize(renderer.Draw());
        // The picture handed to the bitmap, as a drawing ends.
        bitmap.Release();
    }
    const double atoms = double(s.atoms.atoms.GetSize());
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = double(s.bonds.bonds.GetSize());
    state.counters["atoms_per_second"] = benchmark::Counter(atoms, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(RenderSuperCell)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

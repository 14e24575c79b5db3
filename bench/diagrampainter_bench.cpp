// Painting the diffraction diagram as tracking repaints it on every mouse move: a profile of
// 10,000 points with 2,000 peak marks, drawn into a 1000 x 600 bitmap as the pane's screen path
// does (off-screen, then copied once).

#include "powder/view/diffview.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "powder/powder.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/app.h"
#include "platform/ui/frame.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void PaintProfileWithPeakMarks(benchmark::State& state)
{
    theConf.SetDefaults();
    CWinApp app("Pelorin");
    auto* doc = new CPelorinDoc;
    CPowder& p = doc->m_structure.powder;
    p.twoThetaMin = 5;
    p.twoThetaMax = 105;
    p.profileType = 1;
    for (int i = 0; i < 10000; ++i) {
        CIntens point;
        point.twoTheta = 5 + i * 0.01f;
        point.iCalc = float(1000 * (1 + std::sin(i * 0.05)));
        point.iObs = float(1000 * (1 + std::sin(i * 0.05 + 0.1)));
        p.profilePoints.Add(point);
    }
    for (int i = 0; i < 2000; ++i) {
        CPeak peak;
        peak.twoThetaCalc = peak.twoThetaObs = 5 + i * 0.05f;
        peak.intensityCalc = peak.intensityObs = float(500 + i % 700);
        p.assignedPeaks.Add(peak);
    }
    doc->m_structure.powderRecalculation = 0;
    CFrameWnd* frame = OpenDiagramWindow(doc, CRect(0, 0, 1000, 600));
    auto* view = dynamic_cast<CDiffView*>(frame->GetActiveView());
    view->MoveWindow(0, 0, 1000, 600);
    CDC* window = view->GetDC();
    CDC target;
    target.CreateCompatibleDC(window);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(window, 1000, 600);
    CBitmap* old = target.SelectObject(&bitmap);
    for (auto _ : state)
        view->OnDraw(&target);
    target.SelectObject(old);
    view->ReleaseDC(window);
    // The document goes with its last view.
    frame->DestroyWindow();
}
BENCHMARK(PaintProfileWithPeakMarks)->Unit(benchmark::kMillisecond);

}  // namespace

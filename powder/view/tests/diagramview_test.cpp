// The pane's behaviour: the recalculation that ends with the R-factor request, updates while the
// pane has no width, the data-import hint, Update with its undo step, zooming, tracking, the
// strip's boundary and the commands' states.
#include "diagramfixture.h"

#include "powder/dialogs/powdersettingsdlg.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/menu.h"
#include "platform/ui/userinput.h"
#include "resources/resourceids.h"

#include <algorithm>

#include <cmath>

using namespace diagramtest;

namespace {

struct CommandState : CCmdUI {
    int enabled = -1;
    int radio = -1;
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    void SetRadio(BOOL bOn) override { radio = bOn ? 1 : 0; }
};

class DiagramViewTest : public DiagramTest {
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        BuildSalt(doc->m_structure, 0.03f);
        view->OnUpdate(nullptr, 0, nullptr);
        frame->received.clear();
        Paint();
    }
    CommandState StateOf(UINT command) const
    {
        CommandState state;
        state.m_nID = command;
        state.DoUpdate(view, FALSE);
        return state;
    }
    void Send(UINT command) { view->SendMessage(WM_COMMAND, command); }
    void Mouse(UINT message, UINT flags, int x, int y) { SendMouseMessage(view, message, flags, CPoint(x, y)); }
    void Drag(CPoint from, CPoint to, UINT extra = 0)
    {
        Mouse(WM_MOUSEMOVE, extra, from.x, from.y);
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON | extra, from.x, from.y);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON | extra, (from.x + to.x) / 2, (from.y + to.y) / 2);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON | extra, to.x, to.y);
        Mouse(WM_LBUTTONUP, extra, to.x, to.y);
    }
    // The 2Theta angle under a pixel column of the plot.
    float AngleAt(int x) const
    {
        return view->windowMin +
               float(x - view->plotRect.left) * (view->windowMax - view->windowMin) / float(view->plotRect.Width());
    }
};

TEST_F(DiagramViewTest, AnOutdatedPatternIsRecalculatedAndTheRFactorAskedFor)
{
    CStructure& s = doc->m_structure;
    s.powder.assignedPeaks.RemoveAll();
    s.powderRecalculation = 1;
    view->windowMin = 20;
    view->windowMax = 30;
    frame->onRFactor = [](CPelorinDoc* asked) { asked->m_structure.powder.rFactor = 12.5f; };
    doc->UpdateAllViews(nullptr, 0);
    ASSERT_EQ(1, frame->Count(WM_CALCRFACTOR));
    EXPECT_EQ(reinterpret_cast<LPARAM>(static_cast<CDocument*>(doc)), frame->received[0].lParam);
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_GT(s.powder.assignedPeaks.GetSize(), 20);
    EXPECT_GT(s.powder.calcReflections.GetSize(), 20);
    EXPECT_FLOAT_EQ(12.5f, s.powder.rFactor);
    // The window went back to the whole pattern.
    EXPECT_FLOAT_EQ(-999.0f, view->windowMin);
    EXPECT_EQ(0, view->updatePending);

    // A current pattern is left alone; the window stays.
    view->windowMin = 20;
    view->windowMax = 30;
    doc->UpdateAllViews(nullptr, 0);
    EXPECT_EQ(1, frame->Count(WM_CALCRFACTOR));
    EXPECT_FLOAT_EQ(20.0f, view->windowMin);
    // After a data import it goes back to the whole pattern.
    doc->UpdateAllViews(nullptr, HINT_DATA_IMPORTED);
    EXPECT_FLOAT_EQ(-999.0f, view->windowMin);
    EXPECT_FLOAT_EQ(-999.0f, view->intensityTop);
}

TEST_F(DiagramViewTest, UndoOfAnImportPutsBackThePatternsAxes)
{
    CPowder& p = doc->m_structure.powder;
    const float before = p.twoThetaMax;
    // An import as it was before its checks: a peak at 2Theta 99999 widened the window.
    doc->SaveUndoStep(128);
    p.twoThetaMax = 175;
    doc->UpdateAllViews(nullptr, HINT_DATA_IMPORTED);
    view->windowMin = 100;
    view->windowMax = 175;
    view->intensityTop = 5e29f;
    Send(ID_EDIT_UNDO);
    EXPECT_FLOAT_EQ(before, p.twoThetaMax);
    EXPECT_FLOAT_EQ(-999.0f, view->windowMin);
    EXPECT_FLOAT_EQ(-999.0f, view->windowMax);
    EXPECT_FLOAT_EQ(-999.0f, view->intensityTop);
}

TEST_F(DiagramViewTest, FailedCalculationsAreToldAndTheSequenceStillEndsWithTheRequest)
{
    CStructure& s = doc->m_structure;
    // Polonium has no neutron scattering length.
    powdertest::Define(s, "P m -3 m", {5, 5, 5, 90, 90, 90},
                       {powdertest::Atom(11, 0, 0, 0), powdertest::Atom(84, 0.5f, 0.5f, 0.5f)});
    s.powder.radiationCode = 1;
    s.powderRecalculation = 1;
    EXPECT_FALSE(view->RecalcPatternAndRFactor());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("No neutron scattering length for element Po.", HeadlessPrompt().Messages()[0].text.GetString());
    EXPECT_EQ(1, frame->Count(WM_CALCRFACTOR));
    HeadlessPrompt().Clear();

    s.powder.radiationCode = 0;
    {
        powdertest::BreakingProgress breaking;
        powdertest::Define(s, "P 1 21/c 1", {20, 25, 30, 90, 95, 90}, {powdertest::Atom(6, 0.1f, 0.2f, 0.3f)}, 5, 90);
        EXPECT_FALSE(view->RecalcPatternAndRFactor());
    }
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Calculation of powder pattern has been cancelled.", HeadlessPrompt().Messages()[0].text.GetString());
    EXPECT_EQ(2, frame->Count(WM_CALCRFACTOR));
    EXPECT_EQ(0, s.powderRecalculation);
}

TEST_F(DiagramViewTest, AnUpdateWhileThePaneIsCollapsedWaitsUntilItIsShown)
{
    CStructure& s = doc->m_structure;
    const CSize collapsed[] = {{0, Height}, {Width, 0}};
    for (const CSize size : collapsed) {
        frame->received.clear();
        view->MoveWindow(0, 0, size.cx, size.cy);
        s.powderRecalculation = 1;
        doc->UpdateAllViews(nullptr, 0);
        EXPECT_EQ(1, view->updatePending) << size.cx << " x " << size.cy;
        EXPECT_EQ(0, frame->Count(WM_CALCRFACTOR));
        EXPECT_EQ(1, s.powderRecalculation);
        view->MoveWindow(0, 0, Width, Height);
        EXPECT_EQ(0, view->updatePending);
        EXPECT_EQ(1, frame->Count(WM_CALCRFACTOR));
        EXPECT_EQ(0, s.powderRecalculation);
    }
}

// A cell of 1,200 sites up to 2Theta 60 degrees: too large to wait for.
void DefineLargeCell(CStructure& s, float twoThetaMax)
{
    CArray<CParm> atoms;
    for (int i = 0; i < 300; ++i) {
        CParm atom = powdertest::Atom(6 + i % 3, float(i % 7) / 7 + 0.013f * float(i % 13),
                                      float(i % 11) / 11 + 0.007f * float(i % 5), float(i % 17) / 17);
        atom.displacementKind = 5;
        atom.isoDisplacement = 2.5f;
        atoms.Add(atom);
    }
    const float cell[6] = {30, 35, 40, 90, 90, 90};
    s.DefineStructure("P 21 21 21", cell, atoms);
    s.powder.lambda1 = powdertest::CuKa1;
    s.powder.radiationCode = 0;
    s.powder.twoThetaMin = 5;
    s.powder.twoThetaMax = twoThetaMax;
}

TEST_F(DiagramViewTest, ALargePatternIsCalculatedOnAWorkerWhileThePaneSaysSo)
{
    CStructure& s = doc->m_structure;
    DefineLargeCell(s, 60);
    s.powderRecalculation = 1;
    doc->UpdateAllViews(nullptr, 0);
    // The worker's message waits in the queue until it is taken.
    ASSERT_TRUE(view->Calculating());
    EXPECT_EQ(0, frame->Count(WM_CALCRFACTOR));
    {
        // Only the text in the middle: no frame, axes or curves.
        const auto picture = Paint();
        const COLORREF ink = s.powder.borderColor;
        int inBand = 0, outside = 0;
        for (int x = 0; x < Width; x += 2)
            for (int y = 0; y < Height; ++y)
                (std::abs(y - Height / 2) < 30 ? inBand : outside) += picture->At(x, y) == ink ? 1 : 0;
        EXPECT_GT(inBand, 20);
        EXPECT_EQ(0, outside);
    }
    // A change meanwhile: the result is dropped and calculated anew.
    s.powder.twoThetaMax = 50;
    s.powderRecalculation = 1;
    MSG msg;
    while (view->Calculating()) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        if (view->Calculating())
            WaitMessage();
    }
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_EQ(1, frame->Count(WM_CALCRFACTOR));
    EXPECT_GT(s.powder.assignedPeaks.GetSize(), 20);

    CStructure waitedFor;
    DefineLargeCell(waitedFor, 50);
    ASSERT_EQ(1, waitedFor.CalcPowderPattern());
    const CArray<CRefl>& expected = waitedFor.powder.calcReflections;
    ASSERT_EQ(expected.GetSize(), s.powder.calcReflections.GetSize());
    for (INT_PTR i = 0; i < expected.GetSize(); ++i) {
        const CRefl& r = s.powder.calcReflections[i];
        ASSERT_TRUE(r.h == expected[i].h && r.k == expected[i].k && r.l == expected[i].l) << i;
        ASSERT_EQ(expected[i].fCalc, r.fCalc) << i;
    }
}

TEST_F(DiagramViewTest, UpdateRecalculatesWithAnUndoStep)
{
    view->windowMin = 20;
    view->windowMax = 30;
    doc->SetModifiedFlag(FALSE);
    Send(ID_PANE_UPDATE);
    EXPECT_EQ(UndoDiagramUpdate, doc->LastUndoCode());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(1, frame->Count(WM_CALCRFACTOR));
    // Its own update keeps the window.
    EXPECT_FLOAT_EQ(20.0f, view->windowMin);
    EXPECT_EQ(1, StateOf(ID_PANE_UPDATE).enabled);
}

TEST_F(DiagramViewTest, ABandZoomsAndZoomOutAndPreviousZoomSwap)
{
    const CRect plot = view->plotRect;
    const float fullTop = view->intensityTop;
    EXPECT_EQ(0, StateOf(ID_DIAGRAM_ZOOM_OUT).enabled);
    EXPECT_EQ(0, StateOf(ID_DIAGRAM_PREVIOUS_ZOOM).enabled);

    // A click, a band one pixel wide and a band with the right button held change nothing.
    Drag({plot.left + 100, plot.top + 50}, {plot.left + 100, plot.top + 50});
    Drag({plot.left + 100, plot.top + 50}, {plot.left + 101, plot.top + 80});
    Drag({plot.left + 100, plot.top + 50}, {plot.left + 300, plot.top + 80}, MK_RBUTTON);
    EXPECT_FLOAT_EQ(5.0f, view->windowMin);
    EXPECT_FLOAT_EQ(60.0f, view->windowMax);

    const float low = AngleAt(plot.left + 100), high = AngleAt(plot.left + 299);
    Drag({plot.left + 100, plot.top + 50}, {plot.left + 300, plot.top + 80});
    EXPECT_NEAR(low, view->windowMin, 1e-4);
    EXPECT_NEAR(high, view->windowMax, 1e-4);
    EXPECT_FLOAT_EQ(5.0f, view->previousMin);
    EXPECT_EQ(1, StateOf(ID_DIAGRAM_ZOOM_OUT).enabled);
    EXPECT_EQ(1, StateOf(ID_DIAGRAM_PREVIOUS_ZOOM).enabled);
    Paint();
    const float zoomedTop = view->intensityTop;

    Send(ID_DIAGRAM_ZOOM_OUT);
    EXPECT_FLOAT_EQ(5.0f, view->windowMin);
    EXPECT_FLOAT_EQ(60.0f, view->windowMax);
    EXPECT_FLOAT_EQ(fullTop, view->intensityTop);
    // Previous Zoom brings back the zoomed window and its top, and twice returns.
    Send(ID_DIAGRAM_PREVIOUS_ZOOM);
    EXPECT_NEAR(low, view->windowMin, 1e-4);
    EXPECT_FLOAT_EQ(zoomedTop, view->intensityTop);
    Send(ID_DIAGRAM_PREVIOUS_ZOOM);
    EXPECT_FLOAT_EQ(5.0f, view->windowMin);
    EXPECT_FLOAT_EQ(60.0f, view->windowMax);

    // A window under 0.01 degree is refused.
    EXPECT_FALSE(view->ZoomTo(20.0f, 20.005f));
    EXPECT_FLOAT_EQ(5.0f, view->windowMin);
}

TEST_F(DiagramViewTest, TrackingShiftsAndResizesTheWindowInsideThePattern)
{
    const CRect plot = view->plotRect;
    Send(ID_DIAGRAM_MODE_TRACKING);
    EXPECT_EQ(1, view->mouseMode);
    EXPECT_EQ(1, StateOf(ID_DIAGRAM_MODE_TRACKING).radio);
    EXPECT_EQ(0, StateOf(ID_DIAGRAM_MODE_ZOOMING).radio);
    ASSERT_TRUE(view->ZoomTo(20, 30));
    Paint();

    // Up narrows about the point under the pointer, which stays in place.
    const CPoint at(plot.left + plot.Width() / 2, plot.top + 100);
    const float under = AngleAt(at.x);
    Mouse(WM_MOUSEMOVE, 0, at.x, at.y);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at.x, at.y);
    EXPECT_EQ(1, view->tracking);
    EXPECT_EQ(CWnd::GetCapture(), view);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, at.x, at.y - 20);
    EXPECT_LT(view->windowMax - view->windowMin, 10.0f);
    EXPECT_NEAR(under, AngleAt(at.x), 0.05);
    // Never narrower than 0.1 degree.
    for (int y = at.y - 40; y > at.y - 400; y -= 20)
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, at.x, y);
    EXPECT_GE(view->windowMax - view->windowMin, 0.1f - 1e-4f);
    Mouse(WM_LBUTTONUP, 0, at.x, at.y - 400);
    EXPECT_EQ(0, view->tracking);
    EXPECT_EQ(nullptr, CWnd::GetCapture());

    // Down and to the right: the window widens and its content follows the pointer towards
    // higher angles, so the window itself moves down, never beyond 5 to 60 degrees.
    const float narrow = view->windowMax - view->windowMin;
    Mouse(WM_MOUSEMOVE, 0, at.x, at.y);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at.x, at.y);
    for (int step = 1; step <= 30; ++step) {
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, at.x + step * 8, at.y + step * 10);
        ASSERT_GE(view->windowMin, 5.0f);
        ASSERT_LE(view->windowMax, 60.0f);
        ASSERT_GT(view->windowMax, view->windowMin);
    }
    EXPECT_GT(view->windowMax - view->windowMin, 10 * narrow);
    Mouse(WM_LBUTTONUP, 0, at.x, at.y);
    // Sideways only: the width stays and the window stops at the pattern's start, then its end.
    ASSERT_TRUE(view->ZoomTo(10, 20));
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, plot.left + 10, at.y);
    for (int x = plot.left + 60; x < plot.right; x += 50)
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, x, at.y);
    EXPECT_FLOAT_EQ(5.0f, view->windowMin);
    EXPECT_NEAR(15.0f, view->windowMax, 1e-4);
    Mouse(WM_LBUTTONUP, 0, plot.right, at.y);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, plot.right - 10, at.y);
    for (int x = plot.right - 60; x > -2000; x -= 50)
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, x, at.y);
    EXPECT_FLOAT_EQ(60.0f, view->windowMax);
    EXPECT_NEAR(50.0f, view->windowMin, 1e-4);
    Mouse(WM_LBUTTONUP, 0, -2000, at.y);

    // The tracking cursor over the plot.
    Mouse(WM_MOUSEMOVE, 0, plot.left + 5, plot.top + 5);
    ASSERT_NE(nullptr, GetCursor());
    EXPECT_EQ(IDC_DIAGRAM_TRACK, GetCursor()->id);
    Send(ID_DIAGRAM_MODE_ZOOMING);
    EXPECT_EQ(0, view->mouseMode);
}

TEST_F(DiagramViewTest, DraggingTheStripsBoundaryWritesItsHeight)
{
    const CRect separator = view->separatorRect;
    const CRect plot = view->plotRect;
    const int x = plot.left + 50;
    const int y = (separator.top + separator.bottom) / 2;
    Mouse(WM_MOUSEMOVE, 0, x, y);
    EXPECT_EQ(1, view->separatorHot);
    ASSERT_NE(nullptr, GetCursor());
    EXPECT_EQ(IDC_DIAGRAM_SPLIT, GetCursor()->id);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    EXPECT_EQ(1, view->separatorDragging);
    // Halfway up the plot: the main plot's bottom follows the pointer.
    const int to = plot.top + plot.Height() / 2;
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, x, to);
    const float expected = float(plot.bottom - view->separatorGap - to) / float(plot.Height());
    EXPECT_FLOAT_EQ(expected, doc->m_structure.powder.diffHeight);
    EXPECT_FLOAT_EQ(expected, theConf.PowderPattern.DiffHeight);
    EXPECT_NEAR(to, view->separatorRect.top + 4, 1);
    // Down to the frame's bottom hides the strip; far above the plot it stops at 1.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, x, plot.bottom + 50);
    EXPECT_FLOAT_EQ(0.0f, doc->m_structure.powder.diffHeight);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, x, -500);
    EXPECT_FLOAT_EQ(1.0f, theConf.PowderPattern.DiffHeight);
    Mouse(WM_LBUTTONUP, 0, x, -500);
    EXPECT_EQ(0, view->separatorDragging);
}

TEST_F(DiagramViewTest, ScalingCommandsWriteTheSettingAndNoScalingKeepsThePicture)
{
    CPowder& p = doc->m_structure.powder;
    ASSERT_TRUE(view->ZoomTo(45, 60));
    Paint();
    const float absoluteTop = view->intensityTop;
    Send(ID_DIAGRAM_SCALE_RELATIVE);
    EXPECT_EQ(1, p.intScaling);
    EXPECT_EQ(1, theConf.PowderPattern.IntScaling);
    EXPECT_EQ(1, StateOf(ID_DIAGRAM_SCALE_RELATIVE).radio);
    EXPECT_EQ(0, StateOf(ID_DIAGRAM_SCALE_ABSOLUTE).radio);
    // Only the window's peaks count now: the weaker region fills the height.
    EXPECT_LT(view->intensityTop, absoluteTop);
    const float relativeTop = view->intensityTop;
    Send(ID_DIAGRAM_SCALE_NONE);
    EXPECT_EQ(2, theConf.PowderPattern.IntScaling);
    EXPECT_FLOAT_EQ(relativeTop, view->intensityTop);
    ASSERT_TRUE(view->ZoomTo(5, 60));
    Paint();
    EXPECT_FLOAT_EQ(relativeTop, view->intensityTop);
    Send(ID_DIAGRAM_SCALE_ABSOLUTE);
    EXPECT_FLOAT_EQ(absoluteTop, view->intensityTop);
}

}  // namespace

namespace {

TEST_F(DiagramViewTest, TheContextMenuOpensAtThePaneAndTheParametersGoToTheMainWindow)
{
    HeadlessMenu().Clear();
    HeadlessMenu().Choose({0});
    // The menu key: the menu stands at the pane's top left corner.
    view->SendMessage(WM_CONTEXTMENU, WPARAM(view), MAKELPARAM(-1, -1));
    ASSERT_EQ(1u, HeadlessMenu().Menus().size());
    const auto& menu = HeadlessMenu().Menus()[0];
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    EXPECT_EQ(origin.x, menu.x);
    EXPECT_EQ(origin.y, menu.y);
    std::vector<UINT> ids;
    for (const auto& line : menu.lines)
        ids.push_back(line.id);
    for (UINT id : {UINT(ID_EDIT_COPY), ID_DIAGRAM_ZOOM_OUT, ID_DIAGRAM_PREVIOUS_ZOOM, ID_DIAGRAM_MODE_TRACKING,
                    ID_DIAGRAM_SCALE_NONE, ID_DIAGRAM_SETTINGS, ID_FILE_SAVE_GRAPHICS, ID_PANE_UPDATE})
        EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), id)) << id;
    HeadlessMenu().Clear();

    // Atomic parameters: the main window's own command, sent.
    frame->received.clear();
    view->SendMessage(WM_COMMAND, ID_EDIT_ATOM_PARAMETERS);
    ASSERT_EQ(1, frame->Count(WM_COMMAND));
    EXPECT_EQ(WPARAM(ID_ATOMIC_PARAMETERS), frame->received[0].wParam);
    for (UINT id : {UINT(ID_EDIT_COPY), ID_DIAGRAM_SETTINGS, ID_FILE_SAVE_GRAPHICS})
        EXPECT_EQ(1, StateOf(id).enabled) << id;
}

}  // namespace

namespace {

TEST_F(DiagramViewTest, PowderSettingsFromThePaneOutdateThePatternAndItsPeakList)
{
    CStructure& s = doc->m_structure;
    s.powder.rFactor = 7.5f;
    CPeak peak;
    peak.twoThetaObs = 20;
    s.powder.peakList.Add(peak);
    // Only the profile changes: the peak list stays.
    HeadlessDialogs().Add([](CDialog& d) {
        ChooseItem(d, IDC_POWDER_PROFILE, 1);
        ClickButton(d, IDOK);
    });
    frame->received.clear();
    Send(ID_POWDER_SETTINGS);
    EXPECT_EQ(1, s.powder.profileType);
    EXPECT_EQ(1, theConf.PowderPattern.CurrentProfile);
    EXPECT_EQ(1, s.powder.peakList.GetSize());
    EXPECT_FLOAT_EQ(-999.0f, s.powder.rFactor);
    EXPECT_EQ(129, doc->LastUndoCode());
    // The views' update recalculated the outdated pattern and asked for the R-factor.
    EXPECT_EQ(0, s.powderRecalculation);
    EXPECT_EQ(1, frame->Count(WM_CALCRFACTOR));
    EXPECT_GT(s.powder.profilePoints.GetSize(), 100);

    // A new wavelength empties the peak list.
    HeadlessDialogs().Add([](CDialog& d) {
        TypeText(d, IDC_POWDER_WAVELENGTH, "0.7093187");
        ClickButton(d, IDOK);
    });
    Send(ID_POWDER_SETTINGS);
    EXPECT_FLOAT_EQ(0.7093187f, s.powder.lambda1);
    EXPECT_FLOAT_EQ(0.7093187f, theConf.PowderPattern.Lambda[0]);
    EXPECT_EQ(0, s.powder.peakList.GetSize());

    // Not while an engine run of the structure goes on.
    s.diff42.jobState = 1;
    const size_t runs = HeadlessDialogs().Runs().size();
    Send(ID_POWDER_SETTINGS);
    EXPECT_EQ(runs, HeadlessDialogs().Runs().size());
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_NE(-1, HeadlessPrompt().Messages()[0].text.Find("cannot be changed while a calculation is running"));
}

}  // namespace

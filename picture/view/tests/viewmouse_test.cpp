// The picture under the mouse end to end on rock salt: selecting, toggling and dragging objects,
// the rubber band, tracking, zooming, inserting bonds, double clicks and context menus.
#include "viewfixture.h"

#include "editing/fillrangedlg.h"
#include "model/base/programmessages.h"
#include "platform/ui/button.h"
#include "platform/ui/cmdui.h"
#include "resources/resourceids.h"

#include <string>

using namespace viewtest;

namespace {

// A main window that notes the commands it is sent.
class CCommandNotingFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(LOWORD(wParam)));
        return TRUE;
    }
};

class MouseTest : public InputTest {
protected:
    // The front-most sodium atom, painted.
    int FrontAtom()
    {
        PaintView();
        const std::vector<int> atoms = PickableAtoms(0);
        return atoms.empty() ? -1 : atoms[0];
    }
    // The window's pixel at a point of the cached picture.
    COLORREF WindowPixel(LONG x, LONG y)
    {
        CDC* dc = view->GetDC();
        const COLORREF pixel = dc->GetPixel(x - view->m_cacheOffset.x, y - view->m_cacheOffset.y);
        view->ReleaseDC(dc);
        return pixel;
    }
    // The orientation after turning the given one about the screen axes.
    static std::vector<float> Turned(const float* orientation, int axisMask, const float* angles)
    {
        CStructure reference;
        std::copy_n(orientation, 16, reference.displayData.orientation);
        reference.RotateStructure(axisMask, angles);
        return std::vector<float>(reference.displayData.orientation, reference.displayData.orientation + 16);
    }
    static void ExpectOrientation(const std::vector<float>& expected, const float* orientation, const char* what)
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(expected[size_t(i)], orientation[i], 1e-5f) << what << " " << i;
    }
};

TEST_F(MouseTest, AClickSelectsTheAtomAloneAndShiftTogglesIt)
{
    const int atom = FrontAtom();
    ASSERT_GE(atom, 0);
    ASSERT_EQ(PaintRoad::BufferedGdi, view->LastRoad());
    ASSERT_NE(0, view->m_cacheOffset.x);
    CStructure& s = doc->m_structure;
    // Where the user sees the atom: its place in a 320 x 240 picture.
    const CPoint seen = FrontSodium();
    EXPECT_EQ(AtomPoint(atom), seen);
    const CRect box = s.atoms.atoms[atom].GetScreenRect();
    const COLORREF corner = WindowPixel(box.left, box.top);

    Click(seen);
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(ObjectAtom, s.selection.GetHead()->kind);
    EXPECT_EQ(atom, s.selection.GetHead()->index);
    EXPECT_EQ(box, s.selection.GetHead()->rect);
    ASSERT_EQ(1u, recorder.hints.size());
    EXPECT_EQ(2, recorder.hints[0].hint);
    EXPECT_NE(corner, WindowPixel(box.left, box.top)) << "the frame is drawn";
    EXPECT_EQ(nullptr, CWnd::GetCapture());

    // Shift takes it out and puts it back, telling the other views which object changed.
    for (const size_t selected : {0u, 1u}) {
        Click(seen, MK_SHIFT);
        EXPECT_EQ(selected, size_t(s.selection.GetCount()));
        EXPECT_EQ(1, recorder.hints.back().hint);
        EXPECT_EQ(ObjectAtom, recorder.hints.back().kind);
        EXPECT_EQ(atom, recorder.hints.back().index);
        if (selected)
            EXPECT_NE(corner, WindowPixel(box.left, box.top));
        else
            EXPECT_EQ(corner, WindowPixel(box.left, box.top));
    }

    // A click into empty space empties the selection, frames and all.
    recorder.hints.clear();
    Click(CPoint(3, 3));
    EXPECT_TRUE(s.selection.IsEmpty());
    EXPECT_EQ(corner, WindowPixel(box.left, box.top));
    ASSERT_EQ(1u, recorder.hints.size());
    EXPECT_EQ(2, recorder.hints[0].hint);
    // With nothing selected before or after, nobody is told.
    Click(CPoint(3, 3));
    EXPECT_EQ(1u, recorder.hints.size());

    // The right button selects as well.
    SendMouseMessage(view, WM_RBUTTONDOWN, MK_RBUTTON, seen);
    SendMouseMessage(view, WM_RBUTTONUP, 0, seen);
    EXPECT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

TEST_F(MouseTest, TheRubberBandSelectsWhatLiesInsideAndShiftAddsToIt)
{
    const int atom = FrontAtom();
    ASSERT_GE(atom, 0);
    CStructure& s = doc->m_structure;
    const CRect box = s.atoms.atoms[atom].GetScreenRect();
    const CPoint from(box.left - view->m_cacheOffset.x - 3, box.top - view->m_cacheOffset.y - 3);
    const CPoint to(box.right - view->m_cacheOffset.x + 3, box.bottom - view->m_cacheOffset.y + 3);
    Press(from);
    EXPECT_EQ(view, CWnd::GetCapture());
    MoveTo(CPoint(from.x + 1, from.y + 1));
    MoveTo(to);
    Release(to);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    ASSERT_GE(s.selection.GetCount(), 1);
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectAtom, atom)));
    EXPECT_EQ(2, recorder.hints.back().hint);

    // With Shift the band toggles what it holds.
    const INT_PTR before = s.selection.GetCount();
    Press(from, MK_SHIFT);
    MoveTo(to, MK_SHIFT);
    Release(to, MK_SHIFT);
    EXPECT_FALSE(s.IsObjectSelected(CObjectInfo(ObjectAtom, atom)));
    EXPECT_LT(s.selection.GetCount(), before);

    // A band that never left its point selects nothing.
    Click(from);
    EXPECT_TRUE(s.selection.IsEmpty());
}

// Atom labels move by their offsets (Angstrom): a drag of 38 units at 38 units per cm is 1 cm, 2 Å
// at 0.5 cm/Å.
TEST_F(MouseTest, DraggingAnAtomLabelMovesItByTheDisplacementAndUndoPutsItBack)
{
    const int atom = FrontAtom();
    ASSERT_GE(atom, 0);
    CStructure& s = doc->m_structure;
    CLabel label;
    label.content = LabelElementSymbol;
    label.size = 0.6f;
    s.atoms.atoms[atom].labelIndex = LONG(s.atomLabels.labels.Add(label));
    PaintView();
    const CRect rect = s.atomLabels.labels[0].rect;
    ASSERT_FALSE(rect.IsRectEmpty());
    const CPoint grip = ClientCentre(rect);
    view->m_scale[0] = view->m_scale[1] = 38.0f;

    // Two units are no drag.
    Press(grip);
    EXPECT_EQ(view, CWnd::GetCapture());
    MoveTo(CPoint(grip.x + 2, grip.y - 2));
    Release(CPoint(grip.x + 2, grip.y - 2));
    EXPECT_EQ(0, doc->GetUndoCount());
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(ObjectAtomLabel, s.selection.GetHead()->kind);

    Press(grip);
    MoveTo(CPoint(grip.x + 20, grip.y - 10));
    MoveTo(CPoint(grip.x + 38, grip.y - 38));
    Release(CPoint(grip.x + 38, grip.y - 38));
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(88, doc->LastUndoCode());
    EXPECT_FLOAT_EQ(2.0f, s.atomLabels.labels[0].offset[0]);
    EXPECT_FLOAT_EQ(2.0f, s.atomLabels.labels[0].offset[1]);
    EXPECT_TRUE(doc->IsModified());
    // The selection's frame follows the label to where the picture draws it now.
    PaintView();
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_NE(rect, s.atomLabels.labels[0].rect);
    EXPECT_EQ(s.atomLabels.labels[0].rect, CRect(s.selection.GetHead()->rect));

    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_FLOAT_EQ(0.0f, s.atomLabels.labels[0].offset[0]);
    EXPECT_FLOAT_EQ(0.0f, s.atomLabels.labels[0].offset[1]);
}

TEST_F(MouseTest, DraggingAUserTextWithCtrlCopiesIt)
{
    CStructure& s = doc->m_structure;
    CUserText text;
    text.position[0] = -3.0f;
    text.position[1] = 2.0f;
    text.size = 0.5f;
    text.text = "NaCl";
    s.userTexts.userTexts.Add(text);
    view->m_options.hideUserTexts = 0;
    PaintView();
    const CRect rect = s.userTexts.userTexts[0].rect;
    ASSERT_FALSE(rect.IsRectEmpty());
    const CPoint grip = ClientCentre(rect);
    view->m_scale[0] = view->m_scale[1] = 38.0f;
    Press(grip, MK_CONTROL);
    MoveTo(CPoint(grip.x + 19, grip.y + 38), MK_CONTROL);
    Release(CPoint(grip.x + 19, grip.y + 38), MK_CONTROL);
    EXPECT_EQ(89, doc->LastUndoCode());
    ASSERT_EQ(2, s.userTexts.userTexts.GetSize());
    EXPECT_FLOAT_EQ(-3.0f, s.userTexts.userTexts[0].position[0]);
    EXPECT_FLOAT_EQ(-2.5f, s.userTexts.userTexts[1].position[0]);
    EXPECT_FLOAT_EQ(1.0f, s.userTexts.userTexts[1].position[1]);
}

struct TrackingCase {
    int mode;
    float start;  // the enlargement, shift x or camera distance before
    CPoint move;
    float end;
};

// Tracking at 38 units per cm with the default speeds: each move is measured from the last.
TEST_F(MouseTest, TrackingChangesThePictureByTheMovesSpeedAndStopsAtItsLimits)
{
    CDisplayData& d = doc->m_structure.displayData;
    const TrackingCase cases[] = {
        {TrackingEnlargement, 0.5f, {0, -38}, 0.6f},  {TrackingEnlargement, 4.95f, {0, -38}, 5.0f},
        {TrackingEnlargement, 0.05f, {0, 76}, 0.01f}, {TrackingEnlargement, 0.5f, {38, 0}, 0.5f},
        {TrackingDistance, 30.0f, {0, -38}, 31.0f},   {TrackingDistance, 30.0f, {0, 380}, 25.0f},
        {TrackingShift, 0.0f, {76, 19}, 2.0f},
    };
    const CPoint press(100, 100);
    for (const TrackingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.start << " " << c.move.x << "," << c.move.y);
        theConf.Tracking.LastMode = c.mode;
        d.enlargement = c.mode == TrackingEnlargement ? c.start : 0.5f;
        d.cameraDistance = c.mode == TrackingDistance ? c.start : 40.0f;
        d.shift[0] = d.shift[1] = 0.0f;
        view->m_scale[0] = view->m_scale[1] = 38.0f;
        const int steps = doc->GetUndoCount();
        Press(press);
        EXPECT_EQ(22 + c.mode, doc->LastUndoCode());
        EXPECT_EQ(steps + 1, doc->GetUndoCount());
        EXPECT_EQ(view, CWnd::GetCapture());
        EXPECT_EQ(TrackingCursor(c.mode, 1), GetCursor());
        MoveTo(CPoint(press.x + c.move.x / 2, press.y + c.move.y / 2));
        MoveTo(CPoint(press.x + c.move.x, press.y + c.move.y));
        Release(CPoint(press.x + c.move.x, press.y + c.move.y));
        EXPECT_EQ(nullptr, CWnd::GetCapture());
        EXPECT_EQ(0, view->m_tracking);
        // The second move comes before the first move's redraw has run: one redraw shows both.
        EXPECT_EQ(1, TakePosted(ID_REDRAW_PICTURE));
        EXPECT_EQ(steps + 1, doc->GetUndoCount());
        switch (c.mode) {
        case TrackingEnlargement:
            EXPECT_NEAR(c.end, d.enlargement, 1e-6f);
            break;
        case TrackingDistance: {
            EXPECT_NEAR(c.end, d.cameraDistance, 1e-5f);
            CString status;
            status.Format("Current viewing distance is: %5.3f cm", double(c.end));
            EXPECT_STREQ(status, m_statusBar.GetPaneText(0));
            break;
        }
        default:
            EXPECT_NEAR(c.end, d.shift[0], 1e-6f);
            EXPECT_NEAR(0.5f, d.shift[1], 1e-6f);
            break;
        }
    }
    EXPECT_STREQ("Current position of center of rotation relative to window center: 2.000 cm (hor.), 0.500 cm (vert.)",
                 m_statusBar.GetPaneText(0));
}

TEST_F(MouseTest, TrackingTurnsAboutTheScreenAxesByTheMove)
{
    CStructure& s = doc->m_structure;
    const CPoint press(100, 100);
    struct Turn {
        int mode;
        CPoint move;
        int axes;
        float angles[3];
    };
    // 1 cm to the right turns by -10 degrees about the screen y axis, 1 cm down by -10 about x; in
    // mode 2 1 cm down turns by 10 degrees about z.
    for (const Turn& t : {Turn{TrackingRotateXY, {38, 0}, 3, {0.0f, -10.0f, 0.0f}},
                          Turn{TrackingRotateXY, {0, 38}, 3, {-10.0f, 0.0f, 0.0f}},
                          Turn{TrackingRotateZ, {0, 38}, 4, {0.0f, 0.0f, 10.0f}},
                          Turn{TrackingRotateZ, {38, 0}, 4, {0.0f, 0.0f, 0.0f}}}) {
        theConf.Tracking.LastMode = t.mode;
        view->m_scale[0] = view->m_scale[1] = 38.0f;
        const std::vector<float> expected = Turned(s.displayData.orientation, t.axes, t.angles);
        Press(press);
        MoveTo(press + CSize(t.move.x, t.move.y));
        Release(press + CSize(t.move.x, t.move.y));
        ExpectOrientation(expected, s.displayData.orientation, t.mode == TrackingRotateXY ? "x/y" : "z");
    }
    EXPECT_EQ(0, m_statusBar.GetPaneText(0).Find("Current angles of rotation are (deg):"));
    TakePosted(ID_REDRAW_PICTURE);
}

// Held at the press point, every move counts from there; the cursor is hidden meanwhile.
TEST_F(MouseTest, AHiddenCursorIsHeldAtThePressPoint)
{
    CDisplayData& d = doc->m_structure.displayData;
    theConf.Tracking.LastMode = TrackingEnlargement;
    const CPoint press(100, 100);
    CPoint screen = press;
    view->ClientToScreen(&screen);
    for (const int hide : {0, 1}) {
        theConf.Tracking.HideCursor = hide;
        d.enlargement = 0.5f;
        view->m_scale[0] = view->m_scale[1] = 38.0f;
        Press(press);
        EXPECT_EQ(!hide, IsCursorShown());
        MoveTo(CPoint(100, 81));
        MoveTo(CPoint(100, 62));
        POINT pointer{};
        GetCursorPos(&pointer);
        EXPECT_EQ(hide ? screen.y : screen.y - 38, pointer.y);
        Release(CPoint(100, 62));
        EXPECT_TRUE(IsCursorShown());
        EXPECT_NEAR(hide ? 0.65f : 0.6f, d.enlargement, 1e-6f) << hide;
    }
    TakePosted(ID_REDRAW_PICTURE);
}

TEST_F(MouseTest, TheZoomRectangleEnlargesItsPartToTheWindow)
{
    CDisplayData& d = doc->m_structure.displayData;
    theConf.Display.AutoAdjust = 0;
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    ASSERT_EQ(1, view->m_zoomRectangle);
    view->m_scale[0] = view->m_scale[1] = 38.0f;
    // The upper left quarter of 320 x 240: twice as large, its centre to the window's.
    Press(CPoint(0, 0));
    MoveTo(CPoint(80, 60));
    MoveTo(CPoint(160, 120));
    Release(CPoint(160, 120));
    EXPECT_EQ(30, doc->LastUndoCode());
    EXPECT_FLOAT_EQ(1.0f, d.enlargement);
    EXPECT_FLOAT_EQ(80 * 2 / 38.0f, d.shift[0]);
    EXPECT_FLOAT_EQ(60 * 2 / 38.0f, d.shift[1]);
    EXPECT_EQ(0, view->m_zoomRectangle);
    EXPECT_EQ(1, TakePosted(ID_REDRAW_PICTURE));

    // Capped at 5 and empty: each says so; the mode ends either way.
    struct Case {
        CPoint to;
        const char* message;
        float enlargement;
    };
    for (const Case& c : {Case{{10, 10}, "Maximum enlargement factor reached!", 5.0f},
                          Case{{100, 0}, "Zooming cannot be processed!\r(Rectangle is empty.)", 1.0f}}) {
        HeadlessPrompt().Clear();
        d.enlargement = 1.0f;
        view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
        Press(CPoint(0, 0));
        MoveTo(c.to);
        Release(c.to);
        ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
        EXPECT_STREQ(c.message, HeadlessPrompt().Messages()[0].text);
        EXPECT_FLOAT_EQ(c.enlargement, d.enlargement);
        EXPECT_EQ(0, view->m_zoomRectangle);
    }

    // At the largest enlargement there is nothing to zoom; with automatic adjustment the user is
    // asked to switch it off.
    HeadlessPrompt().Clear();
    d.enlargement = 5.0f;
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(0, view->m_zoomRectangle);
    d.enlargement = 1.0f;
    theConf.Display.AutoAdjust = 1;
    HeadlessPrompt().Answer({IDNO, IDYES});
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(0, view->m_zoomRectangle);
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(1, view->m_zoomRectangle);
    EXPECT_EQ(0, theConf.Display.AutoAdjust);
    const auto& messages = HeadlessPrompt().Messages();
    ASSERT_EQ(3u, messages.size());
    EXPECT_STREQ("Cannot process this operation because the maximum enlargement factor has still been reached!",
                 messages[0].text);
    EXPECT_STREQ("For this operation, automatic adjustment must be switched off!\nContinue?", messages[1].text);
    EXPECT_EQ(UINT(MB_YESNO | MB_ICONQUESTION), messages[1].type);
    view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM);
    EXPECT_EQ(0, view->m_zoomRectangle);
    TakePosted(ID_REDRAW_PICTURE);
}

TEST_F(MouseTest, InsertingBondsConnectsEachPairOfAtomsPicked)
{
    FrontAtom();
    CStructure& s = doc->m_structure;
    const std::vector<int> sodium = PickableAtoms(0);
    ASSERT_GE(sodium.size(), 3u);
    view->SendMessage(WM_COMMAND, ID_BUILD_INSERT_BONDS);
    ASSERT_EQ(1, view->m_insertBond);
    const INT_PTR bonds = s.bonds.bonds.GetSize();

    Click(AtomPoint(sodium[0]));
    EXPECT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(1, recorder.hints.back().hint);
    EXPECT_EQ(sodium[0], recorder.hints.back().index);
    // The same atom again is refused.
    Click(AtomPoint(sodium[0]));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Atom has just been selected!", HeadlessPrompt().Messages()[0].text);
    Click(AtomPoint(sodium[1]));
    EXPECT_EQ(65, doc->LastUndoCode());
    EXPECT_EQ(bonds + 1, s.bonds.bonds.GetSize());
    EXPECT_TRUE(s.selection.IsEmpty());
    EXPECT_EQ(1, view->m_insertBond) << "the mode stays on for the next pair";
    EXPECT_TRUE(doc->IsModified());

    view->SendMessage(WM_COMMAND, ID_BUILD_INSERT_BONDS);
    EXPECT_EQ(0, view->m_insertBond);
}

struct DoubleClickCase {
    const char* where;
    UINT command;
};

TEST_F(MouseTest, ADoubleClickOpensTheEditorOfWhatLiesUnderIt)
{
    CStructure& s = doc->m_structure;
    s.displayData.legendShown = 1;
    view->m_options.hideBonds = 1;  // the status icon of hidden objects
    const int atom = FrontAtom();
    ASSERT_GE(atom, 0);
    ASSERT_FALSE(CRect(s.legend.screenRect).IsRectEmpty());
    const CRect legend = s.legend.screenRect;
    // A corner where nothing stands.
    CPoint empty(-1, -1);
    for (const CPoint corner : {CPoint(3, 3), CPoint(316, 3), CPoint(316, 236)}) {
        CObjectInfo hit;
        if (empty.x < 0 && !s.HitTest(corner + CSize(view->m_cacheOffset.x, view->m_cacheOffset.y), hit))
            empty = corner;
    }
    ASSERT_GE(empty.x, 0);
    const CPoint points[] = {
        AtomPoint(atom),
        ClientCentre(legend),
        view->m_iconRects[3].CenterPoint(),
        empty,
    };
    const DoubleClickCase cases[] = {{"atom", ID_EDIT_ATOM_DESIGNS},
                                     {"legend", ID_LEGEND},
                                     {"hidden icon", ID_VIEW_SHOW_ALL},
                                     {"empty", ID_REPRESENTATION}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SendMouseMessage(view, WM_LBUTTONDBLCLK, MK_LBUTTON, points[i]);
        EXPECT_EQ(1, TakePosted(cases[i].command)) << cases[i].where;
    }
    // In a tracking mode nothing opens.
    theConf.Tracking.LastMode = TrackingShift;
    SendMouseMessage(view, WM_LBUTTONDBLCLK, MK_LBUTTON, points[3]);
    EXPECT_EQ(0, TakePosted(ID_REPRESENTATION));
}

TEST_F(MouseTest, TheContextMenuFollowsTheSelectionAndTheCell)
{
    CStructure& s = doc->m_structure;
    const int atom = FrontAtom();
    ASSERT_GE(atom, 0);
    const auto menuAt = [this](CPoint client) {
        view->ClientToScreen(&client);
        HeadlessMenu().Choose({0});
        view->SendMessage(WM_CONTEXTMENU, WPARAM(view), MAKELPARAM(client.x, client.y));
        return HeadlessMenu().Menus().empty() ? CString() : HeadlessMenu().Menus().back().lines[0].text;
    };
    EXPECT_STREQ("Fill &Unit Cell\tShift+Ctrl+U", menuAt(CPoint(3, 3)));
    s.SelectObject(CObjectInfo(ObjectAtom, atom), 1);
    EXPECT_STREQ("&Edit", menuAt(CPoint(3, 3)));
    s.ClearSelection();
    s.SelectObject(CObjectInfo(ObjectLegend, 0), 1);
    EXPECT_STREQ("Legen&d...", menuAt(CPoint(3, 3)));
    s.SelectObject(CObjectInfo(ObjectCoordinateSystem, 0), 1);
    EXPECT_STREQ("Coordinate Syste&m...", menuAt(CPoint(3, 3)));
    s.ClearSelection();
    s.cellValid = 0;
    EXPECT_STREQ("Add A&ll Atoms\tShift+Ctrl+A", menuAt(CPoint(3, 3)));
    s.cellValid = 1;

    // On a status icon of a building restriction: the restrictions, whose command goes to the
    // main window. The icon of hidden objects is none.
    s.build.cageMask = 1;
    view->m_options.hideBonds = 1;
    PaintView();
    ASSERT_FALSE(view->m_iconRects[1].IsRectEmpty());
    ASSERT_FALSE(view->m_iconRects[3].IsRectEmpty());
    EXPECT_STREQ("Fill &Unit Cell\tShift+Ctrl+U", menuAt(view->m_iconRects[3].CenterPoint()));
    TakePosted(0);
    HeadlessMenu().Clear();
    HeadlessMenu().Choose({ID_REDRAW_PICTURE});
    CPoint icon = view->m_iconRects[1].CenterPoint();
    view->ClientToScreen(&icon);
    view->SendMessage(WM_CONTEXTMENU, WPARAM(view), MAKELPARAM(icon.x, icon.y));
    ASSERT_EQ(1u, HeadlessMenu().Menus().size());
    EXPECT_STREQ("F&ilter...", HeadlessMenu().Menus()[0].lines[0].text);
    EXPECT_EQ(1, TakePosted(ID_REDRAW_PICTURE));
}

TEST_F(MouseTest, TheCursorShowsTheModeOverThePicture)
{
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    struct Case {
        int tracking;
        int* mode;
        HCURSOR cursor;
    };
    for (const Case& c :
         {Case{TrackingShift, nullptr, TrackingCursor(TrackingShift, 0)},
          Case{TrackingNone, &view->m_zoomRectangle, LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(161))},
          Case{TrackingNone, &view->m_insertBond, LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(245))},
          Case{TrackingNone, &view->m_defineAxis, LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(244))}}) {
        ASSERT_NE(nullptr, c.cursor);
        SetCursor(arrow);
        theConf.Tracking.LastMode = c.tracking;
        if (c.mode)
            *c.mode = 1;
        SendMouseMessage(view, WM_MOUSEMOVE, 0, CPoint(50, 50));
        EXPECT_EQ(c.cursor, GetCursor());
        // Ending the modes brings the arrow back.
        EXPECT_EQ(1, view->CancelModes());
        EXPECT_EQ(arrow, GetCursor());
        EXPECT_EQ(0, theConf.Tracking.LastMode);
    }
    SetCursor(nullptr);
    SendMouseMessage(view, WM_MOUSEMOVE, 0, CPoint(50, 50));
    EXPECT_EQ(nullptr, GetCursor()) << "without a mode the cursor is left as it is";
}

// The selection commands change the selection as a whole, frames and all, and tell the other
// views.
TEST_F(MouseTest, TheSelectionCommandsSelectAllInvertAndGrowToWholeMolecules)
{
    CStructure& s = doc->m_structure;
    const int atom = FrontAtom();
    ASSERT_GE(atom, 0);
    const CRect box = s.atoms.atoms[atom].GetScreenRect();
    const COLORREF corner = WindowPixel(box.left, box.top);
    view->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL);
    const INT_PTR all = s.selection.GetCount();
    EXPECT_GT(all, 1);
    EXPECT_TRUE(s.IsObjectSelected(CObjectInfo(ObjectAtom, atom)));
    EXPECT_NE(corner, WindowPixel(box.left, box.top));
    EXPECT_EQ(2, recorder.hints.back().hint);

    view->SendMessage(WM_COMMAND, ID_EDIT_INVERT_SELECTION);
    EXPECT_TRUE(s.selection.IsEmpty());
    EXPECT_EQ(corner, WindowPixel(box.left, box.top));
    // Inverted around one atom, everything else is selected.
    s.SelectObject(CObjectInfo(ObjectAtom, atom), 1);
    view->SendMessage(WM_COMMAND, ID_EDIT_INVERT_SELECTION);
    EXPECT_EQ(all - 1, s.selection.GetCount());
    EXPECT_FALSE(s.IsObjectSelected(CObjectInfo(ObjectAtom, atom)));
    s.ClearSelection();

    // Select Molecules and Erase are there while anything is selected.
    class Availability : public CCmdUI {
    public:
        explicit Availability(UINT id) { m_nID = id; }
        void Enable(BOOL bOn) override { enabled = bOn; }
        BOOL enabled = -1;
    };
    const auto enabled = [this](UINT command) {
        Availability state(command);
        state.DoUpdate(view, FALSE);
        return state.enabled;
    };
    EXPECT_FALSE(enabled(ID_EDIT_SELECT_MOLECULES));
    EXPECT_FALSE(enabled(ID_EDIT_CLEAR));
    // One atom grows to its molecule: the whole crystal, which is bonded throughout.
    Click(AtomPoint(atom));
    EXPECT_TRUE(enabled(ID_EDIT_SELECT_MOLECULES));
    EXPECT_TRUE(enabled(ID_EDIT_CLEAR));
    view->SendMessage(WM_COMMAND, ID_EDIT_SELECT_MOLECULES);
    EXPECT_GT(s.selection.GetCount(), 1);

    // Insert Bonds starts from an empty selection.
    view->SendMessage(WM_COMMAND, ID_BUILD_INSERT_BONDS);
    EXPECT_TRUE(s.selection.IsEmpty());
    EXPECT_EQ(1, view->m_insertBond);
    view->CancelModes();

    // Erase hands the selection to the main window's delete command.
    Click(AtomPoint(atom));
    CCommandNotingFrame* main = new CCommandNotingFrame;
    ASSERT_TRUE(main->Create(nullptr, "Noting"));
    m_app->m_pMainWnd = main;
    view->SendMessage(WM_COMMAND, ID_EDIT_CLEAR);
    m_app->m_pMainWnd = m_frame;
    EXPECT_EQ(std::vector<UINT>{ID_DELETE_OBJECTS}, main->commands);
    main->DestroyWindow();
}

// Two atoms picked define the viewing axis, which the main frame sets; picked atoms and objects
// go to the open measure and object-information tools, whose cursors show over the picture.
TEST_F(MouseTest, PickingForTheViewingAxisAndTheTools)
{
    FrontAtom();
    CStructure& s = doc->m_structure;
    const std::vector<int> sodium = PickableAtoms(0);
    ASSERT_GE(sodium.size(), 3u);
    view->StartDefiningViewAxis();
    Click(AtomPoint(sodium[0]));
    EXPECT_TRUE(m_frame->received.empty());
    Click(AtomPoint(sodium[1]));
    ASSERT_EQ(1u, m_frame->received.size());
    EXPECT_EQ(WM_SETVIEWDIRECTION, m_frame->received[0].message);
    EXPECT_EQ(7u, m_frame->received[0].wParam);
    EXPECT_EQ(0, view->m_defineAxis);
    EXPECT_EQ(1, TakePosted(ID_REDRAW_PICTURE));

    // The measure tool for angles: three atoms give a value.
    resources::InstallMeasureTables();
    view->SendMessage(WM_COMMAND, ID_TOOL_MEASURE_ANGLES);
    ASSERT_EQ(2, view->m_measureKind);
    s.ClearSelection();
    SetCursor(nullptr);
    SendMouseMessage(view, WM_MOUSEMOVE, 0, CPoint(50, 50));
    EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(227)), GetCursor());
    const auto measured = [this] {
        int count = 0;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            count += msg.hwnd == view && msg.message == WM_COMMAND && msg.wParam == ID_ADD_MEASURED_VALUE;
        return count;
    };
    Click(AtomPoint(sodium[0]));
    Click(AtomPoint(sodium[1]));
    EXPECT_EQ(0, measured());
    Click(AtomPoint(sodium[2]));
    EXPECT_EQ(1, measured());
    EXPECT_EQ(3, s.selection.GetCount());

    // Ending the modes closes the tool; the object-information tool shows the object clicked alone.
    EXPECT_EQ(1, view->CancelModes());
    EXPECT_FALSE(IsWindow(view->m_measureTool.get()));
    view->SendMessage(WM_COMMAND, ID_TOOL_OBJECT_INFO);
    TakePosted(0);
    Click(AtomPoint(sodium[1]));
    ASSERT_EQ(1, s.selection.GetCount());
    EXPECT_EQ(sodium[1], s.selection.GetHead()->index);
    EXPECT_EQ(1, recorder.hints.back().hint);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(view, msg.hwnd);
    EXPECT_EQ(WPARAM(ID_SHOW_OBJECT_INFO), msg.wParam);
    Click(CPoint(3, 3));
    EXPECT_TRUE(s.selection.IsEmpty());
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WPARAM(ID_SHOW_OBJECT_INFO), msg.wParam) << "shown for nothing as well";
    SendMouseMessage(view, WM_MOUSEMOVE, 0, CPoint(50, 50));
    EXPECT_EQ(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(229)), GetCursor());
}

// A client rectangle becomes a box in Å about the rotation centre's projection, y upwards.
TEST_F(MouseTest, AClientRectangleBecomesABoxAboutTheRotationCentre)
{
    CDisplayData& d = doc->m_structure.displayData;
    view->m_scale[0] = view->m_scale[1] = 38.0f;
    d.enlargement = 0.5f;
    struct Case {
        float shift[2];
        CRect rect;
        float box[6];
    };
    // 19 units a Å; the centre of 320 x 240 at (160, 120), shifted by whole centimetres.
    const Case cases[] = {
        {{0, 0}, {120, 80, 200, 160}, {-40 / 19.0f, -40 / 19.0f, 0, 40 / 19.0f, 40 / 19.0f, 0}},
        {{1, -1}, {198, 82, 236, 120}, {0, -2, 0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        d.shift[0] = c.shift[0];
        d.shift[1] = c.shift[1];
        float box[6];
        view->ClientRectToPictureBox(c.rect, box);
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(c.box[i], box[i]) << c.shift[0] << " " << i;
    }
}

// Filling an area: the Auto-Builder is switched off first; the rectangle dragged goes to the
// document's range dialog and the mode ends.
TEST_F(MouseTest, FillingAnAreaHandsTheDraggedRectangleToTheDocument)
{
    resources::InstallEditingTables();
    HeadlessDialogs().Clear();
    CStructure& s = doc->m_structure;
    s.autoBuild.leading = 1;
    HeadlessPrompt().Answer({IDNO, IDYES});
    view->SendMessage(WM_COMMAND, ID_BUILD_FILL_AREA);
    EXPECT_EQ(0, view->m_fillArea);
    EXPECT_EQ(1, s.autoBuild.leading);
    view->SendMessage(WM_COMMAND, ID_BUILD_FILL_AREA);
    EXPECT_EQ(1, view->m_fillArea);
    EXPECT_EQ(0, s.autoBuild.leading);

    view->m_scale[0] = view->m_scale[1] = 38.0f;
    s.displayData.enlargement = 0.5f;
    s.displayData.shift[0] = s.displayData.shift[1] = 0.0f;
    s.build.fillAreaZ[0] = -3.0f;
    s.build.fillAreaZ[1] = 3.0f;
    CString xmin, ymax;
    HeadlessDialogs().Add(IDD_FILL_RANGE, [&](CDialog& dialog) {
        dialog.GetDlgItemText(IDC_RANGE_XMIN, xmin);
        dialog.GetDlgItemText(IDC_RANGE_XMIN + 4, ymax);
        ClickButton(dialog, IDOK);
    });
    const int before = s.atoms.CountVisibleAtoms();
    Press(CPoint(65, 25));
    MoveTo(CPoint(255, 215));
    Release(CPoint(255, 215));
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_DOUBLE_EQ(-5.0, std::stod(xmin.GetString()));
    EXPECT_DOUBLE_EQ(5.0, std::stod(ymax.GetString()));
    EXPECT_EQ(56, doc->LastUndoCode());
    EXPECT_GT(s.atoms.CountVisibleAtoms(), before);
    EXPECT_EQ(0, view->m_fillArea);
    HeadlessDialogs().Clear();
}

}  // namespace

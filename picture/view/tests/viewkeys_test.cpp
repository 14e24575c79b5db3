// The picture from the keyboard and in idle time: the stepping keys with their factors and undo
// steps, the arrows that move selected labels, Esc, the mode commands and Rock'n'Roll.
#include "viewfixture.h"

#include "platform/os/system.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>

using namespace viewtest;

namespace {

// The check mark and the availability an update handler gives its command.
class CheckMark : public CCmdUI {
public:
    explicit CheckMark(UINT id) { m_nID = id; }
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { check = nCheck; }
    int enabled = -1;
    int check = -1;
};

class KeysTest : public InputTest {
protected:
    void TearDown() override
    {
        HoldKey(VK_SHIFT, false);
        HoldKey(VK_CONTROL, false);
        InputTest::TearDown();
    }
    void KeyDown(WPARAM key, int repeat = 1) { view->SendMessage(WM_KEYDOWN, key, LPARAM(repeat)); }
    static std::vector<float> TurnedBy(const float* orientation, int axis, float angle)
    {
        CStructure reference;
        std::copy_n(orientation, 16, reference.displayData.orientation);
        float angles[3] = {};
        angles[axis] = angle;
        reference.RotateStructure(1 << axis, angles);
        return std::vector<float>(reference.displayData.orientation, reference.displayData.orientation + 16);
    }
};

struct KeyCase {
    WPARAM key;
    WPARAM held;  // 0, VK_SHIFT or VK_CONTROL
    int repeat;
    int undo;
    // What changes: 0..2 a turn about that screen axis, 3 the enlargement, 4 shift x, 5 shift y,
    // 6 the camera distance; and by how much (degrees, cm/Å, cm).
    int what;
    float change;
};

// With the default stepping speeds 1, 1, 1 degrees, 1, 1 cm, 0.05 cm/Å and 5 cm; Shift steps five
// times, Ctrl a fifth; from the enlargement 0.5, no shift and a camera distance of 30 cm.
TEST_F(KeysTest, TheSteppingKeysChangeThePictureByTheirSpeedsAndTakeTheirUndoSteps)
{
    const KeyCase cases[] = {
        {VK_PRIOR, 0, 1, 19, 2, -1.0f},
        {VK_NEXT, 0, 2, 19, 2, 2.0f},
        {VK_LEFT, 0, 1, 19, 1, 1.0f},
        {VK_RIGHT, VK_SHIFT, 1, 19, 1, -5.0f},
        {VK_UP, VK_CONTROL, 1, 19, 0, 0.2f},
        {VK_DOWN, 0, 3, 19, 0, -3.0f},
        {VK_END, 0, 1, 21, 3, 0.05f},
        {VK_HOME, 0, 2, 21, 3, -0.1f},
        {VK_HOME, VK_SHIFT, 2, 21, 3, -0.49f},
        {VK_END, VK_SHIFT, 20, 21, 3, 4.5f},
        {VK_NUMPAD8, 0, 1, 20, 5, 1.0f},
        {VK_NUMPAD2, VK_SHIFT, 1, 20, 5, -5.0f},
        {VK_NUMPAD6, VK_CONTROL, 1, 20, 4, 0.2f},
        {VK_NUMPAD4, 0, 2, 20, 4, -2.0f},
        {VK_ADD, VK_CONTROL, 1, 22, 6, 1.0f},
        {VK_ADD, 0, 1, 22, 6, 5.0f},
        {VK_SUBTRACT, 0, 1, 22, 6, -5.0f},
        {VK_SUBTRACT, VK_SHIFT, 1, 22, 6, -5.0f},
    };
    CStructure& s = doc->m_structure;
    CDisplayData& d = s.displayData;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " held " << c.held << " x" << c.repeat);
        d.enlargement = 0.5f;
        d.shift[0] = d.shift[1] = 0.0f;
        d.cameraDistance = 30.0f;
        const std::vector<float> turned = c.what < 3 ? TurnedBy(d.orientation, c.what, c.change) : std::vector<float>();
        const std::vector<float> orientation(d.orientation, d.orientation + 16);
        if (c.held)
            HoldKey(c.held, true);
        KeyDown(c.key, c.repeat);
        if (c.held)
            HoldKey(c.held, false);
        EXPECT_EQ(c.undo, doc->LastUndoCode());
        const float* expectedOrientation = c.what < 3 ? turned.data() : orientation.data();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(expectedOrientation[i], d.orientation[i], 1e-5f) << i;
        EXPECT_NEAR(c.what == 3 ? 0.5f + c.change : 0.5f, d.enlargement, 1e-5f);
        EXPECT_NEAR(c.what == 4 ? c.change : 0.0f, d.shift[0], 1e-5f);
        EXPECT_NEAR(c.what == 5 ? c.change : 0.0f, d.shift[1], 1e-5f);
        EXPECT_NEAR(c.what == 6 ? std::max(30.0f + c.change, 25.0f) : 30.0f, d.cameraDistance, 1e-5f);
        EXPECT_EQ(1, TakePosted(ID_REDRAW_PICTURE));
    }
    EXPECT_TRUE(doc->IsModified());
    EXPECT_STREQ("Current viewing distance is: 25.000 cm", m_statusBar.GetPaneText(0));

    // Any other key leaves the picture alone.
    const int steps = doc->GetUndoCount();
    KeyDown('A');
    EXPECT_EQ(steps, doc->GetUndoCount());
}

// End and Home through the keyboard as the user presses them, and Edit > Undo after them.
TEST_F(KeysTest, EndAndHomeChangeTheEnlargementAndUndoTakesItBack)
{
    CDisplayData& d = doc->m_structure.displayData;
    d.enlargement = 0.5f;
    view->SetFocus();
    PressKey(*view, VK_END);
    EXPECT_FLOAT_EQ(0.55f, d.enlargement);
    EXPECT_EQ(21, doc->LastUndoCode());
    EXPECT_STREQ("Current enlargement factor is: 0.5500 cm/\xc5", m_statusBar.GetPaneText(0));
    PressKey(*view, VK_HOME);
    PressKey(*view, VK_HOME);
    EXPECT_FLOAT_EQ(0.45f, d.enlargement);
    EXPECT_EQ(3, doc->GetUndoCount());
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_FLOAT_EQ(0.5f, d.enlargement);
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_FLOAT_EQ(0.5f, d.enlargement);
    EXPECT_EQ(0, doc->GetUndoCount());
    TakePosted(ID_REDRAW_PICTURE);
}

// With a label or text selected the arrows move it by pixels of the screen (96 per inch) and
// never turn the picture; the other keys do nothing then.
TEST_F(KeysTest, TheArrowsMoveASelectedBondLabelInsteadOfTurningThePicture)
{
    CStructure& s = doc->m_structure;
    s.bondLabels.labels.Add(CLabel());
    s.SelectObject(CObjectInfo(ObjectBondLabel, 0), 1);
    const std::vector<float> orientation(s.displayData.orientation, s.displayData.orientation + 16);
    const float pixel = 2.54f / 96.0f / s.displayData.enlargement;
    struct Case {
        WPARAM key;
        WPARAM held;
        float x, y;
    };
    for (const Case& c : {Case{VK_RIGHT, 0, pixel, 0}, Case{VK_UP, VK_SHIFT, pixel, 5 * pixel},
                          Case{VK_LEFT, 0, 0, 5 * pixel}, Case{VK_DOWN, 0, 0, 4 * pixel}}) {
        if (c.held)
            HoldKey(c.held, true);
        KeyDown(c.key);
        if (c.held)
            HoldKey(c.held, false);
        EXPECT_EQ(88, doc->LastUndoCode());
        EXPECT_NEAR(c.x, s.bondLabels.labels[0].offset[0], 1e-6f) << c.key;
        EXPECT_NEAR(c.y, s.bondLabels.labels[0].offset[1], 1e-6f) << c.key;
    }
    const int steps = doc->GetUndoCount();
    KeyDown(VK_END);
    EXPECT_EQ(steps, doc->GetUndoCount());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(orientation[size_t(i)], s.displayData.orientation[i]);
}

TEST_F(KeysTest, EscEndsTheModesElseEmptiesTheSelectionElseBeeps)
{
    CStructure& s = doc->m_structure;
    view->SetFocus();
    s.SelectObject(CObjectInfo(ObjectAtom, FirstRealAtom), 1);
    theConf.Tracking.LastMode = TrackingRotateZ;
    PressKey(*view, VK_ESCAPE);
    EXPECT_EQ(0, theConf.Tracking.LastMode);
    EXPECT_EQ(1, s.selection.GetCount()) << "a mode was ended: the selection stays";
    EXPECT_TRUE(HeadlessPrompt().Beeps().empty());

    view->m_insertBond = 1;
    PressKey(*view, VK_ESCAPE);
    EXPECT_EQ(0, view->m_insertBond);
    EXPECT_EQ(1, s.selection.GetCount());

    PressKey(*view, VK_ESCAPE);
    EXPECT_TRUE(s.selection.IsEmpty());
    ASSERT_FALSE(recorder.hints.empty());
    EXPECT_EQ(2, recorder.hints.back().hint);
    EXPECT_TRUE(HeadlessPrompt().Beeps().empty());

    PressKey(*view, VK_ESCAPE);
    EXPECT_EQ(1u, HeadlessPrompt().Beeps().size());

    // A rubber band under way is cancelled, and nothing else happens.
    recorder.hints.clear();
    Press(CPoint(10, 10));
    MoveTo(CPoint(60, 60));
    ASSERT_EQ(view, CWnd::GetCapture());
    PressKey(*view, VK_ESCAPE);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(1u, HeadlessPrompt().Beeps().size());
    Release(CPoint(60, 60));
    EXPECT_TRUE(recorder.hints.empty());

    // While the button is held in a tracking mode nothing ends.
    theConf.Tracking.LastMode = TrackingShift;
    Press(CPoint(10, 10));
    EXPECT_EQ(0, view->CancelModes());
    EXPECT_EQ(TrackingShift, theConf.Tracking.LastMode);
    Release(CPoint(10, 10));
    EXPECT_EQ(1, view->CancelModes());
    EXPECT_EQ(0, view->CancelModes());
}

TEST_F(KeysTest, TheModeCommandsSetTheTrackingModeAndCheckTheirOwn)
{
    struct Case {
        UINT command;
        int mode;
    };
    const Case cases[] = {{ID_TRACKING_ROTATE_XY, 1},   {ID_TRACKING_ROTATE_Z, 2}, {ID_TRACKING_SHIFT, 3},
                          {ID_TRACKING_ENLARGEMENT, 4}, {ID_TRACKING_DISTANCE, 5}, {ID_TRACKING_NONE, 0}};
    for (const Case& c : cases) {
        view->m_zoomRectangle = 1;
        view->m_insertBond = 1;
        view->SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(c.mode, theConf.Tracking.LastMode) << c.command;
        EXPECT_EQ(0, view->m_zoomRectangle + view->m_insertBond) << "the other modes end";
        for (const Case& other : cases) {
            CheckMark mark(other.command);
            ASSERT_TRUE(mark.DoUpdate(view, FALSE));
            EXPECT_EQ(other.command == c.command ? 1 : 0, mark.check) << c.command << " " << other.command;
        }
    }
}

// The special modes toggle and end one another and the tracking mode; a mode ends only when no
// button is held in a tracking mode, and the arrow cursor comes back.
TEST_F(KeysTest, TheSpecialModesToggleAndEndOneAnother)
{
    doc->m_structure.autoBuild.leading = 0;
    theConf.Display.AutoAdjust = 0;
    int CVistrelView::*const modes[] = {&CVistrelView::m_fillArea, &CVistrelView::m_zoomRectangle,
                                        &CVistrelView::m_insertBond};
    const UINT commands[] = {ID_BUILD_FILL_AREA, ID_VIEW_ZOOM, ID_BUILD_INSERT_BONDS};
    for (int i = 0; i < 3; ++i) {
        theConf.Tracking.LastMode = TrackingRotateZ;
        view->m_defineAxis = 1;
        view->SendMessage(WM_COMMAND, commands[i]);
        CheckMark on(commands[i]);
        on.DoUpdate(view, FALSE);
        EXPECT_EQ(1, on.check) << i;
        EXPECT_EQ(TrackingNone, theConf.Tracking.LastMode) << i;
        EXPECT_EQ(0, view->m_defineAxis) << i;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(i == j ? 1 : 0, view->*modes[j]) << i << " " << j;
        view->SendMessage(WM_COMMAND, commands[i]);
        EXPECT_EQ(0, view->*modes[i]) << "off again: " << i;
        CheckMark off(commands[i]);
        off.DoUpdate(view, FALSE);
        EXPECT_EQ(0, off.check) << i;
    }

    SetCursor(LoadCursor(nullptr, IDC_CROSS));
    EXPECT_EQ(0, view->CancelModes()) << "nothing on";
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), GetCursor());
    view->m_fillArea = 1;
    view->m_tracking = 1;
    EXPECT_EQ(0, view->CancelModes()) << "a button is held";
    EXPECT_EQ(1, view->m_fillArea);
    view->m_tracking = 0;
    EXPECT_EQ(1, view->CancelModes());
    EXPECT_EQ(0, view->m_fillArea);
}

// Filling an area needs sites, inserting bonds two visible atoms.
TEST_F(KeysTest, TheModeCommandsAreAvailableWhenTheyHaveSomethingToWorkOn)
{
    const auto enabled = [this](UINT command) {
        CheckMark state(command);
        state.DoUpdate(view, FALSE);
        return state.enabled;
    };
    EXPECT_EQ(1, enabled(ID_BUILD_FILL_AREA));
    EXPECT_EQ(1, enabled(ID_BUILD_INSERT_BONDS));
    CStructure& s = doc->m_structure;
    int visible = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        if (s.atoms.atoms[i].code.parmIndex >= 0 && !s.atoms.atoms[i].IsHidden() && ++visible > 1)
            s.atoms.atoms[i].flags |= AtomHidden;
    EXPECT_EQ(0, enabled(ID_BUILD_INSERT_BONDS)) << "one atom left";
    s.parms.sites.RemoveAll();
    EXPECT_EQ(0, enabled(ID_BUILD_FILL_AREA)) << "no sites";
}

// Rock'n'Roll about y at 1/32 degree per millisecond, rocking between -20 and 20 degrees, on a
// clock the test moves by 100 ms a step: 3.125 degrees a step.
TEST_F(KeysTest, TheAnimationRollsByTheElapsedTimeAndRocksWithinItsBorders)
{
    DWORD now = 5000;
    const TickSource previous = SetTickSource([&now] { return now; });
    CDisplayData& d = doc->m_structure.displayData;
    view->m_rollAxes = 2;
    view->m_rollSpeeds[1] = 0.03125f;
    view->m_rockingAxis = 2;
    view->m_rockingBorders[0] = -20.0f;
    view->m_rockingBorders[1] = 20.0f;
    EXPECT_EQ(0, view->StepRocknRoll()) << "off: nothing";
    view->SendMessage(WM_COMMAND, ID_VIEW_ROCKNROLL);
    ASSERT_EQ(1, view->m_animationOn);
    EXPECT_EQ(112, doc->LastUndoCode());
    CheckMark mark(ID_VIEW_ROCKNROLL);
    mark.DoUpdate(view, FALSE);
    EXPECT_EQ(1, mark.check);

    const std::vector<float> start(d.orientation, d.orientation + 16);
    float turned = 0;
    std::vector<float> angles;
    for (int step = 0; step < 30; ++step) {
        now += 100;
        EXPECT_EQ(0, view->StepRocknRoll());
        angles.push_back(view->m_rockingAngle);
        // Outside its borders each step turns back.
        if (step > 0 && angles[size_t(step) - 1] > 20.0f)
            EXPECT_FLOAT_EQ(angles[size_t(step) - 1] - 3.125f, angles[size_t(step)]) << step;
        EXPECT_LE(view->m_rockingAngle, 20.0f + 3.125f) << step;
        EXPECT_GE(view->m_rockingAngle, -20.0f) << step;
        turned = view->m_rockingAngle;
    }
    EXPECT_FLOAT_EQ(18.75f, angles[5]);
    EXPECT_FLOAT_EQ(21.875f, angles[6]);
    EXPECT_FLOAT_EQ(18.75f, angles[7]);
    EXPECT_FLOAT_EQ(21.875f, angles[28]);
    EXPECT_FLOAT_EQ(18.75f, angles[29]);
    // No step's redraw has run yet: one waits, which draws the last step's angle.
    EXPECT_EQ(1, TakePosted(ID_REDRAW_PICTURE));
    // The picture stands turned by the angle rocked.
    CStructure reference;
    std::copy(start.begin(), start.end(), reference.displayData.orientation);
    const float about[3] = {0.0f, turned, 0.0f};
    reference.RotateStructure(2, about);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(reference.displayData.orientation[i], d.orientation[i], 1e-4f) << i;

    // Time that does not pass turns nothing; switched off, the steps stop.
    view->StepRocknRoll();
    EXPECT_FLOAT_EQ(turned, view->m_rockingAngle);
    view->SendMessage(WM_COMMAND, ID_VIEW_ROCKNROLL);
    EXPECT_EQ(0, view->m_animationOn);
    now += 1000;
    view->StepRocknRoll();
    EXPECT_FLOAT_EQ(turned, view->m_rockingAngle);
    SetTickSource(previous);
    TakePosted(ID_REDRAW_PICTURE);
}

// A drawing broken off with Ctrl+Break stops the animation: the picture stays as it was left.
TEST_F(KeysTest, ABrokenDrawingStopsTheAnimation)
{
    view->SendMessage(WM_COMMAND, ID_VIEW_ROCKNROLL);
    ASSERT_EQ(1, view->m_animationOn);
    ASSERT_EQ(0, view->m_pictureIncomplete);
    DWORD now = 0;
    const TickSource previous = SetTickSource([&now] { return now += 1000; });
    CProgressService breaking;
    breaking.SetBreakKeyTest([] { return true; });
    SetCurrentProgress(&breaking);
    PaintView();
    SetCurrentProgress(nullptr);
    SetTickSource(previous);
    EXPECT_EQ(1, view->m_pictureIncomplete);
    EXPECT_EQ(0, view->m_animationOn);
}

}  // namespace

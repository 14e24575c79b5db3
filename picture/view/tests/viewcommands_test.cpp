// The structure view's commands that open the picture's dialogs, on rock salt.
#include "viewfixture.h"

#include "picture/dialogs/displayadjustdlg.h"
#include "picture/dialogs/displayhidedlg.h"
#include "picture/dialogs/griddialog.h"
#include "picture/dialogs/rocknrolldialog.h"
#include "picture/dialogs/viewdialog.h"

#include "platform/os/tests/manualclock.h"
#include "platform/ui/button.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/tests/headlessdialogs.h"
#include "platform/ui/userinput.h"

using namespace viewtest;

namespace {

// Runs the structure view's menu commands the way a user would, with the dialogs answered by
// scripts. A test first queues a script for a dialog template, then sends the command; the
// command's handler opens the dialog, the script fills it in and closes it, and the test then
// checks the view's options, the program-wide settings in theConf and, for the animation, the
// document's undo steps. The script has to be queued before the command is sent. Later dialogs in
// a test build on what earlier ones left behind, so the order of the blocks matters.
class ViewCommandTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // Drops what was prompted while the fixture opened its document, so a test starts with an
        // empty record.
        HeadlessPrompt().Clear();
    }
    CommandState StateOf(UINT command) const
    {
        // Both fields start at -1, so a 0 or 1 shows that an update handler really answered. With
        // FALSE, DoUpdate does not disable a command that has no handler; such a command would
        // stay at -1.
        CommandState state;
        state.m_nID = command;
        state.DoUpdate(view, FALSE);
        return state;
    }
    // SendMessage returns only after the handler has finished, dialog script included, so results
    // can be checked on the next line.
    void Send(UINT command) { view->SendMessage(WM_COMMAND, command); }
    // The commands posted to the main window so far, taken from the queue.
    std::vector<UINT> PostedCommands()
    {
        std::vector<UINT> posted;
        MSG msg;
        // Messages of other kinds are removed and lost as well, so a second call straight
        // afterwards returns an empty list.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND)
                posted.push_back(UINT(msg.wParam));
        return posted;
    }
};

TEST_F(ViewCommandTest, TheGridSettingsGoToTheViewAndTheSettings)
{
    // The command is disabled on a rendered picture, as the end of this test checks, so the
    // picture must be unrendered first.
    doc->m_structure.displayData.rendered = 0;
    HeadlessDialogs().Add(IDD_GRID, [](CDialog& d) {
        ClickButton(d, IDC_GRID_SHOW);
        ClickButton(d, IDC_GRID_CENTIMETERS);
        TypeText(d, IDC_GRID_STEP_CM, "0.75");
        ClickButton(d, IDC_GRID_WINDOW_CENTER);
        ClickButton(d, IDOK);
    });
    // Read before the command, because the script's click flips the check box from whatever state
    // it has.
    const int shown = view->m_options.gridShown;
    Send(ID_VIEW_GRID_SETTINGS);
    EXPECT_EQ(!shown, view->m_options.gridShown);
    EXPECT_EQ(1, view->m_options.gridUnit);
    EXPECT_FLOAT_EQ(0.75f, view->m_options.gridStepCm);
    EXPECT_EQ(1, view->m_options.gridOrigin);
    const auto& grid = theConf.Display.Grid;
    EXPECT_EQ(view->m_options.gridShown, grid.On);
    EXPECT_EQ(1, grid.Unit);
    EXPECT_EQ(1, grid.Origin);
    EXPECT_FLOAT_EQ(0.75f, grid.SpacingCm);
    // The script leaves the Ångström spacing alone, so it is compared with the view's value
    // instead of a fixed number.
    EXPECT_FLOAT_EQ(view->m_options.gridStepAngstrom, grid.SpacingAngstrom);

    // Cancelled, nothing changes; on a rendered picture the command is not available.
    HeadlessDialogs().Add(IDD_GRID, [](CDialog& d) {
        // Had this choice been taken over, the unit would no longer be 1.
        ClickButton(d, IDC_GRID_ANGSTROEM);
        ClickButton(d, IDCANCEL);
    });
    Send(ID_VIEW_GRID_SETTINGS);
    EXPECT_EQ(1, view->m_options.gridUnit);
    EXPECT_EQ(1, StateOf(ID_VIEW_GRID_SETTINGS).enabled);
    doc->m_structure.displayData.rendered = 1;
    EXPECT_EQ(0, StateOf(ID_VIEW_GRID_SETTINGS).enabled);
}

TEST_F(ViewCommandTest, TheHideSwitchesRedrawThePictureAndDisplayAllShowsEverything)
{
    HeadlessDialogs().Add(IDD_DISPLAY_HIDE, [](CDialog& d) {
        ClickButton(d, IDC_HIDE_BONDS);
        ClickButton(d, IDC_HIDE_ATOM_LABELS);
        ClickButton(d, IDOK);
    });
    view->m_pictureDirty = 0;
    Send(ID_VIEW_HIDE);
    EXPECT_EQ(1, view->m_options.hideBonds);
    EXPECT_EQ(1, view->m_options.hideAtomLabels);
    EXPECT_EQ(1, view->m_options.hideUserTexts) << "as the fixture hid them";
    EXPECT_EQ(0, view->m_options.hideAtoms);
    EXPECT_EQ(0, view->m_pictureDirty) << "drawn again at once";
    view->ReleaseDC(Paint());
    EXPECT_FALSE(view->m_iconRects[3].IsRectEmpty()) << "the hidden objects' icon";

    HeadlessDialogs().Add(IDD_DISPLAY_HIDE, [](CDialog& d) {
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_HIDE_BONDS));
        // No OK is clicked: the button alone has to bring everything back.
        ClickButton(d, IDC_HIDE_DISPLAY_ALL);
    });
    Send(ID_VIEW_HIDE);
    const PictureOptions& o = view->m_options;
    // Covers the two switches set by the first dialog and the user texts hidden by the fixture;
    // the sum is 0 only when none of these flags is left at 1.
    EXPECT_EQ(0, o.hideAtoms + o.hideBonds + o.hideCellEdges + o.hidePolyhedra + o.hidePolyhedronFrontFaces +
                     o.hideAtomLabels + o.hideBondLabels + o.hideUserTexts);
}

TEST_F(ViewCommandTest, TheAdjustSettingsAreTheProgramsAndAdjustFollows)
{
    // Two different values, so that swapped horizontal and vertical fields would show.
    theConf.Display.AdjustBorder[0] = 1.5f;
    theConf.Display.AdjustBorder[1] = 0.5f;
    HeadlessDialogs().Add(IDD_DISPLAY_ADJUST, [](CDialog& d) {
        EXPECT_STREQ("1.5", TextOf(d, IDC_ADJUST_HORIZONTAL));
        EXPECT_STREQ("0.5", TextOf(d, IDC_ADJUST_VERTICAL));
        TypeText(d, IDC_ADJUST_VERTICAL, "-2");
        ClickButton(d, IDC_ADJUST_AUTOMATIC);
        ClickButton(d, IDOK);
    });
    // The result is ignored on purpose: this empties the queue, so that the later comparison sees
    // just the one command posted by OK.
    PostedCommands();
    Send(ID_VIEW_ADJUST_SETTINGS);
    EXPECT_FLOAT_EQ(1.5f, theConf.Display.AdjustBorder[0]);
    EXPECT_FLOAT_EQ(-2.0f, theConf.Display.AdjustBorder[1]);
    EXPECT_EQ(1, theConf.Display.AutoAdjust);
    EXPECT_EQ(std::vector<UINT>{ID_VIEW_ADJUST}, PostedCommands());

    HeadlessDialogs().Add(IDD_DISPLAY_ADJUST, [](CDialog& d) { ClickButton(d, IDCANCEL); });
    Send(ID_VIEW_ADJUST_SETTINGS);
    EXPECT_TRUE(PostedCommands().empty());
}

// The speeds are shown per second and kept per millisecond; the axes that turn are those with
// a speed; OK starts the animation with its undo step.
TEST_F(ViewCommandTest, TheRockAndRollSettingsStartTheAnimation)
{
    // Time moves only through Advance, which makes the exact comparison with GetTickCount below
    // possible.
    ManualClock clock;
    // 0.02 per millisecond times 1000 is the 20 the dialog shows for Y.
    view->m_rollSpeeds[1] = 0.02f;
    HeadlessDialogs().Add(IDD_ROCKNROLL, [](CDialog& d) {
        EXPECT_STREQ("0", TextOf(d, IDC_ROCKNROLL_SPEED_X));
        EXPECT_STREQ("20", TextOf(d, IDC_ROCKNROLL_SPEED_Y));
        TypeText(d, IDC_ROCKNROLL_SPEED_X, "30");
        TypeText(d, IDC_ROCKNROLL_SPEED_Y, "0");
        TypeText(d, IDC_ROCKNROLL_SPEED_Z, "-5");
        ClickButton(d, IDC_ROCKNROLL_ROCK_Y);
        TypeText(d, IDC_ROCKNROLL_LOWER, "-20");
        TypeText(d, IDC_ROCKNROLL_UPPER, "20");
        ClickButton(d, IDOK);
    });
    // Moves the time away from its starting value, so the last step time matches only if the
    // command sets it.
    clock.Advance(1234);
    const int steps = doc->GetUndoCount();
    Send(ID_VIEW_ROCKNROLL_SETTINGS);
    EXPECT_FLOAT_EQ(0.03f, view->m_rollSpeeds[0]);
    EXPECT_FLOAT_EQ(0.0f, view->m_rollSpeeds[1]);
    EXPECT_FLOAT_EQ(-0.005f, view->m_rollSpeeds[2]);
    // X contributes 1 and Z contributes 4; Y, typed as 0, leaves out its 2. A negative speed
    // counts as turning.
    EXPECT_EQ(5, view->m_rollAxes);
    EXPECT_EQ(2, view->m_rockingAxis);
    EXPECT_FLOAT_EQ(-20.0f, view->m_rockingBorders[0]);
    EXPECT_FLOAT_EQ(20.0f, view->m_rockingBorders[1]);
    const auto& settings = theConf.RocknRoll;
    EXPECT_FLOAT_EQ(0.03f, settings.RollingDeltas[0]);
    EXPECT_FLOAT_EQ(-0.005f, settings.RollingDeltas[2]);
    EXPECT_EQ(5, settings.RollingAxes);
    EXPECT_EQ(2, settings.RockingAxis);
    EXPECT_FLOAT_EQ(20.0f, settings.RockingAngles[1]);
    EXPECT_EQ(1, view->m_animationOn);
    EXPECT_EQ(steps + 1, doc->GetUndoCount());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(GetTickCount(), view->m_lastStepTime);
    EXPECT_EQ(0, StateOf(ID_VIEW_ROCKNROLL_SETTINGS).enabled) << "not while it runs";
    EXPECT_EQ(1, StateOf(ID_VIEW_ROCKNROLL).checked);

    // The toggle stops it and starts it again with another undo step; all speeds 0 turn nothing.
    Send(ID_VIEW_ROCKNROLL);
    EXPECT_EQ(0, view->m_animationOn);
    EXPECT_EQ(0, StateOf(ID_VIEW_ROCKNROLL).checked);
    HeadlessDialogs().Add(IDD_ROCKNROLL, [](CDialog& d) {
        // Relies on the ids of the X, Y and Z fields being consecutive.
        for (int id = IDC_ROCKNROLL_SPEED_X; id <= int(IDC_ROCKNROLL_SPEED_Z); ++id)
            TypeText(d, id, "0");
        ClickButton(d, IDOK);
    });
    // Works only because the animation was stopped above; while it runs this command is disabled.
    Send(ID_VIEW_ROCKNROLL_SETTINGS);
    EXPECT_EQ(0, view->m_rollAxes);
    EXPECT_EQ(steps + 2, doc->GetUndoCount());
    Send(ID_VIEW_ROCKNROLL);
    Send(ID_VIEW_ROCKNROLL);
    // One step for each of the two OKs and one for the start among the two toggles; stopping adds
    // none.
    EXPECT_EQ(steps + 3, doc->GetUndoCount());
}

// The viewing-direction dialog opens on what it kept and the standard-view switch of the
// settings; its Define axis button starts the axis mode.
TEST_F(ViewCommandTest, TheViewDialogKeepsItsValuesAndDefinesTheAxis)
{
    HeadlessDialogs().Add(IDD_VIEW, [](CDialog& d) {
        TypeText(d, IDC_VIEW_U, "2");
        TypeText(d, IDC_VIEW_L, "3");
        // A click flips a check box, so it is clicked only when not yet checked; the result does
        // not depend on the opening state.
        for (const int check : {IDC_VIEW_OPPOSITE, IDC_VIEW_SAVE_STANDARD})
            if (d.IsDlgButtonChecked(check) != BST_CHECKED)
                ClickButton(d, check);
        ClickButton(d, IDOK);
    });
    Send(ID_VIEW_DIRECTION);
    EXPECT_EQ(1, theConf.Display.View[0]);
    EXPECT_EQ(0, view->m_defineAxis);

    // A value other than 0, so that the check after the dialog proves the axis mode resets it.
    theConf.Tracking.LastMode = 3;
    HeadlessDialogs().Add(IDD_VIEW, [](CDialog& d) {
        EXPECT_STREQ("2", TextOf(d, IDC_VIEW_U));
        EXPECT_STREQ("3", TextOf(d, IDC_VIEW_L));
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_VIEW_OPPOSITE));
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_VIEW_SAVE_STANDARD));
        // Leaving through Define axis keeps typed values just as OK does: the next opening shows
        // this 7.
        TypeText(d, IDC_VIEW_U, "7");
        ClickButton(d, IDC_VIEW_DEFINE_AXIS);
    });
    Send(ID_VIEW_DIRECTION);
    EXPECT_EQ(1, view->m_defineAxis);
    EXPECT_EQ(0, theConf.Tracking.LastMode);

    // Escape keeps nothing of what was typed.
    HeadlessDialogs().Add(IDD_VIEW, [](CDialog& d) {
        EXPECT_STREQ("7", TextOf(d, IDC_VIEW_U));
        TypeText(d, IDC_VIEW_U, "9");
        // This click would switch the standard view off; View[0] staying 1 shows that Escape
        // discards it.
        ClickButton(d, IDC_VIEW_SAVE_STANDARD);
        PressKey(d, VK_ESCAPE);
    });
    Send(ID_VIEW_DIRECTION);
    EXPECT_EQ(1, theConf.Display.View[0]);
    // Opened once more only to read the field: 7 from the Define axis run, not the 9 typed before
    // Escape.
    HeadlessDialogs().Add(IDD_VIEW, [](CDialog& d) { EXPECT_STREQ("7", TextOf(d, IDC_VIEW_U)); });
    Send(ID_VIEW_DIRECTION);
}

}  // namespace

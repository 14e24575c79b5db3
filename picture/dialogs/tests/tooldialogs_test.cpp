// The grid, rotate, shift, Rock'n'Roll and orientation dialogs, played by the user.
#include "picture/dialogs/griddialog.h"
#include "picture/dialogs/orientationdialog.h"
#include "picture/dialogs/rocknrolldialog.h"
#include "picture/dialogs/rotatedialog.h"
#include "picture/dialogs/shiftdialog.h"
#include "picturedialogfixture.h"

#include "model/base/matrix.h"
#include "model/structure.h"
#include "platform/ui/button.h"
#include "platform/ui/userinput.h"

#include <cmath>

namespace {

using picturedialogtest::PictureDialogTest;

using ToolDialogTest = PictureDialogTest;

// Runs each tool dialog as its opener would: values go in through members or a Set method, a
// queued script plays the user inside DoModal, and the result is read from the same object
// afterwards. The Apply buttons add a second path, a message straight to the main window, whose
// frame copies the numbers for the test to compare. Rules shared by several dialogs are written
// once as parameterised tests with a table of cases. The orientation dialog is also tested without
// a window, by setting and applying its angles directly.
TEST_F(ToolDialogTest, TheGridDialogShowsTheOptionsGridAndTakesTheUsersChoice)
{
    PictureOptions options;
    // Gives the options this test doesn't name a defined value before the grid's own are set.
    InitPictureOptions(&options);
    options.gridShown = 1;
    options.gridUnit = 1;
    options.gridStepAngstrom = 2.5f;
    options.gridStepCm = 0.5f;
    options.gridOrigin = 2;
    options.hideBonds = 1;
    CGridDialog dialog;
    dialog.SetGrid(options);
    HeadlessDialogs().Add(IDD_GRID, [](CDialog& d) {
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_GRID_SHOW));
        // The stored unit is the button's position in its group counted from 0, so 1 means
        // centimetres. The origin works the same way: 2 is the view origin and 1 the window
        // centre. GetCheckedRadioButton searches a range of IDs, so each group's IDs must stay
        // consecutive.
        EXPECT_EQ(int(IDC_GRID_CENTIMETERS), d.GetCheckedRadioButton(IDC_GRID_ANGSTROEM, IDC_GRID_CENTIMETERS));
        EXPECT_STREQ("2.5", TextOf(d, IDC_GRID_STEP_ANGSTROEM));
        EXPECT_STREQ("0.5", TextOf(d, IDC_GRID_STEP_CM));
        EXPECT_EQ(int(IDC_GRID_VIEW_ORIGIN), d.GetCheckedRadioButton(IDC_GRID_LEFT_BOTTOM, IDC_GRID_VIEW_ORIGIN));
        ClickButton(d, IDC_GRID_SHOW);
        ClickButton(d, IDC_GRID_ANGSTROEM);
        // The two steps typed are limits of their ranges, 0.1 as the lowest in Angstroem and 50 as
        // the highest in centimetres; both limits are allowed.
        TypeText(d, IDC_GRID_STEP_ANGSTROEM, "0.1");
        TypeText(d, IDC_GRID_STEP_CM, "50");
        ClickButton(d, IDC_GRID_WINDOW_CENTER);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // Written into the options that were passed in, so that fields outside the grid can be seen to
    // survive.
    dialog.GetGrid(options);
    EXPECT_EQ(0, options.gridShown);
    EXPECT_EQ(0, options.gridUnit);
    EXPECT_FLOAT_EQ(0.1f, options.gridStepAngstrom);
    EXPECT_FLOAT_EQ(50.0f, options.gridStepCm);
    EXPECT_EQ(1, options.gridOrigin);
    EXPECT_EQ(1, options.hideBonds) << "the hide switches are not the grid's";
}

// A field refused leaves the dialog open with the framework's message; the same dialog then
// ends with a value in range.
struct RefusedField {
    // The template's ID, which selects both the dialog to create and the script's target.
    UINT dialog;
    int field;
    const char* refused;
    // The complete text of the one message expected.
    const char* message;
    const char* accepted;
};

// Each case is a test of its own with a fresh SetUp, so its message list starts empty.
class RefusedFieldTest : public PictureDialogTest, public ::testing::WithParamInterface<RefusedField> {};

TEST_P(RefusedFieldTest, TheDialogStaysOpenUntilTheFieldIsRight)
{
    const RefusedField& c = GetParam();
    std::unique_ptr<CDialog> dialog;
    // An ID other than these two falls through to the rotate dialog, so cases for a further dialog
    // need a branch here.
    if (c.dialog == IDD_GRID)
        dialog = std::make_unique<CGridDialog>();
    else if (c.dialog == IDD_ROCKNROLL)
        dialog = std::make_unique<CRocknRollDialog>();
    else
        dialog = std::make_unique<CRotateDialog>();
    HeadlessDialogs().Add(c.dialog, [&](CDialog& d) {
        TypeText(d, c.field, c.refused);
        ClickButton(d, IDOK);
        EXPECT_TRUE(d.IsRunningModal());
        // The focus returns to the refused field, where the user can correct it.
        EXPECT_EQ(d.GetDlgItem(c.field), CWnd::GetFocus());
        TypeText(d, c.field, c.accepted);
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(IDOK, dialog->DoModal());
    // Comparing the whole list shows that typing the refused value and pressing OK report it once
    // between them, and that the accepted value adds no message.
    EXPECT_EQ(std::vector<CString>{c.message}, MessageTexts());
}

// The range cases pair a value outside a limit with the limit itself, for example 0.09 with 0.1,
// so the limits count as valid. Text that is no number gets a message without a range. The rotate
// angle has no range at all: -725.5, more than two full turns, is accepted.
INSTANTIATE_TEST_SUITE_P(
    PictureToolDialogs, RefusedFieldTest,
    ::testing::Values(
        RefusedField{IDD_GRID, IDC_GRID_STEP_ANGSTROEM, "0.09", "Enter a number between 0.1 and 50.", "0.1"},
        RefusedField{IDD_GRID, IDC_GRID_STEP_CM, "0.19", "Enter a number between 0.2 and 50.", "0.2"},
        RefusedField{IDD_GRID, IDC_GRID_STEP_CM, "50.5", "Enter a number between 0.2 and 50.", "50"},
        RefusedField{IDD_GRID, IDC_GRID_STEP_ANGSTROEM, "fine", "Enter a number.", "1"},
        RefusedField{IDD_ROCKNROLL, IDC_ROCKNROLL_LOWER, "-361", "Enter a number between -360 and 360.", "-360"},
        RefusedField{IDD_ROCKNROLL, IDC_ROCKNROLL_UPPER, "400", "Enter a number between -360 and 360.", "360"},
        RefusedField{IDD_ROTATE, IDC_ROTATE_Z, "ninety", "Enter a number.", "-725.5"}));

// Apply sends the values to the main window at once and notes that it did; OK alone sends
// nothing, a refused value nothing either.
struct ApplyCase {
    UINT dialog;
    // Runs in step with the typed texts and the expected values: entry i of each belongs to the
    // same field, so all three need the same length.
    std::vector<int> fields;
    std::vector<const char*> typed;
    UINT message;
    // Expected both in the message and in the dialog after OK; its length also says how many
    // floats are read from the dialog's array.
    std::vector<float> values;
};

class ApplyTest : public PictureDialogTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyTest, ApplySendsTheValuesAndOkLeavesThemToTheOpener)
{
    const ApplyCase& c = GetParam();
    CRotateDialog rotate;
    CShiftDialog shift;
    // The cast gives both branches of the conditional a common type; the two dialog classes have
    // none that the compiler would find by itself.
    CDialog& dialog = c.dialog == IDD_ROTATE ? static_cast<CDialog&>(rotate) : shift;
    const int applyId = int(c.dialog == IDD_ROTATE ? IDC_ROTATE_APPLY : IDC_SHIFT_APPLY);
    HeadlessDialogs().Add(c.dialog, [&](CDialog& d) {
        for (const int field : c.fields)
            EXPECT_STREQ("0", TextOf(d, field)) << "nothing kept yet";
        // One field that is no number is enough to stop Apply, although the others hold a valid 0.
        TypeText(d, c.fields[0], "x");
        ClickButton(d, applyId);
        EXPECT_TRUE(m_frame->sent.empty()) << "a refused value sends nothing";
        for (size_t i = 0; i < c.fields.size(); ++i)
            TypeText(d, c.fields[i], c.typed[i]);
        ClickButton(d, applyId);
        // Checked while the dialog is still open, so the message must come from Apply and not from
        // OK.
        ASSERT_EQ(1u, m_frame->sent.size());
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    ASSERT_EQ(1u, m_frame->sent.size()) << "OK sends nothing";
    EXPECT_EQ(c.message, m_frame->sent[0].message);
    EXPECT_EQ(0u, m_frame->sent[0].wParam);
    // Exact comparison works because each number used, such as -12.5 or 1.5, has an exact float
    // form. The 400 also shows that angles aren't reduced to a single turn.
    EXPECT_EQ(c.values, m_frame->sent[0].values);
    const float* kept = c.dialog == IDD_ROTATE ? rotate.m_angles : shift.m_shift;
    EXPECT_EQ(c.values, std::vector<float>(kept, kept + c.values.size()));
    // OK doesn't clear the note, so the opener can still tell that these values were sent already.
    EXPECT_EQ(1, c.dialog == IDD_ROTATE ? rotate.m_applied : shift.m_applied);
}

INSTANTIATE_TEST_SUITE_P(PictureToolDialogs, ApplyTest,
                         ::testing::Values(ApplyCase{IDD_ROTATE,
                                                     {IDC_ROTATE_X, IDC_ROTATE_Y, IDC_ROTATE_Z},
                                                     {"90", "-12.5", "400"},
                                                     WM_ROTATESTRUCTURE,
                                                     {90.0f, -12.5f, 400.0f}},
                                           ApplyCase{IDD_SHIFT,
                                                     {IDC_SHIFT_HORIZONTAL, IDC_SHIFT_VERTICAL},
                                                     {"1.5", "-2"},
                                                     WM_SHIFTSTRUCTURE,
                                                     {1.5f, -2.0f}}));

// With Cancel the note is what separates a dialog that has already changed the picture from one
// that hasn't.
TEST_F(ToolDialogTest, CancelWithoutApplyNotesNothingApplied)
{
    CRotateDialog dialog;
    HeadlessDialogs().Add(IDD_ROTATE, [](CDialog& d) {
        TypeText(d, IDC_ROTATE_X, "30");
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(0, dialog.m_applied);
    EXPECT_TRUE(m_frame->sent.empty());
}

// The axes form a mask with 1 for x, 2 for y and 4 for z, so speeds of -3, 0 and 2 give 1 + 4 = 5.
// The sign plays no part, and even 0.001 counts as a speed.
TEST_F(ToolDialogTest, TheRockAndRollAxesAreTheSpeedsThatAreNotZero)
{
    const struct {
        const char* speeds[3];
        int axes;
    } cases[] = {
        {{"0", "0", "0"}, 0},     {{"10", "0", "0"}, 1}, {{"0", "-5", "0"}, 2},
        {{"0", "0", "0.001"}, 4}, {{"1", "1", "1"}, 7},  {{"-3", "0", "2"}, 5},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, so that no speed or axis is carried over from the one
        // before.
        CRocknRollDialog dialog;
        // The rocking axis counts from 0 for no rocking, so 2 is y and the click on z below has to
        // give 3.
        dialog.m_rockingAxis = 2;
        dialog.m_borders[0] = -20;
        dialog.m_borders[1] = 20;
        HeadlessDialogs().Add(IDD_ROCKNROLL, [&](CDialog& d) {
            EXPECT_EQ(int(IDC_ROCKNROLL_ROCK_Y),
                      d.GetCheckedRadioButton(IDC_ROCKNROLL_NO_ROCKING, IDC_ROCKNROLL_ROCK_Z));
            EXPECT_STREQ("-20", TextOf(d, IDC_ROCKNROLL_LOWER));
            // Relies on the IDs of the three speed fields being consecutive.
            for (int i = 0; i < 3; ++i)
                TypeText(d, int(IDC_ROCKNROLL_SPEED_X) + i, c.speeds[i]);
            ClickButton(d, IDC_ROCKNROLL_ROCK_Z);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(c.axes, dialog.RollingAxes()) << c.speeds[0] << " " << c.speeds[1] << " " << c.speeds[2];
        EXPECT_EQ(3, dialog.m_rockingAxis);
    }
}

// An unrotated picture shows no angles and its shift with the vertical one pointing upwards;
// Reset clears every field and leaves the dialog open.
TEST_F(ToolDialogTest, TheOrientationDialogShowsTheShiftUpwardsAndResets)
{
    CStructure s;
    // A reference into the structure, so what ApplyOrientation writes is visible through it below.
    CDisplayData& display = s.displayData;
    MatSetIdentity(display.orientation);
    display.shift[0] = 1.25f;
    display.shift[1] = 2.5f;
    COrientationDialog dialog;
    dialog.SetOrientation(display);
    HeadlessDialogs().Add(IDD_ORIENTATION, [](CDialog& d) {
        for (int id = IDC_ORIENTATION_X_ANGLE; id <= int(IDC_ORIENTATION_Z_ANGLE); ++id)
            EXPECT_STREQ("0", TextOf(d, id));
        EXPECT_STREQ("1.25", TextOf(d, IDC_ORIENTATION_CENTER_X));
        EXPECT_STREQ("-2.5", TextOf(d, IDC_ORIENTATION_CENTER_Y));
        // Gives Reset an angle to clear besides the two shifts already shown.
        TypeText(d, IDC_ORIENTATION_Y_ANGLE, "40");
        ClickButton(d, IDC_ORIENTATION_RESET);
        EXPECT_TRUE(d.IsRunningModal());
        for (int id = IDC_ORIENTATION_X_ANGLE; id <= int(IDC_ORIENTATION_CENTER_Y); ++id)
            EXPECT_STREQ("0", TextOf(d, id)) << id;
        TypeText(d, IDC_ORIENTATION_CENTER_Y, "1");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    dialog.ApplyOrientation(s);
    // Reset cleared the 1.25 and OK took that over; the 1 typed for Y is stored with its sign
    // turned, as -1.
    EXPECT_FLOAT_EQ(0.0f, display.shift[0]);
    EXPECT_FLOAT_EQ(-1.0f, display.shift[1]) << "a positive Y moves the centre up";

    // No shift shows as 0, never as -0.
    display.shift[1] = 0;
    // Showing the shift upwards turns its sign, and a float 0 with its sign turned is -0, which
    // would print with the minus.
    COrientationDialog again;
    again.SetOrientation(display);
    // The script presses no button; the dialog then ends as cancelled.
    HeadlessDialogs().Add(IDD_ORIENTATION, [](CDialog& d) { EXPECT_STREQ("0", TextOf(d, IDC_ORIENTATION_CENTER_Y)); });
    EXPECT_EQ(IDCANCEL, again.DoModal());
}

// The angles are absolute: whatever the picture's orientation, applying the angles it shows
// gives it back, and applying other angles gives the unrotated picture turned by them.
TEST_F(ToolDialogTest, TheOrientationAnglesAreAbsolute)
{
    CStructure turned, reference;
    MatSetIdentity(turned.displayData.orientation);
    MatSetIdentity(reference.displayData.orientation);
    const float first[3] = {20.0f, -35.0f, 50.0f};
    // The first argument is a mask of the axes to turn about, 1 + 2 + 4 = 7 for all three.
    turned.RotateStructure(7, first);
    // Kept aside because ApplyOrientation overwrites the matrix it will be compared with.
    float kept[16];
    std::copy_n(turned.displayData.orientation, 16, kept);

    COrientationDialog dialog;
    dialog.SetOrientation(turned.displayData);
    dialog.ApplyOrientation(turned);
    // Compares matrices and not angles, since different angles can describe the same orientation;
    // the tolerance allows for float rounding in the conversion to angles and back.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(kept[i], turned.displayData.orientation[i], 1e-5f) << i;

    const float second[3] = {-10.0f, 5.0f, 120.0f};
    std::copy_n(second, 3, dialog.m_angles);
    // The structure still has the first orientation here. Angles added to it would give both turns
    // together and miss the reference, which starts unrotated.
    dialog.ApplyOrientation(turned);
    reference.RotateStructure(7, second);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(reference.displayData.orientation[i], turned.displayData.orientation[i], 1e-5f) << i;
}

}  // namespace

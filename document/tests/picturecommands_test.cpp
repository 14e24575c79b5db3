// The picture's commands on a document: their dialogs, undo steps, the defaults they write and the
// state of their buttons.
#include "recordedcmdui.h"
#include "rocksaltdocument.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "picture/dialogs/coordsystemdlg.h"
#include "picture/dialogs/displayrotcenterdlg.h"
#include "picture/dialogs/legenddlg.h"
#include "picture/dialogs/orientationdialog.h"
#include "picture/dialogs/rotatedialog.h"
#include "picture/dialogs/shiftdialog.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/userinput.h"
#include "resources/resourceareas.h"

#include <cmath>

using namespace documenttest;

namespace {

// Runs the picture commands on the rock salt document of the base class. The dialog scripts are
// global, so they are cleared before and after a test; a script left over could answer a dialog of
// the next one.
class PictureCommandTest : public RockSaltDocumentTest {
protected:
    void SetUp() override
    {
        RockSaltDocumentTest::SetUp();
        resources::InstallPictureTables();
        HeadlessDialogs().Clear();
    }
    void TearDown() override
    {
        HeadlessDialogs().Clear();
        RockSaltDocumentTest::TearDown();
    }
    // Goes through the Undo command as a user would, not straight to the document, so the
    // command's own route is exercised too.
    void Undo() { Command(ID_EDIT_UNDO); }
    CStructure& S() { return m_doc->m_structure; }
};

TEST_F(PictureCommandTest, ModelsTakeAStepUnlessChosenAlready)
{
    // Written straight into the structure, so it takes no undo step and does not mark the document
    // modified; the checks after the first command rely on both.
    S().displayData.model = 2;
    const int steps = m_doc->GetUndoCount();
    Command(ID_PICTURE_BALL_AND_STICK);
    EXPECT_EQ(steps, m_doc->GetUndoCount());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(1, Update(ID_PICTURE_BALL_AND_STICK).checked);
    EXPECT_EQ(0, Update(ID_PICTURE_WIRE_MODEL).checked);

    Command(ID_PICTURE_WIRE_MODEL);
    // The chosen model goes to two places, the structure and the default in the settings.
    EXPECT_EQ(1, S().displayData.model);
    EXPECT_EQ(1, theConf.Display.Model);
    EXPECT_EQ(1, m_doc->LastUndoCode());
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(1, Update(ID_PICTURE_WIRE_MODEL).checked);
    // Ellipsoids only in the ball-and-stick model.
    EXPECT_FALSE(Update(ID_PICTURE_ELLIPSOIDS).enabled);

    Command(ID_PICTURE_SPACE_FILLING);
    EXPECT_EQ(3, m_doc->LastUndoCode());
    // Two steps lie above the starting model, wire and then space filling, so two undos lead back
    // to 2, and with ball and stick restored the ellipsoids button is enabled again.
    Undo();
    Undo();
    EXPECT_EQ(2, S().displayData.model);
    EXPECT_TRUE(Update(ID_PICTURE_ELLIPSOIDS).enabled);
}

TEST_F(PictureCommandTest, SwitchesTurnOverWithTheirStepAndDefault)
{
    struct Case {
        UINT id;
        // A pointer to the member, not its value, so that the loop can read the field afresh from
        // the structure after the command and again after Undo.
        BYTE CDisplayData::*value;
        BYTE* setting;
        int undoCode;
    };
    const Case cases[] = {
        {ID_PICTURE_PERSPECTIVE, &CDisplayData::centralProjection, &theConf.Perspective, 4},
        {ID_PICTURE_DEPTH_CUEING, &CDisplayData::depthCueing, &theConf.Display.DepthCueing.On, 5},
        {ID_PICTURE_LIGHTING, &CDisplayData::lighting, &theConf.Display.Lighting.On, 6},
        {ID_PICTURE_STEREO, &CDisplayData::stereo, &theConf.Display.Stereo.On, 7},
        {ID_PICTURE_AXES, &CDisplayData::axesShown, &theConf.Display.ShowAxes, 8},
        {ID_PICTURE_ELLIPSOIDS, &CDisplayData::ellipsoidsShown, &theConf.Display.Ellipsoids.On, 9},
        {ID_PICTURE_RENDERING, &CDisplayData::rendered, &theConf.Display.Rendering, 10},
    };
    for (const Case& c : cases) {
        // The start may be on or off, so the expected value is the opposite of what is found here,
        // not a fixed one.
        const BYTE before = S().displayData.*c.value;
        Command(c.id);
        EXPECT_EQ(before ? 0 : 1, S().displayData.*c.value) << c.id;
        EXPECT_EQ(S().displayData.*c.value, *c.setting) << c.id;
        EXPECT_EQ(c.undoCode, m_doc->LastUndoCode()) << c.id;
        EXPECT_EQ(before ? 0 : 1, Update(c.id).checked) << c.id;
        // Puts the structure back before the next switch, so that one is tried with the others at
        // their starting values. What Undo does to the setting is not checked.
        Undo();
        EXPECT_EQ(before, S().displayData.*c.value) << c.id;
    }
}

TEST_F(PictureCommandTest, RotateAndShiftOfferTheirLastValuesAfterApplyAndCancel)
{
    // Kept to show at the end that turning and shifting leave the centre of rotation where it was.
    const float centre[3] = {S().displayData.rotationCentre[0], S().displayData.rotationCentre[1],
                             S().displayData.rotationCentre[2]};
    // The script has to be queued before the command: the dialog is modal, so the command returns
    // only after it has closed.
    HeadlessDialogs().Add(IDD_ROTATE, [](CDialog& d) {
        TypeText(d, IDC_ROTATE_X, "30");
        ClickButton(d, IDOK);
    });
    Command(ID_ROTATE_STRUCTURE);
    EXPECT_EQ(11, m_doc->LastUndoCode());
    float angles[3];
    // The structure keeps the turn as a matrix, so the angle is worked out from it and compared
    // with a small tolerance for rounding.
    MatToEulerAngles(S().displayData.orientation, angles);
    EXPECT_NEAR(30.0f, angles[0], 1e-3f);

    // Apply turns through the main window (none here), Cancel keeps the structure as it is, and
    // the applied angles start the next dialog.
    const int steps = m_doc->GetUndoCount();
    HeadlessDialogs().Add(IDD_ROTATE, [](CDialog& d) {
        CString shown;
        d.GetDlgItemText(IDC_ROTATE_X, shown);
        // 30 was typed in the first dialog and taken with OK, so the next one offers it again and
        // not zero.
        EXPECT_EQ(30.0, std::stod(shown.GetString()));
        TypeText(d, IDC_ROTATE_Y, "15");
        ClickButton(d, IDC_ROTATE_APPLY);
        ClickButton(d, IDCANCEL);
    });
    Command(ID_ROTATE_STRUCTURE);
    EXPECT_EQ(steps, m_doc->GetUndoCount());
    HeadlessDialogs().Add(IDD_ROTATE, [](CDialog& d) {
        CString shown;
        d.GetDlgItemText(IDC_ROTATE_Y, shown);
        EXPECT_EQ(15.0, std::stod(shown.GetString()));
        ClickButton(d, IDCANCEL);
    });
    Command(ID_ROTATE_STRUCTURE);

    HeadlessDialogs().Add(IDD_SHIFT, [](CDialog& d) {
        TypeText(d, IDC_SHIFT_HORIZONTAL, "1.5");
        TypeText(d, IDC_SHIFT_VERTICAL, "-2");
        ClickButton(d, IDOK);
    });
    Command(ID_SHIFT_STRUCTURE);
    Command(ID_SHIFT_STRUCTURE);  // no script: cancelled, nothing moves
    EXPECT_EQ(12, m_doc->LastUndoCode());
    // The second command ran without a script, so these are still the first shift's values; had it
    // shifted again, the horizontal one would be 3.
    EXPECT_FLOAT_EQ(1.5f, S().displayData.shift[0]);
    EXPECT_FLOAT_EQ(-2.0f, S().displayData.shift[1]);
    HeadlessDialogs().Add(IDD_SHIFT, [](CDialog& d) { ClickButton(d, IDOK); });
    Command(ID_SHIFT_STRUCTURE);
    // Shifts add up: the dialog offers 1.5 again, OK takes it as it stands, and 1.5 + 1.5 gives 3.
    EXPECT_FLOAT_EQ(3.0f, S().displayData.shift[0]);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(centre[i], S().displayData.rotationCentre[i]);
}

TEST_F(PictureCommandTest, OrientationIsSetAbsolutelyAndResetOrientationUndone)
{
    HeadlessDialogs().Add(IDD_ROTATE, [](CDialog& d) {
        TypeText(d, IDC_ROTATE_Z, "40");
        ClickButton(d, IDOK);
    });
    Command(ID_ROTATE_STRUCTURE);
    // Angles 0, 0, 0 undo the turn and keep the typed shifts.
    HeadlessDialogs().Add(IDD_ORIENTATION, [](CDialog& d) {
        CString shown;
        d.GetDlgItemText(IDC_ORIENTATION_Z_ANGLE, shown);
        // Shows the structure's present turn about z, the 40 set just before, so the user edits
        // the orientation itself and not a further turn.
        EXPECT_NEAR(40.0, std::stod(shown.GetString()), 1e-3);
        // Clicked before the centre is typed, so that the reset cannot overwrite the typed values.
        ClickButton(d, IDC_ORIENTATION_RESET);
        TypeText(d, IDC_ORIENTATION_CENTER_X, "1");
        TypeText(d, IDC_ORIENTATION_CENTER_Y, "2");
        ClickButton(d, IDOK);
    });
    Command(ID_ORIENTATION);
    EXPECT_EQ(13, m_doc->LastUndoCode());
    float identity[16];
    MatSetIdentity(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(identity[i], S().displayData.orientation[i], 1e-6f) << i;
    EXPECT_FLOAT_EQ(1.0f, S().displayData.shift[0]);
    // The centre typed as 1, 2 is stored as the shift 1, -2: the vertical value changes sign on
    // its way into the structure.
    EXPECT_FLOAT_EQ(-2.0f, S().displayData.shift[1]);

    // The reset is a step of its own, and undoing it must bring back the shift of 1 that the
    // dialog set.
    Command(ID_RESET_ORIENTATION);
    EXPECT_EQ(14, m_doc->LastUndoCode());
    Undo();
    EXPECT_FLOAT_EQ(1.0f, S().displayData.shift[0]);
}

TEST_F(PictureCommandTest, CentreOfRotationFromTheDialogOrTheSelection)
{
    float gravity[3];
    S().GetCenterOfGravity(gravity, FALSE);
    // The centre of the selected atoms with nothing selected: the centre of gravity.
    S().displayData.rotationCentre[0] += 3.0f;
    // The centre was moved by 3 beforehand, so the command has a real change to make and cannot
    // pass by doing nothing.
    Command(ID_CENTER_OF_ROTATION_NOW);
    EXPECT_EQ(17, m_doc->LastUndoCode());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(gravity[i], S().displayData.rotationCentre[i], 1e-4f) << i;

    // Typed in crystal coordinates, made Cartesian; the switches go to the settings.
    theConf.Build.RotCenterCoordType = 0;
    HeadlessDialogs().Add(IDD_DISPLAY_ROT_CENTER, [](CDialog& d) {
        ChooseItem(d, IDC_ROTCENTER_NEW_POSITION, CDisplayRotCenterDlg::AsStated);
        TypeText(d, IDC_ROTCENTER_X, "0.5");
        // The y field is reached as the id after x, so the ids of these fields must stay
        // consecutive.
        TypeText(d, IDC_ROTCENTER_X + 1, "0");
        TypeText(d, IDC_ROTCENTER_Z, "0");
        ClickButton(d, IDC_ROTCENTER_WITH_CELL);
        ClickButton(d, IDOK);
    });
    Command(ID_CENTER_OF_ROTATION);
    EXPECT_EQ(1, theConf.Build.RotCenterWithCell);
    float expected[3] = {0.5f, 0, 0};
    // Converts in place with the structure's own cell, from half of the first cell edge to
    // Cartesian, so the expected centre follows the cell and is not written out as a number.
    S().cell.VezavodCoordinates(expected, expected, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], S().displayData.rotationCentre[i], 1e-4f) << i;
    // One undo leads back to the centre of gravity, so the dialog took a single step for its
    // change.
    Undo();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(gravity[i], S().displayData.rotationCentre[i], 1e-4f) << i;
}

TEST_F(PictureCommandTest, OverlaysApplyOnceAndOkAfterApplyTakesNoSecondStep)
{
    struct Case {
        UINT command;
        UINT dialog;
        int undoCode;
        BYTE CDisplayData::*shown;
    };
    // Both dialogs use the same ids for their Show and Apply controls, so the same scripts serve
    // both rows.
    const Case cases[] = {
        {ID_COORDINATE_SYSTEM, IDD_COORD_SYSTEM, 33, &CDisplayData::coordSystemShown},
        {ID_LEGEND, IDD_LEGEND, 34, &CDisplayData::legendShown},
    };
    for (const Case& c : cases) {
        // Starts hidden, so that the click on Show in the first script turns the overlay on.
        S().displayData.*c.shown = 0;
        const int steps = m_doc->GetUndoCount();
        HeadlessDialogs().Add(c.dialog, [](CDialog& d) {
            ClickButton(d, IDC_OVERLAY_SHOW);
            ClickButton(d, IDC_OVERLAY_APPLY);
            ClickButton(d, IDOK);
        });
        Command(c.command);
        EXPECT_EQ(1, S().displayData.*c.shown) << c.command;
        EXPECT_EQ(steps + 1, m_doc->GetUndoCount()) << c.command;
        EXPECT_EQ(c.undoCode, m_doc->LastUndoCode()) << c.command;

        // A change after Apply is taken by OK, as a step of its own.
        HeadlessDialogs().Add(c.dialog, [](CDialog& d) {
            // The overlay is shown at this point. The first click hides it and Apply takes that as
            // the second step; the next click shows it again and OK takes the third. One undo
            // therefore leaves it hidden, the state Apply stored.
            ClickButton(d, IDC_OVERLAY_SHOW);
            ClickButton(d, IDC_OVERLAY_APPLY);
            ClickButton(d, IDC_OVERLAY_SHOW);
            ClickButton(d, IDOK);
        });
        Command(c.command);
        EXPECT_EQ(1, S().displayData.*c.shown) << c.command;
        EXPECT_EQ(steps + 3, m_doc->GetUndoCount()) << c.command;
        Undo();
        EXPECT_EQ(0, S().displayData.*c.shown) << c.command;
    }
}

TEST_F(PictureCommandTest, OnlyTheLegendsOkHandsTheTypesSelectionBack)
{
    // Type 1 gets the mark and type 0 serves as the untouched one, so there must be at least two.
    ASSERT_GE(S().atomTypes.types.GetSize(), 2);
    S().displayData.legendShown = 0;
    // Apply leaves the types alone; OK takes them, even after Apply.
    HeadlessDialogs().Add(IDD_LEGEND, [](CDialog& d) {
        auto& legend = dynamic_cast<CLegendDlg&>(d);
        // Changes the dialog's own list of types; the structure's list gets the mark when OK hands
        // it back.
        legend.m_atomTypes[1].options |= AtomTypeNotInLegend;
        ClickButton(d, IDC_OVERLAY_SHOW);
        ClickButton(d, IDC_OVERLAY_APPLY);
        ClickButton(d, IDOK);
    });
    const int steps = m_doc->GetUndoCount();
    Command(ID_LEGEND);
    EXPECT_EQ(AtomTypeNotInLegend, S().atomTypes.types[1].options & AtomTypeNotInLegend);
    EXPECT_EQ(0, S().atomTypes.types[0].options & AtomTypeNotInLegend);
    // One step from Apply for showing the legend and one from OK for the types. The undo that
    // follows takes back the second alone.
    EXPECT_EQ(steps + 2, m_doc->GetUndoCount());
    Undo();
    EXPECT_EQ(0, S().atomTypes.types[1].options & AtomTypeNotInLegend);
    EXPECT_EQ(1, S().displayData.legendShown) << "what Apply took stays";

    // Without atom types the legend has nothing to list, so its command is disabled.
    S().atomTypes.types.RemoveAll();
    EXPECT_FALSE(Update(ID_LEGEND).enabled);
}

}  // namespace

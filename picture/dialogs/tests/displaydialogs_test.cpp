// The hide, adjust and centre-of-rotation dialogs.
#include "picture/dialogs/displayadjustdlg.h"
#include "picture/dialogs/displayhidedlg.h"
#include "picture/dialogs/displayrotcenterdlg.h"
#include "picturedialogfixture.h"

#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/userinput.h"

#include <cstdlib>

namespace {

using picturedialogtest::PictureDialogTest;
using DisplayDialogTest = PictureDialogTest;

// Index i must mean the same switch here, in the dialog's m_hide and in the list of option fields
// in the test below; a change of order has to be made in all of them.
constexpr int HideIds[CDisplayHideDlg::SwitchCount] = {
    IDC_HIDE_ATOMS,       IDC_HIDE_BONDS,       IDC_HIDE_CELL_EDGES,  IDC_HIDE_POLYHEDRA,
    IDC_HIDE_FRONT_FACES, IDC_HIDE_ATOM_LABELS, IDC_HIDE_BOND_LABELS, IDC_HIDE_USER_TEXTS,
};

TEST_F(DisplayDialogTest, TheHideSwitchesGoBothWaysInTheirOrder)
{
    // One switch at a time, so that two exchanged switches show up as a wrong index, which setting
    // them all together would hide.
    for (int which = 0; which < CDisplayHideDlg::SwitchCount; ++which) {
        PictureOptions options;
        InitPictureOptions(&options);
        CDisplayHideDlg dialog;
        EXPECT_EQ(0, std::count(dialog.m_hide, dialog.m_hide + 8, 1)) << "a new dialog hides nothing";
        HeadlessDialogs().Add(IDD_DISPLAY_HIDE, [&](CDialog& d) {
            ClickButton(d, HideIds[which]);
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        // OK fills the dialog's own switches; it takes GetSwitches to carry them into the options.
        dialog.GetSwitches(options);
        const int switches[8] = {options.hideAtoms,
                                 options.hideBonds,
                                 options.hideCellEdges,
                                 options.hidePolyhedra,
                                 options.hidePolyhedronFrontFaces,
                                 options.hideAtomLabels,
                                 options.hideBondLabels,
                                 options.hideUserTexts};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(i == which ? 1 : 0, switches[i]) << which << " " << i;

        // The way back: a second dialog is filled from these options and must show exactly the one
        // box checked.
        CDisplayHideDlg again;
        again.SetSwitches(options);
        HeadlessDialogs().Add(IDD_DISPLAY_HIDE, [&](CDialog& d) {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(UINT(i == which ? BST_CHECKED : BST_UNCHECKED), d.IsDlgButtonChecked(HideIds[i]));
        });
        // The script looks at the boxes and clicks nothing that closes the dialog, and DoModal is
        // then expected to end with IDCANCEL.
        EXPECT_EQ(IDCANCEL, again.DoModal());
    }
}

TEST_F(DisplayDialogTest, DisplayAllShowsEverythingAndCloses)
{
    CDisplayHideDlg dialog;
    std::fill(dialog.m_hide, dialog.m_hide + 8, 1);
    HeadlessDialogs().Add(IDD_DISPLAY_HIDE, [](CDialog& d) {
        // Shows that the switches did reach the boxes, so that the zeros found after the dialog
        // are the work of the button.
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_HIDE_USER_TEXTS));
        // No click on OK follows: the button itself has to close the dialog with IDOK.
        ClickButton(d, IDC_HIDE_DISPLAY_ALL);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(0, std::count(dialog.m_hide, dialog.m_hide + 8, 1));
}

TEST_F(DisplayDialogTest, TheAdjustBordersStayWithinNinetyNineCentimetres)
{
    CDisplayAdjustDlg dialog;
    // Entry 0 is the horizontal border and entry 1 the vertical one.
    dialog.m_border[0] = 1;
    dialog.m_border[1] = 0.5f;
    HeadlessDialogs().Add(IDD_DISPLAY_ADJUST, [](CDialog& d) {
        EXPECT_STREQ("0.5", TextOf(d, IDC_ADJUST_VERTICAL));
        // -99.5 is just outside and 100 just above the range, so the first two clicks on OK are
        // refused with a message each. The limits -99 and 99 themselves are accepted by the third.
        TypeText(d, IDC_ADJUST_HORIZONTAL, "-99.5");
        ClickButton(d, IDOK);
        TypeText(d, IDC_ADJUST_HORIZONTAL, "-99");
        TypeText(d, IDC_ADJUST_VERTICAL, "100");
        ClickButton(d, IDOK);
        TypeText(d, IDC_ADJUST_VERTICAL, "99");
        // The automatic switch is set along with the borders, and the typed borders must still be
        // handed back.
        ClickButton(d, IDC_ADJUST_AUTOMATIC);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ((std::vector<CString>{"Enter a number between -99 and 99.", "Enter a number between -99 and 99."}),
              MessageTexts());
    EXPECT_FLOAT_EQ(-99.0f, dialog.m_border[0]);
    EXPECT_FLOAT_EQ(99.0f, dialog.m_border[1]);
    EXPECT_EQ(1, dialog.m_automatic);
}

// The cube keeps the arithmetic visible: with edges of 10 and right angles, a crystal coordinate
// times 10 is the reference coordinate, and the centre at 5 is the middle of the cell.
class RotCenterTest : public PictureDialogTest {
protected:
    void SetUp() override
    {
        PictureDialogTest::SetUp();
        // A cubic cell of 10 Angstrom.
        cube.cell.SetParameters(10, 10, 10, 90, 90, 90);
        // Comes after SetParameters, because the metrics are derived from the cell's parameters.
        cube.cell.ComputeMetrics();
        for (int k = 0; k < 3; ++k)
            cube.displayData.rotationCentre[k] = 5;
    }
    // Converted numbers may differ in their last digits, so the tests compare them with a
    // tolerance instead of by text. Text that is no number reads as 0.
    static float ValueOf(const CDialog& d, int id) { return float(std::atof(TextOf(d, id))); }

    CStructure cube;
};

TEST_F(RotCenterTest, ANewDialogHoldsNothingChosen)
{
    const CDisplayRotCenterDlg dialog;
    EXPECT_EQ(0, dialog.m_autoCenter);
    EXPECT_EQ(0, dialog.m_withCell);
    // -1 stands for no radio button and no list row chosen, in contrast to 0, which is a real
    // choice in both.
    EXPECT_EQ(-1, dialog.m_coordType);
    EXPECT_EQ(-1, dialog.m_choice);
    EXPECT_EQ(0.0f, dialog.m_position[0] + dialog.m_position[1] + dialog.m_position[2]);
}

// The reference position 5, 5, 5 in a cubic cell of 10 Angstrom shows as 0.5, 0.5, 0.5 in
// crystal coordinates; switching to the reference system and back shows the numbers again.
TEST_F(RotCenterTest, SwitchingTheCoordinateSystemConvertsThePosition)
{
    // Set before Fill, which takes the coordinate system and the automatic switch from the
    // configuration.
    theConf.Build.RotCenterCoordType = 0;
    theConf.Build.AutoCenter = 1;
    CDisplayRotCenterDlg dialog;
    dialog.Fill(cube);
    EXPECT_EQ(CDisplayRotCenterDlg::AsStated, dialog.m_choice) << "no atom selected";
    HeadlessDialogs().Add(IDD_DISPLAY_ROT_CENTER, [&](CDialog& d) {
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_ROTCENTER_AUTOMATIC));
        EXPECT_EQ(int(IDC_ROTCENTER_CRYSTAL), d.GetCheckedRadioButton(IDC_ROTCENTER_CRYSTAL, IDC_ROTCENTER_REFERENCE));
        for (int id = IDC_ROTCENTER_X; id <= int(IDC_ROTCENTER_Z); ++id)
            EXPECT_STREQ("0.5", TextOf(d, id));
        // The new number makes a needless conversion visible: the click on the radio already set
        // must leave 0.25 as typed.
        TypeText(d, IDC_ROTCENTER_X, "0.25");
        ClickButton(d, IDC_ROTCENTER_CRYSTAL);
        EXPECT_STREQ("0.25", TextOf(d, IDC_ROTCENTER_X)) << "the radio already set changes nothing";
        ClickButton(d, IDC_ROTCENTER_REFERENCE);
        // 0.25 * 10 = 2.5, and the untouched 0.5 becomes 5.
        EXPECT_NEAR(2.5f, ValueOf(d, IDC_ROTCENTER_X), 1e-5f);
        EXPECT_NEAR(5.0f, ValueOf(d, IDC_ROTCENTER_Z), 1e-5f);
        ClickButton(d, IDC_ROTCENTER_CRYSTAL);
        EXPECT_NEAR(0.25f, ValueOf(d, IDC_ROTCENTER_X), 1e-5f);
        EXPECT_NEAR(0.5f, ValueOf(d, IDC_ROTCENTER_X + 1), 1e-5f);
        // A refused number leaves the system and the numbers as they were.
        TypeText(d, IDC_ROTCENTER_X + 1, "half");
        ClickButton(d, IDC_ROTCENTER_REFERENCE);
        EXPECT_EQ(int(IDC_ROTCENTER_CRYSTAL), d.GetCheckedRadioButton(IDC_ROTCENTER_CRYSTAL, IDC_ROTCENTER_REFERENCE));
        // A valid number has to be back before OK, otherwise the dialog would refuse to close.
        TypeText(d, IDC_ROTCENTER_X + 1, "0.5");
        ClickButton(d, IDC_ROTCENTER_WITH_CELL);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(std::vector<CString>{"Enter a number."}, MessageTexts());
    float centre[3];
    // The dialog ended in crystal coordinates, so GetNewCentre must convert 0.25, 0.5, 0.5 to 2.5,
    // 5, 5 in the reference system.
    dialog.GetNewCentre(cube, centre);
    EXPECT_NEAR(2.5f, centre[0], 1e-5f);
    EXPECT_NEAR(5.0f, centre[1], 1e-5f);
    EXPECT_NEAR(5.0f, centre[2], 1e-5f);
    // OK writes the settings to the configuration: the automatic switch as it was loaded, the cell
    // switch as it was just clicked.
    EXPECT_EQ(1, theConf.Build.AutoCenter);
    EXPECT_EQ(1, theConf.Build.RotCenterWithCell);
    EXPECT_EQ(0, theConf.Build.RotCenterCoordType);
}

// The position and the coordinate systems are there for the typed centre only.
TEST_F(RotCenterTest, OnlyTheTypedCentreTakesAPosition)
{
    theConf.Build.RotCenterCoordType = 1;
    CDisplayRotCenterDlg dialog;
    dialog.Fill(cube);
    HeadlessDialogs().Add(IDD_DISPLAY_ROT_CENTER, [](CDialog& d) {
        EXPECT_STREQ("5", TextOf(d, IDC_ROTCENTER_X)) << "reference coordinates as they are";
        const int ids[] = {IDC_ROTCENTER_X, IDC_ROTCENTER_X + 1, IDC_ROTCENTER_Z, IDC_ROTCENTER_CRYSTAL,
                           IDC_ROTCENTER_REFERENCE};
        // The typed centre, choice 0, stands between the other two, so the fields are seen going
        // from disabled to enabled and back. Ending on 1 gives the SelectedAtoms expected after
        // the dialog.
        for (const int choice : {2, 0, 1}) {
            ChooseItem(d, IDC_ROTCENTER_NEW_POSITION, choice);
            for (const int id : ids)
                EXPECT_EQ(choice == 0, d.GetDlgItem(id)->IsWindowEnabled() != FALSE) << choice << " " << id;
        }
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(CDisplayRotCenterDlg::SelectedAtoms, dialog.m_choice);
    EXPECT_EQ(1, theConf.Build.RotCenterCoordType);
}

// The three choices on rock salt: the typed centre, the selected atoms' centre (the centre of
// gravity when none is selected) and the centre of gravity, with the cell's corners on request.
TEST_F(RotCenterTest, TheNewCentreFollowsTheChoice)
{
    // Half a cell of atoms inside the whole cell's corners, so that the corners move the centre.
    CStructure salt;
    DefineRockSalt(salt);
    theConf.Build.AutoCell = 1;
    // The three lower bounds, then the three upper ones. The margin of 0.01 takes in atoms that
    // lie right on 0 or on 0.5.
    const float range[6] = {-0.01f, -0.01f, -0.01f, 0.51f, 0.51f, 0.51f};
    salt.FillStructure(1, range, 1);
    float gravity[3], withCell[3];
    ASSERT_TRUE(salt.GetCenterOfGravity(gravity, FALSE));
    ASSERT_TRUE(salt.GetCenterOfGravity(withCell, TRUE));
    // If the two centres were equal, the checks at the end could not tell whether the corners were
    // counted.
    ASSERT_NE(gravity[0], withCell[0]);

    CDisplayRotCenterDlg dialog;
    // The fields are set by hand here instead of by Fill, so the dialog needs the cell for
    // converting the typed position.
    dialog.m_cell = salt.cell;
    dialog.m_coordType = 0;
    dialog.m_position[0] = 0.5f;
    float centre[3];
    dialog.m_choice = CDisplayRotCenterDlg::AsStated;
    dialog.GetNewCentre(salt, centre);
    // Half of the cell's first edge; the other two coordinates were left at 0.
    EXPECT_NEAR(0.5f * RockSaltCell[0], centre[0], 1e-4f);
    EXPECT_NEAR(0.0f, centre[1], 1e-4f);

    dialog.m_choice = CDisplayRotCenterDlg::SelectedAtoms;
    dialog.GetNewCentre(salt, centre);
    EXPECT_EQ(std::vector<float>(gravity, gravity + 3), std::vector<float>(centre, centre + 3)) << "nothing selected";

    int first = -1, second = -1;
    // Looks for the first two visible atoms with a parameter index of 0 or more. The conditional
    // picks the variable to assign: first as long as it is empty, then second, and that ends the
    // loop.
    for (INT_PTR i = FirstRealAtom; i < salt.atoms.atoms.GetSize() && second < 0; ++i)
        if (salt.atoms.atoms[i].code.parmIndex >= 0 && !salt.atoms.atoms[i].IsHidden())
            (first < 0 ? first : second) = int(i);
    // second is filled after first, so this one check covers both.
    ASSERT_GE(second, 0);
    salt.SelectObject(CObjectInfo(ObjectAtom, first), 1);
    salt.SelectObject(CObjectInfo(ObjectAtom, second), 1);
    // m_choice is still SelectedAtoms; now that two atoms are selected, the centre is the mean of
    // their positions and no longer the centre of gravity.
    dialog.GetNewCentre(salt, centre);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR((salt.atoms.atoms[first].position[k] + salt.atoms.atoms[second].position[k]) / 2, centre[k], 1e-4f);
    CDisplayRotCenterDlg filled;
    filled.Fill(salt);
    EXPECT_EQ(CDisplayRotCenterDlg::SelectedAtoms, filled.m_choice) << "proposed for a selection";

    // The two atoms are still selected, yet the result must equal the centre computed before the
    // selection, so this choice ignores it.
    dialog.m_choice = CDisplayRotCenterDlg::CenterOfGravity;
    dialog.GetNewCentre(salt, centre);
    EXPECT_EQ(std::vector<float>(gravity, gravity + 3), std::vector<float>(centre, centre + 3));
    dialog.m_withCell = 1;
    dialog.GetNewCentre(salt, centre);
    EXPECT_EQ(std::vector<float>(withCell, withCell + 3), std::vector<float>(centre, centre + 3));
}

}  // namespace

// The picture's dialogs that act while they are open, on a rock-salt document in the program's
// main frame: Apply of the rotate and shift dialogs and the buttons of the viewing-direction
// dialog each change the active picture with an undo step of their own.
#include "appfixture.h"

#include "app/childframe.h"

#include "document/tests/rocksalt.h"
#include "model/base/matrix.h"
#include "picture/dialogs/rotatedialog.h"
#include "picture/dialogs/shiftdialog.h"
#include "picture/dialogs/viewdialog.h"
#include "picture/view/vistrelview.h"
#include "platform/ui/commandids.h"
#include "platform/ui/tests/headlessdialogs.h"
#include "platform/ui/userinput.h"

using namespace apptest;

namespace {

class PictureDialogEndToEnd : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        const std::string file = Path("salt.pld");
        rocksalt::WriteDocument(file);
        StoreSettingsWithoutFileNew();
        m_app->WriteProfileInt("Upwell", "Automatic", 0);
        ASSERT_TRUE(Start({file}));
        doc = ActiveDoc();
        ASSERT_NE(nullptr, doc);
    }
    std::vector<float> Orientation() const
    {
        const float* m = doc->m_structure.displayData.orientation;
        return {m, m + 16};
    }
    CString StatusText() const { return Frame()->m_wndStatusBar.GetPaneText(0); }

    CPelorinDoc* doc = nullptr;
};

// Each Apply turns the picture once more, with its own undo step: twice 90 degrees about x is
// half a turn.
TEST_F(PictureDialogEndToEnd, EachApplyOfTheRotateDialogTurnsThePictureOnce)
{
    CStructure expected;
    std::copy_n(doc->m_structure.displayData.orientation, 16, expected.displayData.orientation);
    const float half[3] = {180.0f, 0.0f, 0.0f};
    expected.RotateStructure(7, half);
    const std::vector<float> upright = Orientation();

    CRotateDialog dialog;
    HeadlessDialogs().Add(IDD_ROTATE, [&](CDialog& d) {
        TypeText(d, IDC_ROTATE_X, "90");
        ClickButton(d, IDC_ROTATE_APPLY);
        EXPECT_EQ(1, doc->GetUndoCount());
        EXPECT_STREQ("&Undo: Rotate structure\tCtrl+Z", UndoItem());
        EXPECT_EQ(0, StatusText().Find("Current angles of rotation are (deg): x: "));
        ClickButton(d, IDC_ROTATE_APPLY);
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ(1, dialog.m_applied);
    EXPECT_EQ(2, doc->GetUndoCount());
    EXPECT_TRUE(doc->IsModified());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.displayData.orientation[i], doc->m_structure.displayData.orientation[i], 1e-5f) << i;
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(upright, Orientation());
}

// The document's Rotate and Shift commands: Apply acts through the main window and OK acts once
// more, so (90, 0, 0) turns the picture by half a turn and a shift of (1.5, -2) moves it twice as
// far, each in two undo steps that the Undo command takes back.
TEST_F(PictureDialogEndToEnd, ApplyThenOkOfTheDocumentsCommandsActsTwice)
{
    CDisplayData& display = doc->m_structure.displayData;
    CStructure expected;
    std::copy_n(display.orientation, 16, expected.displayData.orientation);
    const float half[3] = {180.0f, 0.0f, 0.0f};
    expected.RotateStructure(7, half);
    const std::vector<float> upright = Orientation();
    HeadlessDialogs().Add(IDD_ROTATE, [](CDialog& d) {
        TypeText(d, IDC_ROTATE_X, "90");
        ClickButton(d, IDC_ROTATE_APPLY);
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROTATE_STRUCTURE, 0);
    EXPECT_EQ(2, doc->GetUndoCount());
    EXPECT_EQ(11, doc->LastUndoCode());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.displayData.orientation[i], display.orientation[i], 1e-5f) << i;

    const float start[2] = {display.shift[0], display.shift[1]};
    HeadlessDialogs().Add(IDD_SHIFT, [](CDialog& d) {
        TypeText(d, IDC_SHIFT_HORIZONTAL, "1.5");
        TypeText(d, IDC_SHIFT_VERTICAL, "-2");
        ClickButton(d, IDC_SHIFT_APPLY);
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_SHIFT_STRUCTURE, 0);
    EXPECT_EQ(4, doc->GetUndoCount());
    EXPECT_EQ(12, doc->LastUndoCode());
    EXPECT_FLOAT_EQ(start[0] + 3.0f, display.shift[0]);
    EXPECT_FLOAT_EQ(start[1] - 4.0f, display.shift[1]);

    for (int step = 0; step < 4; ++step)
        Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(upright, Orientation());
    EXPECT_FLOAT_EQ(start[0], display.shift[0]);
    EXPECT_FLOAT_EQ(start[1], display.shift[1]);
}

TEST_F(PictureDialogEndToEnd, ApplyOfTheShiftDialogMovesThePictureAndSaysWhereItIs)
{
    CDisplayData& display = doc->m_structure.displayData;
    display.shift[0] = 0.25f;
    display.shift[1] = 0;
    CShiftDialog dialog;
    HeadlessDialogs().Add(IDD_SHIFT, [&](CDialog& d) {
        TypeText(d, IDC_SHIFT_HORIZONTAL, "1.5");
        TypeText(d, IDC_SHIFT_VERTICAL, "-2");
        ClickButton(d, IDC_SHIFT_APPLY);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_FLOAT_EQ(1.75f, display.shift[0]);
    EXPECT_FLOAT_EQ(-2.0f, display.shift[1]);
    EXPECT_EQ(1, doc->GetUndoCount());
    EXPECT_STREQ("&Undo: Shift structure\tCtrl+Z", UndoItem());
    EXPECT_STREQ(
        "Current position of center of rotation relative to window center: 1.750 cm (hor.), -2.000 cm "
        "(vert.)",
        StatusText());
}

// The Picture menu's Viewing Direction: each button turns the active picture at once and the
// dialog shows the direction the picture now has.
TEST_F(PictureDialogEndToEnd, TheViewingDirectionButtonsTurnTheActivePicture)
{
    ASSERT_NE(nullptr, dynamic_cast<CVistrelView*>(doc->GetStructureView()));
    doc->GetStructureView()->GetParentFrame()->ActivateFrame();
    // The picture's own commands reach it while it is the window's active pane.
    Frame()->SendMessage(WM_COMMAND, ID_STRUCTURE_PICTURE);
    HeadlessDialogs().Add(IDD_VIEW, [&](CDialog& d) {
        const CString prefix = "Current settings for hkl = ";
        ClickButton(d, IDC_VIEW_A + 1);
        EXPECT_STREQ(prefix + "0, 1, 0", TextOf(d, IDC_VIEW_CURRENT));
        EXPECT_EQ(1, doc->GetUndoCount());
        EXPECT_STREQ("&Undo: View\tCtrl+Z", UndoItem());
        const char* uvw[] = {"1", "1", "0"};
        for (int i = 0; i < 3; ++i)
            TypeText(d, IDC_VIEW_U + i, uvw[i]);
        ClickButton(d, IDC_VIEW_SET_UVW);
        EXPECT_STREQ(prefix + "1, 1, 0", TextOf(d, IDC_VIEW_CURRENT));
        for (int i = 0; i < 3; ++i)
            TypeText(d, IDC_VIEW_H + i, "1");
        ClickButton(d, IDC_VIEW_SET_HKL);
        EXPECT_STREQ(prefix + "1, 1, 1", TextOf(d, IDC_VIEW_CURRENT));
        ClickButton(d, IDC_VIEW_OPPOSITE);
        ClickButton(d, IDC_VIEW_A + 2);
        EXPECT_STREQ(prefix + "0, 0, -1", TextOf(d, IDC_VIEW_CURRENT));
        EXPECT_EQ(4, doc->GetUndoCount());
        ClickButton(d, IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, ID_VIEW_DIRECTION, 0);
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_TRUE(HeadlessDialogs().Runs()[0].scripted);
    EXPECT_EQ(0, StatusText().Find("Current angles of rotation are (deg): x: "));
}

}  // namespace

// The viewing-direction dialog: its buttons send the directions at once and may make them the
// standard view; Enter in an index field sets that direction.
#include "picture/dialogs/viewdialog.h"
#include "picturedialogfixture.h"

#include "model/base/matrix.h"
#include "model/structure.h"
#include "model/tests/rocksalt.h"
#include "platform/ui/messages.h"
#include "platform/ui/button.h"
#include "platform/ui/userinput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using picturedialogtest::PictureDialogTest;

// Plays the viewing-direction dialog over a rock-salt structure and looks for its effects in the
// messages the main window noted, in the standard view in theConf, and in the dialog's members
// after it closes. An axis button sends modes 0 to 5 with the opposite switch in lParam; the two
// Set buttons send mode 6 or 8 with lParam pointing to three indices. The dialog reads the
// structure through a pointer, which has to be set before it runs. The base fixture resets theConf
// around each test, so a saved standard view doesn't reach the next one.
class ViewDialogTest : public PictureDialogTest {
protected:
    void SetUp() override
    {
        PictureDialogTest::SetUp();
        DefineRockSalt(salt);
        // The unrotated structure is the one whose current direction reads 0, 0, 1.
        MatSetIdentity(salt.displayData.orientation);
        dialog.m_structure = &salt;
    }

    // Declared before the dialog and so destroyed after it, which keeps the dialog's pointer valid
    // for its whole life.
    CStructure salt;
    CViewDialog dialog;
};

TEST_F(ViewDialogTest, OpensWithItsCaptionTheKeptValuesAndTheCurrentDirection)
{
    dialog.m_opposite = 1;
    dialog.m_uvw[0] = 1.5f;
    HeadlessDialogs().Add(IDD_VIEW, [](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_STREQ("Viewing Direction", caption);
        EXPECT_STREQ("Current settings for hkl = 0, 0, 1", TextOf(d, IDC_VIEW_CURRENT));
        EXPECT_EQ(UINT(BST_CHECKED), d.IsDlgButtonChecked(IDC_VIEW_OPPOSITE));
        EXPECT_STREQ("1.5", TextOf(d, IDC_VIEW_U));
        // W and L weren't set by the test: a new dialog starts with 1 in both.
        EXPECT_STREQ("1", TextOf(d, IDC_VIEW_W));
        EXPECT_STREQ("1", TextOf(d, IDC_VIEW_L));
        EXPECT_EQ(DWORD(IDOK), d.GetDefID());
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

// The text of the direction: the plane normal to it with whole indices plainly, otherwise the
// direction itself with two decimals.
TEST_F(ViewDialogTest, TheCurrentDirectionIsWholeWhereIndicesFit)
{
    // The text names a direction, so a common factor is dropped: 0, 3, 0 reads as 0, 1, 0. Signs
    // are kept, as in 1, -1, 2.
    const struct {
        float hkl[3];
        const char* text;
    } planes[] = {
        {{0, 0, 1}, "0, 0, 1"},
        {{1, 1, 0}, "1, 1, 0"},
        {{1, -1, 2}, "1, -1, 2"},
        {{0, 3, 0}, "0, 1, 0"},
    };
    for (const auto& c : planes) {
        salt.SetViewNormalToPlane(c.hkl[0], c.hkl[1], c.hkl[2]);
        EXPECT_STREQ(c.text, CViewDialog::CurrentDirectionText(salt));
    }
    // Turned about two axes, the direction has no small whole indices.
    MatSetIdentity(salt.displayData.orientation);
    // Angles about x and y, the axes that mask 3 = 1 + 2 selects. The matrix was reset first
    // because the last plane's view is still in it.
    const float turn[3] = {17, 23, 0};
    salt.RotateStructure(3, turn);
    const CString text = CViewDialog::CurrentDirectionText(salt);
    float v[3];
    ASSERT_EQ(3, std::sscanf(text, "%f,%f,%f", &v[0], &v[1], &v[2])) << text;
    CString again;
    // Writing the parsed numbers again in the expected format and comparing the texts checks the
    // width and the two decimals without fixing the numbers themselves.
    again.Format("%5.2f,%5.2f,%5.2f", v[0], v[1], v[2]);
    EXPECT_EQ(again, text);
    // At least one index must have a fraction, or the case wouldn't be one that needs decimals.
    EXPECT_FALSE(v[0] == std::round(v[0]) && v[1] == std::round(v[1]) && v[2] == std::round(v[2])) << text;
}

TEST_F(ViewDialogTest, EachButtonSendsItsModeAndTheDialogStaysOpen)
{
    int standard[5];
    // The standard view as it was before, to show at the end that pressing buttons without the
    // save switch leaves it alone.
    std::copy_n(theConf.Display.View, 5, standard);
    HeadlessDialogs().Add(IDD_VIEW, [&](CDialog& d) {
        ClickButton(d, IDC_VIEW_OPPOSITE);
        // Relies on the six axis buttons having consecutive IDs in the order of their modes, 0 to
        // 5.
        for (int id = IDC_VIEW_A; id <= int(IDC_VIEW_Z); ++id)
            ClickButton(d, id);
        TypeText(d, IDC_VIEW_U, "1");
        TypeText(d, IDC_VIEW_U + 1, "-1");
        TypeText(d, IDC_VIEW_W, "0");
        ClickButton(d, IDC_VIEW_SET_UVW);
        TypeText(d, IDC_VIEW_H, "1");
        TypeText(d, IDC_VIEW_H + 1, "1");
        TypeText(d, IDC_VIEW_L, "1");
        ClickButton(d, IDC_VIEW_SET_HKL);
        EXPECT_TRUE(d.IsRunningModal());
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    const auto& sent = m_frame->sent;
    // Six axis buttons and two Set buttons; OK adds no message.
    ASSERT_EQ(8u, sent.size());
    for (size_t mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(WM_SETVIEWDIRECTION, sent[mode].message);
        EXPECT_EQ(mode, sent[mode].wParam);
        // For these modes lParam is the switch itself and not a pointer, so the frame copies no
        // numbers from it.
        EXPECT_EQ(1, sent[mode].lParam) << "the opposite switch";
    }
    EXPECT_EQ(6u, sent[6].wParam);
    EXPECT_EQ((std::vector<float>{1, -1, 0}), sent[6].values);
    EXPECT_EQ(8u, sent[7].wParam);
    EXPECT_EQ((std::vector<float>{1, 1, 1}), sent[7].values);
    EXPECT_EQ(0, dialog.m_defineAxis);
    EXPECT_EQ((std::vector<float>{1, -1, 0}), std::vector<float>(dialog.m_uvw, dialog.m_uvw + 3));
    EXPECT_TRUE(std::equal(standard, standard + 5, theConf.Display.View)) << "not saved as standard";
}

// With "Save view as standard orientation" each press stores its mode and, as whole numbers,
// the indices it used, or the opposite switch and two zeros for an axis.
TEST_F(ViewDialogTest, SavingAsStandardStoresTheModeAndRoundedIndices)
{
    // Each row lists the mode and then three numbers. Rounding takes halves upwards: 0.5 becomes 1
    // and -1.5 becomes -1, while -0.6 becomes -1 and -0.4 becomes 0. For the axis buttons the 9s
    // typed must not appear.
    const struct {
        int button;
        const char* typed[3];
        int view[4];
    } cases[] = {
        {IDC_VIEW_SET_UVW, {"1.4", "0.6", "2"}, {6, 1, 1, 2}},
        {IDC_VIEW_SET_UVW, {"-0.6", "-1.5", "2.49"}, {6, -1, -1, 2}},
        {IDC_VIEW_SET_HKL, {"0.5", "-0.4", "3"}, {8, 1, 0, 3}},
        {IDC_VIEW_A + 2, {"9", "9", "9"}, {2, 1, 0, 0}},
        {IDC_VIEW_A + 4, {"9", "9", "9"}, {4, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        theConf.Display.View[0] = 0;
        // A new dialog for each case, because a click toggles: a switch still on from the last
        // case would be turned off.
        CViewDialog view;
        view.m_structure = &salt;
        HeadlessDialogs().Add(IDD_VIEW, [&](CDialog& d) {
            ClickButton(d, IDC_VIEW_SAVE_STANDARD);
            ClickButton(d, IDC_VIEW_OPPOSITE);
            const int first = c.button == int(IDC_VIEW_SET_HKL) ? IDC_VIEW_H : IDC_VIEW_U;
            for (int i = 0; i < 3; ++i)
                TypeText(d, first + i, c.typed[i]);
            ClickButton(d, c.button);
            EXPECT_EQ(0, theConf.Display.View[0]) << "value 1 only on Close";
            ClickButton(d, IDOK);
        });
        ASSERT_EQ(IDOK, view.DoModal());
        EXPECT_EQ(1, view.m_saveStandard);
        // Skips the first element, which the script has checked, and compares the mode and its
        // three numbers.
        EXPECT_TRUE(std::equal(c.view, c.view + 4, theConf.Display.View + 1))
            << c.button << ": " << theConf.Display.View[1] << " " << theConf.Display.View[2] << " "
            << theConf.Display.View[3] << " " << theConf.Display.View[4];
    }
}

// While an index field has the focus its Set button is the default, so Enter sets that
// direction; leaving the field makes Close the default again.
TEST_F(ViewDialogTest, EnterInAnIndexFieldSetsItsDirection)
{
    HeadlessDialogs().Add(IDD_VIEW, [&](CDialog& d) {
        FocusControl(d, IDC_VIEW_U + 1);
        EXPECT_EQ(DWORD(IDC_VIEW_SET_UVW), d.GetDefID());
        TypeText(d, IDC_VIEW_U + 1, "2");
        // Enter presses the default button, here Set, so it sends the direction and doesn't close
        // the dialog.
        PressKey(d, VK_RETURN);
        ASSERT_EQ(1u, m_frame->sent.size());
        EXPECT_EQ(6u, m_frame->sent[0].wParam);
        EXPECT_EQ(DWORD(IDOK), d.GetDefID()) << "Close after Set";
        FocusControl(d, IDC_VIEW_L);
        EXPECT_EQ(DWORD(IDC_VIEW_SET_HKL), d.GetDefID());
        PressKey(d, VK_RETURN);
        ASSERT_EQ(2u, m_frame->sent.size());
        EXPECT_EQ(8u, m_frame->sent[1].wParam);
        // Goes through an index field first, so the default has to change to Set and back again
        // when the focus moves on to the switch.
        FocusControl(d, IDC_VIEW_H);
        FocusControl(d, IDC_VIEW_OPPOSITE);
        EXPECT_EQ(DWORD(IDOK), d.GetDefID());
        PressKey(d, VK_RETURN);
        EXPECT_FALSE(d.IsRunningModal()) << "Enter elsewhere closes";
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // The last Enter closed the dialog without sending a third direction.
    EXPECT_EQ(2u, m_frame->sent.size());
}

TEST_F(ViewDialogTest, DefineAxisClosesTheDialogWithItsFlag)
{
    HeadlessDialogs().Add(IDD_VIEW, [](CDialog& d) {
        // Defining an axis checks the fields as well, so text that is no number stops it.
        TypeText(d, IDC_VIEW_H, "z");
        ClickButton(d, IDC_VIEW_DEFINE_AXIS);
        EXPECT_TRUE(d.IsRunningModal()) << "a refused field keeps it open";
        TypeText(d, IDC_VIEW_H, "0");
        ClickButton(d, IDC_VIEW_DEFINE_AXIS);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // DoModal returns IDOK here as it does for Close, so this flag is what tells the opener that
    // an axis is to be defined.
    EXPECT_EQ(1, dialog.m_defineAxis);
    EXPECT_TRUE(m_frame->sent.empty());
}

}  // namespace

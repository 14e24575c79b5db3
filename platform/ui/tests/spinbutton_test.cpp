/*
 * Checks a CSpinButtonCtrl together with its buddy edit and its parent. The fixture builds an edit
 * and a spin on a RecordingParent; presses on the spin first ask the parent through a
 * notification, then change the position, the buddy's text and the parent's `scrolls`. Text typed
 * into the edit flows back when the position is read. Tests that need other styles create their
 * own spin.
 */
#include "platform/ui/edit.h"
#include "platform/ui/spinbutton.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDC_BUDDY = 1015;
constexpr UINT IDC_SPIN = 1112;

class SpinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The edit must be created first, because UDS_AUTOBUDDY picks the preceding window; in the
        // other order the spin would not find it.
        edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 30), &dialog, IDC_BUDDY);
        ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT,
                                CRect(60, 10, 76, 30), &dialog, IDC_SPIN));
        spin.SetRange(0, 99);
    }

    CString BuddyText() const
    {
        CString text;
        edit.GetWindowText(text);
        return text;
    }
    // The spin is 20 pixels high, so y 2 hits the up arrow and y 18 the down arrow.
    void PressUp() { spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 2)); }
    void PressDown() { spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 18)); }

    // Declared first so that it is destroyed last, after the two child windows.
    RecordingParent dialog;
    CEdit edit;
    CSpinButtonCtrl spin;
};

TEST_F(SpinTest, KeepsItsBuddyEditInStep)
{
    EXPECT_EQ(&edit, spin.GetBuddy()) << "the window created before it";
    // SetPos returns the position it replaces.
    EXPECT_EQ(0, spin.SetPos(42));
    EXPECT_STREQ("42", BuddyText());
    spin.SetPos(150);
    EXPECT_EQ(99, spin.GetPos32()) << "clamped to the range";

    edit.SetWindowText(" 17 ");
    EXPECT_EQ(17, spin.GetPos()) << "the typed number counts";
    PressUp();
    EXPECT_STREQ("18", BuddyText());

    edit.SetWindowText("many");
    BOOL error = FALSE;
    // Text that is no number leaves the last good position, 18, as the result and raises the error
    // flag; GetPos reports the same error in its high word.
    EXPECT_EQ(18, spin.GetPos32(&error));
    EXPECT_TRUE(error);
    EXPECT_EQ(1, HIWORD(DWORD(spin.GetPos())));
    edit.SetWindowText("100");
    EXPECT_EQ(18, spin.GetPos32(&error)) << "out of range";
    EXPECT_TRUE(error);

    EXPECT_EQ(10, spin.SetBase(16));
    spin.SetPos(26);
    // Base 16 is written with a prefix: 26 is 1 * 16 + 10, so 0x1A.
    EXPECT_STREQ("0x1A", BuddyText());
    // Only 10 and 16 are valid bases; 0 reports the refusal.
    EXPECT_EQ(0, spin.SetBase(8));
}

TEST_F(SpinTest, AStepAsksTheParentWhichMayRefuseIt)
{
    spin.SetPos(5);
    std::vector<NMUPDOWN> asked;
    bool refuse = false;
    // The captures are references, so setting `refuse` later changes the answer of this same
    // handler. A nonzero result vetoes the step.
    dialog.answer = [&](NMHDR* header) -> LRESULT {
        asked.push_back(*reinterpret_cast<NMUPDOWN*>(header));
        return refuse;
    };
    PressUp();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(UDN_DELTAPOS, asked[0].hdr.code);
    EXPECT_EQ(IDC_SPIN, asked[0].hdr.idFrom);
    // The question comes before the move: iPos is still 5 and iDelta holds the proposed change.
    EXPECT_EQ(5, asked[0].iPos);
    EXPECT_EQ(1, asked[0].iDelta);
    EXPECT_EQ(6, spin.GetPos());
    ASSERT_EQ(1u, dialog.scrolls.size());
    EXPECT_EQ(WM_VSCROLL, dialog.scrolls[0].message);
    EXPECT_EQ(SB_THUMBPOSITION, dialog.scrolls[0].code);
    EXPECT_EQ(6, dialog.scrolls[0].pos);
    EXPECT_EQ(&spin, dialog.scrolls[0].control);
    spin.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(8, 2));
    EXPECT_EQ(SB_ENDSCROLL, dialog.scrolls.back().code);

    refuse = true;
    dialog.scrolls.clear();
    PressDown();
    // The parent was asked about -1, but after its veto the position and text stay at 6 and no
    // scroll message follows.
    EXPECT_EQ(-1, asked.back().iDelta);
    EXPECT_EQ(6, spin.GetPos()) << "refused";
    EXPECT_STREQ("6", BuddyText());
    EXPECT_TRUE(dialog.scrolls.empty());
}

TEST_F(SpinTest, StopsOrWrapsAtTheEnds)
{
    struct Case {
        DWORD style;
        int lower, upper, start;
        WPARAM key;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 99, 99, VK_UP, 99},       {0, 0, 99, 0, VK_DOWN, 0},
        {UDS_WRAP, 0, 99, 99, VK_UP, 0}, {UDS_WRAP, -99, 99, -99, VK_DOWN, 99},
        {0, 10, 1, 5, VK_UP, 4},  // a reversed range: up goes towards the upper value
    };
    // The style is given at creation, so each case needs its own spin, and a new parent starts
    // with no recorded scrolls.
    for (const Case& c : cases) {
        RecordingParent parent;
        CSpinButtonCtrl s;
        s.Create(WS_CHILD | c.style, CRect(0, 0, 16, 20), &parent, IDC_SPIN);
        s.SetRange32(c.lower, c.upper);
        s.SetPos32(c.start);
        s.SendMessage(WM_KEYDOWN, c.key);
        EXPECT_EQ(c.expected, s.GetPos32()) << c.lower << ".." << c.upper << " from " << c.start;
        EXPECT_EQ(c.expected != c.start ? 1u : 0u, parent.scrolls.size()) << "only a move is told";
    }
}

TEST(Spin, HorizontalSpinsScrollHorizontally)
{
    RecordingParent dialog;
    CSpinButtonCtrl spin;
    spin.Create(WS_CHILD | UDS_HORZ, CRect(0, 0, 30, 16), &dialog, IDC_SPIN);
    EXPECT_EQ(nullptr, spin.GetBuddy());
    // With UDS_HORZ the arrows lie side by side in 30 pixels: x 25 counts up and x 2 counts down.
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 8));
    EXPECT_EQ(1, spin.GetPos());
    spin.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 8));
    EXPECT_EQ(0, spin.GetPos());
    ASSERT_EQ(2u, dialog.scrolls.size());
    EXPECT_EQ(WM_HSCROLL, dialog.scrolls[0].message);
    // GetRange packs the upper limit in the low word and the lower in the high word; a spin given
    // no range has 0 to 100.
    EXPECT_EQ(DWORD(MAKELONG(100, 0)), spin.GetRange());
}

}  // namespace

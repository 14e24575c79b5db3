/*
 * Checks where a WM_MOUSEWHEEL message goes and what it turns into. A window with its own handler
 * gets the keys, the turn and the pointer, and its answer becomes the result of SendMessage.
 * Otherwise a window with scroll bars turns the wheel into scroll messages to itself, and one
 * without them passes the message to its parent. ScrolledWindow and WheelWindow record what
 * reaches them, so the tests can see which of these paths was taken.
 */
#include "platform/ui/scrollbar.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that records its scrolling and leaves the wheel to the framework.
class ScrolledWindow : public CWnd {
public:
    // Keeps the message next to the code because both directions share one list, and SB_LINEDOWN
    // and SB_LINERIGHT have the same value.
    struct Scroll {
        UINT message;
        UINT code;
    };

    std::vector<Scroll> scrolls;

protected:
    void OnHScroll(UINT code, UINT, CScrollBar*) { scrolls.push_back({WM_HSCROLL, code}); }
    void OnVScroll(UINT code, UINT, CScrollBar*) { scrolls.push_back({WM_VSCROLL, code}); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ScrolledWindow, CWnd)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

// A window that takes the wheel itself: it records the turns it is given and answers as told.
class WheelWindow : public ScrolledWindow {
public:
    struct Turn {
        UINT flags;
        short delta;
        CPoint point;
    };

    std::vector<Turn> turns;
    // Returned to the sender as it stands, so a test can set FALSE to prove that the result came
    // from this window.
    BOOL answer = TRUE;

protected:
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        turns.push_back({flags, delta, point});
        return answer;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WheelWindow, ScrolledWindow)
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

WPARAM Wheel(UINT keys, int delta)
{
    // The keys travel in the low word and the turn in the high word. Going through short keeps the
    // sign: -240 becomes 0xFF10, which the receiver reads back as -240.
    return MAKEWPARAM(WORD(keys), WORD(short(delta)));
}

TEST(MouseWheel, TheHandlerGetsTheKeysTheTurnAndThePointerAndAnswers)
{
    WheelWindow view;
    ASSERT_TRUE(view.Create("", "", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    EXPECT_EQ(TRUE,
              view.SendMessage(WM_MOUSEWHEEL, Wheel(MK_CONTROL | MK_SHIFT, -2 * WHEEL_DELTA), MAKELPARAM(-5, 700)));
    view.answer = FALSE;
    EXPECT_EQ(FALSE, view.SendMessage(WM_MOUSEWHEEL, Wheel(0, 40), MAKELPARAM(10, 20)));
    ASSERT_EQ(2u, view.turns.size());
    EXPECT_EQ(MK_CONTROL | MK_SHIFT, view.turns[0].flags);
    EXPECT_EQ(-240, view.turns[0].delta);
    // The pointer's halves are signed too: an x of -5, left of the origin, must not come back as
    // 65531.
    EXPECT_EQ(CPoint(-5, 700), view.turns[0].point);
    EXPECT_EQ(0u, view.turns[1].flags);
    // A turn of a third of a notch reaches the handler as it is, not rounded to WHEEL_DELTA.
    EXPECT_EQ(40, view.turns[1].delta);
    EXPECT_TRUE(view.scrolls.empty());
}

TEST(MouseWheel, AWindowWithoutScrollBarsHandsTheTurnToItsParent)
{
    WheelWindow frame;
    ASSERT_TRUE(frame.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CWnd pane, label;
    ASSERT_TRUE(pane.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &frame, 1));
    ASSERT_TRUE(label.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &pane, 2));
    // FALSE is the unusual answer here, and it has to travel back from frame through pane to
    // label's sender.
    frame.answer = FALSE;
    // Neither label nor pane has scroll bars or a handler, so the message climbs two levels with
    // its keys, turn and point unchanged.
    EXPECT_EQ(FALSE, label.SendMessage(WM_MOUSEWHEEL, Wheel(MK_LBUTTON, WHEEL_DELTA), MAKELPARAM(30, 40)));
    ASSERT_EQ(1u, frame.turns.size());
    EXPECT_EQ(MK_LBUTTON, frame.turns[0].flags);
    EXPECT_EQ(WHEEL_DELTA, frame.turns[0].delta);
    EXPECT_EQ(CPoint(30, 40), frame.turns[0].point);

    // A top-level window without scroll bars leaves the turn unused.
    CWnd alone;
    ASSERT_TRUE(alone.Create("", "", WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(0, alone.SendMessage(WM_MOUSEWHEEL, Wheel(0, WHEEL_DELTA), 0));
}

TEST(MouseWheel, AWindowWithScrollBarsScrollsThreeLinesANotch)
{
    struct Case {
        DWORD bars;
        int delta;
        UINT message;
        UINT code;
        // Line messages expected, without the closing SB_ENDSCROLL.
        size_t lines;
    };
    // Lines are three times the turn divided by 120, cut to a whole number: 240 gives 6, 40 gives
    // 1, and 30 gives 0.75 and so none. With both bars present the vertical one is used.
    const Case cases[] = {
        {WS_VSCROLL, -WHEEL_DELTA, WM_VSCROLL, SB_LINEDOWN, 3},
        {WS_VSCROLL, 2 * WHEEL_DELTA, WM_VSCROLL, SB_LINEUP, 6},
        {WS_VSCROLL | WS_HSCROLL, WHEEL_DELTA, WM_VSCROLL, SB_LINEUP, 3},
        {WS_HSCROLL, -WHEEL_DELTA, WM_HSCROLL, SB_LINERIGHT, 3},
        // A fine wheel's turn of a third of a notch scrolls one line; less scrolls none.
        {WS_VSCROLL, -WHEEL_DELTA / 3, WM_VSCROLL, SB_LINEDOWN, 1},
        {WS_VSCROLL, 30, WM_VSCROLL, SB_LINEUP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        // The parent takes the wheel itself, so a turn wrongly passed on would show up in its
        // turns.
        WheelWindow frame;
        ASSERT_TRUE(frame.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        ScrolledWindow list;
        ASSERT_TRUE(list.Create("", "", WS_CHILD | WS_VISIBLE | c.bars, CRect(0, 0, 100, 100), &frame, 1));
        // The turn counts as used even when it is too small to scroll a line.
        EXPECT_EQ(TRUE, list.SendMessage(WM_MOUSEWHEEL, Wheel(0, c.delta), MAKELPARAM(5, 5)));
        EXPECT_TRUE(frame.turns.empty());
        // A scroll ends with one SB_ENDSCROLL, so three lines make four messages; a turn that
        // scrolls nothing sends no end either.
        ASSERT_EQ(c.lines == 0 ? 0 : c.lines + 1, list.scrolls.size());
        for (size_t i = 0; i < c.lines; ++i) {
            EXPECT_EQ(c.message, list.scrolls[i].message);
            EXPECT_EQ(c.code, list.scrolls[i].code);
        }
        if (c.lines) {
            EXPECT_EQ(SB_ENDSCROLL, list.scrolls.back().code);
        }
    }
}

}  // namespace

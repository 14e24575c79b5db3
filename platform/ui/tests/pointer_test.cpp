// The pointer as windows see it: the cursor asked for before each mouse message, the pointer's
// place and display count, the beep, and the rubber band a window drags out.
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/rubberband.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF PointerWhite = RGB(255, 255, 255);

// Records the cursor requests and mouse messages it gets; answers the requests as told.
class CursorWindow : public CWnd {
public:
    struct Request {
        CWnd* window;
        UINT hit;
        UINT message;
    };
    std::vector<Request> requests;
    std::vector<UINT> mouse;
    BOOL answer = FALSE;

protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        requests.push_back({pWnd, nHitTest, message});
        return answer ? TRUE : CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    void OnLButtonDown(UINT, CPoint) { mouse.push_back(WM_LBUTTONDOWN); }
    void OnMouseMove(UINT, CPoint) { mouse.push_back(WM_MOUSEMOVE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CursorWindow, CWnd)
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class PointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_top.Create("", "Top", WS_VISIBLE, CRect(100, 50, 500, 350), nullptr, 0));
        ASSERT_TRUE(m_child.Create("", "", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 180), &m_top, 1));
        HeadlessPrompt().Clear();
    }
    void TearDown() override
    {
        ReleaseCapture();
        HeadlessPrompt().Clear();
    }
    CursorWindow m_top;
    CursorWindow m_child;
};

TEST_F(PointerTest, TheWindowUnderThePointerIsAskedForItsCursorFirstAndItsParentsAnswerCounts)
{
    SendMouseMessage(&m_child, WM_MOUSEMOVE, 0, CPoint(5, 6));
    ASSERT_EQ(1u, m_child.requests.size());
    EXPECT_EQ(&m_child, m_child.requests[0].window);
    EXPECT_EQ(UINT(HTCLIENT), m_child.requests[0].hit);
    EXPECT_EQ(UINT(WM_MOUSEMOVE), m_child.requests[0].message);
    // Unanswered, the request goes up to the parent, with the child still named.
    ASSERT_EQ(1u, m_top.requests.size());
    EXPECT_EQ(&m_child, m_top.requests[0].window);
    EXPECT_EQ(std::vector<UINT>{WM_MOUSEMOVE}, m_child.mouse);
    EXPECT_FALSE(m_child.SendMessage(WM_SETCURSOR, WPARAM(&m_child), MAKELONG(HTCLIENT, WM_MOUSEMOVE)));
    m_top.answer = TRUE;
    EXPECT_TRUE(m_child.SendMessage(WM_SETCURSOR, WPARAM(&m_child), MAKELONG(HTCLIENT, WM_MOUSEMOVE)));

    // A window that answers keeps the request from its parent.
    m_top.requests.clear();
    m_child.answer = TRUE;
    SendMouseMessage(&m_child, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 6));
    EXPECT_EQ(UINT(WM_LBUTTONDOWN), m_child.requests.back().message);
    EXPECT_TRUE(m_top.requests.empty());

    // While a window holds the capture nobody is asked.
    const size_t asked = m_child.requests.size();
    m_child.SetCapture();
    SendMouseMessage(&m_top, WM_MOUSEMOVE, MK_LBUTTON, CPoint(300, 300));
    EXPECT_EQ(asked, m_child.requests.size());
    EXPECT_TRUE(m_top.requests.empty());
    EXPECT_EQ(WM_MOUSEMOVE, m_child.mouse.back());
}

TEST_F(PointerTest, ThePointerFollowsTheMouseMessagesAndSetCursorPosMovesTheDesktopsPointer)
{
    SendMouseMessage(&m_child, WM_MOUSEMOVE, 0, CPoint(5, 6));
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(125, p.x);
    EXPECT_EQ(86, p.y);

    std::vector<POINT> moved;
    const PointerMover previous = SetPointerMover([&moved](int x, int y) { moved.push_back(POINT{x, y}); });
    ASSERT_TRUE(SetCursorPos(300, 200));
    SetPointerMover(previous);
    ASSERT_EQ(1u, moved.size());
    EXPECT_EQ(300, moved[0].x);
    EXPECT_EQ(200, moved[0].y);
    GetCursorPos(&p);
    EXPECT_EQ(300, p.x);
    EXPECT_EQ(200, p.y);
    EXPECT_FALSE(GetCursorPos(nullptr));
}

TEST(PointerDisplay, TheCursorShowsWhileItsCountIsAtLeastZeroAndBeepsAreRecorded)
{
    ASSERT_TRUE(IsCursorShown());
    EXPECT_EQ(-1, ShowCursor(FALSE));
    EXPECT_FALSE(IsCursorShown());
    EXPECT_EQ(-2, ShowCursor(FALSE));
    EXPECT_EQ(-1, ShowCursor(TRUE));
    EXPECT_FALSE(IsCursorShown());
    EXPECT_EQ(0, ShowCursor(TRUE));
    EXPECT_TRUE(IsCursorShown());

    HeadlessPrompt().Clear();
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ((std::vector<UINT>{MB_OK, MB_ICONEXCLAMATION}), HeadlessPrompt().Beeps());
    HeadlessPrompt().Clear();
    EXPECT_TRUE(HeadlessPrompt().Beeps().empty());
}

// The inverted dotted frame of a band over a white window: how many of the pixels along its edges
// are no longer white.
int InvertedAlong(CWnd& window, const CRect& r)
{
    CDC* dc = window.GetDC();
    int count = 0;
    for (int x = r.left; x <= r.right; ++x)
        count += (dc->GetPixel(x, r.top) != PointerWhite) + (dc->GetPixel(x, r.bottom) != PointerWhite);
    for (int y = r.top + 1; y < r.bottom; ++y)
        count += (dc->GetPixel(r.left, y) != PointerWhite) + (dc->GetPixel(r.right, y) != PointerWhite);
    window.ReleaseDC(dc);
    return count;
}

TEST_F(PointerTest, TheRubberBandFollowsThePointerInvertedAndLeavesTheWindowAsItWas)
{
    CRubberBand band;
    band.Begin(&m_child, CPoint(150, 100));
    EXPECT_TRUE(band.IsActive());
    EXPECT_EQ(&m_child, CWnd::GetCapture());
    band.Move(CPoint(100, 60));
    band.Move(CPoint(40, 20));
    // Only the last frame stands: the first was taken off as the pointer moved on.
    EXPECT_GT(InvertedAlong(m_child, CRect(40, 20, 150, 100)), 100);
    CDC* dc = m_child.GetDC();
    EXPECT_EQ(PointerWhite, dc->GetPixel(100, 80));
    EXPECT_EQ(PointerWhite, dc->GetPixel(120, 60));
    m_child.ReleaseDC(dc);

    CRect chosen;
    EXPECT_TRUE(band.End(CPoint(40, 20), chosen));
    EXPECT_EQ(CRect(40, 20, 150, 100), chosen);
    EXPECT_FALSE(band.IsActive());
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(0, InvertedAlong(m_child, CRect(40, 20, 150, 100)));

    // A click chooses nothing; a band only across still counts as dragged.
    band.Begin(&m_child, CPoint(60, 60));
    EXPECT_FALSE(band.End(CPoint(60, 60), chosen));
    band.Begin(&m_child, CPoint(60, 60));
    EXPECT_TRUE(band.End(CPoint(90, 60), chosen));
    EXPECT_EQ(CRect(60, 60, 90, 60), chosen);

    // Cancelled, it takes its frame off and lets the mouse go.
    band.Begin(&m_child, CPoint(10, 10));
    band.Move(CPoint(80, 90));
    EXPECT_GT(InvertedAlong(m_child, CRect(10, 10, 80, 90)), 100);
    band.Cancel();
    EXPECT_EQ(0, InvertedAlong(m_child, CRect(10, 10, 80, 90)));
    EXPECT_EQ(nullptr, CWnd::GetCapture());
}

}  // namespace

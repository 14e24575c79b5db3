/*
 * Checks splitter windows in a real frame: layout, the active pane, dragging bars by keyboard and
 * mouse, replacing a view, and teardown. The fixture nests one splitter in the left column of
 * another, fills the other panes with views of one document, and lets RecalcLayout place them.
 * Tests then change sizes or send input and compare window rectangles, the frame's active view and
 * the document's view list. The frame sits at the screen origin, so screen rectangles read like
 * client coordinates.
 */
#include "docapp.h"

using namespace docapp;

namespace {

CRect WindowRect(CWnd* window)
{
    CRect rect;
    // A missing pane yields an empty rectangle, so the comparison fails instead of crashing on
    // null.
    if (window)
        window->GetWindowRect(&rect);
    return rect;
}

// A splitter that records how each drag of a bar ended, as a program's override would.
class CRecordingSplitter : public CSplitterWnd {
public:
    std::vector<BOOL> m_ends;
    void StopTracking(BOOL bAccept) override
    {
        // Read before the base call, which ends tracking; afterwards the answer would be false.
        // Calls made while no drag is running are not recorded.
        const bool tracking = IsTracking();
        CSplitterWnd::StopTracking(bAccept);
        if (tracking)
            m_ends.push_back(bAccept);
    }
};

// A frame of 1000 x 700 whose client area is a splitter of two columns: the left one splits into
// two rows, the right one holds a list view.
class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
        m_context.m_pCurrentDoc = &m_doc;
        // The document is a member of the fixture, so it must not delete itself when its last view
        // goes.
        m_doc.m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_main.CreateStatic(m_frame, 1, 2));
        // The inner splitter becomes a pane by having m_main as its parent and the ID of cell (0,
        // 0), so m_main has to be created first.
        ASSERT_TRUE(m_graphics.CreateStatic(&m_main, 2, 1, WS_CHILD | WS_VISIBLE, m_main.IdFromRowCol(0, 0)));
        ASSERT_TRUE(m_graphics.CreateView(0, 0, RUNTIME_CLASS(CTestView), CSize(600, 300), &m_context));
        ASSERT_TRUE(m_graphics.CreateView(1, 0, RUNTIME_CLASS(CTestView), CSize(0, 0), &m_context));
        ASSERT_TRUE(m_main.CreateView(0, 1, RUNTIME_CLASS(CTestListView), CSize(0, 0), &m_context));
        // 600 is the wanted width and 10 the minimum; RecalcLayout then applies it to the windows.
        m_main.SetColumnInfo(0, 600, 10);
        m_frame->RecalcLayout();
    }
    void TearDown() override
    {
        // After the test that deletes the frame itself the pointer is null and nothing is left to
        // destroy.
        if (IsWindow(m_frame))
            m_frame->DestroyWindow();
    }

    CTestDoc m_doc;
    CCreateContext m_context;
    CFrameWnd* m_frame = nullptr;
    CSplitterWnd m_main;
    CRecordingSplitter m_graphics;
};

}  // namespace

TEST_F(SplitterTest, NestedPanesTakeTheirSizesAndTheLastTheRest)
{
    // IDs advance by 16 per row, so row 1, column 0 lies 16 above the first pane.
    EXPECT_EQ(0xE900 + 16, m_graphics.IdFromRowCol(1, 0));
    EXPECT_EQ(&m_graphics, m_main.GetPane(0, 0));
    EXPECT_EQ(nullptr, m_main.GetPane(1, 0));
    EXPECT_EQ(CRect(0, 0, 600, 700), WindowRect(&m_graphics));
    EXPECT_EQ(CRect(0, 0, 600, 300), WindowRect(m_graphics.GetPane(0, 0)));
    // The bar is 7 pixels thick: the upper row ends at 300 and the lower starts at 307. Likewise
    // the right column starts at 607 and keeps 1000 - 607 = 393.
    EXPECT_EQ(CRect(0, 307, 600, 700), WindowRect(m_graphics.GetPane(1, 0)));
    EXPECT_EQ(CRect(607, 0, 1000, 700), WindowRect(m_main.GetPane(0, 1)));
    int current, minimum;
    m_main.GetColumnInfo(1, current, minimum);
    EXPECT_EQ(393, current);
    m_graphics.GetRowInfo(0, current, minimum);
    EXPECT_EQ(300, current);

    // A column below its minimum collapses, and the bar stays.
    m_main.SetColumnInfo(0, 5, 10);
    m_main.RecalcLayout();
    // The wanted 5 is below the minimum of 10, so the width becomes 0; the right pane starts after
    // the bar at 7 and is 993 wide.
    EXPECT_EQ(CRect(0, 0, 0, 700), WindowRect(&m_graphics));
    EXPECT_EQ(CRect(7, 0, 1000, 700), WindowRect(m_main.GetPane(0, 1)));
    // The view of the list fills its pane.
    auto* list = dynamic_cast<CTestListView*>(m_main.GetPane(0, 1));
    ASSERT_NE(nullptr, list);
    CRect listRect;
    list->GetListCtrl().GetClientRect(&listRect);
    EXPECT_EQ(CRect(0, 0, 993, 700), listRect);
}

TEST_F(SplitterTest, TheActivePaneIsTheFramesActiveView)
{
    int row = -1, col = -1;
    EXPECT_EQ(nullptr, m_graphics.GetActivePane(&row, &col));
    m_graphics.SetActivePane(1, 0);
    EXPECT_EQ(m_graphics.GetPane(1, 0), m_frame->GetActiveView());
    EXPECT_EQ(m_graphics.GetPane(1, 0), m_graphics.GetActivePane(&row, &col));
    EXPECT_EQ(1, row);
    EXPECT_EQ(0, col);
    // The active view is a pane of the inner splitter, not of m_main, so the outer one reports
    // none.
    EXPECT_EQ(nullptr, m_main.GetActivePane());
    auto* second = static_cast<CTestView*>(m_graphics.GetPane(1, 0));
    m_graphics.SetActivePane(0, 0);
    // The view was told TRUE when it became active and FALSE when the other pane took over.
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), second->m_activations);
}

// A press of any button in a pane, or in the list control inside one, makes that pane the active
// view; moving the mouse does not.
TEST_F(SplitterTest, APressInAPaneMakesItTheActiveView)
{
    CWnd* lower = m_graphics.GetPane(1, 0);
    SendMouseMessage(lower, WM_MOUSEMOVE, 0, CPoint(5, 5));
    EXPECT_EQ(nullptr, m_frame->GetActiveView());
    for (const UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        // Cleared each round so that the press under test, not the one before, must set the active
        // view.
        m_frame->SetActiveView(nullptr);
        SendMouseMessage(lower, press, 0, CPoint(5, 5));
        EXPECT_EQ(lower, m_frame->GetActiveView()) << press;
        // Each button's up message is numbered one above its down message, so this releases the
        // same button.
        SendMouseMessage(lower, press + 1, 0, CPoint(5, 5));
    }
    auto* list = static_cast<CListView*>(m_main.GetPane(0, 1));
    // The press goes to the inner list control, yet the view around it must become active.
    SendMouseMessage(&list->GetListCtrl(), WM_LBUTTONDOWN, MK_LBUTTON, CPoint(5, 5));
    SendMouseMessage(&list->GetListCtrl(), WM_LBUTTONUP, 0, CPoint(5, 5));
    EXPECT_EQ(list, m_frame->GetActiveView());
}

TEST_F(SplitterTest, KeyboardTrackingMovesTheBarAndEndsThroughTheOverride)
{
    ASSERT_TRUE(m_graphics.DoKeyboardSplit());
    EXPECT_TRUE(m_graphics.IsTracking());
    EXPECT_EQ(&m_graphics, CWnd::GetCapture());
    m_graphics.SendMessage(WM_KEYDOWN, VK_DOWN);
    m_graphics.SendMessage(WM_KEYDOWN, VK_DOWN);
    m_graphics.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(m_graphics.IsTracking());
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ((std::vector<BOOL>{TRUE}), m_graphics.m_ends);
    // Each arrow key moves the bar 16 pixels: 300 + 2 * 16 = 332.
    EXPECT_EQ(CRect(0, 0, 600, 332), WindowRect(m_graphics.GetPane(0, 0)));

    // Escape leaves the sizes alone.
    m_graphics.DoKeyboardSplit();
    m_graphics.SendMessage(WM_KEYDOWN, VK_UP);
    m_graphics.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE}), m_graphics.m_ends);
    EXPECT_EQ(CRect(0, 0, 600, 332), WindowRect(m_graphics.GetPane(0, 0)));

    // A one-pane splitter has no bar.
    CSplitterWnd single;
    ASSERT_TRUE(single.CreateStatic(m_frame, 1, 1, WS_CHILD, 77));
    EXPECT_FALSE(single.DoKeyboardSplit());
}

TEST_F(SplitterTest, TheMouseDragsABarFromWhereItIs)
{
    // The bar between the columns starts at x = 600.
    SendMouseMessage(&m_main, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(603, 100));
    ASSERT_TRUE(m_main.IsTracking());
    SendMouseMessage(&m_main, WM_MOUSEMOVE, MK_LBUTTON, CPoint(400, 120));
    SendMouseMessage(&m_main, WM_LBUTTONUP, 0, CPoint(400, 120));
    EXPECT_FALSE(m_main.IsTracking());
    // The column ends at the pointer's x, 400; the 3 pixels between the bar's edge and the press
    // at 603 are not subtracted.
    EXPECT_EQ(CRect(0, 0, 400, 700), WindowRect(&m_graphics));
    // A click inside a pane tracks nothing.
    SendMouseMessage(&m_main, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(50, 50));
    EXPECT_FALSE(m_main.IsTracking());
}

TEST_F(SplitterTest, APanesViewIsReplacedByAnotherClass)
{
    // Making the lower pane active first shows that deleting its view hands activation to the
    // remaining pane.
    m_graphics.SetActivePane(1, 0);
    m_graphics.DeleteView(1, 0);
    EXPECT_EQ(nullptr, m_graphics.GetPane(1, 0));
    EXPECT_EQ(m_graphics.GetPane(0, 0), m_frame->GetActiveView());
    ASSERT_TRUE(m_graphics.CreateView(1, 0, RUNTIME_CLASS(CTestListView), CSize(600, 100), &m_context));
    // A pane that already holds a view refuses a second one; DeleteView has to come first.
    EXPECT_FALSE(m_graphics.CreateView(1, 0, RUNTIME_CLASS(CTestView), CSize(600, 100), &m_context));
    m_graphics.RecalcLayout();
    EXPECT_NE(nullptr, dynamic_cast<CTestListView*>(m_graphics.GetPane(1, 0)));
    // The requested height of 100 gives way to the layout, since the last row takes what is left.
    EXPECT_EQ(CRect(0, 307, 600, 700), WindowRect(m_graphics.GetPane(1, 0)));
    // The document lists the views of the panes that are there.
    int views = 0;
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos; m_doc.GetNextView(pos))
        ++views;
    // Two panes on the left and one on the right; the deleted view has left the list.
    EXPECT_EQ(3, views);
}

TEST_F(SplitterTest, AFrameDeletedWithItsWindowTakesItsViewsAlong)
{
    auto* view = static_cast<CTestView*>(m_graphics.GetPane(0, 0));
    ASSERT_NE(nullptr, view);
    delete m_frame;
    EXPECT_FALSE(IsWindow(m_frame));
    EXPECT_EQ(nullptr, m_doc.GetFirstViewPosition());
    // Keeps TearDown from using the deleted frame.
    m_frame = nullptr;
}

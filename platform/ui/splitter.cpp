/*
 * Divides the client area among panes that are found by their child id. CreateStatic must come
 * first, as it sizes m_rows and m_cols. Layout turns ideal sizes into current ones, Start turns
 * those into offsets, and RecalcLayout places the windows by them. A drag, by mouse or keyboard,
 * begins in StartTracking and moves only m_trackPoint; the panes stay put until StopTracking
 * accepts it, stores new ideal sizes and lays out again. The active pane is not stored here but
 * asked of the frame.
 */
#include "splitter.h"

#include "frame.h"
#include "msgqueue.h"
#include "view.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // IdFromRowCol leaves 16 ids to a row, so a 17th column would share an id with the next row.
    // Layout needs at least one entry.
    if (!pParentWnd || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16)
        return FALSE;
    // Filled before the window exists, so that a size message during Create already finds the rows
    // and columns.
    m_rows.assign(size_t(nRows), Info());
    m_cols.assign(size_t(nCols), Info());
    CRect area;
    // A splitter in a splitter's pane is placed by that splitter's layout.
    if (!dynamic_cast<CSplitterWnd*>(pParentWnd))
        pParentWnd->GetClientRect(&area);
    return Create("Splitter", "", dwStyle | WS_CHILD, area, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext)
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount() || GetPane(row, col))
        return FALSE;
    // A row or column has one ideal size for all its panes, so the view created last in it
    // decides.
    m_cols[size_t(col)].ideal = sizeInit.cx;
    m_rows[size_t(row)].ideal = sizeInit.cy;
    const CRect rect(0, 0, sizeInit.cx, sizeInit.cy);
    return CreatePaneView(pViewClass, pContext, this, rect, UINT(IdFromRowCol(row, col))) != nullptr;
}

void CSplitterWnd::DeleteView(int row, int col)
{
    CWnd* pane = GetPane(row, col);
    if (!pane)
        return;
    // The active view is changed while the old pane still exists and can be recognised as the
    // active one.
    if (GetActivePane() == pane) {
        // The first other view takes over.
        bool found = false;
        for (int r = 0; r < GetRowCount() && !found; ++r)
            for (int c = 0; c < GetColumnCount() && !found; ++c)
                if ((r != row || c != col) && dynamic_cast<CView*>(GetPane(r, c))) {
                    SetActivePane(r, c);
                    found = true;
                }
    }
    pane->DestroyWindow();
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    cyCur = cyMin = 0;
    if (row >= 0 && row < GetRowCount()) {
        cyCur = m_rows[size_t(row)].current;
        cyMin = m_rows[size_t(row)].minimum;
    }
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    cxCur = cxMin = 0;
    if (col >= 0 && col < GetColumnCount()) {
        cxCur = m_cols[size_t(col)].current;
        cxMin = m_cols[size_t(col)].minimum;
    }
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    // The current size is carried over: it describes what is on the screen until the next
    // RecalcLayout.
    if (row >= 0 && row < GetRowCount())
        m_rows[size_t(row)] = Info{std::max(0, cyIdeal), std::max(0, cyMin), m_rows[size_t(row)].current};
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    if (col >= 0 && col < GetColumnCount())
        m_cols[size_t(col)] = Info{std::max(0, cxIdeal), std::max(0, cxMin), m_cols[size_t(col)].current};
}

// Hands out the total in order, charging one gap after each entry but the last. With total 300,
// ideal 100, then ideal 50 with minimum 60, then a last entry: the first gets 100 (193 left), the
// second collapses to 0 (186 left), the last gets 186.
void CSplitterWnd::Layout(std::vector<Info>& infos, int total)
{
    int left = total;
    for (size_t i = 0; i + 1 < infos.size(); ++i) {
        Info& info = infos[i];
        // The test of left matters because the gaps can take it below zero, and std::min would
        // then give a negative size.
        info.current = info.ideal < info.minimum || left <= 0 ? 0 : std::min(info.ideal, left);
        left -= info.current + SplitterGap;
    }
    infos.back().current = std::max(0, left);
}

// Adds up the current sizes and gaps before the entry, so it is right only after Layout. Sizes
// 100, 0 and 186 start at 0, 107 and 114.
int CSplitterWnd::Start(const std::vector<Info>& infos, int index)
{
    int start = 0;
    for (int i = 0; i < index; ++i)
        start += infos[size_t(i)].current + SplitterGap;
    return start;
}

void CSplitterWnd::RecalcLayout()
{
    // There is nothing to place before the window exists or CreateStatic has filled the rows.
    if (!m_hWnd || m_rows.empty())
        return;
    CRect client;
    GetClientRect(&client);
    Layout(m_rows, client.Height());
    Layout(m_cols, client.Width());
    // A collapsed pane keeps its window, moved to zero size; a place without a pane is skipped.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            if (CWnd* pane = GetPane(r, c))
                pane->MoveWindow(Start(m_cols, c), Start(m_rows, r), m_cols[size_t(c)].current,
                                 m_rows[size_t(r)].current);
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount())
        return nullptr;
    return GetDlgItem(IdFromRowCol(row, col));
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    // The parent is checked as well as the id, since a window elsewhere may carry the same number.
    // A null window is allowed, which GetActivePane relies on.
    if (!pWnd || pWnd->GetParent() != this)
        return FALSE;
    // Reverses IdFromRowCol: 0xE912 gives offset 18, so row 1 and column 2.
    const int offset = pWnd->GetDlgCtrlID() - 0xE900;
    const int row = offset / 16;
    const int col = offset % 16;
    // The sign needs its own test, because -5 / 16 rounds to row 0. The outputs are written only
    // on success.
    if (offset < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return FALSE;
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol)
{
    CFrameWnd* frame = GetParentFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    return IsChildPane(view, pRow, pCol) ? view : nullptr;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd)
{
    // A given pWnd wins over row and column. A pane that is no view, such as a nested splitter,
    // leaves the active view unchanged.
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    CView* view = dynamic_cast<CView*>(pane);
    CFrameWnd* frame = GetParentFrame();
    if (view && frame)
        frame->SetActiveView(view);
}

BOOL CSplitterWnd::DoKeyboardSplit()
{
    if (GetRowCount() < 2 && GetColumnCount() < 2)
        return FALSE;
    StartTracking(GetRowCount() > 1 ? 0 : -1, GetColumnCount() > 1 ? 0 : -1);
    return TRUE;
}

void CSplitterWnd::StartTracking(int row, int col)
{
    m_tracking = true;
    m_trackRow = row;
    m_trackCol = col;
    // Starts at the near edge of the bar, where the pane before it ends, so accepting without a
    // move asks for the size it has now. A direction without a bar stays at 0.
    m_trackPoint = CPoint(col >= 0 ? Start(m_cols, col) + m_cols[size_t(col)].current : 0,
                          row >= 0 ? Start(m_rows, row) + m_rows[size_t(row)].current : 0);
    // With the capture, mouse moves keep coming here while the pointer is over a pane.
    SetCapture();
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_tracking)
        return;
    // Cleared before the capture is released, so a call arriving meanwhile returns at the test
    // above.
    m_tracking = false;
    if (GetCapture() == this)
        ReleaseCapture();
    if (!bAccept)
        return;
    // Both sizes are measured against the layout still on the screen, so they must be taken before
    // RecalcLayout changes the current sizes.
    if (m_trackRow >= 0)
        TrackRowSize(m_trackPoint.y, m_trackRow);
    if (m_trackCol >= 0)
        TrackColumnSize(m_trackPoint.x, m_trackCol);
    RecalcLayout();
}

void CSplitterWnd::TrackRowSize(int y, int row)
{
    Info& info = m_rows[size_t(row)];
    info.ideal = std::max(0, y - Start(m_rows, row));
    // Dragging below the minimum collapses the row: a start of 107 and y = 150 give 43, which
    // becomes 0 if the minimum is 50.
    if (info.ideal < info.minimum)
        info.ideal = 0;
}

void CSplitterWnd::TrackColumnSize(int x, int col)
{
    Info& info = m_cols[size_t(col)];
    info.ideal = std::max(0, x - Start(m_cols, col));
    if (info.ideal < info.minimum)
        info.ideal = 0;
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void CSplitterWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (!m_tracking)
        return;
    // A negative key state means that the key is held down.
    const int step = GetKeyState(int(VK_CONTROL)) < 0 ? 1 : 16;
    CRect client;
    GetClientRect(&client);
    switch (nChar) {
    case VK_ESCAPE:
        StopTracking(FALSE);
        return;
    case VK_RETURN:
        StopTracking(TRUE);
        return;
    case VK_LEFT:
        m_trackPoint.x -= step;
        break;
    case VK_RIGHT:
        m_trackPoint.x += step;
        break;
    case VK_UP:
        m_trackPoint.y -= step;
        break;
    case VK_DOWN:
        m_trackPoint.y += step;
        break;
    default:
        return;
    }
    // Keeps the bar inside the client area; std::max guards the upper bound, which std::clamp
    // needs to be no less than 0.
    m_trackPoint.x = std::clamp(int(m_trackPoint.x), 0, std::max(0, int(client.Width())));
    m_trackPoint.y = std::clamp(int(m_trackPoint.y), 0, std::max(0, int(client.Height())));
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    if (m_tracking)
        return;
    // Which bars lie under the point.
    int row = -1;
    int col = -1;
    // The last row has no bar after it. A first row of 100 has its bar at y 100 to 106. Where two
    // bars cross, both row and col are set and the drag moves both.
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        const int top = Start(m_rows, r) + m_rows[size_t(r)].current;
        if (point.y >= top && point.y < top + SplitterGap)
            row = r;
    }
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        const int left = Start(m_cols, c) + m_cols[size_t(c)].current;
        if (point.x >= left && point.x < left + SplitterGap)
            col = c;
    }
    if (row < 0 && col < 0)
        return;
    StartTracking(row, col);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_tracking)
        return;
    CRect client;
    GetClientRect(&client);
    // The point replaces the tracked one even when the drag began with the keyboard.
    m_trackPoint.x = std::clamp(int(point.x), 0, std::max(0, int(client.Width())));
    m_trackPoint.y = std::clamp(int(point.y), 0, std::max(0, int(client.Height())));
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    // No check is needed here, as StopTracking returns at once when nothing is tracked.
    StopTracking(TRUE);
}

/*
 * Moves a side pane between three states, docked, floating and auto-hidden, and has the frame lay
 * itself out again after a change. The pane holds just its width and two flags; the frame does the
 * docking and showing. Floating and auto-hide exclude each other: FloatPane clears auto-hide, and
 * SetAutoHideMode refuses a floating pane.
 */
#include "dockpane.h"

#include "frame.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockablePane, CControlBar)

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL, UINT nID, DWORD dwStyle)
{
    if (!(dwStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)))
        dwStyle |= CBRS_ALIGN_RIGHT;
    dwStyle &= ~(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // One edge only: the left one when both are named.
    if ((dwStyle & CBRS_ALIGN_LEFT) && (dwStyle & CBRS_ALIGN_RIGHT))
        dwStyle &= ~CBRS_ALIGN_RIGHT;
    // A rectangle with its sides reversed gives width 0 rather than a negative one.
    m_width = std::max(0, int(rect.right - rect.left));
    return CreateBar("DockablePane", lpszCaption, dwStyle, pParentWnd, nID);
}

BOOL CDockablePane::DockToFrameWindow(DWORD dwAlignment)
{
    dwAlignment &= CBRS_ALIGN_ANY;
    if (dwAlignment != CBRS_ALIGN_LEFT && dwAlignment != CBRS_ALIGN_RIGHT)
        return FALSE;
    CFrameWnd* frame = GetDockingFrame();
    // An enabled alignment of 0 counts as no restriction, so the edge is checked only when some
    // alignment has been enabled.
    if (!frame || (GetEnabledAlignment() && !(GetEnabledAlignment() & dwAlignment)))
        return FALSE;
    m_floating = false;
    return frame->DockControlBar(this, dwAlignment);
}

BOOL CDockablePane::FloatPane(const RECT& rect)
{
    CFrameWnd* frame = GetDockingFrame();
    CRect place(rect);
    if (!frame || place.IsRectEmpty())
        return FALSE;
    m_floating = true;
    m_autoHide = false;
    CPoint origin(0, 0);
    frame->ClientToScreen(&origin);
    // The origin is the frame's client corner in screen coordinates, so subtracting it gives
    // client coordinates: a left of 500 with the corner at 300 becomes 200.
    place.OffsetRect(-origin.x, -origin.y);
    MoveWindow(&place);
    frame->RecalcLayout();
    return TRUE;
}

BOOL CDockablePane::SetAutoHideMode(BOOL bMode, DWORD dwAlignment)
{
    if (m_floating)
        return FALSE;
    dwAlignment &= CBRS_ALIGN_ANY;
    // Docking comes before the flag is set, so a refused edge leaves the auto-hide state as it
    // was. Turning auto-hide off skips this test and ignores the alignment.
    if (bMode && dwAlignment != GetCurrentAlignment() && !DockToFrameWindow(dwAlignment))
        return FALSE;
    m_autoHide = bMode != FALSE;
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
    return TRUE;
}

void CDockablePane::SetDockedWidth(int width)
{
    m_width = std::max(0, width);
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
}

void CDockablePane::ShowPane(BOOL bShow, BOOL bDelay, BOOL)
{
    if (CFrameWnd* frame = GetDockingFrame())
        frame->ShowControlBar(this, bShow, bDelay);
}

CSize CDockablePane::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(m_width, 32767);
}

LRESULT CDockablePane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class handles the message first; the child is then fitted to the client area. Only
    // the first child is resized.
    const LRESULT result = CControlBar::WindowProc(message, wParam, lParam);
    // The pane's content fills it.
    if (message == WM_SIZE && m_hWnd) {
        CRect client;
        GetClientRect(&client);
        if (!Children().empty())
            Children().front()->MoveWindow(&client);
    }
    return result;
}

/*
 * Tracks a dotted frame dragged out in a window, from Begin through Move to End or Cancel. The
 * frame is drawn by inverting pixels, so drawing it again at the same place removes it, and m_end
 * must change between the two drawings.
 */
#include "rubberband.h"

#include "msgqueue.h"
#include "wnd.h"

void CRubberBand::Begin(CWnd* window, CPoint start)
{
    if (IsActive())
        Cancel();
    m_window = window;
    m_start = m_end = start;
    window->SetCapture();
}

void CRubberBand::Move(CPoint point)
{
    if (!IsActive() || point == m_end)
        return;
    InvertFrame();
    m_end = point;
    InvertFrame();
}

BOOL CRubberBand::End(CPoint point, CRect& rect)
{
    if (!IsActive())
        return FALSE;
    Move(point);
    rect = CRect(m_start, m_end);
    rect.NormalizeRect();
    // FALSE for a click without a drag, though rect is still set.
    const BOOL moved = m_end != m_start;
    Stop();
    return moved;
}

void CRubberBand::Cancel()
{
    if (IsActive())
        Stop();
}

void CRubberBand::Stop()
{
    // Wipes the frame, so it must come before m_window is cleared.
    InvertFrame();
    if (CWnd::GetCapture() == m_window)
        ReleaseCapture();
    m_window = nullptr;
}

void CRubberBand::InvertFrame()
{
    // A band that has not left its start shows nothing.
    if (m_end == m_start || !IsWindow(m_window))
        return;
    CDC* dc = m_window->GetDC();
    if (!dc)
        return;
    CRect r(m_start, m_end);
    r.NormalizeRect();
    const POINT frame[5] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    const int saved = dc->SaveDC();
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    dc->SelectObject(&pen);
    dc->SetROP2(R2_NOT);
    dc->SetBkMode(TRANSPARENT);
    dc->Polyline(frame, 5);
    // Deselects the pen before it is destroyed at the end of the function.
    dc->RestoreDC(saved);
    m_window->ReleaseDC(dc);
}

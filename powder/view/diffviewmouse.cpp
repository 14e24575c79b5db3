// The pane under the mouse: the rubber band of a zoom, tracking the 2Theta window, and dragging
// the boundary of the difference strip.
#include "diffview.h"

#include "model/base/conf.h"
#include "model/structure.h"
#include "powder/powder.h"
#include "powder/twothetawindow.h"

#include "platform/ui/app.h"
#include "platform/ui/cursor.h"
#include "platform/ui/userinput.h"

#include <algorithm>

namespace {

HCURSOR ProgramCursor(UINT id)
{
    return LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
}

}  // namespace

// The hit test for the separator happens here, and OnLButtonDown relies on its result: Windows
// sends the cursor message ahead of the button message. While the mouse is captured no cursor
// message comes, so separatorHot stays put during a drag.
BOOL CDiffView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    separatorHot = !separatorRect.IsRectEmpty() && separatorRect.PtInRect(point) ? 1 : 0;
    const UINT id = separatorHot ? IDC_DIAGRAM_SPLIT : mouseMode == 1 ? IDC_DIAGRAM_TRACK : 0;
    if (id != 0)
        if (HCURSOR cursor = ProgramCursor(id)) {
            SetCursor(cursor);
            return TRUE;
        }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

void CDiffView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (separatorHot) {
        separatorDragging = 1;
        SetCapture();
    } else if (mouseMode == 0) {
        if (!(nFlags & MK_RBUTTON))
            m_band.Begin(this, point);
    } else {
        SetCapture();
        lastMouse = point;
        tracking = 1;
        if (HCURSOR cursor = ProgramCursor(IDC_DIAGRAM_TRACKING))
            SetCursor(cursor);
    }
}

void CDiffView::OnLButtonUp(UINT, CPoint point)
{
    if (m_band.IsActive()) {
        CRect band;
        // A band under two pixels wide chooses no window.
        if (m_band.End(point, band) && band.Width() >= 2 && plotRect.Width() > 0) {
            band.OffsetRect(-plotRect.left, -plotRect.top);
            const double w = plotRect.Width();
            const double range = double(windowMax) - windowMin;
            // The band is now relative to the plot, and right - 1 is its last pixel. With a plot
            // 400 pixels wide showing 10 to 50 degrees, a band from 100 to 201 zooms to 20 to 30.
            if (ZoomTo(float(band.left * range / w + windowMin), float((band.right - 1) * range / w + windowMin)))
                Redraw();
        }
        return;
    }
    if (separatorDragging || tracking) {
        separatorDragging = 0;
        tracking = 0;
        ReleaseCapture();
    }
}

void CDiffView::OnMouseMove(UINT, CPoint point)
{
    if (m_band.IsActive()) {
        m_band.Move(point);
        return;
    }
    CStructure* s = Structure();
    if (!s)
        return;
    if (separatorDragging) {
        const int span = plotRect.bottom - plotRect.top;
        if (span <= 0)
            return;
        // This inverts LayOutDiagram, where the separator lies diffH plus the gap above the plot's
        // bottom. With bottom 500, gap 20, span 400 and the pointer at 380 the strip gets 0.25 of
        // the height.
        const float v = std::clamp(float(plotRect.bottom - separatorGap - point.y) / float(span), 0.0f, 1.0f);
        s->powder.diffHeight = v;
        theConf.PowderPattern.DiffHeight = v;
        Redraw();
    } else if (tracking) {
        Track(point);
    }
}

void CDiffView::Track(CPoint point)
{
    // A windowMin of -999 means that no window has been chosen yet; PaintDiagramBody fills it in
    // on its first run.
    if (plotRect.Width() <= 0 || windowMin == -999.0f)
        return;
    float lowest = 0, highest = 0;
    PatternRange(lowest, highest);
    KeepPrevious();
    TrackTwoThetaWindow(point, lastMouse, plotRect, lowest, highest, windowMin, windowMax);
    Redraw();
    // Moved on after each step, so the next call receives only the new stretch of movement.
    lastMouse = point;
}

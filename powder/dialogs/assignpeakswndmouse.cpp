// The diagram under the mouse: splitting a block with a click, merging a range with a band,
// moving an observed peak to another calculated peak, dragging the range markers, and zooming
// or tracking the 2Theta window.
#include "assignpeakswnd.h"

#include "powder/twothetawindow.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/app.h"
#include "platform/ui/cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Stands for a missing 2Theta or intensity. It is assigned and compared as this same float, so ==
// and != find it exactly.
constexpr float Unset = -999.0f;
// A candidate for a move lies closer than this to the click.
constexpr int FarAway = 1000;
constexpr int DragFrameWidth = 3;

// False when the cursor resource cannot be loaded, which lets OnSetCursor fall back to the base
// class.
bool ShowProgramCursor(UINT id)
{
    if (HCURSOR cursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id))) {
        SetCursor(cursor);
        return true;
    }
    return false;
}

bool IsComplete(const CPeak& p)
{
    return p.twoThetaCalc != Unset && p.twoThetaObs != Unset;
}

// The ends may come in either order and do not count themselves: 21 lies between 22 and 20, but 22
// does not.
bool StrictlyBetween(float v, float a, float b)
{
    return v > std::min(a, b) && v < std::max(a, b);
}

}  // namespace

// Tests against the rectangles the last Paint left behind. The edit mode decides first, then the
// markers, then a peak being dragged, and last what a click at this place would pick up.
BOOL CAssignPeaksWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The message brings a hit code but no position, so the cursor's screen position is fetched
    // and turned into client coordinates, in which the rectangles are kept.
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    UINT id = 0;
    if (editMode == ZoomMode) {
        id = IDC_ASSIGN_ZOOM;
    } else if (editMode == TrackMode) {
        id = IDC_ASSIGN_TRACK;
    } else if (lowerDrag || upperDrag || lowerHandle.PtInRect(point) || upperHandle.PtInRect(point)) {
        id = IDC_ASSIGN_MARKER;
    } else if (dragSource >= 0) {
        id = IDC_ASSIGN_DRAG_PEAK;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            if (CRect(entries[i].freeCalcRect).PtInRect(point))
                id = IDC_ASSIGN_DROP_PEAK;
    } else {
        // The first entry hit ends the search, because id is then no longer 0.
        for (INT_PTR i = 0; i < entries.GetSize() && id == 0; ++i) {
            const CAssignPeak& e = entries[i];
            if (CRect(e.blockRect).PtInRect(point))
                id = IDC_ASSIGN_SPLIT_BLOCK;
            else if (CRect(e.pairRect).PtInRect(point))
                id = IDC_ASSIGN_PICK_PAIR;
            else if (CRect(e.freeObsRect).PtInRect(point))
                id = IDC_ASSIGN_PICK_PEAK;
        }
    }
    if (id != 0 && ShowProgramCursor(id))
        return TRUE;
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CAssignPeaksWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (editMode == ZoomMode) {
        if (!(nFlags & MK_RBUTTON)) {
            m_bandPurpose = ZoomBand;
            m_band.Begin(this, point);
        }
    } else if (editMode == TrackMode) {
        // The capture keeps the moves coming when the mouse leaves the window; lastMouse is the
        // point from which Track takes its first step.
        SetCapture();
        lastMouse = point;
        tracking = 1;
        ShowProgramCursor(IDC_ASSIGN_TRACKING);
    } else {
        StartSelectAction(nFlags, point);
    }
}

// The order of the tests matters: a block's rectangle also covers part of the assignment area, so
// blocks are asked before that area, and the merge band gets what no earlier test has claimed.
void CAssignPeaksWnd::StartSelectAction(UINT nFlags, CPoint point)
{
    if (lowerHandle.PtInRect(point) || upperHandle.PtInRect(point)) {
        // Where the two markers overlap the lower one wins, so exactly one of the two flags is
        // set.
        lowerDrag = lowerHandle.PtInRect(point) ? 1 : 0;
        upperDrag = 1 - lowerDrag;
        SetCapture();
        m_dragFrame = lowerDrag ? lowerHandle : upperHandle;
        InvertDragFrame();
        lastMouse = point;
        return;
    }
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (CRect(entries[i].blockRect).PtInRect(point)) {
            // A negative index means nothing was split; the click is used up all the same and
            // starts no band.
            const int index = SplitBlock(float(TwoThetaAt(point.x)));
            if (index >= 0) {
                Notify(ASSIGN_SPLIT, index);
                Repaint();
            }
            return;
        }
    if (assignmentRect.PtInRect(point)) {
        int best = -1, bestDistance = FarAway;
        for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
            const CAssignPeak& e = entries[i];
            int distance = FarAway;
            if (CRect(e.pairRect).PtInRect(point)) {
                // To the pair's line at the click's height.
                const double along = double(point.y - e.lineStart.y) / std::max(1, int(e.lineEnd.y - e.lineStart.y));
                // With a line from (100, 200) to (120, 260) and a click at (118, 254), along is 54
                // / 60 = 0.9, the line's x is 118 and the distance 0. The divisor is at least 1,
                // so an area without height does not divide by zero.
                distance = int(std::fabs(point.x - (e.lineStart.x + along * (e.lineEnd.x - e.lineStart.x))));
            } else if (CRect(e.freeObsRect).PtInRect(point)) {
                distance = std::abs(int(point.x - e.lineStart.x));
            }
            // An entry that was not hit keeps FarAway and cannot win; of equally near entries the
            // first one stays.
            if (distance < bestDistance) {
                best = int(i);
                bestDistance = distance;
            }
        }
        // No capture: the cursor over the peaks tells where the peak may go.
        if (best >= 0) {
            // Set before the line is drawn, since InvertDragLine does nothing without a source.
            dragSource = best;
            lastMouse = point;
            InvertDragLine(point.x);
        }
        return;
    }
    if (point.x >= plotRect.left && point.x <= plotRect.right && point.y >= plotRect.top && !(nFlags & MK_RBUTTON)) {
        m_bandPurpose = MergeBand;
        m_band.Begin(this, point);
    }
}

void CAssignPeaksWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_band.IsActive()) {
        m_band.Move(point);
    } else if (tracking) {
        Track(point);
    } else if (lowerDrag || upperDrag) {
        // Drawn at the old place a second time the frame vanishes, so it must be inverted before
        // m_dragFrame moves and again after. The marker's rectangle moves along with it.
        InvertDragFrame();
        m_dragFrame.OffsetRect(point.x - lastMouse.x, 0);
        (lowerDrag ? lowerHandle : upperHandle) = m_dragFrame;
        InvertDragFrame();
        lastMouse = point;
    } else if (dragSource >= 0 && !(nFlags & MK_LBUTTON)) {
        // The button went up outside the window: the peak stays where it was.
        dragSource = -1;
        Repaint();
    } else if (dragSource >= 0) {
        // The same x as at the last drawing wipes the old line; only then may lastMouse move on.
        InvertDragLine(lastMouse.x);
        lastMouse = point;
        InvertDragLine(point.x);
    }
}

void CAssignPeaksWnd::Track(CPoint point)
{
    TrackTwoThetaWindow(point, lastMouse, plotRect, fullMin, fullMax, viewMin, viewMax);
    Repaint();
    // Moved on last, because the tracking call needs both the previous and the new position.
    lastMouse = point;
}

// Turns the band's columns into 2Theta, linearly over the plot, and limits them to the full range.
// With a plot from 100 to 500 showing 10 to 50, a band from 200 to 301 gives 20 to 30: its right
// edge is exclusive, hence the - 1. The plot's width must not be zero, which the caller checks.
void CAssignPeaksWnd::BandRange(const CRect& band, float& lo, float& hi) const
{
    const double w = plotRect.Width(), range = double(viewMax) - viewMin;
    lo = std::max(fullMin, float((band.left - plotRect.left) * range / w + viewMin));
    hi = std::min(fullMax, float((band.right - plotRect.left - 1) * range / w + viewMin));
}

void CAssignPeaksWnd::OnLButtonUp(UINT, CPoint point)
{
    if (m_band.IsActive()) {
        CRect band;
        if (!m_band.End(point, band) || plotRect.Width() <= 0)
            return;
        float lo = 0, hi = 0;
        BandRange(band, lo, hi);
        if (m_bandPurpose == ZoomBand) {
            // A band too narrow for a window chooses none.
            if (hi > lo) {
                viewMin = lo;
                viewMax = hi;
                Repaint();
            }
        } else if (const int index = MergeRange(lo, hi); index >= 0) {
            Notify(ASSIGN_MERGED, index);
            Repaint();
        }
    } else if (tracking) {
        ReleaseCapture();
        tracking = 0;
    } else if (lowerDrag || upperDrag) {
        ReleaseCapture();
        InvertDragFrame();
        // The drop counts where the mouse is, not where the frame is, and is held inside the full
        // range.
        const float t = std::clamp(float(TwoThetaAt(point.x)), fullMin, fullMax);
        // The code and the value's target are both chosen by lowerDrag, so the flags may be
        // cleared only after them.
        const UINT code = lowerDrag ? ASSIGN_LOWER_DROPPED : ASSIGN_UPPER_DROPPED;
        (lowerDrag ? selectedMin : selectedMax) = t;
        lowerDrag = upperDrag = 0;
        Notify(code, 0, t);
        Repaint();
    } else if (dragSource >= 0) {
        EndPeakMove(point);
    }
}

void CAssignPeaksWnd::EndPeakMove(CPoint point)
{
    // The drag ends here whatever follows; the index is checked again because the list may have
    // become shorter since the button went down.
    const int source = dragSource;
    dragSource = -1;
    if (source >= entries.GetSize()) {
        Repaint();
        return;
    }
    const float from = entries[source].twoThetaObs;
    for (INT_PTR r = 0; r < entries.GetSize(); ++r) {
        if (r == source || !CRect(entries[r].freeCalcRect).PtInRect(point))
            continue;
        // The new line may not cross a complete pair.
        const float to = entries[r].twoThetaCalc;
        // A pair counts as crossed when both its positions lie strictly between from and to: a
        // move from 20.0 to 22.0 is refused by a pair at 20.9 and 21.1. The search then goes on
        // with the next free peak under the mouse.
        bool crossing = false;
        for (INT_PTR k = 0; k < entries.GetSize() && !crossing; ++k)
            crossing = k != source && k != r && IsComplete(entries[k]) &&
                       StrictlyBetween(entries[k].twoThetaCalc, from, to) &&
                       StrictlyBetween(entries[k].twoThetaObs, from, to);
        if (crossing)
            continue;
        entries[r].twoThetaObs = from;
        entries[r].intensityObs = entries[source].intensityObs;
        entries[source].twoThetaObs = entries[source].intensityObs = Unset;
        INT_PTR receiver = r;
        // Without a calculated position the source is now empty and leaves the list. That shifts
        // later entries down: with source 2 and receiver 5, the receiver is reported as 4.
        if (entries[source].twoThetaCalc == Unset) {
            entries.RemoveAt(source);
            if (source < receiver)
                --receiver;
        }
        Notify(ASSIGN_MOVED, int(receiver));
        Repaint();
        return;
    }
    Repaint();
}

// Drawing with a white pen in XOR mode inverts the pixels, so a second call with the same x
// restores them. The upper end stays at the observed peak and only the lower end follows x,
// limited to the plot.
void CAssignPeaksWnd::InvertDragLine(int x)
{
    if (dragSource < 0 || dragSource >= entries.GetSize())
        return;
    CDC* dc = GetDC();
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_XORPEN);
    dc->SelectStockObject(WHITE_PEN);
    dc->MoveTo(XOf(entries[dragSource].twoThetaObs), Mid());
    dc->LineTo(std::clamp(x, int(plotRect.left), int(plotRect.right)), CalcTop());
    dc->RestoreDC(saved);
    ReleaseDC(dc);
}

// Inverts as well, so calls come in pairs with m_dragFrame unchanged between them. Three outlines,
// one pixel apart and growing outwards, make the thick frame without touching a pixel twice.
void CAssignPeaksWnd::InvertDragFrame()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOT);
    dc->SelectStockObject(HOLLOW_BRUSH);
    CRect frame = m_dragFrame;
    for (int ring = 0; ring < DragFrameWidth; ++ring) {
        dc->Rectangle(&frame);
        frame.InflateRect(1, 1);
    }
    dc->RestoreDC(saved);
    ReleaseDC(dc);
}

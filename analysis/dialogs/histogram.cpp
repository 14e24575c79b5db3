/*
 * Counts distances into fixed 0.02 Å bins, paints them together with the statistics' bins as two
 * sets of columns, and moves a range's two markers under the mouse. The constructor fixes the
 * axis, SetDistances rebuilds the counts and the range, and OnPaint draws from that stored state.
 * OnSetCursor decides which marker lies under the pointer, and the button and move handlers act on
 * that choice until the button is released. Painting, dragging and hit testing share one
 * coordinate rule: a distance times m_scale is a pixel offset from PlotLeft.
 */
#include "histogram.h"

#include "model/base/conf.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/ui/app.h"
#include "platform/ui/controlnotify.h"
#include "platform/ui/cursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CHistogram, CStatic)

BEGIN_MESSAGE_MAP(CHistogram, CStatic)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF LightGrey = RGB(192, 192, 192);
constexpr COLORREF Grey = RGB(128, 128, 128);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Cyan = RGB(0, 255, 255);
// The plot's margins below it and beside the pointer's band.
constexpr int BottomMargin = 12;
constexpr int PointerMargin = 8;
// A drag to offset 500 or beyond puts the marker here: 4.98 Å at 100 pixels per Å, 9.96 Å at 50.
constexpr int LastDragPixel = 498;

// The first bin of the largest count, and that count; -1 for both when all are 0.
void FindHighest(const WORD* bins, int* highest)
{
    highest[0] = highest[1] = -1;
    const WORD* top = std::max_element(bins, bins + CHistogram::BinCount);
    if (*top > 0) {
        highest[0] = int(top - bins);
        highest[1] = *top;
    }
}

int Total(const WORD* bins)
{
    int total = 0;
    for (int k = 0; k < CHistogram::BinCount; ++k)
        total += bins[k];
    return total;
}

}  // namespace

CHistogram::CHistogram()
{
    m_maxDistance = theConf.Display.HistoMaxDist;
    m_axisRange = m_maxDistance > 5.0f ? 10 : 5;
    // Either scale gives a plot 500 pixels wide, 10 × 50 or 5 × 100, the width PlotLeft and
    // DrawBins take as fixed.
    m_scale = m_axisRange == 10 ? 50.0f : 100.0f;
    m_plotWidth = int(m_scale) * m_axisRange;
    m_background = theConf.Display.Histogram[0];
}

// The extents are offsets from PlotLeft, not client coordinates: 1.0 Å at 100 pixels per Å gives
// 98 to 104. They must follow each change of m_range, or OnSetCursor tests the marker's old place.
void CHistogram::SetMarkerExtent(int which)
{
    const int x = int(m_scale * m_range[which]);
    m_markers[which][0] = SHORT(x - 2);
    m_markers[which][1] = SHORT(x + 4);
}

void CHistogram::SetDistances(const CArray<float>* distances, const float* range)
{
    m_distances = distances;
    for (int which = 0; which < 2; ++which) {
        // -999 marks a missing bound. Its extents then keep their old values, and hit testing
        // checks the bound before it reads them.
        m_range[which] = range != nullptr ? range[which] : -999.0f;
        if (range != nullptr)
            SetMarkerExtent(which);
    }
    std::fill(std::begin(m_calculated), std::end(m_calculated), WORD(0));
    if (distances != nullptr)
        for (INT_PTR i = 0; i < distances->GetSize(); ++i) {
            const float d = (*distances)[i];
            // In single precision, as the distances are: 0.02 Å falls into bin 1.
            if (d >= 0.0f && d < 10.0f)
                ++m_calculated[std::min(int(std::floor(d * 50.0f)), BinCount - 1)];
        }
    FindHighest(m_calculated, m_highestCalculated);
    FindHighest(m_statistics, m_highestStatistics);
}

int CHistogram::PlotLeft() const
{
    CRect client;
    GetClientRect(&client);
    return (client.Width() - 500) / 2;
}

int CHistogram::CalculatedTotal() const
{
    return Total(m_calculated);
}

int CHistogram::StatisticsTotal() const
{
    return Total(m_statistics);
}

void CHistogram::DrawBins(CDC* dc, const WORD* bins, int highest, COLORREF colour, bool ticksRight, int left,
                          int bottom) const
{
    // highest must be above 0, which OnPaint checks before it calls. The 8 equals PlotTop, so the
    // highest bin reaches the plot's top: with bottom 188 and highest 6, each count takes 30
    // pixels and a bin of 3 ends at y 98.
    const double vertical = double(bottom - 8) / highest;
    CPen pen(PS_SOLID, 1, colour);
    CPen* before = dc->SelectObject(&pen);
    dc->SetTextColor(colour);
    const int right = left + 500;
    // At most nine ticks result: a highest count of 25 gives step 3 and ticks from 3 to 24, while
    // 9 gives step 1.
    const int step = highest / 10 + 1;
    CString number;
    for (int v = step; v <= highest; v += step) {
        const int y = bottom - int(std::floor(v * vertical + 0.5));
        const int x = ticksRight ? right : left;
        dc->MoveTo(x, y);
        dc->LineTo(ticksRight ? x + 3 : x - 3, y);
        if (v > 999)
            continue;
        number.Format("%d", v);
        const CSize extent = dc->GetTextExtent(number);
        dc->TextOut(ticksRight ? x + 5 : x - 5 - extent.cx, y - extent.cy / 2, number);
    }
    // A bin of 0.02 Å is two pixels wide at 100 pixels per Å and one at 50, so the 5 Å axis shows
    // the first 250 bins and the 10 Å axis all 500.
    const int width = m_scale >= 100.0f ? 2 : 1;
    const int shown = std::min(BinCount, m_plotWidth / width);
    for (int k = 0; k < shown; ++k) {
        if (bins[k] == 0)
            continue;
        const int x = left + k * width;
        const int top = bottom - int(std::floor(bins[k] * vertical + 0.5));
        dc->MoveTo(x, bottom - 1);
        dc->LineTo(x, top);
        if (width == 2) {
            dc->MoveTo(x + 1, bottom - 2);
            dc->LineTo(x + 1, top);
        }
    }
    dc->SelectObject(before);
}

void CHistogram::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_background);
    LOGFONTA description = {};
    // 8 points rounded to whole pixels: at 96 dpi this is -(768 + 36) / 72 = -11. A negative
    // height asks for the character height, not the cell height.
    description.lfHeight = -(8 * dc->GetDeviceCaps(LOGPIXELSY) + 36) / 72;
    std::strcpy(description.lfFaceName, "MS Sans Serif");
    CFont font;
    font.CreateFontIndirect(&description);
    const int saved = dc->SaveDC();
    dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(Black);

    CString text;
    if (m_distances == nullptr) {
        dc->TextOut(10, 10, "No atom type pair selected...");
    } else if (m_highestCalculated[1] <= 0 && m_highestStatistics[1] <= 0) {
        text.Format("No distances (< %4.2f \xc5) found...", m_maxDistance);
        dc->TextOut(10, 10, text);
    } else {
        const int left = PlotLeft(), top = PlotTop, bottom = client.Height() - BottomMargin, right = left + 500;
        CPen frame(PS_SOLID, 1, LightGrey);
        CPen dotted(PS_DOT, 1, Black);
        dc->SelectObject(&frame);
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(left, top, right, bottom);
        // Shades the axis beyond the largest distance: 3.5 Å on the 5 Å axis shades offsets 350 to
        // 500.
        if (m_maxDistance < float(m_axisRange)) {
            CRect band(left + int(m_scale * m_maxDistance), top, right, bottom);
            // The colour of the light-grey stock brush.
            dc->FillSolidRect(&band, LightGrey);
        }
        dc->SelectObject(&dotted);
        const CSize textExtent = dc->GetTextExtent("0");
        for (int k = 1; k < m_axisRange; ++k) {
            const int x = left + int(m_scale) * k;
            dc->MoveTo(x, bottom - 1);
            dc->LineTo(x, top);
            text.Format("%d", k);
            const CSize extent = dc->GetTextExtent(text);
            dc->TextOut(x - extent.cx / 2, client.Height() - extent.cy, text);
        }
        const CSize unit = dc->GetTextExtent("[\xc5]");
        dc->TextOut(right - unit.cx, client.Height() - unit.cy, "[\xc5]");
        // This also takes the dotted pen out of the context, because the pen is destroyed at the
        // end of this block, before RestoreDC runs.
        dc->SelectStockObject(BLACK_PEN);

        // Drawn first, so that the black columns of the calculated distances cover these. Each set
        // is scaled to its own highest count and so needs its own ticks, right and left.
        if (m_highestStatistics[1] > 0)
            DrawBins(dc, m_statistics, m_highestStatistics[1], LightGrey, true, left, bottom);
        if (m_highestCalculated[1] > 0)
            DrawBins(dc, m_calculated, m_highestCalculated[1], Black, false, left, bottom);

        const int line = textExtent.cy;
        const int x = left + textExtent.cx;
        dc->SetTextColor(Black);
        dc->TextOut(x, 8 + line / 2, "Distances:");
        text.Format("%d calculated", CalculatedTotal());
        dc->TextOut(x, 8 + line * 3 / 2, text);
        if (StatisticsTotal() > 0) {
            dc->SetTextColor(Grey);
            text.Format("%d from statistics", StatisticsTotal());
            dc->TextOut(x, 8 + line * 5 / 2, text);
        }
        // The markers come last, because their exclusive-or must act on the finished picture for a
        // later toggle to restore it.
        for (int which = 0; which < 2; ++which)
            if (m_range[which] != -999.0f)
                DrawMarker(dc, which);
    }
    dc->RestoreDC(saved);
    ReleaseDC(dc);
}

void CHistogram::DrawMarker(CDC* dc, int which) const
{
    CRect client;
    GetClientRect(&client);
    CPen pen(PS_SOLID, m_scale >= 100.0f ? 2 : 1, Cyan);
    CPen* before = dc->SelectObject(&pen);
    const int rop = dc->SetROP2(R2_XORPEN);
    const int x = PlotLeft() + int(m_scale * m_range[which]);
    dc->MoveTo(x, PlotTop);
    dc->LineTo(x, client.Height() - BottomMargin);
    dc->SetROP2(rop);
    dc->SelectObject(before);
}

void CHistogram::ToggleMarker(int which)
{
    if (m_range[which] == -999.0f)
        return;
    if (CDC* dc = GetDC()) {
        DrawMarker(dc, which);
        ReleaseDC(dc);
    }
}

void CHistogram::NotifyParentOf(UINT code)
{
    NMHDR header;
    NotifyParent(*this, code, header);
}

BOOL CHistogram::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(&p);
    CRect client;
    GetClientRect(&client);
    if (!m_dragging && p.y >= PointerMargin && p.y <= client.Height() - PointerMargin) {
        const int x = p.x - PlotLeft();
        const auto within = [&](int which) {
            return m_range[which] != -999.0f && x >= m_markers[which][0] && x <= m_markers[which][1];
        };
        // The minimum wins where the extents overlap. During a drag the choice is held, so a
        // pointer crossing the other marker does not switch to it.
        m_dragMode = within(0) ? 1 : within(1) ? 2 : 0;
    }
    if (m_dragMode != 0) {
        SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_HISTOGRAM_DRAG)));
        return TRUE;
    }
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

// The capture keeps moves and the release coming when the pointer leaves the control. m_dragMode
// still holds what OnSetCursor found; when that is 0, the moves change nothing.
void CHistogram::OnLButtonDown(UINT, CPoint)
{
    SetCapture();
    m_dragging = 1;
}

void CHistogram::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging || m_dragMode == 0)
        return;
    const int which = m_dragMode - 1;
    // Erases the marker at its old place. This must come before m_range changes, since DrawMarker
    // derives the position from it.
    ToggleMarker(which);
    int x = std::max(0, int(point.x) - PlotLeft());
    if (x >= 500)
        x = LastDragPixel;
    m_range[which] = float(x) / m_scale;
    SetMarkerExtent(which);
    ToggleMarker(which);
}

void CHistogram::OnLButtonUp(UINT, CPoint)
{
    if (!m_dragging)
        return;
    ReleaseCapture();
    m_dragging = 0;
    if (m_dragMode == 1 || m_dragMode == 2) {
        const UINT code = UINT(99 + m_dragMode);
        // Cleared before the parent is told, so that its handler finds the drag finished.
        m_dragMode = 0;
        NotifyParentOf(code);
    }
}

void CHistogram::OnLButtonDblClk(UINT, CPoint point)
{
    // The second press of a double click arrives here instead of in OnLButtonDown, so it starts no
    // drag and the release after it does nothing.
    if (m_dragging || m_range[0] != -999.0f)
        return;
    const int x = int(point.x) - PlotLeft();
    if (x < 0 || x > m_plotWidth)
        return;
    m_range[0] = float(x) / m_scale;
    SetMarkerExtent(0);
    ToggleMarker(0);
    NotifyParentOf(HISTOGRAM_MINIMUM_CHANGED);
}

// The diagram's painter: frame, range band with its markers, 2Theta ticks, the intensity scale,
// then the assignment (blue lines and hatched blocks), the calculated peaks in green and the
// observed peaks in red, the data kept inside the plot.
#include "assignpeakswnd.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Marks a missing 2Theta or intensity; an entry's two positions are tested against it to choose
// how the entry is drawn.
constexpr float Unset = -999.0f;
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF FrameDark = RGB(64, 64, 64);
constexpr COLORREF FrameLight = RGB(224, 224, 224);
constexpr COLORREF OutsideBand = RGB(224, 224, 224);
constexpr COLORREF OutsidePlot = RGB(240, 240, 240);
constexpr COLORREF InsideBand = RGB(255, 255, 224);
constexpr COLORREF Guide = RGB(192, 192, 192);
constexpr COLORREF BlockGrey = RGB(224, 224, 224);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 128, 0);
// Fine ticks at tenths of a degree up to this window width.
constexpr float FineWindow = 20.0f;

// Rounds to the nearest whole number, halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
int RoundDown(double v)
{
    return int(std::floor(v + 0.5));
}

// Keeps the data inside the plot: what falls outside the rectangle is cut off before it is drawn.
class PlotClip {
public:
    // The device context is borrowed and must outlive this object; the rectangle is copied.
    PlotClip(CDC* dc, const CRect& rect) : m_dc(dc), m_rect(rect) {}

    // A vertical line over the rows from y0 towards y1 (y1 itself left out).
    void VLine(int x, int y0, int y1) const
    {
        if (x < m_rect.left || x >= m_rect.right || y0 == y1)
            return;
        // Puts the rows in ascending order whichever way the line runs: 5 towards 10 covers 5 to
        // 9, and 10 towards 5 covers 6 to 10. Both are then cut to the plot's rows.
        const int first = std::max(std::min(y0, y1 + 1), int(m_rect.top));
        const int last = std::min(std::max(y0, y1 - 1), int(m_rect.bottom) - 1);
        if (first > last)
            return;
        m_dc->MoveTo(x, first);
        // LineTo leaves out its end point, so one row more is asked for.
        m_dc->LineTo(x, last + 1);
    }
    // A line from (x0, y0) to (x1, y1) whose rows lie inside the plot, cut to its columns.
    void Line(int x0, int y0, int x1, int y1) const
    {
        // A vertical line would divide by zero below.
        if (x0 == x1) {
            VLine(x0, y0, y1);
            return;
        }
        // The line is cut by the share of its way, from 0 at the start to 1 at the end. In a plot
        // with columns 100 to 199, a line from x 50 to 150 enters at 0.5 and would leave at 1.49,
        // so it is drawn from 0.5 to 1, starting halfway between its rows. The swap serves lines
        // running to the left.
        const double dx = x1 - x0;
        double t0 = (m_rect.left - x0) / dx, t1 = (m_rect.right - 1 - x0) / dx;
        if (t0 > t1)
            std::swap(t0, t1);
        t0 = std::max(t0, 0.0);
        t1 = std::min(t1, 1.0);
        if (t0 > t1)
            return;
        m_dc->MoveTo(RoundDown(x0 + t0 * dx), RoundDown(y0 + t0 * (y1 - y0)));
        m_dc->LineTo(RoundDown(x0 + t1 * dx), RoundDown(y0 + t1 * (y1 - y0)));
    }
    // The rectangle's part inside the plot, filled.
    void Fill(const CRect& r, COLORREF colour) const
    {
        CRect cut;
        if (cut.IntersectRect(r, m_rect))
            m_dc->FillSolidRect(&cut, colour);
    }
    // Filled with the selected brush and no outline.
    void FillWithBrush(const CRect& r) const
    {
        // The outline is missing only if the caller has selected the null pen; the system then
        // also leaves out the right column and the bottom row.
        CRect cut;
        if (cut.IntersectRect(r, m_rect))
            m_dc->Rectangle(&cut);
    }

private:
    CDC* m_dc;
    CRect m_rect;
};

// Fills what the system's rectangle with no pen fills: the right column and the bottom row are
// left out.
void FillWithoutPen(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right - 1 > left && bottom - 1 > top)
        dc->FillSolidRect(left, top, right - 1 - left, bottom - 1 - top, colour);
}

// The dark lines stop one pixel short, so the light ones own the top right and bottom left corners
// and the frame looks sunken.
void Draw3dFrame(CDC* dc, const CRect& r)
{
    dc->FillSolidRect(r.left, r.top, r.Width() - 1, 1, FrameDark);
    dc->FillSolidRect(r.left, r.top, 1, r.Height() - 1, FrameDark);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), FrameLight);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, FrameLight);
}

}  // namespace

// Besides drawing, this sets the geometry and the hit rectangles that the mouse handlers test, so
// they work on what was last painted. A change to the window or the entries reaches them with the
// next Paint.
void CAssignPeaksWnd::Paint(CDC* dc)
{
    const int saved = dc->SaveDC();
    GetClientRect(&clientRect);
    dc->SetBkColor(White);
    dc->SetBkMode(TRANSPARENT);
    // A metafile gets no white ground.
    if (dc->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE)
        dc->FillSolidRect(&clientRect, White);
    Draw3dFrame(dc, clientRect);

    LOGFONTA description = {};
    // 7.5 points in device pixels: at 96 dots per inch 7.5 * 96 / 72 = 10. The minus sign asks for
    // the height of the characters rather than of the cell.
    description.lfHeight = -RoundDown(7.5 * dc->GetDeviceCaps(LOGPIXELSY) / 72);
    std::strcpy(description.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&description);
    dc->SelectObject(&font);

    // The geometry, from the height of the text.
    const int cy = dc->GetTextExtent("2Theta").cy;
    textHeight = cy;
    const int bandTop = clientRect.top + 6;
    // With a client area of 600 by 400 and cy 12, the plot runs from (30, 30) to (594, 382),
    // calcTop is 370 and mid 264. Observed peaks stand above mid, the assignment lies between mid
    // and calcTop, and the calculated peaks fill the last 12 rows.
    plotRect.SetRect(clientRect.left + 2 * cy + 6, clientRect.top + cy + 18, clientRect.right - 6,
                     clientRect.bottom - 2 * cy + 6);
    const int calcTop = plotRect.bottom - 12;
    const int mid = plotRect.top + (2 * (plotRect.bottom - plotRect.top)) / 3;
    assignmentRect.SetRect(plotRect.left, mid, plotRect.right, calcTop);
    observedRect.SetRect(plotRect.left, plotRect.top, plotRect.right, mid);
    calculatedRect.SetRect(plotRect.left, calcTop, plotRect.right, plotRect.bottom);
    bandRect.SetRect(plotRect.left, bandTop, plotRect.right, plotRect.top);
    // A third of the observed area is one decade, so an intensity of 1000 reaches the plot's top.
    // With a unit of 78, an intensity of 100 is 156 pixels high. Below 5 the height is fixed at
    // half a unit, which keeps weak peaks visible and zero or negative values away from the
    // logarithm.
    const float unit = float(mid - plotRect.top) / 3;
    const auto height = [unit](float intensity) { return intensity >= 5 ? std::log10(intensity) * unit : 0.5f * unit; };
    const int handle = (calcTop - mid) / 3;

    // The frame of the plot and the top of the band.
    dc->SelectStockObject(HOLLOW_BRUSH);
    dc->SelectStockObject(BLACK_PEN);
    // Rectangle leaves out its right and bottom edges; the + 1 puts the frame on plotRect.right
    // and plotRect.bottom.
    dc->Rectangle(plotRect.left, plotRect.top, plotRect.right + 1, plotRect.bottom + 1);
    dc->MoveTo(plotRect.left, bandTop);
    dc->LineTo(plotRect.right, bandTop);

    // The range: shaded outside, light yellow inside, red markers at its ends.
    const int xs = XOf(selectedMin), xe = XOf(selectedMax);
    if (xs > plotRect.left) {
        // FillWithoutPen drops the last column, so the shading ends just before xs; the offsets of
        // 1 spare the frame lines already drawn.
        const int right = std::min(xs + 1, int(plotRect.right));
        FillWithoutPen(dc, plotRect.left, bandTop + 1, right, plotRect.top + 1, OutsideBand);
        FillWithoutPen(dc, plotRect.left + 1, plotRect.top + 1, right, plotRect.bottom + 1, OutsidePlot);
    }
    if (xe < plotRect.right) {
        const int left = std::max(xe, int(plotRect.left));
        FillWithoutPen(dc, left, bandTop + 1, plotRect.right, plotRect.top + 1, OutsideBand);
        FillWithoutPen(dc, left, plotRect.top + 1, plotRect.right, plotRect.bottom + 1, OutsidePlot);
    }
    // An empty rectangle contains no point, so a marker outside the visible window cannot be
    // grabbed.
    lowerHandle.SetRectEmpty();
    upperHandle.SetRectEmpty();
    if (!(xs > plotRect.right && xe < plotRect.left)) {
        const int left = std::max(xs, int(plotRect.left)), right = std::min(xe, int(plotRect.right));
        if (right > left)
            FillWithoutPen(dc, left, bandTop + 1, right, plotRect.top + 1, InsideBand);
        CPen marker(PS_SOLID, 2, Red);
        CPen* before = dc->SelectObject(&marker);
        for (auto [x, rect] : {std::pair{xs, &lowerHandle}, std::pair{xe, &upperHandle}}) {
            if (x < plotRect.left || x > plotRect.right)
                continue;
            dc->MoveTo(x, bandTop + 1);
            dc->LineTo(x, plotRect.top - 1);
            // Five columns wide around the line, to make the thin marker easier to hit.
            rect->SetRect(x - 2, bandTop, x + 3, plotRect.top);
        }
        // The marker pen dies at the end of this block and must not be selected then.
        dc->SelectObject(before);
    }

    // The guides at the assignment area's edges.
    CPen guide(PS_SOLID, 1, Guide);
    dc->SelectObject(&guide);
    for (const int y : {mid, calcTop}) {
        dc->MoveTo(plotRect.left + 1, y);
        dc->LineTo(plotRect.right - 1, y);
    }

    // 2Theta ticks below the plot, above it and under the band's top; labels below and above.
    dc->SelectStockObject(BLACK_PEN);
    dc->SetTextColor(Black);
    // A wide window gets a tick for each degree and labels at the tens; a narrow one gets tenths
    // with labels at whole degrees.
    const bool fine = viewMax - viewMin <= FineWindow;
    const auto tick = [&](int x, int length, int degrees, bool labelled) {
        dc->MoveTo(x, plotRect.bottom);
        dc->LineTo(x, plotRect.bottom + length);
        dc->MoveTo(x, plotRect.top);
        dc->LineTo(x, plotRect.top - length);
        dc->MoveTo(x, bandTop);
        dc->LineTo(x, bandTop + length);
        if (!labelled)
            return;
        CString label;
        label.Format("%d", degrees);
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        dc->TextOut(x, plotRect.bottom + 6, label);
        dc->SetTextAlign(TA_CENTER | TA_BOTTOM);
        dc->TextOut(x, plotRect.top - 6, label);
    };
    const auto inPlot = [&](int x) { return x >= plotRect.left && x <= plotRect.right; };
    // Runs over the whole range, not just the visible window; inPlot drops the ticks that fall
    // outside.
    for (int g = int(std::floor(fullMin)); g <= int(std::ceil(fullMax)); ++g) {
        if (fine) {
            for (int i = 0; i < 10; ++i) {
                const int x = XOf(g + 0.1 * i);
                if (inPlot(x))
                    tick(x, i == 0 ? 6 : 3, g, i == 0);
            }
        } else if (const int x = XOf(g); inPlot(x)) {
            tick(x, g % 10 == 0 ? 6 : 3, g, g % 10 == 0);
        }
    }

    // The intensity scale, a decade a step.
    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    const char* decades[] = {"0", "10", "100", "1000"};
    for (int v = 0; v <= 3; ++v) {
        // Uses the same unit as the peak heights, so the labels match them: with mid 264 and a
        // unit of 78, the label 100 stands at row 108.
        const int y = mid - RoundDown(v * unit);
        dc->MoveTo(plotRect.left - 6, y);
        dc->LineTo(plotRect.left, y);
        dc->TextOut(plotRect.left - 6, y - cy / 2, decades[v]);
    }

    // The data, inside the plot.
    const PlotClip clip(dc, CRect(plotRect.left + 1, plotRect.top, plotRect.right, plotRect.bottom));
    // Cleared before the drawing, because an entry out of sight sets no rectangle below and would
    // otherwise still be hit at its old place.
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CAssignPeak& e = entries[i];
        e.blockRect = e.pairRect = e.freeCalcRect = e.freeObsRect = RECT{};
    }
    CPen blue(PS_SOLID, 1, Blue);
    CBrush hatch;
    hatch.CreateHatchBrush(HS_DIAGCROSS, Blue);
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        CAssignPeak& e = entries[i];
        const bool calcSet = e.twoThetaCalc != Unset, obsSet = e.twoThetaObs != Unset;
        // The sign of twoThetaObs tells a pair from a block. A positive value is the observed
        // peak; otherwise the block reaches from twoThetaCalc to the negated value, so 20 and -25
        // mean a block from 20 to 25.
        if (calcSet && obsSet && e.twoThetaObs > 0) {
            const int xc = XOf(e.twoThetaCalc), xo = XOf(e.twoThetaObs);
            if (!inPlot(xc) && !inPlot(xo))
                continue;
            dc->SelectObject(&blue);
            clip.Line(xo, mid + 1, xc, calcTop);
            // Kept for the click, which measures its distance to this line when several handles
            // overlap.
            e.lineStart = CPoint(xo, mid);
            e.lineEnd = CPoint(xc, calcTop);
            e.pairRect = CRect(xc - handle / 2, calcTop - handle, xc + handle / 2 + 1, calcTop);
        } else if (calcSet && !obsSet) {
            const int xc = XOf(e.twoThetaCalc);
            // A peak out of sight takes no drop.
            if (inPlot(xc))
                e.freeCalcRect = CRect(xc - handle / 2, calcTop - handle, xc + handle / 2 + 1, calcTop);
        } else if (calcSet && obsSet) {
            // x2 is one past the block's last column, hence the x2 - 1 for its right border.
            const int x1 = XOf(e.twoThetaCalc), x2 = XOf(-e.twoThetaObs) + 1;
            dc->SelectStockObject(NULL_PEN);
            dc->SelectObject(&hatch);
            clip.FillWithBrush(CRect(x1, mid + 1, x2 - 1, calcTop));
            dc->SelectObject(&blue);
            clip.VLine(x1, mid + 1, calcTop);
            clip.VLine(x2 - 1, mid + 1, calcTop);
            const int top = mid - RoundDown(height(e.intensityObs));
            clip.Fill(CRect(x1, top, x2, mid + 1), BlockGrey);
            clip.Fill(CRect(x1, calcTop + 1, x2, plotRect.bottom), BlockGrey);
            dc->SelectObject(&guide);
            clip.VLine(x1, mid, top);
            clip.Line(x1, top, x2 - 1, top);
            clip.VLine(x2 - 1, top, mid);
            clip.VLine(x1, calcTop + 1, plotRect.bottom);
            clip.VLine(x2 - 1, calcTop + 1, plotRect.bottom);
            // A click anywhere from the top of the grey column down to the plot's bottom hits the
            // block.
            e.blockRect = CRect(x1, top, x2, plotRect.bottom);
        } else if (obsSet) {
            const int xo = XOf(e.twoThetaObs);
            if (inPlot(xo)) {
                // A free observed peak has no line; its start alone serves to measure the click's
                // distance.
                e.lineStart = CPoint(xo, mid);
                e.freeObsRect = CRect(xo - handle / 2, mid, xo + handle / 2 + 1, mid + handle);
            }
        }
    }

    CPen green(PS_SOLID, 1, Green);
    // The peaks come after the assignment, so the blocks' filling does not cover them.
    dc->SelectObject(&green);
    if (calculatedPeaks)
        for (INT_PTR i = 0; i < calculatedPeaks->GetSize(); ++i)
            if (const float t = (*calculatedPeaks)[i].twoThetaCalc; t != Unset)
                clip.VLine(XOf(t), calcTop + 1, plotRect.bottom - 1);
    CPen red(PS_SOLID, 1, Red);
    dc->SelectObject(&red);
    for (INT_PTR i = 0; i < observedPeaks.GetSize(); ++i) {
        const CPeakObs& p = observedPeaks[i];
        if (p.twoTheta != Unset && p.intensity != Unset)
            clip.VLine(XOf(p.twoTheta), mid - RoundDown(height(p.intensity)), mid);
    }
    // Puts the former font, pen and brush back before the local ones are destroyed, as a selected
    // object must not be deleted.
    dc->RestoreDC(saved);
}

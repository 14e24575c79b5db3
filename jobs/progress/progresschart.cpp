/*
 * Paints step records as a yellow curve on a black field with a green grid. A paint message makes
 * a memory bitmap of the client size, lets Paint draw into it and copies the result to the window
 * in one step. Paint measures its font first, because the height of the text line fixes the
 * vertical scale, then draws grid, curve and texts in that order, so that the texts lie on top. It
 * reads the public members as they stand, so they must be filled before a redraw.
 */
#include "progresschart.h"

#include "progressgraph.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr INT_PTR StepGrowth = 32;
constexpr COLORREF GridGreen = RGB(0, 128, 0);
constexpr COLORREF CurveYellow = RGB(255, 255, 0);
constexpr COLORREF Black = RGB(0, 0, 0);

// floor(value + 0.5) kept far inside the int range, whatever a record holds.
int Rounded(double value)
{
    // A NaN would pass through clamp unchanged, since its comparisons are all false, and
    // converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(std::clamp(value, -1.0e6, 1.0e6) + 0.5));
}

// What a record plots: the R-factor unless the chart shows costs or the record has none.
float PlottedValue(const tagDIFF42STEPINFO& step, bool costMode)
{
    // The negated test also sends a NaN R-factor to the cost. A record with R-factor 0 and cost
    // 12.5 plots 12.5.
    const float value = costMode || !(step.rFactor > 0) ? step.cost : step.rFactor;
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 100.0f);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42ProgressWnd, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CDiff42ProgressWnd::CDiff42ProgressWnd()
{
    m_steps.SetSize(0, StepGrowth);
}

void CDiff42ProgressWnd::OnPaint()
{
    CDC* dc = GetDC();
    if (!dc)
        return;
    CRect client;
    GetClientRect(&client);
    CDC memory;
    CBitmap bitmap;
    if (memory.CreateCompatibleDC(dc) && bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height())) {
        CBitmap* before = memory.SelectObject(&bitmap);
        Paint(&memory, client);
        dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
        // The bitmap is destroyed before the memory context, so it must be deselected first; GDI
        // does not delete a bitmap that is still selected.
        memory.SelectObject(before);
    }
    ReleaseDC(dc);
}

void CDiff42ProgressWnd::Paint(CDC* dc, const CRect& client)
{
    const int left = client.left, top = client.top, right = client.right, bottom = client.bottom;
    const int saved = dc->SaveDC();

    LOGFONTA description{};
    // 8 points at the context's resolution: at 96 dpi 10.67 rounds to 11. The minus sign asks for
    // a character height instead of a cell height.
    description.lfHeight = -std::max(1, int(std::lround(8.0 * dc->GetDeviceCaps(LOGPIXELSY) / 72.0)));
    description.lfWeight = 400;
    std::strcpy(description.lfFaceName, "MS Sans Serif");
    CFont font;
    font.CreateFontIndirect(&description);
    dc->SelectObject(&font);
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);
    const int t = metrics.tmHeight;
    const float sx = float(right - left) / 100.0f;
    // Keeps the text line free above the value 100. With a height of 120 and t = 13 the scale is
    // 1.05, so 100 lies at y = 120 - 105 - 1 = 14, below the text.
    const float sy = float(bottom - top - t - 2) / 100.0f;

    CPen grid;
    grid.CreatePen(PS_SOLID, 1, GridGreen);
    dc->SelectObject(&grid);
    dc->SelectStockObject(BLACK_BRUSH);
    dc->Rectangle(&client);
    for (int k = 5; k <= 95; k += 5) {
        const int x = Rounded(double(k) * sx);
        dc->MoveTo(x, top);
        dc->LineTo(x, bottom - 1);
    }
    for (int k = 10; k <= 100; k += 10) {
        const int y = bottom - Rounded(double(k) * sy) - 1;
        dc->MoveTo(left, y);
        dc->LineTo(right - 1, y);
    }

    const bool costMode = m_costMode != 0;
    const INT_PTR count = m_steps.GetSize();
    CPen curve;
    if (count > 0) {
        curve.CreatePen(PS_SOLID, 2, CurveYellow);
        dc->SelectObject(&curve);
        std::vector<POINT> points(static_cast<size_t>(count));
        for (INT_PTR i = 0; i < count; ++i) {
            const tagDIFF42STEPINFO& step = m_steps[i];
            points[size_t(i)] = {Rounded(double(step.percentFinished) * sx) + left,
                                 bottom - Rounded(double(PlottedValue(step, costMode)) * sy) - 1};
        }
        // A single record gives no curve. Should Polyline fail, the same points are joined line by
        // line.
        if (count > 1 && !dc->Polyline(points.data(), int(count))) {
            dc->MoveTo(points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i)
                dc->LineTo(points[i].x, points[i].y);
        }
    }

    dc->SetTextColor(CurveYellow);
    dc->SetBkColor(Black);
    dc->SetBkMode(OPAQUE);
    CString line;
    const bool seeded = m_seed >= 1;
    if (count == 0) {
        if (m_state >= 1) {
            if (seeded)
                line.Format("Seed = %d   Steps = ?   0 %% finished   R-factor = ?", m_seed);
            else if (costMode)
                line = "Steps = 0    0 % finished    Cost function = ?";
            else
                line = "Steps = ?    0 % finished    R-factor = ?";
        }
    } else {
        const tagDIFF42STEPINFO& last = m_steps[count - 1];
        const int percent = Rounded(last.percentFinished);
        // The same choice as in PlottedValue, so the text names the quantity at the curve's end;
        // the number itself is not clamped here.
        const bool withRFactor = !costMode && last.rFactor > 0;
        if (seeded && withRFactor)
            line.Format("Seed = %d   Steps = %d   %d %% finished   R-factor = %3.1f %%", m_seed, int(last.stepNumber),
                        percent, double(last.rFactor));
        else if (seeded)
            line.Format("Seed = %d   Steps = %d   %d %% finished   Cost function = %5.3f", m_seed, int(last.stepNumber),
                        percent, double(last.cost));
        else if (withRFactor)
            line.Format("Steps = %d    %d %% finished    R-factor = %3.1f %%", int(last.stepNumber), percent,
                        double(last.rFactor));
        else
            line.Format("Steps = %d    %d %% finished    Cost function = %5.3f", int(last.stepNumber), percent,
                        double(last.cost));
    }
    if (!line.IsEmpty())
        dc->TextOut(left + 2, top, line);

    if (!costMode) {
        const float percent = count > 0 ? m_steps[count - 1].percentFinished : 0.0f;
        CString text;
        // RunStatusText returns 0 where the state calls for no line, which skips the loading as
        // well.
        if (const UINT status = RunStatusText(m_state, percent, m_quietStart != 0); status && text.LoadString(status))
            dc->TextOut(left + 1, 2 * t, text);
    }
    // Deselects the font and both pens before their destructors run, so every way out of this
    // method has to pass here.
    dc->RestoreDC(saved);
}

// The diagram's painter: layout, frame, axes with their ticks and labels, then the data as
// profiles or sticks, the difference strip and the peaks' marks.
#include "diffview.h"

#include "powder/view/diagramdrawing.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/valuetext.h"
#include "model/formattedtext.h"
#include "model/structure.h"
#include "powder/powder.h"

#include "platform/gdi/gdiobjects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Marks an absent angle or intensity of a peak, and a 2Theta window not chosen yet.
constexpr float Unset = -999.0f;

// Pixels beyond this distance from the origin are all off any pane: coordinates are kept inside
// it, so that no value (a huge or infinite intensity, NaN) overflows an int or sends a drawing
// routine walking across billions of pixels.
constexpr double PixelReach = 1 << 20;

int RoundDown(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(std::floor(v + 0.5), -PixelReach, PixelReach));
}

// The y pixel height pixels above base, kept on the plot.
int PlotY(int base, double height, const DiagramLayout& l)
{
    return std::clamp(base - RoundDown(height), l.plotTop, l.plotBottom);
}

// Thickness counts tenths of a millimetre, so lines keep their physical width on each device: 5
// gives 2 pixels at 37.8 pixels per cm and 6 in a metafile. A result of 0 still draws, as GDI
// makes such a pen one pixel wide.
int PenWidth(int tenths, float pixelsPerCm)
{
    return RoundDown(double(tenths) * pixelsPerCm * 0.01);
}

// A negative observed angle turns the entry into a block of reflections reaching from twoThetaCalc
// to -twoThetaObs. The lower bound of -180 keeps the absent value -999 from passing as a block.
bool IsBlock(const CPeak& p)
{
    return p.twoThetaObs >= -180.0f && p.twoThetaObs < 0.0f;
}

// The intensity scaling: the identity, the square root or the natural logarithm; values at or
// below 0 sit on the bottom line of a logarithmic scale.
struct IntensityScale {
    // 1 takes the square root and 2 the natural logarithm; other values leave intensities
    // unchanged. In mode 2 an intensity of 1 also maps to 0, and those between 0 and 1 come out
    // negative.
    int mode = 0;
    double operator()(double v) const
    {
        if (mode == 1)
            return std::sqrt(std::max(v, 0.0));
        if (mode == 2)
            return v > 0 ? std::log(v) : 0.0;
        return v;
    }
};

// Where the x pixels of 2Theta values lie.
struct XMapping {
    // low and perDegree are in degrees 2Theta whatever unit the axis shows. With left 60, low 10
    // and 10 pixels per degree, 25 degrees falls on x = 210.
    int left;
    double low;
    double perDegree;
    int operator()(double t) const { return left + RoundDown((t - low) * perDegree); }
};

// The visible profile points: first index and one past the last.
void VisibleProfile(const CPowder& p, float low, float high, INT_PTR& first, INT_PTR& end)
{
    // Both scans stop at the first point past their limit, so the profile points must be in
    // ascending 2Theta order.
    const INT_PTR n = p.profilePoints.GetSize();
    first = 0;
    while (first < n && p.profilePoints[first].twoTheta < low)
        ++first;
    if (first == n)
        first = 0;
    end = first;
    // Written as a negated comparison so that a NaN angle does not end the range early; the
    // painter drops such points itself.
    while (end < n && !(p.profilePoints[end].twoTheta > high))
        ++end;
}

// Both limits belong to the window, and NaN is never inside.
bool InWindow(float t, float low, float high)
{
    return t >= low && t <= high;
}

// The largest visible intensity of the kinds shown.
float FindIntensityTop(const CPowder& p, float low, float high, bool windowed)
{
    // The styles hide at different numbers: 2 hides the observed data and 1 the calculated. Hidden
    // data must not influence the scale.
    const bool obs = p.iObsStyle != 2;
    const bool calc = p.iCalcStyle != 1;
    float top = 0;
    // Infinities and NaN are drawn nowhere and scale nothing.
    const auto take = [&top](float v) {
        if (std::isfinite(v))
            top = std::max(top, v);
    };
    if (p.profileType > 0) {
        INT_PTR first = 0, end = p.profilePoints.GetSize();
        if (windowed)
            VisibleProfile(p, low, high, first, end);
        for (INT_PTR i = first; i < end; ++i) {
            const CIntens& point = p.profilePoints[i];
            if (obs)
                take(point.iObs);
            if (calc)
                take(point.iCalc);
        }
        return top;
    }
    for (INT_PTR i = 0; i < p.assignedPeaks.GetSize(); ++i) {
        const CPeak& k = p.assignedPeaks[i];
        bool obsCounts = k.twoThetaObs != Unset;
        bool calcCounts = k.twoThetaCalc != Unset;
        if (windowed) {
            if (IsBlock(k)) {
                // A block counts for both intensities as soon as either end is in the window, the
                // same test the stick painter applies.
                obsCounts = calcCounts = InWindow(k.twoThetaCalc, low, high) || InWindow(-k.twoThetaObs, low, high);
            } else {
                obsCounts = obsCounts && InWindow(k.twoThetaObs, low, high);
                calcCounts = calcCounts && InWindow(k.twoThetaCalc, low, high);
            }
        }
        if (obs && obsCounts)
            take(k.intensityObs);
        if (calc && calcCounts)
            take(k.intensityCalc);
    }
    // Stays 0 when nothing counted; PaintDiagramBody then puts in a default top.
    return top;
}

// A vertical or horizontal segment cut to the clip rectangle (right and bottom inside); false
// when nothing is left.
bool ClipSegment(POINT& a, POINT& b, const RECT& clip)
{
    // Each branch tests only the coordinate the two ends share, so the segment must be exactly
    // vertical or horizontal. A vertical one outside left and right is dropped whole, while its
    // ends are pulled in to top and bottom.
    if (a.x == b.x) {
        if (a.x < clip.left || a.x >= clip.right)
            return false;
        a.y = std::clamp<LONG>(a.y, clip.top, clip.bottom);
        b.y = std::clamp<LONG>(b.y, clip.top, clip.bottom);
        return true;
    }
    if (a.y < clip.top || a.y > clip.bottom)
        return false;
    a.x = std::clamp<LONG>(a.x, clip.left, clip.right - 1);
    b.x = std::clamp<LONG>(b.x, clip.left, clip.right - 1);
    // A horizontal segment wholly to one side has both ends clamped to the same x, which is how it
    // is recognised as gone.
    return a.x != b.x;
}

void ClippedLine(CDC* dc, POINT a, POINT b, const RECT& clip)
{
    if (!ClipSegment(a, b, clip))
        return;
    dc->MoveTo(a);
    dc->LineTo(b);
}

// One stick-mode segment: its one or two x positions (-999 absent) and the height's y.
struct StickSegment {
    // The defaults describe a segment that is not drawn, so the painter can size its lists by peak
    // and leave a slot untouched for a skipped peak.
    int x1 = -999;
    int x2 = -999;
    int y = 0;
};

// A stick up from the base to y, and for a bracket on to x2 and down again.
void DrawStickLines(CDC* dc, const StickSegment& s, int base, const RECT& clip)
{
    if (s.x1 == -999)
        return;
    // Each stroke is clipped by itself, so a bracket that runs out of the window keeps the upright
    // and the part of the crossbar still inside.
    ClippedLine(dc, {s.x1, base}, {s.x1, s.y}, clip);
    if (s.x2 == -999)
        return;
    ClippedLine(dc, {s.x1, s.y}, {s.x2, s.y}, clip);
    ClippedLine(dc, {s.x2, s.y}, {s.x2, base}, clip);
}

void DrawStickDots(CDC* dc, const StickSegment& s, int base, COLORREF colour, int w, const RECT& clip)
{
    if (s.x1 == -999 || s.x1 < clip.left || s.x1 >= clip.right)
        return;
    const int top = std::clamp<int>(s.y, clip.top, clip.bottom);
    const int bottom = std::clamp<int>(base, clip.top, clip.bottom);
    if (s.x2 == -999)
        DrawDottedStick(dc, s.x1, bottom, top, colour, w);
    else
        DrawDottedBracket(dc, s.x1, std::clamp<int>(s.x2, clip.left, clip.right - 1), bottom, top, colour, w);
}

}  // namespace

DiagramLayout LayOutDiagram(int width, int height, CSize label, float pixelsPerCmX, float pixelsPerCmY,
                            float diffHeight)
{
    DiagramLayout l;
    l.t3 = RoundDown(pixelsPerCmX * 0.3);
    l.r4 = RoundDown(pixelsPerCmX * 0.4);
    l.g4 = RoundDown(pixelsPerCmY * 0.4);
    l.plotLeft = label.cx + l.t3;
    l.plotTop = label.cy;
    l.plotWidth = width - l.r4 - l.plotLeft;
    l.plotRight = l.plotLeft + l.plotWidth;
    // One label row is kept above the plot for the intensity caption; below it go the long tick
    // and two rows, the tick labels and the axis title.
    l.plotHeight = height - label.cy - (l.t3 + 2 * label.cy);
    l.plotBottom = label.cy + l.plotHeight;
    l.diffH = diffHeight > 0.001f ? RoundDown(l.plotHeight * double(diffHeight)) : 0;
    // The gap g4 is taken off even without a strip, because peak marks of style 2 are drawn in it.
    l.mainHeight = l.plotHeight - l.diffH - l.g4;
    l.mainBottom = label.cy + l.mainHeight;
    l.diffZero = l.plotBottom - l.diffH / 2;
    return l;
}

// Gives 5 to 90 degrees unless the structure holds a valid, non-empty range. Painting uses it for
// the first window and tracking for the limits of movement.
void CDiffView::PatternRange(float& low, float& high) const
{
    low = 5.0f;
    high = 90.0f;
    if (const CStructure* s = Structure()) {
        const CPowder& p = s->powder;
        // A limit the calculation has not chosen yet stands for the default range.
        if (p.twoThetaMin >= 0 && p.twoThetaMax > p.twoThetaMin) {
            low = p.twoThetaMin;
            high = p.twoThetaMax;
        }
    }
}

// Size and scale come from clientRect and pixelsPerCm, so the same code serves the screen, a
// bitmap and a metafile. It also records plotRect, separatorRect and separatorGap, on which the
// mouse handlers depend.
int CDiffView::PaintDiagram(CDC* dc)
{
    CStructure* s = Structure();
    if (!s)
        return 1;
    const CPowder& p = s->powder;
    const COLORREF oldBk = dc->SetBkColor(p.backgroundColor);
    CBrush background(p.backgroundColor);
    CBrush* oldBrush = dc->SelectObject(&background);
    const int width = clientRect.Width();
    const int height = clientRect.Height();
    // A metafile gets no filled background, so what lies behind the picture can show through where
    // it is placed.
    if (dc->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE)
        dc->FillSolidRect(0, 0, width, height, p.backgroundColor);

    LOGFONTA logFont;
    // The font size is multiplied by pixels per cm, so the text grows with the device just as the
    // lines and margins do.
    SetupLogFont(logFont, "Arial", RoundDown(pixelsPerCmY * theConf.PowderPattern.FontSize), 0);
    CFont font;
    font.CreateFontIndirect(&logFont);
    CFont* oldFont = dc->SelectObject(&font);

    // This path returns before the layout, so the mouse rectangles keep their previous values. It
    // must put back font, brush and colours itself, as it bypasses the restoring code at the end.
    if (Calculating()) {
        const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
        const COLORREF oldText = dc->SetTextColor(p.borderColor);
        CString text;
        text.LoadString(IDS_DIAGRAM_CALCULATING);
        dc->TextOut(width / 2, (height - dc->GetTextExtent(text).cy) / 2, text);
        dc->SetTextColor(oldText);
        dc->SetTextAlign(oldAlign);
        dc->SelectObject(oldFont);
        dc->SelectObject(oldBrush);
        dc->SetBkColor(oldBk);
        return 1;
    }

    CString widest;
    // The left margin is measured for at least six digits, so it does not shift between weak
    // patterns: a maximum of 2500 still reserves room for 100000. The cap of 2.0e9 keeps a large
    // float within an int.
    widest.Format("%d", std::max(100000, int(std::min(p.profileMax, 2.0e9f))));
    const CSize label = dc->GetTextExtent(widest);
    const DiagramLayout l = LayOutDiagram(width, height, label, pixelsPerCmX, pixelsPerCmY, p.diffHeight);
    plotRect = CRect(l.plotLeft, l.plotTop, l.plotRight, l.plotBottom);
    // The band for grabbing the separator reaches 4 pixels to either side of the main plot's
    // bottom line.
    separatorRect = CRect(l.plotLeft, l.mainBottom - 4, l.plotRight, l.mainBottom + 4);
    separatorGap = l.g4;

    CPen framePen(PS_SOLID, PenWidth(p.borderThickness, pixelsPerCmX), p.borderColor);
    CPen* oldPen = dc->SelectObject(&framePen);
    if (p.borderFrame) {
        // Rectangle leaves out its right and bottom edges, so 1 is added to put the frame on
        // plotRight and plotBottom.
        dc->Rectangle(l.plotLeft, l.plotTop, l.plotRight + 1, l.plotBottom + 1);
    } else {
        dc->MoveTo(l.plotLeft, l.plotTop);
        dc->LineTo(l.plotLeft, l.plotBottom);
        dc->LineTo(l.plotRight, l.plotBottom);
    }
    CPen thin(PS_SOLID, 1, p.borderColor);
    // The pen returned here is dropped on purpose: oldPen already holds the DC's own pen, and that
    // one is put back at the end.
    dc->SelectObject(&thin);
    dc->MoveTo(l.plotLeft, l.mainBottom);
    dc->LineTo(l.plotRight, l.mainBottom);
    if (p.diffHeight > 0.001f) {
        dc->MoveTo(l.plotLeft, l.diffZero);
        dc->LineTo(l.plotRight, l.diffZero);
    }

    PaintDiagramBody(dc, p, l, label.cy);

    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
    dc->SetBkColor(oldBk);
    return 1;
}

// The order matters: the window must be known before the intensity top can be found in it, and the
// top fixes the vertical scale for ticks and data alike. cy is the height of a label row.
void CDiffView::PaintDiagramBody(CDC* dc, const CPowder& p, const DiagramLayout& l, int cy)
{
    const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(p.borderColor);
    CPen tickPen(PS_SOLID, 1, p.borderColor);
    CPen gridPen(PS_DOT, 0, p.gridColor);
    dc->SelectObject(&tickPen);

    if (windowMin == Unset)
        PatternRange(windowMin, windowMax);
    const double lambda = p.lambda1;
    const int unit = p.xUnit >= 0 && p.xUnit <= 4 ? p.xUnit : 1;
    const double a0 = DiagramAxisValue(unit, windowMin, lambda);
    const double a1 = DiagramAxisValue(unit, windowMax, lambda);
    // The absolute value is needed because d-spacings fall as 2Theta rises, which makes a1 smaller
    // than a0 for unit 4.
    const double range = std::fabs(a1 - a0);
    const double perDegree = l.plotWidth / double(windowMax - windowMin);
    const int minorTick = l.t3 / 3;

    // One x tick with its grid line and label.
    const auto xTick = [&](int x, bool major, bool grid, const CString& text) {
        dc->MoveTo(x, l.plotBottom);
        dc->LineTo(x, l.plotBottom + (major ? l.t3 : minorTick));
        if (!major)
            return;
        if (p.drawGrid && grid) {
            dc->SelectObject(&gridPen);
            dc->MoveTo(x, l.plotTop);
            dc->LineTo(x, l.plotBottom);
            dc->SelectObject(&tickPen);
        }
        dc->TextOut(x, l.plotBottom + l.t3, text);
    };
    const auto stepOf = [](double r, double scale) {
        // Each whole number gets a tick and each step-th one a label. With scale 1 a range of 85
        // labels every 10, 30 every 5, 12 every 2 and 8 every single one.
        return r >= 50 * scale ? 10 : r >= 25 * scale ? 5 : r >= 10 * scale ? 2 : 1;
    };
    CString text;
    if (unit <= 2 && range > 0) {
        const double perUnit = l.plotWidth / range;
        const int step = stepOf(range, 1);
        const int first = int(std::ceil(a0));
        // Ticks start at the first whole value inside the window: with a0 = 5.3 and 10 pixels per
        // unit, 6 lies 7 pixels right of the plot's edge.
        const int x0 = l.plotLeft + RoundDown((first - a0) * perUnit);
        for (int v = first, i = 0; v <= int(std::floor(a1)); ++v, ++i) {
            const int x = x0 + RoundDown(i * perUnit);
            text.Format("%d", v);
            xTick(x, v % step == 0, x > l.plotLeft && x < l.plotRight - 1, text);
        }
    } else if (unit == 3 && range > 0) {
        const int step = stepOf(range, 1);
        // k counts hundredths of sine squared, so 25 stands for 0.25. The scale is not linear in
        // 2Theta, so each tick is converted to an angle and placed from there.
        for (int k = int(std::ceil(a0)); k <= int(std::floor(a1)); ++k) {
            const int x = l.plotLeft + RoundDown((TwoThetaFromSinSquared(k * 0.01) - windowMin) * perDegree);
            text.Format(step == 10 ? "%3.1f" : "%4.2f", k * 0.01);
            xTick(x, k % step == 0, x >= l.plotLeft && x < l.plotRight - 1, text);
        }
    } else if (unit == 4 && range > 0) {
        const int step = stepOf(range, 0.1);
        const CStructure* s = Structure();
        // Spacings are counted in tenths of an ångström, and the cap rounds the cell's largest
        // axis spacing up to a whole one: 12.3 Å gives 130.
        const double cap = 10 * std::ceil(s ? s->cell.GetMaxAxisDSpacing() : 0);
        // At 0 degrees the spacing is infinite: without a cell the axis starts at 100 Å.
        const double start = std::min(a0, cap > 0 ? cap : 1000.0);
        // Runs downward because the largest spacing is at the left. The test k > 0 keeps a spacing
        // of zero out of the conversion to an angle.
        for (int k = int(std::floor(start)); k >= int(std::ceil(a1)) && k > 0; --k) {
            const int x = l.plotLeft + RoundDown((TwoThetaFromD(k * 0.1, lambda) - windowMin) * perDegree);
            text.Format(step == 10 ? "%.f" : "%3.1f", k * 0.1);
            xTick(x, k % step == 0, x >= l.plotLeft && x < l.plotRight - 1, text);
        }
    }
    dc->TextOut(l.plotLeft + l.plotWidth / 2, l.plotBottom + l.t3 + cy, DiagramAxisTitle(unit));

    // The intensity top: the previous one stays without scaling.
    if (!(p.intScaling == 2 && intensityTop >= 0)) {
        const bool windowed = p.intScaling == 1 && intensityTop >= 0;
        float top = FindIntensityTop(p, windowMin, windowMax, windowed);
        const bool stick = p.profileType <= 0;
        // Empty or nearly empty data would give no usable scale, and a top of 1 or less has a
        // logarithm that is not positive. 1000 stands in for these cases and also keeps log10
        // below defined.
        if ((stick && (top < 0.1f || p.assignedPeaks.IsEmpty())) || top <= 0 || (p.yScaling == 2 && top <= 1))
            top = 1000.0f;
        intensityTop = top;
    }
    const IntensityScale scale{p.yScaling};
    const double yTop = scale(intensityTop);
    // Pixels per unit of scaled intensity; at 0 the axis ticks are skipped.
    const double q = yTop > 0 ? l.mainHeight / yTop : 0;

    // Splits the top into a power of ten and a fraction to choose the label distance. A linear top
    // of 3000 has n = 3 and f = 0.48, so the factor is 0.5 and labels come every 500; 8000 has f =
    // 0.90 and gets every 1000.
    const double logTop = std::log10(double(intensityTop));
    const int n = int(logTop);
    const double f = logTop - n;
    double factor = 1;
    if (p.yScaling == 2)
        factor = f >= 0.7 ? 2.0 : f >= 0.3 ? 1.0 : 0.5;
    else if (p.yScaling == 0 || p.yScaling == 1)
        factor = f >= 0.7 ? 1.0 : f >= 0.3 ? 0.5 : 0.2;
    const double labelStep = p.yScaling >= 0 && p.yScaling <= 2 ? PowerOfTen(n) * factor : 1.0;

    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    const auto yTick = [&](int y, bool major, double value) {
        if (!major) {
            dc->MoveTo(l.plotLeft, y);
            dc->LineTo(l.plotLeft - l.t3 / 2, y);
            return;
        }
        dc->MoveTo(l.plotLeft - l.t3, y);
        dc->LineTo(l.plotLeft, y);
        // At the bottom line itself no grid line is drawn, since the solid base line is already
        // there.
        if (p.drawGrid && y < l.mainBottom) {
            dc->SelectObject(&gridPen);
            dc->MoveTo(l.plotLeft, y);
            dc->LineTo(l.plotRight, y);
            dc->SelectObject(&tickPen);
        }
        CString number;
        // Seven digits would not fit the margin, which is only certain to hold six.
        if (value >= 1000000)
            FormatCompactNumber(number, value).Trim();
        else
            number.Format("%d", int(value));
        dc->TextOut(l.plotLeft - l.t3, y - cy / 2, number);
    };
    // Ticks under the main plot's bottom line would stand in the difference strip.
    const auto yOf = [&](double scaled) { return l.mainBottom - RoundDown(scaled * q); };
    if (q > 0 && labelStep > 0) {
        if (p.yScaling == 0) {
            // Rises from 0 in label steps until a tick would reach the plot's top. A positive q
            // and labelStep guarantee that this happens.
            for (int k = 0; yOf(k * labelStep) > l.plotTop; ++k)
                yTick(yOf(k * labelStep), true, k * labelStep);
        } else if (p.yScaling == 1) {
            // Minor ticks subdivide only the stretch below the first label, in tenths of it, where
            // the square root spreads values widest.
            for (int j = 1; j <= 9; ++j)
                if (const int y = yOf(std::sqrt(j * 0.1 * labelStep)); y > l.plotTop)
                    yTick(y, false, 0);
            for (int k = 0; yOf(std::sqrt(k * labelStep)) > l.plotTop; ++k)
                yTick(yOf(std::sqrt(k * labelStep)), true, k * labelStep);
        } else if (p.yScaling == 2) {
            // Starts four decades under the label step and climbs by tens. For a top of 3000 the
            // step is 1000 and u starts at 0.1, so labels come at 1, 10, 100 and 1000; ticks under
            // the bottom line are passed over.
            float u = float(labelStep * 0.0001);
            for (;;) {
                for (int j = 1; j <= 9; ++j) {
                    const int y = yOf(std::log(j * double(u)));
                    // This leaves only the inner loop. The next decade mark lies higher still, so
                    // the same test there ends the outer one.
                    if (y <= l.plotTop)
                        break;
                    if (y <= l.mainBottom)
                        yTick(y, false, 0);
                }
                u *= 10;
                const int y = yOf(std::log(double(u)));
                if (y <= l.plotTop)
                    break;
                if (y <= l.mainBottom)
                    yTick(y, true, u);
            }
        }
    }
    if (p.yScaling == 1 || p.yScaling == 2) {
        dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
        dc->TextOut(0, l.plotTop, p.yScaling == 1 ? "Counts (Sqrt-scaled)" : "Counts (Ln-scaled)");
    } else {
        dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
        dc->TextOut(l.plotLeft, l.plotTop, "Int.");
    }

    CPen obsPen(PS_SOLID, PenWidth(p.iObsThickness, pixelsPerCmX), p.iObsColor);
    CPen calcPen(PS_SOLID, PenWidth(p.iCalcThickness, pixelsPerCmX), p.iCalcColor);
    CPen diffPen(PS_SOLID, PenWidth(p.diffThickness, pixelsPerCmX), p.diffColor);
    const int obsWidth = PenWidth(p.iObsThickness, pixelsPerCmX);
    const int diffWidth = PenWidth(p.diffThickness, pixelsPerCmX);
    const XMapping xOf{l.plotLeft, windowMin, perDegree};
    const bool strip = p.diffHeight > 0.001f;
    const INT_PTR peakCount = p.assignedPeaks.GetSize();

    if (peakCount > 0 && p.profileType > 0) {
        CPen peakPen(PS_SOLID, PenWidth(p.peakThickness, pixelsPerCmX), p.peakColor);
        CBrush peakBrush(p.peakColor);
        dc->SelectObject(&peakPen);
        CBrush* keptBrush = dc->SelectObject(&peakBrush);
        // The strongest peak is matched to the top of the calculated profile, because the two have
        // separate intensity scales: peaks up to 500 under a profile up to 2000 get a factor of 4.
        float profileTop = 0, peakTop = 0;
        for (INT_PTR i = 0; i < p.profilePoints.GetSize(); ++i)
            profileTop = std::max(profileTop, p.profilePoints[i].iCalc);
        for (INT_PTR i = 0; i < peakCount; ++i)
            peakTop = std::max(peakTop, p.assignedPeaks[i].intensityCalc);
        // Without profile points the marks keep the peaks' own scale.
        const double peakFactor = peakTop > 0 && profileTop > 0 ? profileTop / peakTop : 1.0;
        // Half the peak width in pixels, as the bar extends this far to both sides: 0.2 degrees at
        // 50 pixels per degree gives 5, a bar 10 pixels wide.
        const int bar = RoundDown(p.fwhm * perDegree * 0.5);
        INT_PTR i = 0;
        // Skipping to the first visible peak and stopping after the last relies on the peaks being
        // sorted by calculated angle.
        while (i < peakCount && p.assignedPeaks[i].twoThetaCalc < windowMin)
            ++i;
        for (; i < peakCount && !(p.assignedPeaks[i].twoThetaCalc > windowMax); ++i) {
            const CPeak& k = p.assignedPeaks[i];
            if (k.twoThetaCalc == Unset)
                continue;
            const int x = xOf(k.twoThetaCalc);
            // These marks show positions only, in the lower half of the gap under the main plot,
            // so they are drawn before the intensity is looked at.
            if (p.peakStyle == 2) {
                dc->MoveTo(x, l.mainBottom + l.g4 / 2);
                dc->LineTo(x, l.mainBottom + l.g4);
                continue;
            }
            if (!std::isfinite(k.intensityCalc))
                continue;
            const int y = PlotY(l.mainBottom, scale(k.intensityCalc) * q * peakFactor, l);
            if (p.peakStyle == 0) {
                dc->MoveTo(x, l.mainBottom);
                dc->LineTo(x, y);
            } else {
                dc->Rectangle(x - bar, y, x + bar, l.mainBottom);
            }
        }
        dc->SelectObject(keptBrush);

        INT_PTR first = 0, end = 0;
        VisibleProfile(p, windowMin, windowMax, first, end);
        std::vector<POINT> obs, calc, diff;
        for (INT_PTR j = first; j < end; ++j) {
            const CIntens& point = p.profilePoints[j];
            const double so = scale(point.iObs), sc = scale(point.iCalc);
            // A point without a real value is left out of the curves.
            if (!std::isfinite(so * q) || !std::isfinite(sc * q) || !std::isfinite(point.twoTheta))
                continue;
            const int x = xOf(point.twoTheta);
            obs.push_back({x, PlotY(l.mainBottom, so * q, l)});
            calc.push_back({x, PlotY(l.mainBottom, sc * q, l)});
            // The difference is taken between scaled values: with square roots, 100 against 81
            // gives 10 - 9 = 1 unit. It uses the main plot's pixels per unit and may rise out of
            // the strip, as PlotY only keeps it on the plot.
            diff.push_back({x, PlotY(l.diffZero, so * q - sc * q, l)});
        }
        if (p.iObsStyle == 0 && !obs.empty()) {
            dc->SelectObject(&obsPen);
            dc->Polyline(obs.data(), int(obs.size()));
        }
        if (p.iCalcStyle == 0 && !calc.empty()) {
            dc->SelectObject(&calcPen);
            dc->Polyline(calc.data(), int(calc.size()));
        }
        // Observed dots come after both curves so that they lie on top.
        if (p.iObsStyle == 1)
            for (const POINT& pt : obs)
                DrawDot(dc, p.iObsColor, pt.x, pt.y, obsWidth);
        if (strip && p.iObsStyle == 0 && !diff.empty()) {
            dc->SelectObject(&diffPen);
            dc->Polyline(diff.data(), int(diff.size()));
        } else if (strip && p.iObsStyle == 1) {
            for (const POINT& pt : diff)
                DrawDot(dc, p.diffColor, pt.x, pt.y, diffWidth);
        }
    } else if (peakCount > 0) {
        const size_t count = size_t(peakCount);
        // Each peak has the same index in all three lists. Slots not filled keep x1 at -999, and
        // the drawing routines ignore them.
        std::vector<StickSegment> obs(count), calc(count), diff(count);
        const auto height = [&](double v) { return RoundDown(scale(v) * q); };
        for (INT_PTR i = 0; i < peakCount; ++i) {
            const CPeak& k = p.assignedPeaks[i];
            const size_t at = size_t(i);
            if (!std::isfinite(k.intensityObs) || !std::isfinite(k.intensityCalc) || !std::isfinite(k.twoThetaObs) ||
                !std::isfinite(k.twoThetaCalc))
                continue;
            // An observed angle of -30 with a calculated one of 25 becomes a bracket from 25 to 30
            // degrees.
            if (IsBlock(k)) {
                const float upper = -k.twoThetaObs;
                if (!(InWindow(k.twoThetaCalc, windowMin, windowMax) || InWindow(upper, windowMin, windowMax)))
                    continue;
                if (k.intensityObs != Unset)
                    obs[at] = {xOf(k.twoThetaCalc), xOf(upper), l.mainBottom - height(k.intensityObs)};
                if (k.intensityCalc != Unset)
                    calc[at] = {xOf(k.twoThetaCalc), xOf(upper), l.mainBottom - height(k.intensityCalc)};
                diff[at] = {xOf(k.twoThetaCalc), xOf(upper), 0};
            } else {
                if (k.twoThetaObs != Unset && k.intensityObs != Unset && InWindow(k.twoThetaObs, windowMin, windowMax))
                    obs[at] = {xOf(k.twoThetaObs), -999, l.mainBottom - height(k.intensityObs)};
                if (k.twoThetaCalc != Unset && k.intensityCalc != Unset &&
                    InWindow(k.twoThetaCalc, windowMin, windowMax))
                    calc[at] = {xOf(k.twoThetaCalc), -999, l.mainBottom - height(k.intensityCalc)};
                // The difference stands at the calculated angle, or at the observed one for a peak
                // without a calculated position.
                const float at2 = k.twoThetaCalc != Unset ? k.twoThetaCalc : k.twoThetaObs;
                if (at2 != Unset && InWindow(at2, windowMin, windowMax))
                    diff[at] = {xOf(at2), -999, 0};
            }
            // An absent intensity counts as 0, so a peak known from one side only shows its full
            // height in the difference, upward if observed and downward if calculated.
            const double so = k.intensityObs != Unset ? scale(k.intensityObs) : 0;
            const double sc = k.intensityCalc != Unset ? scale(k.intensityCalc) : 0;
            diff[at].y = l.diffZero - RoundDown(so * q - sc * q);
        }
        // The left edge moves in by one pixel so that no stick paints over the intensity axis.
        const RECT clip{l.plotLeft + 1, l.plotTop, l.plotRight, l.plotBottom};
        if (p.iObsStyle == 0) {
            dc->SelectObject(&obsPen);
            for (const StickSegment& seg : obs)
                DrawStickLines(dc, seg, l.mainBottom, clip);
        }
        if (p.iCalcStyle == 0) {
            dc->SelectObject(&calcPen);
            for (const StickSegment& seg : calc)
                DrawStickLines(dc, seg, l.mainBottom, clip);
        }
        if (p.iObsStyle == 1)
            for (const StickSegment& seg : obs)
                DrawStickDots(dc, seg, l.mainBottom, p.iObsColor, obsWidth, clip);
        if (strip) {
            dc->SelectObject(&diffPen);
            for (const StickSegment& seg : diff) {
                if (p.iObsStyle == 0)
                    DrawStickLines(dc, seg, l.diffZero, clip);
                else
                    DrawStickDots(dc, seg, l.diffZero, p.diffColor, diffWidth, clip);
            }
        }
    }
    dc->SelectObject(&tickPen);
    dc->SetTextColor(oldText);
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
}

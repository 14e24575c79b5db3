/*
 * Keeps the state of a device context and turns calls in logical units into drawing in device
 * pixels. Drawing calls note their arguments as given, and then hand pixel shapes or text to the
 * Draw and Measure methods of the concrete device. The mapping from window to viewport extents
 * sits in the same state as the selected objects, colours and position, so saving and restoring
 * covers them together. Conversions divide by the extents, which is why the extent setters turn
 * zero away. Measurements travel the other way, from device pixels back to logical units.
 */
#include "dc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

// The nearest LONG, held within LONG's range however far a mapping stretches a value.
LONG RoundToLong(double v)
{
    // The clamp has to come before the cast, because converting a double outside LONG's range is
    // undefined behaviour.
    constexpr double low = std::numeric_limits<LONG>::min(), high = std::numeric_limits<LONG>::max();
    return LONG(std::clamp(std::round(v), low, high));
}

// Works in double, so neither the subtraction nor the product can overflow LONG. With 1440 units
// mapped to -96 pixels and both origins 0, 720 becomes 720 * -96 / 1440 = -48. fromExt must not be
// zero.
LONG MapCoordinate(LONG v, LONG fromOrg, LONG fromExt, LONG toExt, LONG toOrg)
{
    return RoundToLong((double(v) - fromOrg) * toExt / fromExt + toOrg);
}

}  // namespace

// Goes through SelectStock rather than SelectStockObject, so these first selections are not noted
// as calls.
CDC::CDC()
{
    SelectStock(SYSTEM_FONT);
    SelectStock(BLACK_PEN);
    SelectStock(WHITE_BRUSH);
}

// Copies the object's description into the state, so changing the object after it is selected does
// not alter this copy. A null object, one without a handle, or one of another kind returns false
// and leaves the state as it was.
bool CDC::TakeDescription(const CGdiObject* object, GdiObjectData::Kind kind)
{
    if (!object || !object->m_hObject || object->m_hObject->kind != kind)
        return false;
    const GdiObjectData& data = *object->m_hObject;
    switch (kind) {
    case GdiObjectData::Font:
        m_state.logFont = data.font;
        break;
    case GdiObjectData::Pen:
        m_state.logPen = data.pen;
        break;
    case GdiObjectData::Brush:
        m_state.logBrush = data.brush;
        break;
    case GdiObjectData::Bitmap:  // selected by the memory device
    case GdiObjectData::Palette:  // selected by SelectPalette
        return false;
    }
    return true;
}

// Asks for the stock object's own kind, so the kind check passes and the tag decides which cast
// below is valid. Returns the object selected before, or null with nothing changed when the number
// is unknown or the kind is not selected here.
CGdiObject* CDC::SelectStock(int object)
{
    CGdiObject* stock = StockGdiObject(object);
    if (!stock || !TakeDescription(stock, stock->m_hObject->kind))
        return nullptr;
    switch (stock->m_hObject->kind) {
    case GdiObjectData::Font:
        return std::exchange(m_state.font, static_cast<CFont*>(stock));
    case GdiObjectData::Pen:
        return std::exchange(m_state.pen, static_cast<CPen*>(stock));
    case GdiObjectData::Brush:
        return std::exchange(m_state.brush, static_cast<CBrush*>(stock));
    case GdiObjectData::Bitmap:
    case GdiObjectData::Palette:
        break;
    }
    return nullptr;
}

// The pointer is swapped only once the description has been taken, so pointer and description
// change together. Null means that the font was refused and the old one is still selected.
CFont* CDC::SelectObject(CFont* font)
{
    Note("SelectObject(CFont)", {});
    return TakeDescription(font, GdiObjectData::Font) ? std::exchange(m_state.font, font) : nullptr;
}

CPen* CDC::SelectObject(CPen* pen)
{
    Note("SelectObject(CPen)", {});
    return TakeDescription(pen, GdiObjectData::Pen) ? std::exchange(m_state.pen, pen) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    Note("SelectObject(CBrush)", {});
    return TakeDescription(brush, GdiObjectData::Brush) ? std::exchange(m_state.brush, brush) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int object)
{
    Note("SelectStockObject", {object});
    return SelectStock(object);
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    Note("SetTextColor", {LONG(color)});
    const COLORREF previous = m_state.textColor;
    m_state.textColor = color;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    Note("SetBkColor", {LONG(color)});
    const COLORREF previous = m_state.bkColor;
    m_state.bkColor = color;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    Note("SetBkMode", {mode});
    // Zero is neither of the two modes, so the caller can tell a refusal from a previous mode.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = m_state.bkMode;
    m_state.bkMode = mode;
    return previous;
}

UINT CDC::SetTextAlign(UINT flags)
{
    Note("SetTextAlign", {LONG(flags)});
    const UINT previous = m_state.textAlign;
    m_state.textAlign = flags;
    return previous;
}

int CDC::SetROP2(int rop)
{
    Note("SetROP2", {rop});
    // The raster operations form one unbroken range, so two comparisons check them. Zero lies
    // outside it and reports the refusal.
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    const int previous = m_state.rop2;
    m_state.rop2 = rop;
    return previous;
}

// Returns the new depth, 1 for the first save, which is the number RestoreDC takes to come back to
// this state.
int CDC::SaveDC()
{
    Note("SaveDC", {});
    m_saved.push_back(m_state);
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    Note("RestoreDC", {saved});
    const int depth = int(m_saved.size());
    // A positive number is one returned by SaveDC; a negative one counts back from the latest
    // save. With three states saved, both 3 and -1 give index 2, while 0 and -4 give -1 and are
    // refused.
    const int index = saved < 0 ? depth + saved : saved - 1;
    if (index < 0 || index >= depth)
        return FALSE;
    m_state = m_saved[size_t(index)];
    // Drops the restored state and those saved after it, so it must follow the copy above. The
    // next SaveDC then returns the restored number again.
    m_saved.resize(size_t(index));
    return TRUE;
}

// The arguments and text are passed as views into the caller's data, so they are valid only while
// the call lasts.
void CDC::Note(const char* call, std::initializer_list<LONG> args, std::string_view text) const
{
    NoteCall(call, args.begin(), int(args.size()), text);
}

// Flattens the points to x, y, x, y. Callers note before they check their arguments, so a null
// pointer has to be accepted here and gives an empty list.
void CDC::NotePoints(const char* call, const POINT* points, int count) const
{
    std::vector<LONG> args;
    for (int i = 0; points && i < count; ++i) {
        args.push_back(points[i].x);
        args.push_back(points[i].y);
    }
    NoteCall(call, args.data(), int(args.size()), {});
}

CPoint CDC::MoveTo(int x, int y)
{
    Note("MoveTo", {x, y});
    const CPoint previous = m_state.position;
    m_state.position = {x, y};
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    Note("LineTo", {x, y});
    // The position is stored in logical units and mapped only now, so a change of mapping between
    // MoveTo and LineTo also moves the start of the line.
    const POINT points[2] = {ToDevice(m_state.position.x, m_state.position.y), ToDevice(x, y)};
    DrawPolyline(points, 2);
    m_state.position = {x, y};
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    NotePoints("Polyline", points, count);
    if (!points || count < 2)
        return FALSE;
    // LPtoDP overwrites the points it is given, so it works on a copy and the caller's array stays
    // untouched.
    std::vector<POINT> device(points, points + count);
    LPtoDP(device.data(), count);
    DrawPolyline(device.data(), count);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    NotePoints("Polygon", points, count);
    if (!points || count < 2)
        return FALSE;
    std::vector<POINT> device(points, points + count);
    LPtoDP(device.data(), count);
    DrawPolygon(device.data(), count);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    Note("Rectangle", {left, top, right, bottom});
    // The mapped rectangle comes back normalized, so the device gets ordered corners even if they
    // were given reversed or the mapping flips an axis.
    DrawRectangle(ToDevice(left, top, right, bottom));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    Note("Ellipse", {left, top, right, bottom});
    DrawEllipse(ToDevice(left, top, right, bottom));
    return TRUE;
}

// Walks the ellipse counter-clockwise from the ray through start to the ray through end, and
// returns the vertices of that path in order. The points need not lie on the ellipse, as only
// their direction from the centre counts.
std::vector<POINT> CDC::ArcPoints(const RECT& box, POINT start, POINT end)
{
    CRect r(box);
    r.NormalizeRect();
    // Pixel centres: the ellipse runs through the first and last row and column of the box.
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    // A box 10 pixels wide from 0 has its centre at 4.5 and radius 4.5, so it spans pixels 0 to 9.
    // The lower limit keeps an empty box from getting a negative radius.
    const double rx = std::max(0.0, (r.right - r.left - 1) / 2.0), ry = std::max(0.0, (r.bottom - r.top - 1) / 2.0);
    // The parameter of the ellipse point on the ray through p (y up, counter-clockwise).
    const auto parameter = [&](POINT p) { return std::atan2(-(p.y - cy) * rx, (p.x - cx) * ry); };
    // The parameter is not the plain angle of the ray unless the radii are equal. With rx 20 and
    // ry 10, a ray going 10 right and 10 up gives atan2(200, 100), about 63 degrees instead of 45.
    const double t1 = parameter(start);
    double sweep = parameter(end) - t1;
    constexpr double fullTurn = 2 * std::numbers::pi;
    // A start at 90 degrees and an end at 0 give -90, which becomes 270. Equal rays give 0 and so
    // a full ellipse.
    while (sweep <= 0)
        sweep += fullTurn;
    // Sweep times the larger radius bounds the arc's length, so neighbouring vertices are about
    // two pixels apart at most. A full turn at radius 50 takes 158 steps.
    const int steps = std::max(4, int(std::ceil(sweep * std::max(rx, ry) / 2)));
    std::vector<POINT> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = t1 + sweep * i / steps;
        const POINT p{LONG(std::lround(cx + rx * std::cos(t))), LONG(std::lround(cy - ry * std::sin(t)))};
        // Neighbours that round to the same pixel are merged, so a very small box can yield a
        // single point.
        if (points.empty() || points.back().x != p.x || points.back().y != p.y)
            points.push_back(p);
    }
    return points;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Note("Arc", {left, top, right, bottom, x1, y1, x2, y2});
    const std::vector<POINT> points = ArcPoints(RECT{left, top, right, bottom}, {x1, y1}, {x2, y2});
    // A box of one pixel collapses to one point, which makes no line; the call still returns TRUE.
    if (points.size() >= 2)
        DrawPolyline(points.data(), int(points.size()));
    return TRUE;
}

BOOL CDC::Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Note("Pie", {left, top, right, bottom, x1, y1, x2, y2});
    std::vector<POINT> points = ArcPoints(RECT{left, top, right, bottom}, {x1, y1}, {x2, y2});
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    // The centre is the last vertex, so the edge into it and the polygon's closing edge form the
    // two straight sides.
    points.push_back({(r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2});
    if (points.size() >= 3)
        DrawPolygon(points.data(), int(points.size()));
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    Note("SetPixel", {x, y, LONG(color)});
    DrawSolidRect(RECT{x, y, x + 1, y + 1}, color);
    return color;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    Note("FillSolidRect", {x, y, cx, cy, LONG(color)});
    // The fill colour stays behind as the background colour, which later text drawn in opaque mode
    // will use.
    m_state.bkColor = color;
    DrawSolidRect(ToDevice(x, y, x + cx, y + cy), color);
}

// The rectangle must not be null. The call is noted once, by the overload it forwards to.
void CDC::FillSolidRect(LPCRECT r, COLORREF color)
{
    FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, color);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    // Null text or a count of zero or less becomes an empty view, which is still noted and passed
    // on. The count sets the length, so no terminator is needed.
    const std::string_view s(text ? text : "", text && count > 0 ? size_t(count) : 0);
    Note("TextOut", {x, y}, s);
    const CPoint p = ToDevice(x, y);
    DrawTextAt(p.x, p.y, s);
    return TRUE;
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    const std::string_view s(text ? text : "", text && count > 0 ? size_t(count) : 0);
    Note("GetTextExtent", {}, s);
    const CSize size = MeasureText(s);
    // Divides by the unsigned scale, so sizes stay positive even where y grows upwards. At 1440
    // units to 96 pixels, 10 pixels become 150 units.
    return CSize(RoundToLong(size.cx / ScaleX()), RoundToLong(size.cy / ScaleY()));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    Note("GetTextMetrics", {});
    if (!metrics)
        return FALSE;
    *metrics = MeasureFont();
    // Lengths are converted along their own axis; the weight, the character codes and the style
    // flags are not lengths and stay as measured.
    const auto x = [&](LONG& v) { v = RoundToLong(v / ScaleX()); };
    const auto y = [&](LONG& v) { v = RoundToLong(v / ScaleY()); };
    y(metrics->tmHeight);
    y(metrics->tmAscent);
    y(metrics->tmDescent);
    y(metrics->tmInternalLeading);
    y(metrics->tmExternalLeading);
    x(metrics->tmAveCharWidth);
    x(metrics->tmMaxCharWidth);
    x(metrics->tmOverhang);
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const
{
    Note("GetDeviceCaps", {index});
    return DeviceCaps(index);
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
    // A negative count means that the text ends at its terminator. The layout works on this copy,
    // so shortening it with an ellipsis never reaches the caller.
    std::string s = text ? (count < 0 ? std::string(text) : std::string(text, size_t(count))) : std::string();
    return rect ? LayOutText(s, *rect, format) : 0;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(CString& text, LPRECT rect, UINT format)
{
    if (!rect)
        return 0;
    std::string s = text.str();
    const int height = LayOutText(s, *rect, format);
    // The layout may have shortened the string. Without this flag the shortened form is drawn but
    // the caller's text remains whole.
    if (format & DT_MODIFYSTRING)
        text = CString(std::string_view(s));
    return height;
}

// Removes one character at a time and measures each candidate, so the first that fits is the
// longest. For a path, the part from the last separator is held back as the tail: "a/bcd/e.txt"
// tries "a/bc.../e.txt" and so on down to ".../e.txt". The bare ellipsis is returned even if it is
// wider than the width.
std::string CDC::FitWithEllipsis(const std::string& line, int width, bool path) const
{
    if (MeasureText(line).cx <= width)
        return line;
    static const std::string ellipsis = "...";
    size_t cut = line.size();
    if (path && line.find_last_of("/\\") != std::string::npos)
        cut = line.find_last_of("/\\");
    const std::string tail = line.substr(cut);
    for (size_t keep = cut; keep-- > 0;) {
        std::string candidate = line.substr(0, keep);
        candidate += ellipsis;
        candidate += tail;
        if (MeasureText(candidate).cx <= width)
            return candidate;
    }
    // Even the last part is too wide: its start is kept.
    for (size_t keep = tail.size(); keep-- > 0;) {
        std::string candidate = ellipsis + tail.substr(0, keep);
        if (MeasureText(candidate).cx <= width)
            return candidate;
    }
    return ellipsis;
}

// Serves the DrawText overloads. The text may be replaced by its shortened form, and the rectangle
// is rewritten only for DT_CALCRECT. Returns a height in logical units.
int CDC::LayOutText(std::string& text, RECT& logical, UINT format)
{
    Note("DrawText", {logical.left, logical.top, logical.right, logical.bottom, LONG(format)}, text);
    // Laid out in device pixels.
    CRect rect = ToDevice(logical.left, logical.top, logical.right, logical.bottom);
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS)))
        text = FitWithEllipsis(text, rect.right - rect.left, (format & DT_PATH_ELLIPSIS) != 0);

    std::vector<std::string_view> lines;
    // The lines are views into this string, so it must not change from here on; that is why the
    // ellipsis is applied first.
    const std::string_view all(text);
    if (single) {
        lines.push_back(all);
    } else {
        size_t start = 0;
        for (;;) {
            const size_t end = all.find_first_of("\r\n", start);
            lines.push_back(all.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos)
                break;
            // A carriage return with its line feed counts as one break, either alone as one too. A
            // break at the end of the text adds an empty last line, which counts towards the
            // height.
            start = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }
    const int lineHeight = MeasureFont().tmHeight;
    const int height = lineHeight * int(lines.size());
    std::vector<int> widths;
    int widest = 0;
    for (std::string_view line : lines) {
        widths.push_back(MeasureText(line).cx);
        widest = std::max(widest, widths.back());
    }
    const auto toLogical = [&](int pixels) { return RoundToLong(pixels / ScaleY()); };
    if (format & DT_CALCRECT) {
        // The rectangle keeps its top left corner and grows to the text's size.
        const CPoint corner = ToDevice(logical.left, logical.top);
        // Built from the unnormalized corner and mapped back, so the bottom lies below the top in
        // the mapping's own direction. In MM_TWIPS at 96 pixels per inch, a top of 0 and 32 pixels
        // of text give a bottom of -480.
        CRect fitted(corner.x, corner.y, corner.x + widest, corner.y + height);
        DPtoLP(&fitted);
        logical = fitted;
        return toLogical(height);
    }

    int top = rect.top;
    if (single && (format & DT_VCENTER))
        top = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect.bottom - lineHeight;
    // The rectangle places the text; the alignment set for TextOut does not.
    const UINT align = std::exchange(m_state.textAlign, TA_LEFT | TA_TOP);
    for (size_t i = 0; i < lines.size(); ++i) {
        int left = rect.left;
        // A line wider than the rectangle sticks out equally on both sides: 120 pixels in 100
        // start 10 to the left of it.
        if (format & DT_CENTER)
            left = rect.left + (rect.right - rect.left - widths[i]) / 2;
        else if (format & DT_RIGHT)
            left = rect.right - widths[i];
        DrawTextAt(left, top + lineHeight * int(i), lines[i]);
    }
    m_state.textAlign = align;
    // For a centred or bottom line the result runs from the rectangle's top to the line's lower
    // edge, 22 - 10 + 16 = 28 in the example above; otherwise it is the height of the lines.
    return toLogical(single && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect.top + lineHeight : height);
}

int CDC::SetMapMode(int mode)
{
    Note("SetMapMode", {mode});
    const int previous = m_state.mapMode;
    switch (mode) {
    case MM_TEXT:
        m_state.windowExt = m_state.viewportExt = {1, 1};
        break;
    case MM_TWIPS:
        // A twip is 1/1440 inch, so one inch of units maps to one inch of pixels. The negative
        // height makes y grow upwards.
        m_state.windowExt = {1440, 1440};
        m_state.viewportExt = {DeviceCaps(LOGPIXELSX), -DeviceCaps(LOGPIXELSY)};
        break;
    case MM_ISOTROPIC:
        // The mode must be stored before the call, since MatchIsotropicViewport does nothing in
        // other modes. The extents of the previous mode are the starting point.
        m_state.mapMode = mode;
        MatchIsotropicViewport();
        break;
    case MM_ANISOTROPIC:
        // The extents in force are kept until the caller sets others.
        break;
    default:
        return 0;
    }
    m_state.mapMode = mode;
    return previous;
}

bool CDC::IsScalable() const
{
    return m_state.mapMode == MM_ISOTROPIC || m_state.mapMode == MM_ANISOTROPIC;
}

// Ignored in the fixed modes and for a zero extent, which the conversions would divide by. The
// previous extent is returned either way, so the result does not tell whether the call took
// effect.
CSize CDC::SetWindowExt(int cx, int cy)
{
    Note("SetWindowExt", {cx, cy});
    const CSize previous = m_state.windowExt;
    if (IsScalable() && cx != 0 && cy != 0) {
        m_state.windowExt = {cx, cy};
        MatchIsotropicViewport();
    }
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    Note("SetViewportExt", {cx, cy});
    const CSize previous = m_state.viewportExt;
    if (IsScalable() && cx != 0 && cy != 0) {
        m_state.viewportExt = {cx, cy};
        // In isotropic mode this may shrink the extent just stored, and setting the window later
        // does not bring it back. With a 1 by 1 window, 200 by 100 becomes 100 by 100; a 200 by
        // 100 window set afterwards makes it 100 by 50.
        MatchIsotropicViewport();
    }
    return previous;
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    Note("ScaleWindowExt", {xNum, xDenom, yNum, yDenom});
    if (IsScalable() && xDenom != 0 && yDenom != 0) {
        // The 64-bit product cannot overflow. A result that is zero, such as 10 * 1 / 20, or too
        // large for LONG leaves both extents unchanged.
        const long long cx = (long long)m_state.windowExt.cx * xNum / xDenom;
        const long long cy = (long long)m_state.windowExt.cy * yNum / yDenom;
        if (cx != 0 && cy != 0 && cx == LONG(cx) && cy == LONG(cy)) {
            m_state.windowExt = {LONG(cx), LONG(cy)};
            MatchIsotropicViewport();
        }
    }
    // Unlike SetWindowExt, this returns the extent now in force.
    return m_state.windowExt;
}

// Makes both axes use the smaller of the two scales by shrinking the other viewport extent. A 100
// by 100 window with a 200 by -50 viewport has scales 2 and 0.5, so the width drops to 50.
void CDC::MatchIsotropicViewport()
{
    if (m_state.mapMode != MM_ISOTROPIC)
        return;
    SIZE& v = m_state.viewportExt;
    const SIZE& w = m_state.windowExt;
    const double sx = std::abs(double(v.cx) / w.cx), sy = std::abs(double(v.cy) / w.cy);
    const auto shrink = [](LONG& extent, double scale, LONG window) {
        // At least 1, so that the extent cannot become zero; the sign is put back because it holds
        // the axis direction.
        const LONG magnitude = std::max(1, RoundToLong(scale * std::abs(double(window))));
        extent = extent < 0 ? -magnitude : magnitude;
    };
    if (sx > sy)
        shrink(v.cx, sy, w.cx);
    else if (sy > sx)
        shrink(v.cy, sx, w.cy);
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    Note("SetWindowOrg", {x, y});
    // Origins are accepted in every mapping mode, the fixed ones included.
    return std::exchange(m_state.windowOrg, POINT{x, y});
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    Note("SetViewportOrg", {x, y});
    return std::exchange(m_state.viewportOrg, POINT{x, y});
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    const DCState& s = m_state;
    for (int i = 0; points && i < count; ++i) {
        points[i].x = MapCoordinate(points[i].x, s.windowOrg.x, s.windowExt.cx, s.viewportExt.cx, s.viewportOrg.x);
        points[i].y = MapCoordinate(points[i].y, s.windowOrg.y, s.windowExt.cy, s.viewportExt.cy, s.viewportOrg.y);
    }
}

// The inverse of LPtoDP with window and viewport exchanged. Rounding makes the round trip inexact:
// at 1440 units to 96 pixels, 20 units become 1 pixel, which comes back as 15.
void CDC::DPtoLP(LPPOINT points, int count) const
{
    const DCState& s = m_state;
    for (int i = 0; points && i < count; ++i) {
        points[i].x = MapCoordinate(points[i].x, s.viewportOrg.x, s.viewportExt.cx, s.windowExt.cx, s.windowOrg.x);
        points[i].y = MapCoordinate(points[i].y, s.viewportOrg.y, s.viewportExt.cy, s.windowExt.cy, s.windowOrg.y);
    }
}

// Maps the two corners as they are, so a mapping that flips an axis leaves top greater than
// bottom. The rectangle must not be null.
void CDC::LPtoDP(LPRECT rect) const
{
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    LPtoDP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void CDC::DPtoLP(LPRECT rect) const
{
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    DPtoLP(corners, 2);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

CPoint CDC::ToDevice(int x, int y) const
{
    POINT p{x, y};
    LPtoDP(&p);
    return p;
}

CRect CDC::ToDevice(int left, int top, int right, int bottom) const
{
    CRect r(left, top, right, bottom);
    LPtoDP(&r);
    r.NormalizeRect();
    return r;
}

// Left unnormalized, so the direction of each axis survives: in MM_TWIPS a positive height gives a
// bottom above the top.
RECT CDC::ToDeviceSpan(int x, int y, int width, int height) const
{
    RECT r{x, y, x + width, y + height};
    LPtoDP(&r);
    return r;
}

double CDC::ScaleX() const
{
    return std::abs(double(m_state.viewportExt.cx) / m_state.windowExt.cx);
}

double CDC::ScaleY() const
{
    return std::abs(double(m_state.viewportExt.cy) / m_state.windowExt.cy);
}

// Scales the selected font to pixels without changing signs, since a negative lfHeight asks for
// character height and a positive one for cell height. At 1440 units to 96 pixels, -240 becomes
// -16. Zero stays zero, as it asks for a default size, and other values do not shrink below 1.
LOGFONTA CDC::DeviceFont() const
{
    LOGFONTA font = m_state.logFont;
    const auto scale = [](LONG& v, double s) {
        if (v == 0)
            return;
        const LONG magnitude = std::max(1, RoundToLong(std::abs(double(v)) * s));
        v = v < 0 ? -magnitude : magnitude;
    };
    scale(font.lfHeight, ScaleY());
    scale(font.lfWidth, ScaleX());
    return font;
}

LOGPEN CDC::DevicePen() const
{
    LOGPEN pen = m_state.logPen;
    // Width 0 means a thin pen at any scale and is kept. Wider pens follow the horizontal scale
    // and stay at least one pixel wide.
    if (pen.lopnWidth.x > 0)
        pen.lopnWidth.x = std::max(1, RoundToLong(pen.lopnWidth.x * ScaleX()));
    return pen;
}

// Fills in what follows from the description alone; heights and widths need a measured font and
// are not set here. A weight of 0 means no preference and is reported as normal.
TEXTMETRICA DescribedTextMetrics(const LOGFONTA& font)
{
    TEXTMETRICA tm;
    tm.tmWeight = font.lfWeight ? font.lfWeight : FW_NORMAL;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmItalic = font.lfItalic;
    tm.tmUnderlined = font.lfUnderline;
    tm.tmStruckOut = font.lfStrikeOut;
    tm.tmCharSet = font.lfCharSet;
    return tm;
}

int CDC::RasterDeviceCaps(int index, int width, int height, int pixelsPerInch)
{
    switch (index) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case HORZSIZE:
        // Millimetres from pixels: 960 pixels at 96 per inch are 254. The resolution must not be
        // zero.
        return int(std::lround(width * 25.4 / pixelsPerInch));
    case VERTSIZE:
        return int(std::lround(height * 25.4 / pixelsPerInch));
    case LOGPIXELSX:
    case LOGPIXELSY:
        return pixelsPerInch;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    default:
        return 0;
    }
}

#include "dc.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

CDC::CDC()
{
    SelectStock(SYSTEM_FONT);
    SelectStock(BLACK_PEN);
    SelectStock(WHITE_BRUSH);
}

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
    }
    return true;
}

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
    }
    return nullptr;
}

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
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    const int previous = m_state.rop2;
    m_state.rop2 = rop;
    return previous;
}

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
    const int index = saved < 0 ? depth + saved : saved - 1;
    if (index < 0 || index >= depth)
        return FALSE;
    m_state = m_saved[size_t(index)];
    m_saved.resize(size_t(index));
    return TRUE;
}

void CDC::Note(const char* call, std::initializer_list<LONG> args, std::string_view text) const
{
    NoteCall(call, args.begin(), int(args.size()), text);
}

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
    const POINT points[2] = {m_state.position, {x, y}};
    DrawPolyline(points, 2);
    m_state.position = {x, y};
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    NotePoints("Polyline", points, count);
    if (!points || count < 2)
        return FALSE;
    DrawPolyline(points, count);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    NotePoints("Polygon", points, count);
    if (!points || count < 2)
        return FALSE;
    DrawPolygon(points, count);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    Note("Rectangle", {left, top, right, bottom});
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    DrawRectangle(r);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    Note("Ellipse", {left, top, right, bottom});
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    DrawEllipse(r);
    return TRUE;
}

std::vector<POINT> CDC::ArcPoints(const RECT& box, POINT start, POINT end)
{
    CRect r(box);
    r.NormalizeRect();
    // Pixel centres: the ellipse runs through the first and last row and column of the box.
    const double cx = (r.left + r.right - 1) / 2.0, cy = (r.top + r.bottom - 1) / 2.0;
    const double rx = std::max(0.0, (r.right - r.left - 1) / 2.0), ry = std::max(0.0, (r.bottom - r.top - 1) / 2.0);
    // The parameter of the ellipse point on the ray through p (y up, counter-clockwise).
    const auto parameter = [&](POINT p) { return std::atan2(-(p.y - cy) * rx, (p.x - cx) * ry); };
    const double t1 = parameter(start);
    double sweep = parameter(end) - t1;
    constexpr double fullTurn = 2 * std::numbers::pi;
    while (sweep <= 0)
        sweep += fullTurn;
    const int steps = std::max(4, int(std::ceil(sweep * std::max(rx, ry) / 2)));
    std::vector<POINT> points;
    for (int i = 0; i <= steps; ++i) {
        const double t = t1 + sweep * i / steps;
        const POINT p{LONG(std::lround(cx + rx * std::cos(t))), LONG(std::lround(cy - ry * std::sin(t)))};
        if (points.empty() || points.back().x != p.x || points.back().y != p.y)
            points.push_back(p);
    }
    return points;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2)
{
    Note("Arc", {left, top, right, bottom, x1, y1, x2, y2});
    const std::vector<POINT> points = ArcPoints(RECT{left, top, right, bottom}, {x1, y1}, {x2, y2});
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
    m_state.bkColor = color;
    CRect r(x, y, x + cx, y + cy);
    r.NormalizeRect();
    DrawSolidRect(r, color);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color)
{
    FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, color);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    const std::string_view s(text ? text : "", text && count > 0 ? size_t(count) : 0);
    Note("TextOut", {x, y}, s);
    DrawTextAt(x, y, s);
    return TRUE;
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const
{
    const std::string_view s(text ? text : "", text && count > 0 ? size_t(count) : 0);
    Note("GetTextExtent", {}, s);
    return MeasureText(s);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    Note("GetTextMetrics", {});
    if (!metrics)
        return FALSE;
    *metrics = MeasureFont();
    return TRUE;
}

int CDC::GetDeviceCaps(int index) const
{
    Note("GetDeviceCaps", {index});
    return DeviceCaps(index);
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format)
{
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
    if (format & DT_MODIFYSTRING)
        text = CString(std::string_view(s));
    return height;
}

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

int CDC::LayOutText(std::string& text, RECT& rect, UINT format)
{
    Note("DrawText", {rect.left, rect.top, rect.right, rect.bottom, LONG(format)}, text);
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS)))
        text = FitWithEllipsis(text, rect.right - rect.left, (format & DT_PATH_ELLIPSIS) != 0);

    std::vector<std::string_view> lines;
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
    if (format & DT_CALCRECT) {
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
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
        if (format & DT_CENTER)
            left = rect.left + (rect.right - rect.left - widths[i]) / 2;
        else if (format & DT_RIGHT)
            left = rect.right - widths[i];
        DrawTextAt(left, top + lineHeight * int(i), lines[i]);
    }
    m_state.textAlign = align;
    return single && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect.top + lineHeight : height;
}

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

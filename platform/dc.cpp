/*
 * Keeps the state of a drawing context and turns GDI-style calls into a few drawing primitives.
 * Calls note their name and arguments first, so refused ones are noted too, then change m_state or
 * pass checked geometry to the Draw and Measure functions. Selected objects are kept both as
 * pointers and as descriptions in m_state, and SaveDC and RestoreDC stack whole copies of that
 * state.
 */
#include "dc.h"

#include <cmath>
#include <utility>

// Gives the context a font, pen and brush before the first call. It uses SelectStock and not
// SelectStockObject, so no calls are noted here.
CDC::CDC()
{
    SelectStock(SYSTEM_FONT);
    SelectStock(BLACK_PEN);
    SelectStock(WHITE_BRUSH);
}

// Puts the object's description into m_state. A null object, one without a handle or one of
// another kind returns false and leaves the state as it was.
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

// Selects by the kind the stock object itself reports, which also makes the casts below valid.
// Returns the previous object of that kind, or null if the number names no stock object.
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
    // The pointer is exchanged only after the description has been taken, so the two change
    // together. A refused font returns null and the old one stays selected.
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
    // 0 reports a refused mode, and the current one stays in force.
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
    // The drawing modes are consecutive numbers, so checking both ends is enough.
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
    // The depth after the push is the level's number, so the first save returns 1 and 0 is free to
    // mean no level.
    return int(m_saved.size());
}

BOOL CDC::RestoreDC(int saved)
{
    Note("RestoreDC", {saved});
    const int depth = int(m_saved.size());
    // Positive numbers name a level, negative ones count back from the latest. With three saved, 2
    // gives index 1 and -1 gives index 2, while 0 and -4 both give -1 and are refused.
    const int index = saved < 0 ? depth + saved : saved - 1;
    if (index < 0 || index >= depth)
        return FALSE;
    m_state = m_saved[size_t(index)];
    // Drops the restored level and those above it: restoring level 2 of 3 leaves one, and level 2
    // can't be restored again.
    m_saved.resize(size_t(index));
    return TRUE;
}

void CDC::Note(const char* call, std::initializer_list<LONG> args, std::string_view text) const
{
    // The arguments live only until the caller's statement ends, so NoteCall must not keep the
    // pointer.
    NoteCall(call, args.begin(), int(args.size()), text);
}

// Flattens the points into x, y pairs: (1,2) and (3,4) become 1, 2, 3, 4. It runs before the
// callers check their input, so null points or a negative count simply give no numbers.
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
    // The start is copied before the position moves, so successive calls draw a connected path.
    const POINT points[2] = {m_state.position, {x, y}};
    DrawPolyline(points, 2);
    m_state.position = {x, y};
    return TRUE;
}

// Unlike LineTo, this neither uses nor moves the current position.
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
    // Corners may come in any order: 10, 10, 0, 0 is drawn as 0, 0, 10, 10.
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

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    Note("FillSolidRect", {x, y, cx, cy, LONG(color)});
    // The fill colour stays behind as the background colour for later calls.
    m_state.bkColor = color;
    // A negative size extends the other way: x 10 with cx -4 becomes 6 to 10.
    CRect r(x, y, x + cx, y + cy);
    r.NormalizeRect();
    DrawSolidRect(r, color);
}

void CDC::FillSolidRect(LPCRECT r, COLORREF color)
{
    // Forwards to the overload above, so the fill is noted once, as position and size.
    FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, color);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count)
{
    // Null text or a count of zero or less becomes an empty string, so -1 does not mean up to the
    // terminator.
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

// Fills in what the description alone settles; sizes such as the height are not set here. A weight
// of 0 means no preference and becomes normal.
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
        // An inch is 25.4 mm: 1920 pixels at 96 per inch give 508 mm. The resolution must not be
        // 0.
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
    default:
        return 0;
    }
}

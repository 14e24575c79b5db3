/*
 * Turns drawing calls into 16-bit metafile words gathered in m_words, and packs them into bytes at
 * the end. Shapes go through UsePen and, when filled, UseBrush, and texts through UseFont; these
 * write object records only when the description differs from the last one recorded, and the
 * shape's or text's own record follows. Each record's size also feeds m_maxRecord, which the
 * header states, so Close builds the header after everything is recorded. The placeable header is
 * made separately and joined to the finished stream when a file is written.
 */
#include "metafiledc.h"

#include "platform/os/replacefile.h"

#include "memdc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr WORD META_SETBKCOLOR = 0x0201;
constexpr WORD META_SETBKMODE = 0x0102;
constexpr WORD META_SETTEXTCOLOR = 0x0209;
constexpr WORD META_SETTEXTALIGN = 0x012E;
constexpr WORD META_SETWINDOWORG = 0x020B;
constexpr WORD META_SETWINDOWEXT = 0x020C;
constexpr WORD META_SELECTOBJECT = 0x012D;
constexpr WORD META_DELETEOBJECT = 0x01F0;
constexpr WORD META_CREATEPENINDIRECT = 0x02FA;
constexpr WORD META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr WORD META_CREATEFONTINDIRECT = 0x02FB;
constexpr WORD META_POLYGON = 0x0324;
constexpr WORD META_POLYLINE = 0x0325;
constexpr WORD META_RECTANGLE = 0x041B;
constexpr WORD META_ELLIPSE = 0x0418;
constexpr WORD META_TEXTOUT = 0x0521;
// Object slots: the pen, the brush and the font each keep one.
constexpr WORD PenSlot = 0;
constexpr WORD BrushSlot = 1;
constexpr WORD FontSlot = 2;
constexpr WORD ObjectSlots = 3;

// A coordinate as the records' signed 16 bits hold it.
WORD Coordinate(LONG value)
{
    // Values out of range stick to the nearest limit instead of wrapping to the other side: 40000
    // becomes 32767, and -1 is stored as 0xFFFF.
    return WORD(std::int16_t(std::clamp<LONG>(value, -32768, 32767)));
}

WORD Low(DWORD value)
{
    return WORD(value & 0xFFFF);
}

WORD High(DWORD value)
{
    return WORD(value >> 16);
}

void PutWord(std::vector<BYTE>& out, WORD value)
{
    // Low byte first, as metafiles require, whatever the byte order of the machine.
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE(value >> 8));
}

}  // namespace

CMetaFileDC::CMetaFileDC(CDC* attribute) : m_attribute(attribute)
{
    if (!m_attribute) {
        m_screen = std::make_unique<CBitmapDC>(1024, 768, 96);
        m_attribute = m_screen.get();
    }
}

CMetaFileDC::~CMetaFileDC() = default;

void CMetaFileDC::Record(WORD function, std::initializer_list<WORD> parameters)
{
    // Record sizes count 16-bit words and include the size itself (two words) and the function
    // (one), so a record with two parameters has size 5.
    const std::uint32_t size = 3 + std::uint32_t(parameters.size());
    m_words.push_back(Low(size));
    m_words.push_back(High(size));
    m_words.push_back(function);
    m_words.insert(m_words.end(), parameters);
    m_maxRecord = std::max(m_maxRecord, size);
}

void CMetaFileDC::RecordPoints(WORD function, const POINT* points, int count)
{
    // The point count takes one more word and each point two: three points give 4 + 6 = 10 words.
    const std::uint32_t size = 4 + 2 * std::uint32_t(count);
    m_words.push_back(Low(size));
    m_words.push_back(High(size));
    m_words.push_back(function);
    m_words.push_back(WORD(count));
    for (int i = 0; i < count; ++i) {
        m_words.push_back(Coordinate(points[i].x));
        m_words.push_back(Coordinate(points[i].y));
    }
    m_maxRecord = std::max(m_maxRecord, size);
}

void CMetaFileDC::RecordWindow(int x, int y, int width, int height)
{
    // Metafile records hold their parameters in reverse order of the drawing call's, hence y
    // before x and height before width.
    Record(META_SETWINDOWORG, {Coordinate(y), Coordinate(x)});
    Record(META_SETWINDOWEXT, {Coordinate(height), Coordinate(width)});
}

void CMetaFileDC::UsePen(const LOGPEN& pen)
{
    // Only the width's x is compared because y means nothing for a pen; it is recorded as 0 below.
    if (m_pen && m_pen->lopnStyle == pen.lopnStyle && m_pen->lopnWidth.x == pen.lopnWidth.x &&
        m_pen->lopnColor == pen.lopnColor)
        return;
    if (m_pen)
        Record(META_DELETEOBJECT, {PenSlot});
    Record(META_CREATEPENINDIRECT,
           {WORD(pen.lopnStyle), Coordinate(pen.lopnWidth.x), 0, Low(pen.lopnColor), High(pen.lopnColor)});
    Record(META_SELECTOBJECT, {PenSlot});
    m_pen = pen;
}

void CMetaFileDC::UseBrush(const LOGBRUSH& brush)
{
    if (m_brush && m_brush->lbStyle == brush.lbStyle && m_brush->lbColor == brush.lbColor &&
        m_brush->lbHatch == brush.lbHatch)
        return;
    if (m_brush)
        Record(META_DELETEOBJECT, {BrushSlot});
    Record(META_CREATEBRUSHINDIRECT,
           {WORD(brush.lbStyle), Low(brush.lbColor), High(brush.lbColor), WORD(brush.lbHatch)});
    Record(META_SELECTOBJECT, {BrushSlot});
    m_brush = brush;
}

void CMetaFileDC::UseFont(const LOGFONTA& font)
{
    // Compares all bytes, including those behind the end of the face name. Leftovers there can at
    // worst cause a font record that was not needed.
    if (m_font && std::memcmp(&*m_font, &font, sizeof font) == 0)
        return;
    if (m_font)
        Record(META_DELETEOBJECT, {FontSlot});
    // The 16-bit font description: five sizes, eight style bytes and a face of 32 bytes.
    BYTE face[32] = {};
    // Copying at most 31 characters into the zeroed array keeps the last byte zero, so the face
    // name is always terminated.
    std::strncpy(reinterpret_cast<char*>(face), font.lfFaceName, 31);
    // The 25 words are five sizes, four words of paired style bytes and sixteen words of face
    // name. They are pushed by hand because Record takes a fixed list.
    const std::uint32_t size = 3 + 25;
    m_words.push_back(Low(size));
    m_words.push_back(High(size));
    m_words.push_back(META_CREATEFONTINDIRECT);
    for (LONG value : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        m_words.push_back(Coordinate(value));
    m_words.push_back(WORD(font.lfItalic | font.lfUnderline << 8));
    m_words.push_back(WORD(font.lfStrikeOut | font.lfCharSet << 8));
    m_words.push_back(WORD(font.lfOutPrecision | font.lfClipPrecision << 8));
    m_words.push_back(WORD(font.lfQuality | font.lfPitchAndFamily << 8));
    for (int i = 0; i < 32; i += 2)
        m_words.push_back(WORD(face[i] | face[i + 1] << 8));
    m_maxRecord = std::max(m_maxRecord, size);
    Record(META_SELECTOBJECT, {FontSlot});
    m_font = font;
}

void CMetaFileDC::DrawPolyline(const POINT* points, int count)
{
    UsePen(DevicePen());
    RecordPoints(META_POLYLINE, points, count);
}

void CMetaFileDC::DrawPolygon(const POINT* points, int count)
{
    UsePen(DevicePen());
    UseBrush(State().logBrush);
    RecordPoints(META_POLYGON, points, count);
}

void CMetaFileDC::DrawRectangle(const RECT& r)
{
    UsePen(DevicePen());
    UseBrush(State().logBrush);
    // The corners too are stored in reverse: bottom, right, top, left.
    Record(META_RECTANGLE, {Coordinate(r.bottom), Coordinate(r.right), Coordinate(r.top), Coordinate(r.left)});
}

void CMetaFileDC::DrawEllipse(const RECT& r)
{
    UsePen(DevicePen());
    UseBrush(State().logBrush);
    Record(META_ELLIPSE, {Coordinate(r.bottom), Coordinate(r.right), Coordinate(r.top), Coordinate(r.left)});
}

void CMetaFileDC::DrawSolidRect(const RECT& r, COLORREF color)
{
    // A filled area has no outline, so it is recorded as a rectangle with a null pen and a solid
    // brush. Both replace the remembered pen and brush, and the next shape records its own again
    // if they differ.
    LOGPEN none;
    none.lopnStyle = PS_NULL;
    LOGBRUSH solid;
    solid.lbStyle = BS_SOLID;
    solid.lbColor = color;
    UsePen(none);
    UseBrush(solid);
    // Without a pen a rectangle leaves out its right and bottom edges.
    Record(META_RECTANGLE, {Coordinate(r.bottom + 1), Coordinate(r.right + 1), Coordinate(r.top), Coordinate(r.left)});
}

void CMetaFileDC::DrawTextAt(int x, int y, std::string_view text)
{
    if (text.empty())
        return;
    UseFont(DeviceFont());
    const DCState& s = State();
    // The text settings are written again for each text, since unlike the font they are not
    // remembered between calls.
    Record(META_SETTEXTCOLOR, {Low(s.textColor), High(s.textColor)});
    Record(META_SETBKCOLOR, {Low(s.bkColor), High(s.bkColor)});
    Record(META_SETBKMODE, {WORD(s.bkMode)});
    Record(META_SETTEXTALIGN, {WORD(s.textAlign)});
    // The count is a signed 16-bit value in the record, so longer texts are cut at 32767 bytes.
    const size_t count = std::min<size_t>(text.size(), 0x7FFF);
    // Size and function, the count, the characters two to a word, then y and x. Five characters
    // need three words, giving 3 + 1 + 3 + 2 = 9.
    const std::uint32_t size = 3 + 1 + std::uint32_t((count + 1) / 2) + 2;
    m_words.push_back(Low(size));
    m_words.push_back(High(size));
    m_words.push_back(META_TEXTOUT);
    m_words.push_back(WORD(count));
    // The first character of a pair goes into the low byte, so the bytes come out in reading
    // order; an odd last one is paired with zero. The cast to BYTE keeps characters above 127 from
    // spreading their sign into the other half.
    for (size_t i = 0; i < count; i += 2)
        m_words.push_back(WORD(BYTE(text[i]) | (i + 1 < count ? BYTE(text[i + 1]) : 0) << 8));
    m_words.push_back(Coordinate(y));
    m_words.push_back(Coordinate(x));
    m_maxRecord = std::max(m_maxRecord, size);
}

CSize CMetaFileDC::MeasureText(std::string_view text) const
{
    CFont font;
    const LOGFONTA description = DeviceFont();
    font.CreateFontIndirect(&description);
    // The attribute context is borrowed with this context's font. The old font must be selected
    // back before the local one is destroyed on return.
    CFont* old = m_attribute->SelectObject(&font);
    const CSize size = m_attribute->GetTextExtent(text.data(), int(text.size()));
    m_attribute->SelectObject(old);
    return size;
}

TEXTMETRICA CMetaFileDC::MeasureFont() const
{
    CFont font;
    const LOGFONTA description = DeviceFont();
    font.CreateFontIndirect(&description);
    CFont* old = m_attribute->SelectObject(&font);
    TEXTMETRICA metrics;
    m_attribute->GetTextMetrics(&metrics);
    m_attribute->SelectObject(old);
    return metrics;
}

int CMetaFileDC::DeviceCaps(int index) const
{
    return index == TECHNOLOGY ? DT_METAFILE : m_attribute->GetDeviceCaps(index);
}

std::vector<BYTE> CMetaFileDC::Close()
{
    // The end record is a bare size and function, three words, and must be added before the total
    // is taken. A metafile with nothing drawn thus has 9 + 3 = 12 words, or 24 bytes.
    Record(0x0000, {});
    const std::uint32_t total = 9 + std::uint32_t(m_words.size());
    std::vector<BYTE> bytes;
    bytes.reserve(size_t(total) * 2);
    for (WORD w : {WORD(1), WORD(9), WORD(0x0300), Low(total), High(total), ObjectSlots, Low(m_maxRecord),
                   High(m_maxRecord), WORD(0)})
        PutWord(bytes, w);
    for (WORD w : m_words)
        PutWord(bytes, w);
    m_words.clear();
    return bytes;
}

std::vector<BYTE> PlaceableMetafileHeader(LONG right, LONG bottom)
{
    WORD inch = 2540;
    // Halving frame and units together keeps the picture's physical size, apart from rounding:
    // 40000 by 10000 at 2540 becomes 20000 by 5000 at 1270. The loop stops at 1 unit per inch, and
    // the limits below catch a frame that is still too large.
    while ((right > 32767 || bottom > 32767) && inch > 1) {
        right /= 2;
        bottom /= 2;
        inch = WORD(inch / 2);
    }
    right = std::min<LONG>(right, 32767);
    bottom = std::min<LONG>(bottom, 32767);
    const WORD words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, WORD(right), WORD(bottom), inch, 0, 0};
    WORD checksum = 0;
    // The checksum is the exclusive or of the ten words before it, so it has to be computed after
    // the frame and units are final.
    for (WORD w : words)
        checksum ^= w;
    std::vector<BYTE> header;
    for (WORD w : words)
        PutWord(header, w);
    PutWord(header, checksum);
    return header;
}

BOOL WritePlaceableMetafile(LPCSTR path, LONG right, LONG bottom, const std::vector<BYTE>& metafile)
{
    // Header and stream are joined in memory first, so the file is replaced in a single call.
    std::vector<BYTE> file = PlaceableMetafileHeader(right, bottom);
    file.insert(file.end(), metafile.begin(), metafile.end());
    return ReplaceFileContent(path, file.data(), file.size());
}

/*
 * Creates, describes and deletes the GDI objects behind the handles, and gives the wrapper classes
 * their ownership rules. A handle is a pointer to a GdiObjectData: the free Create functions
 * allocate one with new, and the global DeleteObject frees it. Stock objects live instead in one
 * table built on first use, which pairs each description with a wrapper. The wrapper methods go
 * through the global functions and then Attach, which takes a handle only while the wrapper holds
 * none.
 */
#include "gdiobjects.h"

#include "bitmap.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

HGDIOBJ NewObject(GdiObjectData::Kind kind)
{
    auto* data = new GdiObjectData;
    data->kind = kind;
    return data;
}

LOGFONTA StockFont(LONG height, LONG weight, const char* face)
{
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Stock descriptions and their wrappers live for the whole process.
struct StockTable {
    // Handles and wrappers point into these map nodes, which stay in place as entries are added.
    // Being declared first, the descriptions are destroyed after the wrappers that point to them.
    std::map<int, GdiObjectData> data;
    std::map<int, std::unique_ptr<CGdiObject>> wrappers;

    StockTable()
    {
        const auto brush = [&](int id, COLORREF color, UINT style = BS_SOLID) {
            GdiObjectData d{GdiObjectData::Brush, {}, {}, {style, color, 0}, true};
            data[id] = d;
            wrappers[id] = std::make_unique<CBrush>();
        };
        const auto pen = [&](int id, COLORREF color, UINT style = PS_SOLID) {
            GdiObjectData d{GdiObjectData::Pen, {}, {style, {0, 0}, color}, {}, true};
            data[id] = d;
            wrappers[id] = std::make_unique<CPen>();
        };
        const auto font = [&](int id, const LOGFONTA& lf) {
            GdiObjectData d{GdiObjectData::Font, lf, {}, {}, true};
            data[id] = d;
            wrappers[id] = std::make_unique<CFont>();
        };
        brush(WHITE_BRUSH, RGB(255, 255, 255));
        brush(LTGRAY_BRUSH, RGB(192, 192, 192));
        brush(GRAY_BRUSH, RGB(128, 128, 128));
        brush(DKGRAY_BRUSH, RGB(64, 64, 64));
        brush(BLACK_BRUSH, RGB(0, 0, 0));
        brush(NULL_BRUSH, 0, BS_NULL);
        pen(WHITE_PEN, RGB(255, 255, 255));
        pen(BLACK_PEN, RGB(0, 0, 0));
        pen(NULL_PEN, 0, PS_NULL);
        font(SYSTEM_FONT, StockFont(16, FW_BOLD, "System"));
        font(DEFAULT_GUI_FONT, StockFont(-11, FW_NORMAL, "MS Shell Dlg"));
        // Joins the two maps once both are filled: the wrapper gets the handle, and the
        // description records which wrapper is the shared one, the test CGdiObject::DeleteObject
        // relies on.
        for (auto& [id, wrapper] : wrappers) {
            wrapper->m_hObject = &data[id];
            data[id].sharedWrapper = wrapper.get();
        }
    }
};

StockTable& Stock()
{
    static StockTable table;
    return table;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONTA* font)
{
    if (!font)
        return nullptr;
    HFONT h = NewObject(GdiObjectData::Font);
    h->font = *font;
    // The caller's name may fill the whole array, so the last byte is forced to a terminator.
    h->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return h;
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_NULL)
        return nullptr;
    HPEN h = NewObject(GdiObjectData::Pen);
    // A negative width is stored as 0, so -3 gives the same pen as 0.
    h->pen = {UINT(style), {width < 0 ? 0 : width, 0}, color};
    return h;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    HBRUSH h = NewObject(GdiObjectData::Brush);
    h->brush = {BS_SOLID, color, 0};
    return h;
}

HBRUSH CreateHatchBrush(int style, COLORREF color)
{
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS)
        return nullptr;
    HBRUSH h = NewObject(GdiObjectData::Brush);
    h->brush = {BS_HATCHED, color, UINT_PTR(style)};
    return h;
}

HGDIOBJ GetStockObject(int object)
{
    auto& data = Stock().data;
    auto it = data.find(object);
    return it == data.end() ? nullptr : &it->second;
}

BOOL DeleteObject(HGDIOBJ object)
{
    // Stock data sits inside the table's map and did not come from new, so it must never reach
    // delete.
    if (!object || object->stock)
        return FALSE;
    delete object;
    return TRUE;
}

// Without a buffer the result is the size needed; a buffer that is too small gets nothing and
// yields 0.
int GetObject(HGDIOBJ object, int size, void* buffer)
{
    if (!object)
        return 0;
    const void* source = nullptr;
    int length = 0;
    switch (object->kind) {
    case GdiObjectData::Font:
        source = &object->font;
        length = sizeof(LOGFONTA);
        break;
    case GdiObjectData::Pen:
        source = &object->pen;
        length = sizeof(LOGPEN);
        break;
    case GdiObjectData::Brush:
        source = &object->brush;
        length = sizeof(LOGBRUSH);
        break;
    case GdiObjectData::Bitmap: {
        const BitmapData& b = *object->bitmap;
        // The pixel pointer is given out only for a DIB section; other bitmaps report null.
        const BITMAP bm{0, b.width, b.height, b.stride, 1, WORD(b.bitsPerPixel), b.dibSection ? b.bits : nullptr};
        if (buffer && size >= int(sizeof bm))
            std::memcpy(buffer, &bm, sizeof bm);
        return !buffer ? int(sizeof bm) : size < int(sizeof bm) ? 0 : int(sizeof bm);
    }
    case GdiObjectData::Palette: {
        // A palette reports just its entry count: with 16 entries, the buffer receives 16 and the
        // result is the size of a WORD.
        const WORD count = WORD(object->palette.size());
        if (buffer && size >= int(sizeof count))
            std::memcpy(buffer, &count, sizeof count);
        return !buffer ? int(sizeof count) : size < int(sizeof count) ? 0 : int(sizeof count);
    }
    }
    if (!buffer)
        return length;
    if (size < length)
        return 0;
    std::memcpy(buffer, source, size_t(length));
    return length;
}

CGdiObject* StockGdiObject(int object)
{
    auto& wrappers = Stock().wrappers;
    auto it = wrappers.find(object);
    return it == wrappers.end() ? nullptr : it->second.get();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // Refusing a second handle keeps the one already held from being lost.
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    // Every context hands that wrapper back as the object it replaced; without its handle, no
    // context could select the stock object again.
    if (m_hObject && m_hObject->sharedWrapper == this)
        return FALSE;
    // The wrapper is emptied before the deletion, so it never keeps a dangling handle. It ends up
    // empty even when the deletion is refused, as for a stock handle attached by
    // CreateStockObject.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int object)
{
    return Attach(GetStockObject(object));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font)
{
    // The wrapper is tested first because a handle created for an occupied one would be refused by
    // Attach and leak. The pen and brush methods below keep the same order.
    return !m_hObject && Attach(::CreateFontIndirect(font));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return !m_hObject && Attach(::CreatePen(style, width, color));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return !m_hObject && Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreateHatchBrush(int style, COLORREF color)
{
    return !m_hObject && Attach(::CreateHatchBrush(style, color));
}

// Drawing objects: fonts, pens and brushes. A handle is the object's description, made by the
// Create functions and freed by DeleteObject; CFont, CPen and CBrush own one handle each, as the
// framework's wrappers do. A device context copies the description when an object is selected.
#pragma once

#include "platform/core/types.h"

#include <memory>
#include <vector>

// Character sets of LOGFONTA::lfCharSet.
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;

// Font weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;

// Pen styles; the dashed ones apply to pens of width 0 or 1 only, wider pens draw solid.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;

// Hatch styles of hatched brushes: lines in the brush colour every 8 pixels, aligned to the
// device origin; the gaps take the background colour while the background mode is opaque.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;  // downwards from left to right
constexpr int HS_BDIAGONAL = 3;  // upwards from left to right
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth;  // only x counts
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    UINT_PTR lbHatch = 0;
};

// One colour of a palette; the flags are kept but change nothing.
struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

class CGdiObject;
struct BitmapData;

// What a handle stands for. Stock objects are never freed.
struct GdiObjectData {
    enum Kind { Font, Pen, Brush, Bitmap, Palette } kind;
    LOGFONTA font;
    LOGPEN pen;
    LOGBRUSH brush;
    bool stock = false;
    CGdiObject* sharedWrapper = nullptr;  // a stock object's process-wide wrapper
    std::shared_ptr<BitmapData> bitmap = nullptr;  // a bitmap's pixels, shared with the contexts drawing into it
    std::vector<PALETTEENTRY> palette{};  // a palette's colours
};

using HGDIOBJ = GdiObjectData*;
using HFONT = HGDIOBJ;
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;

HFONT CreateFontIndirect(const LOGFONTA* font);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Null for a style outside HS_HORIZONTAL..HS_DIAGCROSS.
HBRUSH CreateHatchBrush(int style, COLORREF color);
HGDIOBJ GetStockObject(int object);
// FALSE for a null or stock handle; a stock object stays valid.
BOOL DeleteObject(HGDIOBJ object);
// Copies the description (LOGFONTA, LOGPEN, LOGBRUSH or BITMAP) into buffer; returns the bytes copied,
// 0 when the handle is null or the buffer too small. A null buffer asks for the size. Of a palette
// it copies the number of its colours as a WORD.
int GetObject(HGDIOBJ object, int size, void* buffer);

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    // The process-wide wrapper of a stock object keeps it: FALSE.
    BOOL DeleteObject();
    BOOL CreateStockObject(int object);
    int GetObject(int size, void* buffer) const { return ::GetObject(m_hObject, size, buffer); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* font);
    int GetLogFont(LOGFONTA* font) const { return GetObject(sizeof(LOGFONTA), font); }
    operator HFONT() const { return m_hObject; }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
    operator HPEN() const { return m_hObject; }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int style, COLORREF color);
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
    operator HBRUSH() const { return m_hObject; }
};

// The process-wide wrapper of a stock object (what the framework hands back for a stock handle);
// null for an unknown number.
CGdiObject* StockGdiObject(int object);

// CDC: the framework's device context. This class keeps the selected objects and the drawing
// attributes; a device (a Cairo image, a recording for tests) derives from it and does the
// drawing and measuring. Calls take logical coordinates, which the mapping mode turns into the
// device's pixels (y downwards); fonts and pens are sized in logical units too.
#pragma once

#include "platform/core/cstring.h"
#include "gdiobjects.h"
#include "platform/core/rect.h"
#include "rasterops.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBitmap;
class CDC;
class CPalette;
struct BitmapData;
struct BITMAPINFO;
// A device context's handle is the context object itself.
using HDC = CDC*;

// What a colour query answers for a point outside the device.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Background modes: text cells and the gaps of dashed lines are filled with the background
// colour only when opaque.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment: where the TextOut point lies on the text, one horizontal and one vertical flag.
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

// DrawText formats. Text is never clipped to the rectangle nor an '&' taken as a mnemonic
// prefix, so DT_NOCLIP and DT_NOPREFIX change nothing. The ellipses apply to single lines.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;  // single lines only, as DT_BOTTOM
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;  // measure only: the rectangle is made to fit the text
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;  // "..." before the last path separator
constexpr UINT DT_END_ELLIPSIS = 0x8000;  // "..." at the end
constexpr UINT DT_MODIFYSTRING = 0x10000;  // the shortened text goes back to the caller

// Raster operations for pens and brushes: the code less one is the truth table of the result
// bit over (pen, screen) = (1,1), (1,0), (0,1), (0,0) from the high bit down.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// The pixel value that raster operation rop makes from pen and screen values.
constexpr DWORD ApplyRop2(int rop, DWORD pen, DWORD screen)
{
    const unsigned t = unsigned(rop - 1);
    return ((t & 8) ? pen & screen : 0) | ((t & 4) ? pen & ~screen : 0) | ((t & 2) ? ~pen & screen : 0) |
           ((t & 1) ? ~pen & ~screen : 0);
}

// GetDeviceCaps indices.
constexpr int HORZSIZE = 4;  // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;  // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int TECHNOLOGY = 2;
constexpr int RASTERCAPS = 38;
constexpr int SIZEPALETTE = 104;  // entries of a palette device's system palette

// Raster capabilities (GetDeviceCaps(RASTERCAPS)): a palette device.
constexpr int RC_PALETTE = 0x0100;

// Device technologies (GetDeviceCaps(TECHNOLOGY)).
constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int DT_METAFILE = 5;

// Mapping modes: MM_TEXT maps one unit to one pixel, y downwards; MM_TWIPS one unit to a twentieth
// of a point (1440 to the inch), y upwards; in the two scalable modes the window and viewport
// extents set the scale, equal on both axes in MM_ISOTROPIC.
constexpr int MM_TEXT = 1;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
// The family in the high four bits of tmPitchAndFamily (and lfPitchAndFamily).
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;

struct TEXTMETRICA {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    BYTE tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRIC = TEXTMETRICA*;
using LPCRECT = const RECT*;
using LPRECT = RECT*;
using LPPOINT = POINT*;

// The metrics every device takes from the font's description alone (weight, styles, character
// set and range); the sizes are left to the device.
TEXTMETRICA DescribedTextMetrics(const LOGFONTA& font);

// Everything a device context holds between calls. The descriptions of the selected objects are
// copies, so drawing never reads a handle that was deleted while selected.
struct DCState {
    // Kept with their own types: a wrapper may be destroyed while selected, and a pointer to a
    // destroyed object may be handed back but never cast.
    CFont* font = nullptr;
    CPen* pen = nullptr;
    CBrush* brush = nullptr;
    LOGFONTA logFont;
    LOGPEN logPen;
    LOGBRUSH logBrush;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    POINT position;
    // device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg, on each axis.
    int mapMode = MM_TEXT;
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT windowOrg;
    POINT viewportOrg;
};

class CDC {
public:
    CDC();
    virtual ~CDC() = default;
    static CDC* FromHandle(HDC dc) { return dc; }
    HDC GetSafeHdc() { return this; }
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Selecting an object returns the one it replaces; null (and no change) for an object
    // without a handle. A new context has the system font, the black pen and the white brush.
    CFont* SelectObject(CFont* font);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CGdiObject* SelectStockObject(int object);
    CFont* GetCurrentFont() const { return m_state.font; }
    CPen* GetCurrentPen() const { return m_state.pen; }
    CBrush* GetCurrentBrush() const { return m_state.brush; }

    // Each setter returns the previous value.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_state.textAlign; }
    int SetROP2(int rop);
    int GetROP2() const { return m_state.rop2; }

    // SaveDC returns the depth of the saved state; RestoreDC takes that number, or -1 for the
    // last one saved, and drops every state saved after it.
    int SaveDC();
    BOOL RestoreDC(int saved);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.position; }

    // Lines leave out their last pixel, so that joined lines and closed outlines touch every
    // pixel once (which keeps XOR drawing reversible).
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count);
    // Shapes are outlined with the pen and filled with the brush; a rectangle covers left..right-1
    // and top..bottom-1.
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    // The part of the ellipse in the box from its point on the ray through (x1, y1) to its point
    // on the ray through (x2, y2), counter-clockwise; the whole ellipse when the two rays
    // coincide. Arc draws it with the pen; Pie closes it through the centre into a sector, filled
    // with the brush.
    BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    // One pixel in the colour whatever the pen, brush and raster operation; returns the colour.
    COLORREF SetPixel(int x, int y, COLORREF color);
    // Fills with the colour whatever the pen, brush and raster operation; like the framework's,
    // it leaves the colour as the background colour.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillSolidRect(LPCRECT r, COLORREF color);

    // Text in the selected font, turned by its escapement (tenths of a degree, counter-clockwise)
    // about the point, which lies on the text as the text alignment says.
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    // Width of the text and height of the font, as if the text were not turned.
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    // Text in the rectangle, lines broken at line ends unless DT_SINGLELINE, shortened with an
    // ellipsis to the rectangle's width when asked. Returns the text's height, or with
    // DT_VCENTER or DT_BOTTOM the distance from the rectangle's top to the text's bottom. count
    // -1: up to the terminator. Only the CString form can take back a text DT_MODIFYSTRING
    // shortened.
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawText(CString& text, LPRECT rect, UINT format);

    int GetDeviceCaps(int index) const;

    // The mapping. Each setter returns the previous value (SetMapMode 0 for an unknown mode);
    // the extents change only in the scalable modes and never to zero, and MM_ISOTROPIC shrinks
    // one viewport extent so that a unit is as long on both axes. MM_TWIPS takes its scale from
    // the device's pixels per inch.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const { return m_state.windowExt; }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const { return m_state.viewportExt; }
    // Multiplies the window extents by the fractions; refused (returns the unchanged extents)
    // where a product or a denominator would be zero.
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    // Logical to device pixels and back, rounded to the nearest.
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;

    // Set while the context draws pages for printing or their preview.
    BOOL m_bPrinting = FALSE;
    BOOL IsPrinting() const { return m_bPrinting; }

    const DCState& State() const { return m_state; }

    // Memory contexts (memdc.cpp). A context made by CreateCompatibleDC draws into the bitmap
    // selected into it, which starts as a monochrome bitmap of one pixel; a bitmap is selected
    // into one context at a time. The selection is not part of the state SaveDC keeps.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    CBitmap* SelectObject(CBitmap* bitmap);
    virtual CBitmap* GetCurrentBitmap() const;
    // The pixels this context draws into (a window's image or the selected bitmap); null for a
    // device without pixels of its own.
    virtual std::shared_ptr<BitmapData> DrawingBitmap() const;

    // Palettes (palette.cpp). Selecting returns the palette replaced, null for the first and (with
    // no change) for a palette without a handle; the selection is not part of the state SaveDC
    // keeps. Only a palette device has a system palette, which the other calls change or follow.
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    CPalette* GetCurrentPalette() const { return m_palette; }
    // The selected palette realized in the foreground puts its distinct colours into the system
    // palette from the first entry on, as many as it holds; returns how many system entries
    // changed (0 when it stood there already). A background palette takes the nearest colours of
    // the system palette as it stands and changes nothing: 0.
    UINT RealizePalette();
    // A palette device's pixels take the nearest colours of its system palette.
    void UpdateColors();

    // Block transfers (blit.cpp), with the ternary raster operations; a stretched copy takes the
    // nearest source pixel. Pixels outside the source or the destination are left alone. The
    // DIB functions return the scan lines copied, 0 on error; DIB coordinates start at the
    // first row in memory (the bottom row of a bottom-up DIB).
    COLORREF GetPixel(int x, int y) const;
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                    int sourceHeight, DWORD rop);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    int StretchDIBits(int x, int y, int width, int height, int xSource, int ySource, int sourceWidth, int sourceHeight,
                      const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
    int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                          UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);

protected:
    // Every public call is announced here first, with its arguments (a point list as x, y pairs)
    // and text, before it changes anything.
    virtual void NoteCall(const char* /*call*/, const LONG* /*args*/, int /*count*/, std::string_view /*text*/) const {}

    // What a device does. Points come in device pixels, rectangles normalised; the attributes
    // are in State(), except that the font and pen are drawn as DeviceFont() and DevicePen()
    // say. A context made by CreateCompatibleDC hands them to its memory device.
    virtual void DrawPolyline(const POINT* points, int count);
    virtual void DrawPolygon(const POINT* points, int count);
    virtual void DrawRectangle(const RECT& r);
    virtual void DrawEllipse(const RECT& r);
    virtual void DrawSolidRect(const RECT& r, COLORREF color);
    virtual void DrawTextAt(int x, int y, std::string_view text);
    virtual CSize MeasureText(std::string_view text) const;
    virtual TEXTMETRICA MeasureFont() const;
    virtual int DeviceCaps(int index) const;

    // The device's pixels as words 0x00RRGGBB, row after row (stride in words), made current in
    // area (which lies inside size) for reading or writing; null for a device without pixels.
    // Changed pixels are announced with PixelsChanged.
    virtual std::uint32_t* Pixels(const RECT& area, CSize& size, int& stride) const;
    virtual void PixelsChanged(const RECT& area);
    // A device without pixels of its own (a printer) takes a copied image here: the part from of
    // the source stretched onto target. The default drops it.
    virtual void DrawImage(const RECT& /*target*/, const BitmapData& /*source*/, const RECT& /*from*/) {}
    virtual CBitmap* SelectBitmap(CBitmap* bitmap);
    // A palette device's system palette; null for a device without one.
    virtual std::vector<PALETTEENTRY>* SystemPalette() { return nullptr; }

    // The selected font and pen sized in device pixels: a font keeps its height's sign, and a
    // pen wider than 0 is at least one pixel wide.
    LOGFONTA DeviceFont() const;
    LOGPEN DevicePen() const;

    // The capabilities of a true-colour raster of width x height pixels at the resolution given.
    static int RasterDeviceCaps(int index, int width, int height, int pixelsPerInch);

private:
    // Copies the description of an object of that kind; FALSE (and no change) for one without a
    // handle or of another kind.
    bool TakeDescription(const CGdiObject* object, GdiObjectData::Kind kind);
    CGdiObject* SelectStock(int object);
    void Note(const char* call, std::initializer_list<LONG> args, std::string_view text = {}) const;
    void NotePoints(const char* call, const POINT* points, int count) const;
    CPoint ToDevice(int x, int y) const;
    CRect ToDevice(int left, int top, int right, int bottom) const;
    // The device rectangle of a block transfer's logical one, kept unnormalised: an axis the
    // mapping turns round mirrors the copy only when the other side's mapping does not.
    RECT ToDeviceSpan(int x, int y, int width, int height) const;
    // Pixels on each axis per logical unit.
    double ScaleX() const;
    double ScaleY() const;
    bool IsScalable() const;
    // Keeps the units of the two axes equal in MM_ISOTROPIC.
    void MatchIsotropicViewport();
    // The points of an arc (as Arc takes it) on the device's pixel grid, from start to end.
    static std::vector<POINT> ArcPoints(const RECT& box, POINT start, POINT end);
    // DrawText on a text of its own, shortened in place by an ellipsis format.
    int LayOutText(std::string& text, RECT& rect, UINT format);
    // The longest form of the line with "..." that fits the width: before the last path
    // separator, else at the end.
    std::string FitWithEllipsis(const std::string& line, int width, bool path) const;

    // A block transfer from another context's pixels.
    BOOL Blit(const RECT& target, CDC* source, const RECT& from, DWORD rop);
    // Combines the source pixels (none for a pattern operation) into the destination rectangle.
    BOOL Transfer(const RECT& target, const BitmapData* source, const RECT& from, DWORD rop);
    // The memory device of a context made by CreateCompatibleDC, given the current state.
    CDC* Device() const;

    DCState m_state;
    std::vector<DCState> m_saved;
    CPalette* m_palette = nullptr;
    std::vector<PALETTEENTRY> m_paletteColours;  // the selected palette's, copied
    bool m_paletteInBackground = false;
    std::unique_ptr<CDC> m_device;
};

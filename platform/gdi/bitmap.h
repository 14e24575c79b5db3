// Bitmaps: device-dependent bitmaps (monochrome or in the device's 32-bit format), DIB sections
// (16, 24 or 32 bits per pixel, bottom-up or top-down, rows padded to 4 bytes, with a pointer to
// their bits) and CBitmap, the framework's wrapper of a bitmap handle. A bitmap handle is a
// drawing object like a pen: DeleteObject frees it, a memory device context draws into it.
#pragma once

#include "gdiobjects.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDC;
using HDC = CDC*;
using HBITMAP = HGDIOBJ;

// What GetObject reports of a bitmap. bmBits is the pointer to a DIB section's bits, else null.
struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

// Compression of a DIB: only uncompressed pixels; 16 bits are 5 bits each of red, green and blue.
constexpr DWORD BI_RGB = 0;
// Colour usage of the DIB functions: the colours are given as RGB values.
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;  // negative: the rows run from the top down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

// The bytes of one row of a DIB, padded to 4 bytes.
constexpr LONG DibRowBytes(LONG width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) >> 5) << 2;
}

// The pixels of a bitmap in their stored form. Rows are read and written as words 0x00RRGGBB,
// row 0 being the top row whatever the order in memory; a monochrome pixel is white when set.
struct BitmapData {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;  // 1, 16, 24 or 32
    bool topDown = true;
    bool dibSection = false;
    int stride = 0;  // bytes per stored row
    std::vector<BYTE> storage;
    BYTE* bits = nullptr;  // storage, or the caller's bits for a view of a DIB
    const CDC* selectedInto = nullptr;
    // The OpenGL pixel format set on a device drawing to these pixels; 0 while none is set.
    int pixelFormat = 0;

    // Pixels of their own, white, or the caller's bits seen in place (no copy) when given.
    BitmapData(int width, int height, int bitsPerPixel, bool topDown, int stride, BYTE* callerBits = nullptr);

    // A 32-bit top-down bitmap is laid out as the drawing surface is, so it is drawn in place.
    bool IsDeviceFormat() const { return bitsPerPixel == 32 && topDown && stride == width * 4; }
    BYTE* Row(int y) const { return bits + std::ptrdiff_t(topDown ? y : height - 1 - y) * stride; }
    void ReadRow(int y, int x, int count, std::uint32_t* pixels) const;
    void WriteRow(int y, int x, int count, const std::uint32_t* pixels);
};

// The pixel data of a bitmap handle; null for a null handle or another kind of object.
BitmapData* BitmapOf(HGDIOBJ object);
std::shared_ptr<BitmapData> SharedBitmapOf(HGDIOBJ object);

// A bitmap of 1 bit (monochrome) or 32 bits per pixel, rows padded to 2 bytes, from top-down rows
// of that layout when bits are given; null for other formats or sizes below 1.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap in the device's format (32 bits per pixel), white.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A DIB section as the header describes (16, 24 or 32 bits, BI_RGB); *bits receives the pointer
// to its pixel rows, which stay valid until the bitmap is deleted. The section handle and offset
// must be null and 0: the bits are always the bitmap's own. Null (and *bits null) for a header
// that is not supported.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// Copies scan lines start .. start + lines - 1 of the bitmap, in the layout the header gives
// (16, 24 or 32 bits; its width and height those of the bitmap), into bits. With null bits the
// header is filled in instead (its bit count kept unless 0). Returns the lines copied, 0 on error.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// A header's layout checked: the pixels it describes as a bitmap seeing bits in place; null when
// the format is not one of ours.
std::unique_ptr<BitmapData> DibView(const BITMAPINFO* info, const void* bits);

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
    // Copies up to count bytes of the pixel rows as stored (top-down); returns the bytes copied.
    DWORD GetBitmapBits(DWORD count, void* bits) const;
    operator HBITMAP() const { return m_hObject; }
};

// The DIB functions and the block transfer on a context's handle (CDC's members do the work).
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop);

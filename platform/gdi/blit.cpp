/*
 * Block transfers between device contexts, pattern fills, and the drawing of DIBs held in memory.
 * Each drawing call maps its target to device pixels, presents its source, if it has one, as a
 * BitmapData with row 0 at the top, and hands both to CDC::Transfer, the one place that clips,
 * scales, mirrors and applies the raster operation. Context sources pass through Blit first, which
 * settles overlap with the destination. Transfer writes straight into the words that Pixels
 * returns, then reports the touched area with PixelsChanged.
 */
#include "bitmap.h"
#include "dc.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// COLORREF keeps red in its lowest byte while pixel words keep blue there, so the two ends swap:
// RGB(255, 128, 0) is 0x000080FF and becomes 0x00FF8000.
std::uint32_t ImageWord(COLORREF c)
{
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The rectangle from (x, y) spanning width and height, kept unnormalised: a negative extent
// mirrors a stretched copy.
RECT Span(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// A source context's rectangle in its own device pixels; without a source there is none to map.
RECT SourceSpan(const CDC* source, int x, int y, int width, int height)
{
    RECT r = Span(x, y, width, height);
    if (source)
        source->LPtoDP(&r);
    return r;
}

}  // namespace

COLORREF CDC::GetPixel(int logicalX, int logicalY) const
{
    const CPoint device = ToDevice(logicalX, logicalY);
    const int x = device.x, y = device.y;
    CSize size;
    int stride = 0;
    const std::uint32_t* pixels = Pixels(CRect(x, y, x + 1, y + 1), size, stride);
    // The pointer is to the start of the surface, not to the requested pixel, so the coordinates
    // must be checked before they index it.
    if (!pixels || x < 0 || y < 0 || x >= size.cx || y >= size.cy)
        return CLR_INVALID;
    // The stride counts 32-bit words here, not bytes as in BitmapData.
    const std::uint32_t p = pixels[std::ptrdiff_t(y) * stride + x];
    return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
}

// Takes device rectangles, either of which may run backwards to ask for mirroring. Returns FALSE
// only when the operation needs a source and none is given; an empty or fully clipped target
// counts as success.
BOOL CDC::Transfer(const RECT& target, const BitmapData* source, const RECT& from, DWORD rop)
{
    if (RopUsesSource(rop) && !source)
        return FALSE;
    CRect to(target), in(from);
    to.NormalizeRect();
    in.NormalizeRect();
    if (to.IsRectEmpty() || (source && in.IsRectEmpty()))
        return TRUE;
    CSize size;
    int stride = 0;
    std::uint32_t* pixels = Pixels(to, size, stride);
    if (!pixels) {
        // A device that keeps no pixels takes copied images whole.
        if (source && ((rop >> 16) & 0xFF) == 0xCC)
            DrawImage(to, *source, in);
        return TRUE;
    }
    CRect clip;
    if (!clip.IntersectRect(to, CRect(0, 0, size.cx, size.cy)))
        return TRUE;
    // Must be read from the rectangles as passed, since the normalised copies have lost their
    // direction. Flips on both sides cancel out.
    const bool mirrorX = (target.right < target.left) != (from.right < from.left);
    const bool mirrorY = (target.bottom < target.top) != (from.bottom < from.top);
    // Each destination pixel takes the source pixel under its centre.
    const auto sourceIndex = [](int offset, int length, int sourceLength, bool mirror) {
        // Doubling keeps the half-pixel centre in integers, and 2LL avoids overflow. Stretching 2
        // pixels to 4 picks 0, 0, 1, 1 (mirrored 1, 1, 0, 0); shrinking 4 to 2 picks 1 and 3.
        const int i = int((2LL * offset + 1) * sourceLength / (2LL * length));
        return mirror ? sourceLength - 1 - i : i;
    };
    const std::uint32_t pattern = ImageWord(State().logBrush.lbColor);
    // Bits 16 to 23 of a raster operation hold its truth table; SRCCOPY, 0x00CC0020, gives 0xCC,
    // which needs neither pattern nor destination.
    const bool copy = ((rop >> 16) & 0xFF) == 0xCC;
    std::vector<std::uint32_t> row(source ? size_t(source->width) : 0);
    for (int y = clip.top; y < clip.bottom; ++y) {
        if (source) {
            // Offsets count from the unclipped target, so clipping cuts the image without shifting
            // or rescaling it.
            const int sy = in.top + sourceIndex(y - to.top, to.Height(), in.Height(), mirrorY);
            // Destination pixels whose source lies outside the bitmap keep their old value.
            if (sy < 0 || sy >= source->height)
                continue;
            source->ReadRow(sy, 0, source->width, row.data());
        }
        std::uint32_t* line = pixels + std::ptrdiff_t(y) * stride;
        for (int x = clip.left; x < clip.right; ++x) {
            std::uint32_t s = 0;
            if (source) {
                const int sx = in.left + sourceIndex(x - to.left, to.Width(), in.Width(), mirrorX);
                if (sx < 0 || sx >= source->width)
                    continue;
                s = row[size_t(sx)];
            }
            line[x] = 0xFF000000u | ((copy ? s : ApplyRop3(rop, pattern, s, line[x])) & 0x00FFFFFFu);
        }
    }
    PixelsChanged(clip);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    Note("BitBlt", {x, y, width, height, xSource, ySource, LONG(rop)});
    return Blit(ToDeviceSpan(x, y, width, height), source, SourceSpan(source, xSource, ySource, width, height), rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int sourceWidth,
                     int sourceHeight, DWORD rop)
{
    Note("StretchBlt", {x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, LONG(rop)});
    return Blit(ToDeviceSpan(x, y, width, height), source,
                SourceSpan(source, xSource, ySource, sourceWidth, sourceHeight), rop);
}

// An operation without a source ignores the source context, which may then be null.
BOOL CDC::Blit(const RECT& target, CDC* source, const RECT& from, DWORD rop)
{
    if (!RopUsesSource(rop))
        return Transfer(target, nullptr, {}, rop);
    if (!source)
        return FALSE;
    CRect area(from);
    area.NormalizeRect();
    CSize size;
    int stride = 0;
    const std::uint32_t* pixels = source->Pixels(area, size, stride);
    if (!pixels)
        return FALSE;
    // The words of the source read as a 32-bit top-down bitmap; a copy when the source is the
    // destination's own pixels, so that overlapping rectangles copy as if at once.
    CSize ownSize;
    int ownStride = 0;
    // Comparing pixel pointers rather than contexts also catches two contexts that share one
    // surface. Without the copy, moving an area down one row would read rows already overwritten.
    const bool same = Pixels(CRect(), ownSize, ownStride) == pixels;
    std::vector<std::uint32_t> copy;
    if (same)
        copy.assign(pixels, pixels + std::ptrdiff_t(size.cy) * stride);
    // The view owns no pixels and must not outlive them; the const_cast holds because Transfer
    // only reads its source. The stride goes from words to bytes.
    const BitmapData view(size.cx, size.cy, 32, true, stride * 4,
                          reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(same ? copy.data() : pixels)));
    return Transfer(target, &view, from, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    Note("PatBlt", {x, y, width, height, LONG(rop)});
    // With no source to pass, an operation that needs one returns FALSE.
    return Transfer(ToDeviceSpan(x, y, width, height), nullptr, {}, rop);
}

int CDC::StretchDIBits(int x, int y, int width, int height, int xSource, int ySource, int sourceWidth, int sourceHeight,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    Note("StretchDIBits", {x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, LONG(usage), LONG(rop)});
    const std::unique_ptr<BitmapData> dib = DibView(info, bits);
    if (!dib || usage != DIB_RGB_COLORS)
        return 0;
    // In a bottom-up DIB ySource counts from the bottom row: with height 100, ySource 10 and 20
    // rows, top is 70, covering rows 70 to 89 from the top.
    const int top = dib->topDown ? ySource : dib->height - ySource - sourceHeight;
    if (!Transfer(ToDeviceSpan(x, y, width, height), dib.get(), Span(xSource, top, sourceWidth, sourceHeight), rop))
        return 0;
    return std::abs(sourceHeight);
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                           UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    Note("SetDIBitsToDevice",
         {x, y, LONG(width), LONG(height), xSource, ySource, LONG(startScan), LONG(scanLines), LONG(usage)});
    if (!info || usage != DIB_RGB_COLORS || scanLines == 0 || width > 65536 || height > 65536)
        return 0;
    const LONG fullHeight = info->bmiHeader.biHeight;
    const bool topDown = fullHeight < 0;
    // This also turns away a DIB of height 0.
    if (startScan >= UINT(std::abs(fullHeight)))
        return 0;
    scanLines = std::min<UINT>(scanLines, UINT(std::abs(fullHeight)) - startScan);
    // The band given: scan lines start .. start + lines - 1, in the DIB's own order.
    BITMAPINFO band = *info;
    // The bits start at the band's first scan line, so the height must be the band's for rows to
    // be found; its sign keeps the row order.
    band.bmiHeader.biHeight = topDown ? -LONG(scanLines) : LONG(scanLines);
    const std::unique_ptr<BitmapData> dib = DibView(&band, bits);
    if (!dib)
        return 0;
    const int h = int(height);
    const int top = topDown ? ySource - int(startScan) : int(startScan + scanLines) - ySource - h;
    // The origin is logical, the extent device pixels.
    const CPoint origin = ToDevice(x, y);
    Transfer(Span(origin.x, origin.y, int(width), h), dib.get(), Span(xSource, top, int(width), h), SRCCOPY);
    return int(scanLines);
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    return dc ? dc->StretchDIBits(x, y, width, height, xSource, ySource, sourceWidth, sourceHeight, bits, info, usage,
                                  rop)
              : 0;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    return dc ? dc->SetDIBitsToDevice(x, y, width, height, xSource, ySource, startScan, scanLines, bits, info, usage)
              : 0;
}

// A null source handle is passed on and fails only if the operation needs a source.
BOOL BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    return dc ? dc->BitBlt(x, y, width, height, source, xSource, ySource, rop) : FALSE;
}

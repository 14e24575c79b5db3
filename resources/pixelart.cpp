/*
 * Turns pictures written as rows of characters into colour pixels and registers them as bitmaps;
 * two helpers serve drawn pictures, one making a dialog font and one copying the pixels of a
 * device context. InstallPixelArt translates each character through PixelColour and lays the
 * pictures side by side in one strip. The strips stay in a static map that its calls share.
 */
#include "pixelart.h"

#include "platform/gdi/dc.h"
#include "platform/ui/bitmaptable.h"

#include <cstring>
#include <map>
#include <vector>

namespace resources {

namespace {

COLORREF PixelColour(char c, COLORREF ground)
{
    switch (c) {
    case '#':
        return RGB(0, 0, 0);
    case 'd':
        return RGB(96, 96, 96);
    case 'e':
        return RGB(224, 224, 224);
    case 'w':
        return RGB(255, 255, 255);
    case 'b':
        return RGB(0, 64, 192);
    case 'l':
        return RGB(112, 168, 255);
    case 'c':
        return RGB(0, 184, 200);
    case 'r':
        return RGB(208, 0, 0);
    case 'p':
        return RGB(255, 144, 144);
    case 'y':
        return RGB(255, 208, 0);
    case 'o':
        return RGB(240, 128, 0);
    case 'n':
        return RGB(136, 80, 24);
    case 'g':
        return RGB(0, 160, 64);
    case 'm':
        return RGB(192, 0, 192);
    default:
        return ground;
    }
}

}  // namespace

void InstallPixelArt(UINT id, int width, int height, PixelRows rows, COLORREF ground)
{
    // The bitmap table points at the pixels: they stay here, one strip per bitmap number.
    static std::map<UINT, std::vector<COLORREF>> strips;
    // Only whole pictures count: 32 rows at height 16 give 2, and rows left over are dropped. The
    // height must not be 0.
    const size_t count = rows.size() / size_t(height);
    // A map leaves its other entries in place when one is added, so the pixel pointers of earlier
    // bitmaps stay valid. A second call with the same id replaces that bitmap's pixels.
    std::vector<COLORREF>& pixels = strips[id];
    pixels.assign(count * size_t(width) * size_t(height), ground);
    for (size_t picture = 0; picture < count; ++picture)
        for (size_t y = 0; y < size_t(height); ++y) {
            // In a strip of two 16 x 16 pictures, pixel x = 3, y = 2 of the second lands at 2 * 2
            // * 16 + 1 * 16 + 3 = 83. A row too short keeps the ground at its end, and one too
            // long is cut.
            const std::string_view row = rows[picture * size_t(height) + y];
            for (size_t x = 0; x < row.size() && x < size_t(width); ++x)
                pixels[y * count * size_t(width) + picture * size_t(width) + x] = PixelColour(row[x], ground);
        }
    InstallBitmap({id, int(count) * width, height, pixels.data()});
}

void CreateDialogFont(CFont& font, LONG height)
{
    LOGFONTA lf;
    std::strcpy(lf.lfFaceName, "MS Shell Dlg");
    lf.lfHeight = -height;
    font.CreateFontIndirect(&lf);
}

std::vector<COLORREF> PixelsOf(const CDC& dc, int width, int height)
{
    std::vector<COLORREF> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = dc.GetPixel(x, y);
    return pixels;
}

}  // namespace resources

/*
 * Turns a cursor's rows of characters into an image with an alpha channel, one block of pixels for
 * each character. At answers for places outside the picture too, so Rim can look at the neighbours
 * of an edge place without checks of its own.
 */
#include "cursorimage.h"

#include <cstring>

namespace {

constexpr int kScale = 2;

// The picture's character at a place, '.' outside it.
char At(const CursorPicture& picture, int x, int y)
{
    // Each row is measured by itself, so a row shorter than the first reads as clear beyond its
    // end.
    if (y < 0 || size_t(y) >= picture.rows.size() || x < 0 || size_t(x) >= std::strlen(picture.rows[size_t(y)]))
        return '.';
    return picture.rows[size_t(y)][x];
}

// Whether a clear place touches black, sideways or across a corner: there the rim goes.
bool Rim(const CursorPicture& picture, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (At(picture, x + dx, y + dy) == 'X')
                return true;
    return false;
}

}  // namespace

wxImage CursorImage(const CursorPicture& picture)
{
    const int width = picture.rows.empty() ? 0 : int(std::strlen(picture.rows[0]));
    const int height = int(picture.rows.size());
    wxImage image(width * kScale, height * kScale);
    image.InitAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char c = At(picture, x, y);
            const bool shown = c == 'X' || c == 'o' || Rim(picture, x, y);
            // Inverting swaps the two colours and leaves the shape alone: 'X' is black and the
            // rest white normally, while in an inverted picture 'X' is white and its rim black.
            const bool black = (c == 'X') != picture.inverted;
            const unsigned char level = black ? 0 : 255;
            for (int sy = 0; sy < kScale; ++sy)
                for (int sx = 0; sx < kScale; ++sx) {
                    image.SetRGB(x * kScale + sx, y * kScale + sy, level, level, level);
                    image.SetAlpha(x * kScale + sx, y * kScale + sy, shown ? 255 : 0);
                }
        }
    // The hot spot scales with the picture: 3, 1 becomes 6, 2, the top left pixel of its block.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, picture.hotSpot.x * kScale);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, picture.hotSpot.y * kScale);
    return image;
}

/*
 * Checks the image made from a small character picture: its doubled size, the white rim around
 * black, the swap of black and white when inverted, and the hot spot. Single picture pixels are
 * listed with their expected opacity and level, and each is looked up in the enlarged image.
 */
#include "platform/wx/cursorimage.h"

#include <gtest/gtest.h>

namespace {

// X is black, o white and a dot clear; the black pixel sits in the corner, so its rim is cut off
// by the picture's edge.
constexpr const char* kRows[] = {
    "X...",
    "..o.",
    "....",
};

struct Pixel {
    int x, y;  // in the picture
    bool inverted;
    bool shown;
    unsigned char level;
};

TEST(CursorImage, BlackIsRimmedWithWhiteAtTwiceTheSizeAndInvertsWhenHeld)
{
    const Pixel cases[] = {
        {0, 0, false, true, 0},  // black
        {1, 0, false, true, 255},  // the rim beside it
        {1, 1, false, true, 255},  // the rim across its corner
        {2, 1, false, true, 255},  // white
        {2, 0, false, false, 0},  // clear, away from black
        {3, 2, false, false, 0},  {0, 0, true, true, 255},  // held: black becomes white
        {1, 0, true, true, 0},  // and the rim black
        {2, 1, true, true, 0},
    };
    for (const Pixel& c : cases) {
        const wxImage image = CursorImage({kRows, {1, 2}, c.inverted});
        ASSERT_EQ(8, image.GetWidth());
        ASSERT_EQ(6, image.GetHeight());
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 2; ++sx) {
                // One picture pixel covers a block of four: (2, 1) is found at x 4 to 5 and y 2 to
                // 3.
                const int x = 2 * c.x + sx, y = 2 * c.y + sy;
                EXPECT_EQ(c.shown ? 255 : 0, image.GetAlpha(x, y)) << c.x << "," << c.y << " inverted " << c.inverted;
                // The colour beneath a fully clear pixel is left open.
                if (c.shown)
                    EXPECT_EQ(c.level, image.GetRed(x, y)) << c.x << "," << c.y << " inverted " << c.inverted;
            }
    }
    const wxImage image = CursorImage({kRows, {1, 2}});
    // The hot spot doubles with the picture, from (1, 2) to (2, 4).
    EXPECT_EQ(2, image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_X));
    EXPECT_EQ(4, image.GetOptionInt(wxIMAGE_OPTION_CUR_HOTSPOT_Y));
}

}  // namespace

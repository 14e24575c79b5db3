/*
 * Draws two small pictures from rows of characters and checks the strip they make, then checks the
 * rule for which rows are accepted. The first test reads the strip back from the bitmap table by
 * its id. That table is shared, so the test empties it before and after.
 */
#include "resources/pixelart.h"

#include "platform/ui/bitmaptable.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(PixelArt, PicturesStandSideBySideInThePaletteColoursOnTheirGround)
{
    InstallBitmapTable({});
    constexpr std::string_view rows[] = {
        "#w.", "rgb",  // the first picture
        "y..", ".ld",  // the second
    };
    static_assert(resources::PixelArtFits(rows, 3, 2));
    resources::InstallPixelArt(7, 3, 2, rows, RGB(1, 2, 3));
    const BitmapResource* strip = FindBitmap(7);
    ASSERT_NE(nullptr, strip);
    ASSERT_EQ(6, strip->width);
    ASSERT_EQ(2, strip->height);
    const COLORREF ground = RGB(1, 2, 3);
    // Row by row across both pictures: "#w." and "y.." make the first six pixels, "rgb" and ".ld"
    // the last six.
    const COLORREF expected[] = {
        RGB(0, 0, 0),    RGB(255, 255, 255), ground, RGB(255, 208, 0),   ground,          ground, RGB(208, 0, 0),
        RGB(0, 160, 64), RGB(0, 64, 192),    ground, RGB(112, 168, 255), RGB(96, 96, 96),
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(expected[i], strip->pixels[i]) << i;
    InstallBitmapTable({});
}

TEST(PixelArt, RowsFitOnlyWhenAllHaveTheWidthAndMakeWholePictures)
{
    constexpr std::string_view fitting[] = {"ab", "cd", "ef", "gh"};
    constexpr std::string_view shortRow[] = {"ab", "c"};
    constexpr std::string_view halfPicture[] = {"ab", "cd", "ef"};
    EXPECT_TRUE(resources::PixelArtFits(fitting, 2, 2));
    EXPECT_FALSE(resources::PixelArtFits(shortRow, 2, 1));
    EXPECT_FALSE(resources::PixelArtFits(halfPicture, 2, 2));
    // No rows at all are refused too, although 0 divides evenly by the height.
    EXPECT_FALSE(resources::PixelArtFits({}, 2, 2));
}

}  // namespace

/*
 * Checks palettes as objects and their effect on a device. Selecting a palette merely attaches it
 * to the context; RealizePalette then enters its colours into the system palette and returns how
 * many entries changed, and UpdateColors redraws existing pixels in the system's colours. On a
 * true-colour bitmap these steps do nothing, while CPaletteDisplayDC shares a 256-colour table
 * that the test can inspect directly.
 */
#include "platform/gdi/palette.h"
#include "platform/gdi/tests/palettedisplay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LOGPALETTE Palette(std::vector<PALETTEENTRY> colours)
{
    LOGPALETTE lp;
    lp.palPalEntry = std::move(colours);
    return lp;
}

// The flags are left out, since they do not belong to the colour.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

TEST(Palette, IsMadeOnlyOfAVersionedListOfColoursAndGivesThemBack)
{
    CPalette none;
    LOGPALETTE old = Palette({{1, 2, 3, 0}});
    // With another version number the list is refused although its colours are fine.
    old.palVersion = 0x200;
    EXPECT_FALSE(none.CreatePalette(&old));
    const LOGPALETTE empty = Palette({});
    EXPECT_FALSE(none.CreatePalette(&empty));
    EXPECT_EQ(0, none.GetEntryCount());

    CPalette palette;
    const LOGPALETTE three = Palette({{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}});
    ASSERT_TRUE(palette.CreatePalette(&three));
    EXPECT_FALSE(palette.CreatePalette(&three));  // it has one already
    WORD count = 0;
    EXPECT_EQ(int(sizeof count), palette.GetObject(sizeof count, &count));
    EXPECT_EQ(3, count);
    PALETTEENTRY out[3];
    // Five entries are asked for from index 1, but two are left, so two are copied. A start index
    // of 3, just past the end, gives 0.
    EXPECT_EQ(2u, palette.GetPaletteEntries(1, 5, out));
    EXPECT_TRUE(Same(out[0], three.palPalEntry[1]));
    EXPECT_TRUE(Same(out[1], three.palPalEntry[2]));
    EXPECT_EQ(0u, palette.GetPaletteEntries(3, 1, out));
}

TEST(Palette, OnATrueColourDeviceNothingIsMappedOrRecoloured)
{
    // The last argument is the row length in bytes: 4 pixels of 4 bytes.
    auto image = std::make_shared<BitmapData>(4, 4, 32, true, 16);
    CBitmapDC dc(image);
    EXPECT_EQ(0, dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE);
    CPalette palette;
    const LOGPALETTE grey = Palette({{128, 128, 128, 0}});
    ASSERT_TRUE(palette.CreatePalette(&grey));
    EXPECT_EQ(nullptr, dc.SelectPalette(&palette, FALSE));
    EXPECT_EQ(&palette, dc.GetCurrentPalette());
    EXPECT_EQ(0u, dc.RealizePalette());
    dc.SetPixel(1, 1, RGB(12, 200, 99));
    dc.UpdateColors();
    EXPECT_EQ(RGB(12, 200, 99), dc.GetPixel(1, 1));
}

TEST(Palette, AForegroundPaletteFillsThePaletteDisplaysColoursWhosePixelsThenFollowThem)
{
    const auto system = NewPaletteDisplay();
    CPaletteDisplayDC dc(system, 8, 8);
    EXPECT_EQ(8, dc.GetDeviceCaps(BITSPIXEL));
    EXPECT_EQ(256, dc.GetDeviceCaps(SIZEPALETTE));
    dc.SetPixel(2, 3, RGB(100, 30, 220));
    dc.UpdateColors();  // every system colour is black
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(2, 3));

    // Black stands there already and the repeated red takes one entry.
    CPalette palette;
    const LOGPALETTE colours =
        Palette({{0, 0, 0, 0}, {255, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {90, 40, 200, 0}});
    ASSERT_TRUE(palette.CreatePalette(&colours));
    CPalette other;
    const LOGPALETTE white = Palette({{255, 255, 255, 0}});
    ASSERT_TRUE(other.CreatePalette(&white));

    // TRUE selects the palette for the background, where realizing leaves the system colours
    // alone. It has to be selected again with FALSE before it takes effect.
    dc.SelectPalette(&palette, TRUE);
    EXPECT_EQ(0u, dc.RealizePalette());  // in the background nothing changes
    EXPECT_TRUE(Same((*system)[1], PALETTEENTRY{}));
    EXPECT_EQ(&palette, dc.SelectPalette(&palette, FALSE));
    // Of the five entries, black matches entry 0 and the second red matches the first. Red, blue
    // and violet remain and go into entries 1 to 3.
    EXPECT_EQ(3u, dc.RealizePalette());
    EXPECT_EQ(0u, dc.RealizePalette());  // realized already
    EXPECT_TRUE(Same((*system)[1], colours.palPalEntry[1]));
    EXPECT_TRUE(Same((*system)[2], colours.palPalEntry[3]));
    EXPECT_TRUE(Same((*system)[3], colours.palPalEntry[4]));

    // The earlier UpdateColors turned this pixel black, so it is set afresh.
    dc.SetPixel(2, 3, RGB(100, 30, 220));
    dc.SetPixel(4, 4, RGB(200, 20, 10));
    dc.UpdateColors();
    // (100, 30, 220) lies closest to the violet (90, 40, 200), and (200, 20, 10) closest to pure
    // red.
    EXPECT_EQ(RGB(90, 40, 200), dc.GetPixel(2, 3));
    EXPECT_EQ(RGB(255, 0, 0), dc.GetPixel(4, 4));

    // Another palette in the foreground takes the first entries over.
    dc.SelectPalette(&other, FALSE);
    EXPECT_EQ(1u, dc.RealizePalette());
    // White replaces the black in entry 0, although most of the table is unused.
    EXPECT_TRUE(Same((*system)[0], white.palPalEntry[0]));
}

}  // namespace

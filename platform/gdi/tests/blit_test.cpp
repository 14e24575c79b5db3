/*
 * Exercises the block transfers of the GDI layer by painting small known pictures, copying between
 * them and reading single pixels back. The tests mostly start from a MemoryPicture, which ties a
 * context to a bitmap already filled with one colour, so an untouched pixel can be told from a
 * written one. DIB input comes either from a DIB section selected into a context or from raw bytes
 * paired with a header. Probes sit on the last pixel inside a copied block and just outside it,
 * which pins down position and extent. The recording context is checked through its list of calls
 * instead of through pixels.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/memdc.h"
#include "platform/gdi/recordingdc.h"
#include "colors.h"
#include "dibsection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testcolors::White;

// A memory context on a 32-bit bitmap of its own.
struct MemoryPicture {
    CDC dc;
    CBitmap bitmap;
    MemoryPicture(int width, int height, COLORREF fill = White)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(nullptr, width, height);
        // The bitmap has to be selected before the fill, because a context paints on whatever
        // bitmap it holds at that moment.
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
};

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF expected;  // source 0x0F0F0F... pattern, source and destination below
};

class RasterOperation : public testing::TestWithParam<RopCase> {};

// The 2 x 2 block at (1, 1) covers columns and rows 1 to 2 of a 4 x 4 target, so (0, 0) and (3, 3)
// must keep the destination colour. The selected brush supplies the pattern operand. For PATPAINT
// the red byte is pattern or inverted source or destination: AA | 0F | CC = EF.
TEST_P(RasterOperation, CombinesPatternSourceAndDestinationBitByBit)
{
    const RopCase& c = GetParam();
    MemoryPicture source(4, 4, RGB(0xF0, 0x0F, 0x33));
    MemoryPicture target(4, 4, RGB(0xCC, 0xCC, 0x0F));
    CBrush brush(RGB(0xAA, 0x55, 0xFF));
    target.dc.SelectObject(&brush);
    ASSERT_TRUE(target.dc.BitBlt(1, 1, 2, 2, &source.dc, 0, 0, c.rop));
    EXPECT_EQ(c.expected, target.dc.GetPixel(1, 1)) << c.name;
    EXPECT_EQ(c.expected, target.dc.GetPixel(2, 2)) << c.name;
    EXPECT_EQ(RGB(0xCC, 0xCC, 0x0F), target.dc.GetPixel(0, 0)) << c.name;
    EXPECT_EQ(RGB(0xCC, 0xCC, 0x0F), target.dc.GetPixel(3, 3)) << c.name;
}

// Pattern AA 55 FF, source F0 0F 33, destination CC CC 0F.
INSTANTIATE_TEST_SUITE_P(
    Codes, RasterOperation,
    testing::Values(
        RopCase{"SRCCOPY", SRCCOPY, RGB(0xF0, 0x0F, 0x33)}, RopCase{"SRCAND", SRCAND, RGB(0xC0, 0x0C, 0x03)},
        RopCase{"SRCPAINT", SRCPAINT, RGB(0xFC, 0xCF, 0x3F)}, RopCase{"SRCINVERT", SRCINVERT, RGB(0x3C, 0xC3, 0x3C)},
        RopCase{"SRCERASE", SRCERASE, RGB(0x30, 0x03, 0x30)}, RopCase{"NOTSRCCOPY", NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)},
        RopCase{"NOTSRCERASE", NOTSRCERASE, RGB(0x03, 0x30, 0xC0)},
        RopCase{"MERGECOPY", MERGECOPY, RGB(0xA0, 0x05, 0x33)},
        RopCase{"MERGEPAINT", MERGEPAINT, RGB(0xCF, 0xFC, 0xCF)}, RopCase{"PATCOPY", PATCOPY, RGB(0xAA, 0x55, 0xFF)},
        RopCase{"PATPAINT", PATPAINT, RGB(0xEF, 0xFD, 0xFF)}, RopCase{"PATINVERT", PATINVERT, RGB(0x66, 0x99, 0xF0)},
        RopCase{"DSTINVERT", DSTINVERT, RGB(0x33, 0x33, 0xF0)}, RopCase{"BLACKNESS", BLACKNESS, RGB(0, 0, 0)},
        RopCase{"WHITENESS", WHITENESS, RGB(0xFF, 0xFF, 0xFF)}));

TEST(BitBlt, ADibSectionBlittedAtAnOffsetLandsThere)
{
    // The section has 24 bits a pixel and the target 32, so this copy also has to convert between
    // pixel formats.
    DibSection dib(6, 4, 24);
    CDC dibDC;
    dibDC.CreateCompatibleDC(nullptr);
    dibDC.SelectObject(&dib.bitmap);
    dibDC.FillSolidRect(0, 0, 6, 4, RGB(0, 0, 200));
    dibDC.FillSolidRect(0, 0, 1, 1, RGB(255, 0, 0));  // its top-left corner

    MemoryPicture target(40, 30);
    // Six columns from 10 and four rows from 20 end at (15, 23). The white probes at columns 9 and
    // 16 and at row 24 would catch a block that is shifted or too large.
    ASSERT_TRUE(target.dc.BitBlt(10, 20, 6, 4, &dibDC, 0, 0, SRCCOPY));
    EXPECT_EQ(RGB(255, 0, 0), target.dc.GetPixel(10, 20));
    EXPECT_EQ(RGB(0, 0, 200), target.dc.GetPixel(15, 23));
    EXPECT_EQ(White, target.dc.GetPixel(9, 20));
    EXPECT_EQ(White, target.dc.GetPixel(16, 23));
    EXPECT_EQ(White, target.dc.GetPixel(10, 24));

    // Half off the target's edge: what fits is copied.
    ASSERT_TRUE(target.dc.BitBlt(37, 28, 6, 4, &dibDC, 0, 0, SRCCOPY));
    // From (37, 28) a 40 x 30 target has room for three columns and two rows. Its last pixel (39,
    // 29) therefore receives source pixel (2, 1), and the call still reports success.
    EXPECT_EQ(RGB(255, 0, 0), target.dc.GetPixel(37, 28));
    EXPECT_EQ(RGB(0, 0, 200), target.dc.GetPixel(39, 29));
}

TEST(BitBlt, OverlappingCopyWithinOneContextCopiesAsIfAtOnce)
{
    MemoryPicture p(8, 1);
    for (int x = 0; x < 4; ++x)
        p.dc.FillSolidRect(x, 0, 1, 1, RGB(BYTE(x), 0, 0));
    // Source columns 0 to 3 and destination columns 2 to 5 share columns 2 and 3. A plain
    // left-to-right copy would overwrite column 2 before reading it and give reds 0, 1, 0, 1
    // instead of 0, 1, 2, 3.
    ASSERT_TRUE(p.dc.BitBlt(2, 0, 4, 1, &p.dc, 0, 0, SRCCOPY));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(RGB(BYTE(x), 0, 0), p.dc.GetPixel(2 + x, 0));
}

TEST(StretchBlt, TakesTheNearestSourcePixelAndMirrorsOnANegativeExtent)
{
    MemoryPicture source(2, 1);
    source.dc.FillSolidRect(0, 0, 1, 1, RGB(255, 0, 0));
    source.dc.FillSolidRect(1, 0, 1, 1, RGB(0, 0, 255));
    MemoryPicture target(8, 2);
    // Doubling both extents turns a source pixel into a 2 x 2 block: columns 0 and 1 are red, 2
    // and 3 blue. Exact colours at the seam show that nothing is blended.
    ASSERT_TRUE(target.dc.StretchBlt(0, 0, 4, 2, &source.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(RGB(255, 0, 0), target.dc.GetPixel(1, 1));
    EXPECT_EQ(RGB(0, 0, 255), target.dc.GetPixel(2, 0));
    // A width of -4 from x = 8 runs leftwards over columns 7 to 4. Source column 0 lands at the
    // right end, so red fills columns 6 and 7.
    ASSERT_TRUE(target.dc.StretchBlt(8, 0, -4, 2, &source.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(RGB(0, 0, 255), target.dc.GetPixel(4, 0));  // mirrored: blue comes first
    EXPECT_EQ(RGB(255, 0, 0), target.dc.GetPixel(7, 0));
}

TEST(PatBlt, FillsWithTheBrushAndRefusesOperationsThatNeedASource)
{
    MemoryPicture p(4, 4);
    CBrush brush(RGB(10, 20, 30));
    p.dc.SelectObject(&brush);
    EXPECT_TRUE(p.dc.PatBlt(1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(RGB(10, 20, 30), p.dc.GetPixel(2, 2));
    EXPECT_EQ(White, p.dc.GetPixel(3, 3));
    // PatBlt has no source context, so a code that reads one must fail. The white pixel checked
    // next shows that the refused call painted nothing.
    EXPECT_FALSE(p.dc.PatBlt(0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(White, p.dc.GetPixel(0, 0));
}

// A 2 x 3 DIB of 24 bits, bottom-up: rows of 8 bytes; from the top, red, green, blue.
std::vector<BYTE> ThreeStripes()
{
    // DIB pixels are stored blue, green, red, so FF 00 00 is blue here. Two pixels take 6 bytes,
    // and the padding brings a row to the required multiple of 4.
    return {0xFF, 0,    0,    0xFF, 0,    0,    0, 0,  // bottom: blue
            0,    0xFF, 0,    0,    0xFF, 0,    0, 0,  // green
            0,    0,    0xFF, 0,    0,    0xFF, 0, 0};  // top: red
}

TEST(StretchDIBits, PutsTheTopRowOnTopAndCountsSourceRowsFromTheFirstRowInMemory)
{
    const std::vector<BYTE> bits = ThreeStripes();
    const BITMAPINFO info = DibHeader(2, 3, 24);
    MemoryPicture target(10, 10);
    // The result is the number of source rows copied, 3, and not the 6 rows painted. Each source
    // pixel becomes a 2 x 2 block, so green occupies target rows 2 and 3.
    EXPECT_EQ(
        3, StretchDIBits(target.dc.GetSafeHdc(), 0, 0, 4, 6, 0, 0, 2, 3, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(RGB(255, 0, 0), target.dc.GetPixel(3, 0));
    EXPECT_EQ(RGB(0, 255, 0), target.dc.GetPixel(0, 3));
    EXPECT_EQ(RGB(0, 0, 255), target.dc.GetPixel(3, 5));
    EXPECT_EQ(White, target.dc.GetPixel(4, 0));

    // Rows 0 and 1 of a bottom-up DIB are its bottom two.
    EXPECT_EQ(2, target.dc.StretchDIBits(5, 0, 2, 2, 0, 0, 2, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY));
    // Source rows count upwards from the bottom, but the picture stays upright: green, the higher
    // of the two rows, comes out above blue.
    EXPECT_EQ(RGB(0, 255, 0), target.dc.GetPixel(5, 0));
    EXPECT_EQ(RGB(0, 0, 255), target.dc.GetPixel(6, 1));

    // The same rows top-down: rows 0 and 1 are the top two.
    const BITMAPINFO topDown = DibHeader(2, -3, 24);
    // A negative height makes the first row in memory the top one. The same bytes now put blue
    // above green, the reverse of the bottom-up copy.
    EXPECT_EQ(2, target.dc.StretchDIBits(5, 5, 2, 2, 0, 0, 2, 2, bits.data(), &topDown, DIB_RGB_COLORS, SRCCOPY));
    EXPECT_EQ(RGB(0, 0, 255), target.dc.GetPixel(5, 5));
    EXPECT_EQ(RGB(0, 255, 0), target.dc.GetPixel(5, 6));

    // A header of 4 bits a pixel is refused, which shows as a result of 0 rows.
    const BITMAPINFO bad = DibHeader(2, 3, 4);
    EXPECT_EQ(0, target.dc.StretchDIBits(0, 0, 2, 3, 0, 0, 2, 3, bits.data(), &bad, DIB_RGB_COLORS, SRCCOPY));
}

TEST(SetDIBitsToDevice, PutsBandsRenderedBottomFirstTogether)
{
    // Three bands of 2 x 2, each its own bottom-up DIB, the first the bottom of the picture.
    const BITMAPINFO band = DibHeader(2, 2, 32);
    const COLORREF colours[3] = {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0)};
    MemoryPicture target(2, 6);
    for (int i = 0; i < 3; ++i) {
        std::vector<BYTE> bits;
        // At 32 bits a row of two pixels is 8 bytes, already a multiple of 4, so the pixels can be
        // appended without padding.
        for (int p = 0; p < 4; ++p)
            bits.insert(bits.end(), {GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0});
        // The bands go in from the bottom up: i = 0 lands at y = 4, i = 1 at y = 2 and i = 2 at y
        // = 0.
        EXPECT_EQ(2, SetDIBitsToDevice(target.dc.GetSafeHdc(), 0, (3 - 1 - i) * 2, 2, 2, 0, 0, 0, 2, bits.data(), &band,
                                       DIB_RGB_COLORS));
    }
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(colours[2 - y / 2], target.dc.GetPixel(1, y)) << y;
}

TEST(SetDIBitsToDevice, TakesOnlyTheScanLinesGiven)
{
    // Scan lines 1 and 2 (green and red) of the three-stripe DIB, given on their own.
    const std::vector<BYTE> all = ThreeStripes();
    const std::vector<BYTE> lines(all.begin() + 8, all.end());
    const BITMAPINFO info = DibHeader(2, 3, 24);
    MemoryPicture target(2, 3);
    // The start scan of 1 describes where the buffer begins and is not an offset into it. In a DIB
    // 3 rows high, scan 1 belongs at y = 1 and scan 2 at y = 0. The result counts the 2 lines set.
    EXPECT_EQ(2, target.dc.SetDIBitsToDevice(0, 0, 2, 3, 0, 0, 1, 2, lines.data(), &info, DIB_RGB_COLORS));
    EXPECT_EQ(RGB(255, 0, 0), target.dc.GetPixel(0, 0));
    EXPECT_EQ(RGB(0, 255, 0), target.dc.GetPixel(0, 1));
    EXPECT_EQ(White, target.dc.GetPixel(0, 2));  // scan 0 was not given
}

TEST(RecordingDC, RecordsTheBlockTransfersAndDibCopies)
{
    CRecordingDC dc;
    MemoryPicture source(4, 4);
    const std::vector<BYTE> bits = ThreeStripes();
    const BITMAPINFO info = DibHeader(2, 3, 24);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 4, 4);
    EXPECT_EQ(nullptr, dc.SelectObject(&bitmap));  // not a memory context
    dc.BitBlt(1, 2, 3, 4, &source.dc, 5, 6, SRCCOPY);
    dc.PatBlt(0, 0, 9, 9, PATCOPY);
    dc.StretchDIBits(0, 0, 20, 30, 0, 0, 2, 3, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    dc.SetDIBitsToDevice(0, 7, 2, 3, 0, 0, 0, 3, bits.data(), &info, DIB_RGB_COLORS);

    // The refused selection is still recorded, which makes five calls with the four transfers;
    // creating the bitmap against this context adds none. The assertion stops the test before the
    // list is indexed.
    ASSERT_EQ(5u, dc.Calls().size());
    EXPECT_EQ("SelectObject(CBitmap)", dc.Calls()[0].call);
    // The recorded arguments are the plain numbers in call order. The source context, and in the
    // DIB calls the bits and header pointers, are left out.
    EXPECT_EQ((std::vector<LONG>{1, 2, 3, 4, 5, 6, LONG(SRCCOPY)}), dc.CallsNamed("BitBlt")[0].args);
    EXPECT_EQ((std::vector<LONG>{0, 0, 9, 9, LONG(PATCOPY)}), dc.CallsNamed("PatBlt")[0].args);
    EXPECT_EQ((std::vector<LONG>{0, 0, 20, 30, 0, 0, 2, 3, LONG(DIB_RGB_COLORS), LONG(SRCCOPY)}),
              dc.CallsNamed("StretchDIBits")[0].args);
    EXPECT_EQ((std::vector<LONG>{0, 7, 2, 3, 0, 0, 0, 3, LONG(DIB_RGB_COLORS)}),
              dc.CallsNamed("SetDIBitsToDevice")[0].args);
}

}  // namespace

// A memory context keeps its mapping: logical units of an anisotropic mapping land on the
// bitmap's pixels they stand for.
TEST(MemoryContext, DrawsThroughItsMappingMode)
{
    MemoryPicture target(40, 40);
    target.dc.SetMapMode(MM_ANISOTROPIC);
    // The extents come after the mode, since GDI ignores them while the mapping is MM_TEXT. A
    // hundred units over 40 pixels make 0.4 pixel a unit, so units 50 to 75 become pixels 20 to
    // 29.
    target.dc.SetWindowExt(100, 100);
    target.dc.SetViewportExt(40, 40);
    target.dc.FillSolidRect(50, 50, 25, 25, RGB(0, 128, 0));
    EXPECT_EQ(RGB(0, 128, 0), target.dc.GetPixel(55, 55));
    // Back in MM_TEXT, coordinates are pixels again, so the edges of the painted square can be
    // probed directly. The earlier probe at (55, 55) went through the mapping to pixel 22.
    target.dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(RGB(0, 128, 0), target.dc.GetPixel(21, 21));
    EXPECT_EQ(RGB(0, 128, 0), target.dc.GetPixel(29, 29));
    EXPECT_EQ(White, target.dc.GetPixel(19, 19));
    EXPECT_EQ(White, target.dc.GetPixel(31, 31));
}

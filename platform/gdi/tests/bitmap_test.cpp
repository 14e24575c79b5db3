/*
 * Tests bitmaps through memory contexts: what is drawn with a context is compared with the bytes
 * the bitmap holds, and bytes written directly are compared with what the context reads back. The
 * cases cover row padding, row order and channel order of DIB sections, the rules for selecting
 * bitmaps, monochrome bits and the copying of scan lines. Most of them find a pixel in memory by
 * its row offset, so the expected numbers depend on the sizes chosen in each test.
 */
#include "platform/gdi/bitmap.h"
#include "platform/gdi/memdc.h"
#include "colors.h"
#include "dibsection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using testcolors::Red;
using testcolors::White;

// One pixel format and row order. Rows are padded to four bytes: five pixels take 10 bytes at 16
// bits, padded to 12, and 15 at 24 bits, padded to 16, while 20 at 32 bits need no padding.
struct LayoutCase {
    int bitCount;
    bool topDown;
    LONG rowBytes;  // for a width of 5
    std::vector<BYTE> redPixel;  // as stored
};

class DibSectionLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(DibSectionLayout, RowsArePaddedOrderedAndInTheFormatsChannelOrder)
{
    const LayoutCase& c = GetParam();
    DibSection section(5, c.topDown ? -3 : 3, c.bitCount);
    CBitmap& dib = section.bitmap;
    const BYTE* bits = section.bits;
    ASSERT_NE(nullptr, bits);

    BITMAP bm;
    ASSERT_EQ(int(sizeof bm), dib.GetBitmap(&bm));
    EXPECT_EQ(5, bm.bmWidth);
    EXPECT_EQ(3, bm.bmHeight);
    EXPECT_EQ(c.rowBytes, bm.bmWidthBytes);
    EXPECT_EQ(c.bitCount, bm.bmBitsPixel);
    EXPECT_EQ(bits, bm.bmBits);

    // The top-left pixel red, drawn through a memory context; the rest stays white.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&dib);
    ASSERT_NE(nullptr, old);
    dc.FillSolidRect(0, 0, 1, 1, Red);
    EXPECT_EQ(Red, dc.GetPixel(0, 0));
    EXPECT_EQ(White, dc.GetPixel(1, 0));

    // In a bottom-up section of three rows the top row is stored last, two rows in. The row at the
    // opposite end must not start with red, which would show the order reversed.
    const BYTE* top = bits + (c.topDown ? 0 : 2 * c.rowBytes);
    EXPECT_EQ(c.redPixel, std::vector<BYTE>(top, top + c.redPixel.size()));
    const BYTE* other = bits + (c.topDown ? 2 * c.rowBytes : 0);
    EXPECT_NE(c.redPixel, std::vector<BYTE>(other, other + c.redPixel.size()));
    dc.SelectObject(old);
}

// Red in 16 bits is 0x7C00, five bits per channel, stored low byte first; the other formats store
// blue, green, red. At 32 bits the fourth byte is not compared.
INSTANTIATE_TEST_SUITE_P(
    Formats, DibSectionLayout,
    testing::Values(LayoutCase{16, false, 12, {0x00, 0x7C}}, LayoutCase{16, true, 12, {0x00, 0x7C}},
                    LayoutCase{24, false, 16, {0x00, 0x00, 0xFF}}, LayoutCase{24, true, 16, {0x00, 0x00, 0xFF}},
                    LayoutCase{32, false, 20, {0x00, 0x00, 0xFF}}, LayoutCase{32, true, 20, {0x00, 0x00, 0xFF}}));

TEST(DibSection, UnsupportedHeadersGiveNoBitmap)
{
    // Starts as a non-null value, so that the null found after the first call shows that the
    // failing call cleared it.
    void* bits = reinterpret_cast<void*>(1);
    BITMAPINFO info = DibHeader(4, 4, 8);
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    EXPECT_EQ(nullptr, bits);
    info = DibHeader(0, 4, 24);
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // A valid size and depth again, so that only the compression can be the reason for the
    // refusal.
    info = DibHeader(4, 4, 24);
    info.bmiHeader.biCompression = 1;
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    EXPECT_EQ(nullptr, CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0));
}

TEST(MemoryDC, StartsWithAOnePixelMonochromeBitmapAndSelectsABitmapIntoOneContextAtATime)
{
    CDC first, second;
    first.CreateCompatibleDC(nullptr);
    second.CreateCompatibleDC(nullptr);
    BITMAP bm;
    ASSERT_NE(nullptr, first.GetCurrentBitmap());
    first.GetCurrentBitmap()->GetBitmap(&bm);
    EXPECT_EQ(1, bm.bmWidth);
    EXPECT_EQ(1, bm.bmBitsPixel);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&first, 30, 20));
    CBitmap* original = first.SelectObject(&bitmap);
    EXPECT_NE(nullptr, original);
    EXPECT_EQ(&bitmap, first.GetCurrentBitmap());
    // The bitmap is still in the first context, so the second refuses it. Once the first takes its
    // original back, the second accepts the bitmap and returns its own starting bitmap, expected
    // to be the same object as the first context's.
    EXPECT_EQ(nullptr, second.SelectObject(&bitmap));
    EXPECT_EQ(&bitmap, first.SelectObject(original));
    EXPECT_EQ(original, second.SelectObject(&bitmap));

    CDC plain;  // no memory device: nothing to select into
    EXPECT_EQ(nullptr, plain.SelectObject(&bitmap));
    EXPECT_EQ(CLR_INVALID, plain.GetPixel(0, 0));
}

TEST(MemoryDC, DrawsWithThePensAndFontsIntoTheBitmapAndReportsTheReferenceDevice)
{
    CCairoDC screen(640, 480, 120);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    // Asked before a bitmap is selected: size and resolution come from the screen the context was
    // made to match.
    EXPECT_EQ(640, dc.GetDeviceCaps(HORZRES));
    EXPECT_EQ(120, dc.GetDeviceCaps(LOGPIXELSX));
    EXPECT_EQ(32, dc.GetDeviceCaps(BITSPIXEL));

    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, 40, 30);
    dc.SelectObject(&bitmap);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CBrush brush(RGB(0, 255, 0));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(10, 10, 20, 20);
    // One pixel each from the outline, the inside and the untouched ground; x = 40 is the first
    // column beyond the bitmap.
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(10, 10));
    EXPECT_EQ(RGB(0, 255, 0), dc.GetPixel(15, 15));
    EXPECT_EQ(White, dc.GetPixel(25, 15));
    EXPECT_EQ(CLR_INVALID, dc.GetPixel(40, 0));
}

// Text drawn into a 24-bit bottom-up DIB (through a copy) gives the pixels of the same text drawn
// into a 32-bit bitmap (in place), and the DIB's pixels outside the text, set through the
// pointer meanwhile, are kept.
TEST(MemoryDC, DrawsIntoEveryLayoutAlikeAndKeepsWhatTheProgramWroteToTheBits)
{
    CBitmap direct;
    direct.CreateCompatibleBitmap(nullptr, 120, 40);
    DibSection dib(120, 40, 24);

    CDC a, b;
    a.CreateCompatibleDC(nullptr);
    b.CreateCompatibleDC(nullptr);
    a.SelectObject(&direct);
    b.SelectObject(&dib.bitmap);
    // The bottom-left pixel black, through the pointer.
    std::memset(dib.bits, 0, 3);
    // The black pixel is written after the section was selected and before anything is drawn, so
    // drawing that put back an older copy of the bits would lose it.
    for (CDC* dc : {&a, &b}) {
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(4, 4, "Fe1", 3);
        dc->MoveTo(0, 30);
        dc->LineTo(100, 30);
    }
    int ink = 0;
    // Row 39 is left out, because the black pixel written through the pointer makes the two
    // bitmaps differ there.
    for (int y = 0; y < 39; ++y)
        for (int x = 0; x < 120; ++x) {
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
            ink += a.GetPixel(x, y) != White;
        }
    // The line alone gives 100 pixels, x from 0 to 99 as LineTo leaves out its end point, so a
    // larger count needs ink from the text.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(RGB(0, 0, 0), b.GetPixel(0, 39));
}

TEST(MonochromeBitmap, WhitenessTextAndDstInvertLeaveTheInkAsSetBits)
{
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(32, 4, 1, 1, nullptr));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&mono);
    // White sets every bit, the black rectangle clears its own, and the inversion leaves just
    // those set. Rows take 4 bytes, so x 8 to 15 in rows 1 and 2 are bytes 5 and 9.
    dc.PatBlt(0, 0, 32, 4, WHITENESS);
    dc.FillSolidRect(8, 1, 8, 2, RGB(0, 0, 0));
    dc.PatBlt(0, 0, 32, 4, DSTINVERT);
    BYTE rows[16] = {};
    ASSERT_EQ(16u, mono.GetBitmapBits(sizeof rows, rows));
    const BYTE expected[16] = {0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(expected, rows, sizeof rows));
}

TEST(GetDIBits, FillsTheHeaderAndCopiesScanLinesInTheRequestedLayout)
{
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 3, 4);
    {
        // The context ends with this block, so the bitmap is no longer selected when GetDIBits
        // reads it.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 3, 1, Red);  // top row
        dc.FillSolidRect(0, 3, 3, 1, RGB(0, 0, 255));  // bottom row
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // Without a buffer only the header is filled in: 3 pixels of 4 bytes in 4 rows make the 48
    // bytes.
    ASSERT_EQ(4, GetDIBits(nullptr, bitmap, 0, 4, nullptr, &info, DIB_RGB_COLORS));
    EXPECT_EQ(3, info.bmiHeader.biWidth);
    EXPECT_EQ(4, info.bmiHeader.biHeight);
    EXPECT_EQ(32, info.bmiHeader.biBitCount);
    EXPECT_EQ(48u, info.bmiHeader.biSizeImage);

    // 24 bits bottom-up, rows of 12 bytes: scan 0 is the bottom row.
    info.bmiHeader.biBitCount = 24;
    std::vector<BYTE> bits(48, 0xAA);
    ASSERT_EQ(4, GetDIBits(nullptr, bitmap, 0, 4, bits.data(), &info, DIB_RGB_COLORS));
    EXPECT_EQ((std::vector<BYTE>{0xFF, 0, 0}), std::vector<BYTE>(bits.begin(), bits.begin() + 3));
    // Scan 3, the top row, starts at 3 * 12 = 36.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0xFF}), std::vector<BYTE>(bits.begin() + 36, bits.begin() + 39));
    // Scans 3 and beyond: only the top row, into the start of the buffer.
    std::vector<BYTE> band(48, 0xAA);
    // Five scans are asked for from scan 3 on, but just one is left; byte 12, where a second would
    // begin, keeps its filler.
    EXPECT_EQ(1, GetDIBits(nullptr, bitmap, 3, 5, band.data(), &info, DIB_RGB_COLORS));
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0xFF}), std::vector<BYTE>(band.begin(), band.begin() + 3));
    EXPECT_EQ(0xAA, band[12]);

    info.bmiHeader.biWidth = 4;  // not the bitmap's size
    EXPECT_EQ(0, GetDIBits(nullptr, bitmap, 0, 4, bits.data(), &info, DIB_RGB_COLORS));
}

}  // namespace

/*
 * Checks the bytes that a recorded metafile and its placeable header consist of. Drawing calls on
 * CMetaFileDC accumulate as records until Close returns them as a byte vector. WordAt reads that
 * vector as 16-bit words, and Functions walks it record by record, so a test can compare the
 * sequence without decoding the parameters.
 */
#include "platform/gdi/metafiledc.h"

#include "platform/core/tests/tempfolder.h"
#include "platform/gdi/gdiobjects.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The index counts words, not bytes, and the low byte comes first.
WORD WordAt(const std::vector<BYTE>& bytes, size_t word)
{
    return WORD(bytes[2 * word] | bytes[2 * word + 1] << 8);
}

// The function numbers of the records after the header, in order.
std::vector<WORD> Functions(const std::vector<BYTE>& bytes)
{
    std::vector<WORD> functions;
    size_t at = 9;
    while (2 * at < bytes.size()) {
        const DWORD size = WordAt(bytes, at) | DWORD(WordAt(bytes, at + 1)) << 16;
        functions.push_back(WordAt(bytes, at + 2));
        // Two words of size and one of function number are the least a record can hold. A smaller
        // size, above all 0, would keep the walk from moving on.
        if (size < 3)
            break;
        at += size;
    }
    return functions;
}

}  // namespace

TEST(MetaFileDC, ShapesAndTextsBecomeRecordsWithTheirPenBrushAndFont)
{
    CMetaFileDC dc;
    dc.RecordWindow(0, 0, 400, 300);
    CPen pen(PS_SOLID, 2, RGB(1, 2, 3));
    CBrush brush(RGB(170, 90, 250));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Ellipse(10, 20, 110, 120);
    dc.Ellipse(20, 20, 120, 120);
    dc.FillSolidRect(0, 0, 5, 5, RGB(0, 0, 60));
    dc.TextOut(7, 8, "Na1", 3);
    EXPECT_EQ(DT_METAFILE, dc.GetDeviceCaps(TECHNOLOGY));
    const std::vector<BYTE> bytes = dc.Close();
    // Header: memory metafile of 9 header words, version 3, its size in words, three objects.
    EXPECT_EQ(1, WordAt(bytes, 0));
    EXPECT_EQ(9, WordAt(bytes, 1));
    EXPECT_EQ(0x0300, WordAt(bytes, 2));
    // The size is spread over two words, low one first, and includes the header.
    EXPECT_EQ(bytes.size() / 2, size_t(WordAt(bytes, 3) | WordAt(bytes, 4) << 16));
    EXPECT_EQ(3, WordAt(bytes, 5));
    const std::vector<WORD> expected = {0x020B, 0x020C, 0x02FA, 0x012D, 0x02FC, 0x012D, 0x0418, 0x0418,
                                        0x01F0, 0x02FA, 0x012D, 0x01F0, 0x02FC, 0x012D, 0x041B, 0x02FB,
                                        0x012D, 0x0209, 0x0201, 0x0102, 0x012E, 0x0521, 0x0000};
    EXPECT_EQ(expected, Functions(bytes));
    // The brush's colour and the first ellipse's box (bottom, right, top, left).
    EXPECT_EQ(0x5AAA, WordAt(bytes, 9 + 5 + 5 + 8 + 4 + 4));
    // The offset adds up 9 header words and the records before the ellipse: two of 5, then 8, 4, 7
    // and 4. Three words further, past size and function number, comes the bottom edge. The check
    // above stops inside the brush's record, where 0x5AAA holds green 90 above red 170.
    EXPECT_EQ(120, WordAt(bytes, 9 + 5 + 5 + 8 + 4 + 7 + 4 + 3));
}

TEST(PlaceableMetafile, TheHeaderCarriesTheFrameAndItsChecksum)
{
    // A 400 x 300 window on a 96 dots-per-inch screen, in hundredths of a millimetre.
    const std::vector<BYTE> header = PlaceableMetafileHeader(400 * 2540 / 96, 300 * 2540 / 96);
    ASSERT_EQ(22u, header.size());
    EXPECT_EQ(0xCDD7, WordAt(header, 0));
    EXPECT_EQ(0x9AC6, WordAt(header, 1));
    EXPECT_EQ(10583, WordAt(header, 5));
    EXPECT_EQ(7937, WordAt(header, 6));
    EXPECT_EQ(2540, WordAt(header, 7));
    // The checksum is the XOR of the first ten words: 0xCDD7 ^ 0x9AC6 ^ 10583 ^ 7937 ^ 2540 =
    // 0x68AB, the remaining words being 0.
    EXPECT_EQ(0x68AB, WordAt(header, 10));
    // Too large for 16 bits: the units per inch halve with the frame.
    const std::vector<BYTE> big = PlaceableMetafileHeader(100000, 50000);
    // One halving gives 50000, still beyond a signed 16-bit value, so a second follows and 2540
    // units per inch drop to 635.
    EXPECT_EQ(25000, WordAt(big, 5));
    EXPECT_EQ(12500, WordAt(big, 6));
    EXPECT_EQ(635, WordAt(big, 7));
    WORD checksum = 0;
    for (size_t i = 0; i < 10; ++i)
        checksum ^= WordAt(big, i);
    EXPECT_EQ(checksum, WordAt(big, 10));

    TempFolder temp;
    const std::string path = (temp.Path() / "p.wmf").string();
    ASSERT_TRUE(WritePlaceableMetafile(path.c_str(), 10583, 7937, {1, 2, 3, 4}));
    std::ifstream in(path, std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    // 22 bytes of header and the 4 bytes given.
    EXPECT_EQ(26u, file.size());
    EXPECT_FALSE(WritePlaceableMetafile((temp.Path() / "none" / "p.wmf").string().c_str(), 1, 1, {}));
}

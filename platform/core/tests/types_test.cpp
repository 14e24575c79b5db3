/*
 * Checks record layouts while compiling and the colour and word helpers at run time. A changed
 * width or offset stops the build before any test runs.
 */
#include "platform/core/types.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Records store these types at exactly these widths.
static_assert(sizeof(BOOL) == 4 && sizeof(BYTE) == 1 && sizeof(WORD) == 2 && sizeof(DWORD) == 4);
static_assert(sizeof(UINT) == 4 && sizeof(LONG) == 4 && sizeof(SHORT) == 2 && sizeof(COLORREF) == 4);
static_assert(sizeof(LONGLONG) == 8 && sizeof(POINT) == 8 && sizeof(SIZE) == 8 && sizeof(RECT) == 16);
// Four 32-bit fields put the weight at 16 and the first single byte at 20; eight such bytes end at
// 27, so the name starts at 28.
static_assert(offsetof(LOGFONTA, lfWeight) == 16 && offsetof(LOGFONTA, lfItalic) == 20);
static_assert(offsetof(LOGFONTA, lfPitchAndFamily) == 27 && offsetof(LOGFONTA, lfFaceName) == 28);

struct ColourCase {
    BYTE r, g, b;
    COLORREF value;
};

TEST(Types, ColoursAreZeroBlueGreenRed)
{
    // The first case has three different bytes, so any swapped channels show up.
    const ColourCase cases[] = {
        {0x01, 0x02, 0x03, 0x00030201u}, {0xFF, 0x00, 0x00, 0x000000FFu}, {0x00, 0xFF, 0x00, 0x0000FF00u},
        {0x00, 0x00, 0xFF, 0x00FF0000u}, {0xFF, 0xFF, 0xFF, 0x00FFFFFFu},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(c.value, RGB(c.r, c.g, c.b));
        EXPECT_EQ(c.r, GetRValue(c.value));
        EXPECT_EQ(c.g, GetGValue(c.value));
        EXPECT_EQ(c.b, GetBValue(c.value));
    }
}

TEST(Types, WordsSplitAndJoinLowFirst)
{
    EXPECT_EQ(0x5678, LOWORD(0x12345678u));
    EXPECT_EQ(0x1234, HIWORD(0x12345678u));
    EXPECT_EQ(0x12345678u, MAKELONG(0x5678, 0x1234));
    // The words are unsigned: a signed one would compare as -1, not 0xFFFF.
    EXPECT_EQ(0xFFFF, HIWORD(DWORD(-1)));
}

}  // namespace

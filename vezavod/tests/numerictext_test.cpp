/*
 * Checks the small numeric helpers that the file readers share: powers of ten, numbers with an
 * uncertainty in brackets, white space removal, cell matrices, a fresh atom type record and date
 * texts. The tests call the functions directly, with no converter or file between. Several of them
 * fill the outputs with known values first, so that an output left alone can be told from one that
 * was written.
 */
#include "vezavod/numerictext.h"
#include "vezavod/picturerecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(NumericText, PowersOfTen)
{
    EXPECT_DOUBLE_EQ(Pow10(-3), 0.001);
    EXPECT_DOUBLE_EQ(Pow10(0), 1);
    EXPECT_DOUBLE_EQ(Pow10(8), 1e8);
    EXPECT_DOUBLE_EQ(Pow10(10), 1e10);
    EXPECT_DOUBLE_EQ(Pow10(-12), 1e-12);
}

// The bracketed digits count in units of the value's last decimal place: 1.2345(12) has four
// decimals, so 12 becomes 0.0012, while 12(3) has none and keeps 3. The digits may exceed the
// value, as in -0.5(10), which gives 1.0. Without brackets the uncertainty is -999.
TEST(NumericText, ParsesValueWithUncertainty)
{
    const struct {
        const char* text;
        float value;
        float su;
    } cases[] = {
        {"1.2345(12)", 1.2345f, 0.0012f}, {"12(3)", 12, 3}, {"7.5", 7.5f, -999},          {"0.25(3)", 0.25f, 0.03f},
        {"5.4307(2)", 5.4307f, 0.0002f},  {"5(1)", 5, 1},   {"1234(70000)", 1234, 70000}, {"-0.5(10)", -0.5f, 1.0f}};
    for (const auto& c : cases) {
        float value = 0, su = 0;
        ASSERT_EQ(ParseValueSu(c.text, &value, &su), 1) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
        EXPECT_FLOAT_EQ(su, c.su) << c.text;
    }
    for (const char* text : {"?", ".", "", "abc"}) {
        // 4 and 5 are markers: after a failed parse both outputs must still hold them, so a caller
        // can preset defaults.
        float value = 4, su = 5;
        EXPECT_EQ(ParseValueSu(text, &value, &su), 0) << text;
        EXPECT_EQ(value, 4);
        EXPECT_EQ(su, 5);
    }
}

// The value is the C library's reading of the number, to the last bit, whatever way it is written.
TEST(NumericText, ValueReadsAsTheCLibraryReadsIt)
{
    // The expected result comes from strtof at run time, so a row is just a text. Some sit on
    // rounding edges: 16777217 is 2^24 + 1, halfway between two floats, and
    // 1.00000005960464477539062500000001 lies just above such a midpoint, where a detour through
    // double would round down to 1.
    const char* const texts[] = {"0.123456789012345678(3)",
                                 "-.5",
                                 "1.",
                                 "1.(2)",
                                 "1e",
                                 "1e+",
                                 "2.5e-3(4)",
                                 "-7E2",
                                 "+1.5",
                                 " 1.5",
                                 "0x1p3",
                                 "-0X10",
                                 "1e-50",
                                 "-3.4e39",
                                 "3.4028236e38",
                                 "1e-40",
                                 "inf",
                                 "-nan",
                                 "0.1000000000000000055511151231257827",
                                 "16777217",
                                 "1.00000005960464477539062500000001",
                                 "-0",
                                 "00.5(1)"};
    for (const char* text : texts) {
        float value = 4, su = 5;
        char* end;
        const float expected = std::strtof(text, &end);
        ASSERT_EQ(ParseValueSu(text, &value, &su), end == text ? 0 : 1) << text;
        if (end == text)
            continue;
        // A NaN compares unequal even to itself, so it gets its own check. Everything else is
        // compared by bytes, which also tells -0 from 0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(value)) << text;
        else
            EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value << " " << expected;
    }
}

TEST(NumericText, StripsEveryWhiteSpace)
{
    CString text = " x, \t-y +1/2,\r\n z\v\f";
    // The text is changed in place as well as returned, hence the second check on the variable
    // itself.
    EXPECT_STREQ(StripWhiteSpace(text), "x,-y+1/2,z");
    EXPECT_EQ(std::string(text), "x,-y+1/2,z");
}

TEST(NumericText, CellMatrixRoundTrip)
{
    const float cubic[6] = {10, 10, 10, 90, 90, 90};
    float m[16];
    MakeCellMatrix(cubic, m);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m[4 * r + c], r == c ? (r == 3 ? 1 : 10) : 0, 1e-5) << r << c;

    // With beta at 105 degrees the c axis leans along x. The cell's centre therefore lies at x =
    // 0.5 * 5 + 0.5 * 9 * cos(105), about 1.34, and y = 0.5 * 7 = 3.5.
    const float monoclinic[6] = {5, 7, 9, 90, 105, 90};
    MakeCellMatrix(monoclinic, m);
    float inverse[16], product[16];
    InvertMatrix(m, inverse);
    MultiplyMatrices(m, inverse, product);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], i % 5 == 0 ? 1 : 0, 1e-5) << i;
    float point[4] = {0.5f, 0.5f, 0.5f, 1};
    // Source and target are the same array, so the function has to finish reading the point before
    // it overwrites it.
    TransformPoint(point, point, m);
    EXPECT_NEAR(point[0], 2.5f + 4.5f * std::cos(105 * 3.14159265f / 180), 1e-4);
    EXPECT_NEAR(point[1], 3.5f, 1e-4);
    TransformPoint(point, point, inverse);
    EXPECT_NEAR(point[2], 0.5f, 1e-5);
    EXPECT_NEAR(point[3], 1, 1e-6);

    // An all-zero matrix has no inverse. The function reports this only through values that are
    // not finite, so a caller who needs to know has to test them.
    const float singular[16] = {};
    InvertMatrix(singular, inverse);
    EXPECT_FALSE(std::isfinite(inverse[0]));
}

TEST(NumericText, NewAtomTypeRecord)
{
    tagATOMTYPE type;
    // Fills the record with a non-zero pattern first, so that a field the initialiser forgets
    // shows up instead of passing as 0.
    std::memset(&type, 0x55, sizeof type);
    InitAtomTypeRecord(type);
    EXPECT_EQ(type.Element, 0);
    EXPECT_EQ(type.ComponentCount, 0);
    EXPECT_EQ(type.ComponentCharges[7], 0);
    EXPECT_EQ(type.Charge, -999);
    EXPECT_EQ(type.EffectiveRadius, -999);
    EXPECT_EQ(type.DesignIndex, 0);
    EXPECT_EQ(type.ExtraLength, -1);
}

TEST(NumericText, DateTexts)
{
    // The century is chosen so that the year does not lie after the current one: in 2026, 26 stays
    // 2026 but 27 becomes 1927. A year already written in full passes unchanged.
    EXPECT_EQ(ExpandTwoDigitYear(26, 2026), 2026);
    EXPECT_EQ(ExpandTwoDigitYear(27, 2026), 1927);
    EXPECT_EQ(ExpandTwoDigitYear(0, 2026), 2000);
    EXPECT_EQ(ExpandTwoDigitYear(99, 2099), 2099);
    EXPECT_EQ(ExpandTwoDigitYear(1998, 2026), 1998);

    VezavodDate date{};
    ParsePdbDate("05-NOV-98", &date);
    EXPECT_EQ(date, (VezavodDate{1998, 11, 5}));
    ParsePdbDate("05-XYZ-98", &date);
    EXPECT_EQ(date.month, 0);
    ParsePdbDate("17-jan-03", &date);
    EXPECT_EQ(date, (VezavodDate{2003, 1, 17}));

    CString text;
    date = {2003, 1, 9};
    FormatPdbDate(text, &date);
    EXPECT_EQ(std::string(text), "09-JAN-03");
    // Month 0 means unknown and is written as three blanks, which keeps the text at nine
    // characters.
    date = {1999, 0, 12};
    FormatPdbDate(text, &date);
    EXPECT_EQ(std::string(text), "12-   -99");

    EXPECT_TRUE(ParseCompactDate("20031105", &date));
    EXPECT_EQ(date, (VezavodDate{2003, 11, 5}));
    // A text cut short returns false but still stores what it had, here year and month with day 0.
    // With no digits at all the previous date is cleared.
    EXPECT_FALSE(ParseCompactDate("200311", &date));
    EXPECT_EQ(date, (VezavodDate{2003, 11, 0}));
    EXPECT_FALSE(ParseCompactDate("xx", &date));
    EXPECT_EQ(date, (VezavodDate{0, 0, 0}));
}

}  // namespace

/*
 * Checks the conversions between text and the small values of a structure: dates, element symbols,
 * atom labels, numbers with their uncertainty, symmetry operators and codes, and space group
 * numbers. Many tests run a table of cases through one function. For values and uncertainties,
 * -999 means undefined. The number parsers leave their outputs alone when they fail, whereas
 * ParseDate and SplitAtomLabel overwrite theirs.
 */
#include "model/base/crystalsystem.h"
#include "model/datestamp.h"
#include "model/base/elements.h"
#include "model/base/symmetrycode.h"
#include "model/base/valuetext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

TEST(DateTest, ParseFormatCompare)
{
    DateStamp d;
    EXPECT_TRUE(ParseDate("98-7-1", d));
    EXPECT_EQ(d.year, 1998);
    EXPECT_EQ(d.month, 7);
    EXPECT_EQ(d.day, 1);
    EXPECT_TRUE(ParseDate("2019/3.14", d));
    CString text;
    EXPECT_TRUE(FormatDate(text, d));
    EXPECT_STREQ(text, "2019- 3-14");
    // A year alone is stored but counts as incomplete, so the parse returns false; formatting
    // still accepts it and leaves blanks for month and day. Without a year there is no text.
    EXPECT_FALSE(ParseDate("2004", d));
    EXPECT_EQ(d.year, 2004);
    EXPECT_EQ(d.month, 0);
    EXPECT_EQ(d.day, 0);
    EXPECT_TRUE(FormatDate(text, d));
    EXPECT_STREQ(text, "2004-  -  ");
    EXPECT_FALSE(ParseDate("", d));
    EXPECT_EQ(d.year, 0);
    EXPECT_FALSE(FormatDate(text, d));
    EXPECT_TRUE(text.IsEmpty());

    // a has the later day but the earlier month, so the month must be compared before the day.
    DateStamp a{2019, 3, 14}, b{2019, 4, 1}, c{2019, 3, 14};
    EXPECT_EQ(CompareDates(a, b), -1);
    EXPECT_EQ(CompareDates(b, a), 1);
    EXPECT_EQ(CompareDates(a, c), 0);
}

// Case doesn't matter, and a second letter that makes no symbol is dropped: Ch gives the 6 of C
// and OH the 8 of O, but Rh and Th stay whole. Unknown, empty and null input give -1, while 0 is a
// proper answer for Du and ?.
TEST(ElementTest, SymbolToNumber)
{
    struct Case {
        const char* text;
        int code;
    };
    for (Case c : {Case{"fe", 26}, Case{"CL", 17}, Case{"Ch", 6}, Case{"CH3", 6}, Case{"OH", 8}, Case{"Rh", 45},
                   Case{"Th", 90}, Case{"Du", 0}, Case{"?", 0}, Case{"D", 108}, Case{"T", 109}, Case{"Xx", -1},
                   Case{"", -1}, Case{"C1", 6}, Case{"  ", -1}, Case{" 1", -1}})
        EXPECT_EQ(ElementSymbolToNumber(c.text), c.code) << c.text;
    EXPECT_EQ(ElementSymbolToNumber(nullptr), -1);
}

TEST(ElementTest, NumberToSymbol)
{
    char buffer[3];
    struct Case {
        int code;
        const char* symbol;
    };
    for (Case c : {Case{0, "?"}, Case{1, "H"}, Case{26, "Fe"}, Case{106, " "}, Case{108, "D"}, Case{109, "T"},
                   Case{110, ""}, Case{-1, ""}})
        EXPECT_STREQ(ElementNumberToSymbol(buffer, c.code), c.symbol) << c.code;
}

// The label is cut at the first character that is no letter. Without one the split fails and both
// outputs are cleared, even for a proper symbol such as Fe.
TEST(ElementTest, SplitAtomLabel)
{
    char element[3];
    CString rest;
    EXPECT_TRUE(SplitAtomLabel("Cl12", element, rest));
    EXPECT_STREQ(element, "Cl");
    EXPECT_STREQ(rest, "12");
    EXPECT_TRUE(SplitAtomLabel("O(3)", element, rest));
    EXPECT_STREQ(element, "O");
    EXPECT_STREQ(rest, "(3)");
    rest = "old";
    EXPECT_FALSE(SplitAtomLabel("Fe", element, rest));
    EXPECT_STREQ(element, "");
    EXPECT_TRUE(rest.IsEmpty());
    // Only the first 31 characters are searched; the rest is whole.
    EXPECT_FALSE(SplitAtomLabel("Naaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1", element, rest));
    const char* longLabel = "N#aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    EXPECT_TRUE(SplitAtomLabel(longLabel, element, rest));
    EXPECT_STREQ(rest, longLabel + 1);
    EXPECT_FALSE(SplitAtomLabel(nullptr, element, rest));
}

TEST(ValueTextTest, PowerOfTen)
{
    EXPECT_EQ(PowerOfTen(0), 1.0);
    EXPECT_EQ(PowerOfTen(8), 1e8);
    EXPECT_EQ(PowerOfTen(9), 1e9);
    EXPECT_EQ(PowerOfTen(17), 1e17);
    // Has to equal a single division exactly, which repeated multiplying by 0.1 might miss in the
    // last bit.
    EXPECT_EQ(PowerOfTen(-3), 1.0 / 1000);
}

// A value and its uncertainty as a formatter writes them, with the decimals given.
struct ValueEsdCase {
    int decimals;
    float value, esd;
    const char* text;
};

void ExpectValueTexts(CString& (*format)(CString&, int, float, float), std::initializer_list<ValueEsdCase> cases)
{
    for (const ValueEsdCase& c : cases) {
        CString text;
        EXPECT_STREQ(format(text, c.decimals, c.value, c.esd), c.text) << c.text;
    }
}

TEST(ValueTextTest, FormatValueEsd)
{
    using Case = ValueEsdCase;
    // The decimals given are a maximum: at 4 decimals an uncertainty of 0.001 is 10 units, and its
    // trailing zero is dropped together with a decimal, giving 2.250(1). At 3 decimals 0.0005 is
    // half a unit and rounds up to (1).
    ExpectValueTexts(
        FormatValueEsd,
        {Case{3, 1.5f, 0.002f, "1.500(2)"}, Case{3, 1.5f, -999, "1.500"}, Case{3, -999, 0.1f, "?"},
         Case{4, 2.25f, 0.001f, "2.250(1)"}, Case{4, 1.234f, 0.002f, "1.234(2)"}, Case{1, 12.5f, 0.1f, "12.5(1)"},
         Case{0, 123, 4, "123(4)"}, Case{3, 1.5f, 0, "1.500"}, Case{2, 3.0f, 0.1f, "3.0(1)"},
         // An uncertainty below the last digit shown is no "(0)": that would claim an exact value.
         Case{3, 1.24f, 0.0002f, "1.240"}, Case{3, 1.24f, 0.0005f, "1.240(1)"}});
}

// The uncertainty decides the decimals: it reads as 1 to 19 units of the last one.
TEST(ValueTextTest, MeasuredValueTakesTheDecimalsOfItsUncertainty)
{
    using Case = ValueEsdCase;
    // Takes the most decimals, up to six, that keep the uncertainty within 19 units. For 0.12345,
    // an uncertainty of 0.00019 is 19 units at five decimals and stays; 0.0002 would be 20, so
    // four remain: 0.1235(2). Decimals can't go below zero, hence 1234(45). The decimals given
    // apply when there is no uncertainty.
    ExpectValueTexts(
        FormatMeasuredValue,
        {Case{5, 0.221998f, 0.000005f, "0.221998(5)"}, Case{5, -0.221998f, 0.000015f, "-0.221998(15)"},
         Case{5, 0.12345f, 0.00012f, "0.12345(12)"}, Case{5, 0.12345f, 0.00019f, "0.12345(19)"},
         Case{5, 0.12345f, 0.0002f, "0.1235(2)"}, Case{5, 0.12345f, 0.02f, "0.12(2)"},
         Case{5, 0.12345f, 0.0001f, "0.12345(10)"}, Case{3, 1.361f, 0.0319f, "1.36(3)"},
         Case{2, 109.86f, 2.29f, "110(2)"}, Case{1, 1234.0f, 45.0f, "1234(45)"}, Case{5, 0.5f, 0.0000001f, "0.500000"},
         Case{5, 0.221998f, -999, "0.22200"}, Case{4, 0.0123f, 0, "0.0123"}, Case{4, -999, 0.001f, "?"}});
}

// The integer part is padded to two characters, so 5.43 gets a leading space. With a least of one
// decimal, 2.29 reads as 23 units although that is over 19. An s.u. of 0.00196 is 19.6 units at
// four decimals, too many, so three are used: 2.457(2).
TEST(ValueTextTest, FormatValueSu)
{
    const struct {
        float value, su;
        int minDecimals;
        const char* text;
    } cases[] = {
        {5.43f, 0.01f, 4, " 5.43(1)"},
        {5.4307f, 0.0002f, 4, " 5.4307(2)"},
        {12.5f, -999, 4, "12.5000"},
        {0.5f, 0, 4, " 0.5000"},
        {90, -999, 3, "90.000"},
        {-999, 0.1f, 4, "?"},
        {5.0f, 1.0f, 4, " 5.0(10)"},
        {0.12345f, 0.00012f, 5, " 0.12345(12)"},
        {1.5f, 0.5f, 1, " 1.5(5)"},
        {10.25f, 0.1f, 2, "10.25(10)"},
        {10.2f, 0.1f, 2, "10.2(1)"},
        // The s.u. decides the decimals beyond the least: 1 to 19 units of the last place.
        {0.221998f, 0.000005f, 4, " 0.221998(5)"},
        {0.661077f, 0.000005f, 4, " 0.661077(5)"},
        {0.5f, 0.0002f, 4, " 0.5000(2)"},
        {1.361f, 0.0319f, 2, " 1.36(3)"},
        {109.86f, 2.29f, 1, "109.9(23)"},
        {2.4567f, 0.0019f, 2, " 2.4567(19)"},
        {2.4567f, 0.00196f, 2, " 2.457(2)"},
        {1234.4f, 25, 0, "1234(25)"},
        {0.01234f, 0.0000012f, 3, " 0.012340(1)"},
        {0.3f, 0.0000004f, 4, " 0.300000"},
        // Without an s.u., the fewest decimals that read back, up to six.
        {0.221998f, -999, 4, " 0.221998"},
        {0.12345f, -999, 4, " 0.12345"},
        {1.0f / 3, -999, 4, " 0.333333"},
        {-0.999999f, -999, 4, "-0.999999"},
        {2.5f, -999, 2, " 2.50"},
        {1e7f, -999, 1, "10000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatValueSu(c.value, c.su, c.minDecimals), c.text) << c.value << " " << c.su;
}

// The digits in brackets count in units of the last decimal: 56 after four decimals is 0.0056, and
// 4 after none is 4.
TEST(ValueTextTest, ParseValueEsd)
{
    float value = 1, esd = 1;
    EXPECT_TRUE(ParseValueEsd("0.1234(56)", value, esd));
    EXPECT_FLOAT_EQ(value, 0.1234f);
    EXPECT_FLOAT_EQ(esd, 0.0056f);
    EXPECT_TRUE(ParseValueEsd("123(4)", value, esd));
    EXPECT_EQ(value, 123.0f);
    EXPECT_EQ(esd, 4.0f);
    EXPECT_TRUE(ParseValueEsd("7", value, esd));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(esd, -999.0f);
    value = esd = 5;
    EXPECT_FALSE(ParseValueEsd("abc", value, esd));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(esd, 5.0f);
}

TEST(ValueTextTest, ParseValueEsdOrFraction)
{
    float value = 1, esd = 1;
    EXPECT_TRUE(ParseValueEsdOrFraction("1/3", value, esd));
    EXPECT_FLOAT_EQ(value, 1.0f / 3);
    EXPECT_EQ(esd, -999.0f);
    // A missing numerator reads as 0; a zero or missing denominator is an error.
    EXPECT_TRUE(ParseValueEsdOrFraction("/4", value, esd));
    EXPECT_EQ(value, 0.0f);
    value = esd = 2;
    EXPECT_FALSE(ParseValueEsdOrFraction("1/0", value, esd));
    EXPECT_FALSE(ParseValueEsdOrFraction("1/", value, esd));
    EXPECT_EQ(value, 2.0f);
    EXPECT_TRUE(ParseValueEsdOrFraction("5.431(2)", value, esd));
    EXPECT_FLOAT_EQ(esd, 0.002f);
}

// Thirds are matched more loosely than quarters: 0.6663 is off by about 0.0004 and becomes 2/3,
// while 0.2501 is off by 0.0001 and stays decimal.
TEST(ValueTextTest, Fractions)
{
    struct Case {
        float value;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{-0.5f, "-1/2"}, Case{0.3334f, "1/3"}, Case{0.6663f, "2/3"}, Case{0.25f, "1/4"},
                   Case{-0.75f, "-3/4"}, Case{0.1667f, "1/6"}, Case{0.875f, "7/8"}, Case{0.4f, "0.4000"},
                   Case{0.2501f, "0.2501"}}) {
        CString text;
        EXPECT_STREQ(FormatFraction(text, 4, c.value), c.text) << c.text;
    }
}

TEST(ValueTextTest, TrimTrailingZeros)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (Case c : {Case{"2.500", "2.5"}, Case{"3.000", "3"}, Case{"0.0", "0"}, Case{".000", "."}}) {
        char buffer[16];
        // Trimming works in place, so each literal is copied into a writable buffer.
        std::strcpy(buffer, c.in);
        EXPECT_STREQ(TrimTrailingZeros(buffer), c.out) << c.in;
    }
}

TEST(ValueTextTest, SymmetryOperator)
{
    struct Case {
        // Three rows of four: the coefficients of x, y and z, then the translation, which is
        // printed ahead of the letters.
        float op[12];
        const char* text;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, "x, y, z"},
        {{-1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0.5f}, "0.5-x, y, 0.5+z"},
        {{-1, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, "-x+y, 2z, 0"},
        {{0, 0, 0, 0.25f, 0, 0, 0, -0.25f, 0, 0, 0, 1.0f / 3}, "0.25, -0.25, 0.33333"},
    };
    for (const Case& c : cases) {
        CString text;
        EXPECT_STREQ(FormatSymmetryOperator(text, c.op), c.text);
    }
}

TEST(ValueTextTest, RomanNumerals)
{
    EXPECT_STREQ(FormatRomanNumeral(1994), "mcmxciv");
    EXPECT_STREQ(FormatRomanNumeral(-4), "-iv");
    EXPECT_STREQ(FormatRomanNumeral(0), "");
    EXPECT_STREQ(FormatRomanNumeral(3888), "mmmdccclxxxviii");
    // No numeral above m is used, so 100000 becomes 100 of them.
    EXPECT_EQ(FormatRomanNumeral(100000).GetLength(), 100);
}

TEST(ValueTextTest, CompactNumbers)
{
    struct Case {
        double value;
        const char* text;
    };
    // Plain numbers are padded to eight characters; in exponent form the mantissa is padded to
    // four and the exponent follows.
    for (Case c : {Case{1.5e5, "  150000"}, Case{1.5e6, " 1.5e6"}, Case{2.5e-7, " 2.5e-7"}, Case{3.25, "    3.25"},
                   Case{-1e-10, "  -1e-10"}}) {
        CString text;
        EXPECT_STREQ(FormatCompactNumber(text, c.value), c.text) << c.text;
    }
}

TEST(CrystalSystemTest, SpaceGroups)
{
    struct Case {
        int number, system;
    };
    // Both ends of the range of each system, and a number outside on either side.
    for (Case c : {Case{0, -1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{15, 2}, Case{16, 3}, Case{74, 3}, Case{75, 4},
                   Case{142, 4}, Case{143, 5}, Case{167, 5}, Case{168, 6}, Case{194, 6}, Case{195, 7}, Case{230, 7},
                   Case{231, -1}})
        EXPECT_EQ(SpaceGroupToCrystalSystem(c.number), c.system) << c.number;
    // Group 166 is rhombohedral, so the second argument chooses between 5 and 6. Group 150 is
    // trigonal too but has a hexagonal lattice, and gives 6 even with 1.
    EXPECT_EQ(SpaceGroupToLatticeSystem(166, 1), 5);
    EXPECT_EQ(SpaceGroupToLatticeSystem(166, 0), 6);
    EXPECT_EQ(SpaceGroupToLatticeSystem(150, 1), 6);
    EXPECT_EQ(SpaceGroupToLatticeSystem(14, 1), 2);
    EXPECT_EQ(SpaceGroupToLatticeSystem(300, 1), -1);
}

TEST(SymmetryCodeTest, LayoutAndOperationBits)
{
    SymmetryCode code;
    EXPECT_EQ(code.opCentring, 0);
    EXPECT_TRUE(code.IsIdentity());
    code.SetOperation(5, 2);
    // The operator sits in the low six bits and the centring above them: 5 + 2 * 64 = 133.
    EXPECT_EQ(code.opCentring, 133);
    EXPECT_EQ(code.Operator(), 5);
    EXPECT_EQ(code.Centring(), 2);
    code.translation[0] = -1;
    BYTE raw[8];
    std::memcpy(raw, &code, 8);
    EXPECT_EQ(raw[4], 0xFF);
    EXPECT_FALSE(code.IsIdentity());
}

// The text holds site, three translations raised by 5, two digits for the operator and one for the
// centring; site, operator and centring count from 1. Index 11, translation (-1, 0, 6), operator 3
// and centring 1 give 12, 45*, 04 and 2: the 6 becomes 11, too wide for one digit, hence the star.
TEST(SymmetryCodeTest, Text)
{
    SymmetryCode code;
    CString text;
    FormatSymmetryCode(text, code);
    EXPECT_STREQ(text, "1555011");
    code.parmIndex = 11;
    code.translation[0] = -1;
    code.translation[1] = 0;
    code.translation[2] = 6;
    code.SetOperation(3, 1);
    FormatSymmetryCode(text, code);
    EXPECT_STREQ(text, "1245*042");
    code.parmIndex = -1;
    FormatSymmetryCode(text, code);
    EXPECT_STREQ(text, "045*042");

    CString input("  12465274");
    SymmetryCode read;
    ASSERT_TRUE(ParseSymmetryCode(input, read));
    EXPECT_STREQ(input, "12465274");
    EXPECT_EQ(read.parmIndex, 11);
    EXPECT_EQ(read.translation[0], -1);
    EXPECT_EQ(read.translation[1], 1);
    EXPECT_EQ(read.translation[2], 0);
    EXPECT_EQ(read.Operator(), 26);
    EXPECT_EQ(read.Centring(), 3);
    FormatSymmetryCode(text, read);
    EXPECT_STREQ(text, "12465274");

    // Translations and operation take six digits, which leaves none here for the site.
    CString tooSmall("999999"), word("abc");
    EXPECT_FALSE(ParseSymmetryCode(tooSmall, read));
    EXPECT_FALSE(ParseSymmetryCode(word, read));
}

}  // namespace

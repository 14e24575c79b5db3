/*
 * Checks CString formatting, searching, editing and buffer access, and the separate ScanFormat
 * function. Formatting and scanning are held to fixed integer widths, so that "%ld" means 32 bits
 * even where the compiler's long is wider. Fmt turns a Format call into a value, which lets the
 * expected texts stand in one table. Most other tests apply calls in sequence to one string, so a
 * later expectation there rests on the earlier changes.
 */
#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct FormatCase {
    const char* expected;
    CString actual;
};

CString Fmt(const char* format, const auto&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

TEST(CStringFormat, FollowsTheFrameworkConventions)
{
    const LONG minus = -7;
    const DWORD big = 4000000000u;
    const long wide = 123;  // narrowed: "%ld" is 32 bits in these formats
    // The specifier decides how many bits of an argument count: 65535 through %hd keeps the low 16
    // bits and prints -1, and -1LL through %llu prints 2^64 - 1. %I64d is the Windows spelling for
    // a 64-bit integer.
    const FormatCase cases[] = {
        {"[   42]", Fmt("[%*d]", 5, 42)},
        {"[  3.14]", Fmt("[%*.*f]", 6, 2, 3.14159)},
        {"+5 -7", Fmt("%+d %+d", 5, minus)},
        {"1.50000 |", Fmt("%-8.5f|", 1.5)},
        {"4000000000", Fmt("%lu", big)},
        {"-7 123", Fmt("%ld %ld", minus, wide)},
        {"0000ABCD", Fmt("%8.8X", 0xABCDu)},
        {"0.3333333", Fmt("%9.7lf", 1.0 / 3.0)},
        {"1e+20 0.25", Fmt("%lg %lg", 1e20, 0.25)},
        {"2.500", Fmt("%5.3f", 2.5f)},
        {"9000000000", Fmt("%I64d", LONGLONG(9000000000))},
        {"ab-cd 100%", Fmt("%s-%s 100%%", CString("ab"), "cd")},
        {"x", Fmt("%c", 'x')},
        {"ffffffff -1", Fmt("%x %hd", -1, 65535)},
        {"18446744073709551615", Fmt("%llu", -1LL)},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, c.actual);
}

TEST(CStringFormat, RejectsArgumentsThatDoNotSuitTheFormat)
{
    CString s;
    // A mismatch raises an exception instead of reading the argument as another type. A missing
    // argument is refused as well, and so is %n, which in C writes through a pointer.
    EXPECT_THROW(s.Format("%d", "text"), CInvalidArgException);
    EXPECT_THROW(s.Format("%s", 5), CInvalidArgException);
    EXPECT_THROW(s.Format("%f", 5), CInvalidArgException);
    EXPECT_THROW(s.Format("%d %d", 5), CInvalidArgException);
    EXPECT_THROW(s.Format("%n", 5), CInvalidArgException);
}

TEST(CStringFormat, AppendsAndHandlesLongResults)
{
    CString s("n=");
    s.AppendFormat("%d", 3);
    EXPECT_STREQ("n=3", s);
    // 5000 characters and two brackets give 5002, so the result must not be cut to a fixed buffer
    // size.
    const CString longText(std::string(5000, 'q'));
    s.Format("<%s>", longText);
    EXPECT_EQ(5002, s.GetLength());
}

TEST(CStringScan, IntegersAre32BitAndWrap)
{
    LONG a = 0, b = 0;
    DWORD u = 0;
    double d = 0;
    // 4294967295 is 2^32 - 1, which wraps to -1 in a signed 32-bit LONG.
    EXPECT_EQ(1, ScanFormat("4294967295", "%ld", &a));
    EXPECT_EQ(-1, a);
    // The blank before the comma in the format skips the one in the input, and %lx accepts the 0x
    // prefix.
    EXPECT_EQ(3, ScanFormat(" 12 ,0x1f 2.5", "%d ,%lx %lf", &b, &u, &d));
    EXPECT_EQ(12, b);
    EXPECT_EQ(0x1Fu, u);
    EXPECT_EQ(2.5, d);
    EXPECT_EQ(1, ScanFormat("-1", "%lu", &u));
    EXPECT_EQ(0xFFFFFFFFu, u);
    char word[8] = {};
    // The width of 7 leaves one byte of word for the terminating null. A ] directly after ^
    // belongs to the set, so reading stops at the first ] in the input.
    EXPECT_EQ(1, ScanFormat("abc]def", "%7[^]]", word));
    EXPECT_STREQ("abc", word);
    EXPECT_EQ(0, ScanFormat("x", "%d", &a));
}

TEST(CString, ExtractsAndSearches)
{
    // Eight characters, indexes 0 to 7, with blanks at 1 and 6 and the slash at 4. Lengths and
    // starts outside the string are cut to what exists, but GetAt(8) throws.
    const CString s("P 21/c 1");
    EXPECT_STREQ("P 2", s.Left(3));
    EXPECT_STREQ("c 1", s.Right(3));
    EXPECT_STREQ("21/c 1", s.Mid(2));
    EXPECT_STREQ("21", s.Mid(2, 2));
    EXPECT_STREQ("", s.Mid(20));
    EXPECT_STREQ("P 21/c 1", s.Left(100));
    EXPECT_STREQ("", s.Left(-1));
    EXPECT_EQ(4, s.Find('/'));
    EXPECT_EQ(6, s.Find(' ', 2));
    EXPECT_EQ(-1, s.Find('/', 50));
    EXPECT_EQ(2, s.Find("21"));
    EXPECT_EQ(6, s.ReverseFind(' '));
    EXPECT_EQ(-1, s.ReverseFind('x'));
    EXPECT_EQ(2, s.FindOneOf("0123456789"));
    EXPECT_STREQ("P ", s.SpanExcluding("0123456789"));
    EXPECT_THROW(s.GetAt(8), CInvalidArgException);
    EXPECT_EQ('1', s[7]);
}

TEST(CString, ChangesInPlace)
{
    // Case mapping covers the letters above ASCII as in Windows code page 1252: E9 pairs with C9,
    // 9A with 8A, and FF with 9F, which no fixed offset would give.
    CString s("  \t Fe\xE9 \xFF\x9A \r\n");
    s.Trim();
    EXPECT_STREQ("Fe\xE9 \xFF\x9A", s);
    s.MakeUpper();
    EXPECT_STREQ("FE\xC9 \x9F\x8A", s);
    s.MakeLower();
    EXPECT_STREQ("fe\xE9 \xFF\x9A", s);
    EXPECT_EQ(0, CString("ab\xC4").CompareNoCase("AB\xE4"));
    EXPECT_LT(CString("a").Compare("\xE4"), 0);  // bytes compare unsigned

    CString r("a,b,,c");
    EXPECT_EQ(3, r.Replace(",", ";;"));
    EXPECT_STREQ("a;;b;;;;c", r);
    EXPECT_EQ(0, r.Replace("", "x"));
    // Two semicolons replaced each of the three commas, hence six removals.
    EXPECT_EQ(6, r.Remove(';'));
    EXPECT_STREQ("abc", r);
    r.Insert(1, "XY");
    r.Delete(0);
    EXPECT_STREQ("XYbc", r);
    CString t("xxhixx");
    EXPECT_STREQ("hi", t.Trim('x'));
}

TEST(CString, BufferAccessAndEmbeddedBytes)
{
    CString s;
    char* p = s.GetBuffer(10);
    // GetBuffer(10) gives room for ten characters plus the null, so 11 is the size to pass.
    std::snprintf(p, 11, "%s", "abc");
    // Without a length, ReleaseBuffer takes it from the terminating null. Until then the string
    // does not know what was written into its buffer.
    s.ReleaseBuffer();
    EXPECT_EQ(3, s.GetLength());
    EXPECT_STREQ("abc", s);

    const char raw[] = {'a', 0, 'b'};
    const CString withNul(raw, 3);
    EXPECT_EQ(3, withNul.GetLength());
    // Comparison uses the stored lengths and so sees past the embedded null. A C string comparison
    // would find the two equal.
    EXPECT_NE(withNul, CString("a"));
}

TEST(CString, Tokenizes)
{
    const CString s(" 1, 2,,3 ");
    int pos = 0;
    CString parts;
    // The loop ends on pos, which turns negative once no token is left. Runs of separators count
    // as one, so ",," yields no empty token.
    for (CString t = s.Tokenize(", ", pos); pos >= 0; t = s.Tokenize(", ", pos))
        parts += t + "|";
    EXPECT_STREQ("1|2|3|", parts);
}

}  // namespace

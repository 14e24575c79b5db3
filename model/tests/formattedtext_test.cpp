/*
 * Checks the small markup language used for formatted text, from typing to output. GreekEscapes,
 * FormulaToEscapes and WrapDigitsInHighMarkup turn plain input into markup, and EscapesToRtf and
 * DrawEscapedText turn markup into rich text or drawn runs. The conversions are tables of input
 * and expected output, while drawing is checked through a recording context whose fixed metrics
 * allow exact positions. A last test draws through Cairo and compares the inked pixels with the
 * returned rectangle.
 */
#include "model/formattedtext.h"

#include "platform/gdi/cairodc.h"
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of a conversion table, shared by the three parameterised tests below.
struct Conversion {
    const char* input;
    const char* expected;
};

class TypedNotationTest : public testing::TestWithParam<Conversion> {};

TEST_P(TypedNotationTest, BecomesMarkup)
{
    // The old content must be replaced and not added to.
    CString out("stale");
    EXPECT_STREQ(GreekEscapes(out, GetParam().input), GetParam().expected);
}

// A whole word is read after $- or $+, so alphas still gives alpha and the unknown foo is kept
// without its prefix. The letters follow the Symbol font, where Phi typed with $- is v. A ~ or ^
// switches its markup on and off, and one left open stays open. Escapes without a Greek letter,
// such as \J or \1, pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, TypedNotationTest,
                         testing::Values(Conversion{"$-alpha-helix", "\\Ga-helix"}, Conversion{"^2+^", "\\h+2+\\h-"},
                                         Conversion{"\\a", "\\Ga"}, Conversion{"$-alpha", "\\Ga"},
                                         Conversion{"$+Omega", "\\GW"}, Conversion{"$-Phi", "\\Gv"},
                                         Conversion{"$-eta $-theta", "\\Gh \\Gq"}, Conversion{"$-alphas x", "\\Ga x"},
                                         Conversion{"$-foo", "foo"}, Conversion{"$%2$/3", "\\H2\\L3"},
                                         Conversion{"$x a$", "x a"}, Conversion{"~2~ ~x", "\\l+2\\l- \\l+x"},
                                         Conversion{"\\C\\f\\X", "\\GX\\Gv\\GC"},
                                         Conversion{"\\J\\v\\1\\\\", "\\J\\v\\1\\\\"}, Conversion{"plain", "plain"}));

class FormulaTest : public testing::TestWithParam<Conversion> {};

TEST_P(FormulaTest, DigitRunsAfterPrintableCharactersBecomeSubscripts)
{
    CString out;
    EXPECT_STREQ(FormulaToEscapes(out, GetParam().input), GetParam().expected);
}

// A number becomes a subscript only directly after a visible character, so 2H and Na 2 stay as
// they are. A decimal point belongs to the number, as in C1.5.
INSTANTIATE_TEST_SUITE_P(Cases, FormulaTest,
                         testing::Values(Conversion{"H2O", "H\\l+2\\l-O"}, Conversion{"Si O2", "Si O\\l+2\\l-"},
                                         Conversion{"2H", "2H"}, Conversion{"Na 2", "Na 2"},
                                         Conversion{"C1.5H3", "C\\l+1.5\\l-H\\l+3\\l-"},
                                         Conversion{"(OH)2", "(OH)\\l+2\\l-"}));

TEST(FormattedTextTest, DigitRunsGoIntoSuperscriptMarkup)
{
    CString out;
    // Only digits are raised; the plus sign of the charge stays on the line.
    EXPECT_STREQ(WrapDigitsInHighMarkup(out, "Fe2+"), "Fe\\h+2\\h-+");
    EXPECT_STREQ(WrapDigitsInHighMarkup(out, "a12b3"), "a\\h+12\\h-b\\h+3\\h-");
    EXPECT_STREQ(WrapDigitsInHighMarkup(out, "none"), "none");
}

TEST(FormattedTextTest, OutputsGrowWithTheText)
{
    std::string typed, expected;
    // 60,000 characters go in and 90,000 come out, so an output buffer of fixed or input size
    // would not do.
    for (int i = 0; i < 30000; ++i) {
        typed += "\\a";
        expected += "\\Ga";
    }
    CString out;
    EXPECT_EQ(std::string(GreekEscapes(out, typed.c_str())), expected);
}

class RichTextTest : public testing::TestWithParam<Conversion> {};

TEST_P(RichTextTest, MarkupBecomesAnOpenRichTextGroup)
{
    CString out;
    // The outer brace is left open on purpose, for empty input too, so that a caller can add more
    // text and close the group itself.
    EXPECT_STREQ(EscapesToRtf(out, GetParam().input), GetParam().expected);
}

// Capital letters such as \B format one character, while \b+ lasts until \b-. After \b or \g, a
// character that is neither plus nor minus is swallowed and ends the style. Tab stops are gathered
// at the front in units of 100, so \t{5} gives \tx500 there and \tab in its place, even if the
// closing brace is missing. Unknown escapes keep their backslash, doubled for rich text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    testing::Values(Conversion{"", "{"}, Conversion{"\\b+x\\b-", "{{\\b x}"}, Conversion{"\\i+a\\i-", "{{\\i a}"},
                    Conversion{"\\k+x\\k-", "{{\\b\\i x}"}, Conversion{"\\Bx\\Iy\\Kz", "{{\\b x}{\\i y}{\\b\\i z}"},
                    Conversion{"\\Ga\\GC\\G1", "{{\\f4 a}{\\f4 X}{\\f4 .}"}, Conversion{"\\g+aC1\\g-a", "{{\\f4 aX.}a"},
                    Conversion{"\\H2\\L3", "{{\\super 2}{\\sub 3}"},
                    Conversion{"\\h+2\\h-\\l+3\\l-", "{{\\super 2}{\\sub 3}"}, Conversion{"\\bxy", "{}y"},
                    Conversion{"\\g+a\\gxa", "{{\\f4 a}a"}, Conversion{"a\\\\b", "{a\\\\b"},
                    Conversion{"\\q", "{\\\\q"}, Conversion{"ab\ncd", "{ab\\line \ncd"},
                    Conversion{"\\t{5}a\\t{12}b", "{\\tx500\\tx1200\n\\tab a\\tab b"},
                    Conversion{"\\t{7a", "{\\tx700\n\\tab a"}));

TEST(RichTextTest, TakesAtMostTwentyTabStops)
{
    std::string markup;
    for (int i = 1; i <= 21; ++i)
        markup += "\\t{" + std::to_string(i) + "}";
    CString out;
    EscapesToRtf(out, markup.c_str());
    // The line break right after \tx2000 shows that the 20th stop is the last in the list. The
    // 21st tab is still written to the text, only without a stop of its own.
    EXPECT_NE(out.Find("\\tx2000\n"), -1);
    EXPECT_EQ(out.Find("\\tx2100"), -1);
    EXPECT_EQ(out.Replace("\\tab ", ""), 21);
}

TEST(LogFontTest, FlagsBecomeFontFields)
{
    LOGFONTA font;
    // A leftover angle shows that SetupLogFont resets fields it has no argument for.
    font.lfEscapement = 450;
    // 0x1F sets all the flags checked below. The symbol flag overrides the face, so Arial becomes
    // Symbol.
    SetupLogFont(font, "Arial", -17, 0x1F);
    EXPECT_EQ(font.lfHeight, -17);
    EXPECT_EQ(font.lfEscapement, 0);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfStrikeOut, 1);
    EXPECT_EQ(font.lfCharSet, SYMBOL_CHARSET);
    EXPECT_STREQ(font.lfFaceName, "Symbol");

    const std::string longFace(40, 'x');
    SetupLogFont(font, longFace.c_str(), 12, FontFlagItalic);
    EXPECT_EQ(font.lfWeight, 0);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    // The face name field has 32 characters including the final zero, so 31 of the 40 remain.
    EXPECT_EQ(std::string(font.lfFaceName), longFace.substr(0, 31));
}

// The recording context measures a cell of height H as ascent round(0.8 H) and characters
// round(0.6 H) wide, so with h = 20: ascent 16, width 12; small height 15 (width 9); superscript
// offset -4, subscript offset 8.
class EscapedDrawingTest : public testing::Test {
protected:
    // Draws at (100, 50) with cell height 20. Drawing and measuring use separate contexts, so the
    // tests can see that both are left as they were found.
    int Draw(const char* markup, int escapement = 0, BOOL measureOnly = FALSE, int flags = 0)
    {
        return DrawEscapedText(&dc, &measure, 100, 50, markup, "Arial", 20, flags, escapement, measureOnly, &bounds);
    }
    std::vector<DCCall> Texts() const { return dc.CallsNamed("TextOut"); }

    CRecordingDC dc;
    CRecordingDC measure;
    CRect bounds;
};

TEST_F(EscapedDrawingTest, RunsAreDrawnInTheirOwnFontsAlongTheLine)
{
    EXPECT_EQ(Draw("Fe\\h+2\\h-\\l+3\\l-x"), 1);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    const struct {
        const char* text;
        LONG x, y, height;
    } expected[] = {{"Fe", 100, 50, 20}, {"2", 124, 46, 15}, {"3", 133, 58, 15}, {"x", 142, 50, 20}};
    // Each run starts where the one before ended: Fe is 2 * 12 wide, so the 2 starts at 124, and
    // the small characters add 9 each. The superscript is at 50 - 4 and the subscript at 50 + 8.
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].args, (std::vector<LONG>{expected[i].x, expected[i].y}));
        EXPECT_EQ(texts[i].state.logFont.lfHeight, expected[i].height);
        EXPECT_STREQ(texts[i].state.logFont.lfFaceName, "Arial");
        EXPECT_EQ(texts[i].state.bkMode, TRANSPARENT);
    }
    // The rectangle has the height of the line alone. It is not enlarged by the superscript, which
    // starts at 46, or by the subscript, which ends at 58 + 15 = 73.
    EXPECT_EQ(bounds, CRect(100, 50, 154, 70));
    // Background mode and font must be back at their defaults after drawing.
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentFont(), StockGdiObject(SYSTEM_FONT));
    EXPECT_EQ(measure.GetCurrentFont(), StockGdiObject(SYSTEM_FONT));
}

TEST_F(EscapedDrawingTest, StylesAddToTheGivenFlags)
{
    // The letters a to e are drawn as one run each: plain, bold, bold italic, then bold italic for
    // one character by \K and again by \k+. The underline passed in the flags stays on in every
    // run.
    Draw("a\\b+b\\i+c\\b-\\i-\\Kd\\k+e", 0, FALSE, FontFlagUnderline);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 5u);
    const struct {
        LONG weight;
        BYTE italic;
    } expected[] = {{0, 0}, {700, 0}, {700, 1}, {700, 1}, {700, 1}};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, std::string(1, char('a' + i)));
        EXPECT_EQ(texts[i].state.logFont.lfWeight, expected[i].weight);
        EXPECT_EQ(texts[i].state.logFont.lfItalic, expected[i].italic);
        EXPECT_EQ(texts[i].state.logFont.lfUnderline, 1);
    }
}

TEST_F(EscapedDrawingTest, GreekLettersAreDrawnInTheSymbolFont)
{
    CString typed, keyed;
    GreekEscapes(typed, "$-alpha");
    GreekEscapes(keyed, "\\a");
    // The long and the short way of typing alpha must lead to the same drawn letter.
    for (const CString& markup : {typed, keyed}) {
        dc.ClearCalls();
        Draw(markup);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "a");
        EXPECT_EQ(texts[0].state.logFont.lfCharSet, SYMBOL_CHARSET);
        EXPECT_STREQ(texts[0].state.logFont.lfFaceName, "Symbol");
    }
    dc.ClearCalls();
    // Within \g+ the capital C is replaced by X and the 1 by a full stop, as in the rich text
    // output; after \g- the C is an ordinary letter again.
    Draw("\\g+C1\\g-C");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "X.");
    EXPECT_EQ(texts[0].state.logFont.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(texts[1].text, "C");
    EXPECT_EQ(texts[1].state.logFont.lfCharSet, ANSI_CHARSET);
}

TEST_F(EscapedDrawingTest, OddEscapesTabsAndBackslashes)
{
    // \bx swallows the x and leaves the style plain, so b follows directly at 100 + 12. The
    // unknown \q loses its backslash when drawn, and a doubled backslash gives one.
    Draw("a\\bxb\\qc\\\\d\\t{10}e");
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "a");
    EXPECT_EQ(texts[1].text, "b");
    EXPECT_EQ(texts[1].state.logFont.lfWeight, 0);
    EXPECT_EQ(texts[1].args[0], 112);
    EXPECT_EQ(texts[2].text, "qc\\d");
    EXPECT_EQ(texts[3].text, "e");
    // The tab leads to 100 + 10 * 12 = 220, past the end of the text before it at 172.
    EXPECT_EQ(texts[3].args, (std::vector<LONG>{220, 50}));
}

TEST_F(EscapedDrawingTest, EmptyMarkupDrawsNothingAndHasTheLineHeight)
{
    Draw("");
    // The rectangle has no width but keeps the line height, so empty text still takes up a line.
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(bounds, CRect(100, 50, 100, 70));
}

TEST_F(EscapedDrawingTest, MeasureOnlyDrawsNothingButMeasures)
{
    Draw("abc", 0, TRUE);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(bounds, CRect(100, 50, 136, 70));
}

TEST_F(EscapedDrawingTest, TurnedTextRunsUpwards)
{
    // The angle is in tenths of a degree, counter-clockwise. At 900 the text advances towards
    // smaller y, 12 for each letter, and the subscript offset of 8 moves c to the right instead of
    // down.
    Draw("a\\Bb\\l+c", 900);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].args, (std::vector<LONG>{100, 50}));
    EXPECT_EQ(texts[1].args, (std::vector<LONG>{100, 38}));
    EXPECT_EQ(texts[2].args, (std::vector<LONG>{108, 26}));
    for (const DCCall& t : texts)
        EXPECT_EQ(t.state.logFont.lfEscapement, 900);
    // The top is 26 - 9 = 17, the end of the small c, and the line height of 20 now lies along x.
    EXPECT_EQ(bounds, CRect(100, 17, 120, 50));
}

TEST(RotatedRectTest, HoldsTheTurnedCorners)
{
    // The rectangle turns about its top left corner and the result encloses the turned corners. At
    // 450 the corner (10, 0) moves to about (7, -7), (0, 20) to (14, 14) and (10, 20) to (21, 7),
    // which gives the last case.
    const struct {
        int escapement;
        CRect expected;
    } cases[] = {{0, CRect(0, 0, 10, 20)},
                 {900, CRect(0, -10, 20, 0)},
                 {1800, CRect(-10, -20, 0, 0)},
                 {2700, CRect(-20, 0, 0, 10)},
                 {450, CRect(0, -7, 21, 14)}};
    for (const auto& c : cases) {
        CRect r(0, 0, 10, 20);
        GetRotatedTextRect(r, c.escapement);
        EXPECT_EQ(r, c.expected) << c.escapement;
    }
}

// Tells whether some pixel in the area is not white; right and bottom are exclusive, as in a
// CRect.
bool IsInked(const CCairoDC& dc, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (dc.PixelAt(x, y) != RGB(255, 255, 255))
                return true;
    return false;
}

TEST(EscapedCairoTest, InkStaysWithinTheReturnedRectangle)
{
    CCairoDC dc(240, 240);
    CRect upright;
    // One context serves for both drawing and measuring here. The width depends on the installed
    // fonts, so only a lower limit is checked, while the height is exactly the 30 asked for.
    DrawEscapedText(&dc, &dc, 20, 20, "H\\l+2\\l-O \\Ga", "Arial", 30, 0, 0, FALSE, &upright);
    EXPECT_GT(upright.Width(), 40);
    EXPECT_EQ(upright.Height(), 30);
    EXPECT_TRUE(IsInked(dc, upright.left, upright.top, upright.right, upright.bottom));
    // A few pixels of tolerance allow for glyphs that reach slightly past their advance width.
    EXPECT_FALSE(IsInked(dc, upright.right + 4, 0, 240, 120));

    CRect turned;
    DrawEscapedText(&dc, &dc, 40, 230, "Si O\\l+2\\l-", "Arial", 24, 0, 900, FALSE, &turned);
    // Text turned by 90 degrees grows upwards from its starting point, so the start is the bottom
    // edge and the width equals the font height.
    EXPECT_EQ(turned.bottom, 230);
    EXPECT_EQ(turned.Width(), 24);
    EXPECT_TRUE(IsInked(dc, turned.left, turned.top, turned.right, turned.bottom));
    EXPECT_FALSE(IsInked(dc, 0, turned.top, turned.left - 2, 240));
}

}  // namespace

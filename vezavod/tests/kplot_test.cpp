// The kplot dialogue file: its tokens, the reader's title, cell, symbol and sites, and the block
// the writer makes of a structure.
#include "vezavod/convert.h"
#include "vezavod/kplot.h"
#include "vezavod/operatortext.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "vezavodfixture.h"
#include "platform/core/tests/testdata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace convertfiles;
using namespace vezavodtest;

namespace {

// Copies the tokens into standard strings, which gtest can compare with a braced list and print.
// Each call also checks that the returned count agrees with the array, so the null and blank lines
// below test that too.
std::vector<std::string> Tokens(const char* line)
{
    CStringArray tokens;
    const int count = SplitKplotTokens(line, tokens);
    EXPECT_EQ(count, int(tokens.GetSize()));
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < tokens.GetSize(); ++i)
        out.emplace_back(tokens[i].GetString());
    return out;
}

TEST(KplotTokens, QuotesAndBracketsAfterTheFirstToken)
{
    using V = std::vector<std::string>;
    // Blanks inside quotes or brackets belong to the token, so "(   3)" gives "   3" and 'sn  '
    // keeps its two trailing blanks; outside them a run of blanks only separates.
    EXPECT_EQ(Tokens(" ATOM (   3) 'sn  '     '1   '      0.5  .25"),
              (V{"ATOM", "   3", "sn  ", "1   ", "0.5", ".25"}));
    EXPECT_EQ(Tokens("T 'My title' x"), (V{"T", "My title", "x"}));
    // The first token is taken as it stands, quotes included. Quotes and brackets delimit from the
    // second token on.
    EXPECT_EQ(Tokens("'T' (a b)"), (V{"'T'", "a b"}));
    EXPECT_EQ(Tokens("HMS 'P 21/c"), (V{"HMS", "P 21/c"}));  // never closed: to the line's end
    EXPECT_EQ(Tokens("ATOM (  3"), (V{"ATOM", "  3"}));
    // An empty pair of quotes still counts as a token, unlike a blank line, which gives none.
    EXPECT_EQ(Tokens("A ''"), (V{"A", ""}));
    EXPECT_EQ(Tokens(""), V{});
    EXPECT_EQ(Tokens("   \t "), V{});
    EXPECT_EQ(Tokens(nullptr), V{});
}

TEST(Kplot, ReadsTitleCellSymbolAndSitesAfterTheReferencePoints)
{
    CVezavoder v(FormatKPlot, FormatContainer, "", "");
    ASSERT_EQ(ReadText(v, ReadFile(TestData("dialogue.kpl").string()), &CVezavoder::ReadKplot), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "Tin chloride");
    const float cell[6] = {7.23f, 8.06f, 9.34f, 90, 104.5f, 90};
    // Compared bit for bit without a tolerance: the reader must arrive at the very floats the
    // compiler makes of these literals.
    EXPECT_EQ(std::memcmp(v.m_cell, cell, sizeof cell), 0);
    EXPECT_EQ(std::string(v.m_strHmSymbol), "P 4- 21 M");
    // Atom 2 is a reference point even when it names an element.
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    const tagPARM& tin = v.m_aParms[0];
    EXPECT_EQ(tin.element, 50);
    // The quoted name and number are joined with their blanks and cut to seven characters.
    EXPECT_STREQ(tin.label, "sn  1  ");
    EXPECT_EQ(tin.x, 0.5f);
    EXPECT_EQ(tin.y, 0.0f);
    EXPECT_EQ(tin.z, 0.5f);
    EXPECT_EQ(tin.charge, 0.0f);
    EXPECT_EQ(tin.occupancy, 1.0f);
    // A name that matches no element does not drop the site; it is kept with element 0.
    EXPECT_EQ(v.m_aParms[1].element, 0);
    EXPECT_STREQ(v.m_aParms[1].label, "Xqlabel");
    EXPECT_EQ(v.m_aParms[1].y, 0.2f);
}

TEST(Kplot, LineRules)
{
    CVezavoder v(FormatKPlot, FormatContainer, "", "");
    // Keywords match in either case, and an unquoted title ends at its first blank, so "T My
    // title" gives "My". Z needs six numbers and ATOM three coordinates: fewer give -22, as does
    // an atom number below 1. Numbers 1 and 2 are reference points, so the row with atoms 1 and 3
    // leaves one site, and its bare ATOM is passed over. Empty text reads as 1 here, although
    // ImportFile refuses a blank file as no structure.
    const struct {
        const char* text;
        int result;
        const char* title;
        const char* symbol;
        int atoms;
    } cases[] = {
        {"T My title\n", 1, "My", "", 0},
        {"t 'open title\nhms 'P 21/c'\n", 1, "open title", "P 21/c", 0},
        {"HMS 'p -1'\n", 1, "", "P 1-", 0},
        {"HMS 'P 21/c -x'\n", 1, "", "P 21/c -x", 0},
        {"HMS '  P -4 21 m  '\r\n", 1, "", "P 4- 21 M", 0},
        {"Z 1 2 3 90 90\n", -22, "", "", 0},
        {"z 1 2 3 90 90 90\n", 1, "", "", 0},
        {"ATOM (3) 'C' '1' 0 0\n", -22, "", "", 0},
        {"ATOM (0) 'C' '1' 0 0 0\n", -22, "", "", 0},
        {"ATOM (-5) 'C' '1' 0 0 0\n", -22, "", "", 0},
        {"ATOM (1) 'C' '1' 0 0 0\nATOM (3) 'C' '2' 0 0 x\nATOM\nDLG / END\n", 1, "", "", 1},
        {"", 1, "", "", 0},
        // Only the first of two dialogues: another's title and atoms never join its cell.
        {"NDLG\nATOM (3) 'C' '1' 0 0 0\n DLG / END\n NDLG\n T Second\n HMS 'P 21/c'\nATOM (3) 'O' '1' 0 0 0\n", 1, "",
         "", 1},
    };
    // One object serves all the rows, so a read must leave nothing of the row before: "open title"
    // from the second row has to be gone when the third expects an empty title.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadText(v, c.text, &CVezavoder::ReadKplot), c.result) << c.text;
        // After a failed read the fields are not compared, so the empty strings and zeros in those
        // rows state no expectation.
        if (c.result != 1)
            continue;
        EXPECT_EQ(std::string(v.m_strTitle), c.title) << c.text;
        EXPECT_EQ(std::string(v.m_strHmSymbol), c.symbol) << c.text;
        EXPECT_EQ(v.m_aParms.GetSize(), c.atoms) << c.text;
    }
    // The third coordinate is present, so the line is accepted and z stays unset; with the token
    // missing altogether the same line would give -22.
    ASSERT_EQ(ReadText(v, "ATOM (3) 'C' '2' 0 0 x\n", &CVezavoder::ReadKplot), 1);
    EXPECT_EQ(v.m_aParms[0].z, Unset);  // "x" is no number
}

TEST(Kplot, WritesTheDialogueBlockAndReadsItBack)
{
    CVezavoder v(FormatContainer, FormatKPlot, "", "");
    v.m_strTitle = "Tin chloride";
    const float cell[6] = {7.23f, 8.06f, 9.34f, 90, 104.5f, 90};
    std::memcpy(v.m_cell, cell, sizeof cell);
    // The symbol line is made from this code, as m_strHmSymbol is left empty here.
    v.m_nSpaceGroupCode = 11300;  // P -4 21 m
    v.m_aParms.Add(Site(14, "Si7", 0.1f, 0.25f, -0.5f));
    v.m_aParms.Add(Site(8, "O1", 0.5f, Unset, 0.5f));  // without a position: left out
    v.m_aParms.Add(Site(255, "Q", 1, 2, 3));
    v.m_aParms.Add(Site(17, "Cl1", 0.125f, 0.5f, 0.75f));
    const std::string cellLine = " Z   7.23000   8.06000   9.34000   90.0000  104.5000   90.0000\n";
    // These two lines take atom numbers 1 and 2, which is why the sites start at 3 and why the
    // reader skips the first two.
    const std::string referenceLines =
        " ATOM (   1) 'ORGN'     '1   '      0.500000  0.500000  0.500000    0.0100    1\n"
        " ATOM (   2) 'NULL'     '1   '      0.000000  0.000000  0.000000    0.1000    1\n";
    const std::string end = " ATF  1      15    3   15    0   15    3 1000    0\n DLG / END\n";
    // Sites are renumbered as they are written and their own labels are lost: Si7 becomes 'Si  '
    // '1   '. The oxygen without a position uses up no number, so Cl1 follows as atom 5 with '3
    // ', not as atom 6. Element 255 is written as 'unk '.
    const std::string expected = " NDLG\n T 'Tin chloride'\n" + cellLine + " HMS 'P -4 21 m'\n" + referenceLines +
                                 " ATOM (   3) 'Si  '     '1   '      0.100000  0.250000 -0.500000    0.3000    1\n"
                                 " ATOM (   4) 'unk '     '2   '      1.000000  2.000000  3.000000    0.3000    1\n"
                                 " ATOM (   5) 'Cl  '     '3   '      0.125000  0.500000  0.750000    0.3000    1\n" +
                                 end;
    const std::string written = WrittenText(v, &CVezavoder::WriteKplot);
    EXPECT_EQ(written, expected);

    CVezavoder back(FormatKPlot, FormatContainer, "", "");
    ASSERT_EQ(ReadText(back, written, &CVezavoder::ReadKplot), 1);
    EXPECT_EQ(std::string(back.m_strTitle), "Tin chloride");
    EXPECT_EQ(std::memcmp(back.m_cell, cell, sizeof cell), 0);
    EXPECT_EQ(std::string(back.m_strHmSymbol), "P 4- 21 M");
    // Reading keeps just the symbol text; the code appears once this call has resolved it, and it
    // must be the one the writer started from.
    back.ResolveSpaceGroup();
    EXPECT_EQ(back.m_nSpaceGroupCode, 11300);
    ASSERT_EQ(back.m_aParms.GetSize(), 3);
    // Four characters of name and four of number make eight, cut to seven: 'Si  ' and '1   ' give
    // "Si  1  ".
    const char* const labels[] = {"Si  1  ", "unk 2  ", "Cl  3  "};
    // The round trip does not restore element 255: "unk" names no element and comes back as 0.
    const int elements[] = {14, 0, 17};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(back.m_aParms[i].label, labels[i]) << i;
        EXPECT_EQ(back.m_aParms[i].element, elements[i]) << i;
    }
    EXPECT_EQ(back.m_aParms[0].z, -0.5f);
    EXPECT_EQ(back.m_aParms[2].x, 0.125f);

    // Without a title and a code only the cell stands before the reference lines.
    v.m_strTitle.Empty();
    v.m_nSpaceGroupCode = 0;
    v.m_aParms.RemoveAll();
    EXPECT_EQ(WrittenText(v, &CVezavoder::WriteKplot), " NDLG\n" + cellLine + referenceLines + end);

    // A group no code names has no symbol: the structure is left out, not read back as P 1.
    v.m_nOperators = 2;
    // Identity and inversion, with a second centring vector besides the zero one. The code is
    // still 0 from the step above, so the writer has nothing to take a symbol from.
    ASSERT_EQ(ParseOperatorText("x, y, z", v.m_aOperators[0]), 1);
    ASSERT_EQ(ParseOperatorText("-x, -y, -z", v.m_aOperators[1]), 1);
    v.m_nCentrings = 2;
    const float centrings[2][3] = {{0, 0, 0}, {0, 0.5f, 0.5f}};
    std::memcpy(v.m_aCentrings, centrings, sizeof centrings);
    EXPECT_EQ(v.WriteKplot(), 0);
}

}  // namespace

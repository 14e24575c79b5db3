// The readers of the symmetry programs' output and the comparison of scan candidates: what each
// takes from the lines, and what it leaves when the lines do not hold it.
#include "analysis/findsymmetry/findsymmetryinfo.h"
#include "analysis/findsymmetry/symmetryoutput.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The lines of an output file.
struct Lines : CStringArray {
    // The order of the lines is kept, since the readers depend on which line comes last or follows
    // a marker. An empty list gives an array without lines.
    Lines(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            Add(line);
    }
};

TEST(SymmetryOutput, TheBasisIsReadByColumnsFromTheLineAfterTheLastMarker)
{
    float m[16];
    SetIdentityMatrix(m);
    // The nines sit behind the earlier marker, so they would show up in m if the first marker were
    // used. The second marker also shows that a leading blank and a trailing colon do not matter.
    const Lines lines(
        {"Transformed old basis", "9 9 9 9 9 9 9 9 9", "x", " Transformed old basis:", " 1 2 3 4 5 6 7 8 9", "end"});
    EXPECT_EQ(1, ReadBasisTransformation(lines, m));
    // Number n, counted from 0, lands at m[n + n / 3], because each group of three skips the
    // fourth element: the 5 is n = 4 and goes to m[5]. The skipped elements and the last four keep
    // their identity values.
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], m[i]) << i;

    // Numbers that cannot be read leave their elements; a marker on the last line leaves all.
    SetIdentityMatrix(m);
    // The x stands where m[2] would be read, so that element keeps its 0. The line ends before the
    // fifth number, so m[5] keeps its 1.
    EXPECT_EQ(1, ReadBasisTransformation(Lines({"Transformed old basis", "2 0.5 x 7"}), m));
    EXPECT_EQ(2.0f, m[0]);
    EXPECT_EQ(0.5f, m[1]);
    EXPECT_EQ(0.0f, m[2]);
    EXPECT_EQ(1.0f, m[5]);
    SetIdentityMatrix(m);
    // The numbers before the marker do not count. Neither this call nor the next is followed by a
    // reset, so the comparison with the identity below covers both.
    EXPECT_EQ(0, ReadBasisTransformation(Lines({"1 2 3", "Transformed old basis"}), m));
    EXPECT_EQ(0, ReadBasisTransformation(Lines({}), m));
    float identity[16];
    SetIdentityMatrix(identity);
    EXPECT_TRUE(std::equal(m, m + 16, identity));
}

TEST(SymmetryOutput, TheLastAssignmentLineDecidesTheSpaceGroupFound)
{
    struct Case {
        std::vector<const char*> lines;
        int result;
        const char* found;
    };
    // A result of 1 needs a number above 0 and a symbol on the last assignment line. The third
    // case ends with RG 0: the result is -5, yet the text still names the group of the line
    // before, so a caller has to look at the result and not only at the text. With -5 an
    // assignment line was seen but could not be used; -6 means there was none.
    const Case cases[] = {
        {{"head", "RG 14 ( HMS: P21/c )", "tail"}, 1, "P21/c (no. 14)"},
        {{"  RG 2 ( HMS: P-1 )", "RG 225 (HMS: Fm-3m )"}, 1, "Fm-3m (no. 225)"},
        {{"RG 225 ( HMS: Fm-3m )", "RG 0 ( HMS: P1 )"}, -5, "Fm-3m (no. 225)"},
        {{"RG 14 no symbol"}, -5, ""},
        {{"RG x"}, -5, ""},
        {{"RGS,", "RTF"}, -5, ""},
        {{"head", "no assignment", "tail"}, -6, ""},
        {{}, -6, ""},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        for (const char* line : c.lines)
            lines.Add(line);
        // A fresh string for each case, so that an empty expected text shows that nothing was
        // written.
        CString found;
        SCOPED_TRACE(c.found);
        EXPECT_EQ(c.result, ReadAssignedSpaceGroup(lines, found));
        EXPECT_EQ(CString(c.found), found);
    }
}

TEST(SymmetryOutput, TheCellTransformationFillsItsRowsAndAShortFileChangesNothing)
{
    // Sevens, because the third shift in the file is 0 and could not be told from an array that
    // starts with zeros.
    float shift[3] = {7, 7, 7};
    float elements[9] = {};
    float m[16] = {};
    EXPECT_EQ(1,
              ReadCellTransformation(Lines({"OTM", "  TZUR 0.25 0.5 0", " TZ 1 2 3 4 5 6 7 8 9"}), shift, elements, m));
    EXPECT_EQ(0.25f, shift[0]);
    EXPECT_EQ(0.5f, shift[1]);
    EXPECT_EQ(0.0f, shift[2]);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(float(i + 1), elements[i]);
    // The elements keep the order of the line, while the matrix holds them transposed: number n,
    // counted from 0, goes to m[4 * (n % 3) + n / 3]. The 6 is n = 5 and lands at m[9]. Since m
    // started with zeros, the 1 at its end is set by the reader.
    const float expected[16] = {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], m[i]) << i;

    // One file lacks the TZ line, one has a shift of two numbers and one a TZ line of three. The
    // outputs still hold the first reading, so shift[0] would turn from 0.25 to 1 if the shift
    // were stored before the rest had been read.
    for (const Lines& lines : {Lines{"OTM", "TZUR 1 1 1"}, Lines{"OTM", "TZUR 1 1", "TZ 1 2 3 4 5 6 7 8 9"},
                               Lines{"OTM", "TZUR 1 1 1", "TZ 1 2 3"}}) {
        EXPECT_EQ(-3, ReadCellTransformation(lines, shift, elements, m));
        EXPECT_EQ(0.25f, shift[0]);
        EXPECT_EQ(9.0f, elements[8]);
        EXPECT_EQ(4.0f, m[1]);
    }
}

TEST(SymmetryOutput, TheTransformedStructureTakesCellSymbolAndSitesFromTheThirdAtomOn)
{
    // The lines name an atom's type by its place in this list, counted from 1: 'A1' is element 11
    // and 'A2' element 17.
    CArray<CAtomType> types;
    types.Add(CAtomType(11, 1.0f));
    types.Add(CAtomType(17, -1.0f));
    CString symbol = "old";
    float cell[6] = {};
    CArray<CParm> sites;
    // Atoms 1 and 2 give no site. Of the two lines numbered 3, only the one with three readable
    // coordinates does. The closing Z line has too few numbers for a cell and must leave the first
    // one standing.
    const Lines lines({" Z 5.64 5.64 5.64 90 90 90", " HMS  ' p -3 m 1 '  end'", "ATOM (1) 'A1' 'x' 0 0 0",
                       "ATOM (2) 'A2' 'y' 0 0 0", "  ATOM (3) 'A2' 'long_label' 0.5 0.25 z",
                       "ATOM (3) 'A2' '12345678' 0.5 0.25 0.125", "ATOM (4) 'A1' 'a' 0.1 0.2 0.3", "Z 1 2 3"});
    ASSERT_EQ(1, ReadTransformedStructure(lines, types, symbol, cell, sites));
    // The symbol runs from the first quote to the last one, so the inner quote stays in it. It is
    // then trimmed, put in capitals and its bar moved, as NormaliseTransformedSymbol does.
    EXPECT_EQ(CString("P 3- M 1 '  END"), symbol);
    EXPECT_EQ(5.64f, cell[0]);
    EXPECT_EQ(90.0f, cell[5]);
    ASSERT_EQ(2, sites.GetSize());
    EXPECT_EQ(17, sites[0].element);
    EXPECT_EQ(-1.0f, sites[0].charge);
    // The label is the element symbol followed by the label of the line, cut to seven characters:
    // Cl and 12345678 give Cl12345.
    EXPECT_STREQ("Cl12345", sites[0].label);
    EXPECT_EQ(0.125f, sites[0].xyz[2]);
    EXPECT_EQ(1.0f, sites[0].occupancy);
    EXPECT_EQ(-1, sites[0].previousIndex);
    EXPECT_STREQ("Naa", sites[1].label);
    EXPECT_EQ(0.3f, sites[1].xyz[2]);

    // A type the structure lacks spoils the whole reading.
    EXPECT_EQ(-3, ReadTransformedStructure(Lines({"Z 1 1 1 90 90 90", "ATOM (3) 'A3' '1' 0 0 0"}), types, symbol, cell,
                                           sites));
    // All three outputs are cleared, the cell too, although its own line could be read.
    EXPECT_TRUE(symbol.IsEmpty());
    EXPECT_EQ(-999.0f, cell[0]);
    EXPECT_EQ(0, sites.GetSize());
    EXPECT_EQ(-3, ReadTransformedStructure(Lines({"ATOM (3) 'B0' '1' 0 0 0"}), types, symbol, cell, sites));
    // Nothing to read is no error: an empty result.
    EXPECT_EQ(1, ReadTransformedStructure(Lines({"nothing"}), types, symbol, cell, sites));
    // The result is 1 even so; only the -999 in the cell tells the caller that no cell was found.
    EXPECT_EQ(-999.0f, cell[0]);
}

TEST(SymmetryOutput, TheSymbolsBarMovesBehindItsDigit)
{
    // The bar changes places with the character behind it, so -1 becomes 1-. A bar with nothing
    // behind it stays, and the letters become capitals in any case.
    const std::pair<const char*, const char*> cases[] = {{"p -1", "P 1-"}, {"Fm-3m", "FM3-M"}, {"P 21/c", "P 21/C"},
                                                         {"P -", "P -"},   {"R-", "R-"},       {"", ""}};
    for (const auto& [given, expected] : cases) {
        CString symbol = given;
        NormaliseTransformedSymbol(symbol);
        EXPECT_EQ(CString(expected), symbol) << given;
    }
}

TEST(SymmetryOutput, TheElementListsShowTheBlockAfterTheLastToleranceLine)
{
    // Lines between the last tolerance line and the first element, such as "other", are skipped.
    // Once the block has begun, a foreign line closes it, so the Z 3 behind "end" is not listed.
    const Lines lines({"Tolg: 1 Tols: 1 Tolt: 1", "A: 6 R: 555 P: 0 0 0 G: 0 0 0 (0)", "Z 9 0 0 0 (0)",
                       "Tolg: 0.1 Tols: 0.5 Tolt: 0.3", "other", "  A: 1 R: 555 P: 0 0 0 G: 0 0 0 (0)",
                       "A: 4 R: 556 P: 0.1 0.2 0.3 G: 0 0 1 (0.0012)", "A: -1 R: 555 P: 0 0 0 G: 0 0 0 (0)",
                       "A: -2 R: 655 P: 0 0 0 G: 1 0 0 (0)", "A: -6 R: 455 P: 0 0 0 G: 1 0 0 (0)",
                       "A: 0 R: 555 P: 0 0 0 G: 0 0 0 (0)", " Z 1 0.5 0.5 0.5 (0.001)", "T 2 0.5 0.5 0 (0)", "end",
                       "Z 3 0 0 0 (0)"});
    std::vector<SymmetryElementRow> elements;
    std::vector<CentreRow> centres;
    ReadSymmetryElements(lines, elements, centres);
    ASSERT_EQ(6u, elements.size());
    // The sign of the A number chooses the kind: 4 is a rotation axis, -6 an inversion axis, and
    // -1 and -2 have names of their own. A 0 still makes a row, with an empty type.
    const char* types[] = {"Identity", "4-fold rot. axis", "Center of sym.", "Mirror plane", "6-fold inv. axis", ""};
    for (size_t i = 0; i < elements.size(); ++i)
        EXPECT_EQ(CString(types[i]), elements[i].type) << i;
    // Each digit after R: is a component with 5 added: 556 gives 0,0,1 and 455 gives -1,0,0.
    EXPECT_EQ(CString("0,0,1"), elements[1].direction);
    EXPECT_EQ(CString("1,0,0"), elements[3].direction);
    EXPECT_EQ(CString("-1,0,0"), elements[4].direction);
    EXPECT_EQ(CString("0.100 0.200 0.300"), elements[1].point);
    EXPECT_EQ(CString("0.000 0.000 1.000"), elements[1].hub);
    EXPECT_EQ(CString("0.00120"), elements[1].deviation);
    ASSERT_EQ(2u, centres.size());
    // A Z line is shown with the letter C, while a T line keeps its own.
    EXPECT_EQ(CString("C 1"), centres[0].type);
    EXPECT_EQ(CString("0.500 0.500 0.500"), centres[0].point);
    EXPECT_EQ(CString("0.00100"), centres[0].deviation);
    EXPECT_EQ(CString("T 2"), centres[1].type);

    // Without a tolerance line the block starts at the first element line; without one, nothing.
    ReadSymmetryElements(Lines({"x", "A: 2 R: 565 P: 0 0 0 G: 0 1 0 (0)"}), elements, centres);
    // The vectors are filled anew by each call: the six rows of the first reading are gone.
    ASSERT_EQ(1u, elements.size());
    EXPECT_EQ(CString("2-fold rot. axis"), elements[0].type);
    EXPECT_EQ(CString("0,1,0"), elements[0].direction);
    ReadSymmetryElements(Lines({"Tolg: Tols: Tolt:", "nothing found"}), elements, centres);
    EXPECT_TRUE(elements.empty());
    EXPECT_TRUE(centres.empty());
}

TEST(SymmetryOutput, ACandidateKeepsTheReferenceAndTheElementLinesUnchanged)
{
    CString reference;
    CStringArray elementLines;
    // Unlike in ReadSymmetryElements, an indented element line is not taken, and a foreign line
    // such as Zx does not end the block: the A: 4 behind it still counts.
    ReadCandidateLines(Lines({"A: 9", "Tolg: 1 Tols: 1 Tolt: 1 Ref:  NaCl cubic  ", "x", "A: 1 R: 555", "  A: 2",
                              "Z 1 0 0 0", "T 1", "Zx", "A: 4 R: 556"}),
                       reference, elementLines);
    EXPECT_EQ(CString("NaCl cubic"), reference);
    ASSERT_EQ(4, elementLines.GetSize());
    EXPECT_EQ(CString("A: 1 R: 555"), elementLines[0]);
    EXPECT_EQ(CString("Z 1 0 0 0"), elementLines[1]);
    EXPECT_EQ(CString("T 1"), elementLines[2]);
    EXPECT_EQ(CString("A: 4 R: 556"), elementLines[3]);

    reference = "kept";
    ReadCandidateLines(Lines({"Ref: first line", "A: 1"}), reference, elementLines);
    EXPECT_EQ(CString("kept"), reference);  // "Ref:" must follow the line's first character
    ReadCandidateLines(Lines({" Ref: first", "no elements"}), reference, elementLines);
    EXPECT_EQ(CString("first"), reference);
    // The four lines of the first reading are dropped even when the new lines hold no element.
    EXPECT_EQ(0, elementLines.GetSize());
}

TEST(SymmetryCandidates, AreTheSameUnlessLinesNumbersSymbolsOrSetScoresDiffer)
{
    struct Side {
        std::vector<const char*> lines;
        int number;
        const char* symbol;
        float score;
    };
    struct Case {
        Side a, b;
        int same;
    };
    // The order of the lines and the case of the symbol do not matter. A number of 0, an empty
    // symbol or a score of -999 counts as not set and is not compared, so 0 and 15 can be the
    // same. Scores may differ a little: 1.25 and 1.3 pass, 1.2 and 1.4 do not.
    const Case cases[] = {
        {{{"A: 1", "A: 2"}, 14, "P 21/c", -999}, {{"A: 2", "A: 1"}, 14, "p 21/C", -999}, 1},
        {{{"A: 1"}, 14, "P 21/c", -999}, {{"A: 1", "A: 2"}, 14, "P 21/c", -999}, 0},
        {{{"A: 1", "A: 3"}, 0, "", -999}, {{"A: 1", "A: 2"}, 0, "", -999}, 0},
        {{{"A: 1"}, 14, "", -999}, {{"A: 1"}, 15, "", -999}, 0},
        {{{"A: 1"}, 0, "", -999}, {{"A: 1"}, 15, "C 2/c", -999}, 1},
        {{{"A: 1"}, 0, "P 1", -999}, {{"A: 1"}, 0, "P -1", -999}, 0},
        {{{"A: 1"}, 0, "", 1.25f}, {{"A: 1"}, 0, "", 1.3f}, 1},
        {{{"A: 1"}, 0, "", 1.2f}, {{"A: 1"}, 0, "", 1.4f}, 0},
        {{{"A: 1"}, 0, "", 1.2f}, {{"A: 1"}, 0, "", -999}, 1},
        {{{}, 0, "", -999}, {{}, 0, "", -999}, 1},
    };
    for (const Case& c : cases) {
        CFindSymmetryInfo a, b;
        for (auto [side, info] : {std::pair{&c.a, &a}, std::pair{&c.b, &b}}) {
            for (const char* line : side->lines)
                info->m_elementLines.Add(line);
            info->m_number = side->number;
            info->m_symbol = side->symbol;
            info->m_score = side->score;
        }
        // Asked from both sides, because the answer must not depend on which candidate has the
        // unset values. The message gives the index of the case.
        EXPECT_EQ(c.same, a.IsSameResult(b)) << &c - cases;
        EXPECT_EQ(c.same, b.IsSameResult(a)) << &c - cases;
    }
}

}  // namespace

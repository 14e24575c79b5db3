/*
 * Checks FDAT entries, a text of fixed columns, and the journal file with the extension JNL that
 * stands beside it. The reader and writer tests call ReadFdat and WriteFdat on objects filled by
 * hand or inspect a converted fixture; the round trips go through both. Symmetry is compared as a
 * set of operations, because an entry may come back under another code for the same crystal. The
 * export tests treat the two files as a pair that is replaced together or not at all.
 */
#include "vezavod/convert.h"
#include "vezavod/fdat.h"
#include "vezavod/symmetryoperations.h"
#include "vezavod/vezavoder.h"

#include "orvix/orvix_record.h"

#include "convertfiles.h"
#include "conversionrun.h"
#include "vezavodfixture.h"

#include "platform/core/tests/filesizelimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

using namespace convertfiles;
using namespace conversionrun;
using namespace vezavodtest;

namespace {

// Without this option copy_file fails when the target is already there.
constexpr auto Overwrite = std::filesystem::copy_options::overwrite_existing;

// The text the writer must produce to the letter. In the head, 6 is the number of lines including
// the head itself. Then come the text lengths 4, 10, 0 and 5, which cut the third line into 0523,
// "Ten chars!", nothing and "fifth", followed by 4 operators, 2 radii and 3 atoms. The digit 1 in
// column 57 announces the cell line, and the last two digits, 98, are the year 1998.
const char* const EntryOfCaffeine =
    "#ABCDEF  23030512        6  4 10  0  5  4  2  3  0  0  0102100000000000000000098\n"
    "123456 54000 70000 90000104500 9000044433312 0 3 010 0145  0 15    C2/c  840\n"
    "0523Ten chars!fifth\n"
    "211 0121 0112 0011 0121 0110 6211 6121 6112 0011 6121 6110 6\n"
    "C  77O  73\n"
    "C1     12345 -25000  50000 O12        0 100000     -1 N3     33333  66667  99999\n";

// Only the last dot of the file name starts an extension: the one in data.dir belongs to the
// folder, and a.b.dat loses no more than .dat.
TEST(FdatJournal, NamedInTheFileNamePart)
{
    EXPECT_EQ(std::string(FdatJournalPath("data.dir/out")), "data.dir/out.JNL");
    EXPECT_EQ(std::string(FdatJournalPath("data.dir/out.fdat")), "data.dir/out.JNL");
    EXPECT_EQ(std::string(FdatJournalPath("a.b.dat")), "a.b.JNL");
}

TEST(FdatReader, ReadsRecordsColumnByColumnAndTheJournalBlock)
{
    TempFolder temp;
    std::filesystem::copy_file(Fixture("entries.fdat"), "entries.fdat", Overwrite);
    // The journal has to lie beside the entries under the same name, for the name, formula,
    // authors and journal data checked below come from its block.
    std::filesystem::copy_file(Fixture("entries.JNL"), "entries.JNL", Overwrite);
    ASSERT_EQ(Convert(FormatFdat, FormatContainer, "entries.fdat", "a.vsf"), 2);
    auto structures = Structures("a.vsf");
    ASSERT_EQ(structures.size(), 2u);
    CVezavoder& v = *structures[0];
    EXPECT_EQ(v.m_nDatabase, 3);
    EXPECT_STREQ(v.m_szRefCode, "ABCDEF");
    EXPECT_TRUE(v.m_dateRecorded == (VezavodDate{2003, 5, 12}));
    EXPECT_STREQ(v.m_szYear, "1998");
    // The same twelve values are given to the writer further down; an uncertainty that is not
    // known is Unset, not 0.
    const float cell[12] = {12.3456f, 5.4f, 7.0f, 90, 104.5f, 90, 0.0012f, Unset, 0.0003f, Unset, 0.01f, Unset};
    for (int k = 0; k < 12; ++k)
        EXPECT_FLOAT_EQ(v.m_cell[k], cell[k]) << k;
    EXPECT_FLOAT_EQ(v.m_crystalData.measuredDensity, 1.45f);
    EXPECT_EQ(v.m_crystalData.Z, 8);
    EXPECT_FLOAT_EQ(v.m_crystalData.rAll, 0.0523f);
    EXPECT_EQ(std::string(v.m_strPublComment), "Ten chars!");
    EXPECT_EQ(std::string(v.m_strText515), "fifth");
    EXPECT_EQ(v.m_nSpaceGroupCode, 1500);
    ASSERT_EQ(v.m_aAtomTypes.GetSize(), 2);
    EXPECT_EQ(v.m_aAtomTypes[1].Element, 8);
    EXPECT_FLOAT_EQ(v.m_aAtomTypes[1].EffectiveRadius, 0.73f);
    ASSERT_EQ(v.m_aParms.GetSize(), 3);
    EXPECT_STREQ(v.m_aParms[1].label, "O12");
    EXPECT_EQ(v.m_aParms[1].element, 8);
    EXPECT_FLOAT_EQ(v.m_aParms[0].x, 0.12345f);
    EXPECT_FLOAT_EQ(v.m_aParms[0].y, -0.25f);
    EXPECT_FLOAT_EQ(v.m_aParms[1].z, -0.00001f);
    // Atom 2 links to itself (entry 0); the pair 3 7 names an atom outside the entry.
    ASSERT_EQ(v.m_aConns.GetSize(), 4);
    // The indices count from 0, so the self-link of atom 2 is {1, 1}. The first three pairs are
    // one for each atom; the last is an additional one.
    const int links[4][2] = {{0, 1}, {1, 1}, {2, 0}, {0, 2}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v.m_aConns[k].first.parmIndex, links[k][0]) << k;
        EXPECT_EQ(v.m_aConns[k].second.parmIndex, links[k][1]) << k;
    }
    EXPECT_EQ(std::string(v.m_strNameCommon), "Catena-poly[bis(mu-chloro)copper(ii)]");
    EXPECT_EQ(std::string(v.m_strFormulaStructural), "C8 H10 N4 O2");
    EXPECT_EQ(std::string(v.m_strAuthors), "Smith J.; Jones K.");
    EXPECT_STREQ(v.m_szCoden, "J.Chem.");
    EXPECT_STREQ(v.m_szVolume, "12");
    EXPECT_STREQ(v.m_szFirstPage, "100");

    CVezavoder& w = *structures[1];
    EXPECT_STREQ(w.m_szRefCode, "XYZ1");
    EXPECT_TRUE(w.m_dateRecorded == (VezavodDate{1997, 12, 5}));
    EXPECT_STREQ(w.m_szYear, "2005");
    EXPECT_EQ(w.m_cell[0], Unset);
    // The second entry has no block in the journal and must not take over that of the first.
    EXPECT_TRUE(w.m_strNameCommon.IsEmpty());
    ASSERT_EQ(w.m_aParms.GetSize(), 2);
    EXPECT_EQ(w.m_aParms[0].element, 26);
    EXPECT_FLOAT_EQ(w.m_aParms[0].x, 0.5f);
    EXPECT_FLOAT_EQ(w.m_aParms[0].z, -0.25f);
    EXPECT_FLOAT_EQ(w.m_aParms[1].z, 0.0003f);
}

TEST(FdatReader, OperatorRowsTextLengthsAndCountsTheFormatCannotHold)
{
    // ReadFdat gets the text of an entry directly, so no file is opened in this test.
    CVezavoder v(FormatFdat, FormatContainer, "none.fdat", "");
    const std::string head = "#T       03000000        0";
    // Builds an entry from the three-column counts and the lines after the head. The head is
    // filled with zeros to 80 columns, and the 0 in column 57 says that there is no cell record,
    // so the rest begins with the texts.
    const auto entry = [&](const std::string& counts, const std::string& rest) {
        std::string line = head + counts;
        line.resize(80, '0');
        line[56] = '0';
        return line + "\n" + rest;
    };
    // Na 0, Nb 10, Nc 0, Nd 5, two operators: rows 20106 and 11100.
    ASSERT_EQ(v.ReadFdat(entry("  0 10  0  5  2", "remark....fifth\n20106121 0112 0211 0121 011100\n")), 1);
    EXPECT_EQ(v.m_crystalData.rAll, Unset);
    EXPECT_EQ(std::string(v.m_strPublComment), "remark....");
    EXPECT_EQ(std::string(v.m_strText515), "fifth");
    ASSERT_EQ(v.m_nOperators, 2);
    // Each digit of a row is one more than the coefficient, and the last two columns are twelfths:
    // 20106 is 1, -1, 0 and 6/12 = 0.5. The comparison is by bytes, so a -0 in place of 0 would
    // fail.
    const float first[4] = {1, -1, 0, 0.5f};
    EXPECT_EQ(0, std::memcmp(v.m_aOperators[0], first, sizeof first));
    // The third row of the second operator, 11100, starts at element 8 because each row takes
    // four.
    const float last[4] = {0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(v.m_aOperators[1] + 8, last, sizeof last));

    // One text line is read when every length is 0, and an empty line is none.
    v.Reset();
    ASSERT_EQ(v.ReadFdat(entry("  0  0  0  0  1", "text\n\n\r\n211 0121 0112 0\n")), 1);
    EXPECT_EQ(v.m_nOperators, 1);
    EXPECT_EQ(v.m_aOperators[0][0], 1);

    // Third and fourth texts join with a line end.
    v.Reset();
    ASSERT_EQ(v.ReadFdat(entry("  0  0  3  2", "abcde\n")), 1);
    // The lengths 3 and 2 cut "abcde" into "abc" and "de".
    EXPECT_EQ(std::string(v.m_strText515), "abc\r\nde");

    // A count beyond what can be held is an error: 193 operators fail, while 192 pass. So is a
    // translation of 12 twelfths, which is what sets the second case apart from a valid operator.
    // Lists that merely end too early, such as 999 atoms with no atom line, are read as far as
    // they go and give 1.
    const struct {
        const char* counts;
        const char* rest;
        int result;
    } cases[] = {
        {"  0  0  0  0193", "\n", ConvertSyntaxError},
        {"  0  0  0  0  1", "x\n211 0121 011212\n", ConvertSyntaxError},
        {"  0  0  0  0  0 17", "x\n", ConvertSyntaxError},
        {"  0  0  0  0999", "x\n", ConvertSyntaxError},
        {"  0  0  0  0192", "x\n211 0", 1},  // the text ends before the last record
        {"  0  0  0  0  0  0999", "x\n", 1},
    };
    for (const auto& c : cases) {
        // Without the reset, operators and texts of the case before would still be in the object.
        v.Reset();
        EXPECT_EQ(v.ReadFdat(entry(c.counts, c.rest)), c.result) << c.counts;
    }
}

TEST(FdatWriter, WritesTheEntryAndItsJournalBlock)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatFdat, "", "out.fdat");
    std::strcpy(v.m_szRefCode, "ABCDEF");
    v.m_dateRecorded = {2003, 5, 12};
    std::strcpy(v.m_szYear, "1998");
    v.m_nSpaceGroupCode = 1500;
    // A length is written as a whole number with its count of decimals listed after the six
    // values: 12.3456 becomes 123456 with 4 decimals, and its uncertainty 0.0012 becomes 12 in the
    // same last place. For beta, 104.5 is 104500 with 3 decimals, and 0.01 is 10. An Unset
    // uncertainty is written as 0.
    const float cell[12] = {12.3456f, 5.4f, 7.0f, 90, 104.5f, 90, 0.0012f, Unset, 0.0003f, Unset, 0.01f, Unset};
    std::memcpy(v.m_cell, cell, sizeof cell);
    v.m_crystalData.measuredDensity = 1.45f;
    v.m_crystalData.Z = 8;
    v.m_crystalData.rAll = 0.0523f;
    v.m_strPublComment = "Ten chars!";
    v.m_strText515 = "fifth";
    // Radii are written in hundredths, 0.77 as 77. Element 255 and the radius that is Unset are
    // left out, so the head counts two.
    for (const auto& [element, radius] : {std::pair{6, 0.77f}, {255, 1.0f}, {8, 0.73f}, {7, Unset}}) {
        tagATOMTYPE type;
        InitAtomTypeRecord(type);
        type.Element = SHORT(element);
        type.EffectiveRadius = radius;
        v.m_aAtomTypes.Add(type);
    }
    // Coordinates are written in units of 0.00001, so -0.00001 becomes -1. O12A loses the letter
    // after its number, and H9 is left out because y is missing, which leaves three atoms.
    v.m_aParms.Add(Site(6, "C1", 0.12345f, -0.25f, 0.5f));
    v.m_aParms.Add(Site(8, "O12A", 0, 1, -0.00001f));
    v.m_aParms.Add(Site(1, "H9", 0, Unset, 0));
    v.m_aParms.Add(Site(7, "N3", 0.33333f, 0.66667f, 0.99999f));
    // At 113 characters the name does not fit a journal line of 80: the other 33 go on a second
    // line, marked as a continuation by a leading blank.
    const std::string name = "Catena-poly[" + std::string(100, 'x') + "]";
    v.m_strNameCommon = name.c_str();
    v.m_strFormulaStructural = "C8 H10 N4 O2";
    v.m_strAuthors = "Smith J.; Jones K.";
    std::strcpy(v.m_szCoden, "JCSOA");
    std::strcpy(v.m_szVolume, "12");
    std::strcpy(v.m_szFirstPage, "100");
    // WriteFdat writes into files that are already open: the entry goes to m_fileOut and the
    // journal block to m_fileAux.
    ASSERT_TRUE(v.m_fileOut.Open("out.fdat", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    ASSERT_TRUE(v.m_fileAux.Open("out.JNL", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WriteFdat(0), 1);
    // No CODEN: no journal block. A site labelled O (no digits) is O0; no date and year stay blank.
    std::memset(v.m_szCoden, 0, sizeof v.m_szCoden);
    v.m_nSpaceGroupCode = 0;
    v.m_nOperators = 0;
    // One missing length is enough to drop the whole cell record, although the other values are
    // still there.
    v.m_cell[0] = Unset;
    v.m_dateRecorded = {};
    std::memset(v.m_szYear, 0, sizeof v.m_szYear);
    v.m_crystalData.rAll = Unset;
    v.m_strPublComment.Empty();
    v.m_strText515.Empty();
    v.m_aAtomTypes.RemoveAll();
    v.m_aParms.RemoveAll();
    v.m_aParms.Add(Site(8, "O", 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(v.WriteFdat(0), 1);
    v.m_fileOut.Close();
    v.m_fileAux.Close();
    // With all texts empty a line with a single blank is written, because the reader takes one
    // text line even then and does not count an empty line as one.
    EXPECT_EQ(ReadFile("out.fdat"),
              std::string(EntryOfCaffeine) +
                  "#ABCDEF  03              3  0  0  0  0  0  0  1  0  0  00020000000000000000000  \n"
                  " \n"
                  "O0     50000  50000  50000\n");
    // One block for two entries: the second had no CODEN.
    EXPECT_EQ(ReadFile("out.JNL"), "ABCDEF\n" + name.substr(0, 80) + "\n " + name.substr(80, 79) + "\n" +
                                       "C8 H10 N4 O2\nSmith J.; Jones K.\nJCSOA,12,100\n");
}

TEST(FdatWriter, CellDecimalsFollowTheValueAndItsUncertainty)
{
    CVezavoder v(FormatContainer, FormatFdat, "", "");
    // The uncertainties share the decimals of their values: 0.05 at 3 decimals is 50, 0.1 at 2 is
    // 10, 12.5 at none is 13, and 0.001 at 3 is 1.
    const float cell[12] = {123.4f, 0.5f, 1500, 120, 90.5f, 60, 0.05f, Unset, 0.1f, 12.5f, Unset, 0.001f};
    std::memcpy(v.m_cell, cell, sizeof cell);
    ASSERT_TRUE(v.m_fileOut.Open("cell.fdat", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WriteFdat(0), 1);
    v.m_fileOut.Close();
    const std::string text = ReadFile("cell.fdat");
    // Without a reference code the entry is named by its number, so that its line starts it.
    EXPECT_EQ(text.substr(0, 10), "#S1      0");
    // The cell record is 76 columns wide; the line end is the 77th character.
    const std::string record = text.substr(text.find('\n') + 1, 77);
    // 123.4 gets 3 decimals, 0.5 and 1500 their caps 4 and 2; the angle 120 has to lose its
    // decimals for its s.u. 12.5 to fit two digits, as 13.
    EXPECT_EQ(record,
              "123400  5000150000   120 90500 60000342033"
              "50 01013 0 1"
              "  0  0  0"
              "        "
              "  0"
              "40\n");
}

TEST(FdatWriter, GroupNoCodeNamesIsListedWholeOrNotWritten)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatFdat, "", "out.fdat");
    v.m_nSpaceGroupCode = 0;
    // A -1: the inversion, centred on (0, 1/2, 1/2).
    const float operators[2][12] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0}};
    const float centrings[2][3] = {{0, 0, 0}, {0, 0.5f, 0.5f}};
    std::memcpy(v.m_aOperators, operators, sizeof operators);
    std::memcpy(v.m_aCentrings, centrings, sizeof centrings);
    v.m_nOperators = 2;
    v.m_nCentrings = 2;
    v.m_aParms.Add(Site(6, "C1", 0.1f, 0.2f, 0.3f));
    // Taken before writing, since one of the operators is changed further down.
    const SymmetryOperations written(v.m_aOperators, v.m_nOperators, v.m_aCentrings, v.m_nCentrings);
    ASSERT_TRUE(v.m_fileOut.Open("out.fdat", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WriteFdat(0), 1);
    // A translation of an eighth has no twelfths: the entry is left out.
    v.m_aOperators[1][3] = 0.125f;
    EXPECT_EQ(v.WriteFdat(1), 0);
    v.m_fileOut.Close();
    CVezavoder back(FormatFdat, FormatContainer, "out.fdat", "");
    // The whole file is passed as one entry, which is right only because the second call wrote
    // nothing.
    ASSERT_EQ(back.ReadFdat(ReadFile("out.fdat")), 1);
    // Two operators times two centrings: the list in the file is complete, so the comparison below
    // passes 0 centrings.
    ASSERT_EQ(back.m_nOperators, 4);
    EXPECT_TRUE(SymmetryOperations(back.m_aOperators, back.m_nOperators, back.m_aCentrings, 0) == written);
}

// Every setting of every group comes back as the same crystal: a centrosymmetric entry lists half
// of the operators beside its digit, and a short symbol such as P21/n names more than one setting,
// so the operators read must be completed by the inversion to tell which.
TEST(FdatRoundTrip, EverySettingKeepsItsOperations)
{
    TempFolder temp;
    int settings = 0;
    for (int number = 1; number <= 230; ++number)
        for (int setting = 0; setting < 30; ++setting) {
            // Codes are built as group number times 100 plus setting, and those that name no
            // setting are passed over by the check that follows.
            const int code = 100 * number + setting;
            OrvixRecord record;
            if (!record.Fill(code) || record.Code() != code)
                continue;
            ++settings;
            CVezavoder v(FormatContainer, FormatFdat, "", "out.fdat");
            // One cell serves all groups, whatever their system, because only the operations are
            // compared.
            const float cell[6] = {5.1f, 6.2f, 7.3f, 90, 90, 90};
            std::copy(std::begin(cell), std::end(cell), v.m_cell);
            v.m_nSpaceGroupCode = code;
            v.m_aParms.Add(Site(6, "C1", 0.1f, 0.2f, 0.3f));
            ASSERT_TRUE(v.m_fileOut.Open("out.fdat", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
            ASSERT_EQ(v.WriteFdat(0), 1) << code;
            v.m_fileOut.Close();
            CVezavoder back(FormatFdat, FormatContainer, "out.fdat", "");
            ASSERT_EQ(back.ReadFdat(ReadFile("out.fdat")), 1) << code;
            // ReadFdat leaves the group open; this call settles it from the symbol and operators
            // that were read.
            back.ResolveSpaceGroup();
            OrvixRecord read;
            // When a code was found, its own operations are compared, otherwise the operators from
            // the entry. A different code therefore passes if it describes the same operations.
            const SymmetryOperations operations =
                back.m_nSpaceGroupCode > 0 && read.Fill(back.m_nSpaceGroupCode)
                    ? SymmetryOperations(read)
                    : SymmetryOperations(back.m_aOperators, back.m_nOperators, back.m_aCentrings, back.m_nCentrings);
            EXPECT_TRUE(operations == SymmetryOperations(record))
                << code << " " << record.ShortSymbol() << " read back as " << back.m_nSpaceGroupCode;
        }
    // Guards against a loop that passes because nearly every code was skipped.
    EXPECT_GT(settings, 500);
}

TEST(FdatRoundTrip, EntriesAndJournalThroughTheContainer)
{
    TempFolder temp;
    std::filesystem::copy_file(Fixture("entries.fdat"), "entries.fdat", Overwrite);
    std::filesystem::copy_file(Fixture("entries.JNL"), "entries.JNL", Overwrite);
    ASSERT_EQ(Convert(FormatFdat, FormatContainer, "entries.fdat", "a.vsf"), 2);
    ASSERT_EQ(Convert(FormatContainer, FormatFdat, "a.vsf", "b.fdat"), 2);
    EXPECT_TRUE(std::filesystem::exists("b.JNL"));
    ASSERT_EQ(Convert(FormatFdat, FormatContainer, "b.fdat", "c.vsf"), 2);
    ASSERT_EQ(Convert(FormatContainer, FormatFdat, "c.vsf", "d.fdat"), 2);
    // The first export may round or drop what the format cannot hold; from then on nothing may
    // change, so the second export must equal the first byte for byte.
    EXPECT_EQ(ReadFile("b.fdat"), ReadFile("d.fdat"));
    EXPECT_EQ(ReadFile("b.JNL"), ReadFile("d.JNL"));
    auto first = Structures("a.vsf");
    auto second = Structures("c.vsf");
    for (size_t i = 0; i < 2; ++i) {
        CVezavoder& a = *first[i];
        CVezavoder& c = *second[i];
        // Compared by bytes, so the values rounded to the columns must give the same floats again
        // and missing ones must stay Unset.
        EXPECT_EQ(0, std::memcmp(a.m_cell, c.m_cell, sizeof a.m_cell)) << i;
        EXPECT_EQ(a.m_nSpaceGroupCode, c.m_nSpaceGroupCode) << i;
        EXPECT_EQ(a.m_crystalData.rAll, c.m_crystalData.rAll) << i;
        for (LONG tag : {515, 516, 528, 530, 534})
            EXPECT_EQ(std::string(*a.TextOfTag(tag)), std::string(*c.TextOfTag(tag))) << tag;
        for (auto field :
             {&CVezavoder::m_szCoden, &CVezavoder::m_szVolume, &CVezavoder::m_szFirstPage, &CVezavoder::m_szYear})
            EXPECT_STREQ(a.*field, c.*field);
        EXPECT_TRUE(a.m_dateRecorded == c.m_dateRecorded);
        ExpectSameArray(a.m_aAtomTypes, c.m_aAtomTypes, "atom types");
        ASSERT_EQ(a.m_aParms.GetSize(), c.m_aParms.GetSize());
        for (INT_PTR k = 0; k < a.m_aParms.GetSize(); ++k) {
            EXPECT_EQ(a.m_aParms[k].x, c.m_aParms[k].x);
            EXPECT_EQ(a.m_aParms[k].z, c.m_aParms[k].z);
            EXPECT_STREQ(a.m_aParms[k].label, c.m_aParms[k].label);
        }
    }
    // The journal block of the first entry came back from the file written beside.
    EXPECT_EQ(std::string(second[0]->m_strNameCommon), "Catena-poly[bis(mu-chloro)copper(ii)]");
    EXPECT_STREQ(second[0]->m_szCoden, "J.Chem.");
}

}  // namespace

namespace {

TEST(FdatExport, EntriesAreWrittenWhenTheJournalFileCannotBeMade)
{
    TempFolder temp;
    std::filesystem::copy_file(Fixture("entries.fdat"), "entries.fdat", Overwrite);
    std::filesystem::copy_file(Fixture("entries.JNL"), "entries.JNL", Overwrite);
    ASSERT_EQ(Convert(FormatFdat, FormatContainer, "entries.fdat", "a.vsf"), 2);
    // A folder of that name makes it impossible to create the journal file.
    std::filesystem::create_directories("blocked.JNL");
    // The result still counts both entries: a journal that cannot be created is no error, unlike
    // one that cannot be written to the end, which the next test covers.
    EXPECT_EQ(Convert(FormatContainer, FormatFdat, "a.vsf", "blocked.fdat"), 2);
    EXPECT_TRUE(std::filesystem::is_directory("blocked.JNL"));
    ASSERT_EQ(Convert(FormatContainer, FormatFdat, "a.vsf", "open.fdat"), 2);
    EXPECT_EQ(ReadFile("blocked.fdat"), ReadFile("open.fdat"));
    EXPECT_EQ(ReadFile("open.JNL").substr(0, 7), "ABCDEF\n");
}

}  // namespace

namespace {

// The journal is replaced as the entries are: an export that fails on a full disk keeps the old
// journal beside the old entries, whichever of the two files the disk fills up on.
TEST(FdatExport, AFailedExportKeepsTheOldJournal)
{
    TempFolder temp;
    std::filesystem::copy_file(Fixture("entries.fdat"), "entries.fdat", Overwrite);
    std::filesystem::copy_file(Fixture("entries.JNL"), "entries.JNL", Overwrite);
    ASSERT_EQ(Convert(FormatFdat, FormatContainer, "entries.fdat", "a.vsf"), 2);
    // A successful export gives the contents and sizes the failing ones are measured against.
    ASSERT_EQ(Convert(FormatContainer, FormatFdat, "a.vsf", "new.fdat"), 2);
    const std::string entries = ReadFile("new.fdat");
    const std::string journal = ReadFile("new.JNL");
    // Makes sure that the first limit, 16 bytes, is too small for the journal.
    ASSERT_GT(journal.size(), 16u);
    const std::string oldEntries = "#OLD\n";
    const std::string oldJournal = "OLD\nname\nformula\nauthors\nJ,1,2\n";
    // Room for neither file, for the smaller one only.
    for (const size_t room : {size_t(16), std::min(entries.size(), journal.size())}) {
        WriteFile("out.fdat", oldEntries);
        WriteFile("out.JNL", oldJournal);
        {
            // The limit ends with this block, before the files are read and compared. At the
            // second size the smaller file just fits and the larger one fails, so even a file that
            // was written completely must not replace its old version.
            ScopedFileSizeLimit full(room);
            EXPECT_EQ(Convert(FormatContainer, FormatFdat, "a.vsf", "out.fdat"), ConvertWriteError) << room;
        }
        EXPECT_EQ(ReadFile("out.fdat"), oldEntries) << room;
        EXPECT_EQ(ReadFile("out.JNL"), oldJournal) << room;
    }
    // The same export without a limit replaces both, so the failures have left nothing behind that
    // blocks it.
    ASSERT_EQ(Convert(FormatContainer, FormatFdat, "a.vsf", "out.fdat"), 2);
    EXPECT_EQ(ReadFile("out.fdat"), entries);
    EXPECT_EQ(ReadFile("out.JNL"), journal);
    // No temporary is left beside them.
    size_t files = 0;
    // Only out.fdat and out.JNL may begin with "out."; any further file with that beginning would
    // raise the count above 2.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files += entry.path().filename().string().starts_with("out.") ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

}  // namespace

namespace {

// A text line that begins with '#' and a capital or a digit would be the next entry's head to a
// reader: the entry comes back whole, one entry with its site, the '#' as a blank.
TEST(FdatRoundTrip, TextLinesThatLookLikeAnEntryHeadStayInTheirEntry)
{
    TempFolder temp;
    // The first remark puts the '#' at the start of the text line. In the second, 80 letters fill
    // one line, so that the '#' comes first on the next.
    for (const std::string& remark : {std::string("#1 melts at 1357 K"), std::string(80, 'a') + "#Bond not read"}) {
        CVezavoder v(FormatContainer, FormatFdat, "", "");
        std::strcpy(v.m_szRefCode, "ABC");
        const float cell[6] = {3.615f, 3.615f, 3.615f, 90, 90, 90};
        std::copy(cell, cell + 6, v.m_cell);
        v.m_strPublComment = remark.c_str();
        v.m_aParms.Add(Site(29, "Cu1", 0.125f, 0.25f, 0.375f));
        // The container is made from the object in memory, with one record, so that the remark
        // reaches the export unchanged.
        WriteBytes("entry.vsf", Container({recordbytes::Store([&](CArchive& ar) { v.WriteRecordStream(ar); })}));
        ASSERT_EQ(Convert(FormatContainer, FormatFdat, "entry.vsf", "entry.fdat"), 1) << remark;
        ASSERT_EQ(Convert(FormatFdat, FormatContainer, "entry.fdat", "back.vsf"), 1) << remark;
        const auto back = Structures("back.vsf");
        // Had the remark been taken for a head, the site would have ended up in another entry.
        ASSERT_EQ(back[0]->m_aParms.GetSize(), 1) << remark;
        EXPECT_EQ(back[0]->m_aParms[0].element, 29) << remark;
        EXPECT_FLOAT_EQ(back[0]->m_aParms[0].z, 0.375f) << remark;
        std::string expected = remark;
        expected[expected.find('#')] = ' ';
        EXPECT_EQ(std::string(back[0]->m_strPublComment), expected);
    }
}

}  // namespace

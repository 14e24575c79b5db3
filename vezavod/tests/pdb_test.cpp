#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/numerictext.h"
#include "vezavod/operatortext.h"
#include "vezavod/vezavoder.h"

#include "conversionrun.h"
#include "convertfiles.h"
#include "vezavodfixture.h"

#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace conversionrun;
using namespace convertfiles;
using namespace vezavodtest;

namespace {

// A converter whose input is the PDB file, its entries counted; Entry reads one.
class PdbInput {
public:
    explicit PdbInput(const std::string& path) : v(FormatPdb, FormatContainer, path.c_str(), "")
    {
        EXPECT_TRUE(v.m_fileIn.Open(path.c_str(), CFile::modeRead | CFile::typeBinary));
        v.m_nStructures = v.CountStructures();
    }
    CVezavoder& Entry(int index)
    {
        EXPECT_EQ(v.ReadStructure(index), 1);
        return v;
    }
    CVezavoder v;
};

std::string WrittenPdb(CVezavoder& v)
{
    EXPECT_TRUE(v.m_fileOut.Open("output.pdb", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WritePdb(), 1);
    v.m_fileOut.Close();
    return ReadFile("output.pdb");
}

// The entry of the text, read as "input.pdb" of so many entries, has so many sites and says the
// one warning (nullptr: none).
void ExpectEntryRead(const std::string& text, int entries, int entry, INT_PTR sites, const char* message)
{
    WriteFile("input.pdb", text);
    CScriptedPrompt prompt;
    CPromptService* old = SetPromptService(&prompt);
    PdbInput input("input.pdb");
    const int count = input.v.m_nStructures;
    const INT_PTR read = count > entry ? input.Entry(entry).m_aParms.GetSize() : -1;
    SetPromptService(old);
    EXPECT_EQ(count, entries);
    EXPECT_EQ(read, sites);
    ASSERT_EQ(prompt.Messages().size(), message ? 1u : 0u);
    if (message) {
        EXPECT_EQ(std::string(prompt.Messages()[0].text), message);
        EXPECT_EQ(prompt.Messages()[0].type, UINT(MB_OK | MB_ICONWARNING));
    }
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string FirstRecord(const std::string& text, const std::string& name)
{
    for (const std::string& line : Lines(text))
        if (line.starts_with(name))
            return line;
    return {};
}

// U_eq of a tensor along the reciprocal axes: a third of sum U^ij a*_i a*_j (a_i . a_j).
double EquivalentU(const float (&cell)[12], const float (&u)[6])
{
    const double pi = std::acos(-1.0);
    const double length[3] = {cell[0], cell[1], cell[2]};
    const double cosine[3] = {std::cos(cell[3] * pi / 180), std::cos(cell[4] * pi / 180), std::cos(cell[5] * pi / 180)};
    const double sine[3] = {std::sin(cell[3] * pi / 180), std::sin(cell[4] * pi / 180), std::sin(cell[5] * pi / 180)};
    const double volume = length[0] * length[1] * length[2] *
                          std::sqrt(1 - cosine[0] * cosine[0] - cosine[1] * cosine[1] - cosine[2] * cosine[2] +
                                    2 * cosine[0] * cosine[1] * cosine[2]);
    const double reciprocal[3] = {length[1] * length[2] * sine[0] / volume, length[0] * length[2] * sine[1] / volume,
                                  length[0] * length[1] * sine[2] / volume};
    // The angle between axes i and j is the one of the third axis.
    const auto metric = [&](int i, int j) {
        return i == j ? length[i] * length[i] : length[i] * length[j] * cosine[3 - i - j];
    };
    const double tensor[3][3] = {{u[0], u[3], u[4]}, {u[3], u[1], u[5]}, {u[4], u[5], u[2]}};
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += tensor[i][j] * reciprocal[i] * reciprocal[j] * metric(i, j);
    return sum / 3;
}

TEST(PdbReader, EntriesWithTextsCellAndAtoms)
{
    TempFolder temp;
    EXPECT_EQ(convertentry::GetFileFormat(Fixture("entries.pdb").c_str()), FormatPdb);
    EXPECT_EQ(convertentry::GetStructureCountEx(Fixture("entries.pdb").c_str(), FormatPdb, nullptr), 2);
    PdbInput input(Fixture("entries.pdb"));
    ASSERT_EQ(input.v.m_nStructures, 2);
    CVezavoder& v = input.Entry(0);
    EXPECT_EQ(v.m_dateRecorded, (VezavodDate{1998, 11, 5}));
    EXPECT_EQ(v.m_dateRevised, (VezavodDate{1999, 1, 14}));  // the last REVDAT read
    EXPECT_STREQ(v.m_szRefCode, "1ABC");
    EXPECT_EQ(std::string(v.m_strTitle),
              "A DIIRON COMPLEX WITH A VERY LONG TITLE THAT GOES ON AND\nON OVER THE FIRST LINE\nAND A THIRD");
    EXPECT_EQ(std::string(v.m_strNameCommon), "MOL_ID: 1;");
    EXPECT_EQ(std::string(v.m_strAuthors), "A.B.SMITH,C.D.JONES, E.F.BROWN");
    EXPECT_EQ(std::string(v.m_strPublTitle), "IRON IN A BOX");
    EXPECT_EQ(std::string(v.m_strJournalName), "J.CHEM.CRYST.");
    EXPECT_STREQ(v.m_szCoden, "JCCRE7");
    EXPECT_STREQ(v.m_szVolume, "28");
    EXPECT_STREQ(v.m_szFirstPage, "123");
    EXPECT_STREQ(v.m_szYear, "1998");
    EXPECT_EQ(v.m_nDatabase, 4);
    EXPECT_FLOAT_EQ(v.m_cell[0], 10);
    EXPECT_FLOAT_EQ(v.m_cell[2], 30);
    EXPECT_EQ(std::string(v.m_strHmSymbol), "P 21 21 21");
    EXPECT_EQ(v.m_crystalData.Z, 4);

    // The element and charge columns win over the name; the positions go through SCALE.
    ASSERT_EQ(v.m_aParms.GetSize(), 3);
    const tagPARM& fe = v.m_aParms[0];
    EXPECT_EQ(fe.element, 26);
    EXPECT_STREQ(fe.label, "FE1");
    EXPECT_FLOAT_EQ(fe.charge, 2);
    EXPECT_FLOAT_EQ(fe.x, 0.5f);
    EXPECT_FLOAT_EQ(fe.y, 0.2f);
    EXPECT_NEAR(fe.z, 0.1f, 1e-5f);
    // An atom with ANISOU records is a Uani site: its B becomes the U(eq) the kind says it holds.
    EXPECT_FLOAT_EQ(fe.isotropic, 12.5f * 0.012665147f);
    EXPECT_FLOAT_EQ(fe.sx, 0.001f);
    EXPECT_NEAR(fe.sz, 0.001f, 1e-6f);
    EXPECT_FLOAT_EQ(fe.isotropicEsd, 0.3f * 0.012665147f);
    EXPECT_EQ(fe.displacementKind, 1);
    ASSERT_EQ(v.m_aTherms.GetSize(), 1);  // serial 99 names no site
    const float u[6] = {0.1f, 0.2f, 0.3f, 0, 0.01f, 0};
    const float su[6] = {0.001f, 0.002f, 0.003f, 0, 0.001f, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(v.m_aTherms[0].values[k], u[k], 1e-6f) << k;
        EXPECT_NEAR(v.m_aTherms[0].esds[k], su[k], 1e-6f) << k;
    }
    EXPECT_EQ(v.m_aParms[1].element, 6);  // " CA " is a carbon
    EXPECT_STREQ(v.m_aParms[1].label, "CA");
    EXPECT_FLOAT_EQ(v.m_aParms[1].occupancy, 0.5f);
    EXPECT_EQ(v.m_aParms[2].element, 7);
    EXPECT_EQ(v.m_aParms[2].displacementKind, 0);

    // No SCALE: the cell of 5 Å converts the positions; electron counts become occupancies; ENDMDL
    // ends.
    CVezavoder& w = input.Entry(1);
    EXPECT_EQ(w.m_dateRecorded, (VezavodDate{2003, 2, 1}));
    EXPECT_EQ(std::string(w.m_strHmSymbol), "P 1");
    ASSERT_EQ(w.m_aParms.GetSize(), 3);
    EXPECT_FLOAT_EQ(w.m_aParms[0].x, 0.2f);
    const float occupancies[3] = {1, 0.5f, 1};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(w.m_aParms[i].occupancy, occupancies[i]) << i;
    EXPECT_EQ(input.v.ReadPdb(2), -1);
    EXPECT_EQ(input.v.ReadPdb(-1), -1);
}

TEST(PdbReader, DamagedEntriesGiveDefinedResults)
{
    TempFolder temp;
    // Short ATOM and ANISOU lines, serials beyond the sites, a SIGUIJ before any ANISOU,
    // texts cut anywhere.
    WriteFile("short.pdb",
              "HEADER\nSIGUIJ    1\nATOM\nATOM      1  C\nANISOU    1  C   UNK     1\n"
              "ANISOU    2 C          1 2 3 4 5 6\nSIGATM    0\nTITLE     A\nTITLE    2");
    PdbInput input("short.pdb");
    CVezavoder& v = input.Entry(0);
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    EXPECT_EQ(v.m_aParms[1].x, Unset);
    EXPECT_TRUE(v.m_aTherms.IsEmpty());
    EXPECT_EQ(std::string(v.m_strTitle), "A\n");

    // A line longer than the blocks the entry is read in, then the atom after it.
    WriteFile("long.pdb",
              "HEADER\nREMARK   1 " + std::string(200000, 'x') +
                  "\nATOM      1  CA  GLY A   1       1.500   2.500   3.500  1.00 20.00           C\nEND\n");
    PdbInput longLine("long.pdb");
    ASSERT_EQ(longLine.Entry(0).m_aParms.GetSize(), 1);
    EXPECT_STREQ(longLine.v.m_aParms[0].label, "CA");
    EXPECT_EQ(longLine.v.m_aParms[0].z, 3.5f);

    // A NUL ends its line as it ends a C string: the atom it cuts has no position and is told, the
    // lines after it are whole.
    std::string cutByNul = "HEADER\nATOM      1  CA  GLY A   1       1.500   2.5";
    cutByNul += '\0';
    cutByNul +=
        "00   3.500  1.00 20.00           C\n"
        "ATOM      2  CB  GLY A   1       4.500   5.500   6.500  1.00 20.00           C\nEND\n";
    WriteFile("nul.pdb", cutByNul);
    CScriptedPrompt prompt;
    CPromptService* old = SetPromptService(&prompt);
    PdbInput nul("nul.pdb");
    CVezavoder& withNul = nul.Entry(0);
    SetPromptService(old);
    ASSERT_EQ(withNul.m_aParms.GetSize(), 2);
    EXPECT_EQ(withNul.m_aParms[0].x, Unset);
    EXPECT_EQ(withNul.m_aParms[1].z, 6.5f);
    EXPECT_EQ(prompt.Messages().size(), 1u);

    // An entry without END ends at the next HEADER.
    WriteFile("two.pdb", "HEADER\nATOM      1  C           1.0 2.0 3.0\nHEADER\nATOM      1  O\nATOM      2  O\n");
    PdbInput two("two.pdb");
    ASSERT_EQ(two.v.m_nStructures, 2);
    EXPECT_EQ(two.Entry(0).m_aParms.GetSize(), 1);
    EXPECT_EQ(two.Entry(1).m_aParms.GetSize(), 2);

    const std::string whole = ReadFile(Fixture("entries.pdb"));
    for (size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', end + 1)) {
        WriteFile("cut.pdb", whole.substr(0, end));
        PdbInput cut("cut.pdb");
        for (int i = 0; i < cut.v.m_nStructures; ++i)
            EXPECT_LE(cut.Entry(i).m_aParms.GetSize(), 3);
    }
}

// Atom records whose coordinates cannot be read (a file cut short inside one, a broken line, a
// field that is no number) are said once per entry with their count and the first one's line in
// the file; records that end after the coordinates or the B factor, and short TER and END records,
// are whole. Every atom record stays a site.
TEST(PdbReader, UnreadableAtomRecordsAreReportedWithTheirFirstLine)
{
    TempFolder temp;
    const std::string whole = ReadFile(Fixture("cutatoms.pdb"));
    const std::string cutInAtom =
        whole.substr(0, whole.find("ATOM      1  N   GLY A   1       1.000   2.000   3.000  1.00"
                                   " 20.00           N") +
                            45);
    const struct {
        std::string text;
        int entry;
        INT_PTR sites;
        const char* message;  // nullptr: none
    } cases[] = {
        {whole, 0, 3, nullptr},
        {whole, 1, 5,
         "The PDB file\rinput.pdb (structure #2)\rholds 3 atom records whose coordinates cannot be read, the first in "
         "line 11: it seems to be cut short or damaged.\rThose atoms are read without a position."},
        {cutInAtom, 1, 1,
         "The PDB file\rinput.pdb (structure #2)\rholds 1 atom records whose coordinates cannot be read, the first in "
         "line 10: it seems to be cut short or damaged.\rThose atoms are read without a position."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ExpectEntryRead(c.text, 2, c.entry, c.sites, c.message);
    }
    // The whole file converts, both entries, with the atoms that have a position.
    WriteFile("input.pdb", whole);
    WriteFile("out.vsf", "");
    CScriptedPrompt prompt;
    CPromptService* old = SetPromptService(&prompt);
    EXPECT_EQ(CVezavoder(FormatPdb, FormatContainer, "input.pdb", "out.vsf").ImportFile(), 2);
    SetPromptService(old);
    EXPECT_EQ(prompt.Messages().size(), 1u);
}

// A file that ends inside a line without an END record was cut short: said with the line, the entry
// read as far as it goes. A file cut at a line's end cannot be told from a whole one without END,
// and a last END without its line feed is whole.
TEST(PdbReader, EntriesCutInsideALineAreReported)
{
    TempFolder temp;
    const std::string whole = ReadFile(Fixture("entries.pdb"));
    // The offset of the column (from 1) of the line (from 1).
    const auto at = [&whole](int line, size_t column) {
        size_t offset = 0;
        for (int l = 1; l < line; ++l)
            offset = whole.find('\n', offset) + 1;
        return offset + column - 1;
    };
    const struct {
        size_t end;
        int entry;
        INT_PTR sites;
        const char* message;  // nullptr: none
    } cases[] = {
        {at(14, 8), 0, 0,
         "The PDB file\rinput.pdb (structure #1)\rends inside line 14 without an END record: it seems to be cut "
         "short.\rOnly what comes before the cut is read."},
        {at(22, 40), 0, 1,
         "The PDB file\rinput.pdb (structure #1)\rends inside line 22 without an END record: it seems to be cut "
         "short.\rOnly what comes before the cut is read."},
        {at(24, 67), 0, 2,
         "The PDB file\rinput.pdb (structure #1)\rends inside line 24 without an END record: it seems to be cut "
         "short.\rOnly what comes before the cut is read."},
        {at(25, 1), 0, 2, nullptr},
        {at(28, 4), 0, 3, nullptr},
        {at(33, 60), 1, 2,
         "The PDB file\rinput.pdb (structure #2)\rends inside line 33 without an END record: it seems to be cut "
         "short.\rOnly what comes before the cut is read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        ExpectEntryRead(whole.substr(0, c.end), c.entry + 1, c.entry, c.sites, c.message);
    }
}

// Coordinates read to the float nearest their decimal, whatever their digits: a table of edge cases
// and many made fields of every width and number of decimals, against the standard reading of the
// same text. Without a cell the coordinates stay as read.
TEST(PdbReader, CoordinatesReadToTheNearestFloat)
{
    // Values beyond a million are refused with the entry: none is made.
    std::vector<std::string> fields = {"   0.000", "  -0.000", "999999.9", "-99999.9", "99999.99", "   1.   ",
                                       "  -.5   ", "   .125 ", "0.000001", " 1.2.3  ", "  3-4   ", "    --1 ",
                                       // PDB's columns nearly: digits apart, a sign apart or inside.
                                       " 1 2.345", "-  1.234", "   -.123", "12-3.456", "  12.3 5", "  +1.234"};
    std::uint32_t state = 7;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < 3000; ++i) {
        const int width = 1 + int(next() % 8);
        std::string digits;
        for (int k = 0; k < width; ++k)
            digits += char('0' + next() % 10);
        const size_t point = next() % (digits.size() + 1);
        if (point < digits.size())
            digits.insert(point, ".");
        if (next() % 2)
            digits.insert(0, "-");
        digits.resize(std::min<size_t>(digits.size(), 8));
        if (std::fabs(std::strtod(digits.c_str(), nullptr)) < 1e6)
            fields.push_back(digits);
    }
    // B factors of six columns, written with two decimals or not, beside them.
    const std::vector<std::string> factors = {" 20.00", "-20.00", "  0.50", "  -.25", "   .25", "999.99",
                                              " 1.2.3", "  3-4 ", "   -0.", "  12  ", "1.5   ", "    -1",
                                              " -0.00", " 2.5.0", " 1 2.5", "- 1.00", "  -.50", "1-2.00"};
    std::string text = "HEADER\n";
    for (size_t i = 0; i < fields.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "ATOM      1  C   UNK     1    %8s   0.000   0.000  1.00%6s           C\n",
                      fields[i].c_str(), factors[i % factors.size()].c_str());
        text += line;
    }
    TempFolder temp;
    WriteFile("numbers.pdb", text + "END\n");
    PdbInput input("numbers.pdb");
    CVezavoder& v = input.Entry(0);
    ASSERT_EQ(v.m_aParms.GetSize(), INT_PTR(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        const size_t start = field.find_first_not_of(' ');
        float expected = Unset;
        if (std::from_chars(field.data() + start, field.data() + field.size(), expected).ec != std::errc())
            expected = Unset;
        EXPECT_EQ(v.m_aParms[INT_PTR(i)].x, expected) << "\"" << field << "\"";
        const std::string& factor = factors[i % factors.size()];
        const size_t first = factor.find_first_not_of(' ');
        float isotropic = Unset;
        std::from_chars(factor.data() + first, factor.data() + factor.size(), isotropic);
        EXPECT_EQ(v.m_aParms[INT_PTR(i)].isotropic, isotropic) << "\"" << factor << "\"";
    }
}

// The six displacement numbers are whole numbers apart by white space, as a C "%ld" scan reads them:
// signed, run together when a seven-digit value fills its columns, separated by tabs; a record
// that holds fewer than six is left out.
TEST(PdbReader, DisplacementNumbersReadAsWholeNumbers)
{
    struct Case {
        const char* numbers;
        bool read;
        float u[6];
    };
    const Case cases[] = {
        {"    100    200    300      0     10      0", true, {0.01f, 0.02f, 0.03f, 0, 0.001f, 0}},
        {"   +100   -200   +300     -0    -10     +5", true, {0.01f, -0.02f, 0.03f, 0, -0.001f, 0.0005f}},
        {"    100-123456    300      1      2      3", true, {0.01f, -12.3456f, 0.03f, 0.0001f, 0.0002f, 0.0003f}},
        {"   -100   -200      0     -1  99999 -99999", true, {-0.01f, -0.02f, 0, -0.0001f, 9.9999f, -9.9999f}},
        {" 0000000000000000000000100    200    300      1      2      3",
         true,
         {0.01f, 0.02f, 0.03f, 0.0001f, 0.0002f, 0.0003f}},
        {"    100    200    300      1      2      34", true, {0.01f, 0.02f, 0.03f, 0.0001f, 0.0002f, 0.0034f}},
        {"\t100\t200\t300\t1\t2\t3", true, {0.01f, 0.02f, 0.03f, 0.0001f, 0.0002f, 0.0003f}},
        {"     -1 -99999 999999      0     -0    007", true, {-0.0001f, -9.9999f, 99.9999f, 0, 0, 0.0007f}},
        // Digits apart or a sign inside a field: not PDB's layout, read as numbers apart by blanks.
        {"   1 00    200    300      1      2      3", true, {0.0001f, 0, 0.02f, 0.03f, 0.0001f, 0.0002f}},
        {"    100   2-00    300      1      2      3", true, {0.01f, 0.0002f, 0, 0.03f, 0.0001f, 0.0002f}},
        {" -  100    200    300      1      2      3", false, {}},
        {"  --100    200    300      1      2      3", false, {}},
        {"    100    200    300    4.5      6      7", false, {}},
        {"    100    200    300      +      6      7", false, {}},
        {"    100    200    300     40     50", false, {}},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        WriteFile("anisou.pdb",
                  std::string("HEADER\n"
                              "CRYST1   10.000   10.000   10.000  90.00  90.00  90.00 P 1           1\n"
                              "ATOM      1  C   UNK     1       1.000   2.000   3.000  1.00 20.00           C\n"
                              "ANISOU    1  C   UNK     1  ") +
                      c.numbers + "       C\nEND\n");
        PdbInput input("anisou.pdb");
        CVezavoder& v = input.Entry(0);
        ASSERT_EQ(v.m_aTherms.GetSize(), c.read ? 1 : 0) << c.numbers;
        EXPECT_EQ(v.m_aParms[0].displacementKind, c.read ? 1 : 0) << c.numbers;
        const float largest =
            std::fabs(*std::max_element(c.u, c.u + 6, [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        for (int k = 0; k < 6 && c.read; ++k)
            EXPECT_NEAR(v.m_aTherms[0].values[k], c.u[k], 1e-6f * (1 + largest)) << c.numbers << k;
    }
}

// Many programs write CRYST1 without SCALE records: the positions are still Cartesian and go
// through the cell's standard orthogonalisation (a along x, b in the xy plane).
TEST(PdbReader, WithoutScaleRecordsTheCellConvertsThePositions)
{
    TempFolder temp;
    WriteFile("noscale.pdb",
              "HEADER\n"
              "CRYST1   10.000   20.000   30.000  90.00  90.00 120.00 P 1           1\n"
              "ATOM      1  N   GLY A   1       0.000   8.660  15.000  1.00 20.00           N\n"
              "END\n");
    PdbInput input("noscale.pdb");
    const tagPARM& n = input.Entry(0).m_aParms[0];
    // a = (10, 0, 0) and b = (-10, 17.32, 0), so (0, 8.66, 15) is half of a, b and c.
    EXPECT_NEAR(n.x, 0.5f, 1e-4f);
    EXPECT_NEAR(n.y, 0.5f, 1e-4f);
    EXPECT_NEAR(n.z, 0.5f, 1e-5f);
}

// Alternate locations become the sites' disorder groups; CONECT records become one connection
// per pair of sites, whichever atom names it and however often, serials counted as the atoms
// have them (TER and gaps), blank fields and serials of no atom passed over.
TEST(PdbReader, AlternateLocationsAndConectRecords)
{
    TempFolder temp;
    WriteFile("conect.pdb",
              "HEADER\n"
              "HETATM    1  C   ACE A   1       1.000   1.000   1.000  1.00 20.00           C\n"
              "ATOM      3  CB AGLU A   2       2.000   1.000   1.000  0.70 20.00           C\n"
              "ATOM      4  CB BGLU A   2       2.100   1.100   1.000  0.30 20.00           C\n"
              "TER       5      GLU A   2\n"
              "HETATM    6 ZN    ZN A   3       5.000   5.000   5.000  1.00 20.00          ZN\n"
              "CONECT    1    3    4    6\n"
              "CONECT    3    1\n"
              "CONECT    6    1         99\n"
              "CONECT   99    1\n"
              "END\n");
    PdbInput input("conect.pdb");
    const CVezavoder& v = input.Entry(0);
    ASSERT_EQ(v.m_aParms.GetSize(), 4);
    ASSERT_EQ(v.m_aDisorders.GetSize(), 2);
    EXPECT_EQ(v.m_aDisorders[0].parm, 1);
    EXPECT_STREQ(v.m_aDisorders[0].group, "A");
    EXPECT_EQ(v.m_aDisorders[1].parm, 2);
    EXPECT_STREQ(v.m_aDisorders[1].group, "B");
    std::vector<std::pair<LONG, LONG>> pairs;
    for (INT_PTR i = 0; i < v.m_aConns.GetSize(); ++i) {
        EXPECT_TRUE(v.m_aConns[i].first.IsIdentity() && v.m_aConns[i].second.IsIdentity());
        pairs.emplace_back(v.m_aConns[i].first.parmIndex, v.m_aConns[i].second.parmIndex);
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<LONG, LONG>>{{0, 1}, {0, 2}, {0, 3}}));
}

// The records after the atoms name them by serial, whether the serials rise through the entry
// (searched in order, one long before the record and one of no atom among them) or not (a serial
// given twice names its last atom).
TEST(PdbReader, SerialsInAnyOrderNameTheirAtoms)
{
    struct Case {
        const char* name;
        std::vector<int> serials;  // of the atoms, in file order
        std::vector<int> anisou;  // serials the ANISOU records name, in order
        int conect[2];
        std::vector<LONG> displaced;  // the sites the displacements go to
        std::pair<LONG, LONG> bond;
    };
    const Case cases[] = {
        {"rising", {1, 2, 3, 5, 8}, {3, 4, 8, 1}, {5, 2}, {2, 4, 0}, {1, 3}},
        {"unordered", {10, 2, 7, 2, 4}, {2, 10, 9}, {7, 10}, {3, 0}, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        std::string text = "HEADER\n";
        char line[96];
        for (size_t i = 0; i < c.serials.size(); ++i) {
            std::snprintf(line, sizeof line,
                          "ATOM  %5d  C   GLY A   1    %8.3f   1.000   1.000  1.00 20.00           C\n", c.serials[i],
                          double(i));
            text += line;
        }
        for (int serial : c.anisou) {
            std::snprintf(line, sizeof line,
                          "ANISOU%5d  C   GLY A   1     100    200    300     10     20     30       C\n", serial);
            text += line;
        }
        std::snprintf(line, sizeof line, "CONECT%5d%5d\nEND\n", c.conect[0], c.conect[1]);
        text += line;
        WriteFile("serials.pdb", text);
        PdbInput input("serials.pdb");
        const CVezavoder& v = input.Entry(0);
        ASSERT_EQ(v.m_aParms.GetSize(), INT_PTR(c.serials.size()));
        std::vector<LONG> displaced;
        for (INT_PTR i = 0; i < v.m_aTherms.GetSize(); ++i)
            displaced.push_back(v.m_aTherms[i].parm);
        EXPECT_EQ(displaced, c.displaced);
        ASSERT_EQ(v.m_aConns.GetSize(), 1);
        EXPECT_EQ(std::make_pair(v.m_aConns[0].first.parmIndex, v.m_aConns[0].second.parmIndex), c.bond);
    }
}

TEST(PdbWriter, RecordsOfEightyColumns)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatPdb, "", "output.pdb");
    v.Reset();
    std::strcpy(v.m_szRefCode, "ABCDEF");
    v.m_dateRecorded = {1998, 11, 5};
    v.m_strTitle = (std::string(60, 'a') + std::string(60, 'b') + std::string(10, 'c')).c_str();
    v.m_aParms.Add(Site(6, "C1", 0.1f, 0.2f, 0.3f));
    v.m_aParms[0].displacementKind = 4;
    v.m_aParms[0].isotropic = 0.01f;
    v.m_aParms.Add(Site(6, "C2", Unset, 0.2f, 0.3f));
    v.m_aParms.Add(Site(8, "O1", 0.4f, 0.5f, 0.6f));
    v.m_aParms[2].charge = -2;
    v.m_aParms[2].occupancy = 0.5f;
    // A coordinate wider than its column is written with fewer decimals.
    v.m_aParms.Add(Site(26, "FE1", 49999.992f, 0.8f, 0.9f));
    v.m_strFormulaSum = "C2 Fe O";
    const std::string expected[] = {"HEADER                                            05-NOV-98   ABCD              ",
                                    "TITLE     aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa          ",
                                    "TITLE    2bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb          ",
                                    "TITLE    3cccccccccc" + std::string(60, ' '),
                                    "REMARK   4                                                                      ",
                                    "REMARK   4 ABCD COMPLIES WITH FORMAT V. 2.1, 25-OCT-1996                        ",
                                    "HET    UNK  A   1       3                                                       ",
                                    "FORMUL   1  UNK    C2 Fe O                                                      ",
                                    "CRYST1    1.000    1.000    1.000  90.00  90.00  90.00 P 1           1          ",
                                    "ORIGX1      1.000000  0.000000  0.000000        0.00000                         ",
                                    "ORIGX2      0.000000  1.000000  0.000000        0.00000                         ",
                                    "ORIGX3      0.000000  0.000000  1.000000        0.00000                         ",
                                    "SCALE1      1.000000  0.000000  0.000000        0.00000                         ",
                                    "SCALE2      0.000000  1.000000  0.000000        0.00000                         ",
                                    "SCALE3      0.000000  0.000000  1.000000        0.00000                         ",
                                    "HETATM    1  C1  UNK     1       0.100   0.200   0.300  1.00  0.79           C  ",
                                    "HETATM    3  O1  UNK     3       0.400   0.500   0.600  0.50  0.00           O2-",
                                    "HETATM    4 FE1  UNK     4    49999.99   0.800   0.900  1.00  0.00          Fe  ",
                                    "END                                                                             "};
    const std::vector<std::string> lines = Lines(WrittenPdb(v));
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << i;
        EXPECT_EQ(lines[i].size(), 80u) << i;
    }
}

TEST(PdbWriter, JournalRevisionAndAnisotropicRecords)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatPdb, "", "output.pdb");
    v.Reset();
    std::strcpy(v.m_szRefCode, "1XY");
    v.m_dateCreated = {2003, 1, 9};
    v.m_dateUpdated = {2004, 2, 10};
    v.m_strAuthors = "A.SMITH";
    std::strcpy(v.m_szCoden, "ACSCEE");
    std::strcpy(v.m_szVolume, "59");
    std::strcpy(v.m_szFirstPage, "1234");
    std::strcpy(v.m_szYear, "2003");
    v.m_strJournalName = "Acta Crystallographica Section C";
    const float cell[12] = {10, 10, 10, 90, 90, 90, Unset, Unset, Unset, Unset, Unset, Unset};
    std::memcpy(v.m_cell, cell, sizeof cell);
    v.m_nSpaceGroupCode = 1900;
    v.m_crystalData.Z = 4;
    v.m_aParms.Add(Site(6, "C1", 0.1f, 0.2f, 0.3f));
    v.m_aParms[0].displacementKind = 1;
    v.m_aParms[0].sx = 0;
    v.m_aTherms.Add(tagTHERM{0, {0.01f, 0.02f, 0.03f, 0, 0.001f, Unset}, {0.001f, Unset, Unset, Unset, Unset, Unset}});
    const std::vector<std::string> lines = Lines(WrittenPdb(v));
    const std::string expected[] = {"HEADER                                            09-JAN-03   1XY               ",
                                    "AUTHOR    A.SMITH                                                               ",
                                    "REVDAT   1   10-FEB-04  1XY    0                                                ",
                                    "JRNL        AUTH   A.SMITH                                                      ",
                                    "JRNL        REF    Acta Crystallographica Secti  V.  59  1234 2003              ",
                                    "JRNL        REFN   ASTM ACSCEE                                                  ",
                                    "REMARK   4                                                                      ",
                                    "REMARK   4  1XY COMPLIES WITH FORMAT V. 2.1, 25-OCT-1996                        ",
                                    "HET    UNK  A   1       1                                                       ",
                                    "FORMUL   1  UNK                                                                 ",
                                    "CRYST1   10.000   10.000   10.000  90.00  90.00  90.00 P 21 21 21    4          "};
    ASSERT_GE(lines.size(), std::size(expected) + 9);
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(lines[14], "SCALE1      0.100000  0.000000  0.000000        0.00000                         ");
    EXPECT_EQ(lines[18], "SIGATM    1  C1  UNK     1       0.000   0.000   0.000  0.00  0.00           C  ");
    EXPECT_EQ(lines[19], "ANISOU    1  C1  UNK     1      100    200    300      0     10      0       C  ");
    EXPECT_EQ(lines[20], "SIGUIJ    1  C1  UNK     1       10      0      0      0      0      0       C  ");
}

TEST(PdbWriter, SymbolsThatFitAndUndatedEntries)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatPdb, "", "output.pdb");
    v.Reset();
    const float cell[12] = {5.64f, 5.64f, 5.64f, 90, 90, 90, Unset, Unset, Unset, Unset, Unset, Unset};
    std::memcpy(v.m_cell, cell, sizeof cell);
    v.m_nSpaceGroupCode = 22500;  // its full symbol "F 4/m -3 2/m" would not fit
    const std::vector<std::string> lines = Lines(WrittenPdb(v));
    EXPECT_EQ(lines[0], "HEADER" + std::string(74, ' '));
    EXPECT_EQ(lines[3], "CRYST1    5.640    5.640    5.640  90.00  90.00  90.00 F m -3 m      1          ");
    EXPECT_EQ(lines[8], "SCALE2      0.000000  0.177305  0.000000        0.00000                         ");
}

TEST(PdbReader, HexagonalLatticeSymbolOfAnOldEntry)
{
    PdbInput input(Fixture("hlattice.pdb"));
    CVezavoder& v = input.Entry(0);
    EXPECT_EQ(std::string(v.m_strHmSymbol), "H 3");
    EXPECT_EQ(v.ResolveSpaceGroup(), 1);
    EXPECT_EQ(v.m_nSpaceGroupCode, 14600);
    ASSERT_EQ(v.m_aParms.GetSize(), 3);
    EXPECT_NEAR(v.m_aParms[1].z, 0.1f, 1e-4f);
    EXPECT_EQ(v.m_aParms[0].multiplicity, 9);
    EXPECT_EQ(v.m_aParms[1].multiplicity, 3);
}

// A structure written in a setting whose symbol PDB readers would take for another comes back,
// read as they read it, with its sites on the same Wyckoff positions.
TEST(PdbWriter, SettingsComeBackAsWritten)
{
    TempFolder temp;
    const struct {
        int code;
        float cell[6];
        float x, y, z;
        const char* symbol;
        int read;
    } cases[] = {
        {22701, {9, 9, 9, 90, 90, 90}, 0.125f, 0.125f, 0.125f, "F d -3 m", 22700},
        {14101, {6, 6, 9, 90, 90, 90}, 0, 0.75f, 0.125f, "I 41/a m d", 14100},
        {6701, {6, 7, 8, 90, 90, 90}, 0.25f, 0, 0.3f, "C m m e", 6700},
        {16600, {6, 6, 9, 90, 90, 120}, 0, 0, 0.5f, "H -3 m", 16600},
        {16601, {6, 6, 6, 70, 70, 70}, 0.5f, 0.5f, 0.5f, "R -3 m", 16601},
        {1400, {6, 7, 8, 90, 101, 90}, 0.5f, 0, 0.5f, "P 1 21/c 1", 1400},
        {4901, {6, 7, 8, 90, 90, 90}, 0, 0.5f, 0.25f, "P m a a", 4901},
    };
    for (const auto& c : cases) {
        CVezavoder w(FormatContainer, FormatPdb, "", "output.pdb");
        w.Reset();
        std::copy(c.cell, c.cell + 6, w.m_cell);
        w.m_nSpaceGroupCode = c.code;
        w.m_aParms.Add(Site(8, "O1", c.x, c.y, c.z));
        w.m_aParms.Add(Site(6, "C1", 0.1234f, 0.2345f, 0.3456f));
        ASSERT_EQ(w.AssignWyckoffPositions(), 2) << c.code;
        EXPECT_EQ(FirstRecord(WrittenPdb(w), "CRYST1").substr(55, 11),
                  (std::string(c.symbol) + "           ").substr(0, 11))
            << c.code;

        PdbInput input("output.pdb");
        CVezavoder& r = input.Entry(0);
        EXPECT_EQ(r.ResolveSpaceGroup(), 1) << c.code;
        EXPECT_EQ(r.m_nSpaceGroupCode, c.read) << c.code;
        ASSERT_EQ(r.m_aParms.GetSize(), 2) << c.code;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(r.m_aParms[i].wyckoff, w.m_aParms[i].wyckoff) << c.code << " " << i;
            EXPECT_EQ(r.m_aParms[i].multiplicity, w.m_aParms[i].multiplicity) << c.code << " " << i;
        }
    }
}

// A group orvix does not know, given by its operators, is written in P 1 with every atom of the
// cell: an inversion centre away from the origin.
TEST(PdbWriter, UnknownSettingBecomesTheWholeCellInP1)
{
    TempFolder temp;
    CVezavoder w(FormatContainer, FormatPdb, "", "output.pdb");
    w.Reset();
    const float cell[6] = {6, 7, 8, 90, 90, 90};
    std::copy(cell, cell + 6, w.m_cell);
    w.m_crystalData.Z = 2;
    w.m_nSpaceGroupCode = 0;
    w.m_nOperators = 2;
    ASSERT_EQ(ParseOperatorText("x, y, z", w.m_aOperators[0]), 1);
    ASSERT_EQ(ParseOperatorText("1/4-x, -y, -z", w.m_aOperators[1]), 1);
    w.m_nCentrings = 1;
    std::fill(&w.m_aCentrings[0][0], &w.m_aCentrings[0][0] + 3, 0.0f);
    w.m_aParms.Add(Site(6, "C1", 0.3f, 0.2f, 0.1f));
    w.m_aParms.Add(Site(8, "O1", 0.125f, 0.5f, 0));  // on the centre
    const std::string text = WrittenPdb(w);
    EXPECT_EQ(FirstRecord(text, "CRYST1"),
              "CRYST1    6.000    7.000    8.000  90.00  90.00  90.00 P 1           4          ");
    EXPECT_EQ(FirstRecord(text, "HET "), "HET    UNK  A   1       3" + std::string(55, ' '));
    std::vector<std::string> atoms;
    for (const std::string& line : Lines(text))
        if (line.starts_with("HETATM"))
            atoms.push_back(line.substr(0, 54));
    EXPECT_EQ(atoms, (std::vector<std::string>{"HETATM    1  C1  UNK     1       1.800   1.400   0.800",
                                               "HETATM    2  C1  UNK     2       5.700   5.600   7.200",
                                               "HETATM    3  O1  UNK     3       0.750   3.500   0.000"}));
}

// The image of a site in P 1 carries its displacement tensor turned by the operator: a two-fold
// screw axis along b, away from where orvix's settings put it, changes the signs of U12 and U23.
TEST(PdbWriter, ImagesInP1TurnTheirTensors)
{
    TempFolder temp;
    CVezavoder w(FormatContainer, FormatPdb, "", "output.pdb");
    w.Reset();
    const float cell[6] = {6, 7, 8, 90, 90, 90};
    std::copy(cell, cell + 6, w.m_cell);
    w.m_nOperators = 2;
    ASSERT_EQ(ParseOperatorText("x, y, z", w.m_aOperators[0]), 1);
    ASSERT_EQ(ParseOperatorText("1/4-x, 1/2+y, -z", w.m_aOperators[1]), 1);
    w.m_nCentrings = 1;
    std::fill(&w.m_aCentrings[0][0], &w.m_aCentrings[0][0] + 3, 0.0f);
    tagPARM site = Site(26, "FE1", 0.3f, 0.2f, 0.1f);
    site.displacementKind = 1;
    w.m_aParms.Add(site);
    w.m_aTherms.Add(tagTHERM{0, {0.01f, 0.02f, 0.03f, 0.004f, 0.005f, 0.006f}, {}});
    std::vector<std::string> anisotropic;
    for (const std::string& line : Lines(WrittenPdb(w)))
        if (line.starts_with("ANISOU"))
            anisotropic.push_back(line.substr(28, 42));
    EXPECT_EQ(anisotropic, (std::vector<std::string>{"    100    200    300     40     50     60",
                                                     "    100    200    300    -40     50    -60"}));
}

// A site of no element, code 0 or one without a symbol, comes back as no element, never as the
// element its atom name begins with; blank element columns leave the element to the name, which
// names none for a dummy atom or a lone pair.
TEST(PdbRoundTrip, SitesOfNoElementStayNoElement)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatPdb, "", "output.pdb");
    v.Reset();
    const float cell[6] = {6, 7, 8, 90, 90, 90};
    std::copy(cell, cell + 6, v.m_cell);
    v.m_aParms.Add(Site(0, "O1", 0.1f, 0.2f, 0.3f));
    v.m_aParms.Add(Site(255, "C2", 0.2f, 0.2f, 0.3f));
    v.m_aParms.Add(Site(8, "O3", 0.3f, 0.2f, 0.3f));
    WrittenPdb(v);
    std::string text = ReadFile("output.pdb");
    const std::string blank = "           \n";
    text.insert(text.find("END"), "HETATM    4  DU  UNK     4       1.000   1.000   1.000  1.00  0.00" + blank +
                                      "HETATM    5 LP1  UNK     5       2.000   1.000   1.000  1.00  0.00" + blank +
                                      "HETATM    6  N6  UNK     6       3.000   1.000   1.000  1.00  0.00" + blank);
    WriteFile("input.pdb", text);
    PdbInput input("input.pdb");
    CVezavoder& back = input.Entry(0);
    ASSERT_EQ(back.m_aParms.GetSize(), 6);
    const int elements[] = {0, 0, 8, 0, 0, 7};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.m_aParms[i].element, elements[i]) << back.m_aParms[i].label;
}

TEST(PdbRoundTrip, TriclinicTensorsComeBack)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatPdb, "", "output.pdb");
    v.Reset();
    const float cell[12] = {20.544f, 20.859f, 26.055f, 101.16f, 97.03f, 118.06f,
                            Unset,   Unset,   Unset,   Unset,   Unset,  Unset};
    std::memcpy(v.m_cell, cell, sizeof cell);
    v.m_aParms.Add(Site(6, "C1", 0.1f, 0.2f, 0.3f));
    v.m_aParms[0].displacementKind = 1;
    v.m_aTherms.Add(tagTHERM{0, {0.0753f, 0.0462f, 0.0597f, 0.0044f, -0.0154f, 0.004f}, {}});
    const std::string text = WrittenPdb(v);
    const std::string anisou = text.substr(text.find("ANISOU"), 80);
    long values[6];
    ASSERT_EQ(std::sscanf(anisou.c_str() + 28, "%ld %ld %ld %ld %ld %ld", &values[0], &values[1], &values[2],
                          &values[3], &values[4], &values[5]),
              6);
    // The Cartesian trace is three times U_eq; an orthogonal frame would keep U11 alone.
    EXPECT_NEAR((values[0] + values[1] + values[2]) / 3e4, EquivalentU(cell, v.m_aTherms[0].values), 1e-4);

    PdbInput input("output.pdb");
    CVezavoder& back = input.Entry(0);
    ASSERT_EQ(back.m_aTherms.GetSize(), 1);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(back.m_aTherms[0].values[k], v.m_aTherms[0].values[k], 2e-4f) << k;
    EXPECT_NEAR(back.m_aParms[0].x, 0.1f, 1e-4f);
    EXPECT_NEAR(back.m_aParms[0].z, 0.3f, 1e-4f);
}

// The B column holds B whatever kind of U a site came with: a U of no stated type, a Uani site's
// U(eq) and a Uiso are converted (B = 8 pi^2 U), their s.u.s too; read back, an atom with ANISOU
// records and one without keep their B.
TEST(PdbWriter, EveryUBecomesB)
{
    TempFolder temp;
    WriteFile("sites.cif",
              "data_hedenbergite\n_cell_length_a 9.845\n_cell_length_b 9.024\n_cell_length_c 5.245\n"
              "_cell_angle_alpha 90\n_cell_angle_beta 104.7\n_cell_angle_gamma 90\n"
              "_symmetry_space_group_name_H-M 'P 1'\n"
              "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
              "_atom_site_fract_z\n_atom_site_adp_type\n_atom_site_U_iso_or_equiv\n"
              "Fe1 Fe 0.1 0.2 0.3 ? 0.00861(12)\nCa1 Ca 0.2 0.3 0.4 Uani 0.00861(12)\n"
              "O1 O 0.3 0.4 0.5 Uiso 0.00861(12)\n"
              "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
              "_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n_atom_site_aniso_U_23\n"
              "Ca1 0.0086 0.0087 0.0085 0 0.001 0\n");
    ASSERT_EQ(Convert(FormatCif, FormatContainer, "sites.cif", "a.vsf"), 1);
    ASSERT_EQ(Convert(FormatContainer, FormatPdb, "a.vsf", "a.pdb"), 1);
    ASSERT_EQ(Convert(FormatPdb, FormatContainer, "a.pdb", "b.vsf"), 1);
    ASSERT_EQ(Convert(FormatContainer, FormatPdb, "b.vsf", "b.pdb"), 1);
    for (const char* file : {"a.pdb", "b.pdb"}) {
        const std::vector<std::string> lines = Lines(ReadFile(file));
        for (const char* label : {"Fe1", "Ca1", "O1"}) {
            const auto record = [&](const char* name) {
                const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                    return line.starts_with(name) && line.substr(12, 4).find(label) != std::string::npos;
                });
                return found == lines.end() ? std::string() : *found;
            };
            const std::string atom = record("HETATM");
            const std::string sigma = record("SIGATM");
            ASSERT_EQ(atom.size(), 80u) << file << " " << label;
            ASSERT_EQ(sigma.size(), 80u) << file << " " << label;
            EXPECT_EQ(atom.substr(60, 6), "  0.68") << file << " " << atom;
            EXPECT_EQ(sigma.substr(60, 6), "  0.01") << file << " " << sigma;
        }
    }
}

#ifdef PDB_EXAMPLES
// The numbers of an atom record: position, occupancy and B, or the six ANISOU integers.
std::vector<double> AtomNumbers(const std::string& line)
{
    std::vector<double> numbers;
    if (line.starts_with("ANISOU")) {
        for (int k = 0; k < 6; ++k)
            numbers.push_back(std::stod(line.substr(size_t(28 + 7 * k), 7)));
    } else {
        for (size_t at : {30, 38, 46})
            numbers.push_back(std::stod(line.substr(at, 8)));
        numbers.push_back(std::stod(line.substr(54, 6)));
        numbers.push_back(std::stod(line.substr(60, 6)));
    }
    return numbers;
}

std::vector<std::string> AtomRecords(const std::string& text)
{
    std::vector<std::string> records;
    for (const std::string& line : Lines(text))
        if (line.starts_with("ATOM") || line.starts_with("HETATM") || line.starts_with("ANISOU"))
            records.push_back(line);
    return records;
}

TEST(PdbEntries, RealEntriesImportAndComeBack)
{
    TempFolder temp;
    const struct {
        const char* name;
        int atoms;
        float a;
        float gamma;
        int code;
        int anisotropic;
    } entries[] = {{"1tii.pdb", 5684, 105.7f, 120, 15200, 0}, {"3al1.pdb", 679, 20.544f, 118.06f, 200, 679}};
    for (const auto& entry : entries) {
        const std::string source = std::string(PDB_EXAMPLES) + "/" + entry.name;
        EXPECT_EQ(convertentry::GetFileFormat(source.c_str()), FormatPdb) << entry.name;
        ASSERT_EQ(Convert(FormatPdb, FormatContainer, source, "a.vsf"), 1) << entry.name;
        auto structures = Structures("a.vsf");
        ASSERT_EQ(structures.size(), 1u);
        const CVezavoder& v = *structures[0];
        EXPECT_FLOAT_EQ(v.m_cell[0], entry.a) << entry.name;
        EXPECT_FLOAT_EQ(v.m_cell[5], entry.gamma) << entry.name;
        EXPECT_EQ(v.m_nSpaceGroupCode, entry.code) << entry.name;
        ASSERT_EQ(v.m_aParms.GetSize(), entry.atoms) << entry.name;
        for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i) {
            EXPECT_GT(v.m_aParms[i].x, -3) << entry.name << " " << i;
            EXPECT_LT(v.m_aParms[i].x, 3) << entry.name << " " << i;
        }
        ASSERT_EQ(v.m_aTherms.GetSize(), entry.anisotropic) << entry.name;

        // Each tensor's U_eq is a third of its ANISOU trace.
        const std::vector<std::string> original = AtomRecords(ReadFile(source));
        size_t therm = 0;
        for (const std::string& line : original)
            if (line.starts_with("ANISOU")) {
                const std::vector<double> u = AtomNumbers(line);
                EXPECT_NEAR(EquivalentU(v.m_cell, v.m_aTherms[INT_PTR(therm)].values), (u[0] + u[1] + u[2]) / 3e4, 2e-5)
                    << line;
                ++therm;
            }

        // Back to PDB: every number within its last digit.
        ASSERT_EQ(Convert(FormatContainer, FormatPdb, "a.vsf", "b.pdb"), 1) << entry.name;
        const auto cryst1 = [](const std::string& text) { return text.substr(text.find("\nCRYST1") + 1, 70); };
        EXPECT_EQ(cryst1(ReadFile("b.pdb")), cryst1(ReadFile(source))) << entry.name;
        const std::vector<std::string> written = AtomRecords(ReadFile("b.pdb"));
        ASSERT_EQ(written.size(), original.size()) << entry.name;
        for (size_t i = 0; i < written.size(); ++i) {
            ASSERT_EQ(written[i].substr(0, 4) == "ANIS", original[i].substr(0, 4) == "ANIS") << written[i];
            const std::vector<double> a = AtomNumbers(original[i]);
            const std::vector<double> b = AtomNumbers(written[i]);
            const bool anisou = original[i].starts_with("ANISOU");
            for (size_t k = 0; k < a.size(); ++k)
                EXPECT_NEAR(a[k], b[k], anisou ? 1.0 : k < 3 ? 0.0015 : 0.0100001) << original[i] << "\n" << written[i];
        }
    }
}
#endif

}  // namespace

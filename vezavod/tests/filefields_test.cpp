// Fields that readers take as their authors meant and writers keep inside what their readers
// take: the element of a CIF type symbol, an extended XYZ file with its lattice, PDB records past
// 9,999 atoms, SCALE rows apart from CRYST1 and those that carry its cell with more digits, SHELX
// atom names and CIF sites without element.
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/hybrid36.h"
#include "vezavod/vezavoder.h"

#include "conversionrun.h"
#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace conversionrun;
using namespace convertfiles;
using namespace vezavodtest;

namespace {

// Splits on newlines as std::getline does: a newline at the end adds no empty last line, while an
// empty line in the middle stays as an empty string.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Converts the file to imported.vsf, reads the structures back from there and hands the first one
// to the caller. The checks here are EXPECTs and don't stop the test, so a failed import comes
// back as null and callers must ASSERT the pointer before using it. The container stays under its
// fixed name until the next call writes it again.
std::unique_ptr<CVezavoder> Imported(int format, const std::string& path)
{
    EXPECT_EQ(Convert(format, FormatContainer, path, "imported.vsf"), 1) << path;
    auto structures = Structures("imported.vsf");
    EXPECT_EQ(structures.size(), 1u);
    return structures.empty() ? nullptr : std::move(structures[0]);
}

TEST(CifReader, TypeSymbolNamesTheElementInEitherColumnOrder)
{
    TempFolder temp;
    const std::string typeFirst = FixtureText("typefirst.cif");
    // The same loop with the label first.
    std::string labelFirst = typeFirst;
    const std::string names = "_atom_site_type_symbol\n_atom_site_label\n";
    // If the fixture no longer holds these two names side by side, find gives npos and replace
    // throws std::out_of_range, so the test can't go on with a file whose columns were never
    // swapped.
    labelFirst.replace(labelFirst.find(names), names.size(), "_atom_site_label\n_atom_site_type_symbol\n");
    for (const char* row : {"Ta T52A", "O2- OH1", "Ca Cl1"}) {
        const std::string r(row);
        const size_t blank = r.find(' ');
        // Swaps the two words around the first blank: "Ta T52A" becomes "T52A Ta". The rest of the
        // row stays as it was, so both files describe the same three sites.
        labelFirst.replace(labelFirst.find(r), r.size(), r.substr(blank + 1) + " " + r.substr(0, blank));
    }
    WriteFile("labelfirst.cif", labelFirst);
    for (const std::string& path : {Fixture("typefirst.cif"), std::string("labelfirst.cif")}) {
        auto v = Imported(FormatCif, path);
        ASSERT_TRUE(v);
        ASSERT_EQ(v->m_aParms.GetSize(), 3) << path;
        EXPECT_EQ(v->m_aParms[0].element, 73) << path;  // Ta, not tritium
        EXPECT_EQ(v->m_aParms[1].element, 8) << path;
        // The type symbol "O2-" gives the charge as well as the element: the digit is the size and
        // the sign after it makes it -2.
        EXPECT_EQ(v->m_aParms[1].charge, -2.0f) << path;
        EXPECT_EQ(v->m_aParms[2].element, 20) << path;  // Ca, not chlorine
    }
}

// A type column takes precedence over the label even where it says nothing: the site "C2 ?" has a
// label that reads as carbon and still must come out as element 0.
TEST(CifReader, UnknownTypeAndDummyLabelAreNoElement)
{
    TempFolder temp;
    WriteFile("dummies.cif",
              "data_d\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
              "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
              "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
              "_atom_site_fract_y\n_atom_site_fract_z\n"
              "DU1 ? 0.1 0.1 0.1\nC2 ? 0.2 0.2 0.2\nDU3 Du 0.3 0.3 0.3\nN4 N 0.4 0.4 0.4\n");
    auto v = Imported(FormatCif, "dummies.cif");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->m_aParms.GetSize(), 4);
    // The first three sites cover a dummy label with an unknown type, an ordinary label with an
    // unknown type, and the type Du itself. The fourth, typed N, shows that the column is still
    // read.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v->m_aParms[i].element, 0) << v->m_aParms[i].label;
    EXPECT_EQ(v->m_aParms[3].element, 7);
    // Without a type column the label names the element: a dummy's is none.
    WriteFile("labels.cif",
              "data_l\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
              "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
              "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
              "_atom_site_fract_z\nDU1 0.1 0.1 0.1\nD2 0.2 0.2 0.2\n");
    v = Imported(FormatCif, "labels.cif");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->m_aParms.GetSize(), 2);
    EXPECT_EQ(v->m_aParms[0].element, 0);
    // D2 must keep a code of its own, 108, so the rule for dummies has to look for DU and not for
    // just any label that starts with D.
    EXPECT_EQ(v->m_aParms[1].element, 108);
}

TEST(CifWriter, SiteWithoutElementHasAnUnknownTypeSymbol)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatCif, "", "");
    v.Reset();
    v.m_nSpaceGroupCode = 0;
    v.m_aParms.Add(Site(107, "Q1", 0.1f, 0.2f, 0.3f));  // an element code without a symbol
    v.m_aParms.Add(Site(255, "Q2", 0.4f, 0.5f, 0.6f));
    v.m_aParms.Add(Site(8, "O1", 0.7f, 0.8f, 0.9f));
    const std::string text = WrittenText(v, &CVezavoder::WriteCif);
    WriteFile("written.cif", text);
    // Each row holds a value for each of the loop's twelve names.
    int rows = 0;
    for (const std::string& line : Lines(text)) {
        // Splitting on blanks is what exposes an empty type symbol: the row would then have eleven
        // values in place of twelve, and its first coordinate would move into an earlier column.
        std::istringstream row(line);
        std::vector<std::string> values;
        for (std::string value; row >> value;)
            values.push_back(value);
        if (values.empty() || (values[0] != "Q1" && values[0] != "Q2"))
            continue;
        ++rows;
        EXPECT_EQ(values.size(), 12u) << line;
        EXPECT_EQ(values[1], "?") << line;
    }
    // Without this count the loop would pass on a text in which neither Q1 nor Q2 was written.
    EXPECT_EQ(rows, 2) << text;
    auto back = Imported(FormatCif, "written.cif");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->m_aParms.GetSize(), 3);
    EXPECT_FLOAT_EQ(back->m_aParms[1].y, 0.5f);
    EXPECT_EQ(back->m_aParms[2].element, 8);
}

TEST(XyzReader, ExtendedXyzIsXyzWithItsLatticeAsTheCell)
{
    TempFolder temp;
    EXPECT_EQ(convertentry::GetFileFormat(Fixture("extended.xyz").c_str()), FormatXyz);
    auto v = Imported(FormatXyz, Fixture("extended.xyz"));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->m_aParms.GetSize(), 3);
    // The third edge has a part of 1 along the first and 6 across it, so its length is sqrt(1 +
    // 36), about 6.083, and the angle between them is acos(1 / 6.083), about 80.54 degrees. That
    // angle is beta, hence the fifth place.
    const float cell[6] = {4, 5, std::sqrt(37.0f), 90, float(std::acos(1 / std::sqrt(37.0)) * 180 / M_PI), 90};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(v->m_cell[k], cell[k], 1e-3f) << k;
    // Fractions of the lattice's own vectors, whatever their orientation.
    const float expected[3][3] = {{0.125f, 0.25f, 0.5f}, {0.125f, 0.5f, 0}, {0.4375f, 0, 0.25f}};
    for (int i = 0; i < 3; ++i) {
        const tagPARM& p = v->m_aParms[i];
        EXPECT_NEAR(p.x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(p.y, expected[i][1], 1e-5f) << i;
        EXPECT_NEAR(p.z, expected[i][2], 1e-5f) << i;
    }
    EXPECT_EQ(v->m_aParms[0].element, 57);
    EXPECT_EQ(v->m_aParms[1].element, 8);
}

// Plain decimals run until the columns are full, then a capital leads, then a small letter, with
// base 36 digits behind it. At width 4 a leading letter covers 36 * 36 * 36 = 46656 numbers, so
// the capitals start at 10000, the small letters at 1223056, and the last number is 2436111. At
// width 5, 100036 is 36 past A0000, and 36 in base 36 is 10, which gives A0010.
TEST(Hybrid36, NumbersKeepTheirColumns)
{
    const struct {
        long value;
        int width;
        const char* text;
    } cases[] = {{1, 5, "    1"},
                 {99999, 5, "99999"},
                 {100000, 5, "A0000"},
                 {100001, 5, "A0001"},
                 {100036, 5, "A0010"},
                 {9999, 4, "9999"},
                 {10000, 4, "A000"},
                 {10000 + 26 * 46656, 4, "a000"},
                 {10000 + 52 * 46656 - 1, 4, "zzzz"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Hybrid36(c.value, c.width), c.text) << c.value;
        // The reader is given no width and goes by the length of the text: "A000" is 10000, but
        // "A0000" is 100000.
        EXPECT_EQ(ReadHybrid36(c.text), c.value) << c.text;
    }
    // Past the last number the count wraps round.
    EXPECT_EQ(Hybrid36(10000 + 52 * 46656, 4), "   1");
    EXPECT_EQ(ReadHybrid36("  12 "), 12);
    EXPECT_EQ(ReadHybrid36("A0b0"), 0);
}

TEST(PdbWriter, TenThousandAtomsKeepEveryFieldInItsColumns)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatPdb, "", "");
    v.Reset();
    v.m_nSpaceGroupCode = 100;
    const float cell[6] = {60, 70, 80, 90, 90, 90};
    std::copy(cell, cell + 6, v.m_cell);
    // Past 9,999 a number in four columns, such as a PDB residue number, no longer fits in
    // decimals, while the five columns of the atom serial still hold 10050.
    const int count = 10050;
    for (int i = 0; i < count; ++i)
        v.m_aParms.Add(Site(6, "C1", float(i % 100) / 100, float(i / 100) / 101, 0.5f));
    const std::string text = WrittenText(v, &CVezavoder::WritePdb);
    WriteFile("many.pdb", text);
    int atoms = 0;
    for (const std::string& line : Lines(text)) {
        if (!line.starts_with("HETATM"))
            continue;
        ++atoms;
        ASSERT_EQ(line.size(), 80u) << line;
        EXPECT_EQ(ReadHybrid36(line.substr(6, 5)), atoms) << line;
        EXPECT_EQ(line.substr(76, 2), " C") << line;
        const int i = atoms - 1;
        // With right angles each coordinate is the fraction times its edge: x is 60 times (i %
        // 100) / 100, and z is 80 * 0.5 = 40 for all atoms.
        EXPECT_NEAR(std::strtod(line.substr(30, 8).c_str(), nullptr), 60.0 * (i % 100) / 100, 1e-3) << line;
        EXPECT_NEAR(std::strtod(line.substr(46, 8).c_str(), nullptr), 40.0, 1e-3) << line;
    }
    EXPECT_EQ(atoms, count);
    auto back = Imported(FormatPdb, "many.pdb");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->m_aParms.GetSize(), count);
    // The last site has i = 10049, so x is 49 / 100 and y is 100 / 101. The divisor 101 keeps y
    // below 1 for this last row of sites.
    EXPECT_NEAR(back->m_aParms[count - 1].x, 0.49f, 1e-4f);
    EXPECT_NEAR(back->m_aParms[count - 1].y, 100.0f / 101, 1e-4f);
    EXPECT_EQ(back->m_aParms[count - 1].element, 6);
}

// Reading with the SCALE rows and writing with the cell's inverse would move the atoms: 201.123 *
// 0.004170 * 240 is 201.284, off by 0.16 A. The positions must come back to the last digit, so
// both directions have to use the same transformation.
TEST(PdbRoundTrip, ScaleRowsApartFromTheCellKeepThePositions)
{
    TempFolder temp;
    // SCALE rows parts in a thousand away from the inverse of the 240 A cell.
    const std::string entry =
        "HEADER    TEST                                    01-JAN-00   1ABC\n"
        "CRYST1  240.000  250.000  260.000  90.00  90.00  90.00 P 1           1\n"
        "SCALE1      0.004170  0.000000  0.000000        0.00000\n"
        "SCALE2      0.000000  0.003997  0.000000        0.00000\n"
        "SCALE3      0.000000  0.000000  0.003849        0.00000\n"
        "ATOM      1  CA  ALA A   1     201.123 187.456 222.789  1.00 20.00           C\n"
        "ATOM      2  N   ALA A   1      12.345  23.456  34.567  1.00 20.00           N\n"
        "END\n";
    WriteFile("entry.pdb", entry);
    ASSERT_EQ(Convert(FormatPdb, FormatContainer, "entry.pdb", "entry.vsf"), 1);
    ASSERT_EQ(Convert(FormatContainer, FormatPdb, "entry.vsf", "written.pdb"), 1);
    std::vector<std::string> written;
    // Either record name will do, because the writer may turn ATOM into HETATM. The 24 characters
    // from offset 30 are x, y and z at eight columns each.
    for (const std::string& line : Lines(ReadFile("written.pdb")))
        if (line.starts_with("HETATM") || line.starts_with("ATOM"))
            written.push_back(line.substr(30, 24));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], " 201.123 187.456 222.789");
    EXPECT_EQ(written[1], "  12.345  23.456  34.567");
}

// SCALE rows whose cell is CRYST1's to its last printed digit carry that cell with more digits: the
// positions are the file's own fractions (0.0003 A apart from those of CRYST1's rounded cell here),
// the cell is the rows' (a = 5.12342 where CRYST1 says 5.123), and a PDB written again gives the
// same positions.
TEST(PdbRoundTrip, ScaleRowsThatAgreeWithTheCellGiveItsDigits)
{
    TempFolder temp;
    // The rows expected from the fixture, used to work out the fractions by hand. For the first
    // atom x is 0.195182 * -0.657 + 0.038761 * 6.493 = 0.12344.
    const double scale[3][3] = {{0.195182, 0, 0.038761}, {0, 0.160395, 0}, {0, 0, 0.138792}};
    const double positions[2][3] = {{-0.657, 3.540, 6.493}, {3.813, 1.870, 1.441}};
    WriteFile("entry.pdb", FixtureText("precisescale.pdb"));
    auto read = Imported(FormatPdb, "entry.pdb");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->m_aParms.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        const float fractions[3] = {read->m_aParms[i].x, read->m_aParms[i].y, read->m_aParms[i].z};
        for (int r = 0; r < 3; ++r) {
            const double wanted =
                scale[r][0] * positions[i][0] + scale[r][1] * positions[i][1] + scale[r][2] * positions[i][2];
            // The tolerance has to stay this tight: 0.0003 A along the a edge is about 6e-5 as a
            // fraction, so a looser check could accept positions taken from the rounded CRYST1
            // cell.
            EXPECT_NEAR(fractions[r], wanted, 2e-6) << i << " " << r;
        }
    }
    const double cell[6] = {5.12342, 6.23462, 7.34571, 90, 101.2321, 90};
    // Both tolerances are smaller than what CRYST1 rounds away: 5.12342 is 4.2e-4 from 5.123, and
    // 101.2321 is 2.1e-3 from 101.23.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(read->m_cell[i], cell[i], i < 3 ? 3e-5 : 1e-3) << i;

    // Reads the container that Imported left behind, so no other import may come between the two.
    ASSERT_EQ(Convert(FormatContainer, FormatPdb, "imported.vsf", "written.pdb"), 1);
    std::vector<std::string> written;
    // CRYST1 gives 48 characters, three edges of nine columns and three angles of seven. It stands
    // before the atoms in a PDB file, which is why it is expected as written[0].
    for (const std::string& line : Lines(ReadFile("written.pdb")))
        if (line.starts_with("HETATM") || line.starts_with("ATOM") || line.starts_with("CRYST1"))
            written.push_back(line.substr(line.starts_with("CRYST1") ? 6 : 30, line.starts_with("CRYST1") ? 48 : 24));
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "    5.123    6.235    7.346  90.00 101.23  90.00");
    EXPECT_EQ(written[1], "  -0.657   3.540   6.493");
    EXPECT_EQ(written[2], "   3.813   1.870   1.441");
}

TEST(ShelxWriter, EveryLabelIsAnAtomNameOnce)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatShelx, "", "");
    v.Reset();
    v.m_nSpaceGroupCode = 100;
    const float cell[6] = {10, 11, 12, 90, 90, 90};
    std::copy(cell, cell + 6, v.m_cell);
    // Labels that can't all stand as they are: one that starts with a digit and occurs twice, two
    // that differ only in case, an empty one, the instruction END, one of five characters that
    // starts with the instruction SFAC, and ones with an apostrophe, a blank or only a digit.
    const char* labels[] = {"1HB", "1HB", "C1", "c1", "", "END", "SFAC1", "C'2", "H 12", "2"};
    const int elements[] = {1, 1, 6, 6, 8, 7, 6, 6, 1, 6};
    for (int i = 0; i < 10; ++i)
        v.m_aParms.Add(Site(elements[i], labels[i], 0.01f * float(i), 0.2f, 0.3f));
    const std::string text = WrittenText(v, &CVezavoder::WriteShelx);
    std::set<std::string> names;
    int atoms = 0;
    for (const std::string& line : Lines(text)) {
        const std::string name = line.substr(0, line.find(' '));
        // The names are what is being tested, so atom lines are found by the y and z that all ten
        // sites share. Changing those coordinates above means changing this text too.
        if (line.find(" 0.20000 0.30000") == std::string::npos)
            continue;
        ++atoms;
        EXPECT_LE(name.size(), 4u) << line;
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(name[0]))) << line;
        // SHELX doesn't distinguish case in names, so C1 and c1 count as the same name and are
        // compared in capitals.
        std::string upper = name;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(names.insert(upper).second) << "twice: " << line;
    }
    EXPECT_EQ(atoms, 10) << text;
    // A label that starts with a digit gets the element symbol in front, 1HB becoming H1HB, while
    // a usable one such as C1 is kept.
    EXPECT_NE(text.find("\nH1HB "), std::string::npos) << text;
    EXPECT_NE(text.find("\nC1 "), std::string::npos) << text;
    // Read back, every line is a site again.
    WriteFile("names.res", text);
    // Reading back catches names that look fine but act as instructions: an atom line named END
    // would stop the reader before the remaining sites.
    auto back = Imported(FormatShelx, "names.res");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_aParms.GetSize(), 10) << text;
}

// Names run out at four characters: a protein's thousands of carbons named "CA", or more than 99
// irons, take numbers and then digits and capitals, each once; beyond every four-character name of
// the element the export still ends.
TEST(ShelxWriter, ManySitesOfOneElementTakeNamesOnceUntilThereAreNoMore)
{
    TempFolder temp;
    struct Case {
        int element;
        const char* label;
        int sites;
        bool namesLeft;
    };
    // An iron's names: Fe, Fe1 to Fe99, and Fe00 to FeZZ but those that are numbers already.
    for (const Case& c : {Case{6, "CA", 1500, true}, Case{26, "Fe", 1300, true}, Case{26, "Fe", 1400, false}}) {
        CVezavoder v(FormatContainer, FormatShelx, "", "");
        v.Reset();
        v.m_nSpaceGroupCode = 1;
        const float cell[6] = {100, 100, 100, 90, 90, 90};
        std::copy(cell, cell + 6, v.m_cell);
        for (int i = 0; i < c.sites; ++i)
            v.m_aParms.Add(Site(c.element, c.label, 0.0005f * float(i), 0.2f, 0.3f));
        const std::string text = WrittenText(v, &CVezavoder::WriteShelx);
        std::set<std::string> names;
        int atoms = 0;
        for (const std::string& line : Lines(text)) {
            if (line.find(" 0.20000 0.30000") == std::string::npos)
                continue;
            ++atoms;
            const std::string name = line.substr(0, line.find(' '));
            EXPECT_LE(name.size(), 4u) << line;
            EXPECT_EQ(name.substr(0, 1), std::string(c.label, 1)) << line;
            names.insert(name);
        }
        // Holds in all three cases: when names run out, sites are still written and not dropped.
        EXPECT_EQ(atoms, c.sites) << c.label;
        if (c.namesLeft) {
            EXPECT_EQ(names.size(), size_t(c.sites)) << c.label << " " << c.sites;
        } else {
            // Names must repeat here, but only after nearly all of the 1306 have been used, so
            // giving up early on new names fails the test.
            EXPECT_GT(names.size(), 1300u) << c.label << " " << c.sites;
        }
    }
}

}  // namespace

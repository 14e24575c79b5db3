/*
 * Runs the XYZ and engine text readers and the XYZ writer of CVezavoder on small texts and
 * compares the sites, connections, cell and title they leave in its members. ReadText hands a
 * string to one reader method, and WrittenText returns what a writer method makes of the members.
 * The XYZ reader returns the number of atoms, the engine readers 1 for a structure, and all of
 * them -22 for a syntax error. One object often serves several reads in a row, so each read has to
 * replace what the last one left.
 */
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"
#include "vezavod/vezavoder.h"

#include "conversionrun.h"
#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using namespace conversionrun;
using namespace convertfiles;
using namespace vezavodtest;

namespace {

// The count line says 99 but six atoms are returned: the atom lines decide, and the blank one
// among them is skipped. In the last line "C-10.38760-123.45678 1e2" the signs alone separate the
// name and the first two numbers.
TEST(XyzFormat, ReadsNamesElementsAndCoordinates)
{
    CVezavoder v(13, 32, "", "");
    const std::string text =
        "99 a wrong count\r\n  Water and more  \r\n"
        "Cl1 1.5 -2.25 3\n\n   C12 0 0 0\nXx 1 1 1\nLongName99 4 5 6\nD 7 8 9 0.5 charge\n"
        "C-10.38760-123.45678 1e2\n";
    ASSERT_EQ(ReadText(v, text, &CVezavoder::ReadXyz), 6);
    EXPECT_EQ(std::string(v.m_strTitle), "Water and more");
    // A name that is no element still gives a site, with element 0. Labels are cut to seven
    // characters, so LongName99 becomes LongNam, and D has an element number of its own, 108.
    const struct {
        int element;
        const char* label;
        float x, y, z;
    } expected[] = {{17, "Cl1", 1.5f, -2.25f, 3}, {6, "C12", 0, 0, 0}, {0, "Xx", 1, 1, 1},
                    {0, "LongNam", 4, 5, 6},      {108, "D", 7, 8, 9}, {6, "C", -10.3876f, -123.45678f, 100}};
    for (int i = 0; i < 6; ++i) {
        const tagPARM& parm = v.m_aParms[i];
        EXPECT_EQ(parm.element, expected[i].element) << i;
        EXPECT_STREQ(parm.label, expected[i].label) << i;
        EXPECT_EQ(parm.x, expected[i].x) << i;
        EXPECT_EQ(parm.y, expected[i].y) << i;
        EXPECT_EQ(parm.z, expected[i].z) << i;
    }
    EXPECT_EQ(v.m_cell[0], Unset);
    EXPECT_EQ(v.m_crystalData.Z, 0);
    EXPECT_EQ(v.m_nSpaceGroupCode, 0);

    // The second line is what makes the file complete: with it a file without atoms gives 0,
    // without it -22.
    EXPECT_EQ(ReadText(v, "2\nname only\n", &CVezavoder::ReadXyz), 0);
    EXPECT_EQ(std::string(v.m_strTitle), "name only");
    EXPECT_EQ(ReadText(v, "1\n", &CVezavoder::ReadXyz), -22);
    EXPECT_EQ(ReadText(v, "", &CVezavoder::ReadXyz), -22);
    // The name fills a line of over 100000 characters, yet the three numbers behind it must still
    // be found.
    EXPECT_EQ(ReadText(v, "1\nx\n" + std::string(100000, 'N') + " 1 2 3\n", &CVezavoder::ReadXyz), 1);
    // A line without three coordinates is no atom the reader may leave out.
    for (const char* line : {"D 7 8", "C 1 2 x", "C", "C 1 2 1e99", "C 1 nan 3"})
        EXPECT_EQ(ReadText(v, std::string("2\nt\nO 0 0 0\n") + line + "\n", &CVezavoder::ReadXyz), -22) << line;
}

TEST(XyzFormat, WritesPlacedSitesLineByLine)
{
    CVezavoder v(32, 13, "", "");
    std::strcpy(v.m_szRefCode, "ABC123");
    v.m_strTitle = "Quartz";
    v.m_aParms.Add(Site(14, "Si1", 0.1f, 0.2f, -0.3f));
    // A site with one Unset coordinate is not placed and is left out, so the file counts 3 atoms,
    // not 4.
    v.m_aParms.Add(Site(8, "O1", 0.5f, 0.5f, Unset));
    v.m_aParms.Add(Site(0, "Q1", 1, 2, 3));
    // An element whose symbol in the table is a blank is written as the dummy atom the reader knows.
    v.m_aParms.Add(Site(106, "X1", 4, 5, 6));
    EXPECT_EQ(WrittenText(v, &CVezavoder::WriteXyz),
              "3\nABC123; Quartz\nSi  0.10000  0.20000 -0.30000\n"
              " ?  1.00000  2.00000  3.00000\nDu  4.00000  5.00000  6.00000\n");

    // With a complete cell the fractional coordinates become Cartesian Angstrom.
    const float cell[6] = {10, 20, 5, 90, 90, 90};
    std::memcpy(v.m_cell, cell, sizeof cell);
    // Without a reference code the second line is expected empty, although m_strTitle still holds
    // Quartz.
    v.m_szRefCode[0] = 0;
    v.m_aParms.SetSize(1);
    // The cell is right-angled, so each fraction is just multiplied by its edge: 0.1 * 10 = 1, 0.2
    // * 20 = 4 and -0.3 * 5 = -1.5.
    EXPECT_EQ(WrittenText(v, &CVezavoder::WriteXyz), "1\n\nSi  1.00000  4.00000 -1.50000\n");

    // Numbers that fill the nine columns keep a blank before them.
    std::fill(v.m_cell, v.m_cell + 6, Unset);
    v.m_aParms[0] = Site(6, "C1", -10.3876f, 123.45678f, -1234.5f);
    EXPECT_EQ(WrittenText(v, &CVezavoder::WriteXyz), "1\n\n C -10.38760 123.45678 -1234.50000\n");
}

TEST(XyzFormat, MoleculeFarFromTheOriginTravelsWithEveryAtom)
{
    CVezavoder w(32, 13, "", "");
    // These values fill or exceed the writer's nine columns in various places, where numbers could
    // run together and cost an atom on reading.
    const float coordinates[][3] = {{-150.25f, 99.5f, 0.125f},
                                    {-9.99999f, -10.0f, 100.0f},
                                    {250.5f, -999.5f, 1.5f},
                                    {0, 0, 0},
                                    {12345.125f, -12345.125f, 7}};
    for (const auto& c : coordinates)
        w.m_aParms.Add(Site(8, "O", c[0], c[1], c[2]));
    CVezavoder r(13, 32, "", "");
    ASSERT_EQ(ReadText(r, WrittenText(w, &CVezavoder::WriteXyz), &CVezavoder::ReadXyz), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.m_aParms[i].element, 8) << i;
        // The tolerance is 0.00001 up to a coordinate of 1 and grows in proportion beyond it:
        // 12345.125 may be off by about 0.12.
        EXPECT_NEAR(r.m_aParms[i].x, coordinates[i][0], 1e-5 * std::max(1.0f, std::fabs(coordinates[i][0]))) << i;
        EXPECT_NEAR(r.m_aParms[i].y, coordinates[i][1], 1e-5 * std::max(1.0f, std::fabs(coordinates[i][1]))) << i;
        EXPECT_NEAR(r.m_aParms[i].z, coordinates[i][2], 1e-5 * std::max(1.0f, std::fabs(coordinates[i][2]))) << i;
    }
}

TEST(XyzFormat, FileFarFromTheOriginComesBackThroughTheLibraryWithEveryAtom)
{
    TempFolder temp;
    const std::string source = Fixture("faraway.xyz");
    WriteFile("out.vsf", "");
    WriteFile("back.xyz", "");
    ASSERT_EQ(convertentry::VezavodFile(FormatXyz, FormatContainer, source.c_str(), "out.vsf"), 1);
    ASSERT_EQ(convertentry::VezavodFile(FormatContainer, FormatXyz, "out.vsf", "back.xyz"), 1);
    // The source is read by the same reader as the result, so a rounding in the reading of the
    // source text affects both sides alike. EXPECT_FLOAT_EQ then allows only four units in the
    // last place.
    CVezavoder given(FormatXyz, FormatContainer, "", "");
    CVezavoder back(FormatXyz, FormatContainer, "", "");
    ASSERT_EQ(ReadText(given, ReadFile(source), &CVezavoder::ReadXyz), 5);
    ASSERT_EQ(ReadText(back, ReadFile("back.xyz"), &CVezavoder::ReadXyz), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.m_aParms[i].element, given.m_aParms[i].element) << i;
        EXPECT_FLOAT_EQ(back.m_aParms[i].x, given.m_aParms[i].x) << i;
        EXPECT_FLOAT_EQ(back.m_aParms[i].y, given.m_aParms[i].y) << i;
        EXPECT_FLOAT_EQ(back.m_aParms[i].z, given.m_aParms[i].z) << i;
    }
}

// The parts come in a fixed order: title, space group code, cell constants with an optional
// seventh number, sites, connections. Blank lines between the sites are allowed.
const char* const Configuration =
    "  p21c  \n1400 (P 1 21/c 1)\n  7.2300   8.0600   9.3400  90.000 104.500  90.000   1.30\n"
    "  sn    0.0    2d     0.50000    0.00000    0.50000 1.00000   0   0\n"
    "\n"
    "Si1 0.5 4a 0.1 0.2 0.3\r\n"
    "Si2 0.0 4a 0.1 0.2 0.3 0.5 1\n"
    "1 2 0 1 -1 1.0\n"
    "2 3 0 0 0 2.0\n"
    "1 9 0 0 0 1.0\n";

TEST(EngineFiles, ConfigurationGivesCodeCellSitesAndConnections)
{
    CVezavoder v(36, 32, "", "");
    ASSERT_EQ(ReadText(v, Configuration, &CVezavoder::ReadEngineConfiguration), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "p21c");
    EXPECT_EQ(v.m_nSpaceGroupCode, 1400);
    EXPECT_EQ(v.m_cell[4], 104.5f);
    ASSERT_EQ(v.m_aParms.GetSize(), 3);
    // "2d" is split into multiplicity 2 and Wyckoff letter d. The isotropic value 1.3 is not in
    // the site's line: it is the seventh number of the cell line.
    const tagPARM& sn = v.m_aParms[0];
    EXPECT_EQ(sn.element, 50);
    EXPECT_STREQ(sn.label, "sn");
    EXPECT_EQ(sn.multiplicity, 2);
    EXPECT_EQ(sn.wyckoff, 'd');
    EXPECT_EQ(sn.displacementKind, 5);
    EXPECT_EQ(sn.isotropic, 1.3f);
    // Si1 ends after its coordinates, so its occupancy defaults to 1 and its flags to 0. Si2 goes
    // on with "0.5 1": the 0.5 is its occupancy, and the 1 arrives in flags as 16.
    const tagPARM& si1 = v.m_aParms[1];
    EXPECT_EQ(si1.charge, 0.5f);
    EXPECT_EQ(si1.multiplicity, 4);
    EXPECT_EQ(si1.wyckoff, 'a');
    EXPECT_EQ(si1.occupancy, 1.0f);
    EXPECT_EQ(si1.flags, 0);
    EXPECT_EQ(si1.z, 0.3f);
    EXPECT_EQ(v.m_aParms[2].occupancy, 0.5f);
    EXPECT_EQ(v.m_aParms[2].flags, 16);

    // The connection to site 9 names no site and is dropped.
    ASSERT_EQ(v.m_aConns.GetSize(), 2);
    // Site numbers count from 1 in the file and from 0 in memory: "1 2 0 1 -1 1.0" joins sites 0
    // and 1, the second one moved by (0, 1, -1). The value 1.0 sets 0x10 in extra[1], the value
    // 2.0 of the next connection does not.
    const tagCONN& first = v.m_aConns[0];
    EXPECT_EQ(first.first.parmIndex, 0);
    EXPECT_EQ(first.second.parmIndex, 1);
    EXPECT_EQ(first.second.translation[1], 1);
    EXPECT_EQ(first.second.translation[2], -1);
    EXPECT_EQ(first.value, 1.0f);
    EXPECT_EQ(first.extra[1], 0x10);
    EXPECT_EQ(v.m_aConns[1].extra[1], 0);

    // Six constants leave the displacements unset.
    ASSERT_EQ(ReadText(v, "t\n1\n1 2 3 90 90 90\nO1 0 1a 0 0 0\n", &CVezavoder::ReadEngineConfiguration), 1);
    EXPECT_EQ(v.m_aParms[0].displacementKind, 0);
    EXPECT_EQ(v.m_aParms[0].isotropic, Unset);
}

TEST(EngineFiles, MalformedConfigurationLinesAreSyntaxErrors)
{
    CVezavoder v(36, 32, "", "");
    // Each text breaks one rule: no code line, a code line without a number, five cell constants,
    // a comment line, a site without z, an unknown element, a connection without its value and one
    // with a number too many. The molecule reader is more lenient and accepts comments.
    const char* const bad[] = {
        "t\n",
        "t\nno code\n1 2 3 90 90 90\n",
        "t\n1\n1 2 3 90 90\n",
        "t\n1\n1 2 3 90 90 90\n# a comment\n",
        "t\n1\n1 2 3 90 90 90\nSi1 0 4a 0.1 0.2\n",
        "t\n1\n1 2 3 90 90 90\nXx 0 4a 0.1 0.2 0.3\n",
        "t\n1\n1 2 3 90 90 90\n1 2 0 0 0\n",
        "t\n1\n1 2 3 90 90 90\n1 2 0 0 0 1.0 7\n",
    };
    for (const char* text : bad)
        EXPECT_EQ(ReadText(v, text, &CVezavoder::ReadEngineConfiguration), -22) << text;
}

TEST(EngineFiles, MoleculeIsRelabelledByElement)
{
    CVezavoder v(35, 32, "", "");
    // The number behind the symbol is the charge; x, y and z follow. Comments and lines that do
    // not have the form of an atom are passed over.
    const std::string text =
        "# benzene fragment\n  C 0.1 0 0 0 # first\nC 0 1.4 0 0\nnot an atom line\n"
        "O 0 0 1.2 0\nH -0.2 1 1 1\nDu 0 5 5 5\nC 0 2 2 2\n1 2 1.0\n2 3 2\n3 40 1\n";
    ASSERT_EQ(ReadText(v, text, &CVezavoder::ReadEngineMolecule), 1);
    // Labels are the symbol and a running number for each element, so the carbon after O, H and Du
    // continues as C3. Du has no symbol of its own here and becomes "?1".
    const char* const labels[] = {"C1", "C2", "O1", "H1", "?1", "C3"};
    ASSERT_EQ(v.m_aParms.GetSize(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(v.m_aParms[i].label, labels[i]) << i;
    EXPECT_EQ(v.m_aParms[0].charge, 0.1f);
    EXPECT_EQ(v.m_aParms[1].x, 1.4f);
    EXPECT_EQ(v.m_aParms[0].multiplicity, 0);
    EXPECT_EQ(v.m_aParms[0].occupancy, Unset);
    EXPECT_EQ(v.m_cell[0], Unset);
    // The bond "3 40 1" names a site beyond the six and is dropped, which leaves two of the three.
    ASSERT_EQ(v.m_aConns.GetSize(), 2);
    EXPECT_EQ(v.m_aConns[0].extra[1], 0x10);
    EXPECT_EQ(v.m_aConns[1].second.parmIndex, 2);

    // Unlike "not an atom line", this one has the form of an atom, so its unknown symbol is an
    // error and the line is not skipped.
    EXPECT_EQ(ReadText(v, "Qq 0 0 0 0\n", &CVezavoder::ReadEngineMolecule), -22);
}

}  // namespace

/*
 * Exercises the writer and the reader of CRYSTIN cards, lines whose fields stand in fixed columns.
 * The writer tests fill a converter's members and compare the text it writes; the reader tests go
 * the other way, from card text or a fixture to members. The round trips chain both directions,
 * either straight from one converter to another or through container files that are read back one
 * structure per converter. Values the cards cannot hold exactly, and the marks for a missing
 * value, decide what each comparison expects and how close it has to be.
 */
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "conversionrun.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace convertfiles;
using namespace conversionrun;
using namespace vezavodtest;

namespace {

// Builds a text card of 80 columns: a blank, the four-character number, three blanks and 72
// columns of text. The resize pads short text but would also cut longer text silently, so callers
// pass at most 72 characters.
std::string Card(const std::string& number, const std::string& text)
{
    std::string padded = text;
    padded.resize(72, ' ');
    return " " + number + "   " + padded + "\n";
}

// WriteCrystin writes to the converter's m_fileOut, so the file is opened here first, and closed
// before it is read back. Each call truncates cards.out, so the result holds the cards of this
// call only.
std::string WrittenCards(CVezavoder& v, int index)
{
    EXPECT_TRUE(v.m_fileOut.Open("cards.out", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WriteCrystin(index), 1);
    v.m_fileOut.Close();
    return ReadFile("cards.out");
}

TEST(CrystinWriter, WritesEveryCardInItsColumns)
{
    CVezavoder v(FormatContainer, FormatCrystin, "", "");
    v.m_nDatabase = 3;
    std::strcpy(v.m_szRefCode, "AB1234");
    // Fifteen pieces of ten characters make 150, which takes three cards: 72, 72 and the last 6.
    std::string name;
    for (int i = 0; i < 15; ++i)
        name += "Name" + std::to_string(100000 + i);
    v.m_strNameCommon = name.c_str();
    // The line break has to come out as a blank, because the title stands on one 500 card.
    v.m_strPublTitle = "Rock salt\nat 300 K";
    // The journal code field takes five characters, so ACCRAX is written as ACCRA, directly behind
    // the two-digit year.
    std::strcpy(v.m_szCoden, "ACCRAX");
    std::strcpy(v.m_szYear, "1985");
    std::strcpy(v.m_szVolume, "12");
    std::strcpy(v.m_szFirstPage, "100");
    std::strcpy(v.m_szLastPage, "110");
    // The semicolon separates authors, and each author gets a 700 card without it.
    v.m_strAuthors = "Smith J.; Jones=K.";
    // The first six entries are lengths and angles, the last six their s.u.s. The unset s.u.s of
    // the angles are printed as -1.000.
    const float cell[12] = {5.64f, 5.64f, 5.64f, 90, 90, 90, 0.001f, 0.001f, 0.001f, Unset, Unset, Unset};
    std::memcpy(v.m_cell, cell, sizeof cell);
    v.m_crystalData.Z = 4;
    v.m_crystalData.volume = 179.5f;
    v.m_nSpaceGroupCode = 22500;
    tagPARM na = Site(11, "Na1", 0, 0, 0);
    na.charge = 1;
    na.multiplicity = 4;
    // The upper-case letter is expected in lower case on the card, as 4a.
    na.wyckoff = 'A';
    na.displacementKind = 4;
    na.isotropic = 0.012f;
    na.isotropicEsd = 0.001f;
    na.occupancy = 1;
    v.m_aParms.Add(na);
    tagPARM cl = Site(17, "Cl1", 0.5f, 0.5f, 0.5f);
    // A charge of -1 is a real value and is printed as -1.000, so an unset charge needs another
    // mark: the O site below, which has none, gets -9.000. The unset multiplicity and Wyckoff
    // letter of this site become 0 and *.
    cl.charge = -1;
    v.m_aParms.Add(cl);
    // Only the element and the number of the label fit the card: O12A becomes O and 12, and the
    // trailing letter is dropped.
    tagPARM o = Site(8, "O12A", 0.25f, 0.125f, 0.375f);
    o.sx = 0.0012f;
    o.sy = 0.0003f;
    o.sz = 0.0005f;
    o.multiplicity = 8;
    o.wyckoff = 'f';
    // Kind 1 is written as A on the 1210 card, kind 4 as U, and a site without a kind leaves that
    // column blank.
    o.displacementKind = 1;
    o.isotropic = 0.015f;
    o.occupancy = 0.5f;
    o.occupancyEsd = 0.02f;
    // The hydrogen count follows the s.u. of the occupancy without a gap: 0.0200 and 2H appear as
    // 0.02002H.
    o.hydrogens = 2;
    v.m_aParms.Add(o);
    // The leading 2 is the index of the site, here O, so the 1500 and 1510 cards carry its label.
    // They hold three values each, every value followed by its s.u.
    v.m_aTherms.Add(
        tagTHERM{2, {0.01f, 0.02f, 0.03f, 0.001f, -0.002f, 0}, {0.001f, Unset, 0.003f, Unset, Unset, Unset}});
    v.m_strPublComment = "Two lines\r\nsecond";
    // No expected card contains this text, so the comparison fails if the writer starts to put it
    // out.
    v.m_strText515 = "not written";
    v.m_crystalData.rAll = 0.0523f;

    // Continued texts are numbered downwards, so the last card of a name is always 100: three
    // cards give 102, 101, 100. The two lines of the comment give 1601 and 1600 in the same way.
    const std::string expected = " 0000   AB1234      3\n" + Card(" 102", name.substr(0, 72)) +
                                 Card(" 101", name.substr(72, 72)) + Card(" 100", name.substr(144)) +
                                 "  200   AB1234\n" + Card(" 500", "Rock salt at 300 K") +
                                 "  600   85ACCRA     12    100    110\n"
                                 "  700   Smith J.\n"
                                 "  700   Jones=K.\n"
                                 "  800     5.64000 0.00100  5.64000 0.00100  5.64000 0.00100 90.000  -1.000\n"
                                 "  810    90.000  -1.000 90.000  -1.000  4-1.000  -1.000  179.50000\n"
                                 "  900   F 4/m -3 2/m\n"
                                 " 1200   Na  1 1.000  4a 0.00000-1.00000 0.00000-1.00000 0.00000-1.00000\n"
                                 " 1210   U     0.0120   0.0010 1.0000 -1.0000  \n"
                                 " 1200   Cl  1-1.000  0* 0.50000-1.00000 0.50000-1.00000 0.50000-1.00000\n"
                                 " 1210        -1.0000  -1.0000-1.0000 -1.0000  \n"
                                 " 1200   O  12-9.000  8f 0.25000 0.00120 0.12500 0.00030 0.37500 0.00050\n"
                                 " 1210   A     0.0150  -1.0000 0.5000  0.02002H\n"
                                 " 1500   O  12    0.01000  0.00100    0.02000 -1.00000    0.03000  0.00300\n"
                                 " 1510       0.00100 -1.00000   -0.00200 -1.00000    0.00000 -1.00000\n" +
                                 Card("1601", "Two lines") + Card("1600", "second") +
                                 " 1800     0.05230\n"
                                 " 9900   AB1234      3\n";
    EXPECT_EQ(WrittenCards(v, 2), expected);

    // Database 1 gets no 200 card; Z not above 0 is -1.
    CVezavoder icsd(FormatContainer, FormatCrystin, "", "");
    icsd.m_nDatabase = 1;
    // The code is right-aligned in its field, so 123 ends in the same column as AB1234 above. With
    // no group set, the 900 card is still written, but blank.
    std::strcpy(icsd.m_szRefCode, "123");
    icsd.m_cell[0] = 4;
    icsd.m_crystalData.Z = 0;
    EXPECT_EQ(WrittenCards(icsd, 0),
              " 0000      123      1\n"
              "  800     4.00000-1.00000 -1.00000-1.00000 -1.00000-1.00000 -1.000  -1.000\n"
              "  810    -1.000  -1.000 -1.000  -1.000 -1-1.000  -1.000   -1.00000\n"
              "  900   \n"
              " 9900      123      1\n");
}

TEST(CrystinReader, ReadsCardsOfTwoEntries)
{
    TempFolder temp;
    // Convert returns the number of structures, and Structures then loads each of them from a.vsf,
    // so the checks below cover the container's writing and reading as well as the cards.
    ASSERT_EQ(Convert(FormatCrystin, FormatContainer, Fixture("entries.crystin"), "a.vsf"), 2);
    auto structures = Structures("a.vsf");
    ASSERT_EQ(structures.size(), 2u);
    CVezavoder& v = *structures[0];
    EXPECT_EQ(v.m_nDatabase, 1);
    EXPECT_STREQ(v.m_szRefCode, "12345");
    // At 89 characters the name is longer than the 72 text columns of a card, so it has to be
    // joined from several.
    EXPECT_EQ(std::string(v.m_strNameCommon),
              "Sodium chloride - low temperature form, measured on a twinned crystal grown from the melt");
    EXPECT_EQ(std::string(v.m_strMineralName), "Halite");
    EXPECT_EQ(std::string(v.m_strFormulaStructural), "Na Cl");
    EXPECT_EQ(std::string(v.m_strPublTitle), "Electron density of rock salt");
    EXPECT_STREQ(v.m_szYear, "1985");
    EXPECT_STREQ(v.m_szCoden, "ACCRA");
    EXPECT_STREQ(v.m_szVolume, "12");
    EXPECT_STREQ(v.m_szFirstPage, "100");
    EXPECT_STREQ(v.m_szLastPage, "110");
    EXPECT_EQ(std::string(v.m_strAuthors), "van Dijk P.; Smith J.");
    EXPECT_FLOAT_EQ(v.m_cell[0], 5.64f);
    EXPECT_FLOAT_EQ(v.m_cell[6], 0.001f);
    EXPECT_EQ(v.m_cell[5], 90);
    EXPECT_EQ(v.m_cell[11], Unset);
    EXPECT_EQ(v.m_crystalData.Z, 4);
    EXPECT_FLOAT_EQ(v.m_crystalData.measuredDensity, 2.165f);
    EXPECT_EQ(v.m_nSpaceGroupCode, 22500);
    ASSERT_EQ(v.m_aParms.GetSize(), 2);
    EXPECT_STREQ(v.m_aParms[0].label, "Na  1");
    EXPECT_EQ(v.m_aParms[0].element, 11);
    EXPECT_EQ(v.m_aParms[0].charge, 1);
    EXPECT_EQ(v.m_aParms[0].sx, Unset);
    EXPECT_FLOAT_EQ(v.m_aParms[0].isotropic, 0.012f);
    EXPECT_EQ(v.m_aParms[0].displacementKind, 1);  // the aniso pair of Na  1
    // The nine-character label Chloride1 is cut to seven in the site itself. The whole text goes
    // to m_aLongLabels, whose parm field holds the index of the site.
    EXPECT_STREQ(v.m_aParms[1].label, "Chlorid");
    EXPECT_EQ(v.m_aParms[1].charge, -1);
    EXPECT_EQ(v.m_aParms[1].displacementKind, 5);  // its aniso pair names the replaced label
    ASSERT_EQ(v.m_aLongLabels.GetSize(), 1);
    EXPECT_EQ(std::string(v.m_aLongLabels[0].text), "Chloride1");
    EXPECT_EQ(v.m_aLongLabels[0].parm, 1);
    // Only the pair for Na finds its site; the one for the shortened label adds no entry.
    ASSERT_EQ(v.m_aTherms.GetSize(), 1);
    EXPECT_EQ(v.m_aTherms[0].parm, 0);
    EXPECT_FLOAT_EQ(v.m_aTherms[0].values[0], 0.02f);
    EXPECT_EQ(v.m_aTherms[0].esds[3], Unset);
    EXPECT_EQ(std::string(v.m_strPublComment), "Refined against neutron data\r\nat 4 K");
    EXPECT_FLOAT_EQ(v.m_crystalData.rAll, 0.0523f);

    CVezavoder& k = *structures[1];
    EXPECT_STREQ(k.m_szRefCode, "KCLX01");
    EXPECT_STREQ(k.m_szYear, "2005");
    EXPECT_STREQ(k.m_szCoden, "ZKKKA");
    EXPECT_STREQ(k.m_szFirstPage, "12");
    // With a single page given, the last page stays an empty string.
    EXPECT_EQ(k.m_szLastPage[0], 0);
    EXPECT_EQ(k.m_nSpaceGroupCode, 22100);  // from the operator card's number, as the '*' asks
    ASSERT_EQ(k.m_aParms.GetSize(), 1);
    EXPECT_EQ(k.m_aParms[0].flags, 2);  // no coordinates: a dummy
}

TEST(CrystinReader, OperatorCardsAndTheirLattice)
{
    CVezavoder v(FormatCrystin, FormatContainer, "", "");
    const std::string text =
        " 0000   ABC         1\n"
        " 2400    4  0.5000   1   0   0  0.2500   0  -1   0  0.0000   0   0   1 15\n"
        " 2400   x9  0.0000  -1   0   0 abc       0   1   0  0.0000   0   0  -1 15\n"
        " 9900   ABC         1\n";
    // The reader fills the converter's own members straight from the text, so no container or file
    // is involved here.
    ASSERT_EQ(v.ReadCrystin(text), 1);
    ASSERT_EQ(v.m_nOperators, 2);
    // A card puts each translation before its row of the matrix, while the operator stores it
    // behind the row: 0.5000 1 0 0 becomes 1, 0, 0, 0.5.
    const float first[12] = {1, 0, 0, 0.5f, 0, -1, 0, 0.25f, 0, 0, 1, 0};
    EXPECT_EQ(0, std::memcmp(v.m_aOperators[0], first, sizeof first));
    EXPECT_EQ(v.m_aOperators[1][7], 0);  // letters where a number stands
    EXPECT_EQ(v.m_nSpaceGroupNumber, 15);
    EXPECT_EQ(v.m_nCentringType, -1);  // the last card's lattice code does not read
    EXPECT_EQ(v.m_nCentrings, 1);

    // The operators and the centring of the previous text are cleared before the same converter
    // reads again. This operator card breaks off after its first row and there is no 9900 card,
    // yet the entry counts and the lattice code 4 is used.
    v.Reset();
    ASSERT_EQ(v.ReadCrystin(" 0000   ABC  \n 2400    4  0.0000   1   0   0\n"), 1);
    EXPECT_EQ(v.m_nCentringType, 5);
    EXPECT_EQ(v.m_nCentrings, 2);

    v.Reset();
    // Text without an entry card is an error, not a count of 0. An empty line in front of the 0000
    // card does no harm.
    EXPECT_EQ(v.ReadCrystin(""), ConvertSyntaxError);
    EXPECT_EQ(v.ReadCrystin("0\n"), ConvertSyntaxError);
    EXPECT_EQ(v.ReadCrystin("\n 0000\n"), 1);
}

TEST(CrystinReader, ValuesWrittenAsMinusOneReadBackUnset)
{
    CVezavoder v(FormatCrystin, FormatContainer, "", "");
    // The fields are told apart by column, not by blanks: in -1-1.000 the number of formula units
    // ends where the density begins.
    ASSERT_EQ(v.ReadCrystin(" 0000      123      1\n"
                            "  800     4.00000-1.00000 -1.00000-1.00000 -1.00000-1.00000 -1.000  -1.000\n"
                            "  810    -1.000  -1.000 -1.000  -1.000 -1-1.000  -1.000   -1.00000\n"
                            " 1200   Cl  1-9.000  0* 0.50000-1.00000 0.50000-1.00000-1.00000-1.00000\n"
                            " 1210        -1.0000  -1.0000-1.0000 -1.0000  \n"
                            " 9900      123      1\n"),
              1);
    EXPECT_EQ(v.m_cell[0], 4);
    for (int k = 1; k < 12; ++k)
        EXPECT_EQ(v.m_cell[k], Unset) << k;
    // A missing Z becomes 0, not Unset, which the writer turns into -1 again.
    EXPECT_EQ(v.m_crystalData.Z, 0);
    EXPECT_EQ(v.m_crystalData.measuredDensity, Unset);
    EXPECT_EQ(v.m_crystalData.volume, Unset);
    ASSERT_EQ(v.m_aParms.GetSize(), 1);
    const tagPARM& cl = v.m_aParms[0];
    // Read from -9.000, the mark for a missing charge.
    EXPECT_EQ(cl.charge, Unset);
    // The 0 on the card comes back as 255, the value of an unset multiplicity.
    EXPECT_EQ(cl.multiplicity, 255);
    EXPECT_EQ(cl.wyckoff, '*');
    EXPECT_EQ(cl.z, Unset);
    // One missing coordinate does not make a site a dummy; the flag 2 is expected above for a site
    // with no coordinates.
    EXPECT_EQ(cl.flags, 0);
    EXPECT_EQ(cl.displacementKind, 0);
    EXPECT_EQ(cl.isotropic, Unset);
    EXPECT_EQ(cl.isotropicEsd, Unset);
    EXPECT_EQ(cl.occupancy, Unset);
    EXPECT_EQ(cl.hydrogens, 0);
}

// -1 is the cards' mark of no value: a coordinate of -1 is written as the same place one cell on.
TEST(CrystinRoundTrip, ACoordinateOfMinusOneKeepsItsPlace)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatCrystin, "", "");
    tagPARM parm;
    InitParm(parm);
    std::strcpy(parm.label, "N1");
    parm.element = 7;
    parm.x = -0.25f;
    parm.y = -1.0f;
    parm.z = 0.5f;
    v.m_aParms.Add(parm);
    CVezavoder back(FormatCrystin, FormatContainer, "", "");
    ASSERT_EQ(back.ReadCrystin(WrittenCards(v, 0)), 1);
    ASSERT_EQ(back.m_aParms.GetSize(), 1);
    EXPECT_EQ(back.m_aParms[0].x, -0.25f);
    // -1 moves to 0, while the negative x above stays as it is: only a value that would look like
    // the mark is shifted.
    EXPECT_EQ(back.m_aParms[0].y, 0.0f);
    EXPECT_EQ(back.m_aParms[0].z, 0.5f);
}

// A coordinate just above -1 would be printed as -1, the mark of none: it too is written one cell
// on, and every coordinate comes back within the field's last decimal.
TEST(CrystinRoundTrip, CoordinatesNearMinusOneKeepTheirPlace)
{
    TempFolder temp;
    CVezavoder v(FormatContainer, FormatCrystin, "", "");
    // The field has five decimals. The first three values would all round to -1.00000; -0.99999 is
    // the nearest one that still prints as itself, and 0.999999 becomes 1.00000, which is no mark.
    const float coordinates[] = {-0.999999f, -0.999996f, -1.000004f, -0.99999f, 0.999999f};
    for (const float c : coordinates) {
        // The value goes into both x and z, so the first and the last coordinate field are tested
        // with it.
        tagPARM parm = Site(8, "O1", c, 0.25f, c);
        v.m_aParms.Add(parm);
    }
    CVezavoder back(FormatCrystin, FormatContainer, "", "");
    ASSERT_EQ(back.ReadCrystin(WrittenCards(v, 0)), 1);
    ASSERT_EQ(back.m_aParms.GetSize(), INT_PTR(std::size(coordinates)));
    for (INT_PTR i = 0; i < back.m_aParms.GetSize(); ++i) {
        const tagPARM& site = back.m_aParms[i];
        // This has to come before the distance check: the shift may be any whole number, so an
        // Unset of -999 would pass as the same place many cells away.
        ASSERT_NE(site.x, Unset) << coordinates[i];
        ASSERT_NE(site.z, Unset) << coordinates[i];
        // The same place, possibly one cell on.
        const double shift = std::round(double(site.x) - double(coordinates[i]));
        // Rounding to five decimals moves a value by up to 5e-6; the rest is room for float
        // arithmetic. For -0.999999 the card holds 0.00000, the shift is 1 and the difference
        // 1e-6.
        EXPECT_NEAR(site.x, coordinates[i] + shift, 6e-6) << coordinates[i];
        EXPECT_NEAR(site.z, site.x, 1e-7) << coordinates[i];
        EXPECT_EQ(site.flags, 0) << coordinates[i];
    }
}

// The full symbols of common groups are longer than 15 columns: the group and every site come
// back as they were written.
TEST(CrystinRoundTrip, FullSymbolsKeepTheGroup)
{
    TempFolder temp;
    // The first two symbols have 16 characters, one more than the 15 columns; the third is a short
    // one for comparison.
    for (const char* symbol : {"P 21/n 21/m 21/a", "P 21/b 21/c 21/a", "P 21/c"}) {
        WriteFile("group.cif", std::string("data_g\n_cell_length_a 7.1\n_cell_length_b 5.2\n_cell_length_c 9.3\n"
                                           "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                                           "_symmetry_space_group_name_H-M '") +
                                   symbol +
                                   "'\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                                   "_atom_site_fract_y\n_atom_site_fract_z\n"
                                   "Fe1 Fe 0.1234 0.25 0.3456\nO1 O 0.4321 0.0612 0.7001\nO2 O 0.01 0.02 0.03\n");
        ASSERT_EQ(Convert(FormatCif, FormatContainer, "group.cif", "a.vsf"), 1) << symbol;
        ASSERT_EQ(Convert(FormatContainer, FormatCrystin, "a.vsf", "b.crystin"), 1) << symbol;
        ASSERT_EQ(Convert(FormatCrystin, FormatContainer, "b.crystin", "c.vsf"), 1) << symbol;
        const auto first = Structures("a.vsf");
        const auto second = Structures("c.vsf");
        const CVezavoder& a = *first[0];
        const CVezavoder& c = *second[0];
        // Without this, two unrecognised groups with code 0 would count as equal.
        ASSERT_GT(a.m_nSpaceGroupCode, 0) << symbol;
        EXPECT_EQ(c.m_nSpaceGroupCode, a.m_nSpaceGroupCode) << symbol;
        ASSERT_EQ(c.m_aParms.GetSize(), a.m_aParms.GetSize()) << symbol;
        for (INT_PTR i = 0; i < a.m_aParms.GetSize(); ++i) {
            EXPECT_EQ(c.m_aParms[i].element, a.m_aParms[i].element) << symbol << " " << i;
            // Exact equality is possible because the CIF gives at most four decimals and the cards
            // hold five.
            EXPECT_EQ(c.m_aParms[i].x, a.m_aParms[i].x) << symbol << " " << i;
            EXPECT_EQ(c.m_aParms[i].y, a.m_aParms[i].y) << symbol << " " << i;
            EXPECT_EQ(c.m_aParms[i].z, a.m_aParms[i].z) << symbol << " " << i;
        }
    }
}

TEST(CrystinRoundTrip, CardsThroughTheContainerComeBackTheSame)
{
    TempFolder temp;
    ASSERT_EQ(Convert(FormatCrystin, FormatContainer, Fixture("entries.crystin"), "a.vsf"), 2);
    ASSERT_EQ(Convert(FormatContainer, FormatCrystin, "a.vsf", "b.crystin"), 2);
    ASSERT_EQ(Convert(FormatCrystin, FormatContainer, "b.crystin", "c.vsf"), 2);
    ASSERT_EQ(Convert(FormatContainer, FormatCrystin, "c.vsf", "d.crystin"), 2);
    // The text is compared between the first and the second writing, not with the fixture, which
    // need not have the writer's layout.
    EXPECT_EQ(ReadFile("b.crystin"), ReadFile("d.crystin"));
    auto first = Structures("a.vsf");
    auto second = Structures("c.vsf");
    for (size_t i = 0; i < 2; ++i) {
        CVezavoder& a = *first[i];
        CVezavoder& c = *second[i];
        // A bytewise comparison, so unset entries have to match too and no rounding is allowed
        // for.
        EXPECT_EQ(0, std::memcmp(a.m_cell, c.m_cell, sizeof a.m_cell)) << i;
        EXPECT_EQ(std::string(a.m_strNameCommon), std::string(c.m_strNameCommon)) << i;
        EXPECT_EQ(std::string(a.m_strPublComment), std::string(c.m_strPublComment)) << i;
        EXPECT_EQ(std::string(a.m_strAuthors), std::string(c.m_strAuthors)) << i;
        // The card has only two digits of the year, 85 for 1985, so the reader has to supply the
        // century.
        EXPECT_STREQ(a.m_szYear, c.m_szYear) << i;
        ExpectSameArray(a.m_aTherms, c.m_aTherms, "therms");
        ASSERT_EQ(a.m_aParms.GetSize(), c.m_aParms.GetSize()) << i;
        for (INT_PTR k = 0; k < a.m_aParms.GetSize(); ++k) {
            EXPECT_EQ(a.m_aParms[k].x, c.m_aParms[k].x);
            EXPECT_EQ(a.m_aParms[k].charge, c.m_aParms[k].charge);
            EXPECT_EQ(a.m_aParms[k].occupancy, c.m_aParms[k].occupancy);
            EXPECT_EQ(a.m_aParms[k].isotropic, c.m_aParms[k].isotropic);
            EXPECT_EQ(a.m_aParms[k].displacementKind, c.m_aParms[k].displacementKind);
        }
    }
}

}  // namespace

namespace {

// A CIF through CRYSTIN or FDAT and back keeps what the card and record formats hold.
TEST(DatabaseCrossFormat, CifThroughCardsAndRecordsKeepsWhatTheyHold)
{
    TempFolder temp;
    ASSERT_EQ(Convert(FormatCif, FormatContainer, Fixture("refined.cif"), "cif.vsf"), 1);
    const auto cifStructures = Structures("cif.vsf");
    const CVezavoder& cif = *cifStructures[0];
    // Both formats reuse the same file names, so each pass loads its structures before the next
    // one overwrites them. The structure from the CIF is loaded once and serves as reference for
    // both.
    for (int format : {int(FormatCrystin), int(FormatFdat)}) {
        ASSERT_EQ(Convert(FormatContainer, format, "cif.vsf", "out.txt"), 1) << format;
        ASSERT_EQ(Convert(format, FormatContainer, "out.txt", "back.vsf"), 1) << format;
        ASSERT_EQ(Convert(FormatContainer, FormatCif, "back.vsf", "back.cif"), 1) << format;
        const auto backStructures = Structures("back.vsf");
        const CVezavoder& back = *backStructures[0];
        EXPECT_EQ(back.m_nSpaceGroupCode, cif.m_nSpaceGroupCode) << format;
        for (int k = 0; k < 6; ++k) {
            EXPECT_NEAR(back.m_cell[k], cif.m_cell[k], 1e-4) << format << " " << k;
            EXPECT_NEAR(back.m_cell[6 + k], cif.m_cell[6 + k], 1e-5) << format << " " << k;
        }
        // FDAT holds the placed sites only.
        std::vector<const tagPARM*> kept;
        // Pointers to the sites expected back, in their order, so that entry i of the result can
        // be compared with entry i here even when sites were left out.
        for (INT_PTR i = 0; i < cif.m_aParms.GetSize(); ++i)
            if (format == FormatCrystin || HasPosition(cif.m_aParms[i]))
                kept.push_back(&cif.m_aParms[i]);
        ASSERT_EQ(size_t(back.m_aParms.GetSize()), kept.size()) << format;
        for (size_t i = 0; i < kept.size(); ++i) {
            const tagPARM& site = back.m_aParms[INT_PTR(i)];
            EXPECT_EQ(site.element, kept[i]->element) << format << " " << i;
            EXPECT_EQ(site.x, kept[i]->x) << format << " " << i;
            EXPECT_EQ(site.y, kept[i]->y) << format << " " << i;
            EXPECT_EQ(site.z, kept[i]->z) << format << " " << i;
        }
        if (format == FormatCrystin) {
            // The cards also hold the s.u.s of the sites, their displacements and the authors.
            ExpectSameArray(back.m_aTherms, cif.m_aTherms, "therms");
            EXPECT_EQ(std::string(back.m_strAuthors), std::string(cif.m_strAuthors));
            // The index can be used on both sides here, since for CRYSTIN every site was kept.
            for (INT_PTR i = 0; i < cif.m_aParms.GetSize(); ++i) {
                EXPECT_NEAR(back.m_aParms[i].sx, cif.m_aParms[i].sx, 1e-5) << i;
                // The card prints four decimals, an error of up to 5e-5; the s.u. above has five
                // decimals and a tighter limit.
                EXPECT_NEAR(back.m_aParms[i].isotropic, cif.m_aParms[i].isotropic, 1e-4) << i;
                EXPECT_NEAR(back.m_aParms[i].occupancy, cif.m_aParms[i].occupancy, 1e-4) << i;
            }
        }
        const std::string written = ReadFile("back.cif");
        EXPECT_NE(written.find("_cell_length_a"), std::string::npos) << format;
    }
}

}  // namespace

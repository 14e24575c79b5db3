/*
 * Checks the CIF text a converter writes from structure data set by hand. A test fills the fields
 * and arrays of a CVezavoder, WrittenCif sends it through WriteCif into output.cif and reads the
 * file back, and the result is compared whole or searched for the rows of one loop. Geometry and
 * displacement records point to sites by their position in m_aParms, so the order in which sites
 * are added decides which labels the loops show. An unset cell value gets no line, while an unset
 * occupancy or multiplicity becomes a question mark in the atom loop.
 */
#include "vezavod/ciftext.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <iterator>
#include <string>

using namespace convertfiles;
using namespace vezavodtest;

namespace {

// Can be called again on the same converter: the output is opened anew with modeCreate, which
// empties the file, and the fields stay as set. The file is closed before it is read, so that
// buffered text has reached the disk.
std::string WrittenCif(CVezavoder& v)
{
    v.m_fileOut.Abort();
    EXPECT_TRUE(v.m_fileOut.Open("output.cif", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ(v.WriteCif(), 1);
    v.m_fileOut.Close();
    return ReadFile("output.cif");
}

// Written while m_strCreationMethod is empty. This line has a tab after the name; a method set by
// the caller follows a blank instead, as the other expected texts show.
const std::string DefaultMethod = "_audit_creation_method\t'Created with VEZAVOD.DLL'\n";

TEST(CifWriter, StructureIsWrittenByteForByte)
{
    CVezavoder v(FormatContainer, FormatCif, "", "");
    // The reference code names the data block and, with m_nDatabase at 1, also fills the
    // _database_code_ICSD line.
    std::strcpy(v.m_szRefCode, "ABC123");
    v.m_nDatabase = 1;
    v.m_dateCreated = {1999, 12, 31};
    std::strcpy(v.m_szYear, "1998");
    // Semicolons separate the authors and "=" stands for a blank within a surname, so van=Dijk P.
    // becomes van Dijk, P. Two authors make a loop; a single one is written as a plain item.
    v.m_strAuthors = "Smith J.;van=Dijk P.";
    v.m_strFormulaSum = "Fe2 O3";
    // Encoding turns \xC4 into \"A, so the name ends up with both kinds of quote and goes into a
    // text field between semicolon lines.
    v.m_strNameCommon = "O'Brien's \xC4salt";
    // Elements 0 to 5 hold the cell lengths and angles, and the uncertainty of each lies six
    // places further on: 5.43 with 0.01 at element 6 gives 5.43(1).
    v.m_cell[0] = 5.43f;
    v.m_cell[6] = 0.01f;
    v.m_cell[1] = 5.4307f;
    v.m_cell[7] = 0.0002f;
    v.m_cell[3] = 90;
    v.m_crystalData.Z = 4;
    // With code 0 the symbol in m_strHmSymbol is written as it stands.
    v.m_nSpaceGroupCode = 0;
    v.m_strHmSymbol = "C 2/m";
    v.m_nOperators = 2;
    // Three rows of four: the rotation part of a row, then its translation, so element 7 is the
    // translation along y.
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const float inversion[12] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0};
    std::memcpy(v.m_aOperators[0], identity, sizeof identity);
    std::memcpy(v.m_aOperators[1], inversion, sizeof inversion);
    // The centring doubles the two stored operators to four; the added ones are shifted by 1/2
    // along x and y.
    v.SetCentringVectors(5);
    // Operator 2 is -x,1/2-y,-z. Shifted by 1/2 along x and y, its y part becomes 1-y, which row 4
    // shows as -y.
    v.m_aOperators[1][7] = 0.5f;  // with the centring a whole translation, taken off the row and given to the code
    tagPARM fe = Site(26, "Fe1", 0.5f, 0, 0.25f);
    fe.sx = 0.0002f;
    fe.charge = 3;
    fe.occupancy = 1;
    fe.multiplicity = 4;
    fe.wyckoff = 'e';
    // Kind 2 selects the B names: the type Bani and the _atom_site_aniso_B_ columns. Kind 1, used
    // further down, selects the U names.
    fe.displacementKind = 2;
    // Written in both forms, with U = B / (8 pi^2): 0.012 / 78.96 = 0.000152 and 0.001 / 78.96 =
    // 0.0000127, hence 0.000152(13).
    fe.isotropic = 0.012f;
    fe.isotropicEsd = 0.001f;
    v.m_aParms.Add(fe);
    // An empty label is made from the element symbol and the site's place in the list, counted
    // from 1: O2.
    tagPARM o = Site(8, "", 0.1f, 0.2f, 0.3f);
    o.hydrogens = 1;
    // Gives calc in the flag column, where the iron site, whose flags are not set here, gets d.
    o.flags = 1;
    v.m_aParms.Add(o);
    // The first member is the index of the site. The six values follow the column order 11, 22,
    // 33, 12, 13, 23, and an uncertainty of Unset leaves out the parentheses.
    tagTHERM therm{0, {1.5f, 1.5f, 1.5f, 0, 0, 0}, {Unset, Unset, Unset, Unset, Unset, Unset}};
    v.m_aTherms.Add(therm);
    tagGEOMDIST bond{};
    bond.codes[0] = Code(0, 0);
    // The arguments are site, operator, centring and three cell translations. The operator number
    // is centring 1 times 2 stored operators, plus operator 1, plus 1 for counting from 1, which
    // is 4. Each translation is offset by 5: 0,0,1 gives 556, and the whole y translation taken
    // off row 4 raises the middle digit, so the code is 4_566.
    bond.codes[1] = Code(1, 1, 1, 0, 0, 1);
    bond.distance = 1.9f;
    bond.esd = 0.01f;
    bond.bond = 1;
    bond.publish = 1;
    v.m_aDistances.Add(bond);
    EXPECT_EQ(WrittenCif(v),
              "data_ABC123\n" + DefaultMethod +
                  "_audit_creation_date\t1999-12-31\n"
                  "_database_code_ICSD\tABC123\n"
                  "_journal_year\t1998\n"
                  "loop_\n_publ_author_name\n'Smith, J.'\n'van Dijk, P.'\n\n"
                  "_chemical_formula_sum\t'Fe2 O3'\n"
                  "_chemical_name_common\n;\nO'Brien's \\\"Asalt\n;\n"
                  "_cell_length_a\t 5.43(1)\n"
                  "_cell_length_b\t 5.4307(2)\n"
                  "_cell_angle_alpha\t90.000\n"
                  "_cell_formula_units_Z\t4\n"
                  "_symmetry_space_group_name_H-M\t'C 2/m'\n"
                  "\nloop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n"
                  "1 x,y,z\n2 -x,1/2-y,-z\n3 1/2+x,1/2+y,z\n4 1/2-x,-y,-z\n"
                  "\nloop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
                  "_atom_site_fract_z\n_atom_site_occupancy\n_atom_site_symmetry_multiplicity\n"
                  "_atom_site_Wyckoff_symbol\n_atom_site_attached_hydrogens\n_atom_site_calc_flag\n"
                  "_atom_site_thermal_displace_type\n_atom_site_u_iso_or_equiv\n_atom_site_B_iso_or_equiv\n"
                  "Fe1 Fe+3  0.5000(2)  0.0000  0.2500  1.00 4 e ? d Bani  0.000152(13)  0.012(1)\n"
                  "O2 O  0.1000  0.2000  0.3000 ? ? ? 1 calc ? ? ?\n\n"
                  "\nloop_\n_atom_site_aniso_label\n_atom_site_aniso_B_11\n_atom_site_aniso_B_22\n"
                  "_atom_site_aniso_B_33\n_atom_site_aniso_B_12\n_atom_site_aniso_B_13\n_atom_site_aniso_B_23\n"
                  "Fe1  1.500  1.500  1.500  0.000  0.000  0.000\n"
                  "\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_site_symmetry_1\n"
                  "_geom_bond_site_symmetry_2\n_geom_bond_distance\n_geom_bond_publ_flag\n"
                  "Fe1 O2 . 4_566  1.90(1) yes\n");
}

// The Hermann-Mauguin symbol names the setting for readers that take a bare symbol as origin
// choice 1 and as the axes of its cell; a setting no such symbol names has none.
TEST(CifWriter, SymbolNamesTheSetting)
{
    const float cubic[6] = {9, 9, 9, 90, 90, 90};
    const float hexagonal[6] = {6, 6, 9, 90, 90, 120};
    const float rhombohedral[6] = {6, 6, 6, 70, 70, 70};
    // Without a cell the axes of a rhombohedral group cannot be told, so 16600 gets the suffix :H,
    // which the same code with a hexagonal cell does without.
    const float none[6] = {Unset, Unset, Unset, Unset, Unset, Unset};
    const struct {
        int code;
        const float* cell;
        const char* symbol;
    } cases[] = {
        {22701, cubic, "'F d -3 m :2'"}, {22700, cubic, "'F d -3 m'"}, {1400, cubic, "'P 1 21/c 1'"},
        {16600, hexagonal, "'R -3 m'"},  {16600, none, "'R -3 m :H'"}, {16601, rhombohedral, "'R -3 m'"},
        {4901, cubic, "'P m a a'"},      {6803, cubic, nullptr},
    };
    for (const auto& c : cases) {
        CVezavoder v(FormatContainer, FormatCif, "", "");
        std::copy(c.cell, c.cell + 6, v.m_cell);
        v.m_nSpaceGroupCode = c.code;
        const std::string text = WrittenCif(v);
        const size_t at = text.find("_symmetry_space_group_name_H-M\t");
        // A setting without such a symbol must still be named, so its Hall symbol is expected
        // instead.
        if (!c.symbol) {
            EXPECT_EQ(at, std::string::npos) << c.code;
            EXPECT_NE(text.find("_symmetry_space_group_name_Hall"), std::string::npos) << c.code;
            continue;
        }
        // Stops the test here, since at + 31 would wrap around if the item were missing; 31 is the
        // length of the item name and its tab.
        ASSERT_NE(at, std::string::npos) << c.code;
        EXPECT_EQ(text.substr(at + 31, text.find('\n', at) - at - 31), c.symbol) << c.code;
    }
}

TEST(CifWriter, BlockNamesFormulasAndAuthors)
{
    CVezavoder v(FormatContainer, FormatCif, "", "");
    // Nothing is set, so the block gets a placeholder name and the creation method is the one item
    // written.
    EXPECT_EQ(WrittenCif(v), "data_XXXX\n" + DefaultMethod);
    // The result is nnn, a blank and 76 more letters. The block name turns the blank into an
    // underscore and keeps 75 characters (4 + 71); the text field keeps the whole name and breaks
    // the line at the blank.
    v.m_strNameCommon = std::string(80, 'n').replace(3, 1, " ").c_str();
    v.m_strCreationMethod = "hand";
    v.m_strAuthors = "  Smith J.";
    EXPECT_EQ(WrittenCif(v), "data_nnn_" + std::string(71, 'n') +
                                 "\n_audit_creation_method 'hand'\n"
                                 "_publ_author_name\t'Smith, J.'\n_chemical_name_common\n;\nnnn\n" +
                                 std::string(76, 'n') + "\n;\n");

    CVezavoder f(FormatContainer, FormatCif, "", "");
    f.m_strCreationMethod = "it's \"odd\"";
    // The 40 characters here still go between quotes, the 41 of the next formula into a text
    // field. The structural formula, not the sum, names the block.
    f.m_strFormulaSum = std::string(40, 'C').c_str();
    f.m_strFormulaStructural = std::string(41, 'C').c_str();
    EXPECT_EQ(WrittenCif(f), "data_" + std::string(41, 'C') +
                                 "\n_audit_creation_method\n;\nit's \"odd\"\n;\n"
                                 "_chemical_formula_sum\t'" +
                                 std::string(40, 'C') +
                                 "'\n"
                                 "_chemical_formula_structural\n;\n" +
                                 std::string(41, 'C') + "\n;\n");
}

TEST(CifWriter, GeometryLoops)
{
    CVezavoder v(FormatContainer, FormatCif, "", "");
    v.m_strCreationMethod = "m";
    v.m_aParms.Add(Site(6, "C1", 0, 0, 0));
    // The blank in the label is dropped, so the loops name the site H1.
    v.m_aParms.Add(Site(1, "H 1", 0.1f, 0, 0));
    v.m_nOperators = 2;
    // The third atom is site 0 under operator 2, moved one cell along a: 2_655.
    v.m_aAngles.Add(tagGEOMANGLE{{Code(0, 0), Code(1, 0), Code(0, 1, 0, 1)}, 109.5f, 0.1f, 1, 0});
    v.m_aTorsions.Add(tagGEOMTORSION{{Code(0, 0), Code(1, 0), Code(0, 1), Code(1, 1)}, 180, Unset, 0, 0});
    // Value and uncertainty alternate. An angle keeps at least one decimal, so 170 with an
    // uncertainty of 1 is written as ten tenths: 170.0(10).
    v.m_aHBonds.Add(tagGEOMHBOND{{Code(0, 0), Code(1, 0), Code(0, 1)}, {1, 0.1f, 2, Unset, 3, 0.03f, 170, 1}, 0, 0});
    const std::string text = WrittenCif(v);
    EXPECT_NE(text.find("_geom_angle_publ_flag\nC1 H1 C1 . . 2_655 109.5(1) yes\n"), std::string::npos) << text;
    EXPECT_NE(text.find("_geom_torsion_publ_flag\nC1 H1 C1 H1 . . 2 2 180.0 no\n"), std::string::npos) << text;
    EXPECT_NE(text.find("_geom_hbond_publ_flag\nC1 H1 C1 . . 2  1.0(1)  2.00  3.00(3) 170.0(10) no\n"),
              std::string::npos)
        << text;
}

// A geometry value is written with the decimals its s.u. calls for (1 to 19 units of the last
// place, at least two decimals for a distance and one for an angle); one without an s.u. with
// those that read back as itself.
TEST(CifWriter, GeometryValuesAsTheirUncertaintiesCallFor)
{
    // At three decimals 0.0319 would be 31.9 units, above 19, so 1.361 is rounded to 1.36(3). The
    // angle 109.86 must keep one decimal, so 2.29 becomes 23 units there and may pass 19. An
    // uncertainty of 0 counts as none.
    const struct {
        float distance, distanceEsd;
        const char* distanceText;
        float angle, angleEsd;
        const char* angleText;
    } cases[] = {
        {1.361f, 0.0319f, " 1.36(3)", 109.86f, 2.29f, "109.9(23)"},
        {2.41234f, 0.00012f, " 2.41234(12)", 81.2341f, 0.0017f, "81.2341(17)"},
        {1.9f, 0.01f, " 1.90(1)", 120, 0.5f, "120.0(5)"},
        {2.5f, Unset, " 2.50", 90, Unset, "90.0"},
        {1.234567f, Unset, " 1.234567", 104.5f, 0.0f, "104.5"},
        {3.3f, 0.3f, " 3.3(3)", 170, 1.2f, "170.0(12)"},
    };
    for (const auto& c : cases) {
        CVezavoder v(FormatContainer, FormatCif, "", "");
        v.m_strCreationMethod = "m";
        v.m_aParms.Add(Site(6, "C1", 0, 0, 0));
        v.m_aParms.Add(Site(8, "O1", 0.1f, 0, 0));
        v.m_nOperators = 1;
        v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 0)}, c.distance, c.distanceEsd, 1, 1});
        v.m_aAngles.Add(tagGEOMANGLE{{Code(0, 0), Code(1, 0), Code(0, 0, 0, 1)}, c.angle, c.angleEsd, 1, 0});
        const std::string text = WrittenCif(v);
        // Searching from the last column name ties the row to its loop and makes it the first one.
        // The blank at the front of the distance texts is padding of the number itself.
        EXPECT_NE(text.find("_geom_bond_publ_flag\nC1 O1 . . " + std::string(c.distanceText) + " yes\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("_geom_angle_publ_flag\nC1 O1 C1 . . 1_655 " + std::string(c.angleText) + " yes\n"),
                  std::string::npos)
            << text;
    }
}

// Every site has a label of its own, in the sites' loop and in every loop that names sites: a
// repeated label (labels compare without case) takes the first free number after it.
TEST(CifWriter, RepeatedLabelsBecomeUnique)
{
    CVezavoder v(FormatContainer, FormatCif, "", "");
    v.m_strCreationMethod = "m";
    v.m_cell[0] = v.m_cell[1] = v.m_cell[2] = 10;
    v.m_cell[3] = v.m_cell[4] = v.m_cell[5] = 90;
    // Suffixes start at 2, but the fourth site already owns O1_2, so the second takes O1_3 and the
    // third, equal but for case, o1_4. The last label loses its blank, becomes another O1 and
    // takes O1_5. The differing u11 values show which site an anisotropic row belongs to.
    const struct {
        const char* label;
        const char* written;
        float u11;
        const char* u11Text;
    } sites[] = {{"O1", "O1", 0.011f, "0.011"},     {"O1", "O1_3", 0.012f, "0.012"}, {"o1", "o1_4", 0.013f, "0.013"},
                 {"O1_2", "O1_2", 0.014f, "0.014"}, {"", "O5", 0.015f, "0.015"},     {"O 1", "O1_5", 0.016f, "0.016"}};
    for (const auto& site : sites) {
        tagPARM parm = Site(8, site.label, 0.1f, 0.2f, 0.3f);
        parm.displacementKind = 1;
        // The size before the site is added is the index it is about to get, so the record has to
        // be built before m_aParms.Add.
        v.m_aTherms.Add(tagTHERM{
            LONG(v.m_aParms.GetSize()), {site.u11, 0.01f, 0.01f, 0, 0, 0}, {Unset, Unset, Unset, Unset, Unset, Unset}});
        v.m_aParms.Add(parm);
    }
    v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 0)}, 1.5f, Unset, 0, 1});
    v.m_aDistances.Add(tagGEOMDIST{{Code(2, 0), Code(5, 0)}, 1.6f, Unset, 0, 1});
    const std::string text = WrittenCif(v);
    const size_t sitesLoop = text.find("_atom_site_u_iso_or_equiv\n");
    const size_t anisoLoop = text.find("_atom_site_aniso_U_23\n");
    ASSERT_NE(sitesLoop, std::string::npos) << text;
    ASSERT_NE(anisoLoop, std::string::npos) << text;
    for (const auto& site : sites) {
        // The line end before the label and the blank after it keep O1 from being matched by O1_3.
        EXPECT_NE(text.find(std::string("\n") + site.written + " O  0.1000  0.2000  0.3000", sitesLoop),
                  std::string::npos)
            << site.written << "\n"
            << text;
        EXPECT_NE(
            text.find(std::string("\n") + site.written + "  " + site.u11Text + "  0.010  0.010  0.000  0.000  0.000\n",
                      anisoLoop),
            std::string::npos)
            << site.written << "\n"
            << text;
    }
    EXPECT_NE(text.find("_geom_bond_publ_flag\nO1 O1_3 . .  1.50 no\no1_4 O1_5 . .  1.60 no\n"), std::string::npos)
        << text;
}

// Disorder groups are written where the structure has them, "." for a site outside them; a
// structure without any has no such columns.
TEST(CifWriter, DisorderGroups)
{
    CVezavoder v(FormatContainer, FormatCif, "", "");
    v.m_strCreationMethod = "m";
    v.m_aParms.Add(Site(17, "Cl1", 0, 0, 0));
    EXPECT_EQ(WrittenCif(v).find("_atom_site_disorder"), std::string::npos);
    v.m_aParms.Add(Site(8, "O1", 0.1f, 0, 0));
    v.m_aParms.Add(Site(8, "O1", 0.2f, 0, 0));
    // Site index, assembly and group. An empty assembly is written as a point, like both columns
    // of a site without a record.
    v.m_aDisorders.Add(tagDISORDER{1, "A", "1"});
    v.m_aDisorders.Add(tagDISORDER{2, "", "-2"});
    const std::string text = WrittenCif(v);
    EXPECT_NE(text.find("_atom_site_u_iso_or_equiv\n_atom_site_disorder_assembly\n_atom_site_disorder_group\n"
                        "Cl1 Cl  0.0000  0.0000  0.0000 ? ? ? ? d ? ? . .\n"
                        "O1 O  0.1000  0.0000  0.0000 ? ? ? ? d ? ? A 1\n"
                        "O1_2 O  0.2000  0.0000  0.0000 ? ? ? ? d ? ? . -2\n"),
              std::string::npos)
        << text;
}

TEST(CifWriter, CodesOfSeveralWordsOrOfCifsOwnSignsAreQuoted)
{
    CVezavoder v(FormatContainer, FormatCif, "", "");
    v.m_strCreationMethod = "hand";
    v.m_nDatabase = 1;
    std::strcpy(v.m_szRefCode, "Na Cl");
    // Unquoted, an underscore at the start would read as a data name, and loop_ opens a loop; the
    // plain number 12 stays bare.
    std::strcpy(v.m_szCoden, "_J");
    std::strcpy(v.m_szVolume, "12");
    v.m_strCasCode = "loop_1";
    EXPECT_EQ(WrittenCif(v),
              "data_Na_Cl\n_audit_creation_method 'hand'\n_database_code_ICSD\t'Na Cl'\n"
              "_database_code_CAS\t'loop_1'\n_journal_coden_ASTM\t'_J'\n_journal_volume\t12\n");
}

TEST(CifWriter, TypeSymbolsCodesAndTexts)
{
    EXPECT_EQ(FormatTypeSymbol(26, 3.0f), "Fe+3");
    EXPECT_EQ(FormatTypeSymbol(26, Unset), "Fe");
    // A charge this close to a whole number is written as one, so -2.0004 gives -2, while 2.5
    // keeps its decimal.
    EXPECT_EQ(FormatTypeSymbol(8, -2.0004f), "O-2");
    EXPECT_EQ(FormatTypeSymbol(26, 2.5f), "Fe+2.5");
    EXPECT_EQ(FormatSiteSymmetry(Code(0, 0), 4), ".");
    EXPECT_EQ(FormatSiteSymmetry(Code(0, 2), 4), "3");
    // Centring 1 times 4 operators, plus 2, plus 1 gives 7; the translations -1, 0 and 4 are
    // offset by 5 to 459.
    EXPECT_EQ(FormatSiteSymmetry(Code(0, 2, 1, -1, 0, 4), 4), "7_459");
    EXPECT_EQ(FormatAuthorName("van=Dijk P."), "van Dijk, P.");
    EXPECT_EQ(FormatAuthorName(" Smith, J."), "Smith, J.");
    EXPECT_EQ(RemoveBlanks(" C 1 "), "C1");
    // The degree sign becomes \%, and the two bytes between it and the x leave nothing behind.
    EXPECT_EQ(EncodeCifText("\xC4\xFD\xFF\xB0\xD0\xE6x"), "\\\"A\\'y\\\"y\\%x");
    const std::string words = "word word word word word word word word word word word word word word word word";
    const std::string encoded = EncodeCifText(words);
    // Fifteen words with their blanks take 74 characters, so the break replaces the blank before
    // the sixteenth and the length stays 79.
    EXPECT_EQ(encoded.find('\n'), 74u);
    EXPECT_EQ(encoded.substr(75), "word");
    // These letters must survive the way to CIF codes and back; DecodeCifText works in place.
    std::string back = EncodeCifText("\xC0\xE9\xF1\xE7\xDF\xD8\xC5\xF6");
    DecodeCifText(back);
    EXPECT_EQ(back, "\xC0\xE9\xF1\xE7\xDF\xD8\xC5\xF6");
}

}  // namespace

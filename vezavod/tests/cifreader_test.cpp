/*
 * Tests the way from CIF text to the converter's fields, from single tokens up to whole files.
 * Most tests write a short text through CifInput, read one block and compare cell, sites, symmetry
 * or geometry with values worked out by hand. The lexer tests go through Values, which also
 * repeats each text in pieces of every size. Tests that expect a message install a scripted prompt
 * for the reading and put the former one back afterwards.
 */
#include "vezavod/ciflexer.h"
#include "vezavod/cifsourceblocks.h"
#include "vezavod/ciftext.h"
#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "platform/ui/messagebox.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace convertfiles;

namespace {

// A converter whose input is the CIF text, its blocks counted.
class CifInput {
public:
    explicit CifInput(const std::string& text, const std::string& path = "input.cif")
        : v(FormatCif, FormatContainer, path.c_str(), "")
    {
        // The folder has to exist before the file is written, and the file has to be written and
        // open before its blocks are counted.
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        WriteFile(path, text);
        EXPECT_TRUE(v.m_fileIn.Open(path.c_str(), CFile::modeRead | CFile::typeBinary));
        v.m_nStructures = v.CountStructures();
    }
    // Reads block index; the converter then holds it.
    CVezavoder& Block(int index)
    {
        EXPECT_EQ(v.ReadStructure(index), 1);
        // Every call returns the same converter, so a reference kept from an earlier block shows
        // the newest one.
        return v;
    }
    CVezavoder v;
};

// Collects until something other than a value comes, such as a data name or the end. Empty results
// are kept, so '' counts as a value.
std::vector<std::string> LexedValues(CifLexer& lexer)
{
    std::vector<std::string> values;
    std::string value;
    int result;
    while ((result = lexer.ReadValue(value)) == CifLexer::Value || result == CifLexer::Empty)
        values.push_back(value);
    return values;
}

// The values of a text; the lexer reads the same from the text given a line at a time and in
// pieces of every size, which end inside lines, tokens, comments and line ends.
std::vector<std::string> Values(const std::string& text)
{
    CifLexer whole(text);
    const std::vector<std::string> values = LexedValues(whole);
    size_t next = 0;
    // Hands out one line with its line end at a time and returns false when nothing is left. For
    // "a\nb" the pieces are "a\n" and "b"; without a further newline, the end is the end of the
    // text.
    const auto line = [&](std::string& piece) {
        const size_t end = std::min(text.find('\n', next), text.size() - 1) + 1;
        piece = text.substr(next, end - next);
        next = end;
        return !piece.empty();
    };
    std::string first;
    line(first);
    CifLexer lines(first, line);
    EXPECT_EQ(LexedValues(lines), values) << text;
    for (size_t size = 1; size <= text.size(); ++size) {
        // The lexer gets the first piece directly, so the supplier starts behind it. Five
        // characters in pieces of 2 come as 2, 2 and 1, then an empty piece ends them.
        next = size;
        CifLexer pieces(text.substr(0, size), [&](std::string& piece) {
            // The start is limited to the text's length because next can run past it, and substr
            // throws for a start beyond the end.
            piece = text.substr(std::min(next, text.size()), size);
            next += size;
            return !piece.empty();
        });
        EXPECT_EQ(LexedValues(pieces), values) << text << " in pieces of " << size;
    }
    return values;
}

TEST(CifReader, EveryDataBlockIsAStructure)
{
    CifInput input("# comment\ndata_a\n_cell_length_a 1\nDATA_b  # b\n_cell_length_a 2\ndata_c\n");
    ASSERT_EQ(input.v.m_nStructures, 3);
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        CVezavoder& v = input.Block(i);
        EXPECT_EQ(std::string(v.m_strTitle), names[i]);
        EXPECT_STREQ(v.m_szRefCode, names[i]);
    }
    // Block c gives no cell, so Unset instead of the 2 of block b shows that nothing is carried
    // over from the block read before.
    EXPECT_EQ(input.v.m_cell[0], Unset);
    // Valid indexes are 0 to 2; one on either side is refused.
    EXPECT_EQ(input.v.ReadCif(3), -1);
    EXPECT_EQ(input.v.ReadCif(-1), -1);

    // A block named global takes its title from the file name without folder and extension, while
    // a block with an empty name keeps an empty title.
    CifInput global("data_GLOBAL\n_cell_length_a 4\n", "folder/quartz.cif");
    EXPECT_EQ(std::string(global.Block(0).m_strTitle), "quartz");
    CifInput empty("data_\n_cell_length_a 4\n");
    EXPECT_EQ(std::string(empty.Block(0).m_strTitle), "");
    EXPECT_EQ(empty.v.m_cell[0], 4);
}

// Values on a line longer than a piece are read across the pieces; what follows the block's name
// on its own line is not read, however long that line is.
TEST(CifReader, ALongLineIsReadAcrossPieces)
{
    // The blanks push _cell_length_b a full piece away from the block's name, though it is still
    // on the same line.
    std::string text = "data_x " + std::string(CifBlockText::PieceSize, ' ') +
                       " _cell_length_b 7\n_cell_length_a 5 loop_ _atom_site_label _atom_site_fract_x "
                       "_atom_site_fract_y _atom_site_fract_z";
    int sites = 0;
    // The rows go on until the text fills three pieces, so tokens and quoted values are likely to
    // be split where pieces meet.
    while (text.size() < 3 * CifBlockText::PieceSize)
        text += " C" + std::to_string(++sites) + " 0.1 0.2 '0.3'";
    CifInput input(text + "\n");
    CVezavoder& v = input.Block(0);
    EXPECT_EQ(std::string(v.m_strTitle), "x");
    EXPECT_EQ(v.m_cell[0], 5);
    EXPECT_NE(v.m_cell[1], 7);
    ASSERT_EQ(v.m_aParms.GetSize(), sites);
    // The last row comes out right only if no value was lost or doubled before it, since one slip
    // would shift all later columns.
    const tagPARM& last = v.m_aParms[sites - 1];
    EXPECT_EQ(std::string(last.label), "C" + std::to_string(sites));
    EXPECT_FLOAT_EQ(last.z, 0.3f);
}

TEST(CifReader, GlobalBlockIsMergedIntoEveryBlock)
{
    TempFolder temp;
    WriteFile("in.cif", "data_global\n_journal_year 1999\n_cell_length_a 3\ndata_x\n_cell_length_a 5\ndata_y\n");
    WriteFile("out.vsf", "");
    CVezavoder v(FormatCif, FormatContainer, "in.cif", "out.vsf");
    // Three data blocks give two structures: the global one is merged into the others and not
    // stored itself.
    EXPECT_EQ(v.ImportFile(), 2);
    CVezavoder back(FormatContainer, FormatCif, "out.vsf", "");
    ASSERT_TRUE(back.m_fileIn.Open("out.vsf", CFile::modeRead | CFile::typeBinary));
    ASSERT_EQ(ReadContainerStarts(back.m_fileIn, back.m_aStructureOffsets), 2);
    back.Reset();
    ASSERT_EQ(back.ReadStructureRecord(0), 1);
    EXPECT_EQ(std::string(back.m_strTitle), "x");
    EXPECT_STREQ(back.m_szYear, "1999");
    // The block's own length 5 wins over the global 3; block y gives none and gets the 3.
    EXPECT_EQ(back.m_cell[0], 5);
    back.Reset();
    ASSERT_EQ(back.ReadStructureRecord(1), 1);
    EXPECT_EQ(std::string(back.m_strTitle), "y");
    EXPECT_EQ(back.m_cell[0], 3);
}

TEST(CifReader, CellWithUncertaintiesIsCompletedByCrystalSystem)
{
    // The digits in brackets count in units of the last decimal: 5.4307(2) has the uncertainty
    // 0.0002 and 5(1) has 1. Uncertainties stand six places after their values in m_cell.
    CifInput forms("data_x\n_cell_length_a 5.4307(2)\n_cell_length_b 5(1)\n_cell_length_c ?\n_cell_volume 160.2(3)\n");
    CVezavoder& v = forms.Block(0);
    EXPECT_FLOAT_EQ(v.m_cell[0], 5.4307f);
    EXPECT_FLOAT_EQ(v.m_cell[6], 0.0002f);
    EXPECT_EQ(v.m_cell[1], 5);
    EXPECT_EQ(v.m_cell[7], 1);
    EXPECT_EQ(v.m_cell[2], Unset);
    EXPECT_FLOAT_EQ(v.m_crystalData.volume, 160.2f);

    // What the system fixes is filled in and what the file gives is kept, as the gamma of 91
    // shows. A cubic a serves for b and c, a hexagonal, trigonal or tetragonal one for b only. A
    // monoclinic cell gets its right angles only when beta is given, and a triclinic one gets
    // nothing.
    const struct {
        const char* items;
        float b, c, alpha, beta, gamma;
    } cases[] = {
        {"_symmetry_cell_setting cubic\n_cell_length_a 5.43(1)", 5.43f, 5.43f, 90, 90, 90},
        {"_space_group_crystal_system hexagonal\n_cell_length_a 3\n_cell_length_c 5", 3, 5, 90, 90, 120},
        {"_symmetry_cell_setting trigonal\n_cell_length_a 3", 3, Unset, 90, 90, 120},
        {"_symmetry_cell_setting Tetragonal\n_cell_length_a 3\n_cell_angle_gamma 91", 3, Unset, 90, 90, 91},
        {"_symmetry_cell_setting orthorhombic\n_cell_length_a 3", Unset, Unset, 90, 90, 90},
        {"_symmetry_cell_setting monoclinic\n_cell_angle_beta 100", Unset, Unset, 90, 100, 90},
        {"_symmetry_cell_setting monoclinic\n_cell_length_a 3", Unset, Unset, Unset, Unset, Unset},
        {"_symmetry_cell_setting triclinic\n_cell_angle_beta 100", Unset, Unset, Unset, 100, Unset},
    };
    for (const auto& c : cases) {
        CifInput input(std::string("data_s\n") + c.items + "\n");
        CVezavoder& s = input.Block(0);
        EXPECT_EQ(s.m_cell[1], c.b) << c.items;
        EXPECT_EQ(s.m_cell[2], c.c) << c.items;
        EXPECT_EQ(s.m_cell[3], c.alpha) << c.items;
        EXPECT_EQ(s.m_cell[4], c.beta) << c.items;
        EXPECT_EQ(s.m_cell[5], c.gamma) << c.items;
        // Place 9 is the uncertainty of alpha: an angle filled in from the system has none.
        EXPECT_EQ(s.m_cell[9], Unset) << c.items;
    }
    CifInput cubic("data_s\n_symmetry_cell_setting cubic\n_cell_length_a 5.43(1)\n");
    // A length copied from a takes the uncertainty of a with it, here 0.01 for c.
    EXPECT_FLOAT_EQ(cubic.Block(0).m_cell[8], 0.01f);
}

// _atom_site_U_iso_or_equiv holds a U and _atom_site_B_iso_or_equiv a B, whatever the type
// column says: a site holds the value of its kind (B for Biso and Bani), converted where the
// file gives the other, and a site of no type the kind of its value.
TEST(CifReader, IsotropicColumnsHoldTheirOwnKind)
{
    // B is 8 pi squared times U, a factor of 78.9568. So a B of 0.78957 on a Uiso site becomes
    // 0.01, and a U of 0.0100(5) on a Biso site becomes 0.789568 with uncertainty 0.0394784. When
    // both columns have a value, the one of the site's kind is taken without conversion.
    const struct {
        const char* columns;
        const char* row;
        BYTE kind;
        float isotropic, su;
    } cases[] = {
        {"_atom_site_B_iso_or_equiv", "1.25(10)", 5, 1.25f, 0.1f},
        {"_atom_site_adp_type\n_atom_site_B_iso_or_equiv", "Biso 1.25(10)", 5, 1.25f, 0.1f},
        {"_atom_site_adp_type\n_atom_site_B_iso_or_equiv", "Uiso 0.78957", 4, 0.01f, Unset},
        {"_atom_site_adp_type\n_atom_site_U_iso_or_equiv", "Biso 0.0100(5)", 5, 0.789568f, 0.0394784f},
        {"_atom_site_U_iso_or_equiv", "0.0100(5)", 4, 0.01f, 0.0005f},
        {"_atom_site_adp_type\n_atom_site_U_iso_or_equiv\n_atom_site_B_iso_or_equiv", "Bani 0.0158 1.25", 2, 1.25f,
         Unset},
        {"_atom_site_adp_type\n_atom_site_U_iso_or_equiv\n_atom_site_B_iso_or_equiv", "Uiso 0.0158 1.25", 4, 0.0158f,
         Unset},
        {"_atom_site_thermal_displace_type\n_atom_site_U_iso_or_equiv\n_atom_site_B_iso_or_equiv", "Biso ? 1.25", 5,
         1.25f, Unset},
        {"_atom_site_B_iso_or_equiv\n_atom_site_U_iso_or_equiv", "? ?", 0, Unset, Unset},
    };
    for (const auto& c : cases) {
        CifInput input(std::string("data_b\nloop_\n_atom_site_label\n") + c.columns + "\nNa1 " + c.row + "\n");
        CVezavoder& v = input.Block(0);
        ASSERT_EQ(v.m_aParms.GetSize(), 1) << c.row;
        const tagPARM& site = v.m_aParms[0];
        EXPECT_EQ(site.displacementKind, c.kind) << c.columns << " " << c.row;
        // The tolerance is relative, and fabs keeps it from turning negative if the expected value
        // is.
        EXPECT_NEAR(site.isotropic, c.isotropic, 1e-5f * std::fabs(c.isotropic)) << c.columns << " " << c.row;
        EXPECT_NEAR(site.isotropicEsd, c.su, 1e-5f * std::fabs(c.su)) << c.columns << " " << c.row;
    }
}

TEST(CifReader, DatesJournalAndTexts)
{
    // Covers the short forms and the limits of these fields: years of two digits, a coden longer
    // than its field, a quote inside a quoted name and an accent code inside a text field.
    CifInput input(
        "data_d\n_audit_creation_date 99-12-31\n_audit_update_record 2003-11-05\n"
        "_journal_year 98\n_journal_coden_ASTM ABCDEFGHIJ\n_database_code_ICSD 12345\n"
        "loop_\n_publ_author_name\n'Smith, J.'\n'Brown, A.'\n"
        "_chemical_name_common 'O'Brien's salt'\n_chemical_name_mineral ?\n"
        "_publ_section_title\n;\nLine 1\nLine 2 with \\\"a\n;\n"
        "_chemical_formula_sum \"Fe2 O3\"\n");
    CVezavoder& v = input.Block(0);
    // A year of two digits gets its century: 99 is 1999, while 05 further down is 2005.
    EXPECT_EQ(v.m_dateCreated, (VezavodDate{1999, 12, 31}));
    EXPECT_EQ(v.m_dateUpdated, (VezavodDate{2003, 11, 5}));
    EXPECT_STREQ(v.m_szYear, "1998");
    // Ten characters are cut to the seven that are kept.
    EXPECT_STREQ(v.m_szCoden, "ABCDEFG");
    EXPECT_EQ(v.m_nDatabase, 1);
    // The database code takes the place of the block's name, which the reference code holds
    // otherwise.
    EXPECT_STREQ(v.m_szRefCode, "12345");
    EXPECT_EQ(std::string(v.m_strAuthors), "Smith, J.; Brown, A.");
    // The inner quotes are followed by letters, not by white space, and so do not end the value.
    EXPECT_EQ(std::string(v.m_strNameCommon), "O'Brien's salt");
    EXPECT_EQ(std::string(v.m_strMineralName), "");
    // Lines of a text field are joined with a carriage return and a line feed, and the accent code
    // before the a becomes a single byte.
    EXPECT_EQ(std::string(v.m_strPublTitle), "Line 1\r\nLine 2 with \xE4\r\n");
    EXPECT_EQ(std::string(v.m_strFormulaSum), "Fe2 O3");

    CifInput recent("data_d\n_audit_creation_date 05-1-2\n");
    EXPECT_EQ(recent.Block(0).m_dateCreated, (VezavodDate{2005, 1, 2}));
}

TEST(CifReader, SitesFromLoopsLedByLabelOrTypeSymbol)
{
    // The first loop has neither label nor type symbol, so its two rows make no sites; the five
    // sites are the two of the second loop and the three of the third.
    CifInput input(
        "data_s\n_cell_length_a 10\n"
        "loop_\n_atom_site_fract_x\n0.1\n0.2\n"
        "loop_\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
        "_atom_site_Wyckoff_symbol\n_atom_site_symmetry_multiplicity\n_atom_site_attached_hydrogens\n"
        "Fe3+ 1/3 2/0 0.25(3) A 0 3\n"
        "O2- 0.5 . ? @ 4 x\n"
        "loop_\n_atom_site_label\n_atom_site_occupancy\n_atom_site_calc_flag\n_atom_site_adp_type\n"
        "C1_disA1 0.5(1) c Uiso\nC1_disA2 0.5 dum Bani\nNH4+ 1 d Uani\n");
    CVezavoder& v = input.Block(0);
    ASSERT_EQ(v.m_aParms.GetSize(), 5);
    const tagPARM& fe = v.m_aParms[0];
    EXPECT_EQ(fe.element, 26);
    EXPECT_EQ(fe.charge, 3);
    // Coordinates may be fractions: 1/3 is divided out, and 2/0 below keeps its numerator 2.
    EXPECT_NEAR(fe.x, 0.333333f, 1e-6);
    EXPECT_EQ(fe.sx, Unset);
    EXPECT_EQ(fe.y, 2);
    EXPECT_FLOAT_EQ(fe.z, 0.25f);
    EXPECT_FLOAT_EQ(fe.sz, 0.03f);
    EXPECT_EQ(fe.wyckoff, 'a');
    // A multiplicity of 0 is stored as 255.
    EXPECT_EQ(fe.multiplicity, 255);
    EXPECT_EQ(fe.hydrogens, 3);
    const tagPARM& o = v.m_aParms[1];
    EXPECT_EQ(o.element, 8);
    EXPECT_EQ(o.charge, -2);
    // A dot leaves the coordinate Unset, as does a column that is absent, which the sites of the
    // third loop show.
    EXPECT_EQ(o.y, Unset);
    EXPECT_EQ(o.wyckoff, '@');
    EXPECT_EQ(o.multiplicity, 4);
    EXPECT_EQ(o.hydrogens, 0);
    // The label keeps seven characters, so C1_disA1 and C1_disA2 look alike here and only the long
    // labels tell them apart.
    EXPECT_STREQ(v.m_aParms[2].label, "C1_disA");
    EXPECT_EQ(v.m_aParms[2].flags, 1);
    EXPECT_EQ(v.m_aParms[2].displacementKind, 4);
    EXPECT_FLOAT_EQ(v.m_aParms[2].occupancyEsd, 0.1f);
    EXPECT_EQ(v.m_aParms[3].flags, 2);
    EXPECT_EQ(v.m_aParms[3].x, Unset);
    EXPECT_EQ(v.m_aParms[3].displacementKind, 2);
    EXPECT_EQ(v.m_aParms[4].element, 7);
    EXPECT_EQ(v.m_aParms[4].hydrogens, 4);
    EXPECT_EQ(v.m_aParms[4].charge, 4);
    // Long labels are kept whole.
    ASSERT_EQ(v.m_aLongLabels.GetSize(), 2);
    EXPECT_EQ(std::string(v.m_aLongLabels[1].text), "C1_disA2");
    // A long label points to its site by index, here the fourth site.
    EXPECT_EQ(v.m_aLongLabels[1].parm, 3);
}

TEST(CifReader, TypeSymbols)
{
    // Digits count as a charge only with a sign: C12 has none, O2- has -2, and a bare sign as in
    // Cl- means one. The H of OH is counted as attached, but in H1 it is the element itself.
    const struct {
        const char* text;
        int element;
        float charge;
        int hydrogens;
    } cases[] = {{"Fe3+", 26, 3, 0},
                 {"O2-", 8, -2, 0},
                 {"Cl-", 17, -1, 0},
                 {"C12", 6, Unset, 0},
                 {"NH4+", 7, 4, 4},
                 {"OH", 8, Unset, 1},
                 {"H1", 1, Unset, 0},
                 {"Fe2.5+", 26, 2.5f, 0},
                 // A dummy atom is no element, not deuterium by its first letter.
                 {"DU1", 0, Unset, 0},
                 {"Du", 0, Unset, 0},
                 {"D1", 108, Unset, 0}};
    for (const auto& c : cases) {
        int element, hydrogens;
        float charge;
        ASSERT_EQ(ParseElementSymbol(c.text, &element, &charge, &hydrogens), 1) << c.text;
        EXPECT_EQ(element, c.element) << c.text;
        EXPECT_EQ(charge, c.charge) << c.text;
        EXPECT_EQ(hydrogens, c.hydrogens) << c.text;
    }
    int element, hydrogens;
    float charge;
    // An unknown or empty symbol is refused with 0, unlike a dummy atom, which succeeds as element
    // 0.
    EXPECT_EQ(ParseElementSymbol("?", &element, &charge, &hydrogens), 0);
    EXPECT_EQ(ParseElementSymbol("", &element, &charge, &hydrogens), 0);
}

TEST(CifReader, CentringIsFoundInTheOperators)
{
    // Two operators without centring, used alone and together with copies shifted by (1/2, 1/2,
    // 0).
    const std::string c = "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,-y,z\n";
    CifInput found("data_c\n" + c + "x+1/2,y+1/2,z\n-x+1/2,-y+1/2,z\n");
    CVezavoder& v = found.Block(0);
    EXPECT_EQ(v.m_nCentringType, 5);
    // The four operators of the file reduce to two once the centring is found, but the list as
    // read stays whole beside them.
    EXPECT_EQ(v.m_nOperators, 2);
    EXPECT_EQ(v.m_nFileOperators, 4);
    EXPECT_EQ(v.m_aFileOperators[3][3], 0.5f);
    EXPECT_EQ(v.m_aOperators[1][0], -1);

    CifInput none("data_p\n" + c);
    EXPECT_EQ(none.Block(0).m_nCentringType, -1);
    EXPECT_EQ(none.v.m_nOperators, 2);
    // A single item outside a loop is read as a list of one operator.
    CifInput single("data_p\n_symmetry_equiv_pos_as_xyz 'x,y,z'\n");
    EXPECT_EQ(single.Block(0).m_nCentringType, -1);
    EXPECT_EQ(single.v.m_nOperators, 1);
    // The same search with the other pair of data names and a body-centred list, whose operators
    // follow an id column.
    CifInput body(
        "data_i\nloop_\n_space_group_symop_id\n_space_group_symop_operation_xyz\n"
        "1 x,y,z\n2 -x,-y,-z\n3 x+1/2,y+1/2,z+1/2\n4 -x+1/2,-y+1/2,-z+1/2\n");
    EXPECT_EQ(body.Block(0).m_nCentringType, 6);
}

TEST(CifReader, AnisoAndGeometryAreTiedToTheirSites)
{
    // The anisotropic loop stands before the sites it names, so its rows can be tied only after
    // the sites are known. The geometry rows mix codes that resolve with one label and one
    // operator number that do not.
    CifInput input(
        "data_g\n"
        "loop_\n_symmetry_equiv_pos_site_id\n_symmetry_equiv_pos_as_xyz\n1 x,y,z\n2 -x,-y,-z\n3 x,-y,z\n"
        "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
        "C1_disA2 0.01(2) 0.02\nNone 0.1 0.1\n"
        "loop_\n_atom_site_label\n_atom_site_fract_x\nC1_disA1 0\nC1_disA2 0\nO1 0\n"
        "loop_\n_atom_site_aniso_label\n_atom_site_aniso_B_11\no1 1.5\n"
        "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_site_symmetry_2\n"
        "_geom_bond_distance\n_geom_bond_publ_flag\n"
        "C1_disA1 O1 3_556 1.5(2) yes\nC1_disA2 O1 ? 1.6 no\nC1_disA1 X9 . 1.7 no\nO1 C1_disA1 4 1.8 no\n"
        "loop_\n_geom_angle_atom_site_label_1\n_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n"
        "_geom_angle\nO1 C1_disA1 O1 109.5(1)\n"
        "loop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\n_geom_hbond_atom_site_label_A\n"
        "_geom_hbond_site_symmetry_A\n_geom_hbond_distance_DA\nO1 C1_disA1 O1 2_655 2.8(1)\n");
    CVezavoder& v = input.Block(0);
    // The row for None has no site and is dropped. The others find theirs by the full label, since
    // C1_disA2 is site 1 and not 0, and without regard to case, since o1 is O1.
    ASSERT_EQ(v.m_aTherms.GetSize(), 2);
    EXPECT_EQ(v.m_aTherms[0].parm, 1);
    EXPECT_FLOAT_EQ(v.m_aTherms[0].esds[0], 0.02f);
    EXPECT_EQ(v.m_aParms[1].displacementKind, 2);  // the last kind read, given at the block's end
    EXPECT_EQ(v.m_aParms[0].displacementKind, 0);
    EXPECT_EQ(v.m_aTherms[1].parm, 2);
    EXPECT_EQ(v.m_aParms[2].displacementKind, 2);
    EXPECT_EQ(v.m_aTherms[1].values[0], 1.5f);

    // Two of the four bonds are left out: X9 is no site, and there is no operator 4 among the
    // three.
    ASSERT_EQ(v.m_aDistances.GetSize(), 2);
    ASSERT_EQ(v.m_aConns.GetSize(), 2);
    const tagGEOMDIST& first = v.m_aDistances[0];
    EXPECT_EQ(first.codes[0].parmIndex, 0);
    EXPECT_EQ(first.codes[1].parmIndex, 2);
    // In 3_556 the operator numbered 3 has index 2, and each digit after the underscore is a
    // translation plus 5, so the 6 means one cell along c.
    EXPECT_EQ(first.codes[1].opCentring, 2);
    EXPECT_EQ(first.codes[1].translation[2], 1);
    EXPECT_EQ(first.publish, 1);
    EXPECT_EQ(first.bond, 1);
    EXPECT_FLOAT_EQ(first.esd, 0.2f);
    // A bond row makes both a distance and a connection, and their ends have to agree.
    EXPECT_EQ(v.m_aConns[0].second, first.codes[1]);
    EXPECT_EQ(v.m_aDistances[1].codes[0].parmIndex, 1);
    // A question mark for the symmetry counts as the first operator without translation.
    EXPECT_EQ(v.m_aDistances[1].codes[1].opCentring, 0);
    ASSERT_EQ(v.m_aAngles.GetSize(), 1);
    EXPECT_FLOAT_EQ(v.m_aAngles[0].angle, 109.5f);
    ASSERT_EQ(v.m_aHBonds.GetSize(), 1);
    ASSERT_EQ(v.m_aHBondLinks.GetSize(), 1);
    EXPECT_EQ(v.m_aHBonds[0].codes[2].opCentring, 1);
    EXPECT_EQ(v.m_aHBonds[0].codes[2].translation[0], 1);
    EXPECT_FLOAT_EQ(v.m_aHBonds[0].values[4], 2.8f);
}

TEST(CifReader, SiteSymmetryCodes)
{
    // A number found among these ids means its place in the list, so 7 is index 1. One that is not
    // there counts from 1, so 4 is index 3.
    const int ids[] = {1, 7, 3};
    // The separator may be an underscore, a blank or missing: 2565 is operator 2 with 565. In
    // 55602 the translation comes first and the operator second. A digit below 5 goes the other
    // way, so 4 is -1.
    const struct {
        const char* text;
        int op, tx, ty, tz;
    } cases[] = {{"4_565", 3, 0, 1, 0}, {"7_555", 1, 0, 0, 0}, {"2", 1, 0, 0, 0},
                 {"2565", 1, 0, 1, 0},  {"55602", 1, 0, 0, 1}, {"1 456", 0, -1, 0, 1}};
    for (const auto& c : cases) {
        SymmetryCode code;
        ASSERT_EQ(ParseSiteSymmetry(code, c.text, ids, 3), 1) << c.text;
        EXPECT_EQ(code.opCentring, c.op) << c.text;
        EXPECT_EQ(code.translation[0], c.tx) << c.text;
        EXPECT_EQ(code.translation[1], c.ty) << c.text;
        EXPECT_EQ(code.translation[2], c.tz) << c.text;
    }
    SymmetryCode code;
    // The 9 is a marker: a question mark must return 0 and leave the code untouched, whereas a dot
    // succeeds and sets the first operator.
    code.opCentring = 9;
    EXPECT_EQ(ParseSiteSymmetry(code, "?", ids, 3), 0);
    EXPECT_EQ(code.opCentring, 9);
    EXPECT_EQ(ParseSiteSymmetry(code, ".", ids, 3), 1);
    EXPECT_EQ(code.opCentring, 0);
    EXPECT_EQ(ParseSiteSymmetry(code, "0_555", ids, 3), 1);
    EXPECT_EQ(code.opCentring, 255);
    // A number too large for an int is refused, not wrapped.
    EXPECT_EQ(ParseSiteSymmetry(code, "99999999999", ids, 3), 0);
}

TEST(CifReader, StrayValueShowsTheMessageAndKeepsTheBlock)
{
    // The scripted prompt records the message in place of a dialog, so it has to be installed
    // before the block is read.
    CScriptedPrompt prompt;
    CPromptService* old = SetPromptService(&prompt);
    CifInput input("data_s\n_cell_length_a 4\n_cell_length_b 5 6\n_cell_length_c 7\ndata_t\n_cell_length_a 8\n");
    CVezavoder& v = input.Block(0);
    SetPromptService(old);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // The message counts structures from 1, though Block counts from 0.
    EXPECT_EQ(std::string(prompt.Messages()[0].text),
              "CIF syntax error in file\rinput.cif (structure #1: data_s):\r\"6\"\rinstead of CIF data name found.\r"
              "Processing of structure #1 cannot be continued.\n");
    // What stood before the stray 6 is kept, and c after it is not read.
    EXPECT_EQ(v.m_cell[0], 4);
    EXPECT_EQ(v.m_cell[1], 5);
    EXPECT_EQ(v.m_cell[2], Unset);
    // The prompt is installed again so that a message for the second block would be counted; the
    // total must remain one.
    SetPromptService(&prompt);
    EXPECT_EQ(input.Block(1).m_cell[0], 8);
    SetPromptService(old);
    EXPECT_EQ(prompt.Messages().size(), 1u);
}

TEST(CifReader, FileCutShortIsReportedAndKeepsItsCompleteRows)
{
    const std::string sites =
        "data_cut\n_cell_length_a 5\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
        "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\nCl1 0.5 0.5 0.5\n";
    // A warning is due only where the text stops inside a row or a text field. The incomplete O1
    // row never becomes a site, and a title that is closed gives no message. In the last case the
    // cut lies in the operators, so there are no sites to keep.
    const struct {
        std::string text;
        bool warned;
        INT_PTR sites;
    } cases[] = {
        {sites, false, 2},
        {sites + "O1 0.25 0.25", true, 2},
        {sites + "O1", true, 2},
        {sites + "_publ_section_title\n;\nA title cut", true, 2},
        {sites + "_publ_section_title\n;\nA whole title\n;\n", false, 2},
        {"data_cut\nloop_\n_symmetry_equiv_pos_as_xyz\n_symmetry_equiv_pos_site_id\nx,y,z 1\n-x,-y,-z", true, 0},
    };
    for (const auto& c : cases) {
        CScriptedPrompt prompt;
        CPromptService* old = SetPromptService(&prompt);
        CifInput input(c.text);
        CVezavoder& v = input.Block(0);
        SetPromptService(old);
        EXPECT_EQ(v.m_aParms.GetSize(), c.sites) << c.text;
        // A row of which only a part was read would show as a site whose z is Unset.
        for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i)
            EXPECT_NE(v.m_aParms[i].z, Unset) << c.text;
        ASSERT_EQ(prompt.Messages().size(), c.warned ? 1u : 0u) << c.text;
        if (c.warned)
            EXPECT_EQ(std::string(prompt.Messages()[0].text),
                      "The CIF file\rinput.cif (structure #1: data_cut)\rends inside a loop row or a text field: it "
                      "seems to be cut short.\rOnly the complete rows are read.")
                << c.text;
    }
}

TEST(CifLexer, QuotesAndTextFields)
{
    // A quote closes only before white space or the end, and '' is a value of its own. An opening
    // quote without a partner runs on to the end of the text.
    EXPECT_EQ(Values("'O'Brien' \"a b\" '' x"), (std::vector<std::string>{"O'Brien", "a b", "", "x"}));
    EXPECT_EQ(Values("'unclosed value"), (std::vector<std::string>{"unclosed value"}));
    // Blanks at a line's end are dropped and an empty line within the text is kept, but an empty
    // first line, as in the next check, is not.
    EXPECT_EQ(Values("\n;\nLine 1\n\nLine 2  \n;\nnext"),
              (std::vector<std::string>{"Line 1\r\n\r\nLine 2\r\n", "next"}));
    EXPECT_EQ(Values("\n;\n\nfirst\n; rest\n"), (std::vector<std::string>{"first\r\n", "rest"}));
    // A semicolon at the end of a line closes the field here because loop_ stands alone on the
    // next line. Without the semicolon the next check keeps loop_ as text.
    EXPECT_EQ(Values("\n;\nends;\nloop_\n"), (std::vector<std::string>{"ends;\r\n"}));
    EXPECT_EQ(Values("\n;\nno end\nloop_\n"), (std::vector<std::string>{"no end\r\nloop_\r\n"}));
    EXPECT_EQ(Values("\n;\nopen to the end"), (std::vector<std::string>{"open to the end\r\n"}));
    EXPECT_EQ(Values("x ;inline\ntext;\n_name\n"), (std::vector<std::string>{"x", "inline\r\ntext;\r\n"}));
    // The line after the semicolon holds a name and a value, and here it stays part of the text,
    // whereas the lone _name in the check before ended the field.
    EXPECT_EQ(Values("\n;\nends;\n_name 1\n"), (std::vector<std::string>{"ends;\r\n_name 1\r\n"}));
    EXPECT_EQ(Values("a # comment\n b"), (std::vector<std::string>{"a", "b"}));
    // The byte 1A ends the input, so b is not read.
    EXPECT_EQ(Values("a \x1A b"), (std::vector<std::string>{"a"}));
    std::string name;
    // Only the start of the word decides, in any case, so LOOP_x opens a loop.
    CifLexer lexer("  LOOP_x _name value data_next");
    EXPECT_EQ(lexer.ReadToken(name), CifLexer::Loop);
    EXPECT_EQ(lexer.ReadToken(name), CifLexer::Name);
    EXPECT_EQ(name, "_name");
    // A value where a heading or name is asked for is reported as Stray, and ReadValue can still
    // fetch a value afterwards. The next data_ heading then counts as the end.
    EXPECT_EQ(lexer.ReadToken(name), CifLexer::Stray);
    std::string value;
    EXPECT_EQ(lexer.ReadValue(value), CifLexer::Value);
    EXPECT_EQ(lexer.ReadToken(name), CifLexer::End);
}

TEST(CifText, AccentsDecodeToTheCodePage)
{
    // Besides accents that have a letter, this covers the rest: the ring code before 5 becomes a
    // degree sign and leaves the 5, the backslash before q is dropped, an accent on x stays as
    // written, and a backslash at the end disappears.
    std::string text = "\\\"Ao\\'e \\%A\\%5 \\,c\\/o\\&s \\q \\\"x end\\";
    DecodeCifText(text);
    // The expected text is split in two because a hex escape takes every hex digit that follows,
    // and the 5 would become part of the byte B0.
    EXPECT_EQ(text,
              "\xC4o\xE9 \xC5\xB0"
              "5 \xE7\xF8\xDF q \\\"x end");
}

}  // namespace

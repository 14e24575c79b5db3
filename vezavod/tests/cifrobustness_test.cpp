/*
 * Feeds damaged or contradictory CIF text to the importer and checks that each attempt ends in a
 * structure count or ConvertNoStructure. Two tests share a helper that exports whatever was
 * imported and expects the same count back. The last one drives CVezavoder's reading steps
 * directly, so that it can inspect the arrays and confirm that rows naming an unknown atom or
 * operator are gone.
 */
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace convertfiles;

namespace {

// Imports the text as a CIF and, when structures came of it, exports them back: the import's
// result.
int ImportAndExport(const std::string& text)
{
    WriteFile("in.cif", text);
    WriteFile("out.vsf", "");
    CVezavoder importer(FormatCif, FormatContainer, "in.cif", "out.vsf");
    const int imported = importer.ImportFile();
    // Only a positive count is worth exporting. A differing export count is a non-fatal failure,
    // so the caller still gets the import's result to judge.
    if (imported > 0) {
        WriteFile("back.cif", "");
        CVezavoder exporter(FormatContainer, FormatCif, "out.vsf", "back.cif");
        EXPECT_EQ(exporter.ExportFile(), imported);
    }
    return imported;
}

TEST(CifRobustness, CutFixturesImportOrReportNoStructure)
{
    TempFolder temp;
    for (const char* name : {"refined.cif", "centred.cif"}) {
        const std::string text = FixtureText(name);
        // Cut at every line end, inside every quote and text field, and every 13 bytes besides.
        std::vector<size_t> cuts;
        // Position 0 satisfies i % 13 == 0, so the empty text is tried too. The character at the
        // cut is left out: cutting at a closing quote leaves the quote open.
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n' || text[i] == '\'' || text[i] == ';' || i % 13 == 0)
                cuts.push_back(i);
        for (size_t cut : cuts) {
            const int result = ImportAndExport(text.substr(0, cut));
            EXPECT_TRUE(result == 1 || result == 2 || result == ConvertNoStructure) << name << " cut " << cut;
        }
    }
    EXPECT_TRUE(temp.IsEmpty());
}

TEST(CifRobustness, HostileInputsEndInAResult)
{
    TempFolder temp;
    // i % 7 gives just seven different translations, so the 300 rows also repeat operators.
    std::string operators = "data_ops\nloop_\n_symmetry_equiv_pos_as_xyz\n";
    for (int i = 0; i < 300; ++i)
        operators += "x,y,z+" + std::to_string(i % 7) + "/7\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"unclosed quote", "data_q\n_chemical_name_common 'never closed\n_cell_length_a 4\n"},
        {"unclosed text field", "data_t\n_publ_section_title\n;\nno end\n"},
        {"loop short of values", "data_l\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\nC1 0.1\n"},
        {"empty loop", "data_e\nloop_\ndata_f\nloop_\n"},
        {"100 KB token", "data_b\n_chemical_name_common " + std::string(100 * 1024, 'x') + "\n_" +
                             std::string(100 * 1024, 'n') + " 1\n"},
        {"NUL bytes", std::string("data_n\n_cell_length_a 4\0\0\n_cell_length_b \0 5\n", 38)},
        {"300 operators", operators},
        {"labels matching nothing",
         "data_m\nloop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_site_symmetry_2\n"
         "X1 X2 3_556\n"
         "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\nX1 0.1\n"
         "loop_\n_geom_hbond_atom_site_label_D\n_geom_hbond_atom_site_label_H\nX1 X2\n"},
        {"stray values", "data_s\n1 2 3\ndata_t\n'x'\n"},
        {"huge codes",
         "data_c\nloop_\n_atom_site_label\nC1\nloop_\n_geom_angle_atom_site_label_1\n"
         "_geom_angle_atom_site_label_2\n_geom_angle_atom_site_label_3\n_geom_angle_site_symmetry_1\n"
         "C1 C1 C1 999999999\nC1 C1 C1 -5_555\nC1 C1 C1 1_9\n"},
    };
    for (const auto& c : cases) {
        const int result = ImportAndExport(c.text);
        // Any positive count passes, since some cases hold two data blocks.
        EXPECT_TRUE(result >= 1 || result == ConvertNoStructure) << c.what << " " << result;
    }
    EXPECT_TRUE(temp.IsEmpty());
}

TEST(CifRobustness, UnmatchedRowsLeaveNoIndexOutsideTheSites)
{
    // With two operators defined, only the last of the four bonds can stay: X2 is no site,
    // operator 3 does not exist, and 0 lies below the first number.
    WriteFile("m.cif",
              "data_m\nloop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,-y,-z\n"
              "loop_\n_atom_site_label\nC1\n"
              "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_atom_site_label_2\n_geom_bond_site_symmetry_2\n"
              "C1 X2 .\nC1 C1 3_556\nC1 C1 0_555\nC1 C1 2_556\n"
              "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\nX1 0.1\nC1 0.2\n");
    CVezavoder v(FormatCif, FormatContainer, "m.cif", "");
    ASSERT_TRUE(v.m_fileIn.Open("m.cif", CFile::modeRead | CFile::typeBinary));
    // ImportFile is bypassed, so the input is opened and the count stored by hand before
    // ReadStructure.
    v.m_nStructures = v.CountStructures();
    ASSERT_EQ(v.ReadStructure(0), 1);
    ASSERT_EQ(v.m_aDistances.GetSize(), 1);
    // Symmetry codes count operators from 1 and the stored index counts from 0, so 2_556 gives 1.
    EXPECT_EQ(v.m_aDistances[0].codes[1].opCentring, 1);
    ASSERT_EQ(v.m_aConns.GetSize(), 1);
    EXPECT_EQ(v.m_aConns[0].second.parmIndex, 0);
    ASSERT_EQ(v.m_aTherms.GetSize(), 1);
    EXPECT_EQ(v.m_aTherms[0].parm, 0);
}

}  // namespace

/*
 * Checks the text the engine's writers put on disk, comparing whole files or chosen lines with
 * literals. SetUp writes a space group file and a configuration and loads them into the engine's
 * global state, so a test begins with four atoms in place, calls a writer and reads its output
 * back. The expected strings follow from that model: a change to an atom, the cell or the bond
 * means working them out again. Three tests replace the model with their own or clear it first.
 */
#include "engine_fixture.h"

#include "configuration.h"
#include "model.h"
#include "parameters.h"
#include "reporter.h"
#include "run.h"
#include "writers.h"

namespace {

// Sodium on the general position at 0.9, 0.8, 0.7 (its inverted image has the smaller sum),
// half a chloride on the inversion centre, and a bonded C-H pair.
const char* const model_cfg =
    "p-1\n"
    "200 (P -1)\n"
    "5 6 7 90 100 90 1.3\n"
    "Na 1.0 2i 0.9 0.8 0.7 1.0 0 0\n"
    "Cl -1.0 1a 0 0 0 0.5 15 0\n"
    "C 0 2i 0.1 0.1 0.1 1 0 0\n"
    "H 0 2i 0.2 0.1 0.1 1 0 0\n"
    "3 4 0 0 0 1.0\n";

// What save_cfg must give for model_cfg, column for column. Sodium comes out at 0.1 0.2 0.3, its
// position inverted and brought back into the cell, with a coordinate sum of 0.6 against 2.4. The
// last column is 0 for each atom on input but 1 for the bonded pair.
const char* const saved_cfg =
    "p-1.sdt\n200 (P -1)\n  5.0000   6.0000   7.0000  90.000 100.000  90.000   1.30\n"
    "  na    1.0    2i     0.10000    0.20000    0.30000 1.00000   0   0\n"
    "  cl   -1.0    1a     0.00000    0.00000    0.00000 0.50000  15   0\n"
    "   c    0.0    2i     0.10000    0.10000    0.10000 1.00000   0   1\n"
    "   h    0.0    2i     0.20000    0.10000    0.10000 1.00000   0   1\n"
    "   3     4   0  0  0  1.0\n";

// Cartesian positions in the monoclinic-shaped cell. For carbon y = 0.1 * 6 = 0.6, z = 0.1 * 7 *
// sin(100°) = 0.68937 and x = 0.1 * 5 + 0.1 * 7 * cos(100°) = 0.37845. Hydrogen lies 0.1 further
// along a, which adds 0.5 to x alone. The bond between atoms 3 and 4 is renumbered to 1 and 2
// within the molecule.
const char* const saved_molecule =
    "c1h1\n   c    0.0     0.37845    0.60000    0.68937\n"
    "   h    0.0     0.87845    0.60000    0.68937\n   1     2   1.0\n";

}  // namespace

class WritersTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The first line of model_cfg names this group, so its file has to exist before load_cfg
        // runs.
        write_space_group("p-1.sdt", "200 (P -1)", 'P', {"x, y, z", "-x, -y, -z"}, {"2i 1 x, y, z", "1a -1 0, 0, 0"});
        write_file("model.cfg", model_cfg);
        load_cfg("model");
    }
};

TEST_F(WritersTest, ConfigurationAndMoleculeFiles)
{
    save_cfg("out.cfg");
    EXPECT_EQ(read_file("out.cfg"), saved_cfg);
    EXPECT_EQ(read_file("out_mol1.pmo"), saved_molecule);
    // The single bonded pair makes one molecule; sodium and chloride have no bonds and get no file
    // of their own.
    EXPECT_FALSE(exists("out_mol2.pmo"));
}

TEST_F(WritersTest, RunNumberFollowsTheBaseName)
{
    // For seed -13 a 2 is expected between the base name and the extension or the _mol1 suffix.
    // Only the names change: the contents are still compared with the unnumbered texts.
    include_seed = 1;
    seed = -13;
    save_cfg("job.cfg");
    save_cif_cfg("job");
    EXPECT_EQ(read_file("job2.cfg"), saved_cfg);
    EXPECT_EQ(read_file("job2_mol1.pmo"), saved_molecule);
    EXPECT_TRUE(exists("job2.cif"));
    save_cfg("plain.x");  // an extension other than the writer's stays in the name
    EXPECT_TRUE(exists("plain.x2.cfg"));
    EXPECT_TRUE(exists("plain.x2_mol1.pmo"));
}

TEST_F(WritersTest, WrittenConfigurationReadsBackToTheSameModel)
{
    save_cfg("out");
    // Copied because load_cfg replaces the global atoms that the loop below compares with.
    std::vector<atom_record> before(atoms.begin(), atoms.begin() + atom_count);
    std::vector<int> fixes(fix_mask.begin(), fix_mask.begin() + atom_count);
    load_cfg("out.cfg");
    save_cfg("again");
    // Loading moves sodium from 0.9 to 0.1 in memory, yet a second save must give the same text.
    // For the same reason the loop compares types, sites, bonds and fixes, but not coordinates.
    EXPECT_EQ(read_file("again.cfg"), saved_cfg);
    ASSERT_EQ(atom_count, 4);
    EXPECT_EQ(atom_type_count, 4);
    EXPECT_EQ(molecule_names, std::vector<std::string>{"c1h1"});
    for (int i = 0; i < atom_count; ++i) {
        EXPECT_EQ(atoms[i].type_index, before[i].type_index);
        EXPECT_EQ(atoms[i].wyckoff_index, before[i].wyckoff_index);
        EXPECT_EQ(atoms[i].bond_count, before[i].bond_count);
        EXPECT_EQ(fix_mask[i], fixes[i]);
    }
    EXPECT_NEAR(atoms[0].x, 0.1, 1e-12);  // the image written stands for the atom
}

TEST_F(WritersTest, CifKplAndRgs)
{
    save_cif_cfg("out.cif");
    // The CIF lists the same sodium image as the configuration file. Its label joins the element
    // to a signed whole charge, and the site 2i is split into multiplicity 2 and letter i.
    EXPECT_EQ(read_file("out.cif"),
              "data_\n_symmetry_space_group_name_H-M 'P -1'\n_cell_length_a    5.0000\n_cell_length_b    6.0000\n"
              "_cell_length_c    7.0000\n_cell_angle_alpha   90.000\n_cell_angle_beta  100.000\n"
              "_cell_angle_gamma   90.000\nloop_\n_atom_site_label\n_atom_site_symmetry_multiplicity\n"
              "_atom_site_Wyckoff_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
              "_atom_site_occupancy\n"
              "na+1   2 i   0.10000   0.20000   0.30000 1.00000\ncl-1   1 a   0.00000   0.00000   0.00000 0.50000\n"
              "c+0   2 i   0.10000   0.10000   0.10000 1.00000\nh+0   2 i   0.20000   0.10000   0.10000 1.00000\n");
    save_kpl_cfg("out");
    // Unlike the CIF, this format and the next keep sodium at 0.9 0.8 0.7 as loaded. The model's
    // atoms are numbered from 3 here, after the ORGN and NULL entries, and the group name loses
    // its blank.
    EXPECT_EQ(read_file("out.kpl"),
              "Z   5.0000   6.0000   7.0000  90.000 100.000  90.000\nHMS 'P-1'\n"
              "ATOM (   1) 'ORGN'     '    '       .500000   .500000   .500000     .0100    1\n"
              "ATOM (   2) 'NULL'     '    '       .000000   .000000   .000000     .1000    1\n"
              "ATOM (   3) 'na  '     '1   '      0.900000  0.800000  0.700000     .3000    0\n"
              "ATOM (   4) 'cl  '     '1   '      0.000000  0.000000  0.000000     .3000    0\n"
              "ATOM (   5) 'c   '     '1   '      0.100000  0.100000  0.100000     .3000    0\n"
              "ATOM (   6) 'h   '     '1   '      0.200000  0.100000  0.100000     .3000    0\n");
    save_rgs_cfg("out.rgs");
    EXPECT_EQ(read_file("out.rgs"),
              "ndlg\nz   5.0000   6.0000   7.0000  90.000 100.000  90.000\nse 1\nae 2\n"
              "atom   na 1    0.90000    0.80000    0.70000\natom   cl 1    0.00000    0.00000    0.00000\n"
              "atom    c 1    0.10000    0.10000    0.10000\natom    h 1    0.20000    0.10000    0.10000\n"
              "clse; dlg\n");
}

TEST_F(WritersTest, CifLabelOfFractionalCharges)
{
    write_file("ions.cfg", "P1\n100 (P 1)\n5 5 5 90 90 90\nO -0.5 1a 0 0 0 1\nO -2 1a 0.5 0.5 0.5 1\n");
    load_cfg("ions");
    save_cif_cfg("ions");
    std::string text = read_file("ions.cif");
    // A charge of -0.5 must be labelled +0, neither -0 nor -1, while -2 keeps its sign. The
    // leading newline ties the match to the start of a line.
    EXPECT_NE(text.find("\no+0   1 a   0.00000"), std::string::npos);
    EXPECT_NE(text.find("\no-2   1 a   0.50000"), std::string::npos);
}

TEST_F(WritersTest, DefaultKplNamesP1)
{
    // Drops the model loaded by SetUp, leaving no atoms, a zero cell and no group name to print.
    reset_state();
    save_kpl_cfg("empty");
    EXPECT_EQ(read_file("empty.kpl"),
              "Z   0.0000   0.0000   0.0000   0.000   0.000   0.000\nHMS 'P1'\n"
              "ATOM (   1) 'ORGN'     '    '       .500000   .500000   .500000     .0100    1\n"
              "ATOM (   2) 'NULL'     '    '       .000000   .000000   .000000     .1000    1\n");
}

TEST_F(WritersTest, StructurePrintout)
{
    open_protocol();
    // Marks where the output of open_protocol ends. Together with the row of 77 stars that
    // finish_run adds, it cuts out just the text of print_structure.
    long start = std::ftell(protocol_file);
    print_structure();
    finish_run();
    std::string text = read_file("job.pro");
    std::size_t end = text.rfind("\n" + std::string(77, '*') + "\n\nCalculation finished");
    ASSERT_NE(end, std::string::npos);
    // The composition counts positions per cell, not occupancy: chloride on 1a counts 1 although
    // it is half occupied, and sodium on 2i counts 2. The fix value 15 of the chloride is shown as
    // p,x,y,z.
    EXPECT_EQ(text.substr(start, end - start),
              "Unit cell dimensions:\n\n     a          b          c        alpha    beta   gamma\n"
              "   5.0000     6.0000     7.0000     90.00  100.00   90.00\n\n"
              "Space group   : P -1\nCentering     : P\nCrystal system: triclinic\n\n"
              "Composition                   :  na2 cl1  c2  h2 \n\n"
              "4 atoms in asymmetric unit:\n\n"
              "  no:  el:  chrg:  Position:    x:       y:       z:     fixed:    rigid no:\n"
              "   1   na    1.0      2i    0.10000  0.20000  0.30000               \n"
              "   2   cl   -1.0      1a    0.00000  0.00000  0.00000    p,x,y,z    \n"
              "   3    c    0.0      2i    0.10000  0.10000  0.10000                  1\n"
              "   4    h    0.0      2i    0.20000  0.10000  0.10000                  1\n"
              "\nCovalent bonds between atoms\n\n  no. and no.    in cell      Rot.poss.\n"
              "   3   -   4    ( 0, 0, 0)       yes\n");
}

TEST_F(WritersTest, AtomWithoutImagesIsWrittenAtItsOwnPosition)
{
    write_file("twins.cfg", "P1\n100 (P 1)\n5 5 5 90 90 90\nO 0 1a 0.25 0.5 0.5 1\nO 0 1a 0.25 0.5 0.5 1\n");
    load_cfg("twins");
    set_parameter({"", "allow_molecules_on_special_pos", "0"});
    save_cfg("twins");
    // The second oxygen coincides with the first and has no images left, so there is none to pick
    // the smallest sum from; its own position must be written instead.
    EXPECT_EQ(image_count[1], 0);
    const std::string line = "   o    0.0    1a     0.25000    0.50000    0.50000 1.00000   0   0\n";
    std::string text = read_file("twins.cfg");
    // Without bonds the two atom lines are the last of the file, so its tail is enough to compare.
    EXPECT_EQ(text.substr(text.size() - 2 * line.size()), line + line);
}

TEST_F(WritersTest, UnwritableFilesAreReportedAsWarnings)
{
    // A directory already holding the name makes opening it for writing fail.
    for (const char* name : {"out.cfg", "out.cif", "out.kpl", "out.rgs", "out_mol1.pmo"})
        std::filesystem::create_directory(name);
    save_cfg("out");
    save_cif_cfg("out");
    save_kpl_cfg("out");
    save_rgs_cfg("out");
    // Five warnings are expected from four calls, as save_cfg also tries the molecule file. A
    // failed open must therefore neither end the run nor keep the later files from being tried.
    const std::string messages = take_messages();
    for (const char* name : {"out.cfg", "out.cif", "out.kpl", "out.rgs", "out_mol1.pmo"})
        EXPECT_NE(messages.find(std::string("!!! Warning: Could not open file '") + name + "' for writing.\n"),
                  std::string::npos)
            << name;
}

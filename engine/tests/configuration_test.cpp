/*
 * Exercises the reader of cfg files, the placement of atoms on Wyckoff positions and the script
 * commands built on them. The tests write small input files, call the engine, then read its global
 * state, such as atoms, atom types, fix masks and molecules, so the order of calls within a test
 * matters: a cell and a space group come before new atoms. Errors that end the program are run in
 * a child process, and the expected text is looked up in the messages afterwards.
 */
#include "engine_fixture.h"

#include "configuration.h"
#include "model.h"
#include "parameters.h"
#include "moves.h"
#include "spacegroup.h"
#include "platform/core/tests/testdata.h"

#include <cstdlib>
#include <fstream>
#include <functional>

class ConfigurationTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The space group table goes through write_file like the other inputs, so the engine finds
        // p21c by name in the tests that load it.
        std::ifstream in(TestData("p21c.sdt").string());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        write_file("p21c.sdt", text);
    }

    // EXPECT_EXIT runs the action in a child process, so what it changes in the engine's variables
    // is lost and the test continues from its earlier state. The empty pattern accepts whatever
    // the child prints to stderr; the wording is checked through take_messages instead.
    void expect_stop(const std::function<void()>& action, const std::string& message)
    {
        EXPECT_EXIT(action(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
        EXPECT_NE(take_messages().find(message), std::string::npos) << message;
    }

    // Three header lines: the space group file, the group's number with its symbol, and the cell
    // as three lengths and three angles plus a last value that other inputs here leave out.
    static constexpr const char* head =
        "p21c\n1401 (P 1 21/c 1)\n  5.0000   6.0000   7.0000  90.000 100.000  90.000   1.30\n";
};

// Atoms put on positions drawn at random make up the composition: eight tungsten atoms per cell of a
// face-centred cubic group take its eightfold position or both fourfold ones, never one of the
// positions with 96 or 192 images, whatever the seed; a composition no position fits is refused.
TEST_F(ConfigurationTest, AtomsPlacedAtRandomKeepTheComposition)
{
    write_space_group(
        "fm3m.sdt", "22501 (F m -3 m)", 'F', cubic_operators(),
        {"192l 1 x, y, z", "96k ..m x, x, z", "8c -43m 0.25, 0.25, 0.25", "4b m-3m 0.5, 0.5, 0.5", "4a m-3m 0, 0, 0"});
    for (int run = 1; run <= 20; ++run) {
        reset_state();
        seed = -(run + 11);
        engine_test::set({"cell", "8", "8", "8", "90", "90", "90"});
        engine_test::set({"z", "4"});
        load_space_group("fm3m");
        // The position index -1 leaves the choice to the draw. Two atoms per formula unit times z
        // = 4 gives the 8 per cell checked below.
        new_atoms(74, 0, 2, -1, -1, -1, -1, 0);
        EXPECT_EQ(atoms_placed(0), 8) << "seed " << run;
    }
    // One atom per cell of a group whose positions take two or four stops the run.
    reset_state();
    // z is not set again after the reset, so the single atom asked for below stays one per cell,
    // less than the smallest multiplicity of p21c, which is 2.
    engine_test::set({"cell", "5", "6", "7", "90", "100", "90"});
    load_space_group("p21c");
    expect_stop([] { new_atoms(8, 0, 1, -1, -1, -1, -1, 0); }, "!!! ERROR: No suitable Wyckoff position found for  o");
}

TEST_F(ConfigurationTest, EngineDialect)
{
    // The atom lines give element, charge, position, coordinates, occupancy and fix mask. The bond
    // lines give two atom numbers counted from 1, a cell translation and the bond order. The
    // second atom lies outside the cell on purpose.
    write_file("a.cfg", std::string(head) +
                            "   c    0.0    4e     0.10000    0.20000    0.30000 1.00000   0   1\n"
                            "   c    0.0    4e     1.25000   -0.25000   -1.00000 1.00000   4   1\n"
                            "   h    0.0    2a     0.00000    0.00000    0.00000 0.50000  15   0\n"
                            "   1     2   0  1  0  1.0\n"
                            "   1     2   0  1  0  1.0\n"
                            "   2     1   0  0  0  2.0\n");
    load_cfg("a");
    EXPECT_EQ(space_group_file, "p21c.sdt");
    EXPECT_EQ(space_group_name, "P 1 21/c 1");
    EXPECT_EQ(crystal_system_code, 2);
    // This entry is c times the sine of beta: 7 * sin(100°) = 6.89365.
    EXPECT_NEAR(cell_matrix[2][2], 6.893654271085456, 1e-9);
    ASSERT_EQ(atom_count, 3);
    ASSERT_EQ(atom_type_count, 2);
    // Counts follow the multiplicities: two carbons on 4e give 4 + 4 = 8, and hydrogen on 2a gives
    // 2, not reduced by its occupancy of 0.5.
    EXPECT_EQ(atom_types[0].number_of_atoms, 8);
    EXPECT_EQ(atom_types[1].number_of_atoms, 2);
    // Coordinates are brought into the range from 0 up to but not including 1: 1.25 becomes 0.25,
    // -0.25 becomes 0.75 and -1 becomes 0.
    EXPECT_EQ(atoms[1].x, 0.25);
    EXPECT_EQ(atoms[1].y, 0.75);
    EXPECT_EQ(atoms[1].z, 0.0);
    EXPECT_EQ(atoms[1].reference_y, 0.75);
    EXPECT_EQ(atoms[2].occupancy, 0.5);
    EXPECT_EQ(atoms[2].wyckoff_index, 4);
    EXPECT_EQ(fix_mask[1], 4);
    EXPECT_EQ(fix_mask[2], 15);
    // The repeated line adds nothing; the same pair with another translation is a second bond.
    ASSERT_EQ(atoms[0].bond_count, 2);
    // Partners are stored counting from 0, so atom 2 of the file is partner 1. The bond is also
    // kept at the other atom with the translation reversed, hence 1 here and -1 there.
    EXPECT_EQ(atoms[0].bonds[0].partner, 1);
    EXPECT_EQ(atoms[0].bonds[0].translation[1], 1);
    EXPECT_EQ(atoms[1].bonds[0].translation[1], -1);
    EXPECT_EQ(atoms[0].bonds[1].bond_order, 2.0);
    EXPECT_EQ(atoms[1].bond_count, 2);
    EXPECT_EQ(bonds_present, 1);
    EXPECT_EQ(molecule_index[0], 1);
    // Index 0 marks an atom without bonds; molecules are numbered from 1.
    EXPECT_EQ(molecule_index[2], 0);
    EXPECT_EQ(molecule_names, std::vector<std::string>{"c2"});
    EXPECT_EQ(molecule_count, 1);
    EXPECT_EQ(molecule_command_count, 1);
    EXPECT_EQ(free_molecule_count, 1);
    EXPECT_EQ(take_messages(), "");
}

TEST_F(ConfigurationTest, CoordinatesBeyondNumbersStayInTheCell)
{
    // -1e400 is beyond the range of a double. A NaN compares false with both bounds, so the two
    // checks below would also catch one that was left in a coordinate.
    write_file("a.cfg", std::string(head) + "   c    0.0    4e     nan    inf    -1e400 1.00000   0   0\n");
    load_cfg("a");
    ASSERT_EQ(atom_count, 1);
    for (double c : {atoms[0].x, atoms[0].y, atoms[0].z}) {
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 1);
    }
    EXPECT_EQ(take_messages(), "");
}

TEST_F(ConfigurationTest, StructureProgramDialects)
{
    write_file("b.cfg", std::string(head) +
                            "   C   0.0    4e     0.10000    0.20000    0.30000 1.00000   0   1\n"
                            "  Du   0.0    2c     0.00000    0.00000    0.50000 1.00000   2   0\n"
                            "    1     1   1  0  0   1.0\n");
    // The name is given with its extension here and without it in the other tests; both forms must
    // open the file.
    load_cfg("b.cfg");
    ASSERT_EQ(atom_count, 2);
    EXPECT_EQ(atom_types[1].element, 0);
    EXPECT_EQ(atoms[1].wyckoff_index, 2);
    EXPECT_EQ(fix_mask[1], 2);
    ASSERT_EQ(atoms[0].bond_count, 2);  // a bond to the atom's own image, stored in both directions
    EXPECT_EQ(atoms[0].bonds[1].translation[0], -1);

    // "P1" loads no file and keeps the positions of the group loaded before.
    write_file("c.cfg",
               "P1\n100 (P 1)\n10 10 10 90 90 90 1.3\n"
               "  Na   1.0    4e     0.10000    0.20000    0.30000 1.00000   5\n"
               "  Cl  -1.0    4e     0.60000    0.70000    0.80000 1.00000\n");
    // A cell is already set by the previous file, which is why the overwrite warning is expected.
    // The 4e in this file is looked up among the positions of p21c.
    load_cfg("c");
    EXPECT_EQ(take_messages(), "\n!!! Warning: Previous cell parameters and diffraction data are overwritten !\n\n");
    EXPECT_EQ(space_group_file, "P1");
    EXPECT_EQ(space_group_name, "P 1 21/c 1");  // the loaded group stays
    ASSERT_EQ(atom_count, 2);
    // The fix mask at the end of an atom line is optional: the first line gives 5, the second ends
    // after the occupancy and gets 0.
    EXPECT_EQ(fix_mask[0], 5);
    EXPECT_EQ(fix_mask[1], 0);
    EXPECT_EQ(atom_types[1].charge, -1.0);
}

TEST_F(ConfigurationTest, AfterAResetOnlyTheTriclinicPositionExists)
{
    write_file("c.cfg", "P1\n100 (P 1)\n10 10 10 90 90 90\nNa 1.0 1a 0.1 0.2 0.3 1.0\nCl -1.0 1a 0.6 0.7 0.8 1.0\n");
    load_cfg("c");
    EXPECT_EQ(atom_count, 2);
    write_file("d.cfg", "P1\n100 (P 1)\n10 10 10 90 90 90\nNa 1.0 2a 0.1 0.2 0.3 1.0\n");
    // The label is padded to four characters in the message, so 2a has two extra blanks in front.
    expect_stop([] { load_cfg("d"); },
                "!!! ERROR: Position   2a not found in space group P1. (Non-standard setting ?)");
}

TEST_F(ConfigurationTest, CellValuesAreClampedInOrder)
{
    // Both values lie below their lower limits: the length 0.5 is raised to 1 and the angle 5 to
    // 10. The message for the angle comes before the one for the length.
    write_file("c.cfg", "P1\n100 (P 1)\n0.5 10 10 90 90 5\n");
    load_cfg("c");
    std::string messages = take_messages();
    EXPECT_LT(messages.find("gama 5.000000e+00"), messages.find("a 5.000000e-01"));
    EXPECT_EQ(cell_parameters[0], 1);
    EXPECT_EQ(cell_parameters[5], 10);
}

TEST_F(ConfigurationTest, MoleculesAreNamedByFormulaInOrder)
{
    // Bonds 1-2 and 3-4-5 form two separate molecules. Atom 5 is not bonded to atom 3 directly but
    // belongs to its molecule through atom 4. A count of 1 is written out in the formula.
    write_file("m.cfg",
               "P1\n100 (P 1)\n10 10 10 90 90 90\n"
               "C 0 1a 0.1 0.1 0.1 1\nN 0 1a 0.2 0.1 0.1 1\n"
               "C 0 1a 0.5 0.5 0.5 1\nC 0 1a 0.6 0.5 0.5 1\nH 0 1a 0.7 0.5 0.5 1\n"
               "1 2 0 0 0 1\n3 4 0 0 0 1\n4 5 0 0 0 1\n");
    load_cfg("m");
    EXPECT_EQ(molecule_names, (std::vector<std::string>{"c1n1", "c2h1"}));
    EXPECT_EQ(molecule_index[1], 1);
    EXPECT_EQ(molecule_index[4], 2);
}

TEST_F(ConfigurationTest, BrokenFilesStopTheRun)
{
    std::string many_bonds = "P1\n100 (P 1)\n10 10 10 90 90 90\nC 0 1a 0 0 0 1\nC 0 1a 0.5 0 0 1\n";
    // The translations 0 to 70 differ, so no line is dropped as a repeat, and the 71st bond
    // exceeds the limit of 70.
    for (int i = 0; i < 71; ++i)
        many_bonds += "1 2 " + std::to_string(i) + " 0 0 1\n";
    write_file("many.cfg", many_bonds);
    expect_stop([] { load_cfg("many"); },
                "!!! ERROR: Too many bonds at atom no. 1 (c) ! Maximum number of bonds per atom is 70 !");
    // The file holds one atom, so the bond's second atom number, 2, points past the end of the
    // list.
    write_file("far.cfg", "P1\n100 (P 1)\n10 10 10 90 90 90\nC 0 1a 0 0 0 1\n1 2 0 0 0 1\n");
    expect_stop([] { load_cfg("far"); }, "!!! ERROR: Illegal atom number in bond line");
    write_file("short.cfg", "P1\n100 (P 1)\n10 10 10 90\n");
    expect_stop([] { load_cfg("short"); }, "!!! ERROR: Error in configuration file 'short' (cell data) !");
    write_file("element.cfg", "P1\n100 (P 1)\n10 10 10 90 90 90\nXq 0 1a 0 0 0 1\n");
    expect_stop([] { load_cfg("element"); }, "!!! ERROR: Element xq unknown.");
    expect_stop([] { load_cfg("missing"); }, "!!! ERROR: File 'missing' not found.\n");
}

TEST_F(ConfigurationTest, NewAtomsFillTheCompositionOnDrawnPositions)
{
    set_parameter({"", "cell", "5", "6", "7", "90", "100", "90"});
    load_space_group("p21c");
    set_parameter({"", "z", "2"});
    // Three atoms per formula unit times z = 2 makes 6 per cell, which the multiplicities of p21c
    // can reach as 4 + 2 or 2 + 2 + 2. The type keeps the 3, while atoms_placed counts the 6.
    new_atoms(8, -2, 3, -1, 0, 0, 0, 0);
    ASSERT_EQ(atom_type_count, 1);
    EXPECT_EQ(atom_types[0].number_of_atoms, 3);
    EXPECT_EQ(atoms_placed(0), 6);
    // atom_count counts stored atoms, not their symmetry images, so the loop visits two or three
    // entries for the six atoms in the cell.
    for (int i = 0; i < atom_count; ++i) {
        const wyckoff_position& position = wyckoff_positions[atoms[i].wyckoff_index];
        for (int c = 0; c < 3; ++c) {
            double value = c == 0 ? atoms[i].x : c == 1 ? atoms[i].y : atoms[i].z;
            EXPECT_GE(value, 0);
            EXPECT_LT(value, 1);
            if (position.coordinates[c].t2 >= 0) {  // a fixed coordinate of a special position
                EXPECT_EQ(value, position.coordinates[c].t2);
            }
        }
    }
}

TEST_F(ConfigurationTest, PlaceAtomOnAGivenOrDrawnPosition)
{
    write_file("job.inp", "");
    set_parameter({"", "cell", "5", "6", "7", "90", "100", "90"});
    load_space_group("p21c");
    // Index 0 is the general position 4e, so one stored atom counts as 4 in its type. The x value
    // 1.25 is wrapped to 0.25.
    new_atoms(6, 0, 1, 0, 1.25, 0.5, 0.75, 2);
    ASSERT_EQ(atom_count, 1);
    EXPECT_EQ(atoms[0].x, 0.25);
    EXPECT_EQ(atoms[0].z, 0.75);
    EXPECT_EQ(fix_mask[0], 2);
    EXPECT_EQ(atom_types[0].number_of_atoms, 4);
    new_atoms(6, 0, 1, 2, 0, 0, 0.5, 0);  // 2c adds two atoms to the same type
    EXPECT_EQ(atom_type_count, 1);
    EXPECT_EQ(atom_types[0].number_of_atoms, 6);
    // 2c has no free coordinate and the carbon placed above already occupies it, so an oxygen
    // asked for on the same position is refused.
    expect_stop([] { new_atoms(8, 0, 1, 2, 0, 0, 0.5, 0); },
                "!!! ERROR: No suitable Wyckoff position found for  o( 0.0) ! (#1)\n");
}

TEST_F(ConfigurationTest, SpecialPositionFixesItsCoordinates)
{
    set_parameter({"", "cell", "5", "6", "7", "90", "100", "90"});
    load_space_group("p21c");
    new_atoms(6, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    shift_atom_in_position(0, 1, 1);  // 2d: 0.5, 0, 0.5
    EXPECT_EQ(atoms[0].x, 0.5);
    EXPECT_EQ(atoms[0].y, 0.0);
    EXPECT_EQ(atoms[0].z, 0.5);
    EXPECT_EQ(atoms[0].wyckoff_index, 1);
    fix_mask[0] = 1 | 4;
    // The atom still stands on 2d from the first shift, so the fixed values are those: y remains
    // 0.0 and the index remains 1, although index 0 is requested.
    shift_atom_in_position(0, 0, 1);  // general position, y and the position index fixed
    EXPECT_EQ(atoms[0].y, 0.0);
    EXPECT_EQ(atoms[0].wyckoff_index, 1);
}

TEST_F(ConfigurationTest, AtomsNeedACell)
{
    // No cell has been set in this test, so the call must stop instead of drawing a position.
    expect_stop([] { new_atoms(6, 0, 1, -1, 0, 0, 0, 0); }, "!!! ERROR: Set cell parameters before creating atoms !");
}

TEST_F(ConfigurationTest, ScriptCommands)
{
    // Values out of range are reported without ending the job: the charge 9 is saved as 8.0.
    // savecfg stands before newbond because newbond ends the process, and the saved file is what
    // remains of the child's atoms.
    EXPECT_EXIT(run_job("set(cell,5,6,7,90,100,90)\nset(z,2)\nspacegroup(p21c)\nplaceatom(C,0,  4e,0.1,0.2,0.3,0)\n"
                        "placeatom(O,0,?,-1,-1,-1,20)\nnewatoms(Du,9,2)\nsavecfg(out)\nnewbond(1,2,5)\n"),
                ::testing::ExitedWithCode(EXIT_FAILURE), "");
    std::string messages = take_messages();
    EXPECT_NE(messages.find("pos. fix 20 not in valid range {0...15}!"), std::string::npos);
    EXPECT_NE(messages.find("charge 9.000000e+00 not in valid range"), std::string::npos);
    EXPECT_NE(messages.find("bond order 5.000000e+00 not in valid range"), std::string::npos);
    EXPECT_NE(messages.find("!!! ERROR: Subroutine newbond not ready !\n\nPlease contact:"), std::string::npos);
    std::string saved = read_file("out.cfg");
    EXPECT_NE(saved.find("\n   c    0.0    4e     0.10000    0.20000    0.30000 1.00000   0   0\n"), std::string::npos);
    EXPECT_NE(saved.find("\n   o    0.0"), std::string::npos);
    EXPECT_NE(saved.find("\n  du    8.0"), std::string::npos);
    // The label 3x is not in the table of p21c. Unlike the numbers out of range above, an unknown
    // position ends the job.
    EXPECT_EXIT(run_job("set(cell,5,6,7,90,100,90)\nspacegroup(p21c)\nplaceatom(C,0,3x,0.1,0.2,0.3,0)\n"),
                ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Position   3x not found in space group P 1 21/c 1. (Non-standard "
                                   "setting ?)"),
              std::string::npos);
}

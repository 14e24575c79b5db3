/*
 * Checks how a space-group file becomes the engine's global tables of operators, centring vectors
 * and Wyckoff positions, and how atoms are then balanced on those positions. The tests write or
 * copy a small .sdt file, load it by name, and compare the globals and the collected messages. The
 * cell is an input too, since the crystal system code follows from the group number and the cell
 * together. Fatal errors run in a child process and leave the globals of the test itself
 * untouched. Atoms may be created only once the group is loaded, an order that BalancingTest
 * keeps.
 */
#include "engine_fixture.h"

#include "model.h"
#include "parameters.h"
#include "spacegroup.h"
#include "platform/core/tests/testdata.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The space-group file of the test data, copied into the test's folder, where the engine reads.
std::string data_file(const std::string& name)
{
    // copy_file fails when its target exists, and a test may come here twice, as the load of p21c
    // below does for its argument and for its expected result.
    if (!std::filesystem::exists("p21c.sdt"))
        std::filesystem::copy_file(TestData("p21c.sdt").string(), "p21c.sdt");
    return name;
}

struct expression_case {
    const char* text;
    coordinate_row row;
};

}  // namespace

using SpaceGroupTest = EngineTest;

TEST_F(SpaceGroupTest, ExpressionsBecomeRows)
{
    // A row is the sum s1*t1 + s2*t2, in which a negative t stands for a variable (-1 x, -2 y, -3
    // z) and any other t is a constant. So 0.5-x gives +1 and 0.5, then -1 and -1 for minus x. A
    // single term goes into the second pair behind a first of +0, as -z shows.
    const expression_case cases[] = {
        {"0.5-x", {1, 0.5, -1, -1}}, {"-x+0.25", {-1, -1, 1, 0.25}}, {"x-y", {1, -1, -1, -2}},
        {"0", {1, 0, 1, 0}},         {" -z", {1, 0, -1, -3}},        {"2x", {1, 0, 1, -1}},
        {"1/2", {1, 0, 1, 1}},       {" 0.5+Y", {1, 0.5, 1, -2}},
    };
    for (const expression_case& c : cases) {
        coordinate_row row;
        parse_coordinate_expression(c.text, row, nullptr);
        EXPECT_EQ(row.s1, c.row.s1) << c.text;
        EXPECT_EQ(row.t1, c.row.t1) << c.text;
        EXPECT_EQ(row.s2, c.row.s2) << c.text;
        EXPECT_EQ(row.t2, c.row.t2) << c.text;
    }
}

TEST_F(SpaceGroupTest, ThreeTermsAreFatal)
{
    coordinate_row row;
    // The parser ends its process, so it runs in a child. The child's memory is lost with it,
    // hence the message checked next must have been written somewhere outside that memory.
    EXPECT_EXIT(parse_coordinate_expression("0.33333+x-y", row, nullptr), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Error in interpretation of space group data.\n\nPlease contact:"),
              std::string::npos);
}

TEST_F(SpaceGroupTest, WrittenMonoclinicFileLoads)
{
    // Code 2, expected below, needs this beta of 100: the same group number gives 1 or 3 when
    // alpha or gamma is the oblique angle.
    set_parameter({"", "cell", "5", "6", "7", "90", "100", "90"});
    EXPECT_EQ(load_space_group(data_file("p21c")), data_file("p21c.sdt"));
    EXPECT_EQ(space_group_code, 1400);
    EXPECT_EQ(space_group_name, "P 1 21/c 1");
    EXPECT_EQ(lattice_letter, 'P');
    EXPECT_EQ(centring_count, 1);
    ASSERT_EQ(symmetry_operator_count, 4);
    ASSERT_EQ(wyckoff_count, 5);
    EXPECT_EQ(crystal_system_code, 2);
    // The third coordinate of the second operator is 1/2 - z: the constant 0.5 in the first pair,
    // minus z in the second.
    const coordinate_row& z2 = symmetry_operators[1][2];
    EXPECT_EQ(z2.s1, 1);
    EXPECT_EQ(z2.t1, 0.5);
    EXPECT_EQ(z2.s2, -1);
    EXPECT_EQ(z2.t2, -3);
    // The positions run from the general 4e at index 0 to 2a at index 4, and the balancing tests
    // below rely on these indices. The general position holds one atom per operator, here 4.
    EXPECT_EQ(wyckoff_positions[0].multiplicity, 4);
    EXPECT_EQ(wyckoff_positions[0].letter, 'e');
    EXPECT_EQ(wyckoff_positions[0].free_mask, 14);
    EXPECT_EQ(wyckoff_positions[4].letter, 'a');
    EXPECT_EQ(wyckoff_positions[4].site_symmetry, "-1");
    EXPECT_EQ(wyckoff_positions[4].free_mask, 0);
    EXPECT_EQ(wyckoff_positions[1].coordinates[2].t2, 0.5);
    // Multiplicity and letter must both match: the letter e exists, but as 4e, so a search for 2e
    // gives -1.
    EXPECT_EQ(find_wyckoff_position(2, 'c'), 2);
    EXPECT_EQ(find_wyckoff_position(2, 'e'), -1);
    EXPECT_EQ(take_messages(), "");
}

// The count includes the zero vector, so a primitive lattice has 1. The vector at index count - 1
// is the one compared, and exactly, so the thirds need just these eight decimals.
struct centring_case {
    const char* line;
    char letter;
    int count;
    double last[3];
};

TEST_F(SpaceGroupTest, CentringLettersSetTheirVectors)
{
    const centring_case cases[] = {
        {"Centering: Primitive (P)", 'P', 1, {0, 0, 0}},
        {"Centering: Face-centered (A)", 'A', 2, {0, 0.5, 0.5}},
        {"Centering: Body-centered (I)", 'I', 2, {0.5, 0.5, 0.5}},
        {"Centering: Hexagonal reverse (R)", 'R', 3, {0.33333333, 0.66666667, 0.66666667}},
        {"Centering: All-face-centered (F)", 'F', 4, {0, 0.5, 0.5}},
    };
    for (const centring_case& c : cases) {
        write_file("g.sdt",
                   std::string("2200 (X)\n") + c.line + "\nSymmetry Matrices:\n(1) x, y, z\nPositions:\n1a 1 x,y,z\n");
        // The loads follow each other in one process. A load that added its vectors to those of
        // the load before would give 3 for the second case instead of 2.
        load_space_group("g");
        EXPECT_EQ(lattice_letter, c.letter);
        ASSERT_EQ(centring_count, c.count);
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(centring_vectors[c.count - 1][a], c.last[a]) << c.line;
    }
}

// The cell is a, b, c and then the angles alpha, beta, gamma in degrees. Where a group number has
// several rows, the cell picks the code: 123 gives 12, 13 or 14 as the length that differs is c, b
// or a.
struct crystal_system_case {
    int number;
    double cell[6];
    short code;
};

TEST_F(SpaceGroupTest, CrystalSystemFollowsNumberAndCell)
{
    const crystal_system_case cases[] = {
        {2, {5, 6, 7, 80, 85, 95}, 0},    {14, {5, 6, 7, 90, 100, 90}, 2},  {14, {5, 6, 7, 90, 90, 110}, 3},
        {14, {5, 6, 7, 95, 90, 90}, 1},   {62, {5, 6, 7, 90, 90, 90}, 11},  {123, {5, 5, 7, 90, 90, 90}, 12},
        {123, {5, 7, 5, 90, 90, 90}, 13}, {123, {7, 5, 5, 90, 90, 90}, 14}, {160, {6, 6, 6, 80, 80, 80}, 10},
        {160, {6, 6, 9, 90, 90, 120}, 9}, {191, {6, 6, 9, 90, 90, 120}, 6}, {191, {9, 6, 6, 120, 90, 90}, 4},
        {225, {6, 6, 6, 90, 90, 90}, 15}, {231, {6, 6, 6, 90, 90, 90}, 0},
    };
    for (const crystal_system_case& c : cases) {
        for (int i = 0; i < 6; ++i)
            cell_parameters[i] = c.cell[i];
        // The group number is the code divided by 100: 14 is 1401 here and 1400 in the loaded p21c
        // file, with the same system for the same kind of cell.
        space_group_code = 100 * c.number + 1;
        // No row expects 99, so a 0, as for 231 beyond the last group 230, must have been written
        // by the call.
        crystal_system_code = 99;
        derive_crystal_system();
        EXPECT_EQ(crystal_system_code, c.code) << c.number;
    }
    // Group 160 gets 10 with three equal oblique angles and 9 with a gamma of 120. This cell is
    // neither, so the code set beforehand has to survive.
    const double right_angled[6] = {6, 6, 9, 90, 90, 90};
    for (int i = 0; i < 6; ++i)
        cell_parameters[i] = right_angled[i];
    space_group_code = 16000;
    crystal_system_code = 4;
    derive_crystal_system();
    EXPECT_EQ(crystal_system_code, 4);  // trigonal with three right angles keeps the code
}

TEST_F(SpaceGroupTest, FileWithoutPositionsWarnsAndUsesTheGeneralPosition)
{
    write_file("g.sdt", "200 (P -1)\nCentering: Primitive (P)\nSymmetry Matrices:\n(1) x, y, z\n(2) -x, -y, -z\n");
    load_space_group("g.sdt");
    // The count stays 0 although entry 0 is filled from the two operators, so a count of 0 does
    // not mean that there is no position to use.
    EXPECT_EQ(wyckoff_count, 0);
    EXPECT_EQ(wyckoff_positions[0].multiplicity, 2);
    EXPECT_EQ(take_messages(),
              "\n!!! Warning: No Wyckoff positions available for current space group! Atoms will be "
              "placed on general position.\n\n");
}

struct broken_file_case {
    const char* text;
    const char* message;
};

TEST_F(SpaceGroupTest, BrokenFilesStopTheRun)
{
    // A space group has at most 48 operators beside its centring translations, so 49 are too many
    // for a real one.
    std::string operators;
    for (int i = 0; i < 49; ++i)
        operators += "x, y, z\n";
    // P m m m has the most Wyckoff positions of all space groups, 27, so 30 exceed any real list.
    std::string positions;
    for (int i = 0; i < 30; ++i)
        positions += "1a 1 x y z\n";
    const broken_file_case cases[] = {
        {"", "!!! ERROR: Symmetry file contains no data !\n"},
        {"200 P -1\nCentering: Primitive (P)\n", "!!! ERROR: Error in space group file (space group symbol) !"},
        {"200 (P -1)\nCentering: Primitive (Q)\n", "!!! ERROR: Error in space group file (centering data) !"},
        {"200 (P -1)\nCentering: unknown\n", "!!! ERROR: Error in space group file (centering data) !"},
        // Without a single operator there is no group to place atoms in.
        {"200 (P -1)\nCentering: Primitive (P)\n", "!!! ERROR: Symmetry file contains no data !\n"},
        {"200 (P -1)\nCentering: Primitive (P)\nSymmetry Matrices:\nPositions:\n1a 1 x, y, z\n",
         "!!! ERROR: Symmetry file contains no data !\n"},
    };
    // The parent writes the file and a child loads it, so no case starts from tables half filled
    // by the one before.
    for (const broken_file_case& c : cases) {
        write_file("g.sdt", c.text);
        EXPECT_EXIT(load_space_group("g"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
        EXPECT_NE(take_messages().find(c.message), std::string::npos) << c.text;
    }
    write_file("g.sdt", "200 (P -1)\nCentering: (P)\nSymmetry Matrices:\n" + operators);
    EXPECT_EXIT(load_space_group("g"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("Too many symmetry operators in space group."), std::string::npos);
    // One operator is given so that the load gets past the check for missing operators and fails
    // on the positions.
    write_file("g.sdt", "200 (P -1)\nCentering: (P)\nSymmetry Matrices:\nx,y,z\nPositions:\n" + positions);
    EXPECT_EXIT(load_space_group("g"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("Too many positions in space group."), std::string::npos);
    EXPECT_EXIT(load_space_group("missing"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("File 'missing' not found."), std::string::npos);
}

TEST_F(SpaceGroupTest, AtomsMustComeAfterTheSpaceGroup)
{
    ensure_atom_room(1);
    atom_count = 1;
    // The file itself is good, as an earlier test loads it, so the one existing atom is what stops
    // this load.
    EXPECT_EXIT(load_space_group(data_file("p21c")), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("Set space group before creating atoms !"), std::string::npos);
}

// Loads the group before a test adds atoms, since a load with atoms present is fatal.
class BalancingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        set_parameter({"", "cell", "5", "6", "7", "90", "100", "90"});
        load_space_group(data_file("p21c"));
    }

    // Appends an atom without balancing its type, so a test can build a surplus first. The result
    // is the new atom's index, the count before it was raised.
    static int add_atom(int type, short wyckoff)
    {
        ensure_atom_room(atom_count + 1);
        init_atom_record(atoms[atom_count]);
        atoms[atom_count].type_index = static_cast<short>(type);
        atoms[atom_count].wyckoff_index = wyckoff;
        return atom_count++;
    }
};

TEST_F(BalancingTest, MissingAtomsAreAddedOnFreePositions)
{
    int type = register_atom_type(6, 0, 4);
    int atom = add_atom(type, 4);  // 2a
    // The atom on 2a supplies two of the four wanted. The other two must come from another twofold
    // position, since 4e would bring the total to 6.
    place_atom_on_position(atom, 1);
    EXPECT_EQ(atoms_placed(type), 4);
    ASSERT_EQ(atom_count, 2);
    EXPECT_EQ(wyckoff_positions[atoms[1].wyckoff_index].multiplicity, 2);
    EXPECT_NE(atoms[1].wyckoff_index, 4);  // the occupied fixed point is not drawn again
}

TEST_F(BalancingTest, SurplusAtomsOtherThanTheGivenOneAreRemoved)
{
    // The three atoms stand for 2 + 4 + 2 = 8 where 4 are wanted, an excess of 4.
    int type = register_atom_type(6, 0, 4);
    add_atom(type, 1);  // 2d
    int kept = add_atom(type, 0);  // 4e
    add_atom(type, 2);  // 2c
    place_atom_on_position(kept, 0);
    EXPECT_EQ(atoms_placed(type), 4);
    ASSERT_EQ(atom_count, 1);  // both pairs go: first as smaller than the excess, then as equal to it
    // The kept atom has moved from index 1 to 0, so an index held across a balancing call may no
    // longer fit.
    EXPECT_EQ(atoms[0].wyckoff_index, 0);
}

TEST_F(BalancingTest, UnreachableTargetStopsOnlyAStrictCall)
{
    int type = register_atom_type(6, 0, 1);
    int atom = add_atom(type, 0);  // four atoms in the cell where one is wanted
    place_atom_on_position(atom, 0);
    EXPECT_EQ(atom_count, 1);
    EXPECT_EQ(take_messages(), "");
    // The second argument makes the call strict: with 0 the same mismatch was left standing
    // without a message, with 1 it ends the run.
    EXPECT_EXIT(place_atom_on_position(atom, 1), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: No suitable position found for  c( 0.0) ! (#2)\n"), std::string::npos);
}

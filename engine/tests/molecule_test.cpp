#include "engine_fixture.h"

#include "cost.h"
#include "interpreter.h"
#include "metric.h"
#include "model.h"
#include "run.h"

#include <cmath>
#include <cstdlib>

class MoleculeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        write_file("mol.pmo",
                   "Test molecule\r\n"
                   "C 0.0 0.0 0.0 0.0\n"
                   "C 0.0 1.5 0.0 0.0\n"
                   "H 0.0 2.5 0.0 0.0\n"
                   "1 2 1.0\n"
                   "2 3 1.0\n");
    }

    // Interprets script lines without the program's final reset, so the model stays to look at.
    static void run_lines(const std::string& text)
    {
        load_script("set(cell,10,10,10,90,90,90)\n" + text);
        run_script();
    }

    static double bond_length(int a, int b)
    {
        const bond_entry* bond = nullptr;
        for (int n = 0; n < atoms[a].bond_count; ++n)
            if (atoms[a].bonds[n].partner == b)
                bond = &atoms[a].bonds[n];
        const double p[3] = {atoms[b].x, atoms[b].y, atoms[b].z};
        const double q[3] = {atoms[a].x, atoms[a].y, atoms[a].z};
        const short back[3] = {short(-bond->translation[0]), short(-bond->translation[1]),
                               short(-bond->translation[2])};
        return cell_distance(p, q, back);
    }
};

TEST_F(MoleculeTest, PlacedAcrossTheCellFace)
{
    run_lines("placerigid(mol.pmo,1,0.95,0.5,0.5,0,0)\nsavecfg(out)\n");
    ASSERT_EQ(atom_count, 3);
    EXPECT_EQ(molecule_names, std::vector<std::string>{"Test molecule"});
    EXPECT_EQ(molecule_count, 1);
    EXPECT_EQ(molecule_command_count, 1);
    EXPECT_EQ(free_molecule_count, 1);
    EXPECT_NEAR(atoms[0].x, 0.95, 1e-12);
    EXPECT_NEAR(atoms[1].x, 0.10, 1e-12);
    EXPECT_NEAR(atoms[2].x, 0.20, 1e-12);
    EXPECT_EQ(atoms[1].cell_shift[0], 1);
    EXPECT_EQ(atoms[2].reference_translation[0], 1);
    EXPECT_EQ(atoms[0].bonds[0].translation[0], 1);
    EXPECT_EQ(atoms[1].bonds[0].translation[0], -1);
    EXPECT_EQ(atoms[1].bonds[1].translation[0], 0);
    EXPECT_NEAR(bond_length(0, 1), 1.5, 1e-9);
    EXPECT_EQ(atom_types[0].number_of_atoms, 2);
    EXPECT_EQ(atom_types[1].number_of_atoms, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(molecule_index[i], 1);
    EXPECT_EQ(read_file("out_mol1.pmo"),
              "Test molecule\n"
              "   c    0.0     9.50000    5.00000    5.00000\n"
              "   c    0.0    11.00000    5.00000    5.00000\n"
              "   h    0.0    12.00000    5.00000    5.00000\n"
              "   1     2   1.0\n   2     3   1.0\n");
}

TEST_F(MoleculeTest, RotationFreesOnlyTheCentralAtom)
{
    run_lines("placerigid(mol,2,0.5,0.5,0.5,15,1)\nplacerigid(mol,1,0.2,0.2,0.2,15)\n");
    ASSERT_EQ(atom_count, 6);
    const int expected[6] = {15, 0, 15, 15, 15, 15};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(fix_mask[i], expected[i]) << i;
    EXPECT_NEAR(atoms[1].x, 0.5, 1e-12);
    EXPECT_NEAR(atoms[0].x, 0.35, 1e-12);
    EXPECT_EQ(free_molecule_count, 0);
    EXPECT_EQ(molecule_command_count, 2);
    EXPECT_EQ(molecule_index[3], 2);
}

TEST_F(MoleculeTest, RandomCopiesKeepTheirShape)
{
    run_lines("newrigid(mol,0)\n");
    EXPECT_EQ(atom_count, 0);
    EXPECT_EQ(molecule_command_count, 1);
    EXPECT_EQ(free_molecule_count, 1);
    EXPECT_EQ(molecule_count, 0);
    run_lines("newrigid(mol,2)\n");
    ASSERT_EQ(atom_count, 6);
    EXPECT_EQ(molecule_count, 2);
    EXPECT_EQ(molecule_names, (std::vector<std::string>{"Test molecule", "Test molecule"}));
    EXPECT_EQ(molecule_index[2], 1);
    EXPECT_EQ(molecule_index[3], 2);
    EXPECT_NEAR(bond_length(0, 1), 1.5, 1e-9);
    EXPECT_NEAR(bond_length(4, 5), 1.0, 1e-9);
    for (int i = 0; i < 6; ++i)
        for (double c : {atoms[i].x, atoms[i].y, atoms[i].z}) {
            EXPECT_GE(c, 0);
            EXPECT_LT(c, 1);
        }
}

TEST_F(MoleculeTest, BrokenMoleculesStopTheRun)
{
    EXPECT_EXIT(run_lines("placerigid(mol,4,0.5,0.5,0.5,0,0)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Number of central atom of the molecule is too large !"),
              std::string::npos);
    write_file("bad.pmo", "Bad\nC 0 0 0 0\nC 0 1 0 0\n1 3 1.0\n");
    EXPECT_EXIT(run_lines("placerigid(bad,1,0.5,0.5,0.5,0,0)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Illegal atom number in bond line"), std::string::npos);
    EXPECT_EXIT(run_lines("newrigid(none,1)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: File 'none' not found.\n"), std::string::npos);
}

// A row of three carbons 1.2 A apart, its middle atom placed on an inversion centre or off every
// symmetry element: an atom's occupancy is shared among its own images that touch (closer than the
// type's contact distance), directly or through a chain of touching images of the molecule's atoms
// of its type. The middle atom's image on itself is the same site and is not counted.
TEST_F(MoleculeTest, AtomsOnACentreShareTheirSites)
{
    write_file("row.pmo", "Row\nC 0 -1.2 0 0\nC 0 0 0 0\nC 0 1.2 0 0\n1 2 1.0\n2 3 1.0\n");
    write_space_group("p-1.sdt", "200 (P -1)", 'P', {"x, y, z", "-x, -y, -z"}, {"2i 1 x, y, z", "1a -1 0, 0, 0"});
    struct placement {
        const char* cell;
        const char* centre;
        double reach;
        double occupancies[3];
    };
    const placement placements[] = {
        {"10,10,10,90,90,90", "0,0,0", 1.5, {0.5, 1, 0.5}},
        {"10,10,10,90,90,90", "0.5,0.5,0", 1.5, {0.5, 1, 0.5}},
        // The monoclinic cell's planes lie closer than its axes are long.
        {"10,10,10,90,120,90", "0,0,0", 1.5, {0.5, 1, 0.5}},
        {"10,10,10,90,120,90", "0,0,0", 2.5, {0.5, 1, 0.5}},
        {"10,10,10,90,90,90", "0,0,0", 1.0, {1, 1, 1}},
        {"10,10,10,90,90,90", "0,0,0", 0, {1, 1, 1}},
        {"10,10,10,90,90,90", "0.3,0.2,0.35", 1.5, {1, 1, 1}},
        {"10,10,10,90,120,90", "0.3,0.2,0.35", 2.5, {1, 1, 1}},
        // An oblique cell with the row across its corner, where the touching images lie a cell or
        // more apart along every axis; a reach just above and just below the 1.2 A contact.
        {"9,10,11,70,80,100", "1,1,1", 1.2 + 1e-9, {0.5, 1, 0.5}},
        {"9,10,11,70,80,100", "1,1,1", 1.2 - 1e-9, {1, 1, 1}},
        {"9,10,11,70,80,100", "0.5,0,0.5", 2.5, {0.5, 1, 0.5}},
        {"9,10,11,70,80,100", "0.3,0.2,0.35", 2.5, {1, 1, 1}},
        // A coordinate this near a cell face is imaged on the face: no image lies at the place.
        {"10,10,10,90,90,90", "0,1e-9,0", 1.5, {0.5, 1, 0.5}},
    };
    for (const placement& p : placements) {
        reset_state();
        run_lines(std::string("set(cell,") + p.cell + ")\nspacegroup(p-1)\nplacerigid(row,2," + p.centre + ",0,0)\n");
        ASSERT_EQ(atom_count, 3);
        const int type = atoms[0].type_index;
        atom_types[type].pair_parameters[0][type] = p.reach;
        share_occupancies();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(atoms[i].occupancy, p.occupancies[i])
                << p.cell << " at " << p.centre << ", reach " << p.reach << ", atom " << i;
    }
}

/*
 * Checks the global model state: the growth of the atom arrays, the contents and copying of atom
 * records, the registration of atom types, the reset, and the counting of possible moves per atom.
 * Types are registered first, and atoms refer to them and to Wyckoff positions by index, with -1
 * for none. The move counts are stored in the atom record and follow fix_mask, the bonds and the
 * types of the other atoms only when count_atom_moves is called again.
 */
#include "engine_fixture.h"

#include "model.h"
#include "parameters.h"
#include "reporter.h"

#include <cstdlib>

using ModelTest = EngineTest;

TEST_F(ModelTest, FirstAllocationMakesRoomForFiftyAtoms)
{
    // These counts must be set before allocating, because the cell arrays hold every image of an
    // atom: 50 atoms * 4 operators * 2 centrings = 400, and 800 after the next step of 50.
    symmetry_operator_count = 4;
    centring_count = 2;
    alloc_atom_arrays();
    EXPECT_EQ(atom_capacity, 50);
    EXPECT_EQ(atoms.size(), 50u);
    EXPECT_EQ(fix_mask.size(), 50u);
    EXPECT_EQ(cell_atoms.size(), 400u);
    EXPECT_EQ(cell_atom_parent.size(), 400u);
    atoms[3].x = 0.25;
    alloc_atom_arrays();
    EXPECT_EQ(atom_capacity, 100);
    EXPECT_EQ(best_cell_atoms.size(), 800u);
    EXPECT_EQ(atoms[3].x, 0.25);  // existing atoms survive the growth
}

TEST_F(ModelTest, FreshRecordHoldsTheInitialValues)
{
    atom_record record;
    record.type_index = 4;
    // A slot far up the list is filled while the record's bond count is left alone, so the
    // initialisation has to clear every slot and not just those in use.
    record.bonds[69].partner = 3;
    record.bonds[69].bond_order = 2;
    init_atom_record(record);
    EXPECT_EQ(record.type_index, -1);
    EXPECT_EQ(record.wyckoff_index, -1);
    EXPECT_EQ(record.occupancy, 1.0);
    EXPECT_EQ(record.bond_count, 0);
    for (const bond_entry& bond : record.bonds) {
        EXPECT_EQ(bond.partner, -1);
        EXPECT_EQ(bond.bond_order, 1.0);
    }
}

// A copy takes every field and exactly the bond slots in use, a count out of range read as the
// nearest one in range; the slots after them keep what the destination held.
TEST_F(ModelTest, CopiedRecordTakesTheFieldsAndTheUsedBondSlots)
{
    // The last two counts are out of range: max_bonds + 5 copies all slots and -2 copies none, yet
    // the count itself arrives unchanged, as the byte comparison below includes it.
    for (const int count : {0, 1, 3, max_bonds - 1, max_bonds, max_bonds + 5, -2}) {
        SCOPED_TRACE(count);
        atom_record source;
        source.type_index = 2;
        source.bond_count = static_cast<short>(count);
        source.wyckoff_index = 5;
        source.cell_shift[2] = -1;
        source.occupancy = 0.5;
        source.x = 0.125, source.y = 0.25, source.z = 0.375;
        source.reference_z = 0.75;
        // Each slot gets its own values, and the destination's -7 and -1 differ from them, so a
        // slot copied too many, too few or to the wrong place shows up.
        for (int b = 0; b < max_bonds; ++b)
            source.bonds[b] = bond_entry{b + 100, {1, -1, static_cast<short>(b)}, 1.5 + b, 0.25 * b, 2.0};
        atom_record destination;
        for (bond_entry& bond : destination.bonds)
            bond = bond_entry{-7, {3, 3, 3}, -1, -1, -1};
        copy_atom_record(destination, source);
        EXPECT_EQ(std::memcmp(&destination, &source, offsetof(atom_record, bonds)), 0);
        const int used = std::clamp(count, 0, max_bonds);
        for (int b = 0; b < max_bonds; ++b) {
            const bond_entry& expected = b < used ? source.bonds[b] : bond_entry{-7, {3, 3, 3}, -1, -1, -1};
            const bond_entry& bond = destination.bonds[b];
            EXPECT_EQ(bond.partner, expected.partner) << b;
            EXPECT_EQ(bond.translation[2], expected.translation[2]) << b;
            EXPECT_EQ(bond.value_1, expected.value_1) << b;
            EXPECT_EQ(bond.value_2, expected.value_2) << b;
            EXPECT_EQ(bond.bond_order, expected.bond_order) << b;
        }
    }
}

// A difference of 1e-9 still matches and one of 1e-5 does not. The result is the index of the
// type, or -1 if element or charge has no match.
TEST_F(ModelTest, FindAtomTypeToleratesTinyChargeDifferences)
{
    register_atom_type(6, 2.0 + 1e-9, 1);
    register_atom_type(8, 2.00001, 1);
    EXPECT_EQ(find_atom_type(6, 2.0), 0);
    EXPECT_EQ(find_atom_type(8, 2.0), -1);
    EXPECT_EQ(find_atom_type(8, 2.00001), 1);
    EXPECT_EQ(find_atom_type(7, 2.0), -1);
}

TEST_F(ModelTest, AnEleventhAtomTypeStopsTheRun)
{
    // Indices are handed out in order from 0, so ten elements fill 0 to 9 and the eleventh has no
    // place left.
    for (int element = 1; element <= 10; ++element)
        EXPECT_EQ(register_atom_type(element, 0, 1), element - 1);
    EXPECT_EXIT(register_atom_type(11, 0, 1), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EQ(take_messages(), "\n!!! ERROR: Too many atom types ! (max. 10)\n\n\nKernel calculation stopped.\n");
}

TEST_F(ModelTest, ResetLeavesSpaceGroupP1)
{
    space_group_name = "P21/c";
    wyckoff_count = 5;
    atom_count = 3;
    reset_model();
    EXPECT_EQ(space_group_name, "P1");
    EXPECT_EQ(space_group_file, "p1");
    EXPECT_EQ(space_group_code, 100);
    EXPECT_EQ(symmetry_operator_count, 1);
    EXPECT_EQ(wyckoff_count, 1);
    EXPECT_EQ(wyckoff_positions[0].multiplicity, 1);
    EXPECT_EQ(wyckoff_positions[0].letter, 'a');
    EXPECT_EQ(wyckoff_positions[0].coordinates[1].t1, -2);  // y
    EXPECT_EQ(atom_count, 0);
}

// One carbon atom in P1 on position 1a.
class AtomMovesTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the atom is built on the model it leaves. The carbon
        // type then gets index 0, and Wyckoff index 0 is the single position of P1.
        ModelTest::SetUp();
        alloc_atom_arrays();
        register_atom_type(6, 0, 1);
        atom_count = 1;
        atoms[0].type_index = 0;
        atoms[0].wyckoff_index = 0;
    }
};

TEST_F(AtomMovesTest, FixedCoordinatesAreNotFree)
{
    struct {
        int mask;
        short free_coordinates;
        short move_count;
    } cases[] = {{0, 3, 4}, {2, 2, 2}, {6, 1, 1}, {15, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        fix_mask[0] = c.mask;
        count_atom_moves(0);
        EXPECT_EQ(atoms[0].free_coordinate_count, c.free_coordinates);
        EXPECT_EQ(atoms[0].move_count, c.move_count);
    }
}

TEST_F(AtomMovesTest, AtomsOfAnotherTypeCanExchangePlaces)
{
    register_atom_type(8, 0, 1);
    atom_count = 2;
    atoms[1].type_index = 1;
    atoms[1].wyckoff_index = 0;
    count_atom_moves(0);
    EXPECT_EQ(atoms[0].position_choice_count, 1);
    EXPECT_EQ(atoms[0].exchange_count, 1);
    // Three free coordinates, one position choice and one exchange with the oxygen atom add up to
    // five.
    EXPECT_EQ(atoms[0].move_count, 5);
}

TEST_F(AtomMovesTest, MoleculeWithTwoFixedAtomsKeepsItsFixedAtomsStill)
{
    atom_count = 2;
    // The copy is made before the bonds are entered; each atom then names the other as partner, so
    // the bond is recorded on both sides.
    atoms[1] = atoms[0];
    atoms[0].bond_count = 1;
    atoms[0].bonds[0].partner = 1;
    atoms[1].bond_count = 1;
    atoms[1].bonds[0].partner = 0;
    fix_mask[0] = 2;
    fix_mask[1] = 2;
    count_atom_moves(0);
    EXPECT_EQ(atoms[0].move_count, 0);
    // With one fixed atom left in the molecule, atom 0 counts its own coordinates again: three
    // less the one fixed by mask 2.
    fix_mask[1] = 0;
    count_atom_moves(0);
    EXPECT_EQ(atoms[0].free_coordinate_count, 2);
}

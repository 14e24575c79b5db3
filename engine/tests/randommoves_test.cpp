#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "diffraction.h"
#include "metric.h"
#include "model.h"
#include "moves.h"
#include "parameters.h"
#include "randommoves.h"
#include "reflections.h"
#include "scattering.h"
#include "run.h"
#include "snapshots.h"
#include "spacegroup.h"
#include "platform/core/tests/testdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine_test::set;

void copy_space_group(const char* name)
{
    std::filesystem::copy_file(TestData(name).string(), name);
}

// P 1 21/c 1 in a monoclinic cell with z formula units.
void load_p21c(const char* z)
{
    copy_space_group("p21c.sdt");
    set({"cell", "7", "8", "9", "90", "104", "90"});
    set({"z", z});
    load_space_group("p21c");
}

// A free atom of the type at the Cartesian position, as atom i of the molecule.
void put_atom(int i, const double cartesian[3], int type, int molecule)
{
    init_atom_record(atoms[i]);
    clear_bond_slots(i);
    double fractional[3];
    cart_to_frac(cartesian, fractional);
    atoms[i].type_index = static_cast<short>(type);
    atoms[i].wyckoff_index = 0;
    atoms[i].x = atoms[i].reference_x = fractional[0];
    atoms[i].y = atoms[i].reference_y = fractional[1];
    atoms[i].z = atoms[i].reference_z = fractional[2];
    fix_mask[i] = 0;
    molecule_index[i] = molecule;
}

// A chain of four carbon atoms bonded in turn, as one free molecule in P1.
void build_chain()
{
    set({"cell", "10", "11", "12", "90", "90", "90"});
    ensure_atom_room(5);
    const int type = register_atom_type(6, 0, 4);
    const double cartesian[4][3] = {{1, 1, 1}, {2.5, 1, 1}, {3.0, 2.4, 1}, {4.5, 2.4, 1.3}};
    for (int i = 0; i < 4; ++i)
        put_atom(i, cartesian[i], type, 1);
    atom_count = 4;
    const short none[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        add_bond(i, i + 1, none, 1.0);
        add_bond(i + 1, i, none, 1.0);
    }
    molecule_count = 1;
}

// The chain with every bond fixed: a rigid molecule, which only shifts and turns as a whole.
void build_rigid_chain()
{
    build_chain();
    for (int i = 0; i < atom_count; ++i)
        for (int b = 0; b < atoms[i].bond_count; ++b)
            atoms[i].bonds[b].bond_order = -1.0;
}

double bond_length(int i, int b)
{
    const atom_record& a = atoms[i];
    const atom_record& p = atoms[a.bonds[b].partner];
    const double q1[3] = {a.x, a.y, a.z}, q2[3] = {p.x, p.y, p.z};
    return cell_distance(q1, q2, a.bonds[b].translation);
}

double end_to_end()
{
    std::vector<std::array<double, 3>> path;
    clear_atom_marks();
    molecule_atom_count = 0;
    const int origin[3] = {0, 0, 0};
    collect_molecule_cartesian(0, origin, 0);
    for (int n = 0; n < molecule_atom_count; ++n)
        if (molecule_atoms[n] == 3)
            return std::hypot(molecule_vectors[n][0], molecule_vectors[n][1], molecule_vectors[n][2]);
    return -1;
}

}  // namespace

class RandomMovesTest : public EngineTest {};

// Atoms of four kinds on the special and general positions of P 1 21/c 1, some fixed.
void place_mixed_atoms()
{
    load_p21c("2");
    new_atoms(50, 0, 1, lookup_wyckoff_code("2a"), 0, 0, 0, 0);
    new_atoms(19, 0, 1, lookup_wyckoff_code("2d"), 0.5, 0, 0.5, 0);
    new_atoms(17, 0, 2, -1, 0, 0, 0, 0);
    new_atoms(8, 0, 4, -1, 0, 0, 0, 0);
    new_atoms(8, 0, 1, lookup_wyckoff_code("4e"), 0.1, 0.2, 0.3, 2);
    new_atoms(6, 0, 1, lookup_wyckoff_code("4e"), 0.3, 0.2, 0.1, 15);
}

using move_counts = std::vector<std::array<short, 4>>;

move_counts counts_in_records()
{
    move_counts counts;
    for (int i = 0; i < atom_count; ++i)
        counts.push_back({atoms[i].free_coordinate_count, atoms[i].position_choice_count, atoms[i].exchange_count,
                          atoms[i].move_count});
    return counts;
}

// The atoms whose records have moves, in order: those a count lists.
std::vector<int> movable_in_records()
{
    std::vector<int> movable;
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].move_count > 0)
            movable.push_back(i);
    return movable;
}

move_counts atom_by_atom_counts()
{
    for (int i = 0; i < atom_count; ++i)
        count_atom_moves(i);
    return counts_in_records();
}

TEST_F(RandomMovesTest, LinearMoveCountsAgreeWithTheAtomByAtomCount)
{
    place_mixed_atoms();
    ASSERT_GE(atom_count, 6);

    const move_counts one_by_one = atom_by_atom_counts();
    count_all_atom_moves();
    EXPECT_EQ(counts_in_records(), one_by_one);
    int exchanges = 0;
    for (int i = 0; i < atom_count; ++i)
        exchanges += atoms[i].exchange_count;
    EXPECT_GT(exchanges, 0);
}

// The counts of every step are only made again when what they are made from changed: each change
// here alters some count, and the counts that follow must be those of the new state.
TEST_F(RandomMovesTest, MoveCountsFollowEveryChangeOfWhatTheyAreMadeFrom)
{
    place_mixed_atoms();
    const struct {
        const char* change;
        void (*apply)();
    } cases[] = {
        {"an atom on another position", [] { atoms[0].wyckoff_index = static_cast<short>(lookup_wyckoff_code("4e")); }},
        {"a fixed coordinate", [] { fix_mask[atom_count - 2] |= fix_bits[1]; }},
        {"another atom type", [] { atoms[1].type_index = atoms[0].type_index; }},
        {"the composition", [] { atom_types[atoms[0].type_index].number_of_atoms = 1; }},
        {"the formula units", [] { formula_units = 1; }},
        {"a multiplicity", [] { wyckoff_positions[lookup_wyckoff_code("2d")].multiplicity = 8; }},
        {"a position's free coordinates", [] { wyckoff_positions[lookup_wyckoff_code("2c")].free_mask = 2; }},
        {"a coordinate of a position",
         [] {
             coordinate_row& x = wyckoff_positions[lookup_wyckoff_code("4e")].coordinates[0];
             x = {1, 0.25, 1, 0};
         }},
        {"two atoms bonded",
         [] {
             const short none[3] = {0, 0, 0};
             add_bond(2, 3, none, 1.0);
             add_bond(3, 2, none, 1.0);
             molecule_index[2] = molecule_index[3] = 1;
         }},
        {"a molecule split", [] { molecule_index[3] = 2; }},
        {"fewer atoms", [] { --atom_count; }},
        {"counts read from elsewhere", [] { atoms[0].move_count = 0; }},
        // Its molecule's bonds count too: from here on every count is made anew.
        {"a bonded atom fixed", [] { fix_mask[2] = fix_bits[0]; }},
        {"its bonded partner fixed too", [] { fix_mask[3] = fix_bits[0]; }},
    };
    for (const char* code : {"4e", "2d", "2c"})
        ASSERT_GE(lookup_wyckoff_code(code), 0) << code;
    count_all_atom_moves();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const move_counts stale = counts_in_records();
        const std::vector<int>& listed = count_all_atom_moves();
        EXPECT_EQ(listed, movable_in_records());
        const move_counts counted = counts_in_records();
        const move_counts expected = atom_by_atom_counts();
        EXPECT_EQ(counted, expected);
        EXPECT_NE(expected, stale);
        const std::vector<int>& listed_again = count_all_atom_moves();  // unchanged since
        EXPECT_EQ(listed_again, movable_in_records());
        EXPECT_EQ(counts_in_records(), expected);
    }
}

// The atoms a count lists, as a copy: the next count writes the same list.
std::vector<int> copy_of_list(const std::vector<int>& (*count)())
{
    return count();
}

// A step takes the counts without comparing while the atoms' version is the one they were counted
// at: after every way a move ends (kept, undone, the best configuration brought back, or changed
// after the best configuration was saved, as an exchange before a quench does) the counts a step
// takes must be those a full comparison finds. The moves here change positions and exchange atoms,
// which changes counts.
TEST_F(RandomMovesTest, TheCountsOfAStepFollowEveryMoveKeptOrUndone)
{
    place_mixed_atoms();
    current_atom_move_max = 1;
    enum ending { kept, refused, best_brought_back, moved_after_best_saved, endings };
    move_counts last = counts_in_records();
    int changes = 0;
    for (int step = 0; step < 800; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<int> listed = copy_of_list(count_moves_of_step);
        const move_counts taken = counts_in_records();
        ASSERT_EQ(listed, copy_of_list(count_all_atom_moves));
        ASSERT_EQ(taken, counts_in_records());
        changes += taken != last;
        last = taken;
        const auto end = static_cast<ending>(step % endings);
        if (end == best_brought_back)
            save_best_configuration();
        random_move();
        if (end == refused) {
            restore_previous_configuration();
        } else if (end == best_brought_back) {
            restore_best_configuration();
        } else if (end == moved_after_best_saved) {
            save_best_configuration();
            std::swap(atoms[0].wyckoff_index, atoms[atom_count - 1].wyckoff_index);
        }
    }
    EXPECT_GT(changes, 0);  // some moves did change the counts
}

// The atoms' version stays while only moves of one atom within its position changed the atoms, and
// comes back with the configuration a restore brings back; anything else gives a new one.
TEST_F(RandomMovesTest, TheAtomsVersionFollowsTheSnapshots)
{
    const short other_position = 1;
    const struct {
        const char* sequence;
        void (*apply)();
        bool same;
    } cases[] = {
        {"a move of one atom",
         [] {
             save_previous_configuration();
             atoms[0].x = 0.5;
             note_atom_moved_alone(0);
         },
         true},
        {"a move kept",
         [] {
             save_previous_configuration();
             atoms[0].wyckoff_index = other_position;
         },
         false},
        {"a move refused",
         [] {
             save_previous_configuration();
             atoms[0].wyckoff_index = other_position;
             restore_previous_configuration();
         },
         true},
        {"a move drawn again",
         [] {
             save_previous_configuration();
             atoms[0].wyckoff_index = other_position;
             restore_saved_atoms();
             atoms[1].wyckoff_index = other_position;
         },
         false},
        {"a move after the best configuration saved",
         [] {
             save_best_configuration();
             atoms[0].wyckoff_index = other_position;
         },
         false},
        {"the best configuration brought back",
         [] {
             save_best_configuration();
             save_previous_configuration();
             atoms[0].wyckoff_index = other_position;
             restore_best_configuration();
         },
         true},
        {"a change noted", [] { note_atoms_changed(); }, false},
        {"the snapshots forgotten", [] { reset_snapshots(); }, false},
    };
    load_p21c("2");
    new_atoms(17, 0, 2, -1, 0.1, 0.2, 0.3, 0);
    new_atoms(8, 0, 2, -1, 0.3, 0.2, 0.1, 0);
    ASSERT_GE(atom_count, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence);
        const std::uint64_t before = atoms_version();
        c.apply();
        EXPECT_EQ(atoms_version() == before, c.same);
        note_atoms_changed();  // whatever the sequence left
    }
}

TEST_F(RandomMovesTest, RigidMovesOfAMoleculeKeepItsBondsAndTurnItsTorsion)
{
    build_chain();
    std::vector<double> lengths;
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < atoms[i].bond_count; ++b)
            lengths.push_back(bond_length(i, b));
    const double start_span = end_to_end();
    current_mol_move_max = 3;
    current_mol_rot_max = 90;
    current_mol_part_rot_max = 270;
    bool span_changed = false, moved = false;
    for (int step = 0; step < 200; ++step) {
        const double x0 = atoms[0].x;
        EXPECT_EQ(random_move(), -1);
        EXPECT_EQ(snapshot_state, 1);
        std::size_t n = 0;
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b)
                ASSERT_NEAR(bond_length(i, b), lengths[n++], 1e-9) << "step " << step;
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(atoms[i].x, 0);
            EXPECT_LT(atoms[i].x, 1);
        }
        span_changed |= std::fabs(end_to_end() - start_span) > 1e-3;
        moved |= atoms[0].x != x0;
    }
    EXPECT_TRUE(span_changed);  // only a turn about a bond changes the distance of the ends
    EXPECT_TRUE(moved);
}

namespace {

using vector3 = std::array<double, 3>;

// The atoms' Cartesian places, the molecule of atom 0 taken whole across cell faces from atom 0's
// image in the cell.
std::vector<vector3> molecule_places()
{
    clear_atom_marks();
    molecule_atom_count = 0;
    const int origin[3] = {0, 0, 0};
    collect_molecule_cartesian(0, origin, 0);
    const double first[3] = {atoms[0].x, atoms[0].y, atoms[0].z};
    double at[3];
    frac_to_cart(first, at);
    std::vector<vector3> places(atom_count);
    for (int n = 0; n < molecule_atom_count; ++n)
        for (int a = 0; a < 3; ++a)
            places[molecule_atoms[n]][a] = at[a] + molecule_vectors[n][a];
    return places;
}

// The middle of the chain, its atoms' Cartesian mean.
vector3 chain_middle()
{
    vector3 middle = {0, 0, 0};
    for (const vector3& p : molecule_places())
        for (int a = 0; a < 3; ++a)
            middle[a] += p[a] / atom_count;
    return middle;
}

}  // namespace

// A turn of a free molecule keeps its middle where it was; only a shift moves it. The chain's bonds
// are made fixed, so that no turn about a bond (about an end bond, a turn of the whole) is drawn.
// The middle is taken modulo whole cells.
TEST_F(RandomMovesTest, AFreeMoleculeTurnsAboutItsMiddle)
{
    build_rigid_chain();
    current_mol_move_max = 3;
    current_mol_rot_max = 90;
    current_mol_part_rot_max = 270;
    const double cell[3] = {10, 11, 12};
    int turns = 0;
    for (int step = 0; step < 200; ++step) {
        const std::vector<atom_record> before(atoms.begin(), atoms.begin() + atom_count);
        const double span = end_to_end();
        const std::array<double, 3> middle = chain_middle();
        EXPECT_EQ(random_move(), -1);
        bool shifted = true;
        for (int i = 1; i < atom_count; ++i)
            shifted = shifted &&
                      std::fabs(std::remainder(atoms[i].x - before[i].x - (atoms[0].x - before[0].x), 1.0)) < 1e-12;
        if (shifted)
            continue;
        EXPECT_NEAR(end_to_end(), span, 1e-9);
        ++turns;
        const std::array<double, 3> now = chain_middle();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(std::remainder(now[a] - middle[a], cell[a]), 0, 1e-9) << "step " << step << " axis " << a;
    }
    EXPECT_GT(turns, 10);
}

// With a second free molecule beside the chain, whose atoms the choice of a move looks at, a move
// of a molecule moves atoms of one molecule alone, its bonds keep their lengths, and a shift moves
// every atom of the molecule by the same step (a turn about a bond that lies on the axis moves its
// atoms by rounding errors alone).
TEST_F(RandomMovesTest, AMoleculeMoveMovesTheChosenMoleculeAlone)
{
    build_chain();
    ensure_atom_room(6);
    const double cartesian[2][3] = {{6, 7, 8}, {7.4, 7, 8}};
    for (int i = 4; i < 6; ++i)
        put_atom(i, cartesian[i - 4], atoms[0].type_index, 2);
    atom_count = 6;
    const short none[3] = {0, 0, 0};
    add_bond(4, 5, none, 1.0);
    add_bond(5, 4, none, 1.0);
    molecule_count = 2;
    std::vector<double> lengths;
    for (int i = 0; i < atom_count; ++i)
        for (int b = 0; b < atoms[i].bond_count; ++b)
            lengths.push_back(bond_length(i, b));
    current_mol_move_max = 3;
    current_mol_rot_max = 90;
    current_mol_part_rot_max = 270;
    // The step of an atom's x along the cell, modulo whole cells.
    auto step_of = [](double from, double to) { return std::remainder(to - from, 1.0); };
    bool shifted[3] = {false, false, false};
    for (int step = 0; step < 200; ++step) {
        const std::vector<atom_record> before(atoms.begin(), atoms.begin() + atom_count);
        EXPECT_EQ(random_move(), -1);
        int molecule = 0, moved = 0;
        for (int i = 0; i < atom_count; ++i) {
            if (atoms[i].x == before[i].x && atoms[i].y == before[i].y && atoms[i].z == before[i].z)
                continue;
            if (molecule == 0)
                molecule = molecule_index[i];
            ASSERT_EQ(molecule_index[i], molecule) << "step " << step;
            ++moved;
        }
        std::size_t n = 0;
        for (int i = 0; i < atom_count; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b)
                ASSERT_NEAR(bond_length(i, b), lengths[n++], 1e-9) << "step " << step;
        if (molecule == 0 || moved != static_cast<int>(std::count(molecule_index.begin(),
                                                                  molecule_index.begin() + atom_count, molecule)))
            continue;
        const int first = molecule == 1 ? 0 : 4;
        bool same_step = std::fabs(step_of(before[first].x, atoms[first].x)) > 1e-6;
        for (int i = 0; i < atom_count; ++i)
            if (molecule_index[i] == molecule)
                same_step = same_step && std::fabs(step_of(before[i].x, atoms[i].x) -
                                                   step_of(before[first].x, atoms[first].x)) < 1e-12;
        shifted[molecule] = shifted[molecule] || same_step;
    }
    EXPECT_TRUE(shifted[1]);
    EXPECT_TRUE(shifted[2]);
}

namespace {

// Each atom's Cartesian vector from atom 0, the molecule taken whole across cell faces.
std::vector<vector3> molecule_shape()
{
    clear_atom_marks();
    molecule_atom_count = 0;
    const int origin[3] = {0, 0, 0};
    collect_molecule_cartesian(0, origin, 0);
    std::vector<vector3> shape(atom_count);
    for (int n = 0; n < molecule_atom_count; ++n)
        shape[molecule_atoms[n]] = molecule_vectors[n];
    return shape;
}

std::vector<vector3> from_middle(std::vector<vector3> shape)
{
    vector3 middle = {0, 0, 0};
    for (const vector3& v : shape)
        for (int a = 0; a < 3; ++a)
            middle[a] += v[a] / static_cast<double>(shape.size());
    for (vector3& v : shape)
        for (int a = 0; a < 3; ++a)
            v[a] -= middle[a];
    return shape;
}

double det3(const double m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The turn that takes the vectors u (from the middle) to w, from three of them that span space.
void turn_between(const std::vector<vector3>& u, const std::vector<vector3>& w, double r[3][3])
{
    double um[3][3], inverse[3][3];
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            um[a][k] = u[k][a];
    const double d = det3(um);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inverse[i][j] = (um[i1][j1] * um[i2][j2] - um[i1][j2] * um[i2][j1]) / d;
        }
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            r[a][b] = 0;
            for (int k = 0; k < 3; ++k)
                r[a][b] += w[k][a] * inverse[k][b];
        }
}

}  // namespace

// The turns of a free, rigid molecule: each is a proper turn about its middle, by at most half the
// limit either way, about an axis drawn over every direction (not only x, y or z: the mean square
// of each component of a uniform axis is a third).
TEST_F(RandomMovesTest, AMoleculeTurnsAboutAxesOfEveryDirection)
{
    build_rigid_chain();
    current_mol_move_max = 3;
    current_mol_rot_max = 60;
    double squares[3] = {0, 0, 0};
    int turns = 0, slanted = 0;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<vector3> before = from_middle(molecule_shape());
        random_move();
        const std::vector<vector3> after = from_middle(molecule_shape());
        double r[3][3];
        turn_between(before, after, r);
        const double trace = r[0][0] + r[1][1] + r[2][2];
        if (trace > 3 - 1e-9)
            continue;  // a shift
        for (int n = 0; n < atom_count; ++n)  // the same turn takes every atom
            for (int a = 0; a < 3; ++a)
                ASSERT_NEAR(r[a][0] * before[n][0] + r[a][1] * before[n][1] + r[a][2] * before[n][2], after[n][a],
                            1e-9);
        ASSERT_NEAR(det3(r), 1, 1e-9);
        const double angle = std::acos(std::clamp((trace - 1) / 2, -1.0, 1.0)) * radians_to_degrees;
        ASSERT_LE(angle, 30 + 1e-9);
        if (angle < 1)
            continue;  // too small to read the axis well
        const double s = 2 * std::sin(angle * degrees_to_radians);
        const double axis[3] = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s};
        ASSERT_NEAR(std::hypot(axis[0], axis[1], axis[2]), 1, 1e-6);
        for (int a = 0; a < 3; ++a)
            squares[a] += axis[a] * axis[a];
        slanted += std::fabs(axis[0]) < 0.9 && std::fabs(axis[1]) < 0.9 && std::fabs(axis[2]) < 0.9;
        ++turns;
    }
    ASSERT_GT(turns, 300);
    for (double square : squares)
        EXPECT_NEAR(square / turns, 1.0 / 3, 0.06);
    EXPECT_GT(slanted, turns / 2);
}

TEST_F(RandomMovesTest, TurnAboutABondLeavesThePartnersSide)
{
    build_chain();
    clear_atom_marks();
    EXPECT_EQ(mark_bond_side(1, 1, 2, 2), 2);  // atoms 0 and 1; the partner's side stays
    EXPECT_EQ(atom_marks[0], 2);
    EXPECT_EQ(atom_marks[1], 2);
    EXPECT_EQ(atom_marks[2], 0);
    EXPECT_EQ(atom_marks[3], 0);
    clear_atom_marks();
    EXPECT_EQ(bond_in_ring(1, 1, 2, 1), 0);  // bond 1 of atom 1 leads to atom 2
    const short none[3] = {0, 0, 0};
    add_bond(0, 3, none, 1.0);
    add_bond(3, 0, none, 1.0);
    clear_atom_marks();
    EXPECT_EQ(bond_in_ring(1, 1, 2, 1), 1);  // closed into a ring
}

// Points turned by a proper turn and shifted are brought back exactly; points whose shape changed
// are only turned and shifted, onto their best place: their mean on the target's, and no small
// turn about it brings them closer (the sum of the cross products of both from their means is 0).
TEST_F(RandomMovesTest, SuperposingFindsTheTurnAndShiftThatFitBest)
{
    const std::vector<vector3> target = {
        {0, 0, 0}, {1.5, 0.2, -0.3}, {2.1, 1.6, 0.4}, {3.4, 1.2, 1.9}, {-0.8, 1.1, 2.2}};
    const double axis[3] = {0.48, -0.6, 0.64};
    const turn_matrix turn = turn_about(axis, 130);
    std::vector<vector3> points = target;
    for (vector3& p : points) {
        turn_by(turn, p.data(), p.data());
        p[0] += 4, p[1] -= 2, p[2] += 7;
    }
    superpose_onto(points.data(), target.data(), static_cast<int>(points.size()));
    for (std::size_t n = 0; n < points.size(); ++n)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(points[n][a], target[n][a], 1e-9);

    std::vector<vector3> changed = target;
    changed[3] = {3.0, 2.2, 1.0};
    changed[4] = {-1.4, 0.2, 2.9};
    for (vector3& p : changed)
        turn_by(turn, p.data(), p.data());
    std::vector<vector3> fitted = changed;
    superpose_onto(fitted.data(), target.data(), static_cast<int>(fitted.size()));
    const std::vector<vector3> u = from_middle(fitted), w = from_middle(target), c = from_middle(changed);
    double torque[3] = {0, 0, 0}, middle[3] = {0, 0, 0};
    for (std::size_t n = 0; n < u.size(); ++n) {
        torque[0] += u[n][1] * w[n][2] - u[n][2] * w[n][1];
        torque[1] += u[n][2] * w[n][0] - u[n][0] * w[n][2];
        torque[2] += u[n][0] * w[n][1] - u[n][1] * w[n][0];
        for (int a = 0; a < 3; ++a)
            middle[a] += (fitted[n][a] - target[n][a]) / static_cast<double>(u.size());
        for (std::size_t m = 0; m < n; ++m)  // turned and shifted only
            EXPECT_NEAR(std::hypot(u[n][0] - u[m][0], u[n][1] - u[m][1], u[n][2] - u[m][2]),
                        std::hypot(c[n][0] - c[m][0], c[n][1] - c[m][1], c[n][2] - c[m][2]), 1e-9);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(torque[a], 0, 1e-9);
        EXPECT_NEAR(middle[a], 0, 1e-9);
    }
    double r[3][3];
    turn_between(c, u, r);
    EXPECT_NEAR(det3(r), 1, 1e-9);  // a turn, not a mirror
}

namespace {

// A zigzag chain of six carbon atoms with a seventh on the third, every bond free to turn, as one
// free molecule in P1: the torsions about bonds 1-2, 2-3 and 3-4 change its shape.
void build_branched_chain()
{
    set({"cell", "10", "11", "12", "90", "90", "90"});
    ensure_atom_room(8);
    const int type = register_atom_type(6, 0, 7);
    const double cartesian[7][3] = {{1, 1, 1},       {2.5, 1, 1},     {3.0, 2.4, 1},  {4.5, 2.4, 1.3},
                                    {5.0, 3.8, 1.5}, {6.5, 3.9, 1.2}, {2.4, 3.3, 1.9}};
    for (int i = 0; i < 7; ++i)
        put_atom(i, cartesian[i], type, 1);
    atom_count = 7;
    const short none[3] = {0, 0, 0};
    const int bonds[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {2, 6}};
    for (const auto& bond : bonds) {
        add_bond(bond[0], bond[1], none, 1.0);
        add_bond(bond[1], bond[0], none, 1.0);
    }
    molecule_count = 1;
}

double torsion(const std::vector<vector3>& p, int i, int j, int k, int l)
{
    auto minus = [](const vector3& a, const vector3& b) { return vector3{a[0] - b[0], a[1] - b[1], a[2] - b[2]}; };
    auto cross = [](const vector3& a, const vector3& b) {
        return vector3{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    auto dot = [](const vector3& a, const vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    const vector3 b1 = minus(p[j], p[i]), b2 = minus(p[k], p[j]), b3 = minus(p[l], p[k]);
    const vector3 n1 = cross(b1, b2), n2 = cross(b2, b3);
    const double length = std::sqrt(dot(b2, b2));
    return std::atan2(dot(cross(n1, n2), b2) / length, dot(n1, n2)) * radians_to_degrees;
}

}  // namespace

// A change of a molecule's shape keeps its bond lengths and angles and fits the changed molecule
// back onto its atoms' places (its middle kept, no turn of the whole left that would bring it
// closer), and is one of three: one torsion turned within half the limit, two turned by opposite
// angles, or every torsion turned within half the limit over the root of the number of bonds.
TEST_F(RandomMovesTest, ChangesOfAMoleculesShapeKeepItsBondsAndItsPlace)
{
    build_branched_chain();
    current_mol_move_max = 0.5;
    current_mol_rot_max = 20;
    current_mol_part_rot_max = 60;
    const double cell[3] = {10, 11, 12};
    const int torsions[3][4] = {{0, 1, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}};
    auto angles = [](const std::vector<vector3>& p) {
        std::vector<double> out;
        for (int i = 0; i < atom_count; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b)
                for (int c = 0; c < b; ++c) {
                    const vector3& o = p[i];
                    const vector3& u = p[atoms[i].bonds[b].partner];
                    const vector3& v = p[atoms[i].bonds[c].partner];
                    const double d1[3] = {u[0] - o[0], u[1] - o[1], u[2] - o[2]};
                    const double d2[3] = {v[0] - o[0], v[1] - o[1], v[2] - o[2]};
                    out.push_back(std::acos((d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) /
                                            std::hypot(d1[0], d1[1], d1[2]) / std::hypot(d2[0], d2[1], d2[2])));
                }
        return out;
    };
    constexpr int steps = 1500;
    int ones = 0, cranks = 0, alls = 0;
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::vector<vector3> before = molecule_places();
        random_move();
        std::vector<vector3> after = molecule_places();
        // The same image of the molecule: atom 0 may have crossed a cell face.
        for (int a = 0; a < 3; ++a) {
            const double d = after[0][a] - before[0][a], wrapped = std::remainder(d, cell[a]) - d;
            for (vector3& p : after)
                p[a] += wrapped;
        }
        double changes[3];
        int changed = 0;
        for (int t = 0; t < 3; ++t) {
            const int* q = torsions[t];
            changes[t] =
                std::remainder(torsion(after, q[0], q[1], q[2], q[3]) - torsion(before, q[0], q[1], q[2], q[3]), 360.0);
            changed += std::fabs(changes[t]) > 1e-6;
        }
        if (changed == 0)
            continue;  // a shift or a turn of the whole, or a turn about an end bond
        const std::vector<double> angles_before = angles(before), angles_after = angles(after);
        for (std::size_t n = 0; n < angles_before.size(); ++n)
            ASSERT_NEAR(angles_after[n], angles_before[n], 1e-9);
        for (int i = 0; i < atom_count; ++i)
            for (int b = 0; b < atoms[i].bond_count; ++b) {
                const vector3& p = after[i];
                const vector3& q = after[atoms[i].bonds[b].partner];
                const vector3& p0 = before[i];
                const vector3& q0 = before[atoms[i].bonds[b].partner];
                ASSERT_NEAR(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]),
                            std::hypot(p0[0] - q0[0], p0[1] - q0[1], p0[2] - q0[2]), 1e-9);
            }
        const std::vector<vector3> u = from_middle(after), w = from_middle(before);
        double torque[3] = {0, 0, 0};
        for (int n = 0; n < atom_count; ++n) {
            torque[0] += u[n][1] * w[n][2] - u[n][2] * w[n][1];
            torque[1] += u[n][2] * w[n][0] - u[n][0] * w[n][2];
            torque[2] += u[n][0] * w[n][1] - u[n][1] * w[n][0];
        }
        for (int a = 0; a < 3; ++a) {
            ASSERT_NEAR(torque[a], 0, 1e-9);
            double shift = 0;
            for (int n = 0; n < atom_count; ++n)
                shift += (after[n][a] - before[n][a]) / atom_count;
            ASSERT_NEAR(shift, 0, 1e-9);
        }
        if (changed == 1) {
            for (double change : changes)
                ASSERT_LE(std::fabs(change), 30 + 1e-9);
            ++ones;
        } else if (changed == 2) {
            double pair[2];
            int k = 0;
            for (double change : changes)
                if (std::fabs(change) > 1e-6)
                    pair[k++] = change;
            ASSERT_NEAR(pair[0], -pair[1], 1e-9);
            ASSERT_LE(std::fabs(pair[0]), 30 + 1e-9);
            ++cranks;
        } else {
            for (double change : changes)
                ASSERT_LE(std::fabs(change), 30 / std::sqrt(6.0) + 1e-9);
            ++alls;
        }
    }
    // Every atom may change the shape: 66 % of the moves (four times the weight of a shift and of a
    // turn, 16 % each, the rounding's 2 % to the shift). Of the six bonds, three lie at an end and
    // turn nothing, so a change alters a torsion half the time when it turns one bond, in 1 - 3/6 *
    // 2/5 = 80 % when it turns two, and always when it turns all.
    EXPECT_NEAR(static_cast<double>(ones + cranks + alls) / steps, 0.66 * (0.5 + 0.8 + 1) / 3, 0.04);
    EXPECT_GT(ones, 20);
    EXPECT_GT(cranks, 20);
    EXPECT_GT(alls, 20);
}

TEST_F(RandomMovesTest, ARefusedShiftRestoresAtomsStructureFactorsAndTemperatureFactor)
{
    load_p21c("2");
    new_atoms(17, 0, 2, -1, 0, 0, 0, 0);
    new_atoms(8, 0, 2, -1, 0, 0, 0, 0);
    theta_max = 25;
    build_reflection_list(1);
    first_reflection = 0;
    last_reflection = static_cast<int>(reflections.size()) - 1;
    expand_cell();
    calc_structure_factors(-1, 1);
    std::copy_n(cell_atoms.begin(), cell_atom_count, cell_atoms_saved.begin());

    current_atom_move_max = 1.5;
    int shifted = 0;
    for (int step = 0; step < 40; ++step) {
        const int count = atom_count;
        const std::vector<atom_record> before(atoms.begin(), atoms.begin() + count);
        const std::vector<double> a = a_parts, b = b_parts;
        tempfact = 1.7 + step;
        const int moved = random_move();
        calc_structure_factors(incremental_update ? moved : -1, 1);
        tempfact = 0.3;
        restore_previous_configuration();
        ASSERT_EQ(atom_count, count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(atoms[i].x, before[i].x);
            EXPECT_EQ(atoms[i].y, before[i].y);
            EXPECT_EQ(atoms[i].z, before[i].z);
            EXPECT_EQ(atoms[i].wyckoff_index, before[i].wyckoff_index);
        }
        EXPECT_EQ(a_parts, a);
        EXPECT_EQ(b_parts, b);
        EXPECT_EQ(tempfact, 1.7 + step);
        EXPECT_EQ(snapshot_state, 0);
        shifted += moved >= 0;
    }
    EXPECT_GT(shifted, 0);
}

// A refused move's restore leaves the atoms as saved, and a kept move of one atom leaves them as
// saved but for that atom: the save of the next move copies only what differs unless something
// noted a change since. Each change here, after either move, must reach the configuration that
// the next save keeps, which the restore after a further move brings back.
TEST_F(RandomMovesTest, ASaveAfterARestoreOrAMoveOfOneAtomKeepsWhatChangedTheAtomsSince)
{
    const struct {
        const char* change;
        void (*prepare)();  // before the first save
        void (*apply)();  // after the restore
        double (*kept)();
    } cases[] = {
        {"the moves counted anew", [] {},
         [] {
             fix_mask[1] = fix_bits[0];
             count_all_atom_moves();
         },
         [] { return static_cast<double>(atoms[1].move_count); }},
        {"an atom's moves counted", [] {},
         [] {
             fix_mask[1] = 1;  // its position
             count_atom_moves(1);
         },
         [] { return static_cast<double>(atoms[1].move_count); }},
        {"the sites shared", [] { molecule_index[1] = 1, atoms[1].occupancy = 0.5; }, [] { share_occupancies(); },
         [] { return atoms[1].occupancy; }},
        {"a move after the best configuration saved", [] {},
         [] {
             save_best_configuration();
             atoms[1].x = 0.75;
         },
         [] { return atoms[1].x; }},
        {"the best configuration brought back",
         [] {
             atoms[1].x = 0.125;
             save_best_configuration();
             atoms[1].x = 0.25;
         },
         [] { restore_best_configuration(); }, [] { return atoms[1].x; }},
    };
    load_p21c("2");
    for (const bool refused : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (refused ? " after a refused move" : " after a kept move"));
            reset_snapshots();
            atom_count = 0;
            new_atoms(17, 0, 2, -1, 0.1, 0.2, 0.3, 0);
            new_atoms(8, 0, 2, -1, 0.3, 0.2, 0.1, 0);
            ASSERT_GE(atom_count, 2);
            count_all_atom_moves();
            c.prepare();
            const double before = c.kept();
            save_previous_configuration();
            atoms[0].x = 0.5;
            note_atom_moved_alone(0);
            if (refused)
                restore_previous_configuration();
            c.apply();
            const double changed = c.kept();
            EXPECT_NE(changed, before);
            save_previous_configuration();
            atoms[1] = atoms[0];  // a move that changes every field
            restore_previous_configuration();
            EXPECT_EQ(c.kept(), changed);
        }
}

// A kept move of one atom reaches the next save, and a refused one is undone, however the moves
// of one atom follow each other.
TEST_F(RandomMovesTest, MovesOfOneAtomAreSavedAndUndone)
{
    load_p21c("2");
    new_atoms(17, 0, 2, -1, 0.1, 0.2, 0.3, 0);
    new_atoms(8, 0, 2, -1, 0.3, 0.2, 0.1, 0);
    ASSERT_GE(atom_count, 2);
    const std::vector<atom_record> start(atoms.begin(), atoms.begin() + atom_count);
    const struct {
        int atom;
        double x;
        bool kept;
    } moves[] = {{0, 0.75, true},  {0, 0.25, false},  {1, 0.625, false}, {1, 0.375, true},
                 {0, 0.125, true}, {1, 0.875, false}, {0, 0.5, false}};
    std::vector<double> expected = {start[0].x, start[1].x};
    for (const auto& m : moves) {
        save_previous_configuration();
        atoms[m.atom].x = m.x;
        note_atom_moved_alone(m.atom);
        if (m.kept)
            expected[m.atom] = m.x;
        else
            restore_previous_configuration();
        EXPECT_EQ(atoms[0].x, expected[0]);
        EXPECT_EQ(atoms[1].x, expected[1]);
    }
}

// The restore after a move of one atom copies that atom's record alone, unless the occupancies of
// the sites that molecules share were set since.
TEST_F(RandomMovesTest, ARefusedMoveOfOneAtomBringsBackTheSharedOccupancies)
{
    load_p21c("2");
    new_atoms(17, 0, 2, -1, 0.1, 0.2, 0.3, 0);
    new_atoms(8, 0, 2, -1, 0.3, 0.2, 0.1, 0);
    ASSERT_GE(atom_count, 2);
    molecule_index[1] = 1;
    atoms[1].occupancy = 0.5;
    const atom_record moved = atoms[0];
    save_previous_configuration();
    atoms[0].x = moved.x == 0.75 ? 0.25 : 0.75;
    note_atom_moved_alone(0);
    share_occupancies();
    EXPECT_EQ(atoms[1].occupancy, 1);
    restore_previous_configuration();
    EXPECT_EQ(atoms[0].x, moved.x);
    EXPECT_EQ(atoms[1].occupancy, 0.5);
}

// The saved parts hold the selected reflections' parts and zeros elsewhere, whatever they held
// before (a restart point read, a wider selection), as a restart point writes them all.
TEST_F(RandomMovesTest, SavedPartsKeepTheSelectedRangeAndZerosElsewhere)
{
    reflections.assign(6, reflection_record{});
    a_parts = {10, 11, 12, 13, 14, 15};
    b_parts = {20, 21, 22, 23, 24, 25};
    saved_a_part.assign(6, 7.0);
    saved_b_part.assign(6, 7.0);
    const struct {
        int first, last;
        std::vector<double> a;
    } cases[] = {
        {1, 3, {0, 11, 12, 13, 0, 0}}, {2, 2, {0, 0, 12, 0, 0, 0}}, {0, 9, {10, 11, 12, 13, 14, 15}},
        {0, 2, {10, 11, 12, 0, 0, 0}}, {4, 3, {0, 0, 0, 0, 0, 0}},  {-1, 1, {10, 11, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        first_reflection = c.first;
        last_reflection = c.last;
        save_previous_configuration();
        EXPECT_EQ(saved_a_part, c.a);
        std::vector<double> b = c.a;
        for (double& v : b)
            v = v == 0 ? 0 : v + 10;
        EXPECT_EQ(saved_b_part, b);
    }
}

// A fresh start of a run moves every free atom to a random place of its own position: the atoms
// bonded into a molecule, the coordinates the user fixed and those the position fixes stay.
TEST_F(RandomMovesTest, FreeAtomsPlacedAtRandomKeepTheirPositionsAndWhatIsFixed)
{
    place_mixed_atoms();
    EXPECT_TRUE(free_atoms_only());
    const int bonded[2] = {3, 4};
    ASSERT_GT(atom_count, 6);
    const short none[3] = {0, 0, 0};
    add_bond(bonded[0], bonded[1], none, 1.0);
    add_bond(bonded[1], bonded[0], none, 1.0);
    EXPECT_FALSE(free_atoms_only());
    const std::vector<atom_record> before(atoms.begin(), atoms.begin() + atom_count);
    const int count = atom_count;
    place_free_atoms_at_random();
    ASSERT_EQ(atom_count, count);
    int moved = 0;
    for (int i = 0; i < atom_count; ++i) {
        SCOPED_TRACE("atom " + std::to_string(i));
        EXPECT_EQ(atoms[i].wyckoff_index, before[i].wyckoff_index);
        const int position_free = wyckoff_positions[atoms[i].wyckoff_index].free_mask;
        const double now[3] = {atoms[i].x, atoms[i].y, atoms[i].z};
        const double then[3] = {before[i].x, before[i].y, before[i].z};
        for (int c = 0; c < 3; ++c) {
            if (atoms[i].bond_count == 0 && (position_free & fix_bits[c]) && !(fix_mask[i] & fix_bits[c])) {
                EXPECT_NE(now[c], then[c]) << "coordinate " << c;
                ++moved;
            } else {
                EXPECT_EQ(now[c], then[c]) << "coordinate " << c;
            }
        }
    }
    EXPECT_EQ(moved, 5);  // the chlorine's three and the oxygen's two that are not fixed
}

TEST_F(RandomMovesTest, NoWeightLeavesEverythingAndReturnsMinusOne)
{
    write_space_group("point.sdt", "1 (P 1)", 'P', {"x, y, z"}, {"1a      1 0, 0, 0"});
    set({"cell", "5", "5", "5", "90", "90", "90"});
    load_space_group("point");
    ensure_atom_room(1);
    register_atom_type(8, 0, 1);
    init_atom_record(atoms[0]);
    atoms[0].type_index = 0;
    atoms[0].x = 0.25;
    fix_mask[0] = 0;
    atom_count = 1;
    const int draws = random_call_count;
    EXPECT_EQ(random_move(), -1);
    EXPECT_EQ(random_call_count, draws + 1);  // the atom only
    EXPECT_EQ(atoms[0].x, 0.25);
    EXPECT_EQ(atoms[0].wyckoff_index, -1);
}

TEST_F(RandomMovesTest, AnnealingWithNothingToMoveStopsTheRun)
{
    write_file("pot.pdt", "<repulsion>\no 0.00 o 0.00 2.50\n");
    EXPECT_EXIT(run_job("set(cell,5,5,5,90,90,90)\nplaceatom(O,0,1a,0.1,0.2,0.3,15)\nset(cfweight,0)\noptimize\n"),
                ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("No optimization possible.\nNothing may be moved."), std::string::npos);
}

// Tin chloride in P 1 21/c 1 (z 2): tin on a twofold position, chlorine on the fourfold general one.
// An exchange that put the tin on the chlorine's position would double the tin; it is drawn again.
TEST_F(RandomMovesTest, MovesNeverPutMoreAtomsOfATypeIntoTheCellThanTheFormula)
{
    load_p21c("2");
    new_atoms(50, 0, 1, -1, 0, 0, 0, 0);
    new_atoms(17, 0, 2, -1, 0.21, 0.16, 0.12, 0);
    const int tin = atoms[0].type_index, chlorine = atoms[atom_count - 1].type_index;
    ASSERT_EQ(atoms_placed(tin), 2);
    ASSERT_EQ(atoms_placed(chlorine), 4);
    current_atom_move_max = 1;
    int tin_moves = 0;
    for (int step = 0; step < 400; ++step) {
        const short before = atoms[0].wyckoff_index;
        random_move();
        ASSERT_LE(atoms_placed(tin), 2) << "step " << step;
        ASSERT_LE(atoms_placed(chlorine), 4) << "step " << step;
        tin_moves += atoms[0].type_index == tin && atoms[0].wyckoff_index != before;
    }
    EXPECT_GT(tin_moves, 0);  // the tin did change its position
}

// Two oxygen atoms on twofold positions, one of them fixed: the free one moved onto the fourfold
// position would make six, as placing cannot take the fixed one away; such a draw is drawn again.
TEST_F(RandomMovesTest, APlacementThatCannotBeBalancedIsDrawnAgain)
{
    load_p21c("1");
    new_atoms(8, 0, 1, lookup_wyckoff_code("2a"), 0, 0, 0, 15);
    new_atoms(8, 0, 1, lookup_wyckoff_code("2b"), 0.5, 0, 0, 0);
    ASSERT_EQ(atom_count, 2);
    ASSERT_EQ(atoms_placed(0), 4);
    int moves = 0;
    for (int step = 0; step < 200; ++step) {
        const short before = atoms[1].wyckoff_index;
        random_move();
        ASSERT_EQ(atom_count, 2);
        ASSERT_EQ(atoms_placed(0), 4) << "step " << step;
        moves += atoms[1].wyckoff_index != before;
    }
    EXPECT_GT(moves, 0);
}

// Ten oxygen atoms per cell: three fixed on the twofold centres 2a, 2c and 2d and one free on the
// general position. Moving the free one onto the last centre, 2b, would leave eight, as no twofold
// position is left to place the missing two on; such a draw is drawn again, so the cell keeps the
// composition the user set.
TEST_F(RandomMovesTest, APlacementThatCannotBeFilledUpIsDrawnAgain)
{
    load_p21c("1");
    for (const char* centre : {"2a", "2c", "2d"})
        new_atoms(8, 0, 1, lookup_wyckoff_code(centre), 0, 0, 0, 15);
    new_atoms(8, 0, 1, lookup_wyckoff_code("4e"), 0.21, 0.16, 0.12, 0);
    atom_types[0].number_of_atoms = 10;
    ASSERT_EQ(atom_count, 4);
    ASSERT_EQ(atoms_placed(0), 10);
    current_atom_move_max = 1;
    int shifts = 0;
    for (int step = 0; step < 400; ++step) {
        const double before = atoms[3].x;
        random_move();
        ASSERT_EQ(atom_count, 4) << "step " << step;
        ASSERT_EQ(atoms_placed(0), 10) << "step " << step;
        shifts += atoms[3].x != before;
    }
    EXPECT_GT(shifts, 0);
}

#include "engine_fixture.h"

#include "cellatoms.h"
#include "model.h"
#include "parameters.h"
#include "spacegroup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

// One atom moved to a position, and given another type where one is named.
struct atom_move {
    const char* what;
    int atom;
    double x, y, z;
    short type = -1;
};

namespace {

// An atom of type 0 on the general position, or on the position given.
int add_atom(double x, double y, double z, short wyckoff = 0)
{
    ensure_atom_room(atom_count + 1);
    int i = atom_count++;
    init_atom_record(atoms[i]);
    atoms[i].type_index = 0;
    atoms[i].wyckoff_index = wyckoff;
    atoms[i].x = atoms[i].reference_x = x;
    atoms[i].y = atoms[i].reference_y = y;
    atoms[i].z = atoms[i].reference_z = z;
    return i;
}

void bond(int a, int b, short t0, short t1, short t2)
{
    bond_entry& forward = atoms[a].bonds[atoms[a].bond_count++];
    forward = bond_entry{b, {t0, t1, t2}, 0, 0, 1};
    bond_entry& back = atoms[b].bonds[atoms[b].bond_count++];
    back = bond_entry{a, {short(-t0), short(-t1), short(-t2)}, 0, 0, 1};
}

// Expects the cell as it stands to be the one a whole expansion makes (which it leaves).
void expect_cell_of_a_whole_expansion()
{
    const std::vector<atom_record> updated(cell_atoms.begin(), cell_atoms.begin() + cell_atom_count);
    const std::vector<int> codes(cell_atom_code.begin(), cell_atom_code.begin() + cell_atom_count);
    const std::vector<int> parents(cell_atom_parent.begin(), cell_atom_parent.begin() + cell_atom_count);
    const std::vector<int> counts(image_count.begin(), image_count.begin() + atom_count);
    expand_cell();
    ASSERT_EQ(static_cast<int>(updated.size()), cell_atom_count);
    EXPECT_EQ(codes, std::vector<int>(cell_atom_code.begin(), cell_atom_code.begin() + cell_atom_count));
    EXPECT_EQ(parents, std::vector<int>(cell_atom_parent.begin(), cell_atom_parent.begin() + cell_atom_count));
    EXPECT_EQ(counts, std::vector<int>(image_count.begin(), image_count.begin() + atom_count));
    for (int i = 0; i < cell_atom_count; ++i) {
        const atom_record& image = cell_atoms[i];
        EXPECT_EQ(std::memcmp(&updated[i], &image, offsetof(atom_record, bonds)), 0) << "cell atom " << i;
        for (int n = 0; n < image.bond_count; ++n) {
            EXPECT_EQ(updated[i].bonds[n].partner, image.bonds[n].partner);
            EXPECT_EQ(updated[i].bonds[n].value_1, image.bonds[n].value_1);
            for (int a = 0; a < 3; ++a)
                EXPECT_EQ(updated[i].bonds[n].translation[a], image.bonds[n].translation[a]);
        }
    }
}

// Moves the atom to the position, and the reference with it, into the cell.
void place_atom(int atom, const double position[3])
{
    atoms[atom].x = atoms[atom].reference_x = position[0];
    atoms[atom].y = atoms[atom].reference_y = position[1];
    atoms[atom].z = atoms[atom].reference_z = position[2];
    wrap_atom_into_cell(atom);
}

// Makes the moves one by one, each followed by an update whose cell must be a whole expansion's.
void expect_updates_as_whole_expansions(const std::vector<atom_move>& moves)
{
    for (const atom_move& move : moves) {
        SCOPED_TRACE(move.what);
        const double position[3] = {move.x, move.y, move.z};
        place_atom(move.atom, position);
        if (move.type >= 0)
            atoms[move.atom].type_index = move.type;
        update_cell();
        expect_cell_of_a_whole_expansion();
    }
}

}  // namespace

// A group in which an atom on the general position has eight images, and moves of the second of two
// such atoms (atom 1), each followed by an update.
struct group_of_eight {
    const char* name;
    const char* symbol;
    char centring;
    std::vector<std::string> operators;
    const char* position;
    std::vector<atom_move> moves;
};

void PrintTo(const group_of_eight& group, std::ostream* out)
{
    *out << group.name;
}

class CellAtomsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        set_parameter({"", "cell", "5", "6", "7", "80", "85", "95"});
        register_atom_type(6, 0, 1);
        write_space_group("p-1.sdt", "200 (P -1)", 'P', {"x, y, z", "-x, -y, -z"}, {"2i 1 x, y, z", "1a -1 0, 0, 0"});
    }
};

TEST_F(CellAtomsTest, InversionImageOfAFreeAtom)
{
    load_space_group("p-1");
    int i = add_atom(0.9, 0.8, 0.7);
    int centre = add_atom(0, 0, 0, 1);
    expand_cell();
    ASSERT_EQ(image_count[i], 2);
    EXPECT_EQ(image_count[centre], 1);  // its inverted image coincides and is dropped
    EXPECT_EQ(cell_atom_count, 3);
    const atom_record& inverted = cell_atoms[image_table[i][1]];
    EXPECT_NEAR(inverted.x, 0.1, 1e-12);
    EXPECT_NEAR(inverted.y, 0.2, 1e-12);
    EXPECT_NEAR(inverted.z, 0.3, 1e-12);
    EXPECT_EQ(inverted.cell_shift[0], -1);
    EXPECT_EQ(cell_atom_parent[image_table[i][1]], i);
    EXPECT_EQ(cell_atom_code[image_table[i][1]], 666021);
    EXPECT_EQ(cell_atom_code[image_table[i][0]], 555011);
}

// Every expansion starts from an empty grid: the inverted image of the first expansion, at an index
// the second leaves unused (the atom on the centre has one image), is no image of the third to drop
// the atom's inverted image on.
TEST_F(CellAtomsTest, ExpansionsLookOnlyAtTheirOwnImages)
{
    load_space_group("p-1");
    const int i = add_atom(0.1, 0.2, 0.3);
    struct expansion {
        double x, y, z;
        int images;
    };
    const expansion expansions[] = {{0.1, 0.2, 0.3, 2}, {0, 0, 0, 1}, {0.1, 0.2, 0.3, 2}};
    for (const expansion& e : expansions) {
        SCOPED_TRACE(testing::Message() << "atom at " << e.x << " " << e.y << " " << e.z);
        atoms[i].x = atoms[i].reference_x = e.x;
        atoms[i].y = atoms[i].reference_y = e.y;
        atoms[i].z = atoms[i].reference_z = e.z;
        expand_cell();
        EXPECT_EQ(image_count[i], e.images);
        EXPECT_EQ(cell_atom_count, e.images);
    }
}

// An image coordinate is brought into [0, 1) with the whole cells taken off as floor gives them, and
// one within 1e-8 of 0 becomes +0 with none taken off.
TEST_F(CellAtomsTest, ImageCoordinatesAreBroughtIntoTheCell)
{
    const double coordinates[] = {0.3, -0.3, 2.5, -2.5, 1.0, -1.0, 1e-9, -1e-9, 0x1p-60, 1 - 0x1p-53, -999.25};
    load_space_group("p-1");
    for (double x : coordinates) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        atom_count = 0;
        int i = add_atom(x, 0.25, -0.5);
        expand_cell();
        ASSERT_GE(image_count[i], 1);
        for (int n = 0; n < image_count[i]; ++n) {
            const int index = image_table[i][n];
            const double sign = cell_atom_code[index] % 100 / 10 == 1 ? 1 : -1;
            for (int a = 0; a < 3; ++a) {
                const double v = sign * (a == 0 ? x : a == 1 ? 0.25 : -0.5);
                const double whole = std::fabs(v) < 1e-8 ? 0 : std::floor(v);
                const double expected = std::fabs(v) < 1e-8 ? 0 : v - whole;
                const double at[3] = {cell_atoms[index].x, cell_atoms[index].y, cell_atoms[index].z};
                EXPECT_EQ(std::memcmp(&at[a], &expected, sizeof expected), 0) << "axis " << a << ": " << at[a];
                EXPECT_EQ(cell_atoms[index].cell_shift[a], static_cast<short>(whole)) << "axis " << a;
            }
        }
    }
}

TEST_F(CellAtomsTest, FaceCentredCubicGivesAllImages)
{
    set_parameter({"", "cell", "10", "10", "10", "90", "90", "90"});
    alloc_atom_arrays();  // made for one image per atom, before the group raises the multiplicity
    ASSERT_EQ(cell_atoms.size(), 50u);
    write_space_group("fm3m.sdt", "22501 (F m -3 m)", 'F', cubic_operators(), {"192l 1 x, y, z", "4a m-3m 0, 0, 0"});
    load_space_group("fm3m");
    EXPECT_EQ(cell_atoms.size(), 50u * 192);
    int general = add_atom(0.11, 0.23, 0.37);
    int special = add_atom(0, 0, 0, 1);
    expand_cell();
    EXPECT_EQ(image_count[general], 192);
    EXPECT_EQ(image_count[special], 4);
    EXPECT_EQ(cell_atom_count, 196);
}

TEST_F(CellAtomsTest, SharedSitesOfDifferentAtomsDependOnTheSwitch)
{
    load_space_group("p-1");
    add_atom(0.25, 0.25, 0.25);
    add_atom(0.75, 0.75, 0.75);  // lies on the first atom's inverted image
    set_parameter({"", "allow_molecules_on_special_pos", "0"});
    expand_cell();
    EXPECT_EQ(cell_atom_count, 2);
    set_parameter({"", "allow_molecules_on_special_pos", "1"});
    expand_cell();
    EXPECT_EQ(cell_atom_count, 4);
}

TEST_F(CellAtomsTest, MoleculeImagesKeepTheirBondsWhole)
{
    load_space_group("p-1");
    int a = add_atom(0.95, 0.5, 0.5);
    int b = add_atom(0.05, 0.5, 0.5);
    bond(a, b, 1, 0, 0);
    atoms[a].bonds[0].value_2 = 0.25;
    atoms[a].bonds[0].bond_order = 1.5;
    expand_cell();
    ASSERT_EQ(cell_atom_count, 4);
    const atom_record& image_a = cell_atoms[image_table[a][1]];
    ASSERT_EQ(image_a.bond_count, 1);
    EXPECT_EQ(image_a.bonds[0].partner, image_table[b][1]);
    EXPECT_EQ(image_a.bonds[0].translation[0], -1);
    EXPECT_EQ(image_a.bonds[0].translation[1], 0);
    EXPECT_NEAR(image_a.bonds[0].value_1, 0.5, 1e-12);  // 0.1 of a = 5 Å
    EXPECT_EQ(image_a.bonds[0].value_2, 0.25);
    EXPECT_EQ(image_a.bonds[0].bond_order, 1.5);
    const atom_record& original_a = cell_atoms[image_table[a][0]];
    EXPECT_EQ(original_a.bonds[0].translation[0], 1);
    EXPECT_EQ(original_a.bonds[0].partner, image_table[b][0]);
    // A bond's other values changed on their own reach the images at the next update.
    atoms[a].bonds[0].value_2 = 0.75;
    atoms[a].bonds[0].bond_order = 2;
    update_cell();
    for (int n = 0; n < image_count[a]; ++n) {
        EXPECT_EQ(cell_atoms[image_table[a][n]].bonds[0].value_2, 0.75);
        EXPECT_EQ(cell_atoms[image_table[a][n]].bonds[0].bond_order, 2);
    }
}

// After each change update_cell must leave the very cell a whole expansion makes, whether it
// images the changed atoms alone or falls back to the whole cell.
TEST_F(CellAtomsTest, UpdateGivesTheCellOfAWholeExpansion)
{
    struct change {
        int atom;
        double x, y, z;
        short type;
    };
    const change changes[] = {
        {0, 0.31, 0.42, 0.13, 0},  // a free atom to another general position
        {2, 0.61, 0.12, 0.93, 1},  // another one, changing its type
        {0, 0.5, 0.5, 0.5, 0},  // onto a centre: its inverted image is dropped
        {0, 0.21, 0.62, 0.83, 0},  // off it again
        {2, 0.9, 0.8, 0.7, 0},  // onto atom 1's inverted image
        {2, 0.1, 0.2, 0.3, 0},  // off it: every image is kept again
        {3, 0.45, 0.35, 0.25, 0},  // an atom of a molecule: its partner's bonds measured again
        {4, 1.02, 0.45, 0.3, 0},  // its partner across the side: wrapped, the bonds' translations change
        {3, 0.98, 0.45, 0.3, 0},  // and the atom after it
        {4, 0.9, 0.8, 0.7, 0},  // onto an inverted image of atom 2
        {4, 0.5, 0.5, 0.6, 0},  // off it: every image is kept again
        {1, 1e-10, 0.75, 0.55, 0},  // a free atom so near a side that its images lie on it
        {1, 0.95, 0.75, 0.55, 0},  // then a free atom again
    };
    register_atom_type(8, 0, 1);
    load_space_group("p-1");
    add_atom(0.9, 0.8, 0.7);
    add_atom(0.1, 0.2, 0.3);
    add_atom(0.3, 0.3, 0.6);
    int a = add_atom(0.4, 0.5, 0.6);
    int b = add_atom(0.5, 0.5, 0.6);
    bond(a, b, 0, 0, 0);
    expand_cell();
    for (const change& c : changes) {
        SCOPED_TRACE(testing::Message() << "atom " << c.atom << " to " << c.x << ", " << c.y << ", " << c.z);
        atoms[c.atom].x = atoms[c.atom].reference_x = c.x;
        atoms[c.atom].y = atoms[c.atom].reference_y = c.y;
        atoms[c.atom].z = atoms[c.atom].reference_z = c.z;
        atoms[c.atom].type_index = c.type;
        wrap_atom_into_cell(c.atom);
        update_cell();
        expect_cell_of_a_whole_expansion();
    }
}

// An atom taken back to where it stood takes the places its images had there; the cell is still the
// one a whole expansion makes, for a free atom and for an atom of a molecule whose images cross the
// cell's sides.
TEST_F(CellAtomsTest, UpdateAfterAMoveTakenBack)
{
    register_atom_type(8, 0, 1);
    load_space_group("p-1");
    add_atom(0.9, 0.8, 0.7);
    add_atom(0.1, 0.2, 0.3);
    int a = add_atom(0.4, 0.5, 0.6);
    int b = add_atom(0.5, 0.5, 0.6);
    bond(a, b, 0, 0, 0);
    const double away[3] = {0.98, 0.45, 0.3};
    for (int atom : {0, a, b}) {
        SCOPED_TRACE(testing::Message() << "atom " << atom);
        expand_cell();
        const atom_record start = atoms[atom];
        for (int pass = 0; pass < 2; ++pass) {
            place_atom(atom, away);
            update_cell();
            copy_atom_record(atoms[atom], start);
            update_cell();
        }
        expect_cell_of_a_whole_expansion();
    }
}

// An atom's images back at places where they were found apart from each other are not looked at
// again; places made anew are, also in the buffer of places that were found apart before.
TEST_F(CellAtomsTest, UpdateLooksAgainAtAnAtomsImagesInNewPlaces)
{
    load_space_group("p-1");
    add_atom(0.9, 0.8, 0.7);
    int atom = add_atom(0.1, 0.2, 0.3);
    expand_cell();
    const double there[3] = {0.31, 0.42, 0.13}, back[3] = {0.1, 0.2, 0.3}, centre[3] = {0.5, 0.5, 0.5};
    for (const double* position : {there, back, there, back, centre}) {
        place_atom(atom, position);
        update_cell();
    }
    expect_cell_of_a_whole_expansion();
}

// A move writes again only the points of the atom's images where its other fields are as imaged (an
// inverted image takes a cell off where the atom leaves y = 0); a field that changed, alone or with a
// point, reaches every image.
TEST_F(CellAtomsTest, UpdateWritesTheFieldsThatChanged)
{
    struct change {
        const char* what;
        double y, occupancy;
        short moves;
    };
    const change changes[] = {
        {"a point alone", 0.2, 1, 0},
        {"the occupancy alone", 0, 0.5, 0},
        {"a point and a count of moves", 0.2, 1, 3},
    };
    load_space_group("p-1");
    add_atom(0.9, 0.8, 0.7);
    int atom = add_atom(0.1, 0, 0.3);
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        atoms[atom].occupancy = 1;
        atoms[atom].move_count = 0;
        const double start[3] = {0.1, 0, 0.3};
        place_atom(atom, start);
        expand_cell();
        const double position[3] = {0.1, c.y, 0.3};
        place_atom(atom, position);
        atoms[atom].occupancy = c.occupancy;
        atoms[atom].move_count = c.moves;
        update_cell();
        expect_cell_of_a_whole_expansion();
    }
}

// A move may change one of an atom's two points alone: a turned molecule keeps its references, a
// changed reference keeps the position. Each point's images are placed again, taken from before, or
// kept, on its own; the cell is the one a whole expansion makes after every step, also when one point
// goes back to where it stood before while the other moves on.
TEST_F(CellAtomsTest, UpdateKeepsOrTakesBackEachPointOnItsOwn)
{
    struct step {
        const char* what;
        std::vector<double> position, reference;  // empty: as it stands
    };
    const step steps[] = {
        {"position alone", {0.47, 0.53, 0.61}, {}},
        {"position back to before, reference on", {0.4, 0.5, 0.6}, {0.38, 0.52, 0.57}},
        {"reference across the side", {}, {1.02, 0.5, 0.6}},
        {"reference back to before, position on", {0.99, 0.31, 0.6}, {0.38, 0.52, 0.57}},
        {"position across the side", {1.01, 0.31, 0.6}, {}},
        {"both back to before", {0.99, 0.31, 0.6}, {0.38, 0.52, 0.57}},
    };
    load_space_group("p-1");
    add_atom(0.9, 0.8, 0.7);
    int a = add_atom(0.4, 0.5, 0.6);
    int b = add_atom(0.5, 0.5, 0.6);
    bond(a, b, 0, 0, 0);
    const std::vector<atom_record> start(atoms.begin(), atoms.begin() + atom_count);
    // The check expands the whole cell, which forgets the places from before: each step is checked
    // after the steps up to it, made from the start.
    for (const step& last : steps) {
        SCOPED_TRACE(last.what);
        std::copy(start.begin(), start.end(), atoms.begin());
        expand_cell();
        for (const step* s = steps; s <= &last; ++s) {
            atom_record& atom = atoms[a];
            if (!s->position.empty())
                atom.x = s->position[0], atom.y = s->position[1], atom.z = s->position[2];
            if (!s->reference.empty())
                atom.reference_x = s->reference[0], atom.reference_y = s->reference[1],
                atom.reference_z = s->reference[2];
            wrap_atom_into_cell(a);
            update_cell();
        }
        expect_cell_of_a_whole_expansion();
    }
}

// An image that moves within its grid cell keeps its entry there: the duplicate test still finds an
// image on it at its new position, across a side of the grid cell too, and none at the old one.
TEST_F(CellAtomsTest, UpdateFindsImagesThatMovedWithinTheirGridCell)
{
    // The grid cells are 1/64 of the cell wide: 0.2 and 0.2031249 share one, 0.2031251 lies in the
    // next. Atoms on each other's images: the later one's image is dropped.
    const std::vector<atom_move> changes = {
        {"a small move", 0, 0.20001, 0.30001, 0.40001},
        {"the other onto its inverted image", 1, 0.79999, 0.69999, 0.59999},
        {"off it, its inverted image across the side of the first's grid cell", 1, 0.7968749, 0.7, 0.6},
        {"the first to that side, onto the other's inverted image", 0, 0.2031249, 0.3, 0.4},
        {"off it again", 0, 0.2, 0.3, 0.4},
        {"the other onto where the first stood before", 1, 0.79999, 0.69999, 0.59999},
    };
    set_parameter({"", "allow_molecules_on_special_pos", "0"});
    load_space_group("p-1");
    add_atom(0.2, 0.3, 0.4);
    add_atom(0.1, 0.9, 0.5);
    expand_cell();
    expect_updates_as_whole_expansions(changes);
}

// Without molecules on special positions, images of a type that only molecule atoms have are never
// dropped, and the update does not look for their duplicates; it does once a free atom has their
// type, and for the free atom's own images when it takes that type.
TEST_F(CellAtomsTest, UpdateLooksForDuplicatesOfTheTypesOfFreeAtoms)
{
    const std::vector<atom_move> changes = {
        {"a molecule atom", 1, 0.45, 0.35, 0.25},
        {"the other onto its inverted image: both kept", 2, 0.55, 0.65, 0.75},
        {"the free atom takes the molecule's type, its inverted image onto the first", 0, 0.55, 0.65, 0.75, 1},
        {"the free atom off it", 0, 0.2, 0.3, 0.4},
        {"a molecule atom onto the free atom's inverted image", 1, 0.8, 0.7, 0.6},
        {"off it again", 1, 0.45, 0.35, 0.25},
    };
    set_parameter({"", "allow_molecules_on_special_pos", "0"});
    register_atom_type(8, 0, 1);
    load_space_group("p-1");
    add_atom(0.2, 0.3, 0.4);
    int a = add_atom(0.4, 0.5, 0.6);
    int b = add_atom(0.5, 0.5, 0.6);
    atoms[a].type_index = atoms[b].type_index = 1;
    bond(a, b, 0, 0, 0);
    expand_cell();
    expect_updates_as_whole_expansions(changes);
}

// A bond and its way back are repaired together when their atoms move: the way back takes the
// opposite of the last translation that keeps the length, which is its own first one. An atom bonded
// to its own image one cell on keeps the length under two translations; a bond across the side of
// the cell needs a translation in some images and none in others.
TEST_F(CellAtomsTest, UpdateRepairsABondAndItsWayBackTogether)
{
    const std::vector<atom_move> changes = {
        {"the atom bonded to its own image", 0, 0.7, 0.2, 0.1}, {"the same across the side", 0, 1.02, 0.2, 0.1},
        {"one of a bonded pair", 1, 0.97, 0.45, 0.3},           {"the other one across the side", 2, 1.03, 0.45, 0.3},
        {"the first one back inside", 1, 0.4, 0.45, 0.3},
    };
    load_space_group("p-1");
    int lone = add_atom(0.3, 0.4, 0.5);
    bond(lone, lone, 1, 0, 0);
    int a = add_atom(0.95, 0.45, 0.3);
    int b = add_atom(0.05, 0.45, 0.3);
    bond(a, b, 1, 0, 0);
    expand_cell();
    expect_updates_as_whole_expansions(changes);
}

// A bond that keeps its length under more than one translation takes the first, each axis from -1
// to 1, the first axis slowest: both bonds of an atom to its own image one cell on, in the whole
// expansion and in the update that repairs the two together.
TEST_F(CellAtomsTest, ABondTakesTheFirstTranslationThatKeepsItsLength)
{
    load_space_group("p-1");
    int lone = add_atom(0.3, 0.4, 0.5);
    bond(lone, lone, 1, 0, 0);
    const auto expect_first_translations = [lone] {
        ASSERT_EQ(image_count[lone], 2);
        for (int n = 0; n < image_count[lone]; ++n) {
            const atom_record& image = cell_atoms[image_table[lone][n]];
            ASSERT_EQ(image.bond_count, 2);
            for (int b = 0; b < 2; ++b) {
                const short* t = image.bonds[b].translation;
                EXPECT_EQ(std::vector<short>(t, t + 3), (std::vector<short>{-1, 0, 0}))
                    << "image " << n << " bond " << b;
            }
        }
    };
    expand_cell();
    expect_first_translations();
    const double position[3] = {0.6, 0.1, 0.2};
    place_atom(lone, position);
    update_cell();
    expect_first_translations();
}

// Another cell between two updates: the bonds are measured in the new one.
TEST_F(CellAtomsTest, UpdateAfterTheCellChanged)
{
    load_space_group("p-1");
    int a = add_atom(0.95, 0.45, 0.3);
    int b = add_atom(0.05, 0.45, 0.3);
    bond(a, b, 1, 0, 0);
    expand_cell();
    set_parameter({"", "cell", "6", "5", "7", "90", "100", "90"});
    expect_updates_as_whole_expansions({{"a bonded atom across the side", b, 1.04, 0.45, 0.3}});
}

// Another group between two updates, noted as the loaders note it: every image is made with the
// new operators.
TEST_F(CellAtomsTest, UpdateAfterTheGroupChanged)
{
    load_space_group("p-1");
    add_atom(0.9, 0.8, 0.7);
    int atom = add_atom(0.1, 0.2, 0.3);
    expand_cell();
    symmetry_operators[1][0] = coordinate_row{-1, -1, 1, 0.5};  // 1/2 - x
    note_group_changes();
    expect_updates_as_whole_expansions({{"a free atom", atom, 0.3, 0.4, 0.5}});
}

TEST_F(CellAtomsTest, WrappingMovesTheBondTranslations)
{
    int a = add_atom(1.0, 0.5, 0.5);
    int b = add_atom(0.2, 0.5, 0.5);
    bond(a, b, 1, 0, 0);
    atoms[a].reference_x = -0.25;
    wrap_atom_into_cell(a);
    EXPECT_EQ(atoms[a].x, 0.0);
    EXPECT_EQ(atoms[a].reference_x, 0.75);
    EXPECT_EQ(atoms[a].reference_translation[0], -1);
    EXPECT_EQ(atoms[a].bonds[0].translation[0], 0);
    EXPECT_EQ(atoms[b].bonds[0].translation[0], 0);
    atoms[b].x = -0.8;
    wrap_atom_into_cell(b);
    EXPECT_NEAR(atoms[b].x, 0.2, 1e-15);
    EXPECT_EQ(atoms[b].bonds[0].translation[0], 1);
    EXPECT_EQ(atoms[a].bonds[0].translation[0], -1);
    int lone = add_atom(-1.0, 0.5, 0.5);
    wrap_atom_into_cell(lone);
    EXPECT_EQ(atoms[lone].x, 0.0);
    // A reference point alone outside the cell is brought in too.
    atoms[lone].reference_z = 1.5;
    wrap_atom_into_cell(lone);
    EXPECT_EQ(atoms[lone].reference_z, 0.5);
    EXPECT_EQ(atoms[lone].reference_translation[2], 1);
    const int t[3] = {1, 0, 0};
    expand_cell();
    EXPECT_EQ(is_bonded_image(image_table[b][0], image_table[a][0], t, 1), 1);
    EXPECT_EQ(is_bonded_image(image_table[a][0], image_table[b][0], t, -1), 1);
    EXPECT_EQ(is_bonded_image(image_table[a][0], image_table[b][0], t, 1), 0);
}

class CellAtomsGroupTest : public CellAtomsTest, public ::testing::WithParamInterface<group_of_eight> {};

TEST_P(CellAtomsGroupTest, UpdatesGiveTheCellsOfWholeExpansions)
{
    const group_of_eight& group = GetParam();
    write_space_group("group.sdt", group.symbol, group.centring, group.operators, {group.position});
    load_space_group("group");
    ASSERT_EQ(centring_count, group.centring == 'P' ? 1 : 2);
    add_atom(0.19, 0.23, 0.67);
    ASSERT_EQ(add_atom(0.07, 0.31, 0.18), 1);
    expand_cell();
    ASSERT_EQ(cell_atom_count, 16);
    expect_updates_as_whole_expansions(group.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CellAtomsGroupTest,
    ::testing::Values(
        // In P n m a most pairs of an atom's eight images lie half a cell apart along some axis wherever
        // the atom is, and are not compared; the others meet on the mirror planes and the centres, where
        // the update must still find them.
        group_of_eight{"P n m a",
                       "6200 (P n m a)",
                       'P',
                       {"x, y, z", "0.5-x, -y, 0.5+z", "-x, 0.5+y, -z", "0.5+x, 0.5-y, 0.5-z", "-x, -y, -z",
                        "0.5+x, y, 0.5-z", "x, 0.5-y, z", "0.5-x, 0.5+y, 0.5+z"},
                       "8d 1 x, y, z",
                       {{"to another general position", 1, 0.41, 0.13, 0.62},
                        {"onto a mirror plane", 1, 0.41, 0.25, 0.62},
                        {"off it", 1, 0.41, 0.27, 0.62},
                        {"onto a centre", 1, 0.5, 0.5, 0.5},
                        {"onto an image of the other atom", 1, 0.81, 0.73, 0.33},
                        {"to the first general position", 1, 0.07, 0.31, 0.18}}},
        // In a centred group an atom's images come from every operator under every centring vector, in
        // the order of the whole expansion, and the update must place each image under its own pair of
        // them: the centring vector half a cell along two axes, added last, takes a cell off where the
        // images cross a side, and an image of the other atom is met under a centring vector alone.
        group_of_eight{"C 1 2/m 1",
                       "1200 (C 1 2/m 1)",
                       'C',
                       {"x, y, z", "-x, y, -z", "-x, -y, -z", "x, -y, z"},
                       "8j 1 x, y, z",
                       {{"to another general position", 1, 0.41, 0.13, 0.62},
                        {"near the sides", 1, 0.97, 0.61, 0.02},
                        {"across them", 1, 0.03, 0.38, 0.98},
                        {"back to where it stood", 1, 0.97, 0.61, 0.02},
                        {"onto an image of the other atom", 1, 0.69, 0.73, 0.67},
                        {"to the first general position", 1, 0.07, 0.31, 0.18}}}));

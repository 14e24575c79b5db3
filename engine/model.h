#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

constexpr int max_bonds = 70;
constexpr int max_atom_types = 10;
constexpr int max_symmetry_operators = 48;
constexpr int max_centring_vectors = 4;
constexpr int max_wyckoff_positions = 30;
constexpr int max_images = 192;
// Arrays grow by this many atoms, so that adding atoms one by one rarely reallocates.
constexpr int atom_growth_step = 50;

struct bond_entry {
    int partner = -1;
    short translation[3] = {0, 0, 0};
    double value_1 = 0;
    double value_2 = 0;
    double bond_order = 1.0;  // 1.0 marks a single bond
};

// Records are copied whole by the snapshots, so they hold no owned memory.
struct atom_record {
    short type_index = -1;
    short bond_count = 0;
    short wyckoff_index = -1;
    short move_count = 0;
    short free_coordinate_count = 0;
    short position_choice_count = 0;
    short exchange_count = 0;
    short cell_shift[3] = {0, 0, 0};
    short reference_translation[3] = {0, 0, 0};
    // The bytes up to the occupancy, named so that they are always set: the cell update compares
    // the fields before the coordinates as one block of bytes.
    short unused[3] = {0, 0, 0};
    double occupancy = 1.0;
    double x = 0, y = 0, z = 0;
    double reference_x = 0, reference_y = 0, reference_z = 0;
    bond_entry bonds[max_bonds];
};
static_assert(offsetof(atom_record, occupancy) == 16 * sizeof(short), "no padding before the occupancy");

struct atom_type_record {
    short element = 0;  // 0 = the dummy scatterer
    double charge = 0;
    short number_of_atoms = 0;
    double self_term = 0;
    double pair_parameters[8][max_atom_types] = {};
};

// One coordinate as s1 * t1 + s2 * t2; a negative term selects x (-1), y (-2) or z (-3).
struct coordinate_row {
    double s1 = 1, t1 = 0, s2 = 1, t2 = 0;
};

struct wyckoff_position {
    short multiplicity = 0;
    short free_mask = 0;  // 2 x, 4 y, 8 z free
    char letter = ' ';
    std::string site_symmetry;
    coordinate_row coordinates[3];
};

// Atoms of the asymmetric unit and their per-atom arrays; all grow together.
extern std::vector<atom_record> atoms;
extern std::vector<atom_record> saved_atoms;
extern std::vector<atom_record> best_atoms;
extern std::vector<atom_record> cell_atoms;
extern std::vector<atom_record> cell_atoms_saved;
extern std::vector<atom_record> best_cell_atoms;
extern std::vector<int> fix_mask;  // 1 p, 2 x, 4 y, 8 z fixed
extern std::vector<int> molecule_index;
extern std::vector<int> atom_marks;
extern std::vector<int> changed_atoms;
extern std::vector<int> image_count;
extern std::vector<std::array<int, max_images>> image_table;
extern std::vector<int> class_done;
extern std::vector<int> cell_atom_parent;
extern std::vector<int> cell_atom_code;
extern std::vector<int> changed_cell_atoms;
// Molecule work lists: the atoms a bond walk collected and their Cartesian vectors.
extern std::vector<int> molecule_atoms;
extern std::vector<std::array<double, 3>> molecule_vectors;
extern int molecule_atom_count;
extern int atom_capacity;
extern int atom_count;
extern int cell_atom_count;
extern const int fix_bits[3];  // fix_mask bits of x, y, z

extern atom_type_record atom_types[max_atom_types];
extern int atom_type_count;

extern std::vector<std::string> molecule_names;
extern int molecule_count;
extern int molecule_command_count;
extern int free_molecule_count;

extern double cell_parameters[6];  // a, b, c, alpha, beta, gamma
extern double cell_matrix[3][3];

extern std::string space_group_name;
extern std::string space_group_file;
extern int space_group_code;
extern char lattice_letter;
extern short crystal_system_code;
extern coordinate_row symmetry_operators[max_symmetry_operators][3];
extern int symmetry_operator_count;
extern double centring_vectors[max_centring_vectors][3];
extern int centring_count;
// Whatever rewrites the symmetry operators or the centring vectors (a space group loaded, a reset, a
// restart read) notes it: what was derived from the group holds while the count stays.
void note_group_changes();
std::uint64_t group_changes();
extern wyckoff_position wyckoff_positions[max_wyckoff_positions];
extern int wyckoff_count;

extern short bonds_present;
extern short potentials_loaded;
extern short coulomb_on;
extern short repulsion_only;
extern short incremental_update;  // the next cost may be updated from the changed atoms alone

// Releases every per-atom array; once at start.
void init_model_arrays();
// Empties the model and restores the default space group P1.
void reset_model();
// Grows the per-atom arrays by one step of atom_growth_step atoms.
void alloc_atom_arrays();
// Grows the per-atom arrays, in steps of atom_growth_step atoms, until they hold at least this many
// atoms.
void ensure_atom_room(int atoms_needed);
// Grows the cell-image arrays to the capacity times the current multiplicity, which a space group
// loaded after the atom arrays may have raised.
void fit_cell_arrays();
void init_atom_record(atom_record& record);
// Copies the fields and the used bond slots; the destination's slots beyond the bond count are
// left as they were, and nothing reads them. A record is mostly bond slots, and the cell and the
// snapshots copy records one by one at every step: the used slots only, inline.
inline void copy_atom_record(atom_record& destination, const atom_record& source)
{
    std::memcpy(static_cast<void*>(&destination), &source, offsetof(atom_record, bonds));
    std::copy_n(source.bonds, std::clamp<int>(source.bond_count, 0, max_bonds), destination.bonds);
}
void count_atom_moves(int atom);
// count_atom_moves for every atom at once, in time linear in the atoms and their bonds; returns
// the atoms with moves (a move count above 0) in order, valid until the next count.
const std::vector<int>& count_all_atom_moves();
// count_all_atom_moves for a move of a run, where nothing changes the composition or the group's
// positions and everything else that changes the atoms goes through the snapshots or notes it: the
// counts stand, uncompared, while the atoms' version (snapshots.h) is one they were made or found
// to hold at.
const std::vector<int>& count_moves_of_step();
int register_atom_type(int element, double charge, int number_of_atoms);
int find_atom_type(int element, double charge);

void clear_atom_marks();
// Marks the atom and everything bonded to it; returns how many of them are fixed.
int mark_molecule(int atom, int value);

// Visits start and every atom bonded to it directly or through others, each once: visit(atom) is
// called for an atom not yet visited(atom) and must make visited true. An explicit stack rather
// than recursion, so that a long chain cannot overflow the call stack; it keeps its memory from
// walk to walk on its thread, as every step walks a molecule more than once (visit must not start
// another walk).
template <typename Visited, typename Visit>
void visit_bonded_atoms(int start, Visited visited, Visit visit)
{
    thread_local std::vector<int> stack;
    stack.assign(1, start);
    visit(start);
    while (!stack.empty()) {
        const atom_record& record = atoms[stack.back()];
        stack.pop_back();
        for (int b = 0; b < record.bond_count; ++b) {
            const int partner = record.bonds[b].partner;
            if (partner >= 0 && partner < atom_count && !visited(partner)) {
                visit(partner);
                stack.push_back(partner);
            }
        }
    }
}

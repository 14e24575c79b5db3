#include "model.h"

#include "ionisation.h"
#include "parameters.h"
#include "reporter.h"
#include "snapshots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

std::vector<atom_record> atoms;
std::vector<atom_record> saved_atoms;
std::vector<atom_record> best_atoms;
std::vector<atom_record> cell_atoms;
std::vector<atom_record> cell_atoms_saved;
std::vector<atom_record> best_cell_atoms;
std::vector<int> fix_mask;
std::vector<int> molecule_index;
std::vector<int> atom_marks;
std::vector<int> changed_atoms;
std::vector<int> image_count;
std::vector<std::array<int, max_images>> image_table;
std::vector<int> class_done;
std::vector<int> cell_atom_parent;
std::vector<int> cell_atom_code;
std::vector<int> changed_cell_atoms;
std::vector<int> molecule_atoms;
std::vector<std::array<double, 3>> molecule_vectors;
int molecule_atom_count = 0;
int atom_capacity = 0;
int atom_count = 0;
int cell_atom_count = 0;
const int fix_bits[3] = {2, 4, 8};

atom_type_record atom_types[max_atom_types];
int atom_type_count = 0;

std::vector<std::string> molecule_names;
int molecule_count = 0;
int molecule_command_count = 0;
int free_molecule_count = 0;

double cell_parameters[6] = {};
double cell_matrix[3][3] = {};

std::string space_group_name;
std::string space_group_file;
int space_group_code = 0;
char lattice_letter = 'P';
short crystal_system_code = 0;
coordinate_row symmetry_operators[max_symmetry_operators][3];
int symmetry_operator_count = 0;
double centring_vectors[max_centring_vectors][3] = {};
int centring_count = 0;
wyckoff_position wyckoff_positions[max_wyckoff_positions];
int wyckoff_count = 0;

short bonds_present = 0;
short potentials_loaded = 0;
short coulomb_on = 1;
short repulsion_only = 0;
short incremental_update = 0;

namespace {

std::uint64_t noted_group_changes = 0;

// The coordinate rows x, y, z of the identity.
void set_identity(coordinate_row rows[3])
{
    for (int c = 0; c < 3; ++c)
        rows[c] = coordinate_row{1, static_cast<double>(-(c + 1)), 1, 0};
}

}  // namespace

void init_model_arrays()
{
    for (auto* records : {&atoms, &saved_atoms, &best_atoms, &cell_atoms, &cell_atoms_saved, &best_cell_atoms})
        std::vector<atom_record>().swap(*records);
    for (auto* numbers : {&fix_mask, &molecule_index, &atom_marks, &changed_atoms, &image_count, &class_done,
                          &cell_atom_parent, &cell_atom_code, &changed_cell_atoms})
        std::vector<int>().swap(*numbers);
    std::vector<std::array<int, max_images>>().swap(image_table);
    std::vector<int>().swap(molecule_atoms);
    std::vector<std::array<double, 3>>().swap(molecule_vectors);
    atom_capacity = 0;
}

void reset_model()
{
    atom_count = 0;
    cell_atom_count = 0;
    for (atom_type_record& type : atom_types)
        type = atom_type_record{};
    atom_type_count = 0;
    molecule_names.clear();
    molecule_count = 0;
    molecule_command_count = 0;
    free_molecule_count = 0;
    for (double& value : cell_parameters)
        value = 0;
    for (auto& row : cell_matrix)
        for (double& value : row)
            value = 0;

    space_group_name = "P1";
    space_group_file = "p1";
    space_group_code = 100;
    lattice_letter = 'P';
    crystal_system_code = 0;
    set_identity(symmetry_operators[0]);
    symmetry_operator_count = 1;
    for (double& value : centring_vectors[0])
        value = 0;
    centring_count = 1;
    note_group_changes();
    wyckoff_positions[0] = wyckoff_position{1, 14, 'a', "1", {}};
    set_identity(wyckoff_positions[0].coordinates);
    wyckoff_count = 1;

    bonds_present = 0;
    potentials_loaded = 0;
    coulomb_on = 1;
    repulsion_only = 0;
    incremental_update = 0;
}

namespace {

// Grows the per-atom arrays to the capacity in one reallocation each: a record is mostly bond slots,
// and growing by steps would copy the records made so far at every step.
void grow_atom_arrays(std::size_t capacity)
{
    std::size_t cell_capacity = capacity * static_cast<std::size_t>(symmetry_operator_count * centring_count);
    atom_record fresh;
    init_atom_record(fresh);
    for (auto* records : {&atoms, &saved_atoms, &best_atoms})
        records->resize(capacity, fresh);
    for (auto* records : {&cell_atoms, &cell_atoms_saved, &best_cell_atoms})
        records->resize(cell_capacity, fresh);
    for (auto* numbers :
         {&fix_mask, &molecule_index, &atom_marks, &changed_atoms, &image_count, &class_done, &molecule_atoms})
        numbers->resize(capacity, 0);
    image_table.resize(capacity, std::array<int, max_images>{});
    molecule_vectors.resize(capacity, std::array<double, 3>{});
    for (auto* numbers : {&cell_atom_parent, &cell_atom_code, &changed_cell_atoms})
        numbers->resize(cell_capacity, 0);
    atom_capacity = static_cast<int>(capacity);
}

}  // namespace

void alloc_atom_arrays()
{
    grow_atom_arrays(static_cast<std::size_t>(atom_capacity) + atom_growth_step);
}

void ensure_atom_room(int atoms_needed)
{
    if (atom_capacity >= atoms_needed)
        return;
    const int steps = (atoms_needed - atom_capacity + atom_growth_step - 1) / atom_growth_step;
    grow_atom_arrays(static_cast<std::size_t>(atom_capacity) + static_cast<std::size_t>(steps) * atom_growth_step);
}

void fit_cell_arrays()
{
    std::size_t cell_capacity =
        static_cast<std::size_t>(atom_capacity) * static_cast<std::size_t>(symmetry_operator_count * centring_count);
    if (cell_atoms.size() >= cell_capacity)
        return;
    atom_record fresh;
    for (auto* records : {&cell_atoms, &cell_atoms_saved, &best_cell_atoms})
        records->resize(cell_capacity, fresh);
    for (auto* numbers : {&cell_atom_parent, &cell_atom_code, &changed_cell_atoms})
        numbers->resize(cell_capacity, 0);
}

void init_atom_record(atom_record& record)
{
    record = atom_record{};
}

void clear_atom_marks()
{
    for (int& mark : atom_marks)
        mark = 0;
}

int mark_molecule(int atom, int value)
{
    int fixed = 0;
    visit_bonded_atoms(
        atom, [](int a) { return atom_marks[a] != 0; },
        [&](int a) {
            atom_marks[a] = value;
            fixed += fix_mask[a] > 0 ? 1 : 0;
        });
    return fixed;
}

namespace {

// The distinct free parameters that the unfixed coordinates of the atom's position name.
short free_coordinates(int atom)
{
    const atom_record& record = atoms[atom];
    if (record.wyckoff_index < 0)
        return 0;
    const wyckoff_position& position = wyckoff_positions[record.wyckoff_index];
    bool named[4] = {};
    for (int c = 0; c < 3; ++c) {
        if (fix_mask[atom] & fix_bits[c])
            continue;
        for (double term : {position.coordinates[c].t1, position.coordinates[c].t2})
            if (term < 0 && term >= -3)
                named[static_cast<int>(-term)] = true;
    }
    return static_cast<short>(named[1] + named[2] + named[3]);
}

// free_coordinates, worked out again only when an atom's position or fixed coordinates differ from
// the previous atom's: the atoms of a molecule, or of one kind, mostly share both.
class free_coordinate_counter {
public:
    short operator()(int atom)
    {
        const int position = atoms[atom].wyckoff_index;
        const int fixed = fix_mask[atom] & (fix_bits[0] | fix_bits[1] | fix_bits[2]);
        if (position != position_ || fixed != fixed_) {
            position_ = position;
            fixed_ = fixed;
            count_ = free_coordinates(atom);
        }
        return count_;
    }

private:
    int position_ = -2, fixed_ = -1;  // none asked yet
    short count_ = 0;
};

}  // namespace

void count_atom_moves(int atom)
{
    note_atoms_changed();
    atom_record& record = atoms[atom];
    record.free_coordinate_count = 0;
    record.position_choice_count = 0;
    record.exchange_count = 0;

    record.free_coordinate_count = free_coordinates(atom);

    if (record.bond_count == 0 && fix_mask[atom] == 0) {
        long long wanted = record.type_index >= 0
                               ? static_cast<long long>(atom_types[record.type_index].number_of_atoms) * formula_units
                               : 0;
        for (int w = 0; w < wyckoff_count; ++w) {
            if (wyckoff_positions[w].multiplicity > wanted)
                continue;
            ++record.position_choice_count;
            for (int j = 0; j < atom_count; ++j) {
                const atom_record& other = atoms[j];
                if (other.wyckoff_index != w)
                    continue;
                if (other.type_index == record.type_index) {
                    if (wyckoff_positions[w].free_mask == 0)
                        --record.position_choice_count;
                } else if (fix_mask[j] == 0 && (other.bond_count == 0 || record.wyckoff_index <= 0)) {
                    ++record.exchange_count;
                }
            }
        }
    } else if (record.bond_count > 0 && fix_mask[atom] == 0) {
        for (int j = 0; j < atom_count; ++j)
            if (molecule_index[j] != molecule_index[atom])
                ++record.exchange_count;
    }

    clear_atom_marks();
    if (record.bond_count > 0 && fix_mask[atom] != 0 && mark_molecule(atom, 1) > 1) {
        record.free_coordinate_count = 0;
        record.position_choice_count = 0;
        record.exchange_count = 0;
    }
    record.move_count =
        static_cast<short>(record.free_coordinate_count + record.position_choice_count + record.exchange_count);
}

namespace {

// Tallies by Wyckoff position and atom type of the atoms standing on each position.
struct position_tallies {
    int on_site[max_wyckoff_positions][max_atom_types] = {};
    int free_on_site[max_wyckoff_positions][max_atom_types] = {};  // fix_mask 0
    int free_single_on_site[max_wyckoff_positions][max_atom_types] = {};  // fix_mask 0, no bonds
    int free_sum[max_wyckoff_positions] = {};
    int free_single_sum[max_wyckoff_positions] = {};
};

// The fixed atoms of each atom's molecule, found by one walk over every bond graph.
void count_fixed_in_molecules(std::vector<int>& fixed_of_atom)
{
    std::vector<int> component(static_cast<std::size_t>(atom_count), -1);
    std::vector<int> fixed_of_component;
    std::vector<int> stack;
    for (int i = 0; i < atom_count; ++i) {
        if (component[i] >= 0)
            continue;
        const int label = static_cast<int>(fixed_of_component.size());
        fixed_of_component.push_back(0);
        component[i] = label;
        stack.assign(1, i);
        while (!stack.empty()) {
            const int a = stack.back();
            stack.pop_back();
            if (fix_mask[a] > 0)
                ++fixed_of_component[label];
            for (int b = 0; b < atoms[a].bond_count; ++b) {
                const int partner = atoms[a].bonds[b].partner;
                if (partner >= 0 && partner < atom_count && component[partner] < 0) {
                    component[partner] = label;
                    stack.push_back(partner);
                }
            }
        }
    }
    fixed_of_atom.resize(static_cast<std::size_t>(atom_count));
    for (int i = 0; i < atom_count; ++i)
        fixed_of_atom[i] = fixed_of_component[component[i]];
}

// What the move counts of one atom are made from, with the counts last written into its record:
// the record's first seven fields (its type, bond count and position, then the four counts), which
// lie side by side and are compared as one block of bytes, its fixed coordinates and its molecule.
constexpr std::size_t counted_head = offsetof(atom_record, cell_shift);
static_assert(offsetof(atom_record, exchange_count) + sizeof(short) == counted_head,
              "the counted fields end where the cell shift starts");

struct atom_move_inputs {
    unsigned char head[counted_head];
    int fix, molecule;
};

bool same_move_inputs(const atom_move_inputs& kept, int atom)
{
    const atom_record& r = atoms[atom];
    return std::memcmp(kept.head, &r, counted_head) == 0 && kept.fix == fix_mask[atom] &&
           kept.molecule == molecule_index[atom];
}

atom_move_inputs move_inputs_of(int atom)
{
    const atom_record& r = atoms[atom];
    atom_move_inputs inputs{{}, fix_mask[atom], molecule_index[atom]};
    std::memcpy(inputs.head, &r, counted_head);
    return inputs;
}

struct position_inputs {
    short multiplicity, free_mask;
    double terms[3][2];
    bool operator==(const position_inputs&) const = default;
};

position_inputs position_inputs_of(int w)
{
    const wyckoff_position& p = wyckoff_positions[w];
    position_inputs inputs{p.multiplicity, p.free_mask, {}};
    for (int c = 0; c < 3; ++c)
        inputs.terms[c][0] = p.coordinates[c].t1, inputs.terms[c][1] = p.coordinates[c].t2;
    return inputs;
}

// Every step counts the moves again, and most steps move atoms within their positions, which
// changes nothing the counts are made from: the count is skipped while the atoms, their positions,
// the composition and the counts in the records are the ones last counted. While a fixed atom of a
// molecule (whose counts follow the molecule's bonds) or an atom on a position past the group's
// list is present, the atoms are counted every time. The atoms with moves are listed with the
// counts, as every step draws one of them. The version of the atoms (snapshots.h) at which the
// counts were made or last found to hold is kept too: a step of a run that finds the atoms at that
// version takes the counts without comparing.
class move_count_memo {
public:
    bool holds_at(std::uint64_t version) const { return valid_ && version == version_; }
    void confirm(std::uint64_t version) { version_ = version; }

    bool holds() const
    {
        if (!valid_ || atom_count != static_cast<int>(atoms_.size()) || wyckoff_count != wyckoff_count_ ||
            formula_units != formula_units_)
            return false;
        for (int t = 0; t < types_; ++t)
            if (atom_types[t].number_of_atoms != numbers_[t])
                return false;
        for (int w = 0; w < wyckoff_count; ++w)
            if (position_inputs_of(w) != positions_[w])
                return false;
        for (int i = 0; i < atom_count; ++i)
            if (!same_move_inputs(atoms_[i], i))
                return false;
        return true;
    }

    void keep()
    {
        valid_ = true;
        atoms_.clear();
        movable_.clear();
        types_ = 0;
        for (int i = 0; i < atom_count; ++i) {
            atoms_.push_back(move_inputs_of(i));
            const atom_record& r = atoms[i];
            if ((r.bond_count > 0 && fix_mask[i] != 0) || r.wyckoff_index >= wyckoff_count ||
                r.type_index >= max_atom_types)
                valid_ = false;
            if (r.move_count > 0)
                movable_.push_back(i);
            types_ = std::clamp(r.type_index + 1, types_, max_atom_types);
        }
        // The composition of the types up to the last one an atom has: only those are counted.
        for (int t = 0; t < types_; ++t)
            numbers_[t] = atom_types[t].number_of_atoms;
        wyckoff_count_ = wyckoff_count;
        formula_units_ = formula_units;
        for (int w = 0; w < wyckoff_count; ++w)
            positions_[w] = position_inputs_of(w);
        version_ = atoms_version();
    }

    const std::vector<int>& movable() const { return movable_; }

private:
    bool valid_ = false;
    std::uint64_t version_ = 0;
    std::vector<atom_move_inputs> atoms_;
    std::vector<int> movable_;
    int wyckoff_count_ = 0;
    int formula_units_ = 0;
    int types_ = 0;
    short numbers_[max_atom_types] = {};
    position_inputs positions_[max_wyckoff_positions] = {};
};

move_count_memo move_counts;

}  // namespace

const std::vector<int>& count_all_atom_moves()
{
    if (move_counts.holds()) {
        move_counts.confirm(atoms_version());
        clear_atom_marks();
        return move_counts.movable();
    }
    note_atoms_changed();
    // Kept from call to call, as every step counts: only the rows of the group's positions are
    // cleared, and the vectors keep their memory.
    static position_tallies tallies;
    static std::vector<int> molecule_size;
    static std::vector<int> fixed_in_molecule;
    const int rows = std::clamp(wyckoff_count, 0, max_wyckoff_positions);
    for (auto* table : {&tallies.on_site, &tallies.free_on_site, &tallies.free_single_on_site})
        std::fill(&(*table)[0][0], &(*table)[0][0] + rows * max_atom_types, 0);
    std::fill(tallies.free_sum, tallies.free_sum + rows, 0);
    std::fill(tallies.free_single_sum, tallies.free_single_sum + rows, 0);
    molecule_size.clear();
    bool fixed_bonded = false;
    for (int j = 0; j < atom_count; ++j) {
        const atom_record& other = atoms[j];
        const int m = molecule_index[j];
        if (m >= static_cast<int>(molecule_size.size()))
            molecule_size.resize(static_cast<std::size_t>(m) + 1, 0);
        ++molecule_size[m];
        fixed_bonded = fixed_bonded || (other.bond_count > 0 && fix_mask[j] != 0);
        const int w = other.wyckoff_index, t = other.type_index;
        if (w < 0 || w >= wyckoff_count || t < 0)
            continue;
        ++tallies.on_site[w][t];
        if (fix_mask[j] != 0)
            continue;
        ++tallies.free_on_site[w][t];
        ++tallies.free_sum[w];
        if (other.bond_count == 0) {
            ++tallies.free_single_on_site[w][t];
            ++tallies.free_single_sum[w];
        }
    }
    // Only a fixed atom of a molecule asks how many of its molecule are fixed.
    if (fixed_bonded)
        count_fixed_in_molecules(fixed_in_molecule);

    free_coordinate_counter free_coordinates_of;
    for (int atom = 0; atom < atom_count; ++atom) {
        atom_record& record = atoms[atom];
        const int own_type = record.type_index;
        record.free_coordinate_count = 0;
        record.position_choice_count = 0;
        record.exchange_count = 0;
        record.free_coordinate_count = free_coordinates_of(atom);
        if (record.bond_count == 0 && fix_mask[atom] == 0) {
            const long long wanted =
                own_type >= 0 ? static_cast<long long>(atom_types[own_type].number_of_atoms) * formula_units : 0;
            // Only single partners count once this atom stands on a position of its own.
            const bool any_partner = record.wyckoff_index <= 0;
            for (int w = 0; w < wyckoff_count; ++w) {
                if (wyckoff_positions[w].multiplicity > wanted)
                    continue;
                ++record.position_choice_count;
                const int same = own_type >= 0 ? tallies.on_site[w][own_type] : 0;
                if (wyckoff_positions[w].free_mask == 0)
                    record.position_choice_count = static_cast<short>(record.position_choice_count - same);
                const int partners =
                    any_partner
                        ? tallies.free_sum[w] - (own_type >= 0 ? tallies.free_on_site[w][own_type] : 0)
                        : tallies.free_single_sum[w] - (own_type >= 0 ? tallies.free_single_on_site[w][own_type] : 0);
                record.exchange_count = static_cast<short>(record.exchange_count + partners);
            }
        } else if (record.bond_count > 0 && fix_mask[atom] == 0) {
            record.exchange_count = static_cast<short>(atom_count - molecule_size[molecule_index[atom]]);
        }
        if (record.bond_count > 0 && fix_mask[atom] != 0 && fixed_in_molecule[atom] > 1) {
            record.free_coordinate_count = 0;
            record.position_choice_count = 0;
            record.exchange_count = 0;
        }
        record.move_count =
            static_cast<short>(record.free_coordinate_count + record.position_choice_count + record.exchange_count);
    }
    move_counts.keep();
    clear_atom_marks();
    return move_counts.movable();
}

const std::vector<int>& count_moves_of_step()
{
    if (!move_counts.holds_at(atoms_version()))
        return count_all_atom_moves();
    clear_atom_marks();
    return move_counts.movable();
}

int register_atom_type(int element, double charge, int number_of_atoms)
{
    if (atom_type_count == max_atom_types)
        stop("Too many atom types ! (max. %d)\n", max_atom_types);
    atom_type_record& type = atom_types[atom_type_count];
    type = atom_type_record{};
    type.element = static_cast<short>(element);
    type.charge = charge;
    type.number_of_atoms = static_cast<short>(number_of_atoms);
    type.self_term = ion_self_energy(element, charge);
    ++atom_type_count;
    return atom_type_count - 1;
}

int find_atom_type(int element, double charge)
{
    for (int t = 0; t < atom_type_count; ++t)
        if (atom_types[t].element == element && std::fabs(atom_types[t].charge - charge) < 1e-8)
            return t;
    return -1;
}

void note_group_changes()
{
    ++noted_group_changes;
}

std::uint64_t group_changes()
{
    return noted_group_changes;
}

#include "randommoves.h"

#include "cellatoms.h"
#include "cost.h"
#include "metric.h"
#include "model.h"
#include "moves.h"
#include "parameters.h"
#include "random.h"
#include "reporter.h"
#include "snapshots.h"
#include "spacegroup.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

short no_intermediate_quench = 1;

namespace {

enum move_kind { shift_atom = 1, other_position = 2, exchange = 3, shift_molecule = 4, rotate = 5, turn_part = 7 };
constexpr int kind_order[6] = {shift_atom, other_position, exchange, shift_molecule, rotate, turn_part};
// A change of a molecule's shape is drawn four times as often as its shift or its turn: fitted back
// onto its atoms' places it keeps the fit far more often than a turn about one bond did, and the
// torsions are the most of a flexible molecule's free parameters (cimetidine's nine against six).
constexpr int shape_change_share = 4;
constexpr int max_position_candidates = 90;
constexpr int max_partner_draws = 10000;
constexpr int max_position_draws = max_position_candidates;

// The cell count of an atom's type before a move, with the count its composition asks for.
struct type_count {
    int type;
    int before;
    long long target;
};

type_count count_type(int atom)
{
    const int type = atoms[atom].type_index;
    return {type, atoms_placed(type), placement_target(atom)};
}

// Whether the move took the type's cell count further from the count its composition asks for
// than it was: an atom moved onto a position of higher multiplicity that placing could not balance
// by removing others, or onto one of lower multiplicity that placing could not fill up again (no
// free position of a small enough multiplicity left). Such a move is drawn again, so a search keeps
// the number of atoms per cell the user set.
bool composition_departed(const type_count& kept)
{
    const long long now = atoms_placed(kept.type);
    return std::llabs(now - kept.target) > std::llabs(kept.before - kept.target);
}

bool is_single_bond(const bond_entry& bond)
{
    return std::fabs(bond.bond_order - 1) < 1e-8;
}

void append_changed(int atom)
{
    changed_atoms[changed_atom_count++] = atom;
}

void mark_only_molecule(int atom)
{
    clear_atom_marks();
    mark_molecule(atom, 1);
}

// Adds d to an atom's position, and to its reference position when it is bonded.
void add_shift(atom_record& record, const double d[3])
{
    record.x += d[0], record.y += d[1], record.z += d[2];
    if (record.bond_count > 0)
        record.reference_x += d[0], record.reference_y += d[1], record.reference_z += d[2];
}

// Adds d to every marked atom, wraps it and lists it.
void shift_marked_atoms(const double d[3])
{
    for (int i = 0; i < atom_count; ++i) {
        if (atom_marks[i] == 0)
            continue;
        add_shift(atoms[i], d);
        wrap_atom_into_cell(i);
        append_changed(i);
    }
}

void wrap_all_atoms()
{
    for (int i = 0; i < atom_count; ++i)
        wrap_atom_into_cell(i);
}

// 1 when the first single bond of the atom lies in no ring; 0 also when it has no single bond,
// as there is then nothing to turn about.
bool first_single_bond_is_open(int atom)
{
    const atom_record& record = atoms[atom];
    for (int b = 0; b < record.bond_count; ++b) {
        if (!is_single_bond(record.bonds[b]))
            continue;
        clear_atom_marks();
        return bond_in_ring(atom, atom, record.bonds[b].partner, b) == 0;
    }
    return false;
}

// Whether an atom outside the marked molecule can move and belongs to a group without fixed atoms.
bool other_free_group_exists(int atom)
{
    for (int j = 0; j < atom_count; ++j) {
        if (atom_marks[j] != 0 || atoms[j].move_count <= 0)
            continue;
        clear_atom_marks();
        const bool free = mark_molecule(j, 1) == 0;
        mark_only_molecule(atom);
        if (free)
            return true;
    }
    return false;
}

// The weights of the move kinds for the atom. The molecule of an atom with bonds is left marked
// alone, as its moves take it; returns how many of its atoms are fixed (0 for an atom without bonds).
int kind_weights(int atom, int weights[8])
{
    const atom_record& record = atoms[atom];
    const int nf = record.free_coordinate_count, np = record.position_choice_count, ne = record.exchange_count;
    for (int k = 0; k < 8; ++k)
        weights[k] = 0;
    if (record.bond_count == 0) {
        weights[shift_atom] = 10 * nf;
        weights[other_position] = wyckoff_count > 1 ? np : 0;
        weights[exchange] = ne;
        return 0;
    }
    const bool open_bond = first_single_bond_is_open(atom);
    clear_atom_marks();
    const int fixed = mark_molecule(atom, 1);
    const bool free = fixed == 0;
    if (!free && fix_mask[atom] != 0)
        stop_fatal("Error in atom selection routine.");
    weights[shift_atom] = nf > 0 && molecules_flexible ? 1 : 0;
    if (free) {
        weights[exchange] = other_free_group_exists(atom) ? static_cast<int>(0.15 * ne) : 0;
        weights[shift_molecule] = 8 * nf;
    }
    weights[rotate] = weights[shift_molecule] > 0 ? weights[shift_molecule] : 1;
    weights[turn_part] = open_bond && !molecules_flexible ? shape_change_share * weights[shift_molecule] : 0;
    return fixed;
}

// The kind drawn from integer percentages of the weights; the rounding remainder goes to the first
// kind with a share. 0 when every weight is 0.
int choose_kind(const int weights[8])
{
    int total = 0;
    for (int k : kind_order)
        total += weights[k];
    if (total == 0)
        return 0;
    int percent[8] = {};
    int sum = 0;
    // Most kinds have no weight for a given atom: their share needs no division.
    for (int k : kind_order) {
        percent[k] = weights[k] == 0 ? 0 : 100 * weights[k] / total;
        sum += percent[k];
    }
    for (int k : kind_order)
        if (percent[k] != 0) {
            percent[k] += 100 - sum;
            break;
        }
    const double r = random_unit();
    int cumulative = 0;
    for (int k : kind_order) {
        cumulative += percent[k];
        if (cumulative / 100.0 >= r)
            return k;
    }
    return shift_atom;
}

int move_shift_atom(int atom)
{
    incremental_update = atoms[atom].bond_count == 0 ? 1 : 0;
    save_previous_configuration();
    shift_atom_in_position(atom, atoms[atom].wyckoff_index, 0);
    note_atom_moved_alone(atom);
    append_changed(atom);
    return atom;
}

int move_other_position(int atom)
{
    save_previous_configuration();
    const atom_record& record = atoms[atom];
    const long long wanted = static_cast<long long>(atom_types[record.type_index].number_of_atoms) * formula_units;
    int candidates[max_position_candidates];
    int length = 0;
    for (int w = 0; w < wyckoff_count && length < max_position_candidates; ++w) {
        const wyckoff_position& position = wyckoff_positions[w];
        if (position.multiplicity > wanted)
            continue;
        const int nfree = std::popcount(static_cast<unsigned>(position.free_mask));
        if (nfree == 0) {
            bool taken = false;
            for (int j = 0; j < atom_count && !taken; ++j)
                taken = j != atom && atoms[j].wyckoff_index == w;
            if (taken)
                continue;
        }
        for (int n = 0; n <= nfree && length < max_position_candidates; ++n)
            candidates[length++] = w;
    }
    if (length == 0)
        return -1;
    const type_count kept = count_type(atom);
    for (int draws = 1;; ++draws) {
        const int w = candidates[static_cast<int>(random_unit() * length)];
        shift_atom_in_position(atom, w, 1);
        atoms[atom].wyckoff_index = static_cast<short>(w);
        place_atom_on_position(atom, 0);
        if (!composition_departed(kept))
            break;
        restore_saved_atoms();
        if (draws == max_position_draws)
            return -1;
    }
    append_changed(atom);
    return atom;
}

bool refused_partner(int atom, int j)
{
    const bool atom_single = atoms[atom].bond_count == 0;
    if (atoms[j].type_index == atoms[atom].type_index && atom_single && atoms[j].bond_count == 0)
        return true;
    if (!atom_single && molecule_index[j] == molecule_index[atom])
        return true;
    if (fix_mask[j] != 0)
        return true;
    clear_atom_marks();
    return mark_molecule(j, 1) > 0;
}

// Whether the atom on the other's position would stand more often in the cell than its composition
// asks for.
bool overfills_position(int atom, int other)
{
    const int w = atoms[other].wyckoff_index;
    return w >= 0 && w < wyckoff_count && wyckoff_positions[w].multiplicity > placement_target(atom);
}

// What finds an atom again after a placement: its type and position. Kept apart from the record,
// which is mostly bond slots and would be copied whole.
struct placed_atom {
    short type_index;
    double x, y, z;
};

// Placing an atom may remove other atoms of its type and so move the records behind them; the
// partner is then found again by its type and position (-1 when it was the one removed).
int index_after_placement(const placed_atom& partner, int j)
{
    for (int i = std::min(j, atom_count - 1); i >= 0; --i)
        if (atoms[i].type_index == partner.type_index && atoms[i].x == partner.x && atoms[i].y == partner.y &&
            atoms[i].z == partner.z)
            return i;
    return -1;
}

// Swaps the positions of the atom and j with their molecules and places both.
void exchange_positions(int atom, int j)
{
    std::swap(atoms[atom].wyckoff_index, atoms[j].wyckoff_index);
    const double d[3] = {atoms[atom].x - atoms[j].x, atoms[atom].y - atoms[j].y, atoms[atom].z - atoms[j].z};
    const double minus_d[3] = {-d[0], -d[1], -d[2]};
    mark_only_molecule(atom);
    shift_marked_atoms(minus_d);
    mark_only_molecule(j);
    shift_marked_atoms(d);
    const placed_atom partner = {atoms[j].type_index, atoms[j].x, atoms[j].y, atoms[j].z};
    place_atom_on_position(atom, 0);
    const int moved_partner = index_after_placement(partner, j);
    if (moved_partner >= 0)
        place_atom_on_position(moved_partner, 0);
}

// Its cost is evaluated in full: an exchange may move an atom to another position and so change the
// cell's images.
int move_exchange(int atom)
{
    if (no_intermediate_quench == 0 && atoms[atom].bond_count > 0)
        save_best_configuration();
    else
        save_previous_configuration();
    const type_count kept_atom = count_type(atom);
    for (int draws = 1;; ++draws) {
        const double r = random_unit();
        if (draws == max_partner_draws)
            return -1;
        const int j = static_cast<int>(r * atom_count);
        if (refused_partner(atom, j) || overfills_position(atom, j) || overfills_position(j, atom))
            continue;
        const type_count kept_partner = count_type(j);
        exchange_positions(atom, j);
        if (!composition_departed(kept_atom) && !composition_departed(kept_partner))
            return -1;
        // Drawn again from the configuration before the exchange.
        restore_saved_atoms();
        changed_atom_count = 0;
    }
}

// The atom's molecule is marked alone.
int move_shift_molecule()
{
    incremental_update = 1;
    save_previous_configuration();
    double d[3];
    for (int a = 0; a < 3; ++a)
        d[a] = (random_unit() - 0.5) * current_mol_move_max / cell_parameters[a];
    shift_marked_atoms(d);
    return -1;
}

// A unit vector drawn uniformly over the sphere: z uniform in [-1, 1] and the azimuth uniform.
void random_axis(double axis[3])
{
    const double z = 2 * random_unit() - 1, phi = 2 * std::numbers::pi * random_unit();
    const double r = std::sqrt(std::max(0.0, 1 - z * z));
    axis[0] = r * std::cos(phi), axis[1] = r * std::sin(phi), axis[2] = z;
}

// The atom's molecule is marked alone, fixed of its atoms fixed. It turns about an axis drawn
// uniformly over every direction, not only about x, y or z: the wrong orientations a molecule
// settles in lie about half a turn from the right one about some slanted axis, which turns about
// the three axes alone reach only through a chain of refused steps.
int move_rotate(int atom, int fixed)
{
    incremental_update = 1;
    save_previous_configuration();
    int centre = atom;
    if (fixed == 1) {
        centre = -1;
        for (int i = 0; i < atom_count && centre < 0; ++i)
            if (atom_marks[i] != 0 && fix_mask[i] != 0)
                centre = i;
        if (centre < 0)
            stop_fatal("Inconsistent atom mark.");
    }
    for (int i = 0; i < atom_count; ++i)
        if (atom_marks[i] != 0)
            append_changed(i);
    double axis[3];
    random_axis(axis);
    const turn_matrix turn = turn_about(axis, (random_unit() - 0.5) * current_mol_rot_max);
    const int origin[3] = {0, 0, 0};
    // A free molecule turns about its middle rather than about the drawn atom: a turn about an atom
    // at one end also carries the molecule off, by up to the angle times its length, so that the
    // small turns of the late phases were refused as often as wide shifts, and the orientation
    // could not be fitted apart from the place.
    double middle[3] = {0, 0, 0};
    if (fixed == 0) {
        clear_atom_marks();
        molecule_atom_count = 0;
        collect_molecule_cartesian(centre, origin, centre);
        for (int n = 0; n < molecule_atom_count; ++n)
            for (int a = 0; a < 3; ++a)
                middle[a] += molecule_vectors[n][a] / molecule_atom_count;
    }
    clear_atom_marks();
    rotate_molecule(centre, origin, centre, turn);
    if (fixed == 0) {
        // Turned about the drawn atom, the middle went to R m: the molecule goes back by m - R m.
        double turned[3], back[3], d[3];
        turn_by(turn, middle, turned);
        for (int a = 0; a < 3; ++a)
            back[a] = middle[a] - turned[a];
        cart_to_frac(back, d);
        for (int i = 0; i < atom_count; ++i)
            if (atom_marks[i] != 0)
                add_shift(atoms[i], d);
    }
    wrap_all_atoms();
    return -1;
}

// A bond of the collected molecule as two slots of molecule_atoms.
struct slot_pair {
    int from, to;
};
// The molecule's bonds that may turn (single bonds in no ring), each once.
std::vector<slot_pair> turnable;

int slot_of(int atom)
{
    for (int n = 0; n < molecule_atom_count; ++n)
        if (molecule_atoms[n] == atom)
            return n;
    return -1;
}

void collect_turnable_bonds()
{
    turnable.clear();
    for (int n = 0; n < molecule_atom_count; ++n) {
        const int atom = molecule_atoms[n];
        const atom_record& record = atoms[atom];
        for (int b = 0; b < record.bond_count; ++b) {
            const int partner = record.bonds[b].partner;
            if (partner < atom || !is_single_bond(record.bonds[b]))
                continue;
            clear_atom_marks();
            if (bond_in_ring(atom, atom, partner, b) == 0)
                turnable.push_back({n, slot_of(partner)});
        }
    }
}

// Turns the side of the bond's first atom by angle degrees about the bond, in molecule_vectors.
void turn_bond_side(const slot_pair& bond, double angle)
{
    for (int n = 0; n < molecule_atom_count; ++n)
        atom_marks[molecule_atoms[n]] = 1;
    const int from = molecule_atoms[bond.from], to = molecule_atoms[bond.to];
    mark_bond_side(from, from, to, 2);
    const std::array<double, 3> p = molecule_vectors[bond.from];
    double axis[3];
    for (int a = 0; a < 3; ++a)
        axis[a] = molecule_vectors[bond.to][a] - p[a];
    const double length = std::hypot(axis[0], axis[1], axis[2]);
    for (double& a : axis)
        a /= length;
    const turn_matrix turn = turn_about(axis, angle);
    for (int n = 0; n < molecule_atom_count; ++n) {
        if (atom_marks[molecule_atoms[n]] != 2)
            continue;
        double d[3] = {molecule_vectors[n][0] - p[0], molecule_vectors[n][1] - p[1], molecule_vectors[n][2] - p[2]};
        turn_by(turn, d, d);
        for (int a = 0; a < 3; ++a)
            molecule_vectors[n][a] = d[a] + p[a];
    }
}

// The molecule's shape before a change, to fit the changed one back onto.
std::vector<std::array<double, 3>> shape_before;

// Collects the atom's molecule and its turnable bonds and keeps its shape, for a change of shape;
// returns how many bonds may turn.
int begin_shape_change(int atom)
{
    clear_atom_marks();
    molecule_atom_count = 0;
    const int origin[3] = {0, 0, 0};
    collect_molecule_cartesian(atom, origin, atom);
    collect_turnable_bonds();
    shape_before.assign(molecule_vectors.begin(), molecule_vectors.begin() + molecule_atom_count);
    return static_cast<int>(turnable.size());
}

// Writes the changed shape to the atoms, listing them as changed; fitted, it first goes back onto
// the atoms' places by the proper turn and shift that fit it best.
void end_shape_change(int atom, bool fitted)
{
    if (fitted)
        superpose_onto(molecule_vectors.data(), shape_before.data(), molecule_atom_count);
    const atom_record& record = atoms[atom];
    const double fractional[3] = {record.x, record.y, record.z};
    double p[3];
    frac_to_cart(fractional, p);
    const cell_inverse inverse = inverse_of_cell();
    for (int n = 0; n < molecule_atom_count; ++n) {
        const double cartesian[3] = {molecule_vectors[n][0] + p[0], molecule_vectors[n][1] + p[1],
                                     molecule_vectors[n][2] + p[2]};
        double position[3];
        cart_to_frac(inverse, cartesian, position);
        atom_record& moved = atoms[molecule_atoms[n]];
        moved.x = position[0], moved.y = position[1], moved.z = position[2];
        for (int k = 0; k < moved.bond_count; ++k)
            for (short& t : moved.bonds[k].translation)
                t = 0;
        append_changed(molecule_atoms[n]);
    }
    wrap_all_atoms();
}

// A change of the molecule's shape that keeps its fit: one turn about a bond, two bonds turned by
// opposite angles (a crankshaft, which moves the chain between them and leaves what lies beyond
// both near its place), or every bond turned a little, each a third of the time. The molecule then
// goes back onto its atoms' places by the proper turn and shift that fit it best. A turn of one
// side of a bond alone swings every atom beyond it on lever arms of the molecule's length, so that
// at the temperatures of the answer nearly every such turn was refused and the torsions could not
// be fitted together; fitted back, each atom moves only by what the change of shape asks of it.
int move_turn_part(int atom)
{
    incremental_update = 1;
    save_previous_configuration();
    const int count = begin_shape_change(atom);
    if (count == 0)
        return -1;
    const double limit = current_mol_part_rot_max;
    auto pick = [count] { return std::min(static_cast<int>(random_unit() * count), count - 1); };
    const int variant = std::min(static_cast<int>(3 * random_unit()), 2);
    if (variant == 1 && count > 1) {
        const int i = pick();
        int j;
        do
            j = pick();
        while (j == i);
        const double angle = (random_unit() - 0.5) * limit;
        turn_bond_side(turnable[i], angle);
        turn_bond_side(turnable[j], -angle);
    } else if (variant == 2) {
        // Each within 1 / sqrt(count) of the limit: the change of shape as large as one turn's.
        const double share = 1 / std::sqrt(count);
        for (const slot_pair& bond : turnable)
            turn_bond_side(bond, (random_unit() - 0.5) * limit * share);
    } else {
        turn_bond_side(turnable[pick()], (random_unit() - 0.5) * limit);
    }
    end_shape_change(atom, true);
    return -1;
}

}  // namespace

bool shape_may_change(int atom)
{
    clear_atom_marks();
    return !molecules_flexible && mark_molecule(atom, 1) == 0;
}

std::vector<std::array<int, 2>> turnable_bonds(int atom)
{
    begin_shape_change(atom);
    std::vector<std::array<int, 2>> bonds;
    for (const slot_pair& bond : turnable)
        bonds.push_back({molecule_atoms[bond.from], molecule_atoms[bond.to]});
    return bonds;
}

void turn_bonds(int atom, const std::vector<bond_turn>& turns)
{
    changed_atom_count = 0;
    begin_shape_change(atom);
    for (const bond_turn& t : turns) {
        const slot_pair& bond = turnable[t.bond];
        for (int n = 0; n < molecule_atom_count; ++n)
            atom_marks[molecule_atoms[n]] = 1;
        const int from = molecule_atoms[bond.from];
        const bool from_side_larger = 2 * mark_bond_side(from, from, molecule_atoms[bond.to], 2) > molecule_atom_count;
        // The other side turned the same way about the bond taken the other way round.
        turn_bond_side(from_side_larger ? slot_pair{bond.to, bond.from} : bond, t.angle);
    }
    end_shape_change(atom, false);
}

torsion_tree molecule_torsion_tree(int atom)
{
    begin_shape_change(atom);
    torsion_tree tree;
    tree.points = shape_before;
    for (int n = 0; n < molecule_atom_count; ++n) {
        const atom_record& record = atoms[molecule_atoms[n]];
        for (int b = 0; b < record.bond_count; ++b)
            if (record.bonds[b].partner > molecule_atoms[n])
                tree.links.push_back({n, slot_of(record.bonds[b].partner)});
    }
    for (const slot_pair& bond : turnable) {
        tree.bonds.push_back({bond.from, bond.to});
        for (int n = 0; n < molecule_atom_count; ++n)
            atom_marks[molecule_atoms[n]] = 1;
        mark_bond_side(molecule_atoms[bond.to], molecule_atoms[bond.to], molecule_atoms[bond.from], 2);
        std::vector<int>& side = tree.sides.emplace_back();
        for (int n = 0; n < molecule_atom_count; ++n)
            if (atom_marks[molecule_atoms[n]] == 2)
                side.push_back(n);
    }
    return tree;
}

void place_molecule_shape(int atom, const std::vector<std::array<double, 3>>& points)
{
    changed_atom_count = 0;
    begin_shape_change(atom);
    std::copy(points.begin(), points.end(), molecule_vectors.begin());
    end_shape_change(atom, false);
}

bool free_atoms_only()
{
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].bond_count > 0)
            return false;
    return true;
}

void place_free_atoms_at_random()
{
    for (int i = 0; i < atom_count; ++i)
        if (atoms[i].bond_count == 0)
            shift_atom_in_position(i, atoms[i].wyckoff_index, 1);
}

int random_move()
{
    const std::vector<int>& movable = count_moves_of_step();
    if (movable.empty())
        stop("Nothing to optimize !");

    const int wanted = static_cast<int>(random_unit() * static_cast<int>(movable.size()));
    if (wanted >= static_cast<int>(movable.size()))
        stop_fatal("Infinite loop #1.");
    const int atom = movable[wanted];

    int weights[8];
    const int fixed = kind_weights(atom, weights);
    const int kind = choose_kind(weights);
    if (kind == 0)
        return -1;
    incremental_update = 0;
    changed_atom_count = 0;
    switch (kind) {
    case shift_atom:
        return move_shift_atom(atom);
    case other_position:
        return move_other_position(atom);
    case exchange:
        return move_exchange(atom);
    case shift_molecule:
        return move_shift_molecule();
    case rotate:
        return move_rotate(atom, fixed);
    default:
        return move_turn_part(atom);
    }
}

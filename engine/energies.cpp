#include "energies.h"

#include "cellatoms.h"
#include "cost.h"
#include "ewald.h"
#include "hofmann.h"
#include "ionisation.h"
#include "metric.h"
#include "model.h"
#include "parallel.h"
#include "parameters.h"
#include "reporter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

int incremental_energy_count = 0;
double charge_scale = 1.0;

namespace {

constexpr double energy_cap = 1e6;

struct translation {
    int t[3];
    double weight;
    double cartesian[3] = {};  // M t for the cell of translation_cell
};

// In P1 a pair and its mirror under -T give the same term, so half the translations suffice.
std::vector<translation> half_translations = [] {
    std::vector<translation> list;
    for (int t2 = -1; t2 <= 1; ++t2)
        for (int t3 = -1; t3 <= 1; ++t3)
            list.push_back({{-1, t2, t3}, 2});
    for (const auto& t : {translation{{0, -1, -1}, 2}, translation{{0, -1, 0}, 2}, translation{{0, 0, -1}, 2},
                          translation{{0, 0, 0}, 1}, translation{{0, 1, -1}, 2}})
        list.push_back(t);
    return list;
}();

std::vector<translation> all_translations = [] {
    std::vector<translation> list;
    for (int t1 = -1; t1 <= 1; ++t1)
        for (int t2 = -1; t2 <= 1; ++t2)
            for (int t3 = -1; t3 <= 1; ++t3)
                list.push_back({{t1, t2, t3}, 1});
    return list;
}();

const std::vector<translation> no_translations;

// The cell matrix the translations' Cartesian vectors were computed for; NaN before the first.
double translation_cell[3][3] = {{std::numeric_limits<double>::quiet_NaN()}};
// lattice_plane_spacings of that cell.
double translation_spacing[3] = {};

// Without Coulomb terms the repulsion-only potential is exactly 0 beyond the contact distance, and
// images that the lattice planes through two atoms hold further apart than this separation (per pair
// of types) are not evaluated; the margin lies far above the rounding of the separation and of the
// squared distance, so each image passed by here is one the distance would pass by. Infinite where
// every image is measured: with Coulomb terms, or a contact below 0, which still measures images at
// no distance.
double unmeasured_separation[max_atom_types][max_atom_types];
// Per type: the largest separation of its pairs, within which the full energy looks at pairs.
double widest_separation[max_atom_types];

// Brings what pair_term reads up to date: the translations' Cartesian vectors and the spacings for
// the current cell, computed once per cell, and the separations for the current potential.
void prepare_pair_terms()
{
    if (!std::equal(&cell_matrix[0][0], &cell_matrix[0][0] + 9, &translation_cell[0][0])) {
        std::copy_n(&cell_matrix[0][0], 9, &translation_cell[0][0]);
        lattice_plane_spacings(translation_spacing);
        for (std::vector<translation>* list : {&half_translations, &all_translations})
            for (translation& tr : *list) {
                const double t[3] = {static_cast<double>(tr.t[0]), static_cast<double>(tr.t[1]),
                                     static_cast<double>(tr.t[2])};
                frac_to_cart(t, tr.cartesian);
            }
    }
    const bool contact_only = pottype == 3 && repulsion_only && !coulomb_on;
    for (int t = 0; t < atom_type_count; ++t)
        for (int u = 0; u < atom_type_count; ++u) {
            const double contact = atom_types[t].pair_parameters[0][u];
            unmeasured_separation[t][u] = contact_only && contact >= 0 ? contact + 1e-6 + 1e-9 * contact
                                                                       : std::numeric_limits<double>::infinity();
        }
    for (int t = 0; t < atom_type_count; ++t)
        widest_separation[t] = *std::max_element(unmeasured_separation[t], unmeasured_separation[t] + atom_type_count);
}

bool in_p1()
{
    return symmetry_operator_count == 1 && wyckoff_count == 1;
}

double cap(double v)
{
    return v > energy_cap || v < -energy_cap ? energy_cap : v;
}

// The two-body term of two cell atoms, images of atoms parent_a and parent_b of `atoms`.
double pair_potential(const atom_record& a, const atom_record& b, int parent_a, int parent_b, double r)
{
    if (r <= 0)
        return energy_cap;
    const atom_type_record& type = atom_types[a.type_index];
    double v = 0;
    switch (pottype) {
    case 2: {
        const double r6 = int_power(r, 6);
        v = type.pair_parameters[0][b.type_index] / (r6 * r6) - type.pair_parameters[1][b.type_index] / r6;
        if (r <= 1)
            v += short_range_wall(r, 1 - r);
        break;
    }
    case 3: {
        const double contact = type.pair_parameters[0][b.type_index];
        const int m = simpreppot_uses_charges > 0 ? 12 : 2;
        if (repulsion_only)
            v = r < contact ? int_power(contact / r, m) - 1 : 0;
        else
            v = int_power(contact / r, m);
        break;
    }
    case 4:
        v = hofmann_energy(parent_a, parent_b, r);
        break;
    default:
        break;
    }
    if (a.type_index == b.type_index)
        v *= a.occupancy * b.occupancy;
    return cap(v);
}

double occupancy_weight(const atom_record& a)
{
    return allow_molecules_on_special_pos ? 1.0 : a.occupancy;
}

double scaled_charge(const atom_record& a)
{
    return atom_types[a.type_index].charge * charge_scale * occupancy_weight(a);
}

// Atoms of one type in one molecule are not summed against each other when molecules may sit on
// special positions: their coinciding images share one site.
bool excluded_pair(const std::vector<atom_record>& cells, int i, int j)
{
    if (!allow_molecules_on_special_pos || cells[i].type_index != cells[j].type_index)
        return false;
    const int mi = molecule_index[cell_atom_parent[i]];
    return mi > 0 && mi == molecule_index[cell_atom_parent[j]];
}

// The cell atoms' coordinates by axis, apart from their records (whose bonds make them kilobytes
// long), for the look over all pairs of the full energy.
point_columns cell_columns;

// The term of the ordered pair (i, j) over all translations, as it enters the energy sum; the
// translations and the separations are the current cell's and potential's.
double pair_term(const std::vector<atom_record>& cells, int i, int j, bool p1)
{
    const atom_record& a = cells[i];
    const atom_record& b = cells[j];
    const double qq = scaled_charge(a) * scaled_charge(b);
    const double fractional[3] = {a.x - b.x, a.y - b.y, a.z - b.z};
    double two_body = 0, real_space = 0;
    const bool contact_only = pottype == 3 && repulsion_only && !coulomb_on;
    const double contact = contact_only ? atom_types[a.type_index].pair_parameters[0][b.type_index] : 0;
    const double beyond_contact = contact * contact * (1 + 1e-12);
    const std::vector<translation>& list = p1 ? half_translations : all_translations;
    // Most pairs have no translation left along some axis and evaluate no image at all, nor their
    // Cartesian difference, which only the images and the Coulomb terms need.
    const double unmeasured = unmeasured_separation[a.type_index][b.type_index];
    unsigned near[3] = {7, 7, 7};
    bool measured = true;
    if (unmeasured < std::numeric_limits<double>::infinity())
        for (int k = 0; k < 3 && measured; ++k)
            measured = (near[k] = near_translations(fractional[k], translation_spacing[k], unmeasured)) != 0;
    double delta[3] = {};
    if (measured)
        frac_to_cart(fractional, delta);
    for (const translation& tr : measured ? list : no_translations) {
        if (j == i && tr.t[0] == 0 && tr.t[1] == 0 && tr.t[2] == 0)
            continue;
        if (!(near[0] >> (tr.t[0] + 1) & near[1] >> (tr.t[1] + 1) & near[2] >> (tr.t[2] + 1) & 1))
            continue;
        const double d[3] = {delta[0] - tr.cartesian[0], delta[1] - tr.cartesian[1], delta[2] - tr.cartesian[2]};
        const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (contact_only && r2 > beyond_contact)
            continue;
        if (bonds_present && is_bonded_image(i, j, tr.t, 1))
            continue;
        const double r = std::sqrt(r2);
        two_body += tr.weight * pair_potential(a, b, cell_atom_parent[i], cell_atom_parent[j], r);
        if (coulomb_on) {
            double term = coulomb_real_term(qq, r);
            if (!p1)
                term = cap(term);
            real_space += tr.weight * term;
        }
    }
    double c = 0;
    if (coulomb_on) {
        c = 0.5 * ewald_reciprocal_sum(delta) + 0.5 * real_space;
        if (qq < 0 && c * qq * coulomb_factor <= -energy_cap)
            c = -energy_cap;
    }
    double term = c * qq * coulomb_factor + 0.5 * two_body;
    if (allow_molecules_on_special_pos)
        term *= a.occupancy * b.occupancy;
    return term;
}

// The squared distance of a flexible molecule's atom from its reference, both unwrapped alike.
double distortion(const atom_record& a)
{
    if (!molecules_flexible || a.bond_count == 0)
        return 0;
    const double p[3] = {a.x, a.y, a.z};
    const double q[3] = {a.reference_x, a.reference_y, a.reference_z};
    short t[3];
    for (int k = 0; k < 3; ++k)
        t[k] = static_cast<short>(a.reference_translation[k] - a.cell_shift[k]);
    const double d = cell_distance(p, q, t);
    return molecule_stiffness * d * d;
}

// The energy terms of one cell atom that do not pair it with others. The Ewald sum counts each
// ion's interaction with its own screening charge, alpha / sqrt(pi) q², which is taken off again so
// that the Coulomb energy does not depend on alpha.
double single_terms(const atom_record& a)
{
    double e = molecule_distortion_weight * distortion(a);
    if (coulomb_on) {
        const double q = scaled_charge(a);
        e += atom_types[a.type_index].self_term * occupancy_weight(a) -
             ewald_alpha / std::sqrt(std::numbers::pi) * q * q * coulomb_factor;
    }
    return e;
}

int count_in(const std::vector<atom_record>& records, int type)
{
    int count = 0;
    for (int i = 0; i < atom_count; ++i)
        if (records[i].type_index == type)
            count +=
                static_cast<int>(wyckoff_positions[records[i].wyckoff_index].multiplicity * records[i].occupancy + 0.5);
    return count;
}

double composition_penalty(int (*count)(int))
{
    double p = 0;
    for (int t = 0; t < atom_type_count; ++t)
        p += std::abs(count(t) - atom_types[t].number_of_atoms * formula_units);
    return 20 * p;
}

void require_potentials()
{
    if (pottype == 0)
        stop("No potential chosen !\n");
    if (potentials_loaded == 0 && pottype != 4)
        stop("No potential parameters loaded after last creation of atoms or bonds !\n");
    if (pottype == 4)
        build_hofmann_pairs();
    if (ewald_k_list.empty())
        build_ewald_k_list();
}

// Below this much work (ordered pairs, a pair with a Coulomb term counting as 50) a full energy
// stays on one thread.
constexpr double pair_work_per_thread = 1 << 16;

double full_energy()
{
    require_potentials();
    const bool p1 = in_p1();
    prepare_pair_terms();  // before any thread reads them
    cell_columns.resize(cell_atom_count);
    for (int i = 0; i < cell_atom_count; ++i)
        cell_columns.set(i, cell_atoms[i].x, cell_atoms[i].y, cell_atoms[i].z);
    std::fill(class_done.begin(), class_done.end(), 0);
    // The first image of every symmetry class (every image in P 1), in order, stands for its class.
    double singles = 0;
    std::vector<int> firsts;
    for (int i = 0; i < cell_atom_count; ++i) {
        const atom_record& a = cell_atoms[i];
        if (std::fabs(a.occupancy - 1) > 1e-8 && allow_molecules_on_special_pos == 0)
            stop("Calculation of potential energy for site occupancy factors < 1.0 !");
        singles += single_terms(a);
        const int parent = cell_atom_parent[i];
        if (!p1 && class_done[parent])
            continue;
        class_done[parent] = 1;
        firsts.push_back(i);
    }
    // Each class's pair sum on whichever thread, added up afterwards in the classes' order.
    std::vector<double> class_sums(firsts.size());
    const int count = static_cast<int>(firsts.size());
    const double work = static_cast<double>(count) * cell_atom_count * (coulomb_on ? 50 : 1);
    for_ranges(0, count, threads_for(work, pair_work_per_thread, count), [&](int from, int to) {
        // Pairs that no image brings within the widest separation of the first atom's type add
        // exactly 0 and are passed by; pair_term measures the rest at their own.
        std::vector<int> near;
        for (int n = from; n <= to; ++n) {
            const int i = firsts[n];
            const double place[3] = {cell_atoms[i].x, cell_atoms[i].y, cell_atoms[i].z};
            cell_columns.find_near(place, 0, cell_atom_count, translation_spacing,
                                   widest_separation[cell_atoms[i].type_index], near);
            double e = 0;
            for (int j : near)
                if (!excluded_pair(cell_atoms, i, j))
                    e += pair_term(cell_atoms, i, j, p1);
            if (!p1)
                e *= image_count[cell_atom_parent[i]];
            class_sums[n] = e;
        }
    });
    double sum = 0;
    for (double e : class_sums)
        sum += e;
    return (composition_penalty(count_type_atoms) + singles + sum) / cell_atom_count;
}

}  // namespace

double int_power(double x, int n)
{
    double result = 1;
    for (int k = 0; k < n; ++k)
        result *= x;
    return result;
}

int count_type_atoms(int type)
{
    return count_in(atoms, type);
}

int count_type_atoms_saved(int type)
{
    return count_in(saved_atoms, type);
}

double pair_energy(int i, int j, double r)
{
    return pair_potential(cell_atoms[i], cell_atoms[j], cell_atom_parent[i], cell_atom_parent[j], r);
}

double short_range_wall(double r, double u)
{
    return 1000 / int_power(r, 12) * (6 * int_power(u, 5) - 15 * int_power(u, 4) + 10 * int_power(u, 3));
}

double calc_energy(int atom)
{
    if (atom >= 0 && energy_current > -100 && energy_current < 100 && incremental_update)
        return energy_current + calc_energy_change(atom);
    return full_energy();
}

double calc_energy_change(int)
{
    ++incremental_energy_count;
    // A move may have added, removed or reordered atoms.
    if (pottype == 4)
        build_hofmann_pairs();
    const bool p1 = in_p1();
    std::vector<char> changed(cell_atom_count, 0);
    for (int n = 0; n < changed_cell_atom_count; ++n)
        changed[changed_cell_atoms[n]] = 1;
    auto term = [&](const std::vector<atom_record>& cells, int i, int j) {
        return excluded_pair(cells, i, j) ? 0.0 : pair_term(cells, i, j, p1);
    };
    prepare_pair_terms();
    auto difference = [&](int i, int j) { return term(cell_atoms, i, j) - term(cell_atoms_saved, i, j); };

    // Each symmetry class is summed from its first image, as in the full evaluation.
    std::vector<char> seen(atom_count, 0);
    double change = 0;
    for (int i = 0; i < cell_atom_count; ++i) {
        const int parent = cell_atom_parent[i];
        if (!p1 && seen[parent])
            continue;
        seen[parent] = 1;
        double e = 0;
        if (changed[i]) {
            for (int j = 0; j < cell_atom_count; ++j)
                e += difference(i, j);
        } else {
            for (int n = 0; n < changed_cell_atom_count; ++n)
                e += difference(i, changed_cell_atoms[n]);
        }
        change += p1 ? e : e * image_count[parent];
    }
    for (int n = 0; n < changed_cell_atom_count; ++n) {
        const int i = changed_cell_atoms[n];
        change += single_terms(cell_atoms[i]) - single_terms(cell_atoms_saved[i]);
    }
    change += composition_penalty(count_type_atoms) - composition_penalty(count_type_atoms_saved);
    return change / cell_atom_count;
}

void scale_repulsion_charges()
{
    charge_scale = 1;
    if (pottype == 3) {
        double smallest = 0;
        for (int t = 0; t < atom_type_count; ++t)
            for (int u = 0; u < atom_type_count; ++u)
                smallest = std::min(smallest, atom_types[t].charge * atom_types[u].charge);
        if (smallest < 0)
            charge_scale = std::sqrt(-3.5 / smallest);
    }
    for (int t = 0; t < atom_type_count; ++t)
        atom_types[t].self_term = ion_self_energy(atom_types[t].element, atom_types[t].charge * charge_scale);
}

void reset_energies()
{
    energy_current = 0;
    energy_previous = 0;
    incremental_energy_count = 0;
    charge_scale = 1.0;
    reset_ewald();
}

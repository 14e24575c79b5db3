#include "cost.h"

#include "cellatoms.h"
#include "diffraction.h"
#include "energies.h"
#include "metric.h"
#include "model.h"
#include "optimizer.h"
#include "parameterreport.h"
#include "parameters.h"
#include "potentials.h"
#include "protocol.h"
#include "results.h"
#include "rfactor.h"
#include "scattering.h"
#include "snapshots.h"
#include "tempfactor.h"
#include "writers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

int changed_atom_count = 0;
int changed_cell_atom_count = 0;
int degrees_of_freedom = 0;
int steps_per_level[4] = {};
int quench_steps[4] = {};
double atom_move_max_by_phase[4] = {};
double mol_move_max_by_phase[4] = {};
double mol_rot_max_by_phase[4] = {};
double energy_current = 0;
double energy_previous = 0;

namespace {

const char* const separator_start = "\n---------------------------------------------------------";
const char* const separator_end = "--------------------\n";

bool uses_energy()
{
    return std::fabs(1 - cfweight) > 1e-8;
}

bool uses_rfactor()
{
    return cfweight > 1e-8;
}

double effective_weight(double c)
{
    if (smooth_rfactors)
        return c <= 0.5 ? 1.8 * c : 0.9 + 0.2 * (c - 0.5);
    if (pottype == 4)
        return c <= 0.5 ? 1.2 * c : 0.6 + 0.8 * (c - 0.5);
    return c;
}

// The R-factor of the cost, with the temperature factor fitted first when asked.
double cost_rfactor(int atom)
{
    return fit_temperature_factor > 0 ? search_temperature_factor(atom) : calc_cost_rfactor(atom, 1);
}

double reported_rfactor()
{
    return uses_rfactor() ? calc_rfactor() : 0;
}

// The images that atoms of molecules may share a site with: those of the same molecule and type,
// ordered by molecule, type and cell atom.
struct sharing_image {
    long long group;
    int image;
    std::array<double, 3> position;  // kept beside the index: the search reads nothing else of the image
};
std::vector<sharing_image> sharing_images;
// Per entry of sharing_images: the chain of touching images it lies in, -1 while no atom reached it.
std::vector<int> chain_of;
std::vector<char> touched;  // per chain: touched by the atom at hand
std::vector<std::size_t> chain_queue;
// The images' positions by axis, in the order of sharing_images, and the entries found near an
// atom and near an image of a chain.
point_columns sharing_columns;
std::vector<int> near_atom, near_image;
std::vector<int> group_ends;  // per group, while the images are placed: where its next image goes
std::vector<int> entry_of_image;  // per cell atom of a molecule: its entry in sharing_images

long long sharing_group(int molecule, int type)
{
    return static_cast<long long>(molecule) * max_atom_types + type;
}

// The images are counted by group and placed, each group's in the cell atoms' order: the order of a
// sort by group and cell atom, without comparing images (the sort's moves of the images, which the
// cell lists type by type within each molecule, cost as much as the rest of the sharing).
void group_sharing_images()
{
    long long last_group = -1;
    for (int j = 0; j < cell_atom_count; ++j)
        if (molecule_index[cell_atom_parent[j]] > 0)
            last_group =
                std::max(last_group, sharing_group(molecule_index[cell_atom_parent[j]], cell_atoms[j].type_index));
    group_ends.assign(static_cast<std::size_t>(last_group + 2), 0);
    for (int j = 0; j < cell_atom_count; ++j)
        if (molecule_index[cell_atom_parent[j]] > 0)
            ++group_ends[sharing_group(molecule_index[cell_atom_parent[j]], cell_atoms[j].type_index) + 1];
    std::partial_sum(group_ends.begin(), group_ends.end(), group_ends.begin());
    sharing_images.resize(static_cast<std::size_t>(group_ends.back()));
    entry_of_image.resize(static_cast<std::size_t>(cell_atom_count));
    for (int j = 0; j < cell_atom_count; ++j) {
        const int molecule = molecule_index[cell_atom_parent[j]];
        if (molecule > 0) {
            const long long group = sharing_group(molecule, cell_atoms[j].type_index);
            entry_of_image[j] = group_ends[group];
            sharing_images[group_ends[group]++] = {group, j, {cell_atoms[j].x, cell_atoms[j].y, cell_atoms[j].z}};
        }
    }
    sharing_columns.resize(static_cast<int>(sharing_images.size()));
    for (std::size_t n = 0; n < sharing_images.size(); ++n) {
        const auto& position = sharing_images[n].position;
        sharing_columns.set(static_cast<int>(n), position[0], position[1], position[2]);
    }
}

auto images_sharing(int molecule, int type)
{
    const long long group = sharing_group(molecule, type);
    return std::equal_range(sharing_images.begin(), sharing_images.end(), sharing_image{group, 0, {}},
                            [](const sharing_image& a, const sharing_image& b) { return a.group < b.group; });
}

// The distance within which an atom's images touch images of its type.
double contact_distance(int atom)
{
    const int type = atoms[atom].type_index;
    return atom_types[type].pair_parameters[0][type];
}

// Whether q under one of the translations by up to one cell along each axis lies closer to p than
// reach. A translation that leaves the lattice planes through p and q further apart than unmeasured
// along any axis is not measured: the distance is at least that separation (spacing[k] times the
// fractional difference), and unmeasured lies above reach by far more than the rounding of either
// figure. Most pairs have no translation left along some axis and cost no distance at all; the
// others are measured under the translations left alone, mostly one.
bool within_reach(const double p[3], const double q[3], double reach, double unmeasured, const double spacing[3])
{
    unsigned near[3];
    for (int k = 0; k < 3; ++k) {
        near[k] = near_translations(p[k] - q[k], spacing[k], unmeasured);
        if (!near[k])
            return false;
    }
    for (unsigned a = near[0]; a; a &= a - 1)
        for (unsigned b = near[1]; b; b &= b - 1)
            for (unsigned c = near[2]; c; c &= c - 1) {
                const short t[3] = {static_cast<short>(std::countr_zero(a) - 1),
                                    static_cast<short>(std::countr_zero(b) - 1),
                                    static_cast<short>(std::countr_zero(c) - 1)};
                if (distance_in(cell_matrix, p, q, t) < reach)
                    return true;
            }
    return false;
}

// Labels the chain of images that touch the image at entry, directly or through others, among the
// entries of its group from first to last. Touching goes both ways
// (within_reach of p and q measures q and p alike, to the bit), so a chain is whole: an image that
// touches one of its images is in it, whichever atom's search reached it first.
void follow_chain(std::size_t entry, std::size_t first, std::size_t last, double reach, double unmeasured,
                  const double spacing[3])
{
    const int chain = static_cast<int>(touched.size());
    touched.push_back(0);
    chain_of[entry] = chain;
    chain_queue.assign(1, entry);
    for (std::size_t c = 0; c < chain_queue.size(); ++c) {
        const double* centre = sharing_images[chain_queue[c]].position.data();
        sharing_columns.find_near(centre, static_cast<int>(first), static_cast<int>(last), spacing, unmeasured,
                                  near_image);
        for (const int n : near_image)
            if (chain_of[n] < 0 &&
                within_reach(centre, sharing_images[n].position.data(), reach, unmeasured, spacing)) {
                chain_of[n] = chain;
                chain_queue.push_back(n);
            }
    }
}

// The entry of the atom's image at its very place, to the bit, where the place touches it; -1 none
// (a coordinate within 1e-8 of a cell face is imaged on the face). Any image that the place touches
// touches this one by the very same measure, and so lies in its chain: the chain is the only one
// the atom touches.
int home_entry(int atom, const double place[3], double reach, double unmeasured, const double spacing[3])
{
    for (int n = 0; n < image_count[atom]; ++n) {
        const int entry = entry_of_image[image_table[atom][n]];
        const double* position = sharing_images[entry].position.data();
        if (std::bit_cast<std::uint64_t>(position[0]) == std::bit_cast<std::uint64_t>(place[0]) &&
            std::bit_cast<std::uint64_t>(position[1]) == std::bit_cast<std::uint64_t>(place[1]) &&
            std::bit_cast<std::uint64_t>(position[2]) == std::bit_cast<std::uint64_t>(place[2]))
            return within_reach(place, position, reach, unmeasured, spacing) ? entry : -1;
    }
    return -1;
}

// Marks the chains that the atom at place touches, following those that no atom reached before.
void touch_chains(int atom, const double place[3], std::size_t first, std::size_t last, double reach, double unmeasured,
                  const double spacing[3])
{
    const int home = home_entry(atom, place, reach, unmeasured, spacing);
    if (home >= 0) {
        if (chain_of[home] < 0)
            follow_chain(home, first, last, reach, unmeasured, spacing);
        touched[chain_of[home]] = 1;
        return;
    }
    sharing_columns.find_near(place, static_cast<int>(first), static_cast<int>(last), spacing, unmeasured, near_atom);
    for (const int n : near_atom)
        if (within_reach(place, sharing_images[n].position.data(), reach, unmeasured, spacing)) {
            if (chain_of[n] < 0)
                follow_chain(n, first, last, reach, unmeasured, spacing);
            touched[chain_of[n]] = 1;
        }
}

std::vector<char> listed;  // per atom: its images are among the changed cell atoms

// The images are copied as one block: an image at a time, the global count would be stored and the
// atom's image count loaded again for each.
void list_images(int a)
{
    const int n = image_count[a];
    std::copy_n(image_table[a].data(), n, changed_cell_atoms.data() + changed_cell_atom_count);
    changed_cell_atom_count += n;
}

// The images of the atoms that the move changed. After a molecule's move the sites its atoms share
// may have changed the occupancy of others of its atoms, which the move did not list: their images
// count as changed too.
void list_changed_images(int atom)
{
    changed_cell_atom_count = 0;
    for (int n = 0; n < changed_atom_count; ++n)
        list_images(changed_atoms[n]);
    if (atom >= 0 || !allow_molecules_on_special_pos)
        return;
    listed.assign(static_cast<std::size_t>(atom_count), 0);
    for (int n = 0; n < changed_atom_count; ++n)
        listed[changed_atoms[n]] = 1;
    for (int i = 0; i < atom_count; ++i)
        if (!listed[i] && molecule_index[i] > 0 && atoms[i].occupancy != saved_atoms[i].occupancy)
            list_images(i);
}

}  // namespace

double calc_cost(int atom, double& energy)
{
    energy = 0;
    update_cell();
    // The saved cell's images stand in the sums; with another number of images the changed ones no
    // longer sit at the indices of their saved selves.
    if (incremental_update == 1 && !saved_cell_has(cell_atom_count))
        incremental_update = 0;
    if (incremental_update == 1)
        list_changed_images(atom);
    double e = 0;
    if (uses_energy()) {
        load_default_potentials();
        e = calc_energy(atom);
        energy_previous = energy_current;
    } else {
        energy_previous = 0;
    }
    energy_current = e;
    // The structure factors follow a molecule's move from its changed images as a single atom's.
    const double r =
        uses_rfactor() ? cost_rfactor(incremental_update == 1 && atom < 0 ? several_atoms_moved : atom) : 0;
    const double w = effective_weight(cfweight);
    energy = e;
    return (1 - w) * e + w * r;
}

void bound_update_drift(int step)
{
    if (step % full_cost_interval == 0)
        incremental_update = 0;
}

void setup_cost(int full)
{
    if (full == 1) {
        coulomb_on = 0;
        repulsion_only = 1;
        for (int i = 0; i < atom_count; ++i)
            if (std::fabs(atom_types[atoms[i].type_index].charge) > 1e-8 &&
                (pottype == 2 || simpreppot_uses_charges > 0)) {
                coulomb_on = 1;
                repulsion_only = 0;
            }
    }
    cffact = pottype == 3 && simpreppot_uses_charges == 0 ? 0.2 : 1.0;
    cfweight = cfweight_current < 0.99999999 ? cfweight_current * cffact : cfweight_current;
    if (pottype == 4 && full == 1) {
        coulomb_on = 0;
        repulsion_only = 0;
    }
    const double atom_limits[4] = {atom_move_max_0, atom_move_max_1, atom_move_max_2, atom_move_max_3};
    const double move_limits[4] = {mol_move_max_0, mol_move_max_1, mol_move_max_2, mol_move_max_3};
    const double rotation_limits[4] = {mol_rot_max_0, mol_rot_max_1, mol_rot_max_2, mol_rot_max_3};
    for (int k = 0; k < 4; ++k) {
        atom_move_max_by_phase[k] = atom_limits[k];
        mol_move_max_by_phase[k] = move_limits[k];
        mol_rot_max_by_phase[k] = rotation_limits[k];
    }
    int moves = 0, single_bonds = 0;
    count_all_atom_moves();
    for (int i = 0; i < atom_count; ++i) {
        if (atoms[i].bond_count == 0)
            moves += atoms[i].move_count;
        for (int b = 0; b < atoms[i].bond_count; ++b)
            if (std::fabs(atoms[i].bonds[b].bond_order - 1) < 1e-8)
                ++single_bonds;
    }
    degrees_of_freedom = moves + 5 * molecule_count + single_bonds / 2;
    const int minimum_steps[4] = {min_num_tsteps_0, min_num_tsteps_1, min_num_tsteps_2, min_num_tsteps_3};
    for (int k = 0; k < 4; ++k) {
        steps_per_level[k] =
            static_cast<int>(degrees_of_freedom * std::pow(2.0, 11 - optspeed) + 0.5) + minimum_steps[k];
        quench_steps[k] = intermediate_quenches && k < 3 ? min_num_relaxsteps + 5 * (10 - optspeed) : 0;
    }
    if (full == 1 && find_tinit_automatically)
        tinit = 0;
    if (full == 1 && uses_energy()) {
        load_default_potentials();
        scale_repulsion_charges();
    }
}

void calc_cost_report()
{
    setup_cost(1);
    print_parameters();
    protocol_printf("\n");
    protocol_printf("*********************************************************");
    protocol_printf("********************\n\n");
    protocol_printf("Cost Function Calculation :\n\n");
    protocol_printf("   Steps    %% finished   costfunction   R-factor [%%]  controlparameter\n");
    if (allow_molecules_on_special_pos)
        share_occupancies();
    if (uses_rfactor())
        require_pattern();
    double energy;
    const double cost = calc_cost(-1, energy);
    if (uses_rfactor())
        protocol_printf("\n%8d   %8d   %14.6f      %5.1f     %14.6f\n", 0, 0, cost, calc_rfactor(), 0.0);
    else
        protocol_printf("\n%8d   %8d   %14.6f        0.0     %14.6f\n", 0, 0, cost, 0.0);
    write_inter_results(0, reported_rfactor(), cost, 0);
    write_inter_results(0, reported_rfactor(), cost, 100);
    write_end_results(0, reported_rfactor(), cost, 100);
    print_final_report("\nCostfunction:\n");
}

void print_final_report(const char* cost_heading)
{
    protocol_printf("%s%s\n", separator_start, separator_end);
    protocol_printf("Final configuration:\n\n");
    print_structure();
    protocol_printf("%s%s\n", separator_start, separator_end);
    if (uses_rfactor()) {
        print_peak_list();
        protocol_printf("%s%s", separator_start, separator_end);
    }
    if (cost_heading) {
        protocol_printf("%s", cost_heading);
        print_cost();
    }
}

void print_cost()
{
    expand_cell();
    double e = 0;
    if (uses_energy()) {
        // Without a potential the set-up leaves the choice to the energy, which stops the run.
        if (pottype == 0)
            setup_cost(1);
        scale_repulsion_charges();
        load_default_potentials();
        e = calc_energy(-1);
    }
    double r = 0;
    if (uses_rfactor()) {
        require_pattern();
        if (fit_temperature_factor > 0)
            search_temperature_factor(-1);
        r = calc_cost_rfactor(-1, 1);
    }
    protocol_printf("\n");
    protocol_printf("Total costfunction      :   %10.6f\n", (1 - cfweight) * e + cfweight * r);
    protocol_printf("2-body-energy [eV/atom] :   %10.6f\n", e);
    protocol_printf("R-factor [%%]             :   %10.6f\n", uses_rfactor() ? calc_rfactor() : 0.0);
    if (fit_temperature_factor > 0)
        protocol_printf("\nBest temperature factor :     %5.2f\n", tempfact);
    cell_atom_count = 0;
}

void share_occupancies()
{
    // Every step asks, and free atoms share nothing: they are passed by in one look.
    const auto first = molecule_index.begin(), end = first + atom_count;
    if (std::none_of(first, end, [](int molecule) { return molecule > 0; }))
        return;
    // Only atoms of molecules whose type has a contact distance share their sites: without any,
    // every molecule atom keeps its whole site, and the cell need not be expanded here (the cost
    // that follows expands it). Occupancies already whole are left, and so the atoms as the
    // snapshots hold them.
    bool changed = false, sharing = false;
    for (int i = 0; i < atom_count; ++i)
        if (molecule_index[i] > 0) {
            if (atoms[i].occupancy != 1) {
                atoms[i].occupancy = 1;
                changed = true;
            }
            sharing = sharing || contact_distance(i) > 0;
        }
    if (changed || sharing)
        note_atoms_changed();
    if (!sharing)
        return;
    // The images of the atoms that moved are made again, as the cost that follows would make them;
    // the whole cell is expanded only where its layout may have changed.
    update_cell();
    group_sharing_images();
    double spacing[3];
    lattice_plane_spacings(spacing);
    // Every atom of a group searches the same images with the same reach: a chain found from one
    // serves the others.
    chain_of.assign(sharing_images.size(), -1);
    touched.clear();
    for (int i = 0; i < atom_count; ++i) {
        if (molecule_index[i] <= 0)
            continue;
        const int type = atoms[i].type_index;
        const double reach = contact_distance(i);
        // No distance is below a reach of 0 or less: the atom has no contacts.
        if (!(reach > 0))
            continue;
        // Pairs that the lattice planes hold further apart than this are not measured; the margin
        // lies far above the rounding of either figure.
        const double unmeasured = reach + 1e-6 + 1e-9 * reach;
        const auto [begin, end] = images_sharing(molecule_index[i], type);
        const std::size_t first = begin - sharing_images.begin(), last = end - sharing_images.begin();
        // The atom's contacts are the chains of the images it touches itself.
        const double place[3] = {atoms[i].x, atoms[i].y, atoms[i].z};
        touch_chains(i, place, first, last, reach, unmeasured, spacing);
        int own = 0;
        for (int n = 0; n < image_count[i]; ++n) {
            const int chain = chain_of[entry_of_image[image_table[i][n]]];
            if (chain >= 0 && touched[chain])
                ++own;
        }
        std::fill(touched.begin(), touched.end(), 0);
        if (own > 1)
            atoms[i].occupancy = 1.0 / own;
    }
}

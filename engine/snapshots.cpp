#include "snapshots.h"

#include "cost.h"
#include "diffraction.h"
#include "model.h"
#include "parameters.h"
#include "scattering.h"

#include <algorithm>
#include <cstdint>
#include <vector>

short snapshot_state = 0;
std::vector<double> saved_a_part;
std::vector<double> saved_b_part;
double saved_tempfact = 0;
double best_energy_current = 0;
double best_energy_previous = 0;
double best_tempfact = 0;

namespace {

// Whatever a move may change besides the records: a change of Wyckoff position may add or remove
// atoms, which shifts the per-atom arrays along with the records.
struct kept_atoms {
    int count = 0;
    std::vector<int> fix;
    std::vector<int> molecule;
};

kept_atoms previous;
kept_atoms best;

// How the atoms stand to the previous configuration. Most moves are refused, and their restore
// leaves the atoms as saved: the next save finds them in place. A move of one atom within its
// position changes that atom's record alone: its restore, or the save after it was kept, copies
// that record alone. Whatever else changes the atoms outside the moves and the snapshots notes it
// (note_atoms_changed); after every other move the relation is unknown.
struct atoms_relation {
    enum { unknown, moved, same, one_differs } kind = unknown;  // moved: since the save
    int atom = -1;  // the one that differs
};
atoms_relation relation;

// The atoms' versions (atoms_version): the live atoms' and those of the two configurations kept. A
// new version is one never given before, also across resets, so that no count kept from before
// takes it for its own.
struct atom_versions {
    std::uint64_t live = 0, previous = 0, best = 0;
};
atom_versions versions;
std::uint64_t versions_given = 0;

void renew_atoms_version()
{
    versions.live = ++versions_given;
}

// The saved parts equal the records' over [first, end) of a list of the size while the count of
// parts changes is the one noted here: after a rejected move the next save finds them in place.
struct saved_parts_state {
    std::uint64_t changes = 0;
    int first = 0, end = 0;
    std::size_t size = 0;
    bool valid = false;

    bool holds(int from, int to) const
    {
        return valid && changes == parts_changes() && first == from && end == to && size == reflections.size();
    }
};
saved_parts_state saved_parts;

int first_selected()
{
    return std::max(first_reflection, 0);
}

int last_selected()
{
    return std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
}

void keep_atoms(std::vector<atom_record>& records, kept_atoms& kept)
{
    for (int i = 0; i < atom_count; ++i)
        copy_atom_record(records[i], atoms[i]);
    kept.count = atom_count;
    kept.fix.assign(fix_mask.begin(), fix_mask.begin() + atom_count);
    kept.molecule.assign(molecule_index.begin(), molecule_index.begin() + atom_count);
}

void bring_back_atoms(const std::vector<atom_record>& records, const kept_atoms& kept)
{
    for (int i = 0; i < kept.count; ++i)
        copy_atom_record(atoms[i], records[i]);
    std::copy(kept.fix.begin(), kept.fix.end(), fix_mask.begin());
    std::copy(kept.molecule.begin(), kept.molecule.end(), molecule_index.begin());
    atom_count = kept.count;
}

}  // namespace

void save_previous_configuration()
{
    if (relation.kind == atoms_relation::one_differs)
        copy_atom_record(saved_atoms[relation.atom], atoms[relation.atom]);
    else if (relation.kind != atoms_relation::same)
        keep_atoms(saved_atoms, previous);
    relation = {atoms_relation::moved};  // the move follows
    versions.previous = versions.live;
    renew_atoms_version();
    // The parts outside the selected range are kept as zeros (a restart point writes them all); only
    // those are cleared, as the vectors mostly keep their size from step to step, and mostly the
    // range is the whole list, which leaves nothing to clear.
    const int size = static_cast<int>(reflections.size());
    const int first = std::min(first_selected(), size), end = std::max(last_selected() + 1, first);
    if (static_cast<int>(saved_a_part.size()) != size || static_cast<int>(saved_b_part.size()) != size || first > 0 ||
        end < size) {
        saved_a_part.resize(reflections.size());
        saved_b_part.resize(reflections.size());
        for (auto* part : {&saved_a_part, &saved_b_part}) {
            std::fill(part->begin(), part->begin() + first, 0.0);
            std::fill(part->begin() + end, part->end(), 0.0);
        }
    }
    if (!saved_parts.holds(first, end)) {
        std::copy(a_parts.begin() + first, a_parts.begin() + end, saved_a_part.begin() + first);
        std::copy(b_parts.begin() + first, b_parts.begin() + end, saved_b_part.begin() + first);
        saved_parts = {parts_changes(), first, end, reflections.size(), true};
    }
    saved_tempfact = tempfact;
    snapshot_state = 1;
}

void restore_previous_configuration()
{
    if (relation.kind == atoms_relation::one_differs)
        copy_atom_record(atoms[relation.atom], saved_atoms[relation.atom]);
    else if (relation.kind != atoms_relation::same)
        bring_back_atoms(saved_atoms, previous);
    relation = {atoms_relation::same};
    versions.live = versions.previous;
    energy_current = energy_previous;
    const int first = first_selected();
    const int last = std::min(last_selected(), static_cast<int>(saved_a_part.size()) - 1);
    restore_structure_factor_parts(saved_a_part.data(), saved_b_part.data(), first, last);
    // The records now hold the saved parts over the range restored.
    if (saved_a_part.size() == reflections.size() && first <= last)
        saved_parts = {parts_changes(), first, last + 1, reflections.size(), true};
    tempfact = saved_tempfact;
    snapshot_state = 0;
}

// The move goes on from the atoms brought back: they keep the move's version.
void restore_saved_atoms()
{
    if (snapshot_state == 2)
        bring_back_atoms(best_atoms, best);
    else
        bring_back_atoms(saved_atoms, previous);
}

void save_best_configuration()
{
    snapshot_state = 2;
    relation = {};  // a move follows
    versions.best = versions.live;
    renew_atoms_version();
    keep_atoms(best_atoms, best);
    best_cell_atoms = cell_atoms_saved;
    best_energy_current = energy_current;
    best_energy_previous = energy_previous;
    best_tempfact = tempfact;
}

void restore_best_configuration()
{
    bring_back_atoms(best_atoms, best);
    relation = {};
    versions.live = versions.best;
    cell_atoms_saved = best_cell_atoms;
    energy_current = best_energy_current;
    energy_previous = best_energy_previous;
    tempfact = best_tempfact;
    snapshot_state = 0;
}

void note_atom_moved_alone(int atom)
{
    if (relation.kind == atoms_relation::moved) {
        relation = {atoms_relation::one_differs, atom};
        versions.live = versions.previous;
    } else {
        relation = {};
    }
}

void note_atoms_changed()
{
    relation = {};
    renew_atoms_version();
}

std::uint64_t atoms_version()
{
    return versions.live;
}

void reset_snapshots()
{
    snapshot_state = 0;
    relation = {};
    renew_atoms_version();
    previous = kept_atoms{};
    best = kept_atoms{};
    saved_a_part.clear();
    saved_b_part.clear();
    saved_parts = {};
}

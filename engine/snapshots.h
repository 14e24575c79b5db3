#pragma once

#include <cstdint>
#include <vector>

// Configurations kept so that an optimiser can undo a move: the previous one (before the last
// move) and the best one (before a move followed by an intermediate quench).

// 1 after the previous configuration was saved, 2 after the best one was, 0 after a restore.
extern short snapshot_state;
// Kept with the previous configuration: the structure-factor parts per reflection (only the
// selected range is used) and the temperature factor.
extern std::vector<double> saved_a_part;
extern std::vector<double> saved_b_part;
extern double saved_tempfact;
// Kept with the best configuration.
extern double best_energy_current;
extern double best_energy_previous;
extern double best_tempfact;

void save_previous_configuration();
void restore_previous_configuration();
void save_best_configuration();
void restore_best_configuration();
// Brings back the atoms of the configuration saved last (previous or best) and nothing else, so
// that a move can be drawn again from where it started.
void restore_saved_atoms();
// Whatever changes the atoms, their fixed coordinates, molecules or count outside a move and the
// snapshots notes it: a refused move's restore leaves the atoms as saved, and the save of the next
// move copies them only when something was noted since. The optimisers note it as a run starts (the
// script may have changed the atoms), the move count when it writes new counts, and the sharing of
// sites when it sets occupancies.
void note_atoms_changed();
// A move notes it right after its save when it changed this atom's coordinates and nothing else of
// the atoms: the restore, or the next save after the move was kept, copies that record alone.
void note_atom_moved_alone(int atom);
// A number for what the atoms hold but their coordinates: it stays while only moves of one atom
// within its position (note_atom_moved_alone) change them, a restore brings back the number of the
// configuration it brings back, and anything else that may change them gives a new one. Within a
// run, as for the restore's copies above, the same number means the same atoms but for coordinates.
std::uint64_t atoms_version();
// Forgets both snapshots, as a fresh run starts.
void reset_snapshots();

#pragma once

// One random change of the configuration, the step of every optimiser.

// 0 asks the annealing for an intermediate quench after an exchange that moves a molecule.
extern short no_intermediate_quench;

// Chooses an atom and a kind of move for it and applies the move within the current move limits
// (moves.h), after saving the configuration it may have to go back to (snapshots.h). Returns the
// moved atom for a shift or a change of Wyckoff position, else -1 (also when nothing moved).
int random_move();

// Whether every atom is a free atom (none is bonded into a molecule).
bool free_atoms_only();

// Puts every free atom at a random place of its Wyckoff position, as a run's start does; the
// coordinates the user fixed stay.
void place_free_atoms_at_random();

#pragma once

#include "heldturns.h"

#include <array>
#include <vector>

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

// Whether the moves change the shape of the atom's molecule: not where one of its atoms is fixed
// (it only turns about that atom) nor where molecules are flexible (their atoms move alone).
bool shape_may_change(int atom);
// The bonds of the atom's molecule that may turn (its single bonds in no ring), each as its two
// atoms.
std::vector<std::array<int, 2>> turnable_bonds(int atom);
// A turn about the bond with this index in turnable_bonds' list, by angle degrees.
struct bond_turn {
    int bond;
    double angle;
};
// Turns the atom's molecule about its bonds as listed, each time the smaller side (the one without
// the bond's first atom when both are alike); the larger stays in place, as where the most of a
// molecule lies right only an end of it is turned. The moved atoms are listed as changed.
void turn_bonds(int atom, const std::vector<bond_turn>& turns);
// The atom's molecule as a tree of turns, its points the Cartesian vectors from the atom.
torsion_tree molecule_torsion_tree(int atom);
// Gives the atom's molecule the shape of these points, vectors from the atom as
// molecule_torsion_tree has them, listing its atoms as changed.
void place_molecule_shape(int atom, const std::vector<std::array<double, 3>>& points);

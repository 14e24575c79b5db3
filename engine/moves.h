#pragma once

// Helpers of the random moves: putting an atom on a Wyckoff position and walking molecules.

extern double current_atom_move_max;  // Å; the optimisers set it before every move

// mode 0: a random step from the atom's coordinates; 1: random free parameters; 2: the atom's
// own coordinates. Fixed coordinates and a fixed position index are kept.
void shift_atom_in_position(int atom, int position, int mode);
// Turns a Cartesian vector about axis 0, 1 or 2 by an angle in degrees; out may be in.
void rotate_about_axis(int axis, double angle, const double in[3], double out[3]);
// Appends the atom and everything bonded to it to molecule_atoms with its Cartesian vector from
// the reference atom, following bond translations so that the molecule comes out whole.
void collect_molecule_cartesian(int atom, const int translation[3], int reference);

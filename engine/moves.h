#pragma once

#include <array>

// Helpers of the random moves: putting an atom on a Wyckoff position and walking molecules.

// The move limits; the optimisers set them before every move.
extern double current_atom_move_max;  // Å
extern double current_mol_move_max;  // Å
extern double current_mol_rot_max;  // degrees
extern double current_mol_part_rot_max;  // degrees

// mode 0: a random step from the atom's coordinates; 1: random free parameters; 2: the atom's
// own coordinates. Fixed coordinates and a fixed position index are kept.
void shift_atom_in_position(int atom, int position, int mode);
// Turns a Cartesian vector about axis 0, 1 or 2 by an angle in degrees; out may be in.
void rotate_about_axis(int axis, double angle, const double in[3], double out[3]);
// Appends the atom and everything bonded to it to molecule_atoms with its Cartesian vector from
// the reference atom, following bond translations so that the molecule comes out whole.
void collect_molecule_cartesian(int atom, const int translation[3], int reference);
// 1 when the walk from atom reaches target without the bond with this index at the start atom;
// visited atoms are marked 1.
int bond_in_ring(int atom, int start, int target, int bond_index);
// Marks with value everything reachable from atom, leaving the start atom's bond to excluded
// aside; an atom already marked with value is not entered again. Returns the number marked.
int mark_bond_side(int atom, int start, int excluded, int value);
// A turn of Cartesian vectors by angle degrees about any axis through the origin, as a matrix.
struct turn_matrix {
    double m[3][3];
};
// axis is a unit vector.
turn_matrix turn_about(const double axis[3], double angle);
// out may be in.
void turn_by(const turn_matrix& turn, const double in[3], double out[3]);
// Turns the molecule of atom about the centre atom; translation is the image of atom as the walk
// reached it.
void rotate_molecule(int atom, const int translation[3], int centre, const turn_matrix& turn);
// Moves the points by the proper turn and shift that bring them closest onto target, in the least
// squares (the fit of unit quaternions): points and target are count Cartesian vectors each; with
// weights, each point's square counts by its weight.
void superpose_onto(std::array<double, 3>* points, const std::array<double, 3>* target, int count,
                    const double* weights = nullptr);

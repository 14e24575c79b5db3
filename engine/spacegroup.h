#pragma once

#include "model.h"

#include <string>

// -1, -2 or -3 for a term naming x, y or z; otherwise the term's leading number.
double parse_coordinate_term(const std::string& text);
// One coordinate expression into a row; a Wyckoff row adds the bit of a lone free coordinate to
// free_mask (null for an operator row).
void parse_coordinate_expression(const std::string& expression, coordinate_row& row, short* free_mask);
// Value of a row for the coordinates (x, y, z); inline, as every cell image takes six.
inline double apply_coordinate_row(const coordinate_row& row, const double coordinates[3])
{
    const double first = row.t1 < 0 ? coordinates[static_cast<int>(-row.t1) - 1] : row.t1;
    const double second = row.t2 < 0 ? coordinates[static_cast<int>(-row.t2) - 1] : row.t2;
    return row.s1 * first + row.s2 * second;
}

// Replaces the symmetry state by a space-group file; returns the name that opened.
std::string load_space_group(const std::string& name);
// Crystal-system code from the space-group number and the current cell.
void derive_crystal_system();
// First Wyckoff position with this multiplicity and letter; -1 when there is none.
int find_wyckoff_position(int multiplicity, char letter);
// Reads a position code as written in the files and scripts: multiplicity, then its letter.
int lookup_wyckoff_code(const std::string& code);

// Adds or removes free atoms of the atom's type until the cell holds the number the composition
// asks for; strict: failing to get there stops the run.
void place_atom_on_position(int atom, int strict);
// Atoms of the type's atoms in the cell: multiplicity times occupancy, rounded, summed.
int atoms_placed(int type);
// The number of atoms of the atom's type that the composition puts into the cell: per formula unit
// times z for a single atom, the type's count for an atom of a molecule.
long long placement_target(int atom);

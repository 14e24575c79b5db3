#pragma once

#include <string>

// Reads a configuration file (".cfg") into the model, replacing atoms, types, bonds and molecules.
void load_cfg(const std::string& name);
// Creates atoms of one type: on drawn positions (position -1) until the composition is reached,
// or one atom on the given position at x, y, z.
void new_atoms(int element, double charge, int number, int position, double x, double y, double z, int fix);
// Checks nothing more and stops the run: bonds are made only from files.
void new_bond(int first, int second, double order);

// Appends a bond slot to the atom; an atom holds at most max_bonds.
void add_bond(int atom, int partner, const short translation[3], double order);
// A bond slot as a fresh atom holds it.
void clear_bond_slots(int atom);
// Gives every bonded atom the number of its molecule; with naming, the counters and names are
// rebuilt from the molecules' formulas.
void number_molecules(bool naming);
// Stops the run when no cell is set.
void require_cell();

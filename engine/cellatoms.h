#pragma once

// The atoms of the whole cell (cell_atoms and its tables, model.h) built from the asymmetric unit.

// Rebuilds every kept symmetry image of every atom.
void expand_cell();
// The same cell as expand_cell, imaging again only the atoms that changed since the last expansion
// where that gives the very same cell atoms.
void update_cell();
// The cell atoms were set or emptied elsewhere (a restart file, a reset): the next update expands
// the whole cell.
void forget_cell_layout();
// Brings a moved atom back into the cell, keeping its bonds and its partners' bonds consistent.
void wrap_atom_into_cell(int atom);
// 1 when one of cell atom i's bonds reaches cell atom j with translation sign x t.
int is_bonded_image(int i, int j, const int t[3], int sign);

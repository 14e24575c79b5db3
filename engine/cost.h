#pragma once

// The cost every optimiser minimises: a weighted sum of the potential energy and the R-factor.

extern int changed_atom_count;  // atoms in changed_atoms (model.h), set by the moves
extern int changed_cell_atom_count;
extern int degrees_of_freedom;
extern int steps_per_level[4];
extern int quench_steps[4];
extern double atom_move_max_by_phase[4];
extern double mol_move_max_by_phase[4];
extern double mol_rot_max_by_phase[4];
extern double energy_current;
extern double energy_previous;

// The cost of the current configuration after the move of the atom (-1: of several atoms, or none)
// that random_move made; the changes are followed from the moved atoms alone where
// incremental_update allows. energy receives the energy part.
double calc_cost(int atom, double& energy);
// Makes the cost of every full_cost_interval-th step of an optimiser an evaluation in full: a cost
// updated from the moved atoms alone carries the rounding of every update before it.
constexpr int full_cost_interval = 1000;
void bound_update_drift(int step);
// Run with full 1 before a command's first cost, with 0 inside its loops.
void setup_cost(int full);
// "calccost": the cost with its protocol block and the result sets.
void calc_cost_report();
// "printcost": total, energy and R-factor in the protocol.
void print_cost();
// The end of "calccost" and of the optimisers: the final configuration, the peak list and, under
// the heading, the cost (none without a heading).
void print_final_report(const char* cost_heading);
// Shares the occupancy of a molecule atom among its images that coincide on a special position.
void share_occupancies();

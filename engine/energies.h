#pragma once

// The potential energy per atom of the cell: the two-body potential, the Coulomb energy by the
// Ewald sum, the ions' self terms, the composition penalty and the distortion of flexible
// molecules.

constexpr double coulomb_factor = 14.39836339;  // eV Å per squared elementary charge

extern int incremental_energy_count;
extern double charge_scale;

// The energy per cell atom; with a moved atom (not -1) updated from the changed images when the
// last value can be trusted.
double calc_energy(int atom);
// The change since the configuration of cell_atoms_saved, from the terms the changed images are in.
double calc_energy_change(int atom);
// The two-body term of cell atoms i and j at distance r.
double pair_energy(int i, int j, double r);
// Scales the charges for the repulsion potential so that the most attractive pair has the product
// -3.5.
void scale_repulsion_charges();
int count_type_atoms(int type);
int count_type_atoms_saved(int type);
double int_power(double x, int n);
// The wall that keeps atoms apart at unphysically short distances, u below where it starts.
double short_range_wall(double r, double u);
// Back to the state of a fresh run.
void reset_energies();

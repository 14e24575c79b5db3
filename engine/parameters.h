#pragma once

#include <string>
#include <vector>

// One variable per "set" parameter, named like it.
extern int optspeed;
extern double cfweight, cfweight_current, elid, cffact, lambda, background, sigmaintensity, pdifftol;
extern double tinit, tparam, tlimit, tempfact;
extern int formula_units;  // formula units per cell, set as "z" or "Z"
extern int pottype, simpreppot_uses_charges;
extern int intermediate_quenches, min_num_relaxsteps;
extern int min_num_tsteps_0, min_num_tsteps_1, min_num_tsteps_2, min_num_tsteps_3;
extern int equilsteps, find_tinit_automatically;
extern double min_start_acc_rate;  // set in percent, stored as a fraction
extern double max_start_temperature;
extern int molecules_flexible;
extern double molecule_stiffness, molecule_distortion_weight;
extern int allow_molecules_on_special_pos;
extern double precession_angle_alpha;
extern int check_peak_positions, peak_triangles, increase_large_2theta_contribution;
extern double mol_move_max_0, mol_move_max_1, mol_move_max_2, mol_move_max_3;
extern double mol_rot_max_0, mol_rot_max_1, mol_rot_max_2, mol_rot_max_3;
extern double mol_part_rot_max, mol_move_max_quench, mol_rot_max_quench, mol_part_rot_max_quench;
extern double mol_move_max_ref_1, mol_move_max_ref_2, mol_rot_max_ref_1, mol_rot_max_ref_2;
extern double mol_part_rot_max_ref_1, mol_part_rot_max_ref_2;
extern double atom_move_max_0, atom_move_max_1, atom_move_max_2, atom_move_max_3;
extern double at_move_max_ref_1, at_move_max_ref_2;
extern double t_ref_phase_1, t_ref_phase_2;
extern int merge_reflections_Fhkl, smooth_rfactors, smooth_Fhkl_comparison;
extern double smooth_parameter;
extern int use_precession_geometry;
extern double max_average_peak_dev, point_of_inflection, max_weight, step_size, triangle_base_width;
extern int radiation, geometry, writestep, maxnumsteps;
extern double flatpar, qpar, guinangle, guind, dum1dbl;
extern int dum1int;

// Scattering values of the dummy scatterer "du", set by "dumscatter" and never reset.
extern double dumscatter_xray[9];
extern double dumscatter_neutron;
extern double dumscatter_electron[9];

// Whether the value is the parameter's default or one "set" would accept unchanged; true for a
// variable that is no parameter's. Short reals of the files are rounded to six decimals, which the check allows.
bool within_set_range(const void* variable, double value);
// set(name, values...): arguments[1] is the name, the values follow.
void set_parameter(const std::vector<std::string>& arguments);
// Every parameter to its default, except "seed", "elid" and "dumscatter".
void reset_parameters();

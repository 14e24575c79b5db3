#pragma once

#include "parameters.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Agreement of the calculated with the experimental data.

// The high-angle weight C at a 2theta in degrees; 1 while the weighting is off.
double high_angle_weight(double two_theta);
// The smoothing of cost R-factors.
double smoothed_rfactor(double r);
// r smoothed where the parameters ask for it: inline, as the R-factor batches take it lane by lane.
inline double smooth_rfactor(double r)
{
    return smooth_rfactors ? smoothed_rfactor(r) : r;
}
// The R-factor of the cost, high angles weighted and smoothed as the parameters ask.
double calc_cost_rfactor(int atom, int recompute);
// The structure factors that calc_cost_rfactor(atom, 1) compares, without their intensities:
// calc_cost_rfactor(atom, 0) or calc_cost_intensities takes them on.
void calc_cost_structure_factors(int atom);
// The intensities of the structure factors as they stand, without comparing.
void calc_cost_intensities();
// The plain R-factor in percent, from structure factors computed in full.
double calc_rfactor();
// Stops the run when no reflection list exists.
void require_pattern();
// The peak-list report of the protocol.
void print_peak_list();
// The table of reflections in the range compared with their observed values, the calculated ones
// scaled; nothing without a file.
void write_reflection_comparison(std::FILE* file, double scale);
// The last record of the peak group that starts at record i (a record of group -1 is a group by
// itself); the group may run past last_reflection, never past the end of the list.
int group_end(int i);
// Notes a change of the reflections that the R-factor passes derive their peak groups from: their
// number, angles, Lorentz-polarisation values, multiplicities, inclusion, observed intensities or
// groups. Whatever changes one of them calls it afterwards: the passes keep what they derived until
// the next note.
void note_reflection_changes();
// How many changes were noted; the count changes with every note.
std::uint64_t reflection_changes();
// group_end of every record as noted; a list of another length than the one noted is noted afresh.
const std::vector<int>& peak_group_ends();

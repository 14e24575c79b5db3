#pragma once

#include <vector>

// Peak profiles on the equidistant 2theta grid that the pattern loader makes while peak_triangles
// is on.
extern int profile_point_count;
extern std::vector<double> profile_points;  // 2theta in degrees
extern std::vector<double> profile_exp;
extern std::vector<double> profile_calc;
// Running sums from the first point, as a restart point keeps them: the experimental ones are made
// with the experimental profile (their last entry is its total), the calculated ones only by
// update_calc_profile_sums.
extern std::vector<double> profile_exp_sums;
extern std::vector<double> profile_calc_sums;

// Pearson VII peak of exponent 1.5 with unit area times the intensity; its full width at half
// maximum is the width.
double pearson_profile(double x, double peak, double intensity, double width);
// Allocates the grid of count zeroed points.
void alloc_profile(int count);
void release_profile();
// What the calculated profile keeps from the grid's points (see compute_calc_profile) is made again
// after this call; alloc_profile and compute_exp_profile make it. Whoever sets the points makes the
// experimental profile on them, or calls it.
void note_profile_grid_changes();
void compute_exp_profile();
// Adds one peak of the given intensity (negative to take some off) to the experimental profile.
void add_to_exp_profile(double two_theta, double intensity);
// The calculated profile from the reflections' intensities, and its total. The peaks' shapes at the
// points are kept from one call to the next while the width stays, the reflections are not noted as
// changed (note_reflection_changes) and the grid not (note_profile_grid_changes).
void compute_calc_profile();
// The same from the intensities times scale, which they keep, compared with the experimental
// profile: returns the sum over the points of the weight
// (high_angle_weight when weighted, else 1) times |exp - f calc|, f bringing the calculated total
// onto the experimental one (0 when nothing was calculated). The points' terms are summed in
// four interleaved sums, added at the end.
double compare_calc_profile(double scale, bool weighted);
void update_calc_profile_sums();
// high_angle_weight of every point of the grid.
const std::vector<double>& profile_point_weights();
// The largest of those weights and 1, kept with them.
double largest_profile_point_weight();
double profile_exp_total();
double profile_calc_total();

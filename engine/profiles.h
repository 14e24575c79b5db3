#pragma once

#include <vector>

// Peak profiles on the equidistant 2theta grid that the pattern loader makes while peak_triangles
// is on.
extern int profile_point_count;
extern std::vector<double> profile_points;  // 2theta in degrees
extern std::vector<double> profile_exp;
extern std::vector<double> profile_calc;
// Running sums from the first point; their last entries are the profile totals.
extern std::vector<double> profile_exp_sums;
extern std::vector<double> profile_calc_sums;

// Pearson VII peak of exponent 1.5 with unit area times the intensity; its full width at half
// maximum is the width.
double pearson_profile(double x, double peak, double intensity, double width);
// Allocates the grid of count zeroed points.
void alloc_profile(int count);
void release_profile();
void compute_exp_profile();
// Adds one peak of the given intensity (negative to take some off) to the experimental profile.
void add_to_exp_profile(double two_theta, double intensity);
void compute_calc_profile();
// high_angle_weight of every point of the grid.
const std::vector<double>& profile_point_weights();
// The largest of those weights and 1, kept with them.
double largest_profile_point_weight();
double profile_exp_total();
double profile_calc_total();

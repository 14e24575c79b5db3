#pragma once

#include <cstdint>
#include <vector>

// One reflection: the carrier of calculated and observed intensities.
struct reflection_record {
    short h = 0, k = 0, l = 0;
    short multiplicity = 1;
    short include = 1;  // above 0: takes part in sums, scale and R-factors
    int group = -1;  // peak group; -1 none
    double d = 0;
    double theta = 0;  // Bragg angle in degrees
    double theta_peak = 0;
    double i_calc = 0;
    double i_obs = 0;
    double lp = 0;
    double f[10] = {};
    double s2 = 0;
};

// Sorted by theta, then h, k, l; its size is the reflection count.
extern std::vector<reflection_record> reflections;
extern int first_reflection;
extern int last_reflection;
extern double theta_min;  // half of "2thetamin"
extern double theta_max;  // half of "2thetamax"
extern double exp_intensity_sum;
extern double calc_intensity_sum;
constexpr double theta_resolution = 5e-05;

extern short has_exp_pattern;
extern short exp_is_fhkl;
extern int fhkl_mode;
extern short fit_temperature_factor;

// The parts A and B of the reflections' structure factors F = A + iB before the temperature factor:
// a_parts[r] and b_parts[r] are those of reflections[r]. In arrays of their own beside the list, as
// the update adds contributions to them over runs of reflections and a rejected move copies saved
// ones back: kept in the records, both went through every record, step after step.
extern std::vector<double> a_parts;
extern std::vector<double> b_parts;
// The parts of a list made anew: a zero for every reflection, noted as a write.
void clear_parts();

// Whatever writes the parts (the structure-factor update, a restore of saved parts, a restart read,
// a new list) notes it afterwards: a copy of them taken at one count of notes holds their values
// while the count stays.
void note_parts_changes();
// How many writes of the parts were noted; the count changes with every note.
std::uint64_t parts_changes();

// Releases the reflection list with its observed intensities and everything derived from it.
void release_diffraction_data();
// Releases the data and restores the selected range, sums and switches of a fresh run.
void reset_diffraction();
// Sum of observed intensities of the included reflections in the selected range.
double sum_selected_intensities();

/*
 * Turns the mismatch between calculated and observed diffraction intensities into a percentage,
 * weighted for the cost or plain, and prints the reflection and peak tables. An evaluation first
 * has the structure factors computed, then takes the scale from the two global intensity sums,
 * then adds up absolute differences over the selected range. The kind of data picks the pass:
 * single reflections for exp_is_fhkl, a profile for peak_triangles, otherwise peak groups summed
 * before they are compared. The group ends are kept between passes until note_reflection_changes
 * derives them afresh and raises the counter by which other code recognises outdated data.
 */
#include "rfactor.h"

#include "cellatoms.h"
#include "diffraction.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "profiles.h"
#include "protocol.h"
#include "reporter.h"
#include "scattering.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

// The scale that brings the calculated onto the experimental intensities; the experimental sum
// falls back to the calculated one when it is zero. 0 when nothing was calculated.
double intensity_scale()
{
    // The fallback is written to the global, so it outlasts this call: the callers' later 100 /
    // exp_intensity_sum divides by the replaced value.
    if (std::fabs(exp_intensity_sum) < 1e-8)
        exp_intensity_sum = calc_intensity_sum;
    return calc_intensity_sum != 0 ? exp_intensity_sum / calc_intensity_sum : 0;
}

// Asked after intensity_scale, which may just have filled in the experimental sum; a true result
// keeps the callers from dividing by zero.
bool nothing_calculated()
{
    return calc_intensity_sum == 0 || exp_intensity_sum == 0;
}

void require_data()
{
    if (reflections.empty() || !has_exp_pattern)
        stop("No experimental powderdiff loaded !\n");
}

// Keeps the scaled calculated intensities and compares the profiles: the sum of the weighted
// absolute differences over the points and the experimental total.
double profile_difference(double scale, bool weighted, double& total)
{
    total = profile_exp_total();
    return compare_calc_profile(scale, weighted);
}

// Largest weight used, at least 1; C grows with 2theta, so it is the weight of the last value.
struct weight_tracker {
    double largest = 1;
    double at(double two_theta)
    {
        const double c = high_angle_weight(two_theta);
        if (c > largest)
            largest = c;
        return c;
    }
};

// Applied to both sides of a difference, so two values under the background agree. With a
// background of 5, 3 against 4 adds 0 and 3 against 8 adds 8; a value of exactly 5 is kept.
double below_background(double value)
{
    return value < background ? 0 : value;
}

// group_end of every record, noted once per list for the R-factor passes, and the notes so far.
std::vector<int> group_ends;
std::uint64_t noted_changes = 0;

// The sums of calculated and observed intensities of the records first..end; inlined into the
// R-factor passes, which otherwise keep their running sum in memory across the call.
[[gnu::always_inline]] inline void group_sums(int first, int end, double& calc, double& obs)
{
    calc = 0, obs = 0;
    for (int n = first; n <= end; ++n) {
        calc += reflections[n].i_calc;
        obs += reflections[n].i_obs;
    }
}

}  // namespace

int group_end(int i)
{
    const int count = static_cast<int>(reflections.size());
    const int group = reflections[i].group;
    int end = i;
    // Ungrouped records all carry -1, so without this test neighbouring ones would merge into one
    // group.
    if (group != -1)
        while (end + 1 < count && reflections[end + 1].group == group)
            ++end;
    return end;
}

const std::vector<int>& peak_group_ends()
{
    // Only the length is checked here; a regrouping that keeps the length goes unseen until it is
    // noted.
    if (group_ends.size() != reflections.size())
        note_reflection_changes();
    return group_ends;
}

std::uint64_t reflection_changes()
{
    return noted_changes;
}

void note_reflection_changes()
{
    ++noted_changes;
    const int count = static_cast<int>(reflections.size());
    group_ends.resize(reflections.size());
    for (int r = 0; r < count;) {
        const int end = group_end(r);
        // Each member gets the end, not just the first, so a range may start inside a group.
        // Groups 4, 4, -1, 7, 7 give the ends 1, 1, 2, 4, 4.
        std::fill(group_ends.begin() + r, group_ends.begin() + end + 1, end);
        r = end + 1;
    }
}

double high_angle_weight(double two_theta)
{
    if (!increase_large_2theta_contribution)
        return 1;
    const double p = point_of_inflection;
    // Subtracting atan(-p) makes the weight exactly 1 at 2theta 0; the rise is steepest at p. With
    // max_weight 3 and p 60 it is about 1.99 at 60 degrees and 2.98 at 120.
    return 1 + (max_weight - 1) / pi * (std::atan(two_theta - p) - std::atan(-p));
}

double smoothed_rfactor(double r)
{
    // The cap keeps 210 - limited at 10 or more, so the fractional power below never gets a
    // negative base.
    const double limited = std::min(r, 200.0);
    // With smooth_parameter 0 the exponent is 1 and an r of 100 stays practically 100; with 1 the
    // exponent is 0.1 and 100 becomes about 79.8.
    return limited - limited * std::exp(-std::pow(210 - limited, std::pow(10.0, -smooth_parameter)));
}

void require_pattern()
{
    if (reflections.empty())
        stop("No experimental powder diffraction pattern loaded !\n");
}

namespace {

void cost_structure_factors(int atom, int recompute)
{
    require_data();
    // Without incremental updates the atom gives way to -1, the value calc_rfactor passes for a
    // full calculation.
    calc_structure_factors(incremental_update ? atom : -1, recompute);
}

}  // namespace

void calc_cost_structure_factors(int atom)
{
    require_data();
    calc_structure_factor_parts(incremental_update ? atom : -1);
}

void calc_cost_intensities()
{
    cost_structure_factors(-1, 0);
}

double calc_cost_rfactor(int atom, int recompute)
{
    cost_structure_factors(atom, recompute);
    const double scale = intensity_scale();
    // Without calculated intensities the data cannot be matched at all.
    if (nothing_calculated())
        return 100;
    weight_tracker weight;
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    double sum = 0;
    if (exp_is_fhkl) {
        for (int r = first_reflection; r <= last; ++r) {
            const reflection_record& record = reflections[r];
            if (record.include <= 0)
                continue;
            const double c = weight.at(2 * record.theta);
            const double calc = c * below_background(scale * record.i_calc);
            const double obs = c * below_background(record.i_obs);
            const double difference = std::fabs(obs - calc);
            // The logarithm damps large misfits only where both values are nonzero: 120 against 20
            // adds ln 100, about 4.6, while 120 against 0 adds the full 120. Differences up to 1
            // add nothing, which also keeps the logarithm from going negative.
            if (smooth_Fhkl_comparison && std::fabs(calc) > 1e-8 && std::fabs(obs) > 1e-8)
                sum += difference > 1 ? std::log(difference) : 0;
            else
                sum += difference;
        }
    } else if (peak_triangles) {
        double total;
        // This pass never calls weight.at, so the divisor has to come from the profile points.
        weight.largest = largest_profile_point_weight();
        sum = profile_difference(scale, true, total);
        return total != 0 ? 100 / total * sum / weight.largest : 100;
    } else {
        const std::vector<int>& ends = peak_group_ends();
        for (int r = first_reflection; r <= last;) {
            const int end = ends[r];
            double calc, obs;
            group_sums(r, end, calc, obs);
            // Unweighted, every weight is 1: no need to evaluate it group by group and pass by pass.
            const double c = increase_large_2theta_contribution ? weight.at(2 * reflections[r].theta) : 1;
            // The cut follows the summing: with a background of 5, two reflections of 3 count as 6
            // instead of vanishing one by one.
            sum += c * std::fabs(below_background(obs) - below_background(scale * calc));
            r = end + 1;
        }
    }
    // Dividing by the largest weight offsets the raised contributions: a sum of 150 against an
    // experimental total of 1000 with largest weight 3 gives 5 before smoothing.
    return smooth_rfactor(100 / exp_intensity_sum * sum / weight.largest);
}

double calc_rfactor()
{
    require_data();
    expand_cell();
    calc_structure_factors(-1, 1);
    const double scale = intensity_scale();
    if (nothing_calculated()) {
        warn("The calculated intensities are all zero: the R-factor is set to 100 %%.");
        return 100;
    }
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    double sum = 0;
    if (exp_is_fhkl) {
        // Neither weight nor background cut applies here, so the result can differ from the cost's
        // even with weighting and smoothing off.
        for (int r = first_reflection; r <= last; ++r)
            if (reflections[r].include > 0)
                sum += std::fabs(scale * reflections[r].i_calc - reflections[r].i_obs);
    } else if (peak_triangles) {
        double total;
        sum = profile_difference(scale, false, total);
        return total != 0 ? 100 / total * sum : 100;
    } else {
        const std::vector<int>& ends = peak_group_ends();
        for (int r = first_reflection; r <= last;) {
            const int end = ends[r];
            double calc, obs;
            group_sums(r, end, calc, obs);
            sum += std::fabs(below_background(scale * calc) - below_background(obs));
            r = end + 1;
        }
    }
    return 100 / exp_intensity_sum * sum;
}

void write_reflection_comparison(std::FILE* file, double scale)
{
    if (!file)
        return;
    double cell[6];
    // The matrix yields three lengths, then three angles in degrees, which d_spacing takes in
    // radians.
    cell_from_matrix(cell);
    std::fputs("  h  k  l    Mult     d      |Fcalc|   |Fexp|    Diff\n", file);
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    for (int r = first_reflection; r <= last; ++r) {
        const reflection_record& record = reflections[r];
        if (record.include <= 0)
            continue;
        const double d =
            d_spacing(record.h, record.k, record.l, cell[0], cell[1], cell[2], cell[3] * degrees_to_radians,
                      cell[4] * degrees_to_radians, cell[5] * degrees_to_radians);
        std::fprintf(file, "%3d%3d%3d    %3d    %6.4f   %6.1f   %6.1f   %6.1f\n", record.h, record.k, record.l,
                     record.multiplicity, d, scale * record.i_calc, record.i_obs,
                     std::fabs(record.i_obs - scale * record.i_calc));
    }
}

void print_peak_list()
{
    require_pattern();
    // Without an experimental pattern the table shows the intensities as they stand.
    if (has_exp_pattern)
        calc_structure_factors(-1, 1);
    protocol_printf("Powder diffraction pattern (peaklist):\n\n");
    const double scale = intensity_scale();
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    if (exp_is_fhkl) {
        protocol_printf("Selected peaks:\n\n");
        write_reflection_comparison(protocol_file, scale);
        return;
    }
    protocol_printf("  2theta(min)   2theta(max)");
    protocol_printf("     I(calc)   I(exp)       D(I)\n");
    for (int r = first_reflection; r <= last;) {
        const int end = group_end(r);
        double calc, obs;
        group_sums(r, end, calc, obs);
        calc *= scale;
        // One side above the background is enough, so a peak missing from the other side is still
        // listed.
        if (calc > background || obs > background)
            protocol_printf("%11.3f    %11.3f    %8.1f   %8.1f   %8.1f\n", 2 * reflections[r].theta_peak,
                            2 * reflections[end].theta_peak, calc, obs, std::fabs(calc - obs));
        r = end + 1;
    }
}

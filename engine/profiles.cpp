#include "profiles.h"

#include "diffraction.h"
#include "parameters.h"

#include <algorithm>
#include <cmath>

int profile_point_count = 0;
std::vector<double> profile_points;
std::vector<double> profile_exp;
std::vector<double> profile_calc;
std::vector<double> profile_exp_sums;
std::vector<double> profile_calc_sums;

namespace {

void running_sums(const std::vector<double>& values, std::vector<double>& sums)
{
    double sum = 0;
    for (int i = 0; i < profile_point_count; ++i)
        sums[i] = sum += values[i];
}

double last_of(const std::vector<double>& sums)
{
    return profile_point_count > 0 ? sums[profile_point_count - 1] : 0;
}

}  // namespace

double pearson_profile(double x, double peak, double intensity, double width)
{
    const double u = 2 * (x - peak) / width;
    return intensity / width * 0.7664209 * std::pow(1 + 0.587401 * u * u, -1.5);
}

void alloc_profile(int count)
{
    profile_point_count = count;
    for (auto* values : {&profile_points, &profile_exp, &profile_calc, &profile_exp_sums, &profile_calc_sums})
        values->assign(count, 0.0);
}

void release_profile()
{
    alloc_profile(0);
}

void compute_exp_profile()
{
    const double width = triangle_base_width;
    for (int i = 0; i < profile_point_count; ++i) {
        double sum = 0;
        for (const reflection_record& record : reflections)
            sum += pearson_profile(profile_points[i], 2 * record.theta, record.i_obs, width);
        profile_exp[i] = sum;
    }
    running_sums(profile_exp, profile_exp_sums);
}

void add_to_exp_profile(double two_theta, double intensity)
{
    for (int i = 0; i < profile_point_count; ++i)
        profile_exp[i] += pearson_profile(profile_points[i], two_theta, intensity, triangle_base_width);
    running_sums(profile_exp, profile_exp_sums);
}

void compute_calc_profile()
{
    const double width = triangle_base_width;
    // The list is sorted by theta, so the reflections near a point form one run.
    auto below = [](const reflection_record& record, double two_theta) { return 2 * record.theta < two_theta; };
    for (int i = 0; i < profile_point_count; ++i) {
        const double x = profile_points[i];
        double sum = 0;
        auto r = std::lower_bound(reflections.begin(), reflections.end(), x - 3 * width, below);
        for (; r != reflections.end() && 2 * r->theta - x <= 3 * width; ++r) {
            if (std::fabs(x - 2 * r->theta) > 3 * width)
                continue;
            const double value = pearson_profile(x, 2 * r->theta, r->i_calc, width);
            if (value > 0)
                sum += value;
        }
        profile_calc[i] = sum;
    }
    running_sums(profile_calc, profile_calc_sums);
}

double profile_exp_total()
{
    return last_of(profile_exp_sums);
}

double profile_calc_total()
{
    return last_of(profile_calc_sums);
}

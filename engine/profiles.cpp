#include "profiles.h"

#include "diffraction.h"
#include "parameters.h"
#include "processorfeatures.h"
#include "rfactor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

int profile_point_count = 0;
std::vector<double> profile_points;
std::vector<double> profile_exp;
std::vector<double> profile_calc;
std::vector<double> profile_exp_sums;
std::vector<double> profile_calc_sums;

namespace {

// Counts the grids and experimental profiles made: what is kept from the points (the peaks' shapes,
// the points' weights) is made again after a new one. A look at the count costs far less than a
// comparison of every point.
std::uint64_t grid_generation = 1;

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

// The power term of every reflection's peak at each point it reaches within three widths: it
// depends only on the positions and the width, which stay over a run while only intensities
// change, so it is made once and kept until the width changes, or the reflections or the grid with
// its experimental profile are made again (a peak's angle changes only so).
// The entries lie in blocks of eight points side by side: a block has a row for each reflection that
// one of its points reaches, in the list's order, with the power term of each of its points, 0 for
// a point that the reflection does not reach (or one past the grid's end), which adds nothing. Each
// point's sum so runs through its own entries in their order, eight points at a time with one height.
constexpr int block_points = 8;

struct peak_shapes {
    double width = 0;
    std::uint64_t grid = 0;
    std::uint64_t reflection_list = 0;
    std::vector<int> block_start;  // per block, its first row; one more at the end
    std::vector<int> reflection;  // one per row
    std::vector<double> power;  // block_points per row
    std::vector<double> areas;  // per reflection, the sum of its power terms over the points it reaches

    bool fit(double wanted_width) const
    {
        return width == wanted_width && grid == grid_generation && reflection_list == reflection_changes() &&
               areas.size() == reflections.size();
    }

    void make(double wanted_width)
    {
        width = wanted_width;
        grid = grid_generation;
        reflection_list = reflection_changes();
        // Each point's entries first, then laid out in blocks.
        std::vector<int> start(1, 0), point_reflection;
        std::vector<double> point_power;
        // The list is sorted by theta, so the reflections near a point form one run.
        auto below = [](const reflection_record& record, double two_theta) { return 2 * record.theta < two_theta; };
        for (int i = 0; i < profile_point_count; ++i) {
            const double x = profile_points[i];
            auto r = std::lower_bound(reflections.begin(), reflections.end(), x - 3 * width, below);
            for (; r != reflections.end() && 2 * r->theta - x <= 3 * width; ++r) {
                if (std::fabs(x - 2 * r->theta) > 3 * width)
                    continue;
                const double u = 2 * (x - 2 * r->theta) / width;
                point_reflection.push_back(static_cast<int>(r - reflections.begin()));
                point_power.push_back(std::pow(1 + 0.587401 * u * u, -1.5));
            }
            start.push_back(static_cast<int>(point_reflection.size()));
        }
        block_start.assign(1, 0);
        reflection.clear();
        power.clear();
        std::vector<int> reached;
        for (int first = 0; first < profile_point_count; first += block_points) {
            const int end = std::min(first + block_points, profile_point_count);
            reached.assign(point_reflection.begin() + start[first], point_reflection.begin() + start[end]);
            std::sort(reached.begin(), reached.end());
            reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
            // Each point's entries rise through the list as the rows do.
            int next[block_points] = {};
            for (const int r : reached) {
                reflection.push_back(r);
                for (int i = first; i < first + block_points; ++i) {
                    int& n = next[i - first];
                    const bool entry = i < end && start[i] + n < start[i + 1] && point_reflection[start[i] + n] == r;
                    power.push_back(entry ? point_power[start[i] + n++] : 0);
                }
            }
            block_start.push_back(block_start.back() + static_cast<int>(reached.size()));
        }
        areas.assign(reflections.size(), 0.0);
        for (size_t e = 0; e < point_reflection.size(); ++e)
            areas[point_reflection[e]] += point_power[e];
    }
};

peak_shapes shapes;
std::vector<double> heights;  // per reflection, for the calculated profile at hand

// high_angle_weight of every point, kept while the grid and the weighting stay.
struct point_weights {
    bool raised = false;
    double inflection = 0, ceiling = 0;
    std::uint64_t grid = 0;
    std::vector<double> weights;
    double largest = 1;  // of the weights and 1
};

point_weights weights;

// The calculated total: each reflection's height times the area of its power terms, summed as
// scale_heights says; a height that is not positive adds nothing, as its peak adds nothing to the
// profile.
double calc_total = 0;

// What a pass over the blocks sums beside making the calculated profile: nothing, or the points'
// absolute differences from the experimental profile, unweighted or weighted.
enum class comparison { none, unweighted, weighted };

// Scales the reflections' calculated intensities and makes the heights (intensity over width times
// the constant, as pearson_profile evaluates it) and the calculated total: the products of the
// positive heights and their areas, summed in four interleaved sums over the list, added at the end.
[[gnu::always_inline]] inline double scale_heights(double scale, double width)
{
    using lanes = double __attribute__((vector_size(4 * sizeof(double))));
    using bits = long long __attribute__((vector_size(4 * sizeof(double))));
    reflection_record* records = reflections.data();
    double* height = heights.data();
    const double* area = shapes.areas.data();
    const int count = static_cast<int>(reflections.size());
    lanes totals = {};
    int r = 0;
    for (; r + 4 <= count; r += 4) {
        const lanes intensity =
            lanes{records[r].i_calc, records[r + 1].i_calc, records[r + 2].i_calc, records[r + 3].i_calc} * scale;
        for (int k = 0; k < 4; ++k)
            records[r + k].i_calc = intensity[k];
        const lanes h = intensity / width * 0.7664209;
        std::memcpy(height + r, &h, sizeof h);
        lanes a;
        std::memcpy(&a, area + r, sizeof a);
        const lanes term = h * a;
        totals += std::bit_cast<lanes>(std::bit_cast<bits>(term) & (h > 0));
    }
    for (; r < count; ++r) {
        const double h = (records[r].i_calc *= scale) / width * 0.7664209;
        height[r] = h;
        if (h > 0)
            totals[r % 4] += h * area[r];
    }
    return (totals[0] + totals[1]) + (totals[2] + totals[3]);
}

// The calculated profile from the shapes and the heights: the same product as pearson_profile's,
// evaluated left to right, the height once per reflection, then times the power term taken from the
// shapes. A value that is not positive adds nothing; adding 0 instead leaves the sum's bits as they
// are, since the sum is never -0, and needs no branch. Each lane does a point's sum with the very
// operations of a sum of its own, so the build for any instruction set gives the same bits (none
// contracts a multiply and an add: the build turns contraction off). Compared, each point adds its
// weight times |exp - f calc| to the sum of its place among four, as it is made.
template <comparison compare>
[[gnu::always_inline]] inline double sum_profile(const double* weight, double f)
{
    using lanes = double __attribute__((vector_size(block_points * sizeof(double))));
    using bits = long long __attribute__((vector_size(block_points * sizeof(double))));
    using four = double __attribute__((vector_size(4 * sizeof(double))));
    const double* height = heights.data();
    const double* exp = profile_exp.data();
    double* calc = profile_calc.data();
    const int full_blocks = profile_point_count / block_points;
    four differences = {};
    for (size_t b = 0; b + 1 < shapes.block_start.size(); ++b) {
        lanes sums = {};
        for (int row = shapes.block_start[b]; row < shapes.block_start[b + 1]; ++row) {
            lanes power;
            std::memcpy(&power, shapes.power.data() + block_points * row, sizeof power);
            const lanes value = height[shapes.reflection[row]] * power;
            sums += std::bit_cast<lanes>(std::bit_cast<bits>(value) & (value > 0));
        }
        const int first = static_cast<int>(block_points * b);
        if (static_cast<int>(b) < full_blocks) {
            std::memcpy(calc + first, &sums, sizeof sums);
            if constexpr (compare != comparison::none) {
                lanes e;
                std::memcpy(&e, exp + first, sizeof e);
                lanes d = std::bit_cast<lanes>(std::bit_cast<bits>(e - f * sums) & 0x7fffffffffffffffLL);
                if constexpr (compare == comparison::weighted) {
                    lanes w;
                    std::memcpy(&w, weight + first, sizeof w);
                    d = w * d;
                }
                for (int half = 0; half < block_points; half += 4)
                    differences += four{d[half], d[half + 1], d[half + 2], d[half + 3]};
            }
        } else {
            for (int i = first; i < profile_point_count; ++i) {
                calc[i] = sums[i - first];
                if constexpr (compare != comparison::none)
                    differences[i % 4] +=
                        (compare == comparison::weighted ? weight[i] : 1) * std::fabs(exp[i] - f * calc[i]);
            }
        }
    }
    return (differences[0] + differences[1]) + (differences[2] + differences[3]);
}

// Scales the reflections' calculated intensities, makes the calculated profile and its total;
// compared, returns the sum above with f the experimental total over the calculated one (0 when
// nothing was calculated).
template <comparison compare>
[[gnu::always_inline]] inline double profile_pass(const double* weight, double scale)
{
    calc_total = scale_heights(scale, triangle_base_width);
    const double f = calc_total != 0 ? profile_exp_total() / calc_total : 0;
    return sum_profile<compare>(weight, f);
}

template <comparison compare>
double profile_pass_baseline(const double* weight, double scale)
{
    return profile_pass<compare>(weight, scale);
}

#if defined(__x86_64__) || defined(__i386__)
template <comparison compare>
__attribute__((target("avx2"))) double profile_pass_avx2(const double* weight, double scale)
{
    return profile_pass<compare>(weight, scale);
}

template <comparison compare>
__attribute__((target("avx512f"))) double profile_pass_avx512(const double* weight, double scale)
{
    return profile_pass<compare>(weight, scale);
}
#endif

template <comparison compare>
double make_calc_profile(const double* weight, double scale)
{
    const double width = triangle_base_width;
    if (!shapes.fit(width))
        shapes.make(width);
    heights.resize(reflections.size());
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx512())
        return profile_pass_avx512<compare>(weight, scale);
    if (has_avx2())
        return profile_pass_avx2<compare>(weight, scale);
#endif
    return profile_pass_baseline<compare>(weight, scale);
}

}  // namespace

double pearson_profile(double x, double peak, double intensity, double width)
{
    const double u = 2 * (x - peak) / width;
    return intensity / width * 0.7664209 * std::pow(1 + 0.587401 * u * u, -1.5);
}

void alloc_profile(int count)
{
    note_profile_grid_changes();
    profile_point_count = count;
    for (auto* values : {&profile_points, &profile_exp, &profile_calc, &profile_exp_sums, &profile_calc_sums})
        values->assign(count, 0.0);
}

void release_profile()
{
    alloc_profile(0);
}

void note_profile_grid_changes()
{
    ++grid_generation;
}

void compute_exp_profile()
{
    note_profile_grid_changes();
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
    // Times 1 leaves every intensity's bits as they are.
    make_calc_profile<comparison::none>(nullptr, 1);
}

double compare_calc_profile(double scale, bool weighted)
{
    if (weighted)
        return make_calc_profile<comparison::weighted>(profile_point_weights().data(), scale);
    return make_calc_profile<comparison::unweighted>(nullptr, scale);
}

void update_calc_profile_sums()
{
    running_sums(profile_calc, profile_calc_sums);
}

const std::vector<double>& profile_point_weights()
{
    const bool stale = weights.raised != (increase_large_2theta_contribution != 0) ||
                       weights.inflection != point_of_inflection || weights.ceiling != max_weight ||
                       weights.grid != grid_generation;
    if (stale) {
        weights.raised = increase_large_2theta_contribution != 0;
        weights.inflection = point_of_inflection;
        weights.ceiling = max_weight;
        weights.grid = grid_generation;
        weights.weights.resize(profile_point_count);
        weights.largest = 1;
        for (int i = 0; i < profile_point_count; ++i) {
            weights.weights[i] = high_angle_weight(profile_points[i]);
            weights.largest = std::max(weights.largest, weights.weights[i]);
        }
    }
    return weights.weights;
}

double largest_profile_point_weight()
{
    profile_point_weights();
    return weights.largest;
}

double profile_exp_total()
{
    return last_of(profile_exp_sums);
}

double profile_calc_total()
{
    return calc_total;
}

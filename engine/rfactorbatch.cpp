#include "rfactorbatch.h"

#include "diffraction.h"
#include "parameters.h"
#include "processorfeatures.h"
#include "rfactor.h"
#include "scattering.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using lane_values = rfactor_batch::lane_values;
using lane_bits = std::int64_t __attribute__((vector_size(sizeof(lane_values))));
constexpr int lanes = rfactor_batch::lanes;

double cut_background(double value)
{
    return value < background ? 0 : value;
}

// What one evaluation reads: the reflections' terms from the range's first reflection, the lanes'
// temperature factors, the groups; and where it leaves each group's calculated sums.
struct lane_pass {
    const double* a;
    const double* b;
    const double* factor;
    const char* included;
    const double* const* rows;
    int count;
    const int* group_ends;
    const double* weights;
    const double* observed;
    int group_count;
    const double* tail;
    int tail_count;
    double* group_sums;
};

// The lanes' calculated intensities go into the sums as soon as they are known: the sum of all
// included ones and that of their group, each lane in the order of the list; then the groups'
// differences from the observed sums. Every lane does the scalar operations in the scalar order.
[[gnu::always_inline]] inline void sum_lanes_body(const lane_pass& pass, lane_values& calculated, lane_values& sum)
{
    calculated = lane_values{};
    lane_values in_group{};
    int i = 0;
    for (int g = 0; g < pass.group_count; ++g) {
        in_group = lane_values{};
        for (const int end = std::min(pass.group_ends[g], pass.count - 1); i <= end; ++i) {
            lane_values t;
            for (int k = 0; k < lanes; ++k)
                t[k] = pass.rows[k][i];
            const lane_values at = pass.a[i] * t, bt = pass.b[i] * t;
            const lane_values value = pass.factor[i] * (at * at + bt * bt);
            in_group += value;
            if (pass.included[i])
                calculated += value;
        }
        std::memcpy(pass.group_sums + g * lanes, &in_group, sizeof in_group);
    }
    for (int n = 0; n < pass.tail_count; ++n)
        in_group += pass.tail[n];
    std::memcpy(pass.group_sums + (pass.group_count - 1) * lanes, &in_group, sizeof in_group);
    lane_values scale;
    for (int k = 0; k < lanes; ++k)
        scale[k] = calculated[k] != 0 ? exp_intensity_sum / calculated[k] : 0;
    sum = lane_values{};
    const lane_values zero{};
    for (int g = 0; g < pass.group_count; ++g) {
        lane_values group;
        std::memcpy(&group, pass.group_sums + g * lanes, sizeof group);
        const lane_values scaled = scale * group;
        const lane_values difference = pass.observed[g] - (scaled < background ? zero : scaled);
        const lane_values magnitude =
            std::bit_cast<lane_values>(std::bit_cast<lane_bits>(difference) & 0x7fffffffffffffffLL);
        sum += pass.weights[g] * magnitude;
    }
}

// The same loops compiled for AVX-512, for AVX2 and for the baseline; neither contracts a multiply and an add
// (the build turns contraction off), so both give the bits of the scalar evaluation.
void sum_lanes(const lane_pass& pass, lane_values& calculated, lane_values& sum)
{
    sum_lanes_body(pass, calculated, sum);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void sum_lanes_avx2(const lane_pass& pass, lane_values& calculated, lane_values& sum)
{
    sum_lanes_body(pass, calculated, sum);
}

__attribute__((target("avx512f"))) void sum_lanes_avx512(const lane_pass& pass, lane_values& calculated,
                                                         lane_values& sum)
{
    sum_lanes_body(pass, calculated, sum);
}
#endif

}  // namespace

bool rfactor_batch::prepare()
{
    if (exp_is_fhkl || peak_triangles || !has_exp_pattern || reflections.empty() || first_reflection < 0 ||
        std::fabs(exp_intensity_sum) < 1e-8)
        return false;
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    if (first_reflection > last)
        return false;
    first_ = first_reflection;
    count_ = last - first_ + 1;
    a_.resize(count_);
    b_.resize(count_);
    factor_.resize(count_);
    included_.resize(count_);
    for (int i = 0; i < count_; ++i) {
        const reflection_record& record = reflections[first_ + i];
        a_[i] = record.a_part;
        b_[i] = record.b_part;
        factor_[i] = record.multiplicity * record.lp;
        included_[i] = record.include > 0;
    }
    group_ends_.clear();
    weights_.clear();
    observed_.clear();
    largest_weight_ = 1;
    const std::vector<int>& ends = peak_group_ends();
    int end = first_;
    for (int r = first_; r <= last; r = end + 1) {
        end = ends[r];
        const double weight = increase_large_2theta_contribution ? high_angle_weight(2 * reflections[r].theta) : 1;
        largest_weight_ = std::max(largest_weight_, weight);
        double observed = 0;
        for (int n = r; n <= end; ++n)
            observed += reflections[n].i_obs;
        group_ends_.push_back(end - first_);
        weights_.push_back(weight);
        observed_.push_back(cut_background(observed));
    }
    tail_.clear();
    for (int n = last + 1; n <= end; ++n)
        tail_.push_back(reflections[n].i_calc);
    group_sums_.resize(group_ends_.size() * lanes);
    return true;
}

void rfactor_batch::evaluate(const double* b, int count, double* r)
{
    // Lanes beyond the count repeat the first one's row, looked up once.
    const double* rows[lanes];
    for (int k = 0; k < lanes; ++k)
        rows[k] = k < count ? temperature_factor_row(b[k]) + first_ : rows[0];
    const lane_pass pass{a_.data(),
                         b_.data(),
                         factor_.data(),
                         included_.data(),
                         rows,
                         count_,
                         group_ends_.data(),
                         weights_.data(),
                         observed_.data(),
                         static_cast<int>(group_ends_.size()),
                         tail_.data(),
                         static_cast<int>(tail_.size()),
                         group_sums_.data()};
    lane_values calculated, sum;
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx512())
        sum_lanes_avx512(pass, calculated, sum);
    else if (has_avx2())
        sum_lanes_avx2(pass, calculated, sum);
    else
#endif
        sum_lanes(pass, calculated, sum);
    for (int k = 0; k < count; ++k)
        r[k] = calculated[k] == 0 || exp_intensity_sum == 0
                   ? 100
                   : smooth_rfactor(100 / exp_intensity_sum * sum[k] / largest_weight_);
}

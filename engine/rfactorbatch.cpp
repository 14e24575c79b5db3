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
#include <type_traits>

namespace {

using lane_values = rfactor_batch::lane_values;
constexpr int lanes = rfactor_batch::lanes;
using two_lanes = double __attribute__((vector_size(2 * sizeof(double))));

// Below the background a value counts as 0: the comparison's mask clears its bits, where a branch
// on the data would be mispredicted about every other group.
double cut_background(double value)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & -std::uint64_t{!(value < background)});
}

// |observed - calculated| of groups side by side, the calculated sums scaled and cut at the
// background (below it a value counts as 0, the comparison's mask clearing its bits), as every
// evaluation takes the groups' differences. The scale and the observed sums are lanes like the
// calculated sums or one value for all.
template <class V>
[[gnu::always_inline]] inline V group_differences(auto scale, V calculated, auto observed)
{
    using bits = decltype(V{} < V{});
    const V scaled = scale * calculated;
    const V kept = std::bit_cast<V>(std::bit_cast<bits>(scaled) & ~(scaled < background));
    return std::bit_cast<V>(std::bit_cast<bits>(observed - kept) & 0x7fffffffffffffffLL);
}

// Calls body with whether every reflection is included and whether every group is single as
// constants, std::true_type or std::false_type: the loops are compiled without the tests that the
// case makes needless, as most patterns are of one kind or both.
template <class Body>
[[gnu::always_inline]] inline void with_pattern_kind(bool every_included, bool single_groups, Body body)
{
    if (every_included && single_groups)
        body(std::true_type{}, std::true_type{});
    else if (every_included)
        body(std::true_type{}, std::false_type{});
    else if (single_groups)
        body(std::false_type{}, std::true_type{});
    else
        body(std::false_type{}, std::false_type{});
}

// What one evaluation reads: the reflections' terms from the range's first reflection, the lanes'
// temperature factors side by side, the groups; and where it leaves each group's calculated sums.
struct lane_pass {
    const double* a_parts;  // the parts read in place: a copy cost more than the reads
    const double* b_parts;
    const double* factor;
    const char* included;
    bool every_included;  // then the sum of all takes every value, without looking
    const double* factors;  // the lanes' temperature factors, lanes values a reflection
    int values;  // the lanes summed, from the first
    int count;
    const rfactor_batch::group_place* places;
    bool single_groups;  // every group one reflection of the range, none beyond: each value is its sum
    bool weighted;
    const double* weights;
    double largest_weight;
    const double* observed;
    int group_count;
    const double* tail;
    int tail_count;
    double* group_sums;
};

// Sums stored part by part, each part a store of its vector: copied as one array, the parts would
// be kept in memory, through the whole loop, instead of in registers.
template <class V, int parts>
[[gnu::always_inline]] inline void store_sums(double* to, const V (&sums)[parts])
{
    for (int p = 0; p < parts; ++p)
        std::memcpy(to + p * (sizeof(V) / sizeof(double)), &sums[p], sizeof(V));
}

// The lanes' calculated intensities go into the sums as soon as they are known: the sum of all
// included ones and that of their group, each lane in the order of the list; then the groups'
// differences from the observed sums. Every lane does the scalar operations in the scalar order.
// The lanes are held in vectors V of the processor's width, as many as the pass's values take (the
// groups' sums keep their place of lanes values a group): vectors wider than the processor's would
// be taken apart and put together through memory at every step, and the lanes beyond the values
// would be summed for nothing.
// The sums are locals until the end: kept in the callers' variables, which the stores of the groups'
// sums might alias, each addition would go through memory. So is the pass: read through the
// reference, its pointers would be loaded again after every group's store.
// The lanes' R-factors are divided out here too, 100 where nothing was calculated, in the vectors
// that hold the sums: taken out lane by lane and tested, they cost as much as the division.
template <class V, int parts, bool every_included, bool single_groups>
[[gnu::always_inline]] inline void sum_lanes_body(const lane_pass& passed, lane_values& calculated_sums,
                                                  double* rfactors)
{
    constexpr int width = sizeof(V) / sizeof(double);
    using bits = decltype(V{} < V{});  // integers of the width of the lanes
    const lane_pass pass = passed;
    V calculated[parts] = {};
    V in_group[parts] = {};
    // One loop over the reflections, a group's sums stored at its last one: most groups hold one
    // or two reflections, so a loop per group would cost about as much as their sums.
    double* group_sums = pass.group_sums;
    for (int i = 0; i < pass.count; ++i) {
        V value[parts];
        for (int p = 0; p < parts; ++p) {
            V t;
            std::memcpy(&t, pass.factors + i * lanes + p * width, sizeof t);
            const V at = pass.a_parts[i] * t, bt = pass.b_parts[i] * t;
            value[p] = pass.factor[i] * (at * at + bt * bt);
        }
        if (every_included || pass.included[i])
            for (int p = 0; p < parts; ++p)
                calculated[p] += value[p];
        // A group of one reflection takes its value as its sum, without adding it to 0: the two
        // differ only for a value of -0, which the differences below take as they take +0 (scaled,
        // cut and subtracted, either gives a difference of the same magnitude).
        if (single_groups || pass.places[i] == rfactor_batch::group_place::alone) {
            store_sums(group_sums, value);
            group_sums += lanes;
            continue;
        }
        for (int p = 0; p < parts; ++p)
            in_group[p] += value[p];
        if (pass.places[i] == rfactor_batch::group_place::last) {
            store_sums(group_sums, in_group);
            group_sums += lanes;
            for (V& sum : in_group)
                sum = V{};
        }
    }
    // The last group also takes the calculated intensities beyond the range.
    if (!single_groups && pass.tail_count > 0) {
        double* last_sums = pass.group_sums + (pass.group_count - 1) * lanes;
        for (int p = 0; p < parts; ++p)
            std::memcpy(&in_group[p], last_sums + p * width, sizeof(V));
        for (int n = 0; n < pass.tail_count; ++n)
            for (V& sum : in_group)
                sum += pass.tail[n];
        store_sums(last_sums, in_group);
    }
    // Part by part, as the groups' sums: copied as one array, the parts would be kept in memory.
    lane_values total = {};
    store_sums(reinterpret_cast<double*>(&total), calculated);
    // Each lane's scale, 0 where nothing was calculated: the quotients of all lanes at once, those
    // of a sum of 0 cleared by the comparison's mask.
    V part_scale[parts], sum[parts] = {};
    for (int p = 0; p < parts; ++p)
        part_scale[p] = std::bit_cast<V>(std::bit_cast<bits>(exp_intensity_sum / calculated[p]) & (calculated[p] != 0));
    // Unweighted, each weight is 1, whose product with a magnitude is the magnitude.
    const auto add_differences = [&](auto weighted) {
        for (int g = 0; g < pass.group_count; ++g)
            for (int p = 0; p < parts; ++p) {
                V group;
                std::memcpy(&group, pass.group_sums + g * lanes + p * width, sizeof group);
                const V magnitude = group_differences(part_scale[p], group, pass.observed[g]);
                sum[p] += weighted ? pass.weights[g] * magnitude : magnitude;
            }
    };
    if (pass.weighted)
        add_differences(std::true_type{});
    else
        add_differences(std::false_type{});
    calculated_sums = total;
    const double percent = 100 / exp_intensity_sum;
    for (int p = 0; p < parts; ++p) {
        const V rfactor = percent * sum[p] / pass.largest_weight;
        const bits calculated_any = calculated[p] != 0;
        const V chosen = std::bit_cast<V>((std::bit_cast<bits>(rfactor) & calculated_any) |
                                          (std::bit_cast<bits>(V{} + 100) & ~calculated_any));
        std::memcpy(rfactors + p * width, &chosen, sizeof chosen);
    }
}

// The body with as many vectors V as the pass's count of values takes.
template <class V, int parts = 1>
[[gnu::always_inline]] inline void sum_lanes_for(const lane_pass& pass, lane_values& calculated, double* rfactors)
{
    if constexpr (parts * sizeof(V) < sizeof(lane_values))
        if (pass.values > parts * static_cast<int>(sizeof(V) / sizeof(double)))
            return sum_lanes_for<V, parts + 1>(pass, calculated, rfactors);
    // Dispatched here, not through with_pattern_kind: a lambda's body would be compiled for the
    // baseline processor, not for the vectors of the caller.
    if (pass.every_included && pass.single_groups)
        sum_lanes_body<V, parts, true, true>(pass, calculated, rfactors);
    else if (pass.every_included)
        sum_lanes_body<V, parts, true, false>(pass, calculated, rfactors);
    else if (pass.single_groups)
        sum_lanes_body<V, parts, false, true>(pass, calculated, rfactors);
    else
        sum_lanes_body<V, parts, false, false>(pass, calculated, rfactors);
}

// The same loops compiled for AVX-512, for AVX2 and for the baseline; none contracts a multiply and
// an add (the build turns contraction off), so all give the bits of the scalar evaluation.
using four_lanes = double __attribute__((vector_size(4 * sizeof(double))));

void sum_lanes(const lane_pass& pass, lane_values& calculated, double* rfactors)
{
    sum_lanes_for<two_lanes>(pass, calculated, rfactors);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void sum_lanes_avx2(const lane_pass& pass, lane_values& calculated, double* rfactors)
{
    sum_lanes_for<four_lanes>(pass, calculated, rfactors);
}

__attribute__((target("avx512f"))) void sum_lanes_avx512(const lane_pass& pass, lane_values& calculated,
                                                         double* rfactors)
{
    sum_lanes_for<lane_values>(pass, calculated, rfactors);
}
#endif

// The loops of the processor's widest vectors, and how many lanes one of them holds.
struct lane_kernel {
    void (*sum)(const lane_pass&, lane_values&, double*);
    int width;
};

lane_kernel widest_kernel()
{
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx512())
        return {sum_lanes_avx512, static_cast<int>(sizeof(lane_values) / sizeof(double))};
    if (has_avx2())
        return {sum_lanes_avx2, static_cast<int>(sizeof(four_lanes) / sizeof(double))};
#endif
    return {sum_lanes, static_cast<int>(sizeof(two_lanes) / sizeof(double))};
}

// Chosen once, on first use: the processor's features asked for at every evaluation cost more than
// the call they choose.
const lane_kernel& kernel()
{
    static const lane_kernel chosen = widest_kernel();
    return chosen;
}

}  // namespace

int rfactor_batch::vector_lanes()
{
    return kernel().width;
}

// Inline, as current_inputs: called, each cost as many instructions as its tests, the inputs passed
// through memory.
[[gnu::always_inline]] inline bool rfactor_batch::applies()
{
    return !exp_is_fhkl && !peak_triangles && has_exp_pattern && !reflections.empty() && first_reflection >= 0 &&
           std::fabs(exp_intensity_sum) >= 1e-8 &&
           first_reflection <= std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
}

[[gnu::always_inline]] inline rfactor_batch::group_inputs rfactor_batch::current_inputs(int last, int end)
{
    return {reflection_changes(), first_reflection, last, end, background, increase_large_2theta_contribution,
            point_of_inflection,  max_weight};
}

bool rfactor_batch::prepare()
{
    if (!applies())
        return false;
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    const std::vector<int>& ends = peak_group_ends();
    const int end = ends[last];
    if (!(current_inputs(last, end) == inputs_))
        take_groups(last, end);
    tail_.clear();
    for (int n = last + 1; n <= end; ++n)
        tail_.push_back(reflections[n].i_calc);
    first_kept_.count = 0;
    latest_kept_.count = 0;
    return true;
}

void rfactor_batch::take_groups(int last, int end)
{
    first_ = first_reflection;
    count_ = last - first_ + 1;
    inputs_ = current_inputs(last, end);
    const std::vector<int>& ends = peak_group_ends();
    factor_.resize(count_);
    included_.resize(count_);
    for (int i = 0; i < count_; ++i) {
        const reflection_record& record = reflections[first_ + i];
        factor_[i] = record.multiplicity * record.lp;
        included_[i] = record.include > 0;
    }
    every_included_ = std::all_of(included_.begin(), included_.end(), [](char included) { return included; });
    places_.assign(count_, group_place::inside);
    weights_.clear();
    observed_.clear();
    largest_weight_ = 1;
    for (int r = first_, group_last = first_; r <= last; r = group_last + 1) {
        group_last = ends[r];
        const double weight = increase_large_2theta_contribution ? high_angle_weight(2 * reflections[r].theta) : 1;
        largest_weight_ = std::max(largest_weight_, weight);
        double observed = 0;
        for (int n = r; n <= group_last; ++n)
            observed += reflections[n].i_obs;
        const int closing = std::min(group_last, last);
        places_[closing - first_] = closing == r ? group_place::alone : group_place::last;
        weights_.push_back(weight);
        observed_.push_back(cut_background(observed));
    }
    group_sums_.resize(weights_.size() * lanes);
    first_kept_.sums.resize(group_sums_.size());
    latest_kept_.sums.resize(group_sums_.size());
    single_groups_ = static_cast<int>(weights_.size()) == count_ && end == last;
    blocks_.clear();
    block_of_hash_.fill(0);
}

const double* rfactor_batch::lane_factors(const double* b, int count)
{
    ++clock_;
    // The values' bits, each turned by its lane and combined without a chain of multiplications:
    // one at the end mixes them into the slot's bits. A set is its count of values: the lanes beyond
    // are neither hashed nor compared, which cost more than the rest of a lookup.
    std::uint64_t hash = static_cast<std::uint64_t>(count);
    for (int k = 0; k < count; ++k)
        hash ^= std::rotl(std::bit_cast<std::uint64_t>(b[k]), 8 * k + 8);
    hash *= 0x9e3779b97f4a7c15ULL;
    int& slot = block_of_hash_[hash >> (64 - hash_bits)];
    if (slot > 0) {
        lane_block& found = blocks_[slot - 1];
        if (found.count == count && std::memcmp(found.values, b, count * sizeof(double)) == 0) {
            found.last_use = clock_;
            return found.factors.data();
        }
    }
    lane_block* block;
    if (blocks_.size() < kept_blocks) {
        block = &blocks_.emplace_back();
    } else {
        block = &*std::min_element(blocks_.begin(), blocks_.end(),
                                   [](const lane_block& x, const lane_block& y) { return x.last_use < y.last_use; });
    }
    slot = static_cast<int>(block - blocks_.data()) + 1;
    std::copy(b, b + count, block->values);
    block->count = count;
    block->last_use = clock_;
    block->factors.resize(static_cast<std::size_t>(count_) * lanes);
    // Lanes beyond the count repeat the first one's factors.
    const double* rows[lanes] = {};
    for (int k = 0; k < lanes; ++k)
        rows[k] = k < count ? temperature_factor_row(b[k]) + first_ : rows[0];
    for (int i = 0; i < count_; ++i)
        for (int k = 0; k < lanes; ++k)
            block->factors[static_cast<std::size_t>(i) * lanes + k] = rows[k][i];
    return block->factors.data();
}

void rfactor_batch::evaluate(const double* b, int count, double* r)
{
    const lane_pass pass{a_parts.data() + first_,
                         b_parts.data() + first_,
                         factor_.data(),
                         included_.data(),
                         every_included_,
                         lane_factors(b, count),
                         count,
                         count_,
                         places_.data(),
                         single_groups_,
                         inputs_.weighted != 0,
                         weights_.data(),
                         largest_weight_,
                         observed_.data(),
                         static_cast<int>(weights_.size()),
                         tail_.data(),
                         static_cast<int>(tail_.size()),
                         group_sums_.data()};
    lane_values calculated;
    kernel().sum(pass, calculated, r);
    // The first evaluation's sums are kept, where they are the intensities, and the latest one's:
    // each takes its sums' buffer, leaving the pass the one it held.
    if (single_groups_) {
        kept_evaluation& kept = first_kept_.count == 0 ? first_kept_ : latest_kept_;
        group_sums_.swap(kept.sums);
        std::copy(b, b + count, kept.values);
        kept.count = count;
        kept.totals = calculated;
    }
    for (int k = 0; k < count && (smooth_rfactors || exp_intensity_sum == 0); ++k)
        r[k] = calculated[k] == 0 || exp_intensity_sum == 0 ? 100 : smooth_rfactor(r[k]);
}

double rfactor_batch::evaluate_at(double b)
{
    // The arrays read through locals: loaded from the members, their starts would be loaded again
    // after every store into the records.
    const double* temperature = temperature_factor_row(b) + first_;
    const double* a_part = a_parts.data() + first_;
    const double* b_part = b_parts.data() + first_;
    reflection_record* records = reflections.data() + first_;
    const double* factor = factor_.data();
    const char* included = included_.data();
    const group_place* places = places_.data();
    double* group_sums = group_sums_.data();
    // As calc_cost_intensities sums the included intensities, and the groups' sums as the batch's
    // lanes do, a group of one reflection taking its value as its sum.
    double total = 0, in_group = 0;
    const int count = count_;
    with_pattern_kind(every_included_, single_groups_, [&](auto every_included, auto single_groups) {
        for (int i = 0; i < count; ++i) {
            const double t = temperature[i];
            const double at = a_part[i] * t, bt = b_part[i] * t;
            const double value = factor[i] * (at * at + bt * bt);
            records[i].i_calc = value;
            if (every_included || included[i])
                total += value;
            if (single_groups || places[i] == group_place::alone) {
                *group_sums++ = value;
                continue;
            }
            in_group += value;
            if (places[i] == group_place::last) {
                *group_sums++ = in_group;
                in_group = 0;
            }
        }
    });
    calc_intensity_sum = total;
    const int groups = static_cast<int>(weights_.size());
    // The last group also takes the calculated intensities beyond the range.
    for (const double value : tail_)
        group_sums_[groups - 1] += value;
    if (total == 0 || exp_intensity_sum == 0)
        return 100;
    const double scale = exp_intensity_sum / total;
    const double* weights = weights_.data();
    const double* observed = observed_.data();
    const double* sums = group_sums_.data();
    // The groups' differences two side by side, as the lanes take theirs, each added to the sum in
    // order: a difference alone cost twice the instructions, most of them cutting the background.
    double sum = 0;
    int g = 0;
    for (; g + 1 < groups; g += 2) {
        two_lanes group, group_observed, group_weights;
        std::memcpy(&group, sums + g, sizeof group);
        std::memcpy(&group_observed, observed + g, sizeof group_observed);
        std::memcpy(&group_weights, weights + g, sizeof group_weights);
        const two_lanes terms = group_weights * group_differences(scale, group, group_observed);
        sum += terms[0];
        sum += terms[1];
    }
    if (g < groups)
        sum += weights[g] * std::fabs(observed[g] - cut_background(scale * sums[g]));
    return smooth_rfactor(100 / exp_intensity_sum * sum / largest_weight_);
}

bool rfactor_batch::take_intensities(double b)
{
    for (const kept_evaluation* kept : {&first_kept_, &latest_kept_})
        for (int k = 0; k < kept->count; ++k)
            if (std::bit_cast<std::uint64_t>(kept->values[k]) == std::bit_cast<std::uint64_t>(b)) {
                // Unrolled: the loop's own counting and tests took as many instructions as the
                // copy, a load and a store a reflection.
                const double* sums = kept->sums.data() + k;
                reflection_record* records = reflections.data() + first_;
                const int count = count_;
#pragma GCC unroll 4
                for (int i = 0; i < count; ++i)
                    records[i].i_calc = sums[static_cast<std::size_t>(i) * lanes];
                calc_intensity_sum = kept->totals[k];
                return true;
            }
    return false;
}

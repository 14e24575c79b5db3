#pragma once

#include <vector>

// The cost R-factor of the peak groups at several overall temperature factors at once, from the
// structure factors as they stand. Each lane does the operations of calc_cost_rfactor(atom, 0) at
// its temperature factor in the same order, so its result is the same to the bit; the lanes' sums
// run side by side instead of one evaluation waiting on the last addition of the one before.
class rfactor_batch {
public:
    static constexpr int lanes = 8;
    using lane_values = double __attribute__((vector_size(lanes * sizeof(double))));

    // Takes the parts, weights and groups of the reflections in the selected range; false when the
    // cost does not compare peak groups or has nothing to compare (evaluate one by one then).
    bool prepare();
    // r[k] for the temperature factor b[k], k < count <= lanes, each finite. Leaves the reflections'
    // calculated intensities and sums as they were.
    void evaluate(const double* b, int count, double* r);

private:
    int first_ = 0;
    int count_ = 0;  // reflections in the range
    std::vector<double> a_, b_, factor_;  // the parts; multiplicity times Lorentz-polarisation
    std::vector<char> included_;
    // The peak groups: last reflection counted from the range's first, high-angle weight (1
    // unweighted), observed sum with the background cut.
    std::vector<int> group_ends_;
    std::vector<double> weights_, observed_;
    std::vector<double> tail_;  // the calculated intensities the last group takes from beyond the range
    double largest_weight_ = 1;
    std::vector<double> group_sums_;  // each group's calculated sums, lanes values a group
};

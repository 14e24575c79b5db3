#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The cost R-factor of the peak groups at several overall temperature factors at once, from the
// structure factors as they stand. Each lane does the operations of calc_cost_rfactor(atom, 0) at
// its temperature factor in the same order, so its result is the same to the bit; the lanes' sums
// run side by side instead of one evaluation waiting on the last addition of the one before.
class rfactor_batch {
public:
    static constexpr int lanes = 8;
    using lane_values = double __attribute__((vector_size(lanes * sizeof(double))));
    // How many lanes one vector of the processor holds, at most lanes: an evaluation of that many
    // values costs about what one of fewer costs, one of more takes more vectors.
    static int vector_lanes();
    // Where a reflection of the range stands in its peak group: within it, at its end, or alone.
    enum class group_place : char { inside, last, alone };

    // Takes the calculated intensities that the last group takes from beyond the selected range,
    // and the reflections' weights and groups where these changed since the last call; false when
    // the cost does not compare peak groups or has nothing to compare (evaluate one by one then).
    bool prepare();
    // r[k] for the temperature factor b[k], k < count <= lanes, each finite, from the reflections'
    // parts as they stand; r holds lanes values, those from count on left unspecified. Leaves the
    // reflections' calculated intensities and sums as they were.
    void evaluate(const double* b, int count, double* r);
    // Calculates the reflections' intensities and their sum at b from their parts as they stand,
    // the bits that calc_cost_intensities gives there, and returns the R-factor at b, the bits of
    // calc_cost_rfactor(atom, 0): one pass over the reflections for both, the groups' sums summed
    // as the intensities are calculated, instead of one to calculate and one to compare.
    double evaluate_at(double b);
    // Where every group holds one reflection of the range and the first or the latest evaluation
    // since prepare took b: writes the reflections' calculated intensities and sum at b from that
    // evaluation's sums, the bits that calc_cost_intensities gives there, and returns true. False,
    // with nothing written, otherwise.
    bool take_intensities(double b);

private:
    // Whether the cost compares peak groups and has something to compare.
    static bool applies();
    // What the peak groups were taken from: the reflections as noted last, the range, the last
    // group's end, the background and the weighting.
    struct group_inputs {
        std::uint64_t changes = 0;
        int first = -1, last = -1, end = -1;
        double background = 0;
        int weighted = 0;
        double inflection = 0, largest = 0;
        bool operator==(const group_inputs&) const = default;
    };
    static group_inputs current_inputs(int last, int end);
    void take_groups(int last, int end);
    // The temperature factors exp(-B s2) of the lanes' values of B, lanes values a reflection of the
    // range: the searches ask for the same few sets of values step after step, so the sets used
    // last are kept (until the groups are taken again) instead of gathered from the rows anew.
    const double* lane_factors(const double* b, int count);

    struct lane_block {
        double values[lanes];  // the set's, count of them
        int count;
        std::uint64_t last_use;
        std::vector<double> factors;
    };
    // As many sets as the walks of a run come back to: with half as many, one lookup in thirty
    // gathered its set anew, at about fifty times the cost of finding it.
    static constexpr std::size_t kept_blocks = 128;
    std::vector<lane_block> blocks_;
    std::uint64_t clock_ = 0;
    // For each hash of the values, 1 + the index of the block last kept with it, 0 for none: a
    // lookup compares the values of one block instead of every block's. A set whose slot another
    // took is gathered anew.
    static constexpr int hash_bits = 10;
    std::array<int, std::size_t{1} << hash_bits> block_of_hash_{};

    group_inputs inputs_;
    int first_ = 0;
    int count_ = 0;  // reflections in the range
    std::vector<double> factor_;  // multiplicity times Lorentz-polarisation
    std::vector<char> included_;
    bool every_included_ = false;
    std::vector<group_place> places_;  // per reflection of the range
    // The peak groups: high-angle weight (1 unweighted), observed sum with the background cut.
    std::vector<double> weights_, observed_;
    std::vector<double> tail_;  // the calculated intensities the last group takes from beyond the range
    double largest_weight_ = 1;
    std::vector<double> group_sums_;  // each group's calculated sums, lanes values a group
    // Whether every group holds one reflection of the range, none beyond it: its sums are then the
    // reflections' calculated intensities.
    bool single_groups_ = false;
    // An evaluation where the groups are single: its values of B, how many, its lanes' sums of the
    // included intensities and its groups' sums.
    struct kept_evaluation {
        double values[lanes] = {};
        int count = 0;
        lane_values totals = {};
        std::vector<double> sums;
    };
    // The first and the latest evaluation since prepare, each taking its sums' buffer from the
    // evaluation: the search's start is in the first, the values a walk went on to in the latest.
    kept_evaluation first_kept_, latest_kept_;
};

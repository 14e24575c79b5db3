#include "tempfactor.h"

#include "parameters.h"
#include "rfactor.h"
#include "rfactorbatch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

double temperature_factor_step = 0.1;
double temperature_factor_max = 5.0;

namespace {

// The R-factors along the walks of B, down from the current value and then up from the best one
// found. The first batch takes the current value, the values the first walk goes on to and the
// values up from the current one, where the walk up starts when the first step down fails; when a
// walk asks for a value not yet evaluated, that value and the next ones the walk would go on to are
// evaluated in another batch. The walks decide as before, value by value; the values they do not
// reach are evaluated for nothing.
template <class Down, class Up>
class walk_evaluations {
public:
    walk_evaluations(int atom, Down down, Up up) : atom_(atom), start_(tempfact), down_(down), up_(up) {}

    // The structure factors and the R-factor at the current value, where the search starts. The
    // batch leaves the intensities out: most searches end at another value, which takes its own.
    // It is prepared before the structure factors are updated, which change none of what it takes.
    double at_start()
    {
        batched_ = std::isfinite(start_) && batch.prepare();
        if (!batched_)
            return calc_cost_rfactor(atom_, 1);
        calc_cost_structure_factors(atom_);
        // The walk down comes first where it can start.
        const bool going_down = down_(start_).has_value();
        return evaluate_from(start_, going_down, going_down, std::max(rfactor_batch::vector_lanes(), 4));
    }

    // The R-factor at tempfact, which the walk down (or up) asks for.
    double at_tempfact(bool going_down)
    {
        if (!batched_)
            return calc_cost_rfactor(atom_, 0);
        if (const std::optional<double> r = evaluated(tempfact))
            return *r;
        return evaluate_from(tempfact, going_down, false, rfactor_batch::lanes);
    }

    // The R-factor at tempfact where the search ends, with the intensities there. Where a batch took
    // the value (the start, most often), the R-factor is known, and the intensities too where the
    // first batch kept them; otherwise the batch calculates the intensities and compares them.
    double at_end()
    {
        if (!batched_)
            return calc_cost_rfactor(atom_, 0);
        if (const std::optional<double> r = evaluated(tempfact)) {
            if (!batch.take_intensities(tempfact))
                calc_cost_intensities();
            return *r;
        }
        return batch.evaluate_at(tempfact);
    }

private:
    // The R-factor a batch of this search found at b, if any did: each lane's is the bits that
    // calc_cost_rfactor(atom, 0) gives there. None when the R-factors did not come from batches.
    std::optional<double> evaluated(double b) const
    {
        if (!batched_)
            return std::nullopt;
        const auto same = [b](double value) {
            return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(b);
        };
        for (int k = 0; k < count_; ++k)
            if (same(values_[k]))
                return rfactors_[k];
        for (int k = 0; k < earlier_count_; ++k)
            if (same(earlier_values_[k]))
                return earlier_rfactors_[k];
        return std::nullopt;
    }

    // Evaluates first and the values the walk goes on to from it, with the values up from the start
    // in between when asked, room values at most; returns the R-factor at first. The first batch
    // takes as many as one vector of the processor holds, at least the start and a step or two
    // either way: most searches end within them, and more would cost more. A walk that goes beyond
    // goes on for several values most often: the later batches take all lanes.
    double evaluate_from(double first, bool going_down, bool up_too, int room)
    {
        for (int k = 0; k < count_ && earlier_count_ < max_earlier; ++k) {
            earlier_values_[earlier_count_] = values_[k];
            earlier_rfactors_[earlier_count_++] = rfactors_[k];
        }
        count_ = 0;
        values_[count_++] = first;
        double along = first, up_from_start = start_;
        bool along_ends = false, up_ends = !up_too;
        while (count_ < room && !(along_ends && up_ends)) {
            if (!up_ends)
                up_ends = !take(up_(up_from_start), up_from_start);
            if (!along_ends && count_ < room)
                along_ends = !take(going_down ? down_(along) : up_(along), along);
        }
        batch.evaluate(values_, count_, rfactors_);
        return rfactors_[0];
    }

    // Adds the walk's next value, if any, to the batch and notes it as the walk's last.
    bool take(std::optional<double> next, double& last)
    {
        if (next)
            values_[count_++] = last = *next;
        return next.has_value();
    }

    static inline rfactor_batch batch;  // kept, with its memory, from search to search
    int atom_;
    bool batched_ = false;
    double start_;
    Down down_;
    Up up_;
    // The arrays are read only up to their counts and left unset: clearing them cost every search
    // eighty stores.
    int count_ = 0;
    double values_[rfactor_batch::lanes];
    double rfactors_[rfactor_batch::lanes];
    // The values of the batches before the last, with their R-factors, as many as there is room for:
    // most searches take one or two batches.
    static constexpr int max_earlier = 4 * rfactor_batch::lanes;
    int earlier_count_ = 0;
    double earlier_values_[max_earlier];
    double earlier_rfactors_[max_earlier];
};

}  // namespace

void reset_temperature_factor_fit()
{
    temperature_factor_step = 0.1;
    temperature_factor_max = 5.0;
}

double parabola_vertex(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double d = (y2 - y3) * (x2 - x1) - (x2 - x3) * (y2 - y1);
    if (d <= 1e-8)
        return 0;
    return x2 - 0.5 * ((x2 - x1) * (x2 - x1) * (y2 - y3) - (x2 - x3) * (x2 - x3) * (y2 - y1)) / d;
}

double search_temperature_factor(int atom)
{
    const double step = temperature_factor_step;
    const double limit = temperature_factor_max;
    // The walks' next values, as they step below.
    const auto down = [step](double c) -> std::optional<double> {
        const double lower = std::max(c - step, 0.0);
        return c <= 0 || lower == c ? std::nullopt : std::optional(lower);
    };
    const auto up = [step, limit](double u) -> std::optional<double> {
        const double higher = std::min(u + step, limit);
        return u >= limit || higher == u ? std::nullopt : std::optional(higher);
    };
    walk_evaluations evaluations(atom, down, up);
    const double r0 = evaluations.at_start();
    double best_b = tempfact, best_r = r0;
    double low_b = tempfact, low_r = r0;
    double high_b = tempfact, high_r = r0;
    // A failed evaluation leaves nothing to walk along.
    if (!std::isnan(r0)) {
        double last_r = r0;
        for (;;) {
            const double c = tempfact;
            if (c <= 0) {
                low_b = c, low_r = last_r;
                break;
            }
            if (best_r > last_r)
                best_b = c, best_r = last_r;
            tempfact = std::max(c - step, 0.0);
            // A step too small to change a large factor would walk for ever.
            if (tempfact == c) {
                low_b = c, low_r = last_r;
                break;
            }
            last_r = evaluations.at_tempfact(true);
            if (!(best_r >= last_r)) {
                low_b = tempfact, low_r = last_r;
                break;
            }
        }
        double u = tempfact = best_b;
        last_r = best_r;
        while (u < limit) {
            if (best_r > last_r) {
                low_b = best_b, low_r = best_r;
                best_b = u, best_r = last_r;
            }
            tempfact = std::min(u + step, limit);
            if (tempfact == u)
                break;
            last_r = evaluations.at_tempfact(false);
            u = tempfact;
            if (!(best_r >= last_r))
                break;
        }
        high_b = u, high_r = last_r;
    }
    const double d = (best_r - high_r) * (best_b - low_b) - (best_b - high_b) * (best_r - low_r);
    double b = d > 1e-8 ? parabola_vertex(low_b, low_r, best_b, best_r, high_b, high_r) : best_b;
    b = std::clamp(b, 0.0, limit);
    tempfact = static_cast<int>(b / step + 0.5) * step;
    return evaluations.at_end();
}

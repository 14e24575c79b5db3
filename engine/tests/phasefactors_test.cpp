#include "phasefactors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double two_pi = 6.283185307179586;

// Phases as the reflections give them: index times coordinate, from a fraction of a turn to
// hundreds of turns, both signs.
std::vector<double> sample_phases()
{
    std::vector<double> t;
    std::uint64_t state = 12345;
    for (int n = 0; n < 20000; ++n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        const double span = n % 3 == 0 ? 1 : (n % 3 == 1 ? 40 : 600);
        t.push_back((unit - 0.5) * 2 * span);
    }
    return t;
}

}  // namespace

TEST(PhaseFactors, AgreeWithTheLibraryToRoundingOfThePhase)
{
    double worst = 0;
    for (double t : sample_phases()) {
        double c, s;
        cis_turns(t, c, s);
        // The library's argument 2πt is itself rounded: compare on the reduced phase.
        const double reduced = t - std::round(t);
        worst = std::max({worst, std::fabs(c - std::cos(two_pi * reduced)), std::fabs(s - std::sin(two_pi * reduced))});
        ASSERT_NEAR(c * c + s * s, 1.0, 1e-15) << t;
    }
    EXPECT_LT(worst, 1e-15);
}

TEST(PhaseFactors, CosineAloneAgreesWithTheLibraryToRoundingOfThePhase)
{
    double worst = 0;
    for (double t : sample_phases()) {
        const double reduced = t - std::round(t);
        worst = std::max(worst, std::fabs(cos_turns(t) - std::cos(two_pi * reduced)));
        ASSERT_LE(std::fabs(cos_turns(t)), 1.0) << t;
    }
    for (double quarter : {0.0, 0.25, 0.5, 0.75, -0.25, 3.0, -7.5})
        worst = std::max(worst, std::fabs(cos_turns(quarter) - std::cos(two_pi * quarter)));
    EXPECT_LT(worst, 1e-15);
}

TEST(PhaseFactors, QuarterTurnsAreExact)
{
    const struct {
        double t, c, s;
    } cases[] = {{0, 1, 0}, {0.25, 0, 1}, {0.5, -1, 0}, {-0.25, 0, -1}, {3.75, 0, -1}, {-7.5, -1, 0}, {12, 1, 0}};
    for (const auto& q : cases) {
        double c, s;
        cis_turns(q.t, c, s);
        EXPECT_EQ(c, q.c) << q.t;
        EXPECT_EQ(s, q.s) << q.t;
    }
}

// Tables of negative indices are mirrored from the positive ones: that must be the very bits the
// calculation of a minus phase gives, ties of the reduction included.
TEST(PhaseFactors, MinusPhaseGivesTheMirroredBits)
{
    std::vector<double> phases = sample_phases();
    for (double tie : {0.5, 1.5, 2.5, 0.125, 0.375, 3.875})
        phases.push_back(tie);
    for (double t : phases) {
        double c, s, minus_c, minus_s;
        cis_turns(t, c, s);
        cis_turns(-t, minus_c, minus_s);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(minus_c), std::bit_cast<std::uint64_t>(c)) << t;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(minus_s), std::bit_cast<std::uint64_t>(-s)) << t;
    }
}

// The vector kernels and the scalar tail give every reflection the same bits, wherever it falls
// in the list.
TEST(PhaseFactors, KernelsGiveTheScalarBitsInEveryLane)
{
    const int count = 23;
    std::vector<double> h, k, l, f;
    for (int r = 0; r < count; ++r) {
        h.push_back(r % 7 - 3);
        k.push_back((5 * r) % 11 - 5);
        l.push_back((3 * r) % 13 - 6);
        f.push_back(10.0 / (1 + r));
    }
    const phase_rows rows{h.data(), k.data(), l.data(), f.data()};
    const double position[3] = {0.1234567, 0.7654321, 0.3333333};
    const double weight = 0.75;
    for (int first : {0, 1, 3}) {
        std::vector<double> a(count, -9), b(count, -9), pa(count, -9), pb(count, -9);
        phase_terms(rows, weight, position, first, count - 1, a.data(), b.data());
        paired_phase_terms(rows, weight, position, first, count - 1, pa.data(), pb.data());
        for (int r = 0; r < count; ++r) {
            SCOPED_TRACE(r);
            if (r < first) {
                EXPECT_EQ(a[r], -9);  // outside the range: untouched
                continue;
            }
            double c, s;
            cis_turns(h[r] * position[0] + k[r] * position[1] + l[r] * position[2], c, s);
            const double scale = f[r] * weight;
            EXPECT_EQ(std::bit_cast<std::uint64_t>(a[r]), std::bit_cast<std::uint64_t>(scale * c));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b[r]), std::bit_cast<std::uint64_t>(scale * s));
            EXPECT_EQ(
                std::bit_cast<std::uint64_t>(pa[r]),
                std::bit_cast<std::uint64_t>(
                    2 * (f[r] * weight * cos_turns(h[r] * position[0] + k[r] * position[1] + l[r] * position[2]))));
            EXPECT_EQ(pb[r], 0);
        }
    }
}

// The weighted cosine sum of the Ewald vectors: the library's sum to rounding, and padding with
// zero weights adds nothing.
TEST(PhaseFactors, WeightedCosineSumAgreesWithTheLibrary)
{
    std::vector<double> kx, ky, kz, f;
    for (int n = 0; n < 37; ++n) {
        kx.push_back(0.11 * (n % 5) - 0.2);
        ky.push_back(0.07 * (n % 7) - 0.2);
        kz.push_back(0.05 * (n % 11) - 0.25);
        f.push_back(1.0 / (1 + n));
    }
    const double delta[3] = {3.7, -1.9, 5.3};
    double expected = 0;
    for (std::size_t n = 0; n < f.size(); ++n)
        expected += f[n] * std::cos(two_pi * (kx[n] * delta[0] + ky[n] * delta[1] + kz[n] * delta[2]));
    for (std::vector<double>* column : {&kx, &ky, &kz, &f})
        column->resize(40, 0.0);
    const phase_rows rows{kx.data(), ky.data(), kz.data(), f.data()};
    const double sum = cosine_sum(rows, 40, delta);
    EXPECT_NEAR(sum, expected, 1e-14);
    for (std::vector<double>* column : {&kx, &ky, &kz, &f})
        column->resize(48, 0.0);
    const phase_rows padded{kx.data(), ky.data(), kz.data(), f.data()};
    EXPECT_EQ(cosine_sum(padded, 48, delta), sum);
}

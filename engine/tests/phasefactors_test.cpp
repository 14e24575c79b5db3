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

// A minus phase gives the mirrored bits, ties of the reduction included: the reduction and the
// polynomials are odd or even to the last bit.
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

namespace {

struct image_group {
    const char* name;
    std::vector<axis_operator> ops;
};

// Operators as image_phase_sums takes them: signs and translations, centrings as operators of
// their own.
std::vector<image_group> image_groups()
{
    const double h = 0.5, q = 0.25;
    return {
        {"P 1 21/c 1",
         {{{1, 1, 1}, {0, 0, 0}}, {{-1, 1, -1}, {0, h, h}}, {{-1, -1, -1}, {0, 0, 0}}, {{1, -1, 1}, {0, h, h}}}},
        {"P n m a",
         {{{1, 1, 1}, {0, 0, 0}},
          {{-1, -1, 1}, {h, 0, h}},
          {{-1, 1, -1}, {0, h, 0}},
          {{1, -1, -1}, {h, h, h}},
          {{-1, -1, -1}, {0, 0, 0}},
          {{1, 1, -1}, {h, 0, h}},
          {{1, -1, 1}, {0, h, 0}},
          {{-1, 1, 1}, {h, h, h}}}},
        {"P 21 21 21",
         {{{1, 1, 1}, {0, 0, 0}}, {{-1, -1, 1}, {h, 0, h}}, {{-1, 1, -1}, {0, h, h}}, {{1, -1, -1}, {h, h, 0}}}},
        {"P 1 21 1", {{{1, 1, 1}, {0, 0, 0}}, {{-1, 1, -1}, {0, h, 0}}}},
        {"C 1", {{{1, 1, 1}, {0, 0, 0}}, {{1, 1, 1}, {h, h, 0}}}},
        {"F 1 d 1",
         {{{1, 1, 1}, {0, 0, 0}},
          {{1, 1, 1}, {0, h, h}},
          {{1, 1, 1}, {h, 0, h}},
          {{1, 1, 1}, {h, h, 0}},
          {{1, -1, 1}, {q, 0, q}},
          {{1, -1, 1}, {q, h, q + h}},
          {{1, -1, 1}, {q + h, 0, q + h}},
          {{1, -1, 1}, {q + h, h, q}}}},
        // No group: operators whose classes have four imaginary parts that the swap bringing them
        // to the products used so far would add in another order.
        {"four operators",
         {{{1, 1, 1}, {0, 0, 0}}, {{1, 1, -1}, {0, h, h}}, {{-1, -1, 1}, {0, h, 0}}, {{-1, -1, 1}, {h, h, 0}}}},
    };
}

// A reflection's sum over all eight products in their order, with the coefficients as defined:
// V_p = i^|p| times the sum over the operators of exp(2πi h·t) and the signs of the sine axes, a
// part below rounding noise being zero.
void dense_image_sum(const std::vector<axis_operator>& ops, const double index[3], const double position[3],
                     double& sum_re, double& sum_im)
{
    double c[3], s[3];
    for (int a = 0; a < 3; ++a)
        cis_turns(index[a] * position[a], c[a], s[a]);
    double re[8] = {}, im[8] = {};
    for (const axis_operator& op : ops) {
        double phase_c, phase_s;
        cis_turns(index[0] * op.translation[0] + index[1] * op.translation[1] + index[2] * op.translation[2], phase_c,
                  phase_s);
        for (int p = 0; p < 8; ++p) {
            double sign = 1;
            for (int a = 0; a < 3; ++a)
                if ((p >> a & 1) != 0)
                    sign *= op.sign[a];
            re[p] += sign * phase_c;
            im[p] += sign * phase_s;
        }
    }
    const double noise = 1e-12 * static_cast<double>(ops.size());
    sum_re = 0;
    sum_im = 0;
    for (int p = 0; p < 8; ++p) {
        const double x = re[p], y = im[p];
        const double rotated[4][2] = {{x, y}, {-y, x}, {-x, -y}, {y, -x}};
        const double* parts = rotated[std::popcount(static_cast<unsigned>(p)) % 4];
        const double real = std::fabs(parts[0]) <= noise ? 0 : parts[0];
        const double imaginary = std::fabs(parts[1]) <= noise ? 0 : parts[1];
        const double product =
            ((p & 1) != 0 ? s[0] : c[0]) * (((p & 2) != 0 ? s[1] : c[1]) * ((p & 4) != 0 ? s[2] : c[2]));
        sum_re += real * product;
        sum_im += imaginary * product;
    }
}

// Every group's image sums of the reflections against dense_image_sum, bit for bit.
void check_image_sums(const std::vector<double>& h, const std::vector<double>& k, const std::vector<double>& l,
                      const std::vector<double>& f)
{
    const auto count = static_cast<int>(h.size());
    const double position[3] = {0.1234567, 0.7654321, 0.3141593};
    const double weight = 0.75;
    for (const image_group& group : image_groups()) {
        SCOPED_TRACE(group.name);
        image_phase_sums sums;
        sums.prepare(h.data(), k.data(), l.data(), count, group.ops);
        for (int first : {0, 3})
            for (bool taking_off : {false, true}) {
                SCOPED_TRACE(taking_off ? "taking rows off" : "adding only");
                const int last = count - 1 - first;
                std::vector<double> sum_a(count), sum_b(count), row_a(count, -9), row_b(count, -9);
                std::vector<double> off_a(count), off_b(count);
                for (int r = 0; r < count; ++r) {
                    sum_a[r] = 0.5 * r;
                    sum_b[r] = -0.25 * r;
                    off_a[r] = 0.3 + 0.1 * r;
                    off_b[r] = 0.7 - 0.3 * r;
                }
                image_rows rows{row_a.data(), row_b.data()};
                if (taking_off) {
                    rows.taken_off_a = off_a.data();
                    rows.taken_off_b = off_b.data();
                }
                sums.add_images(f.data(), weight, position, first, last, sum_a.data(), sum_b.data(), rows);
                for (int r = 0; r < count; ++r) {
                    SCOPED_TRACE(r);
                    if (r < first || r > last) {
                        EXPECT_EQ(sum_a[r], 0.5 * r);  // outside the range: untouched
                        EXPECT_EQ(sum_b[r], -0.25 * r);
                        EXPECT_EQ(row_a[r], -9);
                        continue;
                    }
                    const double index[3] = {h[r], k[r], l[r]};
                    double re, im;
                    dense_image_sum(group.ops, index, position, re, im);
                    const double scale = f[r] * weight;
                    // Taken off first, then the terms added: the bits of two passes.
                    const double before_a = taking_off ? 0.5 * r - off_a[r] : 0.5 * r;
                    const double before_b = taking_off ? -0.25 * r - off_b[r] : -0.25 * r;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(row_a[r]), std::bit_cast<std::uint64_t>(scale * re));
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(row_b[r]), std::bit_cast<std::uint64_t>(scale * im));
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(sum_a[r]),
                              std::bit_cast<std::uint64_t>(before_a + scale * re));
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(sum_b[r]),
                              std::bit_cast<std::uint64_t>(before_b + scale * im));
                }
            }
    }
}

}  // namespace

// The image sums add only the products that a reflection's class leaves, with cosines and sines
// swapped where that makes the classes alike: the same bits as the sum over all eight products,
// for groups of one, two and more products per reflection, real and complex, in every lane and the
// tail, over part of the list; for axes of up to 16 indices, which the widest kernels hold in
// registers, and of more; also where rows are taken off the sums in the same pass.
TEST(PhaseFactors, ImageSumsGiveTheBitsOfTheSumOverEveryProduct)
{
    const int count = 61;
    // The number of h indices, from -(n - 1) / 2 on.
    for (int h_count : {11, 16, 17}) {
        SCOPED_TRACE(h_count);
        std::vector<double> h, k, l, f;
        for (int r = 0; r < count; ++r) {
            h.push_back((7 * r) % h_count - (h_count - 1) / 2);
            k.push_back((5 * r) % 13 - 6);
            l.push_back((3 * r) % 9 - 4);
            f.push_back(6.0 / (1 + 0.1 * r));
        }
        check_image_sums(h, k, l, f);
    }
}

// Sums prepared again, for another group or another list of reflections, keep nothing of what they
// were prepared for before: the same bits as sums prepared once, group after group, over lists
// whose index ranges differ in sign and length, the third one's h indices too many for the axes'
// registers, and the first list again after it.
TEST(PhaseFactors, ImageSumsPreparedAgainForgetTheFormerGroupAndList)
{
    const double position[3] = {0.8123, 0.2718, 0.5772};
    image_phase_sums reused;
    for (int list : {0, 1, 2, 0}) {
        const int count = list == 0 ? 37 : (list == 1 ? 23 : 45);
        std::vector<double> h, k, l, f;
        for (int r = 0; r < count; ++r) {
            h.push_back(list == 0 ? (5 * r) % 7 - 6 : (list == 1 ? (3 * r) % 4 : (7 * r) % 23 - 11));
            k.push_back(list == 0 ? (3 * r) % 11 : (7 * r) % 9 - 4);
            l.push_back(list == 0 ? (2 * r) % 5 - 2 : -((5 * r) % 12));
            f.push_back(3.0 / (1 + 0.2 * r));
        }
        for (const image_group& group : image_groups()) {
            SCOPED_TRACE(group.name);
            reused.prepare(h.data(), k.data(), l.data(), count, group.ops);
            image_phase_sums fresh;
            fresh.prepare(h.data(), k.data(), l.data(), count, group.ops);
            std::vector<double> reused_a(count), reused_b(count), fresh_a(count), fresh_b(count);
            reused.add_images(f.data(), 0.5, position, 0, count - 1, reused_a.data(), reused_b.data());
            fresh.add_images(f.data(), 0.5, position, 0, count - 1, fresh_a.data(), fresh_b.data());
            for (int r = 0; r < count; ++r) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(reused_a[r]), std::bit_cast<std::uint64_t>(fresh_a[r])) << r;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(reused_b[r]), std::bit_cast<std::uint64_t>(fresh_b[r])) << r;
            }
        }
    }
}

#include "engine_fixture.h"

#include "ewald.h"
#include "metric.h"

#include <cmath>
#include <numbers>

class EwaldTest : public EngineTest {};

// A cubic cell of 10 Å: the real-space terms decay to 1e-4 at 10 Å, and every kept vector lies
// within the reciprocal cut-off with its coefficient.
TEST_F(EwaldTest, ConvergenceParameterAndVectorList)
{
    set_cell(10, 10, 10, 90, 90, 90);
    build_ewald_k_list();
    EXPECT_NEAR(std::erfc(10 * ewald_alpha), 1e-4, 1e-10);
    EXPECT_NEAR(ewald_alpha, 0.275, 0.001);
    const double pi = std::numbers::pi;
    const double k2_max = ewald_alpha * ewald_alpha * 9.210340371976184 / (pi * pi);
    // Vectors (u, v, w) / 10 with u² + v² + w² <= 100 k2_max, without the origin.
    int expected = 0;
    for (int u = -5; u <= 5; ++u)
        for (int v = -5; v <= 5; ++v)
            for (int w = -5; w <= 5; ++w)
                if ((u || v || w) && (u * u + v * v + w * w) / 100.0 <= k2_max)
                    ++expected;
    ASSERT_GT(expected, 6);
    EXPECT_EQ(ewald_k_count, expected);
    ASSERT_EQ(static_cast<int>(ewald_k_list.size()), expected);
    const ewald_vector& first = ewald_k_list.front();
    const double k2 = first.kx * first.kx + first.ky * first.ky + first.kz * first.kz;
    EXPECT_NEAR(first.coefficient, std::exp(-pi * pi * k2 / (ewald_alpha * ewald_alpha)) / (pi * 1000 * k2), 1e-15);
    // At no separation the reciprocal sum is the sum of the coefficients.
    double coefficients = 0;
    for (const ewald_vector& k : ewald_k_list)
        coefficients += k.coefficient;
    const double origin[3] = {0, 0, 0};
    EXPECT_NEAR(ewald_reciprocal_sum(origin), coefficients, 1e-15);
    // A lattice vector leaves every cosine at 1.
    const double lattice[3] = {10, -20, 30};
    EXPECT_NEAR(ewald_reciprocal_sum(lattice), coefficients, 1e-12);
    reset_ewald();
    EXPECT_EQ(ewald_k_count, 0);
    EXPECT_TRUE(ewald_k_list.empty());
}

TEST_F(EwaldTest, RealSpaceTermIsSoftenedAndCapped)
{
    set_cell(10, 10, 10, 90, 90, 90);
    build_ewald_k_list();
    EXPECT_EQ(coulomb_real_term(1, 0.005), 1e6);
    EXPECT_EQ(coulomb_real_term(-1, 0.005), 1e6);
    // At 0.5 Å the softening factor 10 r³ - 15 r⁴ + 6 r⁵ is 0.5.
    EXPECT_NEAR(coulomb_real_term(-1, 0.5), std::erfc(0.5 * ewald_alpha) / 0.5 * 0.5, 1e-14);
    EXPECT_DOUBLE_EQ(coulomb_real_term(1, 3), std::erfc(3 * ewald_alpha) / 3);
    EXPECT_EQ(complementary_error_function(0), 1);
    EXPECT_EQ(complementary_error_function(-10), 2);
    EXPECT_NEAR(complementary_error_function(-1), 2 - std::erfc(1), 1e-15);
}

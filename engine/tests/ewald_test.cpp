#include "engine_fixture.h"

#include "ewald.h"
#include "metric.h"
#include "model.h"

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

// The terms must have decayed at the smallest distance between opposite faces: the c spacing of a
// rutile cell. In an oblique cell every vector within the cut-off is kept.
TEST_F(EwaldTest, ConvergenceAtTheSmallestFaceDistanceAndEveryVectorOfAnObliqueCell)
{
    set_cell(4.594, 4.594, 2.959, 90, 90, 90);
    build_ewald_k_list();
    EXPECT_NEAR(std::erfc(2.959 * ewald_alpha), 1e-4, 1e-10);
    EXPECT_NEAR(ewald_alpha, 0.93, 0.005);

    reset_ewald();
    set_cell(4, 9, 5, 70, 110, 60);
    build_ewald_k_list();
    const double pi = std::numbers::pi;
    const double k2_max = ewald_alpha * ewald_alpha * std::log(1e4) / (pi * pi);
    // The reciprocal rows from the cell: k = (u, v, w) times the inverse of the matrix.
    const double(&m)[3][3] = cell_matrix;
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    int expected = 0;
    for (int u = -30; u <= 30; ++u)
        for (int v = -30; v <= 30; ++v)
            for (int w = -30; w <= 30; ++w) {
                if (!u && !v && !w)
                    continue;
                // k solves M^T k = (u, v, w) by Cramer's rule.
                const double h[3] = {double(u), double(v), double(w)};
                double k[3];
                for (int c = 0; c < 3; ++c) {
                    double t[3][3];
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j)
                            t[i][j] = j == c ? h[i] : m[j][i];
                    k[c] = (t[0][0] * (t[1][1] * t[2][2] - t[1][2] * t[2][1]) -
                            t[0][1] * (t[1][0] * t[2][2] - t[1][2] * t[2][0]) +
                            t[0][2] * (t[1][0] * t[2][1] - t[1][1] * t[2][0])) /
                           det;
                }
                if (k[0] * k[0] + k[1] * k[1] + k[2] * k[2] <= k2_max)
                    ++expected;
            }
    EXPECT_EQ(ewald_k_count, expected);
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

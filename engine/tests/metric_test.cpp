/*
 * Checks the geometry of the unit cell: the matrix built from lengths and angles, the conversions
 * through it, plane spacings and the search for nearby points. Most expectations come from a
 * second route, such as a hand calculation, a general formula or a plain loop over the points. The
 * cell matrix and crystal_system_code are global. A test therefore sets the cell before it
 * converts or measures, and the code before it calls d_spacing, which picks its formula by it.
 */
#include "engine_fixture.h"

#include "metric.h"
#include "model.h"
#include "parameters.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

using MetricTest = EngineTest;

TEST_F(MetricTest, CubicCellHasADiagonalMatrix)
{
    // The values start at slot 1, as in a parsed script line, so slot 0 is left empty.
    set_parameter({"", "cell", "10", "10", "10", "90", "90", "90"});
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(cell_matrix[i][j], i == j ? 10 : 0, 1e-12);
    EXPECT_NEAR(cell_volume(10, 10, 10, 90, 90, 90), 1000, 1e-9);
    EXPECT_TRUE(cell_is_set());
}

// The columns of the matrix are the cell axes and the rows their Cartesian components. With b
// along y, the c axis of length 7 gets x = 7 cos 100 = -1.2155 and z = 7 sin 100 = 6.8937.
TEST_F(MetricTest, MonoclinicCellPutsBetaIntoTheThirdColumn)
{
    set_cell(5, 6, 7, 90, 100, 90);
    EXPECT_NEAR(cell_matrix[0][2], -1.2155372436685123, 1e-12);
    EXPECT_NEAR(cell_matrix[1][2], 0, 1e-12);
    EXPECT_NEAR(cell_matrix[2][2], 6.893654271085456, 1e-12);
    const double p[3] = {0.5, 0, 0.5}, q[3] = {0, 0, 0};
    const short none[3] = {0, 0, 0}, one_a[3] = {1, 0, 0};
    // |a + c| / 2 and |c - a| / 2 with the angle of 100 degrees between them.
    EXPECT_NEAR(cell_distance(p, q, none), 0.5 * std::sqrt(25 + 49 + 70 * std::cos(100 * degrees_to_radians)), 1e-12);
    // The shift moves the difference by one whole a, from (0.5, 0, 0.5) to (-0.5, 0, 0.5). As cos
    // 100 is negative, this is the longer distance, about 4.641 against 3.932.
    EXPECT_NEAR(cell_distance(p, q, one_a), 0.5 * std::sqrt(25 + 49 - 70 * std::cos(100 * degrees_to_radians)), 1e-12);
}

TEST_F(MetricTest, TriclinicCellRoundTrips)
{
    set_cell(5, 6, 7, 80, 85, 95);
    double cell[6];
    cell_from_matrix(cell);
    const double expected[6] = {5, 6, 7, 80, 85, 95};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(cell[i], expected[i], 1e-10);
    EXPECT_NEAR(cell_volume(5, 6, 7, 80, 85, 95), 204.89974065719807, 1e-9);
    // The matrix is triangular, so its determinant, the cell volume, is the product of the
    // diagonal.
    EXPECT_NEAR(cell_matrix[0][0] * cell_matrix[1][1] * cell_matrix[2][2], 204.89974065719807, 1e-9);
    // Values below 0 and above 1 are used on purpose: the conversions must return them as they
    // are, not moved into the cell.
    const double fractional[3] = {0.1, -0.7, 1.3};
    double cartesian[3], back[3];
    frac_to_cart(fractional, cartesian);
    cart_to_frac(cartesian, back);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], fractional[i], 1e-12);
}

// The cell holds three lengths and three angles in degrees; d_spacing takes radians, so the angles
// are converted at each call.
struct spacing_case {
    short code;
    double cell[6];
};

// Every special formula must agree with the general triclinic one on a cell of its metric.
TEST_F(MetricTest, EverySystemFormulaAgreesWithTheTriclinicOne)
{
    const spacing_case cases[] = {
        {1, {5, 6, 7, 100, 90, 90}}, {2, {5, 6, 7, 90, 100, 90}}, {3, {5, 6, 7, 90, 90, 110}},
        {4, {7, 4, 4, 120, 90, 90}}, {5, {4, 7, 4, 90, 120, 90}}, {6, {4, 4, 7, 90, 90, 120}},
        {7, {7, 4, 4, 120, 90, 90}}, {8, {4, 7, 4, 90, 120, 90}}, {9, {4, 4, 7, 90, 90, 120}},
        {10, {6, 6, 6, 75, 75, 75}}, {11, {5, 6, 7, 90, 90, 90}}, {12, {5, 5, 7, 90, 90, 90}},
        {13, {5, 7, 5, 90, 90, 90}}, {14, {7, 5, 5, 90, 90, 90}}, {15, {6, 6, 6, 90, 90, 90}},
    };
    // The last triple's products exceed an int, as indices read from a reflection file may.
    const int triples[][3] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0},
                              {1, -2, 3}, {-2, 1, 1}, {3, 2, -1}, {50000, -30000, 40000}};
    // Code 0 selects the general formula and serves as the reference. The code has to be set again
    // before each of the two calls, since both read the same global. In the last triple 50000
    // squared is 2.5e9, above the int limit of 2147483647.
    for (const spacing_case& c : cases) {
        const double* p = c.cell;
        for (const auto& t : triples) {
            crystal_system_code = 0;
            double general = d_spacing(t[0], t[1], t[2], p[0], p[1], p[2], p[3] * degrees_to_radians,
                                       p[4] * degrees_to_radians, p[5] * degrees_to_radians);
            crystal_system_code = c.code;
            double special = d_spacing(t[0], t[1], t[2], p[0], p[1], p[2], p[3] * degrees_to_radians,
                                       p[4] * degrees_to_radians, p[5] * degrees_to_radians);
            EXPECT_NEAR(special, general, 1e-10) << "code " << c.code << " hkl " << t[0] << t[1] << t[2];
        }
    }
}

TEST_F(MetricTest, SpacingsByHand)
{
    // For the cubic code the spacing is a / sqrt(h^2 + k^2 + l^2), here 10 / sqrt(3). The angles
    // passed are 0, which shows that this formula does not need them.
    crystal_system_code = 15;
    EXPECT_NEAR(d_spacing(1, 1, 1, 10, 10, 10, 0, 0, 0), 5.773502691896258, 1e-12);
    // Indices 0, 0, 0 describe no plane; the result is 1 instead of a division by zero.
    EXPECT_EQ(d_spacing(0, 0, 0, 10, 10, 10, 0, 0, 0), 1);
    crystal_system_code = 2;
    const double right = 90 * degrees_to_radians;
    EXPECT_NEAR(d_spacing(1, 0, 1, 5, 6, 7, right, 100 * degrees_to_radians, right), 3.7134563319825604, 1e-12);
}

// The lattice planes' spacings from the cell matrix agree with the d-spacings of (100), (010) and
// (001) from the cell's lengths and angles; a cell without volume has none.
TEST_F(MetricTest, LatticePlaneSpacingsAreTheAxialDSpacings)
{
    crystal_system_code = 0;
    const double cell[6] = {5, 6, 7, 80, 100, 115};
    set_cell(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
    double spacing[3];
    lattice_plane_spacings(spacing);
    const int axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(spacing[k],
                    d_spacing(axes[k][0], axes[k][1], axes[k][2], cell[0], cell[1], cell[2],
                              cell[3] * degrees_to_radians, cell[4] * degrees_to_radians, cell[5] * degrees_to_radians),
                    1e-12)
            << k;
    // With zero lengths the volume is 0, and the spacings must come out as exactly 0, not as
    // infinity or NaN.
    set_cell_matrix(0, 0, 0, 90, 90, 90);
    lattice_plane_spacings(spacing);
    for (double s : spacing)
        EXPECT_EQ(s, 0);
}

// The points found near a place, four at a time, are those whose near_translations leave a
// translation along every axis, in order: in a cubic, a monoclinic and a strongly oblique cell, for
// points on and just inside the cell's faces and corners and spread through it, at reaches from
// none to the whole cell, over whole and partial ranges (which leave one to three points at the end).
TEST_F(MetricTest, PointsNearAreThoseWithATranslationLeftOnEveryAxis)
{
    const double cells[3][6] = {{6, 6, 6, 90, 90, 90}, {10.39, 18.82, 6.83, 90, 106.4, 90}, {5, 6, 7, 40, 125, 60}};
    std::vector<std::array<double, 3>> points;
    // 1 - 1e-16 rounds to the largest double below 1, the last value still inside the cell. Five
    // edge values, three others and four arrangements give 60 points.
    for (double edge : {0.0, 1e-12, 0.5, 1 - 1e-12, 1 - 1e-16})
        for (double other : {0.0, 0.37, 1 - 1e-12})
            for (const std::array<double, 3>& p : {std::array{edge, other, other}, std::array{other, edge, other},
                                                   std::array{other, other, edge}, std::array{edge, edge, edge}})
                points.push_back(p);
    // A fixed start value makes the points the same on every run. The multiplication wraps modulo
    // 2^64, which is defined for unsigned numbers, and the top 53 bits divided by 2^53 give a
    // double from 0 up to but not including 1.
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int n = 0; n < 40; ++n)
        points.push_back({next(), next(), next()});
    // Setting the lowest bit makes the count odd: 60 + 40 = 100 points become 101, so the full
    // range cannot be split evenly into groups of four. The added point gets the coordinates given
    // to resize.
    const int count = static_cast<int>(points.size()) | 1;
    points.resize(static_cast<std::size_t>(count), {0.25, 0.75, 0.5});
    point_columns columns;
    columns.resize(count);
    for (int n = 0; n < count; ++n)
        columns.set(n, points[n][0], points[n][1], points[n][2]);
    bool some_found = false, some_passed = false;
    for (const auto& cell : cells) {
        set_cell(cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]);
        double spacing[3];
        lattice_plane_spacings(spacing);
        for (double unmeasured : {0.0, 0.8, 2.4, 4.0, 30.0})
            for (const auto& [first, last] : {std::pair{0, count}, std::pair{3, count - 4}, std::pair{5, 6}})
                for (const auto& place : points) {
                    // The reference tests one point at a time and collects the indices in rising
                    // order; the vectors are compared whole, so the order counts too.
                    std::vector<int> expected;
                    for (int n = first; n < last; ++n)
                        if (near_translations(place[0] - points[n][0], spacing[0], unmeasured) &&
                            near_translations(place[1] - points[n][1], spacing[1], unmeasured) &&
                            near_translations(place[2] - points[n][2], spacing[2], unmeasured))
                            expected.push_back(n);
                    // The -1 is a leftover that no search can find, so the call must replace the
                    // old contents of the list and not append to them.
                    std::vector<int> found = {-1};
                    columns.find_near(place.data(), first, last, spacing, unmeasured, found);
                    ASSERT_EQ(found, expected) << cell[3] << " " << unmeasured << " " << first << " " << place[0] << " "
                                               << place[1] << " " << place[2];
                    some_found = some_found || !expected.empty();
                    some_passed = some_passed || static_cast<int>(expected.size()) < last - first;
                }
    }
    // Guards against an empty comparison: at least one search must find a point, and at least one
    // must leave a point out.
    EXPECT_TRUE(some_found);
    EXPECT_TRUE(some_passed);
}

TEST_F(MetricTest, UnknownSettingIsFatal)
{
    crystal_system_code = 16;
    // The death test runs the call in a child process, so the test itself goes on and can read the
    // message afterwards. 16 is the first code above the fifteen special ones tested.
    EXPECT_EXIT(d_spacing(1, 0, 0, 5, 5, 5, 1, 1, 1), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Illegal setting: 16\n\nPlease contact:"), std::string::npos);
}

#include "engine_fixture.h"
#include "patterns.h"

#include "cellatoms.h"
#include "diffraction.h"
#include "model.h"
#include "parameters.h"
#include "profiles.h"
#include "reporter.h"
#include "rfactor.h"
#include "run.h"
#include "tempfactor.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

class RFactorTest : public EngineTest {};

TEST_F(RFactorTest, HighAngleWeight)
{
    EXPECT_EQ(high_angle_weight(25), 1);
    increase_large_2theta_contribution = 1;
    EXPECT_DOUBLE_EQ(high_angle_weight(0), 1);
    EXPECT_NEAR(high_angle_weight(25), 1 + 9 / 3.141592653589793 * std::atan(25.0), 1e-12);
    EXPECT_NEAR(high_angle_weight(25), 5.385, 1e-3);
}

TEST_F(RFactorTest, Smoothing)
{
    EXPECT_EQ(smooth_rfactor(100), 100);
    smooth_rfactors = 1;
    EXPECT_EQ(smooth_rfactor(0), 0);
    EXPECT_NEAR(smooth_rfactor(100), 63.385, 1e-3);
    EXPECT_DOUBLE_EQ(smooth_rfactor(300), smooth_rfactor(200));
}

TEST_F(RFactorTest, PearsonProfile)
{
    EXPECT_DOUBLE_EQ(pearson_profile(10, 10, 2, 0.5), 0.7664209 * 2 / 0.5);
    EXPECT_NEAR(pearson_profile(10.25, 10, 2, 0.5), 0.7664209 * 2 / 0.5 / 2, 1e-6);
}

TEST_F(RFactorTest, ParabolaVertex)
{
    EXPECT_EQ(parabola_vertex(0, 0, 1, 24.587, 2, 54.416), 0);
    EXPECT_DOUBLE_EQ(parabola_vertex(3, 1, 2, 0, 1, 1), 2);
    EXPECT_EQ(parabola_vertex(1, 1, 2, 0, 3, 1), 0);
}

struct rfactor_case {
    const char* name;
    std::function<void()> setup;
    double cost;
    double reported;
};

void PrintTo(const rfactor_case& c, std::ostream* out)
{
    *out << c.name;
}

namespace {

// The high-angle weight with its default inflection at 25 degrees and maximum 10.
double weight_at(double two_theta)
{
    return 1 + 9 / 3.141592653589793 * (std::atan(two_theta - 25) - std::atan(-25.0));
}

}  // namespace

class PeakRFactorTest : public EngineTest, public ::testing::WithParamInterface<rfactor_case> {};

// Group sums, scaled by 10: 40 against 30, 10 against 40, 50 against 30.
TEST_P(PeakRFactorTest, CostAndReportedValues)
{
    make_peak_list();
    GetParam().setup();
    EXPECT_NEAR(calc_cost_rfactor(-1, 1), GetParam().cost, 1e-9);
    EXPECT_NEAR(calc_rfactor(), GetParam().reported, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeakRFactorTest,
    ::testing::Values(rfactor_case{"plain", [] {}, 60, 60},
                      // Sums below the background count as 0: 40 against 0, 0 against 40, 50 against 0.
                      rfactor_case{"background", [] { background = 35; }, 130, 130},
                      // Terms 10, 30 and 20 weighted at 2theta 10, 14 and 17, divided by the weight at 17.
                      rfactor_case{"high-angle weight", [] { increase_large_2theta_contribution = 1; },
                                   (weight_at(10) * 10 + weight_at(14) * 30 + weight_at(17) * 20) / weight_at(17), 60},
                      // 60 - 60 exp(-(210 - 60)^(10^-3)).
                      rfactor_case{"smoothed", [] { smooth_rfactors = 1; }, 60 - 60 * std::exp(-std::pow(150.0, 1e-3)),
                                   60},
                      // The last group starts at the range's end and runs on: scale 12.5, sums 50, 12.5 and 62.5.
                      rfactor_case{"group past the range", [] { last_reflection = 3; }, 80, 80}));

TEST_F(RFactorTest, GroupsRunPastTheRangeButNotTheList)
{
    make_peak_list();
    EXPECT_EQ(group_end(0), 1);
    EXPECT_EQ(group_end(2), 2);
    EXPECT_EQ(group_end(3), 4);
    EXPECT_EQ(group_end(5), 5);
    reflections[1].group = -1;
    EXPECT_EQ(group_end(0), 0);
    EXPECT_EQ(group_end(1), 1);
}

namespace {

// The profile R-factor written out: the calculated profile needs only the lp values, as the factor
// f takes out any common scale; peaks count within three widths of a point. Weighted, it is
// divided by the largest weight, that of the last point.
double written_out_profile_rfactor(bool weighted)
{
    const double width = triangle_base_width;
    double exp_total = 0, calc_total = 0;
    std::vector<double> observed, calculated;
    for (int i = 0; i < profile_point_count; ++i) {
        const double x = profile_points[i];
        double e = 0, c = 0;
        for (const reflection_record& r : reflections) {
            e += pearson_profile(x, 2 * r.theta, r.i_obs, width);
            if (std::fabs(x - 2 * r.theta) <= 3 * width)
                c += pearson_profile(x, 2 * r.theta, r.lp, width);
        }
        observed.push_back(e), calculated.push_back(c);
        exp_total += e, calc_total += c;
    }
    double sum = 0;
    for (int i = 0; i < profile_point_count; ++i)
        sum += (weighted ? high_angle_weight(profile_points[i]) : 1) *
               std::fabs(observed[i] - exp_total / calc_total * calculated[i]);
    return 100 / exp_total * sum / (weighted ? high_angle_weight(profile_points[profile_point_count - 1]) : 1);
}

}  // namespace

TEST_F(RFactorTest, ProfileComparison)
{
    make_profile();
    const double reported = written_out_profile_rfactor(false);
    EXPECT_NEAR(calc_rfactor(), reported, 1e-9);
    EXPECT_NEAR(calc_cost_rfactor(-1, 1), reported, 1e-9);
    smooth_rfactors = 1;  // profiles are never smoothed
    EXPECT_NEAR(calc_cost_rfactor(-1, 1), reported, 1e-9);
    increase_large_2theta_contribution = 1;
    EXPECT_NEAR(calc_cost_rfactor(-1, 1), written_out_profile_rfactor(true), 1e-9);
    // The calculated intensities stay scaled: 10 times the lp values.
    EXPECT_NEAR(reflections[2].i_calc, 10, 1e-9);
}

// What a comparison keeps from one evaluation to the next (the peaks' shapes at the points, the
// points' weights) follows every change of what it depends on.
TEST_F(RFactorTest, ProfileComparisonFollowsMovedPeaksPointsWidthAndWeighting)
{
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a peak moved", [] { reflections[2].theta += 0.05; }},
        {"the width", [] { triangle_base_width = 0.3; }},
        {"a point moved", [] { profile_points[4] = 14.1; }},
        {"the weights' inflection", [] { point_of_inflection = 12; }},
        {"the largest weight", [] { max_weight = 3; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_state();
        make_profile();
        increase_large_2theta_contribution = 1;
        calc_cost_rfactor(-1, 1);
        c.change();
        compute_exp_profile();
        EXPECT_NEAR(calc_cost_rfactor(-1, 1), written_out_profile_rfactor(true), 1e-9);
        EXPECT_NEAR(calc_rfactor(), written_out_profile_rfactor(false), 1e-9);
    }
}

TEST_F(RFactorTest, ReflectionListComparison)
{
    make_reflection_list();
    // Scaled values 15, 30 and 15 against 10, 30 and 20.
    EXPECT_NEAR(calc_rfactor(), 100.0 / 60 * 10, 1e-9);
    EXPECT_NEAR(calc_cost_rfactor(-1, 1), 100.0 / 60 * 10, 1e-9);
    smooth_Fhkl_comparison = 1;
    EXPECT_NEAR(calc_cost_rfactor(-1, 1), 100.0 / 60 * 2 * std::log(5.0), 1e-9);
    EXPECT_NEAR(calc_rfactor(), 100.0 / 60 * 10, 1e-9);
}

// Two reflections of equal calculated value: each is the mean of the two observed values.
TEST_F(RFactorTest, SmoothedReflectionComparisonTerms)
{
    const double e = std::exp(1.0);
    struct {
        double first, second, expected;
    } cases[] = {
        {10, 11, 0},  // differences of 0.5 add nothing
        {10, 10 + 2 * e, 100 / (20 + 2 * e) * 2},  // differences of e add 1 each
        {0, 20, 100.0 / 20 * (10 + std::log(10.0))},  // an observed 0 compares plainly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        reset_state();
        make_reflection_list();
        reflections.resize(2);
        reflections[1].multiplicity = 6;
        reflections[0].i_obs = c.first;
        reflections[1].i_obs = c.second;
        last_reflection = 1;
        smooth_Fhkl_comparison = 1;
        EXPECT_NEAR(calc_cost_rfactor(-1, 1), c.expected, 1e-9);
    }
}

TEST_F(RFactorTest, NothingCalculatedGivesOneHundredPercent)
{
    make_peak_list();
    atoms[0].occupancy = 0;
    expand_cell();
    EXPECT_EQ(calc_cost_rfactor(-1, 1), 100);
    EXPECT_EQ(calc_rfactor(), 100);
    EXPECT_NE(
        take_messages().find("!!! Warning: The calculated intensities are all zero: the R-factor is set to 100 %.\n"),
        std::string::npos);
}

// Two peaks, the second at s2 0.1, observed as calculated with the target temperature factor.
TEST_F(RFactorTest, TemperatureFactorWalksToTheBestGridValue)
{
    struct {
        double start, target, expected;
    } cases[] = {
        {1.3, 1.3, 1.3},  // already best: one step down, one up, and back
        {13 * 0.1, 1.3, 1.3},  // a value the search leaves, kept as it is
        {0.5, 1.3, 1.3},  // up
        {0.5, 0.4, 0.4},  // down to a value the walk took, whose R-factor is kept
        {3.0, 7.0, 5.0},  // never above the limit
        {1.0, -1.0, 0},  // never below 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        reset_state();
        make_peak_list();
        reflections.resize(2);
        reflections[1].theta = 7;
        reflections[1].group = 1;
        reflections[1].s2 = 0.1;
        reflections[0].lp = reflections[1].lp = 1;
        reflections[0].i_obs = 1000;
        reflections[1].i_obs = 1000 * std::exp(-2 * c.target * 0.1);
        exp_intensity_sum = reflections[0].i_obs + reflections[1].i_obs;
        last_reflection = 1;
        tempfact = c.start;
        const double r = search_temperature_factor(-1);
        EXPECT_NEAR(tempfact, c.expected, 1e-9);
        EXPECT_NEAR(tempfact * 10, std::round(tempfact * 10), 1e-9);
        // The R-factor and the intensities left are those of an evaluation at the value found.
        const double left[2] = {reflections[0].i_calc, reflections[1].i_calc};
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r), std::bit_cast<std::uint64_t>(calc_cost_rfactor(-1, 0)));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(left[0]), std::bit_cast<std::uint64_t>(reflections[0].i_calc));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(left[1]), std::bit_cast<std::uint64_t>(reflections[1].i_calc));
    }
}

TEST_F(RFactorTest, PeakListReportOfReflections)
{
    make_reflection_list();
    open_protocol();
    const long start = std::ftell(protocol_file);
    print_peak_list();
    const long end = std::ftell(protocol_file);
    finish_run();
    EXPECT_EQ(read_file("job.pro").substr(start, end - start),
              "Powder diffraction pattern (peaklist):\n\nSelected peaks:\n\n"
              "  h  k  l    Mult     d      |Fcalc|   |Fexp|    Diff\n"
              "  1  0  0      6    6.0000     15.0     10.0      5.0\n"
              "  1  1  0     12    4.2426     30.0     30.0      0.0\n"
              "  2  0  0      6    3.0000     15.0     20.0      5.0\n");
}

#include "engine_fixture.h"

#include "diffraction.h"
#include "parameters.h"
#include "profiles.h"
#include "rfactor.h"
#include "tempfactor.h"

#include <cmath>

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

// A hand-made list with two coincident reflections in group 0.
class PeakRFactorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        reflections.resize(4);
        const double thetas[4] = {5, 5, 6, 7};
        const int groups[4] = {0, 0, 1, 2};
        const double calculated[4] = {10, 10, 30, 50};
        const double observed[4] = {25, 0, 25, 50};
        for (int r = 0; r < 4; ++r) {
            reflections[r].theta = thetas[r];
            reflections[r].group = groups[r];
            reflections[r].i_obs = observed[r];
            reflections[r].i_calc = calculated[r];
        }
        has_exp_pattern = 1;
        first_reflection = 0;
        last_reflection = 2;
        exp_intensity_sum = 100;
        calc_intensity_sum = 50;
    }
};

TEST_F(PeakRFactorTest, GroupsRunPastTheRange)
{
    EXPECT_EQ(group_end(0), 1);
    EXPECT_EQ(group_end(2), 2);
    reflections[3].group = 1;
    EXPECT_EQ(group_end(2), 3);
    reflections[2].group = -1;
    EXPECT_EQ(group_end(2), 2);
}

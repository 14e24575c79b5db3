// Which spheres the occlusion grid leaves out: those wholly behind a nearer sphere's outline and
// those outside the viewport, in a parallel and in a central projection; never one that shows in
// part.
#include "picture/draw/occlusiongrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Both projections look down -z from the origin over 200 x 200 pixels: the parallel one 20 units
// wide, the central one 90 degrees wide.
constexpr float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float Parallel[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
constexpr float Central[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.002f, -1, 0, 0, -2.002f, 0};
constexpr int Viewport[4] = {0, 0, 200, 200};

struct OcclusionCase {
    const char* name;
    bool central;
    SphereImpostor front;
    SphereImpostor tested;
    bool hidden;
};

SphereImpostor Sphere(float x, float y, float z, float r)
{
    return {{x, y, z}, r, {255, 255, 255, 255}, 20};
}

class OcclusionGridCases : public testing::TestWithParam<OcclusionCase> {};

TEST_P(OcclusionGridCases, LeavesOutOnlyWhatCannotShow)
{
    const OcclusionCase& c = GetParam();
    // The tested sphere first: the grid takes them nearest first whatever their order.
    const std::vector<const SphereImpostor*> spheres{&c.tested, &c.front};
    COcclusionGrid grid;
    const std::vector<bool>& hidden = grid.Hidden(spheres, Identity, c.central ? Central : Parallel, Viewport);
    ASSERT_EQ(2u, hidden.size());
    EXPECT_EQ(c.hidden, hidden[0]);
    EXPECT_FALSE(hidden[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OcclusionGridCases,
    testing::Values(OcclusionCase{"BehindTheOutline", false, Sphere(0, 0, 5, 3), Sphere(0, 0, -5, 1), true},
                    OcclusionCase{"JustBehindTheBack", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 0.9f, 1), true},
                    OcclusionCase{"BehindTheCentresPlane", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 1.5f, 1), true},
                    OcclusionCase{"PokingOutInFront", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 7.5f, 1), false},
                    OcclusionCase{"OutOverTheOutline", false, Sphere(0, 0, 5, 3), Sphere(2.5f, 0, -5, 1), false},
                    OcclusionCase{"BehindASmallerOne", false, Sphere(0, 0, 10, 0.5f), Sphere(0, 0, 0, 3), false},
                    OcclusionCase{"OutsideTheViewport", false, Sphere(0, 0, 5, 3), Sphere(50, 0, 0, 1), true},
                    OcclusionCase{"PartlyInsideTheViewport", false, Sphere(0, 0, 5, 3), Sphere(10.5f, 0, 0, 1), false},
                    OcclusionCase{"CentralBehindTheOutline", true, Sphere(0, 0, -20, 3), Sphere(0, 0, -40, 1), true},
                    OcclusionCase{"CentralBehindTheCentresPlane", true, Sphere(0, 0, -20, 3),
                                  Sphere(0, 0, -22.5f, 0.5f), true},
                    OcclusionCase{"CentralBesideTheOutline", true, Sphere(0, 0, -20, 3), Sphere(6, 0, -40, 1), false},
                    OcclusionCase{"CentralAtTheEye", true, Sphere(0, 0, -20, 3), Sphere(0, 0, -0.5f, 1), false}),
    [](const testing::TestParamInfo<OcclusionCase>& info) { return std::string(info.param.name); });

}  // namespace

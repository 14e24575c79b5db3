// The cached unit meshes face outwards, lie on the unit sphere with the equator as the outline,
// and the level of detail keeps a sphere's outline within its tolerance up to the resolution.
#include "picture/draw/unitmeshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

TEST(UnitMeshesTest, SpheresAreClosedOutwardFacingAndRoundAtTheEquator)
{
    for (const int slices : {4, 6, 8, 12, 20, 40}) {
        const UnitSphereMesh& mesh = UnitSphere(slices);
        EXPECT_EQ(&mesh, &UnitSphere(slices)) << "kept for later pictures";
        const auto point = [&](unsigned i) { return &mesh.points[3 * size_t(i)]; };
        int onEquator = 0;
        for (size_t i = 0; i < mesh.points.size(); i += 3) {
            const float* p = &mesh.points[i];
            EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-6) << slices;
            onEquator += std::fabs(p[2]) < 1e-6f;
        }
        EXPECT_EQ(onEquator, slices) << slices;
        EXPECT_EQ(mesh.points.size(), size_t(3 * (slices * ((slices / 2 + 1) / 2 * 2 - 1) + 2))) << "each point once";
        // Every triangle turns counter-clockwise seen from outside: its normal points away from
        // the centre. Their areas add up to nearly the sphere's surface.
        double area = 0;
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const float *a = point(mesh.triangles[t]), *b = point(mesh.triangles[t + 1]),
                        *c = point(mesh.triangles[t + 2]);
            const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
            const double outwards =
                n[0] * (a[0] + b[0] + c[0]) + n[1] * (a[1] + b[1] + c[1]) + n[2] * (a[2] + b[2] + c[2]);
            EXPECT_GT(outwards, 0) << slices << " triangle " << t / 3;
            area += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
        }
        EXPECT_NEAR(area, 4 * Pi, 4 * Pi * (slices >= 12 ? 0.1 : 0.5)) << slices;
    }
}

TEST(UnitMeshesTest, CirclesCloseOnThemselves)
{
    for (const int slices : {3, 6, 20}) {
        const std::vector<float>& circle = UnitCircle(slices);
        ASSERT_EQ(circle.size(), size_t(2 * (slices + 1)));
        EXPECT_EQ(circle[0], 1.0f);
        EXPECT_EQ(circle[1], 0.0f);
        EXPECT_EQ(circle[2 * size_t(slices)], circle[0]);
        EXPECT_EQ(circle[2 * size_t(slices) + 1], circle[1]);
    }
}

// The outline of a polygon of the slices falls at most 0.3 pixels inside the circle, unless the
// resolution stops it; a few pixels need few slices, and no size needs more than the resolution.
TEST(UnitMeshesTest, DetailFollowsTheSizeOnTheTargetUpToTheResolution)
{
    int previous = 0;
    for (const float radius : {0.0f, 0.1f, 1.0f, 3.0f, 5.0f, 10.0f, 30.0f, 100.0f, 1000.0f}) {
        const int slices = SlicesForPixels(radius, 40);
        EXPECT_GE(slices, previous) << radius;
        EXPECT_LE(slices, 40) << radius;
        EXPECT_EQ(slices % 2, 0) << radius;
        if (slices < 40) {
            EXPECT_LE(radius * (1 - std::cos(Pi / slices)), 0.3 + 1e-6) << radius;
        }
        previous = slices;
    }
    EXPECT_LE(SlicesForPixels(5.0f, 40), 12);
    EXPECT_EQ(SlicesForPixels(1000.0f, 40), 40);
    EXPECT_EQ(SlicesForPixels(1000.0f, 4), 4);
    EXPECT_EQ(SlicesForPixels(0.5f, 4), 4);
    EXPECT_EQ(SlicesForPixels(std::nanf(""), 20), 6);
}

}  // namespace

/*
 * Checks the geometry behind the drawing of ellipsoids, arcs and tapered lines, and two scale
 * lookups, against values that can be worked out by hand. The ellipsoid tests go through one
 * helper that fills a set of point lists, with flat x, y, z triples in each. Spheres and
 * axis-aligned ellipsoids are used because their radii and planes are known in advance.
 */
#include "model/displaygeometry.h"

#include "model/base/matrix.h"
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Tessellation {
    std::vector<float> outline, rings, octant;
    int hatch = 0;
};

// The ellipsoid axes and the last matrix stay identity, and the view is turned by viewAngle
// degrees about x. The hatch count goes in as a request and comes back in t.hatch as the number of
// lines made.
int Tessellate(Tessellation& t, const float* semiAxes, int style, int segments, int hatch, float spacing,
               float viewAngle = 0)
{
    float e[16], n[16], w[16];
    MatSetIdentity(e);
    MatRotationAboutAxis(0, n, viewAngle);
    MatSetIdentity(w);
    t.hatch = hatch;
    return TessellateEllipsoid(e, semiAxes, n, w, style, segments, t.outline, t.rings, t.octant, t.hatch, spacing);
}

TEST(EllipsoidTest, RadiusInDirection)
{
    float e[16];
    MatSetIdentity(e);
    const float s[3] = {1, 2, 3}, y[3] = {0, 1, 0}, y5[3] = {0, 5, 0}, z[3] = {0, 0, -1};
    EXPECT_NEAR(EllipsoidRadiusInDirection(e, s, y), 2, 1e-6);
    // The direction need not be a unit vector: length 5 gives the same radius 2.
    EXPECT_NEAR(EllipsoidRadiusInDirection(e, s, y5), 2, 1e-6);
    EXPECT_NEAR(EllipsoidRadiusInDirection(e, s, z), 3, 1e-6);
    float turn[16];
    MatRotationAboutAxis(2, turn, 90);  // principal x now lies along -y
    const float minusY[3] = {0, -1, 0};
    EXPECT_NEAR(EllipsoidRadiusInDirection(turn, s, minusY), 1, 1e-5);
}

TEST(EllipsoidTest, ArgumentErrors)
{
    // The codes tell the bad argument: -1 for a semi-axis of 0.0005, -2 for 30 or 12 segments, and
    // -3 for 33 hatch lines or for an automatic hatch with zero spacing.
    Tessellation t;
    const float good[3] = {1, 1, 1}, tiny[3] = {1, 0.0005f, 1};
    EXPECT_EQ(Tessellate(t, tiny, 1, 30, 0, 0.1f), -1);
    EXPECT_EQ(Tessellate(t, good, 1, 30, 0, 0.1f), -2);
    EXPECT_EQ(Tessellate(t, good, 1, 12, 0, 0.1f), -2);
    EXPECT_EQ(Tessellate(t, good, 3, 128, 33, 0.1f), -3);
    EXPECT_EQ(Tessellate(t, good, 3, 128, -1, 0), -3);
}

TEST(EllipsoidTest, OutputsByStyle)
{
    const float s[3] = {1, 2, 3};
    Tessellation t;
    ASSERT_EQ(Tessellate(t, s, 0, 128, 0, 0.1f, 30), 0);
    // The outline has two points more than the 128 segments.
    EXPECT_EQ(t.outline.size(), 3u * 130);
    EXPECT_TRUE(t.rings.empty());
    EXPECT_TRUE(t.octant.empty());

    ASSERT_EQ(Tessellate(t, s, 16, 32, 0, 0.1f, 30), 0);
    // The structure is reused, so this also shows that the earlier outline is cleared.
    EXPECT_TRUE(t.outline.empty());
    EXPECT_EQ(t.rings.size(), 3u * 3 * 32);

    ASSERT_EQ(Tessellate(t, s, 3, 128, 2, 0.1f, 30), 0);
    EXPECT_EQ(t.rings.size(), 3u * 3 * 128);
    // Three leading points, then two ends for each line. A request for 2 lines gives 2 in each of
    // three sets, hence 6.
    EXPECT_EQ(t.octant.size(), 3u * (3 + 2 * 6));
    EXPECT_EQ(t.hatch, 6);

    const float unit[3] = {1, 1, 1};
    // With -1 the count follows from the spacing: 1 / 0.3 is 3.33, which agrees with 3 lines per
    // set and 9 in all.
    ASSERT_EQ(Tessellate(t, unit, 3, 128, -1, 0.3f, 30), 0);
    EXPECT_EQ(t.octant.size(), 3u * (3 + 2 * 9));
    EXPECT_EQ(t.hatch, 9);
    // Hatch lines run from an axis to the ellipsoid's surface.
    for (size_t line = 0; line < 9; ++line) {
        const float* b = &t.octant[3 * (3 + 2 * line + 1)];
        EXPECT_NEAR(VecLength(b), 1, 1e-5);
    }
}

TEST(EllipsoidTest, SphereRingsAreGreatCircles)
{
    const float s[3] = {1.5f, 1.5f, 1.5f};
    Tessellation t;
    ASSERT_EQ(Tessellate(t, s, 16, 32, 0, 0.1f), 0);
    for (size_t i = 0; i < t.rings.size() / 3; ++i)
        EXPECT_NEAR(VecLength(&t.rings[3 * i]), 1.5, 1e-5);
    for (int ring = 0; ring < 3; ++ring) {
        // Each ring has 32 points, the last repeating the first to close it.
        const float* first = &t.rings[3 * 32 * ring];
        const float* last = &t.rings[3 * (32 * ring + 31)];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(first[c], last[c], 1e-6);
    }
    // Ring 1 lies in the xz plane.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(t.rings[3 * (32 + i) + 1], 0.0f);
}

TEST(EllipsoidTest, OutlineOfSphereIsItsSilhouette)
{
    const float s[3] = {2, 2, 2};
    Tessellation t;
    ASSERT_EQ(Tessellate(t, s, 1, 64, 0, 0.1f, 20), 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(VecLength(&t.outline[3 * i]), 2, 1e-4);
}

TEST(EllipsoidTest, RingsStartWhereTheyFaceTheViewer)
{
    const float s[3] = {1, 1, 1};
    Tessellation t;
    ASSERT_EQ(Tessellate(t, s, 1, 64, 0, 0.1f), 0);
    // Half the points of a ring. The list is read as the front halves of the three rings, then
    // their back halves, so ring 1 starts at point h in front and at 3h + h behind.
    const int h = 32;
    // Ring 0 lies in the view plane: no normal changes sign, and it starts at vertex 0.
    EXPECT_NEAR(t.rings[0], 1, 1e-6);
    EXPECT_NEAR(t.rings[1], 0, 1e-6);
    // Ring 1 (xz plane) seen along z: its front half is the half with z >= 0.
    for (int i = 0; i < h; ++i) {
        EXPECT_GE(t.rings[3 * (h + i) + 2], -1e-6f) << i;
        EXPECT_LE(t.rings[3 * (3 * h + h + i) + 2], 1e-6f) << i;
    }
}

// Radius and angle both run evenly between the ends. From radius 1 at 0 degrees to radius 2 at 90
// degrees in 4 steps, point 1 lies at radius 1.25 and 22.5 degrees.
TEST(ArcTest, FillsPointsBetweenTheEnds)
{
    const float centre[3] = {1, 1, 0};
    float points[5][3] = {{2, 1, 0}, {}, {}, {}, {1, 3, 0}};
    ASSERT_EQ(InterpolateArc(centre, &points[0][0], 0, 4), 1);
    for (int i = 1; i < 4; ++i) {
        const float d[3] = {points[i][0] - centre[0], points[i][1] - centre[1], points[i][2]};
        EXPECT_NEAR(VecLength(d), 1 + 0.25 * i, 1e-5) << i;
        EXPECT_NEAR(std::atan2(d[1], d[0]) * RadToDeg, 22.5 * i, 1e-3) << i;
    }
    float untouched[2][3] = {{1, 2, 3}, {4, 5, 6}};
    // Neighbouring indices succeed with nothing to fill, while a negative start or an empty range
    // returns 0.
    EXPECT_EQ(InterpolateArc(centre, &untouched[0][0], 0, 1), 1);
    EXPECT_EQ(untouched[1][0], 4.0f);
    EXPECT_EQ(InterpolateArc(centre, &untouched[0][0], -1, 1), 0);
    EXPECT_EQ(InterpolateArc(centre, &untouched[0][0], 1, 1), 0);
}

TEST(TaperedLineTest, Outline)
{
    POINT p[4];
    int count = 0;
    // No outline is made for widths of 1, a line of zero length or a null array.
    EXPECT_EQ(BuildTaperedLineOutline(1, 1, count, p, 0, 0, 10, 0), 0);
    EXPECT_EQ(BuildTaperedLineOutline(4, 2, count, p, 3, 3, 3, 3), 0);
    EXPECT_EQ(BuildTaperedLineOutline(4, 2, count, nullptr, 0, 0, 10, 0), 0);
    ASSERT_EQ(BuildTaperedLineOutline(4, 2, count, p, 0, 0, 10, 0), 1);
    EXPECT_EQ(count, 4);
    // Half of each width lies on either side of the line: 2 at the start and 1 at the end.
    const POINT expected[4] = {{0, -2}, {0, 2}, {10, 1}, {10, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p[i].x, expected[i].x) << i;
        EXPECT_EQ(p[i].y, expected[i].y) << i;
    }
}

TEST(ProbabilityScaleTest, InterpolatesBetweenRows)
{
    struct Case {
        float percent, scale;
    };
    for (Case c : {Case{50, 1.5382f}, Case{1, 0.3389f}, Case{99.99f, 4.5943f}, Case{52.5f, 1.58195f}, Case{3, 0.46605f},
                   Case{99.95f, 4.2107f}})
        EXPECT_NEAR(EllipsoidProbabilityScale(c.percent), c.scale, 1e-5) << c.percent;
    // Percentages outside the table give 0, although 1 and 99.99 are still accepted.
    for (float outside : {0.5f, 100.0f, -3.0f})
        EXPECT_EQ(EllipsoidProbabilityScale(outside), 0.0f);
}

// 96 dots per inch over 2.54 cm is 37.795 pixels. A resolution of 0 returns FALSE and sets both
// factors to 1, replacing the earlier values.
TEST(PixelsPerCmTest, FollowsTheDeviceResolution)
{
    float x = 0, y = 0;
    EXPECT_TRUE(GetPixelsPerCm(CRecordingDC(100, 100, 96), x, y));
    EXPECT_FLOAT_EQ(37.795277f, x);
    EXPECT_FLOAT_EQ(37.795277f, y);
    EXPECT_FALSE(GetPixelsPerCm(CRecordingDC(100, 100, 0), x, y));
    EXPECT_EQ(1.0f, x);
    EXPECT_EQ(1.0f, y);
}

}  // namespace

/*
 * Checks vector lengths and angles, matrix building, products and inversion, and the orienting
 * transforms on cases that can be worked out by hand. A matrix is sixteen floats acting on row
 * vectors, with the translation in elements 12 to 14, so the left factor of a product acts first.
 * The tests build a matrix, send points through TransformPoint and compare coordinates, which pins
 * element layout and rotation sense together. Refused calls are tested too, including what the
 * output matrix holds afterwards.
 */
#include "model/base/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

void Apply(const float* m, float x, float y, float z, float* out)
{
    const float p[3] = {x, y, z};
    TransformPoint(m, p, out);
}

void ExpectPoint(const float* p, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(p[0], x, tolerance);
    EXPECT_NEAR(p[1], y, tolerance);
    EXPECT_NEAR(p[2], z, tolerance);
}

TEST(VecTest, LengthAndAngle)
{
    // The length is 13 because 9 + 16 + 144 = 169. minusX is twice as long as x, so its angle also
    // shows that length has no influence.
    const float v[3] = {3, 4, 12}, zero[3] = {}, x[3] = {1, 0, 0}, minusX[3] = {-2, 0, 0}, y[3] = {0, 5, 0};
    EXPECT_DOUBLE_EQ(VecLength(v), 13.0);
    EXPECT_EQ(VecAngle(zero, x), 0.0);
    EXPECT_NEAR(VecAngle(x, x), 0.0, 1e-6);
    EXPECT_NEAR(VecAngle(x, minusX), 180.0, 1e-4);
    EXPECT_NEAR(VecAngle(x, y), 90.0, 1e-4);
}

TEST(MatTest, MultiplyAppliesFirstFactorFirst)
{
    float shift[16], turn[16], out[16], p[3];
    MatSetIdentity(shift);
    shift[12] = 1;  // x + 1
    MatRotationAboutAxis(2, turn, 90);
    MatMultiply(shift, turn, out);
    // (0,0,0) shifted to (1,0,0), then turned clockwise about z onto (0,-1,0).
    Apply(out, 0, 0, 0, p);
    ExpectPoint(p, 0, -1, 0);
}

TEST(MatTest, RotationSenseAndInvalidAxes)
{
    float m[16], p[3], identity[16];
    MatSetIdentity(identity);
    // Positive angles turn clockwise seen from the positive end of the axis: y moves towards -z
    // here, and z goes to -x about axis 1.
    MatRotationAboutAxis(0, m, 30);
    Apply(m, 0, 1, 0, p);
    ExpectPoint(p, 0, std::cos(30 * DegToRad), -std::sin(30 * DegToRad));
    MatRotationAboutAxis(1, m, 90);
    Apply(m, 0, 0, 1, p);
    ExpectPoint(p, -1, 0, 0);
    for (int axis : {3, -1}) {
        MatRotationAboutAxis(axis, m, 45);
        EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);
    }
    // -sin 0 can give a negative zero, which equals 0 by value but not by bytes, so this loop
    // compares elements instead of using memcmp.
    for (int axis : {0, 1, 2}) {
        MatRotationAboutAxis(axis, m, 0);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], identity[i]);
    }
}

TEST(MatTest, InvertRotationIsTransposeAndLeavesInput)
{
    float r[16], copy[16], inv[16];
    MatRotationAboutAxis(1, r, 37);
    std::memcpy(copy, r, sizeof r);
    ASSERT_TRUE(MatInvert(r, inv));
    EXPECT_EQ(std::memcmp(r, copy, sizeof r), 0);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(inv[4 * col + row], r[4 * row + col], 1e-6);
}

TEST(MatTest, InvertGeneralAndSingular)
{
    const float m[16] = {2, 0, 0, 0, 1, 3, 0, 0, 0.5f, 1, 4, 0, 1, 2, 3, 1};
    float inv[16], back[16], identity[16];
    ASSERT_TRUE(MatInvert(m, inv));
    MatMultiply(m, inv, back);
    MatSetIdentity(identity);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back[i], identity[i], 1e-6);
    // The second row is twice the first, so the determinant is 0. The refused inversion leaves
    // identity in inv, replacing the earlier result.
    const float singular[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(MatInvert(singular, inv));
    EXPECT_EQ(std::memcmp(inv, identity, sizeof inv), 0);
}

TEST(MatTest, BoundingBox)
{
    // Minimum x, y, z, then maximum x, y, z. After the quarter turn the new y is minus the old x,
    // so the limits trade places and must be sorted again.
    const float box[6] = {-1, 0, 2, 1, 3, 5};
    float identity[16], out[6];
    MatSetIdentity(identity);
    TransformBoundingBox(box, out, identity);
    EXPECT_EQ(std::memcmp(box, out, sizeof out), 0);
    float turn[16];
    MatRotationAboutAxis(2, turn, 90);  // (x, y) -> (y, -x)
    TransformBoundingBox(box, out, turn);
    const float expected[6] = {0, -1, 2, 3, 1, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-5);
    float far[16];
    MatSetIdentity(far);
    far[12] = 200000;
    TransformBoundingBox(box, out, far);
    EXPECT_EQ(out[0], 99999.0f);
    EXPECT_EQ(out[3], 200001.0f);
}

TEST(MatTest, DistanceRangeIsInclusive)
{
    const float p[3] = {0, 0, 0}, q[3] = {3, 4, 0};
    // The distance is 5. Both limits of exact equal it, so a strict comparison at either end would
    // fail.
    const float exact[2] = {5, 5}, below[2] = {0, 4.99f}, above[2] = {5.01f, 9};
    EXPECT_TRUE(IsDistanceInRange(p, q, exact));
    EXPECT_FALSE(IsDistanceInRange(p, q, below));
    EXPECT_FALSE(IsDistanceInRange(p, q, above));
}

TEST(MatTest, AlignToAxisSpecialCases)
{
    float m[16], p[3], identity[16];
    MatSetIdentity(identity);
    const float zero[3] = {}, alongX[3] = {5, 0, 0}, alongZ[3] = {0, 0, 2}, general[3] = {1, -2, 3};
    EXPECT_FALSE(MatAlignToAxis(zero, m));
    EXPECT_EQ(std::memcmp(m, identity, sizeof m), 0);
    ASSERT_TRUE(MatAlignToAxis(alongX, m));
    Apply(m, 1, 0, 0, p);
    ExpectPoint(p, 0, 0, 1);
    ASSERT_TRUE(MatAlignToAxis(alongZ, m));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], identity[i], 1e-7);
    ASSERT_TRUE(MatAlignToAxis(general, m));
    TransformPoint(m, general, p);
    ExpectPoint(p, 0, 0, float(VecLength(general)));
}

TEST(MatTest, LookAlongLine)
{
    const float p1[3] = {1, 2, 3}, p2[3] = {1, 2, 7};
    // The 7 makes m differ from an identity, so a refused call that wrote one, as MatAlignToAxis
    // does, would fail the memcmp.
    float m[16] = {7}, p[3];
    float before[16];
    std::memcpy(before, m, sizeof m);
    EXPECT_FALSE(MatLookAlongLine(p1, p1, m));
    EXPECT_EQ(std::memcmp(m, before, sizeof m), 0);
    ASSERT_TRUE(MatLookAlongLine(p1, p2, m));
    TransformPoint(m, p1, p);
    ExpectPoint(p, 0, 0, 0);
    TransformPoint(m, p2, p);
    ExpectPoint(p, 0, 4, 0);
}

TEST(MatTest, EulerAnglesRoundTrip)
{
    float angles[3], identity[16];
    MatSetIdentity(identity);
    MatToEulerAngles(identity, angles);
    ExpectPoint(angles, 0, 0, 0);

    struct Case {
        float ax, ay, az;
    };
    // The middle angle stays between -90 and 90, because (ax, ay, az) and (ax + 180, 180 - ay, az
    // + 180) are the same rotation: -120, 10, -170 could equally read 60, 170, 10.
    for (Case c : {Case{30, -40, 50}, Case{-120, 10, -170}, Case{5, 80, 100}}) {
        float rx[16], ry[16], rz[16], t[16], m[16];
        MatRotationAboutAxis(0, rx, c.ax);
        MatRotationAboutAxis(1, ry, c.ay);
        MatRotationAboutAxis(2, rz, c.az);
        MatMultiply(MatMultiply(rx, ry, t), rz, m);
        MatToEulerAngles(m, angles);
        ExpectPoint(angles, c.ax, c.ay, c.az, 2e-3f);
    }
}

// Orthogonalisation matrix of a cell with a along x, b in the xy plane.
void CellMatrix(float a, float b, float c, float gammaDeg, float* m)
{
    // The rows are the cell axes, so a fractional point times m is Cartesian. With b = 5 and 120
    // degrees, row b is (-2.5, 4.33, 0).
    MatSetIdentity(m);
    m[0] = a;
    m[4] = b * std::cos(gammaDeg * DegToRad);
    m[5] = b * std::sin(gammaDeg * DegToRad);
    m[10] = c;
}

TEST(MatTest, OrientAxesXY)
{
    float cell[16], out[16], p[3];
    CellMatrix(4, 4, 4, 90, cell);
    // Axis numbers count from 0: c goes onto +x and b to +y. The calls below transform p in place,
    // so TransformPoint has to allow that.
    ASSERT_TRUE(MatOrientAxesXY(2, 1, cell, out));
    Apply(cell, 0, 0, 1, p);
    TransformPoint(out, p, p);
    ExpectPoint(p, 4, 0, 0);
    Apply(cell, 0, 1, 0, p);
    TransformPoint(out, p, p);
    ExpectPoint(p, 0, 4, 0);
}

TEST(MatTest, OrientAxesZXPutsThirdAxisOnPlusY)
{
    float cell[16], out[16], p[3];
    CellMatrix(3, 5, 7, 120, cell);
    ASSERT_TRUE(MatOrientAxesZX(2, 0, cell, out));
    Apply(cell, 0, 0, 1, p);
    TransformPoint(out, p, p);
    ExpectPoint(p, 0, 0, 7, 1e-4f);
    // a is perpendicular to c in this cell, so it falls on x with its full length 3. For b only
    // the side and the length are checked.
    Apply(cell, 1, 0, 0, p);
    TransformPoint(out, p, p);
    EXPECT_NEAR(p[0], 3, 1e-4);
    EXPECT_NEAR(p[2], 0, 1e-4);
    Apply(cell, 0, 1, 0, p);
    TransformPoint(out, p, p);
    EXPECT_GT(p[1], 0);
    EXPECT_NEAR(VecLength(p), 5, 1e-4);
}

}  // namespace

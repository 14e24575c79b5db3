/*
 * Provides vector and 4 x 4 matrix arithmetic and builds viewing orientations from it. Matrices
 * are stored column by column, with the translation in elements 12 to 14, and TransformPoint
 * applies them to points. MatMultiply(a, b) gives the matrix that applies a first and b second, so
 * the builders chain their steps in reading order. The alignment functions combine MatAlignToAxis,
 * which turns a vector onto +z, with turns from MatRotationAboutAxis, and MatToEulerAngles uses
 * the same sense of rotation. Angles are passed in degrees.
 */
#include "matrix.h"

#include <cmath>
#include <cstring>

namespace {

// The threshold as it compares against a double.
constexpr double ZeroLengthD = ZeroLength;

// An axis outside 0 to 2 gives the zero vector.
void UnitPoint(int axis, float* p)
{
    p[0] = p[1] = p[2] = 0;
    if (axis >= 0 && axis < 3)
        p[axis] = 1;
}

void SinCos(float radians, float& s, float& c)
{
    s = float(std::sin(double(radians)));
    c = float(std::cos(double(radians)));
}

// Degrees of acos(x / length), clamped so rounding cannot leave the domain.
float AcosDegrees(float x, float length)
{
    double c = double(x / length);
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    return float(std::acos(c) * RadToDeg);
}

// Determinant of the 3 x 3 minor of m without mathematical row r and column c.
float Minor(const float* m, int r, int c)
{
    float e[9];
    int n = 0;
    for (int col = 0; col < 4; ++col) {
        if (col == c)
            continue;
        for (int row = 0; row < 4; ++row)
            if (row != r)
                e[n++] = m[4 * col + row];
    }
    // e holds the minor column by column: e[3 * col + row].
    return e[0] * (e[4] * e[8] - e[7] * e[5]) - e[3] * (e[1] * e[8] - e[7] * e[2]) + e[6] * (e[1] * e[5] - e[4] * e[2]);
}

}  // namespace

double VecLength(const float* v)
{
    float sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    return std::sqrt(double(sum));
}

double VecAngle(const float* a, const float* b)
{
    double p = VecLength(a) * VecLength(b);
    // A vector of almost no length has no direction; returning 0 avoids the division by zero.
    if (p < ZeroLengthD)
        return 0;
    float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    double c = dot / p;
    c = c > 1 ? 1 : (c < -1 ? -1 : c);
    return std::acos(c) * RadToDeg;
}

void MatSetIdentity(float* m)
{
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1;
}

// out must not overlap a or b, since elements are written while the inputs are still being read.
float* MatMultiply(const float* a, const float* b, float* out)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] =
                a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j] + a[4 * i + 3] * b[12 + j];
    return out;
}

// Divides the transposed cofactors by the determinant. They are gathered in a local array and m is
// not read once out is written, so both may be the same matrix. When it cannot be inverted, out
// becomes the identity.
BOOL MatInvert(const float* m, float* out)
{
    float adjugate[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float cofactor = Minor(m, r, c);
            if ((r + c) % 2)
                cofactor = -cofactor;
            // Transposed: element (c, r) of the inverse, stored at column r, row c.
            adjugate[4 * r + c] = cofactor;
        }
    // Cofactors of the first column sit in the first row of the adjugate.
    float det = m[0] * adjugate[0] + m[1] * adjugate[4] + m[2] * adjugate[8] + m[3] * adjugate[12];
    float reciprocal = float(1.0 / double(det));
    // A determinant so small that its reciprocal overflows a float is refused like zero, and so is
    // NaN.
    if (det == 0 || !std::isfinite(reciprocal)) {
        MatSetIdentity(out);
        return FALSE;
    }
    for (int i = 0; i < 16; ++i)
        out[i] = adjugate[i] * reciprocal;
    return TRUE;
}

void TransformPoint(const float* m, const float* p, float* out)
{
    // Copied first so that out may be the same array as p.
    float x = p[0], y = p[1], z = p[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

// A box is its three minima followed by its three maxima. All eight corners are transformed
// because after a rotation any of them can be an extreme. The start values assume coordinates
// within 99999 of zero, and the local result lets out be the same array as in.
void TransformBoundingBox(const float* in, float* out, const float* m)
{
    const float x[2] = {in[0], in[3]}, y[2] = {in[1], in[4]}, z[2] = {in[2], in[5]};
    static const int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                      {0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    float result[6] = {99999, 99999, 99999, -99999, -99999, -99999};
    for (const auto& corner : corners) {
        float p[3] = {x[corner[0]], y[corner[1]], z[corner[2]]}, q[3];
        TransformPoint(m, p, q);
        for (int axis = 0; axis < 3; ++axis) {
            if (q[axis] < result[axis])
                result[axis] = q[axis];
            if (q[axis] > result[3 + axis])
                result[3 + axis] = q[axis];
        }
    }
    std::memcpy(out, result, sizeof result);
}

BOOL IsDistanceInRange(const float* p, const float* q, const float* range)
{
    double d2 = 0;
    for (int i = 0; i < 3; ++i) {
        double d = double(p[i]) - double(q[i]);
        d2 += d * d;
    }
    // Squares are compared, which saves the root; both ends count as inside, so distance 2 passes
    // a range of 1 to 2.
    float minimum2 = range[0] * range[0], maximum2 = range[1] * range[1];
    return minimum2 <= d2 && d2 <= maximum2;
}

// A positive angle turns clockwise when seen from the positive end of the axis: 90 degrees about z
// takes +x to -y. The sign choices in the functions below depend on this.
void MatRotationAboutAxis(int axis, float* out, float angle)
{
    MatSetIdentity(out);
    float s, c;
    SinCos(angle * DegToRad, s, c);
    switch (axis) {
    case 0:
        out[5] = out[10] = c;
        out[9] = s;
        out[6] = -s;
        break;
    case 1:
        out[0] = out[10] = c;
        out[2] = s;
        out[8] = -s;
        break;
    case 2:
        out[0] = out[5] = c;
        out[4] = s;
        out[1] = -s;
        break;
    default:
        break;
    }
}

// Turns v onto +z in two steps: r1 rotates about x until y is zero, then r2 rotates about y until
// x is zero. For (0, 3, 4), u is (0, 0.6, 0.8) and d is 1, and r1 alone reaches (0, 0, 1). A v of
// no length gives the identity and FALSE.
BOOL MatAlignToAxis(const float* v, float* out)
{
    MatSetIdentity(out);
    float length = float(VecLength(v));
    if (length < ZeroLength)
        return FALSE;
    float u[3] = {v[0] / length, v[1] / length, v[2] / length};
    float d = std::sqrt(u[1] * u[1] + u[2] * u[2]);
    float r1[16], r2[16] = {};
    MatSetIdentity(r1);
    // When v lies along x there is no y or z part to turn, and dividing by d would fail; r1 stays
    // the identity.
    if (d >= ZeroLength) {
        r1[5] = r1[10] = u[2] / d;
        r1[6] = u[1] / d;
        r1[9] = -u[1] / d;
    }
    r2[0] = r2[10] = d;
    r2[2] = u[0];
    r2[8] = -u[0];
    r2[5] = r2[15] = 1;
    MatMultiply(r1, r2, out);
    return TRUE;
}

// Moves p1 to the origin, turns the direction to p2 onto +z, then turns +z onto +y, so p2 ends on
// +y at its distance from p1. If the points coincide, m is left unwritten.
BOOL MatLookAlongLine(const float* p1, const float* p2, float* m)
{
    float t[16], a[16], c[16], r[16];
    MatSetIdentity(t);
    t[12] = -p1[0];
    t[13] = -p1[1];
    t[14] = -p1[2];
    float direction[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    if (!MatAlignToAxis(direction, a))
        return FALSE;
    MatMultiply(t, a, c);
    MatRotationAboutAxis(0, r, 90.0f);
    MatMultiply(c, r, m);
    return TRUE;
}

// Finds the angles whose turns about x, then y, then z give m. It follows the images of the unit
// axes and undoes the turns in reverse, z first. m must be a pure rotation, because TransformPoint
// would add a translation to the images.
void MatToEulerAngles(const float* m, float* angles)
{
    float v[3][3];
    for (int i = 0; i < 3; ++i) {
        float e[3];
        UnitPoint(i, e);
        TransformPoint(m, e, v[i]);
    }
    const float xAxis[3] = {1, 0, 0}, yAxis[3] = {0, 1, 0};

    float az = 0;
    float inPlane[3] = {v[0][0], v[0][1], 0};
    // When the image of x points along z, the z angle is undetermined; it stays 0 and the x angle
    // takes up the whole remaining turn.
    if (VecLength(inPlane) >= ZeroLengthD) {
        float g = float(VecAngle(xAxis, inPlane));
        // VecAngle gives only 0 to 180, so the sign comes from the side on which the vector lies.
        if (v[0][1] < 0)
            g = -g;
        az = -g;
        float s, c;
        SinCos(g * DegToRad, s, c);
        for (auto& p : v) {
            float x = p[0] * c + p[1] * s, y = p[1] * c - p[0] * s;
            p[0] = x;
            p[1] = y;
        }
    }

    float b = float(VecAngle(xAxis, v[0]));
    if (v[0][2] > 0)
        b = -b;
    float ay = -b;
    float s, c;
    SinCos(b * DegToRad, s, c);
    for (auto& p : v) {
        float x = p[0] * c - p[2] * s, z = p[2] * c + p[0] * s;
        p[0] = x;
        p[2] = z;
    }

    float ax = float(VecAngle(yAxis, v[1]));
    if (v[1][2] > 0)
        ax = -ax;
    angles[0] = ax;
    angles[1] = ay;
    angles[2] = az;
}

// Turns cell axis a1 onto +x by way of +z, then turns about x until axis a2 lies in the xy plane
// with y not negative.
BOOL MatOrientAxesXY(int a1, int a2, const float* cell, float* out)
{
    float e[3], p[3], q[3], r[3];
    float a[16], b[16] = {}, c[16], d[16];
    UnitPoint(a1, e);
    TransformPoint(cell, e, p);
    MatAlignToAxis(p, a);
    // A turn of -90 degrees about y: +z goes to +x.
    b[5] = 1;
    b[8] = 1;
    b[2] = -1;
    b[15] = 1;
    MatMultiply(a, b, c);

    UnitPoint(a2, e);
    TransformPoint(cell, e, q);
    TransformPoint(c, q, r);
    float length = std::sqrt(r[1] * r[1] + r[2] * r[2]);
    float g = length < ZeroLength ? 0 : AcosDegrees(r[1], length);
    if (r[2] < 0)
        g = -g;
    MatRotationAboutAxis(0, d, g);
    MatMultiply(c, d, out);
    return TRUE;
}

// Turns cell axis a1 onto +z, then turns about z until a2 lies in the xz plane with x not
// negative.
BOOL MatOrientAxesZX(int a1, int a2, const float* cell, float* out)
{
    float e[3], p[3], q[3], r[3];
    float a[16], turn[16], b[16];
    UnitPoint(a1, e);
    TransformPoint(cell, e, p);
    MatAlignToAxis(p, a);

    UnitPoint(a2, e);
    TransformPoint(cell, e, q);
    TransformPoint(a, q, r);
    float length = std::sqrt(r[0] * r[0] + r[1] * r[1]);
    float g = length < ZeroLength ? 0 : AcosDegrees(r[0], length);
    if (r[1] < 0)
        g = -g;
    MatRotationAboutAxis(2, turn, g);
    MatMultiply(a, turn, b);

    // Picks the lowest axis that is neither a1 nor a2: for 2 and 0 it is 1.
    int third = 0;
    while (third < 2 && (third == a1 || third == a2))
        ++third;
    float t[3];
    UnitPoint(third, e);
    TransformPoint(cell, e, p);
    TransformPoint(b, p, t);
    // If the third axis points to -y, the half turn brings it to +y. a1 stays on +z, but a2 then
    // points toward -x.
    if (t[1] < 0) {
        // Half a turn about z, from the single-precision pi taken as radians directly.
        float z[16], flipped[16];
        MatSetIdentity(z);
        float s, c;
        SinCos(3.1415927410125732f, s, c);
        z[0] = z[5] = c;
        z[4] = s;
        z[1] = -s;
        MatMultiply(b, z, flipped);
        std::memcpy(b, flipped, sizeof b);
    }
    std::memcpy(out, b, sizeof b);
    return TRUE;
}

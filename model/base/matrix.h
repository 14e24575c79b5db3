// Vectors (three floats x, y, z) and 4 x 4 matrices (sixteen floats, column-major: a point
// transforms as x' = m0 x + m4 y + m8 z + m12), passed by address. Angles are degrees at every
// interface; a positive rotation turns clockwise seen from the positive end of its axis.
#pragma once

#include "platform/core/types.h"

// Degrees to radians in single precision, radians to degrees in double precision: the two
// constants every angle of the program goes through.
constexpr float DegToRad = 0.017453292f;
constexpr double RadToDeg = 57.2957763671875;
// A length, or a product of lengths, below this counts as zero.
constexpr float ZeroLength = 1e-4f;

double VecLength(const float* v);
double VecAngle(const float* a, const float* b);

void MatSetIdentity(float* m);
// out applies a first, then b; out must be neither input.
float* MatMultiply(const float* a, const float* b, float* out);
// FALSE, with out the identity, when m has no usable inverse (determinant zero or so small that
// its reciprocal overflows).
BOOL MatInvert(const float* m, float* out);
// Transforms the point p (w = 1) by m into out; out may be p.
void TransformPoint(const float* m, const float* p, float* out);

// Boxes are minimum x, y, z, then maximum x, y, z.
void TransformBoundingBox(const float* in, float* out, const float* m);
BOOL IsDistanceInRange(const float* p, const float* q, const float* range);

// axis 0 x, 1 y, 2 z; any other axis gives the identity.
void MatRotationAboutAxis(int axis, float* out, float angle);
BOOL MatAlignToAxis(const float* v, float* out);
BOOL MatLookAlongLine(const float* p1, const float* p2, float* m);
// angles: about x, about y, about z, with m = Rx * Ry * Rz in application order.
void MatToEulerAngles(const float* m, float* angles);
BOOL MatOrientAxesXY(int a1, int a2, const float* cell, float* out);
BOOL MatOrientAxesZX(int a1, int a2, const float* cell, float* out);

// An operation seen as a symmetry element: its order (1, 2, 3, 4, 6 for rotations, -1 the centre,
// -2 the mirror, -3, -4, -6 the inversion axes; screw axes and glide planes count as their
// rotation or mirror), the direction of its axis or of the normal of its plane, a point on it and
// a second point one direction step further.
#pragma once

#include "analysis/findsymmetry/programs/crystal.h"

namespace symmetryprograms {

struct SymmetryElement {
    int order = 1;
    std::array<int, 3> direction{};  // smallest integers, the first non-zero one positive
    Vector point{};  // in [0, 1)
    Vector hub{};  // point + direction
};

SymmetryElement DescribeOperation(const Operation& op);

// The direction as the listing writes it: three digits, each component plus 5 (components
// beyond -5..4 are cut to that range).
int DirectionCode(const std::array<int, 3>& direction);

bool IsPureTranslation(const Operation& op);
// Whether the operations make a space group: each rotation of determinant 1 or -1 and finite order,
// each operation once, the identity among them, and every product one of them modulo whole cells (translations within
// the tolerance, in fractions of a cell edge).
bool FormsGroup(const std::vector<Operation>& operations, double tolerance = 1e-3);
bool IsInversion(const Operation& op);

}  // namespace symmetryprograms

// How the site analysis and the atom sites compare positions (the comparisons of fractions and the
// Wyckoff rule are those of model/base/wyckoffsite.h, which the conversion library shares).
#pragma once

#include "model/base/wyckoffsite.h"

class CCell;

// 0.01 Angstrom along each axis in fractional units when the cell is complete, else 0.01 (Angstrom).
void LengthTolerances(const CCell& cell, float* tolerance);

// Whether two sites stand at one position, within the length-based tolerances. In a complete cell
// the coordinates are fractions and are compared on their fractional parts; without one they are
// Cartesian lengths of a molecule, where a whole number of Angstrom is no lattice translation, and
// are compared plainly by their difference.
class CSiteComparison {
public:
    explicit CSiteComparison(const CCell& cell);

    // Equal on every axis within the tolerance, across the cell edge in a cell (a NaN coordinate
    // equals every position).
    bool SameWithWrap(const float* p, const float* q) const;
    // Closer than the tolerance on every axis, in a cell on the same side of its edge.
    bool SameWithoutWrap(const float* p, const float* q) const;

    bool Periodic() const { return m_periodic; }
    const float* Tolerances() const { return m_tolerance; }

private:
    bool m_periodic;
    float m_tolerance[3];
};

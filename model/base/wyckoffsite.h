// How a site is compared with the positions of its space group, one rule for the structure model
// and the conversion library. Fractional positions are compared per axis on the fractional part of
// the shifted coordinate, d = |frac(u1 + shift) - frac(u2 + shift)|: equal with wrap when d <= t or
// d >= 1 - t (so 0.0002 and 0.9998 meet across the cell edge), equal without wrap when d < t.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class CCell;
class CSymmetry;

bool SamePositionWithWrap(const float* p, const float* q, const float* tolerance, float shift);
// frac(u + shift), the coordinate both comparisons measure: in [0, 1), NaN for a non-finite u.
float ShiftedFraction(float u, float shift);
bool SamePositionWithoutWrap(const float* p, const float* q, const float* tolerance, float shift);

// Each coordinate esd, raised to 0.0005 when smaller (the undefined -999 among them).
void EsdTolerances(const float* esd, float* tolerance);

// A coordinate triplet in the operator layout: 3 rows of (r0, r1, r2, t).
using PositionTriplet = std::array<float, 12>;

void ApplyTriplet(const PositionTriplet& triplet, const float* point, float* out);

// Distances of fractional positions in the metric of the cell. Only a complete cell that spans a
// volume measures lengths; without one the fractional axes serve for fitting and no two points
// are close by length.
class SiteMetric {
public:
    explicit SiteMetric(const CCell* cell);

    // Within 0.01 Angstrom of each other, across the lattice translation that brings them closest.
    bool IsClose(const float* p, const float* q) const;
    // The triplet that sends a point to the nearest point of a position (given as its triplet):
    // the position's free parameters fitted by least squares in the metric, its coordinate
    // expressions evaluated from them.
    PositionTriplet FittingTriplet(const PositionTriplet& position) const;
    // The longest diagonal of the cell, |±a ±b ±c|, and the lengths of the reciprocal axes: the
    // lengths that bound a displacement from its fractional components and back. False without
    // a cell that measures lengths.
    bool Reaches(double& diagonal, double (&reciprocal)[3]) const;

private:
    double Dot(const double* u, const double* v) const;

    bool measuresLengths = false;
    double metric[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// The Wyckoff position of a site among the positions of its space group (general position first):
// the last-listed position that an image op(x) + t of the site lies on, equal with wrap within
// the rotated coordinate esds (at least 0.0005 an axis), within 0.01 Angstrom of the position's
// nearest point, or, for coordinates given to two decimals as the rounding of a fraction of the
// tables (0.33, 0.67, 0.17, 0.83 for thirds and sixths, 0.12 or 0.13 for eighths), within that
// rounding of half a hundredth carried through the operator and the position's expressions.
// What depends only on the group, the cell and the positions is worked out once, for every site.
class WyckoffFinder {
public:
    WyckoffFinder(const CSymmetry& symmetry, const SiteMetric& metric, const std::vector<PositionTriplet>& positions);

    // The position's index; onPosition receives the site moved onto that position (the stored
    // coordinates stay as they are). -1, with onPosition the site itself, when no position matches.
    // Without onPosition (nullptr) only the index is found: a site far from every special position
    // is then placed on the general one without its image.
    int Find(const float* xyz, const float* esd, float* onPosition) const;

private:
    struct Operation {
        int k;
        float matrix[16];
        bool inverts;
        float inverse[16];
    };
    struct Position {
        PositionTriplet triplet;
        PositionTriplet fit;
        // Per operator, |(I - W) R| of the position's expressions W and the operator's rotation R.
        std::vector<std::array<float, 9>> carry;
    };

    // The position's point next to the image, from the image and its point q by the position's
    // expressions.
    static void FitNextTo(const Position& position, const float* image, const float* q, float* fitted);

    const CSymmetry& m_symmetry;
    const SiteMetric& m_metric;
    // Whether no image of the site other than itself comes near it: a point of a special position
    // is left in place by some operation, so a site within reach of one has such a near image.
    bool FarFromSpecialPositions(const float* xyz, const float* esdTolerance, const float* rounding) const;

    std::vector<Operation> m_operations;  // centring by centring, operator by operator
    std::vector<Position> m_positions;
    // For FarFromSpecialPositions: the operations that move a point (all but the identity), the
    // largest sums of |rotation| and of carry over a row, and the cell's reaches (diagonal 0
    // when the site is always searched in full).
    std::vector<std::size_t> m_moving;
    bool m_identityFirst = false;  // the first operation leaves every point where it is
    float m_rowSum = 0;
    float m_carrySum = 0;
    double m_diagonal = 0;
    double m_reciprocal[3] = {0, 0, 0};
};

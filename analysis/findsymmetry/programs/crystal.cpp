/*
 * Cell geometry and the small matrix arithmetic with which distances in a crystal are measured.
 * LatticeOfCell turns edges and angles into Cartesian basis columns and CellOfLattice goes back.
 * Multiply and Apply move fractional positions, and Reduced and Wrapped fold them by whole cells.
 * Deviation joins these: it applies an operation, folds the difference to another atom and takes
 * it through the lattice to get Å. No state is kept between calls.
 */
#include "analysis/findsymmetry/programs/crystal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace symmetryprograms {

namespace {

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

Vector Column(const Matrix& m, int j)
{
    return {m[0][j], m[1][j], m[2][j]};
}

double Dot(const Vector& u, const Vector& v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

}  // namespace

Matrix LatticeOfCell(const std::array<double, 6>& cell)
{
    const double ca = std::cos(Radians(cell[3])), cb = std::cos(Radians(cell[4]));
    const double cg = std::cos(Radians(cell[5])), sg = std::sin(Radians(cell[5]));
    // The 0 only avoids a division by zero; the test below returns for such a cell before cy
    // matters.
    const double cy = sg != 0 ? (ca - cb * cg) / sg : 0;
    const double zz = 1.0 - cb * cb - cy * cy;
    // zz is the squared height of a unit c above the a-b plane. With all angles 120, cy is -0.866
    // and zz is 1 - 0.25 - 0.75 = 0, a flat cell. The negated comparison also turns away NaN.
    if (cell[0] <= 0 || cell[1] <= 0 || cell[2] <= 0 || sg <= 0 || !(zz > 1e-12))
        return Matrix{};
    const double cz = std::sqrt(zz);
    return Matrix{{{cell[0], cell[1] * cg, cell[2] * cb}, {0, cell[1] * sg, cell[2] * cy}, {0, 0, cell[2] * cz}}};
}

std::array<double, 6> CellOfLattice(const Matrix& lattice)
{
    const Vector a = Column(lattice, 0), b = Column(lattice, 1), c = Column(lattice, 2);
    const double la = Length(a), lb = Length(b), lc = Length(c);
    // Rounding can bring a cosine just past 1, where acos gives NaN, hence the clamps. The columns
    // must have a length, as each cosine is divided by two of them.
    return {la,
            lb,
            lc,
            Degrees(std::acos(std::clamp(Dot(b, c) / (lb * lc), -1.0, 1.0))),
            Degrees(std::acos(std::clamp(Dot(a, c) / (la * lc), -1.0, 1.0))),
            Degrees(std::acos(std::clamp(Dot(a, b) / (la * lb), -1.0, 1.0)))};
}

Vector Multiply(const Matrix& m, const Vector& v)
{
    return {Dot(m[0], v), Dot(m[1], v), Dot(m[2], v)};
}

Vector Multiply(const IntMatrix& m, const Vector& v)
{
    Vector r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

Matrix Inverse(const Matrix& m)
{
    Matrix r{};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cofactor of (j, i), by the cyclic rule.
            const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
            // Taking the indices cyclically puts the cofactor's sign into the order of the
            // products, so no (-1)^(i+j) is needed.
            r[i][j] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
        }
    return r;
}

Matrix Transpose(const Matrix& m)
{
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[j][i];
    return r;
}

double Length(const Vector& v)
{
    return std::sqrt(Dot(v, v));
}

Vector Reduced(const Vector& fractional)
{
    Vector r{};
    for (int i = 0; i < 3; ++i)
        r[i] = fractional[i] - std::round(fractional[i]);
    return r;
}

Vector Wrapped(const Vector& fractional)
{
    Vector r{};
    for (int i = 0; i < 3; ++i) {
        // floor, unlike a cast to int, also brings negatives into the cell: -0.25 becomes 0.75.
        r[i] = fractional[i] - std::floor(fractional[i]);
        if (r[i] >= 1.0 - 1e-9)  // what rounds to 1 is the origin of the next cell
            r[i] = 0;
    }
    return r;
}

Vector Apply(const Operation& op, const Vector& x)
{
    Vector r = Multiply(op.rotation, x);
    for (int i = 0; i < 3; ++i)
        r[i] += op.translation[i];
    return r;
}

double Deviation(const Structure& structure, const Matrix& lattice, const Operation& op)
{
    double largest = 0;
    for (const Atom& atom : structure.atoms) {
        const Vector image = Apply(op, atom.xyz);
        double nearest = std::numeric_limits<double>::infinity();
        for (const Atom& other : structure.atoms) {
            // An atom is also compared with itself, so there is a candidate of its type for each
            // image.
            if (other.type != atom.type)
                continue;
            Vector d = image;
            for (int i = 0; i < 3; ++i)
                d[i] -= other.xyz[i];
            // A difference of 0.98 along a 10 Å edge is folded to -0.02, which is 0.2 Å and not
            // 9.8.
            nearest = std::min(nearest, Length(Multiply(lattice, Reduced(d))));
        }
        largest = std::max(largest, nearest);
    }
    return largest;
}

}  // namespace symmetryprograms

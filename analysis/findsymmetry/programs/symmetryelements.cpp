/*
 * Classifies operations by exact integer arithmetic on their rotation matrices and locates them by
 * averaging over the powers of the rotation. DescribeOperation reads the order from trace and
 * determinant, splits the translation into a screw or glide part and a part that places the
 * element, and gets the axis from cross products of matrix rows. FormsGroup judges a whole list
 * instead, comparing rotations exactly and translations within a tolerance.
 */
#include "analysis/findsymmetry/programs/symmetryelements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numeric>

namespace symmetryprograms {

namespace {

int Trace(const IntMatrix& w)
{
    return w[0][0] + w[1][1] + w[2][2];
}

int Determinant(const IntMatrix& w)
{
    return w[0][0] * (w[1][1] * w[2][2] - w[1][2] * w[2][1]) - w[0][1] * (w[1][0] * w[2][2] - w[1][2] * w[2][0]) +
           w[0][2] * (w[1][0] * w[2][1] - w[1][1] * w[2][0]);
}

IntMatrix Product(const IntMatrix& m, const IntMatrix& n)
{
    IntMatrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m[i][0] * n[0][j] + m[i][1] * n[1][j] + m[i][2] * n[2][j];
    return r;
}

bool IsIdentity(const IntMatrix& w)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (w[i][j] != (i == j))
                return false;
    return true;
}

// How often the matrix is applied before it gives the identity (1, 2, 3, 4 or 6).
int MatrixOrder(const IntMatrix& w)
{
    IntMatrix power = w;
    for (int n = 1; n <= 6; ++n) {
        if (IsIdentity(power))
            return n;
        power = Product(power, w);
    }
    // No power up to the sixth was the identity; 1 keeps the division by the period in
    // DescribeOperation defined.
    return 1;
}

// The order as the listing gives it, from the trace and the determinant.
int ElementOrder(const IntMatrix& w)
{
    // Both kinds share trace values, so 10 is taken off for a negative determinant: a fourfold
    // axis and a mirror both have trace 1, but the mirror lands on -9. The identity, trace 3,
    // falls to the default.
    switch (Determinant(w) > 0 ? Trace(w) : Trace(w) - 10) {
    case 2:
        return 6;
    case 1:
        return 4;
    case 0:
        return 3;
    case -1:
        return 2;
    case -13:
        return -1;
    case -12:
        return -6;
    case -11:
        return -4;
    case -10:
        return -3;
    case -9:
        return -2;
    default:
        return 1;
    }
}

// The axis: a non-zero solution of (w - sign I) u = 0, sign +1 for a rotation, -1 for an inversion
// axis or a mirror; the cross product of two independent rows of the matrix.
std::array<int, 3> Axis(const IntMatrix& w, int sign)
{
    // A fourfold axis along c leaves the rows (-1, -1, 0), (1, -1, 0) and (0, 0, 0); the first two
    // give (0, 0, 2), reduced below to (0, 0, 1).
    IntMatrix m = w;
    for (int i = 0; i < 3; ++i)
        m[i][i] -= sign;
    std::array<int, 3> best{};
    for (int r = 0; r < 3; ++r)
        for (int s = r + 1; s < 3; ++s) {
            const std::array<int, 3> u = {m[r][1] * m[s][2] - m[r][2] * m[s][1], m[r][2] * m[s][0] - m[r][0] * m[s][2],
                                          m[r][0] * m[s][1] - m[r][1] * m[s][0]};
            if (u != std::array<int, 3>{} && best == std::array<int, 3>{})
                best = u;
        }
    // 0 when no two rows are independent; the division is then skipped and the zero vector
    // returned.
    const int divisor = std::gcd(std::gcd(std::abs(best[0]), std::abs(best[1])), std::abs(best[2]));
    if (divisor > 1)
        for (int& c : best)
            c /= divisor;
    // A fixed sign gives an operation and its inverse the same direction.
    const auto first = std::find_if(best.begin(), best.end(), [](int c) { return c != 0; });
    if (first != best.end() && *first < 0)
        for (int& c : best)
            c = -c;
    return best;
}

// Unlike MatrixOrder, this tells a matrix that never reaches the identity from the identity
// itself.
bool HasFiniteOrder(const IntMatrix& w)
{
    IntMatrix power = w;
    for (int n = 1; n <= 6; ++n, power = Product(power, w))
        if (IsIdentity(power))
            return true;
    return false;
}

}  // namespace

bool FormsGroup(const std::vector<Operation>& operations, double tolerance)
{
    // Centred cells have several translations for one rotation, hence a list under each matrix.
    std::map<IntMatrix, std::vector<Vector>> byRotation;
    const auto contains = [&](const IntMatrix& rotation, const Vector& translation) {
        const auto found = byRotation.find(rotation);
        if (found == byRotation.end())
            return false;
        for (const Vector& t : found->second) {
            Vector d{};
            for (int i = 0; i < 3; ++i)
                d[i] = t[i] - translation[i];
            const Vector r = Reduced(d);
            if (std::fabs(r[0]) < tolerance && std::fabs(r[1]) < tolerance && std::fabs(r[2]) < tolerance)
                return true;
        }
        return false;
    };
    // Each operation once.
    for (const Operation& op : operations) {
        if (std::abs(Determinant(op.rotation)) != 1 || !HasFiniteOrder(op.rotation) ||
            contains(op.rotation, op.translation))
            return false;
        byRotation[op.rotation].push_back(op.translation);
    }
    IntMatrix identity{};
    for (int i = 0; i < 3; ++i)
        identity[i][i] = 1;
    // An empty list fails here.
    if (!contains(identity, Vector{}))
        return false;
    // b acts first, so its translation is carried through a.
    for (const Operation& a : operations)
        for (const Operation& b : operations)
            if (!contains(Product(a.rotation, b.rotation), Apply(a, b.translation)))
                return false;
    return true;
}

bool IsPureTranslation(const Operation& op)
{
    return IsIdentity(op.rotation);
}

bool IsInversion(const Operation& op)
{
    // The translation is ignored: a centre away from the origin counts too.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (op.rotation[i][j] != -(i == j))
                return false;
    return true;
}

SymmetryElement DescribeOperation(const Operation& op)
{
    SymmetryElement element;
    element.order = ElementOrder(op.rotation);
    // Not simply the size of the order: a -3 axis has period 6, as its cube is the inversion.
    const int period = MatrixOrder(op.rotation);
    // The screw or glide part: the mean of the translation over the powers of the rotation.
    Vector intrinsic{};
    IntMatrix power{};
    for (int i = 0; i < 3; ++i)
        power[i][i] = 1;
    // Rotation diag(-1, 1, -1) with translation (0, 1/2, 1/2) adds (0, 1/4, 1/4) and (0, 1/4,
    // -1/4), giving the screw part (0, 1/2, 0).
    for (int k = 0; k < period; ++k) {
        const Vector t = Multiply(power, op.translation);
        for (int i = 0; i < 3; ++i)
            intrinsic[i] += t[i] / period;
        power = Product(op.rotation, power);
    }
    // What is left has the same rotation and a fixed point: the centroid of the origin's orbit.
    Operation located = op;
    for (int i = 0; i < 3; ++i)
        located.translation[i] -= intrinsic[i];
    // In that example (0, 0, 1/2) remains: the origin goes there and back, and the mean (0, 0,
    // 1/4) lies on the axis. With the screw part left in, the orbit would not close.
    Vector x{}, sum{};
    for (int k = 0; k < period; ++k) {
        for (int i = 0; i < 3; ++i)
            sum[i] += x[i] / period;
        x = Apply(located, x);
    }
    element.point = Wrapped(sum);
    // The identity and the centre have no axis; their direction stays zero and the hub equals the
    // point.
    if (element.order != 1 && element.order != -1)
        element.direction = Axis(op.rotation, element.order > 0 ? 1 : -1);
    for (int i = 0; i < 3; ++i)
        element.hub[i] = element.point[i] + element.direction[i];
    return element;
}

int DirectionCode(const std::array<int, 3>& direction)
{
    int code = 0;
    // (1, -1, 0) gives 645. The clamp keeps each component a single digit, so none carries into
    // its neighbour.
    for (int c : direction)
        code = 10 * code + std::clamp(c, -5, 4) + 5;
    return code;
}

}  // namespace symmetryprograms

/*
 * Gives the sites of a parameter list the axes and half-lengths of their displacement ellipsoids.
 * A first pass stores a sphere, or a zero matrix for kinds 1 to 3; a second walks the tensor
 * entries and overwrites the matrix of the site an entry points to, so the order of the passes
 * matters. A tensor times the cell's metric goes to SolveEigen3, whose eigenvalues are squared
 * half-lengths and whose vectors are fractional directions. SolveEigen3 finds the roots first,
 * then gets vectors through Eigenvector, which relies on SolveLinear3 accepting a nearly singular
 * system.
 */
#include "ellipsoid.h"

#include "model/base/cell.h"
#include "model/base/matrix.h"
#include "parms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double EqualEigenvalues = 5e-5;
constexpr double BisectionStep = 5e-7;
constexpr double InverseEightPiSquared = 0.012665147;
constexpr double TwoPiSquared = 19.739209900765786;

using Mat3 = double[3][3];

// Needs l in ascending order, because the differences are taken without their sign. Only
// neighbours are compared, so 0.01, 0.01004 and 0.01008 give -6 although the outer two differ by
// more than the tolerance.
int Classify(const double* l)
{
    auto equal = [](double lower, double upper) {
        return upper - lower <= EqualEigenvalues ||
               (lower != 0 && std::fabs((upper - lower) / lower) <= EqualEigenvalues);
    };
    int status = 0;
    if (equal(l[0], l[1]))
        status -= 2;
    if (equal(l[1], l[2]))
        status -= 4;
    return status;
}

// Positions of the eigenvalues that belong to no equal pair.
int Distinct(int status, int* positions)
{
    switch (status) {
    case 0:
        positions[0] = 0, positions[1] = 1, positions[2] = 2;
        return 3;
    case -2:
        positions[0] = 2;
        return 1;
    case -4:
        positions[0] = 0;
        return 1;
    default:
        return 0;
    }
}

void Cross(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The eigenvector of A for eigenvalue l, and l refined by its quadratic form; false when none
// could be formed.
bool Eigenvector(const Mat3& A, double& l, double* v)
{
    // B is A minus l on the diagonal, singular up to rounding when l is an eigenvalue.
    Mat3 B;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            B[i][j] = A[i][j] - (i == j ? l : 0);
    // The cross product of two rows of B is perpendicular to both, hence close to the eigenvector.
    // The longest of the three is kept because nearly parallel rows give a short, inaccurate
    // product.
    double best[3] = {}, bestLength = 0;
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : pairs) {
        double c[3];
        Cross(B[pair[0]], B[pair[1]], c);
        const double length = Dot(c, c);
        if (length > bestLength)
            bestLength = length, std::copy(c, c + 3, best);
    }
    std::fill(v, v + 3, 0.0);
    if (bestLength <= 0)
        return false;
    for (double& c : best)
        c /= std::sqrt(bestLength);
    double w[3];
    // One step of inverse iteration: solving with the nearly singular B enlarges the part of the
    // start vector that belongs to l far more than the rest.
    SolveLinear3(B, best, w);
    double largest = w[0];
    for (double c : w)
        if (std::fabs(c) > std::fabs(largest))
            largest = c;
    if (largest == 0 || !std::isfinite(largest))
        return false;
    // The solution can be huge after a tiny pivot, so it is brought into -1 .. 1 before its
    // components are squared.
    for (double& c : w)
        c /= largest;
    const double length = std::sqrt(Dot(w, w));
    for (int i = 0; i < 3; ++i)
        v[i] = w[i] / length;
    double Av[3];
    for (int i = 0; i < 3; ++i)
        Av[i] = Dot(A[i], v);
    // v has unit length, so the quadratic form needs no division by v times v.
    l = Dot(v, Av);
    return true;
}

}  // namespace

double* SolveLinear3(const double a[3][3], const double b[3], double x[3])
{
    // Elimination runs on an augmented copy, which leaves a and b unchanged and lets x be the same
    // array as b.
    double m[3][4];
    for (int i = 0; i < 3; ++i) {
        std::copy(a[i], a[i] + 3, m[i]);
        m[i][3] = b[i];
    }
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        std::swap(m[col], m[pivot]);
        // A column without a pivot is passed over here; its zero diagonal element is replaced
        // after the elimination.
        if (m[col][col] == 0)
            continue;
        for (int row = col + 1; row < 3; ++row) {
            const double f = m[row][col] / m[col][col];
            for (int k = col; k < 4; ++k)
                m[row][k] -= f * m[col][k];
        }
    }
    // A zero pivot becomes a tiny number instead of stopping the solve: with pivots 0.02, 0.01 and
    // 0 the last turns into 2e-17. The solution then grows along the singular direction, which
    // Eigenvector wants and scales away.
    const double largest = std::max({m[0][0], m[1][1], m[2][2]});
    for (int i = 0; i < 3; ++i)
        if (m[i][i] == 0)
            m[i][i] = std::max(1e-15 * largest, 1e-25);
    for (int i = 2; i >= 0; --i) {
        double sum = m[i][3];
        for (int k = i + 1; k < 3; ++k)
            sum -= m[i][k] * x[k];
        x[i] = sum / m[i][i];
    }
    return x;
}

int SolveEigen3(const float a[4][4], float values[4], float vectors[4][4])
{
    Mat3 A;
    double sumSquares = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            A[i][j] = a[i + 1][j + 1];
            sumSquares += A[i][j] * A[i][j];
        }
    if (sumSquares <= 0)
        return 6;
    // The root of the sum of squares bounds the size of every eigenvalue, so real roots lie within
    // -s .. s.
    const double s = std::sqrt(sumSquares);
    const double trace = A[0][0] + A[1][1] + A[2][2];
    const double m2 = -((A[0][0] * A[1][1] - A[0][1] * A[1][0]) + (A[0][0] * A[2][2] - A[0][2] * A[2][0]) +
                        (A[1][1] * A[2][2] - A[1][2] * A[2][1]));
    const double det = A[0][0] * (A[1][1] * A[2][2] - A[1][2] * A[2][1]) -
                       A[0][1] * (A[1][0] * A[2][2] - A[1][2] * A[2][0]) +
                       A[0][2] * (A[1][0] * A[2][1] - A[1][1] * A[2][0]);
    // The determinant of A - x as a polynomial in x. Its value at 0 is det, so a zero det means
    // that 0 is itself a root and the search below is skipped.
    auto p = [&](double x) { return ((trace - x) * x + m2) * x + det; };

    double x1 = 0;
    if (det != 0) {
        const double ps = p(s);
        // Picks the half interval in which p changes sign. For eigenvalues 1, 2, 3 on the diagonal
        // det is 6, s is 3.74 and p(s) is negative, so the search covers 0 .. 3.74; its midpoints
        // 1.87, 0.94 and so on close in on 1.
        const bool upper = (det > 0 && ps <= 0) || (det < 0 && ps > 0);
        double lo = upper ? 0 : -s, hi = upper ? s : 0;
        const bool loPositive = p(lo) > 0;
        double previous = 0;
        bool found = false;
        for (int step = 0; step < 40 && !found; ++step) {
            const double mid = (lo + hi) / 2;
            const double pm = p(mid);
            // The first step is exempt because previous is then only its starting 0, not a
            // midpoint, and a small s would end the search at once.
            if (pm == 0 || (step > 0 && (std::fabs(mid - previous) <= BisectionStep ||
                                         std::fabs(mid - previous) <= BisectionStep * std::fabs(previous)))) {
                x1 = mid;
                found = true;
            } else if ((pm > 0) == loPositive) {
                lo = mid;
            } else {
                hi = mid;
            }
            previous = mid;
        }
        if (!found)
            return 6;
    }
    // Dividing out x1 leaves a quadratic whose roots sum to e. With trace 6, m2 -11 and x1 1, e is
    // 5 and root is 1, giving 2 and 3. The lower limit of 0 absorbs rounding at a double root.
    const double e = trace - x1;
    const double root = std::sqrt(std::max(0.0, e * e + 4 * (e * x1 + m2)));
    double l[3] = {x1, (e - root) / 2, (e + root) / 2};
    std::sort(l, l + 3);

    double v[3][3] = {};
    bool failed = false;
    auto vectorsFor = [&](int status) {
        int positions[3];
        const int n = Distinct(status, positions);
        for (int i = 0; i < n; ++i)
            if (!Eigenvector(A, l[positions[i]], v[positions[i]]))
                failed = true;
    };
    int status = Classify(l);
    vectorsFor(status);
    int unused[3];
    // Eigenvector has changed l in place, so the values are classed again; the caller gets the
    // class of the refined values.
    const int refined = Classify(l);
    if (Distinct(refined, unused) > Distinct(status, unused))
        vectorsFor(refined);
    status = refined;

    for (int i = 0; i < 3; ++i) {
        values[i + 1] = float(l[i]);
        for (int j = 0; j < 3; ++j)
            vectors[i + 1][j + 1] = float(v[i][j]);
    }
    return failed ? 7 : status;
}

// In a site's matrix, elements 4i .. 4i+2 hold axis i in fractional coordinates and element 12+i
// its half-length.
void CParms::ComputeDisplacementEllipsoids(const CCell& cell, float defaultRadius)
{
    auto sphere = [&cell](float* m, float r) {
        std::copy(cell.inverse, cell.inverse + 16, m);
        m[12] = m[13] = m[14] = r;
    };

    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        CParm& site = sites[i];
        float m[16] = {};
        const BYTE kind = site.displacementKind;
        bool counts = false;
        // A value of 0.001 or less falls through to the default sphere and does not set
        // hasDisplacement. For kind 5, a value of 3.0 becomes 0.038 and the radius 0.195.
        if ((kind == 4 || kind == 5) && site.isoDisplacement > 0.001f) {
            const double value =
                kind == 4 ? double(site.isoDisplacement) : site.isoDisplacement * InverseEightPiSquared;
            sphere(m, float(std::sqrt(value)));
            counts = true;
        } else if (kind >= 1 && kind <= 3) {
            counts = true;
        } else {
            sphere(m, defaultRadius);
        }
        site.ellipsoidValid = 1;
        std::copy(m, m + 16, site.ellipsoid);
        if (counts)
            hasDisplacement = 1;
    }

    // The metric tensor: G[i][j] is the scalar product of cell edges i and j, so the cosine used
    // is that of the angle between these two edges, gamma for a and b.
    const double lengths[3] = {cell.a, cell.b, cell.c};
    const double cosines[3] = {cell.cosAlpha, cell.cosBeta, cell.cosGamma};
    const double reciprocal[3] = {cell.aStar, cell.bStar, cell.cStar};
    Mat3 G;
    for (int i = 0; i < 3; ++i)
        G[i][i] = lengths[i] * lengths[i];
    G[0][1] = G[1][0] = lengths[0] * lengths[1] * cosines[2];
    G[0][2] = G[2][0] = lengths[0] * lengths[2] * cosines[1];
    G[1][2] = G[2][1] = lengths[1] * lengths[2] * cosines[0];
    float G4[16] = {}, inverse4[16];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            G4[4 * j + i] = float(G[i][j]);
    // Without this 1 the padded 4 x 4 matrix would have an empty last row and no inverse.
    G4[15] = 1;
    MatInvert(G4, inverse4);
    Mat3 Ginv;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Ginv[i][j] = inverse4[4 * j + i];

    // The scalar product in space of two fractional vectors. With a = 10 and right angles, (0.1,
    // 0, 0) with itself gives 0.1 * 100 * 0.1 = 1.
    auto quadratic = [&G](const double* u, const double* v) {
        double Gv[3];
        for (int i = 0; i < 3; ++i)
            Gv[i] = Dot(G[i], v);
        return Dot(u, Gv);
    };
    auto normalise = [&](double* v) {
        const double length = std::sqrt(quadratic(v, v));
        if (length > 0)
            for (int i = 0; i < 3; ++i)
                v[i] /= length;
    };
    // The cross product of two fractional vectors as a fractional vector, unit length in space.
    auto spaceCross = [&](const double* a, const double* b, double* out) {
        // The plain cross product of fractional components refers to the reciprocal axes; Ginv
        // takes it back to the cell axes, and normalising removes the volume factor.
        double covariant[3];
        Cross(a, b, covariant);
        for (int i = 0; i < 3; ++i)
            out[i] = Dot(Ginv[i], covariant);
        normalise(out);
    };

    for (INT_PTR t = 0; t < therms.GetSize(); ++t) {
        const CTherm& therm = therms[t];
        // An entry for a site that is not in the list has nothing to describe.
        if (therm.siteIndex < 0 || therm.siteIndex >= sites.GetSize())
            continue;
        if (therm.values[0] <= 0 || therm.values[1] <= 0 || therm.values[2] <= 0)
            continue;
        CParm& site = sites[therm.siteIndex];
        // The six values come in the order 11, 22, 33, 12, 13, 23.
        const int index[3][3] = {{0, 3, 4}, {3, 1, 5}, {4, 5, 2}};
        Mat3 T, M;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double v = therm.values[index[i][j]];
                // The kinds differ in scale but reach the same T. With a = 10 and a* = 0.1, a kind
                // 1 value of 0.02 gives 0.0002, and the metric then makes it 0.02, a half-length
                // of 0.141.
                if (site.displacementKind == 1)
                    T[i][j] = v * reciprocal[i] * reciprocal[j];
                else if (site.displacementKind == 2)
                    T[i][j] = v * reciprocal[i] * reciprocal[j] * InverseEightPiSquared;
                else
                    T[i][j] = v / TwoPiSquared;
            }
        float a[4][4] = {}, values[4] = {}, vectors[4][4] = {};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // T times G is not symmetric in general, but its eigenvalues are real because T is
                // symmetric and G positive definite.
                M[i][j] = T[i][0] * G[0][j] + T[i][1] * G[1][j] + T[i][2] * G[2][j];
                a[i + 1][j + 1] = float(M[i][j]);
            }
        const int status = SolveEigen3(a, values, vectors);
        const double l[3] = {values[1], values[2], values[3]};
        float m[16] = {};
        // The values ascend, so testing the first covers the others. The sphere takes the mean
        // value, and a negative radius records a negative eigenvalue: -0.01, 0.02 and 0.05 give
        // -0.141.
        if (l[0] <= 0 || status <= -6) {
            double r = std::sqrt(std::fabs(l[0] + l[1] + l[2]) / 3);
            sphere(m, float(l[0] < 0 ? -r : r));
        } else {
            double axes[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    axes[i][j] = vectors[i + 1][j + 1];
            // With two equal values only the third axis is determined; any perpendicular pair
            // serves for the others and is built here.
            if (status == -2 || status == -4) {
                const int start = status == -2 ? 2 : 0;
                double v[3], u[3], second[3], third[3];
                std::copy(axes[start], axes[start] + 3, v);
                normalise(v);
                int axis = 2;
                for (int k = 0; k < 3; ++k) {
                    const double cartesian[3] = {cell.inverse[4 * k], cell.inverse[4 * k + 1], cell.inverse[4 * k + 2]};
                    // The smallest of a unit vector's three direction cosines is at most 0.577, so
                    // some Cartesian axis passes; one nearly parallel to v would make the cross
                    // product below unreliable.
                    if (std::fabs(quadratic(cartesian, v)) < 0.58) {
                        axis = k;
                        break;
                    }
                }
                for (int j = 0; j < 3; ++j)
                    u[j] = cell.inverse[4 * axis + j];
                spaceCross(v, u, second);
                spaceCross(v, second, third);
                std::copy(v, v + 3, axes[start]);
                std::copy(second, second + 3, axes[(start + 1) % 3]);
                std::copy(third, third + 3, axes[(start + 2) % 3]);
            } else {
                // The solver's vectors have unit length as bare number triples; here they get unit
                // length in space. A zero vector stays zero.
                for (auto& axisVector : axes)
                    normalise(axisVector);
            }
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j)
                    m[4 * i + j] = float(axes[i][j]);
                m[12 + i] = float(std::sqrt(std::fabs(l[i])));
            }
        }
        std::copy(m, m + 16, site.ellipsoid);
    }
}

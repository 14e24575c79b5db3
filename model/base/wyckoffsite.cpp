#include "wyckoffsite.h"

#include "cell.h"
#include "matrix.h"
#include "symmetry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float MinimumTolerance = 0.0005f;
constexpr float TwoDecimalRounding = 0.005f;
// Rounded coordinates of a special position stay this close to it.
constexpr double CloseLength = 0.01;

// std::floor and std::round without the library call that the baseline instruction set makes of
// them (they run several times per site and image); the same values, NaN and the largest
// magnitudes (which hold no fraction) handed to the library.
template <typename Real>
Real Floor(Real u)
{
    if (!(std::fabs(u) < Real(1 << 22)))
        return std::floor(u);
    const Real whole = Real(static_cast<long long>(u));
    return whole > u ? whole - 1 : whole;
}

template <typename Real>
Real Round(Real u)
{
    if (!(std::fabs(u) < Real(1 << 22)))
        return std::round(u);
    const Real whole = Real(static_cast<long long>(u));
    const Real rest = u - whole;  // exact
    return rest >= Real(0.5) ? whole + 1 : rest <= Real(-0.5) ? whole - 1 : whole;
}

// |u - Round(u)|, the same value without the branches of the rounding: the fraction left by
// truncation and its complement are exact, and the nearer of them is the distance.
double DistanceToWhole(double u)
{
    if (!(std::fabs(u) < double(1LL << 52)))
        return std::fabs(u - Round(u));
    const double fraction = std::fabs(u - double(static_cast<long long>(u)));
    return std::min(fraction, 1 - fraction);
}

float AxisDistance(float u1, float u2, float shift)
{
    return std::fabs(ShiftedFraction(u1, shift) - ShiftedFraction(u2, shift));
}

// Half a hundredth for a coordinate given to two decimals (or fewer) as the rounding of a fraction
// of the tables that two decimals cannot write (0.33 for 1/3, 0.17 for 1/6, 0.12 or 0.13 for
// 1/8), else 0: other coordinates of two decimals are taken as they are, so that a general site
// does not fall onto a position its rounding merely reaches.
float RoundingOfDigits(float coordinate)
{
    const double hundredths = double(coordinate) * 100;
    if (!std::isfinite(hundredths) || !(DistanceToWhole(hundredths) < 1e-3))
        return 0.0f;
    const double twentyFourths = std::round(double(coordinate) * 24);
    const int n = int(std::fmod(std::fmod(twentyFourths, 24.0) + 24.0, 24.0));
    const double fraction = twentyFourths / 24;
    const double fractionHundredths = fraction * 100;
    const bool tableFraction = n % 2 == 0 || n % 3 == 0;
    const bool writable = std::fabs(fractionHundredths - std::round(fractionHundredths)) < 1e-6;
    return tableFraction && !writable && std::fabs(double(coordinate) - fraction) <= TwoDecimalRounding + 1e-6
               ? TwoDecimalRounding
               : 0.0f;
}

}  // namespace

float ShiftedFraction(float u, float shift)
{
    const float a = u + shift;
    return a - Floor(a);
}

bool SamePositionWithoutWrap(const float* p, const float* q, const float* tolerance, float shift)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(AxisDistance(p[axis], q[axis], shift) < tolerance[axis]))
            return false;
    return true;
}

bool SamePositionWithWrap(const float* p, const float* q, const float* tolerance, float shift)
{
    for (int axis = 0; axis < 3; ++axis) {
        const float d = AxisDistance(p[axis], q[axis], shift);
        if (d > tolerance[axis] && d < 1.0f - tolerance[axis])
            return false;
    }
    return true;
}

void EsdTolerances(const float* esd, float* tolerance)
{
    for (int axis = 0; axis < 3; ++axis)
        tolerance[axis] = std::max(esd[axis], MinimumTolerance);
}

SiteMetric::SiteMetric(const CCell* cell)
{
    if (!cell || !cell->IsComplete())
        return;
    const double edges[3] = {cell->a, cell->b, cell->c};
    const double cosines[3] = {std::cos(cell->alpha * DegToRad), std::cos(cell->beta * DegToRad),
                               std::cos(cell->gamma * DegToRad)};
    double g[3][3];
    for (int i = 0; i < 3; ++i)
        g[i][i] = edges[i] * edges[i];
    g[1][2] = g[2][1] = edges[1] * edges[2] * cosines[0];
    g[0][2] = g[2][0] = edges[0] * edges[2] * cosines[1];
    g[0][1] = g[1][0] = edges[0] * edges[1] * cosines[2];
    // The squared volume: a cell spanning none measures nothing.
    const double volume2 = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                           g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                           g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    if (!(edges[0] > 0 && edges[1] > 0 && edges[2] > 0 && volume2 > 0))
        return;
    std::copy(&g[0][0], &g[0][0] + 9, &metric[0][0]);
    measuresLengths = true;
}

double SiteMetric::Dot(const double* u, const double* v) const
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sum += u[i] * metric[i][j] * v[j];
    return sum;
}

bool SiteMetric::IsClose(const float* p, const float* q) const
{
    if (!measuresLengths)
        return false;
    double d[3];
    for (int axis = 0; axis < 3; ++axis) {
        d[axis] = double(p[axis]) - double(q[axis]);
        d[axis] -= Round(d[axis]);
    }
    return Dot(d, d) <= CloseLength * CloseLength;
}

PositionTriplet SiteMetric::FittingTriplet(const PositionTriplet& position) const
{
    // An orthonormal basis of the directions the free parameters move the position along.
    double basis[3][3];
    int free = 0;
    for (int column = 0; column < 3; ++column) {
        double v[3] = {position[column], position[4 + column], position[8 + column]};
        const double length2 = Dot(v, v);
        for (int b = 0; b < free; ++b) {
            const double along = Dot(v, basis[b]);
            for (int axis = 0; axis < 3; ++axis)
                v[axis] -= along * basis[b][axis];
        }
        const double rest2 = Dot(v, v);
        if (!(rest2 > 1e-9 * length2))
            continue;
        const double norm = std::sqrt(rest2);
        for (int axis = 0; axis < 3; ++axis)
            basis[free][axis] = v[axis] / norm;
        ++free;
    }
    // Point t + P (x - t), P projecting onto those directions: P v = sum of e <e, v>.
    double projector[3][3] = {};
    for (int b = 0; b < free; ++b)
        for (int j = 0; j < 3; ++j) {
            const double metricRow =
                metric[j][0] * basis[b][0] + metric[j][1] * basis[b][1] + metric[j][2] * basis[b][2];
            for (int i = 0; i < 3; ++i)
                projector[i][j] += basis[b][i] * metricRow;
        }
    PositionTriplet fit;
    for (int i = 0; i < 3; ++i) {
        double offset = position[4 * i + 3];
        for (int j = 0; j < 3; ++j) {
            fit[4 * i + j] = float(projector[i][j]);
            offset -= projector[i][j] * position[4 * j + 3];
        }
        fit[4 * i + 3] = float(offset);
    }
    return fit;
}

bool SiteMetric::Reaches(double& diagonal, double (&reciprocal)[3]) const
{
    if (!measuresLengths)
        return false;
    diagonal = 0;
    for (const double sb : {-1.0, 1.0})
        for (const double sc : {-1.0, 1.0}) {
            const double corner[3] = {1.0, sb, sc};
            diagonal = std::max(diagonal, std::sqrt(Dot(corner, corner)));
        }
    // The diagonal of the inverse metric: cofactor over determinant.
    const auto& g = metric;
    const double cofactors[3] = {g[1][1] * g[2][2] - g[1][2] * g[2][1], g[0][0] * g[2][2] - g[0][2] * g[2][0],
                                 g[0][0] * g[1][1] - g[0][1] * g[1][0]};
    const double determinant = g[0][0] * cofactors[0] - g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                               g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    for (int axis = 0; axis < 3; ++axis)
        reciprocal[axis] = std::sqrt(cofactors[axis] / determinant);
    return std::isfinite(diagonal) && diagonal > 0 &&
           std::all_of(reciprocal, reciprocal + 3, [](double r) { return std::isfinite(r) && r > 0; });
}

void ApplyTriplet(const PositionTriplet& triplet, const float* point, float* out)
{
    for (int r = 0; r < 3; ++r)
        out[r] = triplet[4 * r] * point[0] + triplet[4 * r + 1] * point[1] + triplet[4 * r + 2] * point[2] +
                 triplet[4 * r + 3];
}

WyckoffFinder::WyckoffFinder(const CSymmetry& symmetry, const SiteMetric& metric,
                             const std::vector<PositionTriplet>& positions)
    : m_symmetry(symmetry), m_metric(metric)
{
    for (int c = 0; c < symmetry.centringCount && c < CSymmetry::MaxCentrings; ++c)
        for (int k = 0; k < symmetry.operatorCount; ++k) {
            Operation operation{k, {}, false, {}};
            symmetry.GetSymmetryMatrix(k, c, 0, 0, 0, operation.matrix);
            operation.inverts = MatInvert(operation.matrix, operation.inverse);
            m_operations.push_back(operation);
        }
    for (const PositionTriplet& position : positions) {
        Position entry{position, metric.FittingTriplet(position), {}};
        for (int k = 0; k < symmetry.operatorCount; ++k) {
            const float* rotation = symmetry.operators[k];
            std::array<float, 9>& carry = entry.carry.emplace_back();
            for (int r = 0; r < 3; ++r)
                for (int k2 = 0; k2 < 3; ++k2) {
                    float through = 0;
                    for (int j = 0; j < 3; ++j)
                        through += ((r == j ? 1.0f : 0.0f) - position[4 * r + j]) * rotation[4 * j + k2];
                    carry[3 * r + k2] = std::fabs(through);
                }
        }
        m_positions.push_back(std::move(entry));
    }

    // The search of a site far from every special position can go straight to the general one,
    // when the general position is listed first and the cell measures lengths.
    const PositionTriplet general = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    if (m_positions.size() < 2 || m_positions[0].triplet != general || !metric.Reaches(m_diagonal, m_reciprocal)) {
        m_diagonal = 0;
        return;
    }
    for (size_t i = 0; i < m_operations.size(); ++i) {
        const float* m = m_operations[i].matrix;
        const bool identity = m[0] == 1 && m[5] == 1 && m[10] == 1 && m[1] == 0 && m[2] == 0 && m[4] == 0 &&
                              m[6] == 0 && m[8] == 0 && m[9] == 0 && m[12] == std::trunc(m[12]) &&
                              m[13] == std::trunc(m[13]) && m[14] == std::trunc(m[14]);
        if (!identity)
            m_moving.push_back(i);
        else if (i == 0)
            m_identityFirst = m[12] == 0 && m[13] == 0 && m[14] == 0;
    }
    for (int k = 0; k < symmetry.operatorCount; ++k)
        for (int r = 0; r < 3; ++r) {
            const float* row = symmetry.operators[k] + 4 * r;
            m_rowSum = std::max(m_rowSum, std::fabs(row[0]) + std::fabs(row[1]) + std::fabs(row[2]));
        }
    for (const Position& position : m_positions)
        for (const std::array<float, 9>& carry : position.carry)
            for (int r = 0; r < 3; ++r)
                m_carrySum =
                    std::max(m_carrySum, carry[size_t(3 * r)] + carry[size_t(3 * r + 1)] + carry[size_t(3 * r + 2)]);
}

bool WyckoffFinder::FarFromSpecialPositions(const float* xyz, const float* esdTolerance, const float* rounding) const
{
    // Far from the origin the single-precision images and comparisons lose the slack below.
    constexpr float Within = 16;
    if (m_diagonal == 0 || !(std::fabs(xyz[0]) < Within && std::fabs(xyz[1]) < Within && std::fabs(xyz[2]) < Within))
        return false;
    // A match on the axes lies within the largest axis tolerance of the position on each axis
    // (the comparison's own rounding at the shift of 1000 added), a match by length within
    // CloseLength of it: the site is within reach of a point y on a special position, which an
    // operation h other than the identity leaves in place. Then h moves the site by at most twice
    // that reach.
    constexpr double AxisSlack = 2e-4;
    const double esd = std::max({esdTolerance[0], esdTolerance[1], esdTolerance[2]});
    const double digits = std::max({rounding[0], rounding[1], rounding[2]});
    const double axisTolerance =
        std::max({double(m_rowSum) * esd, double(MinimumTolerance), double(m_carrySum) * digits}) + AxisSlack;
    const double reach = 2 * (std::max(axisTolerance * m_diagonal, CloseLength) + AxisSlack * m_diagonal);
    if (!std::isfinite(reach))
        return false;
    // The displacement along axis r, its lattice part taken out, is at most its length times the
    // reciprocal axis's length: a bound from below of how far h moves the site. One axis that moves
    // the site beyond reach settles it.
    const double beyond[3] = {reach * m_reciprocal[0], reach * m_reciprocal[1], reach * m_reciprocal[2]};
    for (const size_t i : m_moving) {
        float image[3];
        TransformPoint(m_operations[i].matrix, xyz, image);
        bool settled = false;
        for (int r = 0; r < 3 && !settled; ++r) {
            const double d = double(image[r]) - double(xyz[r]);
            settled = DistanceToWhole(d) > beyond[r];
        }
        if (!settled)
            return false;
    }
    return true;
}

void WyckoffFinder::FitNextTo(const Position& position, const float* image, const float* q, float* fitted)
{
    // The lattice translation between the image and its point on the position taken out and put
    // back: for the test by length, and for the point a match gives.
    float shift[3], near[3];
    for (int r = 0; r < 3; ++r) {
        shift[r] = Round(image[r] - q[r]);
        near[r] = image[r] - shift[r];
    }
    ApplyTriplet(position.fit, near, fitted);
    for (int r = 0; r < 3; ++r)
        fitted[r] += shift[r];
}

int WyckoffFinder::Find(const float* xyz, const float* esd, float* onPosition) const
{
    if (onPosition)
        std::copy(xyz, xyz + 3, onPosition);
    float esdTolerance[3];
    EsdTolerances(esd, esdTolerance);
    const float rounding[3] = {RoundingOfDigits(xyz[0]), RoundingOfDigits(xyz[1]), RoundingOfDigits(xyz[2])};
    // The images op_k(x) + t_c, centring by centring, with their axis tolerances; on the stack for
    // every group of the tables, as this runs for each site of an entry.
    struct Image {
        float p[3], tolerance[3];
    };
    constexpr size_t Kept = 192;
    std::array<Image, Kept> kept;
    std::vector<Image> more(m_operations.size() > Kept ? m_operations.size() : 0);
    Image* const images = more.empty() ? kept.data() : more.data();
    // Made as the search first needs them: a site at the general position mostly matches the first.
    size_t made = 0;
    const auto imageOf = [&](size_t i) -> const Image& {
        for (; made <= i; ++made) {
            Image& image = images[made];
            TransformPoint(m_operations[made].matrix, xyz, image.p);
            for (int r = 0; r < 3; ++r) {
                const float* row = m_symmetry.operators[m_operations[made].k] + 4 * r;
                image.tolerance[r] =
                    std::max(std::fabs(row[0] * esdTolerance[0] + row[1] * esdTolerance[1] + row[2] * esdTolerance[2]),
                             MinimumTolerance);
            }
        }
        return images[i];
    };

    const bool far = FarFromSpecialPositions(xyz, esdTolerance, rounding);
    if (far && !onPosition)
        return 0;
    const int mostSpecial = far ? 0 : int(m_positions.size()) - 1;
    for (int w = mostSpecial; w >= 0; --w) {
        const Position& position = m_positions[size_t(w)];
        for (size_t i = 0; i < m_operations.size(); ++i) {
            const Operation& operation = m_operations[i];
            // A site far from the special positions is searched on the general one alone, the
            // identity's image first, which lies on it on the axes: its tolerances are not needed.
            const bool itself = far && i == 0 && m_identityFirst;
            float identityImage[3];
            if (itself)
                TransformPoint(operation.matrix, xyz, identityImage);
            const float* const p = itself ? identityImage : imageOf(i).p;
            float q[3];
            ApplyTriplet(position.triplet, p, q);
            bool onAxes = itself;
            if (!onAxes) {
                // The rounding of the given coordinates reaches the image's distance from its point
                // on the position, (I - W) R x, through the operator R and the position's
                // expressions W.
                const std::array<float, 9>& carry = position.carry[size_t(operation.k)];
                float tolerance[3];
                for (int r = 0; r < 3; ++r) {
                    float carried = 0;
                    for (int k = 0; k < 3; ++k)
                        carried += carry[size_t(3 * r + k)] * rounding[k];
                    tolerance[r] = std::max(imageOf(i).tolerance[r], carried);
                }
                onAxes = SamePositionWithWrap(p, q, tolerance, 1000.0f);
            }
            float fitted[3];
            FitNextTo(position, p, q, fitted);
            if (!onAxes && !m_metric.IsClose(p, fitted))
                continue;
            if (onPosition && operation.inverts)
                TransformPoint(operation.inverse, fitted, onPosition);
            return w;
        }
    }
    return -1;
}

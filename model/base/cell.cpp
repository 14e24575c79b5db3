/*
 * Turns the six cell constants into sines, cosines, reciprocal constants, volume and a pair of
 * conversion matrices, then answers questions about lengths, uncertainties, d-spacings and lattice
 * symmetry from them. ComputeMetrics is the step the rest leans on: the edges and angles must be
 * set first, and it must run again after they change, because the queries read the stored results
 * without checking their age. An unusable cell keeps its constants but has its derived values put
 * back to the undefined marker. Uncertainties are entered in the units of their constants, so
 * those of angles are converted to radians before use.
 */
#include "cell.h"

#include "matrix.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// -999 is exact in a float, so testing for it with == is reliable.
constexpr float Undefined = -999.0f;

// The cosine of 90 degrees comes out of the radian conversion as a tiny non-zero number. Snapping
// it to 0 keeps the off-diagonal matrix elements of a right-angled cell exactly zero.
float Clamped(double v)
{
    return std::fabs(v) < 1e-4 ? 0.0f : float(v);
}

// Uncertainties below zero (and the undefined marker) count as none.
double Esd(float esd)
{
    return esd < 0 ? 0.0 : double(esd);
}

double EsdRadians(float esd)
{
    return esd < 0 ? 0.0 : double(esd * DegToRad);
}

constexpr LONG CellTag = 256;
// The version word and twelve four-byte floats: 4 + 12 * 4 = 52. The tag and the length itself are
// not counted.
constexpr LONG CellRecordLength = 52;
constexpr LONG CellRecordVersion = 1;

bool Near(double x, double y)
{
    return std::fabs(x - y) <= 1e-5;
}

// The square of volume / (a * b * c): 1 for three right angles, 0.75 for 90, 90, 120. Zero or less
// means the three angles cannot close a cell.
double VolumeRadicand(double ca, double cb, double cg)
{
    return 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
}

// Rounding to float can push a cosine just past 1, where acos would give NaN, hence the clamp.
double AcosDegrees(double c)
{
    return std::acos(std::clamp(c, -1.0, 1.0)) * RadToDeg;
}

}  // namespace

void CCell::Reset()
{
    for (float* v : {&a, &b, &c, &alpha, &beta, &gamma, &esdA, &esdB, &esdC, &esdAlpha, &esdBeta, &esdGamma})
        *v = Undefined;
    ClearDerived();
    nonOrthogonal = 0;
}

// Leaves the twelve constants and nonOrthogonal alone, so ComputeMetrics can call it on failure
// without losing the input.
void CCell::ClearDerived()
{
    for (float* v : {&aStar, &bStar, &cStar, &alphaStar, &betaStar, &gammaStar, &cosAlpha, &cosBeta, &cosGamma,
                     &sinAlpha, &sinBeta, &sinGamma, &cosAlphaStar, &cosBetaStar, &cosGammaStar, &volume})
        *v = Undefined;
    MatSetIdentity(matrix);
    MatSetIdentity(inverse);
}

void CCell::SetParameters(float a_, float b_, float c_, float alpha_, float beta_, float gamma_)
{
    // Also drops the uncertainties, so a caller that has them must set them after this call.
    Reset();
    a = a_;
    b = b_;
    c = c_;
    alpha = alpha_;
    beta = beta_;
    gamma = gamma_;
    ComputeMetrics();
}

BOOL CCell::ComputeMetrics()
{
    // Set before the cell is checked, so the flag follows the angles even when the function
    // returns FALSE.
    nonOrthogonal = std::fabs(double(alpha) - 90) > 0.1 || std::fabs(double(beta) - 90) > 0.1 ||
                    std::fabs(double(gamma) - 90) > 0.1;
    const double ra = alpha * DegToRad, rb = beta * DegToRad, rg = gamma * DegToRad;
    const float sa = Clamped(std::sin(ra)), sb = Clamped(std::sin(rb)), sg = Clamped(std::sin(rg));
    const float ca = Clamped(std::cos(ra)), cb = Clamped(std::cos(rb)), cg = Clamped(std::cos(rg));
    const double radicand = VolumeRadicand(ca, cb, cg);
    // The y component of the unit vector along c. A zero sg only needs to avoid the division here:
    // cg is then 1 or -1, the radicand cannot be positive and the cell is refused below.
    const double f = sg != 0 ? (ca - double(cb) * cg) / sg : 0;
    // The squared z component of that unit vector, equal to radicand / sg² apart from rounding. It
    // is tested on its own because its root is taken for the matrix.
    const double heightSquared = double(sb) * sb - f * f;
    // The conditions are negated rather than reversed so that NaN fails them too. Passing them
    // also rules out a zero sine in the divisions that follow.
    if (!(a > 0 && b > 0 && c > 0) || !(radicand > 0) || !(heightSquared > 0)) {
        ClearDerived();
        return FALSE;
    }
    sinAlpha = sa, sinBeta = sb, sinGamma = sg;
    cosAlpha = ca, cosBeta = cb, cosGamma = cg;
    const double l = std::sqrt(radicand);
    aStar = float(sa / (a * l));
    bStar = float(sb / (b * l));
    cStar = float(sg / (c * l));
    cosAlphaStar = float((double(cb) * cg - ca) / (double(sb) * sg));
    cosBetaStar = float((double(ca) * cg - cb) / (double(sa) * sg));
    cosGammaStar = float((double(ca) * cb - cg) / (double(sa) * sb));
    alphaStar = float(AcosDegrees(cosAlphaStar));
    betaStar = float(AcosDegrees(cosBetaStar));
    gammaStar = float(AcosDegrees(cosGammaStar));
    volume = float(double(a) * b * c * l);

    std::fill(std::begin(matrix), std::end(matrix), 0.0f);
    // Elements 0-2 hold the a vector, 4-6 b and 8-10 c. With a = b = 5 and gamma = 120, b becomes
    // (-2.5, 4.33, 0).
    matrix[0] = a;
    matrix[4] = float(double(b) * cg);
    matrix[5] = float(double(b) * sg);
    matrix[8] = float(double(c) * cb);
    matrix[9] = float(c * f);
    matrix[10] = float(c * std::sqrt(heightSquared));
    matrix[15] = 1;
    MatInvert(matrix, inverse);
    return TRUE;
}

BOOL CCell::BuildOrthogonalisationMatrix(float a, float b, float c, float alpha, float beta, float gamma, float* out)
{
    // Written first so that both early returns leave the identity in out. Unlike ComputeMetrics,
    // this function neither snaps small sines and cosines to zero nor tests the edges.
    MatSetIdentity(out);
    const double ra = alpha * DegToRad, rb = beta * DegToRad, rg = gamma * DegToRad;
    const double sb = std::sin(rb), sg = std::sin(rg);
    const double ca = std::cos(ra), cb = std::cos(rb), cg = std::cos(rg);
    if (sg == 0)
        return FALSE;
    const double f = (ca - cb * cg) / sg;
    const double heightSquared = sb * sb - f * f;
    if (!(heightSquared > 0))
        return FALSE;
    out[0] = a;
    out[4] = float(b * cg);
    out[5] = float(b * sg);
    out[8] = float(c * cb);
    out[9] = float(c * f);
    out[10] = float(c * std::sqrt(heightSquared));
    return TRUE;
}

// Replaces the three stored cosines but not the sines, reciprocal constants or matrices, which
// stay as the last ComputeMetrics left them.
float CCell::ComputeVolume()
{
    cosAlpha = float(std::cos(double(alpha * DegToRad)));
    cosBeta = float(std::cos(double(beta * DegToRad)));
    cosGamma = float(std::cos(double(gamma * DegToRad)));
    const double radicand = VolumeRadicand(cosAlpha, cosBeta, cosGamma);
    volume = a > 0 && b > 0 && c > 0 && radicand > 0 ? float(double(a) * b * c * std::sqrt(radicand)) : Undefined;
    return volume;
}

// Propagates the uncertainties of the constants into the volume. Edges and angles tied by symmetry
// vary together, so such cells get their own formulas; the last formula takes all six constants as
// independent. The stored cosines, and for that last one the sines too, must already be computed.
float CCell::ComputeVolumeEsd() const
{
    if (esdA == Undefined && esdB == Undefined && esdC == Undefined && esdAlpha == Undefined && esdBeta == Undefined &&
        esdGamma == Undefined)
        return Undefined;
    const double sA = Esd(esdA), sB = Esd(esdB), sC = Esd(esdC);
    const double sAl = EsdRadians(esdAlpha), sBe = EsdRadians(esdBeta), sGa = EsdRadians(esdGamma);
    const double A = a, B = b, C = c;
    const bool right[3] = {Near(alpha, 90), Near(beta, 90), Near(gamma, 90)};
    if (right[0] && right[1] && right[2]) {
        // V = a³, so the result is 3a² * esd: a = 5 with 0.01 gives 0.75, where three independent
        // edges would give only 0.43.
        if (Near(a, b) && Near(a, c))
            return float(3 * A * A * sA);
        if (Near(a, b))
            return float(A * std::sqrt(4 * C * C * sA * sA + A * A * sC * sC));
        return float(
            std::sqrt((B * C * sA) * (B * C * sA) + (A * C * sB) * (A * C * sB) + (A * B * sC) * (A * B * sC)));
    }
    // V = (√3 / 2) * a² * c with a and b tied, which gives the factors 3 and 0.75 under the root.
    // The next two cases are the same with beta or alpha as the 120 degree angle.
    if (Near(gamma, 120) && right[0] && right[1])
        return float(A * std::sqrt(3 * C * C * sA * sA + 0.75 * A * A * sC * sC));
    if (Near(beta, 120) && right[0] && right[2])
        return float(A * std::sqrt(3 * B * B * sA * sA + 0.75 * A * A * sB * sB));
    if (Near(alpha, 120) && right[1] && right[2])
        return float(B * std::sqrt(0.75 * B * B * sA * sA + 3 * A * A * sB * sB));
    if (!right[0] && Near(alpha, beta) && Near(alpha, gamma) && Near(a, b) && Near(a, c)) {
        const double cosA = cosAlpha;
        // The sine of twice the angle: 0.25 * s2² stands for (sin * cos)² in the derivative of the
        // volume by the common angle.
        const double s2 = std::sin(double(alpha) * 2 * 0.01745329238474369);
        return float(3 * A * A *
                     std::sqrt(A * A * sAl * sAl * 0.25 * s2 * s2 / (2 * cosA + 1) +
                               (1 - cosA) * (1 - cosA) * (2 * cosA + 1) * sA * sA));
    }
    const double ca = cosAlpha, cb = cosBeta, cg = cosGamma;
    const double l = std::sqrt(VolumeRadicand(ca, cb, cg));
    const double abc = A * B * C;
    // One partial derivative of the volume times its uncertainty per constant, added up as squares
    // below.
    const double terms[6] = {B * C * l * sA,
                             A * C * l * sB,
                             A * B * l * sC,
                             abc * sinAlpha * (ca - cb * cg) / l * sAl,
                             abc * sinBeta * (cb - ca * cg) / l * sBe,
                             abc * sinGamma * (cg - ca * cb) / l * sGa};
    double sum = 0;
    for (double t : terms)
        sum += t * t;
    return float(std::sqrt(sum));
}

bool CCell::IsComplete() const
{
    for (float v : {a, b, c, alpha, beta, gamma})
        if (v == Undefined)
            return false;
    return true;
}

void CCell::VezavodCoordinates(const float* source, float* destination, int mode) const
{
    TransformPoint(mode ? matrix : inverse, source, destination);
}

float CCell::GetLength(float u, float v, float w) const
{
    const double A = a, B = b, C = c;
    double t = 0;
    // The cross terms matter only for oblique cells. For a = b = 5, gamma = 120 and (1, 1, 0): 25
    // + 25 - 25 = 25, so the length is 5.
    if (nonOrthogonal)
        t = 2 * (A * C * u * w * cosBeta + A * B * u * v * cosGamma + B * C * v * w * cosAlpha);
    return float(std::sqrt(A * A * u * u + B * B * v * v + C * C * w * w + t));
}

float CCell::GetDistanceEsd(const float* p1, const float* esd1, const float* p2, const float* esd2,
                            float distance) const
{
    const double A = a, B = b, C = c;
    const double ca = cosAlpha, cb = cosBeta, cg = cosGamma;
    const double dx = double(p2[0]) - p1[0], dy = double(p2[1]) - p1[1], dz = double(p2[2]) - p1[2];
    // Derivatives of d^2 with respect to the coordinates of the second point; the first point's
    // are their negatives.
    const double gx = 2 * A * A * dx + 2 * A * B * dy * cg + 2 * A * C * dz * cb;
    const double gy = 2 * B * B * dy + 2 * A * B * dx * cg + 2 * B * C * dz * ca;
    const double gz = 2 * C * C * dz + 2 * A * C * dx * cb + 2 * B * C * dy * ca;
    // Pairs of a derivative of d² and the matching uncertainty. The angle derivatives are really
    // negative, but the sign vanishes on squaring.
    const double terms[12][2] = {
        {2 * A * dx * dx + 2 * B * dx * dy * cg + 2 * C * dx * dz * cb, Esd(esdA)},
        {2 * B * dy * dy + 2 * A * dx * dy * cg + 2 * C * dy * dz * ca, Esd(esdB)},
        {2 * C * dz * dz + 2 * A * dx * dz * cb + 2 * B * dy * dz * ca, Esd(esdC)},
        {2 * B * C * dy * dz * sinAlpha, EsdRadians(esdAlpha)},
        {2 * A * C * dx * dz * sinBeta, EsdRadians(esdBeta)},
        {2 * A * B * dx * dy * sinGamma, EsdRadians(esdGamma)},
        {gx, esd1[0]},
        {gy, esd1[1]},
        {gz, esd1[2]},
        {gx, esd2[0]},
        {gy, esd2[1]},
        {gz, esd2[2]},
    };
    double sum = 0;
    for (const auto& t : terms)
        sum += t[0] * t[0] * t[1] * t[1];
    // The sum is the variance of d². Since d(d²) = 2d * dd, dividing by 4d² gives that of d, so
    // distance must be the non-zero length between the two points.
    return float(std::sqrt(sum / (4 * double(distance) * distance)));
}

double CCell::GetDSpacing(int h, int k, int l) const
{
    // The reflection 0 0 0 has no spacing, and the sum below would be zero.
    if (h == 0 && k == 0 && l == 0)
        return -999.0;
    double sum;
    if (nonOrthogonal) {
        const double as = aStar, bs = bStar, cs = cStar;
        sum = double(h * h) * as * as + double(k * k) * bs * bs + double(l * l) * cs * cs +
              2 * double(h * k) * as * bs * cosGammaStar + 2 * double(h * l) * as * cs * cosBetaStar +
              2 * double(k * l) * bs * cs * cosAlphaStar;
    } else {
        // With right angles the edges alone suffice: a cubic cell of 5 and 1 1 0 give 2 / 25,
        // hence 3.54.
        sum = double(h * h) / (double(a) * a) + double(k * k) / (double(b) * b) + double(l * l) / (double(c) * c);
    }
    return 1 / std::sqrt(sum);
}

double CCell::GetMaxAxisDSpacing() const
{
    return std::max({GetDSpacing(1, 0, 0), GetDSpacing(0, 1, 0), GetDSpacing(0, 0, 1)});
}

bool CCell::FitsCrystalSystem(int system, int axis) const
{
    // This flag allows 0.1 degree of deviation, while the direct comparisons of edges and angles
    // below are exact.
    const bool orthogonal = !nonOrthogonal;
    switch (system) {
    case 2:
        if (axis == 1)
            return beta == 90 && gamma == 90;
        if (axis == 2)
            return alpha == 90 && gamma == 90;
        if (axis == 3)
            return alpha == 90 && beta == 90;
        // Without a known unique axis, two right angles are enough, whichever they are.
        return (alpha == 90) + (beta == 90) + (gamma == 90) >= 2;
    case 3:
        return orthogonal;
    case 4:
        return a == b && orthogonal;
    case 5:
        // Accepts rhombohedral axes only; a trigonal cell given on hexagonal axes fails here and
        // fits system 6.
        return a == b && b == c && alpha == beta && beta == gamma;
    case 6:
        return (alpha == 120 && b == c && beta == 90 && gamma == 90) ||
               (beta == 120 && a == c && alpha == 90 && gamma == 90) ||
               (gamma == 120 && a == b && alpha == 90 && beta == 90);
    case 7:
        return a == b && b == c && orthogonal;
    default:
        // System 1 sets no conditions, and unknown codes are accepted as well.
        return true;
    }
}

void CCell::SerializeRecord(CArchive& ar, int whole)
{
    float* constants[12] = {&a, &b, &c, &alpha, &beta, &gamma, &esdA, &esdB, &esdC, &esdAlpha, &esdBeta, &esdGamma};
    if (!whole) {
        if (ar.IsStoring()) {
            ar << CellTag << CellRecordLength << CellRecordVersion;
        } else {
            LONG version;
            // Read only to move past it; the twelve constants are taken the same way for any
            // version.
            ar >> version;
        }
        for (float* v : constants)
            TransferField(ar, *v);
        // Loading this form leaves the derived values and the flag as they were, so ComputeMetrics
        // has to follow.
        return;
    }
    // The order of fields is the format, the same for storing and loading: 12 + 16 + 32 floats and
    // one flag byte make 241 bytes. Nothing needs recomputing after a load.
    for (float* v : constants)
        TransferField(ar, *v);
    for (float* v : {&aStar, &bStar, &cStar, &alphaStar, &betaStar, &gammaStar, &cosAlpha, &cosBeta, &cosGamma,
                     &sinAlpha, &sinBeta, &sinGamma, &cosAlphaStar, &cosBetaStar, &cosGammaStar, &volume})
        TransferField(ar, *v);
    for (float& v : matrix)
        TransferField(ar, v);
    for (float& v : inverse)
        TransferField(ar, v);
    if (ar.IsStoring()) {
        ar << BYTE(nonOrthogonal ? 1 : 0);
    } else {
        BYTE flag;
        ar >> flag;
        nonOrthogonal = flag;
    }
}

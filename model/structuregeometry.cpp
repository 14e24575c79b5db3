/*
 * Computes distances, angles and torsions between atoms named by symmetry codes, with their
 * standard uncertainties, and refreshes the stored lists of them. Codes are resolved to positions,
 * the value is taken from difference vectors, and the uncertainties of the sites are propagated to
 * it. Distances also take in those of the cell. For distances and angles -999 means that no
 * uncertainty is known; once one is known, the unknown ones count as zero. UpdateGeometryInfos
 * runs the three calculations over the lists and drops entries that no longer resolve.
 */
#include "structure.h"

#include "model/base/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

void Difference(const float* a, const float* b, float* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The output must not be one of the inputs, whose components are still read after the first result
// is written.
void Cross(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The mean of the three squared uncertainties, as one isotropic value.
float IsotropicEsd(const float* s)
{
    return std::sqrt((s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / 3.0f);
}

}  // namespace

// Without a valid cell the coordinates are taken as Cartesian already and copied unchanged. The
// transform works in place on the output.
void CStructure::FractionalToCartesian(const float* fractional, float* out) const
{
    out[0] = fractional[0];
    out[1] = fractional[1];
    out[2] = fractional[2];
    if (cellValid)
        TransformPoint(cell.matrix, out, out);
}

BOOL CStructure::CalcDistance(const SymmetryCode& a, const SymmetryCode& b, float& distance, float& esd) const
{
    float fa[3], fb[3];
    if (!GetFractionalPosition(a, fa) || !GetFractionalPosition(b, fb))
        return FALSE;
    float pa[3], pb[3], d[3];
    FractionalToCartesian(fa, pa);
    FractionalToCartesian(fb, pb);
    Difference(pb, pa, d);
    distance = float(VecLength(d));
    esd = CalcDistanceEsd(a, b, fa, fb, distance);
    return TRUE;
}

float CStructure::CalcDistanceEsd(const SymmetryCode& a, const SymmetryCode& b, const float* fa, const float* fb,
                                  float distance) const
{
    float s[2][3];
    const SymmetryCode* codes[2] = {&a, &b};
    bool anyKnown = false;
    for (int i = 0; i < 2; ++i) {
        const LONG site = codes[i]->parmIndex;
        for (int k = 0; k < 3; ++k) {
            s[i][k] = site >= 0 && site < parms.sites.GetSize() ? parms.sites[site].esd[k] : -999.0f;
            anyKnown = anyKnown || s[i][k] > 0;
        }
    }
    // Uncertain cell parameters alone make a distance uncertain, even between sites with none of
    // their own.
    for (const float e : {cell.esdA, cell.esdB, cell.esdC, cell.esdAlpha, cell.esdBeta, cell.esdGamma})
        anyKnown = anyKnown || e > 0;
    if (!anyKnown)
        return -999.0f;
    for (int i = 0; i < 2; ++i) {
        for (float& v : s[i])
            v = std::max(v, 0.0f);
        // A site's uncertainties belong to its untransformed position, so they are turned with the
        // operator. Turning can flip signs, as -x makes -0.002 of 0.002, and the magnitude is what
        // counts.
        if (codes[i]->opCentring != 0) {
            symmetry.RotateVector(codes[i]->Operator(), s[i], s[i]);
            for (float& v : s[i])
                v = std::fabs(v);
        }
    }
    return cell.GetDistanceEsd(fa, s[0], fb, s[1], distance);
}

BOOL CStructure::CalcAngle(const SymmetryCode& a, const SymmetryCode& vertex, const SymmetryCode& c, float& angle,
                           float& esd) const
{
    float f[3][3];
    if (!GetFractionalPosition(a, f[0]) || !GetFractionalPosition(vertex, f[1]) || !GetFractionalPosition(c, f[2]))
        return FALSE;
    float p[3][3], u[3], v[3];
    for (int i = 0; i < 3; ++i)
        FractionalToCartesian(f[i], p[i]);
    Difference(p[0], p[1], u);
    Difference(p[2], p[1], v);
    angle = float(VecAngle(u, v));
    esd = CalcAngleEsd(a, vertex, c);
    return TRUE;
}

float CStructure::CalcAngleEsd(const SymmetryCode& a, const SymmetryCode& vertex, const SymmetryCode& c) const
{
    const SymmetryCode* codes[3] = {&a, &vertex, &c};
    float p[3][3], s[3][3];
    bool anyKnown = false;
    for (int i = 0; i < 3; ++i) {
        if (!GetCartesianPosition(*codes[i], p[i]))
            return -999.0f;
        GetPositionWithEsd(*codes[i], s[i]);
        for (float& v : s[i]) {
            anyKnown = anyKnown || v != -999.0f;
            v = std::max(v, 0.0f);
        }
    }
    if (!anyKnown)
        return -999.0f;

    float u[3], v[3], w[3];
    Difference(p[0], p[1], u);
    Difference(p[2], p[1], v);
    Difference(p[2], p[0], w);
    const float d12 = float(VecLength(u)), d23 = float(VecLength(v)), d13 = float(VecLength(w));
    float e1[3], e3[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = u[k] / d12;
        e3[k] = v[k] / d23;
    }
    // Rounding can push the product of two unit vectors just past 1, which the clamp takes back.
    const float cosine = std::clamp(Dot(e1, e3), -1.0f, 1.0f);
    const float sine = std::sqrt(std::fabs(1.0f - cosine * cosine));
    // By the cosine rule this is d13^2 / (d12^2 * d23^2), the weight of the vertex atom, which
    // moves both arms at once. For two arms of 1.5 at 120 degrees it is 3 * 0.4444 = 1.333.
    const float shared = 1.0f / (d12 * d12) + 1.0f / (d23 * d23) - 2.0f * cosine / (d12 * d23);

    float variance = 0.0f;
    // The directions below are divided by the sine, so angles near 0 or 180 degrees use the
    // isotropic formula.
    bool directional = sine >= 1e-7f;
    if (directional) {
        float t[3][3];
        for (int k = 0; k < 3; ++k) {
            t[0][k] = -(e3[k] + cosine * e1[k]) / sine;
            t[2][k] = (e1[k] + cosine * e3[k]) / sine;
        }
        for (int k = 0; k < 3; ++k)
            t[1][k] = -(d12 * t[2][k] + d23 * t[0][k]) / d13;
        for (auto& direction : t) {
            const double length = VecLength(direction);
            if (length >= 1e-6)
                for (float& x : direction)
                    x = float(x / length);
        }
        // The squared radius of each atom's uncertainty ellipsoid along its direction.
        float along[3];
        for (int i = 0; i < 3 && directional; ++i) {
            float sum = 0.0f;
            for (int k = 0; k < 3 && directional; ++k) {
                // A zero uncertainty cannot be divided by, so a single zero component on any of
                // the three atoms sends the whole angle to the isotropic formula.
                if (std::fabs(s[i][k]) < 1e-7f)
                    directional = false;
                else
                    sum += (t[i][k] / s[i][k]) * (t[i][k] / s[i][k]);
            }
            if (directional && sum < 1e-7f)
                directional = false;
            if (directional)
                along[i] = 1.0f / sum;
        }
        if (directional)
            variance = along[0] / (d12 * d12) + along[2] / (d23 * d23) + along[1] * shared;
    }
    if (!directional) {
        // With 0.003 on each atom, arms of 1.5 and 120 degrees, the variance is 4e-6 + 4e-6 + 9e-6
        // * 1.333 = 2e-5, which is 0.0045 radians or about 0.26 degrees.
        const float s1 = IsotropicEsd(s[0]), s2 = IsotropicEsd(s[1]), s3 = IsotropicEsd(s[2]);
        variance = (s1 / d12) * (s1 / d12) + (s3 / d23) * (s3 / d23) + s2 * s2 * shared;
    }
    return float(std::sqrt(std::fabs(variance)) * RadToDeg);
}

// The result is 0 for cis and 180 for trans, and positive when the far bond is turned clockwise as
// seen from the second atom towards the third. The outputs are written at the very end, so a
// refused torsion leaves them as they were. Unknown uncertainties count as zero here, without a
// -999 result.
BOOL CStructure::CalcTorsion(const SymmetryCode& c1, const SymmetryCode& c2, const SymmetryCode& c3,
                             const SymmetryCode& c4, float& torsion, float& esd) const
{
    const SymmetryCode* codes[4] = {&c1, &c2, &c3, &c4};
    float p[4][3], s[4];
    for (int i = 0; i < 4; ++i) {
        if (!GetCartesianPosition(*codes[i], p[i]))
            return FALSE;
        float e[3];
        GetPositionWithEsd(*codes[i], e);
        for (float& v : e)
            v = std::max(v, 0.0f);
        s[i] = IsotropicEsd(e);
    }
    float A[3], B[3], C[3];
    Difference(p[1], p[0], A);
    Difference(p[1], p[2], B);
    Difference(p[3], p[2], C);
    const float d12 = float(VecLength(A)), d23 = float(VecLength(B)), d34 = float(VecLength(C));
    if (d12 == 0 || d23 == 0 || d34 == 0)
        return FALSE;
    float a[3], b[3], c[3];
    for (int k = 0; k < 3; ++k) {
        a[k] = A[k] / d12;
        b[k] = B[k] / d23;
        c[k] = C[k] / d34;
    }
    const float cos1 = Dot(a, b), cos2 = Dot(b, c);
    // Three atoms in line, here within about 0.26 degrees, define no plane, and the sines divided
    // by below would vanish.
    if (std::fabs(cos1) > 0.99999f || std::fabs(cos2) > 0.99999f)
        return FALSE;
    const float sin1 = std::sqrt(1.0f - cos1 * cos1), sin2 = std::sqrt(1.0f - cos2 * cos2);
    if (std::fabs(sin1 * sin2) < 1e-5f)
        return FALSE;
    float cb[3], ba[3];
    Cross(c, b, cb);
    Cross(b, a, ba);
    // The cross products are normals to the two planes with lengths sin1 and sin2, so after the
    // division X is the cosine of the torsion and Y its sine.
    const float X = Dot(cb, ba) / (sin1 * sin2);
    const float Y = Dot(ba, c) / (sin1 * sin2);
    float phi = std::atan2(Y, X) * 57.295776f;
    if (phi > 180.0f)
        phi -= 360.0f;

    const float cot1 = cos1 / sin1, cot2 = cos2 / sin2;
    const float A1 = (d23 - d12 * cos1) / (d12 * sin1);
    const float A2 = (d23 - d34 * cos2) / (d34 * sin2);
    auto sq = [](float v) { return v * v; };
    // An end atom counts by its distance from the axis of the middle bond: 0.003 at a length of
    // 1.5 and a sine of 0.866 gives 0.0023 radians. Each middle atom shifts both planes, hence the
    // terms that mix its own angle with the opposite one through X.
    const float variance = sq(s[0] / (d12 * sin1)) + sq(s[3] / (d34 * sin2)) +
                           sq(s[1] / d23) * (A1 * A1 - 2 * A1 * cot2 * X + cot2 * cot2) +
                           sq(s[2] / d23) * (A2 * A2 - 2 * A2 * cot1 * X + cot1 * cot1);
    if (variance < 0)
        return FALSE;
    torsion = phi;
    esd = float(std::sqrt(variance) * RadToDeg);
    return TRUE;
}

int CStructure::UpdateGeometryInfos()
{
    // The lists are walked from the end, so that removing an entry does not shift those still to
    // be visited.
    for (INT_PTR i = geomInfos.distances.GetSize() - 1; i >= 0; --i) {
        CGeomDist& entry = geomInfos.distances[i];
        if (!CalcDistance(entry.codes[0], entry.codes[1], entry.distance, entry.esd))
            geomInfos.distances.RemoveAt(i);
    }
    for (INT_PTR i = geomInfos.angles.GetSize() - 1; i >= 0; --i) {
        CGeomAngle& entry = geomInfos.angles[i];
        if (!CalcAngle(entry.codes[0], entry.codes[1], entry.codes[2], entry.angle, entry.esd))
            geomInfos.angles.RemoveAt(i);
    }
    for (INT_PTR i = geomInfos.torsions.GetSize() - 1; i >= 0; --i) {
        CGeomTorsion& entry = geomInfos.torsions[i];
        const SymmetryCode* c = entry.codes;
        // A torsion is removed only for an invalid code. One that CalcTorsion refuses, such as a
        // straight chain, stays with its former values.
        if (IsValidSymmetryCode(c[0]) && IsValidSymmetryCode(c[1]) && IsValidSymmetryCode(c[2]) &&
            IsValidSymmetryCode(c[3]))
            CalcTorsion(c[0], c[1], c[2], c[3], entry.torsion, entry.esd);
        else
            geomInfos.torsions.RemoveAt(i);
    }
    return int(geomInfos.distances.GetSize() + geomInfos.angles.GetSize() + geomInfos.torsions.GetSize());
}

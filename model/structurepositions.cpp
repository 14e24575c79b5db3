/*
 * Turns symmetry codes into coordinates and coordinates back into codes. A code names a site, an
 * operator, a centring and a cell translation, and these are applied in fractional coordinates
 * before the cell matrix makes the result Cartesian. Without a valid cell the symmetry and the
 * matrix are both skipped and the site's coordinates are used as they stand. The value -999 marks
 * an unknown coordinate or uncertainty throughout.
 */
#include "structure.h"

#include "model/base/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// The point a code starts from: the origin for a code without a site, else the site's coordinates.
void SitePoint(const CParms& parms, const SymmetryCode& code, float* p)
{
    if (code.parmIndex < 0) {
        p[0] = p[1] = p[2] = 0.0f;
        return;
    }
    const CParm& site = parms.sites[code.parmIndex];
    p[0] = site.xyz[0];
    p[1] = site.xyz[1];
    p[2] = site.xyz[2];
}

bool HasUndefinedCoordinate(const float* p)
{
    // One unknown coordinate makes the whole point unknown. The exact comparison works because
    // -999 has an exact float value.
    return p[0] == -999.0f || p[1] == -999.0f || p[2] == -999.0f;
}

}  // namespace

// A parmIndex of -1 is valid and stands for a point without a site. Operator and centring are
// checked only with a valid cell, as they are not applied otherwise.
BOOL CStructure::IsValidSymmetryCode(const SymmetryCode& code) const
{
    if (code.parmIndex < -1 || code.parmIndex >= parms.sites.GetSize())
        return FALSE;
    if (cellValid && (code.Operator() >= symmetry.operatorCount || code.Centring() >= symmetry.centringCount))
        return FALSE;
    return TRUE;
}

// Works in place on fractional coordinates, and the order matters. With an operator that negates x
// and a translation of 1, 0.25 becomes -0.25 and then 0.75; translating first would give -1.25.
void CStructure::ApplyCodeOperation(const SymmetryCode& code, float* p) const
{
    symmetry.ApplyOperator(code.Operator(), p, p);
    symmetry.AddCentringTranslation(code.Centring(), p, p);
    for (int axis = 0; axis < 3; ++axis)
        p[axis] += float(code.translation[axis]);
}

// Works on a local copy, so out is written only on success.
BOOL CStructure::GetFractionalPosition(const SymmetryCode& code, float* out) const
{
    if (!IsValidSymmetryCode(code))
        return FALSE;
    float p[3];
    SitePoint(parms, code, p);
    if (HasUndefinedCoordinate(p))
        return FALSE;
    if (cellValid)
        ApplyCodeOperation(code, p);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    return TRUE;
}

// Fails in the same cases as GetFractionalPosition, and leaves out untouched then.
BOOL CStructure::GetCartesianPosition(const SymmetryCode& code, float* out) const
{
    float p[3];
    if (!GetFractionalPosition(code, p))
        return FALSE;
    if (cellValid)
        TransformPoint(cell.matrix, p, p);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    return TRUE;
}

// Writes the uncertainties of the Cartesian position, not the position. It combines those of the
// site and the cell by first-order error propagation, treating them as independent. Fails, with
// out at -999, only if both are unknown; if one is known, the other counts as zero.
BOOL CStructure::GetPositionWithEsd(const SymmetryCode& code, float* out) const
{
    out[0] = out[1] = out[2] = -999.0f;
    float s[3] = {-999.0f, -999.0f, -999.0f};
    if (code.parmIndex >= 0 && code.parmIndex < parms.sites.GetSize()) {
        const CParm& site = parms.sites[code.parmIndex];
        s[0] = site.esd[0];
        s[1] = site.esd[1];
        s[2] = site.esd[2];
    }
    const bool siteUnknown = code.parmIndex == -1 || (s[0] == -999.0f && s[1] == -999.0f && s[2] == -999.0f);
    const bool cellUnknown = cell.esdA == -999.0f && cell.esdB == -999.0f && cell.esdC == -999.0f &&
                             cell.esdAlpha == -999.0f && cell.esdBeta == -999.0f && cell.esdGamma == -999.0f;
    if (siteUnknown && cellUnknown)
        return FALSE;

    // Must come before the rotation, which would otherwise mix -999 into the known components.
    for (float& v : s)
        v = std::max(v, 0.0f);
    // The rotation may turn a component negative, which has no effect because the values are
    // squared below.
    if (code.opCentring != 0)
        symmetry.RotateVector(code.Operator(), s, s);

    const float sa = std::max(cell.esdA, 0.0f);
    const float sb = std::max(cell.esdB, 0.0f);
    const float sc = std::max(cell.esdC, 0.0f);
    // The derivatives with respect to the angles hold for radians, hence the conversion from
    // degrees.
    const float sAlpha = cell.esdAlpha > 0 ? cell.esdAlpha * DegToRad : 0.0f;
    const float sBeta = cell.esdBeta > 0 ? cell.esdBeta * DegToRad : 0.0f;
    const float sGamma = cell.esdGamma > 0 ? cell.esdGamma * DegToRad : 0.0f;

    const float ca = cell.cosAlpha, cb = cell.cosBeta, cg = cell.cosGamma;
    const float sna = cell.sinAlpha, snb = cell.sinBeta, sng = cell.sinGamma;
    const float a = cell.a, b = cell.b, c = cell.c;
    // With a along x and b in the xy plane, t and S are the cosine and sine of the reciprocal
    // angle alpha, and Q is that angle's uncertainty in radians.
    const float t = (cb * cg - ca) / (snb * sng);
    const float S = float(std::sqrt(1.0f - t * t));
    const float q1 = sna * sAlpha;
    const float q2 = (snb * cg + t * cb * sng) * sBeta;
    const float q3 = (sng * cb + t * cg * snb) * sGamma;
    const float Q = float(std::sqrt(q1 * q1 + q2 * q2 + q3 * q3)) / (snb * sng * S);

    const float X = parms.spread[0], Y = parms.spread[1], Z = parms.spread[2];
    auto sq = [](float v) { return v * v; };
    // Each term is a partial derivative times one uncertainty, squared. With right angles that are
    // exact, a = 10, s[0] = 0.001, X = 0.5 and sa = 0.002, the terms are 0.01 and 0.001 squared,
    // so out[0] is about 0.01005.
    const float vx = sq(X * sa) + sq(Y * cg * sb) + sq(Z * cb * sc) + sq(a * s[0]) + sq(b * cg * s[1]) +
                     sq(c * cb * s[2]) + sq(Y * b * sng * sGamma) + sq(Z * c * snb * sBeta);
    const float vy = sq(Y * sng * sb) + sq(Z * snb * t * sc) + sq(b * sng * s[1]) + sq(c * snb * t * s[2]) +
                     sq(Y * b * cg * sGamma) + sq(Z * c * cb * t * sBeta) + sq(Z * c * snb * S * Q);
    const float vz =
        sq(Z * snb * S * sc) + sq(c * snb * S * s[2]) + sq(Z * c * cb * S * sBeta) + sq(Z * c * snb * t * Q);
    out[0] = float(std::sqrt(vx));
    out[1] = float(std::sqrt(vy));
    out[2] = float(std::sqrt(vz));
    return TRUE;
}

// Sets position and code, and for a code with a site also the type, the flags and, if the type is
// known, the design. The parmIndex is used without a range check, so the caller must pass a site
// that exists or a negative value. On failure the atom is unchanged.
BOOL CStructure::InitAtomFromCode(CAtom& atom, const SymmetryCode& code) const
{
    float p[3];
    SitePoint(parms, code, p);
    if (code.parmIndex >= 0 && HasUndefinedCoordinate(p))
        return FALSE;
    if (cellValid) {
        if (!code.IsIdentity())
            ApplyCodeOperation(code, p);
        TransformPoint(cell.matrix, p, p);
    }
    atom.position[0] = p[0];
    atom.position[1] = p[1];
    atom.position[2] = p[2];
    atom.code = code;
    if (code.parmIndex >= 0) {
        const CParm& site = parms.sites[code.parmIndex];
        atom.typeIndex = site.typeIndex;
        if (site.typeIndex >= 0)
            atom.designIndex = atomTypes.types[site.typeIndex].designIndex;
        // This also drops the polyhedron flags; RecalculateAtomPositions sets them again from the
        // polyhedra list.
        atom.flags = 0;
        if (site.ellipsoidValid)
            atom.flags |= AtomHasEllipsoid;
        if (site.siteFlags & SiteMixedHead)
            atom.flags |= AtomMixedHead;
    }
    return TRUE;
}

// Recomputes the positions from the codes, for use after sites, cell or symmetry have changed. An
// atom whose code is no longer valid stays in the array with -999, so the indices held by bonds
// and polyhedra keep their meaning.
int CStructure::UpdateAtomCoordinates()
{
    for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i) {
        CAtom& atom = atoms.atoms[i];
        if (!IsValidSymmetryCode(atom.code)) {
            atom.position[0] = atom.position[1] = atom.position[2] = -999.0f;
            continue;
        }
        float p[3];
        SitePoint(parms, atom.code, p);
        if (cellValid) {
            ApplyCodeOperation(atom.code, p);
            TransformPoint(cell.matrix, p, p);
        }
        atom.position[0] = p[0];
        atom.position[1] = p[1];
        atom.position[2] = p[2];
    }
    // View positions are derived from the new coordinates, so this has to come last.
    TransformAtomsToView();
    return int(atoms.atoms.GetSize());
}

// Combines the code's own operation with the given matrix and looks up the operator, centring and
// translation that describe the product. The site stays the same. The code is changed only after
// all checks have passed.
BOOL CStructure::ApplyOperationToCode(SymmetryCode& code, const float* operation) const
{
    if (code.Operator() >= symmetry.operatorCount || code.Centring() >= symmetry.centringCount)
        return FALSE;
    float own[16];
    symmetry.GetSymmetryMatrix(code.Operator(), code.Centring(), code.translation[0], code.translation[1],
                               code.translation[2], own);
    float product[16];
    MatMultiply(own, operation, product);
    int op = 0, centring = 0, t[3] = {};
    if (!symmetry.FindOperation(product, op, centring, t[0], t[1], t[2]))
        return FALSE;
    // A translation a code cannot hold would name another atom: refuse it rather than wrap it.
    for (int v : t)
        if (v < -128 || v > 127)
            return FALSE;
    code.SetOperation(op, centring);
    for (int axis = 0; axis < 3; ++axis)
        code.translation[axis] = static_cast<signed char>(t[axis]);
    return TRUE;
}

// Finds the site for a fractional position and takes the whole cells between the two as the
// translation. Returns the site's parmIndex, or -1 with the code unchanged.
int CStructure::SymmetryCodeFromPosition(const float* position, SymmetryCode& code) const
{
    const CAtomSite* site = atomSites.FindAtPosition(position);
    if (site == nullptr)
        return -1;
    int t[3];
    for (int axis = 0; axis < 3; ++axis) {
        // The cast cuts toward zero, so the factor lifts differences that rounding left just short
        // of a whole number: 2.9999 becomes 3.0002 and gives 3, and -1.99995 gives -2.
        t[axis] = int((position[axis] - site->xyz[axis]) * 1.0001);
        if (t[axis] < -128 || t[axis] > 127)
            return -1;
    }
    code.parmIndex = site->parmIndex;
    code.SetOperation(site->op, site->centring);
    for (int axis = 0; axis < 3; ++axis)
        code.translation[axis] = static_cast<signed char>(t[axis]);
    return site->parmIndex;
}

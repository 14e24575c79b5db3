// Measuring in the picture: the reported value of picked atoms, and moving a fragment by a
// Cartesian shift.
#include "structure.h"

#include "model/base/matrix.h"

#include <array>
#include <cmath>
#include <map>

namespace {

// The output may be the same array as an input, as ShiftFragment does with fractional, because
// each component is read before it is written.
void Difference(const float* a, const float* b, float* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
}

}  // namespace

// Turns picked atoms into a distance (kind 2), an angle (kind 3) or, for other kinds, a torsion,
// and stores it in geomInfos. The caller must pass 2, 3 or 4 valid atom indices to match, since
// none is checked here.
BOOL CStructure::AddGeometryFromSelection(int kind, const int* atomIndices, int& index)
{
    const int count = kind == 2 ? 2 : kind == 3 ? 3 : 4;
    const int reference = kind == 2 ? 0 : 1;
    SymmetryCode codes[4];
    for (int i = 0; i < count; ++i)
        codes[i] = atoms.atoms[atomIndices[i]].code;

    // The codes are rewritten relative to the reference atom, which becomes the plain parameter
    // atom. With pure translations, a reference at (1,0,0) and a partner at (1,1,0) become (0,0,0)
    // and (0,1,0), so the same geometry picked in another cell gives the same codes.
    const SymmetryCode own = codes[reference];
    if (cellValid && !own.IsIdentity()) {
        float operation[16], inverse[16];
        symmetry.GetSymmetryMatrix(own.Operator(), own.Centring(), own.translation[0], own.translation[1],
                                   own.translation[2], operation);
        MatInvert(operation, inverse);
        for (int i = 0; i < count; ++i)
            if (i != reference)
                ApplyOperationToCode(codes[i], inverse);
        codes[reference] = SymmetryCode{own.parmIndex, {}, 0};
    }

    float f[4][3];
    bool placed = true;
    // The call stands before the && so that a failure at one atom does not skip the positions of
    // the later ones.
    for (int i = 0; i < count; ++i)
        placed = GetFractionalPosition(codes[i], f[i]) && placed;

    if (kind == 2) {
        CGeomDist entry;
        entry.codes[0] = codes[0];
        entry.codes[1] = codes[1];
        float d[3];
        // The length comes from the picture positions of the picked atoms, while the esd needs the
        // fractional positions and is -999 when one of them could not be found.
        Difference(atoms.atoms[atomIndices[1]].position, atoms.atoms[atomIndices[0]].position, d);
        entry.distance = float(VecLength(d));
        entry.esd = placed ? CalcDistanceEsd(codes[0], codes[1], f[0], f[1], entry.distance) : -999.0f;
        entry.bondFlag = FindBond(atomIndices[0], atomIndices[1]) != nullptr ? 1 : 0;
        // An index equal to the old size means the entry was appended; otherwise the function
        // returns FALSE and index names another entry.
        const INT_PTR before = geomInfos.distances.GetSize();
        index = geomInfos.AddDistance(entry);
        return index == before;
    }
    if (kind == 3) {
        CGeomAngle entry;
        for (int i = 0; i < 3; ++i)
            entry.codes[i] = codes[i];
        if (placed) {
            float p[3][3], u[3], v[3];
            for (int i = 0; i < 3; ++i)
                FractionalToCartesian(f[i], p[i]);
            // Both vectors start at the second picked atom, the apex of the angle.
            Difference(p[0], p[1], u);
            Difference(p[2], p[1], v);
            entry.angle = float(VecAngle(u, v));
            entry.esd = CalcAngleEsd(codes[0], codes[1], codes[2]);
        }
        const INT_PTR before = geomInfos.angles.GetSize();
        index = geomInfos.AddAngle(entry);
        return index == before;
    }
    CGeomTorsion entry;
    for (int i = 0; i < 4; ++i)
        entry.codes[i] = codes[i];
    CalcTorsion(codes[0], codes[1], codes[2], codes[3], entry.torsion, entry.esd);
    const INT_PTR before = geomInfos.torsions.GetSize();
    index = geomInfos.AddTorsion(entry);
    return index == before;
}

// Moves the parameter sites behind a connected fragment, not just its picture atoms, and returns
// the number of atoms walked. It returns 0 with nothing changed when the start atom cannot be
// collected or the images disagree.
int CStructure::ShiftFragment(int atom, const float* shift)
{
    FragmentWalk walk;
    CollectConnectedAtoms(atom, walk);

    // The shift of each parameter atom: the Cartesian shift in fractions of the cell, taken back
    // through the rotation of the image that was moved.
    float fractional[3] = {shift[0], shift[1], shift[2]};
    // Subtracting the transformed origin removes any offset in the matrix, leaving the linear part
    // that a shift needs. Without a cell the shift is used as given.
    if (cellValid) {
        const float origin[3] = {0, 0, 0};
        float base[3];
        TransformPoint(cell.inverse, shift, fractional);
        TransformPoint(cell.inverse, origin, base);
        Difference(fractional, base, fractional);
    }
    std::map<LONG, std::array<float, 3>> moves;
    for (const int index : walk.atoms) {
        const SymmetryCode& code = atoms.atoms[index].code;
        std::array<float, 3> move = {fractional[0], fractional[1], fractional[2]};
        if (cellValid && code.Operator() != 0) {
            float rotation[16], inverse[16];
            symmetry.GetOperatorMatrix(code.Operator(), rotation);
            // A shift is a direction, not a point, so the operator's translation is cleared before
            // inverting.
            rotation[12] = rotation[13] = rotation[14] = 0;
            MatInvert(rotation, inverse);
            TransformPoint(inverse, fractional, move.data());
        }
        // The first image of a parameter atom fixes its move, and later ones are only compared.
        // For a shift of 0.1 along x, the identity asks for 0.1 and an operator with -x for -0.1,
        // so the fragment is refused.
        const auto [at, added] = moves.emplace(code.parmIndex, move);
        if (added)
            continue;
        // Two images of one atom pulled different ways: the fragment cannot move rigidly.
        for (int k = 0; k < 3; ++k)
            if (std::fabs(at->second[size_t(k)] - move[size_t(k)]) > 1e-5f)
                return 0;
    }
    if (moves.empty())
        return 0;
    // Sites are changed only after all images have agreed, so the early returns above leave them
    // untouched.
    for (const auto& [p, move] : moves)
        for (int k = 0; k < 3; ++k)
            parms.sites[p].xyz[k] += move[size_t(k)];
    atomSites.Generate(&parms, &symmetry, &cell);
    UpdateAtomCoordinates();
    MarkParametersChanged();
    return int(walk.atoms.size());
}

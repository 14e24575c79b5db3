/*
 * Sets the view by writing displayData.orientation, a 4x4 matrix applied to row vectors, and
 * derives picture transforms, view indices and centres from the structure's present state. Fixed
 * views start from the identity, while rotations are multiplied onto the matrix already there.
 * Directions given in cell axes go through cell.matrix to become Cartesian before they are turned.
 * A change of the matrix reaches the atoms only through TransformAtomsToView, so it has to follow
 * each change; RotateStructure leaves that call to its caller. The centre functions average atom
 * positions and leave the view alone.
 */
#include "structure.h"

#include "model/base/conf.h"
#include "model/base/crystalsystem.h"
#include "model/base/matrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// These trigonal space groups can be described on rhombohedral or on hexagonal axes, so the number
// alone does not settle the cell's shape; SetDefaultOrientation also tests the lattice type.
bool IsRhombohedralGroup(int number)
{
    switch (number) {
    case 146:
    case 148:
    case 155:
    case 160:
    case 161:
    case 166:
    case 167:
        return true;
    default:
        return false;
    }
}

// The inputs are still read after the first element is written, so out must not be the same array
// as a or b.
void Cross(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

void CStructure::TransformAtomsToView()
{
    atoms.TransformView(displayData.orientation, displayData.rotationCentre);
}

// Bits 0 to 2 of the mask select x, y and z, and angles is indexed by axis, so it needs an entry
// for each selected one. The turns are combined in the order x, y, z. This changes only the
// matrix; RotateAndUpdate also brings the atoms along.
void CStructure::RotateStructure(int axisMask, const float* angles)
{
    if ((axisMask & 0xF) == 0 || angles == nullptr)
        return;
    float m[16];
    MatSetIdentity(m);
    for (int axis = 0; axis < 3; ++axis) {
        if ((axisMask & (1 << axis)) == 0)
            continue;
        float turn[16], product[16];
        MatRotationAboutAxis(axis, turn, angles[axis]);
        MatMultiply(m, turn, product);
        std::copy_n(product, 16, m);
    }
    float rotated[16];
    // With row vectors the right-hand factor acts last, so the new turn is about the axes of the
    // view, not about those of the crystal.
    MatMultiply(displayData.orientation, m, rotated);
    std::copy_n(rotated, 16, displayData.orientation);
}

void CStructure::RotateAndUpdate(int axisMask, const float* angles)
{
    RotateStructure(axisMask, angles);
    TransformAtomsToView();
}

void CStructure::ResetOrientation()
{
    MatSetIdentity(displayData.orientation);
    displayData.shift[0] = displayData.shift[1] = 0.0f;
    // Element 0 switches the stored view on and element 1 is its kind. For kind 6 elements 2 to 4
    // are the direction; for other kinds element 2 is the reverse flag.
    const int* view = theConf.Display.View;
    if (!view[0]) {
        TransformAtomsToView();
        return;
    }
    if (view[1] == 6) {
        const float direction[3] = {float(view[2]), float(view[3]), float(view[4])};
        SetViewAlongAxis(6, FALSE, direction);
    } else {
        SetViewAlongAxis(view[1], view[2]);
    }
}

// Kinds 0 to 2 look along a cell axis, 3 to 5 along a Cartesian axis, 6 along a direction given in
// cell axes and 7 along the line of two selected atoms. The reverse flag acts only on kinds 0 to
// 5. Returns 1 when the view was set.
int CStructure::SetViewAlongAxis(int kind, BOOL reverse, const float* direction)
{
    // Looking along the line of two selected atoms needs two of them; with fewer the view stays.
    std::vector<int> selected;
    if (kind == 7) {
        // Left unsorted, so the order of the selection decides which way the line runs: from the
        // first selected atom to the second.
        CollectSelectedAtoms(selected, false);
        if (selected.size() < 2)
            return 0;
    }
    MatSetIdentity(displayData.orientation);
    if (kind < 0 || kind > 7)
        return 0;
    const float s = reverse ? -1.0f : 1.0f;
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (kind <= 2) {
        const float unit[3] = {kind == 0 ? s : 0.0f, kind == 1 ? s : 0.0f, kind == 2 ? s : 0.0f};
        TransformPoint(cell.matrix, unit, v);
    } else if (kind <= 5) {
        v[kind - 3] = s;
    } else if (kind == 6) {
        if (direction == nullptr || VecLength(direction) < 1e-6)
            return 0;
        TransformPoint(cell.matrix, direction, v);
    } else {
        const float* p1 = atoms.atoms[selected[0]].position;
        const float* p2 = atoms.atoms[selected[1]].position;
        // The first atom becomes the pivot of later rotations, and the picture's shift is cleared
        // with it.
        std::copy_n(p1, 3, displayData.rotationCentre);
        displayData.shift[0] = displayData.shift[1] = 0.0f;
        for (int k = 0; k < 3; ++k)
            v[k] = p2[k] - p1[k];
    }
    MatAlignToAxis(v, displayData.orientation);
    TransformAtomsToView();
    return 1;
}

int CStructure::SetViewNormalToPlane(float h, float k, float l)
{
    const float* m = cell.matrix;
    float n[3];
    // Solves n·a = h, n·b = k and n·c = l, which gives the plane's normal. The formulas rely on
    // cell.matrix having a along x and b in the xy plane. For a right-angled cell with edges 4, 5
    // and 8, the plane (1 1 0) gives n = (0.25, 0.2, 0).
    n[0] = h / m[0];
    n[1] = -h * m[4] / (m[0] * m[5]) + k / m[5];
    n[2] = h * (m[4] * m[9] - m[5] * m[8]) / (m[0] * m[5] * m[10]) - k * m[9] / (m[5] * m[10]) + l / m[10];

    // Crossing n with the coordinate axis it leans on least keeps w well away from zero length.
    // For n = (0.25, 0.2, 0) that is z, so w = (0.2, -0.25, 0) and u points along z.
    int smallest = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (std::fabs(n[axis]) < std::fabs(n[smallest]))
            smallest = axis;
    float e[3] = {0.0f, 0.0f, 0.0f};
    e[smallest] = 1.0f;
    float w[3], u[3];
    Cross(n, e, w);
    Cross(w, n, u);

    float* r = displayData.orientation;
    MatSetIdentity(r);
    const float* rows[3] = {u, w, n};
    for (int row = 0; row < 3; ++row) {
        const double length = VecLength(rows[row]);
        const float scale = length >= 1e-6 ? float(1.0 / length) : 1.0f;
        // Vectors u, w and n fill the matrix columns, so a point's view x, y and z are its
        // projections on them and the normal ends up along view z. They form a right-handed set,
        // so the picture is not mirrored.
        for (int col = 0; col < 3; ++col)
            r[4 * col + row] = rows[row][col] * scale;
    }
    TransformAtomsToView();
    return 1;
}

int CStructure::SetDefaultOrientation(const float* tilt)
{
    const int system = SpaceGroupToCrystalSystem(symmetry.number);
    const bool rhombohedral = IsRhombohedralGroup(symmetry.number) && symmetry.latticeType == 1;
    float* r = displayData.orientation;
    // In the second branch the longer of the two remaining axes is the other one passed on. With
    // alpha and gamma at 90, a = 5 and c = 9, the view axis is b, index 1, and the other is c,
    // index 2.
    if (system == 7) {
        SetViewAlongAxis(5, FALSE);
    } else if (!rhombohedral && (system == 2 || system == 5 || system == 6)) {
        // The axis that is not perpendicular to the other two becomes the view axis.
        if (cell.alpha != 90.0f)
            MatOrientAxesZX(0, cell.c > cell.b ? 2 : 1, cell.matrix, r);
        else if (cell.gamma == 90.0f)
            MatOrientAxesZX(1, cell.c > cell.a ? 2 : 0, cell.matrix, r);
        else
            MatOrientAxesZX(2, cell.b > cell.a ? 1 : 0, cell.matrix, r);
        TransformAtomsToView();
    } else {
        // The longest axis along x, the middle one in the xy plane.
        const float a = cell.a, b = cell.b, c = cell.c;
        // Lengths 5, 7, 9 give first = 2 and second = 1. Lengths 9, 6, 4 match no test and get the
        // identity, which suits them because cell.matrix already has a along x and b in the xy
        // plane.
        int first = -1, second = -1;
        if (a < b && b < c)
            first = 2, second = 1;
        else if (a < c && c < b)
            first = 1, second = 2;
        else if (b <= a && a < c)
            first = 2, second = 0;
        else if (c < a && a < b)
            first = 1, second = 0;
        else if (b < c && c < a)
            first = 0, second = 2;
        if (first >= 0)
            MatOrientAxesXY(first, second, cell.matrix, r);
        else
            MatSetIdentity(r);
        TransformAtomsToView();
    }
    // The tilt, two angles about x and y, comes on top of the orientation just chosen.
    const float angles[3] = {tilt[0], tilt[1], 0.0f};
    RotateAndUpdate(7, angles);
    return 1;
}

// Gives the indices of the plane facing the viewer, not angles. The third components of the turned
// cell axes are scaled until all three are whole within the tolerance, smallest multiples first.
// For (0.5, 0.25, 0), scaling the first to 1 leaves 0.5, but scaling the second to 1 gives (2, 1,
// 0). If no multiple up to 100 fits, out gets the unscaled values and the result is FALSE.
BOOL CStructure::GetOrientationAngles(float tolerance, float* out) const
{
    float p[16];
    MatMultiply(cell.matrix, displayData.orientation, p);
    const float v[3] = {p[2], p[6], p[10]};
    for (int i = 1; i <= 100; ++i) {
        for (int j = 0; j < 3; ++j) {
            // A component this close to zero cannot serve as the divisor, since the scale would
            // grow without bound.
            if (std::fabs(v[j]) - tolerance <= 0)
                continue;
            const float scale = float(i) / std::fabs(v[j]);
            float w[3];
            bool integral = true;
            for (int k = 0; k < 3; ++k) {
                w[k] = v[k] * scale;
                integral = integral && std::fabs(w[k] - std::round(w[k])) <= tolerance;
            }
            if (integral) {
                std::copy_n(w, 3, out);
                return TRUE;
            }
        }
    }
    std::copy_n(v, 3, out);
    return FALSE;
}

// Turns about the rotation centre: move it to the origin, rotate, move it back. The translations
// sit in elements 12 to 14, and displayData.shift is not included.
void CStructure::GetViewTransform(float* out) const
{
    const float* c = displayData.rotationCentre;
    float toCentre[16], back[16], turned[16];
    MatSetIdentity(toCentre);
    MatSetIdentity(back);
    for (int k = 0; k < 3; ++k) {
        toCentre[12 + k] = -c[k];
        back[12 + k] = c[k];
    }
    MatMultiply(toCentre, displayData.orientation, turned);
    MatMultiply(turned, back, out);
}

// A plain mean without weights. Hidden atoms and markers are left out, and cell points count only
// with withCell. When nothing counts, the result is FALSE and out is not written.
BOOL CStructure::GetCenterOfGravity(float* out, BOOL withCell) const
{
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        if (atom.IsHidden() || atom.kind == AtomKindMarker || (!withCell && atom.kind == AtomKindCellPoint))
            continue;
        for (int k = 0; k < 3; ++k)
            sum[k] += atom.position[k];
        ++count;
    }
    if (count == 0)
        return FALSE;
    for (int k = 0; k < 3; ++k)
        out[k] = float(sum[k] / count);
    return TRUE;
}

void CStructure::CollectSelectedAtoms(std::vector<int>& out, bool sorted) const
{
    out.clear();
    for (POSITION pos = selection.GetHeadPosition(); pos != nullptr;) {
        const CObjectInfo* entry = selection.GetNext(pos);
        if (entry->kind == ObjectAtom)
            out.push_back(entry->index);
    }
    if (sorted)
        std::sort(out.begin(), out.end());
}

// Returns the number of selected atoms, or -1 without writing anything when the structure has no
// atoms. With nothing selected, out becomes the origin and minMax, if given, keeps 9999 and -9999,
// a minimum above the maximum.
int CStructure::GetCenterOfSelectedAtoms(float* out, BOOL fractional, float* minMax) const
{
    if (atoms.atoms.GetSize() == 0)
        return -1;
    std::vector<int> selected;
    CollectSelectedAtoms(selected, true);
    float centre[3] = {0.0f, 0.0f, 0.0f};
    if (!selected.empty()) {
        double sum[3] = {0.0, 0.0, 0.0};
        for (const int i : selected)
            for (int k = 0; k < 3; ++k)
                sum[k] += atoms.atoms[i].position[k];
        for (int k = 0; k < 3; ++k)
            centre[k] = float(sum[k] / double(selected.size()));
    }
    if (minMax != nullptr) {
        minMax[0] = 9999.0f;
        minMax[1] = -9999.0f;
        for (const int i : selected) {
            const float* p = atoms.atoms[i].position;
            const float d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
            const float distance = float(VecLength(d));
            minMax[0] = std::min(minMax[0], distance);
            minMax[1] = std::max(minMax[1], distance);
        }
    }
    // Converted only after the distances are taken, so minMax stays in Cartesian units even when
    // the centre is returned in cell fractions.
    if (fractional)
        TransformPoint(cell.inverse, centre, centre);
    std::copy_n(centre, 3, out);
    return int(selected.size());
}

// The three axis points lie four floats apart in axes. Each goes through the symmetry operation,
// the cell and the orientation in turn; subtracting the image of the origin removes the
// translation, and scaling to unit length leaves only directions in out.
void CStructure::GetEllipsoidTransform(const float* axes, float* out, const float* operation) const
{
    float full[16], step[16];
    MatMultiply(operation, cell.matrix, step);
    MatMultiply(step, displayData.orientation, full);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    float o[3];
    TransformPoint(full, origin, o);
    MatSetIdentity(out);
    for (int col = 0; col < 3; ++col) {
        float p[3];
        TransformPoint(full, axes + 4 * col, p);
        const float d[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
        const double length = VecLength(d);
        const float scale = length >= 1e-6 ? float(1.0 / length) : 1.0f;
        for (int k = 0; k < 3; ++k)
            out[4 * col + k] = d[k] * scale;
    }
}

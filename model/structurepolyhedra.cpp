/*
 * Builds the edges of unit cells and the coordination polyhedra around atoms. Polyhedra requests
 * end in BuildPolyhedron, which finds the faces among the ligands by testing triples and stores
 * atom indices, not coordinates. The bond search extent has to be computed before neighbours are
 * looked up, and RecalculateAtomPositions has to run after polyhedra are added or removed. That
 * last step derives the atom flags and face centres from the polyhedra list, and the replace logic
 * then reads those flags. Cell edges are ordinary entries in the atom and bond arrays, told apart
 * by their kind.
 */
#include "structure.h"

#include "atomcodeindex.h"
#include "model/base/conf.h"
#include "latticeimages.h"
#include "model/base/matrix.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace {

// Lengths of normals and distances from a plane below this count as zero.
constexpr double FlatLength = 1e-5;
// Key of a vertex at the centroid, which has no direction and sorts last.
constexpr double CentroidKey = 10.0;

void Subtract(const float* a, const float* b, float* out)
{
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = a[axis] - b[axis];
}

void Cross(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

using Translation = std::array<int, 3>;

// range holds three lower bounds followed by three upper bounds, and both ends are included.
bool IsInRange(const Translation& t, const int* range)
{
    for (int axis = 0; axis < 3; ++axis)
        if (t[axis] < range[axis] || t[axis] > range[3 + axis])
            return false;
    return true;
}

Translation TranslationOf(const CAtom& atom)
{
    return {atom.code.translation[0], atom.code.translation[1], atom.code.translation[2]};
}

}  // namespace

// Adds a point at each cell corner in the range and joins corners that are one translation apart
// along one axis. A range of 0,0,0 to 1,1,1 has 8 corners with 3 neighbours each, which makes 24
// ordered pairs and 12 edges. Returns the number of bonds that InsertBond accepted.
int CStructure::AddCellEdges(const int* range, const CBondDesign& design)
{
    if (!cellValid || range == nullptr)
        return 0;
    // Translations are stored as signed char, so the whole range is checked before anything is
    // added to the structure.
    for (int k = 0; k < 6; ++k)
        if (!FitsCodeTranslation(range[k]))
            return 0;

    CAtomDesign point;
    point.SetDefault(TRUE);
    const int pointDesign = atomDesigns.Add(point);
    const int edgeDesign = bondDesigns.Add(design);

    CAtomCodeIndex index(atoms);
    for (int tz = range[2]; tz <= range[5]; ++tz)
        for (int ty = range[1]; ty <= range[4]; ++ty)
            for (int tx = range[0]; tx <= range[3]; ++tx) {
                SymmetryCode code;
                // A code without a site starts from the origin, so InitAtomFromCode places the
                // point exactly on the translated cell corner.
                code.parmIndex = -1;
                code.translation[0] = static_cast<signed char>(tx);
                code.translation[1] = static_cast<signed char>(ty);
                code.translation[2] = static_cast<signed char>(tz);
                CAtom corner;
                InitAtomFromCode(corner, code);
                // For a code without a site InitAtomFromCode sets neither kind nor design, so both
                // are given here.
                corner.kind = AtomKindCellPoint;
                corner.designIndex = pointDesign;
                index.AddAtom(corner);
            }

    // Corners by translation, each list ascending, so that every neighbouring pair is looked up
    // rather than searched for.
    std::map<Translation, std::vector<int>> corners;
    // The scan covers the whole array, so corners left by earlier calls are joined as well. One
    // translation may have several points, hence a list for each.
    for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i)
        if (atoms.atoms[i].kind == AtomKindCellPoint)
            corners[TranslationOf(atoms.atoms[i])].push_back(int(i));

    int created = 0;
    for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i) {
        if (atoms.atoms[i].kind != AtomKindCellPoint)
            continue;
        const Translation own = TranslationOf(atoms.atoms[i]);
        if (!IsInRange(own, range))
            continue;
        // Both directions are needed because the neighbour with the higher index may lie on either
        // side.
        for (int step : {-1, 1})
            for (int axis = 0; axis < 3; ++axis) {
                Translation next = own;
                next[axis] += step;
                if (!IsInRange(next, range))
                    continue;
                const auto found = corners.find(next);
                if (found == corners.end())
                    continue;
                for (int j : found->second) {
                    // Each pair is met from both ends; keeping only the higher index gives one
                    // edge for it.
                    if (j <= i)
                        continue;
                    CBond edge(int(i), j);
                    edge.kind = BondKindCellEdge;
                    edge.designIndex = edgeDesign;
                    if (bonds.InsertBond(edge, atoms) > 0)
                        ++created;
                }
            }
    }
    return created;
}

// Indices outside the atom array are dropped silently; the rest are handled by AddPolyhedraAround.
int CStructure::AddPolyhedraAroundAtoms(int count, const int* atomIndices, const float* window, float tolerance,
                                        int replace)
{
    if (count <= 0 || atomIndices == nullptr)
        return 0;
    std::vector<int> centres;
    for (int i = 0; i < count; ++i)
        if (atomIndices[i] >= 0 && atomIndices[i] < atoms.atoms.GetSize())
            centres.push_back(atomIndices[i]);
    return AddPolyhedraAround(centres, window, tolerance, replace);
}

// Collects the visible atoms that have a site and one of the given types, starting at
// FirstRealAtom.
int CStructure::AddPolyhedraAroundTypes(int count, const int* types, const float* window, float tolerance, int replace)
{
    if (count <= 0 || types == nullptr)
        return 0;
    std::vector<int> centres;
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        if (atom.code.parmIndex != -1 && !atom.IsHidden() &&
            std::find(types, types + count, atom.typeIndex) != types + count)
            centres.push_back(int(i));
    }
    if (centres.empty())
        return 0;
    return AddPolyhedraAround(centres, window, tolerance, replace);
}

// Expects indices that are already within the atom array. With replace set, existing polyhedra of
// the centres are removed first; otherwise such centres are left as they are. Returns the number
// of polyhedra added.
int CStructure::AddPolyhedraAround(const std::vector<int>& centres, const float* window, float tolerance, int replace)
{
    if (replace) {
        std::vector<int> built;
        // The flag is read for all centres before the removal, which clears it.
        for (int c : centres)
            if (atoms.atoms[c].flags & AtomPolyhedronCentre)
                built.push_back(c);
        if (!built.empty())
            DestroyPolyhedraOfAtoms(int(built.size()), built.data());
    }
    ComputeBondSearchExtent();

    // One index serves all centres, which saves a scan of the atoms for each of them.
    CAtomCodeIndex index(atoms);
    const int n = int(centres.size());
    int count = 0;
    for (int i = 0; i < n; ++i) {
        // A negative result stops the loop. Polyhedra built so far are kept, and the update after
        // the loop still runs for them.
        if (CurrentProgress().StepProgress(i, n, count, 0) < 0)
            break;
        const CAtom& atom = atoms.atoms[centres[size_t(i)]];
        if (atom.code.parmIndex == -1 || atom.IsHidden())
            continue;
        if ((atom.flags & AtomPolyhedronCentre) && !replace)
            continue;
        // A centre with fewer than three ligands gets no polyhedron and is not counted.
        const INT_PTR before = polyhedra.polyhedra.GetSize();
        // The result is the number of ligands, which says nothing about success, so growth of the
        // array is what counts.
        AddPolyhedronAroundAtom(centres[size_t(i)], window, tolerance, index);
        if (polyhedra.polyhedra.GetSize() > before)
            ++count;
    }
    // BuildPolyhedron leaves the flags unset and the face centres at -1; both are filled in here,
    // once for all centres.
    RecalculateAtomPositions();
    return count;
}

// For a single centre, with an index of its own. Neither overload computes the search extent or
// refreshes the flags and face centres; that is left to the caller.
int CStructure::AddPolyhedronAroundAtom(int centre, const float* window, float tolerance)
{
    CAtomCodeIndex index(atoms);
    return AddPolyhedronAroundAtom(centre, window, tolerance, index);
}

// Looks up the ligands and builds the polyhedron if there are at least three, the fewest that span
// a face. Returns the number of ligands listed, whether or not a polyhedron was built.
int CStructure::AddPolyhedronAroundAtom(int centre, const float* window, float tolerance, CAtomCodeIndex& index)
{
    int ligands[MaxNeighbours];
    const int typeCount = int(build.ligandTypes.GetSize());
    const int listed =
        AddBondedNeighbours(centre, nullptr, 0, typeCount, typeCount > 0 ? build.ligandTypes.GetData() : nullptr, 0,
                            ligands, window, index, IsBuildFilterActive() != FALSE);
    // The limit keeps the reading inside the local array.
    if (listed >= 3)
        BuildPolyhedron(centre, std::min(listed, MaxNeighbours), ligands, tolerance);
    return listed;
}

// Takes the ligands from the caller instead of searching for them. An atom that already has a
// polyhedron is refused unless replace is set.
BOOL CStructure::AddPolyhedron(int centre, int ligandCount, const int* ligands, float tolerance, int replace)
{
    if (centre < 0 || centre >= atoms.atoms.GetSize())
        return FALSE;
    const CAtom& atom = atoms.atoms[centre];
    if (atom.code.parmIndex == -1 || atom.IsHidden())
        return FALSE;
    if (atom.flags & AtomPolyhedronCentre) {
        if (!replace)
            return FALSE;
        DestroyPolyhedraOfAtoms(1, &centre);
    }
    ComputeBondSearchExtent();
    const int built = BuildPolyhedron(centre, ligandCount, ligands, tolerance);
    RecalculateAtomPositions();
    return built > 0 ? TRUE : FALSE;
}

// Finds the convex hull of the ligands by trying each triple as a face. An octahedron has 20
// triples: 8 are faces, and the other 12 contain two opposite ligands and have ligands on both
// sides. The work grows with the fourth power of the ligand count, which is acceptable only for
// small numbers.
int CStructure::BuildPolyhedron(int centre, int ligandCount, const int* ligands, float tolerance)
{
    if (ligandCount <= 0 || ligands == nullptr || centre < 0 || centre >= atoms.atoms.GetSize())
        return 0;
    for (int i = 0; i < ligandCount; ++i)
        if (ligands[i] < 0 || ligands[i] >= atoms.atoms.GetSize())
            return 0;
    // Gives a pointer into the atom array. It stays valid because no atom is added in this method.
    auto at = [this](int atom) { return atoms.atoms[atom].position; };
    const float* pc = at(centre);

    CPolyhedron polyhedron;
    polyhedron.CentralAtom = centre;
    polyhedron.LigandCount = SHORT(ligandCount);
    for (int i = 0; i < ligandCount; ++i)
        for (int j = i + 1; j < ligandCount; ++j)
            for (int k = j + 1; k < ligandCount; ++k) {
                float u[3], v[3], normal[3];
                Subtract(at(ligands[j]), at(ligands[i]), u);
                Subtract(at(ligands[k]), at(ligands[i]), v);
                Cross(u, v, normal);
                const double length = VecLength(normal);
                // Three ligands on one line, or two at the same place, span no plane.
                if (length < FlatLength)
                    continue;
                // A face has every other ligand on one side of its plane.
                int side = 0;
                bool face = true;
                for (int m = 0; m < ligandCount && face; ++m) {
                    if (m == i || m == j || m == k)
                        continue;
                    float w[3];
                    Subtract(at(ligands[m]), at(ligands[i]), w);
                    const double s = Dot(w, normal) / length;
                    // A ligand in the plane takes no side, so it does not rule out the face.
                    if (std::fabs(s) < FlatLength)
                        continue;
                    const int sign = s > 0 ? 1 : -1;
                    if (side == 0)
                        side = sign;
                    else if (sign != side)
                        face = false;
                }
                // A square face is met by four triples. The first one stores it with all its
                // corners, and this test is there to drop the other three.
                if (!face || polyhedron.FindFace(ligands[i], ligands[j], ligands[k]) >= 0)
                    continue;

                int second = j, third = k;
                float toCentre[3];
                Subtract(pc, at(ligands[i]), toCentre);
                // Makes the normal point away from the central atom. Swapping two vertices
                // reverses the winding, so the normal must change sign with it.
                if (Dot(toCentre, normal) > 0) {
                    std::swap(second, third);
                    for (float& value : normal)
                        value = -value;
                }
                int vertices[8] = {ligands[i], ligands[second], ligands[third], -1, -1, -1, -1, -1};
                int count = 3;
                Subtract(at(ligands[second]), at(ligands[i]), u);
                // Collects further ligands in the plane. For such a ligand the product of u and w
                // is parallel to the normal, so their angle is near 0 or 180 degrees; tolerance is
                // in degrees. A polygon has room for eight vertices.
                for (int m = 0; m < ligandCount && count < 8; ++m) {
                    if (m == i || m == j || m == k)
                        continue;
                    float w[3], across[3];
                    Subtract(at(ligands[m]), at(ligands[i]), w);
                    Cross(u, w, across);
                    // The ligand lies on the line through the first two vertices, where the
                    // product has no direction to compare.
                    if (VecLength(across) < FlatLength)
                        continue;
                    const double angle = VecAngle(normal, across);
                    if (angle <= tolerance || angle >= 180.0 - tolerance)
                        vertices[count++] = ligands[m];
                }
                // Three vertices are in order already. More were gathered in index order and could
                // give a crossed outline; the result may be lower, which cuts off vertices at the
                // centroid.
                if (count > 3)
                    count = OrderFaceVertices(vertices, count, normal);

                CPolygon polygon;
                polygon.VertexCount = count;
                for (int slot = 0; slot < 8; ++slot)
                    polygon.Vertices[slot] = slot < count ? vertices[slot] : -1;
                // Stays unset until RecalculateAtomPositions creates the centre point.
                polygon.FaceCentre = -1;
                const double normalLength = VecLength(normal);
                for (int axis = 0; axis < 3; ++axis)
                    polygon.Normal[axis] = normalLength >= 1e-6 ? float(normal[axis] / normalLength) : normal[axis];
                polyhedron.Faces.Add(polygon);
            }

    // Ligands that all lie on one line give no face, and then nothing is stored.
    if (polyhedron.Faces.GetSize() > 0) {
        polyhedron.LoadDefaultDesign();
        if (theConf.Polyhedra.UseAtomColor) {
            const LONG design = atoms.atoms[centre].designIndex;
            polyhedron.FillColor = design >= 0 && design < atomDesigns.atomDesigns.GetSize()
                                       ? atomDesigns.atomDesigns[design].GetMainColor()
                                       : -1;
        }
        polyhedra.polyhedra.Add(polyhedron);
    }
    // This is the given count even when no face was found, so a positive result means only that
    // the input was accepted.
    return ligandCount;
}

// Sorts the vertices by their angle around the centroid, seen along the normal. Four corners of a
// square at -2.36, -0.79, 0.79 and 2.36 radians keep that order, and a fifth vertex in the middle
// gets the key 10.0 and goes last. The result is then 4, the number of vertices that belong to the
// outline.
int CStructure::OrderFaceVertices(int* vertices, int count, const float* normal) const
{
    float centroid[3] = {};
    for (int i = 0; i < count; ++i)
        for (int axis = 0; axis < 3; ++axis)
            centroid[axis] += atoms.atoms[vertices[i]].position[axis];
    for (float& value : centroid)
        value /= float(count);
    float rotation[16];
    // After this rotation the face lies across the third axis, so the first two coordinates are
    // enough for the angle.
    MatAlignToAxis(normal, rotation);

    std::vector<std::pair<double, int>> keyed;
    int around = 0;
    for (int i = 0; i < count; ++i) {
        float p[3], q[3];
        Subtract(atoms.atoms[vertices[i]].position, centroid, p);
        TransformPoint(rotation, p, q);
        double key = CentroidKey;
        // The squared distance is compared, so vertices within about 0.003 of the centroid count
        // as lying on it.
        if (q[0] * q[0] + q[1] * q[1] > FlatLength) {
            key = std::atan2(double(q[1]), double(q[0]));
            ++around;
        }
        keyed.emplace_back(key, vertices[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < count; ++i)
        vertices[i] = keyed[size_t(i)].second;
    return around;
}

// Removes the polyhedron found for each given atom and returns how many were removed. Atoms
// without one are skipped. The atoms themselves stay in the structure.
int CStructure::DestroyPolyhedraOfAtoms(int count, const int* atomIndices)
{
    if (count <= 0 || atomIndices == nullptr)
        return 0;
    int removed = 0;
    std::vector<int> vertices, others;
    for (int n = 0; n < count; ++n) {
        const int c = atomIndices[n];
        const int found = polyhedra.FindByCentralAtom(c);
        if (found < 0)
            continue;
        const CPolyhedron& polyhedron = polyhedra.polyhedra[found];
        // Eight entries for each face are the most that can be needed; the next line cuts the list
        // to the number filled in.
        vertices.assign(size_t(polyhedron.Faces.GetSize()) * 8, -1);
        vertices.resize(size_t(polyhedron.GetVertexAtoms(vertices.data())));
        for (int vertex : vertices) {
            bool shared = false;
            // A vertex keeps its flag while a polyhedron around another centre still uses it.
            for (INT_PTR p = 0; p < polyhedra.polyhedra.GetSize() && !shared; ++p) {
                const CPolyhedron& other = polyhedra.polyhedra[p];
                if (other.CentralAtom == c)
                    continue;
                others.assign(size_t(other.Faces.GetSize()) * 8, -1);
                others.resize(size_t(other.GetVertexAtoms(others.data())));
                shared = std::find(others.begin(), others.end(), vertex) != others.end();
            }
            if (!shared && vertex >= 0 && vertex < atoms.atoms.GetSize())
                atoms.atoms[vertex].flags &= WORD(~AtomFaceVertex);
        }
        if (c >= 0 && c < atoms.atoms.GetSize())
            atoms.atoms[c].flags &= WORD(~AtomPolyhedronCentre);
        polyhedra.polyhedra.RemoveAt(found);
        ++removed;
    }
    // Face centres hold the index of their polyhedron, and a removal shifts the later ones, so all
    // have to be made anew.
    RecalculateAtomPositions();
    return removed;
}

// Rebuilds what follows from the polyhedra list: the flags for centres and vertices, and one
// centre point for each face. The atoms are not moved. Returns the number of faces.
int CStructure::RecalculateAtomPositions()
{
    atoms.faceCentres.RemoveAll();
    const INT_PTR atomCount = atoms.atoms.GetSize();
    // Cleared on all atoms first, so flags of polyhedra that no longer exist disappear.
    for (INT_PTR i = 0; i < atomCount; ++i)
        atoms.atoms[i].flags &= WORD(~(AtomPolyhedronCentre | AtomFaceVertex));

    int faces = 0;
    for (INT_PTR p = 0; p < polyhedra.polyhedra.GetSize(); ++p) {
        CPolyhedron& polyhedron = polyhedra.polyhedra[p];
        if (polyhedron.CentralAtom >= 0 && polyhedron.CentralAtom < atomCount)
            atoms.atoms[polyhedron.CentralAtom].flags |= AtomPolyhedronCentre;
        for (INT_PTR f = 0; f < polyhedron.Faces.GetSize(); ++f) {
            CPolygon& face = polyhedron.Faces[f];
            float mean[3] = {};
            int used = 0;
            for (int k = 0; k < std::min<LONG>(face.VertexCount, 8); ++k) {
                const int vertex = face.Vertices[k];
                // Vertices outside the atom array are left out, and the mean is taken over the
                // remaining ones.
                if (vertex < 0 || vertex >= atomCount)
                    continue;
                atoms.atoms[vertex].flags |= AtomFaceVertex;
                for (int axis = 0; axis < 3; ++axis)
                    mean[axis] += atoms.atoms[vertex].position[axis];
                ++used;
            }
            if (used > 0)
                for (float& value : mean)
                    value /= float(used);
            // The point records its polyhedron and face, and the face records the point, so each
            // can be reached from the other.
            face.FaceCentre = LONG(atoms.faceCentres.Add(CAtom(int(p), int(f), mean)));
            ++faces;
        }
    }

    // View positions of the face centres only: R (position - centre) + centre.
    const float* m = displayData.orientation;
    const float* c = displayData.rotationCentre;
    for (INT_PTR i = 0; i < atoms.faceCentres.GetSize(); ++i) {
        CAtom& point = atoms.faceCentres[i];
        const float d[3] = {point.position[0] - c[0], point.position[1] - c[1], point.position[2] - c[2]};
        // The matrix is stored by columns: elements 0 to 2 multiply the first component, and 12 to
        // 14 are a shift added at the end.
        for (int k = 0; k < 3; ++k)
            point.viewPosition[k] = c[k] + m[k] * d[0] + m[4 + k] * d[1] + m[8 + k] * d[2] + m[12 + k];
    }
    return faces;
}

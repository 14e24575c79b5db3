// Cell edges passing in front of and behind the atoms: each edge loses the stretches inside atom
// spheres, is cut where other objects cover it on the device, and is drawn piece by piece just
// after the last object behind each piece, set off by a halo band that narrows near the corners.
#include "picturepainter.h"

#include "picture/draw/boxgrid.h"

#include "model/displaygeometry.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Turns cell edges into records that are then drawn in pieces as the depth rises, larger depths
// being nearer the eye. BuildCellEdgeSegments has to run first: it appends the records, cuts them
// at atom spheres through a grid in view coordinates, then finds their breakpoints through a
// second grid of device boxes and sets the halo gaps. DrawCellEdgeSegments takes one depth at a
// time; CellEdgesAt keeps the set of edges spanning that depth, and DrawCellEdgePiece draws at
// most one piece of an edge per call. Progress is held in each record's positionDrawn and
// depthDrawn, so the pieces follow on from call to call.
void PointAlong(const CCellEdge& edge, float t, float* out)
{
    // t is a distance from the start, not a fraction: on an edge of length 8, t = 2 lies a quarter
    // of the way along. The length must not be zero.
    for (int k = 0; k < 3; ++k)
        out[k] = edge.startPosition[k] + (edge.endPosition[k] - edge.startPosition[k]) * t / edge.length;
}

// The rectangle of two device points, their own pixels included.
RECT SpanOf(POINT a, POINT b)
{
    // GDI rectangles leave out their right and bottom sides, hence the + 1. It also keeps an
    // upright or level edge from giving an empty rectangle: (10, 5) and (10, 20) give {10, 5, 11,
    // 21}.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
}

// The device box of an object that may cover an edge, as a box of the grid.
CBoxGrid::Box GridBox(const RECT& r)
{
    return {float(r.left), float(r.top), float(r.right), float(r.bottom)};
}

}  // namespace

// Lookup data that lives for one BuildCellEdgeSegments call. A grid query answers with box
// numbers, which serve directly as indices into spheres or covers, so each vector and the boxes of
// its grid must be filled in the same order.
struct CPicturePainter::CellEdgeSurroundings {
    // The atoms that may hold stretches of edges, in depth order, and their boxes in the view's
    // x-y plane.
    std::vector<int> spheres;
    // Null until the first visible edge calls for it.
    std::unique_ptr<CBoxGrid> sphereGrid;

    // The atoms, bonds and faces that may cover an edge: what each is and its depth, with the
    // grid of their device boxes.
    enum Kind { Atom, Bond, Face };
    struct Cover {
        Kind kind;
        int index;  // atom, bond or face centre
        float depth;  // a bond's nearer end
        float farDepth;  // its further end; an atom's and a face's depth again
        RECT box;
    };
    std::vector<Cover> covers;
    std::unique_ptr<CBoxGrid> coverGrid;
    // Ellipsoids know their device size only once drawn; they are tested with every edge.
    std::vector<int> ellipsoids;

    // Scratch result list shared by the queries of both grids, so one answer must be used up
    // before the next query. It is mutable because the edge methods receive the struct as const.
    mutable std::vector<int> found;
};

void CPicturePainter::FileSpheres(CellEdgeSurroundings& around)
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    std::vector<CBoxGrid::Box> boxes;
    for (const DWORD entry : structure->atoms.depthOrder) {
        // An entry with this flag is a face centre, not an index into the atom array.
        if (entry & DepthOrderFaceCentre)
            continue;
        const CAtom& atom = atoms[INT_PTR(entry)];
        const CAtomDesign* design = AtomDesignOf(atom);
        // Atoms that are not drawn must not leave holes in an edge, and ellipsoids have no single
        // radius to cut with, so neither is filed here.
        if (atom.kind != AtomKindSite || atom.IsHidden() || !design || design->style == 0 ||
            IsEllipsoidAtom(atom, *design))
            continue;
        const float r = ModelRadius(atom);
        const float* p = atom.viewPosition;
        around.spheres.push_back(int(entry));
        boxes.push_back({p[0] - r, p[1] - r, p[0] + r, p[1] + r});
    }
    around.sphereGrid = std::make_unique<CBoxGrid>(boxes);
}

void CPicturePainter::FileCoveringObjects(CellEdgeSurroundings& around)
{
    using Surroundings = CellEdgeSurroundings;
    // Ellipsoids report their size without drawing.
    const int wasPainting = painting;
    painting = 0;
    CArray<CAtom>& atoms = structure->atoms.atoms;
    for (const DWORD entry : structure->atoms.depthOrder) {
        if (entry & DepthOrderFaceCentre) {
            const int face = int(entry & ~DepthOrderFaceCentre);
            const CAtom& centre = structure->atoms.faceCentres[face];
            const CArray<CPolyhedron>& polyhedra = structure->polyhedra.polyhedra;
            // For a face centre, bondCount holds the index of its polyhedron and firstBond the
            // index of the face within it; both are checked before use.
            if (hidePolyhedra || centre.bondCount < 0 || centre.bondCount >= polyhedra.GetSize() ||
                centre.firstBond < 0 || centre.firstBond >= polyhedra[centre.bondCount].Faces.GetSize())
                continue;
            const CPolygon& polygon = polyhedra[centre.bondCount].Faces[centre.firstBond];
            // Right below left marks a box that has no corner yet. The first corner that projects
            // replaces it, and a face with no such corner is not filed.
            RECT box{0, 0, -1, -1};
            for (int k = 0; k < std::min<int>(polygon.VertexCount, 8); ++k) {
                POINT p;
                if (polygon.Vertices[k] < 0 || polygon.Vertices[k] >= atoms.GetSize() ||
                    !ProjectPoint(atoms[polygon.Vertices[k]].viewPosition, p))
                    continue;
                box = box.right < box.left ? RECT{p.x, p.y, p.x, p.y}
                                           : RECT{std::min(box.left, p.x), std::min(box.top, p.y),
                                                  std::max(box.right, p.x), std::max(box.bottom, p.y)};
            }
            if (box.right >= box.left)
                around.covers.push_back(
                    {Surroundings::Face, face, centre.viewPosition[2], centre.viewPosition[2], box});
            continue;
        }
        const int index = int(entry);
        CAtom& atom = atoms[index];
        const CAtomDesign* design = AtomDesignOf(atom);
        // Unlike FileSpheres, this does not ask for AtomKindSite, so atoms of other kinds can cut
        // an edge into pieces too.
        if (atom.IsHidden() || atom.code.parmIndex == -1 || !design || design->style == 0)
            continue;
        POINT p;
        if (!ProjectPoint(atom.viewPosition, p))
            continue;
        if (IsEllipsoidAtom(atom, *design)) {
            around.ellipsoids.push_back(index);
            continue;
        }
        const float r = ModelRadius(atom);
        // Rounds the radius to whole device pixels for x and y separately. A radius of 12.6 pixels
        // becomes 13, and the box then spans 27 pixels: 13 on either side and the centre's own.
        const LONG half[2] = {LONG(std::floor(scale[0] * pointScale * r + 0.5f)),
                              LONG(std::floor(scale[1] * pointScale * r + 0.5f))};
        const RECT box{p.x - half[0], p.y - half[1], p.x + half[0] + 1, p.y + half[1] + 1};
        around.covers.push_back({Surroundings::Atom, index, atom.viewPosition[2], atom.viewPosition[2], box});
    }
    const CArray<CBond>& bonds = structure->bonds.bonds;
    const CArray<CBondDesign>& designs = structure->bondDesigns.bondDesigns;
    for (INT_PTR b = FirstRealBond; b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        // Only ordinary bonds are filed, so cell edges never cut one another.
        if (bond.kind != BondKindOrdinary || bond.IsHidden() || bond.designIndex < 0 ||
            bond.designIndex >= designs.GetSize() || designs[bond.designIndex].style == 0)
            continue;
        const float* a1 = atoms[bond.atom1].viewPosition;
        const float* a2 = atoms[bond.atom2].viewPosition;
        POINT p1, p2;
        if (!ProjectPoint(a1, p1) || !ProjectPoint(a2, p2))
            continue;
        // The smaller view z goes in as depth and the larger as farDepth, whichever atom it
        // belongs to. The box spans the bond's centre line alone, without its drawn thickness.
        around.covers.push_back(
            {Surroundings::Bond, int(b), std::min(a1[2], a2[2]), std::max(a1[2], a2[2]), SpanOf(p1, p2)});
    }
    std::vector<CBoxGrid::Box> boxes;
    boxes.reserve(around.covers.size());
    for (const auto& cover : around.covers)
        boxes.push_back(GridBox(cover.box));
    // Built from covers in their own order, which is what lets FindBreakpoints use a found number
    // as an index into covers.
    around.coverGrid = std::make_unique<CBoxGrid>(boxes);
    painting = wasPainting;
}

int CPicturePainter::BuildCellEdgeSegments()
{
    CArray<CBond>& bonds = structure->bonds.bonds;
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    // Records of an earlier image (the first of a stereo pair) draw nothing more.
    for (CCellEdge& edge : cellEdges)
        edge.positionDrawn = edge.length;
    // Records from here on belong to this image; only they get breakpoints and gaps below.
    const size_t first = cellEdges.size();
    CellEdgeSurroundings around;
    for (INT_PTR b = FirstRealBond; b < bonds.GetSize() && !hideCellEdges; ++b) {
        const CBond& bond = bonds[b];
        const CArray<CBondDesign>& designs = structure->bondDesigns.bondDesigns;
        // An edge is left out as a whole when either of its corner atoms is hidden.
        if (bond.kind != BondKindCellEdge || bond.IsHidden() || atoms[bond.atom1].IsHidden() ||
            atoms[bond.atom2].IsHidden() || bond.designIndex < 0 || bond.designIndex >= designs.GetSize() ||
            designs[bond.designIndex].style == 0)
            continue;
        // The start is always the end with the smaller view z, so startDepth <= endDepth holds for
        // each record. The depth span tests, the sweep and the breakpoint formula rely on this.
        const bool firstIsStart = atoms[bond.atom1].viewPosition[2] <= atoms[bond.atom2].viewPosition[2];
        CCellEdge edge;
        edge.startAtom = firstIsStart ? bond.atom1 : bond.atom2;
        edge.endAtom = firstIsStart ? bond.atom2 : bond.atom1;
        std::copy_n(atoms[edge.startAtom].viewPosition, 3, edge.startPosition);
        std::copy_n(atoms[edge.endAtom].viewPosition, 3, edge.endPosition);
        edge.startDepth = edge.startPosition[2];
        edge.endDepth = edge.endPosition[2];
        const float direction[3] = {edge.endPosition[0] - edge.startPosition[0],
                                    edge.endPosition[1] - edge.startPosition[1],
                                    edge.endPosition[2] - edge.startPosition[2]};
        edge.length = float(VecLength(direction));
        // Distances from the start. The edge begins as one whole stretch, and the spheres then
        // take parts out of it.
        edge.stretches = {0, edge.length};
        edge.design = bond.designIndex;
        // Filed at the first visible edge and shared by the later ones, so a picture without edges
        // does not pay for it.
        if (!around.sphereGrid)
            FileSpheres(around);
        RemoveStretchesInSpheres(edge, direction, around);
        cellEdges.push_back(edge);
    }
    // Must come before the next loop, as FindBreakpoints queries coverGrid without checking that
    // it exists.
    if (first < cellEdges.size())
        FileCoveringObjects(around);
    for (size_t i = first; i < cellEdges.size(); ++i) {
        FindBreakpoints(cellEdges[i], around);
        SetGaps(cellEdges[i]);
    }
    return int(cellEdges.size());
}

void CPicturePainter::RemoveStretchesInSpheres(CCellEdge& edge, const float* direction,
                                               const CellEdgeSurroundings& around)
{
    // A frame with the start at the origin and the edge along z.
    float shift[16], align[16], frame[16];
    MatSetIdentity(shift);
    for (int k = 0; k < 3; ++k)
        shift[12 + k] = -edge.startPosition[k];
    // Without an alignment the edge keeps its whole stretch.
    if (!MatAlignToAxis(direction, align))
        return;
    // The shift comes first, so that the start lands on the origin before the turn. In this frame
    // z is the distance along the edge, the same measure the stretches use.
    MatMultiply(shift, align, frame);
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    // Only spheres that reach the edge's box in the view's x-y plane (with a margin for rounding)
    // can hold a stretch of it.
    const float* s = edge.startPosition;
    const float* e = edge.endPosition;
    constexpr float margin = 0.01f;
    around.sphereGrid->Query({std::min(s[0], e[0]) - margin, std::min(s[1], e[1]) - margin,
                              std::max(s[0], e[0]) + margin, std::max(s[1], e[1]) + margin},
                             around.found);
    for (const int n : around.found) {
        const CAtom& atom = atoms[around.spheres[size_t(n)]];
        const float r = ModelRadius(atom);
        float p[3];
        TransformPoint(frame, atom.viewPosition, p);
        // The squared distance of the sphere's centre from the line of the edge.
        const float across = p[0] * p[0] + p[1] * p[1];
        if (r * r > across) {
            // Half the chord that the sphere cuts from the line. With r = 0.5 and a centre 0.3 off
            // the line, half is the root of 0.25 - 0.09, or 0.4; a centre at z = 2 thus removes
            // 1.6 to 2.4. For a sphere at a corner the range passed on reaches beyond the edge.
            const float half = std::sqrt(r * r - across);
            edge.RemoveStretch(p[2] - half, p[2] + half);
        }
    }
}

void CPicturePainter::FindBreakpoints(CCellEdge& edge, const CellEdgeSurroundings& around)
{
    using Surroundings = CellEdgeSurroundings;
    const float span = edge.endDepth - edge.startDepth;
    // An edge almost level in depth gets no breakpoints. This also keeps the division by span
    // below away from zero.
    if (span <= 1.0f)
        return;
    POINT start, end;
    // Both early returns stand before painting is cleared, so neither can leave it switched off.
    if (!ProjectPoint(edge.startPosition, start) || !ProjectPoint(edge.endPosition, end))
        return;
    CRgn region;
    const RECT spanned = SpanOf(start, end);
    // The region is the upright rectangle around the edge, not the line itself, so an object
    // beside a slanting edge may also cut it.
    region.CreateRectRgnIndirect(&spanned);
    // Ellipsoids report their size without drawing.
    const int wasPainting = painting;
    painting = 0;
    // Converts a depth to a distance along the edge by proportion. For depths 10 to 14 and length
    // 8, an object at depth 11 gives (11 - 10) * 8 / 4 = 2.
    const auto add = [&](float depth) { edge.breakpoints.push_back((depth - edge.startDepth) * edge.length / span); };
    // Strict on both sides, so atoms at exactly the depth of a corner, such as the corner atoms
    // themselves, make no cut.
    const auto between = [&](float depth) { return depth > edge.startDepth && depth < edge.endDepth; };
    around.coverGrid->Query(GridBox(spanned), around.found);
    for (const int n : around.found) {
        const Surroundings::Cover& cover = around.covers[size_t(n)];
        if (cover.kind == Surroundings::Face) {
            if (FaceMeetsRegion(cover.index, region))
                add(cover.depth);
        } else if (between(cover.depth) && between(cover.farDepth) && region.RectInRegion(&cover.box)) {
            // A bond has to lie wholly within the edge's depth range, and cuts at its smaller
            // depth: one from 11 to 13 cuts at 11.
            add(cover.depth);
        }
    }
    CArray<CAtom>& atoms = structure->atoms.atoms;
    for (const int index : around.ellipsoids) {
        CAtom& atom = atoms[index];
        // The depth test comes first to spare the call for ellipsoids out of range. DrawAtom must
        // run before screenHalfSize is read below, since it brings that size up to date.
        if (!between(atom.viewPosition[2]) || !DrawAtom(index, 0))
            continue;
        POINT p;
        ProjectPoint(atom.viewPosition, p);
        const LONG half[2] = {atom.screenHalfSize[0], atom.screenHalfSize[1]};
        const RECT box{p.x - half[0], p.y - half[1], p.x + half[0] + 1, p.y + half[1] + 1};
        if (region.RectInRegion(&box))
            add(atom.viewPosition[2]);
    }
    // Atoms, bonds, faces and ellipsoids were added without regard to a common order, so the list
    // is sorted along the edge. Equal values stay in it.
    std::sort(edge.breakpoints.begin(), edge.breakpoints.end());
    painting = wasPainting;
    region.DeleteObject();
}

// A face counts as covering when one of its first eight corners projects into the region; corners
// that cannot be projected are passed over.
bool CPicturePainter::FaceMeetsRegion(int index, const CRgn& region)
{
    const CArray<CAtom>& centres = structure->atoms.faceCentres;
    const CArray<CPolyhedron>& polyhedra = structure->polyhedra.polyhedra;
    const CAtom& centre = centres[index];
    if (centre.bondCount < 0 || centre.bondCount >= polyhedra.GetSize() || centre.firstBond < 0 ||
        centre.firstBond >= polyhedra[centre.bondCount].Faces.GetSize())
        return false;
    const CPolygon& face = polyhedra[centre.bondCount].Faces[centre.firstBond];
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    for (int k = 0; k < std::min<int>(face.VertexCount, 8); ++k) {
        POINT p;
        if (face.Vertices[k] >= 0 && face.Vertices[k] < atoms.GetSize() &&
            ProjectPoint(atoms[face.Vertices[k]].viewPosition, p) && region.PtInRegion(p.x, p.y))
            return true;
    }
    return false;
}

void CPicturePainter::SetGaps(CCellEdge& edge)
{
    const int h = HaloWidth();
    POINT start, end;
    if (h < 1 || !ProjectPoint(edge.startPosition, start) || !ProjectPoint(edge.endPosition, end))
        return;
    const float b = float(std::hypot(double(end.x - start.x), double(end.y - start.y)));
    // An edge shorter on the device than two halo widths gets no gaps. As h is at least 1 here, b
    // is at least 2 afterwards and can be divided by.
    if (2.0f * float(h) > b)
        return;
    const float E = display->enlargement;
    float e = E;
    if (display->centralProjection) {
        const float middle = (edge.startDepth + edge.endDepth) / 2;
        const float D = display->cameraDistance;
        // The enlargement at the edge's middle depth under central projection. With E = 2, D = 100
        // and a middle 10 in front of the rotation centre, e is 200 / 80 = 2.5. The floor of 5
        // keeps the divisor positive for edges close to or behind the eye.
        e = E * D / std::max(5.0f, D - E * (middle - display->rotationCentre[2]));
    }
    // Twice the halo width on the device as a distance along the edge.
    edge.gapLength = (2.0f * float(h) / (E * meanScale)) * (edge.length * e * meanScale / b);
    edge.gapEnd = edge.length - edge.gapLength;
}

// Moves a sweep forward instead of testing each edge at each depth. The returned set is the
// sweep's own and changes with the next call, so it must not be kept, nor this method called while
// looping over it.
const std::set<int>& CPicturePainter::CellEdgesAt(float depth)
{
    CellEdgeSweep& sweep = m_edgeSweep;
    // The sweep only runs forward, so a smaller depth starts it again, as does a changed number of
    // records. Depths altered in place go unnoticed unless valid is cleared.
    if (!sweep.valid || depth < sweep.depth || sweep.byStart.size() != cellEdges.size()) {
        sweep = CellEdgeSweep();
        for (size_t i = 0; i < cellEdges.size(); ++i)
            sweep.byStart.push_back(int(i));
        sweep.byEnd = sweep.byStart;
        std::stable_sort(sweep.byStart.begin(), sweep.byStart.end(), [&](int a, int b) {
            return cellEdges[size_t(a)].startDepth < cellEdges[size_t(b)].startDepth;
        });
        std::stable_sort(sweep.byEnd.begin(), sweep.byEnd.end(),
                         [&](int a, int b) { return cellEdges[size_t(a)].endDepth < cellEdges[size_t(b)].endDepth; });
        sweep.valid = true;
    }
    sweep.depth = depth;
    // Edges join at their start depth and leave only beyond their end depth: one from 2 to 5 is
    // active at both 2 and 5, matching the test in DrawCellEdgePiece.
    for (; sweep.started < sweep.byStart.size() && cellEdges[size_t(sweep.byStart[sweep.started])].startDepth <= depth;
         ++sweep.started)
        sweep.active.insert(sweep.byStart[sweep.started]);
    // Must follow the insertions. An edge passed over entirely between two depths is inserted and
    // erased in the same call; erased first, it would stay active for the rest of the sweep.
    for (; sweep.ended < sweep.byEnd.size() && cellEdges[size_t(sweep.byEnd[sweep.ended])].endDepth < depth;
         ++sweep.ended)
        sweep.active.erase(sweep.byEnd[sweep.ended]);
    return sweep.active;
}

void CPicturePainter::DrawCellEdgeSegments(float depth)
{
    if (std::isnan(depth)) {
        // No depth to sweep to: every edge is asked, as no span excludes it.
        m_edgeSweep.valid = false;
        for (CCellEdge& edge : cellEdges)
            DrawCellEdgePiece(edge, depth);
        return;
    }
    for (const int index : CellEdgesAt(depth))
        DrawCellEdgePiece(cellEdges[size_t(index)], depth);
}

void CPicturePainter::DrawCellEdgePiece(CCellEdge& edge, float depth)
{
    const CArray<CBondDesign>& designs = structure->bondDesigns.bondDesigns;
    float from, to;
    // The next piece waits until the sweep reaches the depth where the last one ended. If a first
    // piece ends at depth 11, the second is drawn at the first depth of 11 or more. A NaN depth
    // makes all three comparisons false, leaving the choice to NextPiece alone.
    if (edge.startDepth > depth || depth > edge.endDepth || edge.depthDrawn > depth || !edge.NextPiece(from, to))
        return;
    float a[3], b[3];
    PointAlong(edge, from, a);
    PointAlong(edge, to, b);
    POINT p1, p2;
    // An end too near the eye: the piece waits for the next depth.
    if (!ProjectPoint(a, p1) || !ProjectPoint(b, p2))
        return;
    const float middle = (a[2] + b[2]) / 2;
    const CBondDesign& design = designs[edge.design];
    const int width = EmphasisedWidth(design.edgeThickness, middle);
    const int h = HaloWidth();
    if (painting && h > 0 && edge.HasGaps())
        DrawHaloBand(edge, from, to, width + 2 * h);
    if (painting) {
        CPen pen;
        // Dashed and dotted pens get width 0 because GDI draws these styles only at a width of one
        // pixel; wider ones come out solid.
        if (design.pen == 3 || design.pen == 4)
            pen.CreatePen(design.pen == 3 ? PS_DASH : PS_DOT, 0,
                          DepthCuedColor(middle, COLORREF(design.interiorColour)));
        else
            pen.CreatePen(PS_SOLID, width, DepthCuedColor(middle, COLORREF(design.interiorColour)));
        CPen* oldPen = dc->SelectObject(&pen);
        // Keeps the spaces of a dashed or dotted line from being filled with the background
        // colour.
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->MoveTo(p1);
        dc->LineTo(p2);
        dc->SetBkMode(oldMode);
        // The pen has to leave the device context before it is destroyed at the end of this block.
        dc->SelectObject(oldPen);
    }
    // Progress is recorded even when nothing is painted, so a run without painting uses up the
    // pieces as well.
    edge.positionDrawn = to;
    edge.depthDrawn = b[2];
}

void CPicturePainter::DrawHaloBand(const CCellEdge& edge, float from, float to, int width)
{
    // The gap length must be above zero, as the widths below are divided by it; the caller asks
    // HasGaps first.
    const float g = edge.gapLength, L = edge.length;
    // Full width between the gaps, narrowing to nothing at each corner.
    const auto band = [&](float a, float b, int w1, int w2) {
        if (a >= b)
            return;
        float pa[3], pb[3];
        PointAlong(edge, a, pa);
        PointAlong(edge, b, pb);
        POINT p1, p2;
        if (ProjectPoint(pa, p1) && ProjectPoint(pb, p2))
            FillTaperedGap(w1, w2, p1, p2);
    };
    // The ratio is rounded before it is multiplied, so the result is nothing or the full width:
    // with g = 1 and width 8, t = 0.4 gives 0 and t = 0.6 gives 8.
    const auto nearStart = [&](float t) { return width * int(std::floor(t / g + 0.5f)); };
    const auto nearEnd = [&](float t) { return width * int(std::floor((L - t) / g + 0.5f)); };
    band(from, std::min(to, g), nearStart(from), nearStart(std::min(to, g)));
    // The three calls share the piece out, and band drops empty parts. With L = 10 and g = 1, a
    // piece from 0 to 4 gives a widening band from 0 to 1 and a full one from 1 to 4.
    band(std::max(from, g), std::min(to, L - g), width, width);
    band(std::max(from, L - g), to, nearEnd(std::max(from, L - g)), nearEnd(to));
}

void CPicturePainter::FillTaperedGap(int width1, int width2, POINT p1, POINT p2)
{
    POINT outline[4];
    int count = 0;
    if (!BuildTaperedLineOutline(width1, width2, count, outline, p1.x, p1.y, p2.x, p2.y))
        return;
    CBrush brush(backgroundColour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Without a pen the polygon gets no border, which would widen the band.
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    dc->Polygon(outline, count);
    dc->SelectObject(static_cast<CPen*>(oldPen));
    dc->SelectObject(oldBrush);
}

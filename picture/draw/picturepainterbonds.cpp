// The bonds of the picture: lines cut back to the atom surfaces, fragmented lines, shaded
// sticks, the crystal axes with arrow heads and letters, halo lines, and the two-coloured half
// bonds of the wire model.
#include "picturepainter.h"

#include "model/formattedtext.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// VecAngle results are multiplied by this before std::cos and std::sin take them.
constexpr float DegreesToRadians = 0.01745329f;

// Null stands for a design index outside the table, negative ones included. DrawBond and
// DrawWireAtom test for it, while DrawStickBond dereferences the result and so relies on DrawBond
// having tested first.
const CBondDesign* BondDesignOf(const CStructure& s, const CBond& bond)
{
    const CArray<CBondDesign>& designs = s.bondDesigns.bondDesigns;
    return bond.designIndex >= 0 && bond.designIndex < designs.GetSize() ? &designs[bond.designIndex] : nullptr;
}

// Whether the bond is drawn from atom a toward b: b lies deeper or, at equal depth, the bond is
// drawn from the lower index, so that it is drawn once.
bool DrawnFrom(const CAtom& a, int aIndex, const CAtom& b, int bIndex)
{
    // For two different atoms exactly one of the two argument orders gives true, which lets
    // callers ask from either end without drawing a bond twice. With view z of -2 and 5 the atom
    // at -2 is the one drawn from.
    return b.viewPosition[2] > a.viewPosition[2] || (b.viewPosition[2] == a.viewPosition[2] && aIndex < bIndex);
}

float Distance(const float* a, const float* b)
{
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return float(VecLength(d));
}

// A pen of the line-bond codes: 3 dashed, 4 dotted (both thin), any other solid of the width.
struct LinePen {
    int style;
    int width;
};

// The dashed and dotted pens have width 0 because GDI keeps these styles only for pens at most one
// pixel wide. The caller's otherStyle decides for codes except 1, 3 and 4: code 2 with PS_DOT
// gives a thin dotted pen, with PS_SOLID a solid one of the given width.
LinePen PenOfCode(int code, int width, int otherStyle)
{
    if (code == 3)
        return {PS_DASH, 0};
    if (code == 4)
        return {PS_DOT, 0};
    if (otherStyle == PS_SOLID || code == 1)
        return {PS_SOLID, width};
    return {otherStyle, 0};
}

void Line(CDC* dc, POINT a, POINT b)
{
    dc->MoveTo(a);
    dc->LineTo(b);
}

}  // namespace

// Returns how many of the bonds starting at this atom DrawBond accepted. m_atomBonds is a shared
// scratch list that DrawWireAtom refills too, so its contents hold only until the next
// GetAtomBonds call.
int CPicturePainter::DrawAtomBonds(int a, int halo)
{
    CArray<CAtom>& atoms = structure->atoms.atoms;
    const CAtom& atom = atoms[a];
    if (atom.IsHidden())
        return 0;
    structure->bonds.GetAtomBonds(a, atom, m_atomBonds);
    // While polyhedra are shown and their bonds are switched off, bonds between a polyhedron
    // centre and a face vertex are left out, whichever end is the centre.
    const bool skipPolyhedronBonds = !hidePolyhedra && !display->polyhedronBondsShown;
    int drawn = 0;
    for (CBond* bond : m_atomBonds) {
        const int b = bond->atom1 == a ? bond->atom2 : bond->atom1;
        const CAtom& other = atoms[b];
        if (skipPolyhedronBonds && (((atom.flags & AtomPolyhedronCentre) && (other.flags & AtomFaceVertex)) ||
                                    ((other.flags & AtomPolyhedronCentre) && (atom.flags & AtomFaceVertex))))
            continue;
        if (!DrawnFrom(atom, a, other, b))
            continue;
        drawn += DrawBond(*bond, halo) ? 1 : 0;
        // Labels belong to the normal pass; drawing them in the halo pass as well would put them
        // down twice.
        if (!halo)
            DrawBondLabelOf(*bond);
    }
    return drawn;
}

// Makes the same choice of bonds as calling DrawAtomBonds for each atom without a halo, but walks
// the bond array once and so needs no search for the bonds of an atom. The order is that of the
// array, not of depth.
void CPicturePainter::PlaceBonds()
{
    CArray<CAtom>& atoms = structure->atoms.atoms;
    CArray<CBond>& bonds = structure->bonds.bonds;
    const bool skipPolyhedronBonds = !hidePolyhedra && !display->polyhedronBondsShown;
    for (INT_PTR i = 0; i < bonds.GetSize() && !cancelled; ++i) {
        CBond& bond = bonds[i];
        const int a = bond.atom1, b = bond.atom2;
        const CAtom& first = atoms[a];
        const CAtom& second = atoms[b];
        // As DrawAtomBonds takes it: from a shown end the other lies deeper than.
        const bool fromFirst = !first.IsHidden() && DrawnFrom(first, a, second, b);
        // At most one of the two flags is true. When the end the bond is drawn from is hidden,
        // both are false and the bond is skipped; the other end does not take over.
        const bool fromSecond = !second.IsHidden() && DrawnFrom(second, b, first, a);
        if (!fromFirst && !fromSecond)
            continue;
        if (skipPolyhedronBonds && (((first.flags & AtomPolyhedronCentre) && (second.flags & AtomFaceVertex)) ||
                                    ((second.flags & AtomPolyhedronCentre) && (first.flags & AtomFaceVertex))))
            continue;
        DrawBond(bond, 0);
        DrawBondLabelOf(bond);
        // The mask picks the indices 0, 4096, 8192 and so on; a skipped bond at such an index
        // makes no report.
        if ((i & 0xFFF) == 0)
            StepProgress(int(i), int(bonds.GetSize()));
    }
}

// Returns 1 once the bond has its screen line, even if nothing is painted, and 0 when it is not
// shown or cannot be placed. Each return of 0 comes before SetScreenLine, so the stored line then
// stays as it was.
int CPicturePainter::DrawBond(CBond& bond, int halo)
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const CAtom& a1 = atoms[bond.atom1];
    const CAtom& a2 = atoms[bond.atom2];
    const CBondDesign* design = BondDesignOf(*structure, bond);
    // The test for a missing design must stay ahead of the read of its style, and DrawStickBond
    // depends on this check as well.
    if (bond.IsHidden() || a1.IsHidden() || a2.IsHidden() || !design || design->style == 0 ||
        (bond.kind == BondKindOrdinary && hideBonds) || (bond.kind == BondKindAxis && !display->axesShown) ||
        (bond.kind == BondKindCellEdge && hideCellEdges))
        return 0;
    // For axes and cell edges these are the final end points. Ordinary line bonds project again
    // after the cut, but are still given up here if an atom centre cannot be projected.
    POINT p1, p2;
    if (!ProjectPoint(a1.viewPosition, p1) || !ProjectPoint(a2.viewPosition, p2))
        return 0;
    // Only ordinary bonds become sticks; an axis or cell edge with style 2 carries on as a line.
    if (bond.kind == BondKindOrdinary && design->style == 2)
        return DrawStickBond(bond, halo);

    const float depth = (a1.viewPosition[2] + a2.viewPosition[2]) / 2;
    const LinePen pen = PenOfCode(design->pen, EmphasisedWidth(design->edgeThickness, depth), PS_SOLID);
    // Dashed and dotted pens carry width 0 but cover one pixel, so 1 is recorded for them.
    const int screenWidth = pen.style == PS_SOLID ? pen.width : 1;

    float end1[3], end2[3];
    std::copy_n(a1.viewPosition, 3, end1);
    std::copy_n(a2.viewPosition, 3, end2);
    if (bond.kind == BondKindOrdinary) {
        const float length = Distance(a1.viewPosition, a2.viewPosition);
        // Guards the division by length below.
        if (length < ZeroLength)
            return 0;
        float u[3];
        for (int i = 0; i < 3; ++i)
            u[i] = (a2.viewPosition[i] - a1.viewPosition[i]) / length;
        // The zero is the stick radius of a plain line; DrawStickBond passes its real radii here.
        float d1 = GetCutRadius(0, a1, u), d2 = GetCutRadius(0, a2, u);
        const CAtomDesign* design1 = AtomDesignOf(a1);
        const CAtomDesign* design2 = AtomDesignOf(a2);
        // With length 2.0, d1 0.5 and only the first atom visible, d2 becomes 0.7 * 1.5 = 1.05,
        // which leaves a stub of 0.45 at the visible atom. If both or neither are visible, the
        // bond is dropped once the two cuts use up the whole length.
        const bool visible1 = design1 && design1->style != 0, visible2 = design2 && design2->style != 0;
        // A bond to an invisible atom is a stub of 30 % of the free length.
        if (visible1 && !visible2)
            d2 = 0.7f * (length - d1);
        else if (!visible1 && visible2)
            d1 = 0.7f * (length - d2);
        else if (length <= d1 + d2)
            return 0;
        for (int i = 0; i < 3; ++i) {
            end1[i] += d1 * u[i];
            end2[i] -= d2 * u[i];
        }
        if (!ProjectPoint(end1, p1) || !ProjectPoint(end2, p2))
            return 0;
    }
    // Stored ahead of the painting test, so that a pass that only places objects leaves the screen
    // line behind too.
    bond.SetScreenLine(screenWidth, p1.x, p1.y, p2.x, p2.y);
    // Enhanced cell edges are drawn piece by piece among the other objects.
    if (!painting || (bond.kind == BondKindCellEdge && !cellEdges.empty()))
        return 1;
    const COLORREF colour = DepthCuedColor(depth, COLORREF(design->interiorColour));

    POINT arrow[4];
    if (bond.kind == BondKindAxis) {
        // A fifth of the scaled axis length. BuildArrowHead puts each barb a tenth of this off the
        // line: a scaled length of 500 gives a width of 100 and barbs 10 to either side.
        const float width = Distance(a1.viewPosition, a2.viewPosition) * display->enlargement * meanScale * 0.2f;
        BuildArrowHead(arrow, 0.05f, width, p1, p2);
        DrawAxisLetter(dc, p2, p1, char(96 + bond.atom2), structure->coordSystem.fontFace, int(scale[1] * 0.6f),
                       colour);
    }
    // The previous objects are kept because a GDI object must be deselected before its C++ owner
    // goes out of scope and deletes it.
    CPen* oldPen = dc->GetCurrentPen();
    CBrush* oldBrush = dc->GetCurrentBrush();
    if (halo) {
        // The halo is a wide unbroken line in the background colour, whatever the pen code or
        // fragmentation of the design, with the arrow head outlined but not filled.
        CPen haloPen(PS_SOLID, 2 * HaloWidth(), backgroundColour);
        dc->SelectObject(&haloPen);
        dc->SelectStockObject(NULL_BRUSH);
        Line(dc, p1, p2);
        if (bond.kind == BondKindAxis)
            dc->Polygon(arrow, 4);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        return 1;
    }
    // Leaves the gaps of dashed and dotted pens unpainted, so that what lies behind shows through.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen linePen(pen.style, pen.width, colour);
    dc->SelectObject(&linePen);
    // end1 and end2 hold the cut ends at this point, so the pieces divide the visible part of the
    // bond and not the distance between the centres.
    if (design->fragmentation > 0 && bond.kind == BondKindOrdinary)
        DrawLinePieces(end1, end2, design->fragmentation, p1, p2);
    else
        Line(dc, p1, p2);
    if (bond.kind == BondKindAxis) {
        CBrush fill(colour);
        dc->SelectObject(&fill);
        dc->Polygon(arrow, 4);
        dc->SelectObject(oldBrush);
    }
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
    return 1;
}

// The index comes from pointer arithmetic, so the argument must be an element of the structure's
// own bond array; a copy would give a meaningless number.
void CPicturePainter::DrawBondLabelOf(const CBond& bond)
{
    if (!hideBondLabels && bond.labelIndex >= 0)
        DrawBondLabel(int(&bond - structure->bonds.bonds.GetData()));
}

void CPicturePainter::DrawLinePieces(const float* from, const float* to, int fragmentation, const POINT& p1,
                                     const POINT& p2)
{
    // Drawn pieces and gaps are equally long and alternate, with a drawn piece at both ends.
    // Fragmentation 2 gives five parts, of which 0 to 1/5, 2/5 to 3/5 and 4/5 to 1 are drawn. The
    // division is made in view space and each point is then projected.
    const int pieces = 2 * fragmentation + 1;
    // The device points of the whole line serve as fallback for the first piece.
    POINT start = p1, end = p2;
    for (int k = 0; k <= fragmentation; ++k) {
        float a[3], b[3];
        for (int i = 0; i < 3; ++i) {
            a[i] = from[i] + (to[i] - from[i]) * float(2 * k) / float(pieces);
            b[i] = from[i] + (to[i] - from[i]) * float(2 * k + 1) / float(pieces);
        }
        // A point too near the eye keeps the previous device point.
        ProjectPoint(a, start);
        ProjectPoint(b, end);
        Line(dc, start, end);
    }
}

// Draws the stick as flat eight-cornered polygons, one for each fragment, whose ends are half
// ellipses reduced to four corners. It expects DrawBond to have checked the design and the
// visibility.
int CPicturePainter::DrawStickBond(CBond& bond, int halo)
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const CBondDesign& design = *BondDesignOf(*structure, bond);
    // P0 is the back end; at equal depth the second atom.
    const bool firstIsBack = atoms[bond.atom1].viewPosition[2] < atoms[bond.atom2].viewPosition[2];
    const CAtom& back = atoms[firstIsBack ? bond.atom1 : bond.atom2];
    const CAtom& front = atoms[firstIsBack ? bond.atom2 : bond.atom1];
    const float* P0 = back.viewPosition;
    const float* P1 = front.viewPosition;
    const float length = Distance(P0, P1);
    if (length < ZeroLength)
        return 0;
    float u[3];
    for (int i = 0; i < 3; ++i)
        u[i] = (P1[i] - P0[i]) / length;

    float r0 = design.radius, r1 = design.radius;
    // The taper grows with the slope of the bond toward the viewing axis. With bondTapering 0.2
    // and radius 0.1, a bond along that axis gets 0.08 at P0 and 0.12 at P1, while one in the
    // picture plane keeps 0.1 at both. The lower limit stops strong tapering from giving a
    // negative radius.
    if (display->bondTapering != 0) {
        const float h = std::fabs(P1[2] - P0[2]) / length * display->bondTapering;
        r0 = std::max(0.0f, (1 - h) * design.radius);
        r1 = std::max(0.0f, (1 + h) * design.radius);
    }
    float d0 = GetCutRadius(r0, back, u), d1 = GetCutRadius(r1, front, u);
    const CAtomDesign* backDesign = AtomDesignOf(back);
    const CAtomDesign* frontDesign = AtomDesignOf(front);
    // Same 30 % stub as for line bonds, measured from the cut at the visible atom.
    const bool backVisible = backDesign && backDesign->style != 0,
               frontVisible = frontDesign && frontDesign->style != 0;
    if (backVisible && !frontVisible)
        d1 = 0.7f * (length - d0);
    else if (!backVisible && frontVisible)
        d0 = 0.7f * (length - d1);
    float C0[3], C1[3];
    for (int i = 0; i < 3; ++i) {
        C0[i] = P0[i] + d0 * u[i];
        C1[i] = P1[i] - d1 * u[i];
    }
    // Never thicker than the atom at that end.
    r0 = std::min(r0, ModelRadius(back));
    r1 = std::min(r1, ModelRadius(front));
    const float depth = (C0[2] + C1[2]) / 2;
    const int v = EmphasisedWidth(design.edgeThickness, depth);
    POINT c0, c1;
    if (!ProjectPoint(C0, c0) || !ProjectPoint(C1, c1))
        return 0;
    // The recorded width uses the design radius, not the tapered or limited ones. A scaled radius
    // of 4.6 with v = 1 gives 2 * (5 + 1) = 12.
    bond.SetScreenLine(2 * (int(std::floor(pointScale * design.radius * meanScale + 0.5f)) + v), c0.x, c0.y, c1.x,
                       c1.y);
    if (!painting)
        return 1;

    const float zAxis[3] = {0, 0, 1}, xAxis[3] = {1, 0, 0};
    // u never points toward smaller z, so its angle to the axis is at most 90 degrees. The factor
    // 0.9 caps theta at 81, where the cosine is about 0.16: even a stick lying in the picture
    // plane keeps slightly rounded ends, about 3 pixels deep for a half-width of 20.
    const float theta = 0.9f * float(VecAngle(u, zAxis)) * DegreesToRadians;
    const float flat[3] = {u[0], u[1], 0};
    // The angle between two vectors has no sign, so the sign of u[1] supplies the direction of
    // rotation.
    float phi = float(VecAngle(flat, xAxis)) * DegreesToRadians;
    if (u[1] < 0)
        phi = -phi;
    const float cosPhi = std::cos(phi), sinPhi = std::sin(phi), cosTheta = std::cos(theta);
    const COLORREF fill = DepthCuedColor(depth, COLORREF(design.interiorColour));
    const COLORREF line = DepthCuedColor(depth, COLORREF(design.edgeColour));

    CPen* oldPen = dc->GetCurrentPen();
    CBrush* oldBrush = dc->GetCurrentBrush();
    const COLORREF oldBackground = dc->SetBkColor(backgroundColour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Declared outside the branches because the selected objects must live until the old ones are
    // restored after the loop.
    CPen pen;
    CBrush brush;
    if (halo) {
        pen.CreatePen(PS_SOLID, 2 * HaloWidth(), backgroundColour);
        dc->SelectObject(&pen);
        dc->SelectStockObject(NULL_BRUSH);
    } else {
        if (design.pen == 0)
            pen.CreatePen(PS_NULL, 0, 0);
        else if (design.pen == 1)
            pen.CreatePen(PS_SOLID, v, line);
        else if (design.pen == 3)
            pen.CreatePen(PS_DASH, 0, line);
        // Pen codes other than 0, 1 and 3 create nothing and leave the current pen of the device
        // context in use.
        if (pen.GetSafeHandle())
            dc->SelectObject(&pen);
        // Solid fills take the interior colour, hatching the edge colour. Codes 3 to 8 map to the
        // GDI hatch styles 0 to 5, and codes without a brush leave the stick unfilled.
        if (design.brush == 1)
            brush.CreateSolidBrush(fill);
        else if (design.brush == 2)
            brush.CreateSolidBrush(backgroundColour);
        else if (design.brush >= 3 && design.brush <= 8)
            brush.CreateHatchBrush(design.brush - 3, line);
        if (brush.GetSafeHandle())
            dc->SelectObject(&brush);
        else
            dc->SelectStockObject(NULL_BRUSH);
    }

    const int fragmentation = design.fragmentation;
    const float span = Distance(C0, C1);
    // With fragmentation 1 and span 3 the step is 1, and the pieces run from 0 to 1 and from 2 to
    // 3. Fragmentation 0 gives one piece over the whole span.
    const float step = span / float(2 * fragmentation + 1);
    // The first four corners bulge away from the stick at its start, the last four at its end.
    // Taken in this order they run once round the outline; reordering them would make the sides
    // cross.
    static constexpr float startAngles[4] = {90, 150, 210, 270};
    static constexpr float endAngles[4] = {270, 330, 30, 90};
    for (int k = 0; k <= fragmentation; ++k) {
        const float along[2] = {2 * k * step, (2 * k + 1) * step};
        POINT ends[2];
        float rho[2], foreshortened[2];
        bool projected = true;
        for (int j = 0; j < 2; ++j) {
            const float p[3] = {C0[0] + along[j] * u[0], C0[1] + along[j] * u[1], C0[2] + along[j] * u[2]};
            projected = projected && ProjectPoint(p, ends[j]);
            // The radius runs linearly from r0 to r1. The test avoids dividing by zero when the
            // two cut ends coincide.
            const float r = span > 0 ? r0 + (r1 - r0) * along[j] / span : r0;
            rho[j] = pointScale * r * meanScale;
            foreshortened[j] = cosTheta * rho[j];
        }
        // A fragment with an end that cannot be projected is left out, and the remaining ones are
        // still drawn.
        if (!projected)
            continue;
        POINT points[8];
        for (int i = 0; i < 8; ++i) {
            const int j = i < 4 ? 0 : 1;
            const float t = (j == 0 ? startAngles[i] : endAngles[i - 4]) * std::numbers::pi_v<float> / 180;
            const float x = std::cos(t) * foreshortened[j], y = std::sin(t) * rho[j];
            // The corner is turned by phi and rounded to the nearest pixel. The vertical part is
            // subtracted because device y grows downward.
            points[i] = {LONG(ends[j].x + std::floor(x * cosPhi - y * sinPhi + 0.5f)),
                         LONG(ends[j].y - std::floor(x * sinPhi + y * cosPhi + 0.5f))};
        }
        dc->Polygon(points, 8);
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBackground);
    return 1;
}

// Builds the head along the x axis with start at the origin, then turns it onto the line. With
// length 200, fraction 0.05 and width 40 the tip is at 200, the barbs are at 190 and 4 to either
// side, and the notch between them is at 195.
void BuildArrowHead(POINT* points, float fraction, float width, POINT start, POINT end)
{
    const float dx = float(end.x - start.x), dy = float(end.y - start.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    const float local[4][2] = {{length, 0},
                               {(1 - fraction) * length, 0.1f * width},
                               {(1 - fraction / 2) * length, 0},
                               {(1 - fraction) * length, -0.1f * width}};
    const float angle = length > 0 ? std::atan2(dy, dx) : 0.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        const float x = local[i][0] * c - local[i][1] * s, y = local[i][0] * s + local[i][1] * c;
        points[i] = {LONG(std::lround(start.x + x)), LONG(std::lround(start.y + y))};
    }
}

// The tip comes before the start here, the reverse of BuildArrowHead. The letter lies beyond the
// tip vertically and on the start's side horizontally: for a tip at (100, 20) and a start at (40,
// 80) its lower right corner is at the tip.
void DrawAxisLetter(CDC* dc, POINT tip, POINT start, char letter, const char* face, int height, COLORREF colour)
{
    LOGFONTA lf;
    SetupLogFont(lf, face, height, 0);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc->SelectObject(&font);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const UINT oldAlign =
        dc->SetTextAlign((tip.y < start.y ? TA_BOTTOM : TA_TOP) | (tip.x >= start.x ? TA_RIGHT : TA_LEFT));
    dc->TextOut(tip.x, tip.y, &letter, 1);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// Places the atom and its label, then draws those bonds that start at it by the rule of DrawnFrom,
// both halves at once. Without painting, only the screen data and labels are handled.
void CPicturePainter::DrawWireAtom(int index)
{
    CArray<CAtom>& atoms = structure->atoms.atoms;
    CAtom& atom = atoms[index];
    POINT p;
    if (!ProjectPoint(atom.viewPosition, p))
        return;
    atom.screenCentre[0] = p.x, atom.screenCentre[1] = p.y;
    atom.screenHalfSize[0] = atom.screenHalfSize[1] = 4;
    DrawAtomLabelOf(index);
    const auto fillOf = [this](const CAtom& a) {
        if (!AtomDesignOf(a))
            return COLORREF(0xFFFFFFFF);
        LONG colours[3];
        structure->GetAtomDesign(a, colours);
        return COLORREF(colours[0]);
    };
    const auto visible = [this](const CAtom& a) {
        const CAtomDesign* design = AtomDesignOf(a);
        return design && design->style != 0;
    };

    structure->bonds.GetAtomBonds(index, atom, m_atomBonds);
    bool bonded = false;
    for (CBond* bond : m_atomBonds) {
        if (bond->IsHidden())
            continue;
        // Set before the remaining tests, so a bond that is drawn from its other end still counts.
        // Hidden bonds do not.
        bonded = true;
        const int b = bond->atom1 == index ? bond->atom2 : bond->atom1;
        const CAtom& other = atoms[b];
        const CBondDesign* design = BondDesignOf(*structure, *bond);
        if ((bond->kind == BondKindAxis && !display->axesShown) || (bond->kind == BondKindCellEdge && hideCellEdges) ||
            other.IsHidden() || !DrawnFrom(atom, index, other, b) || !design)
            continue;
        POINT q;
        if (!ProjectPoint(other.viewPosition, q))
            continue;
        const float depth = (atom.viewPosition[2] + other.viewPosition[2]) / 2;
        const int width = EmphasisedWidth(design->edgeThickness, depth);
        bond->SetScreenLine(width, p.x, p.y, q.x, q.y);
        if (!painting) {
            DrawBondLabelOf(*bond);
            continue;
        }
        CPen* oldPen = dc->GetCurrentPen();
        // Unlike DrawBond, pen codes other than 1, 3 and 4 give a dotted line here.
        if (bond->kind != BondKindOrdinary) {
            const COLORREF colour = DepthCuedColor(depth, COLORREF(design->interiorColour));
            const LinePen style = PenOfCode(design->pen, width, PS_DOT);
            CPen pen(style.style, style.width, colour);
            dc->SelectObject(&pen);
            // Axes run from their lower-numbered atom to the higher one.
            const bool forward = index < b;
            const POINT from = forward ? p : q, to = forward ? q : p;
            Line(dc, from, to);
            if (bond->kind == BondKindAxis) {
                POINT arrow[4];
                const float length = Distance(atom.viewPosition, other.viewPosition);
                BuildArrowHead(arrow, 0.05f, length * display->enlargement * meanScale * 0.2f, from, to);
                CBrush fill(colour);
                CBrush* oldBrush = dc->SelectObject(&fill);
                dc->Polygon(arrow, 4);
                dc->SelectObject(oldBrush);
                DrawAxisLetter(dc, to, from, char(96 + std::max(index, b)), structure->coordSystem.fontFace,
                               int(scale[1] * 0.6f), colour);
            }
        } else {
            // Halved in device coordinates with integer division, so (10, 10) and (15, 20) meet at
            // (12, 15). Both halves use this same point and leave no gap.
            const POINT middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
            const CAtom* ends[2] = {&atom, &other};
            const POINT points[2] = {p, q};
            for (int half = 0; half < 2; ++half) {
                if (!visible(*ends[half]))
                    continue;
                // Each visible end colours its own half. If the opposite atom is invisible, that
                // half alone is drawn, thin and dotted whatever the pen code.
                const LinePen style =
                    visible(*ends[1 - half]) ? PenOfCode(design->pen, width, PS_DOT) : LinePen{PS_DOT, 0};
                CPen pen(style.style, style.width, DepthCuedColor(depth, fillOf(*ends[half])));
                dc->SelectObject(&pen);
                Line(dc, points[half], middle);
                // The half's pen is destroyed at the end of this iteration and must be deselected
                // before that.
                dc->SelectObject(oldPen);
            }
        }
        dc->SelectObject(oldPen);
        DrawBondLabelOf(*bond);
    }
    // An atom without any bond that is not hidden would leave no trace in the wire model, so it
    // gets a single pixel.
    if (painting && !bonded)
        dc->SetPixel(p.x, p.y, DepthCuedColor(atom.viewPosition[2], fillOf(atom)));
}

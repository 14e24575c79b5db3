// What joins two atoms in the rendered picture: ball-and-stick bonds (thin, thick, tapered,
// dashed, stubs towards invisible atoms), the two wire models, the cell edges and the axes.
#include "picturerenderer.h"
#include "picturegeometry.h"

#include "meshbatch.h"

#include "model/base/matrix.h"
#include "model/structure.h"

#include "platform/gl/wgl.h"

#include <algorithm>
#include <cmath>

namespace {

// Closer ends give a bond no direction.
constexpr float CoincidentEnds = 0.0001f;

// Null for a bond without a design, which is not drawn.
const CBondDesign* BondDesignOf(const CStructure& s, const CBond& bond)
{
    const CArray<CBondDesign>& designs = s.bondDesigns.bondDesigns;
    return bond.designIndex >= 0 && bond.designIndex < designs.GetSize() ? &designs[bond.designIndex] : nullptr;
}

// Accepts null, so the result of BondDesignOf can be passed straight in.
bool IsDrawnStyle(const CBondDesign* design)
{
    return design && design->style != 0;
}

float Distance(const float* a, const float* b)
{
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    return float(VecLength(d));
}

void Vertex(const float* p)
{
    glVertex3f(p[0], p[1], p[2]);
}

// The three-component call also sets alpha to 1, so a translucent colour set before does not
// linger.
void Colour(COLORREF colour)
{
    glColor3ub(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// An atom can be unhidden and yet have style 0 or no design. Its bonds may still be drawn, in
// DrawBond as stubs when the other atom is visible.
bool IsVisibleStyle(const CAtomDesign* design)
{
    return design && design->style != 0;
}

}  // namespace

// The caller saves the matrix with glPushMatrix beforehand, because the frame stays multiplied on
// after a true return.
bool CPictureRenderer::MultiplyLineFrame(const float* p1, const float* p2)
{
    float matrix[16];
    if (!LineFrame(p1, p2, matrix))
        return false;
    glMultMatrixf(matrix);
    return true;
}

// Builds the opposite transformation first, moving p1 to the origin and turning the line onto z,
// then inverts it. The result takes (0, 0, 0) to p1 and (0, 0, length) to p2, so a tube modelled
// along z lands on the line.
bool CPictureRenderer::LineFrame(const float* p1, const float* p2, float* matrix)
{
    float toOrigin[16], align[16], frame[16];
    MatSetIdentity(toOrigin);
    toOrigin[12] = -p1[0];
    toOrigin[13] = -p1[1];
    toOrigin[14] = -p1[2];
    const float direction[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    if (!MatAlignToAxis(direction, align))
        return false;
    MatMultiply(toOrigin, align, frame);
    // The frame is rigid: its inverse turns back by the transposed rotation.
    for (int r = 0; r < 3; ++r) {
        // Swapping row and column transposes the rotation, which for a rigid frame is its inverse.
        for (int c = 0; c < 3; ++c)
            matrix[4 * c + r] = frame[4 * r + c];
        matrix[4 * r + 3] = 0;
        // The inverse's translation is the old one turned back and negated. With an unturned frame
        // and p1 at (1, 2, 3), frame holds (-1, -2, -3) and the result is (1, 2, 3) again.
        matrix[12 + r] = -(frame[4 * r] * frame[12] + frame[4 * r + 1] * frame[13] + frame[4 * r + 2] * frame[14]);
    }
    matrix[15] = 1;
    return true;
}

void CPictureRenderer::DrawCylinder(const float* p1, const float* p2, float radius, int slices)
{
    // A cylinder without thickness becomes a line, which keeps its width in pixels however large
    // the scene is drawn.
    if (radius <= 0) {
        glBegin(GL_LINES);
        Vertex(p1);
        Vertex(p2);
        glEnd();
        return;
    }
    const float middle[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
    // The size at the middle stands for the whole cylinder; slices is only the upper limit.
    const int detail = SlicesAt(middle, radius, slices);
    glPushMatrix();
    // With coincident ends there is no direction and nothing is drawn, but the matrix is popped
    // all the same.
    if (MultiplyLineFrame(p1, p2))
        DrawTube(radius, radius, Distance(p1, p2), detail);
    glPopMatrix();
}

// Bonds become lines and atoms without bonds become points; an atom with bonds gets no mark of its
// own. A superimposed space-filling model follows last, over the finished wires.
int CPictureRenderer::DrawWires()
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const CArray<CBond>& bonds = structure->bonds.bonds;
    int total = int(bonds.GetSize() + atoms.GetSize());
    if (!options.hideAtomLabels)
        total += int(structure->atomLabels.labels.GetSize());
    if (!options.hideBondLabels)
        total += int(structure->bondLabels.labels.GetSize());
    int done = 0;
    // One glBegin serves all the bonds, so until glEnd the loop may issue only vertices and
    // attributes such as colours. Matrix changes, state switches or texts in between would be
    // OpenGL errors.
    glBegin(GL_LINES);
    for (INT_PTR b = 0; b < bonds.GetSize() && !aborted; ++b) {
        const CBond& bond = bonds[b];
        if (bond.IsHidden() || bond.kind == BondKindAxis || (bond.kind == BondKindCellEdge && options.hideCellEdges))
            continue;
        const CAtom& a1 = atoms[bond.atom1];
        const CAtom& a2 = atoms[bond.atom2];
        float p1[3], p2[3];
        BondEnds(bond, p1, p2);
        if (bond.kind == BondKindOrdinary) {
            // An ordinary bond is split at its middle, and each half takes its own atom's colour.
            // The half of an atom with an invisible style is left out, so the bond ends in
            // mid-air.
            const float middle[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
            for (const auto& [atom, p] : {std::pair{&a1, p1}, {&a2, p2}}) {
                if (!IsVisibleStyle(AtomDesignOf(*structure, *atom)))
                    continue;
                Colour(AtomColour(*atom));
                Vertex(p);
                Vertex(middle);
            }
        } else if (const CBondDesign* design = BondDesignOf(*structure, bond)) {
            Colour(ResolveColor(COLORREF(design->interiorColour)));
            Vertex(p1);
            Vertex(p2);
        }
        StepProgress(++done, total);
    }
    glEnd();
    glBegin(GL_POINTS);
    for (INT_PTR a = 0; a < atoms.GetSize(); ++a) {
        const CAtom& atom = atoms[a];
        // Atoms with bonds already show as the ends of their lines; a lone atom would otherwise
        // leave no trace.
        if (atom.IsHidden() || atom.bondCount > 0)
            continue;
        float p[3];
        ScenePosition(atom.viewPosition, p);
        Colour(AtomColour(atom));
        Vertex(p);
        StepProgress(++done, total);
    }
    glEnd();
    // A break inside the superimposed pass counts as a break of the whole drawing. If the bonds
    // were already broken off, that pass ends before its first atom.
    if (display->superimposeMode != 0 && !DrawSpaceFilling(display->superimposeMode))
        aborted = 1;
    return aborted ? 0 : 1;
}

// Each bond is two open half-tubes meeting at the middle, and a sphere of the same radius at each
// atom closes the ends and rounds the joints. If the two radii differed, steps or gaps would show
// at the atoms.
int CPictureRenderer::DrawSticks()
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const CArray<CBond>& bonds = structure->bonds.bonds;
    const int total = int(bonds.GetSize() + atoms.GetSize());
    const float r = display->stickRadius;
    int done = 0;
    // Bonds before FirstRealBond are the ones DrawAxes draws.
    for (INT_PTR b = FirstRealBond; b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        if (bond.IsHidden() || bond.kind != BondKindOrdinary)
            continue;
        float p1[3], p2[3];
        BondEnds(bond, p1, p2);
        const float middle[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
        Colour(AtomColour(atoms[bond.atom1]));
        DrawCylinder(p1, middle, r, display->resolutions[3]);
        Colour(AtomColour(atoms[bond.atom2]));
        // Starts at the second atom and runs back to the middle, so both halves have the same
        // length and radius.
        DrawCylinder(p2, middle, r, display->resolutions[3]);
        StepProgress(++done, total);
    }
    const int resolution = display->resolutions[1];
    for (INT_PTR a = FirstRealAtom; a < atoms.GetSize(); ++a) {
        const CAtom& atom = atoms[a];
        if (atom.IsHidden() || atom.code.parmIndex == -1)
            continue;
        float p[3];
        ScenePosition(atom.viewPosition, p);
        Colour(AtomColour(atom));
        DrawSphere(p, r, resolution);
        StepProgress(++done, total);
    }
    if (display->superimposeMode != 0 && !DrawSpaceFilling(display->superimposeMode))
        aborted = 1;
    return aborted ? 0 : 1;
}

// Called for one atom at a time. A bond to a hidden atom is passed over entirely, its label
// included.
int CPictureRenderer::DrawAtomBonds(int index)
{
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const CAtom& atom = atoms[index];
    // Refills the member list, so this loop must not lead to another call of DrawAtomBonds.
    structure->bonds.GetAtomBondIndices(index, atom, m_atomBonds);
    int handled = 0;
    for (const int b : m_atomBonds) {
        const CBond& bond = structure->bonds.bonds[b];
        const CAtom& other = atoms[bond.atom1 == index ? bond.atom2 : bond.atom1];
        if (other.IsHidden())
            continue;
        // True when one end is the centre of a polyhedron and the other a vertex of a face,
        // whichever way round the bond is stored. Such bonds are left out while polyhedra are
        // shown, unless the display asks for them.
        const bool centreToLigand = ((atom.flags & AtomPolyhedronCentre) && (other.flags & AtomFaceVertex)) ||
                                    ((other.flags & AtomPolyhedronCentre) && (atom.flags & AtomFaceVertex));
        if (!options.hidePolyhedra && !display->polyhedronBondsShown && centreToLigand)
            continue;
        // Each bond is drawn from its farther atom.
        if (other.viewPosition[2] < atom.viewPosition[2] || bond.IsHidden() ||
            !IsDrawnStyle(BondDesignOf(*structure, bond)))
            continue;
        // The switches for cell edges and ordinary bonds act separately, and a bond of another
        // kind is not drawn here.
        if ((bond.kind == BondKindCellEdge && !options.hideCellEdges) ||
            (bond.kind == BondKindOrdinary && !options.hideBonds))
            DrawBond(bond);
        // The label follows its bond at once to keep its place in the depth order, and it appears
        // even when hideBonds suppresses the bond itself.
        if (!options.hideBondLabels && bond.labelIndex >= 0)
            DrawBondLabel(b);
        // Bonds whose drawing a hide switch suppressed are counted too.
        ++handled;
    }
    return handled;
}

// Returns 0 when there is nothing to draw, else 1, also for a bond that is only gathered. The ends
// are ordered far to near, then shortened for a stub, then given their radii; the later steps rely
// on that order.
int CPictureRenderer::DrawBond(const CBond& bond)
{
    const CBondDesign* drawn = BondDesignOf(*structure, bond);
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    if (!IsDrawnStyle(drawn) || atoms[bond.atom1].IsHidden() || atoms[bond.atom2].IsHidden())
        return 0;
    const CBondDesign& design = *drawn;
    // End 1 is the farther one.
    const bool swap = atoms[bond.atom2].viewPosition[2] < atoms[bond.atom1].viewPosition[2];
    const CAtom& a1 = atoms[swap ? bond.atom2 : bond.atom1];
    const CAtom& a2 = atoms[swap ? bond.atom1 : bond.atom2];
    float p1[3], p2[3];
    ScenePosition(a1.viewPosition, p1);
    ScenePosition(a2.viewPosition, p2);
    // Also protects the division by length in the tapering below.
    if (Distance(p1, p2) < CoincidentEnds)
        return 0;

    const bool visible1 = IsVisibleStyle(AtomDesignOf(*structure, a1));
    const bool visible2 = IsVisibleStyle(AtomDesignOf(*structure, a2));
    // Exactly one end has a visible atom. With both or neither visible, the bond keeps its full
    // length.
    const bool stub = visible1 != visible2;
    const float r1 = GetDrawRadius(a1), r2 = GetDrawRadius(a2);
    if (stub) {
        const float length = Distance(p1, p2);
        const float gap = length - r1 - r2;
        // The stub reaches from the visible atom's surface over 30 % of the free gap. With length
        // 2, visible radius 0.4 and the other 0.2, the gap is 1.4 and f = (0.4 + 0.42) / 2 = 0.41,
        // so the moved end lies 0.82 from the visible atom. A gap of 0.1 or less leaves the ends
        // where they are.
        if (gap > 0.1f && length >= 0.000001f) {
            float* moved = visible1 ? p2 : p1;
            const float* fixed = visible1 ? p1 : p2;
            const float f = ((visible1 ? r1 : r2) + 0.3f * gap) / length;
            for (int i = 0; i < 3; ++i)
                moved[i] = fixed[i] + (moved[i] - fixed[i]) * f;
        }
    }

    const COLORREF colour = ResolveColor(COLORREF(design.interiorColour));
    // Measured again, because a stub has moved one end.
    const float length = Distance(p1, p2);
    float far = design.radius, near = design.radius;
    if (display->bondTapering != 0) {
        // The share of the bond that runs in depth scales the taper; a bond in the picture plane
        // has c = 0 and stays even. With radius 0.1, tapering 0.2 and a depth difference of half
        // the length, c is 0.1 and the radii are 0.09 far and 0.11 near.
        const float c = std::fabs(p2[2] - p1[2]) / length * display->bondTapering;
        far = design.radius * (1 - c);
        near = design.radius * (1 + c);
    }
    // A bond never gets thicker than the atom it ends in, or it would stand out around a small
    // sphere.
    const float rFar = std::min(r1, far), rNear = std::min(r2, near);
    const float middle[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
    bool faceted;
    // The wider end decides the detail for the whole tube.
    const int slices = SlicesAt(middle, std::max(rFar, rNear), 2, faceted);
    const int n = design.fragmentation;
    float frame[16];
    // A gathered tube takes its colour and material to the batch, which draws it.
    if (design.style != 1 && m_batch && n == 0 && !stub && LineFrame(p1, p2, frame)) {
        m_batch->AddTube(frame, rFar, rNear, length, slices, faceted, colour, CMeshBatch::MaterialOf(design));
        return 1;
    }

    // Taken before the opacity test may switch blending on, and put back at the end.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (design.opacity < 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(GetRValue(colour), GetGValue(colour), GetBValue(colour), GLubyte(int(design.opacity * 255) & 0xFF));
    } else {
        Colour(colour);
    }
    const GLfloat emission[4] = {design.emissive[0], design.emissive[1], design.emissive[2], 1};
    const GLfloat specular[4] = {design.specular[0], design.specular[1], design.specular[2], 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, design.shininess);

    // The fragmentation n is the number of gaps: n = 2 gives 5 equal pieces, of which 0, 2 and 4
    // are drawn, so a bond begins and ends with a dash. For n = 0 the single piece is the whole
    // bond.
    const int pieces = 2 * n + 1;
    if (design.style == 1) {
        glBegin(GL_LINES);
        for (int i = 0; i < pieces; i += 2)
            for (const int k : {i, i + 1}) {
                // With n = 1 the dashes run from t = 0 to 1/3 and from 2/3 to 1.
                const float t = float(k) / float(pieces);
                glVertex3f(p1[0] + (p2[0] - p1[0]) * t, p1[1] + (p2[1] - p1[1]) * t, p1[2] + (p2[2] - p1[2]) * t);
            }
        glEnd();
    } else {
        glPushMatrix();
        // From here z runs from the far end at 0 to the near end at length, which is why the tubes
        // take the far radius first.
        MultiplyLineFrame(p1, p2);
        // Caps close stubs and the pieces of dashed bonds.
        GLUquadric* quadric = stub || n != 0 ? gluNewQuadric() : nullptr;
        if (quadric)
            gluQuadricDrawStyle(quadric, GLU_FILL);
        if (n == 0) {
            DrawTube(rFar, rNear, length, slices);
            if (stub) {
                glTranslatef(0, 0, length);
                gluDisk(quadric, 0, rNear, 20, 1);
            }
        } else {
            // The radius changes evenly over gaps and dashes alike. Length 1.5, n = 1 and radii
            // 0.09 to 0.12 give pieces of 0.5 and a step of 0.01, so the dashes go from 0.09 to
            // 0.10 and from 0.11 to 0.12.
            const float piece = length / float(pieces), step = (rNear - rFar) / float(pieces);
            for (int i = 0; i < pieces; i += 2) {
                // Each dash starts again from the bond's frame; without the push and pop the
                // translations would add up.
                glPushMatrix();
                glTranslatef(0, 0, float(i) * piece);
                DrawTube(rFar + float(i) * step, rFar + float(i + 1) * step, piece, slices);
                glTranslatef(0, 0, piece);
                // Closes the dash at its nearer end, with the radius the tube has there.
                gluDisk(quadric, 0, rFar + float(i + 1) * step, 20, 1);
                glPopMatrix();
            }
        }
        if (quadric)
            gluDeleteQuadric(quadric);
        glPopMatrix();
    }
    if (blending)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    return 1;
}

int CPictureRenderer::DrawAxes()
{
    const CArray<CBond>& bonds = structure->bonds.bonds;
    GLUquadric* quadric = gluNewQuadric();
    gluQuadricDrawStyle(quadric, GLU_FILL);
    // The second bound covers a structure with fewer bonds than that.
    for (int b = 0; b < FirstRealBond && b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        const CBondDesign* design = BondDesignOf(*structure, bond);
        if (bond.IsHidden() || !IsDrawnStyle(design))
            continue;
        const COLORREF colour = ResolveColor(COLORREF(design->interiorColour));
        float origin[3], end[3];
        BondEnds(bond, origin, end);
        Colour(colour);
        glBegin(GL_LINES);
        Vertex(origin);
        Vertex(end);
        glEnd();
        glPushMatrix();
        // The frame starts at the axis end and points back to the origin, so the cone has radius 0
        // at the end and 0.3 at 1.2 behind it: an arrowhead with its tip on the axis end.
        if (MultiplyLineFrame(end, origin))
            gluCylinder(quadric, 0, 0.3, 1.2, 20, 2);
        glPopMatrix();
        // The bond's index names the axis: 0 gives a, 1 gives b. The text comes after glPopMatrix
        // because its position is in scene coordinates.
        const char letter[2] = {char('a' + b), 0};
        DrawTextBitmap(letter, colour, int(0.6f * pixelsPerCm), "Arial", 0, end);
    }
    gluDeleteQuadric(quadric);
    return 1;
}

int CPictureRenderer::DrawCellEdges()
{
    // The edges come before everything else, so they may be gathered and drawn together, in
    // the material that is current, as one by one.
    CMeshBatch& batch = CMeshBatch::Empty();
    // Reads the current material back for the batch, so gathered edges look like those drawn
    // directly with DrawCylinder.
    GLfloat emission[4], specular[4], shininess;
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    const CMeshBatch::Material material = {emission[0], emission[1], emission[2], specular[0],
                                           specular[1], specular[2], shininess};
    const CArray<CBond>& bonds = structure->bonds.bonds;
    for (INT_PTR b = 0; b < bonds.GetSize(); ++b) {
        const CBond& bond = bonds[b];
        if (bond.IsHidden() || bond.kind != BondKindCellEdge)
            continue;
        const CBondDesign* design = BondDesignOf(*structure, bond);
        if (!IsDrawnStyle(design))
            continue;
        float p1[3], p2[3];
        BondEnds(bond, p1, p2);
        const COLORREF colour = ResolveColor(COLORREF(design->interiorColour));
        // Thickness 0.2 at enlargement 0.5 gives 0.2 / 0.5 * 0.1 * 0.5 = 0.02; the last factor
        // halves a diameter. The division keeps the edge's thickness on the target independent of
        // the enlargement. Up to 0.001 the radius is 0 and the edge becomes a line.
        const float radius =
            design->edgeThickness > 0.001f ? design->edgeThickness / display->enlargement * 0.1f * 0.5f : 0.0f;
        const float middle[3] = {(p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, (p1[2] + p2[2]) / 2};
        float frame[16];
        const int resolution = display->resolutions[3];
        // Lines cannot be gathered and are drawn at once. An edge with coincident ends also goes
        // to DrawCylinder, which then draws nothing.
        if (radius > 0 && LineFrame(p1, p2, frame)) {
            bool faceted;
            const int slices = SlicesAt(middle, radius, 2, faceted);
            batch.AddTube(frame, radius, radius, Distance(p1, p2), slices, faceted, colour, material);
        } else {
            Colour(colour);
            DrawCylinder(p1, p2, radius, resolution);
        }
    }
    // Drawn before returning, so the edges are in the buffer before whatever the caller draws
    // next.
    batch.Draw(meshesOnly != 0);
    return 1;
}

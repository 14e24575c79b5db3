/*
 * Renders the structure through OpenGL, with the context already current when Draw is called. Draw
 * sorts the atoms by depth, sets lights and material, and runs DrawScene once, or twice for a
 * stereo pair; texts, legend and coordinate system follow on top. DrawScene sets up projection,
 * fog and camera before it hands over to the drawing of the chosen model. Geometry is placed
 * relative to the rotation centre, and the number of slices of round bodies follows from their
 * size in pixels. The passes share the aborted flag, which StepProgress sets and which turns the
 * result into 0.
 */
#include "picturerenderer.h"
#include "meshbatch.h"
#include "picturegeometry.h"
#include "unitmeshes.h"

#include "model/structure.h"

#include "platform/gl/wgl.h"
#include "platform/ui/progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Close to 180 / pi; gluPerspective expects its angle in degrees.
constexpr double DegreesPerRadian = 57.2957763671875;

}  // namespace

// Width and height are held at 1 or more because the projection divides by them. The display data
// is addressed inside the structure, which therefore has to outlive the renderer.
CPictureRenderer::CPictureRenderer(CStructure* structure_, CDC* targetDC_, int width_, int height_,
                                   const float* pixelsPerCm_, int blackOnWhite_, const PictureOptions* options_,
                                   int viewportOffset_)
    : structure(structure_), display(&structure_->displayData), width(std::max(width_, 1)),
      height(std::max(height_, 1)), viewportOffset(viewportOffset_), pixelsPerCmX(pixelsPerCm_[0]),
      pixelsPerCmY(pixelsPerCm_[1]), pixelsPerCm((pixelsPerCm_[0] + pixelsPerCm_[1]) / 2), targetDC(targetDC_),
      blackOnWhite(blackOnWhite_), options(*options_)
{
}

COLORREF CPictureRenderer::ResolveColor(COLORREF colour) const
{
    return ResolvePictureColour(colour, blackOnWhite);
}

bool CPictureRenderer::IsCentral() const
{
    // A camera at or behind the rotation centre has no perspective to give.
    return display->centralProjection && display->cameraDistance > 0;
}

float CPictureRenderer::EyeDistance() const
{
    // In parallel projection the distance has no effect on size. The value 500 places the scene
    // within glOrtho's range of -1000 to 1000, which leaves room for scene depths from -500 to
    // 1500.
    return IsCentral() ? display->cameraDistance / display->enlargement : 500.0f;
}

// Multiplies onto the current matrix, so the caller must have loaded the identity, and the shift
// if there is one, beforehand.
void CPictureRenderer::MultiplyProjection()
{
    // The height of the viewport in the structure's units: 800 pixels at enlargement 0.5 and 40
    // pixels per cm are 40 units. The field of view is chosen to span just that height at the
    // rotation centre, so both projections agree in size there.
    const double h = height / (double(display->enlargement) * pixelsPerCmY);
    if (IsCentral()) {
        const double fieldOfView = 2 * std::atan(h * 0.5 / EyeDistance()) * DegreesPerRadian;
        gluPerspective(fieldOfView, double(float(width) / float(height)), 1, 1000);
    } else {
        const double w = width / (double(display->enlargement) * pixelsPerCmX);
        glOrtho(-w / 2, w / 2, -h / 2, h / 2, -1000, 1000);
    }
}

// Sets the whole GL state that the scene relies on, draws the scene and then the flat parts above
// it. Returns 0 if a pass was aborted or the model is unknown.
int CPictureRenderer::Draw()
{
    float range[2] = {0, 0};
    structure->atoms.SortByDepth(range);
    minDepth = range[0];
    maxDepth = range[1];

    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    if (display->lighting) {
        glEnable(GL_LIGHTING);
        const GLfloat ambient[4] = {display->ambientLight[0], display->ambientLight[1], display->ambientLight[2], 1};
        const GLfloat diffuse[4] = {display->diffuseLight[0], display->diffuseLight[1], display->diffuseLight[2], 1};
        const GLfloat specular[4] = {display->specularLight[0], display->specularLight[1], display->specularLight[2],
                                     1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        glEnable(GL_LIGHT0);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
    }
    // Lets the current colour set the ambient and diffuse material, so bodies need no material
    // calls of their own.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat emission[4] = {0, 0, 0, 1};
    const GLfloat specular[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128);
    // Needed because DrawSphere scales its normals along with the sphere, and the normals of
    // DrawTube are longer than 1 when the tube tapers.
    glEnable(GL_NORMALIZE);
    glEnable(GL_AUTO_NORMAL);

    if (blackOnWhite) {
        glClearColor(1, 1, 1, 1);
    } else {
        const COLORREF b = display->backgroundColour;
        glClearColor(float(GetRValue(b) / 255.0), float(GetGValue(b) / 255.0), float(GetBValue(b) / 255.0), 1);
    }
    // Starts the viewport viewportOffset rows below the window's lower edge, so the window shows
    // the picture from that row upwards.
    glViewport(0, -viewportOffset, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int result;
    if (display->stereo) {
        result = DrawScene(1);
        // An abort in the first half makes the second one pointless.
        if (result)
            result = DrawScene(2);
    } else {
        result = DrawScene(0);
    }
    // The fog belongs to the scene and would otherwise tint the texts and legends drawn next.
    if (display->depthCueing)
        glDisable(GL_FOG);

    if (!options.hideUserTexts || display->legendShown) {
        // From here on drawing order alone decides what covers what, so texts and legends are not
        // hidden by nearer atoms.
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel for an even width and height, with the origin in the middle of the
        // viewport.
        glOrtho(-(width / 2), width / 2, -(height / 2), height / 2, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (!options.hideUserTexts)
            DrawUserTexts();
        if (display->legendShown) {
            if (display->colourCriterion != 0)
                DrawColorLegend();
            else
                DrawAtomTypeLegend();
        }
    }
    if (display->coordSystemShown)
        DrawCoordSystem();
    glFlush();
    return result;
}

// Draws one view: kind 0 is the single picture, 1 and 2 are the halves of a stereo pair. The
// halves are moved apart by half the stereo distance each and turned by half the stereo angle in
// opposite directions.
int CPictureRenderer::DrawScene(int kind)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float s = display->shift[0];
    if (kind == 1)
        s -= display->stereoDistance / 2;
    else if (kind == 2)
        s += display->stereoDistance / 2;
    // Applied before the projection, so it moves the finished image without changing its
    // perspective. The viewport is 2 units wide here: a shift of 2 at 40 pixels per cm and a width
    // of 800 gives 0.2, that is 80 pixels. A positive second component moves the picture down.
    glTranslatef(2 * pixelsPerCmX / float(width) * s, -2 * display->shift[1] * pixelsPerCmY / float(height), 0);
    MultiplyProjection();
    const float eye = EyeDistance();

    // An intensity of 0 would put the fog's end at infinity.
    if (display->depthCueing && display->depthCueingIntensity != 0) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, GL_LINEAR);
        // The fog begins at the depth of the rotation centre, so whatever lies nearer keeps its
        // full colour. An intensity of 5 is complete 51 units further back; a positive one fades
        // to black, a negative one to white.
        glFogf(GL_FOG_START, eye);
        glFogf(GL_FOG_END, eye + 255 / std::fabs(display->depthCueingIntensity));
        const GLfloat dark[4] = {0, 0, 0, 0}, light[4] = {1, 1, 1, 0};
        glFogfv(GL_FOG_COLOR, display->depthCueingIntensity > 0 ? dark : light);
    }

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -eye);
    const GLfloat light[4] = {display->lightVector[0], display->lightVector[1], display->lightVector[2], 0};
    // GL transforms the light by the matrix current at this call. Setting it before the stereo
    // turn lights both halves from the same side of the viewer; the fourth component of 0 makes it
    // a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    if (kind == 1 || kind == 2)
        glRotatef((kind == 1 ? -display->stereoAngle : display->stereoAngle) / 2, 0, 1, 0);

    if (display->axesShown)
        DrawAxes();
    if (!options.hideCellEdges)
        DrawCellEdges();
    // Model 2 draws its atom labels itself, in depth order along with the atoms.
    if (display->model != 2) {
        if (!options.hideAtomLabels)
            for (INT_PTR a = FirstRealAtom; a < structure->atoms.atoms.GetSize(); ++a)
                DrawAtomLabel(int(a));
        if (!options.hideBondLabels)
            for (INT_PTR b = FirstRealBond; b < structure->bonds.bonds.GetSize(); ++b)
                DrawBondLabel(int(b));
    }
    switch (display->model) {
    case 1:
        return display->sticks ? DrawSticks() : DrawWires();
    case 2:
        return DrawBallAndStick();
    case 3:
        return DrawSpaceFilling(0);
    default:
        return 0;
    }
}

float CPictureRenderer::PixelsPerAngstromAt(const float* scene) const
{
    const float parallel = display->enlargement * std::max(pixelsPerCmX, pixelsPerCmY);
    if (!IsCentral())
        return parallel;
    // Nearer the eye, larger; at or behind it, the finest detail.
    const float eye = EyeDistance(), distance = eye - scene[2];
    // With the eye at 20, a point at depth 10 is half as far away as the rotation centre and
    // appears twice as large. Below a hundredth of the eye's distance the factor stops at 100,
    // which also avoids dividing by 0 or a negative distance.
    return distance > 0.01f * eye ? parallel * eye / distance : parallel * 100;
}

int CPictureRenderer::SlicesAt(const float* scene, float radius, int resolution) const
{
    return SlicesForPixels(std::fabs(radius) * PixelsPerAngstromAt(scene), resolution);
}

// which points at a pair in resolutions: the mode, then the highest number of slices. If the size
// needs 48 slices and the limit is 12, the result is 12, and faceted is set when the mode is the
// fixed one; if it needs 8, the result is 8 and faceted stays false.
int CPictureRenderer::SlicesAt(const float* scene, float radius, int which, bool& faceted) const
{
    constexpr SHORT FixedResolution = 2;
    const int resolution = display->resolutions[which + 1];
    // What the size needs, cut to the resolution, is what SlicesForPixels gives for both.
    const int needed = SlicesAt(scene, radius, std::numeric_limits<int>::max());
    faceted = display->resolutions[which] == FixedResolution && resolution < needed;
    return std::min(needed, resolution);
}

// On a sphere of radius 1 around the origin a point equals its normal, so one array serves as
// both. The caller places and scales the sphere through the modelview matrix.
void CPictureRenderer::DrawUnitSphere(int slices)
{
    const UnitSphereMesh& mesh = UnitSphere(slices);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.points.data());
    glNormalPointer(GL_FLOAT, 0, mesh.points.data());
    glDrawElements(GL_TRIANGLES, GLsizei(mesh.triangles.size()), GL_UNSIGNED_INT, mesh.triangles.data());
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void CPictureRenderer::DrawSphere(const float* centre, float radius, int resolution)
{
    glPushMatrix();
    glTranslatef(centre[0], centre[1], centre[2]);
    glScalef(radius, radius, radius);
    DrawUnitSphere(SlicesAt(centre, radius, resolution));
    glPopMatrix();
}

// Builds the side of a tube along z, with radius r0 at 0 and r1 at length, without end caps. A
// length of 0 would be a divisor for the slope and draws nothing.
void CPictureRenderer::DrawTube(float r0, float r1, float length, int slices)
{
    if (length == 0 || slices < 1)
        return;
    const std::vector<float>& circle = UnitCircle(slices);
    // The side's slope tilts the normals as the radius changes along the tube.
    const float slope = (r0 - r1) / length;
    // Per point: normal, then position; the top of each side before its bottom turns the strip's
    // faces outwards.
    m_tube.clear();
    for (size_t j = 0; j + 1 < circle.size(); j += 2) {
        const float c = circle[j], s = circle[j + 1];
        m_tube.insert(m_tube.end(), {c, s, slope, r1 * c, r1 * s, length, c, s, slope, r0 * c, r0 * s, 0});
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // Normal and position alternate, three floats each, so both arrays step by six floats and the
    // positions start at the fourth.
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), m_tube.data());
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), m_tube.data() + 3);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(m_tube.size() / 6));
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Nothing here clears the flag again, so a cancelled pass also stops later ones that check it.
void CPictureRenderer::StepProgress(int done, int total)
{
    if (CurrentProgress().StepProgressQuiet(done, total) == 1)
        aborted = 1;
}

// Moves the rotation centre to the origin, the point DrawScene's camera looks at and turns the
// stereo halves about.
void CPictureRenderer::ScenePosition(const float* view, float* out) const
{
    for (int i = 0; i < 3; ++i)
        out[i] = view[i] - display->rotationCentre[i];
}

void CPictureRenderer::BondEnds(const CBond& bond, float* p1, float* p2) const
{
    ScenePosition(structure->atoms.atoms[bond.atom1].viewPosition, p1);
    ScenePosition(structure->atoms.atoms[bond.atom2].viewPosition, p2);
}

COLORREF CPictureRenderer::AtomColour(const CAtom& atom) const
{
    LONG colours[3];
    structure->GetAtomDesign(atom, colours);
    return ResolveColor(COLORREF(colours[0]));
}

// Walks the depth order, whose entries are either atoms or face centres of polyhedra, and draws an
// atom together with its label and bonds. Returns 0 when aborted.
int CPictureRenderer::DrawBallAndStick()
{
    // The opaque spheres and bonds are drawn together after the pass has gathered them.
    CMeshBatch& batch = CMeshBatch::Empty();
    if (MayGatherOpaque())
        m_batch = &batch;
    batch.Expect(size_t(structure->atoms.atoms.GetSize()), size_t(structure->bonds.bonds.GetSize()));
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const std::vector<DWORD>& order = structure->atoms.depthOrder;
    const int total = int(order.size());
    for (int n = 0; n < total && !aborted; ++n) {
        const DWORD entry = order[size_t(n)];
        // The flag shares the number with the index and must be masked off before the index is
        // used.
        if (entry & DepthOrderFaceCentre) {
            if (!options.hidePolyhedra)
                DrawPolygon(int(entry & ~DepthOrderFaceCentre));
        } else {
            const CAtom& atom = atoms[INT_PTR(entry)];
            // Skips the atom's label and its bonds too, and the progress step at the end of the
            // loop.
            if (atom.IsHidden() || atom.code.parmIndex == -1)
                continue;
            const CAtomDesign* design = AtomDesignOf(*structure, atom);
            // An atom without a design, or with style 0, has no body but still gets its label and
            // bonds.
            if (design && design->style != 0) {
                if (IsEllipsoidAtom(*display, atom, *design, options.hidePolyhedra))
                    DrawAtomEllipsoid(atom);
                else
                    DrawAtomSphere(atom, 0);
            }
            if (!options.hideAtomLabels && atom.labelIndex >= 0)
                DrawAtomLabel(int(entry));
            DrawAtomBonds(int(entry));
        }
        StepProgress(n + 1, total);
    }
    // Cleared before the batch is drawn, so that a superimposed space-filling pass does not add to
    // it.
    m_batch = nullptr;
    batch.Draw(meshesOnly != 0);
    // Comes after the batch, when the depth buffer already holds the gathered spheres and bonds.
    // It can set the aborted flag as well, so the result is read after it.
    if (display->superimposeMode != 0 && !aborted)
        DrawSpaceFilling(display->superimposeMode);
    return aborted ? 0 : 1;
}

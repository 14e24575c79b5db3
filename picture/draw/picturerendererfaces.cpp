// Polyhedron faces in the rendered picture, each drawn where its centre falls in the back-to-front
// order: flat-shaded, filled or outlined, optionally translucent, with optional edge cylinders.
#include "picturerenderer.h"

#include "model/base/matrix.h"
#include "model/structure.h"

#include "platform/gl/wgl.h"

#include <algorithm>
#include <cmath>

// Draws one polyhedron face, found through its face-centre entry, whose bondCount holds the
// polyhedron's index and whose firstBond holds the face's index. The corners and normal are
// brought into the scene, the outline or fill choice is made, and the polygon is drawn, followed
// by its edge cylinders. At most eight corners are used, since the local array holds eight, and
// fewer than three give 0. Culling, shading and blending are set to fixed values at the end, not
// to what they were before.
int CPictureRenderer::DrawPolygon(int faceCentre)
{
    const CAtom& centre = structure->atoms.faceCentres[faceCentre];
    const CPolyhedron& polyhedron = structure->polyhedra.polyhedra[centre.bondCount];
    const CPolygon& face = polyhedron.Faces[centre.firstBond];
    const int count = std::min(int(face.VertexCount), 8);
    if (count < 3)
        return 0;
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    float vertices[8][3];
    for (int k = 0; k < count; ++k)
        ScenePosition(atoms[face.Vertices[k]].viewPosition, vertices[k]);
    float normal[3];
    TransformPoint(display->orientation, face.Normal, normal);

    bool outline = polyhedron.Style == 0;
    if (options.hidePolyhedronFrontFaces && normal[2] > 0) {
        outline = true;
    } else if (polyhedron.Style == 1) {
        const double length = VecLength(normal);
        // The angle between the normal and the viewing axis; clamping keeps rounding from pushing
        // acos out of its range. With FrontAngle 30, a face tilted by 20 degrees is outlined and
        // one tilted by 45 is filled.
        const double angle = length < 0.0001 ? 0.0 : std::acos(std::clamp(normal[2] / length, -1.0, 1.0)) * RadToDeg;
        if (polyhedron.FrontAngle > angle)
            outline = true;
    }

    glDisable(GL_CULL_FACE);
    glShadeModel(GL_FLAT);
    const COLORREF fill = ResolveColor(COLORREF(polyhedron.FillColor));
    if (polyhedron.Transparency < 1.0f) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(float(GetRValue(fill) / 255.0), float(GetGValue(fill) / 255.0), float(GetBValue(fill) / 255.0),
                  polyhedron.Transparency);
    } else {
        glColor3ub(GetRValue(fill), GetGValue(fill), GetBValue(fill));
    }
    const float* e = polyhedron.EmissiveReflectivity;
    const float* s = polyhedron.SpecularReflectivity;
    const GLfloat emission[4] = {e[0], e[1], e[2], 1};
    const GLfloat specular[4] = {s[0], s[1], s[2], 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, polyhedron.Shininess);

    GLint modes[2];
    // Front and back modes are saved and put back separately, as they may differ.
    glGetIntegerv(GL_POLYGON_MODE, modes);
    glPolygonMode(GL_FRONT_AND_BACK, outline ? GL_LINE : GL_FILL);
    glBegin(GL_POLYGON);
    glNormal3fv(normal);
    for (int k = 0; k < count; ++k)
        glVertex3fv(vertices[k]);
    glEnd();
    glPolygonMode(GL_FRONT, GLenum(modes[0]));
    glPolygonMode(GL_BACK, GLenum(modes[1]));

    if (polyhedron.EdgeThick > 0.001f && polyhedron.Edge != 0) {
        COLORREF edge;
        if (polyhedron.Edge == 2)
            edge = blackOnWhite ? RGB(255, 255, 255) : display->backgroundColour;
        else
            edge = ResolveColor(COLORREF(polyhedron.EdgeColor));
        // The three-component call sets alpha to full, so the edge colour is opaque even while
        // blending is still on.
        glColor3ub(GetRValue(edge), GetGValue(edge), GetBValue(edge));
        const float radius = polyhedron.EdgeThick / display->enlargement * 0.1f * 0.5f;
        for (int k = 0; k < count; ++k)
            DrawCylinder(vertices[k], vertices[(k + 1) % count], radius, display->resolutions[3]);
    }

    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_BLEND);
    return 1;
}

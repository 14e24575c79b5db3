// The atoms of the rendered picture: lit spheres, displacement ellipsoids and the space-filling
// pass, which also lays the space-filling model over the others.
#include "picturerenderer.h"
#include "picturegeometry.h"
#include "meshbatch.h"
#include "picturepainter.h"

#include "model/base/matrix.h"
#include "model/structure.h"

#include "platform/gl/wgl.h"

#include <algorithm>
#include <cmath>

namespace {

// Blending by alpha, as every transparent primitive of the picture blends.
void EnableBlending()
{
    // What is already in the buffer shows through with weight 1 - alpha, so things behind a
    // translucent primitive must be drawn before it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The colour, translucent with opacity below 1 (or when forced), and the design's material.
// Returns whether blending was on before.
GLboolean SetAtomMaterial(COLORREF colour, const CAtomDesign& design, bool translucent, float alpha)
{
    // Read before EnableBlending changes it, so that RestoreBlending can put back the state the
    // caller had.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    if (translucent || design.opacity < 1.0f) {
        EnableBlending();
        glColor4ub(GetRValue(colour), GetGValue(colour), GetBValue(colour), GLubyte(int(alpha * 255) & 0xFF));
    } else {
        glColor3ub(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    }
    // The material stays current after the atom is drawn; only the blending is given back.
    const GLfloat emission[4] = {design.emissive[0], design.emissive[1], design.emissive[2], 1};
    const GLfloat specular[4] = {design.specular[0], design.specular[1], design.specular[2], 1};
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, design.shininess);
    return blending;
}

void RestoreBlending(GLboolean blending)
{
    if (blending)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

// Determinant of the rotation part of a column-major 4x4 matrix, whose columns start at 0, 4 and
// 8. A negative value means left-handed axes.
double Determinant3(const float* m)
{
    return double(m[0]) * (double(m[5]) * m[10] - double(m[9]) * m[6]) -
           double(m[4]) * (double(m[1]) * m[10] - double(m[9]) * m[2]) +
           double(m[8]) * (double(m[1]) * m[6] - double(m[5]) * m[2]);
}

}  // namespace

// Looks at the designs themselves, not at the atoms and bonds using them, so one translucent
// design that nothing uses already prevents gathering. So does a single face centre, unless
// polyhedra are hidden.
bool CPictureRenderer::MayGatherOpaque() const
{
    const CArray<CAtomDesign>& atomDesigns = structure->atomDesigns.atomDesigns;
    for (INT_PTR i = 0; i < atomDesigns.GetSize(); ++i)
        if (atomDesigns[i].opacity < 1.0f)
            return false;
    const CArray<CBondDesign>& bondDesigns = structure->bondDesigns.bondDesigns;
    for (INT_PTR i = 0; i < bondDesigns.GetSize(); ++i)
        if (bondDesigns[i].opacity < 1.0f)
            return false;
    return options.hidePolyhedra || structure->atoms.faceCentres.GetSize() == 0;
}

// Follows the depth order so that translucent spheres blend over those behind them. Only mode 0
// gathers; the superimposed modes draw each sphere at once and leave the batch empty.
int CPictureRenderer::DrawSpaceFilling(int mode)
{
    if (mode == 1)
        EnableBlending();
    CMeshBatch& batch = CMeshBatch::Empty();
    if (mode == 0 && MayGatherOpaque())
        m_batch = &batch;
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    const std::vector<DWORD>& order = structure->atoms.depthOrder;
    const int total = int(order.size());
    for (int n = 0; n < total && !aborted; ++n) {
        const DWORD entry = order[size_t(n)];
        // An entry with this bit is no plain atom index, so it must be tested before atoms is
        // indexed.
        if (entry & DepthOrderFaceCentre)
            continue;
        const CAtom& atom = atoms[INT_PTR(entry)];
        if (atom.IsHidden() || atom.code.parmIndex == -1)
            continue;
        const CAtomDesign* design = AtomDesignOf(*structure, atom);
        if (design && design->style != 0)
            DrawAtomSphere(atom, mode);
        StepProgress(n + 1, total);
    }
    // Detached before drawing, so that spheres and bonds drawn later are not gathered into a
    // finished batch. After a user break, what was gathered so far is still drawn.
    m_batch = nullptr;
    batch.Draw(meshesOnly != 0);
    if (mode == 1)
        glDisable(GL_BLEND);
    return aborted ? 0 : 1;
}

int CPictureRenderer::DrawAtomSphere(const CAtom& atom, int mode)
{
    // The hide switch leaves the superimposed modes alone.
    if (mode == 0 && options.hideAtoms)
        return 0;
    const CAtomDesign* design = AtomDesignOf(*structure, atom);
    if (!design)
        return 0;
    float centre[3];
    ScenePosition(atom.viewPosition, centre);
    // A superimposed sphere takes the design's space-filling radius whatever the model;
    // ModelRadius counts only for model 2 in mode 0.
    const float radius = display->model == 2 && mode == 0 ? ModelRadius(*structure, atom, options.hidePolyhedra)
                                                          : design->spaceFillingRadius;
    if (m_batch && mode == 0) {
        bool faceted;
        const int slices = SlicesAt(centre, radius, 0, faceted);
        m_batch->AddSphere(centre, radius, slices, faceted, AtomColour(atom), CMeshBatch::MaterialOf(*design));
        return 1;
    }
    // Mode 1 blends every sphere with the display's factor in place of the design's opacity.
    const GLboolean blending =
        SetAtomMaterial(AtomColour(atom), *design, mode == 1, mode == 1 ? display->superimposeFactor : design->opacity);
    DrawSphere(centre, radius, display->resolutions[1]);
    RestoreBlending(blending);
    return 1;
}

int CPictureRenderer::DrawAtomEllipsoid(const CAtom& atom)
{
    const CAtomDesign* design = AtomDesignOf(*structure, atom);
    float centre[3];
    ScenePosition(atom.viewPosition, centre);
    float matrix[16], semiAxes[3];
    if (!design || !GetEllipsoidMatrix(atom, matrix, semiAxes)) {
        CString text;
        text.LoadString(IDS_PICTURE_ERROR);
        // An atom without a usable ellipsoid is marked by the error text at its place, half a
        // centimetre high: 20 pixels at 40 pixels per centimetre.
        DrawTextBitmap(text, ResolveColor(ContrastColour), int(0.5f * pixelsPerCm), "Arial", 0, centre);
        return 0;
    }
    const GLboolean blending = SetAtomMaterial(AtomColour(atom), *design, false, design->opacity);
    glPushMatrix();
    // OpenGL applies these to the vertices in reverse: the unit sphere is stretched along its own
    // axes, then turned, then moved to the atom. Another order would shear or displace it.
    glTranslatef(centre[0], centre[1], centre[2]);
    glMultMatrixf(matrix);
    glScalef(semiAxes[0], semiAxes[1], semiAxes[2]);
    // The longest semi-axis decides the detail, since the outline is largest there.
    const float largest = std::max({std::fabs(semiAxes[0]), std::fabs(semiAxes[1]), std::fabs(semiAxes[2])});
    DrawUnitSphere(SlicesAt(centre, largest, display->resolutions[1]));
    glPopMatrix();
    RestoreBlending(blending);
    return 1;
}

// Reversing the third axis makes the frame right-handed, and the ellipsoid keeps its shape because
// it is symmetric about its centre.
int CPictureRenderer::GetEllipsoidMatrix(const CAtom& atom, float* matrix, float* semiAxes) const
{
    if (!AtomEllipsoid(*structure, atom, matrix, semiAxes))
        return 0;
    // A mirror image among the axes would turn the sphere's faces inside out.
    if (Determinant3(matrix) < 0)
        for (int i = 8; i < 11; ++i)
            matrix[i] = -matrix[i];
    return 1;
}

// For an ellipsoid the mean semi-axis stands in for a radius: 0.1, 0.2 and 0.3 give 0.2. Without
// three positive semi-axes it is 0.
float CPictureRenderer::GetDrawRadius(const CAtom& atom) const
{
    const CAtomDesign* design = AtomDesignOf(*structure, atom);
    if (design && atom.code.parmIndex >= 0 && IsEllipsoidAtom(*display, atom, *design, options.hidePolyhedra)) {
        float matrix[16], s[3];
        if (!AtomEllipsoid(*structure, atom, matrix, s) || s[0] <= 0 || s[1] <= 0 || s[2] <= 0)
            return 0;
        return (s[0] + s[1] + s[2]) * 0.33333334f;
    }
    return ModelRadius(*structure, atom, options.hidePolyhedra);
}

/*
 * Turns a structure's display settings into the numbers that drawing needs: colours, device
 * points, radii and ellipsoid axes. The functions keep no state and build on one another:
 * ProjectViewPoint scales by what PerspectiveEnlargement gives, and ModelRadius combines
 * AtomDesignOf with IsShownLigand. Failure is told by the return value, as false, null or a radius
 * of 0, and the outputs are then left unwritten.
 */
#include "picturegeometry.h"

#include "model/displaygeometry.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include <cmath>

COLORREF ResolvePictureColour(COLORREF colour, int whiteBackground)
{
    if (colour == ContrastColour)
        return whiteBackground ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return colour;
}

bool PerspectiveEnlargement(const CDisplayData& display, const float* view, float nearest, float& out)
{
    if (!display.centralProjection) {
        out = display.enlargement;
        return true;
    }
    // View z grows towards the eye, so a nearer point has a smaller h. With a camera distance of
    // 50 cm, enlargement 0.5 and a point 4 Å in front of the centre, h is 48 and the result 0.5 *
    // 50 / 48, about 0.52.
    const float h = display.cameraDistance - display.enlargement * (view[2] - display.rotationCentre[2]);
    if (h < nearest)
        return false;
    out = display.enlargement * display.cameraDistance / h;
    return true;
}

bool ProjectViewPoint(const CDisplayData& display, const float* scale, const int* centre, const float* view, POINT& out,
                      float& enlargement)
{
    float e;
    if (!PerspectiveEnlargement(display, view, 5.0f, e))
        return false;
    enlargement = e;
    const float* c = display.rotationCentre;
    // The shift is rounded apart from the point, so it moves every point by the same whole number
    // of pixels. y is negated because view y counts upwards and device y downwards.
    out.x = LONG(e * (view[0] - c[0]) * scale[0]) + LONG(std::floor(display.shift[0] * scale[0] + 0.5f)) + centre[0];
    out.y = LONG(-e * (view[1] - c[1]) * scale[1]) + LONG(std::floor(display.shift[1] * scale[1] + 0.5f)) + centre[1];
    return true;
}

const CAtomDesign* AtomDesignOf(const CStructure& structure, const CAtom& atom)
{
    const CArray<CAtomDesign>& designs = structure.atomDesigns.atomDesigns;
    return atom.designIndex >= 0 && atom.designIndex < designs.GetSize() ? &designs[atom.designIndex] : nullptr;
}

bool IsShownLigand(const CAtom& atom, int hidePolyhedra)
{
    return (atom.flags & AtomFaceVertex) != 0 && !hidePolyhedra;
}

bool IsEllipsoidAtom(const CDisplayData& display, const CAtom& atom, const CAtomDesign& design, int hidePolyhedra)
{
    return display.ellipsoidsShown && display.model == 2 && (atom.flags & AtomHasEllipsoid) &&
           ((atom.flags & AtomFaceVertex) == 0 || hidePolyhedra) && design.noEllipsoid == 0;
}

float ModelRadius(const CStructure& structure, const CAtom& atom, int hidePolyhedra)
{
    const CAtomDesign* design = AtomDesignOf(structure, atom);
    if (!design)
        return 0;
    const CDisplayData& display = structure.displayData;
    if (display.model != 2)
        return design->spaceFillingRadius;
    float r = design->ballRadius * display.radiusFactor;
    if (IsShownLigand(atom, hidePolyhedra))
        r *= display.ligandFactor;
    return r;
}

bool AtomEllipsoid(const CStructure& structure, const CAtom& atom, float* orientation, float* semiAxes)
{
    const int site = atom.code.parmIndex;
    if (site < 0 || site >= structure.parms.sites.GetSize())
        return false;
    const CParm& parm = structure.parms.sites[site];
    if (!parm.ellipsoidValid || parm.ellipsoid[12] <= 0)
        return false;
    float operation[16];
    // Without an operator matrix the ellipsoid keeps the orientation its site gives it.
    if (!structure.symmetry.GetOperatorMatrix(atom.code.Operator(), operation))
        MatSetIdentity(operation);
    structure.GetEllipsoidTransform(parm.ellipsoid, orientation, operation);
    const float probability = EllipsoidProbabilityScale(structure.displayData.ellipsoidProbability);
    for (int i = 0; i < 3; ++i)
        semiAxes[i] = parm.ellipsoid[12 + i] * probability;
    return true;
}

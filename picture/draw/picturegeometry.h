// What the painter and the renderer compute alike from a structure's display settings: the
// perspective of a view position, the contrast colour, an atom's design, radius and displacement
// ellipsoid.
#pragma once

#include "platform/core/types.h"

class CAtom;
class CAtomDesign;
class CDisplayData;
class CStructure;

// The colour that stands for "automatic".
constexpr COLORREF ContrastColour = 0xFFFFFFFF;

// -1 becomes the contrast colour: white, black on a white background.
COLORREF ResolvePictureColour(COLORREF colour, int whiteBackground);

// Centimetres on paper per Å at the depth of the view position: the enlargement, in the central
// projection grown by the camera distance over the eye's distance h from the point (cm, measured
// from the rotation centre's depth). False, out untouched, when h lies below nearest.
bool PerspectiveEnlargement(const CDisplayData& display, const float* view, float nearest, float& out);
// The device point of a view position on a target of scale pixels per cm whose centre lies at
// centre, moved by the display's shift; enlargement receives the enlargement at its depth. false,
// out untouched, within 5 cm of the eye.
bool ProjectViewPoint(const CDisplayData& display, const float* scale, const int* centre, const float* view, POINT& out,
                      float& enlargement);

// Null for an atom without a design.
const CAtomDesign* AtomDesignOf(const CStructure& structure, const CAtom& atom);
// A ligand drawn as one while the polyhedra are shown.
bool IsShownLigand(const CAtom& atom, int hidePolyhedra);
// Shown as its displacement ellipsoid in the display's model.
bool IsEllipsoidAtom(const CDisplayData& display, const CAtom& atom, const CAtomDesign& design, int hidePolyhedra);
// The atom's sphere radius in the display's model (Å): ball-and-stick by the overall factor and,
// for a shown ligand, the ligand factor; space-filling otherwise. 0 for an atom without a design.
float ModelRadius(const CStructure& structure, const CAtom& atom, int hidePolyhedra);
// The ellipsoid's orientation (principal axes into view coordinates, column-major) and its
// probability-scaled semi-axes; false when the atom's site gives none that can be drawn.
bool AtomEllipsoid(const CStructure& structure, const CAtom& atom, float* orientation, float* semiAxes);

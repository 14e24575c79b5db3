/*
 * Fits a structure into a device rectangle and paints it from back to front, so that what is drawn
 * later covers what lies behind it. FitToWindow changes the display's enlargement and shift until
 * the atoms' projected extent fills the rectangle. Draw clears the background, sorts by depth and
 * runs DrawModel once, or twice for a stereo pair; DrawModel picks the loop for the display's
 * model, and that loop walks the shared depth order. Projection scale, depth range and the cancel
 * flag are members that the steps leave for one another, so their order matters.
 */
#include "picturepainter.h"
#include "picturegeometry.h"

#include "model/displaygeometry.h"
#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include "platform/ui/progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// A plain cast would wrap round, turning 260 into 4, a bright channel into a dark one.
BYTE ClampChannel(int value)
{
    return BYTE(std::clamp(value, 0, 255));
}

}  // namespace

CPicturePainter::CPicturePainter(CStructure* structure_, CDC* dc_, const RECT& target_, const float* scale_,
                                 int whiteBackground_, const PictureOptions& options)
    : structure(structure_), display(structure_ ? &structure_->displayData : nullptr), dc(dc_),
      target(target_), scale{scale_[0], scale_[1]}, gridStepAngstrom(options.gridStepAngstrom),
      gridStepCm(options.gridStepCm), gridUnit(options.gridUnit), gridOrigin(options.gridOrigin),
      whiteBackground(whiteBackground_), hideAtoms(options.hideAtoms), hideBonds(options.hideBonds),
      hideCellEdges(options.hideCellEdges), hidePolyhedra(options.hidePolyhedra),
      hideFrontFaces(options.hidePolyhedronFrontFaces), hideAtomLabels(options.hideAtomLabels),
      hideBondLabels(options.hideBondLabels), hideUserTexts(options.hideUserTexts), gridShown(options.gridShown)
{
    MatSetIdentity(stereoMatrix);
    // ProjectPoint overwrites this with the enlargement at each point's own depth, so it is the
    // display's value only until the first projection.
    pointScale = display ? display->enlargement : -999.0f;
    centre[0] = (target.left + target.right) / 2;
    centre[1] = (target.top + target.bottom) / 2;
    meanScale = (scale[0] + scale[1]) / 2;
    if (display)
        backgroundColour = whiteBackground ? White : display->backgroundColour;
}

CPicturePainter::~CPicturePainter() = default;

int CPicturePainter::ProjectPoint(const float* view, POINT& out)
{
    // A successful call also leaves the point's enlargement in pointScale, for sizes drawn at that
    // point; a failed one leaves the previous point's value there.
    return ProjectViewPoint(*display, scale, centre, view, out, pointScale) ? 1 : 0;
}

COLORREF CPicturePainter::ResolveColor(COLORREF colour) const
{
    return ResolvePictureColour(colour, whiteBackground);
}

COLORREF CPicturePainter::DepthCuedColor(float depth, COLORREF colour) const
{
    // The contrast colour is a marker and not a mixture of channels, so it is resolved before any
    // arithmetic could touch it.
    if (colour == ContrastColour || !display->depthCueing)
        return ResolveColor(colour);
    // Depth is measured from the rotation centre: with an intensity of 10, a point 3 Å nearer the
    // eye gains 30 in each channel and one 3 Å behind loses 30.
    const int a = int((depth - display->rotationCentre[2]) * display->depthCueingIntensity);
    return RGB(ClampChannel(GetRValue(colour) + a), ClampChannel(GetGValue(colour) + a),
               ClampChannel(GetBValue(colour) + a));
}

const CAtomDesign* CPicturePainter::AtomDesignOf(const CAtom& atom) const
{
    // The leading :: is needed here and in the wrappers below, since the member of the same name
    // hides the free function.
    return ::AtomDesignOf(*structure, atom);
}

bool CPicturePainter::IsLigand(const CAtom& atom) const
{
    return IsShownLigand(atom, hidePolyhedra);
}

bool CPicturePainter::IsEllipsoidAtom(const CAtom& atom, const CAtomDesign& design) const
{
    return ::IsEllipsoidAtom(*display, atom, design, hidePolyhedra);
}

float CPicturePainter::ModelRadius(const CAtom& atom) const
{
    return ::ModelRadius(*structure, atom, hidePolyhedra);
}

bool CPicturePainter::EllipsoidOf(const CAtom& atom, float* orientation, float* semiAxes) const
{
    return AtomEllipsoid(*structure, atom, orientation, semiAxes);
}

// How far from the atom's centre, along the direction, a tube of radius cut comes out of the
// atom's surface. For a sphere this is Pythagoras: radius 5 and cut 3 give 4. A cut as wide as the
// atom or wider gives 0, and one of at most 0.01 counts as none, giving the full radius.
float CPicturePainter::GetCutRadius(float cut, const CAtom& atom, const float* direction) const
{
    const CAtomDesign* design = AtomDesignOf(atom);
    if (!design)
        return 0;
    const bool cutting = cut > 0.01f;
    if (IsEllipsoidAtom(atom, *design)) {
        if (atom.code.parmIndex < 0)
            return display->radiusFactor * design->ballRadius;
        float e[16], s[3];
        // A semi-axis of zero or less would spoil the radii and the division by r2 below, so such
        // an atom counts as having no extent.
        if (!EllipsoidOf(atom, e, s) || s[0] <= 0 || s[1] <= 0 || s[2] <= 0)
            return 0;
        const float r = float(EllipsoidRadiusInDirection(e, s, direction));
        if (!cutting)
            return r;
        // The radius across the tube is sampled along u: for the direction (0, 0, 1) that is (1,
        // 1, 0) before normalising, square to it. The sphere's formula is then applied to r2 and
        // the result stretched by r / r2 to the ellipsoid's length along the direction.
        float u[3] = {1 - std::fabs(direction[0]), 1 - std::fabs(direction[1]), 1 - std::fabs(direction[2])};
        const float length = float(VecLength(u));
        if (length >= 0.000001f)
            for (float& c : u)
                c /= length;
        const float r2 = float(EllipsoidRadiusInDirection(e, s, u));
        const float m = std::min(r2, cut);
        return r2 * r2 - m * m > 0 ? std::sqrt(r2 * r2 - m * m) * r / r2 : 0.0f;
    }
    const float r = ModelRadius(atom);
    if (!cutting)
        return r;
    const float m = std::min(r, cut);
    return r * r - m * m > 0 ? std::sqrt(r * r - m * m) : 0.0f;
}

int CPicturePainter::EmphasisedWidth(float millimetres, float depth) const
{
    float w = millimetres;
    const float f = display->frontEmphasizing;
    if (f != 0 && depthMax - depthMin > 0.1f) {
        // The width changes linearly with depth, by f millimetres at either end of the range and
        // not at all in its middle. With f = 1 and depths from -10 to 10, a 1 mm line becomes 2 mm
        // at the front and 0 at the back. A nearly flat picture is left alone, as its range would
        // be a divisor close to zero.
        w = (depth - (depthMin + depthMax) / 2) * 2 * f / (depthMax - depthMin) + w;
        w = std::clamp(w, 0.0f, 4.0f);
    }
    // A tenth of a millimetre count is centimetres, which meanScale turns into pixels.
    return std::max(0, int(std::floor(w * 0.1f * meanScale + 0.5f)));
}

int CPicturePainter::HaloWidth() const
{
    // In whole pixels: an edge of 0.5 mm at 100 pixels per cm gives 5. Anything below half a pixel
    // gives 0, which makes DrawBallAndStick take its path without halos.
    return int(std::floor(display->shadingEdge * 0.1f * meanScale + 0.5f));
}

// Returns 1 when fitted, -2 when there is too little to fit and -3 when the margins leave no room.
// Pixel rounding and perspective keep the extent from growing exactly with the enlargement, so it
// measures, corrects and measures again, and settles for what it has after 50 passes.
int CPicturePainter::FitToWindow(const RECT& rect, const float* margins)
{
    CArray<CAtom>& atoms = structure->atoms.atoms;
    const int siteAtoms = structure->atoms.CountVisibleAtoms();
    const int cellPoints = structure->atoms.CountCellPoints();
    if (siteAtoms < 2 && (siteAtoms + cellPoints < 2 || hideCellEdges))
        return -2;

    const int mx = int(margins[0] * scale[0]), my = int(margins[1] * scale[1]);
    CRect fit(rect);
    if (rect.left != target.left || rect.top != target.top || rect.right != target.right ||
        rect.bottom != target.bottom) {
        // Another rectangle lends only its size and is centred in the target, because ProjectPoint
        // projects about the target's centre: a width of 400 in a target from 0 to 1000 gives a
        // left edge of 300.
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        const int left = target.left + ((target.right - target.left) - width) / 2;
        const int top = target.top + ((target.bottom - target.top) - height) / 2;
        fit = CRect(left, top, left + width, top + height);
    }
    fit.DeflateRect(mx, my);
    const int W = fit.Width(), H = fit.Height();
    if (W < 1 || H < 1)
        return -3;
    const int cx = (fit.left + fit.right) / 2, cy = (fit.top + fit.bottom) / 2;

    // The atoms that count and their radii, gathered once: the passes below only project them.
    struct Shown {
        float view[3];
        float radius;
    };
    std::vector<Shown> shown;
    // The difference is negative while the list holds fewer than FirstRealAtom entries, and would
    // become a huge size without the lower bound.
    shown.reserve(size_t(std::max<INT_PTR>(atoms.GetSize() - FirstRealAtom, 0)));
    for (INT_PTR i = FirstRealAtom; i < atoms.GetSize(); ++i) {
        const CAtom& atom = atoms[i];
        if (atom.IsHidden() || (atom.kind == AtomKindMarker && !display->axesShown) ||
            (atom.kind == AtomKindCellPoint && hideCellEdges))
            continue;
        shown.push_back({{atom.viewPosition[0], atom.viewPosition[1], atom.viewPosition[2]},
                         display->model == 1 ? 0.01f : ModelRadius(atom)});
    }

    // Without perspective every atom is projected alike, so each edge of the picture is made by
    // the atoms farthest out that way. How far inside each edge an atom lies (in ångströms, its
    // radius included; left, right, top, bottom) lets each pass project only the atoms near the
    // edges, with the same outcome as projecting all.
    struct Edge {
        float least = std::numeric_limits<float>::infinity();
        float gathered = -std::numeric_limits<float>::infinity();
        std::vector<int> near;
    };
    const float* centreOfView = display->rotationCentre;
    const auto inside = [&](const Shown& atom, int side) {
        const float dx = atom.view[0] - centreOfView[0], dy = atom.view[1] - centreOfView[1];
        // The smaller the value, the farther out the atom lies on that side. The top takes -dy
        // since a large view y lands high on the device.
        const float along[4] = {dx, -dx, -dy, dy};
        return along[side] - atom.radius;
    };
    Edge edges[4];
    bool byEdges = !display->centralProjection && shown.size() > 64;
    for (int side = 0; side < 4 && byEdges; ++side) {
        for (const Shown& atom : shown)
            edges[side].least = std::min(edges[side].least, inside(atom, side));
        // Coordinates that leave no finite outermost value switch the shortcut off, and every atom
        // is projected.
        byEdges = std::isfinite(edges[side].least);
    }

    float t = 0;
    for (int iteration = 0; iteration < 50; ++iteration) {
        // Tested before the shift is reset, so that the shift worked out by the last pass
        // survives. t starts at 0 to force a first measurement.
        if (t >= 0.999f && t <= 1.001f)
            return 1;
        // The extent is measured on the unshifted picture, because the shift worked out below
        // replaces the old one instead of adding to it.
        display->shift[0] = display->shift[1] = 0;
        display->enlargement = std::clamp(display->enlargement, 0.001f, 5.0f);
        if (atoms.GetSize() <= FirstRealAtom)
            return -2;
        float minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
        const auto take = [&](const Shown& atom) {
            POINT p;
            if (!ProjectPoint(atom.view, p))
                return;
            const float r = atom.radius;
            // pointScale is the enlargement that ProjectPoint has just stored for this atom, so
            // the projection must come first.
            const float hx = std::floor(scale[0] * pointScale * r + 0.5f);
            const float hy = std::floor(scale[1] * pointScale * r + 0.5f);
            minX = std::min(minX, float(p.x) - hx);
            maxX = std::max(maxX, float(p.x) + hx);
            minY = std::min(minY, float(p.y) - hy);
            maxY = std::max(maxY, float(p.y) + hy);
        };
        if (!byEdges) {
            for (const Shown& atom : shown)
                take(atom);
        } else {
            // Pixels are rounded by less than two, so an atom farther inside than the band
            // cannot reach past the outermost one. The atoms near an edge are gathered with a
            // wider band, again only when a pass's band is wider.
            constexpr float BandPixels = 8.0f;
            constexpr float GatheredBands = 4.0f;
            for (int side = 0; side < 4; ++side) {
                Edge& edge = edges[side];
                // The band in ångströms: at 0.5 cm per Å and 40 pixels per cm, 8 pixels are 0.4 Å.
                // The list is gathered over four times that, 1.6 Å, and so serves until the
                // enlargement drops below a quarter of its present value. The initial minus
                // infinity makes the first pass gather.
                const float band = edge.least + BandPixels / (display->enlargement * scale[side / 2]);
                if (!(band <= edge.gathered)) {
                    edge.gathered = edge.least + GatheredBands * (band - edge.least);
                    edge.near.clear();
                    for (size_t i = 0; i < shown.size(); ++i)
                        if (!(inside(shown[i], side) > edge.gathered))
                            edge.near.push_back(int(i));
                }
                for (const int i : edge.near)
                    if (!(inside(shown[size_t(i)], side) > band))
                        take(shown[size_t(i)]);
            }
        }
        // An untouched limit means that no atom could be projected, for instance because all lie
        // too near the eye.
        if (minX == 999999 || maxX == -999999 || minY == 999999 || maxY == -999999)
            return -2;
        const float w = maxX - minX, h = maxY - minY;
        if (w < 0.00001f || h < 0.00001f)
            return -2;
        // The tighter direction decides: ratios of 0.5 across and 0.75 down give 0.5, so both fit.
        t = std::min(float(W) / w, float(H) / h);
        display->enlargement *= t;
        // The left edge wanted, minus where the edge lands once enlarged by t, both relative to
        // the centre and then taken from pixels to cm. With W = 400, fit.left = 0, cx = 200, a
        // picture from 150 to 350 and t = 2, this is -200 + 100 = -100 pixels, or -2 cm at 50
        // pixels per cm.
        display->shift[0] =
            float(int((W - w * t) * 0.5f + float(fit.left - cx)) - int((minX - float(cx)) * t)) / scale[0];
        display->shift[1] =
            float(int((H - h * t) * 0.5f + float(fit.top - cy)) - int((minY - float(cy)) * t)) / scale[1];
    }
    return 1;
}

int CPicturePainter::Draw()
{
    const COLORREF oldBackground = dc->SetBkColor(backgroundColour);
    CBrush background(backgroundColour);
    CBrush* oldBrush = dc->SelectObject(&background);
    // A metafile keeps whatever lies behind it.
    if (painting && dc->GetDeviceCaps(TECHNOLOGY) != DT_METAFILE)
        dc->FillSolidRect(&target, backgroundColour);
    float range[2];
    // Fills the depth order that the model loops walk and the range that EmphasisedWidth divides
    // by, so it has to precede DrawModel.
    structure->atoms.SortByDepth(range);
    depthMin = range[0];
    depthMax = range[1];

    int result;
    if (!display->stereo) {
        result = DrawModel();
    } else {
        // One depth order serves both images.
        const float keptShift = display->shift[0];
        float keptOrientation[16];
        std::copy_n(display->orientation, 16, keptOrientation);
        const float s = display->stereoDistance, a = display->stereoAngle;
        // Turns the model about the vertical axis and recomputes the view positions, which the
        // drawing reads instead of the orientation.
        const auto turn = [this](float angle) {
            const float angles[3] = {0, angle, 0};
            structure->RotateStructure(2, angles);
            structure->atoms.TransformView(display->orientation, display->rotationCentre);
        };
        display->shift[0] = keptShift - s / 2;
        MatRotationAboutAxis(1, stereoMatrix, -a / 2);
        turn(a / 2);
        result = DrawModel();
        display->shift[0] = keptShift + s / 2;
        MatRotationAboutAxis(1, stereoMatrix, a / 2);
        // The model already stands at +a/2, so turning by -a brings it to -a/2. stereoMatrix holds
        // the opposite angle of the turn in each image.
        turn(-a);
        if (result)
            result = DrawModel();
        display->shift[0] = keptShift;
        // Copied back and not turned back, so that repeated drawing gathers no rounding error.
        // This also runs after a cancelled first image, leaving the display as it was found.
        std::copy_n(keptOrientation, 16, display->orientation);
        structure->atoms.TransformView(display->orientation, display->rotationCentre);
        MatSetIdentity(stereoMatrix);
    }
    if (!hideUserTexts)
        DrawUserTexts();
    // The brush is a local, so the old one must be selected again before it is destroyed.
    dc->SelectObject(oldBrush);
    dc->SetBkColor(oldBackground);
    return result;
}

int CPicturePainter::DrawModel()
{
    // Visible cell edges show the axes.
    const BYTE axesShown = display->axesShown;
    // Switched off only for this drawing and put back before the return; an early return in
    // between would leave the axes off for good.
    if (!hideCellEdges && structure->bonds.CountCellEdges() > 0)
        display->axesShown = 0;
    structure->ClearScreenRects();
    if (theConf.Display.EnhanceCellEdges && painting && (display->model == 2 || display->model == 3))
        BuildCellEdgeSegments();
    int result = 0;
    switch (display->model) {
    case 1:
        result = DrawWires();
        break;
    case 2:
        result = DrawBallAndStick();
        break;
    case 3:
        result = DrawSpaceFilling();
        break;
    default:
        break;
    }
    display->axesShown = axesShown;
    return result;
}

void CPicturePainter::DrawAtomLabelOf(int atom)
{
    if (!hideAtomLabels && structure->atoms.atoms[atom].labelIndex >= 0)
        DrawAtomLabel(atom);
}

void CPicturePainter::DrawCellEdgesAt(DWORD entry)
{
    if (cellEdges.empty())
        return;
    const CAtoms& atoms = structure->atoms;
    // The flag bit tells which list the entry indexes and has to be masked off before use. The
    // element's depth is passed on, so that the edges' segments are drawn in step with the atoms
    // and faces around them.
    const CAtom& at = (entry & DepthOrderFaceCentre) ? atoms.faceCentres[INT_PTR(entry & ~DepthOrderFaceCentre)]
                                                     : atoms.atoms[INT_PTR(entry)];
    DrawCellEdgeSegments(at.viewPosition[2]);
}

void CPicturePainter::StepProgress(int entry, int count)
{
    // The loops look at this flag before each entry, so a cancelled drawing still finishes the
    // current one and then returns 0.
    if (CurrentProgress().StepProgressQuiet(entry, count) == 1)
        cancelled = 1;
}

int CPicturePainter::DrawBallAndStick()
{
    CArray<CAtom>& atoms = structure->atoms.atoms;
    const std::vector<DWORD>& order = structure->atoms.depthOrder;
    const int count = int(order.size());
    const bool halos = HaloWidth() > 0;
    if (halos) {
        // Indexed by atom and not by place in the depth order, because a neighbour's halo may be
        // asked for before its own turn comes.
        m_haloMarks.assign(size_t(atoms.GetSize()), 0);
        m_cacheEllipsoids = display->ellipsoidsShown != 0;
        if (m_cacheEllipsoids)
            m_ellipsoidCache.resize(size_t(atoms.GetSize()));
    }
    // A ligand alone (no other flag) gets its halo only with its own drawing.
    const auto earlyHalo = [&](int index) {
        if (!m_haloMarks[size_t(index)] && !(!hidePolyhedra && atoms[index].flags == AtomFaceVertex))
            DrawAtom(index, 1);
    };
    // Placing the picture draws nothing, so the order of the bonds does not matter: each is placed
    // in one pass over the list after the atoms, instead of along the chain of every atom.
    const bool placing = !painting && !halos;
    std::vector<CBond*> bonds;
    for (int n = 0; n < count && !cancelled; ++n) {
        const DWORD entry = order[size_t(n)];
        if (!(entry & DepthOrderFaceCentre)) {
            const int a = int(entry);
            if (!halos) {
                DrawAtom(a, 0);
                if (!placing)
                    DrawAtomBonds(a, 0);
                DrawAtomLabelOf(a);
            } else {
                // The order matters as later drawing covers earlier: the atom's halo, its bonds'
                // halo pass, the atom itself, the neighbours' halos, and the bonds last, on top of
                // all these.
                earlyHalo(a);
                DrawAtomBonds(a, 1);
                DrawAtom(a, 0);
                // Neighbours drawn later must not cut the bond with their halos.
                structure->bonds.GetAtomBonds(a, atoms[a], bonds);
                for (const CBond* bond : bonds)
                    if (!bond->IsHidden())
                        earlyHalo(bond->atom1 == a ? bond->atom2 : bond->atom1);
                DrawAtomBonds(a, 0);
                DrawAtomLabelOf(a);
            }
        } else if (!hidePolyhedra) {
            DrawPolyhedronFace(int(entry & ~DepthOrderFaceCentre));
        }
        DrawCellEdgesAt(entry);
        StepProgress(n, count);
    }
    if (placing)
        PlaceBonds();
    m_haloMarks.clear();
    // Emptied so that the next run's resize makes fresh entries: the second image of a stereo pair
    // is drawn with the model turned, and resizing a full list would keep those of the first.
    m_ellipsoidCache.clear();
    m_cacheEllipsoids = false;
    return cancelled ? 0 : 1;
}

int CPicturePainter::DrawWires()
{
    const std::vector<DWORD>& order = structure->atoms.depthOrder;
    const int count = int(order.size());
    for (int n = 0; n < count && !cancelled; ++n) {
        const DWORD entry = order[size_t(n)];
        // Face centres are passed over, as wires show no polyhedra, yet they still count as
        // progress, so that it runs to the full count.
        if (!(entry & DepthOrderFaceCentre) && !structure->atoms.atoms[INT_PTR(entry)].IsHidden())
            DrawWireAtom(int(entry));
        StepProgress(n, count);
    }
    return cancelled ? 0 : 1;
}

int CPicturePainter::DrawSpaceFilling()
{
    const std::vector<DWORD>& order = structure->atoms.depthOrder;
    const int count = int(order.size());
    for (int n = 0; n < count && !cancelled; ++n) {
        const DWORD entry = order[size_t(n)];
        // Face centres draw nothing in this model, and atoms are drawn without a halo pass
        // whatever the halo width is.
        if (!(entry & DepthOrderFaceCentre)) {
            const int a = int(entry);
            DrawAtom(a, 0);
            // Only points without a site show their bonds: the cell edges and axes.
            if (structure->atoms.atoms[a].code.parmIndex == -1)
                DrawAtomBonds(a, 0);
            DrawAtomLabelOf(a);
            DrawCellEdgesAt(entry);
        }
        StepProgress(n, count);
    }
    return cancelled ? 0 : 1;
}

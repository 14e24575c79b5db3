// The atoms of the picture: shapes with their fill, outline and pattern lines, mixed sites, halos,
// light spots, displacement ellipsoids and the mark of an ellipsoid that cannot be drawn.
#include "picturepainter.h"

#include "model/displaygeometry.h"
#include "model/formattedtext.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Draws atoms one at a time and records where each lies on the device. DrawAtom projects the atom,
// settles its radius, colours and pen widths, and passes them to DrawEllipsoid, DrawAtomHalo,
// DrawMixedSiteAtom or DrawAtomShape, the last sometimes followed by DrawAtomHighlight. Projection
// must come first, because ProjectPoint leaves in pointScale the enlargement that the sizes and
// the light spot are computed from. With painting off, the same path only works out the atom's
// screen centre and half sizes. DrawingTools lets most of these routines change pens, brushes and
// background settings and leave the device context as they found it.
constexpr float DegreesToRadians = 0.01745329f;

// Selects a pen and a brush for the lifetime of the object and puts back the previous ones, the
// background mode and the background colour.
class DrawingTools {
public:
    explicit DrawingTools(CDC* dc)
        : m_dc(dc), m_oldPen(dc->GetCurrentPen()), m_oldBrush(dc->GetCurrentBrush()), m_oldMode(dc->GetBkMode()),
          m_oldBackground(dc->GetBkColor())
    {
    }
    ~DrawingTools()
    {
        // The old objects go back here, before the member pens and brushes are destroyed, because
        // GDI does not delete an object that is still selected.
        m_dc->SelectObject(m_oldPen);
        m_dc->SelectObject(m_oldBrush);
        m_dc->SetBkMode(m_oldMode);
        m_dc->SetBkColor(m_oldBackground);
    }
    DrawingTools(const DrawingTools&) = delete;
    DrawingTools& operator=(const DrawingTools&) = delete;

    // m_pen names the slot that is not selected, so its old pen can be deleted before the new one
    // is made there. The flip then points at the other slot: successive calls use 0, 1, 0, and
    // each replaces the pen made two calls earlier.
    void Pen(int style, int width, COLORREF colour)
    {
        m_pens[m_pen].DeleteObject();
        m_pens[m_pen].CreatePen(style, width, colour);
        m_dc->SelectObject(&m_pens[m_pen]);
        m_pen ^= 1;
    }
    void NullPen() { Pen(PS_NULL, 0, 0); }
    void Brush(COLORREF colour)
    {
        m_brushes[m_brush].DeleteObject();
        m_brushes[m_brush].CreateSolidBrush(colour);
        m_dc->SelectObject(&m_brushes[m_brush]);
        m_brush ^= 1;
    }
    // Shares the two slots with Brush, so solid and hatched brushes can follow each other in any
    // order.
    void Hatch(int style, COLORREF colour)
    {
        m_brushes[m_brush].DeleteObject();
        m_brushes[m_brush].CreateHatchBrush(style, colour);
        m_dc->SelectObject(&m_brushes[m_brush]);
        m_brush ^= 1;
    }
    // A stock brush takes no slot and needs no deletion, so m_brush stays as it is.
    void NullBrush() { m_dc->SelectStockObject(NULL_BRUSH); }

private:
    CDC* m_dc;
    CPen* m_oldPen;
    CBrush* m_oldBrush;
    int m_oldMode;
    COLORREF m_oldBackground;
    // Two of each, so that a new one is made while the last stays selected.
    CPen m_pens[2];
    CBrush m_brushes[2];
    int m_pen = 0;
    int m_brush = 0;
};

// The brush of a fill code: 0 none, 1 the fill colour, 2 the background, 3..8 hatched in the
// pattern colour over the fill colour.
void SelectFill(DrawingTools& tools, CDC* dc, int code, COLORREF fill, COLORREF pattern, COLORREF background)
{
    // Codes 3 to 8 become the GDI hatch styles 0 to 5, so 3 is horizontal and 8 the diagonal
    // cross. The gaps of a hatch take the device's background colour while the background mode is
    // opaque, which is why the fill colour is set there. The caller's DrawingTools puts the old
    // colour back.
    if (code == 1)
        tools.Brush(fill);
    else if (code == 2)
        tools.Brush(background);
    else if (code >= 3 && code <= 8) {
        tools.Hatch(code - 3, pattern);
        dc->SetBkColor(fill);
    } else
        tools.NullBrush();
}

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

// Treats a negative argument as zero, so that a chord beyond the edge shrinks to nothing instead
// of becoming NaN. This happens when the half sizes differ: with rx = 10 and ry = 12 the product
// is 120, and a line at 11 gives 120 - 121.
float RootOrZero(float v)
{
    return std::sqrt(std::max(0.0f, v));
}

}  // namespace

// Returns 1 once the atom is placed, even if its ellipsoid failed. It returns 0 for an atom that
// is hidden, too near the eye, without a usable design, or a ligand scaled to nothing. Of these,
// only the atom without a design gets a new screen box; the others keep the values they had.
int CPicturePainter::DrawAtom(int index, int halo)
{
    CAtom& atom = structure->atoms.atoms[index];
    if (hideAtoms || atom.IsHidden())
        return 0;
    POINT p;
    if (!ProjectPoint(atom.viewPosition, p))
        return 0;
    const float e = pointScale;
    // Marks are set only in a halo pass, and only when the list has been sized for one; the index
    // would be out of range in an empty list.
    const auto mark = [&] {
        if (halo && !m_haloMarks.empty())
            m_haloMarks[size_t(index)] = 1;
    };
    const CAtomDesign* design = AtomDesignOf(atom);
    // Nothing is drawn for such an atom, yet it gets a box reaching 4 device units each way around
    // its point.
    if (atom.code.parmIndex == -1 || !design || design->style == 0) {
        atom.screenCentre[0] = p.x, atom.screenCentre[1] = p.y;
        atom.screenHalfSize[0] = atom.screenHalfSize[1] = 4;
        mark();
        return 0;
    }
    const bool ellipsoid = IsEllipsoidAtom(atom, *design);
    float r;
    // Model 3 uses its own radius and ignores both factors. Otherwise a ligand factor from 0.01 up
    // to 1 shrinks the ball, 1 or more leaves it alone, and model 2 scales the result again: a
    // radius of 0.5 with ligand factor 0.6 and radius factor 0.8 becomes 0.24.
    if (display->model == 3) {
        r = design->spaceFillingRadius;
    } else {
        r = design->ballRadius;
        if (IsLigand(atom)) {
            if (display->ligandFactor < 0.01f)
                return 0;
            if (display->ligandFactor < 1)
                r *= display->ligandFactor;
        }
        if (display->model == 2)
            r *= display->radiusFactor;
    }
    // Each axis uses its own scale, so a sphere stays round on a device whose units differ in x
    // and y. Sizes are rounded to the nearest unit: scale 40, enlargement 0.5 and radius 0.48 give
    // 9.6, hence 10.
    int half[2] = {int(std::floor(scale[0] * e * r + 0.5f)), int(std::floor(scale[1] * e * r + 0.5f))};
    // Placing the picture needs only where a sphere lies; its colours are for painting.
    if (!painting && !ellipsoid) {
        // An ellipsoid does not stop here, since its half sizes are known only after its outline
        // has been projected.
        atom.screenCentre[0] = p.x, atom.screenCentre[1] = p.y;
        atom.screenHalfSize[0] = half[0], atom.screenHalfSize[1] = half[1];
        return 1;
    }

    const float depth = atom.viewPosition[2];
    LONG designColours[3];
    structure->GetAtomDesign(atom, designColours);
    // GetMixedSiteComponents is given no capacity, so the count it returns must not exceed the
    // eight places of these arrays.
    LONG mixedColours[8];
    float fractions[8];
    int components = 0;
    const CArray<CParm>& sites = structure->parms.sites;
    // An index of -1 has already returned above, so only the upper bound is tested before the site
    // is read. If any test fails, components stays 0 and the atom is drawn as an ordinary one.
    if ((atom.flags & AtomMixedHead) && display->mixedSiteStyle != 0 && atom.code.parmIndex < sites.GetSize()) {
        const CParm& site = sites[atom.code.parmIndex];
        if (site.mixedSiteIndex >= 0 && site.mixedSiteIndex < structure->parms.mixedSites.GetSize() &&
            site.typeIndex >= 0 && site.typeIndex < structure->atomTypes.types.GetSize())
            components = structure->GetMixedSiteComponents(atom.code.parmIndex, mixedColours, fractions);
    }
    COLORREF colours[3];
    if (components > 0 && (display->mixedSiteStyle == 1 || ellipsoid)) {
        // The mixture stands for the site as a whole and is not depth-cued.
        int channels[3] = {};
        for (int k = 0; k < components; ++k) {
            const COLORREF c = ResolveColor(COLORREF(mixedColours[k]));
            const BYTE parts[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            for (int i = 0; i < 3; ++i)
                channels[i] += int(std::floor(parts[i] * fractions[k] + 0.5f));
        }
        // Rounding each share separately can overshoot: two halves of a 255 channel give 128 + 128
        // = 256, which would not fit in a colour byte without the limit.
        colours[AtomFill] = RGB(std::min(channels[0], 255), std::min(channels[1], 255), std::min(channels[2], 255));
    } else {
        colours[AtomFill] = DepthCuedColor(depth, COLORREF(designColours[0]));
    }
    colours[AtomOutline] = ResolveColor(COLORREF(designColours[1]));
    colours[AtomPattern] = ResolveColor(COLORREF(designColours[2]));
    // The third width also tells DrawEllipsoid which pass it is in: above 0 it draws the halo, at
    // 0 the figure itself.
    const int widths[3] = {EmphasisedWidth(design->edgeThickness, depth),
                           EmphasisedWidth(design->patternThickness, depth), halo ? HaloWidth() : 0};

    // Comes before the other cases because DrawEllipsoid handles the halo pass and switched-off
    // painting itself. It replaces half with the size of the projected figure, or with 4 by 4 when
    // there is none.
    if (ellipsoid) {
        DrawEllipsoid(index, atom, colours, widths, half);
        mark();
    } else if (!painting) {
    } else if (halo) {
        DrawAtomHalo(widths[2], p.x, p.y, half[0], half[1]);
        mark();
    } else if (components > 0 && (display->mixedSiteStyle == 2 || display->mixedSiteStyle == 3)) {
        // Here the components stay visible side by side, so each colour is depth-cued on its own.
        // Style 2 passes 0 for sectors, style 3 passes 1 for rings.
        COLORREF cued[8];
        for (int k = 0; k < components; ++k)
            cued[k] = DepthCuedColor(depth, COLORREF(mixedColours[k]));
        DrawMixedSiteAtom(dc, components, cued, fractions, colours[AtomOutline], display->mixedSiteStyle - 2, widths,
                          p.x, p.y, half[0], half[1]);
    } else {
        DrawAtomShape(dc, colours, widths, design->style, design->pen, design->brush, p.x, p.y, half[0], half[1]);
        // The spot appears only when the light comes from the eye's side, towards positive z.
        // DrawAtomHighlight still finds this atom's enlargement in pointScale, since no other
        // point is projected on this path.
        if (display->lighting && display->lightVector[2] > 0 && design->style != 4)
            DrawAtomHighlight(r, 0.35f * r, colours[AtomFill], p.x, p.y);
    }
    atom.screenCentre[0] = p.x, atom.screenCentre[1] = p.y;
    atom.screenHalfSize[0] = half[0], atom.screenHalfSize[1] = half[1];
    return 1;
}

// Works in two layers: the filled and outlined ellipse first, then the pattern lines of the style
// on top. The first layer has its own block so that its pen, brush and background mode are put
// back before the second begins.
int CPicturePainter::DrawAtomShape(CDC* target_, const COLORREF* colours, const int* widths, int style, int outlineCode,
                                   int fillCode, int x, int y, int rx, int ry)
{
    if (style == 0)
        return 0;
    {
        DrawingTools tools(target_);
        SelectFill(tools, target_, fillCode, colours[AtomFill], colours[AtomPattern], backgroundColour);
        // Code 1 outlines in the outline colour, 2 in the background colour, 3 is dashed and any
        // other value dotted. Dashed and dotted pens get width 0 because GDI draws such styles
        // only with thin pens.
        if (outlineCode == 0)
            tools.NullPen();
        else if (outlineCode == 1)
            tools.Pen(PS_SOLID, widths[0], colours[AtomOutline]);
        else if (outlineCode == 2)
            tools.Pen(PS_SOLID, widths[0], backgroundColour);
        else
            tools.Pen(outlineCode == 3 ? PS_DASH : PS_DOT, 0, colours[AtomOutline]);
        if (outlineCode >= 3)
            target_->SetBkMode(TRANSPARENT);
        // With both half sizes at 1 or less, a single pixel in the fill colour stands for the
        // atom.
        if (rx > 1 || ry > 1)
            target_->Ellipse(x - rx, y - ry, x + rx, y + ry);
        else
            target_->SetPixel(x, y, colours[AtomFill]);
    }
    if (rx <= 2 || ry <= 2 || style == 1 || style == 8)
        return 1;

    DrawingTools tools(target_);
    tools.Pen(PS_SOLID, widths[1], colours[AtomPattern]);
    target_->SetBkMode(TRANSPARENT);
    // Spacing of the hatch lines: 0.08 cm plus the pen width, so thicker lines do not close the
    // gaps. A mean scale of 40 and width 1 give 3 + 1 = 4. It must be at least 1, because the
    // loops below step by it and would not end at 0.
    const int d = std::max(1, int(std::floor(meanScale * 0.08f + 0.5f)) + widths[1]);
    const float r2 = float(rx) * float(ry);
    switch (style) {
    case 2:
    case 3: {
        const int a = 1 + int(0.3f * rx), b = 1 + int(0.3f * ry);
        // Arc runs counterclockwise by default, so top to bottom draws the left half of the
        // upright ellipse and left to right the lower half of the flat one. Style 3 swaps the end
        // points to add the other halves dashed.
        target_->Arc(x - a, y - ry, x + a, y + ry, x, y - ry, x, y + ry);
        target_->Arc(x - rx, y - b, x + rx, y + b, x - rx, y, x + rx, y);
        if (style == 3) {
            tools.Pen(PS_DASH, 0, colours[AtomPattern]);
            target_->Arc(x - a, y - ry, x + a, y + ry, x, y + ry, x, y - ry);
            target_->Arc(x - rx, y - b, x + rx, y + b, x + rx, y, x - rx, y);
        }
        break;
    }
    case 4: {
        // Three half ellipses, the upright radius and two radii ending on the flat ellipse bound
        // the figure. The vertical hatch lines run from the left radius, whose slope is s, up to
        // the inner ellipse, which is half as wide as the atom and so gives the factor 4. With rx
        // = ry = 20, the line at k = 6 runs from 3 units below the centre to 16 above.
        const int inner = 1 + int(0.5f * rx), outer = 1 + int(0.9f * rx), flat = 1 + int(0.3f * ry);
        target_->Arc(x - inner, y - ry, x + inner, y + ry, x, y - ry, x, y + ry);
        target_->Arc(x - outer, y - ry, x + outer, y + ry, x, y + ry, x, y - ry);
        target_->Arc(x - rx, y - flat, x + rx, y + flat, x - rx, y, x + rx, y);
        Line(target_, x, y, x, y - ry);
        const float p = std::sqrt(0.23273657289002558f) * rx, q = std::sqrt(0.7950598640923311f) * rx;
        Line(target_, x, y, int(x - p), int(y + 0.3f * RootOrZero(r2 - p * p)));
        Line(target_, x, y, int(x + q), int(y + 0.3f * RootOrZero(r2 - q * q)));
        const float s = 0.3f * RootOrZero(r2 - p * p) / p;
        for (int k = 0; k < (rx >> 1); k += d)
            Line(target_, x - k, int(y + k * s), x - k, int(y - RootOrZero(r2 - 4.0f * k * k)));
        break;
    }
    case 5: {
        // The first loop draws full chords from half the height downwards. The second continues
        // upwards to the centre, but only between an ellipse of half the height and the right
        // edge. With rx = ry = 20 and d = 4, the chord at v = 10 reaches 17 units to each side,
        // and the line at u = 6 runs from 16 to 19 right of the centre.
        const int t = (ry + 1) / 2;
        for (int v = t; v < ry; v += d) {
            const int b = int(RootOrZero(r2 - float(v) * v) + 0.5f);
            Line(target_, x - b, y + v, x + b, y + v);
        }
        for (int u = t - d; u > 0; u -= d)
            Line(target_, x + int(RootOrZero(r2 - 4.0f * u * u) + 0.5f), y + u,
                 x + int(RootOrZero(r2 - float(u) * u) + 0.5f), y + u);
        break;
    }
    case 6: {
        // A quarter arc at two thirds of the size, counterclockwise from the bottom to the right.
        const int a = 2 * rx / 3, b = 2 * ry / 3;
        target_->Arc(x - a, y - b, x + a, y + b, x, y + b, x + a, y);
        break;
    }
    default:
        break;
    }
    return 1;
}

// Paints from the last component to the first, with remaining as the share not yet painted. Rings
// are full discs, each covering the middle of the one before: fractions 0.6 and 0.4 at radius 20
// give a disc of 20 in the second colour, then one of 12 in the first. As sectors, the second
// colour runs counterclockwise from 90 to 234 degrees and the first from there back to the top.
int DrawMixedSiteAtom(CDC* dc, int count, const COLORREF* colours, const float* fractions, COLORREF outline, int rings,
                      const int* widths, int x, int y, int rx, int ry)
{
    if (rx <= 1 && ry <= 1) {
        dc->SetPixel(x, y, colours[0]);
        return 1;
    }
    const float radius = rx < 1 || ry < 1 ? 1.0f : std::sqrt(float(rx) * float(ry));
    CPen* oldPen = dc->GetCurrentPen();
    CBrush* oldBrush = dc->GetCurrentBrush();
    CPen pattern(PS_SOLID, widths[1], outline);
    dc->SelectObject(&pattern);
    constexpr float pi = std::numbers::pi_v<float>;
    // Pie takes these points only as directions from the centre. The sine is subtracted because
    // device y grows downwards, which makes growing angles run counterclockwise, as Pie does.
    const auto radial = [&](float angle) {
        if (angle >= 2 * pi)
            angle -= 2 * pi;
        return POINT{LONG(std::floor(x + std::cos(angle) * rx + 0.5f)),
                     LONG(std::floor(y - std::sin(angle) * rx + 0.5f))};
    };
    float remaining = 1.0f;
    for (int k = count - 1; k >= 0 && remaining > 0; --k) {
        CBrush brush(colours[k]);
        dc->SelectObject(&brush);
        if (rings) {
            const int r = int(std::floor(remaining * radius + 0.5f));
            dc->Ellipse(x - r, y - r, x + r, y + r);
            remaining -= fractions[k];
        } else {
            const POINT start = radial((1 - remaining) * 2 * pi + pi / 2);
            remaining -= fractions[k];
            const POINT end = radial((1 - remaining) * 2 * pi + pi / 2);
            dc->Pie(x - rx, y - ry, x + rx, y + ry, start.x, start.y, end.x, end.y);
        }
        // The local brush is destroyed at the end of each round and must not be selected then.
        dc->SelectObject(oldBrush);
    }
    // The outline is drawn last and unfilled, so that it lies over the inner borders without
    // covering the colours.
    CPen edge(PS_SOLID, widths[0], outline);
    dc->SelectObject(&edge);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(x - rx, y - ry, x + rx, y + ry);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    return 1;
}

// The pen is centred on the atom's edge, so twice the width leaves the wanted width outside: 3
// needs a pen of 6. The null brush keeps whatever is already drawn inside.
void CPicturePainter::DrawAtomHalo(int width, int x, int y, int rx, int ry)
{
    DrawingTools tools(dc);
    tools.Pen(PS_SOLID, 2 * width, backgroundColour);
    tools.NullBrush();
    dc->Ellipse(x - rx, y - ry, x + rx, y + ry);
}

// Places the spot where the light direction meets the sphere and draws it as an ellipse narrowed
// towards the edge. The light vector is scaled to the radius, so its x and y parts give the offset
// from the centre directly. Must follow the projection of the same atom, whose pointScale it uses.
void CPicturePainter::DrawAtomHighlight(float radius, float spotRadius, COLORREF colour, int x, int y)
{
    float light[3] = {display->lightVector[0], display->lightVector[1], display->lightVector[2]};
    const float length = float(VecLength(light));
    if (length >= 0.000001f)
        for (float& c : light)
            c *= radius / length;
    const float zAxis[3] = {0, 0, 1}, xAxis[3] = {1, 0, 0};
    // Taking 0.9 of the angle keeps the spot from narrowing to a line: a light just short of 90
    // degrees gives at most 81, whose cosine is still about 0.16.
    const float theta = 0.9f * float(VecAngle(light, zAxis)) * DegreesToRadians;
    const float flat[3] = {light[0], light[1], 0};
    float phi = float(VecAngle(flat, xAxis)) * DegreesToRadians;
    if (light[1] < 0)
        phi = -phi;
    const float b = pointScale * spotRadius * meanScale;
    const float a = std::cos(theta) * b;
    const float full = pointScale * radius * meanScale;
    float offset = float(VecLength(flat)) * pointScale * meanScale;
    // Pulls the spot back until its outer tip touches the rim. With a full radius of 100, a spot
    // of 35 and a light at 60 degrees, the offset is 86.6 and a is 20.6, so the offset becomes
    // 79.4.
    if (offset + a > full)
        offset = full - a;
    // Eight points at steps of 45 degrees around the ellipse, turned by phi towards the light,
    // with y flipped for the device.
    POINT points[8];
    for (int k = 0; k < 8; ++k) {
        const float c = float(k) * std::numbers::pi_v<float> / 4;
        const float px = std::cos(c) * a + offset, py = std::sin(c) * b;
        const float X = px * std::cos(phi) - py * std::sin(phi), Y = py * std::cos(phi) + px * std::sin(phi);
        points[k] = {LONG(x + std::floor(X + 0.5f)), LONG(y - std::floor(Y + 0.5f))};
    }
    // Brightens all channels by the same amount: an intensity of 0.25 adds 128, so a channel of 60
    // becomes 188 and one of 180 stops at 255.
    const int lift = int(display->lightIntensity * 512);
    DrawingTools tools(dc);
    tools.Brush(RGB(std::clamp(GetRValue(colour) + lift, 0, 255), std::clamp(GetGValue(colour) + lift, 0, 255),
                    std::clamp(GetBValue(colour) + lift, 0, 255)));
    tools.NullPen();
    dc->Polygon(points, 8);
}

// Takes the figure from the cache or tessellates it, projects its points around the atom, and
// draws the outline or halo and then the inner lines. Returns 0 when no figure can be made; the
// half sizes are then 4 by 4.
int CPicturePainter::DrawEllipsoid(int index, const CAtom& atom, const COLORREF* colours, const int* widths,
                                   int* halfSizes)
{
    halfSizes[0] = halfSizes[1] = 4;
    const CAtomDesign& design = *AtomDesignOf(atom);
    // Owns a new figure until it is moved into the cache, or to the end of the call when nothing
    // is cached. Moving the owner does not move the figure, so t stays valid either way.
    std::unique_ptr<Tessellation> made;
    Tessellation* t = m_cacheEllipsoids ? m_ellipsoidCache[size_t(index)].get() : nullptr;
    const auto fail = [&] {
        if (m_cacheEllipsoids)
            m_ellipsoidCache[size_t(index)].reset();
        if (painting)
            DrawErrorMark(atom.viewPosition);
        return 0;
    };
    if (!t) {
        float e[16], s[3];
        if (!EllipsoidOf(atom, e, s))
            return fail();
        // The outline is the one seen from the eye: the normals are turned so that the eye
        // looks along z.
        float normals[16];
        std::copy_n(e, 16, normals);
        if (display->centralProjection) {
            const float* c = display->rotationCentre;
            const float* v = atom.viewPosition;
            // Points from the atom to the eye, which stands cameraDistance / enlargement above the
            // rotation centre. For a distance of 20, an atom 2 to the right of the centre gets
            // (-2, 0, 20).
            float eye[3] = {-(v[0] - c[0]), -(v[1] - c[1]),
                            display->cameraDistance / display->enlargement - (v[2] - c[2])};
            const float length = float(VecLength(eye));
            if (length > 0.000001f)
                for (float& x : eye)
                    x /= length;
            float align[16];
            MatAlignToAxis(eye, align);
            MatMultiply(e, align, normals);
        }
        made = std::make_unique<Tessellation>();
        t = made.get();
        // With painting off, only the outline is needed, for the box. A cached figure keeps the
        // kind it was made with, so painting, the ellipsoid flags and the atom's style must stay
        // the same while the cache is in use.
        if (!painting)
            t->kind = 0;
        else if (display->ellipsoidFlags & 1)
            t->kind = 16;
        else
            t->kind = design.style == 2 ? 1 : design.style == 3 ? 2 : design.style == 4 ? 3 : 0;
        t->hatchCount = (display->ellipsoidFlags & 8) ? -1 : display->ellipsoidHatchNumber;
        // The point counts must match the drawing code below, which reads rings of 32 points for
        // kind 16, and otherwise 128 outline points and rings in groups of 64.
        if (TessellateEllipsoid(e, s, normals, stereoMatrix, t->kind, t->kind == 16 ? 32 : 128, t->outline, t->rings,
                                t->octant, t->hatchCount, display->ellipsoidHatchDistance) < 0)
            return fail();
        if (m_cacheEllipsoids)
            m_ellipsoidCache[size_t(index)] = std::move(made);
    }

    // Points are offsets from the atom; a figure with a point too near the eye is left out.
    const auto project = [&](const std::vector<float>& points, int first, int count, std::vector<POINT>& out) {
        out.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            const float* d = &points[3 * size_t(first + i)];
            const float view[3] = {atom.viewPosition[0] + d[0], atom.viewPosition[1] + d[1],
                                   atom.viewPosition[2] + d[2]};
            if (!ProjectPoint(view, out[size_t(i)]))
                return false;
        }
        return true;
    };
    // The first point has to start the box; joining it to a default rectangle would stretch the
    // box to the device origin. Hence the separate flag.
    CRect box;
    bool boxed = false;
    const auto collect = [&](const std::vector<POINT>& points) {
        for (const POINT& p : points) {
            box = boxed ? CRect(std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                                std::max(box.bottom, p.y))
                        : CRect(p.x, p.y, p.x, p.y);
            boxed = true;
        }
    };
    const bool halo = widths[2] > 0;
    DrawingTools tools(dc);
    dc->SetBkColor(colours[AtomFill]);
    dc->SetBkMode(TRANSPARENT);
    std::vector<POINT> points;
    if (t->kind == 16) {
        tools.Pen(PS_SOLID, widths[0], colours[AtomOutline]);
        tools.NullBrush();
        // Rings are handled one by one, so one that comes too near the eye is left out while the
        // others are still drawn.
        for (int ring = 0; ring < 3; ++ring)
            if (project(t->rings, 32 * ring, 32, points)) {
                collect(points);
                points.push_back(points.front());
                if (painting)
                    dc->Polyline(points.data(), 33);
            }
    } else if (project(t->outline, 0, 128, points)) {
        // The points are measured before the first is repeated to close the figure, which makes
        // 129 of 128.
        collect(points);
        points.push_back(points.front());
        if (halo) {
            tools.Pen(PS_SOLID, 2 * widths[2], backgroundColour);
            tools.NullBrush();
        } else {
            const int code = design.pen;
            if (code == 1)
                tools.Pen(PS_SOLID, widths[0], colours[AtomOutline]);
            else if (code == 3 || code == 4)
                tools.Pen(code == 3 ? PS_DASH : PS_DOT, 0, colours[AtomOutline]);
            else
                tools.NullPen();
            SelectFill(tools, dc, design.brush, colours[AtomFill], colours[AtomPattern], backgroundColour);
            dc->SetBkColor(colours[AtomFill]);
        }
        if (painting)
            dc->Polygon(points.data(), 129);
    }
    // Inner lines belong only to the painted pass, since in the halo pass they would show in the
    // halo's place. The first three groups are open lines of 64 points; the other three, starting
    // at point 192, are drawn further down with the thin pen.
    if (painting && !halo && t->kind >= 1 && t->kind <= 3) {
        tools.Pen(PS_SOLID, widths[1], colours[AtomPattern]);
        for (int ring = 0; ring < 3; ++ring)
            if (project(t->rings, 64 * ring, 64, points))
                dc->Polyline(points.data(), 64);
        const bool backLines = (display->ellipsoidFlags & 4) != 0;
        const int thin = (display->ellipsoidFlags & 2) ? PS_SOLID : PS_DOT;
        POINT centre;
        if (t->kind == 3 && ProjectPoint(atom.viewPosition, centre)) {
            // The octant list starts with the ends of the three axes, followed by the hatch lines
            // in pairs: segment 2 uses points 7 and 8.
            for (int axis = 0; axis < 3; ++axis)
                if (project(t->octant, axis, 1, points))
                    Line(dc, centre.x, centre.y, points[0].x, points[0].y);
            for (int segment = 0; segment < t->hatchCount; ++segment)
                if (project(t->octant, 3 + 2 * segment, 2, points))
                    Line(dc, points[0].x, points[0].y, points[1].x, points[1].y);
            if (backLines) {
                tools.Pen(thin, 0, colours[AtomPattern]);
                // An ellipsoid is symmetric about its centre, so negating the nine coordinates of
                // the axis ends gives the opposite ends.
                std::vector<float> opposite(t->octant.begin(), t->octant.begin() + 9);
                for (float& c : opposite)
                    c = -c;
                for (int axis = 0; axis < 3; ++axis)
                    if (project(opposite, axis, 1, points))
                        Line(dc, centre.x, centre.y, points[0].x, points[0].y);
            }
        }
        if (t->kind == 2 || (t->kind == 3 && backLines)) {
            tools.Pen(thin, 0, colours[AtomPattern]);
            for (int ring = 0; ring < 3; ++ring)
                if (project(t->rings, 192 + 64 * ring, 64, points))
                    dc->Polyline(points.data(), 64);
        }
    }
    // When nothing could be projected, the half sizes keep the 4 by 4 set at the start.
    if (boxed) {
        halfSizes[0] = box.Width() / 2;
        halfSizes[1] = box.Height() / 2;
    }
    return 1;
}

// Draws a cross with arms of 0.15 cm and the error text, 0.5 cm high, starting at the end of its
// right arm. A point too near the eye gets no mark.
void CPicturePainter::DrawErrorMark(const float* view)
{
    POINT p;
    if (!ProjectPoint(view, p))
        return;
    const int a = int(meanScale * 0.15f);
    const COLORREF contrast = ResolveColor(0xFFFFFFFF);
    CString text;
    text.LoadString(IDS_PICTURE_ERROR);
    LOGFONTA lf;
    SetupLogFont(lf, "Arial", int(std::floor(scale[1] * 0.5f + 0.5f)), 0);
    CFont font;
    font.CreateFontIndirect(&lf);
    DrawingTools tools(dc);
    tools.Pen(PS_SOLID, 1, contrast);
    Line(dc, p.x, p.y - a, p.x, p.y + a);
    Line(dc, p.x - a, p.y, p.x + a, p.y);
    // DrawingTools does not cover the font, text colour and alignment, so they are put back by
    // hand below. The font must be deselected before it is destroyed at the end of the function.
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldText = dc->SetTextColor(contrast);
    const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(p.x + a, p.y, text);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
}

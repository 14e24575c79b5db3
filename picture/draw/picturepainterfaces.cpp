// Coordination polyhedra, face by face among the atoms in depth order: the outline (cut back to
// the ligand spheres when ligands are drawn large enough), open, filled or left out by the
// polyhedron's style and the face's orientation, coloured with back-face darkening, lighting and
// depth cueing, hatched in the face's own plane, and edged.
#include "picturepainter.h"

#include "model/displaygeometry.h"
#include "model/base/matrix.h"
#include "model/structure.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr COLORREF Undefined = 0xFFFFFFFF;

// The rotation of the display applied to a direction.
void TurnDirection(const float* m, const float* v, float* out)
{
    for (int k = 0; k < 3; ++k)
        out[k] = m[k] * v[0] + m[4 + k] * v[1] + m[8 + k] * v[2];
}

COLORREF AddToChannels(COLORREF c, int amount)
{
    const auto add = [amount](BYTE channel) { return BYTE(std::clamp(int(channel) + amount, 0, 255)); };
    return RGB(add(GetRValue(c)), add(GetGValue(c)), add(GetBValue(c)));
}

// The point on the sphere of radius r about centre in the direction of toward.
void PointToward(const float* centre, const float* toward, float r, float* out)
{
    float d[3] = {toward[0] - centre[0], toward[1] - centre[1], toward[2] - centre[2]};
    const float length = float(VecLength(d));
    for (int k = 0; k < 3; ++k)
        out[k] = centre[k] + (length > ZeroLength ? r * d[k] / length : 0.0f);
}

// A chain of outline points in the face's plane frame, followed from one end of the base edge
// while the height does not decrease.
struct Chain {
    std::vector<const float*> points;
    // The x at height y; false where the chain does not reach it.
    bool XAt(float y, float& x) const
    {
        for (size_t i = 1; i < points.size(); ++i) {
            const float* a = points[i - 1];
            const float* b = points[i];
            if (std::fabs(b[1] - a[1]) < 0.001f || y < a[1] || y > b[1])
                continue;
            x = a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
            return true;
        }
        return false;
    }
};

}  // namespace

int CPicturePainter::DrawPolygon(CDC* target_, const POINT* points, int count, const PolyhedronDrawStyle& style,
                                 int width)
{
    const COLORREF oldBackground = target_->SetBkColor(style.FillColor);
    const int oldMode = target_->SetBkMode(OPAQUE);
    CBrush brush;
    if (style.Style != 0) {
        if (style.Fill == 1)
            brush.CreateSolidBrush(style.FillColor);
        else if (style.Fill == 2)
            brush.CreateSolidBrush(backgroundColour);
        else if (style.Fill >= 3 && style.Fill <= 8)
            brush.CreateHatchBrush(style.Fill - 3, style.EdgeColor);
    }
    CBrush* oldBrush = target_->GetCurrentBrush();
    if (brush.GetSafeHandle())
        target_->SelectObject(&brush);
    else
        target_->SelectStockObject(NULL_BRUSH);
    CPen pen;
    if (width == -1 || style.Edge == 0)
        pen.CreatePen(PS_NULL, 0, 0);
    else if (style.Edge == 1)
        pen.CreatePen(PS_SOLID, width, style.EdgeColor);
    else if (style.Edge == 2)
        pen.CreatePen(PS_SOLID, width, backgroundColour);
    else if (style.Edge == 3 || style.Edge == 4)
        pen.CreatePen(style.Edge == 3 ? PS_DASH : PS_DOT, 0, style.EdgeColor);
    CPen* oldPen = target_->GetCurrentPen();
    if (pen.GetSafeHandle())
        target_->SelectObject(&pen);
    const int result = target_->Polygon(points, count);
    target_->SelectObject(oldPen);
    target_->SelectObject(oldBrush);
    target_->SetBkMode(oldMode);
    target_->SetBkColor(oldBackground);
    return result;
}

int CPicturePainter::DrawPolyhedronFace(int index)
{
    // Faces take no part in the cell-edge computation.
    if (!painting)
        return 0;
    const CArray<CAtom>& centres = structure->atoms.faceCentres;
    const CArray<CPolyhedron>& polyhedra = structure->polyhedra.polyhedra;
    if (index < 0 || index >= centres.GetSize())
        return 0;
    const CAtom& faceCentre = centres[index];
    if (faceCentre.bondCount < 0 || faceCentre.bondCount >= polyhedra.GetSize())
        return 0;
    const CPolyhedron& polyhedron = polyhedra[faceCentre.bondCount];
    if (faceCentre.firstBond < 0 || faceCentre.firstBond >= polyhedron.Faces.GetSize())
        return 0;
    const CPolygon& face = polyhedron.Faces[faceCentre.firstBond];
    const int m = std::min<int>(face.VertexCount, 8);
    const CArray<CAtom>& atoms = structure->atoms.atoms;
    if (m < 3)
        return 0;
    for (int k = 0; k < m; ++k)
        if (face.Vertices[k] < 0 || face.Vertices[k] >= atoms.GetSize())
            return 0;

    // The outline in view coordinates: the corners, or an arc on each ligand's sphere.
    const bool arcs = display->ligandFactor > 0.1f;
    std::vector<float> outline;
    float meanDepth = 0;
    for (int k = 0; k < m; ++k) {
        const CAtom& corner = atoms[face.Vertices[k]];
        const float* p = corner.viewPosition;
        meanDepth += p[2] / float(m);
        if (!arcs) {
            outline.insert(outline.end(), p, p + 3);
            continue;
        }
        const float* previous = atoms[face.Vertices[(k + m - 1) % m]].viewPosition;
        const float* next = atoms[face.Vertices[(k + 1) % m]].viewPosition;
        const float r = ModelRadius(corner);
        float arc[12];
        PointToward(p, previous, r, arc);
        PointToward(p, next, r, arc + 9);
        InterpolateArc(p, arc, 0, 3);
        outline.insert(outline.end(), arc, arc + 12);
    }
    const int n = int(outline.size() / 3);
    std::vector<POINT> device(size_t(n), POINT{});
    // A point within 5 cm of the eye leaves the face out.
    for (int i = 0; i < n; ++i)
        if (!ProjectPoint(&outline[size_t(3 * i)], device[size_t(i)]))
            return 0;

    PolyhedronDrawStyle style;
    polyhedron.GetDrawStyle(style);
    float normal[3];
    TurnDirection(display->orientation, face.Normal, normal);
    float view[3] = {0, 0, 1};
    if (display->centralProjection && display->enlargement > 0.01f) {
        const float* c = display->rotationCentre;
        const float* f = faceCentre.viewPosition;
        view[0] = -(f[0] - c[0]);
        view[1] = -(f[1] - c[1]);
        view[2] = display->cameraDistance / display->enlargement - (f[2] - c[2]);
    }
    const float angle = float(VecAngle(normal, view));
    const bool front = angle < 90.0f;
    if (style.Style == 2 && !front && !hideFrontFaces)
        return 0;
    bool open = style.Style == 0 || (style.Style == 1 && front && angle < style.FrontAngle);
    if (hideFrontFaces && front)
        open = true;

    // Colours; an undefined colour contrasts with the background and takes no effects.
    COLORREF fill = style.FillColor, edge = style.EdgeColor;
    if (fill != Undefined) {
        if (!front && display->backFaceDarkening)
            fill = AddToChannels(fill, -64);
        if (front && display->lighting) {
            const float k = std::cos(float(VecAngle(normal, display->lightVector)) * DegToRad);
            const float factor = k > 0 ? 2 * k - 1 : -1.0f;
            fill = AddToChannels(fill, int(display->lightIntensity * 256 * factor));
        }
    }
    if (display->depthCueing) {
        const int cue = int(display->depthCueingIntensity * (meanDepth - display->rotationCentre[2]));
        if (fill != Undefined)
            fill = AddToChannels(fill, cue);
        if (edge != Undefined)
            edge = AddToChannels(edge, cue);
    }
    style.FillColor = ResolveColor(fill);
    style.EdgeColor = ResolveColor(edge);

    style.Style = open ? 0 : 1;
    const int result = DrawPolygon(dc, device.data(), n, style, -1);
    const BYTE hatched = style.HatchWhat;
    if (!open && style.HatchDist > 0 && (hatched == 3 || (hatched == 1 && front) || (hatched == 2 && !front)))
        DrawFaceHatching(outline, arcs, normal, style, polyhedron);
    style.Style = 0;
    DrawPolygon(dc, device.data(), n, style, EmphasisedWidth(polyhedron.EdgeThick, meanDepth));
    return result;
}

void CPicturePainter::DrawFaceHatching(const std::vector<float>& outline, bool arcs, const float* normal,
                                       const PolyhedronDrawStyle& style, const CPolyhedron& polyhedron)
{
    const int n = int(outline.size() / 3);
    const auto point = [&](int i) { return &outline[size_t(3 * (((i % n) + n) % n))]; };
    // Only arc ends take part with arcs: the points 4k (arc start) and 4k + 3 (arc end).
    const auto usable = [&](int i) { return !arcs || i % 4 == 0 || i % 4 == 3; };

    // The base edge makes the largest angle with the hatch vector (angles over 90 folded back).
    float hatch[3];
    TurnDirection(display->orientation, style.HatchVector, hatch);
    int base = -1;
    float largest = -1;
    for (int i = arcs ? 3 : 0; i < n; i += arcs ? 4 : 1) {
        const float* a = point(i);
        const float* b = point(i + 1);
        const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        float angle = float(VecAngle(d, hatch));
        if (angle > 90)
            angle = 180 - angle;
        if (angle > largest)
            largest = angle, base = i;
    }
    const float* b0 = point(base);
    const float* b1 = point(base + 1);

    // The plane frame: origin at the base edge's middle, normal along z, base edge along x, the
    // face on the side of positive y.
    float shift[16], align[16], turn[16], moved[16], frame[16], back[16];
    MatSetIdentity(shift);
    for (int k = 0; k < 3; ++k)
        shift[12 + k] = -(b0[k] + b1[k]) / 2;
    if (!MatAlignToAxis(normal, align))
        return;
    MatMultiply(shift, align, moved);
    float e0[3], e1[3];
    TransformPoint(moved, b0, e0);
    TransformPoint(moved, b1, e1);
    const float phi = float(std::atan2(e1[1] - e0[1], e1[0] - e0[0]) * RadToDeg);
    std::vector<float> planar(outline.size());
    for (float extra : {0.0f, 180.0f}) {
        MatRotationAboutAxis(2, turn, phi + extra);
        MatMultiply(moved, turn, frame);
        float meanY = 0;
        for (int i = 0; i < n; ++i) {
            TransformPoint(frame, point(i), &planar[size_t(3 * i)]);
            meanY += planar[size_t(3 * i + 1)];
        }
        if (meanY >= 0)
            break;
    }
    MatInvert(frame, back);
    const auto planarPoint = [&](int i) { return &planar[size_t(3 * (((i % n) + n) % n))]; };

    // The two chains rise from the base edge's ends; the lower of their tops limits the lines.
    const int start = planarPoint(base)[0] <= planarPoint(base + 1)[0] ? base : base + 1;
    const int end = start == base ? base + 1 : base;
    const int away = start == base ? -1 : 1;
    Chain chains[2];
    const int usableCount = arcs ? 2 * (n / 4) : n;
    for (int side = 0; side < 2; ++side) {
        const int step = side == 0 ? away : -away;
        int i = side == 0 ? start : end;
        chains[side].points.push_back(planarPoint(i));
        for (int taken = 1; taken < usableCount; ++taken) {
            int next = i + step;
            while (!usable(((next % n) + n) % n))
                next += step;
            if (planarPoint(next)[1] < planarPoint(i)[1])
                break;
            chains[side].points.push_back(planarPoint(next));
            i = next;
        }
    }
    const float top = std::min(chains[0].points.back()[1], chains[1].points.back()[1]);
    const float distance = style.HatchDist / 100.0f;
    const float baseLength = float(std::hypot(b1[0] - b0[0], b1[1] - b0[1], b1[2] - b0[2]));
    const float inset = polyhedron.HatchLambda < 1 ? (1 - polyhedron.HatchLambda) * 0.5f * baseLength : 0.0f;

    CPen* oldPen = dc->GetCurrentPen();
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int k = 1; float(k) * distance < top; ++k) {
        const float y = float(k) * distance;
        float left, right;
        if (!chains[0].XAt(y, left) || !chains[1].XAt(y, right))
            continue;
        if (inset > 0) {
            if (std::fabs(right - left) < 2 * inset)
                continue;
            left += left < right ? inset : -inset;
            right += left < right ? -inset : inset;
        }
        const float ends[2][3] = {{left, y, 0}, {right, y, 0}};
        float viewEnds[2][3];
        POINT p[2];
        bool projected = true;
        for (int j = 0; j < 2; ++j) {
            TransformPoint(back, ends[j], viewEnds[j]);
            projected = projected && ProjectPoint(viewEnds[j], p[j]);
        }
        if (!projected)
            continue;
        const float depth = (viewEnds[0][2] + viewEnds[1][2]) / 2;
        const COLORREF colour = DepthCuedColor(depth, style.HatchColor);
        CPen pen;
        if (polyhedron.HatchPen == 3 || polyhedron.HatchPen == 4)
            pen.CreatePen(polyhedron.HatchPen == 3 ? PS_DASH : PS_DOT, 0, colour);
        else
            pen.CreatePen(PS_SOLID, EmphasisedWidth(polyhedron.HatchThick, depth), colour);
        dc->SelectObject(&pen);
        dc->MoveTo(p[0]);
        dc->LineTo(p[1]);
        dc->SelectObject(oldPen);
    }
    dc->SetBkMode(oldMode);
}

/*
 * Computes the points from which ellipsoids, arcs and tapered lines are drawn, together with the
 * scales for probability and device resolution. An ellipsoid is described by a matrix for its
 * principal axes and three semi-axes; points are built in the principal frame and then
 * transformed. Its tessellation goes from the three principal rings to the silhouette, then to
 * front and back halves and the hatched octant, each stage using the one before. The other
 * functions stand alone and keep no state.
 */
#include "displaygeometry.h"

#include "model/base/matrix.h"
#include "model/base/tables.h"

#include "platform/gdi/dc.h"

#include <cmath>

namespace {

constexpr float TinyLength = 1e-6f;

// Scale that brings a direction d (principal-axis frame) onto the ellipsoid surface.
float SurfaceScale(const float* d, const float* s)
{
    // Dividing by the semi-axes turns the ellipsoid into a unit sphere, and the inverse length
    // there is the scale. Direction (1, 0, 0) with semi-axis 2 gives 1 / 0.5 = 2. The direction
    // must not be zero, nor any semi-axis.
    float x = d[0] / s[0], y = d[1] / s[1], z = d[2] / s[2];
    float sum = x * x + y * y + z * z;
    return float(1.0 / std::sqrt(double(sum)));
}

void Normalise(float* v)
{
    float length = float(VecLength(v));
    // A vector shorter than TinyLength is left as it is, to avoid dividing by almost nothing.
    if (length >= TinyLength)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

void Cross(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void Append(std::vector<float>& out, const float* p)
{
    out.insert(out.end(), p, p + 3);
}

// Vertex layout shared by the rings and the outline circle: n points, four quarter runs that
// mirror each other, none at 90 or 270 degrees.
void QuarterLayout(int n, const float* sines, const float* cosines, float a, float b, int f1, int f2,
                   std::vector<float>& vertices)
{
    vertices.assign(3 * size_t(n), 0.0f);
    // n must be a multiple of 4. With n = 16 the step j = 0 sets vertices 0, 7, 8 and 15, so 7 and
    // 8 coincide at 180 degrees and 15 and 0 at 0 degrees. The coordinate that is neither f1 nor
    // f2 stays 0.
    const int q = n / 4, h = n / 2;
    auto set = [&](int index, float u, float v) {
        vertices[3 * index + f1] = u;
        vertices[3 * index + f2] = v;
    };
    for (int j = 0; j < q; ++j) {
        set(j, a * cosines[j], b * sines[j]);
        set(h - 1 - j, -a * cosines[j], b * sines[j]);
        set(h + j, -a * cosines[j], -b * sines[j]);
        set(n - 1 - j, a * cosines[j], -b * sines[j]);
    }
}

}  // namespace

double EllipsoidRadiusInDirection(const float* e, const float* semiAxes, const float* direction)
{
    float inverse[16], u[3];
    MatInvert(e, inverse);
    // The inverse brings the direction into the principal frame, where SurfaceScale works; for a
    // vector of unit length that scale is the radius itself.
    TransformPoint(inverse, direction, u);
    Normalise(u);
    return SurfaceScale(u, semiAxes);
}

// Style 0 yields the outline only, style 3 outline, rings and octant, and styles from 16 up just
// the three rings in vertex order; the rest yield outline and rings. Negative results report
// unusable semi-axes (-1), segments (-2) or hatching (-3), and are returned before the output
// vectors are cleared, so these keep their old contents.
int TessellateEllipsoid(const float* e, const float* semiAxes, const float* n, const float* w, int style, int segments,
                        std::vector<float>& outline, std::vector<float>& rings, std::vector<float>& octant,
                        int& hatchCount, float hatchSpacing)
{
    const float* s = semiAxes;
    for (int i = 0; i < 3; ++i)
        if (double(s[i]) < 0.001)
            return -1;
    if (segments < 16 || segments % 4 != 0)
        return -2;
    // A negative hatchCount asks for lines at hatchSpacing, which must then be large enough to
    // divide by; otherwise it is the number of lines per axis.
    if (hatchCount > 32 || (hatchCount < 0 && double(hatchSpacing) < 0.001))
        return -3;

    outline.clear();
    rings.clear();
    octant.clear();
    const int count = segments, q = count / 4, h = count / 2;
    const float step = (360.0f / float(count)) * DegToRad;
    std::vector<float> sines(q + 1), cosines(q + 1);
    float angle = 0;
    for (int j = 0; j <= q; ++j) {
        sines[j] = float(std::sin(double(angle)));
        cosines[j] = float(std::cos(double(angle)));
        angle += step;
    }

    static const int planes[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    std::vector<float> positions[3], normalZ[3];
    float silhouette[3][3] = {};
    for (int k = 0; k < 3; ++k) {
        const int f1 = planes[k][0], f2 = planes[k][1];
        std::vector<float> vertices;
        QuarterLayout(count, sines.data(), cosines.data(), s[f1], s[f2], f1, f2, vertices);
        positions[k].resize(vertices.size());
        for (int i = 0; i < count; ++i)
            TransformPoint(e, &vertices[3 * i], &positions[k][3 * i]);
        if (style >= 16)
            continue;
        normalZ[k].resize(count);
        float smallest = 999;
        for (int i = 0; i < count; ++i) {
            // Both neighbours are used because adjacent vertices can coincide, and a chord from
            // one to the other still has a length there.
            const float* p = &vertices[3 * ((i + count - 1) % count)];
            const float* r = &vertices[3 * ((i + 1) % count)];
            float normal[3] = {};
            // The chord turned by a right angle in the ring's plane points outwards: at 0 degrees
            // the chord runs along (0, 1), which gives the normal (1, 0).
            normal[f1] = r[f2] - p[f2];
            normal[f2] = -(r[f1] - p[f1]);
            Normalise(normal);
            float turned[3];
            TransformPoint(n, normal, turned);
            normalZ[k][i] = turned[2];
            // The vertex whose normal is closest to perpendicular to the line of sight lies
            // nearest the silhouette; one is kept per ring.
            if (std::fabs(turned[2]) < smallest) {
                smallest = std::fabs(turned[2]);
                for (int c = 0; c < 3; ++c)
                    silhouette[k][c] = positions[k][3 * i + c];
            }
        }
    }

    if (style >= 16) {
        for (const auto& ring : positions)
            rings.insert(rings.end(), ring.begin(), ring.end());
        return 0;
    }

    // Outline plane: the largest of the three cross products of the silhouette points.
    static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Two silhouette points and the centre span the outline plane. Points almost in line with the
    // centre give a short cross product and a poorly defined plane, hence the choice of the
    // longest.
    float normal[3] = {}, longest = 0;
    int chosen = 0;
    for (int p = 0; p < 3; ++p) {
        float x[3];
        Cross(silhouette[pairs[p][0]], silhouette[pairs[p][1]], x);
        float length = float(VecLength(x));
        if (length > longest) {
            longest = length;
            chosen = p;
            for (int c = 0; c < 3; ++c)
                normal[c] = x[c];
        }
    }
    float r[16], rInverse[16], eInverse[16];
    MatAlignToAxis(normal, r);
    MatInvert(r, rInverse);
    MatInvert(e, eInverse);
    std::vector<float> circle;
    QuarterLayout(count, sines.data(), cosines.data(), 1, 1, 0, 1, circle);
    outline.reserve(3 * size_t(count + 2));
    // The unit circle is turned into the outline plane, and each point is then moved along its
    // direction from the centre onto the surface.
    for (int i = 0; i < count; ++i) {
        float p[3], d[3];
        TransformPoint(rInverse, &circle[3 * i], p);
        TransformPoint(eInverse, p, d);
        float length = float(VecLength(p));
        if (length >= TinyLength) {
            float scale = SurfaceScale(d, s) / length;
            for (float& c : p)
                c *= scale;
        }
        Append(outline, p);
    }
    // The two points that fixed the plane follow the circle, so the outline holds count + 2
    // points.
    Append(outline, silhouette[pairs[chosen][0]]);
    Append(outline, silhouette[pairs[chosen][1]]);

    if (style == 0)
        return 0;

    // Each ring as its front half, then its back half, starting where the normals turn to face
    // the viewer. A ring without a turn (one lying in the view plane) starts at vertex 0.
    rings.assign(3 * size_t(count) * 3, 0.0f);
    for (int k = 0; k < 3; ++k) {
        std::vector<int> crossings;
        for (int i = 0; i < count; ++i) {
            // The index after the change of sign is stored, so that a half begins with the first
            // vertex that has the new sign.
            int next = (i + 1) % count;
            if ((normalZ[k][i] >= 0) != (normalZ[k][next] >= 0))
                crossings.push_back(next);
        }
        int start = 0;
        if (crossings.size() >= 2)
            start = normalZ[k][crossings[0]] >= 0 ? crossings[0] : crossings[1];
        for (int i = 0; i < count; ++i) {
            int vertex = (start + i) % count;
            // The three front halves come first, then the three back halves. With count = 16, ring
            // 1 fills points 8 to 15 and 32 to 39.
            size_t target = i < h ? size_t(k * h + i) : size_t(3 * h + k * h + (i - h));
            for (int c = 0; c < 3; ++c)
                rings[3 * target + c] = positions[k][3 * vertex + c];
        }
    }

    if (style != 3)
        return 0;

    float c[16];
    MatMultiply(n, w, c);
    int codes[3];
    for (int t = 0; t < 3; ++t) {
        float unit[3] = {}, turned[3];
        unit[t] = 1;
        TransformPoint(c, unit, turned);
        // The sign picks the end of each axis that faces the viewer: a second axis pointing away
        // gives -2. Together the three signs select the octant to draw.
        codes[t] = turned[2] >= 0 ? t + 1 : -(t + 1);
    }
    float signedAxes[3];
    for (int t = 0; t < 3; ++t) {
        int axis = (codes[t] < 0 ? -codes[t] : codes[t]) - 1;
        float unit[3] = {}, end[3];
        unit[axis] = codes[t] < 0 ? -1.0f : 1.0f;
        TransformPoint(e, unit, end);
        float length = float(VecLength(end));
        // The end point is brought to the length of its semi-axis; these three ends open the
        // octant list.
        if (length >= TinyLength)
            for (float& v : end)
                v *= s[axis] / length;
        Append(octant, end);
        signedAxes[t] = codes[t] < 0 ? -s[t] : s[t];
    }
    int counts[3];
    for (int t = 0; t < 3; ++t)
        counts[t] = hatchCount < 0 ? int((s[t] - 0.0001f) / hatchSpacing) : hatchCount;
    if (hatchCount != 0) {
        int written = 0;
        for (int t = 0; t < 3; ++t) {
            const int l = (t + 1) % 3, m = (t + 2) % 3;
            float stepT = hatchCount < 0 ? (signedAxes[t] < 0 ? -hatchSpacing : hatchSpacing)
                                         : signedAxes[t] / float(counts[t] + 1);
            for (int i = 1; i <= counts[t]; ++i) {
                float v = stepT * float(i);
                float a[3] = {}, b[3] = {}, ta[3], tb[3];
                a[t] = b[t] = v;
                // Each line runs from the axis to the ellipse in the plane of axes t and l. With
                // s[t] = 1, v = 0.6 and s[l] = 2 it ends at 0.8 * 2 = 1.6.
                b[l] = std::sqrt(1 - v * v / (s[t] * s[t])) * signedAxes[l];
                b[m] = 0;
                TransformPoint(e, a, ta);
                TransformPoint(e, b, tb);
                Append(octant, ta);
                Append(octant, tb);
                ++written;
            }
        }
        // On return hatchCount is the total over all three axes, each line being two points after
        // the axis ends. A caller must set it again before the next call.
        hatchCount = written;
    }
    return 0;
}

int InterpolateArc(const float* centre, float* points, int a, int b)
{
    // Points a and b must already be filled in; only those between them are written. Neighbouring
    // indices leave nothing to write but still return 1.
    if (a < 0 || b < 1 || b - a < 1)
        return 0;
    const int m = b - a;
    float u[3], v[3];
    for (int c = 0; c < 3; ++c) {
        u[c] = points[3 * a + c] - centre[c];
        v[c] = points[3 * b + c] - centre[c];
    }
    const float angle = float(VecAngle(u, v));
    const float r0 = float(VecLength(u)), rm = float(VecLength(v));

    float axis[3], align[16], turn[16], q[16], qInverse[16], turned[3];
    // The arc's plane is turned into the xy plane with u along the x axis, so that each point
    // needs just an angle and a radius; qInverse takes it back.
    Cross(u, v, axis);
    MatAlignToAxis(axis, align);
    TransformPoint(align, u, turned);
    const float xAxis[3] = {1, 0, 0};
    float g = float(VecAngle(turned, xAxis));
    if (turned[1] < 0)
        g = -g;
    MatRotationAboutAxis(2, turn, g);
    MatMultiply(align, turn, q);
    TransformPoint(q, v, turned);
    float step = angle / float(m);
    // When b lies below the x axis the angle must run the other way, or the arc would move away
    // from b.
    if (turned[1] < 0)
        step = -step;
    MatInvert(q, qInverse);

    float t = 0;
    for (int i = 1; i < m; ++i) {
        t += step;
        // The radius changes evenly, so unequal ends still join up: from 10 to 14 in 4 steps the
        // points between lie at 11, 12 and 13.
        float r = r0 + float(i) * (rm - r0) / float(m);
        float radians = t * DegToRad;
        float inPlane[3] = {r * float(std::cos(double(radians))), r * float(std::sin(double(radians))), 0};
        float p[3];
        TransformPoint(qInverse, inPlane, p);
        for (int c = 0; c < 3; ++c)
            points[3 * (a + i) + c] = centre[c] + p[c];
    }
    return 1;
}

int BuildTaperedLineOutline(int w1, int w2, int& count, POINT* points, int x1, int y1, int x2, int y2)
{
    // Refused input leaves count and points untouched. The test for equal ends also keeps the
    // length below from being 0.
    if ((w1 <= 1 && w2 <= 1) || (x1 == x2 && y1 == y2) || !points)
        return 0;
    double dx = double(x2) - x1, dy = double(y2) - y1;
    double length = std::sqrt(dx * dx + dy * dy);
    double px = dy / length, py = -dx / length;
    double h1 = w1 / 2.0, h2 = w2 / 2.0;
    auto at = [](double v) { return LONG(std::floor(v + 0.5)); };
    // Half of each width goes to either side, in an order that walks round the shape. From (0, 0)
    // to (10, 0) with widths 4 and 2 the corners are (0, -2), (0, 2), (10, 1) and (10, -1). The
    // array needs room for four points.
    points[0] = {at(x1 + h1 * px), at(y1 + h1 * py)};
    points[1] = {at(x1 - h1 * px), at(y1 - h1 * py)};
    points[2] = {at(x2 - h2 * px), at(y2 - h2 * py)};
    points[3] = {at(x2 + h2 * px), at(y2 + h2 * py)};
    count = 4;
    return 1;
}

float EllipsoidProbabilityScale(float percent)
{
    if (percent < 1.0f || percent > 99.99f)
        return 0;
    // The table holds percentages times 100 and scales times 10000, so 50 percent is looked up as
    // 5000 and the result is multiplied by 0.0001.
    const float x = percent * 100.0f;
    int row = 0;
    // Stops at the first row not below x, or at the last row; this relies on the table ascending
    // in its first column.
    while (row < EllipsoidProbabilityRows - 1 && EllipsoidProbabilityTable[row][0] < x)
        ++row;
    const double x1 = EllipsoidProbabilityTable[row][0], y1 = EllipsoidProbabilityTable[row][1];
    double scale = y1;
    // Between two rows the scale is interpolated linearly. An exact hit, or a value outside the
    // table, takes the scale of the row found.
    if (x < x1 && row > 0) {
        const double x0 = EllipsoidProbabilityTable[row - 1][0], y0 = EllipsoidProbabilityTable[row - 1][1];
        scale = y0 + (y1 - y0) * (double(x) - x0) / (x1 - x0);
    }
    return float(scale * 0.0001);
}

BOOL GetPixelsPerCm(const CDC& dc, float& x, float& y)
{
    const int perInchX = dc.GetDeviceCaps(LOGPIXELSX);
    const int perInchY = dc.GetDeviceCaps(LOGPIXELSY);
    if (perInchX < 1 || perInchY < 1) {
        // The fallback of 1 keeps the outputs usable as divisors even when the device reports no
        // resolution.
        x = y = 1.0f;
        return FALSE;
    }
    // An inch is 2.54 cm, so 96 pixels per inch give about 37.8 per cm.
    x = float(perInchX) / 2.54f;
    y = float(perInchY) / 2.54f;
    return TRUE;
}

// Polyhedron faces: which faces are filled, left open or left out by style and orientation,
// their colours, the hatch lines in the face's plane, the outline arcs on the ligand spheres and
// the polygon of the design preview.
#include "picture/draw/picturepainter.h"

#include "painterfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The call strings print a COLORREF in hex with blue in the high byte and leading zeros dropped,
// so RGB(200, 100, 50) appears below as 3264c8 and RGB(0, 0, 90) as 5a0000.
constexpr COLORREF Fill = RGB(200, 100, 50);
constexpr COLORREF Edge = RGB(0, 0, 90);
constexpr COLORREF Hatch = RGB(0, 70, 0);

// A triangle at (0, 0, 0), (2, 0, 0), (0, 2, 0) Å, on the device (200, 150), (280, 150),
// (200, 70), as the one face of a polyhedron around a fourth atom, with the normal given.
class FacePicture : public testing::Test {
protected:
    // Site coordinates are a tenth of the positions in Å. One Å is 40 device units and y runs
    // upward, so 0.2 in y lands on 150 - 2 * 40 = 70. The fourth site lies 1 Å behind the face,
    // which the depth order test relies on.
    FacePicture() : p({SiteAt(0, 0, 0), SiteAt(0.2f, 0, 0), SiteAt(0, 0.2f, 0), SiteAt(0.1f, 0.1f, -0.1f)})
    {
        const int corners[3] = {p.Place(0), p.Place(1), p.Place(2)};
        CPolyhedron polyhedron;
        polyhedron.CentralAtom = p.Place(3);
        polyhedron.Style = 2;
        polyhedron.Fill = 1;
        polyhedron.Edge = 1;
        polyhedron.FillColor = LONG(Fill);
        polyhedron.EdgeColor = LONG(Edge);
        polyhedron.HatchColor = LONG(Hatch);
        // Millimetres on paper: 0.5 mm at 40 units per cm gives the pen width 2 seen in Edged.
        polyhedron.EdgeThick = 0.5f;
        // With hatching off, the tests that compare whole call lists see just the fill and the
        // edge polygon; the hatch test switches it on row by row.
        polyhedron.HatchWhat = 0;
        polyhedron.HatchDist = 0.5f;
        polyhedron.HatchLambda = 1;
        polyhedron.HatchThick = 0.25f;
        polyhedron.HatchVector[0] = 1;
        polyhedron.FrontAngle = 60;
        CPolygon face;
        for (int k = 0; k < 3; ++k)
            face.Vertices[k] = corners[k];
        face.VertexCount = 3;
        polyhedron.Faces.Add(face);
        p.s.polyhedra.polyhedra.Add(polyhedron);
        // View positions are stored and follow from the atom positions, so the recalculation comes
        // first. A test that moves the rotation centre afterwards has to run TransformView again.
        p.s.RecalculateAtomPositions();
        p.s.atoms.TransformView(p.s.displayData.orientation, p.s.displayData.rotationCentre);
        // The factor 0.5 gives a radius of 0.25 Å, so 0.1 gives 0.05 Å or 2 device units, small
        // enough for the face to keep three plain corners instead of arcs.
        p.s.displayData.ligandFactor = 0.1f;
        p.s.displayData.backFaceDarkening = 0;
        SetNormal(0, 0, 1);
    }
    CPolyhedron& Polyhedron() { return p.s.polyhedra.polyhedra[0]; }
    // Setting the normal by hand turns the face toward the viewer (positive z) or away from them
    // while its device points stay the same, so one expected polygon serves all orientations.
    void SetNormal(float x, float y, float z)
    {
        float* n = Polyhedron().Faces[0].Normal;
        n[0] = x, n[1] = y, n[2] = z;
    }
    // The face drawn alone; the drawing calls.
    std::vector<std::string> DrawFace(int* result = nullptr, int hideFrontFaces = 0)
    {
        // Recorded calls pile up from draw to draw, so the old ones are dropped first. Those of
        // this draw stay in dc, where the hatch and arc tests read them after the return.
        dc.ClearCalls();
        PictureOptions options = PlainOptions();
        options.hidePolyhedronFrontFaces = hideFrontFaces;
        // Options are handed over at construction, so each draw builds its own painter. It also
        // starts with painting switched on, whatever an earlier painter was set to.
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        const int r = painter.DrawPolyhedronFace(0);
        if (result)
            *result = r;
        return DrawingCalls(dc);
    }

    PainterPicture p;
    CRecordingDC dc;
};

const std::string Triangle = "Polygon 200 150 280 150 200 70";
// Pens print as style/width/colour and brushes as style/colour, in GDI codes: pen 5 is PS_NULL,
// brush 0 BS_SOLID and brush 1 BS_NULL. The fill has no outline of its own; the edge follows as a
// second polygon.
const std::string Filled = Triangle + " pen 5/0/0 brush 0/3264c8";
// An open face still makes its first Polygon call, but with neither pen nor brush, so nothing
// shows and the count of calls stays at two.
const std::string Open = Triangle + " pen 5/0/0 brush 1/0";
const std::string Edged = Triangle + " pen 0/2/5a0000 brush 1/0";

struct StyleCase {
    SHORT style;
    float normal[3];
    int hideFrontFaces;
    std::vector<std::string> calls;
};

TEST_F(FacePicture, StylesAndOrientationDecideFillOpenOrNothing)
{
    // Ten degrees beyond the FrontAngle of 60: the normal's z is cos 70 = 0.34, below cos 60 =
    // 0.5, so style 1 fills this face although it still looks toward the viewer.
    const float tilted = 70 * 3.14159265f / 180;
    const StyleCase cases[] = {
        {2, {0, 0, 1}, 0, {Filled, Edged}},
        {2, {0, 0, -1}, 0, {}},  // a closed polyhedron hides its back faces
        {2, {0, 0, -1}, 1, {Filled, Edged}},  // unless the front faces are hidden
        {2, {0, 0, 1}, 1, {Open, Edged}},
        {1, {0, 0, 1}, 0, {Open, Edged}},  // seen straight on: within the opening angle
        {1, {std::sin(tilted), 0, std::cos(tilted)}, 0, {Filled, Edged}},
        {1, {0, 0, -1}, 0, {Filled, Edged}},
        {0, {0, 0, 1}, 0, {Open, Edged}},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " normal z " << c.normal[2] << " hide "
                                        << c.hideFrontFaces);
        Polyhedron().Style = c.style;
        SetNormal(c.normal[0], c.normal[1], c.normal[2]);
        // Comparing the whole list also fixes the order: the fill comes before the edge and so
        // cannot cover it. A hidden face leaves an empty list, without even its edge.
        EXPECT_EQ(DrawFace(nullptr, c.hideFrontFaces), c.calls);
    }
}

struct ColourCase {
    float normalZ;
    BYTE darkening, lighting, depthCueing;
    LONG fill;
    int whiteBackground;
    COLORREF fillDrawn, edgeDrawn;
};

TEST_F(FacePicture, ColoursTakeDarkeningLightingAndDepthCueing)
{
    // Style 2 would drop the rows whose normal points away, so style 1 is used to get both
    // orientations filled.
    Polyhedron().Style = 1;
    Polyhedron().FrontAngle = 0;  // every face filled
    p.s.displayData.lightIntensity = 0.25f;
    p.s.displayData.lightVector[0] = p.s.displayData.lightVector[1] = 0;
    // The light shines along the viewing axis, so a normal of (0, 0, 1) meets it head on.
    p.s.displayData.lightVector[2] = 1;
    p.s.displayData.depthCueingIntensity = 10;
    p.s.displayData.rotationCentre[2] = -1;  // the face lies 1 Å in front of it
    // The stored view positions still belong to the old rotation centre; without this call the
    // face would stay at depth 0 and depth cueing would change nothing.
    p.s.atoms.TransformView(p.s.displayData.orientation, p.s.displayData.rotationCentre);
    const ColourCase cases[] = {
        {1, 0, 0, 0, LONG(Fill), 0, Fill, Edge},
        {-1, 1, 0, 0, LONG(Fill), 0, RGB(136, 36, 0), Edge},
        {1, 1, 0, 0, LONG(Fill), 0, Fill, Edge},  // front faces are not darkened
        {1, 0, 1, 0, LONG(Fill), 0, RGB(255, 164, 114), Edge},
        {-1, 0, 1, 0, LONG(Fill), 0, Fill, Edge},  // nor are back faces lit
        {1, 0, 0, 1, LONG(Fill), 0, RGB(210, 110, 60), RGB(10, 10, 100)},
        {1, 0, 1, 1, -1, 0, RGB(255, 255, 255), RGB(10, 10, 100)},
        {1, 0, 0, 0, -1, 1, RGB(0, 0, 0), Edge},
    };
    // Lighting adds 64 to each channel and darkening takes 64 away, clamped to 0..255: 200 becomes
    // 255 or 136, 50 becomes 114 or 0. Depth cueing adds 10 * 1 Å = 10 and is the one effect that
    // reaches the edge. A fill of -1 becomes white, or black on a white background.
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal " << c.normalZ << " effects " << int(c.darkening) << int(c.lighting)
                                        << int(c.depthCueing));
        SetNormal(0, 0, c.normalZ);
        Polyhedron().FillColor = c.fill;
        p.s.displayData.backFaceDarkening = c.darkening;
        p.s.displayData.lighting = c.lighting;
        p.s.displayData.depthCueing = c.depthCueing;
        dc.ClearCalls();
        CPicturePainter painter(&p.s, &dc, Target, Scale, c.whiteBackground, PlainOptions());
        EXPECT_EQ(painter.DrawPolyhedronFace(0), 1);
        const auto polygons = dc.CallsNamed("Polygon");
        ASSERT_EQ(polygons.size(), 2u);
        EXPECT_EQ(polygons[0].state.logBrush.lbColor, c.fillDrawn);
        EXPECT_EQ(polygons[1].state.logPen.lopnColor, c.edgeDrawn);
    }
}

struct HatchLine {
    LONG x, y1, y2;  // vertical on the device, y1 below y2
};

struct HatchCase {
    BYTE what;
    float distance, lambda;
    std::vector<HatchLine> lines;
};

TEST_F(FacePicture, HatchLinesRunAlongTheBaseEdgeInTheFacesPlane)
{
    // Hatch vector x: the edge along y makes the largest angle and is the base; lines every
    // 0.5 Å away from it, as far as the triangle reaches.
    const HatchCase cases[] = {
        {1, 0.5f, 1, {{220, 150, 90}, {240, 150, 110}, {260, 150, 130}}},
        {3, 0.5f, 1, {{220, 150, 90}, {240, 150, 110}, {260, 150, 130}}},
        // 0.4 Å off each end, lines shorter than 0.8 Å left out.
        {1, 0.5f, 0.6f, {{220, 134, 106}, {240, 134, 126}}},
        {2, 0.5f, 1, {}},  // back faces only
        {1, 0, 1, {}},
        {0, 0.5f, 1, {}},
    };
    // The base edge lies on x = 200 and the slanted side satisfies (x - 200) + (150 - y) = 80. At
    // x = 220 a line therefore runs from 150 up to 90, at 260 up to 130, and at 280 its length is
    // zero, so it is missing.
    for (const HatchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "what " << int(c.what) << " distance " << c.distance << " lambda "
                                        << c.lambda);
        Polyhedron().HatchWhat = c.what;
        Polyhedron().HatchDist = c.distance;
        Polyhedron().HatchLambda = c.lambda;
        DrawFace();
        const auto lines = dc.CallsNamed("LineTo");
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            // The recorded state holds the pen position before the call, which is where the line
            // starts; the arguments of LineTo are its end.
            const LONG x1 = lines[i].state.position.x, y1 = lines[i].state.position.y;
            const LONG x2 = lines[i].args[0], y2 = lines[i].args[1];
            // Device points are truncated from single-precision positions: within one unit.
            EXPECT_NEAR(x1, c.lines[i].x, 1);
            EXPECT_NEAR(x2, c.lines[i].x, 1);
            // Sorting the two ends keeps the check independent of the direction in which a line is
            // drawn.
            EXPECT_NEAR(std::max(y1, y2), c.lines[i].y1, 1);
            EXPECT_NEAR(std::min(y1, y2), c.lines[i].y2, 1);
            EXPECT_EQ(lines[i].state.logPen.lopnColor, Hatch);
            EXPECT_EQ(lines[i].state.logPen.lopnWidth.x, 1);  // 0.25 mm at 40 per cm
            // In GDI an opaque background mode would paint the gaps of a dashed or dotted pen over
            // the fill.
            EXPECT_EQ(lines[i].state.bkMode, TRANSPARENT);
        }
    }
}

TEST_F(FacePicture, LargeLigandsTurnEachCornerIntoAnArc)
{
    p.s.displayData.ligandFactor = 0.5f;  // ligand radius 0.25 Å, 10 device units
    DrawFace();
    const auto polygons = dc.CallsNamed("Polygon");
    ASSERT_EQ(polygons.size(), 2u);
    const std::vector<LONG>& points = polygons[0].args;
    // Three corners with four arc points each, two numbers per point.
    ASSERT_EQ(points.size(), 24u);
    // The first corner's arc runs from toward (0, 2, 0) to toward (2, 0, 0).
    EXPECT_EQ(points[0], 200);
    EXPECT_EQ(points[1], 140);
    EXPECT_EQ(points[6], 210);
    EXPECT_EQ(points[7], 150);
    for (int i = 1; i < 3; ++i) {
        const double r = std::hypot(points[size_t(2 * i)] - 200.0, points[size_t(2 * i + 1)] - 150.0);
        // Truncation moves each coordinate by less than one unit, so the distance from the corner
        // is off by less than the square root of 2, about 1.41.
        EXPECT_NEAR(r, 10.0, 1.5);  // device points are truncated
    }
}

TEST_F(FacePicture, NothingForPaintingOffBadIndicesOrACornerNearTheEye)
{
    // Starting at -1 shows that the 0 checked below really came from the painter.
    int result = -1;
    Polyhedron().Faces[0].VertexCount = 2;
    EXPECT_TRUE(DrawFace(&result).empty());
    EXPECT_EQ(result, 0);
    // The face is drawable again, so the zeros that follow come from the index or the painting
    // switch alone.
    Polyhedron().Faces[0].VertexCount = 3;
    CPicturePainter painter(&p.s, &dc, Target, Scale, 0, PlainOptions());
    EXPECT_EQ(painter.DrawPolyhedronFace(1), 0);
    EXPECT_EQ(painter.DrawPolyhedronFace(-1), 0);
    painter.painting = 0;
    EXPECT_EQ(painter.DrawPolyhedronFace(0), 0);
    p.s.displayData.centralProjection = 1;
    p.s.displayData.cameraDistance = 4;
    // DrawFace builds a fresh painter with painting on, so it is the camera at distance 4 that
    // empties the list, not the switch turned off above.
    EXPECT_TRUE(DrawFace().empty());
}

TEST(PolygonStyle, ThePreviewPassesTheStyleAsFillSwitchAndCodesPickPenAndBrush)
{
    CRecordingDC dc;
    // DrawPolygon works from the style and points it is given, so the preview needs no structure
    // and passes null.
    CPicturePainter painter(nullptr, &dc, Target, Scale, 0, PlainOptions());
    const POINT points[3] = {{0, 0}, {10, 0}, {0, 10}};
    PolyhedronDrawStyle style{};
    style.FillColor = RGB(1, 2, 3);
    style.EdgeColor = RGB(4, 5, 6);
    // Brushes need a nonzero switch and a nonzero fill code. Code 2 takes the background colour
    // for pen or brush, and fill code 5 hatches in the edge colour over the fill colour. Edge
    // codes 3 and 4 give dashes and dots at width 0, since GDI draws wider pens of these styles
    // solid. A width of -1 drops the edge.
    const struct {
        SHORT fillSwitch;
        BYTE fill, edge;
        int width;
        const char* drawn;
    } cases[] = {
        {0, 1, 1, 2, " pen 0/2/60504 brush 1/0"},
        {1, 1, 1, 2, " pen 0/2/60504 brush 0/30201"},
        {1, 2, 2, 3, " pen 0/3/0 brush 0/0"},  // the painter's black background
        {1, 5, 3, 3, " pen 1/0/60504 hatch 2/60504 over 30201"},
        {2, 0, 4, 3, " pen 2/0/60504 brush 1/0"},
        {1, 1, 0, 3, " pen 5/0/0 brush 0/30201"},
        {1, 1, 1, -1, " pen 5/0/0 brush 0/30201"},
    };
    for (const auto& c : cases) {
        style.Style = c.fillSwitch;
        style.Fill = c.fill;
        style.Edge = c.edge;
        dc.ClearCalls();
        EXPECT_EQ(painter.DrawPolygon(&dc, points, 3, style, c.width), 1);
        // Fill and edge share a single Polygon call here, unlike the two calls made for a
        // polyhedron face.
        EXPECT_EQ(DrawingCalls(dc), std::vector<std::string>{std::string("Polygon 0 0 10 0 0 10") + c.drawn});
        // The hatched row needs fill colour 30201 as the background colour, so this shows that
        // mode and colour are put back afterwards.
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    }
}

TEST_F(FacePicture, TheDepthOrderDrawsFacesAmongTheAtomsUnlessPolyhedraAreHidden)
{
    // The centre lies behind the face: it is drawn first, the face after it.
    for (int hide : {0, 1}) {
        PictureOptions options = PlainOptions();
        options.hidePolyhedra = hide;
        dc.ClearCalls();
        CPicturePainter painter(&p.s, &dc, Target, Scale, 0, options);
        ASSERT_EQ(painter.Draw(), 1);
        std::vector<std::string> kinds;
        // Keeping just these two kinds leaves the drawing order of atoms and faces: four placed
        // atoms, then the fill and the edge of the one face.
        for (const DCCall& call : dc.Calls())
            if (call.call == "Ellipse" || call.call == "Polygon")
                kinds.push_back(call.call);
        if (hide)
            EXPECT_EQ(kinds, std::vector<std::string>(4, "Ellipse"));
        else
            EXPECT_EQ(kinds,
                      (std::vector<std::string>{"Ellipse", "Ellipse", "Ellipse", "Ellipse", "Polygon", "Polygon"}));
    }
}

}  // namespace

// Polyhedron faces in the rendered picture: an octahedron of 2 Å around an invisible centre,
// its atoms invisible too, seen along z or with one face turned head-on.
#include "painterfixture.h"
#include "rendererfixture.h"

#include <cmath>

namespace {

constexpr COLORREF OctahedronFill = RGB(240, 160, 0);
constexpr COLORREF OctahedronEdge = RGB(0, 90, 255);

class RendererFaces : public testing::Test {
protected:
    void SetUp() override
    {
        RenderPlainly(p.s.displayData, options);
        const int centre = p.Place(0);
        int ligands[6];
        for (int i = 0; i < 6; ++i)
            ligands[i] = p.Place(i + 1);
        ASSERT_TRUE(p.s.AddPolyhedron(centre, 6, ligands, 5.0f, 0));
        p.s.UpdateAfterChange(0);
        for (int i = 0; i < 7; ++i)
            p.Design(i).style = 0;
        CPolyhedron& o = Octahedron();
        o.Style = 2;
        o.FillColor = LONG(OctahedronFill);
        o.EdgeColor = LONG(OctahedronEdge);
        o.Edge = 0;
        o.EdgeThick = 0;
        o.Transparency = 1;
        for (int i = 0; i < 3; ++i)
            o.SpecularReflectivity[i] = o.EmissiveReflectivity[i] = 0;
    }
    CPolyhedron& Octahedron() { return p.s.polyhedra.polyhedra[0]; }
    // The face whose outward normal is (1, 1, 1) turned towards the viewer.
    void TurnFaceHeadOn()
    {
        const float normal[3] = {1, 1, 1};
        MatAlignToAxis(normal, p.s.displayData.orientation);
        p.s.UpdateAfterChange(0);
    }
    // Lit from the viewer without ambient light: a face is as bright as it looks towards it.
    void LightFromTheViewer()
    {
        CDisplayData& d = p.s.displayData;
        d.lighting = 1;
        d.lightVector[0] = d.lightVector[1] = 0;
        d.lightVector[2] = 1;
        for (int i = 0; i < 3; ++i) {
            d.ambientLight[i] = d.specularLight[i] = 0;
            d.diffuseLight[i] = 1;
        }
    }
    COLORREF At(const RenderTarget& t, float x, float y) const
    {
        return t.Pixel(160 + int(std::lround(x * t.pixelsPerCm[0])), 120 - int(std::lround(y * t.pixelsPerCm[1])));
    }
    RenderTarget& Rendered(int blackOnWhite = 0)
    {
        pictures.push_back(std::make_unique<RenderTarget>(320, 240));
        RenderTarget& t = *pictures.back();
        EXPECT_EQ(1, t.Render(p.s, options, blackOnWhite));
        // The state the faces leave.
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        GLint modes[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, modes);
        EXPECT_EQ(GL_FILL, modes[0]);
        EXPECT_EQ(GL_FILL, modes[1]);
        GLint shading = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shading);
        EXPECT_EQ(GL_SMOOTH, shading);
        t.Finish();
        return t;
    }

    PainterPicture p{SiteAt(0, 0, 0, 14),     SiteAt(0.2f, 0, 0, 8),  SiteAt(-0.2f, 0, 0, 9), SiteAt(0, 0.2f, 0, 16),
                     SiteAt(0, -0.2f, 0, 17), SiteAt(0, 0, 0.2f, 35), SiteAt(0, 0, -0.2f, 53)};
    PictureOptions options = PlainOptions();
    std::vector<std::unique_ptr<RenderTarget>> pictures;
};

TEST_F(RendererFaces, AreFilledFlatOrOutlinedByStyle)
{
    const RenderTarget& filled = Rendered();
    EXPECT_EQ(OctahedronFill, At(filled, 0.5f, 0.5f));
    EXPECT_EQ(OctahedronFill, At(filled, -1.2f, -0.5f));
    EXPECT_EQ(RGB(0, 0, 0), At(filled, 1.5f, 1.5f));

    Octahedron().Style = 0;
    const RenderTarget& outlined = Rendered();
    EXPECT_EQ(RGB(0, 0, 0), At(outlined, 0.5f, 0.5f));
    EXPECT_GT(outlined.Count(OctahedronFill), 100);

    options.hidePolyhedra = 1;
    EXPECT_EQ(0, Rendered().Count(OctahedronFill));
}

// Seen head-on, a face outlined shows the unlit back face behind it, lit only by OpenGL's global
// ambient light of 0.2; the faces at 70 degrees stay filled and lit.
TEST_F(RendererFaces, TheFrontAngleAndHiddenFrontFacesOutlineFacesLookingAtTheViewer)
{
    TurnFaceHeadOn();
    LightFromTheViewer();
    const int unlit = Brightness(OctahedronFill) / 5;
    const RenderTarget& filled = Rendered();
    const COLORREF headOn = At(filled, 0, 0);
    EXPECT_GT(Brightness(headOn), Brightness(OctahedronFill) * 9 / 10);
    // A point of a face at 70.5 degrees: the face of normal (1, 1, -1), turned.
    float corner[3] = {2, 2, -2}, seen[3];
    for (float& c : corner)
        c /= 3;
    TransformPoint(p.s.displayData.orientation, corner, seen);
    const COLORREF side = At(filled, seen[0] * 0.8f, seen[1] * 0.8f);
    EXPECT_GT(Brightness(side), unlit + 40);
    EXPECT_LT(Brightness(side), Brightness(headOn) / 2);

    Octahedron().Style = 1;
    Octahedron().FrontAngle = 60;
    const RenderTarget& front = Rendered();
    EXPECT_EQ(unlit, Brightness(At(front, 0, 0)));
    EXPECT_EQ(side, At(front, seen[0] * 0.8f, seen[1] * 0.8f));

    Octahedron().FrontAngle = 0;
    EXPECT_EQ(headOn, At(Rendered(), 0, 0));

    Octahedron().Style = 2;
    options.hidePolyhedronFrontFaces = 1;
    const RenderTarget& hidden = Rendered();
    EXPECT_EQ(unlit, Brightness(At(hidden, 0, 0)));
    EXPECT_EQ(unlit, Brightness(At(hidden, seen[0] * 0.8f, seen[1] * 0.8f)));
}

TEST_F(RendererFaces, TranslucentFacesBlendBackToFront)
{
    Octahedron().Transparency = 0.5f;
    // A back face at half over black, then the front face at half over that.
    const COLORREF blended = At(Rendered(), 0.5f, 0.5f);
    EXPECT_NEAR(180, GetRValue(blended), 3);
    EXPECT_NEAR(120, GetGValue(blended), 3);
}

TEST_F(RendererFaces, EdgesAreCylindersInTheEdgeOrBackgroundColour)
{
    CPolyhedron& o = Octahedron();
    o.Edge = 1;
    o.EdgeThick = 2.0f;  // a radius of 0.1 Å at an enlargement of 1
    // The front edge from (2, 0, 2) runs along the x axis inside the filled outline.
    EXPECT_EQ(OctahedronEdge, At(Rendered(), 1.0f, 0.05f));
    o.Edge = 2;
    p.s.displayData.backgroundColour = RGB(0, 0, 40);
    EXPECT_EQ(RGB(0, 0, 40), At(Rendered(), 1.0f, 0.05f));
    EXPECT_EQ(RGB(255, 255, 255), At(Rendered(1), 1.0f, 0.05f));
    o.EdgeThick = 0;
    EXPECT_EQ(OctahedronFill, At(Rendered(), 1.0f, 0.05f));
}

TEST_F(RendererFaces, AFaceOfFewerThanThreeCornersDrawsNothing)
{
    RenderTarget t(32, 32);
    CPictureRenderer renderer(&p.s, &t.dc, 32, 32, t.pixelsPerCm, 0, &options, 0);
    EXPECT_EQ(1, renderer.DrawPolygon(0));
    Octahedron().Faces[p.s.atoms.faceCentres[0].firstBond].VertexCount = 2;
    EXPECT_EQ(0, renderer.DrawPolygon(0));
}

}  // namespace

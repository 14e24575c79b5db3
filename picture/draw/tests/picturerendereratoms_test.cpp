// Spheres and ellipsoids in the rendered picture: radii by model and factors, tessellation,
// translucency, the superimposed space-filling pass, materials, the right-handed ellipsoid frame,
// the drawing radius and the mark of an ellipsoid that cannot be drawn.
#include "painterfixture.h"
#include "rendererfixture.h"

#include "picture/draw/impostors.h"

#include "platform/ui/stringtable.h"

#include <cmath>
#include <cstdlib>

namespace {

// Renders one red atom at the centre of a 320 by 240 picture and measures the sphere or ellipsoid
// it becomes. SetUp brings the display data and options into a plain state and places the atom; a
// test then changes the design, flags or display data before it draws. Expected sizes in Å go
// through Pixels and are compared with the run of colour that Reach counts. OpenGL state is read
// before Finish, pixel colours after it. Tests of the drawing radius or the ellipsoid matrix ask a
// renderer built on the same picture, target and options.
class RendererAtoms : public testing::Test {
protected:
    void SetUp() override
    {
        RenderPlainly(p.s.displayData, options);
        p.s.displayData.superimposeFactor = 0.25f;
        atom = p.Place(0);
    }
    CAtom& Atom() { return p.s.atoms.atoms[atom]; }
    // The size passed here must match the one target was created with. The renderer gets pointers
    // to the fixture's members, so it must not outlive the test.
    CPictureRenderer Renderer()
    {
        return CPictureRenderer(&p.s, &target.dc, 320, 240, target.pixelsPerCm, 0, &options, 0);
    }
    // Pixels from the centre along the direction (dx, dy) that keep the colour.
    int Reach(COLORREF colour, int dx, int dy) const
    {
        // The centre pixel itself is not tested: n counts the matching steps beyond it, so 0 means
        // that the first neighbour already differs. Rows grow downwards, hence the minus sign that
        // makes a positive dy point up.
        int n = 0;
        while (n < 150 && target.Pixel(160 + (n + 1) * dx, 120 - (n + 1) * dy) == colour)
            ++n;
        return n;
    }
    // Uses the horizontal scale alone. The vertical checks rely on it too, which holds as long as
    // both entries of pixelsPerCm agree.
    int Pixels(float angstrom) const { return int(std::lround(angstrom * target.pixelsPerCm[0])); }
    // An ellipsoid of the given principal axes (rows) and semi-axes for the atom's site.
    void GiveEllipsoid(const float (&axes)[3][3], const float* semiAxes)
    {
        CParm& site = p.s.parms.sites[0];
        site.ellipsoidValid = 1;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                site.ellipsoid[4 * r + c] = axes[r][c];
            site.ellipsoid[4 * r + 3] = 0;
            site.ellipsoid[12 + r] = semiAxes[r];
        }
        site.ellipsoid[15] = 0;
        // The data on the site is not enough: the tests set the atom's flag and the display switch
        // as well, and the probability then scales the semi-axes.
        Atom().flags |= AtomHasEllipsoid;
        p.s.displayData.ellipsoidsShown = 1;
        p.s.displayData.ellipsoidProbability = 50;
    }

    PainterPicture p{SiteAt(0, 0, 0, 11)};
    int atom = -1;
    PictureOptions options = PlainOptions();
    RenderTarget target{320, 240};
};

struct RadiusCase {
    const char* name;
    SHORT model;
    float overall;
    bool ligand;
    int hidePolyhedra;
    float radius;  // Å
};

class RendererSphereRadius : public RendererAtoms, public testing::WithParamInterface<RadiusCase> {};

TEST_P(RendererSphereRadius, FollowsTheModelTheOverallAndTheLigandFactor)
{
    const RadiusCase& c = GetParam();
    // With a ball radius of 0.5 Å, an overall factor of 2 gives 1.0 and the ligand factor of 0.5
    // gives 0.25. Hiding the polyhedra takes the ligand factor away again, back to 0.5. The
    // space-filling case sets both factors and still expects the plain 1.2.
    p.s.displayData.model = c.model;
    p.s.displayData.radiusFactor = c.overall;
    p.s.displayData.ligandFactor = 0.5f;
    p.Design(0).ballRadius = 0.5f;
    p.Design(0).spaceFillingRadius = 1.2f;
    if (c.ligand)
        Atom().flags |= AtomFaceVertex;
    options.hidePolyhedra = c.hidePolyhedra;
    ASSERT_EQ(1, target.Render(p.s, options));
    target.Finish();
    EXPECT_NEAR(Pixels(c.radius), Reach(PaintRed, 1, 0), 2) << c.name;
    EXPECT_NEAR(Pixels(c.radius), Reach(PaintRed, 0, -1), 2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererSphereRadius,
                         testing::Values(RadiusCase{"ball", 2, 1.0f, false, 0, 0.5f},
                                         RadiusCase{"ball doubled", 2, 2.0f, false, 0, 1.0f},
                                         RadiusCase{"ligand", 2, 1.0f, true, 0, 0.25f},
                                         RadiusCase{"ligand of hidden polyhedra", 2, 1.0f, true, 1, 0.5f},
                                         RadiusCase{"space filling", 3, 2.0f, true, 0, 1.2f}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so the spaces have to go.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(RendererAtoms, TheAtomResolutionSetsSlicesAndStacks)
{
    p.Design(0).ballRadius = 1.0f;
    // A point at 45 degrees, 0.85 of the radius from the centre, so each offset is about 0.6 of
    // the radius. A circle contains it; the square |x| + |y| <= r does not, since 0.6 + 0.6 = 1.2.
    // The point at 0.9 on the axis lies inside both, which shows that a sphere was drawn at all.
    const int diagonal = int(Pixels(1.0f) * 0.85f / std::sqrt(2.0f));
    p.s.displayData.resolutions[0] = 2;
    for (const auto& [resolution, round] : {std::pair{40, true}, {4, false}}) {
        p.s.displayData.resolutions[1] = SHORT(resolution);
        RenderTarget picture(320, 240);
        ASSERT_EQ(1, picture.Render(p.s, options));
        picture.Finish();
        // Four slices make a square outline with its corners on the axes.
        EXPECT_EQ(round, picture.Pixel(160 + diagonal, 120 - diagonal) == PaintRed) << resolution;
        EXPECT_EQ(PaintRed, picture.Pixel(160 + int(Pixels(1.0f) * 0.9f), 120)) << resolution;
    }
}

// Where the context runs the impostors, an automatic resolution draws a sphere round however large it
// is on screen, at the cost of its outline's pixels; only a fixed resolution draws it faceted.
TEST_F(RendererAtoms, OnlyAFixedResolutionFacetsASphereLargerThanItsSlices)
{
    ASSERT_TRUE(ImpostorsAvailable()) << "the context runs no shaders";
    p.Design(0).ballRadius = 1.0f;
    p.s.displayData.resolutions[1] = 4;
    const int diagonal = int(Pixels(1.0f) * 0.85f / std::sqrt(2.0f));
    for (const auto& [mode, round] : {std::pair{0, true}, {1, true}, {2, false}}) {
        p.s.displayData.resolutions[0] = SHORT(mode);
        ASSERT_EQ(1, Renderer().Draw());
        target.Finish();
        EXPECT_EQ(round, target.Pixel(160 + diagonal, 120 - diagonal) == PaintRed) << mode;
        EXPECT_EQ(PaintRed, target.Pixel(160 + int(Pixels(1.0f) * 0.9f), 120)) << mode;
        EXPECT_NE(PaintRed, target.Pixel(160 + int(Pixels(1.0f) * 1.1f), 120)) << mode;
        // The next pass draws into the same target after Finish, so its context is made current
        // again first.
        ASSERT_TRUE(target.MakeCurrent());
    }
}

TEST_F(RendererAtoms, TranslucentAndSuperimposedSpheresBlendAndLeaveBlendingAsTheyFoundIt)
{
    p.Design(0).ballRadius = 0.3f;
    p.Design(0).spaceFillingRadius = 1.0f;
    p.Design(0).opacity = 0.5f;
    ASSERT_EQ(1, target.Render(p.s, options));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    target.Finish();
    // Half of the red value 200 over a background without red gives 100.
    const COLORREF half = target.Pixel(160, 120);
    EXPECT_NEAR(100, GetRValue(half), 2);
    EXPECT_EQ(0, GetGValue(half));

    // Superimposed transparent: the space-filling sphere at the superimposing factor even over
    // an opaque design; opaque: the design's own colour.
    p.Design(0).opacity = 1.0f;
    // 0.6 Å lies outside the ball of 0.3 Å and inside the space-filling sphere of 1.0 Å, so this
    // pixel shows the superimposed sphere alone.
    const int outside = Pixels(0.6f);
    // Mode 1 blends with superimposeFactor, 0.25 * 200 = 50; mode 2 keeps the full 200. The centre
    // stays PaintRed in both, as red blended over the same red does not change: 0.25 * 200 + 0.75
    // * 200 = 200.
    for (const auto& [mode, red] : {std::pair{1, 50}, {2, 200}}) {
        p.s.displayData.superimposeMode = BYTE(mode);
        RenderTarget picture(320, 240);
        ASSERT_EQ(1, picture.Render(p.s, options));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        picture.Finish();
        EXPECT_EQ(PaintRed, picture.Pixel(160, 120)) << mode;
        EXPECT_NEAR(red, GetRValue(picture.Pixel(160 + outside, 120)), 2) << mode;
    }
}

TEST_F(RendererAtoms, TheDesignsMaterialShowsUnderTheLight)
{
    CDisplayData& d = p.s.displayData;
    d.lighting = 1;
    // With the light's own three colours at 0, only the emission and the global ambient light can
    // brighten the atom.
    for (float* light : {d.ambientLight, d.diffuseLight, d.specularLight})
        light[0] = light[1] = light[2] = 0;
    const float glow[3] = {0.2f, 0.4f, 0.6f};
    std::copy_n(glow, 3, p.Design(0).emissive);
    ASSERT_EQ(1, target.Render(p.s, options));
    GLfloat emission[4];
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_FLOAT_EQ(0.4f, emission[1]);
    target.Finish();
    // The emission, plus OpenGL's global ambient light of 0.2 on the colour.
    const COLORREF lit = target.Pixel(160, 120);
    // The emission gives 0.2 * 255 = 51 and the ambient light 0.2 * 200 = 40. Green and blue get
    // the emission alone, 0.4 * 255 = 102 and 0.6 * 255 = 153, because the atom's colour has none
    // of either.
    EXPECT_NEAR(51 + 40, GetRValue(lit), 2);
    EXPECT_NEAR(102, GetGValue(lit), 2);
    EXPECT_NEAR(153, GetBValue(lit), 2);
}

TEST_F(RendererAtoms, AnEllipsoidStretchesAlongItsAxesScaledByTheProbability)
{
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float semiAxes[3] = {0.6f, 0.2f, 0.2f};
    GiveEllipsoid(axes, semiAxes);
    ASSERT_EQ(1, target.Render(p.s, options));
    target.Finish();
    const float k = EllipsoidProbabilityScale(50);
    EXPECT_NEAR(Pixels(0.6f * k), Reach(PaintRed, 1, 0), 2);
    EXPECT_NEAR(Pixels(0.2f * k), Reach(PaintRed, 0, 1), 2);
    // Built once and asked three times: it reads the display data at each call, so the changes
    // below take effect without a new renderer.
    const CPictureRenderer renderer = Renderer();
    // The drawing radius of an ellipsoid is the mean of its scaled semi-axes, whatever the
    // direction.
    EXPECT_NEAR((0.6f + 0.2f + 0.2f) * k / 3, renderer.GetDrawRadius(Atom()), 1e-5);
    // Outside the probability table the scale is 0: bonds end at the centre.
    p.s.displayData.ellipsoidProbability = 100;
    EXPECT_EQ(0.0f, renderer.GetDrawRadius(Atom()));
    // Without ellipsoids the ball radius again.
    p.s.displayData.ellipsoidsShown = 0;
    EXPECT_FLOAT_EQ(0.5f, renderer.GetDrawRadius(Atom()));
}

TEST_F(RendererAtoms, TheEllipsoidMatrixKeepsARightHandedFrame)
{
    const float semiAxes[3] = {0.5f, 0.4f, 0.3f};
    // The third axis points backwards, which makes the determinant -1. Used as it stands, such a
    // matrix would reverse the winding of the triangles, and face culling would then remove the
    // wrong side.
    const float mirrored[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    GiveEllipsoid(mirrored, semiAxes);
    const CPictureRenderer renderer = Renderer();
    float m[16], s[3];
    ASSERT_EQ(1, renderer.GetEllipsoidMatrix(Atom(), m, s));
    EXPECT_NEAR(1.0f, m[0], 1e-5);
    EXPECT_NEAR(1.0f, m[5], 1e-5);
    EXPECT_NEAR(1.0f, m[10], 1e-5);  // the third axis turned back
    const float k = EllipsoidProbabilityScale(50);
    // The semi-axes come back in s already scaled by the probability, while the matrix keeps unit
    // axes, as its diagonal of ones shows.
    EXPECT_NEAR(0.4f * k, s[1], 1e-5);

    // A single zero semi-axis is enough for the matrix to be refused with 0.
    p.s.parms.sites[0].ellipsoid[12] = 0;
    EXPECT_EQ(0, renderer.GetEllipsoidMatrix(Atom(), m, s));
}

TEST_F(RendererAtoms, AnEllipsoidWithoutSemiAxesIsMarkedError)
{
    InstallStringTable({{IDS_PICTURE_ERROR, "Error"}});
    const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float none[3] = {0, 0.2f, 0.2f};
    GiveEllipsoid(axes, none);
    // A ball radius is set so that a sphere drawn in place of the ellipsoid would show up as red
    // pixels.
    p.Design(0).ballRadius = 0.5f;
    ASSERT_EQ(1, target.Render(p.s, options));
    target.Finish();
    InstallStringTable({});
    EXPECT_EQ(0, target.Count(PaintRed));
    int white = 0;
    // The mark is looked for right of the centre and from its row up to 30 rows above. The count
    // asks only for more than 20 white pixels, so it does not depend on the exact shape of the
    // letters.
    for (int y = 90; y < 121; ++y)
        for (int x = 160; x < 240; ++x)
            white += target.Pixel(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 20);
}

}  // namespace

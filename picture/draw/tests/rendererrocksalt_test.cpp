// The whole road: one rock-salt cell rendered with OpenGL into a 320 x 240, 24-bit DIB section on
// a memory context, as printing and bitmap export render it, and its pixels read back from the
// bitmap.
#include "rendererfixture.h"
#include "rocksalt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The picture is unlit in SetUp, so tests can compare pixels with these colours exactly.
// Background equals none of the atom, bond or label colours, which lets Count tell them apart.
constexpr COLORREF Sodium = RockSaltSodium;
constexpr COLORREF Chlorine = RockSaltChlorine;
constexpr COLORREF Background = RGB(0, 0, 60);
constexpr COLORREF LabelColour = RGB(255, 255, 0);

// SetUp builds one cell with every effect off, and a test switches on just what it checks.
// Expected pixels come from the atoms' view positions, projected through the same display data and
// scale that the renderer gets, so a test that changes the radius or the stereo setting must keep
// the helpers in step.
class RockSaltRendering : public testing::Test {
protected:
    void SetUp() override
    {
        BuildRockSalt(s, 1, 0);
        // The atom searches start at FirstRealAtom; without enough real atoms they would return
        // -1, which the tests then use as an index. A fatal failure here keeps the test body from
        // running.
        ASSERT_GT(s.atoms.atoms.GetSize(), FirstRealAtom + 20);
        DesignRockSalt(s, ball, 2);
        CDisplayData& d = s.displayData;
        RenderPlainly(d, options);
        PlainBallAndStick(d);
        d.axesShown = 0;
        // Centimetres on the target per ångström. At 40 pixels per cm the 5.64 Å cell edge spans
        // about 113 pixels, so the turned cell stays clear of the corners, which are tested for
        // background.
        d.enlargement = 0.5f;
        d.shift[0] = d.shift[1] = 0;
        // Radius leaves this factor out, so it has to stay 1 for the computed discs to match the
        // drawn ones.
        d.radiusFactor = 1;
        d.backgroundColour = Background;
    }
    // BuildRockSalt writes to the global configuration, which would otherwise carry over into
    // later tests.
    void TearDown() override { theConf.SetDefaults(); }

    // The sodium atom nearest the viewer, or the farthest one whose centre no nearer atom covers.
    int FrontSodium() const
    {
        int front = -1;
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            if (IsSodium(int(i)) && (front < 0 || Depth(int(i)) > Depth(front)))
                front = int(i);
        return front;
    }
    int FarUncoveredSodium(const RenderTarget& t) const
    {
        int far = -1;
        // Covering gets no depth here, so an atom behind the candidate rules it out as well. The
        // result is -1 when no sodium is left.
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
            if (IsSodium(int(i)) && Covering(t, Centre(t, int(i)), int(i), -1) < 0 &&
                (far < 0 || Depth(int(i)) < Depth(far)))
                far = int(i);
        return far;
    }
    // Sodium is the first site of the structure, hence index 0; hidden atoms don't count.
    bool IsSodium(int atom) const
    {
        const CAtom& a = s.atoms.atoms[atom];
        return a.code.parmIndex == 0 && !a.IsHidden();
    }
    // Larger values lie nearer the viewer.
    float Depth(int atom) const { return s.atoms.atoms[atom].viewPosition[2]; }
    POINT Centre(const RenderTarget& t, int atom) const { return t.Project(s, s.atoms.atoms[atom].viewPosition); }
    // Disc radius in pixels: 0.5 Å at an enlargement of 0.5 and 40 pixels per cm gives 10.
    float Radius(const RenderTarget& t) const { return ball * s.displayData.enlargement * t.pixelsPerCm[0]; }
    // A site atom other than the two given whose disc (with 2 pixels to spare) covers the point
    // and lies in front of depth; -1 for none.
    int Covering(const RenderTarget& t, POINT q, int a, int b, float depth = -1e9f) const
    {
        for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i) {
            // Negative site indices mark atoms that belong to no site. An atom at exactly the
            // given depth does not count as in front.
            if (i == a || i == b || s.atoms.atoms[i].code.parmIndex < 0 || Depth(int(i)) <= depth)
                continue;
            const POINT c = Centre(t, int(i));
            if (std::hypot(double(q.x - c.x), double(q.y - c.y)) < Radius(t) + 2)
                return int(i);
        }
        return -1;
    }
    // Anything that isn't a visible sodium comes out as chlorine, so callers must leave out atoms
    // without a site themselves.
    COLORREF Colour(int atom) const { return IsSodium(atom) ? Sodium : Chlorine; }

    // Ball radius (Å) of both designs.
    void SetBall(float radius)
    {
        // Radius reads this member, not the designs, so both have to change together.
        ball = radius;
        for (INT_PTR i = 0; i < s.atomDesigns.atomDesigns.GetSize(); ++i)
            s.atomDesigns.atomDesigns[i].ballRadius = radius;
    }

    float ball = 0.5f;
    CStructure s;
    PictureOptions options{};
};

TEST_F(RockSaltRendering, TheFrontSodiumHasItsDesignColourOnTheClearColour)
{
    RenderTarget t(320, 240);
    ASSERT_EQ(1, t.Render(s, options));
    t.Finish();
    const POINT front = Centre(t, FrontSodium());
    EXPECT_EQ(Sodium, t.Pixel(front.x, front.y));
    for (const POINT corner : {POINT{0, 0}, POINT{319, 0}, POINT{0, 239}, POINT{319, 239}})
        EXPECT_EQ(Background, t.Pixel(corner.x, corner.y));
    // A disc of radius 10 has about 314 pixels, so this asks for less than one whole chlorine.
    EXPECT_GT(t.Count(Chlorine), 200);

    RenderTarget white(320, 240);
    ASSERT_EQ(1, white.Render(s, options, 1));
    white.Finish();
    EXPECT_EQ(RGB(255, 255, 255), white.Pixel(0, 0));
    // The position found for the first target still holds, as size and scale are the same.
    EXPECT_EQ(Sodium, white.Pixel(front.x, front.y));
}

// 32 bits keep the colour; 16 bits (5 per channel) come within a step of 8.
TEST_F(RockSaltRendering, BitmapsOfSixteenAndThirtyTwoBitsTakeThePictureToo)
{
    // The second number is the tolerance per channel: with 5 bits, 170 becomes level 21, which
    // reads back as 168 or a little more.
    for (const auto& [bits, step] : {std::pair{32, 0}, {16, 8}}) {
        RenderTarget t(320, 240, bits);
        ASSERT_EQ(1, t.Render(s, options));
        t.Finish();
        const POINT front = Centre(t, FrontSodium());
        const COLORREF seen = t.Pixel(front.x, front.y);
        EXPECT_NEAR(GetRValue(Sodium), GetRValue(seen), step) << bits;
        EXPECT_NEAR(GetGValue(Sodium), GetGValue(seen), step) << bits;
        EXPECT_NEAR(GetBValue(Sodium), GetBValue(seen), step) << bits;
        EXPECT_NEAR(GetBValue(Background), GetBValue(t.Pixel(0, 0)), step) << bits;
    }
}

TEST_F(RockSaltRendering, TheNearerOfTwoOverlappingAtomsWins)
{
    // Neighbours are 2.82 Å apart, so balls of 1.2 Å stay separate in space but overlap in
    // projection.
    SetBall(1.2f);
    // A bond between neighbours would run through the very point that is tested.
    options.hideBonds = 1;
    RenderTarget t(320, 240);
    ASSERT_EQ(1, t.Render(s, options));
    t.Finish();
    const float r = Radius(t);
    int checked = 0;
    for (INT_PTR i = FirstRealAtom; i < s.atoms.atoms.GetSize(); ++i)
        for (INT_PTR j = FirstRealAtom; j < s.atoms.atoms.GetSize(); ++j) {
            // Every pair comes up in both orders, and only the one with i clearly in front goes
            // on. Two atoms of one colour could not show which of them won.
            if (Colour(int(i)) == Colour(int(j)) || Depth(int(i)) <= Depth(int(j)) + 0.5f ||
                s.atoms.atoms[i].code.parmIndex < 0 || s.atoms.atoms[j].code.parmIndex < 0)
                continue;
            // i lies in front of j; the middle of their centres inside both discs.
            const POINT a = Centre(t, int(i)), b = Centre(t, int(j));
            // This point is equally far from both centres, so the two equal spheres bulge equally
            // there and the nearer centre decides.
            const POINT q{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // With r = 24 the centres may be at most 44 pixels apart, which puts the midpoint at
            // least 2 pixels inside both discs. Pairs with a third atom over that point are
            // skipped.
            if (std::hypot(double(a.x - b.x), double(a.y - b.y)) > 2 * (r - 2) || Covering(t, q, int(i), int(j)) >= 0)
                continue;
            EXPECT_EQ(Colour(int(i)), t.Pixel(q.x, q.y)) << i << " before " << j;
            ++checked;
        }
    // Fails if the filters above let no pair through, since the loop would then have tested
    // nothing.
    EXPECT_GT(checked, 0);
}

TEST_F(RockSaltRendering, TheLitSideIsBrighterThanTheShadowSide)
{
    CDisplayData& d = s.displayData;
    d.lighting = 1;
    // The light comes from the upper left and from the viewer's side. View y points up while pixel
    // rows count down, so the lit sample is at c.y - off.
    d.lightVector[0] = -1;
    d.lightVector[1] = 1;
    d.lightVector[2] = 1;
    for (int i = 0; i < 3; ++i) {
        d.ambientLight[i] = 0.1f;
        d.diffuseLight[i] = 0.8f;
        d.specularLight[i] = 0;
    }
    RenderTarget t(320, 240);
    ASSERT_EQ(1, t.Render(s, options));
    t.Finish();
    const POINT c = Centre(t, FrontSodium());
    // Half a radius along both axes is 0.71 of the radius from the centre, still inside the disc.
    // With ambient plus diffuse light the lit sample gets about 0.89 of the colour and the shadow
    // sample 0.1.
    const int off = int(Radius(t) * 0.5f);
    const COLORREF lit = t.Pixel(c.x - off, c.y - off), shadow = t.Pixel(c.x + off, c.y + off);
    EXPECT_GT(Brightness(lit), Brightness(shadow) + 60) << lit << " " << shadow;
}

TEST_F(RockSaltRendering, DepthCueingDarkensAFarAtom)
{
    options.hideBonds = 1;
    RenderTarget plain(320, 240);
    ASSERT_EQ(1, plain.Render(s, options));
    plain.Finish();
    const int far = FarUncoveredSodium(plain);
    ASSERT_GE(far, 0);
    // The atom must lie well behind the rotation centre for the cueing to show.
    ASSERT_LT(Depth(far), s.displayData.rotationCentre[2] - 1);
    const POINT c = Centre(plain, far);
    // Proves that the atom is visible at this pixel, so that the darker value below comes from
    // cueing alone.
    EXPECT_EQ(Sodium, plain.Pixel(c.x, c.y));

    s.displayData.depthCueing = 1;
    s.displayData.depthCueingIntensity = 40;
    RenderTarget cued(320, 240);
    ASSERT_EQ(1, cued.Render(s, options));
    cued.Finish();
    EXPECT_LT(Brightness(cued.Pixel(c.x, c.y)), Brightness(Sodium) - 30);
    const POINT front = Centre(cued, FrontSodium());
    EXPECT_EQ(Sodium, cued.Pixel(front.x, front.y));
}

TEST_F(RockSaltRendering, StereoGivesTwoImages)
{
    CDisplayData& d = s.displayData;
    d.stereo = 1;
    d.stereoDistance = 4.0f;
    d.stereoAngle = 0;
    RenderTarget t(320, 240);
    ASSERT_EQ(1, t.Render(s, options));
    t.Finish();
    // Stereo goes off again so that Centre gives the position midway between the two images.
    d.stereo = 0;
    const POINT front = Centre(t, FrontSodium());
    // Each image moves by half the 4 cm distance: 80 pixels to either side at 40 pixels per cm.
    const int half = int(std::lround(2.0f * t.pixelsPerCm[0]));
    EXPECT_EQ(Sodium, t.Pixel(front.x - half, front.y));
    EXPECT_EQ(Sodium, t.Pixel(front.x + half, front.y));
}

TEST_F(RockSaltRendering, ALabelsPixelsHaveTheLabelColour)
{
    const int front = FrontSodium();
    CLabel label;
    label.text = "Na";
    label.size = 0.8f;
    label.colour = LONG(LabelColour);
    std::strcpy(label.fontName, "Arial");
    // Moves the label towards the viewer by more than the ball radius of 0.5, so that its own atom
    // does not hide it.
    label.offset[2] = 1.0f;
    s.atoms.atoms[front].labelIndex = LONG(s.atomLabels.labels.Add(label));
    RenderTarget t(320, 240);
    ASSERT_EQ(1, t.Render(s, options));
    t.Finish();
    const POINT c = Centre(t, front);
    int ink = 0;
    for (int y = c.y - 15; y <= c.y + 15; ++y)
        for (int x = c.x - 25; x <= c.x + 25; ++x)
            ink += t.Pixel(x, y) == LabelColour;
    EXPECT_GT(ink, 20);
    // No label colour outside the box around the atom: the text is drawn once and in its place.
    EXPECT_EQ(ink, t.Count(LabelColour));
}

TEST_F(RockSaltRendering, AZeroTargetIsDrawnAsOnePixel)
{
    RenderTarget t(320, 240);
    // Zero is passed on to the renderer as it is; only negative sizes stand for the size of the
    // target.
    ASSERT_EQ(1, t.Render(s, options, 0, 0, 0));
    t.Finish();
    // The one pixel of the viewport shows the atom at the rotation centre; the clear fills the rest.
    const COLORREF centre = t.Pixel(0, 239);
    EXPECT_TRUE(centre == Sodium || centre == Chlorine) << centre;
    EXPECT_EQ(320 * 240 - 1, t.Count(Background));
}

}  // namespace

namespace {

// Lit, depth-cued and tapered: the opaque spheres and bonds drawn together after the pass match
// those drawn one by one in depth order, which a translucent design elsewhere in the list asks
// for; only rounding at the edges of objects may differ.
TEST_F(RockSaltRendering, OpaqueObjectsDrawnTogetherLookAsDrawnInDepthOrder)
{
    CDisplayData& d = s.displayData;
    d.lighting = 1;
    d.depthCueing = 1;
    d.depthCueingIntensity = 20;
    d.bondTapering = 0.5f;
    // As meshes, which a context without shaders draws; impostors against meshes: impostors_test.
    RenderTarget together(320, 240);
    // Built here rather than through Render, because meshesOnly must be set before Draw.
    CPictureRenderer gathering(&s, &together.dc, 320, 240, together.pixelsPerCm, 0, &options, 0);
    gathering.meshesOnly = 1;
    ASSERT_EQ(1, gathering.Draw());
    together.Finish();

    CAtomDesign unused = s.atomDesigns.atomDesigns[0];
    unused.opacity = 0.5f;
    // Appended without any atom using it, so the picture should stay the same while the drawing
    // order changes.
    s.atomDesigns.atomDesigns.Add(unused);
    RenderTarget inOrder(320, 240);
    ASSERT_EQ(1, inOrder.Render(s, options));
    inOrder.Finish();

    int drawn = 0, different = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const COLORREF a = together.Pixel(x, y), b = inOrder.Pixel(x, y);
            drawn += a != Background;
            // The largest difference of the three channels; up to 8 passes as rounding.
            const int step = std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                                       std::abs(GetBValue(a) - GetBValue(b))});
            different += step > 8;
        }
    EXPECT_GT(drawn, 3000);
    // At most about one in a hundred drawn pixels may differ; the check above keeps an empty
    // picture from passing.
    EXPECT_LT(different, drawn / 100) << drawn;
}

}  // namespace

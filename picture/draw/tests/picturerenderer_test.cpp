// The renderer's frame: the OpenGL state it sets up, both projections with shift and stereo,
// depth cueing as fog, the passes and the user break, checked on pixels Mesa rendered into a
// DIB section.
#include "painterfixture.h"
#include "rendererfixture.h"

#include <algorithm>
#include <cmath>
#include <string>

// Mesa keeps a framebuffer for each kind of buffer a context was made current on, and fontconfig
// its configuration, until the process ends; the leak checker of sanitized builds is told so (this
// definition takes the place of the drawing layer's, which names fontconfig alone).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa.so\nleak:libfontconfig.so\n";
}

namespace {

constexpr COLORREF FrameBackground = RGB(0, 0, 40);

// One small red atom at the origin, seen along z; everything else off.
class RendererFrame : public testing::Test {
protected:
    void SetUp() override
    {
        RenderPlainly(p.s.displayData, options);
        p.s.displayData.backgroundColour = FrameBackground;
        p.Design(0).ballRadius = 0.1f;
    }
    POINT Where(int atom) { return target.Project(p.s, p.s.atoms.atoms[atom].viewPosition); }

    PainterPicture p{SiteAt(0, 0, 0, 11), SiteAt(0.2f, 0.0f, 0.3f, 17)};
    PictureOptions options = PlainOptions();
    RenderTarget target{320, 240};
};

GLfloat Get(GLenum name, int index = 0)
{
    GLfloat values[4] = {};
    glGetFloatv(name, values);
    return values[index];
}

TEST_F(RendererFrame, SetsUpDepthCullingLightMaterialClearColourAndViewport)
{
    CDisplayData& d = p.s.displayData;
    d.lighting = 1;
    const float ambient[3] = {0.1f, 0.2f, 0.3f}, diffuse[3] = {0.4f, 0.5f, 0.6f}, specular[3] = {0.7f, 0.8f, 0.9f};
    std::copy_n(ambient, 3, d.ambientLight);
    std::copy_n(diffuse, 3, d.diffuseLight);
    std::copy_n(specular, 3, d.specularLight);
    p.Place(0);
    ASSERT_EQ(1, target.Render(p.s, options));

    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));  // no overlay switched it off
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_CCW, GLenum(Get(GL_FRONT_FACE)));
    EXPECT_EQ(GL_SMOOTH, GLenum(Get(GL_SHADE_MODEL)));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    for (int i = 0; i < 3; ++i) {
        GLfloat light[4];
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, light);
        EXPECT_FLOAT_EQ(ambient[i], light[i]);
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light);
        EXPECT_FLOAT_EQ(diffuse[i], light[i]);
        glGetLightfv(GL_LIGHT0, GL_SPECULAR, light);
        EXPECT_FLOAT_EQ(specular[i], light[i]);
        EXPECT_FLOAT_EQ(1.0f, light[3]);
    }
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_EQ(GL_FRONT, GLenum(Get(GL_COLOR_MATERIAL_FACE)));
    EXPECT_EQ(GL_AMBIENT_AND_DIFFUSE, GLenum(Get(GL_COLOR_MATERIAL_PARAMETER)));
    EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(glIsEnabled(GL_AUTO_NORMAL));
    EXPECT_FLOAT_EQ(40 / 255.0f, Get(GL_COLOR_CLEAR_VALUE, 2));
    EXPECT_FLOAT_EQ(0.0f, Get(GL_COLOR_CLEAR_VALUE, 0));
    EXPECT_EQ(320, int(Get(GL_VIEWPORT, 2)));
    EXPECT_EQ(240, int(Get(GL_VIEWPORT, 3)));

    d.lighting = 0;
    options.hideUserTexts = 0;
    ASSERT_EQ(1, target.Render(p.s, options, 1));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));  // the overlay pass turned it off
    EXPECT_FLOAT_EQ(1.0f, Get(GL_COLOR_CLEAR_VALUE, 0));  // black on white clears to white
}

TEST_F(RendererFrame, AZeroTargetIsDrawnAsOnePixel)
{
    p.Place(0);
    CPictureRenderer renderer(&p.s, &target.dc, 0, -5, target.pixelsPerCm, 0, &options, 0);
    EXPECT_EQ(1, renderer.width);
    EXPECT_EQ(1, renderer.height);
    EXPECT_EQ(1, renderer.Draw());
    EXPECT_EQ(1, int(Get(GL_VIEWPORT, 2)));
    EXPECT_EQ(1, int(Get(GL_VIEWPORT, 3)));
}

struct RendererProjectionCase {
    const char* name;
    BYTE central;
    float cameraDistance;
    float shift[2];
};

class RendererProjection : public RendererFrame, public testing::WithParamInterface<RendererProjectionCase> {};

// The atom off the centre and 3 Å nearer the viewer lands where the painter projects it, the one
// at the centre under the shift alone.
TEST_P(RendererProjection, PutsAtomsWhereThePainterProjectsThem)
{
    const RendererProjectionCase& c = GetParam();
    CDisplayData& d = p.s.displayData;
    d.centralProjection = c.central;
    d.cameraDistance = c.cameraDistance;
    d.shift[0] = c.shift[0];
    d.shift[1] = c.shift[1];
    const int centre = p.Place(0), off = p.Place(1);
    ASSERT_EQ(1, target.Render(p.s, options));
    target.Finish();
    // Without a camera distance the picture is parallel.
    if (d.cameraDistance <= 0)
        d.centralProjection = 0;
    for (const auto& [atom, colour] : {std::pair{centre, PaintRed}, {off, PaintBlue}}) {
        const POINT at = Where(atom);
        EXPECT_EQ(colour, target.Pixel(at.x, at.y)) << c.name << " atom " << atom;
    }
    // Central and parallel projections part by more than the atom's radius of 4 pixels.
    const float* view = p.s.atoms.atoms[off].viewPosition;
    const float parallelX =
        160 + view[0] * target.pixelsPerCm[0] + std::floor(c.shift[0] * target.pixelsPerCm[0] + 0.5f);
    EXPECT_EQ(d.centralProjection == 1, std::fabs(float(Where(off).x) - parallelX) > 6) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererProjection,
                         testing::Values(RendererProjectionCase{"parallel", 0, 30, {0, 0}},
                                         RendererProjectionCase{"shifted", 0, 30, {1.0f, 0.5f}},
                                         RendererProjectionCase{"central", 1, 30, {0, 0}},
                                         RendererProjectionCase{"central shifted", 1, 30, {-0.5f, -1.0f}},
                                         // no camera distance: parallel instead of a degenerate view
                                         RendererProjectionCase{"camera at the centre", 1, 0, {0, 0}}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

struct FogCase {
    float intensity;
    int farChange;  // sign of the far atom's change in brightness
};

class RendererFog : public RendererFrame, public testing::WithParamInterface<FogCase> {};

TEST_P(RendererFog, DarkensOrLightensTheFarSideOnly)
{
    CDisplayData& d = p.s.displayData;
    d.depthCueing = 1;
    d.depthCueingIntensity = GetParam().intensity;
    p.s.parms.sites[1].xyz[0] = 0.2f;
    p.s.parms.sites[1].xyz[2] = -0.5f;  // 5 Å behind the centre
    p.s.UpdateFromParameters();
    const int nearAtom = p.Place(0), farAtom = p.Place(1);
    ASSERT_EQ(1, target.Render(p.s, options));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    target.Finish();
    const POINT n = Where(nearAtom), f = Where(farAtom);
    EXPECT_EQ(PaintRed, target.Pixel(n.x, n.y));
    const int change = Brightness(target.Pixel(f.x, f.y)) - Brightness(PaintRed);
    EXPECT_EQ(GetParam().farChange, (change > 20) - (change < -20)) << target.Pixel(f.x, f.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererFog, testing::Values(FogCase{20, -1}, FogCase{-20, 1}, FogCase{0, 0}));

TEST_F(RendererFrame, StereoDrawsTwoPicturesUnlessTheLeftOneIsBroken)
{
    CDisplayData& d = p.s.displayData;
    d.stereo = 1;
    d.stereoDistance = 2.0f;
    d.stereoAngle = 0;
    p.Place(0);
    const int half = int(target.pixelsPerCm[0]);
    ASSERT_EQ(1, target.Render(p.s, options));
    target.Finish();
    EXPECT_EQ(PaintRed, target.Pixel(160 - half, 120));
    EXPECT_EQ(PaintRed, target.Pixel(160 + half, 120));
    EXPECT_EQ(FrameBackground, target.Pixel(160, 120));

    RenderTarget broken(320, 240);
    {
        BreakingProgress progress(1);
        EXPECT_EQ(0, broken.Render(p.s, options));
        EXPECT_EQ(1, progress.Steps());
    }
    broken.Finish();
    EXPECT_EQ(PaintRed, broken.Pixel(160 - half, 120));
    EXPECT_EQ(FrameBackground, broken.Pixel(160 + half, 120));
}

TEST_F(RendererFrame, AModelOutsideTheThreeDrawsNothingAndReportsZero)
{
    p.Place(0);
    p.s.displayData.model = 4;
    EXPECT_EQ(0, target.Render(p.s, options));
    target.Finish();
    EXPECT_EQ(320 * 240, target.Count(FrameBackground));
}

struct ProgressCase {
    SHORT model;
    BYTE sticks;
    BYTE superimpose;
    int steps;
};

class RendererProgress : public RendererFrame, public testing::WithParamInterface<ProgressCase> {};

// Two atoms bonded: ball and stick and space filling step once per atom; the line wire model
// once per bond it draws; sticks once per bond and atom; a superimposed pass once more per atom.
TEST_P(RendererProgress, StepsOncePerElementOfThePass)
{
    const ProgressCase& c = GetParam();
    const int a = p.Place(0), b = p.Place(1);
    p.Bond(a, b);
    p.s.displayData.model = c.model;
    p.s.displayData.sticks = c.sticks;
    p.s.displayData.superimposeMode = c.superimpose;
    BreakingProgress progress(1000);
    EXPECT_EQ(1, target.Render(p.s, options));
    EXPECT_EQ(c.steps, progress.Steps());
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererProgress,
                         testing::Values(ProgressCase{2, 0, 0, 2}, ProgressCase{3, 0, 0, 2}, ProgressCase{1, 0, 0, 1},
                                         ProgressCase{1, 1, 0, 3}, ProgressCase{2, 0, 1, 4}, ProgressCase{1, 0, 2, 3}));

TEST_F(RendererFrame, ABreakStopsTheBallAndStickLoopButNotTheStickModel)
{
    for (int i = 0; i < 2; ++i)
        p.Place(i);
    {
        BreakingProgress progress(1);
        EXPECT_EQ(0, target.Render(p.s, options));
        EXPECT_EQ(1, progress.Steps());
    }
    p.s.displayData.model = 1;
    p.s.displayData.sticks = 1;
    BreakingProgress progress(1);
    EXPECT_EQ(0, target.Render(p.s, options));
    EXPECT_EQ(2, progress.Steps());
}

}  // namespace

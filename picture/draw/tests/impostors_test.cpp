// Impostors against meshes: the same scenes rendered with the gathered spheres and bonds ray-cast
// in shaders and as the meshes a context without shaders draws, compared pixel by pixel. The
// impostors' outlines are exact where the meshes' are polygons of their slices, and they are lit
// per pixel where the meshes are lit at their corners, so pixels along the outlines and in the
// highlights differ; the pictures must otherwise agree.
#include "rendererfixture.h"
#include "rocksalt.h"

#include "picture/draw/impostors.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int Width = 320, Height = 240;

struct ImpostorScene {
    const char* name;
    int lighting;
    int centralProjection;
    int depthCueing;
    int model;
    float bondTapering;
    int stereo;
    // Thick enough bonds are ray-cast too; thin ones are strips shaded as tubes.
    float bondRadius;
};

// The pictures' pixels (x, y from the top), as the bitmap holds them.
std::vector<COLORREF> Picture(CStructure& s, const PictureOptions& options, int meshesOnly, bool* impostors)
{
    RenderTarget target(Width, Height);
    CPictureRenderer renderer(&s, &target.dc, Width, Height, target.pixelsPerCm, 0, &options, 0);
    renderer.meshesOnly = meshesOnly;
    // A small scene draws impostors only in a context that has their shaders.
    *impostors = ImpostorsAvailable();
    EXPECT_EQ(1, renderer.Draw());
    target.Finish();
    std::vector<COLORREF> pixels;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            pixels.push_back(target.Pixel(x, y));
    return pixels;
}

int ChannelDifference(COLORREF a, COLORREF b)
{
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

void Dump(const char* name, const std::vector<COLORREF>& p)
{
    const char* dir = std::getenv("IMPOSTOR_DUMP");
    if (!dir)
        return;
    std::ofstream f(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    f << "P6\n" << Width << " " << Height << "\n255\n";
    for (COLORREF c : p)
        f << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
}

class ImpostorPictures : public testing::TestWithParam<ImpostorScene> {
protected:
    void TearDown() override { theConf.SetDefaults(); }
};

TEST_P(ImpostorPictures, DifferFromTheMeshesOnlyAlongOutlinesAndInHighlights)
{
    const ImpostorScene& scene = GetParam();
    CStructure s;
    BuildRockSalt(s, 2, 1);
    DesignRockSalt(s, std::max(0.5f, scene.bondRadius * 1.5f), 2);
    for (INT_PTR i = 0; i < s.bondDesigns.bondDesigns.GetSize(); ++i)
        s.bondDesigns.bondDesigns[i].radius = scene.bondRadius;
    CDisplayData& d = s.displayData;
    PictureOptions options;
    InitPictureOptions(&options);
    RenderPlainly(d, options);
    PlainBallAndStick(d);
    d.resolutions[1] = d.resolutions[3] = 20;
    d.backgroundColour = RGB(0, 0, 60);
    d.enlargement = 0.35f;
    d.shift[0] = d.shift[1] = 0;
    d.lighting = scene.lighting;
    d.centralProjection = scene.centralProjection;
    d.cameraDistance = 30;
    d.depthCueing = scene.depthCueing;
    d.depthCueingIntensity = 12;
    d.model = scene.model;
    d.bondTapering = scene.bondTapering;
    d.stereo = scene.stereo;
    d.stereoDistance = 4;
    d.stereoAngle = 6;

    bool meshContext = false, impostorContext = false;
    const std::vector<COLORREF> meshes = Picture(s, options, 1, &meshContext);
    const std::vector<COLORREF> impostors = Picture(s, options, 0, &impostorContext);
    ASSERT_TRUE(impostorContext) << "the context runs no shaders: the impostors were not drawn";
    Dump((std::string(scene.name) + "-meshes").c_str(), meshes);
    Dump((std::string(scene.name) + "-impostors").c_str(), impostors);

    // A pixel matches when the other picture has its colour, within 48 levels in every channel,
    // at the same place or one pixel beside it: outlines that moved by a pixel match.
    const auto matches = [&](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = std::clamp(x + dx, 0, Width - 1), v = std::clamp(y + dy, 0, Height - 1);
                if (ChannelDifference(a[size_t(y * Width + x)], b[size_t(v * Width + u)]) <= 48)
                    return true;
            }
        return false;
    };
    int differing = 0, drawn = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            differing += !matches(meshes, impostors, x, y) || !matches(impostors, meshes, x, y);
            drawn += meshes[size_t(y * Width + x)] != d.backgroundColour;
        }
    ASSERT_GT(drawn, Width * Height / 10) << "the scene draws almost nothing";
    // Tolerance: at most 3 % of the drawn pixels without a match (the highlights, lit per pixel).
    EXPECT_LE(differing, drawn * 3 / 100) << differing << " of " << drawn << " drawn pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ImpostorPictures,
    testing::Values(ImpostorScene{"plain", 0, 0, 0, 2, 0, 0, 0.1f}, ImpostorScene{"lit", 1, 0, 0, 2, 0, 0, 0.1f},
                    ImpostorScene{"central", 1, 1, 0, 2, 0, 0, 0.1f}, ImpostorScene{"fog", 1, 1, 1, 2, 0, 0, 0.1f},
                    ImpostorScene{"thick", 1, 0, 0, 2, 0, 0, 0.8f}, ImpostorScene{"thickfog", 1, 1, 1, 2, 0, 0, 0.8f},
                    ImpostorScene{"tapered", 1, 1, 0, 2, 0.6f, 0, 0.8f},
                    ImpostorScene{"stereo", 1, 0, 0, 2, 0, 1, 0.1f},
                    ImpostorScene{"spacefilling", 1, 1, 0, 3, 0, 0, 0.1f}),
    [](const testing::TestParamInfo<ImpostorScene>& info) { return std::string(info.param.name); });

TEST(ImpostorShaders, AreCompiledInANewContextOnlyForAPictureLargeEnoughToGainAndOnlyForItsKinds)
{
    // Ball and stick draws spheres and tubes; space filling spheres alone.
    const struct {
        int model;
        int cells;
        bool spheres;
        bool tubes;
    } cases[] = {{2, 1, false, false}, {2, 8, true, true}, {3, 1, false, false}, {3, 8, true, false}};
    for (const auto& c : cases) {
        CStructure s;
        BuildRockSalt(s, c.cells, 0);
        DesignRockSalt(s, 0.5f, 2);
        PictureOptions options;
        InitPictureOptions(&options);
        RenderPlainly(s.displayData, options);
        s.displayData.model = c.model;
        RenderTarget target(Width, Height);
        EXPECT_EQ(1, target.Render(s, options));
        const std::string name = "model " + std::to_string(c.model) + ", " + std::to_string(c.cells) + " cells";
        EXPECT_EQ(c.spheres, ImpostorsCompiled(SphereImpostors)) << name;
        EXPECT_EQ(c.tubes, ImpostorsCompiled(TubeImpostors) || ImpostorsCompiled(ThinTubeImpostors)) << name;
        target.Finish();
        theConf.SetDefaults();
    }
}

}  // namespace

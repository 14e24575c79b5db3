// Which spheres the occlusion grid leaves out: those wholly behind a nearer sphere's outline and
// those outside the viewport, in a parallel and in a central projection; never one that shows in
// part.
#include "picture/draw/occlusiongrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Both projections look down -z from the origin over 200 x 200 pixels: the parallel one 20 units
// wide, the central one 90 degrees wide.
constexpr float Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float Parallel[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
constexpr float Central[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.002f, -1, 0, 0, -2.002f, 0};
constexpr int Viewport[4] = {0, 0, 200, 200};

struct OcclusionCase {
    const char* name;
    bool central;
    SphereImpostor front;
    SphereImpostor tested;
    bool hidden;
};

SphereImpostor Sphere(float x, float y, float z, float r)
{
    return {{x, y, z}, r, {255, 255, 255, 255}, 20};
}

class OcclusionGridCases : public testing::TestWithParam<OcclusionCase> {};

TEST_P(OcclusionGridCases, LeavesOutOnlyWhatCannotShow)
{
    const OcclusionCase& c = GetParam();
    // The tested sphere first: the grid takes them nearest first whatever their order.
    const std::vector<const SphereImpostor*> spheres{&c.tested, &c.front};
    COcclusionGrid grid;
    const std::vector<bool>& hidden = grid.Hidden(spheres, Identity, c.central ? Central : Parallel, Viewport);
    ASSERT_EQ(2u, hidden.size());
    EXPECT_EQ(c.hidden, hidden[0]);
    EXPECT_FALSE(hidden[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OcclusionGridCases,
    testing::Values(
        OcclusionCase{"BehindTheOutline", false, Sphere(0, 0, 5, 3), Sphere(0, 0, -5, 1), true},
        OcclusionCase{"JustBehindTheBack", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 0.9f, 1), true},
        OcclusionCase{"BehindTheCentresPlane", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 1.5f, 1), true},
        OcclusionCase{"BehindTheSurfaceInFrontOfTheCentre", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 6.5f, 0.5f), true},
        OcclusionCase{"PokingOutInFront", false, Sphere(0, 0, 5, 3), Sphere(0, 0, 7.5f, 1), false},
        OcclusionCase{"OutOverTheOutline", false, Sphere(0, 0, 5, 3), Sphere(2.5f, 0, -5, 1), false},
        OcclusionCase{"BehindASmallerOne", false, Sphere(0, 0, 10, 0.5f), Sphere(0, 0, 0, 3), false},
        OcclusionCase{"OutsideTheViewport", false, Sphere(0, 0, 5, 3), Sphere(50, 0, 0, 1), true},
        OcclusionCase{"PartlyInsideTheViewport", false, Sphere(0, 0, 5, 3), Sphere(10.5f, 0, 0, 1), false},
        OcclusionCase{"CentralBehindTheOutline", true, Sphere(0, 0, -20, 3), Sphere(0, 0, -40, 1), true},
        OcclusionCase{"CentralBehindTheCentresPlane", true, Sphere(0, 0, -20, 3), Sphere(0, 0, -22.5f, 0.5f), true},
        OcclusionCase{"CentralBesideTheOutline", true, Sphere(0, 0, -20, 3), Sphere(6, 0, -40, 1), false},
        OcclusionCase{"CentralAtTheEye", true, Sphere(0, 0, -20, 3), Sphere(0, 0, -0.5f, 1), false}),
    [](const testing::TestParamInfo<OcclusionCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A space-filling heap of overlapping spheres, three layers deep, in random order of depth.
std::vector<SphereImpostor> Heap()
{
    std::vector<SphereImpostor> heap;
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            for (int k = 0; k < 3; ++k)
                heap.push_back(Sphere(-8 + 2.0f * float(i) + next(), -8 + 2.0f * float(j) + next(),
                                      -3 + 2.0f * float(k) + 2 * next(), 1.5f + next()));
    return heap;
}

std::vector<const SphereImpostor*> Pointers(const std::vector<SphereImpostor>& heap)
{
    std::vector<const SphereImpostor*> spheres;
    for (const SphereImpostor& sphere : heap)
        spheres.push_back(&sphere);
    return spheres;
}

}  // namespace

// The heap in the parallel projection: at every pixel the sphere seen there (found by casting the
// pixel's ray at each) has a part of its square over the pixel's centre, and the parts leave out
// much of the squares of spheres partly hidden.
TEST(OcclusionGridParts, CoverEveryPixelWhereTheirSphereShowsAndLeaveOutWhatIsHidden)
{
    const std::vector<SphereImpostor> heap = Heap();
    const std::vector<const SphereImpostor*> spheres = Pointers(heap);
    COcclusionGrid grid;
    const std::vector<bool>& hidden = grid.Hidden(spheres, Identity, Parallel, Viewport);
    // Window x = 100 + 10 x (y likewise); a part's square coordinates u run against the eye's
    // axes: x = centre - radius u.
    const auto covers = [&](size_t n, float wx, float wy) {
        const SphereImpostor& s = heap[n];
        for (const SquarePart& part : grid.Parts(n)) {
            const float x0 = 100 + 10 * (s.centre[0] - s.radius * part.to[0]);
            const float x1 = 100 + 10 * (s.centre[0] - s.radius * part.from[0]);
            const float y0 = 100 + 10 * (s.centre[1] - s.radius * part.to[1]);
            const float y1 = 100 + 10 * (s.centre[1] - s.radius * part.from[1]);
            if (wx >= x0 && wx <= x1 && wy >= y0 && wy <= y1)
                return true;
        }
        return false;
    };
    int uncovered = 0, shown = 0;
    for (int py = 0; py < 200; ++py)
        for (int px = 0; px < 200; ++px) {
            const float wx = float(px) + 0.5f, wy = float(py) + 0.5f;
            const float x = (wx - 100) / 10, y = (wy - 100) / 10;
            size_t seen = heap.size();
            float nearest = -1e9f;
            for (size_t n = 0; n < heap.size(); ++n) {
                const float dx = x - heap[n].centre[0], dy = y - heap[n].centre[1];
                const float h = heap[n].radius * heap[n].radius - dx * dx - dy * dy;
                if (h >= 0 && heap[n].centre[2] + std::sqrt(h) > nearest) {
                    nearest = heap[n].centre[2] + std::sqrt(h);
                    seen = n;
                }
            }
            if (seen == heap.size())
                continue;
            ++shown;
            EXPECT_FALSE(hidden[seen]) << "pixel " << px << ", " << py;
            uncovered += !covers(seen, wx, wy);
        }
    ASSERT_GT(shown, 100 * 100);
    EXPECT_EQ(0, uncovered);
    float squares = 0, parts = 0;
    for (size_t n = 0; n < heap.size(); ++n) {
        if (hidden[n])
            continue;
        squares += 4;
        for (const SquarePart& part : grid.Parts(n))
            parts += (part.to[0] - part.from[0]) * (part.to[1] - part.from[1]);
    }
    // Cut to where each sphere's surface may be nearer than what covers it, not only its nearest
    // point, the parts leave out more than half of the squares.
    EXPECT_LT(parts, 0.47f * squares);
}

// In a central projection a sphere that shows is drawn over its whole square.
TEST(OcclusionGridParts, AreWholeSquaresInACentralProjection)
{
    const SphereImpostor front = Sphere(0, 0, -20, 3), back = Sphere(2, 0, -25, 3);
    COcclusionGrid grid;
    const std::vector<bool>& hidden = grid.Hidden({&front, &back}, Identity, Central, Viewport);
    for (size_t n = 0; n < 2; ++n) {
        ASSERT_FALSE(hidden[n]);
        const auto parts = grid.Parts(n);
        ASSERT_EQ(1u, parts.size());
        EXPECT_EQ(-1, parts[0].from[0]);
        EXPECT_EQ(1, parts[0].to[1]);
    }
}

// Tested a few at a time, as a picture draws the nearest while the grid tests the rest, the heap's
// spheres come nearest first, each once, with the same verdicts and parts as tested all at once.
TEST(OcclusionGridParts, TestedInRunsNearestFirstAsAllAtOnce)
{
    const std::vector<SphereImpostor> heap = Heap();
    const std::vector<const SphereImpostor*> spheres = Pointers(heap);
    COcclusionGrid whole;
    const std::vector<bool> hidden = whole.Hidden(spheres, Identity, Parallel, Viewport);
    COcclusionGrid runs;
    runs.Start(spheres, Identity, Parallel, Viewport);
    std::vector<int> seen(heap.size(), 0);
    float previous = 1e9f;
    size_t tested = 0;
    for (auto run = runs.Next(20); !run.empty(); run = runs.Next(20)) {
        EXPECT_LE(run.size(), 20u);
        for (const unsigned i : run) {
            ++seen[i];
            ++tested;
            const float nearest = heap[i].centre[2] + heap[i].radius;
            EXPECT_LE(nearest, previous);
            previous = nearest;
            EXPECT_EQ(hidden[i], runs.Parts(i).empty());
            const auto a = whole.Parts(i), b = runs.Parts(i);
            ASSERT_EQ(a.size(), b.size()) << "sphere " << i;
            for (size_t k = 0; k < a.size(); ++k)
                for (int d = 0; d < 2; ++d) {
                    EXPECT_EQ(a[k].from[d], b[k].from[d]);
                    EXPECT_EQ(a[k].to[d], b[k].to[d]);
                }
        }
    }
    EXPECT_EQ(heap.size(), tested);
    EXPECT_EQ(std::vector<int>(heap.size(), 1), seen);
}

#include "model/spatialgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool Has(const std::vector<int>& v, int index)
{
    return std::find(v.begin(), v.end(), index) != v.end();
}

// Pairs exactly the reach apart, placed across cell borders on every axis and at negative
// coordinates, are always among the candidates.
TEST(SpatialGridTest, PointsWithinReachAreAlwaysCandidates)
{
    const float reach = 2.5f;
    CSpatialGrid grid(reach);
    std::vector<std::array<float, 3>> points;
    for (int i = 0; i < 40; ++i) {
        const float base = -50.0f + 2.5f * float(i) - 0.0001f * float(i);
        points.push_back({base, -base, 0.3f * base});
        points.push_back({base + reach, -base, 0.3f * base});
        points.push_back({base, -base - reach, 0.3f * base});
        points.push_back({base, -base, 0.3f * base + reach});
    }
    for (size_t i = 0; i < points.size(); ++i)
        grid.Insert(int(i), points[i].data());
    EXPECT_EQ(grid.GetCount(), int(points.size()));

    std::vector<int> candidates;
    for (size_t i = 0; i < points.size(); i += 4) {
        grid.GetCandidates(points[i].data(), candidates);
        for (size_t k = 1; k < 4; ++k)
            EXPECT_TRUE(Has(candidates, int(i + k))) << "point " << i << " partner " << k;
    }
}

TEST(SpatialGridTest, FarPointsAreNotCandidatesAndOddPointsAreSafe)
{
    CSpatialGrid grid(1.0f);
    const float origin[3] = {0, 0, 0};
    const float far[3] = {10, 0, 0};
    const float huge[3] = {3e30f, -3e30f, 1e38f};
    const float nan[3] = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
    grid.Insert(0, origin);
    grid.Insert(1, far);
    grid.Insert(2, huge);
    grid.Insert(3, nan);
    EXPECT_EQ(grid.GetCount(), 3);
    std::vector<int> candidates;
    grid.GetCandidates(origin, candidates);
    EXPECT_EQ(candidates, std::vector<int>{0});
    grid.GetCandidates(huge, candidates);
    EXPECT_EQ(candidates, std::vector<int>{2});
    grid.GetCandidates(nan, candidates);
    EXPECT_TRUE(candidates.empty());
}

}  // namespace

#include "model/spatialgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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

// Packing changes how cells are found, not what they give: for a dense cloud (packed) and for the
// same cloud with a far point (too sparse a box, left hashed) every query gives the same
// candidates in the same order as before, whether packed after inserting one by one or filled
// all at once (every seventh point left out of both), and a point inserted afterwards is found.
TEST(SpatialGridTest, PackingKeepsTheCandidatesAndTheirOrder)
{
    std::vector<std::array<float, 3>> points;
    std::uint32_t state = 7;
    auto random = [&] {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 500; ++i)
        points.push_back({-20.0f + 40.0f * random(), -5.0f + 10.0f * random(), 30.0f * random()});
    for (const bool withFarPoint : {false, true}) {
        SCOPED_TRACE(withFarPoint ? "with a far point" : "dense");
        if (withFarPoint)
            points.push_back({9000.0f, -9000.0f, 9000.0f});
        CSpatialGrid hashed(1.8f), packed(1.8f), atOnce(1.8f);
        for (size_t i = 0; i < points.size(); ++i)
            if (i % 7 != 3) {
                hashed.Insert(int(i), points[i].data());
                packed.Insert(int(i), points[i].data());
            }
        packed.Pack();
        atOnce.InsertAll(int(points.size()), [&](int i) {
            return i % 7 != 3 ? points[size_t(i)].data() : static_cast<const float*>(nullptr);
        });
        EXPECT_EQ(atOnce.GetCount(), hashed.GetCount());
        std::vector<int> expected, got;
        for (const auto& point : points) {
            hashed.GetCandidates(point.data(), expected);
            packed.GetCandidates(point.data(), got);
            ASSERT_EQ(got, expected);
            atOnce.GetCandidates(point.data(), got);
            ASSERT_EQ(got, expected);
        }
        const float late[3] = {0.5f, 0.5f, 0.5f};
        hashed.Insert(int(points.size()), late);
        for (CSpatialGrid* grid : {&packed, &atOnce}) {
            grid->Insert(int(points.size()), late);
            for (const float* point : {late, static_cast<const float*>(points.front().data())}) {
                hashed.GetCandidates(point, expected);
                grid->GetCandidates(point, got);
                EXPECT_EQ(got, expected);
            }
            grid->GetCandidates(late, got);
            EXPECT_TRUE(Has(got, int(points.size())));
        }
    }
}

}  // namespace

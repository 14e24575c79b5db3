// The grid of boxes returns every box that meets a query, each once and in order, whatever the
// boxes' sizes and places: points, boxes over the whole extent, far outliers and non-numbers.
#include "picture/draw/boxgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

bool Meets(const CBoxGrid::Box& a, const CBoxGrid::Box& b)
{
    // Closed intervals: boxes that share only an edge or a corner meet, and a point can meet a
    // query. A NaN side makes its comparisons false, so such a box never meets here.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

TEST(BoxGridTest, QueriesFindEveryBoxTheyMeet)
{
    std::uint32_t state = 99;
    auto random = [&] {
        // Unsigned overflow wraps, and the fixed seed repeats the same boxes on each run. The
        // upper 24 bits fit a float exactly, so the result stays below 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    const float nan = std::nanf("");
    for (const int count : {0, 1, 7, 500, 3000}) {
        std::vector<CBoxGrid::Box> boxes;
        for (int i = 0; i < count; ++i) {
            const float x = random() * 1000, y = random() * 700;
            const float kind = random();
            // The limits are cumulative: about 2 % points, 1 % each of the next three kinds, and
            // 95 % ordinary boxes up to 30 wide.
            if (kind < 0.02f)
                boxes.push_back({x, y, x, y});  // a point
            else if (kind < 0.03f)
                boxes.push_back({-5, -5, 1005, 705});  // over everything
            else if (kind < 0.04f)
                boxes.push_back({1e7f, y, 1e7f + 3, y + 3});  // far away
            else if (kind < 0.05f)
                boxes.push_back({nan, y, x, y});
            else
                boxes.push_back({x, y, x + random() * 30, y + random() * 30});
        }
        const CBoxGrid grid(boxes);
        std::vector<int> found;
        for (int q = 0; q < 300; ++q) {
            // Queries start up to 50 outside the ordinary extent on either side, so some meet few
            // boxes or none.
            const float x = random() * 1100 - 50, y = random() * 800 - 50;
            const CBoxGrid::Box query{x, y, x + random() * 120, y + random() * 120};
            grid.Query(query, found);
            EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
            // Equal neighbours reveal every duplicate only because the list is sorted, which the
            // binary search below needs too.
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            for (int i = 0; i < count; ++i) {
                const CBoxGrid::Box& box = boxes[size_t(i)];
                const bool listed = std::binary_search(found.begin(), found.end(), i);
                // Only omissions fail: a listed box that misses the query is accepted. A box with
                // a NaN left must be listed for every query.
                if (Meets(box, query) || std::isnan(box.left)) {
                    EXPECT_TRUE(listed) << count << " box " << i << " query " << q;
                }
            }
        }
        // A query with a NaN side must return all the boxes, and none for the empty grid.
        grid.Query({nan, 0, 1, 1}, found);
        EXPECT_EQ(found.size(), size_t(count));
    }
}

}  // namespace

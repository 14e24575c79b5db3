#include "platform/gdi/region.h"

#include <gtest/gtest.h>

namespace {

struct RegionCase {
    RECT rect;
    BOOL inside;
};

TEST(Region, ARectangleMeetsTheRegionWhenTheyShareAPixel)
{
    CRgn region;
    const RECT any{0, 0, 5, 5};
    EXPECT_FALSE(region.RectInRegion(&any));
    ASSERT_TRUE(region.CreateRectRgn(30, 40, 10, 20));  // corners in any order
    EXPECT_FALSE(region.CreateRectRgn(0, 0, 1, 1));
    const RegionCase cases[] = {
        {{15, 25, 16, 26}, TRUE},  // inside
        {{0, 0, 11, 21}, TRUE},  // shares the top left pixel
        {{0, 0, 10, 21}, FALSE},  // ends where the region starts
        {{29, 39, 40, 50}, TRUE},  // shares the bottom right pixel
        {{30, 20, 40, 50}, FALSE},  // right edge is outside
        {{12, 50, 18, 45}, FALSE},  // below, taken normalised
        {{18, 45, 12, 35}, TRUE},  // reversed corners
        {{0, 0, 100, 100}, TRUE},  // covers it
        {{15, 25, 15, 30}, FALSE},  // empty
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                        << c.rect.bottom);
        EXPECT_EQ(region.RectInRegion(&c.rect), c.inside);
    }
    EXPECT_TRUE(region.PtInRegion(10, 20));
    EXPECT_TRUE(region.PtInRegion(29, 39));
    EXPECT_FALSE(region.PtInRegion(30, 39));
    EXPECT_FALSE(region.PtInRegion(29, 40));

    EXPECT_TRUE(region.DeleteObject());
    EXPECT_FALSE(region.DeleteObject());
    EXPECT_FALSE(region.PtInRegion(15, 25));
    const RECT r{1, 1, 3, 3};
    EXPECT_TRUE(region.CreateRectRgnIndirect(&r));
    EXPECT_TRUE(region.PtInRegion(2, 2));
}

}  // namespace

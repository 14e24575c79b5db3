#include "resources/resourceareas.h"

#include "platform/ui/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The cursors the picture, its tools and the histogram ask for: the tracking modes over the
// picture and held, fill area, zoom rectangle, viewing axis, bond insertion, the three measures,
// object information, the histogram marker's drag, and the diagram's tracking (ready and dragging)
// and strip boundary.
constexpr UINT kCursors[] = {152, 155, 151, 157, 104, 158, 153, 159,   154, 160,  105,
                             161, 244, 245, 226, 227, 228, 229, 30980, 246, 30981};
constexpr UINT kHeld[] = {155, 157, 158, 159, 160};

TEST(CursorPictures, EveryCursorHasAWholeDistinctPictureWithItsHotSpotInside)
{
    resources::InstallCursorPictures();
    std::set<std::vector<std::string>> seen;
    for (const UINT id : kCursors) {
        const CursorPicture* picture = FindCursorPicture(id);
        ASSERT_NE(nullptr, picture) << id;
        EXPECT_TRUE(HasCursorResource(id)) << id;
        ASSERT_FALSE(picture->rows.empty()) << id;
        const size_t width = std::strlen(picture->rows[0]);
        std::vector<std::string> rows;
        for (const char* row : picture->rows) {
            EXPECT_EQ(width, std::strlen(row)) << id;
            EXPECT_EQ(std::string(row).find_first_not_of("Xo."), std::string::npos) << id << ": " << row;
            rows.emplace_back(row);
        }
        EXPECT_GE(picture->hotSpot.x, 0) << id;
        EXPECT_LT(size_t(picture->hotSpot.x), width) << id;
        EXPECT_GE(picture->hotSpot.y, 0) << id;
        EXPECT_LT(size_t(picture->hotSpot.y), rows.size()) << id;
        const bool held = std::find(std::begin(kHeld), std::end(kHeld), id) != std::end(kHeld);
        EXPECT_EQ(held, picture->inverted) << id;
        // A held cursor is its mode's picture inverted; every other picture is its own.
        if (!held)
            EXPECT_TRUE(seen.insert(rows).second) << id << " repeats another cursor's picture";
    }
}

}  // namespace

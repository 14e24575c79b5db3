/*
 * Checks that the picture strips of six toolbars agree with their button lists. Installing the
 * shell tables makes both available, and a toolbar's buttons and its strip are looked up under the
 * same id. Picture then cuts the strip into pieces, so that each can be tested for content and
 * compared with the earlier ones.
 */
#include "resources/resourceareas.h"

#include "platform/ui/bitmaptable.h"
#include "platform/ui/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr int PictureWidth = 16;
constexpr int PictureHeight = 15;
constexpr COLORREF Transparent = RGB(192, 192, 192);

// The pixels of picture `index` of a strip, row by row.
std::vector<COLORREF> Picture(const BitmapResource& strip, int index)
{
    std::vector<COLORREF> pixels;
    for (int y = 0; y < strip.height; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            pixels.push_back(strip.pixels[size_t(y) * size_t(strip.width) + size_t(index * PictureWidth + x)]);
    return pixels;
}

TEST(ShellToolBarPictures, EveryToolBarHasOneDistinctPicturePerCommand)
{
    InstallBitmapTable({});
    resources::InstallShellTables();
    for (const UINT id : {128u, 132u, 137u, 141u, 227u, 179u}) {
        const std::vector<UINT>* buttons = FindToolBarResource(id);
        ASSERT_NE(nullptr, buttons) << id;
        // A 0 in the list is no command and has no picture, so it is left out of the expected
        // width.
        const int commands = int(std::count_if(buttons->begin(), buttons->end(), [](UINT b) { return b != 0; }));
        const BitmapResource* strip = FindBitmap(id);
        ASSERT_NE(nullptr, strip) << id;
        EXPECT_EQ(commands * PictureWidth, strip->width) << id;
        ASSERT_EQ(PictureHeight, strip->height) << id;
        std::set<std::vector<COLORREF>> pictures;
        // Counted from the strip, not from the commands: the width check above does not stop the
        // test, and this bound keeps Picture inside the strip.
        for (int i = 0; i < strip->width / PictureWidth; ++i) {
            const std::vector<COLORREF> picture = Picture(*strip, i);
            // Each picture draws something, and no two are alike.
            EXPECT_LT(std::count(picture.begin(), picture.end(), Transparent), long(picture.size()))
                << id << " picture " << i;
            EXPECT_TRUE(pictures.insert(picture).second) << id << " picture " << i << " repeats an earlier one";
        }
    }
    InstallBitmapTable({});
}

}  // namespace

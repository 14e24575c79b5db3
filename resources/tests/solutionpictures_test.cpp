// The pictures of the wizard's pages and of the Lennard-Jones page, drawn when the resources are
// installed.
#include "resources/resourceareas.h"

#include "platform/ui/bitmaptable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class SolutionPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallBitmapTable({});
        resources::InstallSolutionDataTables();
        resources::InstallWizardPictures();
    }
    void TearDown() override { InstallBitmapTable({}); }
};

TEST_F(SolutionPictures, TheFormulaHoldsItsTextWithTheExponentsRaised)
{
    const BitmapResource* formula = FindBitmap(resources::IDB_LENNARD_JONES_FORMULA);
    ASSERT_NE(nullptr, formula);
    const COLORREF ground = formula->pixels[0];
    // The dark pixels, the highest row and the rightmost column that hold any.
    int dark = 0, topRow = formula->height, right = -1;
    for (int y = 0; y < formula->height; ++y)
        for (int x = 0; x < formula->width; ++x) {
            const COLORREF c = formula->pixels[y * formula->width + x];
            if (c == ground || GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 100)
                continue;
            ++dark;
            topRow = std::min(topRow, y);
            right = std::max(right, x);
        }
    EXPECT_GT(dark, 100);
    // The text fits the picture, and the raised exponents reach above the letters' tops.
    EXPECT_LT(right, formula->width - 1);
    EXPECT_LE(topRow, 2);
}

// The red curve falls from the top of the picture into a well below the distance axis and rises
// towards it again.
TEST_F(SolutionPictures, ThePotentialPagesPictureShowsTheWallAndTheWellOfAPairPotential)
{
    const BitmapResource* picture = FindBitmap(resources::IDB_POTENTIAL_PAGE);
    ASSERT_NE(nullptr, picture);
    // The highest and lowest red pixel of each column, -1 where a column has none.
    std::vector<int> highest(size_t(picture->width), -1), lowest(size_t(picture->width), -1);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const COLORREF c = picture->pixels[y * picture->width + x];
            if (GetRValue(c) > 150 && GetGValue(c) < 80 && GetBValue(c) < 80) {
                if (highest[size_t(x)] < 0)
                    highest[size_t(x)] = y;
                lowest[size_t(x)] = y;
            }
        }
    const auto first = std::find_if(lowest.begin(), lowest.end(), [](int y) { return y >= 0; });
    ASSERT_NE(lowest.end(), first);
    const auto deepest = std::max_element(first, lowest.end());
    const auto last = std::find_if(lowest.rbegin(), lowest.rend(), [](int y) { return y >= 0; });
    EXPECT_LT(highest[size_t(first - lowest.begin())], picture->height / 4);  // the wall starts high
    EXPECT_GT(*deepest, *last + 5);  // the well lies below where the curve ends
    EXPECT_LT(first, deepest);
}

// Every page's picture stands in its frame and is drawn: a good part of it in colours, beyond the
// white ground, the frame's greys and black.
TEST_F(SolutionPictures, EveryPagesPictureIsDrawnInItsFrame)
{
    for (const UINT id :
         {resources::IDB_CELL_PAGE, resources::IDB_MOLECULES_PAGE, resources::IDB_ATOMS_PAGE,
          resources::IDB_POTENTIAL_PAGE, resources::IDB_OPTIMISATION_PAGE, resources::IDB_WIZARD_PAGE}) {
        SCOPED_TRACE(id);
        const BitmapResource* picture = FindBitmap(id);
        ASSERT_NE(nullptr, picture);
        const auto at = [picture](int x, int y) { return picture->pixels[y * picture->width + x]; };
        EXPECT_EQ(RGB(128, 128, 128), at(1, 0));
        EXPECT_EQ(RGB(223, 223, 223), at(picture->width - 1, picture->height / 2));
        int coloured = 0;
        for (int y = 1; y < picture->height - 1; ++y)
            for (int x = 1; x < picture->width - 1; ++x) {
                const COLORREF c = at(x, y);
                const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                if (std::max({r, g, b}) - std::min({r, g, b}) > 40)
                    ++coloured;
            }
        EXPECT_GT(coloured, picture->width * picture->height / 200);
    }
}

}  // namespace

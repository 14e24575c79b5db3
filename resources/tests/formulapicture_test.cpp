// The Lennard-Jones page's formula picture: text drawn on the ground, the exponents raised above
// the line.
#include "resources/resourceareas.h"

#include "platform/ui/bitmaptable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(FormulaPicture, HoldsTheFormulasTextWithItsExponentsRaised)
{
    InstallBitmapTable({});
    resources::InstallSolutionDataTables();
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

}  // namespace

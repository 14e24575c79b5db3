// Numbers in the fixed columns of the card formats: every field keeps its width, so the fields
// after it stay in their columns.
#include "vezavod/textfields.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFields, FixedFieldKeepsTheFieldWidth)
{
    const struct {
        double value;
        int width;
        int decimals;
        const char* written;
    } cases[] = {
        {5.64, 9, 5, "  5.64000"},  // fits with every decimal
        {1005.59998, 9, 5, "1005.6000"},  // one decimal less
        {40000, 8, 5, "40000.00"},  // three decimals less
        {-999, 6, 3, "-999.0"},  // a charge at its limit
        {1234567, 6, 3, "999999"},  // too large even without decimals: the largest that fits
        {-1234567, 7, 3, "-999999"},  // and the smallest
        {-1, 3, 0, " -1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FixedField(c.value, c.width, c.decimals), c.written) << c.value << " in " << c.width;
    }
}

}  // namespace

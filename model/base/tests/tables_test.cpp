/*
 * Checks constant tables at chosen entries and, for the probability and scattering tables, the
 * order of their rows from first to last. Element codes index the symbol and weight tables
 * directly, with D and T at 108 and 109. The scattering tests go from raw rows to
 * FindScatteringCoefficients, which takes an element and a charge key and fills a block owned by
 * the caller.
 */
#include "model/base/scattering.h"
#include "model/base/tables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TablesTest, ElementSymbols)
{
    EXPECT_STREQ(ElementSymbols[0], "? ");
    EXPECT_STREQ(ElementSymbols[1], "H ");
    EXPECT_STREQ(ElementSymbols[26], "Fe");
    EXPECT_STREQ(ElementSymbols[103], "Lr");
    EXPECT_STREQ(ElementSymbols[105], "Ha");
    EXPECT_STREQ(ElementSymbols[106], "  ");
    EXPECT_STREQ(ElementSymbols[108], "D ");
    EXPECT_STREQ(ElementSymbols[109], "T ");
}

TEST(TablesTest, AtomicWeights)
{
    EXPECT_EQ(AtomicWeights[0], 0.0f);
    // The f suffix matters: the double 1.0079 differs from the float nearest to it, so an exact
    // comparison with a single-precision entry would fail.
    EXPECT_EQ(AtomicWeights[1], 1.0079f);
    EXPECT_EQ(AtomicWeights[26], 55.847f);
    EXPECT_EQ(AtomicWeights[103], 260.0f);
    for (int code = 104; code <= 107; ++code)
        EXPECT_EQ(AtomicWeights[code], 0.0f);
    EXPECT_EQ(AtomicWeights[108], 2.0141f);
    EXPECT_EQ(AtomicWeights[109], 3.0161f);
}

TEST(TablesTest, ProbabilityTableAscends)
{
    EXPECT_EQ(EllipsoidProbabilityTable[0][0], 100);
    EXPECT_EQ(EllipsoidProbabilityTable[10][1], 15382);
    EXPECT_EQ(EllipsoidProbabilityTable[EllipsoidProbabilityRows - 1][0], 9999);
    // Starts at 1 because each row is compared with the one before; equal neighbours fail too, in
    // either column.
    for (int i = 1; i < EllipsoidProbabilityRows; ++i) {
        EXPECT_GT(EllipsoidProbabilityTable[i][0], EllipsoidProbabilityTable[i - 1][0]);
        EXPECT_GT(EllipsoidProbabilityTable[i][1], EllipsoidProbabilityTable[i - 1][1]);
    }
}

TEST(TablesTest, GreekCodes)
{
    EXPECT_EQ(GreekSymbolCapitals['C' - 'A'], 'X');
    EXPECT_EQ(GreekSymbolCapitals['F' - 'A'], '.');
    EXPECT_EQ(GreekSymbolSmall['q' - 'a'], 'J');
    EXPECT_EQ(GreekSymbolSmall['v' - 'a'], 'j');
    EXPECT_STREQ(GreekNames[0].name, "alpha");
    EXPECT_EQ(GreekNames[13].code, 'C');  // xi
    for (const GreekKey& key : GreekKeys)
        EXPECT_TRUE(key.key != 'J' && key.key != 'V');
}

TEST(ScatteringTableTest, RowsInElementOrder)
{
    ASSERT_EQ(ScatteringTableRows, 213);
    EXPECT_EQ(ScatteringTable[0].element, 1);
    EXPECT_EQ(ScatteringTable[ScatteringTableRows - 1].element, 98);
    // Equal neighbours pass, as an element can take several rows: H has rows 0, 1 and 2.
    for (int i = 1; i < ScatteringTableRows; ++i)
        EXPECT_GE(ScatteringTable[i].element, ScatteringTable[i - 1].element) << i;
    // The second forms of H, C and Si follow their neutral rows.
    struct Key {
        int row, element, charge;
    };
    for (Key k : {Key{0, 1, 0}, Key{1, 1, 9}, Key{2, 1, -1}, Key{10, 6, 9}, Key{14, 8, -2}, Key{25, 14, 9}})
        EXPECT_TRUE(ScatteringTable[k.row].element == k.element && ScatteringTable[k.row].charge == k.charge) << k.row;
}

TEST(ScatteringTableTest, CheckRows)
{
    struct Check {
        int element, key;
        double coefficients[9];
    };
    const Check checks[] = {
        {1, 0, {0.493002, 10.5109, 0.322912, 26.1257, 0.140191, 3.14236, 0.04081, 57.7997, 0.003038}},
        {4, 2, {6.2603, 0.0027, 0.8849, 0.8313, 0.7993, 2.2758, 0.1647, 5.1146, -6.1092}},
        {26, 0, {11.7695, 4.7611, 7.3573, 0.3072, 3.5222, 15.3535, 2.3045, 76.8805, 1.0369}},
        {8, -2, {4.758, 7.831, 3.637, 30.05, 0, 0, 0, 0, 1.594}},
    };
    for (const Check& check : checks) {
        ScatteringFactorBlock block{};
        // Stops the test on a failed lookup, as the block would still hold its zeros.
        ASSERT_TRUE(FindScatteringCoefficients(check.element, check.key, block));
        EXPECT_EQ(block.element, check.element);
        EXPECT_EQ(block.charge, check.key);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(block.coefficients[i], check.coefficients[i]) << check.element << " " << i;
    }
    ScatteringFactorBlock terbium{};
    ASSERT_TRUE(FindScatteringCoefficients(65, 0, terbium));
    EXPECT_EQ(terbium.coefficients[8], 3.58324);
}

TEST(ScatteringTableTest, LookupFallsBackToFirstRow)
{
    ScatteringFactorBlock block{}, hydrogen{};
    ASSERT_TRUE(FindScatteringCoefficients(1, 0, hydrogen));
    for (int element : {108, 109}) {
        ASSERT_TRUE(FindScatteringCoefficients(element, 0, block));
        // D and T borrow hydrogen's row, and the block reports element 1 rather than the code
        // asked for.
        EXPECT_EQ(block.element, 1);
        EXPECT_EQ(std::memcmp(&block.coefficients, &hydrogen.coefficients, sizeof hydrogen.coefficients), 0);
    }
    // The lookup still succeeds; the charge left in the block, 0 instead of 5, is what reveals the
    // fallback.
    ASSERT_TRUE(FindScatteringCoefficients(26, 5, block));  // no Fe5+
    EXPECT_EQ(block.charge, 0);
    EXPECT_EQ(block.coefficients[0], 11.7695);
    ASSERT_TRUE(FindScatteringCoefficients(26, 3, block));
    EXPECT_EQ(block.charge, 3);
    // Key 9 picks the second form of hydrogen, whose first coefficient differs from the 0.493002
    // of the neutral row.
    ASSERT_TRUE(FindScatteringCoefficients(1, 9, block));
    EXPECT_EQ(block.coefficients[0], 0.489918);

    ScatteringFactorBlock untouched{};
    // A marker that a failed lookup must leave alone; 99 lies just past the last element, 98, and
    // 110 just past T.
    untouched.element = 77;
    for (int element : {0, 99, 110, -1})
        EXPECT_FALSE(FindScatteringCoefficients(element, 0, untouched));
    EXPECT_EQ(untouched.element, 77);
}

}  // namespace

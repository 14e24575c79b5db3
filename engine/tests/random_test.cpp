/*
 * Checks the random number stream that starts from a negative seed: its first values, its
 * repeatability after a given number of draws, and its range.
 */
#include "engine_fixture.h"

#include "parameters.h"
#include "random.h"
#include "run.h"

using RandomTest = EngineTest;

struct seed_case {
    // Null leaves the seed at -12; otherwise the text goes through the seed parameter, and "1"
    // must give the same stream as -12.
    const char* run;
    double first, second, third;
};

TEST_F(RandomTest, FirstDrawsOfASeed)
{
    const seed_case cases[] = {
        {nullptr, 0.705565826, 0.028333183, 0.984109526},  // default seed
        {"1", 0.705565826, 0.028333183, 0.984109526},
        {"2", 0.469869324, 0.420443548, 0.616026655},
    };
    for (const seed_case& c : cases) {
        SCOPED_TRACE(c.run ? c.run : "default");
        // Negative again for each case, since the draws of the case before left it positive.
        seed = -12;
        if (c.run)
            set_parameter({"", "seed", c.run});
        random_call_count = 0;
        EXPECT_NEAR(random_unit(), c.first, 1e-12);
        EXPECT_NEAR(random_unit(), c.second, 1e-12);
        EXPECT_NEAR(random_unit(), c.third, 1e-12);
        EXPECT_EQ(random_call_count, 3);
        EXPECT_GT(seed, 0);  // filling the table makes the seed positive
    }
}

TEST_F(RandomTest, ReplayingTheDrawCountContinuesTheStream)
{
    seed = -20;
    for (int i = 0; i < 100; ++i)
        random_unit();
    double expected = random_unit();
    seed = -20;
    for (int i = 0; i < 100; ++i)
        random_unit();
    // Draw 101 after the same seed and 100 discarded draws, so it must be equal to the last bit.
    EXPECT_EQ(random_unit(), expected);
}

TEST_F(RandomTest, LargeSeedsStayInTheUnitInterval)
{
    // The lowest 32-bit value whose negation still fits; one less would overflow.
    seed = -2147483647;
    for (int i = 0; i < 1000; ++i) {
        double r = random_unit();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

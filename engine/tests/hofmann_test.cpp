#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "energies.h"
#include "hofmann.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using engine_test::oxygen;

constexpr int carbon = 6, hydrogen_on_oxygen = 18;

// Two elements and hydrogen bonded to oxygen: carbon's block lacks grid number 5, the carbon-oxygen
// block starts at 5, and every block ends with a grid number whose distance is rounded down.
const std::vector<hofmann_entry> fixture = {
    {-0.01, carbon, carbon, 3, 5.77},
    {-0.05, carbon, carbon, 4, 5.00},
    {0.40, carbon, carbon, 6, 4.08},
    {-0.02, carbon, oxygen, 5, 4.47},
    {-0.08, carbon, oxygen, 6, 4.08},
    {0.70, carbon, oxygen, 7, 3.78},
    {0.03, oxygen, oxygen, 3, 5.77},
    {0.90, oxygen, oxygen, 4, 5.00},
    {-0.20, oxygen, hydrogen_on_oxygen, 3, 5.77},
    {0.60, oxygen, hydrogen_on_oxygen, 4, 5.00},
};

}  // namespace

class HofmannTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        hofmann_table = fixture;
    }
    void TearDown() override
    {
        hofmann_table = builtin_hofmann_entries;
        EngineTest::TearDown();
    }

    void expect_stop(const std::function<void()>& action, const std::string& message)
    {
        EXPECT_EXIT(action(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
        EXPECT_NE(take_messages().find(message), std::string::npos) << message;
    }
};

TEST_F(HofmannTest, BlocksOfAPairInEitherOrderAndTheMessagesForMissingOnes)
{
    const hofmann_range carbon_pair = find_hofmann_entries(carbon, carbon);
    EXPECT_EQ(carbon_pair.first, 0);
    EXPECT_EQ(carbon_pair.last, 2);
    for (const auto& [code, other] : {std::pair{carbon, oxygen}, std::pair{oxygen, carbon}}) {
        const hofmann_range mixed = find_hofmann_entries(code, other);
        EXPECT_EQ(mixed.first, 3);
        EXPECT_EQ(mixed.last, 5);
    }
    EXPECT_EQ(find_hofmann_entries(hydrogen_on_oxygen, oxygen).last, 9);
    expect_stop([] { find_hofmann_entries(7, carbon); },
                "!!! ERROR: No Hofmann potenial available for element combination c / n.");
    expect_stop([] { find_hofmann_entries(7, 7); }, "!!! ERROR: No Hofmann potenial available for element n.");
    expect_stop([] { find_hofmann_entries(carbon, hydrogen_on_oxygen); },
                "!!! ERROR: No Hofmann potenial available for element combination c / ar.");
}

// Between grid distances the energy is interpolated in 100 / r²; a missing grid number takes the
// nearest entry, beyond the first distance the energy is 0 and below the last the wall rises.
TEST_F(HofmannTest, InterpolationGapsAndWall)
{
    set_cell(30, 30, 30, 90, 90, 90);
    new_atoms(carbon, 0, 1, 0, 0, 0, 0, 0);
    new_atoms(carbon, 0, 1, 0, 0.5, 0, 0, 0);
    new_atoms(oxygen, 0, 1, 0, 0, 0.5, 0, 0);
    build_hofmann_pairs();
    auto r_of = [](double x) { return 10 / std::sqrt(x); };
    const struct {
        const char* what;
        int a, b;
        double r, expected;
    } cases[] = {
        {"beyond the first distance", 0, 1, 5.78, 0},
        {"between grid 3 and 4", 0, 1, r_of(3.25), 0.1 * (0.75 * -0.01 + 0.25 * -0.05)},
        {"across the gap at 5", 0, 1, r_of(5.5), 0.1 * (0.5 * -0.05 + 0.5 * 0.40)},
        {"past the last grid number", 0, 1, 4.0805, 0.1 * 0.40},
        {"a block starting at 5: above its first distance", 0, 2, 4.6, 0},
        {"a block starting at 5: between 5 and 6", 2, 0, r_of(5.25), 0.1 * (0.75 * -0.02 + 0.25 * -0.08)},
        {"below the last distance", 0, 2, 3.5, 0.1 * (0.70 + short_range_wall(3.5, 3.78 - 3.5))},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(hofmann_energy(c.a, c.b, c.r), c.expected, 1e-12) << c.what;
}

// Hydrogen takes the code of its first bond partner; unbonded it is hydrogen.
TEST_F(HofmannTest, HydrogenCodes)
{
    set_cell(30, 30, 30, 90, 90, 90);
    new_atoms(oxygen, 0, 1, 0, 0, 0, 0, 0);
    new_atoms(1, 0, 1, 0, 0.03, 0, 0, 0);
    new_atoms(1, 0, 1, 0, 0.5, 0, 0, 0);
    new_atoms(carbon, 0, 1, 0, 0, 0.5, 0, 0);
    const short none[3] = {0, 0, 0};
    add_bond(0, 1, none, 1);
    add_bond(1, 0, none, 1);
    EXPECT_EQ(hofmann_code(0), oxygen);
    EXPECT_EQ(hofmann_code(1), hydrogen_on_oxygen);
    EXPECT_EQ(hofmann_code(2), 1);
    add_bond(2, 3, none, 1);
    EXPECT_EQ(hofmann_code(2), 2);
}

// No table ships: a run with the potential stops naming the first element.
TEST_F(HofmannTest, BuiltInTableIsEmptyAndARunStops)
{
    hofmann_table = builtin_hofmann_entries;
    EXPECT_TRUE(hofmann_table.empty());
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(oxygen, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    new_atoms(carbon, 0, 1, 0, 0.5, 0.2, 0.3, 0);
    expand_cell();
    pottype = 4;
    expect_stop([] { calc_energy(-1); }, "!!! ERROR: No Hofmann potenial available for element o.");
}

// With a table the energy sums the pairs like the other potentials.
TEST_F(HofmannTest, EnergyOfTwoAtomsFromTheTable)
{
    set_cell(30, 30, 30, 90, 90, 90);
    new_atoms(oxygen, 0, 1, 0, 0.1, 0.1, 0.1, 0);
    new_atoms(oxygen, 0, 1, 0, 0.1 + 5.5 / 30, 0.1, 0.1, 0);
    expand_cell();
    potentials_loaded = 1;
    formula_units = 1;
    atom_types[0].number_of_atoms = 2;
    pottype = 4;
    // The atoms meet once at 5.5 Å, between grid numbers 3 and 4; every image is 24 Å or more
    // away. Each ordered pair counts half.
    const double g = 100 / (5.5 * 5.5) - 3;
    const double pair = 0.1 * ((1 - g) * 0.03 + g * 0.90);
    EXPECT_NEAR(calc_energy(-1), pair / 2, 1e-9);
}

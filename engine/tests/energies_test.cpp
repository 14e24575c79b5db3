#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "energies.h"
#include "ewald.h"
#include "metric.h"
#include "model.h"
#include "parameters.h"
#include "run.h"
#include "spacegroup.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>

class EnergiesTest : public EngineTest {
protected:
    void expect_stop(const std::function<void()>& action, const std::string& message)
    {
        EXPECT_EXIT(action(), ::testing::ExitedWithCode(0), "");
        EXPECT_NE(take_messages().find(message), std::string::npos) << message;
    }

    // Sets both orders of a pair's parameters.
    static void set_pair(int t, int u, double first, double second = 0)
    {
        atom_types[t].pair_parameters[0][u] = atom_types[u].pair_parameters[0][t] = first;
        atom_types[t].pair_parameters[1][u] = atom_types[u].pair_parameters[1][t] = second;
    }

    // The formula counts what the cell holds, so that no composition penalty enters.
    static void settle()
    {
        formula_units = 1;
        for (int t = 0; t < atom_type_count; ++t)
            atom_types[t].number_of_atoms = static_cast<short>(count_type_atoms(t));
        potentials_loaded = 1;
        expand_cell();
    }
};

// Cell atoms 0 and 1 of two sodium ions and their pair terms, in a cell too large for images.
TEST_F(EnergiesTest, PairEnergyOfEachPotential)
{
    set_cell(30, 30, 30, 90, 90, 90);
    new_atoms(11, 0, 1, 0, 0, 0, 0, 0);
    new_atoms(11, 0, 1, 0, 0.1, 0, 0, 0);
    expand_cell();
    const double a = 4, b = 2;  // sigma = (A/B)^(1/6), minimum -B²/4A at sigma 2^(1/6)
    const double minimum = std::pow(2 * a / b, 1.0 / 6);
    struct {
        const char* name;
        int pottype, uses_charges, repulsion_only;
        double first, second, r, expected;
    } cases[] = {
        {"lj minimum", 2, 0, 0, a, b, minimum, -b * b / (4 * a)},
        {"lj at 1 A adds no wall", 2, 0, 0, a, b, 1, a - b},
        {"lj wall", 2, 0, 0, 0, 0, 0.9, 1000 / std::pow(0.9, 12) * (6e-5 - 15e-4 + 10e-3)},
        {"lj wall capped", 2, 0, 0, a, b, 0.5, 1e6},
        {"overlap", 3, 0, 1, 2.5, 0, 0, 1e6},
        {"repulsion inside", 3, 0, 1, 2.5, 0, 2, 1.25 * 1.25 - 1},
        {"repulsion at contact", 3, 0, 1, 2.5, 0, 2.5, 0},
        {"repulsion beyond", 3, 0, 1, 2.5, 0, 3, 0},
        {"repulsion from below", 3, 0, 1, 2.5, 0, std::nextafter(2.5, 0), 0},
        {"full repulsion", 3, 0, 0, 2.5, 0, 5, 0.25},
        {"charged repulsion", 3, 1, 0, 2.5, 0, 5, std::pow(0.5, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pottype = c.pottype;
        simpreppot_uses_charges = c.uses_charges;
        repulsion_only = static_cast<short>(c.repulsion_only);
        set_pair(0, 0, c.first, c.second);
        EXPECT_NEAR(pair_energy(0, 1, c.r), c.expected, 1e-12 * std::fabs(c.expected) + 1e-15);
    }
    // The minimum is one.
    pottype = 2;
    set_pair(0, 0, a, b);
    EXPECT_GT(pair_energy(0, 1, minimum - 0.01), pair_energy(0, 1, minimum));
    EXPECT_GT(pair_energy(0, 1, minimum + 0.01), pair_energy(0, 1, minimum));
    // Atoms of one type count with the product of their occupancies.
    cell_atoms[1].occupancy = 0.5;
    EXPECT_NEAR(pair_energy(0, 1, 1), 0.5 * (a - b), 1e-12);
}

// Two atoms 2 Å apart under the cut-off repulsion: only their own pair lies within the contact
// distance, counted once from each side.
TEST_F(EnergiesTest, TwoAtomsAtAKnownDistance)
{
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(8, 0, 1, 0, 0.1, 0.1, 0.1, 0);
    new_atoms(8, 0, 1, 0, 0.3, 0.1, 0.1, 0);
    settle();
    pottype = 3;
    repulsion_only = 1;
    set_pair(0, 0, 2.5);
    EXPECT_NEAR(calc_energy(-1), (1.25 * 1.25 - 1) / 2, 1e-12);
    // A formula of three atoms where the cell holds two costs 20 per missing atom.
    atom_types[0].number_of_atoms = 3;
    EXPECT_NEAR(calc_energy(-1), (1.25 * 1.25 - 1 + 20) / 2, 1e-12);
}

// One atom in P1 meets its 26 images: 6 at a, 12 at a√2 and 8 at a√3.
TEST_F(EnergiesTest, OneAtomInP1SumsItsImages)
{
    set_cell(3, 3, 3, 90, 90, 90);
    new_atoms(18, 0, 1, 0, 0.2, 0.3, 0.4, 0);
    settle();
    pottype = 2;
    set_pair(0, 0, 1000, 30);
    auto lj = [](double r) { return 1000 / std::pow(r, 12) - 30 / std::pow(r, 6); };
    const double expected = 0.5 * (6 * lj(3) + 12 * lj(3 * std::sqrt(2.0)) + 8 * lj(3 * std::sqrt(3.0)));
    EXPECT_NEAR(calc_energy(-1), expected, 1e-12);
}

// Rock salt as eight ions in P1: the Coulomb energy is the Madelung energy plus the constant
// alpha / sqrt(pi) per squared charge that the sum keeps, having no self-interaction correction.
TEST_F(EnergiesTest, RockSaltGivesTheMadelungConstant)
{
    const double a = 5.64;
    set_cell(a, a, a, 90, 90, 90);
    const double corners[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
    for (const auto& p : corners)
        new_atoms(11, 1, 1, 0, p[0], p[1], p[2], 0);
    for (const auto& p : corners)
        new_atoms(17, -1, 1, 0, p[0] + 0.5, p[1], p[2], 0);
    settle();
    pottype = 2;
    coulomb_on = 1;
    // Half the ions are sodium, half chlorine: their mean formation energy is not Coulomb energy.
    const double energy = calc_energy(-1) - 0.5 * (atom_types[0].self_term + atom_types[1].self_term);
    const double self = coulomb_factor * ewald_alpha / std::sqrt(std::numbers::pi);
    // Per atom, half the energy of an ion pair.
    const double madelung = -2 * (energy - self) * (a / 2) / coulomb_factor;
    EXPECT_NEAR(madelung, 1.747565, 2e-4);
}

TEST_F(EnergiesTest, RepulsionChargesAreScaled)
{
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(12, 2, 1, 0, 0, 0, 0, 0);
    new_atoms(17, -1, 1, 0, 0.5, 0.5, 0.5, 0);
    pottype = 3;
    scale_repulsion_charges();
    EXPECT_DOUBLE_EQ(charge_scale, std::sqrt(1.75));
    pottype = 2;
    scale_repulsion_charges();
    EXPECT_EQ(charge_scale, 1.0);
}

TEST_F(EnergiesTest, EnergyNeedsAPotentialAndWholeSites)
{
    set_cell(10, 10, 10, 90, 90, 90);
    new_atoms(8, 0, 1, 0, 0, 0, 0, 0);
    expand_cell();
    pottype = 0;
    expect_stop([] { calc_energy(-1); }, "No potential chosen !\n");
    pottype = 2;
    potentials_loaded = 0;
    expect_stop([] { calc_energy(-1); }, "No potential parameters loaded after last creation of atoms or bonds !\n");
    potentials_loaded = 1;
    allow_molecules_on_special_pos = 0;
    cell_atoms[0].occupancy = 0.5;
    expect_stop([] { calc_energy(-1); }, "Calculation of potential energy for site occupancy factors < 1.0 !");
}

// After a move the update from the changed images equals a new full evaluation, in P1 and in a
// space group whose classes are summed once; a large energy is never updated.
TEST_F(EnergiesTest, IncrementalEnergyEqualsFullEvaluation)
{
    std::ifstream in(std::string(std::getenv("TESTDATA")) + "/p21c.sdt");
    write_file("p21c.sdt", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    for (const char* group : {"", "p21c"}) {
        SCOPED_TRACE(group);
        reset_state();
        set_cell(5, 6, 7, 90, 100, 90);
        if (*group)
            load_space_group(group);
        new_atoms(11, 1, 1, 0, 0.1, 0.2, 0.3, 0);
        new_atoms(17, -1, 1, 0, 0.4, 0.45, 0.2, 0);
        new_atoms(11, 1, 1, 0, 0.7, 0.8, 0.6, 0);
        new_atoms(17, -1, 1, 0, 0.2, 0.9, 0.8, 0);
        settle();
        pottype = 2;
        coulomb_on = 1;
        for (int t = 0; t < 2; ++t)
            for (int u = 0; u < 2; ++u)
                set_pair(t, u, 100 + 10 * (t + u), 2 + t * u);
        energy_current = calc_energy(-1);
        ASSERT_LT(std::fabs(energy_current), 100) << energy_current;
        std::copy_n(cell_atoms.begin(), cell_atom_count, cell_atoms_saved.begin());
        saved_atoms = atoms;

        atoms[1].x += 0.03;
        atoms[1].y -= 0.02;
        changed_atoms[0] = 1;
        changed_atom_count = 1;
        expand_cell();
        changed_cell_atom_count = 0;
        for (int i = 0; i < image_count[1]; ++i)
            changed_cell_atoms[changed_cell_atom_count++] = image_table[1][i];
        incremental_update = 1;
        const int count_before = incremental_energy_count;
        const double updated = calc_energy(1);
        EXPECT_EQ(incremental_energy_count, count_before + 1);
        const double full = calc_energy(-1);
        EXPECT_NE(updated, energy_current);
        EXPECT_NEAR(updated, full, 1e-9 * std::fabs(full));

        energy_current = 150;
        EXPECT_NEAR(calc_energy(1), full, 1e-12 * std::fabs(full));
        EXPECT_EQ(incremental_energy_count, count_before + 1);
    }
}

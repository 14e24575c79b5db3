/*
 * Checks the energy given to an ion for its charge, from the table up to the total energy. The
 * lookup is tested on single element and charge pairs, then the table behind it is walked for the
 * row order and the end marker. The later tests follow the value into the self_term of a
 * registered atom type, through the charge scaling of one potential, and into calc_energy. These
 * work on the global atom_types and pottype, so the order of registering, scaling and evaluating
 * matters.
 */
#include "engine_fixture.h"

#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "energies.h"
#include "ewald.h"
#include "ionisation.h"
#include "model.h"
#include "metric.h"
#include "parameters.h"
#include "spacegroup.h"

#include <cmath>

namespace {

// The index lies outside the run 1 to 103 of the other elements, yet its rows stand between those
// of 1 and 2 in the table.
constexpr int deuterium = 200;

struct self_energy_case {
    int element;
    double charge;
    double energy;
};

class IonSelfEnergyTest : public ::testing::TestWithParam<self_energy_case> {};

// The tolerance of 1e-6 fits expected values written with up to six decimals, such as 5.879454.
TEST_P(IonSelfEnergyTest, GivesTheTabulatedOrInterpolatedEnergy)
{
    const auto& c = GetParam();
    EXPECT_NEAR(ion_self_energy(c.element, c.charge), c.energy, 1e-6) << c.element << " " << c.charge;
}

// Energies of successive charges add up: helium gives 24.587 for charge 1 and 54.416 more, 79.003,
// for charge 2. In the E c^2 / q^2 case, hydrogen at 0.5 gives 13.598 * 1 / 0.25 = 54.392.
// Deuterium has a single row as well but returns 13.598 unscaled for 0.5 and 3, because another
// element's rows follow it. Charge 0 and elements without rows give 0.
INSTANTIATE_TEST_SUITE_P(Ions, IonSelfEnergyTest,
                         ::testing::Values(self_energy_case{1, 1, 13.598},  // one row
                                           self_energy_case{1, 0.5, 54.392},  // E c^2 / q^2
                                           self_energy_case{1, -1, 0},  // no negative rows
                                           self_energy_case{deuterium, 1, 13.598},  // followed by helium
                                           self_energy_case{deuterium, 0.5, 13.598},
                                           self_energy_case{deuterium, 3, 13.598}, self_energy_case{deuterium, -1, 0},
                                           self_energy_case{2, 1, 24.587}, self_energy_case{2, 2, 79.003},
                                           self_energy_case{2, 1.5, 24.587}, self_energy_case{6, 4, 148.022},
                                           self_energy_case{6, 2.5, 35.643}, self_energy_case{8, -1, 6.5},
                                           self_energy_case{8, -2, 6.5}, self_energy_case{8, -0.5, 5.879454},
                                           self_energy_case{9, -1, -3.39}, self_energy_case{7, -3, 21.6},
                                           self_energy_case{0, 2, 0},  // the dummy scatterer has no rows
                                           self_energy_case{150, 1, 0},  // nor has an unused index
                                           self_energy_case{26, 0, 0}));

}  // namespace

// Each element's rows are together, negative ones first and rising, then the charges 1..n
// without gaps; the elements come in the order 1, 200, 2, 3, ..., 103.
TEST(IonisationTable, RowsAreOrderedAndCounted)
{
    // The count includes the closing row with element 999, so the data rows are 0 to 314: 12
    // negative and 303 positive ones.
    ASSERT_EQ(ionisation_energy_row_count, 316);
    EXPECT_EQ(ionisation_energies[315].element, 999);
    std::vector<int> order{1, deuterium};
    for (int e = 2; e <= 103; ++e)
        order.push_back(e);
    std::vector<int> elements;
    // One counter per element in table order, created even before a positive row is seen, so that
    // its positions match those in elements.
    std::vector<int> positive_rows;
    int negative = 0;
    for (int k = 0; k < 315; ++k) {
        const auto& row = ionisation_energies[k];
        const bool same = k > 0 && row.element == ionisation_energies[k - 1].element;
        // An element's first row has no predecessor, and -99 lies below every charge expected
        // here. A negative first row then passes the rising check, and a positive one must be 1. A
        // negative row after a positive one fails, since -1 is not greater than 2.
        const int previous = same ? ionisation_energies[k - 1].charge : -99;
        if (!same) {
            elements.push_back(row.element);
            positive_rows.push_back(0);
        }
        if (row.charge < 0) {
            ++negative;
            EXPECT_GT(row.charge, previous) << k;
        } else {
            EXPECT_EQ(row.charge, previous > 0 ? previous + 1 : 1) << k;
            ++positive_rows.back();
        }
    }
    EXPECT_EQ(elements, order);
    EXPECT_EQ(negative, 12);
    int positive = 0;
    for (int n : positive_rows)
        positive += n;
    // Position 0 is hydrogen and 1 is deuterium, so from helium on the position equals the element
    // number: positive_rows[26] is iron.
    EXPECT_EQ(positive, 303);
    // Iron, cobalt, chlorine, polonium, uranium.
    EXPECT_EQ(positive_rows[26], 8);
    EXPECT_EQ(positive_rows[27], 8);
    EXPECT_EQ(positive_rows[17], 7);
    EXPECT_EQ(positive_rows[84], 1);
    EXPECT_EQ(positive_rows[92], 2);
}

TEST(IonisationTable, KeepsTheEngineOwnValues)
{
    // The search stops at the 999 row. A missing row gives NaN, which fails equality as well as
    // the greater and less comparisons, so it cannot pass unnoticed.
    auto energy = [](int element, int charge) {
        for (int k = 0; ionisation_energies[k].element != 999; ++k)
            if (ionisation_energies[k].element == element && ionisation_energies[k].charge == charge)
                return ionisation_energies[k].energy;
        return std::nan("");
    };
    EXPECT_EQ(energy(3, 1), 5.392);
    EXPECT_EQ(energy(26, 1), 7.87);
    EXPECT_EQ(energy(26, 8), 151.06);
    EXPECT_EQ(energy(8, 2), 35.116);
    EXPECT_EQ(energy(16, -2), 5.4);
    EXPECT_EQ(energy(85, -1), -3.1);
    for (int element = 100; element <= 103; ++element)
        EXPECT_EQ(energy(element, 1), 6.0) << element;
    // A package value, rounded to 3 decimals: positive and growing with the charge.
    EXPECT_GT(energy(26, 2), energy(26, 1));
    EXPECT_LT(energy(26, 2), energy(26, 3));
    EXPECT_EQ(std::round(energy(26, 2) * 1000) / 1000, energy(26, 2));
}

class IonSelfTermTest : public EngineTest {};

TEST_F(IonSelfTermTest, ChargedTypesGetTheirSelfTerm)
{
    // register_atom_type returns the index of the type and has already filled in its self term by
    // then.
    EXPECT_NEAR(atom_types[register_atom_type(6, 4, 1)].self_term, 148.022, 1e-9);
    EXPECT_EQ(atom_types[register_atom_type(6, 0, 1)].self_term, 0);
    EXPECT_NEAR(atom_types[register_atom_type(8, -2, 1)].self_term, 6.5, 1e-9);
}

// The repulsion potential scales the charges, and the self terms follow the scaled charges; other
// potentials keep the charges and their self terms.
TEST_F(IonSelfTermTest, RepulsionScalingRecomputesTheSelfTerms)
{
    register_atom_type(12, 2, 1);
    register_atom_type(17, -1, 1);
    pottype = 3;
    scale_repulsion_charges();
    // The factor is the square root of 1.75, so a charge of 2 becomes about 2.646 and -1 becomes
    // about -1.323.
    EXPECT_DOUBLE_EQ(atom_types[0].self_term, ion_self_energy(12, 2 * std::sqrt(1.75)));
    EXPECT_DOUBLE_EQ(atom_types[1].self_term, ion_self_energy(17, -std::sqrt(1.75)));
    // Shows that scaling really changes the magnesium energy; without this the check after the
    // switch back to potential 2 could pass with nothing recomputed.
    EXPECT_NE(atom_types[0].self_term, ion_self_energy(12, 2));
    // The second call must start from the unscaled charges: 2 and -1 give their plain energies
    // again, with nothing left of the earlier factor.
    pottype = 2;
    scale_repulsion_charges();
    EXPECT_DOUBLE_EQ(atom_types[0].self_term, ion_self_energy(12, 2));
    EXPECT_EQ(atom_types[1].self_term, -3.613);
}

// With the Coulomb energy on, every ion of the cell adds its type's self term to the energy per atom.
TEST_F(IonSelfTermTest, EnergyCountsTheSelfTerms)
{
    set_cell(6, 6, 6, 90, 90, 90);
    new_atoms(11, 1, 1, 0, 0, 0, 0, 0);
    new_atoms(17, -1, 1, 0, 0.5, 0.5, 0.5, 0);
    formula_units = 1;
    // The counts per type are set by hand here, before the cell is expanded and the energy
    // calculated.
    for (int t = 0; t < atom_type_count; ++t)
        atom_types[t].number_of_atoms = static_cast<short>(count_type_atoms(t));
    potentials_loaded = 1;
    expand_cell();
    pottype = 2;
    coulomb_on = 1;
    const double with_self_terms = calc_energy(-1);
    EXPECT_NEAR(atom_types[0].self_term + atom_types[1].self_term, ion_self_energy(11, 1) - 3.613, 1e-12);
    // Clearing the self terms and calculating again makes every other contribution cancel in the
    // difference. The cell holds one ion of each type, two atoms in all, so the energy per atom
    // changes by half the sum of the two terms.
    atom_types[0].self_term = atom_types[1].self_term = 0;
    EXPECT_NEAR(with_self_terms - calc_energy(-1), 0.5 * (ion_self_energy(11, 1) - 3.613), 1e-9);
}

#include "engine_fixture.h"
#include "patterns.h"

#include "cellatoms.h"
#include "configuration.h"
#include "cost.h"
#include "diffraction.h"
#include "interpreter.h"
#include "model.h"
#include "moves.h"
#include "optimizer.h"
#include "parameters.h"
#include "random.h"
#include "randommoves.h"
#include "reporter.h"
#include "rfactor.h"
#include "run.h"
#include "scattering.h"
#include "snapshots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

class CostTest : public EngineTest {
protected:
    // What the command wrote between the protocol's header and trailer.
    static std::string printed_cost()
    {
        open_protocol();
        print_cost();
        finish_run();
        const std::string text = read_file("job.pro");
        const std::size_t start = expected_header().size();
        return text.substr(start, text.size() - start - expected_trailer().size());
    }
};

// The hand-made peak list compares at 60 %, smoothed 38.037832 %; printcost reports the cost's
// R-factor as the total and the plain one beside it.
TEST_F(CostTest, PrintCostReportsTotalEnergyAndRFactor)
{
    struct {
        const char* name;
        int smoothed, fitted;
        const char* text;
    } cases[] = {
        {"plain", 0, 0,
         "\nTotal costfunction      :    60.000000\n2-body-energy [eV/atom] :     0.000000\n"
         "R-factor [%]             :    60.000000\n"},
        {"smoothed", 1, 0,
         "\nTotal costfunction      :    38.037832\n2-body-energy [eV/atom] :     0.000000\n"
         "R-factor [%]             :    60.000000\n"},
        // Without reflection angles the temperature factor changes nothing: the walk keeps 0.
        {"fitted", 0, 1,
         "\nTotal costfunction      :    60.000000\n2-body-energy [eV/atom] :     0.000000\n"
         "R-factor [%]             :    60.000000\n\nBest temperature factor :      0.00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_state();
        make_peak_list();
        cfweight = 1;
        smooth_rfactors = c.smoothed;
        fit_temperature_factor = static_cast<short>(c.fitted);
        EXPECT_EQ(printed_cost(), c.text);
        EXPECT_EQ(cell_atom_count, 0);  // the next calculation expands the cell again
    }
}

TEST_F(CostTest, PrintCostNeedsAPatternWhileTheRFactorCounts)
{
    set_parameter({"set", "cell", "6", "6", "6", "90", "90", "90"});
    cfweight = 1;
    EXPECT_EXIT(print_cost(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: No experimental powder diffraction pattern loaded !\n"),
              std::string::npos);
}

TEST_F(CostTest, SetupDerivesTheEffectiveWeight)
{
    const struct {
        const char* pottype;
        const char* charges;
        const char* given;
        double weight;
    } cases[] = {
        {"3", "0", "0.5", 0.1}, {"3", "1", "0.5", 0.5}, {"2", "0", "0.5", 0.5}, {"3", "0", "0.99999999", 0.99999999},
        {"3", "0", "1", 1},
    };
    for (const auto& c : cases) {
        reset_state();
        set_parameter({"set", "pottype", c.pottype});
        set_parameter({"set", "simpreppot_uses_charges", c.charges});
        set_parameter({"set", "cfweight", c.given});
        potentials_loaded = 1;  // the weight alone is of interest here, not the parameter file
        setup_cost(1);
        EXPECT_DOUBLE_EQ(cfweight, c.weight) << c.pottype << " " << c.charges << " " << c.given;
    }
}

// One free atom in P 1: three free coordinates and one position to choose.
TEST_F(CostTest, SetupDerivesTheScheduleFromTheDegreesOfFreedom)
{
    set_parameter({"set", "cell", "6", "6", "6", "90", "90", "90"});
    new_atoms(6, 0, 1, 0, 0.1, 0.2, 0.3, 0);
    write_file("pot.pdt", "<repulsion>\nc 0 c 0 1.5\n");
    set_parameter({"set", "optspeed", "7"});
    set_parameter({"set", "intermediate_quenches", "1"});
    setup_cost(1);
    EXPECT_EQ(degrees_of_freedom, 4);
    const int minimum[4] = {min_num_tsteps_0, min_num_tsteps_1, min_num_tsteps_2, min_num_tsteps_3};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(steps_per_level[k], 4 * 16 + minimum[k]) << k;
        EXPECT_EQ(quench_steps[k], k < 3 ? min_num_relaxsteps + 15 : 0) << k;
    }
}

// The oxygen atom of the peak list meets its 26 images in the 6 Å cell: 6 at 6 Å, 12 at 6√2 Å and
// 8 at 6√3 Å.
TEST_F(CostTest, CostCombinesEnergyAndRFactorByTheWeight)
{
    const struct {
        const char* name;
        int smoothed;
        double given, energy_weight;
        double rfactor;
    } cases[] = {
        {"plain", 0, 0.25, 0.75, 60},
        {"smoothed", 1, 0.25, 0.55, 38.037832},  // 1.8 x 0.25
        {"energy only", 0, 0, 1, 0},
    };
    auto lj = [](double r) { return 4e6 / std::pow(r, 12) - 2000 / std::pow(r, 6); };
    const double expected_energy = 0.5 * (6 * lj(6) + 12 * lj(6 * std::sqrt(2.0)) + 8 * lj(6 * std::sqrt(3.0)));
    write_file("pot.pdt", "<lennard-jones>\no 0.00 o 0.00 4000000 2000\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_state();
        make_peak_list();
        set_parameter({"set", "pottype", "2"});
        set_parameter({"set", "cfweight", c.given == 0 ? "0" : "0.25"});
        smooth_rfactors = c.smoothed;
        fit_temperature_factor = 0;
        setup_cost(1);
        EXPECT_EQ(potentials_loaded, 1);
        energy_current = 7;
        double energy = -1;
        EXPECT_NEAR(calc_cost(-1, energy), c.energy_weight * expected_energy + (1 - c.energy_weight) * c.rfactor, 1e-6);
        EXPECT_NEAR(energy, expected_energy, 1e-12);
        EXPECT_EQ(energy_previous, 7);
        EXPECT_EQ(energy_current, energy);
    }
    // The report combines with the plain weight and prints the energy.
    EXPECT_NE(printed_cost().find(format_text("2-body-energy [eV/atom] :   %10.6f\n", expected_energy)),
              std::string::npos);
}

TEST_F(CostTest, WithoutEnergyNeitherParametersNorChargesAreNeeded)
{
    make_peak_list();
    cfweight = 1;
    energy_current = 7;
    double energy = -1;
    EXPECT_NEAR(calc_cost(-1, energy), 60, 1e-9);
    EXPECT_EQ(energy, 0);
    EXPECT_EQ(energy_current, 0);
    EXPECT_EQ(energy_previous, 0);
    EXPECT_EQ(potentials_loaded, 0);
}

class MoleculeCostTest : public KnownPatternTest {};

// Three molecules moved step after step, each move kept or refused at random and the cost never
// evaluated in full: the structure factors followed from the moved atoms' images stay those of the
// whole cell's sum.
TEST_F(MoleculeCostTest, StructureFactorsFollowedThroughMoleculeMovesStayTheWholeCellsSums)
{
    write_file("chain.pmo", engine_test::chain_molecule);
    load_script(
        "set(seed,3)\nset(cell,7.23,8.06,9.34,90,104.5,90)\nspacegroup(p21c)\nset(z,4)\n"
        "newrigid(chain.pmo,3)\nloadpdiffexp(known.dif)\nset(cfweight,1)\n");
    run_script();
    ASSERT_EQ(atom_count, 15);
    setup_cost(1);
    full_cost();
    keep_accepted_cell();
    current_mol_move_max = 1;
    current_mol_rot_max = current_mol_part_rot_max = 40;
    int followed = 0;
    for (int step = 0; step < 3000; ++step) {
        const int moved = random_move();
        share_occupancies();
        double energy;
        calc_cost(moved, energy);
        followed += moved < 0 && incremental_update == 1;
        if (random_unit() < 0.5)
            keep_accepted_cell();
        else
            restore_previous_configuration();
    }
    EXPECT_GT(followed, 2000);

    const std::vector<double> a = a_parts, b = b_parts;
    expand_cell();
    calc_structure_factors(-1, 1);
    double largest = 0;
    for (std::size_t r = 0; r < reflections.size(); ++r)
        largest = std::max({largest, std::fabs(a_parts[r]), std::fabs(b_parts[r])});
    ASSERT_GT(largest, 1);
    for (std::size_t r = 0; r < reflections.size(); ++r) {
        EXPECT_NEAR(a[r], a_parts[r], 1e-11 * largest) << r;
        EXPECT_NEAR(b[r], b_parts[r], 1e-11 * largest) << r;
    }
}

class AtomCostTest : public KnownPatternTest {};

// Free atoms moved one at a time, each move kept or refused at random: after every update from the
// moved atom's images the parts are the whole cell's sums, and every save of the previous
// configuration holds the parts the records hold, also when a refused move's restore left them in
// place and when a whole sum or a kept move wrote new ones.
TEST_F(AtomCostTest, PartsFollowedThroughKeptAndRefusedAtomMovesStayTheWholeCellsSums)
{
    load_script(
        "set(seed,5)\nset(cell,7.23,8.06,9.34,90,104.5,90)\nspacegroup(p21c)\nset(z,4)\n"
        "newatoms(Sn,0,1)\nnewatoms(Cl,0,2)\nnewatoms(O,0,3)\nloadpdiffexp(known.dif)\nset(cfweight,1)\n");
    run_script();
    ASSERT_GE(atom_count, 6);
    setup_cost(1);
    full_cost();
    keep_accepted_cell();
    current_atom_move_max = 1;
    const int first = std::max(first_reflection, 0);
    const int last = std::min(last_reflection, static_cast<int>(reflections.size()) - 1);
    ASSERT_GT(last - first, 10);
    int followed = 0, refused = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const int moved = random_move();
        ASSERT_EQ(saved_a_part.size(), reflections.size());
        for (int r = first; r <= last; ++r) {
            ASSERT_EQ(saved_a_part[r], a_parts[r]) << r;
            ASSERT_EQ(saved_b_part[r], b_parts[r]) << r;
        }
        double energy;
        calc_cost(moved, energy);
        followed += moved >= 0 && incremental_update == 1;
        const std::vector<double> a = a_parts, b = b_parts;
        // Summed anew over the images the update left: the state a refused move's restore must undo.
        calc_structure_factors(-1, 1);
        double largest = 0;
        for (int r = first; r <= last; ++r)
            largest = std::max({largest, std::fabs(a_parts[r]), std::fabs(b_parts[r])});
        for (int r = first; r <= last; ++r) {
            ASSERT_NEAR(a[r], a_parts[r], 1e-11 * largest) << r;
            ASSERT_NEAR(b[r], b_parts[r], 1e-11 * largest) << r;
        }
        if (random_unit() < 0.3) {
            keep_accepted_cell();
        } else {
            restore_previous_configuration();
            ++refused;
        }
    }
    EXPECT_GT(followed, 200);
    EXPECT_GT(refused, 150);
}

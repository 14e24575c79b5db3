#include "engine_fixture.h"

#include "annealing.h"
#include "cost.h"
#include "interpreter.h"
#include "model.h"
#include "moves.h"
#include "optimizer.h"
#include "parallel.h"
#include "parameters.h"
#include "restart.h"
#include "run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string solution =
    "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(p21c)\nnewatoms(Sn,0,1)\n"
    "newatoms(Cl,0,2)\nloadpdiffexp(known.dif)\nset(cfweight,1)\n"
    "set(find_tinit_automatically,1)\n";

using engine_test::progress;
using engine_test::read_progress;

// The step number of a line of the optimisation table (step, percentage, cost, R-factor, control
// parameter), or -1 for any other line.
int table_step(const std::string& text)
{
    int step = 0, percent = 0, used = 0;
    double cost, rfactor, control;
    if (text.empty() || text[0] != ' ' ||
        std::sscanf(text.c_str(), "%d %d %lf %lf %lf%n", &step, &percent, &cost, &rfactor, &control, &used) != 5 ||
        used != static_cast<int>(text.size()))
        return -1;
    return step;
}

// The chlorine position of a configuration file, brought by the operators of P 1 21/c 1 and the
// origin shifts among its inversion centres as near as possible to the known one.
double chlorine_misfit(const std::string& cfg)
{
    std::istringstream in(cfg);
    std::string line;
    double found[3] = {};
    while (std::getline(in, line)) {
        char element[8], site[8];
        double charge, x, y, zz;
        if (std::sscanf(line.c_str(), "%7s %lf %7s %lf %lf %lf", element, &charge, site, &x, &y, &zz) == 6 &&
            std::string(element) == "cl")
            found[0] = x, found[1] = y, found[2] = zz;
    }
    const double known[3] = {0.2135, 0.3382, 0.1207};
    double best = 1e9;
    for (int op = 0; op < 4; ++op)
        for (int shift = 0; shift < 8; ++shift) {
            const double sign = op >= 2 ? -1 : 1;
            double p[3] = {sign * found[0], sign * found[1], sign * found[2]};
            if (op % 2 == 1)
                p[0] = -p[0], p[1] += 0.5, p[2] = 0.5 - p[2];
            double d2 = 0;
            for (int a = 0; a < 3; ++a) {
                double d = p[a] + 0.5 * ((shift >> a) & 1) - known[a];
                d -= std::round(d);
                d2 += d * d;
            }
            best = std::min(best, std::sqrt(d2));
        }
    return best;
}

void write_restart_marker(std::FILE* file, int kind)
{
    std::fprintf(file, "engine state %d\n", kind);
}

// Asks the run to finish at its first report, as Pelorin does through the request file.
void request_finish(std::FILE* file, int kind)
{
    write_restart_marker(file, kind);
    std::fclose(std::fopen("plfinish", "w"));
}

}  // namespace

class AnnealingTest : public KnownPatternTest {
protected:
    // Three chain molecules with a bond that may turn, solved from the pattern alone from tinit.
    void run_chain_job(const std::string& tinit)
    {
        write_file("chain.pmo", engine_test::chain_molecule);
        run_job(
            "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,4)\nspacegroup(p21c)\nnewrigid(chain.pmo,3)\n"
            "loadpdiffexp(known.dif)\nset(cfweight,1)\nset(tinit," +
            tinit + ")\noptimize\n");
    }
};

TEST_F(AnnealingTest, SolvesTwoAtomsOnSpecialAndGeneralPositions)
{
    run_job(solution + "optimize\n");
    EXPECT_EQ(take_messages(), "");
    const progress end = read_progress(read_file("endjob.dat"));
    EXPECT_EQ(end.percent, 100);
    EXPECT_LT(end.rfactor, 2.0);
    EXPECT_LT(chlorine_misfit(read_file("endjob.cfg")), 0.005);
    EXPECT_EQ(read_file("inter.dat"), read_file("endjob.dat"));

    const std::string protocol = read_file("job.pro");
    EXPECT_NE(protocol.find("Global Optimization :\n\n   Steps    % finished   costfunction   R-factor [%]  "
                            "controlparameter\n\n       0          0 "),
              std::string::npos);
    EXPECT_NE(protocol.find("\nOptimization finished. Controlparameter has fallen below 0.001000.\n"),
              std::string::npos);
    EXPECT_NE(protocol.find("\nCostfunction after optimization:\n"), std::string::npos);
    // One line every writestep steps, numbered by the step.
    std::vector<int> steps;
    std::istringstream lines(protocol);
    for (std::string text; std::getline(lines, text);)
        if (const int step = table_step(text); step >= 0)
            steps.push_back(step);
    ASSERT_GT(steps.size(), 3u);
    for (std::size_t n = 0; n < steps.size(); ++n)
        EXPECT_EQ(steps[n], static_cast<int>(100 * n));

    // The same seed gives the same run.
    std::filesystem::rename("job.pro", "first.pro");
    run_job(solution + "optimize\n");
    EXPECT_EQ(read_file("job.pro"), read_file("first.pro"));
}

TEST_F(AnnealingTest, WritestepZeroWritesNoPeriodicReports)
{
    run_job(solution + "set(writestep,0)\nset(maxnumsteps,500)\nset(tlimit,0.1)\noptimize\n");
    const std::string protocol = read_file("job.pro");
    EXPECT_EQ(protocol.find("\n     100 "), std::string::npos);
    EXPECT_NE(protocol.find("\n       0          0 "), std::string::npos);
    EXPECT_LE(read_progress(read_file("endjob.dat")).step, 500);
}

TEST_F(AnnealingTest, FinishRequestEndsTheRunWithItsRestartFile)
{
    restart_writer = request_finish;
    run_job("set(seed,3)\nincludeseed\n" + solution + "optimize\n");
    const std::string protocol = read_file("job3.pro");
    EXPECT_NE(protocol.find("\nOptimization finished by user.\n"), std::string::npos);
    EXPECT_EQ(protocol.find("Controlparameter has fallen"), std::string::npos);
    const progress end = read_progress(read_file("endjob3.dat"));
    EXPECT_EQ(end.step, 101);
    EXPECT_LT(end.percent, 100);

    // The engine state, then the run state: counters first, then the reals.
    const std::string rst = read_file("job3.rst");
    std::istringstream in(rst);
    std::string head;
    std::getline(in, head);
    EXPECT_EQ(head, "engine state 1");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "101");  // the step number
    EXPECT_EQ(lines[3], "100");  // steps made before this one
    EXPECT_EQ(lines[6], "0");  // the flag is set once the file is written
    EXPECT_EQ(lines[12], "0");  // reserved
    EXPECT_EQ(lines[15].size(), 28u);
    EXPECT_EQ(lines[23], "0");  // no reheat yet
    EXPECT_EQ(lines[24], "0");  // and no cycle's end kept
    EXPECT_EQ(read_file("inter.rst").substr(0, 15), "engine state 1\n");
    EXPECT_FALSE(exists("rst.tmp"));
}

// What a run's protocol tells of its cycles.
struct cycles_told {
    std::vector<double> ends, lowest;  // each cycle's end and the lowest end so far
    std::vector<double> afresh;  // control parameters of cycles started from random atom positions
    std::vector<double> reheats;  // control parameters of reheats from the lowest end
    int cooling_on = 0;
    std::vector<int> percents;
};

cycles_told read_cycles(const std::string& protocol)
{
    cycles_told told;
    std::istringstream lines(protocol);
    for (std::string text; std::getline(lines, text);) {
        int cycle = 0, step = 0, percent = 0;
        double end = 0, low = 0, cost, rfactor, control;
        if (std::sscanf(text.c_str(), "Cycle %d ended at costfunction %lf, the lowest end %lf.", &cycle, &end, &low) ==
            3) {
            EXPECT_EQ(cycle, static_cast<int>(told.ends.size()) + 1);
            told.ends.push_back(end);
            told.lowest.push_back(low);
        } else if (std::sscanf(text.c_str(), "Reheated from random atom positions to controlparameter %lf.",
                               &control) == 1) {
            told.afresh.push_back(control);
        } else if (std::sscanf(text.c_str(), "Reheated from the lowest end to controlparameter %lf.", &control) == 1) {
            told.reheats.push_back(control);
        } else if (text == "Cooling on from the lowest end.") {
            ++told.cooling_on;
        } else if (table_step(text) >= 0 &&
                   std::sscanf(text.c_str(), "%d %d %lf %lf %lf", &step, &percent, &cost, &rfactor, &control) == 5) {
            told.percents.push_back(percent);
        }
    }
    return told;
}

// A run cools in cycles: each ends when the control parameter falls below 0.06 tinit and keeps its
// end when it is the lowest so far. A run of free atoms starts its second cycle afresh, from random
// atom positions at tinit; then it goes back up to 0.6 tinit from the lowest end twice, and after
// the fourth cycle the lowest end cools on to tlimit. The protocol says so, the percentage never
// goes back, and the run ends below the lowest end of its cycles.
TEST_F(AnnealingTest, StartsItsSecondCycleAfreshReheatsFromTheLowestEndAndCoolsItOn)
{
    run_job(solution + "optimize\n");
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    const cycles_told told = read_cycles(protocol);
    ASSERT_EQ(told.ends.size(), 4u);
    ASSERT_EQ(told.afresh.size(), 1u);
    ASSERT_EQ(told.reheats.size(), 2u);
    EXPECT_EQ(told.cooling_on, 1);
    // tinit, found automatically: the reheats go to 0.6 of it.
    for (double reheat : told.reheats)
        EXPECT_NEAR(reheat, 0.6 * told.afresh[0], 1e-5);
    EXPECT_LT(protocol.find("Reheated from random"), protocol.find("Cycle 2 ended"));
    for (std::size_t n = 0; n < told.ends.size(); ++n)
        EXPECT_DOUBLE_EQ(told.lowest[n], *std::min_element(told.ends.begin(), told.ends.begin() + n + 1));
    EXPECT_TRUE(std::is_sorted(told.percents.begin(), told.percents.end()));
    const progress end = read_progress(read_file("endjob.dat"));
    EXPECT_EQ(end.percent, 100);
    double final_cost = 0;
    ASSERT_EQ(std::sscanf(protocol.substr(protocol.rfind("Total costfunction")).c_str(),
                          "Total costfunction %*[^0-9-]%lf", &final_cost),
              1);
    EXPECT_LE(final_cost, told.lowest.back() + 1e-6);
    EXPECT_LT(chlorine_misfit(read_file("endjob.cfg")), 0.005);
}

// The chain's middle bond may be turned; a run cooled to its end has left the wide moves of phase
// 0, and its turns about the bond have narrowed with the molecule's rotations. Its shifts, turns
// and turns about bonds keep one share of their widest limits: the phase rule's tables, which
// narrow the shift and the turn by different shares, are not used for molecules.
TEST_F(AnnealingTest, TurnsAboutBondsNarrowWithTheRotationsOfTheLatePhases)
{
    run_chain_job("0.5");
    EXPECT_EQ(take_messages(), "");
    EXPECT_LT(current_mol_rot_max, 270);
    EXPECT_DOUBLE_EQ(current_mol_part_rot_max, current_mol_rot_max);
    const double share = current_mol_move_max / mol_move_max_by_phase[0];
    EXPECT_GE(share, min_molecule_step_scale);
    EXPECT_DOUBLE_EQ(current_mol_rot_max / mol_rot_max_by_phase[0], share);
}

// Where its replicas would lie below tlimit (0.001 tinit at tlimit), a molecule's run cools in more and shorter cycles than
// free atoms, below the temperatures where nearly all of its moves are taken: ten reheats to 0.04
// tinit, each cycle ending at 0.002 tinit.
TEST_F(AnnealingTest, MoleculeRunsCoolInTenShortCyclesBelowTheirStart)
{
    run_chain_job("1");
    EXPECT_EQ(take_messages(), "");
    std::istringstream lines(read_file("job.pro"));
    int cycles = 0, reheats = 0, last_percent = 0;
    for (std::string text; std::getline(lines, text);) {
        int step = 0, percent = 0;
        double cost, rfactor, control;
        if (text.rfind("Cycle ", 0) == 0) {
            ++cycles;
        } else if (std::sscanf(text.c_str(), "Reheated from the lowest end to controlparameter %lf", &control) == 1) {
            ++reheats;
            EXPECT_DOUBLE_EQ(control, 0.04 * 1);
        } else if (table_step(text) >= 0 &&
                   std::sscanf(text.c_str(), "%d %d %lf %lf %lf", &step, &percent, &cost, &rfactor, &control) == 5) {
            EXPECT_GE(percent, last_percent);
            last_percent = percent;
            if (reheats > 0)
                EXPECT_LE(control, 0.04 * 1 + 1e-12);
        }
    }
    EXPECT_EQ(cycles, 11);
    EXPECT_EQ(reheats, 10);
    EXPECT_EQ(read_progress(read_file("endjob.dat")).percent, 100);
}

// Otherwise it keeps replicas at fixed control parameters from 0.001 to 0.01 tinit for its rounds,
// neighbours exchanging their configurations, the protocol's column showing the coldest control
// parameter, and then polishes the lowest configuration seen and cools it on to tlimit.
TEST_F(AnnealingTest, MoleculeRunsKeepReplicasThenCoolTheLowestOn)
{
    // A quarter of the rounds: as many levels as one ladder made in all of them.
    const int all_rounds = replica_rounds;
    replica_rounds = all_rounds / ladder_count;
    run_chain_job("10");
    replica_rounds = all_rounds;
    EXPECT_EQ(take_messages(), "");
    std::istringstream lines(read_file("job.pro"));
    int count = 0, ladders = 0, rounds = 0, taken = 0, tried = 0, last_percent = 0, stage = 0, rows = 0;
    double coldest = 0, warmest = 0, lowest = 0;
    struct polish {
        std::string which;
        int ladder, turns;
        double from, to;
    };
    std::vector<polish> polished;
    std::string cooled_from;
    for (std::string text; std::getline(lines, text);) {
        int step = 0, percent = 0;
        double cost, rfactor, control;
        EXPECT_NE(text.rfind("Cycle ", 0), 0u) << text;
        if (std::sscanf(text.c_str(), "Replicas: %d in %d ladders between controlparameters %lf and %lf.", &count,
                        &ladders, &coldest, &warmest) == 4) {
            stage = 1;
        } else if (std::sscanf(text.c_str(),
                               "Replicas ended after %d rounds, %d of %d exchanges taken, the lowest %lf.", &rounds,
                               &taken, &tried, &lowest) == 4) {
            stage = 2;
        } else if (polish p{std::string(8, ' '), 0, 0, 0, 0};
                   std::sscanf(
                       text.c_str(),
                       "Replicas' %7s of ladder %d polished by turns about its bonds: %d kept, costfunction %lf "
                       "to %lf.",
                       p.which.data(), &p.ladder, &p.turns, &p.from, &p.to) == 5) {
            EXPECT_EQ(stage, 2);
            p.which.resize(p.which.find('\0'));
            polished.push_back(p);
        } else if (text.rfind("Cooling on from ", 0) == 0) {
            cooled_from = text;
        } else if (table_step(text) >= 0 &&
                   std::sscanf(text.c_str(), "%d %d %lf %lf %lf", &step, &percent, &cost, &rfactor, &control) == 5) {
            EXPECT_GE(percent, last_percent);
            last_percent = percent;
            if (stage == 1)
                EXPECT_NEAR(control, coldest, 1e-6);
            if (stage == 2)
                EXPECT_LE(control, coldest + 1e-6);
            if (stage > 0)
                ++rows;
        }
    }
    EXPECT_EQ(count, ladder_count * replica_count);
    EXPECT_EQ(ladders, ladder_count);
    EXPECT_NEAR(coldest, 10 * replica_low_share, 1e-6);
    EXPECT_NEAR(warmest, 10 * replica_high_share, 1e-6);
    EXPECT_EQ(rounds, all_rounds / ladder_count);
    EXPECT_EQ(tried, all_rounds * (replica_count - 1));
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, tried);
    EXPECT_GT(rows, 10);
    EXPECT_EQ(stage, 2);
    // Each ladder's lowest is polished before the lowest of all cools on, the run's lowest among
    // them, and so is its coldest replica's configuration where it is another (here in most
    // ladders); the polish never raises a cost.
    ASSERT_GE(polished.size(), ladder_count + 1u);
    ASSERT_LE(polished.size(), 2u * ladder_count);
    double lowest_polished_from = 1e9;
    const polish* lowest_end = &polished[0];
    int ladder = 0;
    for (const polish& p : polished) {
        if (p.which == "lowest") {
            EXPECT_EQ(p.ladder, ++ladder);
            lowest_polished_from = std::min(lowest_polished_from, p.from);
        } else {
            EXPECT_EQ(p.which, "coldest");
            EXPECT_EQ(p.ladder, ladder);
        }
        EXPECT_GE(p.turns, 0);
        EXPECT_LE(p.turns, polish_max_turns);
        EXPECT_GT(p.from, lowest - 1e-3);
        EXPECT_LE(p.to, p.from);
        if (p.to < lowest_end->to)
            lowest_end = &p;
    }
    EXPECT_EQ(ladder, ladder_count);
    EXPECT_NEAR(lowest_polished_from, lowest, 2e-6);
    EXPECT_EQ(cooled_from,
              "Cooling on from the " + lowest_end->which + " of ladder " + std::to_string(lowest_end->ladder) + ".");
    EXPECT_EQ(read_progress(read_file("endjob.dat")).percent, 100);
}

// The replicas' levels and the polishes of their ends run side by side on workers: the run ends
// alike on any number of them, one (every task in the run's own process) among them.
TEST_F(AnnealingTest, ReplicaRunEndsAlikeOnAnyNumberOfWorkers)
{
    std::vector<std::string> runs;
    const int rounds = replica_rounds;
    replica_rounds = 90;
    for (const int workers : {1, 3}) {
        engine_threads = workers;
        run_chain_job("10");
        runs.push_back(read_file("job.pro") + read_file("endjob.cfg") + read_file("endjob.dat"));
    }
    engine_threads = 0;
    replica_rounds = rounds;
    EXPECT_EQ(take_messages(), "");
    ASSERT_NE(runs[0].find("Replicas' lowest of ladder 1 polished"), std::string::npos);
    EXPECT_EQ(runs[1], runs[0]);
}

// The colder replica takes the warmer's configuration whenever that costs less, and otherwise with
// the probability exp((colder - warmer cost) * (1 / colder - 1 / warmer control)).
TEST(AnnealingReplicas, ExchangeFollowsTheMetropolisRule)
{
    const double limit = std::exp(-5.0);  // costs 1 and 2 at controls 0.1 and 0.2
    const struct {
        double draw, colder_cost, warmer_cost;
        bool swapped;
    } cases[] = {
        {0.999, 2, 1, true},         {0.999, 1.5, 1.5, true}, {limit * 0.99, 1, 2, true},
        {limit * 1.01, 1, 2, false}, {0.5, 1, 2, false},      {0.999, 1e6, 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swaps_replicas(c.draw, c.colder_cost, c.warmer_cost, 0.1, 0.2), c.swapped)
            << c.draw << " " << c.colder_cost << " " << c.warmer_cost;
}

// The share follows the level's acceptance over the target (0.4), by at most half or twice, and
// stays between its floor and the widest limits.
TEST(AnnealingMoleculeSteps, ShareFollowsTheAcceptanceWithinItsBounds)
{
    const struct {
        double scale, rate, expected;
    } cases[] = {
        {0.5, 0.4, 0.5},  {0.5, 0.2, 0.25}, {0.5, 0.3, 0.375},
        {0.5, 0.0, 0.25}, {0.3, 0.6, 0.45}, {0.3, 1.0, 0.6},
        {0.8, 0.8, 1.0},  {1.0, 0.9, 1.0},  {0.015, 0.0, min_molecule_step_scale},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(molecule_step_scale_after_level(c.scale, c.rate), c.expected) << c.scale << " " << c.rate;
}

TEST(AnnealingTorsionLimit, NarrowsAsTheRotationOfItsPhaseButNeverWidens)
{
    const double kept_rotations[4] = {mol_rot_max_by_phase[0], mol_rot_max_by_phase[1], mol_rot_max_by_phase[2],
                                      mol_rot_max_by_phase[3]};
    const double kept_limit = mol_part_rot_max;
    const struct {
        double rotations[4];
        double limit;
        double expected[4];
    } cases[] = {
        {{270, 180, 90, 25}, 270, {270, 180, 90, 25}},
        {{270, 180, 90, 25}, 60, {60, 40, 20, 60 * 25.0 / 270}},
        {{90, 180, 90, 360}, 120, {120, 120, 120, 120}},
        {{0, 0, 0, 0}, 270, {270, 270, 270, 270}},  // before any set-up
    };
    for (const auto& c : cases) {
        std::copy(c.rotations, c.rotations + 4, mol_rot_max_by_phase);
        mol_part_rot_max = c.limit;
        for (int phase = 0; phase < 4; ++phase)
            EXPECT_DOUBLE_EQ(torsion_limit(phase), c.expected[phase]) << c.limit << " " << phase;
    }
    std::copy(kept_rotations, kept_rotations + 4, mol_rot_max_by_phase);
    mol_part_rot_max = kept_limit;
}

TEST(AnnealingPhaseRule, Borders)
{
    const struct {
        int phase;
        double deviation;
        int expected;
    } cases[] = {
        {0, 0.1, 1}, {3, 0.0, 2}, {0, 0.2, 0}, {3, 0.2, 3}, {1, 0.5, 1}, {0, -0.3, 3}, {0, -0.29, 2}, {2, 0.199, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(phase_after_level(c.phase, c.deviation), c.expected) << c.phase << " " << c.deviation;
}

// A rise is taken exactly when the draw lies below the exponential, for draws next to it on either
// side and next to the bound that spares computing it, whatever the exponent's sign and size.
TEST(AnnealingAcceptance, ARiseIsTakenExactlyBelowTheExponential)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int taken = 0, refused = 0;
    for (double exponent : {-0.0, 0.0, -1e-300, -1e-12, -1e-8, -1e-3, -0.1, -0.5, -1.0, -2.5, -30.0, -700.0, -746.0,
                            -infinity, nan, 0.5, 1.0, 2.0}) {
        const double e = std::exp(exponent), bound = 1 / (1 - exponent);
        for (double near : {e, bound})
            for (double draw : {std::nextafter(near, -infinity), near, std::nextafter(near, infinity), 0.0, 0.25, 0.5,
                                0.75, std::nextafter(1.0, 0.0)}) {
                if (!(draw >= 0 && draw < 1))
                    continue;
                const bool expected = draw < e;
                EXPECT_EQ(accepts_rise(draw, exponent), expected) << exponent << " " << draw;
                (expected ? taken : refused) += 1;
            }
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
}

// Each figure changed alone changes the percentage: none may be taken from an earlier call.
TEST(AnnealingProgress, PercentFollowsEachOfItsFigures)
{
    const double kept_limit = tlimit, kept_start = tinit;
    const struct {
        double limit, control, start;
        int expected;
    } cases[] = {
        {0.001, 2, 10, 17}, {0.001, 2, 1000, 44}, {0.1, 2, 1000, 67}, {0.1, 50, 1000, 32}, {0.1, 50, 1000, 32},
    };
    for (const auto& c : cases) {
        tlimit = c.limit;
        tinit = c.start;
        EXPECT_EQ(percent_finished(c.control), c.expected) << c.limit << " " << c.control << " " << c.start;
    }
    tlimit = kept_limit;
    tinit = kept_start;
}

namespace {

// A made molecule: a chain headed by sulphur whose last two bonds may turn, the second carrying an
// end group of chlorine and oxygen out of the chain's plane.
struct made_atom {
    const char* element;
    double p[3];
};
constexpr made_atom made_molecule[7] = {{"S", {0, 0, 0}},       {"C", {1.8, 0, 0}},   {"C", {2.3, 1.4, 0}},
                                        {"N", {3.8, 1.4, 0}},   {"C", {4.3, 2.8, 0}}, {"Cl", {5.3, 2.8, 1.5}},
                                        {"O", {5.1, 2.9, -1.0}}};
const char* const made_bonds = "1 2 -1.0\n2 3 -1.0\n3 4 1.0\n4 5 1.0\n5 6 -1.0\n5 7 -1.0\n";

// The made molecule's file, its end group turned by angle degrees about the bond from N to C.
std::string made_molecule_file(double angle)
{
    const double* from = made_molecule[3].p;
    const double* to = made_molecule[4].p;
    double axis[3];
    for (int a = 0; a < 3; ++a)
        axis[a] = to[a] - from[a];
    const double length = std::hypot(axis[0], axis[1], axis[2]);
    for (double& a : axis)
        a /= length;
    const turn_matrix turn = turn_about(axis, angle);
    std::string text = "Made\n";
    for (int i = 0; i < 7; ++i) {
        double p[3] = {made_molecule[i].p[0], made_molecule[i].p[1], made_molecule[i].p[2]};
        if (i >= 5) {
            double d[3] = {p[0] - to[0], p[1] - to[1], p[2] - to[2]};
            turn_by(turn, d, d);
            for (int a = 0; a < 3; ++a)
                p[a] = d[a] + to[a];
        }
        char line[96];
        std::snprintf(line, sizeof line, "%s 0.0 %.6f %.6f %.6f\n", made_molecule[i].element, p[0], p[1], p[2]);
        text += line;
    }
    return text + made_bonds;
}

}  // namespace

// The polish after a molecule run's replicas turns its bonds by a third, a half and two thirds of a
// turn and keeps what lowers the cost: the made molecule's end group, turned off the pattern's
// place, comes back onto it, and the molecule on its place stays there.
class AnnealingPolish : public EngineTest {};

TEST_F(AnnealingPolish, TurnsAnEndGroupBackOntoThePattern)
{
    const std::string cell = "set(cell,9,10,11,90,90,90)\n";
    const std::string place = "placerigid(made.pmo,1,0.2,0.3,0.4,0,0)\n";
    write_file("made.pmo", made_molecule_file(0));
    ASSERT_EQ(run_job(cell + place + "set(2thetamax,60)\nsavepdiffcalc(made)\n"), 0);
    const struct {
        double angle;
        bool turned_back;
    } cases[] = {{180, true}, {120, true}, {240, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        reset_state();
        write_file("made.pmo", made_molecule_file(c.angle));
        load_script(cell + place + "loadpdiffexp(made.dif)\nset(cfweight,1)\n");
        run_script();
        ASSERT_EQ(atom_count, 7);
        setup_cost(1);
        const double before = full_cost();
        current_atom_move_max = 0.05;
        current_mol_move_max = 0.05;
        current_mol_rot_max = 1;
        current_mol_part_rot_max = 1;
        const polish_result polished = polish_turns(before);
        EXPECT_EQ(polished.turns_kept > 0, c.turned_back);
        EXPECT_LE(polished.cost, before);
        EXPECT_DOUBLE_EQ(polished.cost, full_cost());
        // In P1 the pattern leaves the place of the whole open: every atom within 0.1 A of its made
        // place as seen from the first.
        for (int i = 1; i < 7; ++i) {
            const double from_first[3] = {atoms[i].x - atoms[0].x, atoms[i].y - atoms[0].y, atoms[i].z - atoms[0].z};
            double d2 = 0;
            for (int a = 0; a < 3; ++a) {
                double d = from_first[a] - made_molecule[i].p[a] / cell_parameters[a];
                d -= std::round(d);
                d2 += d * d * cell_parameters[a] * cell_parameters[a];
            }
            EXPECT_LT(std::sqrt(d2), 0.1) << "atom " << i + 1;
        }
    }
}

// A molecule held by a fixed atom only turns about it: the polish, as the moves, leaves its shape
// as it is, even with its end group off the pattern's place.
TEST_F(AnnealingPolish, LeavesTheShapeOfAMoleculeWithAFixedAtom)
{
    const std::string cell = "set(cell,9,10,11,90,90,90)\n";
    write_file("made.pmo", made_molecule_file(0));
    ASSERT_EQ(run_job(cell + "placerigid(made.pmo,1,0.2,0.3,0.4,0,0)\nset(2thetamax,60)\nsavepdiffcalc(made)\n"), 0);
    reset_state();
    write_file("made.pmo", made_molecule_file(180));
    load_script(cell + "placerigid(made.pmo,1,0.2,0.3,0.4,14,1)\nloadpdiffexp(made.dif)\nset(cfweight,1)\n");
    run_script();
    ASSERT_EQ(atom_count, 7);
    setup_cost(1);
    auto distances = [] {
        std::vector<double> d;
        for (int i = 0; i < 7; ++i)
            for (int j = i + 1; j < 7; ++j) {
                double d2 = 0;
                const double p[3] = {atoms[i].x - atoms[j].x, atoms[i].y - atoms[j].y, atoms[i].z - atoms[j].z};
                for (int a = 0; a < 3; ++a)
                    d2 += p[a] * p[a] * cell_parameters[a] * cell_parameters[a];
                d.push_back(std::sqrt(d2));
            }
        return d;
    };
    const std::vector<double> before = distances();
    const double fixed[3] = {atoms[0].x, atoms[0].y, atoms[0].z};
    current_atom_move_max = 0.05;
    current_mol_move_max = 0.05;
    current_mol_rot_max = 1;
    current_mol_part_rot_max = 1;
    const polish_result polished = polish_turns(full_cost());
    EXPECT_EQ(polished.turns_kept, 0);
    const std::vector<double> after = distances();
    for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_NEAR(after[k], before[k], 1e-9) << "pair " << k;
    EXPECT_EQ(atoms[0].x, fixed[0]);
    EXPECT_EQ(atoms[0].y, fixed[1]);
    EXPECT_EQ(atoms[0].z, fixed[2]);
}

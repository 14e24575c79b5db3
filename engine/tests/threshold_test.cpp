/*
 * Runs whole jobs of the quench and threshold searches and judges them by the table in their
 * protocol and by the files they leave. Each job is the common script with its own last commands,
 * and optimisation_table_of turns job.pro into rows for comparison. Row 0 is the cost before the
 * first step, the reference for both searches: a quench may only go down from row to row, while a
 * threshold walk is bounded by the start.
 */
#include "engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A random start against the known pattern.
const std::string search =
    "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(p21c)\nnewatoms(Sn,0,1)\n"
    "newatoms(Cl,0,2)\nloadpdiffexp(known.dif)\nset(cfweight,1)\nset(writestep,10)\n";

// The R-factor is read to get past its column but is not kept.
struct table_row {
    int step;
    int percent;
    double cost;
    double control;
};

// The rows of the optimisation table: step, percentage, cost, R-factor, control parameter.
std::vector<table_row> optimisation_table_of(const std::string& protocol)
{
    std::vector<table_row> rows;
    std::istringstream in(protocol);
    for (std::string line; std::getline(in, line);) {
        table_row row{};
        double rfactor;
        int used = 0;
        // %n is not counted in sscanf's result, so a full row gives 5. It stores the characters
        // read, and comparing that with the line's length rejects lines with anything after the
        // fifth number.
        if (!line.empty() && line[0] == ' ' &&
            std::sscanf(line.c_str(), "%d %d %lf %lf %lf%n", &row.step, &row.percent, &row.cost, &rfactor, &row.control,
                        &used) == 5 &&
            used == static_cast<int>(line.size()))
            rows.push_back(row);
    }
    return rows;
}

}  // namespace

class ThresholdTest : public KnownPatternTest {};

TEST_F(ThresholdTest, QuenchNeverRaisesTheCostAndStopsAfterItsSteps)
{
    run_job(search + "set(tinit,0.25)\nquench(200)\n");
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    EXPECT_NE(protocol.find("Quench :\n\n   Steps    % finished   costfunction   R-factor [%]  controlparameter\n\n"
                            "       0          0 "),
              std::string::npos);
    const std::vector<table_row> rows = optimisation_table_of(protocol);
    // With writestep 10, 200 steps give the rows 10 to 200 and the row of step 0, 21 in all.
    ASSERT_EQ(rows.size(), 21u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        EXPECT_EQ(rows[n].step, static_cast<int>(10 * n));
        // The percentage counts the steps before the current one and is cut to a whole number:
        // step 10 gives 100 * 9 / 200 = 4, and step 200 gives 99. The 100% stands in the end file.
        EXPECT_EQ(rows[n].percent, n == 0 ? 0 : static_cast<int>(100 * (10 * n - 1) / 200));
        EXPECT_DOUBLE_EQ(rows[n].control, 0.25);  // the column shows tinit
        if (n > 0) {
            EXPECT_LE(rows[n].cost, rows[n - 1].cost);
        }
    }
    // Equal costs pass the check in the loop, so this one makes sure that the quench moved at all.
    EXPECT_LT(rows.back().cost, rows.front().cost);
    EXPECT_NE(protocol.find("\nOptimization finished. 200 threshold steps have been performed.\n"), std::string::npos);
    EXPECT_NE(protocol.find("\nCostfunction after optimization:\n"), std::string::npos);
    EXPECT_NE(read_file("endjob.dat").find("stepnumber = 200 "), std::string::npos);
    EXPECT_NE(read_file("endjob.dat").find(" 100% finished"), std::string::npos);
}

TEST_F(ThresholdTest, ThresholdKeepsCostsWithinElidOfTheStartingCost)
{
    run_job(search + "threshold(300)\n");
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    EXPECT_NE(protocol.find("Threshold :\n\n"), std::string::npos);
    std::vector<table_row> rows = optimisation_table_of(protocol);
    ASSERT_EQ(rows.size(), 31u);
    bool went_uphill = false;
    for (std::size_t n = 1; n < rows.size(); ++n) {
        // The script sets no elid, so this holds the walk to the starting cost under the default
        // one.
        EXPECT_LE(rows[n].cost, rows[0].cost + 1e-6) << rows[n].step;
        went_uphill |= rows[n].cost > rows[n - 1].cost;
    }
    // Bounded by the start, not by the last cost: the walk may climb again after a descent.
    EXPECT_TRUE(went_uphill);
    EXPECT_NE(protocol.find("\nOptimization finished. 300 threshold steps have been performed.\n"), std::string::npos);
    // Threshold accepting ends with the final configuration, without the cost block or end files.
    EXPECT_EQ(protocol.find("\nCostfunction after optimization:\n"), std::string::npos);
    EXPECT_FALSE(exists("endjob.dat"));
    // The last configuration is found in inter.dat instead, written at step 300.
    EXPECT_NE(read_file("inter.dat").find("stepnumber = 300 "), std::string::npos);

    // A wide threshold lets the cost rise above the start.
    std::filesystem::rename("job.pro", "narrow.pro");
    // The first protocol was moved aside so that job.pro holds this run alone; two tables in it
    // would give 62 rows, not 31.
    run_job(search + "set(elid,1000)\nthreshold(300)\n");
    rows = optimisation_table_of(read_file("job.pro"));
    ASSERT_EQ(rows.size(), 31u);
    bool above_start = false;
    for (const table_row& row : rows)
        above_start |= row.cost > rows[0].cost + 1e-6;
    EXPECT_TRUE(above_start);
}

TEST_F(ThresholdTest, StepCountIsClampedWithItsName)
{
    // An argument that is no number counts as 0, so both lines are raised to the lower limit 1.
    // The job goes on after the warning and reports the corrected count.
    const struct {
        const char* line;
        const char* warning;
        const char* finished;
    } cases[] = {
        {"threshold(0)\n", "\n!!! Warning: numsteps 0 not in valid range {1...10000000}!\nnumsteps was set to 1.\n\n",
         "1 threshold steps"},
        {"quench(x)\n", "\n!!! Warning: numsteps 0 not in valid range {1...10000000}!\nnumsteps was set to 1.\n\n",
         "1 threshold steps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        run_job(search + c.line);
        EXPECT_EQ(take_messages(), c.warning);
        EXPECT_NE(read_file("job.pro").find(c.finished), std::string::npos);
    }
}

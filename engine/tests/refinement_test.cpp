/*
 * Runs whole refinement jobs from script text and judges them by what they leave in the job
 * folder: the protocol, the progress and configuration files and the restart point. Jobs start
 * from the same displaced structure with the test's own settings appended, so a later set
 * overrides an earlier one. Interruptions go through the global restart_writer, which the engine
 * calls during a run: a replacement writes the real restart point and then leaves a request file
 * for the run to find. Jobs expected to exit run in a child process, whose files remain for the
 * checks while its memory is lost.
 */
#include "engine_fixture.h"

#include "annealing.h"
#include "refinement.h"
#include "restart.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The known structure with its chlorine moved by about 0.15 Å.
const std::string displaced =
    "set(cell,7.23,8.06,9.34,90,104.5,90)\nspacegroup(p21c)\nplaceatom(Sn,0,2a,0,0,0,0)\n"
    "placeatom(Cl,0,4e,0.2295,0.3262,0.1297,0)\nloadpdiffexp(known.dif)\n"
    "set(cfweight,1)\nset(optspeed,10)\n";

using engine_test::progress;
using engine_test::read_progress;

// The rows of the refinement table (step, percentage, cost, R-factor) as written.
std::vector<std::string> table_of(const std::string& protocol)
{
    std::vector<std::string> rows;
    std::istringstream in(protocol);
    for (std::string line; std::getline(in, line);) {
        // The table's heading also begins with a blank but yields no number. %n is not counted in
        // sscanf's result, so a row gives 4, and used must equal the line's length: a line with a
        // fifth column or trailing text is left out.
        int step, percent, used = 0;
        double cost, rfactor;
        if (!line.empty() && line[0] == ' ' &&
            std::sscanf(line.c_str(), "%d %d %lf %lf%n", &step, &percent, &cost, &rfactor, &used) == 4 &&
            used == static_cast<int>(line.size()))
            rows.push_back(line);
    }
    return rows;
}

void write_and_request(std::FILE* file, int kind, const char* request)
{
    // The request is an empty file whose name alone carries the meaning, and it appears only once
    // the restart point has been written.
    write_restart(file, kind);
    std::fclose(std::fopen(request, "w"));
}

}  // namespace

class RefinementTest : public KnownPatternTest {};

TEST_F(RefinementTest, LowersTheRFactorOfADisplacedStructureUntilConverged)
{
    // Windows of 500 steps: with 100 the run may end after a few lucky or unlucky steps, whatever
    // the seed, and the halved R-factor would say nothing about the refinement.
    run_job(displaced + "set(optspeed,9)\nrefine\n");
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    // The 500 follows from the optspeed of 9, which replaces the 10 set in displaced:
    // refinement_window(9) is 500.
    EXPECT_NE(protocol.find("Terminate if cost function decreased no more than 0.001000 for 500 steps.\n\n"
                            "*****************************************************************************\n\n"
                            "Local Optimization :\n\n   Steps    % finished   costfunction   R-factor [%]\n\n"
                            "       0          0 "),
              std::string::npos);
    EXPECT_NE(protocol.find("\nOptimization finished (convergence reached). \n---"), std::string::npos);
    EXPECT_NE(protocol.find("\nCostfunction after optimization:\n"), std::string::npos);

    const std::vector<std::string> rows = table_of(protocol);
    ASSERT_GE(rows.size(), 3u);
    double start_r = 0;
    // Starred conversions are skipped and not counted, so only the fourth column is stored and the
    // result is 1.
    ASSERT_EQ(std::sscanf(rows[0].c_str(), "%*d %*d %*f %lf", &start_r), 1);
    const progress end = read_progress(read_file("endjob.dat"));
    EXPECT_EQ(end.percent, 100);
    EXPECT_GT(start_r, 5.0);
    EXPECT_LT(end.rfactor, start_r / 2);
    EXPECT_EQ(read_file("inter.dat"), read_file("endjob.dat"));
    // Reports come every writestep steps and the percentage never falls.
    int last_percent = 0;
    // Row n belongs to step 100 * n, so three rows are steps 0, 100 and 200. An end between two
    // reports must not add a row of its own.
    for (std::size_t n = 0; n < rows.size(); ++n) {
        int step, percent;
        ASSERT_EQ(std::sscanf(rows[n].c_str(), "%d %d", &step, &percent), 2);
        EXPECT_EQ(step, static_cast<int>(100 * n));
        EXPECT_GE(percent, last_percent);
        last_percent = percent;
    }
}

TEST_F(RefinementTest, StepLimitEndsTheRun)
{
    // The limit lies between the reports at 200 and 300, so the end file must give the step
    // reached, not that of the last report. The protocol words this end as convergence too; only
    // the step number tells them apart.
    run_job(displaced + "set(maxnumsteps,250)\nrefine(5)\n");
    EXPECT_EQ(read_progress(read_file("endjob.dat")).step, 250);
    EXPECT_NE(read_file("job.pro").find("\nOptimization finished (convergence reached). "), std::string::npos);
}

TEST_F(RefinementTest, FinishedRunContinuesFromItsRestartFileLikeTheUninterruptedRun)
{
    run_job(displaced + "refine\n");
    const std::string whole_protocol = read_file("job.pro");
    const std::string whole_end = read_file("endjob.dat");
    const std::string whole_cfg = read_file("endjob.cfg");

    // The request appears with the first restart point, at step 100, and the run takes one more
    // step before it ends, hence the 101 below.
    restart_writer = [](std::FILE* file, int kind) { write_and_request(file, kind, "plfinish"); };
    run_job(displaced + "refine\n");
    // The continued run writes its restart points through the same pointer; with the replacement
    // still set it would be asked to finish again.
    restart_writer = write_restart;
    ASSERT_TRUE(exists("job.rst"));
    std::filesystem::remove("plfinish");
    EXPECT_NE(read_file("job.pro").find("\nOptimization finished by user.\n"), std::string::npos);
    EXPECT_EQ(read_progress(read_file("endjob.dat")).step, 101);
    EXPECT_LT(read_progress(read_file("endjob.dat")).percent, 100);
    // A refinement's file: kind 0 after the version and job name, and the refinement's own run
    // state at the end, the limit last.
    std::vector<std::string> lines;
    std::istringstream rst(read_file("job.rst"));
    for (std::string line; std::getline(rst, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[5], "0");
    EXPECT_EQ(lines[lines.size() - 18], "101");  // the step number
    EXPECT_EQ(lines.back(), "         0.00100000000000000");

    EXPECT_EQ(run_job("restart(job)\n"), 0);
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    EXPECT_NE(
        protocol.find("Local Optimization (Continued):\n\n   Steps    % finished   costfunction   R-factor [%]\n"),
        std::string::npos);
    const std::vector<std::string> whole_rows = table_of(whole_protocol);
    const std::vector<std::string> rows = table_of(protocol);
    ASSERT_GE(whole_rows.size(), 3u);
    // The continued table starts at the first report after the interruption: entries 0 and 1 of
    // the whole table are steps 0 and 100, so the comparison begins at entry 2, step 200.
    EXPECT_EQ(rows, std::vector<std::string>(whole_rows.begin() + 2, whole_rows.end()));
    EXPECT_EQ(read_file("endjob.dat"), whole_end);
    EXPECT_EQ(read_file("endjob.cfg"), whole_cfg);
}

TEST_F(RefinementTest, StopRequestEndsTheEngineAtTheNextReport)
{
    restart_writer = [](std::FILE* file, int kind) { write_and_request(file, kind, "plstop"); };
    // The test passes only if the engine exits inside run_job; a stop that merely returned and
    // went on to calccost would fail it.
    EXPECT_EXIT(run_job(displaced + "refine\ncalccost\n"), ::testing::ExitedWithCode(0), "");
    const std::string protocol = read_file("job.pro");
    EXPECT_NE(protocol.find("\n     100 "), std::string::npos);
    EXPECT_EQ(protocol.find("\n     200 "), std::string::npos);
    EXPECT_NE(protocol.find("\nOptimization stopped by user.\n"), std::string::npos);
    EXPECT_EQ(protocol.find("Final configuration"), std::string::npos);
    // The engine takes the request away itself, so it cannot stop the next run in the folder.
    // Unlike a finish request, a stop leaves no end files.
    EXPECT_FALSE(exists("plstop"));
    EXPECT_FALSE(exists("endjob.dat"));
}

TEST_F(RefinementTest, NothingToMoveStopsTheRun)
{
    EXPECT_EXIT(run_job(displaced + "fixatom(1,2)\nrefine\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("No optimization possible.\nNothing may be moved."), std::string::npos);
}

TEST(RefinementWindow, FollowsTheSpeed)
{
    // Entry speed - 1 belongs to a speed: 1 gives 100000 steps, 9 gives 500 and 10 gives 100.
    const int windows[] = {100000, 50000, 30000, 15000, 8000, 4000, 2000, 1000, 500, 100};
    for (int speed = 1; speed <= 10; ++speed)
        EXPECT_EQ(refinement_window(speed), windows[speed - 1]) << speed;
}

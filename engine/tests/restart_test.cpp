#include "engine_fixture.h"

#include "annealing.h"
#include "cost.h"
#include "diffraction.h"
#include "jobstate.h"
#include "model.h"
#include "parameters.h"
#include "restart.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string solution_job =
    "# tin chloride\nset(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(p21c)\n"
    "newatoms(Sn,0,1)\nnewatoms(Cl,0,2)\nloadpdiffexp(known.dif)\nset(cfweight,1)\n"
    "set(find_tinit_automatically,1)\nset(maxnumsteps,600)\noptimize\n";

// Writes the restart file and asks the run to finish, as Pelorin does through the request file.
void write_and_request_finish(std::FILE* file, int kind)
{
    write_restart(file, kind);
    std::fclose(std::fopen("plfinish", "w"));
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The optimisation table's lines from the given step on.
std::vector<std::string> table_from(const std::string& protocol, int first_step)
{
    std::vector<std::string> rows;
    for (const std::string& line : lines_of(protocol)) {
        int step, percent, used = 0;
        double cost, rfactor, control;
        if (!line.empty() && line[0] == ' ' &&
            std::sscanf(line.c_str(), "%d %d %lf %lf %lf%n", &step, &percent, &cost, &rfactor, &control, &used) == 5 &&
            used == static_cast<int>(line.size()) && step >= first_step)
            rows.push_back(line);
    }
    return rows;
}

// A job of three rigid chain molecules (chain.pmo) against the known pattern, with the given settings.
std::string chain_job(const std::string& settings)
{
    return "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,4)\nspacegroup(p21c)\nnewrigid(chain.pmo,3)\n"
           "loadpdiffexp(known.dif)\nset(cfweight,1)\n" +
           settings + "optimize\n";
}

}  // namespace

class RestartTest : public KnownPatternTest {};

// Free atoms, and molecules whose moves are followed from their images past the steps whose cost is
// evaluated in full.
TEST_F(RestartTest, ContinuedRunEndsLikeTheUninterruptedRun)
{
    write_file("chain.pmo", engine_test::chain_molecule);
    const struct {
        std::string script;
        int continued_from;  // the second report's step or the multiple of the interval it follows
    } jobs[] = {
        {solution_job, 200},
        {chain_job("set(tinit,0.5)\nset(writestep,500)\nset(maxnumsteps,2500)\n"), 1000},
        // interrupted while the molecules' replicas are kept
        {chain_job("set(tinit,10)\nset(equilsteps,10)\nset(writestep,1000)\nset(maxnumsteps,12000)\n"), 2000},
        // and continued through their end and the polish of their lowest
        {chain_job("set(tinit,10)\nset(equilsteps,10)\nset(writestep,16000)\nset(maxnumsteps,640000)\n"), 32000},
    };
    // The replicas' levels in a quarter of the rounds, as many as one ladder made in all of them.
    const int rounds = replica_rounds;
    replica_rounds = rounds / ladder_count;
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.script);
        run_job(job.script);
        const std::string whole_protocol = read_file("job.pro");
        const std::string whole_end = read_file("endjob.dat");
        const std::string whole_cfg = read_file("endjob.cfg");
        ASSERT_GT(table_from(whole_protocol, job.continued_from).size(), 3u);
        if (job.script.find("tinit,10") != std::string::npos) {
            ASSERT_LT(whole_protocol.find("\nReplicas: "),
                      whole_protocol.find("\n" + table_from(whole_protocol, 1)[0]));
        }
        if (job.continued_from == 32000) {
            const std::size_t polished = whole_protocol.find("\nReplicas' lowest of ladder 1 polished");
            ASSERT_NE(polished, std::string::npos);
            ASSERT_GT(polished, whole_protocol.find("\n" + table_from(whole_protocol, job.continued_from)[0]));
        }

        // Finished at the step after the first report.
        restart_writer = write_and_request_finish;
        run_job(job.script);
        ASSERT_TRUE(exists("job.rst"));
        EXPECT_NE(read_file("job.pro").find("\nOptimization finished by user.\n"), std::string::npos);
        restart_writer = write_restart;

        // The stored script replaces this one.
        EXPECT_EQ(run_job("restart(job.rst)\n"), 0);
        EXPECT_EQ(take_messages(), "");
        const std::string protocol = read_file("job.pro");
        EXPECT_NE(protocol.find("Global Optimization (Continued):\n\n   Steps    % finished"), std::string::npos);
        EXPECT_EQ(table_from(protocol, 0), table_from(whole_protocol, job.continued_from));
        EXPECT_EQ(read_file("endjob.dat"), whole_end);
        EXPECT_EQ(read_file("endjob.cfg"), whole_cfg);
    }
    replica_rounds = rounds;
}

// Every kind of run resumes from the restart points it writes, the one of a finish request and the
// one of its last report, and ends as the uninterrupted run: solutions and refinements, of atoms
// placed on special positions or not, and of molecules.
TEST_F(RestartTest, EveryRestartPointOfARunResumes)
{
    write_file("chain.pmo", engine_test::chain_molecule);
    const std::string group = "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(p21c)\n";
    const std::string tin = "placeatom(Sn,0,2a,0,0,0,0)\n";
    const std::string chlorine = "placeatom(Cl,0,4e,0.2295,0.3262,0.1297,0)\n";
    const std::string pattern = "loadpdiffexp(known.dif)\nset(cfweight,1)\nset(writestep,100)\n";
    const std::string solve = "set(find_tinit_automatically,1)\nset(maxnumsteps,600)\noptimize\n";
    const struct {
        const char* what;
        std::string script;
    } jobs[] = {
        {"solution of atoms placed at random", solution_job},
        {"solution, tin placed on a special position", group + tin + "newatoms(Cl,0,2)\n" + pattern + solve},
        {"solution, chlorine placed, tin at random", group + chlorine + "newatoms(Sn,0,1)\n" + pattern + solve},
        {"refinement, tin on a special position", group + tin + chlorine + pattern + "refine\n"},
        {"refinement, tin placed last", group + chlorine + tin + pattern + "refine\n"},
        {"solution of molecules", chain_job("set(tinit,0.5)\nset(writestep,500)\nset(maxnumsteps,2500)\n")},
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.what);
        ASSERT_EQ(run_job(job.script), 0);
        ASSERT_EQ(take_messages(), "");
        const std::string whole_cfg = read_file("endjob.cfg");
        std::filesystem::copy_file("inter.rst", "last.rst", std::filesystem::copy_options::overwrite_existing);

        restart_writer = write_and_request_finish;
        run_job(job.script);
        restart_writer = write_restart;
        ASSERT_TRUE(exists("job.rst"));
        for (const char* point : {"job.rst", "last.rst"}) {
            SCOPED_TRACE(point);
            std::filesystem::remove("endjob.cfg");
            EXPECT_EQ(run_job("restart(" + std::string(point) + ")\n"), 0);
            EXPECT_EQ(take_messages(), "");
            EXPECT_EQ(read_file("endjob.cfg"), whole_cfg);
        }
        std::filesystem::remove("job.rst");
    }
}

// Interrupted after the first cycle ended, the run goes on with the lowest end it had kept: its
// later cycles and its end are those of the uninterrupted run.
TEST_F(RestartTest, ContinuedRunKeepsTheLowestEndOfItsCycles)
{
    const std::string script =
        solution_job.substr(0, solution_job.find("set(maxnumsteps")) + "set(writestep,1800)\noptimize\n";
    run_job(script);
    const std::string whole_protocol = read_file("job.pro");
    const std::string whole_cfg = read_file("endjob.cfg");
    // The first cycle ends before the first report.
    ASSERT_LT(whole_protocol.find("\nCycle 1 ended"), whole_protocol.find("\n    1800 "));

    restart_writer = write_and_request_finish;
    run_job(script);
    restart_writer = write_restart;
    const std::vector<std::string> lines = lines_of(read_file("job.rst"));
    ASSERT_GT(lines.size(), 26u);
    EXPECT_NE(std::find(lines.end() - 100, lines.end(), "1"), lines.end());  // the kept end
    EXPECT_EQ(run_job("restart(job.rst)\n"), 0);
    EXPECT_EQ(take_messages(), "");
    const std::string protocol = read_file("job.pro");
    EXPECT_EQ(protocol.substr(protocol.find("\nCycle 2 ended")),
              whole_protocol.substr(whole_protocol.find("\nCycle 2 ended")));
    EXPECT_EQ(read_file("endjob.cfg"), whole_cfg);
}

// A restart point written before runs cooled in cycles ends with the eight reals of the run state:
// it is continued as one whose run had not yet ended a cycle, not refused as cut short.
TEST_F(RestartTest, RestartPointWithoutCyclesGoesOnAsOneBeforeItsFirstCycle)
{
    restart_writer = write_and_request_finish;
    run_job(solution_job);
    restart_writer = write_restart;
    const std::string point = read_file("job.rst");
    std::vector<std::string> lines = lines_of(point);
    ASSERT_EQ(lines.end()[-2], "0");  // no lowest end kept yet: nothing follows its cost
    ASSERT_EQ(run_job("restart(job.rst)\n"), 0);
    ASSERT_EQ(take_messages(), "");
    const std::string continued = read_file("endjob.cfg");

    lines.resize(lines.size() - 3);
    std::string older;
    for (const std::string& line : lines)
        older += line + "\n";
    write_file("job.rst", older);
    EXPECT_EQ(run_job("restart(job.rst)\n"), 0);
    EXPECT_EQ(take_messages(), "");
    EXPECT_EQ(read_file("endjob.cfg"), continued);
}

// A run with molecules ends its restart point with the share of their widest limits its molecule's
// moves take, then where it is with its replicas (here none: they would lie below tlimit): a point
// written before either was kept goes on with its phase's share, and a share outside its bounds is
// a damaged file.
TEST_F(RestartTest, MoleculeRunsKeepTheShareOfTheirMoveLimits)
{
    write_file("chain.pmo", engine_test::chain_molecule);
    const std::string script = chain_job("set(tinit,0.5)\nset(writestep,1000)\nset(maxnumsteps,2000)\n");
    restart_writer = write_and_request_finish;
    run_job(script);
    restart_writer = write_restart;
    std::vector<std::string> lines = lines_of(read_file("job.rst"));
    const double share = std::atof(lines.end()[-2].c_str());
    EXPECT_GT(share, min_molecule_step_scale);
    EXPECT_LT(share, 1);
    EXPECT_EQ(lines.back(), "0");

    const auto write_point = [&](const std::vector<std::string>& point) {
        std::string text;
        for (const std::string& line : point)
            text += line + "\n";
        write_file("job.rst", text);
    };
    std::vector<std::string> older(lines.begin(), lines.end() - 2);
    write_point(older);
    EXPECT_EQ(run_job("restart(job.rst)\n"), 0);
    EXPECT_EQ(take_messages(), "");
    EXPECT_NE(read_file("job.pro").find("Global Optimization (Continued):"), std::string::npos);
    EXPECT_TRUE(exists("endjob.cfg"));

    lines.end()[-2] = "2.0";
    write_point(lines);
    EXPECT_EXIT(
        {
            run_job("restart(job.rst)\n");
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Restart file 'job.rst' is damaged (line "), std::string::npos);
}

// Interrupted before its replicas started, a molecule run's point ends with their stage: without it
// (as written before replicas were kept) the run goes on in cycles, as it did then.
TEST_F(RestartTest, MoleculeRunPointWithoutItsReplicaStageGoesOnInCycles)
{
    write_file("chain.pmo", engine_test::chain_molecule);
    const std::string script = chain_job("set(tinit,10)\nset(writestep,100)\nset(maxnumsteps,30000)\n");
    restart_writer = write_and_request_finish;
    run_job(script);
    restart_writer = write_restart;
    const std::string point = read_file("job.rst");
    ASSERT_EQ(lines_of(point).back(), "1");  // replicas planned
    for (const bool with_stage : {true, false}) {
        write_file("job.rst", with_stage ? point : point.substr(0, point.size() - 2));
        EXPECT_EQ(run_job("restart(job.rst)\n"), 0);
        EXPECT_EQ(take_messages(), "");
        const std::string protocol = read_file("job.pro");
        EXPECT_EQ(protocol.find("\nReplicas: ") != std::string::npos, with_stage);
        EXPECT_EQ(protocol.find("\nCycle 1 ended") != std::string::npos, !with_stage);
    }
}

TEST_F(RestartTest, ReportFileHasTheVersionScriptAndRunStateInItsLayout)
{
    run_job(solution_job);
    const std::vector<std::string> lines = lines_of(read_file("inter.rst"));
    ASSERT_GT(lines.size(), 60u);
    const std::vector<std::string> head = {"1", "8", " ", "385", "job", "1", "11", "11", "# tin chloride"};
    for (std::size_t n = 0; n < head.size(); ++n)
        EXPECT_EQ(lines[n], head[n]) << n;
    // Script lines (the cursor stands at their end), then the loop position and the generator.
    EXPECT_EQ(lines[18], "optimize");
    EXPECT_EQ(lines[19], "0");
    EXPECT_GT(std::stoi(lines[20]), 600);  // numbers drawn up to the last report
    EXPECT_EQ(lines[21], "12");  // the seed of run 1, once the generator has started
    EXPECT_EQ(lines[22], "0");
    // The cell matrix in full precision, then the edges.
    for (int n = 23; n < 32; ++n) {
        EXPECT_EQ(lines[n].size(), 28u) << n;
        EXPECT_EQ(lines[n].size() - lines[n].find('.') - 1, 17u) << n;
    }
    EXPECT_EQ(std::stod(lines[32]), 7.23);
    // The run state closes the file: step number of the last report first, then the eight reals,
    // and last the reheat count, whether a cycle's lowest end is kept, and its cost.
    const std::size_t tail = lines.size() - 26;
    EXPECT_EQ(lines[tail], "600");
    EXPECT_EQ(lines[tail + 3], "599");
    EXPECT_EQ(lines[tail + 12], "0");
    for (std::size_t n = tail + 15; n < tail + 23; ++n)
        EXPECT_EQ(lines[n].size(), 28u) << n;
    EXPECT_EQ(lines[tail + 23], "0");
    EXPECT_EQ(lines[tail + 24], "0");
    EXPECT_EQ(lines[tail + 25].size(), 28u);
    EXPECT_FALSE(exists("rst.tmp"));
}

TEST_F(RestartTest, ShortRealsKeepSixDecimals)
{
    const struct {
        const char* set;
        const char* written;
    } cases[] = {{"0.00001", "0.000010"}, {"0.0000004", "0.000000"}};
    for (const auto& c : cases) {
        run_job(solution_job + "set(t_ref_phase_2," + c.set + ")\noptimize\n");
        const std::vector<std::string> lines = lines_of(read_file("inter.rst"));
        // Six short reals and the reserved integer stand between it and the run state.
        ASSERT_GT(lines.size(), 34u);
        EXPECT_EQ(lines[lines.size() - 34], c.written) << c.set;
    }
}

// Earlier files were written with "%28.17f" and "%d": the same values give the same text, whatever
// their size, sign or rounding.
TEST_F(RestartTest, NumbersKeepTheirFixedLayout)
{
    const double reals[] = {0.0,
                            -0.0,
                            1.0 / 3,
                            -2.5e-18,
                            5e-18,
                            0.123456789012345678,
                            -7.23,
                            1e22,
                            -1e300,
                            123456789.987654321,
                            0.99999999999999999,
                            4503599627370497.5,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min()};
    const long long integers[] = {0, -1, 385, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    std::FILE* file = std::fopen("numbers.txt", "w");
    std::string expected;
    char text[400];
    for (double v : reals) {
        write_restart_real(file, v);
        std::snprintf(text, sizeof text, "%28.17f\n", v);
        expected += text;
    }
    for (long long v : integers) {
        write_restart_integer(file, v);
        std::snprintf(text, sizeof text, "%lld\n", v);
        expected += text;
    }
    std::fclose(file);
    EXPECT_EQ(read_file("numbers.txt"), expected);
}

// A restart point copies the text of a real that stands at its place in the point before with the
// same value: one that changed there is written anew, and one that came back as it was before.
TEST_F(RestartTest, PointWrittenAgainHoldsTheValuesOfItsMoment)
{
    run_job(solution_job);
    const auto point = [] {
        char* data = nullptr;
        std::size_t size = 0;
        std::FILE* file = open_memstream(&data, &size);
        write_restart(file, 1);
        std::fclose(file);
        std::string text(data, size);
        std::free(data);
        return text;
    };
    const std::string first = point();
    const double kept = cell_matrix[0][0];
    cell_matrix[0][0] = 1.0 / 3;
    std::vector<std::string> changed = lines_of(point());
    cell_matrix[0][0] = kept;
    EXPECT_EQ(point(), first);
    const std::vector<std::string> lines = lines_of(first);
    ASSERT_EQ(changed.size(), lines.size());
    char text[64];
    std::snprintf(text, sizeof text, "%28.17f", 1.0 / 3);
    EXPECT_EQ(changed[23], text);
    changed[23] = lines[23];
    EXPECT_EQ(changed, lines);
}

TEST_F(RestartTest, MissingFileOrOtherVersionStopsTheRun)
{
    EXPECT_EXIT(run_job("restart(absent)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("File 'absent' not found.\n"), std::string::npos);

    run_job(solution_job);
    std::string text = read_file("inter.rst");
    ASSERT_EQ(text.substr(0, 10), "1\n8\n \n385\n");
    text.replace(6, 3, "384");
    write_file("old.rst", text);
    EXPECT_EXIT(run_job("restart(old)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(
        take_messages().find("Restart file version (1.8  Build 384) does not match kernel version (1.8  Build 385) !"),
        std::string::npos);
    EXPECT_EQ(read_file("job.pro").find("Global Optimization (Continued)"), std::string::npos);
}

TEST_F(RestartTest, CountBeyondTheEndOfTheFileReadsAsNoEntries)
{
    // A damaged count far larger than the file must not make the reader allocate for it; the
    // rest of the file is missing, which the next read shows.
    write_file("huge.rst", "1\n8\n \n385\njob\n1\n250000000\n0\n");
    EXPECT_EXIT(run_job("restart(huge)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Restart file 'huge' is incomplete: it ends after line 8 !"),
              std::string::npos);
}

namespace {

int restart_writes = 0;

// Killed halfway through writing the second restart point, as a user or the system may kill a run.
void killed_while_writing(std::FILE* file, int kind)
{
    if (++restart_writes < 2) {
        write_restart(file, kind);
        return;
    }
    std::fputs("1\n8\n \n385\njob\n", file);
    std::fflush(file);
    std::raise(SIGKILL);
}

}  // namespace

// A run killed while it writes a restart point leaves the previous one, from which the resumed run
// ends exactly as the uninterrupted run.
TEST_F(RestartTest, RunKilledWhileWritingResumesFromThePreviousPoint)
{
    run_job(solution_job);
    const std::string whole_end = read_file("endjob.dat");
    const std::string whole_cfg = read_file("endjob.cfg");
    for (const char* name : {"endjob.dat", "endjob.cfg", "inter.rst"})
        std::filesystem::remove(name);

    restart_writer = killed_while_writing;
    EXPECT_EXIT(run_job(solution_job), ::testing::KilledBySignal(SIGKILL), "");
    restart_writer = write_restart;
    ASSERT_TRUE(exists("inter.rst"));
    EXPECT_FALSE(exists("endjob.dat"));

    take_messages();
    EXPECT_EQ(run_job("restart(inter.rst)\n"), 0);
    EXPECT_EQ(take_messages(), "");
    EXPECT_EQ(read_file("endjob.dat"), whole_end);
    EXPECT_EQ(read_file("endjob.cfg"), whole_cfg);
}

// A job name that would put the run's files outside the job folder is refused before any is written.
TEST_F(RestartTest, JobNameLeavingTheFolderStopsTheRun)
{
    run_job(solution_job);
    std::string text = read_file("inter.rst");
    ASSERT_EQ(text.substr(0, 14), "1\n8\n \n385\njob\n");
    text.replace(10, 3, "../job");
    write_file("outside.rst", text);
    EXPECT_EXIT(run_job("restart(outside.rst)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Could not open file '../job.pro' for writing.\n"), std::string::npos);
    EXPECT_FALSE(exists("../job.err"));
}

// A restart file that a full disk or a kill left empty or cut short is refused as such, not read
// as zeros or taken for another version.
TEST_F(RestartTest, EmptyOrCutFileStopsTheRunSayingSo)
{
    run_job(solution_job);
    const std::string whole = read_file("inter.rst");
    const std::size_t last_line = whole.rfind('\n', whole.size() - 2) + 1;
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "Restart file 'cut.rst' is empty !"},
        {whole.substr(0, whole.size() / 2), "Restart file 'cut.rst' is incomplete: it ends after line "},
        {whole.substr(0, last_line), "Restart file 'cut.rst' is incomplete: it ends after line "},
    };
    for (const auto& c : cases) {
        write_file("cut.rst", c.text);
        take_messages();
        EXPECT_EXIT(run_job("restart(cut.rst)\n"), ::testing::ExitedWithCode(EXIT_FAILURE), "") << c.text.size();
        EXPECT_NE(take_messages().find(std::string("!!! ERROR: ") + c.message), std::string::npos) << c.text.size();
    }
}

namespace {

// Damages one value that indexes a table just while the restart file is written.
template <typename T>
void write_damaged(std::FILE* file, int kind, T& value, T damaged)
{
    const T kept = value;
    value = damaged;
    write_and_request_finish(file, kind);
    value = kept;
}

}  // namespace

// A damaged value that indexes a table, a parameter beyond the script's range or a seed that cannot
// be negated stops the run with the file's name; a damaged start of the reflection range reads as
// the first reflection. A move that added atoms and was undone leaves the cell's and the change
// list's entries naming atoms beyond the count, within the atoms' room: such a point goes on.
TEST_F(RestartTest, DamagedTableIndexesStopTheRun)
{
    const struct {
        const char* what;
        void (*writer)(std::FILE*, int);
        bool stops;
    } cases[] = {
        {"element", [](std::FILE* f, int kind) { write_damaged(f, kind, atom_types[0].element, short{-7}); }, true},
        {"atom type", [](std::FILE* f, int kind) { write_damaged(f, kind, atoms[0].type_index, short{-300}); }, true},
        {"coordinate term", [](std::FILE* f, int kind) { write_damaged(f, kind, symmetry_operators[1][0].t1, -7.0); },
         true},
        {"wyckoff position", [](std::FILE* f, int kind) { write_damaged(f, kind, atoms[1].wyckoff_index, short{30}); },
         true},
        {"molecule", [](std::FILE* f, int kind) { write_damaged(f, kind, molecule_index[0], 5); }, true},
        {"temperature factor", [](std::FILE* f, int kind) { write_damaged(f, kind, tempfact, 1e300); }, true},
        {"seed", [](std::FILE* f, int kind) { write_damaged(f, kind, seed, std::numeric_limits<int>::min()); }, true},
        {"first reflection", [](std::FILE* f, int kind) { write_damaged(f, kind, first_reflection, -7); }, false},
        {"cell atom of an atom an undone move took away",
         [](std::FILE* f, int kind) { write_damaged(f, kind, cell_atom_parent[0], atom_count); }, false},
        {"cell atom beyond the atoms' room",
         [](std::FILE* f, int kind) { write_damaged(f, kind, cell_atom_parent[0], atom_capacity); }, true},
        {"changed atom an undone move took away",
         [](std::FILE* f, int kind) {
             const int kept = changed_atom_count;
             changed_atom_count = 1;
             write_damaged(f, kind, changed_atoms[0], atom_count);
             changed_atom_count = kept;
         },
         false},
        // Tin, on a twofold position of the fourfold group, has two images: its table's other
        // entries are not used.
        {"unused image entry of an atom on a special position",
         [](std::FILE* f, int kind) {
             EXPECT_EQ(image_count[0], 2);
             write_damaged(f, kind, image_table[0][3], cell_atom_count + 100);
         },
         false},
        {"image beyond the cell's atoms",
         [](std::FILE* f, int kind) { write_damaged(f, kind, image_table[0][1], cell_atom_count); }, true},
        {"cell length 0", [](std::FILE* f, int kind) { write_damaged(f, kind, cell_parameters[1], 0.0); }, true},
        {"cell angles that close no cell",
         [](std::FILE* f, int kind) { write_damaged(f, kind, cell_parameters[4], 179.0); }, true},
        {"cell matrix of another cell", [](std::FILE* f, int kind) { write_damaged(f, kind, cell_matrix[0][0], 7.5); },
         true},
        {"coordinate beyond the cells an image's code counts",
         [](std::FILE* f, int kind) { write_damaged(f, kind, atoms[1].x, 30000.25); }, true},
    };
    for (const auto& c : cases) {
        restart_writer = c.writer;
        run_job(solution_job);
        restart_writer = write_restart;
        ASSERT_TRUE(exists("job.rst")) << c.what;
        take_messages();
        EXPECT_EXIT(
            {
                run_job("restart(job.rst)\n");
                std::exit(0);
            },
            ::testing::ExitedWithCode(c.stops ? EXIT_FAILURE : 0), "")
            << c.what;
        EXPECT_EQ(take_messages().find("!!! ERROR: Restart file 'job.rst' is damaged (line ") != std::string::npos,
                  c.stops)
            << c.what;
        std::filesystem::remove("job.rst");
    }
}

/*
 * Runs scripts through the engine and checks what a run leaves behind: the protocols (.pro), the
 * message log (.err), the seed and the exit status. Many tests call run_job or run_engine inside
 * the test process; where the engine ends the process, the call sits in EXPECT_EXIT, whose child
 * leaves its files for the test to read. The later tests also start the built program itself, to
 * see its real exit status, its pipes and how two engines share a folder. The cases of a test
 * share one folder, so files that could mislead a later case are removed in between.
 */
#include "engine_fixture.h"

#include "reporter.h"
#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using RunTest = EngineTest;

TEST_F(RunTest, JobNameAndScriptFileFollowTheArgument)
{
    // A bare name gets .inp added to find the script, and the protocol's name replaces only the
    // last extension: my.inp.txt gives my.inp.pro, not my.pro.
    struct {
        const char* argument;
        const char* script_file;
        const char* protocol;
    } cases[] = {
        {"first.inp", "first.inp", "first.pro"},
        {"second", "second.inp", "second.pro"},
        {"my.inp.txt", "my.inp.txt", "my.inp.pro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        write_file(c.script_file, "# comment\n");
        EXPECT_EQ(run_engine({c.argument}), 0);
        EXPECT_EQ(read_file(c.protocol), expected_header() + expected_trailer());
    }
}

TEST_F(RunTest, EmptyScriptWritesNoProtocol)
{
    // A script of a single comment line does write a protocol with header and trailer, so the
    // other tests use a comment as the smallest script that leaves one.
    EXPECT_EQ(run_job(""), 0);
    EXPECT_FALSE(exists("job.pro"));
    EXPECT_FALSE(exists("job.err"));
}

TEST_F(RunTest, MissingScriptIsAnError)
{
    EXPECT_EXIT(run_engine({"absent"}), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    // The message names the argument as given, without .inp. The same text goes to the log and the
    // protocol, and the protocol ends with it, without the usual trailer.
    const std::string message = "\n!!! ERROR: File 'absent' not found.\n\n\nKernel calculation stopped.\n";
    EXPECT_EQ(read_file("absent.err"), message);
    EXPECT_EQ(read_file("absent.pro"), expected_header() + message);
}

TEST_F(RunTest, PromptAsksUntilAScriptOpens)
{
    write_file("job.inp", "# comment\n");
    // The first answer ends in a carriage return, which must be cut off: the message shown below
    // names 'absent' without it.
    write_file("answers", "absent\r\njob.inp\n");
    prompt_input = std::fopen("answers", "r");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_engine({}), 0);
    std::string shown = ::testing::internal::GetCapturedStdout();
    std::fclose(prompt_input);
    // prompt_input outlives the test, so it must not keep pointing to the closed file.
    prompt_input = stdin;
    EXPECT_EQ(shown, "Scriptfile: File 'absent' not found.\nScriptfile: ");
    EXPECT_EQ(read_file("job.pro"), expected_header() + expected_trailer());
}

TEST_F(RunTest, PromptEndsAtTheEndOfInput)
{
    write_file("answers", "absent\n");
    prompt_input = std::fopen("answers", "r");
    ::testing::internal::CaptureStdout();
    // The only answer names no script and nothing follows it. The engine must then return normally
    // instead of asking forever.
    EXPECT_EQ(run_engine({}), 0);
    ::testing::internal::GetCapturedStdout();
    std::fclose(prompt_input);
    prompt_input = stdin;
    EXPECT_FALSE(exists("absent.pro"));
}

TEST_F(RunTest, LoopRunsEachSeedWithItsOwnProtocol)
{
    // Runs count from the seed, or from 1 without one, up to the number in loopend: seed 5 with
    // loopend(7) gives 5, 6 and 7. The body runs once even when the end lies below the seed, as
    // with 5 and 3. absent_run is the number after the last run.
    struct {
        const char* script;
        std::vector<int> runs;
        int absent_run;
    } cases[] = {
        {"set(seed,5)\nloopstart\n# body\nloopend(7)\n", {5, 6, 7}, 8},
        {"set(seed,5)\nloopstart\n# body\nloopend(3)\n", {5}, 6},
        {"loopstart\n# body\nloopend(2)\n", {1, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run_job(c.script), 0);
        for (int run : c.runs) {
            std::string name = "job" + std::to_string(run) + ".pro";
            EXPECT_EQ(read_file(name), expected_header() + expected_trailer()) << name;
            // The first case writes job6.pro, which the second expects to be absent.
            std::remove(name.c_str());
        }
        EXPECT_FALSE(exists("job" + std::to_string(c.absent_run) + ".pro"));
        EXPECT_FALSE(exists("job.pro"));
    }
}

TEST_F(RunTest, EveryLoopRunStartsFromTheDefaults)
{
    // While "peak_triangles" is 1, "check_peak_positions" is stored without reading (or clamping)
    // its value; the second run warns again only if the first run's setting was reset.
    EXPECT_EQ(run_job("loopstart\nset(check_peak_positions,5)\nset(peak_triangles,1)\nloopend(2)\n"), 0);
    const std::string warning =
        "\n!!! Warning: check_peak_positions 5 not in valid range {0...1}!\n"
        "check_peak_positions was set to 1.\n\n";
    // Both runs add to one log, so it holds the warning twice, while each numbered protocol holds
    // it once.
    EXPECT_EQ(read_file("job.err"), warning + warning);
    EXPECT_EQ(read_file("job1.pro"), expected_header() + warning + expected_trailer());
    EXPECT_EQ(read_file("job2.pro"), expected_header() + warning + expected_trailer());
}

TEST_F(RunTest, WarningBeforeLoopstartOpensThePlainProtocol)
{
    EXPECT_EQ(run_job("set(nothing,1)\nloopstart\n# body\nloopend(2)\n"), 0);
    EXPECT_EQ(read_file("job.pro"),
              expected_header() + "\n!!! Warning: Unknown parameter: nothing\n\n" + expected_trailer());
    // The first run already writes to job.pro when the loop starts and stays there, so numbered
    // names begin with the second run.
    EXPECT_FALSE(exists("job1.pro"));
    EXPECT_TRUE(exists("job2.pro"));
}

TEST_F(RunTest, CommentedLoopstartDoesNotMakeTheScriptLoop)
{
    EXPECT_EQ(run_job("# loopstart\n"), 0);
    EXPECT_TRUE(exists("job.pro"));
}

TEST_F(RunTest, SeedInsideTheLoopEndsItWithAWarning)
{
    // Each run sets the seed back to 3, so the next number would be 4 every time and the loop
    // would never reach 10.
    EXPECT_EQ(run_job("loopstart\nset(seed,3)\nloopend(10)\n"), 0);
    EXPECT_EQ(read_file("job.err"),
              "\n!!! Warning: Run number 3 does not advance in the loop (is the seed set inside the loop ?).\n"
              "Loop ended.\n\n");
    // The run after the first is numbered 4 but runs as 3 again, and there the loop ends.
    EXPECT_TRUE(exists("job1.pro"));
    EXPECT_TRUE(exists("job4.pro"));
    EXPECT_FALSE(exists("job5.pro"));
}

TEST_F(RunTest, SeedAboveTheLargestRunNumberIsClamped)
{
    EXPECT_EQ(run_job("set(seed,2147483647)\n"), 0);
    EXPECT_EQ(read_file("job.err"),
              "\n!!! Warning: seed 2147483647 not in valid range {1...2147483636}!\n"
              "seed was set to 2147483636.\n\n");
    // The seed left is the negative of 2147483636 + 11. That sum is 2147483647, the largest 32-bit
    // int, so a higher run number would overflow it.
    EXPECT_EQ(seed, -2147483647);
}

TEST_F(RunTest, LoopEndsAtTheLargestRunNumber)
{
    // The loop's end lies above the largest run number, so the loop has to stop after its first
    // run, and without a warning.
    EXPECT_EQ(run_job("set(seed,2147483636)\nloopstart\nloopend(2147483647)\n"), 0);
    EXPECT_TRUE(exists("job2147483636.pro"));
    EXPECT_FALSE(exists("job.err"));
    EXPECT_EQ(seed, -2147483647);
}

TEST_F(RunTest, IncludeSeedSwitchesTheRunNumberInNames)
{
    EXPECT_EQ(run_job("set(seed,4)\nincludeseed\n# c\n"), 0);
    EXPECT_TRUE(exists("job4.pro"));
    EXPECT_EQ(run_job("set(seed,4)\nincludeseed\nno_includeseed\n# c\n"), 0);
    EXPECT_TRUE(exists("job.pro"));
}

TEST_F(RunTest, StaleRequestFilesAreRemovedAtStart)
{
    write_file("plfinish", "");
    write_file("plstop", "");
    EXPECT_EQ(run_job("# c\n"), 0);
    EXPECT_EQ(read_file("job.pro"), expected_header() + expected_trailer());
    EXPECT_FALSE(exists("plfinish"));
    EXPECT_FALSE(exists("plstop"));
}

TEST_F(RunTest, RequestFileStopsBeforeTheNextCommand)
{
    struct {
        std::vector<const char*> files;
        const char* named;
    } cases[] = {
        {{"plstop"}, "plstop"},
        {{"plfinish"}, "plfinish"},
        {{"plfinish", "plstop"}, "plstop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        for (const char* file : c.files)
            write_file(file, "");
        // The check is called directly because a run removes request files at its start. A
        // requested stop counts as a normal end, with status 0.
        EXPECT_EXIT(
            {
                open_protocol();
                test_stop_requests();
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_EQ(read_file("job.pro"), expected_header() + "\nProgram stopped because file " + c.named +
                                            " is present in current directory.\n" + expected_trailer());
        for (const char* file : c.files) {
            EXPECT_TRUE(exists(file));  // the request stays for the caller to see
            // A plstop left from the first case would be named in the second, since it takes
            // precedence over plfinish.
            std::remove(file);
        }
    }
}

TEST_F(RunTest, ExitEndsTheScriptNormally)
{
    // The unknown parameter after exit would give a warning, so a missing job.err shows that the
    // line was not run.
    EXPECT_EQ(run_job("# c\nexit\nset(nothing,1)\n"), 0);
    EXPECT_EQ(read_file("job.pro"), expected_header() + expected_trailer());
    EXPECT_FALSE(exists("job.err"));
}

TEST_F(RunTest, WindowsLineEndsReadAsLinuxOnes)
{
    EXPECT_EQ(run_job("set(optspeed,0)\r\n\r\nset(cfweight,2)\r\n"), 0);
    std::string windows_log = take_messages();
    std::string windows_protocol = read_file("job.pro");
    EXPECT_EQ(run_job("set(optspeed,0)\n\nset(cfweight,2)\n"), 0);
    EXPECT_EQ(windows_log, take_messages());
    EXPECT_EQ(windows_protocol, read_file("job.pro"));
    // Two empty logs would also be equal; this makes sure that the second set command was read and
    // its value 2 lowered to 1.
    EXPECT_NE(windows_log.find("cfweight was set to 1.000000e+00."), std::string::npos);
}

TEST_F(RunTest, LongLinesContinueAsLinesOfTheirOwn)
{
    std::string line(159, 'a');
    std::vector<std::string> lines = split_script(line + "bc\r\n" + line + "\r\nd");
    // A piece holds at most 159 characters. The first line gives 159 and "bc\n"; the second fills
    // a piece exactly, so its line end becomes a piece of its own; the last has no line end and
    // gets none.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], line);
    EXPECT_EQ(lines[1], "bc\n");
    EXPECT_EQ(lines[2], line);
    EXPECT_EQ(lines[3], "\n");
    EXPECT_EQ(lines[4], "d");
}

// A run that an error stopped fails for whatever started it, a shell too; a warning does not.
TEST_F(RunTest, ProgramEndsWithAFailureStatusAfterAnError)
{
    struct {
        const char* script;
        const char* log;
        int status;
    } cases[] = {
        {"# c\n", "", 0},
        {"nocmd\n", "\n!!! Warning: Unknown command: nocmd\n\n", 0},
        {"set(radiation,5)\n", "\n!!! ERROR: Illegal radiation type number: 5\n\nKernel calculation stopped.\n",
         EXIT_FAILURE},
        {"loadcfg(absent)\n", "\n!!! ERROR: File 'absent' not found.\n\n\nKernel calculation stopped.\n", EXIT_FAILURE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        write_file("job.inp", c.script);
        std::string program = SOLVCORE_PROGRAM;
        std::string argument = "job";
        char* argv[] = {program.data(), argument.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS means something only after a normal exit; a program killed by a signal fails
        // here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(take_messages(), c.log);
    }
}

namespace {

// Starts the program with its arguments, standard input and output on pipes and standard error
// into a file.
struct engine_process {
    pid_t pid = 0;
    // The test's own ends of the pipes: input leads to the program's standard input, output comes
    // from its standard output.
    int input = -1;
    int output = -1;

    engine_process(std::vector<std::string> arguments, const char* error_file)
    {
        arguments.insert(arguments.begin(), SOLVCORE_PROGRAM);
        std::vector<char*> argv;
        // The pointers are taken once the program's name is inserted, since inserting can move the
        // strings. The list must then stay unchanged until the spawn.
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int to_child[2], from_child[2];
        // With O_CLOEXEC the program keeps only the copies made by adddup2, and engines started
        // later inherit no end of this pipe, which could hide its end of file.
        EXPECT_EQ(pipe2(to_child, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(from_child, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, error_file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed here too: while this process held the writing end, reading
        // the output would never come to an end of file.
        close(to_child[0]);
        close(from_child[1]);
        input = to_child[1];
        output = from_child[0];
    }
    ~engine_process()
    {
        // Only the pipes are closed. The process is neither stopped nor waited for, which is left
        // to wait_for_end.
        close(input);
        close(output);
    }
    // Reads standard output until it shows the text; false when the program ended before.
    bool wait_for_output(const std::string& text)
    {
        // Everything read so far is searched, as the text can arrive split over several reads.
        std::string seen;
        char buffer[256];
        while (seen.find(text) == std::string::npos) {
            const ssize_t n = read(output, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    int wait_for_end()
    {
        // Returns the raw status for WIFEXITED and its kin. Call it once for each process, as a
        // process already collected cannot be waited for again.
        int status = -1;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }
};

}  // namespace

// A second engine in a folder whose engine is alive leaves that run alone; one in a folder whose
// engine was killed runs.
TEST_F(RunTest, OneEngineRunsInAFolderAtATime)
{
    write_file("job.inp", "set(radiation,31)\n");
    engine_process first({}, "first.txt");  // holds the folder while it waits at its prompt
    // The prompt shows that the first engine is up; without this wait the second could get to the
    // folder before it.
    ASSERT_TRUE(first.wait_for_output("Scriptfile: "));

    engine_process second({"job"}, "second.txt");
    const int status = second.wait_for_end();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_FAILURE) << status;
    EXPECT_EQ(read_file("second.txt"), "Another kernel is running in this folder. Kernel calculation stopped.\n");
    EXPECT_FALSE(exists("job.pro"));
    EXPECT_FALSE(exists("job.err"));

    // SIGKILL cannot be caught, so the first engine has no chance to tidy up, and the third must
    // start all the same.
    kill(first.pid, SIGKILL);
    first.wait_for_end();
    engine_process third({"job"}, "third.txt");
    third.wait_for_end();
    EXPECT_EQ(read_file("third.txt"), "");
    EXPECT_TRUE(exists("job.pro"));
}

// Names from a script that leave the job folder name no file: a read is not found, a result is
// not written and the run goes on as for any file that cannot be created.
TEST_F(RunTest, NamesFromTheScriptStayInTheJobFolder)
{
    std::filesystem::create_directory("inner");
    // Working one level down keeps "..", where the names lead, inside the test's folder. The
    // p1.sdt put there exists, so "not found" means that the name was refused.
    std::filesystem::current_path("inner");
    write_file("../p1.sdt", "x\n");
    const std::string outside = std::filesystem::current_path().parent_path().string() + "/y";
    const struct {
        std::string script;
        std::string message;
        int exit_code;
    } cases[] = {
        {"set(cell,5,5,5,90,90,90)\nsavecfg(../x)\n", "!!! Warning: Could not open file '../x.cfg' for writing.\n", 0},
        {"set(cell,5,5,5,90,90,90)\nsavecfg(" + outside + ")\n",
         "!!! Warning: Could not open file '" + outside + ".cfg' for writing.\n", 0},
        {"spacegroup(../p1)\n", "!!! ERROR: File '../p1' not found.\n", EXIT_FAILURE},
        {"spacegroup(sub/../../p1)\n", "!!! ERROR: File 'sub/../../p1' not found.\n", EXIT_FAILURE},
    };
    for (const auto& c : cases) {
        // An error ends the child with EXIT_FAILURE before it reaches std::exit(0), so the status
        // tells whether the run went on.
        EXPECT_EXIT(
            {
                run_job(c.script);
                std::exit(0);
            },
            ::testing::ExitedWithCode(c.exit_code), "")
            << c.script;
        EXPECT_NE(take_messages().find(c.message), std::string::npos) << c.script;
    }
    std::filesystem::current_path("..");
    EXPECT_FALSE(exists("x.cfg"));
    EXPECT_FALSE(exists("y.cfg"));
}

// A pipe or a device named as the script's data or symmetry file is no file: the run stops with
// the message for a file not found instead of waiting for a writer that never comes.
TEST_F(RunTest, APipeNamedAsADataFileIsNotRead)
{
    ASSERT_EQ(mkfifo("pipe.dif", 0600), 0);
    ASSERT_EQ(mkfifo("pipe.sdt", 0600), 0);
    for (const char* script :
         {"set(cell,5,5,5,90,90,90)\nloadpdiffexp(pipe.dif)\n", "spacegroup(pipe)\n", "spacegroup(pipe.sdt)\n"}) {
        // If the engine did wait on the pipe, the alarm would kill the child by a signal, and the
        // test would fail instead of hanging.
        EXPECT_EXIT(
            {
                alarm(20);
                run_job(script);
                std::exit(0);
            },
            ::testing::ExitedWithCode(EXIT_FAILURE), "")
            << script;
        EXPECT_NE(take_messages().find("!!! ERROR: File '"), std::string::npos) << script;
    }
}

// On a disk too full even for the message log, the run's failure reaches the program that
// started the engine through the exit status.
TEST_F(RunTest, AnErrorThatReachesNoFileEndsWithAFailingExitStatus)
{
    write_file("job.inp", "set(radiation,5)\n");
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Writing past the size limit raises SIGXFSZ, which would kill the program. Ignored, which
        // execv preserves, it lets the write fail with an error as on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, RLIM_INFINITY};
        // Reads the hard limit so that only the soft one drops to 0. This happens in the forked
        // child, so the test process can still write.
        getrlimit(RLIMIT_FSIZE, &none);
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
        char program[] = SOLVCORE_PROGRAM;
        char argument[] = "job";
        char* argv[] = {program, argument, nullptr};
        execv(program, argv);
        // Reached only if execv fails. 127 differs from EXIT_FAILURE, so a program that never
        // started cannot pass, and _exit skips the exit handlers copied from the test process.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE);
    EXPECT_EQ(read_file("job.err"), "");
}

/*
 * Runs real shell scripts through CChildProcess and checks what reaches the child and what comes
 * back. A ChildProcessStart describes the program, folder and redirections; Start uses it, Wait
 * tells whether the child has ended, and GetExitCode gives its result. Each test writes its
 * scripts into its own temporary folder and gives them execute permission first, since they are
 * started directly as programs.
 */
#include "platform/core/tests/tempfolder.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A shell script made runnable in the folder.
std::string WriteScript(const std::filesystem::path& folder, const char* name, const char* body)
{
    const std::filesystem::path path = folder / name;
    // The unnamed stream closes the file at the end of this statement. That matters because Linux
    // refuses to execute a file that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path.string();
}

}  // namespace

TEST(ChildProcess, AScriptReadsItsInputWritesItsOutputAndEndsWithItsCode)
{
    TempFolder folder;
    const std::string script = WriteScript(folder.Path(), "sum.sh",
                                           "total=0\n"
                                           "while read -r n; do total=$((total + n)); done\n"
                                           "echo \"total $total\"\n"
                                           "echo \"in $(pwd)\"\n"
                                           "echo warning >&2\n"
                                           "exit 3\n");
    std::ofstream(folder.Path() / "in.txt") << "1\n2\n39\n";

    CChildProcess process;
    ChildProcessStart start;
    start.arguments = {script.c_str()};
    start.folder = folder.Path().c_str();
    start.inputFile = "in.txt";  // in the working folder
    start.outputFile = "out.txt";
    // Output and errors share one file, so neither may truncate or overwrite the other: the
    // expected text has the warning after both echoed lines. The total is 1 + 2 + 39 = 42.
    start.errorFile = "out.txt";
    ASSERT_TRUE(process.Start(start)) << process.GetError();
    EXPECT_TRUE(process.IsStarted());
    EXPECT_EQ(WAIT_OBJECT_0, process.Wait(INFINITE));
    DWORD code = 0;
    ASSERT_TRUE(process.GetExitCode(&code));
    EXPECT_EQ(3u, code);
    // The temporary folder may be reached through a link; the canonical path is compared with what
    // pwd prints in the child.
    const std::string folderName = std::filesystem::canonical(folder.Path()).string();
    EXPECT_EQ("total 42\nin " + folderName + "\nwarning\n", ReadAll(folder.Path() / "out.txt"));
    EXPECT_FALSE(process.Start(start)) << "one process per object";
}

TEST(ChildProcess, ArgumentsReachTheProgramAsGivenWithoutAShell)
{
    TempFolder folder;
    const std::string script = WriteScript(folder.Path(), "args.sh", "for a in \"$@\"; do echo \"[$a]\"; done\ncat\n");
    CChildProcess process;
    ChildProcessStart start;
    // A shell would split, expand, run or drop these. The script prints each argument in brackets,
    // so the words kept together and the empty last argument can be seen.
    start.arguments = {script.c_str(), "two words", "$HOME", "a;b", "\"quoted\"", "*", ""};
    start.outputFile = (folder.Path() / "out.txt").c_str();
    ASSERT_TRUE(process.Start(start)) << process.GetError();
    EXPECT_EQ(WAIT_OBJECT_0, process.Wait(INFINITE));
    // Starts at 99 so that the 0 below can only come from the call.
    DWORD code = 99;
    EXPECT_TRUE(process.GetExitCode(&code));
    EXPECT_EQ(0u, code);
    // Without an input file the program reads an empty input and ends.
    EXPECT_EQ("[two words]\n[$HOME]\n[a;b]\n[\"quoted\"]\n[*]\n[]\n", ReadAll(folder.Path() / "out.txt"));
}

TEST(ChildProcess, AWaitThatRunsOutLeavesTheChildToBeEnded)
{
    TempFolder folder;
    const std::string script = WriteScript(folder.Path(), "sleep.sh", "sleep 30\n");
    CChildProcess process;
    ChildProcessStart start;
    start.arguments = {script.c_str()};
    ASSERT_TRUE(process.Start(start)) << process.GetError();
    // 100 milliseconds against a sleep of 30 seconds: the wait runs out, and the child goes on
    // running.
    EXPECT_EQ(WAIT_TIMEOUT, process.Wait(100));
    DWORD code = 0;
    // Asking for the code of a running child succeeds and gives STILL_ACTIVE, so success here does
    // not mean that the child has ended.
    ASSERT_TRUE(process.GetExitCode(&code));
    EXPECT_EQ(STILL_ACTIVE, code);

    EXPECT_TRUE(process.Terminate(9));
    // A wait of 0 gives the child no more time, so it has to count as ended as soon as Terminate
    // has returned. The code given to Terminate becomes the exit code.
    EXPECT_EQ(WAIT_OBJECT_0, process.Wait(0));
    ASSERT_TRUE(process.GetExitCode(&code));
    EXPECT_EQ(9u, code);
    EXPECT_FALSE(process.Terminate(9)) << "ended already";
}

TEST(ChildProcess, AProgramThatCannotBeStartedGivesAReason)
{
    TempFolder folder;
    std::ofstream(folder.Path() / "data.txt") << "not a program\n";
    const std::string dataFile = (folder.Path() / "data.txt").string();
    const std::string script = WriteScript(folder.Path(), "ok.sh", "exit 0\n");
    // Each row spoils one part of the start: the program, the folder, the input file or, with no
    // arguments at all, the command itself. Empty strings leave a setting unset.
    const struct {
        std::vector<CString> arguments;
        std::string folder;
        std::string input;
        const char* named;  // what the reason must name
    } cases[] = {
        {{"pelorin-no-such-program"}, "", "", "pelorin-no-such-program"},
        {{(folder.Path() / "missing").c_str()}, "", "", "missing"},
        {{dataFile.c_str()}, "", "", "data.txt"},  // not runnable
        {{script.c_str()}, (folder.Path() / "nowhere").string(), "", "nowhere"},
        {{script.c_str()}, "", (folder.Path() / "absent.txt").string(), "absent.txt"},
        {{}, "", "", "program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        CChildProcess process;
        ChildProcessStart start;
        start.arguments = c.arguments;
        start.folder = c.folder.c_str();
        start.inputFile = c.input.c_str();
        EXPECT_FALSE(process.Start(start));
        EXPECT_NE(-1, process.GetError().Find(c.named)) << process.GetError().GetString();
        EXPECT_FALSE(process.IsStarted());
        // A failed call must leave the variable alone, which the 77 shows afterwards.
        DWORD code = 77;
        EXPECT_FALSE(process.GetExitCode(&code));
        EXPECT_EQ(77u, code);
        // With no child there is nothing to wait for, so even a wait of 0 gives WAIT_FAILED and
        // not WAIT_TIMEOUT.
        EXPECT_EQ(WAIT_FAILED, process.Wait(0));
        EXPECT_FALSE(process.Terminate(1));
    }
}

#include "engine_fixture.h"
#include "jobstate.h"
#include "outputfile.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

const std::string solution_job =
    "set(cell,7.23,8.06,9.34,90,104.5,90)\nset(z,2)\nspacegroup(p21c)\nnewatoms(Sn,0,1)\nnewatoms(Cl,0,2)\n"
    "loadpdiffexp(known.dif)\nset(cfweight,1)\nset(find_tinit_automatically,1)\nset(maxnumsteps,600)\noptimize\n";

// Files grow no larger than the given size, as on a disk that fills: a write beyond it fails
// instead of ending the process.
void limit_file_size(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace

class OutputFileTest : public KnownPatternTest {
protected:
    static std::map<std::string, std::string> folder_files()
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            files[entry.path().filename().string()] = read_file(entry.path().string());
        return files;
    }
};

// A run that cannot write its restart file (here far larger than the limit) stops with the
// file's name in the message log and leaves every file of the previous run as it was.
TEST_F(OutputFileTest, FailedWriteStopsTheRunAndKeepsThePreviousFiles)
{
    run_job(solution_job);
    ASSERT_EQ(take_messages(), "");
    std::map<std::string, std::string> previous = folder_files();
    const std::size_t restart_size = previous["inter.rst"].size();
    ASSERT_GT(restart_size, 100000u);
    previous.erase("job.pro");  // the new run's, cut at the limit

    EXPECT_EXIT(
        {
            limit_file_size(restart_size / 4);
            run_job(solution_job);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Could not write file 'inter.rst'.\n"), std::string::npos);
    std::map<std::string, std::string> after = folder_files();
    EXPECT_EQ(after["inter.rst"], previous["inter.rst"]);
    EXPECT_EQ(after.count("rst.tmp"), 0u);
}

// A restart point put in place while the run goes on: the reports written meanwhile do not wait
// for it, a file under its name or temporary does, and finds it in place.
TEST_F(OutputFileTest, FileCommittedInTheBackgroundIsInPlaceBeforeAFileOfTheSameName)
{
    job_name = "job";
    const struct {
        const char* name;
        const char* temporary;
    } next_files[] = {{"inter.rst", "rst.tmp"}, {"job.rst", "rst.tmp"}, {"inter.rst", ""}};
    for (const auto& next_file : next_files) {
        SCOPED_TRACE(std::string(next_file.name) + " " + next_file.temporary);
        std::filesystem::remove("inter.rst");
        output_file point("inter.rst", "rst.tmp");
        ASSERT_TRUE(point.open());
        std::fputs("restart point\n", point.file());
        point.commit_in_background();
        output_file report("inter.dat");
        ASSERT_TRUE(report.open());
        report.commit();
        output_file next(next_file.name, next_file.temporary);
        ASSERT_TRUE(next.open());
        EXPECT_EQ(read_file("inter.rst"), "restart point\n");
    }
}

// Reports put in place while unsynced outputs live: the first under a free name, the next over it.
// The name holds the newest complete file and no temporary is left; a reader that opened the
// previous file reads it to its end.
TEST_F(OutputFileTest, UnsyncedReportReplacesThePreviousAndLeavesItToItsReader)
{
    job_name = "job";
    const unsynced_outputs reports;
    const auto write_report = [](const std::string& text) {
        output_file report("inter.dat");
        ASSERT_TRUE(report.open());
        std::fputs(text.c_str(), report.file());
        report.commit();
    };
    write_report("first report\n");
    EXPECT_EQ(read_file("inter.dat"), "first report\n");
    std::FILE* reader = std::fopen("inter.dat", "r");
    ASSERT_NE(reader, nullptr);
    write_report("second report, longer\n");
    write_report("third\n");
    EXPECT_EQ(read_file("inter.dat"), "third\n");
    char text[64] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, reader), 13u);
    EXPECT_STREQ(text, "first report\n");
    std::fclose(reader);
    EXPECT_EQ(folder_files().count("inter.dat.tmp"), 0u);
}

// An unsynced report whose name became a folder after it was opened fails as a rename over the
// folder does, with the name, and leaves the folder where it was and no temporary.
TEST_F(OutputFileTest, UnsyncedReportOverAFolderFailsAndLeavesTheFolder)
{
    job_name = "job";
    EXPECT_EXIT(
        {
            const unsynced_outputs reports;
            output_file report("inter.cfg");
            if (!report.open())
                std::exit(3);
            std::fputs("report\n", report.file());
            std::filesystem::create_directory("inter.cfg");
            report.commit();
            std::exit(4);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Could not write file 'inter.cfg'.\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("inter.cfg"));
    EXPECT_FALSE(std::filesystem::exists("inter.cfg.tmp"));
}

// A failure of a restart point put in place in the background (here the target became a folder
// before the rename) lets the reports go on and stops the run at the next restart point, with the
// target's name, leaving no temporary.
TEST_F(OutputFileTest, FailedBackgroundCommitStopsTheRunAtTheNextRestartPoint)
{
    job_name = "job";
    EXPECT_EXIT(
        {
            output_file failing("inter.rst", "rst.tmp");
            if (!failing.open())
                std::exit(3);
            std::fputs("next point\n", failing.file());
            std::filesystem::create_directory("inter.rst");
            failing.commit_in_background();
            output_file report("inter.dat");
            if (!report.open())
                std::exit(4);
            std::fputs("report\n", report.file());
            report.commit();
            output_file next("inter.rst", "rst.tmp");
            next.open();
            std::exit(5);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_NE(take_messages().find("!!! ERROR: Could not write file 'inter.rst'.\n"), std::string::npos);
    EXPECT_EQ(read_file("inter.dat"), "report\n");
    EXPECT_TRUE(std::filesystem::is_directory("inter.rst"));
    EXPECT_FALSE(std::filesystem::exists("rst.tmp"));
}

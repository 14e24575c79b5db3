/*
 * Checks the exact text that warnings, errors and the end of a run leave in the protocol job.pro
 * and the message log job.err, and what happens when either cannot be opened or written. A warning
 * opens the protocol by itself if needed and lets the run go on, while an error ends the process
 * without the trailer that finish_run writes. Calls that exit run in a child process, and the
 * parent then reads the files they left. A lost output must end the run with a failing status and
 * be named on standard error.
 */
#include "engine_fixture.h"

#include "protocol.h"
#include "reporter.h"
#include "run.h"

#include <cstdlib>
#include <filesystem>

using ReporterTest = EngineTest;

TEST_F(ReporterTest, HeaderAndTrailerAreExact)
{
    open_protocol();
    finish_run();
    EXPECT_EQ(read_file("job.pro"), expected_header() + expected_trailer());
    // finish_run also clears the pointer, so nothing can write to the closed protocol through it.
    EXPECT_EQ(protocol_file, nullptr);
}

TEST_F(ReporterTest, ProtocolNameCarriesTheRunNumberWhileIncludeSeedIsOn)
{
    include_seed = 1;
    // The seed holds the run number plus 11, negated: -18 stands for run 7, which gives job7.pro.
    seed = -(7 + 11);
    open_protocol();
    finish_run();
    EXPECT_TRUE(exists("job7.pro"));
    EXPECT_FALSE(exists("job.pro"));
}

TEST_F(ReporterTest, WarningOpensTheProtocolAndGoesToBothFiles)
{
    // No open_protocol comes first: the header in the expected text shows that the warning opened
    // the file.
    warn("Unknown command: %s", "foo");
    finish_run();
    EXPECT_EQ(read_file("job.pro"), expected_header() + "\n!!! Warning: Unknown command: foo\n\n" + expected_trailer());
    EXPECT_EQ(read_file("job.err"), "\n!!! Warning: Unknown command: foo\n\n");
}

TEST_F(ReporterTest, MessagesOfAnyLengthAreKeptWhole)
{
    // The name is far longer than a usual message line, so a fixed buffer would cut it or
    // overflow.
    std::string long_name(2000, 'x');
    warn("Unknown parameter: %s", long_name.c_str());
    EXPECT_EQ(take_messages(), "\n!!! Warning: Unknown parameter: " + long_name + "\n\n");
}

TEST_F(ReporterTest, ErrorStopsWithoutTrailer)
{
    EXPECT_EXIT(stop("Illegal radiation type number: %d", 5), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    const std::string message = "\n!!! ERROR: Illegal radiation type number: 5\n\nKernel calculation stopped.\n";
    EXPECT_EQ(read_file("job.pro"), expected_header() + message);
    EXPECT_EQ(read_file("job.err"), message);
}

TEST_F(ReporterTest, FatalErrorAsksToContactTheMaker)
{
    EXPECT_EXIT(stop_fatal("Change of geometry currently not supported."), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    // The contact text stands between the message and the closing line, and both files get the
    // same block.
    const std::string message = std::string("\n!!! ERROR: Change of geometry currently not supported.\n\n") +
                                "Please contact:\n\n" + contact_text + "\n" + "Kernel calculation stopped.\n";
    EXPECT_EQ(read_file("job.err"), message);
    EXPECT_EQ(read_file("job.pro"), expected_header() + message);
}

TEST_F(ReporterTest, UncreatableProtocolGoesToStandardErrorAndStops)
{
    std::filesystem::create_directory("job.pro");  // a folder in the way of the file
    // A single pattern covers both texts, so their order on standard error is checked too. The log
    // keeps the warning and the closing line but not the reason the protocol failed.
    EXPECT_EXIT(warn("Unknown command: %s", "foo"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Unknown command: foo.*Could not open file 'job.pro' for writing");
    EXPECT_EQ(read_file("job.err"), "\n!!! Warning: Unknown command: foo\n\nKernel calculation stopped.\n");
}

TEST_F(ReporterTest, OpenProtocolFailureReportsOnceAndStops)
{
    std::filesystem::create_directory("job.pro");
    EXPECT_EXIT(open_protocol(), ::testing::ExitedWithCode(EXIT_FAILURE), "Could not open file 'job.pro' for writing");
    // With no earlier message being reported, the failure itself goes to the log, and exactly
    // once.
    EXPECT_EQ(read_file("job.err"),
              "\n!!! ERROR: Could not open file 'job.pro' for writing.\n\n\nKernel calculation stopped.\n");
}

TEST_F(ReporterTest, UnwritableLogStillReachesTheProtocol)
{
    // The program looks for the message in the log: the exit status tells it the run failed.
    std::filesystem::create_directory("job.err");
    EXPECT_EXIT(warn("Unknown command: %s", "foo"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Could not open file 'job.err' for writing");
    // Even a warning ends the run here, so the protocol closes with the stop line instead of the
    // trailer.
    EXPECT_EQ(read_file("job.pro"),
              expected_header() + "\n!!! Warning: Unknown command: foo\n\nKernel calculation stopped.\n");
}

// On a full disk (every write to the device fails) the protocol's loss stops the run, whether a
// long text or the trailer finds it; the message log tells which file it was.
TEST_F(ReporterTest, UnwritableProtocolStopsTheRun)
{
    const struct {
        const char* what;
        void (*write)();
    } cases[] = {
        {"long text", [] { protocol_printf("%s", std::string(100000, 'x').c_str()); }},
        {"trailer", finish_run},
    };
    for (const auto& c : cases) {
        // The second case finds the link of the first, and create_symlink throws if the name is
        // taken. Removing the link leaves the device alone.
        std::filesystem::remove("job.pro");
        std::filesystem::create_symlink("/dev/full", "job.pro");
        EXPECT_EXIT(
            {
                open_protocol();
                c.write();
            },
            ::testing::ExitedWithCode(EXIT_FAILURE), "Could not write file 'job.pro'")
            << c.what;
        EXPECT_EQ(take_messages(), "\n!!! ERROR: Could not write file 'job.pro'.\n\n\nKernel calculation stopped.\n")
            << c.what;
    }
}

// A message log that takes no more bytes sends the message to standard error and stops the run
// with a failing exit status.
TEST_F(ReporterTest, FullMessageLogReportsToStandardError)
{
    // Unlike a folder in the way, the device can be opened and fails only on writing, hence the
    // other wording of the error.
    std::filesystem::create_symlink("/dev/full", "job.err");
    EXPECT_EXIT(warn("Unknown command: %s", "foo"), ::testing::ExitedWithCode(EXIT_FAILURE),
                "Unknown command: foo.*Could not write file 'job.err'");
    EXPECT_EQ(read_file("job.pro"),
              expected_header() + "\n!!! Warning: Unknown command: foo\n\nKernel calculation stopped.\n");
}

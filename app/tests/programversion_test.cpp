// The running version and the update server's version file: reading them and which is newer.
#include "app/programversion.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Feeds the text to the reader line by line, and FALSE tells it that the text has ended. getline
// removes the line feed but leaves a carriage return in place, so files with both reach the reader
// with the return still on the line.
ProgramVersion ReadFile(const std::string& text)
{
    std::istringstream in(text);
    return ReadVersionFile("Pelorin", [&in](CString& line) {
        std::string read;
        if (!std::getline(in, read))
            return FALSE;
        line = read.c_str();
        return TRUE;
    });
}

}  // namespace

TEST(ProgramVersion, TheRunningVersionTextGivesProductMajorMinorAndSuffix)
{
    const ProgramVersion running = ParseVersionText(PelorinVersionText);
    EXPECT_STREQ("Pelorin", running.product);
    EXPECT_EQ(1u, running.major);
    EXPECT_EQ(8u, running.minor);
    EXPECT_STREQ("a", running.suffix);
    // A version without a suffix gets a single space.
    EXPECT_STREQ(" ", ParseVersionText("Pelorin Version 2.0").suffix);
}

TEST(ProgramVersion, TheVersionFileIsReadUntilALineOrFieldIsMissing)
{
    // The name matches despite its case and spaces, and the suffix is trimmed to b. The count of 2
    // takes the next two lines as changes, so the last line is left out.
    const ProgramVersion full = ReadFile("  pelorin \n1\n8\n b \n2\nFaster fill\nNew CIF reader\nnot a change\n");
    EXPECT_EQ(1u, full.major);
    EXPECT_EQ(8u, full.minor);
    EXPECT_STREQ("b", full.suffix);
    EXPECT_STREQ("Faster fill\nNew CIF reader\n", full.changes);

    EXPECT_STREQ(" ", ReadFile("Pelorin\r\n2\r\n0\r\n\r\n0\r\n").suffix);
    EXPECT_STREQ("1", ReadFile("Pelorin\n1\n8\n1\n").suffix);
    const ProgramVersion other = ReadFile("Vistrel\n9\n9\nz\n0\n");
    EXPECT_EQ(0u, other.major);
    // Reading stops at nine, which is no number: the major 2 read before it stays, the minor
    // remains 0 and the suffix z is never reached.
    const ProgramVersion broken = ReadFile("Pelorin\n2\nnine\nz\n");
    EXPECT_EQ(2u, broken.major);
    EXPECT_EQ(0u, broken.minor);
    EXPECT_STREQ("", broken.suffix);
    // Of 40 characters 31 are kept, which makes 32 with the terminating null.
    EXPECT_EQ(32, ReadFile("Pelorin\n1\n9\n" + std::string(40, 'x') + "\n").suffix.GetLength() + 1);
}

TEST(ProgramVersion, NewerByMajorThenMinorThenSuffixWithoutCase)
{
    const ProgramVersion running = ParseVersionText("Pelorin Version 1.8a");
    // A blank suffix sorts before a, so 1.8 is not newer than 1.8a, while ab is newer because it
    // continues a. The 0.0 row stands for a version file that could not be read.
    const struct {
        UINT major, minor;
        const char* suffix;
        bool newer;
    } cases[] = {
        {1, 8, "b", true}, {1, 8, "a", false}, {1, 8, "A", false}, {1, 8, "B", true}, {1, 8, " ", false},
        {1, 9, " ", true}, {1, 7, "z", false}, {2, 0, " ", true},  {0, 0, "", false}, {1, 8, "ab", true},
    };
    for (const auto& c : cases) {
        ProgramVersion server;
        server.major = c.major;
        server.minor = c.minor;
        server.suffix = c.suffix;
        EXPECT_EQ(c.newer, IsNewerVersion(running, server)) << c.major << "." << c.minor << c.suffix;
    }
}

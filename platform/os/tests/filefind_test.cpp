/*
 * Checks CFileFind against a real temporary folder that the fixture fills anew for each test with
 * five small files and one subfolder. One test compares the names found for a table of patterns,
 * the other walks all entries and checks what the finder reports about each.
 */
#include "platform/os/filefind.h"
#include "platform/core/exceptions.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CFileFindTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.cfg", "B.CFG", "c.pmo", "noext", "x[1].cfg"})
            std::ofstream(m_folder + name) << "1234";
        fs::create_directory(m_folder + "sub");
    }

    std::vector<std::string> Found(const std::string& pattern)
    {
        std::vector<std::string> names;
        CFileFind finder;
        for (BOOL more = finder.FindFile((m_folder + pattern).c_str()); more;) {
            // FindNextFile moves to an entry and tells whether another follows, so the entry is
            // read even when it returns FALSE; testing the result first would lose the last one.
            more = finder.FindNextFile();
            EXPECT_EQ(m_folder + finder.GetFileName().str(), finder.GetFilePath().str());
            names.push_back(finder.GetFileName().str());
        }
        return names;
    }

    // Must stay declared before m_folder, whose initializer reads its path.
    TempFolder m_temp;
    std::string m_folder = m_temp.Path().string() + "/";
};

struct PatternCase {
    const char* pattern;
    std::vector<std::string> expected;
};

TEST_F(CFileFindTest, MatchesPatternsLikeWindows)
{
    // The order is compared as well: capitals sort before small letters, so B.CFG precedes a.cfg.
    // "*.*" also takes names without a dot, case is ignored, and brackets match only themselves.
    const PatternCase cases[] = {
        {"*.*", {".", "..", "B.CFG", "a.cfg", "c.pmo", "noext", "sub", "x[1].cfg"}},
        {"*.cfg", {"B.CFG", "a.cfg", "x[1].cfg"}},
        {"?.PMO", {"c.pmo"}},
        {"x[1].cfg", {"x[1].cfg"}},
        {"NOEXT", {"noext"}},
        {"*.xyz", {}},
        {"missing/*.*", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Found(c.pattern)) << c.pattern;
}

TEST_F(CFileFindTest, DescribesEachEntry)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((m_folder + "*.*").c_str()));
    EXPECT_THROW(finder.GetFileName(), CInvalidArgException);  // nothing moved to yet
    int files = 0, folders = 0, dots = 0;
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        if (finder.IsDots()) {
            ++dots;
            EXPECT_TRUE(finder.IsDirectory());
        } else if (finder.IsDirectory()) {
            ++folders;
            EXPECT_EQ("sub", finder.GetFileName().str());
        } else {
            ++files;
            EXPECT_EQ(4u, finder.GetLength());
            EXPECT_FALSE(finder.IsReadOnly());
        }
        if (finder.GetFileName() == "c.pmo") {
            EXPECT_STREQ("c", finder.GetFileTitle());
        }
    }
    // Together the eight entries of the "*.*" row above.
    EXPECT_EQ(2, dots);
    EXPECT_EQ(1, folders);
    EXPECT_EQ(5, files);
    EXPECT_EQ(m_folder, finder.GetRoot().str());
    EXPECT_FALSE(finder.FindNextFile());
}

}  // namespace

#include "platform/os/replacefile.h"

#include "platform/core/tests/filesizelimit.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

namespace {

std::string Content(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ReplaceFileContentTest, WritesWholeFilesAndLeavesNothingBeside)
{
    TempFolder temp;
    const std::filesystem::path target = temp.Path() / "picture.bmp";
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "first", 5));
    EXPECT_EQ("first", Content(target));
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "second, longer", 14));
    EXPECT_EQ("second, longer", Content(target));
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "", 0));
    EXPECT_EQ("", Content(target));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        ++entries;
    EXPECT_EQ(1, entries);
    // Readable by others as a file made the usual way under the usual mask.
    struct stat st {};
    ASSERT_EQ(0, stat(target.c_str(), &st));
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(0666 & ~mask, st.st_mode & 0777);
}

TEST(ReplaceFileContentTest, AFailureLeavesTheTargetAsItWas)
{
    TempFolder temp;
    const std::filesystem::path target = temp.Path() / "kept.wmf";
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "old", 3));
    // A folder where the file's name should go cannot be replaced by a file.
    const std::filesystem::path folder = temp.Path() / "folder";
    std::filesystem::create_directories(folder / "inner");
    EXPECT_FALSE(ReplaceFileContent(folder.c_str(), "new", 3));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A folder that does not exist, and no name at all.
    EXPECT_FALSE(ReplaceFileContent((temp.Path() / "missing" / "x.bmp").c_str(), "new", 3));
    EXPECT_FALSE(ReplaceFileContent("", "new", 3));
    EXPECT_EQ("old", Content(target));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        ++entries;
    EXPECT_EQ(2, entries);
}

// Saving over a file keeps who may read and write it; a device keeps its name.
TEST(ReplaceFileContentTest, AReplacedFileKeepsItsPermissionBits)
{
    TempFolder temp;
    const std::filesystem::path target = temp.Path() / "private.txt";
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "old", 3));
    ASSERT_EQ(0, chmod(target.c_str(), 0600));
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "new", 3));
    struct stat st {};
    ASSERT_EQ(0, stat(target.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    const CReplacementFile beside(target.c_str());
    ASSERT_TRUE(beside.IsOpen());
    ASSERT_EQ(0, stat(beside.Path().c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    EXPECT_EQ(0, st.st_size);
    EXPECT_FALSE(CReplacementFile("/dev/null").IsOpen());
    EXPECT_FALSE(ReplaceFileContent("/dev/null", "x", 1));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A disk too full for the new content: the old file stays whole and nothing is left beside it.
TEST(ReplaceFileContentTest, AFullDiskLeavesTheOldFileWhole)
{
    TempFolder temp;
    const std::filesystem::path target = temp.Path() / "scene.wrl";
    ASSERT_TRUE(ReplaceFileContent(target.c_str(), "old", 3));
    const std::string large(64 * 1024, 'x');
    {
        const ScopedFileSizeLimit full(4096);
        EXPECT_FALSE(ReplaceFileContent(target.c_str(), large.data(), large.size()));
        CReplacementFile piecewise(target.c_str());
        ASSERT_TRUE(piecewise.IsOpen());
        EXPECT_TRUE(piecewise.Write(large.data(), 100));
        EXPECT_FALSE(piecewise.Write(large.data(), large.size()));
        EXPECT_FALSE(piecewise.Commit());
    }
    EXPECT_EQ("old", Content(target));
    EXPECT_EQ(1,
              std::distance(std::filesystem::directory_iterator(temp.Path()), std::filesystem::directory_iterator()));
}

// Only the remnants of interrupted replacements of the file itself go: a name of the pattern that
// no writer holds, and only a plain file; a link of that name, other names and a replacement being
// written stay.
TEST(ReplaceFileContentTest, StaleTemporariesAreRecognisedByTheirNameAndRemoved)
{
    TempFolder temp;
    const std::filesystem::path& folder = temp.Path();
    const std::string target = (folder / "doc.pld").string();
    // Made first: a new replacement clears the remnants it finds.
    CReplacementFile writing(target.c_str());
    ASSERT_TRUE(writing.IsOpen());
    std::ofstream(folder / "victim") << "untouched";
    for (const char* name : {"doc.pld.~plAbC123", "doc.pld.~pl000000"})
        std::ofstream(folder / name) << "stale";
    const char* const kept[] = {"doc.pld.~plAbC12", "doc.pld.~plAb_123", "doc.pld.~plAbC1234", "doc.plx.~plAbC123",
                                "doc.pld.XbC123"};
    for (const char* name : kept)
        std::ofstream(folder / name) << "other";
    std::filesystem::create_symlink(folder / "victim", folder / "doc.pld.~plLinked");

    EXPECT_EQ(2, RemoveStaleReplacements(target.c_str()));
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "doc.pld.~plLinked"));
    EXPECT_EQ("untouched", Content(folder / "victim"));
    EXPECT_TRUE(std::filesystem::exists(writing.Path()));
    EXPECT_TRUE(writing.Write("new", 3) && writing.Commit());
    EXPECT_EQ("new", Content(target));
    EXPECT_EQ(0, RemoveStaleReplacements(target.c_str()));
}

}  // namespace

// Every replacement of a file first clears what interrupted ones left beside it, so that an export
// killed part-way leaves its temporary only until the file is next written. A name as long as the
// folder takes (255 bytes here) is replaced as well: its temporary's name is cut to fit, and its
// remnants are recognised by the same cut.
TEST(ReplaceFileContentTest, AnyLegalNameIsReplacedAndItsRemnantsGoFirst)
{
    TempFolder temp;
    for (const std::size_t length : {7u, 245u, 246u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".cif";
        const std::string target = (temp.Path() / name).string();
        const std::string stem = name.substr(0, std::min<std::size_t>(length, 245));
        const std::filesystem::path remnant = temp.Path() / (stem + ".~plAbC123");
        std::ofstream(remnant) << "stale";
        ASSERT_TRUE(std::filesystem::exists(remnant)) << length;
        EXPECT_TRUE(ReplaceFileContent(target.c_str(), "new", 3)) << length;
        EXPECT_EQ("new", Content(target)) << length;
        EXPECT_FALSE(std::filesystem::exists(remnant)) << length;
        EXPECT_EQ(
            1, std::distance(std::filesystem::directory_iterator(temp.Path()), std::filesystem::directory_iterator()))
            << length;
        std::filesystem::remove(target);
    }
}

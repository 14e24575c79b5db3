#include "platform/os/replacefile.h"

#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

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
    const std::string beside = NewReplacementFile(target.c_str());
    ASSERT_FALSE(beside.empty());
    ASSERT_EQ(0, stat(beside.c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 07777);
    EXPECT_EQ(0, st.st_size);
    EXPECT_TRUE(NewReplacementFile("/dev/null").empty());
    EXPECT_FALSE(ReplaceFileContent("/dev/null", "x", 1));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace

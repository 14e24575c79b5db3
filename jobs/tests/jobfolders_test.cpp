#include "jobs/jobfolders.h"

#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// Runs take numbers of their own: a program keeps every folder it took while it runs, another copy
// of the program running meanwhile takes others, a folder a running engine works in is passed over,
// and the folders of a program that ended are used again.
TEST(JobFoldersTest, EveryRunTakesAFolderNoLiveRunUses)
{
    TempFolder temp;
    const CString base = (temp.Path().string() + "/").c_str();
    const auto name = [&](const CString& folder) { return std::string(folder.Mid(base.GetLength()).GetString()); };
    auto first = std::make_unique<CJobFolders>();
    CJobFolders second;
    int number = -1;
    EXPECT_EQ(name(first->Take(base, "plk", number)), "plk0000/");
    EXPECT_EQ(number, 0);
    EXPECT_EQ(name(first->Take(base, "plk", number)), "plk0001/");
    EXPECT_EQ(name(second.Take(base, "plk", number)), "plk0002/");
    EXPECT_EQ(name(first->Take(base, "plr", number)), "plr0000/");

    std::filesystem::create_directory(temp.Path() / "plk0003");
    COwnerLock engine;
    ASSERT_TRUE(engine.Take((temp.Path() / "plk0003" / "solvcore.lock").c_str(), true));
    EXPECT_EQ(name(second.Take(base, "plk", number)), "plk0004/");
    EXPECT_EQ(number, 4);

    first->Give(base + "plk0001/");
    EXPECT_EQ(name(second.Take(base, "plk", number)), "plk0001/");
    first.reset();
    EXPECT_EQ(name(second.Take(base, "plk", number)), "plk0000/");
    engine.Release();
    EXPECT_EQ(name(second.Take(base, "plk", number)), "plk0003/");
}

}  // namespace

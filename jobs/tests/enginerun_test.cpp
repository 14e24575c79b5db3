// The private base of the job folders: the folder set for the engine when it is the user's own
// and nobody else may write it, else a folder of the user's own made in it.
#include "jobs/enginerun.h"

#include "model/base/conf.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(JobBaseFolder, OnlyAFolderOfTheUsersOwnThatOthersCannotWriteIsUsed)
{
    TempFolder temp;
    const fs::path shared = temp.Path() / "shared";
    fs::create_directories(shared);
    ScopedEnv tmpdir{"TMPDIR", shared.c_str()};
    chmod(shared.c_str(), 01777);
    const std::string own = "pelorin-" + std::to_string(geteuid());
    const CString savedTempDir = theConf.PelorinKernel.TempDir;

    struct Case {
        const char* name;
        std::string tempDir;
        mode_t mode;  // of the folder set, when it exists
        std::string expected;  // empty: none can be had
    };
    const std::string mine = (temp.Path() / "mine").string();
    const std::string open = (temp.Path() / "open").string();
    const Case cases[] = {
        {"a private folder of the user's", mine, 0700, mine + "/"},
        {"a folder others may write", open, 0777, open + "/" + own + "/"},
        {"a folder the group may write", open, 0770, open + "/" + own + "/"},
        {"the shared temporary folder", shared.string(), 01777, shared.string() + "/" + own + "/"},
        {"no such folder", (temp.Path() / "missing").string(), 0, shared.string() + "/" + own + "/"},
    };
    for (const Case& c : cases) {
        if (c.mode) {
            fs::create_directories(c.tempDir);
            chmod(c.tempDir.c_str(), c.mode);
        }
        theConf.PelorinKernel.TempDir = c.tempDir.c_str();
        CString error;
        const CString base = GetJobBaseFolder(error);
        EXPECT_EQ(std::string(base.GetString()), c.expected) << c.name << ": " << error.GetString();
        struct stat info;
        ASSERT_EQ(stat(base.GetString(), &info), 0) << c.name;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << c.name;
        EXPECT_TRUE(IsPrivateFolder(base.Left(base.GetLength() - 1))) << c.name;
    }

    // A folder of that name that others may write, or a link in its place, is refused.
    const fs::path taken = fs::path(open) / own;
    chmod(taken.c_str(), 0777);
    theConf.PelorinKernel.TempDir = open.c_str();
    CString error;
    EXPECT_TRUE(GetJobBaseFolder(error).IsEmpty());
    EXPECT_NE(error.Find(own.c_str()), -1) << error.GetString();
    fs::remove(taken);
    fs::create_directory_symlink(mine, taken);
    EXPECT_TRUE(GetJobBaseFolder(error).IsEmpty());
    EXPECT_FALSE(IsPrivateFolder(taken.c_str()));
    theConf.PelorinKernel.TempDir = savedTempDir;
}

}  // namespace

#include "platform/os/ownerlock.h"

#include "platform/core/tests/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// A file is owned while a lock on it lives, by whatever open of it, and free once the lock is
// given up or its holder is gone; a missing file has no owner and is made only when asked.
TEST(OwnerLockTest, AFileIsOwnedWhileItsLockLives)
{
    TempFolder temp;
    const std::filesystem::path file = temp.Path() / "job.lock";
    EXPECT_FALSE(IsOwnedByOther(file.c_str()));
    COwnerLock first;
    EXPECT_FALSE(first.Take(file.c_str(), false));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(first.Take(file.c_str(), true));
    EXPECT_TRUE(IsOwnedByOther(file.c_str()));
    COwnerLock second;
    EXPECT_FALSE(second.Take(file.c_str(), true));
    EXPECT_FALSE(second.IsHeld());

    COwnerLock moved = std::move(first);
    EXPECT_FALSE(first.IsHeld());  // NOLINT(bugprone-use-after-move): a moved-from lock holds nothing
    EXPECT_TRUE(IsOwnedByOther(file.c_str()));
    moved.Release();
    EXPECT_FALSE(IsOwnedByOther(file.c_str()));
    {
        COwnerLock scoped;
        ASSERT_TRUE(scoped.Take(file.c_str(), false));
        EXPECT_TRUE(IsOwnedByOther(file.c_str()));
    }
    EXPECT_FALSE(IsOwnedByOther(file.c_str()));
}

}  // namespace

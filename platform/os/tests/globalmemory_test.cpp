/*
 * Takes one movable block from its zeroed allocation through nested locks to the free, then does
 * the same in short for a block of no bytes. The steps build on each other: the lock count is back
 * at zero when the block is freed, and only then is the dead handle tried.
 */
#include "platform/os/globalmemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GlobalMemory, BlocksAreZeroedLockedInPairsAndFreedOnce)
{
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(16u, GlobalSize(block));
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(std::vector<BYTE>(16, 0), std::vector<BYTE>(bytes, bytes + 16));
    bytes[15] = 7;
    EXPECT_EQ(bytes, GlobalLock(block));
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
    EXPECT_FALSE(GlobalUnlock(block));  // was not locked
    EXPECT_EQ(7, static_cast<BYTE*>(GlobalLock(block))[15]);
    GlobalUnlock(block);

    EXPECT_EQ(nullptr, GlobalFree(block));
    EXPECT_FALSE(IsGlobalBlock(block));
    EXPECT_EQ(block, GlobalFree(block));  // not a block any more
    EXPECT_EQ(nullptr, GlobalLock(block));
    EXPECT_EQ(0u, GlobalSize(block));

    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_NE(nullptr, GlobalLock(empty));
    GlobalUnlock(empty);
    EXPECT_EQ(nullptr, GlobalFree(empty));
}

}  // namespace

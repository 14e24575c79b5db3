#include "platform/core/array.h"
#include "platform/core/largeblocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Small blocks come from the heap; a block of a huge page or more starts on a huge page, where
// the system can back it with huge pages, and all of it is usable.
TEST(LargeBlocks, LargeBlocksStartOnHugePagesAndHoldTheirBytes)
{
    constexpr std::size_t HugePage = std::size_t(2) << 20;
    for (const std::size_t bytes :
         {std::size_t(1), std::size_t(4096), HugePage - 1, HugePage, HugePage + 1, 3 * HugePage + 12345}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        if (bytes >= HugePage)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePage, 0u);
        std::memset(block, 0xA5, bytes);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[bytes - 1], 0xA5);
        FreeLargeBlock(block, bytes);
    }
}

// An array growing through the huge-page threshold keeps its elements at every move, and an
// element of the array itself can be appended while the storage moves.
TEST(LargeBlocks, ArrayGrowsAcrossTheThresholdKeepingItsElements)
{
    CArray<std::int64_t, std::int64_t> a;
    constexpr std::int64_t Count = 700000;  // 5.6 MB
    for (std::int64_t i = 0; i < Count; ++i)
        a.Add(i * 3);
    ASSERT_EQ(a.GetSize(), Count);
    for (std::int64_t i = 0; i < Count; i += 997)
        ASSERT_EQ(a[i], i * 3);
    CArray<CString> texts;
    texts.Add(CString("first"));
    for (int i = 0; i < 100000; ++i)
        texts.Add(texts[0]);
    EXPECT_EQ(texts.GetSize(), 100001);
    EXPECT_EQ(texts[100000], CString("first"));
    texts.InsertAt(0, &texts);
    EXPECT_EQ(texts.GetSize(), 200002);
    EXPECT_EQ(texts[200001], CString("first"));
}

}  // namespace

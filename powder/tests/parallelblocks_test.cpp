/*
 * Checks the helpers that spread numbered blocks of work over threads: how many threads an amount
 * of work gets, that each block runs once, that batches are handed over in order, and that an
 * exception reaches the caller. The counters shared between threads are atomic, so the tests add
 * no data race of their own.
 */
#include "powder/parallelblocks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

TEST(ParallelBlocksTest, ThreadsFollowTheWorkWithinTheirBounds)
{
    EXPECT_EQ(ThreadsFor(0, 100, 8), 1u);
    // Work below one thread's share, and even a limit of 0 threads, still gives one thread.
    EXPECT_EQ(ThreadsFor(50, 100, 8), 1u);
    EXPECT_EQ(ThreadsFor(1e12, 100, 0), 1u);
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(ThreadsFor(1e12, 100, 8), std::min<size_t>(8, processors));
    // A started share counts as a whole one: 250 / 100 gives 3.
    EXPECT_EQ(ThreadsFor(250, 100, 8), std::min<size_t>(3, processors));
}

TEST(ParallelBlocksTest, EveryBlockOnce)
{
    for (size_t threads : {1u, 3u, 8u}) {
        std::vector<std::atomic<int>> calls(1000);
        ForEachBlock(calls.size(), threads, [&](size_t block) { ++calls[block]; });
        for (const std::atomic<int>& c : calls)
            EXPECT_EQ(c.load(), 1) << threads;
    }
    ForEachBlock(0, 4, [](size_t) { FAIL() << "no blocks, no calls"; });
}

// Each batch's blocks write the batch's number into the half of the results it holds; take finds
// its batch's results whole, on the caller's thread, batch after batch.
TEST(ParallelBlocksTest, BatchesAreTakenInOrderWithTheirResultsWhole)
{
    constexpr size_t Batches = 40, MostBlocks = 16;
    for (size_t threads : {1u, 2u, 5u}) {
        // Two halves serve all batches, so batch 2 overwrites the results of batch 0. A batch that
        // started before its half was taken would spoil the check in take.
        std::vector<std::atomic<int>> held(2 * MostBlocks);
        std::vector<size_t> taken;
        size_t whole = 0;
        const std::thread::id caller = std::this_thread::get_id();
        // Block counts vary between 1 and 16: batches 0, 1, 2 and 3 have 1, 8, 15 and 6 blocks.
        auto blocksOf = [](size_t batch) { return 1 + batch * 7 % MostBlocks; };
        ForEachBatch(
            Batches, threads, blocksOf,
            [&](size_t batch, size_t block) {
                std::this_thread::yield();
                held[batch % 2 * MostBlocks + block] = int(batch);
            },
            [&](size_t batch) {
                EXPECT_EQ(std::this_thread::get_id(), caller);
                taken.push_back(batch);
                bool intact = true;
                for (size_t b = 0; b < blocksOf(batch); ++b)
                    intact = intact && held[batch % 2 * MostBlocks + b] == int(batch);
                whole += intact;
            });
        ASSERT_EQ(taken.size(), Batches) << threads;
        for (size_t b = 0; b < Batches; ++b)
            EXPECT_EQ(taken[b], b);
        EXPECT_EQ(whole, Batches) << threads;
    }
}

// A block that throws on any thread ends the work with its exception on the caller's thread, after
// every thread has returned.
TEST(ParallelBlocksTest, AnExceptionReachesTheCaller)
{
    for (size_t threads : {1u, 4u}) {
        std::atomic<int> running{0};
        EXPECT_THROW(ForEachBlock(200, threads,
                                  [&](size_t block) {
                                      ++running;
                                      std::this_thread::yield();
                                      // Counted down before the throw, so a count left above 0
                                      // means that a thread is still inside a block.
                                      --running;
                                      if (block == 57)
                                          throw std::runtime_error("block 57");
                                  }),
                     std::runtime_error)
            << threads;
        EXPECT_EQ(running.load(), 0) << threads;
    }
}

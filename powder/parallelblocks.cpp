/*
 * Shares work among threads through atomic counters: a thread claims a block by incrementing a
 * counter, so no block runs twice. RunOnThreads starts and joins the threads for both loops.
 * ForEachBatch adds counters of finished blocks and taken batches, on which threads sleep until
 * the results they wait for are ready or taken.
 */
#include "parallelblocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

size_t ThreadsFor(double work, double perThread, size_t most)
{
    const size_t processors = std::max(1u, std::thread::hardware_concurrency());
    // The quotient is capped before the cast, because a double too large for size_t has no defined
    // conversion. Work of 250 at 100 per thread wants 2 + 1 = 3 threads.
    const size_t wanted = work > 0 ? size_t(std::min(work / perThread, 1e6)) + 1 : 1;
    return std::max<size_t>(1, std::min({wanted, most, processors}));
}

void RunOnThreads(size_t threads, const std::function<void()>& worker)
{
    // What a thread throws is thrown again on the caller's once all have returned; a thread the
    // system cannot start leaves the work to fewer.
    std::mutex guard;
    std::exception_ptr failure;
    auto guarded = [&] {
        try {
            worker();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(guard);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            workers.emplace_back(guarded);
        } catch (const std::system_error&) {
            break;
        }
    }
    // The caller's share is guarded too: an exception leaving here would destroy joinable threads,
    // which ends the program.
    guarded();
    for (std::thread& thread : workers)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

void ForEachBlock(size_t blocks, size_t threads, const std::function<void(size_t block)>& body)
{
    std::atomic<size_t> next{0};
    RunOnThreads(std::clamp(threads, size_t(1), std::max(blocks, size_t(1))), [&] {
        for (size_t b = next++; b < blocks; b = next++)
            body(b);
    });
}

void ForEachBatch(size_t batches, size_t threads, const std::function<size_t(size_t batch)>& blocksOf,
                  const std::function<void(size_t batch, size_t block)>& compute,
                  const std::function<void(size_t batch)>& take)
{
    // No thread waits for all others: one held back delays only the taking of its own block's
    // batch, and the threads wait only before overwriting results not yet taken.
    std::vector<std::atomic<size_t>> next(batches), done(batches);
    std::atomic<size_t> taken{0};
    auto work = [&](size_t batch) {
        const size_t blocks = blocksOf(batch);
        for (size_t b = next[batch]++; b < blocks; b = next[batch]++) {
            compute(batch, b);
            if (++done[batch] == blocks)
                done[batch].notify_all();
        }
    };
    const std::thread::id caller = std::this_thread::get_id();
    RunOnThreads(std::max<size_t>(threads, 1), [&] {
        if (std::this_thread::get_id() != caller) {
            for (size_t batch = 0; batch < batches; ++batch) {
                // Batch 2 waits while taken is 0, since 0 + 2 < 3, but batch 1 does not; so at
                // most two batches hold untaken results.
                for (size_t t = taken; t + 2 < batch + 1; t = taken)
                    taken.wait(t);
                work(batch);
            }
            return;
        }
        for (size_t batch = 0; batch < batches; ++batch) {
            work(batch);
            const size_t blocks = blocksOf(batch);
            // wait returns at once if the count has moved on since d was read, so the last block's
            // notification cannot be missed.
            for (size_t d = done[batch]; d < blocks; d = done[batch])
                done[batch].wait(d);
            take(batch);
            // Counted only after take has returned, since the new count lets threads overwrite
            // this batch's results.
            ++taken;
            taken.notify_all();
        }
    });
}

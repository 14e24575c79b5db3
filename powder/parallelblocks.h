// Work cut into blocks and shared among threads: each thread takes the next block in turn, the
// caller's thread among them, so that a thread the system holds back slows only its own blocks.
#pragma once

#include <cstddef>
#include <functional>

// The most threads one calculation shares its work among.
constexpr size_t MostParallelThreads = 8;

// Threads for work of that many units: one per perThread units, at most one per processor and at
// most `most`; at least one.
size_t ThreadsFor(double work, double perThread, size_t most);

// Runs worker on that many threads at once (the caller's thread is one of them, and the only one
// when no other can be started) and returns when every one has returned; then throws what the
// first of them threw.
void RunOnThreads(size_t threads, const std::function<void()>& worker);

// Calls body(block) once for every block of [0, blocks) on that many threads.
void ForEachBlock(size_t blocks, size_t threads, const std::function<void(size_t block)>& body);

// Work whose results are taken in order: calls compute(batch, block) for every block of each batch
// ([0, blocksOf(batch)) for batch in [0, batches)) on that many threads, one batch after the other,
// and take(batch) on the caller's thread for each batch in order, while the threads compute the
// next batch. What a batch's computations leave for take must not be overwritten before the batch
// after the next: two batches' results are held at once. Neither compute nor take may throw.
void ForEachBatch(size_t batches, size_t threads, const std::function<size_t(size_t batch)>& blocksOf,
                  const std::function<void(size_t batch, size_t block)>& compute,
                  const std::function<void(size_t batch)>& take);

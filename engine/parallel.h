#pragma once

#include <functional>

// Whole-cell sums shared among threads. Each caller cuts its work into contiguous ranges and keeps
// every result's own sum in a fixed order, so that results do not depend on the thread count.

// The most threads a sum may use; 0 takes the processors that other tasks leave idle.
extern int engine_threads;

// How many threads work of this size deserves: one per this many units, at least one, at most
// engine_threads (or the idle processors) and at most count.
int threads_for(double work, double work_per_thread, int count);
// Runs body(from, to) over [first, first + count) cut into this many contiguous ranges, the first
// on the calling thread.
void for_ranges(int first, int count, int threads, const std::function<void(int, int)>& body);

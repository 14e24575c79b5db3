#pragma once

#include <functional>
#include <string>

// Whole-cell sums shared among threads. Each caller cuts its work into contiguous ranges and keeps
// every result's own sum in a fixed order, so that results do not depend on the thread count.

// The most threads a sum may use, and the workers a run's replicas take; 0 takes the processors
// that other tasks leave idle for a sum, and every processor for the workers.
extern int engine_threads;

// How many threads work of this size deserves: one per this many units, at least one, at most
// engine_threads (or the idle processors) and at most count.
int threads_for(double work, double work_per_thread, int count);
// The processors a control group's "cpu.max" text ("quota period", or "max" for none) allows, at
// least one and at most processors.
int quota_processors(const std::string& cpu_max, int processors);
// How many workers long-lived work of this many parts takes: one per processor the process may run
// on (its affinity and its control group's quota), or engine_threads,
// at most count. Unlike a sum's threads they are not fewer on a busy machine: a worker waiting for a
// processor holds up only its own parts, and the load when they start says little of the run's.
int workers_for(int count);
// Runs body(from, to) over [first, first + count) cut into this many contiguous ranges, the first
// on the calling thread.
void for_ranges(int first, int count, int threads, const std::function<void(int, int)>& body);

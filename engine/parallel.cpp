#include "parallel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

int engine_threads = 0;

namespace {

// The processors that no other runnable task holds: the processor count less the tasks the system
// counts as runnable besides the caller, read at most every tenth of a second; every processor when
// the count cannot be read. On a busy machine a started thread waits for a processor, and the
// whole sum with it.
int idle_processors(int processors)
{
    using clock = std::chrono::steady_clock;
    static clock::time_point read_at;
    static int idle = processors;
    const clock::time_point now = clock::now();
    if (read_at != clock::time_point{} && now - read_at < std::chrono::milliseconds(100))
        return idle;
    read_at = now;
    idle = processors;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        double averages[3];
        int running = 0, tasks = 0;
        if (std::fscanf(file, "%lf %lf %lf %d/%d", &averages[0], &averages[1], &averages[2], &running, &tasks) == 5)
            idle = std::clamp(processors - (running - 1), 1, processors);
        std::fclose(file);
    }
    return idle;
}

// The processor count is read once: the library asks the system for it through a file.
int processor_count()
{
    static const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return processors;
}

}  // namespace

int workers_for(int count)
{
    return std::max(1, std::min(count, engine_threads > 0 ? engine_threads : processor_count()));
}

int threads_for(double work, double work_per_thread, int count)
{
    const int processors = processor_count();
    const double wanted = std::min(work / work_per_thread, static_cast<double>(count));
    if (wanted < 2)
        return 1;
    const int available = engine_threads > 0 ? engine_threads : idle_processors(processors);
    return std::max(1, static_cast<int>(std::min(wanted, static_cast<double>(available))));
}

void for_ranges(int first, int count, int threads, const std::function<void(int, int)>& body)
{
    if (threads <= 1) {
        body(first, first + count - 1);
        return;
    }
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(body, first + count * t / threads, first + count * (t + 1) / threads - 1);
    body(first, first + count / threads - 1);
    for (std::thread& worker : workers)
        worker.join();
}

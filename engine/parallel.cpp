#include "parallel.h"

#include <algorithm>
#include <thread>
#include <vector>

int engine_threads = 0;

int threads_for(double work, double work_per_thread, int count)
{
    // The processor count is read once: the library asks the system for it through a file.
    static const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int available = engine_threads > 0 ? engine_threads : processors;
    const double wanted = std::min(work / work_per_thread, static_cast<double>(std::min(available, count)));
    return std::max(1, static_cast<int>(wanted));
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

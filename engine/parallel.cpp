#include "parallel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <sched.h>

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

// The fewest processors the quotas ("cpu.max") of the process's control group and of the groups
// above it allow; processors when none sets one (or there is no cgroup v2).
int control_group_processors(int processors)
{
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    std::string path;
    while (std::getline(membership, line))
        if (line.rfind("0::", 0) == 0)
            path = line.substr(3);
    if (path.empty())
        return processors;
    for (std::filesystem::path group = path;; group = group.parent_path()) {
        std::ifstream limit("/sys/fs/cgroup" + group.string() + "/cpu.max");
        std::string text;
        if (std::getline(limit, text))
            processors = quota_processors(text, processors);
        if (!group.has_relative_path())
            return processors;
    }
}

// The processors this process may run on: those of its affinity mask (taskset), no more than its
// control group's quota allows, at least one.
int allowed_processors()
{
    cpu_set_t set;
    int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (processors < 1)
        processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return control_group_processors(processors);
}

// The processor count is read once: it takes system calls and files.
int processor_count()
{
    static const int processors = allowed_processors();
    return processors;
}

}  // namespace

int quota_processors(const std::string& cpu_max, int processors)
{
    long long quota = 0;
    long long period = 0;
    if (std::sscanf(cpu_max.c_str(), "%lld %lld", &quota, &period) != 2 || quota <= 0 || period <= 0)
        return processors;
    return static_cast<int>(std::clamp<long long>((quota + period - 1) / period, 1, processors));
}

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

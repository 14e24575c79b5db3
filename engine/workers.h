#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Tasks run side by side on copies of the engine: each worker is a process forked when the pool
// starts, holding the engine's state as it was then, and a task is bytes in and bytes out. A task's
// answer must follow from its bytes alone (whatever state a worker's earlier tasks left behind), so
// that the results do not depend on the number of workers or on which worker takes which task. A
// pool of one worker forks nothing and runs each task in the caller.
class worker_pool {
public:
    using task = std::function<std::string(const std::string&)>;

    // Starts this many workers (at least one) for tasks run by body.
    worker_pool(int workers, task body);
    worker_pool(const worker_pool&) = delete;
    worker_pool& operator=(const worker_pool&) = delete;
    // Ends the workers and waits for them.
    ~worker_pool();

    // Tasks are handed out one at a time, so that the caller can hand out more as answers come: a
    // task submitted goes to the next worker free, in the order submitted; next_answer waits for one
    // and gives it with the task's number. A pool of one runs the first task waiting in next_answer.
    // A worker that ends or fails stops the run.
    void submit(int task, std::string input);
    std::pair<int, std::string> next_answer();
    // Tasks submitted and not yet answered.
    int pending() const { return static_cast<int>(waiting_.size()) + busy_; }

private:
    struct worker {
        int socket = -1;
        int pid = -1;
        int task = -1;  // the task it holds, if any
    };
    void stop_workers();
    [[noreturn]] void lost();
    void hand_out();

    task body_;
    std::vector<worker> workers_;
    std::deque<std::pair<int, std::string>> waiting_;
    int busy_ = 0;
};

// Bytes of trivially copyable values and of vectors of them, for the tasks' inputs and answers.
class task_bytes {
public:
    task_bytes() = default;
    explicit task_bytes(const std::string& bytes) : bytes_(bytes) {}

    template <class T>
    void put(const T& value)
    {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <class T>
    void put(const std::vector<T>& values)
    {
        put(values.size());
        if (!values.empty())
            bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    }
    template <class T>
    void get(T& value)
    {
        take(&value, sizeof value);
    }
    // A length the bytes cannot hold is an incomplete answer, found before any room is made for it.
    template <class T>
    void get(std::vector<T>& values)
    {
        std::size_t size = 0;
        get(size);
        if (size > left() / sizeof(T))
            incomplete();
        values.resize(size);
        take(values.data(), size * sizeof(T));
    }
    const std::string& bytes() const { return bytes_; }

private:
    void take(void* to, std::size_t size);
    std::size_t left() const { return bytes_.size() - read_; }
    [[noreturn]] static void incomplete();

    std::string bytes_;
    std::size_t read_ = 0;
};

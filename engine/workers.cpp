#include "workers.h"

#include "reporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace {

// A message is its length, then its bytes, each moved whole by transfer (send or recv), which an
// interruption repeats.
template <class Data, class Transfer>
bool transfer_all(int socket, Data* data, std::size_t size, Transfer transfer)
{
    while (size > 0) {
        const ssize_t moved = transfer(socket, data, size);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            return false;
        data += moved;
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

bool send_all(int socket, const char* data, std::size_t size)
{
    return transfer_all(socket, data, size,
                        [](int s, const char* d, std::size_t n) { return send(s, d, n, MSG_NOSIGNAL); });
}

bool receive_all(int socket, char* data, std::size_t size)
{
    return transfer_all(socket, data, size, [](int s, char* d, std::size_t n) { return recv(s, d, n, 0); });
}

bool send_message(int socket, const std::string& message)
{
    const std::uint64_t size = message.size();
    return send_all(socket, reinterpret_cast<const char*>(&size), sizeof size) &&
           send_all(socket, message.data(), message.size());
}

// Room is made as the bytes come, so that a damaged length ends in a lost worker rather than in a
// demand for more memory than there is.
bool receive_message(int socket, std::string& message)
{
    std::uint64_t size = 0;
    if (!receive_all(socket, reinterpret_cast<char*>(&size), sizeof size))
        return false;
    constexpr std::uint64_t piece = 1 << 20;
    message.clear();
    while (message.size() < size) {
        const std::size_t at = message.size();
        const auto count = static_cast<std::size_t>(std::min(piece, size - at));
        message.resize(at + count);
        if (!receive_all(socket, message.data() + at, count))
            return false;
    }
    return true;
}

// A worker that fails ends at once: the pool sees its socket close and stops the run. What it
// would have written went to the message log; the protocol and the result files are the run's own.
void end_worker()
{
    _exit(3);
}

[[noreturn]] void serve(int socket, const worker_pool::task& body)
{
    std::string input;
    while (receive_message(socket, input))
        if (!send_message(socket, body(input)))
            _exit(1);
    _exit(0);
}

}  // namespace

worker_pool::worker_pool(int workers, task body) : body_(std::move(body))
{
    if (workers <= 1)
        return;
    // What the buffers hold is written once, by this process.
    std::fflush(nullptr);
    const pid_t parent = getpid();
    for (int w = 0; w < workers; ++w) {
        int sockets[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
            stop_workers();
            stop("Could not start the optimization's worker processes: %s.\n", std::strerror(errno));
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(sockets[0]);
            for (const worker& earlier : workers_)
                close(earlier.socket);
            // A worker ends with the run, also when the run is killed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(0);
            protocol_file = nullptr;
            process_end = end_worker;
            serve(sockets[1], body_);
        }
        close(sockets[1]);
        if (pid < 0) {
            close(sockets[0]);
            stop_workers();
            stop("Could not start the optimization's worker processes: %s.\n", std::strerror(errno));
        }
        workers_.push_back({sockets[0], pid});
    }
}

worker_pool::~worker_pool()
{
    stop_workers();
}

void worker_pool::stop_workers()
{
    for (worker& w : workers_)
        close(w.socket);
    for (worker& w : workers_)
        while (waitpid(w.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    workers_.clear();
}

void worker_pool::lost()
{
    // The others may be deep in a task and would see their sockets closed only when they answer.
    for (const worker& w : workers_)
        kill(w.pid, SIGKILL);
    stop_workers();
    stop("A worker process of the optimization ended unexpectedly.\n");
}

// The free workers take the tasks waiting, in their order.
void worker_pool::hand_out()
{
    for (worker& w : workers_) {
        if (waiting_.empty())
            return;
        if (w.task >= 0)
            continue;
        if (!send_message(w.socket, waiting_.front().second))
            lost();
        w.task = waiting_.front().first;
        waiting_.pop_front();
        ++busy_;
    }
}

void worker_pool::submit(int task, std::string input)
{
    waiting_.emplace_back(task, std::move(input));
    hand_out();
}

std::pair<int, std::string> worker_pool::next_answer()
{
    if (pending() == 0)
        stop_fatal("The optimization waited for an answer to no task.\n");
    if (workers_.empty()) {
        std::pair<int, std::string> first = std::move(waiting_.front());
        waiting_.pop_front();
        first.second = body_(first.second);
        return first;
    }
    std::vector<pollfd> held;
    for (;;) {
        held.clear();
        for (const worker& w : workers_)
            if (w.task >= 0)
                held.push_back({w.socket, POLLIN, 0});
        if (poll(held.data(), held.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            lost();
        }
        std::size_t k = 0;
        for (worker& w : workers_) {
            if (w.task < 0)
                continue;
            if (held[k++].revents == 0)
                continue;
            std::pair<int, std::string> answer{w.task, {}};
            if (!receive_message(w.socket, answer.second))
                lost();
            w.task = -1;
            --busy_;
            hand_out();
            return answer;
        }
    }
}

void task_bytes::incomplete()
{
    stop_fatal("A worker process of the optimization sent an incomplete answer.\n");
}

void task_bytes::take(void* to, std::size_t size)
{
    if (left() < size)
        incomplete();
    if (size == 0)
        return;
    std::memcpy(to, bytes_.data() + read_, size);
    read_ += size;
}

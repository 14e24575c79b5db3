#include "workers.h"

#include "reporter.h"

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

// A message is its length, then its bytes.
bool send_all(int socket, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool receive_all(int socket, char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = recv(socket, data, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool send_message(int socket, const std::string& message)
{
    const std::uint64_t size = message.size();
    return send_all(socket, reinterpret_cast<const char*>(&size), sizeof size) &&
           send_all(socket, message.data(), message.size());
}

bool receive_message(int socket, std::string& message)
{
    std::uint64_t size = 0;
    if (!receive_all(socket, reinterpret_cast<char*>(&size), sizeof size))
        return false;
    message.resize(size);
    return receive_all(socket, message.data(), size);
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

worker_pool::worker_pool(int workers, task body) : count_(workers < 1 ? 1 : workers), body_(std::move(body))
{
    if (count_ == 1)
        return;
    // What the buffers hold is written once, by this process.
    std::fflush(nullptr);
    const pid_t parent = getpid();
    for (int w = 0; w < count_; ++w) {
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

std::vector<std::string> worker_pool::run(const std::vector<std::string>& inputs)
{
    start(inputs);
    return finish();
}

void worker_pool::lost()
{
    stop_workers();
    stop("A worker process of the optimization ended unexpectedly.\n");
}

// The worker takes the next input, if any.
void worker_pool::hand_out(std::size_t w)
{
    if (next_ == inputs_.size())
        return;
    if (!send_message(workers_[w].socket, inputs_[next_]))
        lost();
    task_of_[w] = static_cast<std::ptrdiff_t>(next_++);
    ++busy_;
}

void worker_pool::start(std::vector<std::string> inputs)
{
    inputs_ = std::move(inputs);
    answers_.assign(inputs_.size(), {});
    started_ = true;
    next_ = busy_ = 0;
    task_of_.assign(workers_.size(), -1);
    for (std::size_t w = 0; w < workers_.size(); ++w)
        hand_out(w);
}

std::vector<std::string> worker_pool::finish()
{
    started_ = false;
    if (workers_.empty()) {
        for (std::size_t i = 0; i < inputs_.size(); ++i)
            answers_[i] = body_(inputs_[i]);
        return std::move(answers_);
    }
    // Each worker takes the next input as soon as it has answered.
    std::vector<pollfd> waiting;
    while (busy_ > 0) {
        waiting.clear();
        for (std::size_t w = 0; w < workers_.size(); ++w)
            if (task_of_[w] >= 0)
                waiting.push_back({workers_[w].socket, POLLIN, 0});
        if (poll(waiting.data(), waiting.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            lost();
        }
        for (std::size_t w = 0, k = 0; w < workers_.size(); ++w) {
            if (task_of_[w] < 0)
                continue;
            if (waiting[k++].revents == 0)
                continue;
            if (!receive_message(workers_[w].socket, answers_[static_cast<std::size_t>(task_of_[w])]))
                lost();
            task_of_[w] = -1;
            --busy_;
            hand_out(w);
        }
    }
    return std::move(answers_);
}

void task_bytes::take(void* to, std::size_t size)
{
    if (bytes_.size() - read_ < size)
        stop_fatal("A worker process of the optimization sent an incomplete answer.\n");
    std::memcpy(to, bytes_.data() + read_, size);
    read_ += size;
}

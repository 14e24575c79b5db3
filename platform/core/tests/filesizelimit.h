// A full disk for a test's own writes, without privileges: while the object lives, no file the
// process writes grows past the given size (the system's file-size limit), and a write beyond it
// fails with an error as on a full disk instead of ending the process with a signal.
#pragma once

#include <csignal>

#include <sys/resource.h>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_kept);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_kept;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_kept);
        std::signal(SIGXFSZ, m_handler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_kept{};
    void (*m_handler)(int) = SIG_DFL;
};

/*
 * Marks a file as owned by holding an exclusive flock on an open descriptor, and tests for such a
 * mark by trying a shared one. The lock belongs to the open file, so it lasts as long as the
 * descriptor in m_fd and closing that gives it up.
 */
#include "ownerlock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// LOCK_NB makes a held lock fail at once instead of waiting; only an interruption by a signal is
// tried again.
bool Lock(int fd, int kind)
{
    int result;
    do
        result = ::flock(fd, kind | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace

COwnerLock::~COwnerLock()
{
    Release();
}

COwnerLock::COwnerLock(COwnerLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

COwnerLock& COwnerLock::operator=(COwnerLock&& other) noexcept
{
    if (this != &other) {
        Release();
        // The source is left with -1, so exactly one object closes the descriptor.
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

BOOL COwnerLock::Take(LPCSTR path, bool create)
{
    Release();
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_CLOEXEC keeps the
    // descriptor, and the lock with it, out of started programs.
    const int fd = ::open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0), 0600);
    if (fd < 0)
        return FALSE;
    if (!Lock(fd, LOCK_EX)) {
        ::close(fd);
        return FALSE;
    }
    m_fd = fd;
    return TRUE;
}

void COwnerLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

BOOL IsOwnedByOther(LPCSTR path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return FALSE;
    // A shared lock clashes with an owner's exclusive one but not with another probe. An owner in
    // this same process counts too, since each open has a lock of its own.
    const bool free = Lock(fd, LOCK_SH);
    ::close(fd);
    return !free;
}

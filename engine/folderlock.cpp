/*
 * Holds an exclusive flock through an open descriptor, so the claim lasts as long as the object
 * does.
 */
#include "folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

folder_lock::~folder_lock()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool folder_lock::acquire()
{
    descriptor_ = ::open("solvcore.lock", O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor_ < 0)
        return true;
    int result;
    do
        result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // Only a lock held elsewhere refuses the folder; other flock errors count as claimed.
    return result == 0 || errno != EWOULDBLOCK;
}

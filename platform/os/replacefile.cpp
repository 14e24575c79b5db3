#include "replacefile.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the temporary beside path with the bits the finished file is to have; -1 on failure.
int CreateReplacement(LPCSTR path, std::string& temporary)
{
    // Only a file is replaced: never a device's or a pipe's name by a file.
    struct stat replaced {};
    const bool exists = path && *path && ::stat(path, &replaced) == 0;
    if (!path || !*path || (exists && !S_ISREG(replaced.st_mode)))
        return -1;
    temporary = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return -1;
    // Those of the file replaced, or a new file's under the usual mask.
    mode_t mode;
    if (exists) {
        mode = replaced.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return -1;
    }
    return fd;
}

}  // namespace

BOOL ReplaceFileContent(LPCSTR path, const void* data, std::size_t size)
{
    std::string temporary;
    const int fd = CreateReplacement(path, temporary);
    if (fd < 0)
        return FALSE;
    bool ok = true;
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        ok = n > 0;
        done += ok ? std::size_t(n) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

std::string NewReplacementFile(LPCSTR path)
{
    std::string temporary;
    const int fd = CreateReplacement(path, temporary);
    if (fd < 0)
        return {};
    ::close(fd);
    return temporary;
}

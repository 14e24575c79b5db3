#include "replacefile.h"

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

BOOL ReplaceFileContent(LPCSTR path, const void* data, std::size_t size)
{
    if (!path || !*path)
        return FALSE;
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return FALSE;
    bool ok = true;
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; ok && done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        ok = n > 0;
        done += ok ? std::size_t(n) : 0;
    }
    // The new file is made readable as a file created normally would be.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ok = ::fchmod(fd, 0666 & ~mask) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path) != 0) {
        ::unlink(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

#include "replacefile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What follows the target's name in a temporary: the fixed mark, then mkstemp's six characters.
constexpr char ReplacementMark[] = ".~pl";
constexpr std::size_t ReplacementRandomLength = 6;

// The start of a temporary's name: the target's name, cut where the mark and the six characters
// would carry it past the longest name the folder takes, so that any legal name can be replaced.
std::string ReplacementStem(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t longest = limit > 0 ? std::size_t(limit) : NAME_MAX;
    const std::size_t added = sizeof ReplacementMark - 1 + ReplacementRandomLength;
    const std::string name = target.filename().string();
    return name.substr(0, longest > added ? longest - added : 0);
}

// The permission bits of the file replaced, or a new file's under the usual mask.
mode_t ModeFor(bool exists, const struct stat& replaced)
{
    if (exists)
        return replaced.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates the locked temporary beside path with the bits the finished file is to have; -1 on
// failure.
int CreateReplacement(LPCSTR path, std::string& temporary)
{
    // Only a file is replaced: never a device's or a pipe's name by a file.
    struct stat replaced {};
    const bool exists = path && *path && ::stat(path, &replaced) == 0;
    if (!path || !*path || (exists && !S_ISREG(replaced.st_mode)))
        return -1;
    // Remnants of replacements that were interrupted go first.
    RemoveStaleReplacements(path);
    const std::filesystem::path target(path);
    temporary = (target.parent_path() / ReplacementStem(target)).string() + ReplacementMark +
                std::string(ReplacementRandomLength, 'X');
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Locked at once; should a cleaner have removed it in the moment before, the name is no longer
    // the file's and the replacement fails instead of writing into a file nobody sees.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    struct stat made {};
    struct stat named {};
    const bool stillNamed = ::fstat(fd, &made) == 0 && ::lstat(temporary.c_str(), &named) == 0 &&
                            made.st_ino == named.st_ino && made.st_dev == named.st_dev;
    if (!locked || !stillNamed || ::fchmod(fd, ModeFor(exists, replaced)) != 0) {
        if (stillNamed)
            ::unlink(temporary.c_str());
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// Whether the name is the stem followed by the mark and six characters of mkstemp's.
bool IsReplacementName(const std::string& name, const std::string& stem)
{
    const std::size_t head = stem.size() + sizeof ReplacementMark - 1;
    if (name.size() != head + ReplacementRandomLength || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(stem.size(), sizeof ReplacementMark - 1, ReplacementMark) != 0)
        return false;
    for (std::size_t i = head; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace

CReplacementFile::CReplacementFile(LPCSTR target) : m_target(target ? target : "")
{
    m_fd = CreateReplacement(target, m_temporary);
    if (m_fd < 0)
        m_temporary.clear();
}

CReplacementFile::~CReplacementFile()
{
    Discard();
}

void CReplacementFile::Discard()
{
    if (m_fd < 0)
        return;
    // Unlinked while still locked: no cleaner can take it for a remnant in between.
    ::unlink(m_temporary.c_str());
    ::close(m_fd);
    m_fd = -1;
}

BOOL CReplacementFile::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_failed)
        return FALSE;
    m_failed = !WriteAll(m_fd, data, size);
    return !m_failed;
}

BOOL CReplacementFile::Commit()
{
    if (m_fd < 0)
        return FALSE;
    // The descriptor syncs what any other descriptor of the file wrote as well.
    if (m_failed || ::fsync(m_fd) != 0 || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Discard();
        return FALSE;
    }
    ::close(m_fd);
    m_fd = -1;
    SyncFolderOf(m_target.c_str());
    return TRUE;
}

BOOL ReplaceFileContent(LPCSTR path, const void* data, std::size_t size)
{
    CReplacementFile file(path);
    return file.Write(data, size) && file.Commit();
}

void SyncFolderOf(LPCSTR path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems cannot sync a folder; the rename stands all the same.
    ::fsync(fd);
    ::close(fd);
}

int RemoveStaleReplacements(LPCSTR path)
{
    if (!path || !*path)
        return 0;
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    const std::string stem = ReplacementStem(target);
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    const int folderFd = ::dirfd(listing);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsReplacementName(entry->d_name, stem))
            continue;
        // Only a plain file of ours that no writer holds: a link or a folder of that name stays.
        const int fd = ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(listing);
    return removed;
}

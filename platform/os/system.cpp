/*
 * Maps Win32-named calls for folders, files, ticks and local time onto POSIX and std::filesystem,
 * and reports failures through return values. The functions stand mostly alone: the two folder
 * queries share CopyToBuffer's length rule, and GetFileAttributes reads through GetFileInfo. Two
 * things kept here outlast a call: the number from which GetTempFileName starts its search, and
 * the tick source that GetTickCount asks before the monotonic clock.
 */
#include "system.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <chrono>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two results differ by the NUL: "/tmp/" needs 6 bytes, so a buffer of 6 is filled and 5
// returned, while a buffer of 5 stays untouched and 6 is returned. A result below bufferLength
// therefore means the text was copied.
DWORD CopyToBuffer(const std::string& text, DWORD bufferLength, LPSTR buffer)
{
    const DWORD needed = DWORD(text.size() + 1);
    if (buffer == nullptr || bufferLength < needed)
        return needed;
    std::memcpy(buffer, text.c_str(), needed);
    return needed - 1;
}

}  // namespace

CString GetProgramFolder()
{
    std::error_code error;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const size_t cut = path.rfind('/');
    // The cut keeps the slash itself: "/opt/app/run" gives "/opt/app/".
    return error || cut == std::string::npos ? CString() : CString(path.substr(0, cut + 1));
}

DWORD GetTempPath(DWORD bufferLength, LPSTR buffer)
{
    const char* tmpdir = std::getenv("TMPDIR");
    std::string folder = tmpdir && *tmpdir ? tmpdir : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return CopyToBuffer(folder, bufferLength, buffer);
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer)
{
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    return error ? 0 : CopyToBuffer(folder, bufferLength, buffer);
}

BOOL SetCurrentDirectory(LPCSTR pathName)
{
    return pathName && chdir(pathName) == 0;
}

UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName)
{
    if (pathName == nullptr || tempFileName == nullptr)
        return 0;
    std::string folder = pathName;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string prefix = std::string(prefixString ? prefixString : "").substr(0, 3);
    auto nameFor = [&](UINT number) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFF);
        return folder + prefix + digits + ".TMP";
    };
    // Each number prints as four digits, so the name for 0 has the length of them all. At most 259
    // characters pass, which leaves room for the NUL in a buffer of MAX_PATH.
    if (nameFor(0).size() >= MAX_PATH)
        return 0;
    if (unique != 0) {
        const std::string name = nameFor(unique);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique;
    }

    // Callers in one process start from different numbers, so they rarely probe each other's.
    static std::atomic<UINT> next{UINT(std::time(nullptr)) ^ (UINT(getpid()) << 4)};
    const UINT start = next.fetch_add(1);
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // Keeps the number within 1 to 0xFFFF, because 0 is the failure result. From a start of
        // 0xFFFE the first try is 0xFFFF and the second wraps to 1.
        const UINT number = (start + i) % 0xFFFF + 1;
        const std::string name = nameFor(number);
        // O_EXCL makes the test for an unused name and its creation one step, so two processes
        // cannot both be given the same file.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return number;
        }
        // Only a name already taken is worth another number; a missing or unwritable folder would
        // refuse them all.
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}

BOOL GetFileInfo(LPCSTR path, FileInfo& info)
{
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0)
        return FALSE;
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    // NORMAL stands alone and is never combined: a folder its owner may not write gives 0x11, a
    // writable file 0x80.
    info.attributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    info.size = S_ISDIR(st.st_mode) ? 0 : ULONGLONG(st.st_size);
    info.lastWriteTime = LONGLONG(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR fileName)
{
    FileInfo info;
    return GetFileInfo(fileName, info) ? info.attributes : INVALID_FILE_ATTRIBUTES;
}

BOOL CreateDirectory(LPCSTR pathName)
{
    return pathName && mkdir(pathName, 0777) == 0;
}

BOOL RemoveDirectory(LPCSTR pathName)
{
    return pathName && rmdir(pathName) == 0;
}

BOOL DeleteFile(LPCSTR fileName)
{
    return fileName && unlink(fileName) == 0;
}

BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName)
{
    struct stat st;
    // The check comes first because rename would silently replace an existing file. With lstat, a
    // link whose target is gone counts as existing too.
    if (existingFileName == nullptr || newFileName == nullptr || lstat(newFileName, &st) == 0)
        return FALSE;
    return std::rename(existingFileName, newFileName) == 0;
}

BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    if (existingFileName == nullptr || newFileName == nullptr)
        return FALSE;
    std::error_code error;
    const auto options =
        failIfExists ? std::filesystem::copy_options::none : std::filesystem::copy_options::overwrite_existing;
    return std::filesystem::copy_file(existingFileName, newFileName, options, error) && !error;
}

namespace {

// A static inside the function is built on first use, so the clock can be read even while other
// files' globals are being constructed.
TickSource& InstalledTickSource()
{
    static TickSource source;
    return source;
}

}  // namespace

TickSource SetTickSource(TickSource source)
{
    TickSource previous = std::move(InstalledTickSource());
    InstalledTickSource() = std::move(source);
    return previous;
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DWORD GetTickCount()
{
    if (const TickSource& source = InstalledTickSource())
        return source();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum is formed in 64 bits and cut to 32 only at the end, which gives the clean wrap at
    // 2^32 ms that unsigned subtraction of two ticks relies on.
    return DWORD(ULONGLONG(now.tv_sec) * 1000 + ULONGLONG(now.tv_nsec) / 1000000);
}

void GetLocalTime(SYSTEMTIME* systemTime)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    systemTime->wYear = WORD(local.tm_year + 1900);
    systemTime->wMonth = WORD(local.tm_mon + 1);
    systemTime->wDayOfWeek = WORD(local.tm_wday);
    systemTime->wDay = WORD(local.tm_mday);
    systemTime->wHour = WORD(local.tm_hour);
    systemTime->wMinute = WORD(local.tm_min);
    systemTime->wSecond = WORD(local.tm_sec);
    systemTime->wMilliseconds = WORD(now.tv_nsec / 1000000);
}

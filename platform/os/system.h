// Services of the operating system under their Win32 names: folders, temporary files, file
// attributes, deleting, moving and copying files, the millisecond clock, sleeping and the local
// time.
// Paths use '/'; the temporary folder is given with its trailing separator, as Win32 gives it.
// Failures are returned (FALSE, 0, INVALID_FILE_ATTRIBUTES), never thrown.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <functional>

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;  // 1..12
    WORD wDayOfWeek = 0;  // 0 Sunday .. 6 Saturday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

// What the file system tells of one path. The last-write time is in nanoseconds since 1970, so
// that a file rewritten within the same second still reads as changed.
struct FileInfo {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    ULONGLONG size = 0;
    LONGLONG lastWriteTime = 0;
};

// The folder of the running program, with its trailing separator; empty when it cannot be found.
CString GetProgramFolder();

// Both copy the folder into the buffer and return its length when it fits (with its NUL); else
// they return the buffer size needed and leave the buffer alone.
DWORD GetTempPath(DWORD bufferLength, LPSTR buffer);
DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR pathName);

// Names a file "<folder>/<up to 3 prefix characters><4 hex digits>.TMP" in a buffer of MAX_PATH
// bytes. With unique 0 it picks an unused number, creates the empty file and returns the number
// (0 when the folder cannot take the file); otherwise it only forms the name from unique.
UINT GetTempFileName(LPCSTR pathName, LPCSTR prefixString, UINT unique, LPSTR tempFileName);

// FILE_ATTRIBUTE_DIRECTORY for a folder; FILE_ATTRIBUTE_READONLY when its owner may not write it;
// FILE_ATTRIBUTE_NORMAL when neither; INVALID_FILE_ATTRIBUTES when the path does not exist.
DWORD GetFileAttributes(LPCSTR fileName);
BOOL GetFileInfo(LPCSTR path, FileInfo& info);

BOOL CreateDirectory(LPCSTR pathName);
// Only an empty folder is removed.
BOOL RemoveDirectory(LPCSTR pathName);
BOOL DeleteFile(LPCSTR fileName);
// Fails when the new name exists already.
BOOL MoveFile(LPCSTR existingFileName, LPCSTR newFileName);
// Keeps the permissions of the source, so a copied program stays runnable. Copying a file onto
// itself fails and leaves it whole.
BOOL CopyFile(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);

// Milliseconds of the program's clock; wraps around after 2^32 ms as the Win32 count does. The
// clock is the monotonic clock unless a tick source is installed in its place: the timers and
// the progress service read it too, so a test that installs a manual clock drives them all.
DWORD GetTickCount();
using TickSource = std::function<DWORD()>;
// Returns the source that was installed (empty for the monotonic clock); an empty source puts the
// monotonic clock back. Install a source only while no other thread reads the clock.
TickSource SetTickSource(TickSource source);
// Results of a wait for a process or a thread, and the time limit that never ends.
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD INFINITE = 0xFFFFFFFF;

// Suspends the calling thread for at least that many milliseconds of real time.
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* systemTime);

// Replacing a file's content whole: the bytes go into a temporary file beside the target, reach
// the disk, and only then take the target's name, after which the folder's entry reaches the disk
// too; a failed or interrupted write leaves the old file (or none) and never a part of the new one.
//
// Every temporary is created exclusively (never through a name planted beforehand) and is named
// "<target>.~pl" followed by six letters or digits, the target's name cut short where that would
// pass the longest name its folder takes. While it is written, its maker holds a lock on it: a
// temporary of that name that nobody holds is the remnant of an interrupted save or export, which
// RemoveStaleReplacements clears, and every new replacement of the file first.
#pragma once

#include "platform/core/types.h"

#include <cstddef>
#include <string>

// FALSE, with the target untouched, when any step fails.
BOOL ReplaceFileContent(LPCSTR path, const void* data, std::size_t size);

// For content written piece by piece: a new empty file beside the target, created exclusively
// with the permission bits of the file it is to replace (or of a new file). Its writer fills it
// through Write or by opening Path(), then Commit makes it the target. Destroyed uncommitted, it
// removes itself. Not open when none can be made or the target names other than a file.
class CReplacementFile {
public:
    explicit CReplacementFile(LPCSTR target);
    ~CReplacementFile();
    CReplacementFile(const CReplacementFile&) = delete;
    CReplacementFile& operator=(const CReplacementFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_temporary; }
    // FALSE when a byte could not be written; a later Commit then fails as well.
    BOOL Write(const void* data, std::size_t size);
    // Syncs the content, renames it over the target and syncs the folder; FALSE, with the target
    // untouched and the temporary gone, when a write or any of these steps failed.
    BOOL Commit();

private:
    void Discard();

    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_failed = false;
};

// Syncs the folder that holds path, so that a rename into it survives a crash.
void SyncFolderOf(LPCSTR path);

// Removes the temporaries beside path that interrupted replacements of it left (a name of the
// pattern above that no writer holds); returns how many.
int RemoveStaleReplacements(LPCSTR path);

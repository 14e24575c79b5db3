// CFileFind: the entries of one folder whose names match a pattern, as the framework finds them.
// The pattern is the last part of the path; '*' and '?' are its wildcards, it compares without
// case, and "*.*" matches every name, also those without a dot. The folder's "." and ".." come
// along as they do on Windows, so callers skip them with IsDots. Entries come in name order.
#pragma once

#include "platform/core/cstring.h"
#include "system.h"
#include "platform/core/types.h"

#include <string>
#include <vector>

class CFileFind {
public:
    // NULL looks for "*.*" in the current folder. FALSE when nothing matches.
    BOOL FindFile(LPCTSTR name = nullptr);
    // Moves to the next entry; FALSE when that entry is the last one (it can still be read).
    BOOL FindNextFile();
    void Close();

    // Of the entry moved to by FindNextFile.
    CString GetFileName() const;
    CString GetFilePath() const;
    // The name without its extension.
    CString GetFileTitle() const;
    // The searched folder with its trailing separator; empty for the current folder.
    CString GetRoot() const { return CString(m_root); }
    BOOL IsDirectory() const { return (Current().attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    BOOL IsReadOnly() const { return (Current().attributes & FILE_ATTRIBUTE_READONLY) != 0; }
    BOOL IsDots() const;
    ULONGLONG GetLength() const { return Current().size; }

private:
    // Both throw the invalid-argument exception before the first FindNextFile.
    const std::string& CurrentName() const;
    const FileInfo& Current() const
    {
        CurrentName();
        return m_current;
    }

    std::string m_root;
    std::vector<std::string> m_names;
    size_t m_next = 0;
    FileInfo m_current;
};

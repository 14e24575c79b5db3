// CRecentFileList: the files opened last, newest first, kept in the profile (the framework's
// section "Recent File List", entries "File1", "File2" ...) and shown in the File menu as
// commands from ID_FILE_MRU_FILE1 on. Paths compare exactly, as the file system does.
#pragma once

#include "platform/core/cstring.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    // Entries are menu commands nStart + ID_FILE_MRU_FILE1 on, at most nSize of them.
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    // The entry's path, empty past the last entry.
    CString operator[](int nIndex) const;
    int GetCount() const { return int(m_files.size()); }
    // Puts the path (made absolute) first, dropping it from further down and the oldest beyond
    // the size.
    virtual void Add(LPCTSTR lpszPathName);
    virtual void Remove(int nIndex);
    virtual void ReadList();
    virtual void WriteList();
    // The entry as the menu shows it: the name alone for a file of the current folder, the path
    // shortened to nMaxDispLen with "..." in the middle for a long one. FALSE past the last entry.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the menu's recent-file items (from the item of the CCmdUI) with "&1 name" ...;
    // an empty list leaves the item with its own text, disabled.
    virtual void UpdateMenu(CCmdUI* pCmdUI);

    CString m_strSectionName;
    CString m_strEntryFormat;
    CString m_strOriginal;  // the menu item's own text

private:
    UINT m_nStart;
    int m_nSize;
    int m_nMaxDisplayLength;
    std::vector<CString> m_files;
};

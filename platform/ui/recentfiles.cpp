/*
 * Keeps a bounded list of paths without duplicates, the newest at index 0, and rebuilds a menu's
 * items from it. Add and Remove change only the list in memory; ReadList and WriteList carry it
 * from and to the profile through the application object, and do nothing without one. Index i
 * stands for command ID_FILE_MRU_FILE1 + m_nStart + i and for profile entry number i + 1, so
 * reordering the list renumbers both.
 */
#include "recentfiles.h"

#include "app.h"
#include "cmdui.h"
#include "commandids.h"
#include "menu.h"
#include "platform/os/system.h"

#include <algorithm>
#include <filesystem>

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nSize(std::clamp(nSize, 0, int(ID_FILE_MRU_FILE16 - ID_FILE_MRU_FILE1 + 1))), m_nMaxDisplayLength(nMaxDispLen)
{
}

CString CRecentFileList::operator[](int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_files[size_t(nIndex)] : CString();
}

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    if (!lpszPathName || !*lpszPathName || m_nSize == 0)
        return;
    // The error_code overload reports failure without throwing. Normalising works on the text
    // alone, so "/a/b/../c.txt" becomes "/a/c.txt" and two spellings of one path compare equal
    // below.
    std::error_code error;
    const CString path(std::filesystem::absolute(lpszPathName, error).lexically_normal().string().c_str());
    // Erasing first turns a repeat into a move: adding c to a, b, c gives c, a, b. The list grows
    // by one entry at most, so the resize drops just the oldest.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (int(m_files.size()) > m_nSize)
        m_files.resize(size_t(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_files.erase(m_files.begin() + nIndex);
}

// Empty and repeated entries are skipped and the gaps close: File1 = a, File2 empty and File3 = b
// load as a, b.
void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        const CString path = app->GetProfileString(m_strSectionName, entry);
        if (!path.IsEmpty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

// Goes through all m_nSize slots, not just the filled ones. The null value, which deletes an entry
// in MFC, clears slots left from a longer list, or ReadList would bring them back.
void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        if (i < GetCount())
            app->WriteProfileString(m_strSectionName, entry, m_files[size_t(i)]);
        else
            app->WriteProfileString(m_strSectionName, entry, nullptr);
    }
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir, BOOL) const
{
    strName.Empty();
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    const CString& path = m_files[size_t(nIndex)];
    const int slash = path.ReverseFind('/');
    const CString name = path.Mid(slash + 1);
    const CString folder = path.Left(slash);
    // A nCurDir of 0 skips the comparison, so lpszCurDir is not read then.
    if (lpszCurDir && nCurDir > 0 && folder == CString(lpszCurDir).Left(nCurDir)) {
        strName = name;
        return TRUE;
    }
    if (path.GetLength() <= m_nMaxDisplayLength) {
        strName = path;
        return TRUE;
    }
    // The first folder and as many last parts as fit, the middle left out.
    const int second = path.Find('/', 1);
    // The search starts at 1 to pass the leading slash. With a limit of 30,
    // "/home/user/work/projects/report.txt" (35 characters) keeps the head "/home";
    // "/projects/report.txt" fits as 5 + 4 + 20 = 29, adding "/work" would make 34, so
    // "/home/.../projects/report.txt" results. The 4 is the length of "/...".
    CString head = second > 0 ? path.Left(second) : CString();
    CString tail = "/" + name;
    int from = slash;
    while (from > 0) {
        const int previous = path.Left(from).ReverseFind('/');
        if (previous <= second)
            break;
        const CString longer = path.Mid(previous);
        if (head.GetLength() + 4 + longer.GetLength() > m_nMaxDisplayLength)
            break;
        tail = longer;
        from = previous;
    }
    strName = head + "/..." + tail;
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* menu = pCmdUI->m_pMenu;
    if (!menu)
        return;
    const UINT first = ID_FILE_MRU_FILE1 + m_nStart;
    // Read once, before the item is first replaced; later the same position holds a path instead
    // of the original text.
    if (m_strOriginal.IsEmpty())
        menu->GetMenuString(pCmdUI->m_nIndex, m_strOriginal, MF_BYPOSITION);
    if (m_files.empty()) {
        // Only the item itself stays, with its own text, disabled.
        for (int i = 1; i < m_nSize; ++i)
            menu->DeleteMenu(first + UINT(i), MF_BYCOMMAND);
        menu->ModifyMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, first, m_strOriginal);
        pCmdUI->m_bEnableChanged = TRUE;
        return;
    }
    for (int i = 0; i < m_nSize; ++i)
        menu->DeleteMenu(first + UINT(i), MF_BYCOMMAND);
    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectory(MAX_PATH, folder);
    // A result of MAX_PATH or more means the buffer was too small; length 0 then keeps
    // GetDisplayName from reading it.
    const int folderLength = length < MAX_PATH ? int(length) : 0;
    UINT position = pCmdUI->m_nIndex;
    for (int i = 0; i < GetCount(); ++i) {
        CString name;
        GetDisplayName(name, i, folder, folderLength);
        // An '&' of the name must show as itself.
        CString shown;
        for (int c = 0; c < name.GetLength(); ++c) {
            if (name[c] == '&')
                shown += '&';
            shown += name[c];
        }
        CString text;
        text.Format("&%d %s", i + 1, shown.GetString());
        menu->InsertMenu(position++, MF_BYPOSITION | MF_STRING, first + UINT(i), text);
    }
    // Leaves the index on the last inserted item, so a walk over the menu goes on behind the new
    // ones: three files from position 5 leave it at 7.
    pCmdUI->m_nIndex = position - 1;
    pCmdUI->m_bEnableChanged = TRUE;
}

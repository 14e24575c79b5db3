/*
 * Lists the matches of one folder in a single pass and then hands them out one at a time. FindFile
 * reads the folder into a sorted list; FindNextFile steps through it and loads each entry's
 * attributes and size. The position counts the entries already moved to, so the current one sits
 * just before it, and reading a name before the first FindNextFile throws. A caller therefore
 * moves first and reads afterwards, also when the move returned FALSE for the last entry.
 */
#include "filefind.h"

#include "platform/core/exceptions.h"

#include <algorithm>

#include <dirent.h>
#include <fnmatch.h>

namespace {

// The pattern for fnmatch: brackets are plain characters in a Windows pattern.
std::string MatchPattern(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string escaped;
    for (char ch : pattern) {
        // The backslash makes fnmatch take the character literally: "a[1].txt" becomes
        // "a\[1\].txt".
        if (ch == '[' || ch == ']' || ch == '\\')
            escaped += '\\';
        escaped += ch;
    }
    return escaped;
}

}  // namespace

BOOL CFileFind::FindFile(LPCTSTR name)
{
    Close();
    const std::string path = name ? name : "*.*";
    const size_t cut = path.rfind('/');
    m_root = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    const std::string pattern = MatchPattern(path.substr(cut == std::string::npos ? 0 : cut + 1));

    DIR* folder = opendir(m_root.empty() ? "." : m_root.c_str());
    if (folder == nullptr)
        return FALSE;
    while (const dirent* entry = readdir(folder)) {
        // Without FNM_PERIOD a leading "*" also matches names that begin with a dot.
        if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) == 0)
            m_names.emplace_back(entry->d_name);
    }
    closedir(folder);
    std::sort(m_names.begin(), m_names.end());
    return !m_names.empty();
}

BOOL CFileFind::FindNextFile()
{
    if (m_next >= m_names.size())
        return FALSE;
    ++m_next;
    // An entry that vanished or whose link leads nowhere still counts, as a plain file.
    if (!GetFileInfo(GetFilePath(), m_current))
        m_current = FileInfo{FILE_ATTRIBUTE_NORMAL, 0, 0};
    // With three names the calls return TRUE, TRUE and FALSE; a fourth returns FALSE above without
    // moving, so the third stays current.
    return m_next < m_names.size();
}

void CFileFind::Close()
{
    m_root.clear();
    m_names.clear();
    m_next = 0;
    m_current = FileInfo();
}

const std::string& CFileFind::CurrentName() const
{
    if (m_next == 0)
        AfxThrowInvalidArgException();
    return m_names[m_next - 1];
}

CString CFileFind::GetFileName() const
{
    return CString(CurrentName());
}

CString CFileFind::GetFilePath() const
{
    return CString(m_root + CurrentName());
}

CString CFileFind::GetFileTitle() const
{
    const std::string& name = CurrentName();
    const size_t dot = name.rfind('.');
    // Only the last extension goes, so "a.tar.gz" gives "a.tar"; a name whose only dot comes
    // first, such as ".profile", stays whole.
    return CString(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
}

BOOL CFileFind::IsDots() const
{
    const std::string& name = CurrentName();
    return name == "." || name == "..";
}

#include "pelorindoc.h"

#include "platform/os/privatefolder.h"
#include "platform/os/replacefile.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"

#include <cstdio>
#include <string>
#include <utility>

CString NewTemporaryFile(const char* prefix)
{
    char folder[MAX_PATH] = "";
    char name[MAX_PATH] = "";
    if (!GetTempPath(MAX_PATH, folder) || !GetTempFileName(folder, prefix, 0, name))
        return CString();
    return name;
}

namespace {

// A new auto-save file in the user's private cache folder, where no one else can plant a link or
// read the document; empty when none can be made.
CString NewAutoSaveFile()
{
    const std::string folder = PrivateCacheFolder();
    char name[MAX_PATH] = "";
    if (folder.empty() || !GetTempFileName(folder.c_str(), "~VS", 0, name))
        return CString();
    return name;
}

}  // namespace

BOOL CPelorinDoc::SaveWithoutClearingModified(LPCTSTR path)
{
    // The framework's save clears the modified flag; the user's document is still unsaved.
    const BOOL modified = IsModified();
    const BOOL saved = OnSaveDocument(path);
    SetModifiedFlag(modified);
    return saved;
}

BOOL CPelorinDoc::AutoSave()
{
    if (!IsModified())
        return FALSE;
    const CString entry = GetPathName().IsEmpty() ? GetTitle() : GetPathName();
    // The new copy replaces the previous one only once it is complete.
    const CString fresh = NewAutoSaveFile();
    if (fresh.IsEmpty())
        return FALSE;
    // The copy is marked as this program's before it takes the name another copy may look at.
    COwnerLock owner;
    if (!SaveWithoutClearingModified(fresh) || !owner.Take(fresh, false)) {
        DeleteFile(fresh);
        return FALSE;
    }
    if (m_autoSavePath.IsEmpty()) {
        m_autoSavePath = fresh;
    } else if (std::rename(fresh, m_autoSavePath) != 0) {
        DeleteFile(fresh);
        return FALSE;
    }
    m_autoSaveOwner = std::move(owner);
    SyncFolderOf(m_autoSavePath);
    AfxGetApp()->WriteProfileString("AutoSaveFiles", m_autoSavePath, entry);
    return TRUE;
}

BOOL CPelorinDoc::SaveToTempFile(CString& path)
{
    path = NewTemporaryFile("~PL");
    return !path.IsEmpty() && SaveWithoutClearingModified(path);
}

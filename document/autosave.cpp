#include "pelorindoc.h"

#include "platform/os/system.h"
#include "platform/ui/app.h"

BOOL CPelorinDoc::AutoSave()
{
    if (!IsModified())
        return FALSE;
    if (!m_autoSavePath.IsEmpty())
        DeleteFile(m_autoSavePath);
    const CString entry = GetPathName().IsEmpty() ? GetTitle() : GetPathName();
    if (m_autoSavePath.IsEmpty()) {
        char folder[MAX_PATH] = "";
        char name[MAX_PATH] = "";
        if (!GetTempPath(MAX_PATH, folder) || !GetTempFileName(folder, "~VS", 0, name))
            return FALSE;
        m_autoSavePath = name;
    }
    // The framework's save clears the modified flag; the user's document is still unsaved.
    OnSaveDocument(m_autoSavePath);
    SetModifiedFlag(TRUE);
    AfxGetApp()->WriteProfileString("AutoSaveFiles", m_autoSavePath, entry);
    return TRUE;
}

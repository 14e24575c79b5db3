/*
 * Carries dropped paths through the message queue in a heap-allocated DropData, which DropFiles
 * creates and DragFinish frees.
 */
#include "dropfiles.h"

#include "msgqueue.h"

#include <algorithm>
#include <cstring>

UINT DragQueryFile(HDROP hDrop, UINT index, LPTSTR buffer, UINT size)
{
    if (!hDrop)
        return 0;
    // Tested before the range check, which would otherwise return 0 for it.
    if (index == 0xFFFFFFFF)
        return UINT(hDrop->files.size());
    if (index >= hDrop->files.size())
        return 0;
    const CString& path = hDrop->files[index];
    const UINT length = UINT(path.GetLength());
    if (!buffer || size == 0)
        return length;
    // A 10-byte path with size 4 gives 3 bytes and the terminator, and returns 3.
    const UINT copied = std::min(length, size - 1);
    std::memcpy(buffer, path.GetString(), copied);
    buffer[copied] = '\0';
    return copied;
}

void DragFinish(HDROP hDrop)
{
    delete hDrop;
}

BOOL DropFiles(CWnd* window, const std::vector<CString>& files, POINT point)
{
    if (!window || !window->AcceptsDroppedFiles())
        return FALSE;
    HDROP drop = new DropData{files, point};
    // Once posted, the drop belongs to the receiver; if posting fails it is still owned here.
    if (!PostMessage(window->GetSafeHwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        delete drop;
        return FALSE;
    }
    return TRUE;
}

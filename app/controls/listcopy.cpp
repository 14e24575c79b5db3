/*
 * Gathers the selected rows into one text before opening the clipboard, so that the clipboard is
 * held only while the finished text is handed over.
 */
#include "listcopy.h"

#include "platform/os/globalmemory.h"
#include "platform/ui/clipboard.h"

#include <cstring>

CString SelectedRowsText(const CListCtrl& list, int columns)
{
    CString text;
    // The search starts after the row given, so -1 includes row 0.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                text += '\t';
            text += list.GetItemText(row, column);
        }
        text += "\r\n";
    }
    return text;
}

BOOL CopySelectedRows(const CListCtrl& list, int columns, CWnd* owner)
{
    const CString text = SelectedRowsText(list, columns);
    if (!::OpenClipboard(owner != nullptr ? owner->GetSafeHwnd() : nullptr))
        return FALSE;
    EmptyClipboard();
    BOOL copied = FALSE;
    // CF_TEXT ends at a null character, so the terminator is copied too.
    const size_t size = size_t(text.GetLength()) + 1;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size)) {
        std::memcpy(GlobalLock(block), text.GetString(), size);
        GlobalUnlock(block);
        copied = SetClipboardData(CF_TEXT, block) != nullptr;
        // The system owns the block once SetClipboardData succeeds; only a refused block is freed
        // here.
        if (!copied)
            GlobalFree(block);
    }
    CloseClipboard();
    return copied;
}

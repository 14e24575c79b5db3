// Files dropped on a window: WM_DROPFILES carries a handle to the list of paths and the point of
// the drop; the receiver reads them with DragQueryFile and frees the handle with DragFinish. Only
// a window that accepts files (CWnd::DragAcceptFiles) gets the message. Headless, DropFiles does
// what the desktop does when the user drops files on the window.
#pragma once

#include "wnd.h"

#include <vector>

struct DropData {
    std::vector<CString> files;
    POINT point;
};
using HDROP = DropData*;

// For index 0xFFFFFFFF the number of files; else the length of that path, copied (cut to
// size - 1 bytes and terminated) into the buffer when there is one. 0 for an index past the end.
UINT DragQueryFile(HDROP hDrop, UINT index, LPTSTR buffer, UINT size);
void DragFinish(HDROP hDrop);

// Posts WM_DROPFILES with the paths to the window; FALSE, and nothing posted, when the window
// does not accept files.
BOOL DropFiles(CWnd* window, const std::vector<CString>& files, POINT point);

// Message-map entry: void OnDropFiles(HDROP hDropInfo).
#define ON_WM_DROPFILES() {WM_DROPFILES, 0, 0, 0, &msgmap::DropFiles<ThisClass, &ThisClass::OnDropFiles>},

namespace msgmap {

template <class T, auto F>
LRESULT DropFiles(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(reinterpret_cast<HDROP>(call.wParam));
    return 0;
}

}  // namespace msgmap

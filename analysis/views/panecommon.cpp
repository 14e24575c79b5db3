/*
 * Helpers for panes that work through the frame, the main window and the clipboard; each call
 * stands alone and keeps no state.
 */
#include "panecommon.h"

#include "platform/os/globalmemory.h"
#include "platform/ui/app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"
#include "resources/resourceids.h"

#include <cstring>

void ReleaseActivationWhenCollapsed(CView& pane, CView* structureView, int width)
{
    // Nothing changes when another view is active, so collapsing an unused pane does not move the
    // activation.
    CFrameWnd* frame = pane.GetParentFrame();
    if (width == 0 && frame && frame->GetActiveView() == &pane && structureView)
        frame->SetActiveView(structureView);
}

void ShowPanePopup(CView& pane, CWnd& origin, CPoint point, int popup)
{
    if (CFrameWnd* frame = pane.GetParentFrame())
        frame->ActivateFrame();
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        origin.ClientToScreen(&point);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_LIST_PANE_MENUS))
        return;
    if (CMenu* entries = menu.GetSubMenu(popup))
        AfxGetApp()->GetContextMenuManager()->ShowPopupMenu(entries, point.x, point.y, AfxGetMainWnd());
}

void PostEditAtomParameters()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_ATOMIC_PARAMETERS);
}

void PutTextOnClipboard(CWnd& owner, const CString& text)
{
    // A zero-filled block two bytes longer than the text, so the text ends in a zero byte.
    HGLOBAL block = GlobalAlloc(GHND, size_t(text.GetLength()) + 2);
    if (!block)
        return;
    std::memcpy(GlobalLock(block), text.GetString(), size_t(text.GetLength()));
    GlobalUnlock(block);
    if (!OpenClipboard(owner.GetSafeHwnd())) {
        GlobalFree(block);
        return;
    }
    // Emptying makes the owner window the clipboard's owner, which must happen before the data are
    // set.
    EmptyClipboard();
    // On success the system owns the block and it must not be freed here; after a failure it is
    // still ours.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

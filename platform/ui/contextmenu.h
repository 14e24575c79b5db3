// CContextMenuManager: the application's context menus, registered by name with their menu
// resource and shown at a screen point for a window. The menu's items are updated and its command
// routed through the window's frame, with the window (a view) made the frame's active view, so
// the view, its document, the frame and the application may handle them.
#pragma once

#include "platform/core/cstring.h"

#include <map>

class CMenu;
class CWnd;

class CContextMenuManager {
public:
    // The first pop-up of the menu resource becomes the named context menu; FALSE when the
    // resource is missing.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    // The menu resource registered under the name; 0 for none.
    UINT GetMenuByName(LPCTSTR lpszName) const;
    // Shows the menu resource's first pop-up through the menu service; FALSE when it cannot be
    // shown.
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner);
    // Shows the pop-up menu (a loaded menu's sub-menu, for one that is not the first).
    BOOL ShowPopupMenu(CMenu* popup, int x, int y, CWnd* pWndOwner);

private:
    std::map<CString, UINT> m_menus;
};

// CCmdUI: the user-interface item of one command (a menu item, or a control) handed to the
// command's update handler, which sets its enabled, check, radio and text state. Before a menu
// opens, every command item of it is routed this way; an item whose command has no update handler
// and no command handler on the route is disabled.
#pragma once

#include "cmdtarget.h"

class CMenu;
class CWnd;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    // The states of the item; a menu item of a pop-up menu or a control (m_pOther).
    virtual void Enable(BOOL bOn = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (a menu shows it checked).
    virtual void SetCheck(int nCheck = 1);
    // A check shown as a dot, the mark of one choice among several.
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    // Said by an update handler that leaves the item to the next target on the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update through the target. Without an update handler and with
    // bDisableIfNoHndler, the item is enabled exactly when the route has a command handler.
    // TRUE when an update handler served it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;  // the item's position in m_pMenu
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};

// Updates every command item of the pop-up menu (not its sub-menus, which are updated when they
// open) through the target, as a frame does before the menu shows.
void UpdateMenuCommands(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler);

namespace msgmap {

template <class T, auto F>
LRESULT UpdateCommandUI(CCmdTarget& target, const AfxMessageCall& call)
{
    CCmdUI* ui = static_cast<CCmdUI*>(call.extra);
    ui->m_bContinueRouting = FALSE;
    (static_cast<T&>(target).*F)(ui);
    return !ui->m_bContinueRouting;
}

}  // namespace msgmap

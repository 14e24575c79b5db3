/*
 * Sets the state of one command's item, a menu item found by position or else a control; the menu
 * wins when both pointers are set. DoUpdate sends the CCmdUI itself along the command route, where
 * a handler calls the setters on it. UpdateMenuCommands reuses one CCmdUI for a whole pop-up menu,
 * moving its id and index along.
 */
#include "cmdui.h"

#include "button.h"
#include "menu.h"

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    else if (m_pOther)
        m_pOther->EnableWindow(bOn);
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        // ModifyMenu replaces the item's flags, so the present ones are read and passed back, less
        // the dot of a radio mark.
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & ~MFT_RADIOCHECK;
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | (state & ~MF_CHECKED) | (nCheck ? MF_CHECKED : 0), m_nID);
    } else if (CButton* button = dynamic_cast<CButton*>(m_pOther)) {
        button->SetCheck(nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & ~(MF_CHECKED | MFT_RADIOCHECK);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | state | (bOn ? MF_CHECKED | MFT_RADIOCHECK : 0), m_nID);
    } else {
        SetCheck(bOn ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu) {
        const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler may call Enable and then ContinueRouting, which leaves handled FALSE; the flag
    // keeps its choice from being overruled.
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void UpdateMenuCommands(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!popup || !target)
        return;
    CCmdUI state;
    state.m_pMenu = popup;
    // A handler may put items in or take them out (the recent files): it leaves m_nIndex on its
    // last item, and the count is asked anew.
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        // Sub-menus (-1) and separators (0) carry no command.
        if (id == 0 || id == UINT(-1))
            continue;
        state.m_nID = id;
        state.m_nIndex = UINT(i);
        state.DoUpdate(target, disableIfNoHandler);
        // A handler that turns item 2 into items 2 to 5 leaves 5 here, and the loop goes on at 6.
        i = int(state.m_nIndex);
    }
}

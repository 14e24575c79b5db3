/*
 * Keeps a table from names to menu resource numbers and shows a menu's first pop-up, passing a
 * view's request on to its frame.
 */
#include "contextmenu.h"

#include "frame.h"
#include "menu.h"
#include "resources.h"
#include "view.h"

BOOL CContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    if (!lpszName || !FindMenuResource(uiMenuResId))
        return FALSE;
    // A name registered twice keeps the later resource.
    m_menus[CString(lpszName)] = uiMenuResId;
    return TRUE;
}

UINT CContextMenuManager::GetMenuByName(LPCTSTR lpszName) const
{
    const auto it = m_menus.find(CString(lpszName));
    return it == m_menus.end() ? 0 : it->second;
}

BOOL CContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner)
{
    CMenu menu;
    // A failed load stops here, before GetSubMenu is asked.
    return menu.LoadMenu(uiMenuResId) && ShowPopupMenu(menu.GetSubMenu(0), x, y, pWndOwner);
}

BOOL CContextMenuManager::ShowPopupMenu(CMenu* popup, int x, int y, CWnd* pWndOwner)
{
    if (!pWndOwner || !popup)
        return FALSE;
    // A view without a frame, like any other window, stays the owner itself.
    CWnd* owner = pWndOwner;
    if (CView* view = dynamic_cast<CView*>(pWndOwner))
        if (CFrameWnd* frame = view->GetParentFrame()) {
            frame->SetActiveView(view);
            owner = frame;
        }
    return popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner);
}

#include "contextmenu.h"

#include "frame.h"
#include "menu.h"
#include "resources.h"
#include "view.h"

BOOL CContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId)
{
    if (!lpszName || !FindMenuResource(uiMenuResId))
        return FALSE;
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
    if (!pWndOwner)
        return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return FALSE;
    CWnd* owner = pWndOwner;
    if (CView* view = dynamic_cast<CView*>(pWndOwner))
        if (CFrameWnd* frame = view->GetParentFrame()) {
            frame->SetActiveView(view);
            owner = frame;
        }
    return popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner);
}

/*
 * Shows the docking frame's menu and drops its pop-ups. The menu is looked up through the frame on
 * each call, so the bar keeps no menu pointer that could go stale; without a frame or menu, the
 * count is 0 and nothing opens.
 */
#include "menubar.h"

#include "frame.h"
#include "menu.h"

IMPLEMENT_DYNAMIC(CMFCMenuBar, CControlBar)

BOOL CMFCMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar("MenuBar", "", dwStyle, pParentWnd, nID);
}

CMenu* CMFCMenuBar::GetMenu() const
{
    CFrameWnd* frame = GetDockingFrame();
    return frame ? frame->GetMenu() : nullptr;
}

int CMFCMenuBar::GetCount() const
{
    CMenu* menu = GetMenu();
    return menu ? menu->GetMenuItemCount() : 0;
}

BOOL CMFCMenuBar::OpenPopup(int nIndex)
{
    CMenu* menu = GetMenu();
    CMenu* popup = menu ? menu->GetSubMenu(nIndex) : nullptr;
    if (!popup)
        return FALSE;
    CRect rect;
    GetWindowRect(&rect);
    // With the bar's left edge at 100 and title places {0, 60}, pop-up 1 opens at x 160.
    const int titleLeft = nIndex < int(m_titleLefts.size()) ? m_titleLefts[size_t(nIndex)] : 0;
    return popup->TrackPopupMenu(TPM_LEFTALIGN, rect.left + titleLeft, rect.bottom, GetDockingFrame());
}

CSize CMFCMenuBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(32767, Height);
}

/*
 * Ties a bar's window to its frame: creation enters the bar in the frame's list, idle messages
 * update it while visible, and destruction takes it out again.
 */
#include "controlbar.h"

#include "frame.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BOOL CControlBar::CreateBar(LPCTSTR className, LPCTSTR title, DWORD style, CWnd* parent, UINT id)
{
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(parent);
    if (!frame)
        return FALSE;
    m_dwBarStyle = style & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER);
    // The CBRS bits overlap window style bits (CBRS_GRIPPER has the value of WS_DLGFRAME), so only
    // these two pass through.
    const DWORD windowStyle = (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD;
    if (!Create(className, title, windowStyle, CRect(), parent, id))
        return FALSE;
    m_pDockSite = frame;
    frame->AddControlBar(this);
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_IDLEUPDATECMDUI:
        if (m_pDockSite && IsVisible())
            OnUpdateCmdUI(m_pDockSite, BOOL(wParam));
        return 0;
    case WM_DESTROY:
        if (m_pDockSite)
            m_pDockSite->RemoveControlBar(this);
        // Cleared so that later messages find no frame.
        m_pDockSite = nullptr;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

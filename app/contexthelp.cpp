// The main frame's help: the page of the active window (F1) and the help mode (Shift+F1), in which
// the next command chosen or window clicked shows its page. The pages open through the same road
// as the Help menu's.
#include "mainframe.h"
#include "pelorinapp.h"

#include "platform/ui/controlbar.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dialog.h"
#include "platform/ui/htmlhelp.h"

namespace {

HCURSOR HelpCursor()
{
    return LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HELP_CURSOR));
}

// The innermost shown window at the screen point, the topmost of siblings first.
CWnd* WindowAt(CWnd* window, const POINT& screen)
{
    const std::vector<CWnd*>& children = window->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        CRect rect;
        (*child)->GetWindowRect(&rect);
        if ((*child)->IsWindowVisible() && rect.PtInRect(screen))
            return WindowAt(*child, screen);
    }
    return window;
}

}  // namespace

void CMainFrame::WinHelp(DWORD_PTR data, UINT command)
{
    if (auto* app = dynamic_cast<CPelorinApp*>(AfxGetApp()))
        app->ShowHelp(command == HELP_CONTEXT ? HH_HELP_CONTEXT : HH_DISPLAY_TOPIC, command == HELP_CONTEXT ? data : 0);
}

void CMainFrame::OnHelp()
{
    const CFrameWnd* active = MDIGetActive();
    const UINT resource = active && active->m_nIDHelp ? active->m_nIDHelp : m_nIDHelp;
    WinHelp(HID_BASE_RESOURCE + resource);
}

void CMainFrame::OnHelpFinder()
{
    WinHelp(0, HELP_FINDER);
}

void CMainFrame::OnContextHelp()
{
    if (m_bHelpMode)
        return;
    m_bHelpMode = TRUE;
    m_cursorBeforeHelp = GetCursor();
    SetCursor(HelpCursor());
    // The mouse comes to the frame meanwhile: no window under the pointer acts on it or sets its
    // own pointer.
    SetCapture();
}

DWORD CMainFrame::HelpContextOf(CWnd* window)
{
    for (CWnd* w = window; w; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(w); frame && frame->m_nIDHelp)
            return HID_BASE_RESOURCE + frame->m_nIDHelp;
        if (dynamic_cast<CDialog*>(w->GetParent()) && w->GetDlgCtrlID() > 0)
            return HID_BASE_CONTROL + DWORD(w->GetDlgCtrlID());
    }
    return 0;
}

void CMainFrame::LeaveHelpMode()
{
    m_bHelpMode = FALSE;
    if (GetCapture() == this)
        ReleaseCapture();
    SetCursor(m_cursorBeforeHelp ? m_cursorBeforeHelp : LoadCursor(nullptr, IDC_ARROW));
    m_cursorBeforeHelp = nullptr;
}

void CMainFrame::EndHelpMode(DWORD context)
{
    LeaveHelpMode();
    if (context)
        WinHelp(context);
    else
        OnHelpFinder();
}

BOOL CMainFrame::HelpModeMessage(UINT message, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        SetCursor(HelpCursor());
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        POINT point{short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))};
        ClientToScreen(&point);
        EndHelpMode(HelpContextOf(WindowAt(this, point)));
        return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The captured mouse of the help mode.
    if (m_bHelpMode && HelpModeMessage(message, lParam))
        return 0;
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Escape leaves the help mode.
    if (m_bHelpMode && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam == VK_ESCAPE) {
        LeaveHelpMode();
        return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(DWORD(wParam));
    // Menus and accelerators send no control; a toolbar's button sends its bar.
    const bool chosen = !lParam || dynamic_cast<CControlBar*>(reinterpret_cast<CWnd*>(lParam));
    if (m_bHelpMode && chosen && id != ID_CONTEXT_HELP) {
        EndHelpMode(HID_BASE_COMMAND + id);
        return TRUE;
    }
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

#include "wnd.h"

#include "platform/gdi/cairodc.h"
#include "metrics.h"
#include "msgqueue.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

WindowDCFactory& DCFactory()
{
    static WindowDCFactory factory;
    return factory;
}

std::unique_ptr<CDC> MakeCairoDC(int width, int height)
{
    // A Cairo image needs at least one pixel; text is measured the same on any size.
    return std::make_unique<CCairoDC>(std::max(width, 1), std::max(height, 1));
}

// Mouse capture belongs to one window of the user-interface thread.
CWnd*& Capture()
{
    static CWnd* capture = nullptr;
    return capture;
}

}  // namespace

WindowDCFactory SetWindowDCFactory(WindowDCFactory factory)
{
    WindowDCFactory previous = DCFactory() ? DCFactory() : WindowDCFactory(MakeCairoDC);
    DCFactory() = std::move(factory);
    return previous;
}

CWnd::~CWnd()
{
    DestroyWindow();
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID createParams)
{
    // A parent that is no window would never take its children down with it, so they would
    // keep pointing at it after it is gone.
    if (m_hWnd || (parent && !parent->m_hWnd))
        return FALSE;
    CREATESTRUCT create;
    create.lpCreateParams = createParams;
    create.hwndParent = parent;
    create.x = rect.left;
    create.y = rect.top;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.style = LONG(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    if (!PreCreateWindow(create))
        return FALSE;
    m_hWnd = this;
    m_text = create.lpszName;
    m_style = DWORD(create.style);
    m_rect = CRect(create.x, create.y, create.x + create.cx, create.y + create.cy);
    m_normalRect = m_rect;
    m_id = id;
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    msgqueue::AddWindow(this);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    SendMessage(WM_DESTROY);
    // A child takes itself out of the list as it goes.
    while (!m_children.empty())
        m_children.back()->DestroyWindow();
    Unlink();
    m_dcs.clear();
    msgqueue::RemoveWindow(this);
    if (Capture() == this)
        Capture() = nullptr;
    m_hWnd = nullptr;
    PostNcDestroy();
    return TRUE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep)
{
    // A handler may destroy windows of the tree, so the list is copied and each window checked.
    const std::vector<CWnd*> children = m_children;
    for (CWnd* child : children) {
        if (!IsWindow(child))
            continue;
        child->SendMessage(message, wParam, lParam);
        if (deep && IsWindow(child))
            child->SendMessageToDescendants(message, wParam, lParam, deep);
    }
}

void CWnd::Unlink()
{
    if (!m_parent)
        return;
    std::vector<CWnd*>& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_parent = nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    for (CWnd* child : m_children)
        if (child->m_id == UINT(id))
            return child;
    return nullptr;
}

int CWnd::SetDlgCtrlID(int id)
{
    const int previous = int(m_id);
    m_id = UINT(id);
    return previous;
}

void CWnd::SetWindowText(LPCTSTR text)
{
    m_text = text;
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const
{
    if (!buffer || maxCount <= 0)
        return 0;
    const int count = std::min(m_text.GetLength(), maxCount - 1);
    std::memcpy(buffer, m_text.GetString(), size_t(count));
    buffer[count] = '\0';
    return count;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    const BOOL wasDisabled = !IsWindowEnabled();
    if (enable)
        m_style &= ~WS_DISABLED;
    else
        m_style |= WS_DISABLED;
    return wasDisabled;
}

BOOL CWnd::ShowWindow(int command)
{
    const BOOL wasVisible = (m_style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        m_style &= ~WS_VISIBLE;
        return wasVisible;
    }
    m_style |= WS_VISIBLE;
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (!IsIconic() && !IsZoomed())
            m_normalRect = m_rect;
        // A maximised window comes back maximised.
        if (!IsIconic())
            m_restoreToMaximized = IsZoomed();
        m_style = (m_style & ~WS_MAXIMIZE) | WS_MINIMIZE;
        SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SW_MAXIMIZE: {
        if (!IsIconic() && !IsZoomed())
            m_normalRect = m_rect;
        m_style = (m_style & ~WS_MINIMIZE) | WS_MAXIMIZE;
        CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        if (m_parent)
            m_parent->GetClientRect(&area);
        Place(area, SIZE_MAXIMIZED);
        break;
    }
    case SW_RESTORE:
        if (IsIconic() && m_restoreToMaximized) {
            ShowWindow(SW_MAXIMIZE);
            break;
        }
        [[fallthrough]];
    case SW_SHOWNORMAL:
        if (IsIconic() || IsZoomed()) {
            m_style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            Place(m_normalRect, SIZE_RESTORED);
        }
        break;
    default:
        break;
    }
    return wasVisible;
}

void CWnd::Place(const CRect& rect, UINT sizeType)
{
    m_rect = rect;
    SendMessage(WM_SIZE, sizeType, MAKELPARAM(rect.Width(), rect.Height()));
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    if (!m_hWnd || !placement)
        return FALSE;
    *placement = WINDOWPLACEMENT();
    placement->showCmd = UINT(!(m_style & WS_VISIBLE) ? SW_HIDE
                              : IsIconic()             ? SW_SHOWMINIMIZED
                              : IsZoomed()             ? SW_SHOWMAXIMIZED
                                                       : SW_SHOWNORMAL);
    placement->rcNormalPosition = (IsIconic() || IsZoomed()) ? m_normalRect : m_rect;
    if (IsIconic() && m_restoreToMaximized)
        placement->flags |= WPF_RESTORETOMAXIMIZED;
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    if (!m_hWnd || !placement)
        return FALSE;
    m_normalRect = placement->rcNormalPosition;
    if (!IsIconic() && !IsZoomed())
        Place(m_normalRect, SIZE_RESTORED);
    ShowWindow(int(placement->showCmd));
    if (IsIconic())
        m_restoreToMaximized = (placement->flags & WPF_RESTORETOMAXIMIZED) != 0;
    return TRUE;
}

BOOL CWnd::IsWindowVisible() const
{
    for (const CWnd* w = this; w; w = w->m_parent)
        if (!(w->m_style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    const CRect rect(x, y, x + width, y + height);
    m_rect = rect;
    if (!IsIconic() && !IsZoomed())
        m_normalRect = rect;
    // As on the system, a moved window hears of its size even when it kept it.
    if (m_hWnd)
        SendMessage(WM_SIZE, IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED, MAKELPARAM(width, height));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetClientRect(LPRECT rect) const
{
    *rect = CRect(0, 0, m_rect.Width(), m_rect.Height());
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    CRect r = m_rect;
    for (const CWnd* w = m_parent; w; w = w->m_parent)
        r.OffsetRect(w->m_rect.TopLeft());
    *rect = r;
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    CRect screen;
    GetWindowRect(&screen);
    point->x += screen.left;
    point->y += screen.top;
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    CRect screen;
    GetWindowRect(&screen);
    point->x -= screen.left;
    point->y -= screen.top;
}

void CWnd::Invalidate(BOOL)
{
    m_invalid = true;
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL) const
{
    if (rect) {
        *rect = CRect();
        if (m_invalid)
            GetClientRect(rect);
    }
    return m_invalid;
}

void CWnd::UpdateWindow()
{
    if (!m_hWnd || !m_invalid)
        return;
    m_invalid = false;
    SendMessage(WM_PAINT);
}

CWnd* CWnd::SetCapture()
{
    CWnd* previous = Capture();
    Capture() = this;
    return previous;
}

CWnd* CWnd::GetCapture()
{
    return Capture();
}

BOOL ReleaseCapture()
{
    Capture() = nullptr;
    return TRUE;
}

LRESULT SendMouseMessage(CWnd* window, UINT message, UINT flags, CPoint point)
{
    CWnd* target = Capture() ? Capture() : window;
    if (!target)
        return 0;
    if (target != window && window) {
        window->ClientToScreen(&point);
        target->ScreenToClient(&point);
    }
    return target->SendMessage(message, flags, MAKELPARAM(point.x, point.y));
}

void CWnd::DragAcceptFiles(BOOL accept)
{
    m_acceptFiles = accept;
}

void CWnd::SetFont(CFont* font, BOOL)
{
    m_font = font;
    m_fontCopy.DeleteObject();
    LOGFONTA description;
    if (font && font->GetLogFont(&description))
        m_fontCopy.CreateFontIndirect(&description);
}

CDC* CWnd::GetDC()
{
    const WindowDCFactory& factory = DCFactory();
    std::unique_ptr<CDC> dc = factory ? factory(m_rect.Width(), m_rect.Height())
                                      : MakeCairoDC(m_rect.Width(), m_rect.Height());
    if (!dc)
        return nullptr;
    if (m_fontCopy.GetSafeHandle())
        dc->SelectObject(&m_fontCopy);
    m_dcs.push_back(std::move(dc));
    return m_dcs.back().get();
}

int CWnd::ReleaseDC(CDC* dc)
{
    const auto it = std::find_if(m_dcs.begin(), m_dcs.end(), [dc](const auto& d) { return d.get() == dc; });
    if (it == m_dcs.end())
        return 0;
    m_dcs.erase(it);
    return 1;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    return msgqueue::OnOwnThread(this) ? WindowProc(message, wParam, lParam)
                                       : msgqueue::SendAcross(this, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(this, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, std::nullptr_t)
{
    return msgqueue::SetTimer(this, nIDEvent, nElapse);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return msgqueue::KillTimer(this, nIDEvent);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND w = pMsg->hwnd; w && IsWindow(w); w = w->m_parent) {
        if (w->PreTranslateMessage(pMsg))
            return TRUE;
        if (w == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    case WM_NOTIFY:
        return OnNotify(wParam, lParam, pResult);
    default:
        break;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (!entry)
        return FALSE;
    *pResult = entry->handler(*this, AfxMessageCall{message, wParam, lParam, 0, nullptr});
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menus and accelerators (high word 1) send no control; only controls have notification codes.
    const int code = lParam ? int(HIWORD(DWORD(wParam))) : CN_COMMAND;
    return OnCmdMsg(LOWORD(DWORD(wParam)), code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    AFX_NOTIFY notify{pResult, header};
    return OnCmdMsg(UINT(header->idFrom), int(MAKELONG(WORD(header->code), WM_NOTIFY)), &notify, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return GetWindowText(reinterpret_cast<LPTSTR>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return GetWindowTextLength();
    default:
        return 0;
    }
}

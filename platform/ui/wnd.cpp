#include "wnd.h"

#include "platform/gdi/cairodc.h"
#include "platform/gdi/memdc.h"
#include "clipboard.h"
#include "cursor.h"
#include "menu.h"
#include "metrics.h"
#include "msgqueue.h"
#include "ownerdraw.h"
#include "scrollbar.h"
#include "view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// The rectangle moved into the work area, and shrunk where it is larger.
CRect FittedIntoWorkArea(const CRect& rect)
{
    CRect area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const int width = std::min(rect.Width(), area.Width());
    const int height = std::min(rect.Height(), area.Height());
    const int left = std::clamp(int(rect.left), int(area.left), int(area.right) - width);
    const int top = std::clamp(int(rect.top), int(area.top), int(area.bottom) - height);
    return CRect(left, top, left + width, top + height);
}

WindowDCFactory& DCFactory()
{
    static WindowDCFactory factory;
    return factory;
}

// The window with the keyboard focus, one per thread as each thread has its own input.
thread_local CWnd* t_focus = nullptr;

// Mouse capture belongs to one window of the user-interface thread.
CWnd*& Capture()
{
    static CWnd* capture = nullptr;
    return capture;
}

}  // namespace

WindowDCFactory SetWindowDCFactory(WindowDCFactory factory)
{
    return std::exchange(DCFactory(), std::move(factory));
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
    if (t_focus == this)
        t_focus = nullptr;
    m_dcs.clear();
    msgqueue::RemoveWindow(this);
    if (Capture() == this)
        Capture() = nullptr;
    m_hWnd = nullptr;
    PostNcDestroy();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* old = parent ? parent->GetDlgItem(int(id)) : nullptr;
    if (m_hWnd || !old)
        return FALSE;
    m_hWnd = this;
    m_text = old->m_text;
    m_style = old->m_style;
    m_rect = old->m_rect;
    m_id = old->m_id;
    SetFont(old->m_font ? &old->m_fontCopy : nullptr);
    m_font = old->m_font;
    m_parent = parent;
    std::replace(parent->m_children.begin(), parent->m_children.end(), old, this);
    m_children.swap(old->m_children);
    for (CWnd* child : m_children)
        child->m_parent = this;
    if (t_focus == old)
        t_focus = this;
    old->m_parent = nullptr;
    old->m_dcs.clear();
    msgqueue::RemoveWindow(old);
    old->m_hWnd = nullptr;
    msgqueue::AddWindow(this);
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
        CRect area;
        if (m_parent)
            m_parent->GetClientRect(&area);
        else
            SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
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
                              : IsIconic()            ? SW_SHOWMINIMIZED
                              : IsZoomed()            ? SW_SHOWMAXIMIZED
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
    // A placement stored on a larger display comes back whole on this one.
    if (!m_parent)
        m_normalRect = FittedIntoWorkArea(m_normalRect);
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
    if (window) {
        POINT screen = point;
        window->ClientToScreen(&screen);
        NotePointerPosition(screen);
    }
    if (!Capture()) {
        target->SendMessage(WM_SETCURSOR, WPARAM(target), LPARAM(MAKELONG(WORD(HTCLIENT), WORD(message))));
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            ActivateViewOnPress(target);
    }
    if (!IsWindow(target))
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

CWnd* CWnd::SetFocus()
{
    CWnd* previous = t_focus;
    if (!m_hWnd || previous == this)
        return previous;
    t_focus = this;
    if (previous)
        previous->SendMessage(WM_KILLFOCUS, WPARAM(this), 0);
    // The window that lost the focus may have given it to another meanwhile.
    if (t_focus == this)
        SendMessage(WM_SETFOCUS, WPARAM(previous), 0);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    return t_focus;
}

CDC* CWnd::GetDC()
{
    const WindowDCFactory& factory = DCFactory();
    std::unique_ptr<CDC> dc = factory ? factory(m_rect.Width(), m_rect.Height()) : std::make_unique<CBitmapDC>(Image());
    if (!dc)
        return nullptr;
    if (m_fontCopy.GetSafeHandle())
        dc->SelectObject(&m_fontCopy);
    m_dcs.push_back(std::move(dc));
    return m_dcs.back().get();
}

std::shared_ptr<BitmapData> CWnd::Image()
{
    // An image needs at least one pixel; text is measured the same on any size.
    const int width = std::max(m_rect.Width(), 1), height = std::max(m_rect.Height(), 1);
    if (m_image && m_image->width == width && m_image->height == height)
        return m_image;
    auto image = std::make_shared<BitmapData>(width, height, 32, true, width * 4);
    if (m_image) {
        // Resized: what still fits stays, and so does the pixel format.
        const int w = std::min(width, m_image->width);
        std::vector<std::uint32_t> row(size_t(m_image->width));
        for (int y = 0; y < std::min(height, m_image->height); ++y) {
            m_image->ReadRow(y, 0, w, row.data());
            image->WriteRow(y, 0, w, row.data());
        }
        image->pixelFormat = m_image->pixelFormat;
    }
    m_image = std::move(image);
    return m_image;
}

int CWnd::ReleaseDC(CDC* dc)
{
    const auto it = std::find_if(m_dcs.begin(), m_dcs.end(), [dc](const auto& d) { return d.get() == dc; });
    if (it == m_dcs.end())
        return 0;
    m_dcs.erase(it);
    return 1;
}

BOOL CWnd::OpenClipboard()
{
    return ::OpenClipboard(m_hWnd);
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
    if (entry) {
        *pResult = entry->handler(*this, AfxMessageCall{message, wParam, lParam, 0, nullptr});
        return TRUE;
    }
    // What the window does not handle itself goes to the control it concerns.
    switch (message) {
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item && item->CtlType != ODT_MENU && ReflectToControl(item->hwndItem, message, wParam, lParam, pResult);
    }
    case WM_MEASUREITEM: {
        const MEASUREITEMSTRUCT* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        return item && item->CtlType != ODT_MENU &&
               ReflectToControl(GetDlgItem(int(item->CtlID)), message, wParam, lParam, pResult);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        return ReflectToControl(reinterpret_cast<CWnd*>(lParam), message, wParam, lParam, pResult);
    default:
        return FALSE;
    }
}

BOOL CWnd::ReflectToControl(CWnd* control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a child may be sent on: anything else in lParam is no window of ours.
    if (!control || control == this || !IsWindow(control) || control->m_parent != this)
        return FALSE;
    return control->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT ignored = 0;
    LRESULT* result = pResult ? pResult : &ignored;
    if (message == WM_NOTIFY) {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, header->code);
        if (!entry)
            return FALSE;
        AFX_NOTIFY notify{result, header};
        return entry->handler(*this, AfxMessageCall{message, wParam, lParam, UINT(header->idFrom), &notify}) != 0;
    }
    const UINT code = message == WM_COMMAND ? HIWORD(DWORD(wParam)) : 0;
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + message, code);
    if (!entry)
        return FALSE;
    const LRESULT answer =
        entry->handler(*this, AfxMessageCall{message, wParam, lParam, UINT(GetDlgCtrlID()), nullptr});
    // A notification's handler says whether it took it; a message's gives its result.
    if (message == WM_COMMAND)
        return answer != 0;
    *result = answer;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    LRESULT ignored = 0;
    if (lParam && ReflectToControl(reinterpret_cast<CWnd*>(lParam), WM_COMMAND, wParam, lParam, &ignored))
        return TRUE;
    // Menus and accelerators (high word 1) send no control; only controls have notification codes.
    const int code = lParam ? int(HIWORD(DWORD(wParam))) : CN_COMMAND;
    return OnCmdMsg(LOWORD(DWORD(wParam)), code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    if (ReflectToControl(header->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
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
    case WM_MOUSEWHEEL: {
        if (!(m_style & (WS_VSCROLL | WS_HSCROLL)))
            return m_parent ? m_parent->SendMessage(message, wParam, lParam) : 0;
        // Away from the user scrolls up (or left); a fine wheel's fractions add up per message.
        const int lines = GET_WHEEL_DELTA_WPARAM(wParam) * WHEEL_SCROLL_LINES / WHEEL_DELTA;
        const UINT scroll = (m_style & WS_VSCROLL) ? WM_VSCROLL : WM_HSCROLL;
        for (int i = 0; i < std::abs(lines) && IsWindow(this); ++i)
            SendMessage(scroll, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        if (lines != 0 && IsWindow(this))
            SendMessage(scroll, SB_ENDSCROLL, 0);
        return TRUE;
    }
    case WM_SETCURSOR:
        return m_parent ? m_parent->SendMessage(message, wParam, lParam) : FALSE;
    default:
        return 0;
    }
}

BOOL CWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return BOOL(DefWindowProc(WM_SETCURSOR, WPARAM(pWnd), LPARAM(MAKELONG(WORD(nHitTest), WORD(message)))));
}

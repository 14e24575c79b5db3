// CWnd: a window of the in-memory window tree. Every window keeps its own state (control id,
// text, style, rectangle, font, children) so that the program runs the same with no screen: tests
// make windows, set their values and read them back, and the on-screen backend only mirrors the
// tree. A window has no frame or caption of its own, so its client area is the whole window.
#pragma once

#include "platform/core/cstring.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobjects.h"
#include "platform/core/rect.h"
#include "cmdtarget.h"
#include "messages.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CFrameWnd;
class CMenu;
struct MenuData;
using HMENU = MenuData*;
// Item data of list and combo boxes and list controls: wide enough for a pointer.
using DWORD_PTR = std::uintptr_t;

// Window styles; a control's own styles use the low 16 bits.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
// A control that starts a group (radio buttons, the tab order's groups) and one Tab stops at.
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// A window with scroll bars of its own: the wheel scrolls it (WM_VSCROLL, else WM_HSCROLL).
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// ShowWindow commands: every one but SW_HIDE shows the window.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// What WM_CREATE (lParam) tells the new window.
struct CREATESTRUCT {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCTSTR lpszName = nullptr;
    LPCTSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// A window's normal, minimised and maximised places. WPF_RESTORETOMAXIMIZED: a minimised window
// comes back maximised.
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;
struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition{-1, -1};
    POINT ptMaxPosition{-1, -1};
    RECT rcNormalPosition{};
};

// Message-map entries of window messages.
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, &msgmap::Timer<ThisClass, &ThisClass::OnTimer>},
// void OnEnterIdle(UINT why, CWnd* who): a menu or a modal box waits for the user
#define ON_WM_ENTERIDLE() {WM_ENTERIDLE, 0, 0, 0, &msgmap::EnterIdle<ThisClass, &ThisClass::OnEnterIdle>},
// int OnCreate(LPCREATESTRUCT): -1 abandons the window
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, &msgmap::Create<ThisClass, &ThisClass::OnCreate>},
// void OnDestroy(), void OnClose(), void OnPaint()
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &msgmap::Plain<ThisClass, &ThisClass::OnDestroy>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &msgmap::Plain<ThisClass, &ThisClass::OnClose>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &msgmap::Plain<ThisClass, &ThisClass::OnPaint>},
// void OnSize(UINT type, int cx, int cy)
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, &msgmap::Size<ThisClass, &ThisClass::OnSize>},
// void OnKeyDown(UINT key, UINT repeat, UINT flags)
#define ON_WM_KEYDOWN() {WM_KEYDOWN, 0, 0, 0, &msgmap::Key<ThisClass, &ThisClass::OnKeyDown>},
// void handler(UINT flags, CPoint point): the point in client coordinates
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, 0, &msgmap::Mouse<ThisClass, &ThisClass::OnMouseMove>},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, 0, &msgmap::Mouse<ThisClass, &ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, 0, &msgmap::Mouse<ThisClass, &ThisClass::OnLButtonUp>},
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, 0, 0, 0, &msgmap::Mouse<ThisClass, &ThisClass::OnLButtonDblClk>},
#define ON_WM_RBUTTONDOWN() {WM_RBUTTONDOWN, 0, 0, 0, &msgmap::Mouse<ThisClass, &ThisClass::OnRButtonDown>},
#define ON_WM_RBUTTONUP() {WM_RBUTTONUP, 0, 0, 0, &msgmap::Mouse<ThisClass, &ThisClass::OnRButtonUp>},
// BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint): flags the keys held (MK_...),
// delta the turn (multiples of WHEEL_DELTA, positive away from the user); TRUE when it scrolled
#define ON_WM_MOUSEWHEEL() {WM_MOUSEWHEEL, 0, 0, 0, &msgmap::MouseWheel<ThisClass, &ThisClass::OnMouseWheel>},
// void OnContextMenu(CWnd* window, CPoint screenPoint)
#define ON_WM_CONTEXTMENU() {WM_CONTEXTMENU, 0, 0, 0, &msgmap::ContextMenu<ThisClass, &ThisClass::OnContextMenu>},
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message): TRUE when it set the cursor
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, &msgmap::SetCursorMessage<ThisClass, &ThisClass::OnSetCursor>},
// void OnSetFocus(CWnd* pOldWnd), void OnKillFocus(CWnd* pNewWnd)
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, &msgmap::Focus<ThisClass, &ThisClass::OnSetFocus>},
#define ON_WM_KILLFOCUS() {WM_KILLFOCUS, 0, 0, 0, &msgmap::Focus<ThisClass, &ThisClass::OnKillFocus>},
// BOOL OnQueryNewPalette(): what it mapped; void OnPaletteChanged(CWnd* pFocusWnd): the window that changed it
#define ON_WM_QUERYNEWPALETTE() \
    {WM_QUERYNEWPALETTE, 0, 0, 0, &msgmap::QueryNewPalette<ThisClass, &ThisClass::OnQueryNewPalette>},
#define ON_WM_PALETTECHANGED() {WM_PALETTECHANGED, 0, 0, 0, &msgmap::Focus<ThisClass, &ThisClass::OnPaletteChanged>},
// void OnSizing(UINT fwSide, LPRECT pRect): the user drags a border; the handler may change the rectangle
#define ON_WM_SIZING() {WM_SIZING, 0, 0, 0, &msgmap::Sizing<ThisClass, &ThisClass::OnSizing>},

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Leaves the tree: the window is destroyed with its child windows.
    ~CWnd() override;

    // Makes the window a child of parent (a top-level window for none) with the rectangle in the
    // parent's client coordinates (in screen coordinates for a top-level window). The class name
    // is kept only for the on-screen backend. FALSE when the window exists already or the parent
    // is no window.
    // PreCreateWindow may change the style, place and name first; the window then gets WM_CREATE
    // with createParams in its CREATESTRUCT, and when it answers -1 it is destroyed again and
    // Create fails.
    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID createParams = nullptr);
    // Sends WM_DESTROY, destroys the child windows, then this one, and calls PostNcDestroy; the
    // C++ objects stay unless PostNcDestroy deletes them.
    BOOL DestroyWindow();
    // Takes the place of the child with that id, which was made with the generic Create: this
    // object gets its id, text, style, rectangle, font and place among its siblings, so that a
    // class of the program serves a control a dialog template made. FALSE when this window
    // exists already or the parent has no such child.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    static CWnd* FromHandle(HWND hWnd) { return hWnd; }

    // The tree.
    CWnd* GetParent() const { return m_parent; }
    // The first direct child with that id, null when there is none.
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const { return int(m_id); }
    int SetDlgCtrlID(int id);
    const std::vector<CWnd*>& Children() const { return m_children; }
    // The nearest frame among the ancestors (frame.h).
    CFrameWnd* GetParentFrame() const;
    // Sends the message to every child window, and with deep to their children too.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

    // The child controls by id; nothing happens (0, empty) when there is no such child.
    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, CString& text) const;
    // The number in decimal, signed or not.
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    // The child's text as a decimal number between blanks (signed: with an optional minus);
    // *translated says whether it was one within 32 bits, the result is 0 when not.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    // A check box's or radio button's check state (BST_...).
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks the radio button idCheck and clears the others with ids from idFirst to idLast.
    void CheckRadioButton(int idFirst, int idLast, int idCheck);
    // The first checked radio button with an id from idFirst to idLast, 0 for none.
    int GetCheckedRadioButton(int idFirst, int idLast) const;

    // Text.
    void SetWindowText(LPCTSTR text);
    void GetWindowText(CString& text) const { text = m_text; }
    // Copies at most maxCount - 1 bytes and a terminator; returns the bytes copied.
    int GetWindowText(LPTSTR buffer, int maxCount) const;
    int GetWindowTextLength() const { return m_text.GetLength(); }

    // State. EnableWindow returns whether the window was disabled, ShowWindow whether it was
    // visible. A window is shown on screen only when it and all its ancestors are visible.
    DWORD GetStyle() const { return m_style; }
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const { return (m_style & WS_DISABLED) == 0; }
    // SW_MINIMIZE and its kin minimise the window, SW_MAXIMIZE maximises it to the parent's
    // client area (the screen for a top-level window), SW_SHOWNORMAL brings back its normal
    // place, and so does SW_RESTORE unless the window was maximised before it was minimised
    // (WPF_RESTORETOMAXIMIZED). A window that changes size gets WM_SIZE.
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const { return (m_style & WS_MINIMIZE) != 0; }
    BOOL IsZoomed() const { return (m_style & WS_MAXIMIZE) != 0; }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    // Takes the normal place and shows the window with the placement's command.
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);

    // Geometry. A moved window gets WM_SIZE.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    void GetClientRect(LPRECT rect) const;
    // In screen coordinates.
    void GetWindowRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ScreenToClient(LPPOINT point) const;

    // Painting: an invalid window gets WM_PAINT from UpdateWindow.
    void Invalidate(BOOL erase = TRUE);
    BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) const;
    void UpdateWindow();

    // Mouse messages go to the capturing window (mouse.h); returns the window that had it.
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Whether WM_DROPFILES may come (dropfiles.h).
    void DragAcceptFiles(BOOL accept = TRUE);
    BOOL AcceptsDroppedFiles() const { return m_acceptFiles; }

    // The keyboard focus of the calling thread. SetFocus sends WM_KILLFOCUS to the window that
    // had it and WM_SETFOCUS to this one, and an edit or combo box tells its parent (EN_KILLFOCUS,
    // EN_SETFOCUS, CBN_KILLFOCUS, CBN_SETFOCUS). Returns the window that had the focus.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // The font controls draw their text in; null means the system font. The window keeps a copy
    // of the description, so a font deleted after SetFont still measures right.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const { return m_font; }
    // SetRedraw(FALSE) suspends the window's painting, as around a long refill, until
    // SetRedraw(TRUE); the window's state changes meanwhile as ever.
    void SetRedraw(BOOL redraw = TRUE) { m_redrawSuspended = !redraw; }
    BOOL IsRedrawSuspended() const { return m_redrawSuspended; }
    // A device context of the client area with the window's font selected; hand it back with
    // ReleaseDC, which returns 0 for a context that is not this window's. It draws into the
    // window's image, which keeps what the window last showed (white at first) and follows the
    // window's size.
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    // Opens the clipboard for this window (clipboard.h); FALSE while it is open.
    BOOL OpenClipboard();

    // Runs WindowProc on the window's thread (at once on that thread; another thread waits for
    // the result, serving what is sent to it meanwhile); 0 for a window that does not exist.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Puts the message on the queue of the window's thread; from any thread. FALSE for a window
    // that does not exist.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // WM_TIMER every elapse milliseconds of the program clock (at least 10), generated when the
    // queue is asked and the time has come, one at a time: a timer that fell behind fires once.
    // Setting an existing id starts it anew. Returns the id, 0 for id 0 or no window; timers
    // here only post messages, so the procedure must be null.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, std::nullptr_t lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // Called by the run loop before a message of this window or its children is dispatched;
    // TRUE when the window took the message (for example as an accelerator).
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // PreTranslateMessage of the message's window and its parents up to hWndStop; TRUE when one
    // took it.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

protected:
    // OnWndMsg, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE, with the result, when the message map or OnCommand or OnNotify handled the message.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Routes the command (low word of wParam; the high word a control's notification code, lParam
    // the control) through OnCmdMsg; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Routes the notification (lParam its NMHDR) through OnCmdMsg; TRUE when handled.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A message its parent reflected to this control (see WM_REFLECT_BASE): handled by the
    // control's reflection entries; TRUE, with the result, when one took it (a handler of the
    // _EX kind that answers FALSE leaves the notification to the parent). Controls that draw
    // through their owner override it for WM_DRAWITEM and WM_MEASUREITEM.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // What a window does by itself: WM_SETTEXT (lParam the text; TRUE), WM_GETTEXT (wParam the
    // buffer size, lParam the buffer; the bytes copied) and WM_GETTEXTLENGTH; WM_MOUSEWHEEL
    // scrolls a window with a scroll bar (WS_VSCROLL, else WS_HSCROLL) by WHEEL_SCROLL_LINES
    // lines a notch through WM_VSCROLL or WM_HSCROLL and answers TRUE, and any other window hands
    // it on to its parent; WM_SETCURSOR goes to the parent, whose answer it gives (FALSE at the
    // top: the cursor stays as it is); 0 to the rest.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The last call for a destroyed window; windows that live on the heap delete themselves here.
    virtual void PostNcDestroy() {}
    // May change what Create makes; FALSE stops it.
    virtual BOOL PreCreateWindow(CREATESTRUCT& /*cs*/) { return TRUE; }

    // Handlers of window messages, for message maps to name; they do nothing here.
    void OnInitMenuPopup(CMenu* /*popup*/, UINT /*index*/, BOOL /*sysMenu*/) {}
    void OnTimer(UINT_PTR /*nIDEvent*/) {}
    void OnEnterIdle(UINT /*nWhy*/, CWnd* /*pWho*/) {}
    int OnCreate(LPCREATESTRUCT /*lpCreateStruct*/) { return 0; }
    void OnDestroy() {}
    // Destroys the window.
    void OnClose() { DestroyWindow(); }
    void OnPaint() {}
    void OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {}
    void OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {}
    void OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) {}
    void OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) {}
    void OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {}
    void OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {}
    void OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/) {}
    void OnRButtonUp(UINT /*nFlags*/, CPoint /*point*/) {}
    void OnContextMenu(CWnd* /*pWnd*/, CPoint /*pos*/) {}
    // What DefWindowProc does: the parent's answer.
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSetFocus(CWnd* /*pOldWnd*/) {}
    void OnKillFocus(CWnd* /*pNewWnd*/) {}
    void OnSizing(UINT /*fwSide*/, LPRECT /*pRect*/) {}
    BOOL OnQueryNewPalette() { return FALSE; }
    void OnPaletteChanged(CWnd* /*pFocusWnd*/) {}

    CString m_text;
    DWORD m_style = 0;

private:
    void Unlink();
    std::shared_ptr<BitmapData> Image();
    // Hands a control's message to the control; TRUE when it handled it.
    BOOL ReflectToControl(CWnd* control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Moves the window and tells it its new size.
    void Place(const CRect& rect, UINT sizeType);

    CWnd* m_parent = nullptr;
    std::vector<CWnd*> m_children;
    UINT m_id = 0;
    CRect m_rect;
    CRect m_normalRect;  // the place to restore while minimised or maximised
    bool m_restoreToMaximized = false;
    bool m_invalid = false;
    BOOL m_acceptFiles = FALSE;
    CFont* m_font = nullptr;
    CFont m_fontCopy;
    std::vector<std::unique_ptr<CDC>> m_dcs;
    std::shared_ptr<BitmapData> m_image;
    bool m_redrawSuspended = false;
};

// Ends the mouse capture.
BOOL ReleaseCapture();
// Delivers a mouse message as the user's mouse would: to the window under the pointer, or to the
// capturing window with the point turned into its client coordinates. Without a capture the
// window is first asked for its cursor (WM_SETCURSOR); the pointer's place (GetCursorPos) follows
// the point.
LRESULT SendMouseMessage(CWnd* window, UINT message, UINT flags, CPoint point);

namespace msgmap {

template <class T, auto F>
LRESULT Timer(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(UINT_PTR(call.wParam));
    return 0;
}

template <class T, auto F>
LRESULT EnterIdle(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(UINT(call.wParam), reinterpret_cast<CWnd*>(call.lParam));
    return 0;
}

template <class T, auto F>
LRESULT QueryNewPalette(CCmdTarget& target, const AfxMessageCall&)
{
    return (static_cast<T&>(target).*F)();
}

template <class T, auto F>
LRESULT Focus(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(reinterpret_cast<CWnd*>(call.wParam));
    return 0;
}

template <class T, auto F>
LRESULT Create(CCmdTarget& target, const AfxMessageCall& call)
{
    return (static_cast<T&>(target).*F)(reinterpret_cast<LPCREATESTRUCT>(call.lParam));
}

template <class T, auto F>
LRESULT Plain(CCmdTarget& target, const AfxMessageCall&)
{
    (static_cast<T&>(target).*F)();
    return 0;
}

template <class T, auto F>
LRESULT Size(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(UINT(call.wParam), SHORT(LOWORD(DWORD(call.lParam))),
                                 SHORT(HIWORD(DWORD(call.lParam))));
    return 0;
}

template <class T, auto F>
LRESULT Sizing(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(UINT(call.wParam), reinterpret_cast<LPRECT>(call.lParam));
    return TRUE;
}

template <class T, auto F>
LRESULT Key(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(UINT(call.wParam), LOWORD(DWORD(call.lParam)), HIWORD(DWORD(call.lParam)));
    return 0;
}

inline CPoint PointOf(LPARAM lParam)
{
    return CPoint(SHORT(LOWORD(DWORD(lParam))), SHORT(HIWORD(DWORD(lParam))));
}

template <class T, auto F>
LRESULT Mouse(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(UINT(call.wParam), PointOf(call.lParam));
    return 0;
}

template <class T, auto F>
LRESULT MouseWheel(CCmdTarget& target, const AfxMessageCall& call)
{
    return (static_cast<T&>(target).*F)(GET_KEYSTATE_WPARAM(call.wParam), GET_WHEEL_DELTA_WPARAM(call.wParam),
                                        PointOf(call.lParam));
}

template <class T, auto F>
LRESULT SetCursorMessage(CCmdTarget& target, const AfxMessageCall& call)
{
    return (static_cast<T&>(target).*F)(reinterpret_cast<CWnd*>(call.wParam), LOWORD(DWORD(call.lParam)),
                                        HIWORD(DWORD(call.lParam)));
}

template <class T, auto F>
LRESULT ContextMenu(CCmdTarget& target, const AfxMessageCall& call)
{
    (static_cast<T&>(target).*F)(reinterpret_cast<CWnd*>(call.wParam), PointOf(call.lParam));
    return 0;
}

}  // namespace msgmap

// Makes the device contexts of GetDC: from the window's client size. The process starts with
// Cairo contexts on the window's image, which measure text with the installed fonts; tests that
// count pixels install recording contexts. Returns the factory replaced (empty for the
// window's own contexts); an empty factory puts those back.
using WindowDCFactory = std::function<std::unique_ptr<CDC>(int width, int height)>;
WindowDCFactory SetWindowDCFactory(WindowDCFactory factory);

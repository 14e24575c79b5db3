// Window messages, the message record of the queue, notification headers and virtual keys, with
// the numbers of the Windows programming model: the program and its stored menus, accelerators
// and dialogs name them, and the on-screen backend translates its events into them.
#pragma once

#include "platform/core/types.h"

class CWnd;
// A window's handle is the window object itself, from Create until DestroyWindow.
using HWND = CWnd*;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
// Asks the window under the pointer for its cursor before each mouse message while no window
// holds the capture: wParam the window, lParam the hit-test code (low word) and the mouse
// message (high word); TRUE when the cursor was set.
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_ENTERIDLE = 0x0121;
// Mouse messages: wParam the keys held (MK_...), lParam the point in client coordinates
// (MAKELPARAM(x, y)).
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_MBUTTONUP = 0x0208;
// The wheel turned: wParam the keys held (MK_...) in its low word and the turn in its high word
// (GET_WHEEL_DELTA_WPARAM), lParam the pointer in screen coordinates.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELAST = 0x020A;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_DROPFILES = 0x0233;
// A window about to take the focus may realize its palette; it returns whether it did (the
// entries it mapped). The system palette changed: wParam the window that changed it. Only a
// palette display sends them; the program's windows take them like any other message.
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
// The framework's own messages: update the command states of bars at idle time (wParam: disable
// items without handlers), and a view's first update once its frame is complete.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_INITIALUPDATE = 0x0364;
// The program's own messages start here (WM_USER for one window class, WM_APP program-wide).
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Hit-test codes (WM_SETCURSOR): the pointer is in the client area.
constexpr UINT HTCLIENT = 1;

// WM_SIZING (wParam): the border or corner the user drags.
constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_RIGHT = 2;
constexpr WPARAM WMSZ_TOP = 3;
constexpr WPARAM WMSZ_TOPLEFT = 4;
constexpr WPARAM WMSZ_TOPRIGHT = 5;
constexpr WPARAM WMSZ_BOTTOM = 6;
constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// What WM_ENTERIDLE (wParam) says is waiting: a dialog or message box, or a menu.
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;

constexpr WPARAM MAKEWPARAM(WORD low, WORD high)
{
    return WPARAM(MAKELONG(low, high));
}

// The point of a mouse message: client coordinates in lParam, x in the low word.
constexpr LPARAM MAKELPARAM(int x, int y)
{
    return LPARAM(MAKELONG(WORD(x), WORD(y)));
}

// Mouse message keys and buttons (wParam).
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// The turn of one notch of the wheel: positive away from the user, negative towards the user.
// A fine wheel sends a fraction of it.
constexpr int WHEEL_DELTA = 120;
// The lines a window scrolls for a turn of one notch.
constexpr int WHEEL_SCROLL_LINES = 3;

// The parts of a WM_MOUSEWHEEL's wParam: the turn (multiples of WHEEL_DELTA) and the keys held.
constexpr short GET_WHEEL_DELTA_WPARAM(WPARAM wParam)
{
    return short(HIWORD(DWORD(wParam)));
}
constexpr WORD GET_KEYSTATE_WPARAM(WPARAM wParam)
{
    return LOWORD(DWORD(wParam));
}

// WM_SIZE kinds (wParam).
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// One message of the queue. The time is the program clock's (GetTickCount) when it was posted.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// The head of every WM_NOTIFY record (lParam): the sending control, its id, the notification.
struct NMHDR {
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};

// Notifications that every common control sends in WM_NOTIFY.
constexpr UINT NM_CLICK = UINT(-2);
constexpr UINT NM_DBLCLK = UINT(-3);
constexpr UINT NM_RETURN = UINT(-4);
constexpr UINT NM_CUSTOMDRAW = UINT(-12);

// Virtual keys (wParam of the keyboard messages): letters and digits are their upper-case
// characters. Ctrl+Break arrives as a key-down of VK_CANCEL.
constexpr WPARAM VK_CANCEL = 0x03;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;  // Alt
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
// The digits of the numeric keypad (with Num Lock on).
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_NUMPAD1 = 0x61;
constexpr WPARAM VK_NUMPAD2 = 0x62;
constexpr WPARAM VK_NUMPAD3 = 0x63;
constexpr WPARAM VK_NUMPAD4 = 0x64;
constexpr WPARAM VK_NUMPAD5 = 0x65;
constexpr WPARAM VK_NUMPAD6 = 0x66;
constexpr WPARAM VK_NUMPAD7 = 0x67;
constexpr WPARAM VK_NUMPAD8 = 0x68;
constexpr WPARAM VK_NUMPAD9 = 0x69;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F5 = 0x74;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F7 = 0x76;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F9 = 0x78;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;

// Scroll messages: sliders, spin buttons and scroll bars tell their parent of a move with
// WM_HSCROLL or WM_VSCROLL (by their orientation): the low word of wParam says how it moved,
// the high word gives the position for the thumb codes, lParam is the control. A parent that
// handles neither message hands it back to the control.
#pragma once

#include "msgqueue.h"
#include "wnd.h"

constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;

// How a scroll message moved: by a line or a page, by the thumb (while dragged, and where it was
// let go), to an end; SB_ENDSCROLL ends every move.
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINELEFT = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_LINERIGHT = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGELEFT = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_PAGERIGHT = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_LEFT = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_RIGHT = 7;
constexpr UINT SB_ENDSCROLL = 8;

// A window's own scroll bars.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// The controls that scroll (sliders and spin buttons derive from it): what the scroll handlers
// are given as the control, to be compared with it or asked for its id; null for a message that
// came from no such control.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};

// void OnHScroll(UINT code, UINT pos, CScrollBar* control), likewise OnVScroll
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, 0, &msgmap::Scroll<ThisClass, &ThisClass::OnHScroll>},
#define ON_WM_VSCROLL() {WM_VSCROLL, 0, 0, 0, &msgmap::Scroll<ThisClass, &ThisClass::OnVScroll>},

namespace msgmap {

template <class T, auto F>
LRESULT Scroll(CCmdTarget& target, const AfxMessageCall& call)
{
    const DWORD w = DWORD(call.wParam);
    // A position may be negative: the high word carries it as a signed 16-bit number.
    CWnd* control = reinterpret_cast<CWnd*>(call.lParam);
    (static_cast<T&>(target).*F)(LOWORD(w), UINT(int(short(HIWORD(w)))),
                                 IsWindow(control) ? dynamic_cast<CScrollBar*>(control) : nullptr);
    return 0;
}

}  // namespace msgmap

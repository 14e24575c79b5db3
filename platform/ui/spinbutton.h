// CSpinButtonCtrl: a pair of arrows that step a position within a range. Its buddy, usually the
// edit beside it, shows the position as a decimal number: the spin writes it there on every
// change and reads it back before each step, so what the user typed counts. A press on an arrow
// (WM_LBUTTONDOWN on its half, or the arrow keys) first asks the parent with UDN_DELTAPOS, which
// may refuse the step; a step taken moves the position (clamped, or wrapped with UDS_WRAP) and
// tells the parent with WM_VSCROLL (WM_HSCROLL for UDS_HORZ) and SB_THUMBPOSITION; letting go
// sends SB_ENDSCROLL.
#pragma once

#include "scrollbar.h"

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;  // the buddy's text is the position
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;  // the buddy is the window created just before the spin
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
// The buddy's digits never carry thousands separators, so that the dialog reads back what the
// spin wrote; the style is kept for the templates that name it.
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

// The notification before a step (WM_NOTIFY): a non-zero answer refuses it.
constexpr UINT UDN_DELTAPOS = UINT(-722);
struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;  // the position before the step
    int iDelta = 0;  // the step proposed
};
using LPNMUPDOWN = NMUPDOWN*;

class CSpinButtonCtrl : public CScrollBar {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    // Range 0..100, position 0, base 10; with UDS_AUTOBUDDY, the window created before it in the
    // parent is its buddy.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The arrow up (right) moves towards upper, which may lie below lower.
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    // Upper in the low word, lower in the high word.
    DWORD GetRange() const { return MAKELONG(WORD(m_upper), WORD(m_lower)); }
    void GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
    void GetRange32(int& lower, int& upper) const;

    // The position, clamped to the range, also into the buddy; returns the previous one.
    int SetPos(int pos) { return SetPos32(pos); }
    int SetPos32(int pos);
    // Takes the buddy's number first; a buddy text that is no number in the range leaves the
    // position and says so (the high word of GetPos, *error).
    int GetPos();
    int GetPos32(BOOL* error = nullptr);

    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const { return m_buddy; }
    // 10 or 16 (the buddy's digits, hexadecimal with "0x"); returns the previous base, 0 for
    // another.
    int SetBase(int base);
    UINT GetBase() const { return UINT(m_base); }

private:
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    LRESULT OnKeyUp(WPARAM key, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    LRESULT OnLButtonUp(WPARAM, LPARAM);

    // Reads the buddy's number into the position; FALSE when it is none or out of range.
    BOOL TakeBuddyText();
    void ShowInBuddy();
    // One step towards upper (+1) or lower (-1), as the user asks it.
    void Step(int direction);
    UINT ScrollMessage() const;

    int m_lower = 0;
    int m_upper = 100;
    int m_pos = 0;
    int m_base = 10;
    CWnd* m_buddy = nullptr;

    DECLARE_MESSAGE_MAP()
};

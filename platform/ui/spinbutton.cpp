/*
 * Steps a position between two limits and keeps it in line with the number shown in a buddy
 * window. TakeBuddyText pulls the text into m_pos before a step or a query, and ShowInBuddy writes
 * it back after SetPos32; both do nothing without UDS_SETBUDDYINT or a live buddy. Step ties them
 * together: pull, ask the parent, move, write back, then tell the parent.
 */
#include "spinbutton.h"

#include "controlnotify.h"
#include "msgqueue.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CScrollBar)

BEGIN_MESSAGE_MAP(CSpinButtonCtrl, CScrollBar)
ON_MESSAGE(WM_KEYDOWN, &CSpinButtonCtrl::OnKeyDown)
ON_MESSAGE(WM_KEYUP, &CSpinButtonCtrl::OnKeyUp)
ON_MESSAGE(WM_LBUTTONDOWN, &CSpinButtonCtrl::OnLButtonDown)
ON_MESSAGE(WM_LBUTTONUP, &CSpinButtonCtrl::OnLButtonUp)
END_MESSAGE_MAP()

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("msctls_updown32", "", style, rect, parent, id))
        return FALSE;
    m_lower = 0;
    m_upper = 100;
    m_pos = 0;
    m_base = 10;
    m_buddy = nullptr;
    // CWnd::Create has just added this spin as the last child, so the window created before it is
    // the last but one.
    if ((style & UDS_AUTOBUDDY) && parent) {
        const std::vector<CWnd*>& siblings = parent->Children();
        if (siblings.size() >= 2)
            SetBuddy(siblings[siblings.size() - 2]);
    }
    return TRUE;
}

void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    // The limits keep the order given, because Step takes its direction from it. The position is
    // not clamped until it is next set or stepped.
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CSpinButtonCtrl::SetPos32(int pos)
{
    const int previous = m_pos;
    // std::clamp needs ordered bounds, and the range may run downwards.
    m_pos = std::clamp(pos, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    ShowInBuddy();
    return previous;
}

int CSpinButtonCtrl::GetPos()
{
    BOOL error = FALSE;
    const int pos = GetPos32(&error);
    // Only the low 16 bits of the position fit: 70000 comes back as 4464. GetPos32 gives it whole.
    return int(MAKELONG(WORD(pos), error ? 1 : 0));
}

int CSpinButtonCtrl::GetPos32(BOOL* error)
{
    const BOOL ok = TakeBuddyText();
    if (error)
        *error = !ok;
    return m_pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    CWnd* previous = m_buddy;
    m_buddy = buddy;
    // The new buddy's text is overwritten with the position, not read.
    ShowInBuddy();
    return previous;
}

int CSpinButtonCtrl::SetBase(int base)
{
    if (base != 10 && base != 16)
        return 0;
    return std::exchange(m_base, base);
}

BOOL CSpinButtonCtrl::TakeBuddyText()
{
    // With no text to read, m_pos stands as it is, which counts as success.
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy || !IsWindow(m_buddy))
        return TRUE;
    CString text;
    m_buddy->GetWindowText(text);
    text.TrimLeft();
    text.TrimRight();
    const char* begin = text.GetString();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, m_base);
    // Empty text leaves end at begin, and "12a" leaves it at the "a"; both are refused. The range
    // test precedes the narrowing to int. In base 16 strtoll accepts the "0x" that ShowInBuddy
    // writes.
    if (end == begin || *end != '\0' || errno == ERANGE || value < std::min(m_lower, m_upper) ||
        value > std::max(m_lower, m_upper))
        return FALSE;
    m_pos = int(value);
    return TRUE;
}

void CSpinButtonCtrl::ShowInBuddy()
{
    if (!(m_style & UDS_SETBUDDYINT) || !m_buddy || !IsWindow(m_buddy))
        return;
    CString text;
    if (m_base == 16)
        text.Format("0x%X", unsigned(m_pos));
    else
        text.Format("%d", m_pos);
    m_buddy->SetWindowText(text);
}

UINT CSpinButtonCtrl::ScrollMessage() const
{
    return (m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
}

void CSpinButtonCtrl::Step(int direction)
{
    // The result is ignored on purpose of the step: if the text is unusable, it starts from the
    // last good position.
    TakeBuddyText();
    NMUPDOWN change;
    change.iPos = m_pos;
    // In a range from 100 down to 0 the up arrow proposes -1, which leads towards upper.
    change.iDelta = m_upper >= m_lower ? direction : -direction;
    if (NotifyParent(*this, UDN_DELTAPOS, change.hdr) != 0)
        return;
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    // iDelta is read only after the parent has answered. The 64-bit sum cannot overflow near the
    // ends of int.
    long long pos = static_cast<long long>(m_pos) + change.iDelta;
    // Wrapping lands on the opposite end and carries no remainder: in 0..100, 99 plus 5 gives 0,
    // not 4.
    if (pos < low || pos > high)
        pos = (m_style & UDS_WRAP) ? (pos < low ? high : low) : std::clamp<long long>(pos, low, high);
    // At an end without UDS_WRAP nothing moves, so the parent gets no scroll message.
    if (pos == m_pos)
        return;
    SetPos32(int(pos));
    ScrollParent(*this, ScrollMessage(), SB_THUMBPOSITION, m_pos);
}

LRESULT CSpinButtonCtrl::OnKeyDown(WPARAM key, LPARAM)
{
    if (key == VK_UP || key == VK_RIGHT)
        Step(1);
    else if (key == VK_DOWN || key == VK_LEFT)
        Step(-1);
    return 0;
}

LRESULT CSpinButtonCtrl::OnKeyUp(WPARAM key, LPARAM)
{
    if (key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_LEFT)
        ScrollParent(*this, ScrollMessage(), SB_ENDSCROLL, m_pos);
    return 0;
}

LRESULT CSpinButtonCtrl::OnLButtonDown(WPARAM, LPARAM point)
{
    // The upper half is the arrow up; of a horizontal spin, the right half is the arrow right.
    CRect client;
    GetClientRect(&client);
    const int x = short(LOWORD(DWORD(point)));
    const int y = short(HIWORD(DWORD(point)));
    Step((m_style & UDS_HORZ) ? (x >= client.Width() / 2 ? 1 : -1) : (y < client.Height() / 2 ? 1 : -1));
    return 0;
}

LRESULT CSpinButtonCtrl::OnLButtonUp(WPARAM, LPARAM)
{
    // Sent on release whether or not the press moved the position.
    ScrollParent(*this, ScrollMessage(), SB_ENDSCROLL, m_pos);
    return 0;
}

/*
 * Keeps a position within a range and turns keys and mouse points into new positions. Keys and
 * mouse go through Move, which settles the position with SetPos before it tells the parent, while
 * SetPos and SetRange called directly send nothing. m_tracking marks a drag from button down to
 * button up. Ticks are worked out anew for each question from the set ones, the frequency and the
 * current range.
 */
#include "slider.h"

#include "controlnotify.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CSliderCtrl, CScrollBar)

BEGIN_MESSAGE_MAP(CSliderCtrl, CScrollBar)
ON_MESSAGE(WM_KEYDOWN, &CSliderCtrl::OnKeyDown)
ON_MESSAGE(WM_KEYUP, &CSliderCtrl::OnKeyUp)
ON_MESSAGE(WM_LBUTTONDOWN, &CSliderCtrl::OnLButtonDown)
ON_MESSAGE(WM_MOUSEMOVE, &CSliderCtrl::OnMouseMove)
ON_MESSAGE(WM_LBUTTONUP, &CSliderCtrl::OnLButtonUp)
END_MESSAGE_MAP()

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("msctls_trackbar32", "", style, rect, parent, id))
        return FALSE;
    // Member initialisers run once per object; setting the values here gives a second Create the
    // same start.
    m_min = m_pos = 0;
    m_max = 100;
    m_lineSize = m_ticFreq = 1;
    m_pageSize = 20;
    m_tics.clear();
    m_tracking = false;
    return TRUE;
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL)
{
    m_min = minimum;
    // Keeps m_min <= m_max, which std::clamp in SetPos requires: SetRange(10, 5) gives the range
    // 10..10.
    m_max = std::max(minimum, maximum);
    SetPos(m_pos);
}

void CSliderCtrl::GetRange(int& minimum, int& maximum) const
{
    minimum = m_min;
    maximum = m_max;
}

void CSliderCtrl::SetPos(int pos)
{
    m_pos = std::clamp(pos, m_min, m_max);
}

int CSliderCtrl::SetLineSize(int size)
{
    return std::exchange(m_lineSize, size);
}

int CSliderCtrl::SetPageSize(int size)
{
    return std::exchange(m_pageSize, size);
}

void CSliderCtrl::SetTicFreq(int frequency)
{
    // A frequency below 1 would keep the loop in InnerTics from ever reaching the maximum.
    m_ticFreq = std::max(frequency, 1);
}

BOOL CSliderCtrl::SetTic(int pos)
{
    // The ends are refused because GetNumTics counts them by itself. A tick already set still
    // returns TRUE but is not stored twice.
    if (pos <= m_min || pos >= m_max)
        return FALSE;
    if (std::find(m_tics.begin(), m_tics.end(), pos) == m_tics.end())
        m_tics.push_back(pos);
    return TRUE;
}

void CSliderCtrl::ClearTics(BOOL)
{
    m_tics.clear();
}

std::vector<int> CSliderCtrl::InnerTics() const
{
    std::vector<int> tics;
    if (m_style & TBS_NOTICKS)
        return tics;
    // SetRange leaves m_tics alone, so ticks outside the present range are skipped here and show
    // again once the range widens.
    for (int t : m_tics)
        if (t > m_min && t < m_max)
            tics.push_back(t);
    // The counter is 64-bit because the step past a maximum near INT_MAX would overflow an int.
    // Range 0..10 with frequency 4 gives 4 and 8.
    if (m_style & TBS_AUTOTICKS)
        for (long long t = static_cast<long long>(m_min) + m_ticFreq; t < m_max; t += m_ticFreq)
            tics.push_back(int(t));
    std::sort(tics.begin(), tics.end());
    // std::unique drops only equal neighbours, hence the sort first; a set tick that falls on an
    // automatic one counts once.
    tics.erase(std::unique(tics.begin(), tics.end()), tics.end());
    return tics;
}

UINT CSliderCtrl::GetNumTics() const
{
    return (m_style & TBS_NOTICKS) ? 0 : UINT(InnerTics().size() + 2);
}

int CSliderCtrl::GetTic(int index) const
{
    const std::vector<int> tics = InnerTics();
    return index >= 0 && index < int(tics.size()) ? tics[size_t(index)] : -1;
}

void CSliderCtrl::Move(UINT code, int pos)
{
    SetPos(pos);
    const bool thumb = code == TB_THUMBPOSITION || code == TB_THUMBTRACK;
    // Sends m_pos rather than pos, since SetPos may have clamped it; codes other than the two
    // thumb codes carry 0.
    ScrollParent(*this, (m_style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL, code, thumb ? m_pos : 0);
}

LRESULT CSliderCtrl::OnKeyDown(WPARAM key, LPARAM)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        Move(TB_LINEUP, m_pos - m_lineSize);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        Move(TB_LINEDOWN, m_pos + m_lineSize);
        break;
    case VK_PRIOR:
        Move(TB_PAGEUP, m_pos - m_pageSize);
        break;
    case VK_NEXT:
        Move(TB_PAGEDOWN, m_pos + m_pageSize);
        break;
    case VK_HOME:
        Move(TB_TOP, m_min);
        break;
    case VK_END:
        Move(TB_BOTTOM, m_max);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CSliderCtrl::OnKeyUp(WPARAM key, LPARAM)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        Move(TB_ENDTRACK, m_pos);
        break;
    default:
        break;
    }
    return 0;
}

// Scales the point's share of the channel to the range. With a client width of 101 (length 100)
// and range 0..10, x = 37 gives (37 * 10 * 2 + 100) / 200 = 4.
int CSliderCtrl::PosAt(LPARAM point) const
{
    CRect client;
    GetClientRect(&client);
    const bool vertical = (m_style & TBS_VERT) != 0;
    // The cast to short keeps a point left of or above the client negative, so it clamps to the
    // minimum.
    const long long at = vertical ? short(HIWORD(DWORD(point))) : short(LOWORD(DWORD(point)));
    // At least 1, as the length is a divisor below and the client may be empty.
    const long long length = std::max(vertical ? client.Height() - 1 : client.Width() - 1, 1);
    const long long span = static_cast<long long>(m_max) - m_min;
    // Rounded to the nearest position.
    const long long offset = (std::clamp(at, 0LL, length) * span * 2 + length) / (2 * length);
    return int(m_min + offset);
}

LRESULT CSliderCtrl::OnLButtonDown(WPARAM, LPARAM point)
{
    m_tracking = true;
    Move(TB_THUMBTRACK, PosAt(point));
    return 0;
}

LRESULT CSliderCtrl::OnMouseMove(WPARAM keys, LPARAM point)
{
    if (m_tracking && (keys & MK_LBUTTON))
        Move(TB_THUMBTRACK, PosAt(point));
    return 0;
}

LRESULT CSliderCtrl::OnLButtonUp(WPARAM, LPARAM point)
{
    // A release without a press on this slider sends nothing.
    if (!m_tracking)
        return 0;
    m_tracking = false;
    Move(TB_THUMBPOSITION, PosAt(point));
    Move(TB_ENDTRACK, m_pos);
    return 0;
}

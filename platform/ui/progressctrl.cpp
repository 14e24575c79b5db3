/*
 * Keeps the bar's position inside its range: an offset or step is added in 64 bits, so the sum
 * cannot overflow, and SetPos clamps the result.
 */
#include "progressctrl.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("msctls_progress32", "", style, rect, parent, id))
        return FALSE;
    m_lower = m_pos = 0;
    m_upper = 100;
    m_step = 10;
    return TRUE;
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    m_lower = lower;
    // The clamp in SetPos needs lower <= upper, so a reversed range shrinks to the single value
    // lower.
    m_upper = std::max(lower, upper);
    SetPos(m_pos);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CProgressCtrl::SetPos(int pos)
{
    return std::exchange(m_pos, std::clamp(pos, m_lower, m_upper));
}

int CProgressCtrl::OffsetPos(int offset)
{
    return SetPos(int(std::clamp<long long>(static_cast<long long>(m_pos) + offset, m_lower, m_upper)));
}

int CProgressCtrl::SetStep(int step)
{
    return std::exchange(m_step, step);
}

int CProgressCtrl::StepIt()
{
    long long pos = static_cast<long long>(m_pos) + m_step;
    // The overshoot carries over: in 0..100 a step of 10 from 95 makes 105, then 5. The final
    // clamp catches steps longer than the range.
    if (pos > m_upper)
        pos = m_lower + (pos - m_upper);
    if (pos < m_lower)
        pos = m_upper - (m_lower - pos);
    return SetPos(int(std::clamp<long long>(pos, m_lower, m_upper)));
}

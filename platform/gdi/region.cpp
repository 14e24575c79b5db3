/*
 * Keeps one normalised rectangle and a flag that says whether it counts; the hit tests check the
 * flag first, since deleting leaves the old rectangle in place.
 */
#include "region.h"

#include <algorithm>

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    if (m_created)
        return FALSE;
    // Corners (20, 5) and (10, 15) are stored as 10, 5, 20, 15. Equal coordinates make a region
    // that contains nothing.
    m_rect = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    m_created = true;
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect)
{
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL CRgn::RectInRegion(const RECT* rect) const
{
    if (!m_created)
        return FALSE;
    const LONG left = std::max(std::min(rect->left, rect->right), m_rect.left);
    const LONG right = std::min(std::max(rect->left, rect->right), m_rect.right);
    const LONG top = std::max(std::min(rect->top, rect->bottom), m_rect.top);
    const LONG bottom = std::min(std::max(rect->top, rect->bottom), m_rect.bottom);
    // Strict, so rectangles that only touch do not meet: region 10 to 20 against 20 to 30 leaves
    // 20 < 20.
    return left < right && top < bottom;
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return m_created && x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom;
}

BOOL CRgn::DeleteObject()
{
    if (!m_created)
        return FALSE;
    m_created = false;
    return TRUE;
}

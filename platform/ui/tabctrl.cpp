/*
 * Holds the tabs in a vector and the current one as an index into it, -1 for none. Inserting and
 * deleting adjust that index so that it keeps naming the same tab. Clicks, arrow keys and
 * SetCurFocus go through Choose, which asks and tells the parent, while SetCurSel just sets the
 * index. Tab rectangles are not stored: GetItemRect measures the texts anew, and a click is
 * matched against its answers.
 */
#include "tabctrl.h"

#include "controlnotify.h"

#include <algorithm>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CTabCtrl, CWnd)
ON_MESSAGE(WM_KEYDOWN, &CTabCtrl::OnKeyDown)
ON_MESSAGE(WM_LBUTTONDOWN, &CTabCtrl::OnLButtonDown)
END_MESSAGE_MAP()

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("SysTabControl32", "", style, rect, parent, id))
        return FALSE;
    m_items.clear();
    m_current = -1;
    m_images = nullptr;
    return TRUE;
}

int CTabCtrl::InsertItem(int item, LPCTSTR text)
{
    return InsertItem(item, text, -1);
}

int CTabCtrl::InsertItem(int item, LPCTSTR text, int image)
{
    TCITEM tab;
    tab.mask = TCIF_TEXT | TCIF_IMAGE;
    // The cast is needed because GetItem writes through the same field; SetItem only reads it.
    tab.pszText = const_cast<LPSTR>(text);
    tab.iImage = image;
    return InsertItem(item, &tab);
}

int CTabCtrl::InsertItem(int item, const TCITEM* tab)
{
    if (item < 0 || !tab)
        return -1;
    item = std::min(item, GetItemCount());
    m_items.insert(m_items.begin() + item, Item{});
    SetItem(item, tab);
    // Inserting at or before the current tab pushes it one place right: with tab 2 current, an
    // insertion at 2 makes it 3.
    if (m_current >= item)
        ++m_current;
    return item;
}

BOOL CTabCtrl::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return FALSE;
    m_items.erase(m_items.begin() + item);
    // With tab 2 current, deleting tab 0 makes it 1 and deleting tab 2 leaves -1. The parent is
    // not told.
    if (m_current == item)
        m_current = -1;
    else if (m_current > item)
        --m_current;
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    m_items.clear();
    m_current = -1;
    return TRUE;
}

BOOL CTabCtrl::GetItem(int item, TCITEM* tab) const
{
    if (item < 0 || item >= GetItemCount() || !tab)
        return FALSE;
    const Item& it = m_items[size_t(item)];
    // cchTextMax counts the terminating zero: a buffer of 4 receives "Gen" from "General".
    if ((tab->mask & TCIF_TEXT) && tab->pszText && tab->cchTextMax > 0) {
        const int count = std::min(it.text.GetLength(), tab->cchTextMax - 1);
        std::memcpy(tab->pszText, it.text.GetString(), size_t(count));
        tab->pszText[count] = '\0';
    }
    if (tab->mask & TCIF_IMAGE)
        tab->iImage = it.image;
    if (tab->mask & TCIF_PARAM)
        tab->lParam = it.data;
    return TRUE;
}

BOOL CTabCtrl::SetItem(int item, const TCITEM* tab)
{
    if (item < 0 || item >= GetItemCount() || !tab)
        return FALSE;
    Item& it = m_items[size_t(item)];
    // Fields outside the mask keep their values, so a tab inserted with only a text has image -1
    // and data 0.
    if (tab->mask & TCIF_TEXT)
        it.text = tab->pszText;
    if (tab->mask & TCIF_IMAGE)
        it.image = tab->iImage;
    if (tab->mask & TCIF_PARAM)
        it.data = tab->lParam;
    return TRUE;
}

int CTabCtrl::SetCurSel(int item)
{
    if (item < 0 || item >= GetItemCount())
        return -1;
    // The previous index is also -1 when no tab was current, so that answer alone does not mean
    // failure.
    return std::exchange(m_current, item);
}

void CTabCtrl::SetCurFocus(int item)
{
    if (item >= 0 && item < GetItemCount() && item != m_current)
        Choose(item);
}

BOOL CTabCtrl::Choose(int item)
{
    NMHDR header;
    // The parent, asked, may also have taken tabs away.
    if (NotifyParent(*this, TCN_SELCHANGING, header) != 0 || item >= GetItemCount())
        return FALSE;
    // Set before TCN_SELCHANGE goes out, so a parent that calls GetCurSel in its handler gets the
    // new tab.
    m_current = item;
    NotifyParent(*this, TCN_SELCHANGE, header);
    return TRUE;
}

BOOL CTabCtrl::GetItemRect(int item, LPRECT rect)
{
    if (item < 0 || item >= GetItemCount() || !rect)
        return FALSE;
    CDC* dc = GetDC();
    int left = 0;
    // Needs no end condition, as item is known to be in range. With texts 30 and 50 wide, tab 0
    // spans 0 to 42 and tab 1 spans 42 to 104.
    for (int i = 0;; ++i) {
        const int width = (dc ? dc->GetTextExtent(m_items[size_t(i)].text).cx : 0) + TAB_TEXT_PADDING;
        if (i == item) {
            *rect = CRect(left, 0, left + width, TAB_ROW_HEIGHT);
            break;
        }
        left += width;
    }
    if (dc)
        ReleaseDC(dc);
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) const
{
    if (!rect)
        return;
    CRect r(*rect);
    // The two branches are exact inverses: a window of (0, 0, 200, 100) gives the display area (4,
    // 24, 196, 96), and that gives the window again.
    if (larger)
        r = CRect(r.left - TAB_BORDER, r.top - TAB_BORDER - TAB_ROW_HEIGHT, r.right + TAB_BORDER,
                  r.bottom + TAB_BORDER);
    else
        r = CRect(r.left + TAB_BORDER, r.top + TAB_BORDER + TAB_ROW_HEIGHT, r.right - TAB_BORDER,
                  r.bottom - TAB_BORDER);
    *rect = r;
}

CImageList* CTabCtrl::SetImageList(CImageList* images)
{
    return std::exchange(m_images, images);
}

LRESULT CTabCtrl::OnKeyDown(WPARAM key, LPARAM)
{
    // With no current tab, m_current + 1 is 0, so the right key chooses the first tab and the left
    // key does nothing.
    if (key == VK_RIGHT && m_current + 1 < GetItemCount())
        Choose(m_current + 1);
    else if (key == VK_LEFT && m_current > 0)
        Choose(m_current - 1);
    return 0;
}

LRESULT CTabCtrl::OnLButtonDown(WPARAM, LPARAM point)
{
    // The casts to short keep the sign of the packed coordinates: 0xFFFF becomes -1, not 65535.
    const CPoint p{short(LOWORD(DWORD(point))), short(HIWORD(DWORD(point)))};
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(p)) {
            if (i != m_current)
                Choose(i);
            // Leaves the loop right after Choose, whose notifications may have changed the tabs.
            break;
        }
    }
    return 0;
}

#include "listctrl.h"

#include "platform/gdi/dc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CListCtrl, CWnd)
    ON_MESSAGE(LVM_INSERTITEM, &CListCtrl::OnInsertItemMessage)
    ON_MESSAGE(LVM_SETITEMTEXT, &CListCtrl::OnSetItemTextMessage)
    ON_MESSAGE(LVM_DELETEALLITEMS, &CListCtrl::OnDeleteAllItemsMessage)
    ON_MESSAGE(LVM_GETITEMCOUNT, &CListCtrl::OnGetItemCountMessage)
    ON_MESSAGE(LVM_INSERTCOLUMN, &CListCtrl::OnInsertColumnMessage)
    ON_MESSAGE(LVM_DELETECOLUMN, &CListCtrl::OnDeleteColumnMessage)
END_MESSAGE_MAP()

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("SysListView32", "", style, rect, parent, id))
        return FALSE;
    m_columns.clear();
    m_items.clear();
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    return std::exchange(m_extendedStyle, style);
}

int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem)
{
    if (column < 0)
        return -1;
    column = std::min(column, int(m_columns.size()));
    // The first column takes over the items' own texts.
    if (!m_columns.empty())
        for (Item& item : m_items)
            item.texts.insert(item.texts.begin() + column, CString());
    m_columns.insert(m_columns.begin() + column,
                     Column{CString(heading), format, std::max(width, 0), subItem < 0 ? column : subItem});
    return column;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= int(m_columns.size()))
        return FALSE;
    m_columns.erase(m_columns.begin() + column);
    if (!m_columns.empty())
        for (Item& item : m_items)
            item.texts.erase(item.texts.begin() + column);
    return TRUE;
}

BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const
{
    if (!info || column < 0 || column >= int(m_columns.size()))
        return FALSE;
    const Column& c = m_columns[size_t(column)];
    if (info->mask & LVCF_FMT)
        info->fmt = c.format;
    if (info->mask & LVCF_WIDTH)
        info->cx = c.width;
    if (info->mask & LVCF_SUBITEM)
        info->iSubItem = c.subItem;
    if ((info->mask & LVCF_TEXT) && info->pszText && info->cchTextMax > 0) {
        const int count = std::min(c.heading.GetLength(), info->cchTextMax - 1);
        std::memcpy(info->pszText, c.heading.GetString(), size_t(count));
        info->pszText[count] = '\0';
    }
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)].width : 0;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= int(m_columns.size()) || width < 0)
        return FALSE;
    m_columns[size_t(column)].width = width;
    return TRUE;
}

int CListCtrl::GetStringWidth(LPCTSTR text)
{
    CDC* dc = GetDC();
    if (!dc)
        return 0;
    const int width = dc->GetTextExtent(CString(text)).cx;
    ReleaseDC(dc);
    return width;
}

int CListCtrl::InsertItem(int item, LPCTSTR text)
{
    if (item < 0)
        return -1;
    item = std::min(item, GetItemCount());
    Item entry;
    entry.texts.resize(size_t(TextCount()));
    entry.texts[0] = text;
    m_items.insert(m_items.begin() + item, entry);
    return item;
}

BOOL CListCtrl::DeleteItem(int item)
{
    if (!IsValid(item))
        return FALSE;
    m_items.erase(m_items.begin() + item);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    m_items.clear();
    return TRUE;
}

BOOL CListCtrl::SetItemText(int item, int subItem, LPCTSTR text)
{
    if (!IsValid(item) || subItem < 0 || subItem >= TextCount())
        return FALSE;
    m_items[size_t(item)].texts[size_t(subItem)] = text;
    return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    if (!IsValid(item) || subItem < 0 || subItem >= TextCount())
        return CString();
    return m_items[size_t(item)].texts[size_t(subItem)];
}

int CListCtrl::GetItemText(int item, int subItem, LPTSTR buffer, int length) const
{
    if (!buffer || length <= 0)
        return 0;
    const CString text = GetItemText(item, subItem);
    const int count = std::min(text.GetLength(), length - 1);
    std::memcpy(buffer, text.GetString(), size_t(count));
    buffer[count] = '\0';
    return count;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    if (!IsValid(item))
        return FALSE;
    m_items[size_t(item)].data = data;
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    return IsValid(item) ? m_items[size_t(item)].data : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    mask &= LVIS_FOCUSED | LVIS_SELECTED;
    UINT exclusive = state & mask & LVIS_FOCUSED;
    if (m_style & LVS_SINGLESEL)
        exclusive |= state & mask & LVIS_SELECTED;
    // A state that one item at most may have cannot be given to all.
    if ((item == -1 && exclusive) || (item != -1 && !IsValid(item)))
        return FALSE;
    for (int i = 0; i < GetItemCount(); ++i) {
        UINT& s = m_items[size_t(i)].state;
        if (item == -1 || i == item)
            s = (s & ~mask) | (state & mask);
        else
            s &= ~exclusive;
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return IsValid(item) ? m_items[size_t(item)].state & mask : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const
{
    for (int i = std::max(start + 1, 0); i < GetItemCount(); ++i)
        if ((m_items[size_t(i)].state & flags) == flags)
            return i;
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    return UINT(std::count_if(m_items.begin(), m_items.end(),
                              [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; }));
}

// A position is the item's index plus one, so that null ends the walk.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(first) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int item = int(reinterpret_cast<std::uintptr_t>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(next) + 1);
    return item;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) const
{
    return IsValid(item);
}

LRESULT CListCtrl::OnInsertItemMessage(WPARAM, LPARAM lParam)
{
    const LVITEM* item = reinterpret_cast<const LVITEM*>(lParam);
    if (!item)
        return -1;
    const int index = InsertItem(item->iItem, (item->mask & LVIF_TEXT) ? item->pszText : "");
    if (index >= 0 && (item->mask & LVIF_PARAM))
        SetItemData(index, DWORD_PTR(item->lParam));
    if (index >= 0 && (item->mask & LVIF_STATE))
        SetItemState(index, item->state, item->stateMask);
    return index;
}

LRESULT CListCtrl::OnSetItemTextMessage(WPARAM wParam, LPARAM lParam)
{
    const LVITEM* item = reinterpret_cast<const LVITEM*>(lParam);
    return item && SetItemText(int(wParam), item->iSubItem, item->pszText);
}

LRESULT CListCtrl::OnDeleteAllItemsMessage(WPARAM, LPARAM)
{
    return DeleteAllItems();
}

LRESULT CListCtrl::OnGetItemCountMessage(WPARAM, LPARAM)
{
    return GetItemCount();
}

LRESULT CListCtrl::OnInsertColumnMessage(WPARAM wParam, LPARAM lParam)
{
    const LVCOLUMN* column = reinterpret_cast<const LVCOLUMN*>(lParam);
    if (!column)
        return -1;
    return InsertColumn(int(wParam), (column->mask & LVCF_TEXT) ? column->pszText : "",
                        (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT, (column->mask & LVCF_WIDTH) ? column->cx : -1,
                        (column->mask & LVCF_SUBITEM) ? column->iSubItem : -1);
}

LRESULT CListCtrl::OnDeleteColumnMessage(WPARAM wParam, LPARAM)
{
    return DeleteColumn(int(wParam));
}

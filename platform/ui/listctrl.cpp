/*
 * Keeps a list view's columns and rows, finds the row or column under a point, and paints the rows
 * with the parent's say through custom draw or owner draw. Columns and item cells run in parallel:
 * an item holds one cell per column, and a single cell while there are no columns, so a change to
 * one must be matched in the other. Mouse and key input becomes a target row, then a call of
 * SetItemState, which works through ChangeState and so tells the parent. Painting runs from
 * DrawItems through DrawRow to DrawCell. The parent may change the list while it is being told
 * something, so the loops that notify test the list afresh on each round.
 */
#include "listctrl.h"

#include "controlnotify.h"
#include "imagelist.h"
#include "syscolor.h"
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
ON_MESSAGE(WM_LBUTTONDOWN, &CListCtrl::OnLButtonDown)
ON_MESSAGE(WM_LBUTTONDBLCLK, &CListCtrl::OnLButtonDblClk)
ON_MESSAGE(WM_KEYDOWN, &CListCtrl::OnKeyDown)
END_MESSAGE_MAP()

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("SysListView32", "", style, rect, parent, id))
        return FALSE;
    // The object may have served an earlier window, so its columns and items are dropped before
    // the new one is used.
    m_columns.clear();
    m_items.clear();
    m_rowHeight = DEFAULT_LIST_ITEM_HEIGHT;
    // The owner is asked for a height once, here, with the default as the starting value;
    // GetItemRect and HitTest rely on all rows sharing one height.
    if (style & LVS_OWNERDRAWFIXED)
        m_rowHeight = MeasureOwnerItem(*this, ODT_LISTVIEW, 0, DEFAULT_LIST_ITEM_HEIGHT, 0);
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    // Returns the style that was set before, so that a caller can restore it.
    return std::exchange(m_extendedStyle, style);
}

// Puts a column at the given position and returns where it went, -1 for a negative position. A
// position past the end appends: 9 in a list of two columns becomes 2. Each item gets an empty
// cell at the same place, so later texts move along with their columns.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem)
{
    if (column < 0)
        return -1;
    column = std::min(column, int(m_columns.size()));
    // The first column takes over the items' own texts.
    if (!m_columns.empty())
        for (Item& item : m_items)
            item.cells.insert(item.cells.begin() + column, Cell());
    // A negative width is stored as 0, and a negative sub-item becomes the column's final
    // position, after clamping. Cells are looked up by the column's position, not by this stored
    // sub-item.
    m_columns.insert(m_columns.begin() + column,
                     Column{CString(heading), format, std::max(width, 0), subItem < 0 ? column : subItem});
    return column;
}

BOOL CListCtrl::DeleteColumn(int column)
{
    if (column < 0 || column >= int(m_columns.size()))
        return FALSE;
    m_columns.erase(m_columns.begin() + column);
    // Tested after the erase on purpose: when the last column goes, the items keep their one
    // remaining cell. This mirrors InsertColumn, whose first column adds no cell, and keeps cell 0
    // present at all times.
    if (!m_columns.empty())
        for (Item& item : m_items)
            item.cells.erase(item.cells.begin() + column);
    return TRUE;
}

// Fills just the fields that the caller's mask asks for; the others are left as they were.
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
        // One place is kept for the terminator: with cchTextMax 5 the heading "Amount" comes back
        // as "Amou".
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
    // The device context is borrowed only for the measurement and must be given back; without one
    // the width is 0.
    CDC* dc = GetDC();
    if (!dc)
        return 0;
    const int width = dc->GetTextExtent(CString(text)).cx;
    ReleaseDC(dc);
    return width;
}

// Inserts an item and returns its index, which is the item count when the index given lies beyond
// the end. A negative index inserts nothing and gives -1. The parent is not told.
int CListCtrl::InsertItem(int item, LPCTSTR text)
{
    if (item < 0)
        return -1;
    item = std::min(item, GetItemCount());
    Item entry;
    // The cells are sized to the columns before the item joins the list, since the other methods
    // index them by column without a further check.
    entry.cells.resize(size_t(TextCount()));
    SetCell(entry.cells[0], text);
    m_items.insert(m_items.begin() + item, std::move(entry));
    return item;
}

int CListCtrl::InsertItem(int item, LPCTSTR text, int image)
{
    LVITEM fields;
    fields.mask = LVIF_TEXT | LVIF_IMAGE;
    fields.iItem = item;
    // The cast only satisfies the field's type; the text is read on this path, not written.
    fields.pszText = const_cast<LPSTR>(text);
    fields.iImage = image;
    return InsertItem(&fields);
}

// Works in two steps: the text goes in with the new item, then SetItem applies the image, data and
// state that the mask names.
int CListCtrl::InsertItem(const LVITEM* item)
{
    if (!item)
        return -1;
    const int index = InsertItem(item->iItem, (item->mask & LVIF_TEXT) ? item->pszText : "");
    if (index < 0)
        return index;
    // A copy is changed because the caller's record is const. The text is already stored, so its
    // flag is cleared; the index is the one really used, as 99 may have become 3; and sub-item 0
    // is set because SetItem refuses image, data or state for any other.
    LVITEM rest = *item;
    rest.mask &= ~LVIF_TEXT;
    rest.iItem = index;
    rest.iSubItem = 0;
    SetItem(&rest);
    return index;
}

BOOL CListCtrl::SetItem(const LVITEM* item)
{
    // Sub-items have nothing but a text of their own. A call that names one together with an
    // image, data or state is refused whole, before anything is changed.
    if (!item || !IsValid(item->iItem) || (item->iSubItem != 0 && (item->mask & ~LVIF_TEXT)))
        return FALSE;
    if ((item->mask & LVIF_TEXT) && !SetItemText(item->iItem, item->iSubItem, item->pszText))
        return FALSE;
    if (item->mask & LVIF_IMAGE)
        m_items[size_t(item->iItem)].image = item->iImage;
    if (item->mask & LVIF_PARAM)
        m_items[size_t(item->iItem)].data = DWORD_PTR(item->lParam);
    // The state comes last, as it can notify the parent, who then finds the text, image and data
    // already in place.
    if (item->mask & LVIF_STATE)
        SetItemState(item->iItem, item->state, item->stateMask);
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* item) const
{
    if (!item || !IsValid(item->iItem) || item->iSubItem < 0 || item->iSubItem >= TextCount())
        return FALSE;
    const Item& entry = m_items[size_t(item->iItem)];
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0)
        GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
    if (item->mask & LVIF_IMAGE)
        item->iImage = entry.image;
    if (item->mask & LVIF_PARAM)
        item->lParam = LPARAM(entry.data);
    // Only the state bits that the caller names in stateMask are reported; the rest read as 0.
    if (item->mask & LVIF_STATE)
        item->state = entry.state & item->stateMask;
    return TRUE;
}

void CListCtrl::SetCell(Cell& cell, LPCTSTR text)
{
    // LPSTR_TEXTCALLBACK is a marker pointer, not a string, so the pointer itself is compared and
    // must never be read as text. Such a cell stores an empty text and has its text asked for each
    // time.
    cell.callback = text == LPSTR_TEXTCALLBACK;
    cell.text = cell.callback ? "" : text;
}

// Asks the parent for the text of a callback cell with LVN_GETDISPINFO. The parent may write into
// the buffer offered or point pszText at a string of its own; both are copied into the result
// before returning. If it does neither, the buffer stays empty and so does the result.
CString CListCtrl::CallbackText(int item, int subItem) const
{
    char buffer[LIST_CALLBACK_TEXT_MAX] = "";
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = item;
    info.item.iSubItem = subItem;
    info.item.pszText = buffer;
    info.item.cchTextMax = LIST_CALLBACK_TEXT_MAX;
    info.item.lParam = LPARAM(m_items[size_t(item)].data);
    // Asking changes nothing of the list.
    NotifyParent(const_cast<CListCtrl&>(*this), LVN_GETDISPINFO, info.hdr);
    // A parent may clear the text flag, or answer with null or with the callback marker again.
    // None of these can be read as a string, so they count as an empty text.
    if (!(info.item.mask & LVIF_TEXT) || !info.item.pszText || info.item.pszText == LPSTR_TEXTCALLBACK)
        return CString();
    if (info.item.pszText != buffer)
        return CString(info.item.pszText);
    // A parent that filled the buffer without its terminator is cut at the buffer's end.
    buffer[LIST_CALLBACK_TEXT_MAX - 1] = '\0';
    return CString(buffer);
}

BOOL CListCtrl::DeleteItem(int item)
{
    if (!IsValid(item))
        return FALSE;
    // The items after this one move down by one index. The item data is simply dropped, with no
    // notice to the parent, so whatever it points to remains the caller's concern.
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
    SetCell(m_items[size_t(item)].cells[size_t(subItem)], text);
    return TRUE;
}

// A callback cell is asked for on each call and the answer is not kept, so this can send a
// notification to the parent. A bad item or sub-item gives an empty text.
CString CListCtrl::GetItemText(int item, int subItem) const
{
    if (!IsValid(item) || subItem < 0 || subItem >= TextCount())
        return CString();
    const Cell& cell = m_items[size_t(item)].cells[size_t(subItem)];
    return cell.callback ? CallbackText(item, subItem) : cell.text;
}

// Copies as much of the text as fits and always terminates it. The result is the count copied,
// without the terminator: a text of 10 characters and a length of 8 give 7.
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
    // A bad index gives 0, which cannot be told from an item whose data is 0.
    return IsValid(item) ? m_items[size_t(item)].data : 0;
}

// Sets the state bits named in mask to their values in state, for one item or, with item -1, for
// all. Bits other than focus and selection are ignored. TRUE means the request was accepted, not
// that something changed.
BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    mask &= LVIS_FOCUSED | LVIS_SELECTED;
    // Collects the bits being switched on that only one item may hold: the focus in any list, the
    // selection too in a single-selection list. Bits being switched off are not included, so
    // clearing a state for all items with -1 remains allowed.
    UINT exclusive = state & mask & LVIS_FOCUSED;
    if (m_style & LVS_SINGLESEL)
        exclusive |= state & mask & LVIS_SELECTED;
    // A state that one item at most may have cannot be given to all.
    if ((item == -1 && exclusive) || (item != -1 && !IsValid(item)))
        return FALSE;
    // The count is read on every round: the parent may change the list when told.
    if (exclusive)
        for (int i = 0; i < GetItemCount(); ++i)
            if (i != item)
                ChangeState(i, m_items[size_t(i)].state & ~exclusive);
    // For one item this runs a single round, for -1 it visits the whole list. The bound also
    // covers an item that vanished while the parent was told of the changes above. Bits outside
    // mask survive: a focused item given LVIS_SELECTED ends up with both.
    for (int i = item == -1 ? 0 : item; i < GetItemCount() && (item == -1 || i == item); ++i)
        ChangeState(i, (m_items[size_t(i)].state & ~mask) | (state & mask));
    return TRUE;
}

// The one place where an item's state is written after insertion. A state that stays the same
// sends nothing, so the parent hears of real changes only.
void CListCtrl::ChangeState(int item, UINT state)
{
    if (!IsValid(item))
        return;
    UINT& current = m_items[size_t(item)].state;
    if (current == state)
        return;
    NMLISTVIEW change;
    change.iItem = item;
    change.uOldState = current;
    change.uNewState = state;
    change.uChanged = LVIF_STATE;
    change.lParam = LPARAM(m_items[size_t(item)].data);
    // Stored before the parent is told, so that a parent reading the item sees the new state. The
    // reference must not be used after the notification, as the parent may have removed the item.
    current = state;
    NotifyParent(*this, LVN_ITEMCHANGED, change.hdr);
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return IsValid(item) ? m_items[size_t(item)].state & mask : 0;
}

// Finds the next item after start that has all the flags given; start -1 begins at the first item.
// Flags of 0 match any item. The LVNI_ focus and selection flags can be tested against the state
// directly because they share their values with the LVIS_ ones.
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

// Returns the item the position stands for and moves the position to the next selected one. With
// items 0 and 4 selected the position goes from 1 to 5 to null. The next item is found before
// returning, so the caller may deselect the returned one, but inserting or deleting items during
// the walk shifts the indices.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int item = int(reinterpret_cast<std::uintptr_t>(pos)) - 1;
    const int next = GetNextItem(item, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(next) + 1);
    return item;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) const
{
    // Rows are laid out from the top without scrolling, so there is nothing to move and the answer
    // only says whether the item exists.
    return IsValid(item);
}

LRESULT CListCtrl::OnInsertItemMessage(WPARAM, LPARAM lParam)
{
    return InsertItem(reinterpret_cast<const LVITEM*>(lParam));
}

LRESULT CListCtrl::OnSetItemTextMessage(WPARAM wParam, LPARAM lParam)
{
    const LVITEM* item = reinterpret_cast<const LVITEM*>(lParam);
    // The item comes from wParam; the iItem inside the record is not looked at.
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
                        (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT,
                        (column->mask & LVCF_WIDTH) ? column->cx : -1,
                        (column->mask & LVCF_SUBITEM) ? column->iSubItem : -1);
}

LRESULT CListCtrl::OnDeleteColumnMessage(WPARAM wParam, LPARAM)
{
    return DeleteColumn(int(wParam));
}

// The function is given the data of two items, not their indices, and a negative answer puts the
// first before the second. Whole items move, so texts, image and state travel with them, and items
// that compare equal keep their order. The indices a caller held before are no longer valid.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData)
{
    if (!compare)
        return FALSE;
    // A stable merge stays within the list whatever the function answers.
    std::stable_sort(m_items.begin(), m_items.end(), [&](const Item& a, const Item& b) {
        return compare(LPARAM(a.data), LPARAM(b.data), LPARAM(sortData)) < 0;
    });
    return TRUE;
}

int CListCtrl::HeaderHeight() const
{
    // Only a report view without LVS_NOCOLUMNHEADER has a header. Row positions and hit tests both
    // start below this height, so they must go on using the same value.
    return (m_style & LVS_TYPEMASK) == LVS_REPORT && !(m_style & LVS_NOCOLUMNHEADER) ? LIST_HEADER_HEIGHT : 0;
}

int CListCtrl::ColumnAt(int x) const
{
    int left = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        // The left edge belongs to a column and the right one to the next: with widths 50 and 80,
        // x 49 is column 0 and x 50 is column 1. A column of width 0 is never hit, and x 130 gives
        // -1.
        if (x >= left && x < left + m_columns[c].width)
            return int(c);
        left += m_columns[c].width;
    }
    return -1;
}

// Gives the row's rectangle in client coordinates, also for rows below the visible area. With no
// header and rows 20 high, item 3 runs from 60 to 80. It is as wide as all columns together, or as
// the client area when there are none.
BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT) const
{
    if (!IsValid(item) || !rect)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    int width = 0;
    for (const Column& c : m_columns)
        width += c.width;
    const int top = HeaderHeight() + item * RowHeight();
    *rect = CRect(0, top, m_columns.empty() ? client.Width() : width, top + RowHeight());
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int code, CRect& rect) const
{
    if (!GetItemRect(item, &rect, UINT(code)) || subItem < 0 || subItem >= TextCount())
        return FALSE;
    // Without columns the single cell fills the row, whose rectangle is already in place.
    if (m_columns.empty())
        return TRUE;
    int left = 0;
    for (int c = 0; c < subItem; ++c)
        left += m_columns[size_t(c)].width;
    // Only the sides are narrowed; top and bottom stay those of the row. With widths 50, 80 and
    // 30, sub-item 2 runs from 130 to 160.
    rect.left = left;
    rect.right = left + m_columns[size_t(subItem)].width;
    return TRUE;
}

// Fills in the flags, item and sub-item for the point and returns the item, or -1 when no row is
// there.
int CListCtrl::HitTest(LVHITTESTINFO* info) const
{
    if (!info)
        return -1;
    const int y = info->pt.y - HeaderHeight();
    // The header is taken off first; a point above the rows is caught separately, because division
    // rounds toward zero and would turn a small negative y into row 0.
    const int row = y >= 0 ? y / RowHeight() : -1;
    info->iSubItem = std::max(ColumnAt(info->pt.x), 0);
    // Beside the last column nothing is hit. Without columns ColumnAt gives -1 for any x, so the
    // test is left out and the row counts at its full width.
    if (row < 0 || (!m_columns.empty() && ColumnAt(info->pt.x) < 0)) {
        info->flags = LVHT_NOWHERE;
        info->iItem = -1;
    } else if (row >= GetItemCount()) {
        info->flags = LVHT_NOWHERE | LVHT_BELOW;
        info->iItem = -1;
    } else {
        info->flags = LVHT_ONITEMLABEL;
        info->iItem = row;
    }
    return info->iItem;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info;
    info.pt = point;
    const int item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

CImageList* CListCtrl::SetImageList(CImageList* images, int kind)
{
    // The kind indexes m_images directly, so it is checked first. Null therefore means either a
    // bad kind or that no list was set before. Only the pointer is stored, and DrawCell uses it,
    // so the image list must live as long as it is set here.
    if (kind < LVSIL_NORMAL || kind > LVSIL_STATE)
        return nullptr;
    return std::exchange(m_images[kind], images);
}

CImageList* CListCtrl::GetImageList(int kind) const
{
    return kind >= LVSIL_NORMAL && kind <= LVSIL_STATE ? m_images[kind] : nullptr;
}

void CListCtrl::SelectOnly(int item)
{
    // The selection is cleared everywhere first, so choosing the item already selected sends two
    // changes, off and on. An invalid item, as from a click below the rows, leaves nothing
    // selected but does not move the focus.
    SetItemState(-1, 0, LVIS_SELECTED);
    if (IsValid(item))
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::NotifyActivate(UINT code, int item, int subItem, CPoint point, UINT keys)
{
    NMITEMACTIVATE activate;
    activate.iItem = item;
    activate.iSubItem = subItem;
    activate.ptAction = point;
    // The data is fetched before the parent is told; without a valid item it is 0.
    activate.lParam = IsValid(item) ? LPARAM(m_items[size_t(item)].data) : 0;
    activate.uKeyFlags = keys;
    NotifyParent(*this, code, activate.hdr);
}

// With Ctrl held in a list of several selections the click toggles the item and gives it the
// focus, leaving other selections alone; otherwise it becomes the only one selected.
void CListCtrl::ClickItem(int item, int subItem, UINT keys, CPoint point)
{
    if (IsValid(item) && (keys & MK_CONTROL) && !(m_style & LVS_SINGLESEL))
        SetItemState(item, (m_items[size_t(item)].state ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    else
        SelectOnly(item);
    // Checked again because the state changes above told the parent, who may have shortened the
    // list. The click is reported even when no item was hit, with item -1.
    NotifyActivate(NM_CLICK, IsValid(item) ? item : -1, subItem, point, keys);
}

void CListCtrl::DoubleClickItem(int item, int subItem, UINT keys, CPoint point)
{
    // The selection is left alone here: the first press of a double click has already arrived as a
    // plain button press and set it.
    NotifyActivate(NM_DBLCLK, IsValid(item) ? item : -1, subItem, point, keys);
}

void CListCtrl::ClickColumn(int column, CPoint point)
{
    if (column < 0 || column >= int(m_columns.size()) || (m_style & LVS_NOSORTHEADER))
        return;
    NMLISTVIEW click;
    click.iSubItem = column;
    click.ptAction = point;
    NotifyParent(*this, LVN_COLUMNCLICK, click.hdr);
}

LRESULT CListCtrl::OnLButtonDown(WPARAM keys, LPARAM point)
{
    // The halves go through short to keep their sign, so that 0xFFFF is read as -1 and not as
    // 65535.
    const CPoint p{short(LOWORD(DWORD(point))), short(HIWORD(DWORD(point)))};
    if (p.y < HeaderHeight()) {
        ClickColumn(ColumnAt(p.x), p);
        return 0;
    }
    LVHITTESTINFO hit;
    hit.pt = p;
    const int item = HitTest(&hit);
    ClickItem(item, hit.iSubItem, UINT(keys), p);
    return 0;
}

LRESULT CListCtrl::OnLButtonDblClk(WPARAM keys, LPARAM point)
{
    const CPoint p{short(LOWORD(DWORD(point))), short(HIWORD(DWORD(point)))};
    if (p.y < HeaderHeight())
        return 0;
    LVHITTESTINFO hit;
    hit.pt = p;
    const int item = HitTest(&hit);
    DoubleClickItem(item, hit.iSubItem, UINT(keys), p);
    return 0;
}

LRESULT CListCtrl::OnKeyDown(WPARAM key, LPARAM)
{
    if (key == VK_RETURN) {
        NMHDR header;
        NotifyParent(*this, NM_RETURN, header);
        return 0;
    }
    // The arrow keys move from the focused item, not from the selected one. With no focus the
    // value is -1, so Down goes to item 0, as Up does by its own test. At either end the target
    // stays put.
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    int target = -1;
    if (key == VK_DOWN)
        target = std::min(focused + 1, GetItemCount() - 1);
    else if (key == VK_UP)
        target = focused < 0 ? 0 : std::max(focused - 1, 0);
    else if (key == VK_HOME)
        target = 0;
    else if (key == VK_END)
        target = GetItemCount() - 1;
    // Other keys leave the target at -1, and an empty list has no valid target, so neither touches
    // the selection.
    if (IsValid(target))
        SelectOnly(target);
    return 0;
}

// Paints the rows and returns how many were handled, 0 while redrawing is suspended. An
// owner-drawn list hands each row to its owner and skips custom draw altogether.
int CListCtrl::DrawItems(CDC& dc)
{
    if (IsRedrawSuspended())
        return 0;
    if (m_style & LVS_OWNERDRAWFIXED) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CRect row;
            GetItemRect(i, &row, LVIR_BOUNDS);
            const UINT state = m_items[size_t(i)].state;
            DrawOwnerItem(*this, ODT_LISTVIEW, i, ODA_DRAWENTIRE,
                          ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((state & LVIS_FOCUSED) ? ODS_FOCUS : 0), dc,
                          row, m_items[size_t(i)].data);
        }
        return GetItemCount();
    }
    NMLVCUSTOMDRAW paint;
    paint.nmcd.dwDrawStage = CDDS_PREPAINT;
    paint.nmcd.hdc = &dc;
    GetClientRect(&paint.nmcd.rc);
    // The answer to this first notification steers the whole pass: the parent may take over all
    // painting, ask to be told of each row, or ask for a final call once the rows are done.
    const LRESULT wanted = NotifyParent(*this, NM_CUSTOMDRAW, paint.nmcd.hdr);
    if (wanted & CDRF_SKIPDEFAULT)
        return 0;
    int drawn = 0;
    // The count is read each round because the notifications sent from DrawRow may change the
    // list. A row the parent chose to paint itself is counted as well.
    for (int i = 0; i < GetItemCount(); ++i, ++drawn)
        DrawRow(dc, i, (wanted & CDRF_NOTIFYITEMDRAW) != 0);
    if (wanted & CDRF_NOTIFYPOSTPAINT) {
        paint.nmcd.dwDrawStage = CDDS_POSTPAINT;
        NotifyParent(*this, NM_CUSTOMDRAW, paint.nmcd.hdr);
    }
    return drawn;
}

void CListCtrl::DrawRow(CDC& dc, int item, bool notify)
{
    const Item& entry = m_items[size_t(item)];
    NMLVCUSTOMDRAW draw;
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.hdc = &dc;
    GetItemRect(item, &draw.nmcd.rc, LVIR_BOUNDS);
    draw.nmcd.dwItemSpec = std::uintptr_t(item);
    draw.nmcd.uItemState = ((entry.state & LVIS_SELECTED) ? CDIS_SELECTED : 0) |
                           ((entry.state & LVIS_FOCUSED) ? CDIS_FOCUS : 0) | (IsWindowEnabled() ? 0 : CDIS_DISABLED);
    draw.nmcd.lItemlParam = LPARAM(entry.data);
    // When the parent did not ask for rows, the default answer stands in for it, which also turns
    // off the sub-item and after-paint notifications below.
    const LRESULT wanted = notify ? NotifyParent(*this, NM_CUSTOMDRAW, draw.nmcd.hdr) : CDRF_DODEFAULT;
    if (wanted & CDRF_SKIPDEFAULT)
        return;
    // Every sub-item starts from the item's colours, whatever the one before it was given.
    const NMLVCUSTOMDRAW itemDraw = draw;
    // Colours the parent set at the row stage reach each cell through the copy, and at the
    // sub-item stage it may change them for that cell alone.
    for (int column = 0; column < TextCount() && IsValid(item); ++column) {
        NMLVCUSTOMDRAW cell = itemDraw;
        cell.iSubItem = column;
        CRect rect;
        GetSubItemRect(item, column, LVIR_BOUNDS, rect);
        cell.nmcd.rc = rect;
        if (wanted & CDRF_NOTIFYSUBITEMDRAW) {
            cell.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
            if (NotifyParent(*this, NM_CUSTOMDRAW, cell.nmcd.hdr) & CDRF_SKIPDEFAULT)
                continue;
        }
        DrawCell(dc, item, column, rect, cell.clrText, cell.clrTextBk);
    }
    if ((wanted & CDRF_NOTIFYPOSTPAINT) && IsValid(item)) {
        draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        NotifyParent(*this, NM_CUSTOMDRAW, draw.nmcd.hdr);
    }
}

// Paints one cell: background, image, then text. A colour given by the parent wins even in a
// selected row; CLR_DEFAULT falls back to the system colours for a selected or a plain row.
void CListCtrl::DrawCell(CDC& dc, int item, int subItem, const CRect& cell, COLORREF text, COLORREF background)
{
    const bool selected = (m_items[size_t(item)].state & LVIS_SELECTED) != 0;
    // The text colour and background mode are changed below; saving and restoring keeps them from
    // leaking into the next cell or the caller's drawing.
    const int saved = dc.SaveDC();
    dc.FillSolidRect(&cell,
                     background != CLR_DEFAULT ? background : GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(text != CLR_DEFAULT ? text : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    const int format = m_columns.empty() ? LVCFMT_LEFT : m_columns[size_t(subItem)].format;
    const UINT align = format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    CRect inner(cell.left + LIST_CELL_PADDING, cell.top, cell.right - LIST_CELL_PADDING, cell.bottom);
    // The item's image stands at the left of the first column, the text after it.
    IMAGEINFO image;
    const CImageList* images = m_images[LVSIL_SMALL];
    // An image index that the list does not know leaves the cell without a picture, and the text
    // then starts at the usual padding.
    if (subItem == 0 && images && images->GetImageInfo(m_items[size_t(item)].image, &image)) {
        const CRect r(image.rcImage);
        images->Draw(&dc, m_items[size_t(item)].image,
                     CPoint(cell.left + 2, cell.top + (cell.Height() - r.Height()) / 2), ILD_TRANSPARENT);
        // An image 16 wide in a cell starting at 100 covers 102 to 118, and the text begins
        // LIST_CELL_PADDING after that. In a cell 20 high such an image, if 16 high, starts 2
        // below the top.
        inner.left = cell.left + 2 + r.Width() + LIST_CELL_PADDING;
    }
    // The text may be asked of the parent at this moment, for a callback cell. DT_NOPREFIX shows
    // an ampersand as it is, and a text too long for the cell ends in an ellipsis.
    dc.DrawText(GetItemText(item, subItem), &inner, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.RestoreDC(saved);
}

// The parent's WM_DRAWITEM comes back here and goes to the virtual DrawItem, so a derived class
// can paint its own rows. TRUE marks it as handled; other messages go to the base class.
BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    }
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

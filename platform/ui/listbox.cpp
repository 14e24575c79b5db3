/*
 * Keeps a list box's items and answers its mouse and keyboard input. ListBoxStrings does the item
 * work: sorted insertion, search, row heights and finding the row at a height. CListBox adds the
 * caret, selection, owner drawing and notification. With single selection, SetCurSel moves the
 * selected flag and the caret together; with multiple selection the flags are independent and the
 * caret is the row last set by itself. User input goes through SelectByUser, which can notify the
 * parent, while direct selection calls do not.
 */
#include "listbox.h"

#include "controlnotify.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BEGIN_MESSAGE_MAP(CListBox, CWnd)
ON_MESSAGE(WM_LBUTTONDOWN, &CListBox::OnLButtonDown)
ON_MESSAGE(WM_KEYDOWN, &CListBox::OnKeyDown)
END_MESSAGE_MAP()

ListBoxStrings::Item ListBoxStrings::MakeItem(LPCTSTR text) const
{
    // Without strings the pointer value itself becomes the item's data and is never read through,
    // so a caller may pass any number in its place.
    Item item;
    if (m_hasStrings)
        item.text = text;
    else
        item.data = reinterpret_cast<DWORD_PTR>(text);
    return item;
}

int ListBoxStrings::Add(LPCTSTR text, bool sorted)
{
    Item item = MakeItem(text);
    auto at = m_items.end();
    // The binary search relies on the items being in case-insensitive order already, which Insert
    // does not keep up. Equal texts go after those present: adding "pear" to "apple", "Pear" gives
    // index 2.
    if (sorted && m_hasStrings)
        at = std::upper_bound(m_items.begin(), m_items.end(), item.text,
                              [](const CString& t, const Item& i) { return t.CompareNoCase(i.text) < 0; });
    const int index = int(at - m_items.begin());
    m_items.insert(at, std::move(item));
    return index;
}

int ListBoxStrings::Insert(int index, LPCTSTR text)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    m_items.insert(m_items.begin() + index, MakeItem(text));
    return index;
}

int ListBoxStrings::Delete(int index)
{
    if (!IsValid(index))
        return -1;
    m_items.erase(m_items.begin() + index);
    return Count();
}

int ListBoxStrings::GetText(int index, CString& text) const
{
    if (!IsValid(index) || !m_hasStrings)
        return -1;
    text = (*this)[index].text;
    return text.GetLength();
}

int ListBoxStrings::SetData(int index, DWORD_PTR data)
{
    if (!IsValid(index))
        return -1;
    (*this)[index].data = data;
    return 0;
}

int ListBoxStrings::Find(int start, LPCTSTR text, bool exact) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    // The search begins after start and wraps round, looking at start itself last: with 4 items
    // and start 1 the order is 2, 3, 0, 1. An invalid start becomes the last item, so that the
    // search begins at 0.
    if (start < 0 || start >= count)
        start = count - 1;
    const CString wanted = m_hasStrings ? CString(text) : CString();
    for (int n = 1; n <= count; ++n) {
        const int i = (start + n) % count;
        const Item& item = m_items[size_t(i)];
        // Without strings the pointer value is compared with the data and exact plays no part.
        // Otherwise a match that is not exact compares only as many leading characters as the
        // wanted text has.
        if (!m_hasStrings ? item.data == reinterpret_cast<DWORD_PTR>(text)
                          : (exact ? item.text : item.text.Left(wanted.GetLength())).CompareNoCase(wanted) == 0)
            return i;
    }
    return -1;
}

int ListBoxStrings::ItemHeight(int index) const
{
    return int(m_variable && IsValid(index) ? m_items[size_t(index)].height : m_fixedHeight);
}

int ListBoxStrings::GetHeight(int index) const
{
    // With one height for all rows the index is ignored, even an invalid one.
    return m_variable && !IsValid(index) ? -1 : ItemHeight(index);
}

int ListBoxStrings::SetHeight(int index, UINT height)
{
    // Rows are at most 255 pixels high.
    if (height > 255 || (m_variable && !IsValid(index)))
        return -1;
    if (m_variable)
        m_items[size_t(index)].height = height;
    else
        m_fixedHeight = height;
    return 0;
}

int ListBoxStrings::ItemTop(int index) const
{
    if (!m_variable)
        return index * int(m_fixedHeight);
    int top = 0;
    // Stops at the last item, so an index past the end gives the total height: rows of 20 and 30
    // give 50 for index 2 and beyond.
    for (int i = 0; i < index && i < Count(); ++i)
        top += ItemHeight(i);
    return top;
}

int ListBoxStrings::ItemAt(int y) const
{
    if (y < 0)
        return -1;
    if (!m_variable) {
        // With rows of 16, y 40 falls in row 2. A zero height would divide by zero, so it counts
        // as no row.
        const int row = m_fixedHeight ? y / int(m_fixedHeight) : -1;
        return row < Count() ? row : -1;
    }
    // The step adds the height of row i before i moves on, so top is where the current row starts.
    // With rows of 20 and 30, y 25 fails against 20 and passes against 50, giving row 1.
    for (int i = 0, top = 0; i < Count(); top += ItemHeight(i), ++i)
        if (y < top + ItemHeight(i))
            return i;
    return -1;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("LISTBOX", "", style, rect, parent, id))
        return FALSE;
    // Emptied before the mode is set, because items are stored either as text or as bare data
    // depending on it.
    ResetContent();
    m_strings.SetHasStrings(!IsOwnerDrawn() || (style & LBS_HASSTRINGS));
    m_strings.SetVariableHeights((style & LBS_OWNERDRAWVARIABLE) != 0);
    // Fixed rows are measured once, here; variable ones are measured one by one as they are added,
    // in MeasureNew.
    if (style & LBS_OWNERDRAWFIXED)
        m_strings.SetFixedHeight(MeasureOwnerItem(*this, ODT_LISTBOX, 0, DEFAULT_LIST_ITEM_HEIGHT, 0));
    return TRUE;
}

int CListBox::AddString(LPCTSTR text)
{
    const int index = m_strings.Add(text, (m_style & LBS_SORT) != 0);
    // Keeps the caret on the same item: with the caret at 2, an item added at 2 pushes it to 3. A
    // caret of LB_ERR lies below every index and stays.
    if (m_caret >= index)
        ++m_caret;
    MeasureNew(index);
    return index;
}

int CListBox::InsertString(int index, LPCTSTR text)
{
    const int inserted = m_strings.Insert(index, text);
    // The test for LB_ERR is needed because a failed insertion and a missing caret are both -1,
    // and the comparison alone would move the caret to 0.
    if (inserted != LB_ERR && m_caret >= inserted)
        ++m_caret;
    MeasureNew(inserted);
    return inserted;
}

void CListBox::MeasureNew(int index)
{
    if (m_strings.HasVariableHeights() && m_strings.IsValid(index))
        m_strings[index].height =
            MeasureOwnerItem(*this, ODT_LISTBOX, index, m_strings.FixedHeight(), m_strings[index].data);
}

int CListBox::DeleteString(UINT index)
{
    const int left = m_strings.Delete(int(index));
    // With the caret at 5, deleting item 3 moves it to 4; deleting item 5 itself leaves no caret.
    if (left != LB_ERR && m_caret >= int(index))
        m_caret = m_caret == int(index) ? LB_ERR : m_caret - 1;
    return left;
}

void CListBox::ResetContent()
{
    m_strings.Clear();
    m_caret = LB_ERR;
}

int CListBox::GetCurSel() const
{
    // With multiple selection this is the caret, whose row need not be selected.
    if (IsMultiple())
        return m_caret;
    for (int i = 0; i < m_strings.Count(); ++i)
        if (m_strings[i].selected)
            return i;
    return LB_ERR;
}

int CListBox::SetCurSel(int select)
{
    if (IsMultiple())
        return LB_ERR;
    // An invalid index such as -1 clears the selection, and the LB_ERR returned then does not mean
    // that nothing was done.
    for (int i = 0; i < m_strings.Count(); ++i)
        m_strings[i].selected = i == select;
    m_caret = m_strings.IsValid(select) ? select : LB_ERR;
    return m_caret;
}

int CListBox::SelectString(int startAfter, LPCTSTR text)
{
    const int found = FindString(startAfter, text);
    if (found == LB_ERR)
        return LB_ERR;
    if (IsMultiple())
        return SetSel(found) == LB_ERR ? LB_ERR : found;
    return SetCurSel(found);
}

int CListBox::GetSel(int index) const
{
    return m_strings.IsValid(index) ? int(m_strings[index].selected) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select)
{
    if (!IsMultiple() || (index != -1 && !m_strings.IsValid(index)))
        return LB_ERR;
    // Index -1 sets or clears every item and leaves the caret where it was.
    for (int i = 0; i < m_strings.Count(); ++i)
        if (index == -1 || i == index)
            m_strings[i].selected = select != FALSE;
    if (index != -1)
        m_caret = index;
    return 0;
}

int CListBox::GetSelCount() const
{
    if (!IsMultiple())
        return LB_ERR;
    int count = 0;
    for (int i = 0; i < m_strings.Count(); ++i)
        count += m_strings[i].selected;
    return count;
}

int CListBox::GetSelItems(int maxItems, int* items) const
{
    if (!IsMultiple())
        return LB_ERR;
    int count = 0;
    // Stops at maxItems, so items must have room for that many; with 0 it is not touched.
    for (int i = 0; i < m_strings.Count() && count < maxItems; ++i)
        if (m_strings[i].selected)
            items[count++] = i;
    return count;
}

int CListBox::GetItemHeight(int index) const
{
    return m_strings.GetHeight(index);
}

int CListBox::SetItemHeight(int index, UINT height)
{
    return m_strings.SetHeight(index, height);
}

int CListBox::GetItemRect(int index, LPRECT rect) const
{
    if (!m_strings.IsValid(index) || !rect)
        return LB_ERR;
    CRect client;
    GetClientRect(&client);
    // The position counts from the top of the first item with no scroll offset, just as
    // ItemFromPoint reads it, and is not clipped to the client area.
    const int top = m_strings.ItemTop(index);
    *rect = CRect(0, top, client.Width(), top + m_strings.ItemHeight(index));
    return 0;
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    CRect client;
    GetClientRect(&client);
    int row = m_strings.ItemAt(point.y);
    outside = row < 0 || point.x < 0 || point.x >= client.Width();
    // A point on no row still gives the nearest one: the first when above, the last when below. An
    // empty list gives 0, so callers must check outside before using the result.
    if (row < 0)
        row = point.y < 0 ? 0 : std::max(m_strings.Count() - 1, 0);
    return UINT(row);
}

int CListBox::DrawItems(CDC& dc)
{
    if (!IsOwnerDrawn() || IsRedrawSuspended())
        return 0;
    for (int i = 0; i < m_strings.Count(); ++i) {
        CRect rect;
        GetItemRect(i, &rect);
        DrawOwnerItem(*this, ODT_LISTBOX, i, ODA_DRAWENTIRE, m_strings[i].selected ? ODS_SELECTED : 0, dc, rect,
                      m_strings[i].data);
    }
    return m_strings.Count();
}

void CListBox::SelectByUser(int item)
{
    if (!m_strings.IsValid(item))
        return;
    // Multiple selection toggles the item and so notifies each time; single selection notifies
    // only when another item becomes selected.
    if (IsMultiple())
        SetSel(item, !m_strings[item].selected);
    else if (GetCurSel() != item)
        SetCurSel(item);
    else
        return;
    if (m_style & LBS_NOTIFY)
        CommandParent(*this, LBN_SELCHANGE);
}

LRESULT CListBox::OnLButtonDown(WPARAM, LPARAM point)
{
    BOOL outside = FALSE;
    // The casts to short keep the sign of the packed coordinates: a low word of 0xFFFB is x = -5,
    // which counts as outside, not 65531.
    const int item = int(ItemFromPoint(CPoint{short(LOWORD(DWORD(point))), short(HIWORD(DWORD(point)))}, outside));
    if (!outside)
        SelectByUser(item);
    return 0;
}

LRESULT CListBox::OnKeyDown(WPARAM key, LPARAM)
{
    if (IsMultiple() || m_strings.Count() == 0)
        return 0;
    const int current = GetCurSel();
    const int last = m_strings.Count() - 1;
    // With nothing selected, down and up both select the first item. At either end the index is
    // held in range, and SelectByUser then finds no change and sends nothing.
    if (key == VK_DOWN)
        SelectByUser(current < 0 ? 0 : std::min(current + 1, last));
    else if (key == VK_UP)
        SelectByUser(std::max(current - 1, 0));
    else if (key == VK_HOME)
        SelectByUser(0);
    else if (key == VK_END)
        SelectByUser(last);
    return 0;
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Owner-draw messages are offered to this control first; the base class sees only those that
    // were not handled there.
    return ReflectOwnerDraw(*this, message, lParam) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

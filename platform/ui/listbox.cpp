#include "listbox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

int ListBoxStrings::Add(LPCTSTR text, bool sorted)
{
    const CString s(text);
    auto at = m_items.end();
    if (sorted)
        at = std::upper_bound(m_items.begin(), m_items.end(), s,
                              [](const CString& t, const Item& item) { return t.CompareNoCase(item.text) < 0; });
    const int index = int(at - m_items.begin());
    m_items.insert(at, Item{s});
    return index;
}

int ListBoxStrings::Insert(int index, LPCTSTR text)
{
    if (index == -1)
        index = Count();
    if (index < 0 || index > Count())
        return -1;
    m_items.insert(m_items.begin() + index, Item{CString(text)});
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
    if (!IsValid(index))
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
    const CString wanted(text);
    if (start < 0 || start >= count)
        start = count - 1;
    for (int n = 1; n <= count; ++n) {
        const int i = (start + n) % count;
        const CString& s = m_items[size_t(i)].text;
        if ((exact ? s : s.Left(wanted.GetLength())).CompareNoCase(wanted) == 0)
            return i;
    }
    return -1;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("LISTBOX", "", style, rect, parent, id))
        return FALSE;
    ResetContent();
    return TRUE;
}

int CListBox::AddString(LPCTSTR text)
{
    const int index = m_strings.Add(text, (m_style & LBS_SORT) != 0);
    if (m_caret >= index)
        ++m_caret;
    return index;
}

int CListBox::InsertString(int index, LPCTSTR text)
{
    const int inserted = m_strings.Insert(index, text);
    if (inserted != LB_ERR && m_caret >= inserted)
        ++m_caret;
    return inserted;
}

int CListBox::DeleteString(UINT index)
{
    const int left = m_strings.Delete(int(index));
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
    for (int i = 0; i < m_strings.Count() && count < maxItems; ++i)
        if (m_strings[i].selected)
            items[count++] = i;
    return count;
}

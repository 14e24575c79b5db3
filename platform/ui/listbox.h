// CListBox: a list of strings with item data, one or several of them selected. The string store
// is shared with the combo box's list.
#pragma once

#include "wnd.h"

#include <vector>

constexpr int LB_ERR = -1;

// List box styles; without a multiple-selection style one item at most is selected.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;

// The strings of a list or combo box. A sorted box keeps them in case-blind order, a new string
// going after its equals.
class ListBoxStrings {
public:
    struct Item {
        CString text;
        DWORD_PTR data = 0;
        bool selected = false;
    };

    int Count() const { return int(m_items.size()); }
    bool IsValid(int index) const { return index >= 0 && index < Count(); }
    Item& operator[](int index) { return m_items[size_t(index)]; }
    const Item& operator[](int index) const { return m_items[size_t(index)]; }

    // The new string's index.
    int Add(LPCTSTR text, bool sorted);
    // -1 appends; -1 (nothing inserted) for an index past the end.
    int Insert(int index, LPCTSTR text);
    // The count left, -1 for a bad index.
    int Delete(int index);
    void Clear() { m_items.clear(); }
    // The text's length (text set) or the data, -1 for a bad index; SetData 0, or -1.
    int GetText(int index, CString& text) const;
    int GetTextLength(int index) const { return IsValid(index) ? (*this)[index].text.GetLength() : -1; }
    DWORD_PTR GetData(int index) const { return IsValid(index) ? (*this)[index].data : DWORD_PTR(-1); }
    int SetData(int index, DWORD_PTR data);
    // Searches from the item after start (from the first for start -1), around to start: the
    // first string that begins with the text, or equals it when exact, without regard to case.
    // -1 when there is none.
    int Find(int start, LPCTSTR text, bool exact) const;

private:
    std::vector<Item> m_items;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    // An empty list.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Each returns the string's index, LB_ERR for a bad index.
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    // The count left.
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const { return m_strings.Count(); }

    int GetText(int index, CString& text) const { return m_strings.GetText(index, text); }
    int GetTextLen(int index) const { return m_strings.GetTextLength(index); }
    int FindString(int startAfter, LPCTSTR text) const { return m_strings.Find(startAfter, text, false); }
    int FindStringExact(int startAfter, LPCTSTR text) const { return m_strings.Find(startAfter, text, true); }
    DWORD_PTR GetItemData(int index) const { return m_strings.GetData(index); }
    int SetItemData(int index, DWORD_PTR data) { return m_strings.SetData(index, data); }

    // Single selection: the selected item or LB_ERR; several: the item last selected or
    // deselected. SetCurSel(-1) clears the selection and, like a bad index, answers LB_ERR;
    // a box of several selections refuses it.
    int GetCurSel() const;
    int SetCurSel(int select);
    // Selects the first string that begins with the text; its index or LB_ERR.
    int SelectString(int startAfter, LPCTSTR text);
    // Positive when selected, 0 when not, LB_ERR for a bad index.
    int GetSel(int index) const;
    // Several selections only; index -1 sets every item.
    int SetSel(int index, BOOL select = TRUE);
    // Several selections only (LB_ERR otherwise): the count, and up to maxItems indices in order.
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;

private:
    bool IsMultiple() const { return (m_style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

    ListBoxStrings m_strings;
    int m_caret = LB_ERR;
};

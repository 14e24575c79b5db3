// CComboBox: a list of strings with item data and one selected item, shown beside a text field.
// Selecting an item puts its text in the field; the window text is that field.
#pragma once

#include "listbox.h"

constexpr int CB_ERR = -1;

// Combo box styles: a simple or drop-down box lets the user type in the field, a drop-down list
// only shows the selected item.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    // An empty list and field.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Each returns the string's index, CB_ERR for a bad index.
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    // The count left. Deleting the selected item leaves none selected.
    int DeleteString(UINT index);
    // Empties the list and the field.
    void ResetContent();
    int GetCount() const { return m_strings.Count(); }

    int GetLBText(int index, CString& text) const { return m_strings.GetText(index, text); }
    int GetLBTextLen(int index) const { return m_strings.GetTextLength(index); }
    int FindString(int startAfter, LPCTSTR text) const { return m_strings.Find(startAfter, text, false); }
    int FindStringExact(int startAfter, LPCTSTR text) const { return m_strings.Find(startAfter, text, true); }
    DWORD_PTR GetItemData(int index) const { return m_strings.GetData(index); }
    int SetItemData(int index, DWORD_PTR data) { return m_strings.SetData(index, data); }

    int GetCurSel() const { return m_curSel; }
    // Selects the item and shows its text; -1, like a bad index, selects none, empties the field
    // and answers CB_ERR.
    int SetCurSel(int select);
    // Selects the first string that begins with the text; its index or CB_ERR.
    int SelectString(int startAfter, LPCTSTR text);

protected:
    // The box tells its parent when it gains or loses the focus.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    ListBoxStrings m_strings;
    int m_curSel = CB_ERR;
};

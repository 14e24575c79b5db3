// CComboBox: a list of strings with item data and one selected item, shown beside a text field.
// Selecting an item puts its text in the field; the window text is that field. An owner-drawn
// box has its field and its items measured and drawn by its owner (ownerdraw.h). The user moves
// the selection with the arrow keys, Home and End; the parent is told with CBN_SELCHANGE.
#pragma once

#include "listbox.h"

constexpr int CB_ERR = -1;

// Combo box styles: a simple or drop-down box lets the user type in the field, a drop-down list
// only shows the selected item.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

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

    // Heights: index -1 is the selection field; other indices the list's rows (one height for
    // all unless each item has its own).
    int GetItemHeight(int index) const;
    int SetItemHeight(int index, UINT height);

    // An owner-drawn box has its owner draw the selection field (the selected item, or -1, with
    // ODS_COMBOBOXEDIT) at the top of the box and below it every item of the dropped-down list
    // (ODS_SELECTED for the selected one), each ODA_DRAWENTIRE and ODS_DISABLED in a disabled box.
    // Returns the items drawn: none for a box the backend shows by itself or while drawing is
    // suspended (SetRedraw).
    int DrawItems(CDC& dc);
    // What the owner does not measure or draw itself: a derived class may.
    virtual void DrawItem(LPDRAWITEMSTRUCT /*drawItem*/) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT /*measureItem*/) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool IsOwnerDrawn() const { return (m_style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    // The box tells its parent when it gains or loses the focus.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MeasureNew(int index);
    LRESULT OnKeyDown(WPARAM key, LPARAM);

    ListBoxStrings m_strings;
    int m_curSel = CB_ERR;
    UINT m_fieldHeight = DEFAULT_LIST_ITEM_HEIGHT;

    DECLARE_MESSAGE_MAP()
};

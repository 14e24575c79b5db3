// CListBox: a list of strings with item data, one or several of them selected. The string store
// is shared with the combo box's list. The user selects a row with a click (which toggles it in a
// box of several selections) or, in a box of one selection, moves it with the arrow keys, Home and
// End; a box with LBS_NOTIFY tells its parent with LBN_SELCHANGE. An owner-drawn box has its items measured and drawn by its
// owner (ownerdraw.h); one without strings keeps, for each item, the value given in place of the
// text as its item data.
#pragma once

#include "ownerdraw.h"
#include "wnd.h"

#include <vector>

constexpr int LB_ERR = -1;

// List box styles; without a multiple-selection style one item at most is selected.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;  // the owner measures one height for all items
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;  // the owner measures each item as it comes
constexpr DWORD LBS_HASSTRINGS = 0x0040;  // an owner-drawn box that keeps texts
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;

// The strings of a list or combo box. A sorted box keeps them in case-blind order, a new string
// going after its equals. Without strings the text given is the item data: such items are never
// sorted (the box would have to ask its owner to compare them), they have no text, and finding
// one compares item data.
class ListBoxStrings {
public:
    struct Item {
        CString text;
        DWORD_PTR data = 0;
        bool selected = false;
        UINT height = 0;  // of a box whose items differ in height
        int check = 0;  // of a check list box
        bool disabled = false;
    };

    void SetHasStrings(bool hasStrings) { m_hasStrings = hasStrings; }
    bool HasStrings() const { return m_hasStrings; }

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
    // Item geometry: rows top to bottom, all of the fixed height unless the items have their own.
    void SetVariableHeights(bool variable) { m_variable = variable; }
    bool HasVariableHeights() const { return m_variable; }
    UINT FixedHeight() const { return m_fixedHeight; }
    void SetFixedHeight(UINT height) { m_fixedHeight = height; }
    int ItemHeight(int index) const;
    // The height of a box's row as the box tells it (-1 for an item that is not there when each
    // has its own), and the height set: the fixed one, or the item's; -1 when refused.
    int GetHeight(int index) const;
    int SetHeight(int index, UINT height);
    int ItemTop(int index) const;
    // The row at y, -1 above the first row or below the last.
    int ItemAt(int y) const;
    // Searches from the item after start (from the first for start -1), around to start: the
    // first string that begins with the text, or equals it when exact, without regard to case.
    // -1 when there is none.
    int Find(int start, LPCTSTR text, bool exact) const;

private:
    Item MakeItem(LPCTSTR text) const;

    std::vector<Item> m_items;
    bool m_hasStrings = true;
    bool m_variable = false;
    UINT m_fixedHeight = DEFAULT_LIST_ITEM_HEIGHT;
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

    // Row heights: index -1 or any index sets the fixed height, unless each item has its own.
    int GetItemHeight(int index) const;
    int SetItemHeight(int index, UINT height);
    // The row's rectangle in client coordinates (rows from the top, not scrolled); LB_ERR for a
    // bad index.
    int GetItemRect(int index, LPRECT rect) const;
    // The row at the point; outside is set when the point is below the last row (the last row is
    // then returned) or beside the box.
    UINT ItemFromPoint(CPoint point, BOOL& outside) const;

    // An owner-drawn box has each item drawn by its owner (ODA_DRAWENTIRE, ODS_SELECTED for a
    // selected item, ODS_DISABLED in a disabled box) in its row: where the box is painted, the
    // on-screen backend and tests call this. Returns the items drawn: none for a box the backend
    // shows by itself or while drawing is suspended (SetRedraw).
    int DrawItems(CDC& dc);
    // What the owner does not measure or draw itself: a derived class may.
    virtual void DrawItem(LPDRAWITEMSTRUCT /*drawItem*/) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT /*measureItem*/) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool IsOwnerDrawn() const { return (m_style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool IsMultiple() const { return (m_style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    // What a click on a row does to the selection: selects it (toggles it in a box of several
    // selections) and tells the parent of a change with LBN_SELCHANGE when the box notifies.
    void SelectByUser(int item);
    LRESULT OnLButtonDown(WPARAM keys, LPARAM point);
    LRESULT OnKeyDown(WPARAM key, LPARAM);

    ListBoxStrings m_strings;

private:
    // Asks the owner for the height of a new item of a box whose items differ in height.
    void MeasureNew(int index);

    int m_caret = LB_ERR;

    DECLARE_MESSAGE_MAP()
};

// The handling of WM_DRAWITEM and WM_MEASUREITEM that the boxes share: hands the record to the
// box's DrawItem or MeasureItem; FALSE for any other message.
template <class Box>
BOOL ReflectOwnerDraw(Box& box, UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
        box.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    else if (message == WM_MEASUREITEM)
        box.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    else
        return FALSE;
    return TRUE;
}

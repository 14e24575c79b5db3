// CListCtrl: a list of items in report view: columns with headings, formats and widths; items
// with a text per column, item data and a selected and a focused state. Another thread fills
// the list through the list messages (LVM_...), which SendMessage runs on the list's thread.
#pragma once

#include "wnd.h"

#include <algorithm>
#include <vector>

// Styles: the view (only the report view has columns) and single selection.
constexpr DWORD LVS_ICON = 0x0000;
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;

// Extended styles, kept for the on-screen backend.
constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Column formats.
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;

// LVCOLUMN fields asked for.
constexpr UINT LVCF_FMT = 0x1;
constexpr UINT LVCF_WIDTH = 0x2;
constexpr UINT LVCF_TEXT = 0x4;
constexpr UINT LVCF_SUBITEM = 0x8;

// Item states, and the states GetNextItem looks for (LVNI_ALL: any item).
constexpr UINT LVIS_FOCUSED = 0x1;
constexpr UINT LVIS_SELECTED = 0x2;
constexpr UINT LVNI_ALL = 0x0;
constexpr UINT LVNI_FOCUSED = 0x1;
constexpr UINT LVNI_SELECTED = 0x2;

// LVITEM fields given.
constexpr UINT LVIF_TEXT = 0x1;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;

// The list messages: what each method does, for other threads.
constexpr UINT LVM_GETITEMCOUNT = 0x1004;   // the item count
constexpr UINT LVM_INSERTITEM = 0x1007;     // lParam an LVITEM (item, text, data, state): InsertItem
constexpr UINT LVM_DELETEALLITEMS = 0x1009;
constexpr UINT LVM_INSERTCOLUMN = 0x101B;   // wParam the column, lParam an LVCOLUMN: InsertColumn
constexpr UINT LVM_DELETECOLUMN = 0x101C;   // wParam the column
constexpr UINT LVM_SETITEMTEXT = 0x102E;    // wParam the item, lParam an LVITEM (sub-item, text)

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    int cx = 0;
    LPSTR pszText = nullptr;  // the heading goes here, at most cchTextMax - 1 bytes
    int cchTextMax = 0;
    int iSubItem = 0;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    // No columns, no items.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    DWORD GetExtendedStyle() const { return m_extendedStyle; }
    // Returns the previous extended style.
    DWORD SetExtendedStyle(DWORD style);

    // Columns. An item keeps one text per column, so inserting or deleting a column moves the
    // texts with it. A width of -1 means none given (0).
    int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    BOOL GetColumn(int column, LVCOLUMN* info) const;
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The width of the text in the control's font, in pixels.
    int GetStringWidth(LPCTSTR text);

    // Items. InsertItem returns the new item's index (an index past the end appends), -1 for a
    // negative index.
    int InsertItem(int item, LPCTSTR text);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    // Sub-item 0 is the item's own text; others need their column.
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    // Copies at most length - 1 bytes and a terminator; returns the bytes copied.
    int GetItemText(int item, int subItem, LPTSTR buffer, int length) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;

    // States. Item -1 sets every item. One item at most has the focus, and with LVS_SINGLESEL
    // one at most is selected: setting the state on one takes it from the others, and giving it
    // to every item is refused.
    BOOL SetItemState(int item, UINT state, UINT mask);
    UINT GetItemState(int item, UINT mask) const;
    // The first item after start (from the first for -1) that has every state asked; -1 when none.
    int GetNextItem(int start, UINT flags) const;
    UINT GetSelectedCount() const;
    POSITION GetFirstSelectedItemPosition() const;
    // The item at pos; pos moves on to the next selected item, null after the last.
    int GetNextSelectedItem(POSITION& pos) const;
    // Scrolling is the on-screen backend's; here TRUE for an item that exists.
    BOOL EnsureVisible(int item, BOOL partialOK) const;

private:
    LRESULT OnInsertItemMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetItemTextMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteAllItemsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetItemCountMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInsertColumnMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteColumnMessage(WPARAM wParam, LPARAM lParam);

    struct Column {
        CString heading;
        int format;
        int width;
        int subItem;
    };
    struct Item {
        std::vector<CString> texts;  // one per column, at least one
        DWORD_PTR data = 0;
        UINT state = 0;
    };

    bool IsValid(int item) const { return item >= 0 && item < GetItemCount(); }
    int TextCount() const { return std::max<int>(1, int(m_columns.size())); }

    DWORD m_extendedStyle = 0;
    std::vector<Column> m_columns;
    std::vector<Item> m_items;

    DECLARE_MESSAGE_MAP()
};

// CListCtrl: a list of items in report view: columns with headings, formats and widths; items
// with a text per column, item data and a selected and a focused state. Another thread fills
// the list through the list messages (LVM_...), which SendMessage runs on the list's thread.
//
// A text given as LPSTR_TEXTCALLBACK is asked of the parent with LVN_GETDISPINFO whenever it is
// wanted. Every change of an item's state is told with LVN_ITEMCHANGED. The user clicks a column
// heading (LVN_COLUMNCLICK), clicks an item (it alone is selected and focused, Ctrl toggles it in
// a list of several selections; NM_CLICK), double-clicks (NM_DBLCLK), moves with the arrow
// keys and presses Enter (NM_RETURN). Geometry: the heading row is LIST_HEADER_HEIGHT high, the
// rows below it DEFAULT_LIST_ITEM_HEIGHT (an owner-drawn list asks its owner), the columns side
// by side from the left, nothing scrolled. DrawItems paints the rows: an owner-drawn list (LVS_OWNERDRAWFIXED)
// through WM_DRAWITEM, any other by itself with the parent's custom draw (customdraw.h).
#pragma once

#include "customdraw.h"
#include "ownerdraw.h"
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
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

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
constexpr UINT LVIF_IMAGE = 0x2;
constexpr UINT LVIF_PARAM = 0x4;
constexpr UINT LVIF_STATE = 0x8;

// The text of an item that the parent gives when asked.
inline const LPSTR LPSTR_TEXTCALLBACK = reinterpret_cast<LPSTR>(-1);
// The longest callback text taken, terminator included.
constexpr int LIST_CALLBACK_TEXT_MAX = 260;

constexpr int LIST_HEADER_HEIGHT = 20;
// Padding left and right of a cell's text.
constexpr int LIST_CELL_PADDING = 6;

// Notifications (WM_NOTIFY).
constexpr UINT LVN_ITEMCHANGED = UINT(-101);
constexpr UINT LVN_COLUMNCLICK = UINT(-108);
constexpr UINT LVN_GETDISPINFO = UINT(-150);

// GetItemRect's parts of an item: here all of them the row.
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
constexpr UINT LVIR_SELECTBOUNDS = 3;

// Where a hit test landed.
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_BELOW = 0x0020;

// The image lists of SetImageList.
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

class CImageList;

// Compares the values of two items for SortItems: negative, zero or positive.
#ifndef CALLBACK
#define CALLBACK
#endif
using PFNLVCOMPARE = int (*)(LPARAM item1, LPARAM item2, LPARAM sortData);

// The list messages: what each method does, for other threads.
constexpr UINT LVM_GETITEMCOUNT = 0x1004;  // the item count
constexpr UINT LVM_INSERTITEM = 0x1007;  // lParam an LVITEM (item, text, data, state): InsertItem
constexpr UINT LVM_DELETEALLITEMS = 0x1009;
constexpr UINT LVM_INSERTCOLUMN = 0x101B;  // wParam the column, lParam an LVCOLUMN: InsertColumn
constexpr UINT LVM_DELETECOLUMN = 0x101C;  // wParam the column
constexpr UINT LVM_SETITEMTEXT = 0x102E;  // wParam the item, lParam an LVITEM (sub-item, text)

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

// LVN_GETDISPINFO: the parent copies the text into pszText (at most cchTextMax bytes) or points
// pszText at a text of its own.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

// LVN_ITEMCHANGED (uChanged LVIF_STATE, the states before and after) and LVN_COLUMNCLICK (iItem
// -1, iSubItem the column).
struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// NM_CLICK and NM_DBLCLK: the item (-1 for none) and column under the pointer, and the keys held.
struct NMITEMACTIVATE : NMLISTVIEW {
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// NM_CUSTOMDRAW of a list: the colours of the item's or sub-item's text and background
// (CLR_DEFAULT: the list's own) and the sub-item.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = CLR_DEFAULT;
    COLORREF clrTextBk = CLR_DEFAULT;
    int iSubItem = 0;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

struct LVHITTESTINFO {
    POINT pt;  // in client coordinates
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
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
    // negative index. A text may be LPSTR_TEXTCALLBACK.
    int InsertItem(int item, LPCTSTR text);
    int InsertItem(int item, LPCTSTR text, int image);
    int InsertItem(const LVITEM* item);
    // The fields the mask names (text, image, value, state) of an item or, for the text, a
    // sub-item; GetItem copies a text into pszText, at most cchTextMax - 1 bytes.
    BOOL SetItem(const LVITEM* item);
    BOOL GetItem(LVITEM* item) const;
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    // Sub-item 0 is the item's own text; others need their column. A callback text is the
    // parent's answer, at most LIST_CALLBACK_TEXT_MAX - 1 bytes.
    BOOL SetItemText(int item, int subItem, LPCTSTR text);
    CString GetItemText(int item, int subItem) const;
    // Copies at most length - 1 bytes and a terminator; returns the bytes copied.
    int GetItemText(int item, int subItem, LPTSTR buffer, int length) const;
    BOOL SetItemData(int item, DWORD_PTR data);
    DWORD_PTR GetItemData(int item) const;

    // States. Item -1 sets every item. One item at most has the focus, and with LVS_SINGLESEL
    // one at most is selected: setting the state on one takes it from the others first, and
    // giving it to every item is refused. Each item whose state changes is told.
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

    // Orders the items by their values with the compare function (equal items keep their order);
    // states and texts go with their items.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);

    // The row of an item, or one column's cell of it, in client coordinates; FALSE for a bad
    // item or column.
    BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
    BOOL GetSubItemRect(int item, int subItem, int code, CRect& rect) const;
    // The item at the point (-1 for none), with where it landed and the column.
    int HitTest(LVHITTESTINFO* info) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int SubItemHitTest(LVHITTESTINFO* info) const { return HitTest(info); }

    // An item's image is drawn at the left of its first column from the small image list.
    CImageList* SetImageList(CImageList* images, int kind);
    CImageList* GetImageList(int kind) const;

    // The user's clicks, wherever the rows are shown: on an item's cell (-1: below the items;
    // keys the MK_ flags held), double on it, and on a column's heading. A click selects and
    // focuses the item alone, Ctrl toggles it in a list of several selections; NM_CLICK,
    // NM_DBLCLK or LVN_COLUMNCLICK (not with LVS_NOSORTHEADER) follows, point where it landed.
    void ClickItem(int item, int subItem, UINT keys, CPoint point);
    void DoubleClickItem(int item, int subItem, UINT keys, CPoint point);
    void ClickColumn(int column, CPoint point);

    // Paints the rows into dc where the list is painted; the backend and tests call it. Returns
    // the rows drawn: none while drawing is suspended (SetRedraw).
    int DrawItems(CDC& dc);
    // An owner-drawn list's items, where the parent does not draw them: a derived class may.
    virtual void DrawItem(LPDRAWITEMSTRUCT /*drawItem*/) {}

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    LRESULT OnInsertItemMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetItemTextMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteAllItemsMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetItemCountMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnInsertColumnMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeleteColumnMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM keys, LPARAM point);
    LRESULT OnLButtonDblClk(WPARAM keys, LPARAM point);
    LRESULT OnKeyDown(WPARAM key, LPARAM);

    struct Column {
        CString heading;
        int format;
        int width;
        int subItem;
    };
    struct Cell {
        CString text;
        bool callback = false;
    };
    struct Item {
        std::vector<Cell> cells;  // one per column, at least one
        DWORD_PTR data = 0;
        UINT state = 0;
        int image = -1;  // in the small image list
    };

    bool IsValid(int item) const { return item >= 0 && item < GetItemCount(); }
    int TextCount() const { return std::max<int>(1, int(m_columns.size())); }
    static void SetCell(Cell& cell, LPCTSTR text);
    CString CallbackText(int item, int subItem) const;
    // Gives the item its new state and tells the parent, when it differs.
    void ChangeState(int item, UINT state);
    int HeaderHeight() const;
    int RowHeight() const { return int(m_rowHeight); }
    // The column whose cell spans x, -1 for none (columns and right edges in order).
    int ColumnAt(int x) const;
    // Selects and focuses the item alone, as a click or a key does.
    void SelectOnly(int item);
    void NotifyActivate(UINT code, int item, int subItem, CPoint point, UINT keys);
    void DrawRow(CDC& dc, int item, bool notify);
    void DrawCell(CDC& dc, int item, int subItem, const CRect& cell, COLORREF text, COLORREF background);

    DWORD m_extendedStyle = 0;
    std::vector<Column> m_columns;
    std::vector<Item> m_items;
    UINT m_rowHeight = DEFAULT_LIST_ITEM_HEIGHT;
    CImageList* m_images[3] = {};

    DECLARE_MESSAGE_MAP()
};

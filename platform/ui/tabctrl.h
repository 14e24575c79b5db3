// CTabCtrl: a row of tabs with a text, an image and a value each; one of them is current. The
// program chooses one with SetCurSel, quietly; the user chooses with a click on a tab or the
// arrow keys (or the program as the user would, with SetCurFocus): the parent is asked first
// with TCN_SELCHANGING, where a non-zero answer keeps the current tab, and told afterwards with
// TCN_SELCHANGE. Tabs lie side by side along the top, each as wide as its text in the control's
// font plus padding, in a row TAB_ROW_HEIGHT high; below it lies the display area of the pages.
#pragma once

#include "wnd.h"

#include <vector>

class CImageList;

constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_MULTILINE = 0x0200;

// TCITEM fields given.
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

// Notifications (WM_NOTIFY).
constexpr UINT TCN_SELCHANGE = UINT(-551);
constexpr UINT TCN_SELCHANGING = UINT(-552);

// What the control's geometry is made of, in pixels.
constexpr int TAB_ROW_HEIGHT = 20;
constexpr int TAB_TEXT_PADDING = 12;  // beside a tab's text, both sides together
constexpr int TAB_BORDER = 4;  // around the display area

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;  // GetItem copies at most cchTextMax - 1 bytes here
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    // No tabs.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Each returns the new tab's index (past the end appends), -1 for a negative index.
    int InsertItem(int item, LPCTSTR text);
    int InsertItem(int item, LPCTSTR text, int image);
    int InsertItem(int item, const TCITEM* tab);
    // Deleting the current tab leaves none current.
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const { return int(m_items.size()); }
    BOOL GetItem(int item, TCITEM* tab) const;
    BOOL SetItem(int item, const TCITEM* tab);

    // The current tab, -1 for none. SetCurSel returns the previous one (-1 for a bad index, which
    // changes nothing); it tells no one.
    int GetCurSel() const { return m_current; }
    int SetCurSel(int item);
    // Chooses the tab as the user does, asking and telling the parent.
    int GetCurFocus() const { return m_current; }
    void SetCurFocus(int item);

    // The tab's rectangle in client coordinates; FALSE for a bad index.
    BOOL GetItemRect(int item, LPRECT rect);
    // Between the whole window's rectangle (larger) and the display area (smaller).
    void AdjustRect(BOOL larger, LPRECT rect) const;

    CImageList* SetImageList(CImageList* images);
    CImageList* GetImageList() const { return m_images; }

private:
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    // Makes the tab current as the user's choice; FALSE when the parent kept the current one.
    BOOL Choose(int item);

    struct Item {
        CString text;
        int image = -1;
        LPARAM data = 0;
    };

    std::vector<Item> m_items;
    int m_current = -1;
    CImageList* m_images = nullptr;

    DECLARE_MESSAGE_MAP()
};

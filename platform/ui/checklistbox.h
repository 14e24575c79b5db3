// CCheckListBox: a list box with a check box before each row. Each row has a check state
// (unchecked, checked, and with a three-state style indeterminate) and may be disabled. The box
// draws its rows through its owner like any owner-drawn list box; where the owner leaves them,
// the box draws the check box in a square as high as the row at its left and has DrawItem draw
// the rest of the row to the right of it. A click on a row's check box (or the space bar on the
// selected row) toggles an enabled row's check, with an automatic style, and tells the parent
// with CLBN_CHKCHANGE; a click elsewhere on the row selects it.
#pragma once

#include "button.h"
#include "listbox.h"

// The WM_COMMAND notification of a check the user changed.
constexpr UINT CLBN_CHKCHANGE = 40;

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // Owner-drawn with strings when the style names no owner drawing; automatic check boxes.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE or BS_AUTO3STATE; others are refused.
    void SetCheckStyle(UINT style);
    UINT GetCheckStyle() const { return m_checkStyle; }
    // BST_UNCHECKED, BST_CHECKED or (three-state styles) BST_INDETERMINATE; -1 for a bad index.
    void SetCheck(int index, int check);
    int GetCheck(int index) const;
    void Enable(int index, BOOL enabled = TRUE);
    BOOL IsEnabled(int index) const;

    // The row's text, in the highlight colours when selected and grey when disabled.
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    LRESULT OnLButtonDown(WPARAM, LPARAM point);
    LRESULT OnKeyDown(WPARAM key, LPARAM);
    // The user's toggle: the next state of an automatic style.
    void Toggle(int index);
    void DrawCheckBox(CDC& dc, const CRect& box, int check, bool enabled);

    UINT m_checkStyle = BS_AUTOCHECKBOX;

    DECLARE_MESSAGE_MAP()
};

// CEditListCtrl: a two-column report list of settings whose values are edited in place. Column 0
// names a setting, column 1 shows its value; a row's item data is its key: bits 4-11 number the
// group, bits 0-3 the setting within it (0 for the group's heading). A description beginning
// "$$" is drawn bold as a heading, "$>" indented as a setting; the markers are never drawn.
// Selecting an editable row lays a text box (control 199) over its value; the typed text becomes
// the cell's text when the row loses its selection or Return is pressed, whatever it is: the
// owner decides what a text is worth when it reads the cells back.
#pragma once

#include "platform/ui/edit.h"
#include "platform/ui/listctrl.h"

constexpr UINT IDC_EDITLIST_EDITOR = 199;

class CEditListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CEditListCtrl)
public:
    // Bits 0-3 not 0, and the key below 4096 or one of bits 12-15 set.
    static bool IsEditableKey(DWORD_PTR key);

    // "Description" four fifths and "Content" one fifth of the width left beside a scroll bar;
    // full-row selection.
    void InsertSettingColumns();
    // Append a row; the value as "%ld" or "%lg". Each returns the row's index.
    int AddIntSetting(LPCTSTR text, long value, DWORD_PTR key);
    int AddDoubleSetting(double value, LPCTSTR text, DWORD_PTR key);
    // The value text of the row with the key; the row's index, negative (text untouched) when
    // no row has the key.
    int GetSettingText(DWORD_PTR key, CString& text) const;
    // The row's value read as a number; -1, value untouched, when the row is missing or its text
    // does not read.
    int GetIntSetting(DWORD_PTR key, long& value) const;
    int GetDoubleSetting(DWORD_PTR key, double& value) const;
    // Begins the edit of an editable row (1), or ends any edit, the typed text becoming the
    // cell's when it differs (0).
    int EditRow(int row, BOOL begin);
    bool IsEditing() const { return m_edit.GetSafeHwnd() != nullptr; }
    CEdit& GetEditor() { return m_edit; }

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    // Return and Escape stay with the list and its editor: Return ends the edit keeping the
    // text, Escape drops it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnClick(NMHDR* header, LRESULT* result);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // The row being edited, -1 for none.
    int m_editRow = -1;
    CEdit m_edit;
};

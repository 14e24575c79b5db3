// CFileLoadOptionsDlg: the format of the list of structures of a file: which columns it shows in
// what order, what it sorts by and in which direction, and whether it selects whole rows and
// draws grid lines. It edits the "FileLoadDlg" settings directly, and only on OK.
#pragma once

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/draglistbox.h"
#include "platform/ui/listbox.h"

constexpr UINT IDD_FILE_LOAD_OPTIONS = 232;
constexpr UINT IDC_LOAD_DESCENDING = 1306;
constexpr UINT IDC_LOAD_SORT = 1292;
constexpr UINT IDC_LOAD_HIDDEN = 1138;
constexpr UINT IDC_LOAD_SHOWN = 1139;
constexpr UINT IDC_LOAD_SHOW = 1325;
constexpr UINT IDC_LOAD_HIDE = 1326;
constexpr UINT IDC_LOAD_FULL_ROW = 1005;
constexpr UINT IDC_LOAD_GRID = 1006;

// The list's extended styles the dialog offers.
constexpr int LoadListFullRowSelect = 32;
constexpr int LoadListGridLines = 1;

class CFileLoadOptionsDlg : public CDialog {
    DECLARE_DYNAMIC(CFileLoadOptionsDlg)
public:
    CFileLoadOptionsDlg();

    CButton m_descending;
    CComboBox m_sort;
    CListBox m_hidden;
    CDragListBox m_shown;
    int m_fullRow = 0;
    int m_grid = 0;
    int m_sortLine = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnHiddenSelChange();
    void OnShownSelChange();
    void OnSortSelChange();
    void OnShow();
    void OnHide();

    DECLARE_MESSAGE_MAP()
};

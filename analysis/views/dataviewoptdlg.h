// CDataViewOptDlg: "List format" (217), the columns one list kind shows, its sort column and
// direction and the list's look (full-row selection, grid lines, dragging headers). The caller
// fills the title, the kind's column names, widths, sort column and flags, and takes them back
// after OK: an unchecked column has width 0, a newly checked one -1 (as wide as its sample).
#pragma once

#include "platform/core/lists.h"
#include "platform/ui/button.h"
#include "platform/ui/checklistbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_LIST_FORMAT = 217;
constexpr UINT IDC_LIST_FORMAT_TITLE = 1088;
constexpr UINT IDC_LIST_FORMAT_SORT = 1292;
constexpr UINT IDC_LIST_FORMAT_COLUMNS = 1305;
constexpr UINT IDC_LIST_FORMAT_DESCENDING = 1306;
constexpr UINT IDC_LIST_FORMAT_FULL_ROW = 1307;
constexpr UINT IDC_LIST_FORMAT_GRID = 1308;
constexpr UINT IDC_LIST_FORMAT_HEADER_DRAG = 1309;
constexpr UINT IDC_LIST_FORMAT_ENHANCED = 1310;

class CDataViewOptDlg : public CDialog {
    DECLARE_DYNAMIC(CDataViewOptDlg)
public:
    explicit CDataViewOptDlg(CWnd* pParentWnd = nullptr);

    CStringList m_ColumnNames{10};
    CButton m_EnhancedGroup;
    CComboBox m_SortCombo;
    CString m_strTitle;
    int m_nSortColumn = 0;
    BOOL m_bDescending = FALSE;
    BOOL m_bFullRowSelect = FALSE;
    BOOL m_bGridLines = FALSE;
    BOOL m_bHeaderDragDrop = FALSE;
    int m_ColumnWidths[20] = {};
    CCheckListBox m_ColumnList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSortChanged();
    DECLARE_MESSAGE_MAP()
};

/*
 * Lets the user choose a list's columns, sort column and look, working on values the caller fills
 * in and reads back after OK. OnInitDialog fills the sort box and the check list from the same
 * names, with a no-sorting entry first in the sort box, so the sort index is the column number
 * counted from 1. OnOK turns the check marks into column widths.
 */
#include "dataviewoptdlg.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CDataViewOptDlg, CDialog)

BEGIN_MESSAGE_MAP(CDataViewOptDlg, CDialog)
ON_CBN_SELCHANGE(IDC_LIST_FORMAT_SORT, &CDataViewOptDlg::OnSortChanged)
END_MESSAGE_MAP()

CDataViewOptDlg::CDataViewOptDlg(CWnd* pParentWnd) : CDialog(IDD_LIST_FORMAT, pParentWnd) {}

void CDataViewOptDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_FORMAT_ENHANCED, m_EnhancedGroup);
    DDX_Control(pDX, IDC_LIST_FORMAT_SORT, m_SortCombo);
    DDX_Text(pDX, IDC_LIST_FORMAT_TITLE, m_strTitle);
    DDV_MaxChars(pDX, m_strTitle, 64);
    DDX_CBIndex(pDX, IDC_LIST_FORMAT_SORT, m_nSortColumn);
    DDX_Check(pDX, IDC_LIST_FORMAT_DESCENDING, m_bDescending);
    DDX_Check(pDX, IDC_LIST_FORMAT_FULL_ROW, m_bFullRowSelect);
    DDX_Check(pDX, IDC_LIST_FORMAT_GRID, m_bGridLines);
    DDX_Check(pDX, IDC_LIST_FORMAT_HEADER_DRAG, m_bHeaderDragDrop);
    DDX_Control(pDX, IDC_LIST_FORMAT_COLUMNS, m_ColumnList);
}

BOOL CDataViewOptDlg::OnInitDialog()
{
    // The sort choice is exchanged before the box holds its entries; it is selected below.
    const int sortColumn = m_nSortColumn;
    CDialog::OnInitDialog();
    m_SortCombo.AddString("[No sorting...]");
    int row = 0;
    for (POSITION pos = m_ColumnNames.GetHeadPosition(); pos; ++row) {
        const CString& name = m_ColumnNames.GetNext(pos);
        m_ColumnList.AddString(name);
        m_SortCombo.AddString(name);
        // Widths exist for 20 columns, so a later row is shown unchecked and OnOK leaves it out.
        m_ColumnList.SetCheck(row, row < 20 && m_ColumnWidths[row] != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    m_nSortColumn = sortColumn;
    m_SortCombo.SetCurSel(m_nSortColumn);
    GetDlgItem(IDC_LIST_FORMAT_DESCENDING)->EnableWindow(m_nSortColumn != 0);
    return TRUE;
}

void CDataViewOptDlg::OnSortChanged()
{
    GetDlgItem(IDC_LIST_FORMAT_DESCENDING)->EnableWindow(m_SortCombo.GetCurSel() > 0);
}

void CDataViewOptDlg::OnOK()
{
    // A checked column keeps its width, so 80 stays 80; unchecking makes it 0, and checking a
    // hidden one makes it -1.
    for (int row = 0; row < m_ColumnList.GetCount() && row < 20; ++row) {
        if (m_ColumnList.GetCheck(row) != BST_CHECKED)
            m_ColumnWidths[row] = 0;
        else if (m_ColumnWidths[row] == 0)
            m_ColumnWidths[row] = -1;
    }
    CDialog::OnOK();
}

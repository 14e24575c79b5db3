/*
 * Lets the user move column names between a hidden and a shown list, and turns the result into
 * theConf.FileLoadDlg. OnInitDialog spreads the settings over the controls, the handlers move
 * names and keep the buttons in step with the selections, and OnOK translates names back to column
 * indices. In between the controls alone hold the state, so leaving without OK changes no setting.
 */
#include "document/files/fileloadoptionsdlg.h"

#include "document/files/structurelistcolumns.h"
#include "model/base/conf.h"
#include "resources/resourceareas.h"

#include "platform/ui/ddx.h"

#include <cstdlib>
#include <vector>

IMPLEMENT_DYNAMIC(CFileLoadOptionsDlg, CDialog)

BEGIN_MESSAGE_MAP(CFileLoadOptionsDlg, CDialog)
ON_LBN_SELCHANGE(IDC_LOAD_HIDDEN, &CFileLoadOptionsDlg::OnHiddenSelChange)
ON_LBN_SELCHANGE(IDC_LOAD_SHOWN, &CFileLoadOptionsDlg::OnShownSelChange)
ON_CBN_SELCHANGE(IDC_LOAD_SORT, &CFileLoadOptionsDlg::OnSortSelChange)
ON_BN_CLICKED(IDC_LOAD_SHOW, &CFileLoadOptionsDlg::OnShow)
ON_BN_CLICKED(IDC_LOAD_HIDE, &CFileLoadOptionsDlg::OnHide)
END_MESSAGE_MAP()

CFileLoadOptionsDlg::CFileLoadOptionsDlg() : CDialog(IDD_FILE_LOAD_OPTIONS) {}

void CFileLoadOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOAD_DESCENDING, m_descending);
    DDX_Control(pDX, IDC_LOAD_SORT, m_sort);
    DDX_Control(pDX, IDC_LOAD_HIDDEN, m_hidden);
    DDX_Control(pDX, IDC_LOAD_SHOWN, m_shown);
    DDX_Check(pDX, IDC_LOAD_FULL_ROW, m_fullRow);
    DDX_Check(pDX, IDC_LOAD_GRID, m_grid);
    DDX_CBIndex(pDX, IDC_LOAD_SORT, m_sortLine);
}

BOOL CFileLoadOptionsDlg::OnInitDialog()
{
    // The sort lines belong to the template; the combo box holds them before the exchange.
    m_sort.SubclassDlgItem(IDC_LOAD_SORT, this);
    for (const char* line : resources::DocumentFilesSortLines())
        m_sort.AddString(line);
    CDialog::OnInitDialog();

    const auto& settings = theConf.FileLoadDlg;
    bool shown[StructureListColumnCount] = {};
    for (int column : settings.Columns) {
        // The first index out of range ends the shown columns, because OnOK fills the places
        // behind them with -1. Columns starting 2, 0, -1 shows columns 2 and 0 in that order and
        // leaves the rest hidden.
        if (column < 0 || column >= StructureListColumnCount)
            break;
        shown[column] = true;
        m_shown.AddString(StructureListColumnName(column));
    }
    for (int column = 0; column < StructureListColumnCount; ++column)
        if (!shown[column])
            m_hidden.AddString(StructureListColumnName(column));

    m_sort.SetCurSel(std::abs(settings.Sort));
    m_descending.SetCheck(settings.Sort < 0 ? BST_CHECKED : BST_UNCHECKED);
    m_descending.EnableWindow(settings.Sort != 0);
    CheckDlgButton(IDC_LOAD_FULL_ROW, (settings.ExStyle & LoadListFullRowSelect) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOAD_GRID, (settings.ExStyle & LoadListGridLines) ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_LOAD_SHOW)->EnableWindow(FALSE);
    GetDlgItem(IDC_LOAD_HIDE)->EnableWindow(FALSE);
    return TRUE;
}

void CFileLoadOptionsDlg::OnHiddenSelChange()
{
    GetDlgItem(IDC_LOAD_SHOW)->EnableWindow(m_hidden.GetSelCount() > 0);
}

void CFileLoadOptionsDlg::OnShownSelChange()
{
    GetDlgItem(IDC_LOAD_HIDE)->EnableWindow(m_shown.GetCurSel() >= 0);
}

void CFileLoadOptionsDlg::OnSortSelChange()
{
    m_descending.EnableWindow(m_sort.GetCurSel() > 0);
}

void CFileLoadOptionsDlg::OnShow()
{
    std::vector<int> selected(size_t(m_hidden.GetSelCount()));
    const int count = m_hidden.GetSelItems(int(selected.size()), selected.data());
    // Appended in list order, then removed from the end so that the indices stay right.
    for (int i = 0; i < count; ++i) {
        CString name;
        m_hidden.GetText(selected[size_t(i)], name);
        m_shown.AddString(name);
    }
    for (int i = count - 1; i >= 0; --i)
        m_hidden.DeleteString(UINT(selected[size_t(i)]));
    GetDlgItem(IDC_LOAD_SHOW)->EnableWindow(FALSE);
    GetDlgItem(IDC_LOAD_HIDE)->EnableWindow(m_shown.GetCurSel() >= 0);
}

void CFileLoadOptionsDlg::OnHide()
{
    const int line = m_shown.GetCurSel();
    if (line >= 0) {
        CString name;
        m_shown.GetText(line, name);
        m_shown.DeleteString(UINT(line));
        m_hidden.AddString(name);
    }
    GetDlgItem(IDC_LOAD_HIDE)->EnableWindow(FALSE);
    GetDlgItem(IDC_LOAD_SHOW)->EnableWindow(m_hidden.GetSelCount() > 0);
}

void CFileLoadOptionsDlg::OnOK()
{
    auto& settings = theConf.FileLoadDlg;
    // All places are cleared first, so that a list shorter than before leaves -1 behind its last
    // column, where OnInitDialog stops reading.
    for (int& column : settings.Columns)
        column = -1;
    int next = 0;
    for (int line = 0; line < m_shown.GetCount(); ++line) {
        CString name;
        m_shown.GetText(line, name);
        // Lines can be dragged to new places, so the name is what leads back to the column, and
        // the order of the lines becomes the order of the columns. A name that is not found takes
        // no place and leaves no gap.
        const int column = FindStructureListColumn(name);
        if (column >= 0)
            settings.Columns[next++] = column;
    }
    const int sortLine = m_sort.GetCurSel() > 0 ? m_sort.GetCurSel() : 0;
    settings.Sort = m_descending.GetCheck() == BST_CHECKED ? -sortLine : sortLine;
    // Both boxes checked give 32 | 1 = 33, which the & tests in OnInitDialog take apart again.
    settings.ExStyle = (IsDlgButtonChecked(IDC_LOAD_FULL_ROW) ? LoadListFullRowSelect : 0) |
                       (IsDlgButtonChecked(IDC_LOAD_GRID) ? LoadListGridLines : 0);
    CDialog::OnOK();
}

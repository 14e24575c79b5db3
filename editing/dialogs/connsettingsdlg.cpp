/*
 * Edits the connectivity factors, the histogram's maximum distance and a table of bond lengths.
 * Selecting a row copies it into three edits, from which Add and Replace write back to the list;
 * the list control is the only store while the dialog is open. OnOK first validates the numbers,
 * then hands the rows to theResources, and closes only if both succeed. The factors and the
 * maximum stay in the members for the caller to take over.
 */
#include "editing/dialogs/connsettingsdlg.h"

#include "model/resources.h"

#include "platform/ui/ddx.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/stringtable.h"

namespace {

// In the order of the list's columns, so that one index serves both the edit and the column.
constexpr int EditIds[3] = {IDC_BOND_ELEMENT1, IDC_BOND_ELEMENT2, IDC_BOND_DISTANCE};

}  // namespace

IMPLEMENT_DYNAMIC(CConnSettingsDlg, CDialog)

BEGIN_MESSAGE_MAP(CConnSettingsDlg, CDialog)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_BOND_LENGTHS, &CConnSettingsDlg::OnRowChanged)
ON_EN_CHANGE(IDC_BOND_DISTANCE, &CConnSettingsDlg::OnDistanceChanged)
ON_BN_CLICKED(IDC_BOND_ADD, &CConnSettingsDlg::OnAdd)
ON_BN_CLICKED(IDC_BOND_DELETE, &CConnSettingsDlg::OnDelete)
ON_BN_CLICKED(IDC_BOND_REPLACE, &CConnSettingsDlg::OnReplace)
END_MESSAGE_MAP()

CConnSettingsDlg::CConnSettingsDlg(CWnd* pParentWnd) : CDialog(IDD_CONN_SETTINGS, pParentWnd) {}

// Each range check directly follows its field's transfer, because a failing check puts the focus
// back on the field transferred last.
void CConnSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CONN_LOWER_FACTOR, m_factors[0]);
    DDV_MinMaxFloat(pDX, m_factors[0], 0.0f, 99.9f);
    DDX_Text(pDX, IDC_CONN_UPPER_FACTOR, m_factors[1]);
    DDV_MinMaxFloat(pDX, m_factors[1], 0.0f, 99.9f);
    DDX_Text(pDX, IDC_CONN_MAX_DISTANCE, m_maxDistance);
    DDV_MinMaxFloat(pDX, m_maxDistance, 0.0f, 10.0f);
}

CListCtrl& CConnSettingsDlg::Rows()
{
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_BOND_LENGTHS));
}

// Gives -1 when no row is selected.
int CConnSettingsDlg::SelectedRow()
{
    return Rows().GetNextItem(-1, LVNI_SELECTED);
}

BOOL CConnSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CListCtrl& rows = Rows();
    CRect client;
    rows.GetClientRect(&client);
    // Room for a vertical scroll bar is kept free, so the columns need no horizontal one. A usable
    // width of 200 gives 50, 50 and 100.
    const int usable = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    rows.InsertColumn(0, "EL#1", LVCFMT_LEFT, usable / 4);
    rows.InsertColumn(1, "EL#2", LVCFMT_LEFT, usable / 4);
    rows.InsertColumn(2, "Dist.", LVCFMT_RIGHT, usable / 2);
    theResources.FillBondLengthList(&rows);
    // Disabled after the list is filled; selecting a row or typing a distance enables them.
    for (int id : {IDC_BOND_DELETE, IDC_BOND_ADD, IDC_BOND_REPLACE})
        GetDlgItem(id)->EnableWindow(FALSE);
    return TRUE;
}

void CConnSettingsDlg::OnRowChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = SelectedRow();
    // Also runs when a row loses its selection, which empties the edits. Writing the distance edit
    // sends EN_CHANGE, so OnDistanceChanged sets Add and Replace, and only Delete is left to do
    // here.
    for (int column = 0; column < 3; ++column)
        SetDlgItemText(EditIds[column], row >= 0 ? Rows().GetItemText(row, column) : CString());
    GetDlgItem(IDC_BOND_DELETE)->EnableWindow(row >= 0);
}

void CConnSettingsDlg::OnDistanceChanged()
{
    CString distance;
    GetDlgItemText(IDC_BOND_DISTANCE, distance);
    GetDlgItem(IDC_BOND_ADD)->EnableWindow(!distance.IsEmpty());
    GetDlgItem(IDC_BOND_REPLACE)->EnableWindow(!distance.IsEmpty());
}

void CConnSettingsDlg::ReadEdits(CString* texts)
{
    for (int column = 0; column < 3; ++column) {
        GetDlgItemText(EditIds[column], texts[column]);
        texts[column].Trim();
    }
}

void CConnSettingsDlg::SetRow(int row, const CString* texts)
{
    for (int column = 0; column < 3; ++column)
        Rows().SetItemText(row, column, texts[column]);
}

void CConnSettingsDlg::OnAdd()
{
    CString texts[3];
    ReadEdits(texts);
    CListCtrl& rows = Rows();
    for (int row = 0; row < rows.GetItemCount(); ++row) {
        const CString a = rows.GetItemText(row, 0), b = rows.GetItemText(row, 1);
        // The pair has no order and case does not count: "na" and "CL" match a row with "Cl" and
        // "Na".
        const bool same = (a.CompareNoCase(texts[0]) == 0 && b.CompareNoCase(texts[1]) == 0) ||
                          (a.CompareNoCase(texts[1]) == 0 && b.CompareNoCase(texts[0]) == 0);
        if (!same)
            continue;
        CString question;
        AfxFormatString2(question, IDS_OVERWRITE_BOND_LENGTH, texts[0], texts[1]);
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
            rows.SetItemText(row, 2, texts[2]);
        // A matching row ends the search whatever the answer, so no second row for the pair is
        // added. On Yes only its distance changes; the symbols keep their spelling and order.
        return;
    }
    // InsertItem creates the row with its first column; SetRow fills in the others.
    const int row = rows.InsertItem(rows.GetItemCount(), texts[0]);
    SetRow(row, texts);
}

void CConnSettingsDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row >= 0)
        Rows().DeleteItem(row);
}

void CConnSettingsDlg::OnReplace()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CString texts[3];
    ReadEdits(texts);
    SetRow(row, texts);
}

void CConnSettingsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Stays -1 unless the reader names the offending row, which is then selected and scrolled into
    // view. The dialog stays open for correction.
    int bad = -1;
    if (theResources.ReadBondLengthList(&Rows(), bad) < 0) {
        if (bad >= 0) {
            Rows().SetItemState(bad, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            Rows().EnsureVisible(bad, FALSE);
        }
        AfxMessageBox(IDS_BAD_BOND_LENGTH, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Ends directly, since CDialog::OnOK would only transfer and check the fields a second time.
    EndDialog(IDOK);
}

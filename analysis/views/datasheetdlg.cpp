/*
 * Carries seven on/off switches between m_switches and the check boxes, and keeps the two column
 * boxes enabled only while the atomic parameters box is checked.
 */
#include "datasheetdlg.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"

namespace {

// The order is that of m_switches, and index 2 must stay the atomic parameters because
// OnInitDialog reads it.
constexpr UINT SwitchIds[CDataSheetDlg::SwitchCount] = {
    IDC_DATASHEET_BIBLIO, IDC_DATASHEET_CRYSTAL, IDC_DATASHEET_PARMS,        IDC_DATASHEET_GEOMETRY,
    IDC_DATASHEET_THERMS, IDC_DATASHEET_WYCKOFF, IDC_DATASHEET_SITE_SYMMETRY};

}  // namespace

IMPLEMENT_DYNAMIC(CDataSheetDlg, CDialog)

BEGIN_MESSAGE_MAP(CDataSheetDlg, CDialog)
ON_BN_CLICKED(IDC_DATASHEET_PARMS, &CDataSheetDlg::OnParmsClicked)
END_MESSAGE_MAP()

CDataSheetDlg::CDataSheetDlg(CWnd* pParentWnd) : CDialog(IDD_DATASHEET_SETTINGS, pParentWnd) {}

BOOL CDataSheetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableColumnBoxes(m_switches[2] != 0);
    return TRUE;
}

void CDataSheetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < SwitchCount; ++i)
        DDX_Check(pDX, int(SwitchIds[i]), m_switches[i]);
}

void CDataSheetDlg::EnableColumnBoxes(BOOL enable)
{
    for (UINT id : {IDC_DATASHEET_WYCKOFF, IDC_DATASHEET_SITE_SYMMETRY})
        if (CWnd* box = GetDlgItem(int(id)))
            box->EnableWindow(enable);
}

void CDataSheetDlg::OnParmsClicked()
{
    // Asks the box itself, since m_switches still holds the old value until the dialog data is
    // exchanged.
    EnableColumnBoxes(IsDlgButtonChecked(int(IDC_DATASHEET_PARMS)) == BST_CHECKED);
}

/*
 * Exchanges the two borders and the automatic switch with the dialog's controls.
 */
#include "displayadjustdlg.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CDisplayAdjustDlg, CDialog)

CDisplayAdjustDlg::CDisplayAdjustDlg(CWnd* pParentWnd) : CDialog(IDD_DISPLAY_ADJUST, pParentWnd) {}

void CDisplayAdjustDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADJUST_HORIZONTAL, m_border[0]);
    // Each check directly follows its field's exchange, so a refusal concerns that field; negative
    // borders pass.
    DDV_MinMaxFloat(pDX, m_border[0], -99.0f, 99.0f);
    DDX_Text(pDX, IDC_ADJUST_VERTICAL, m_border[1]);
    DDV_MinMaxFloat(pDX, m_border[1], -99.0f, 99.0f);
    DDX_Check(pDX, IDC_ADJUST_AUTOMATIC, m_automatic);
}

/*
 * Shows the limits, coordinate type and cell-edge choice of a range, and locks the coordinate type
 * in area mode.
 */
#include "editing/fillrangedlg.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CFillRangeDlg, CDialog)

CFillRangeDlg::CFillRangeDlg(CWnd* pParentWnd) : CDialog(IDD_FILL_RANGE, pParentWnd) {}

BOOL CFillRangeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_areaMode)
        for (const int id : {IDC_RANGE_CRYSTAL, IDC_RANGE_REFERENCE, IDC_RANGE_VIEW})
            if (CWnd* button = GetDlgItem(id))
                button->EnableWindow(FALSE);
    return TRUE;
}

void CFillRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_RANGE_CELL_EDGES, m_autoCell);
    DDX_Radio(pDX, IDC_RANGE_CRYSTAL, m_coordType);
    // The six edit controls have consecutive ids in the order of m_range: i = 3 is XMax, id 1094.
    for (int i = 0; i < 6; ++i)
        DDX_Text(pDX, IDC_RANGE_XMIN + i, m_range[i]);
}

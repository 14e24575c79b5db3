/*
 * Keeps the animation settings, moves them between the members and the dialog's controls by dialog
 * data exchange, and derives a bit mask of the turning axes from the speeds.
 */
#include "rocknrolldialog.h"

#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CRocknRollDialog, CDialog)

CRocknRollDialog::CRocknRollDialog(CWnd* pParentWnd) : CDialog(IDD_ROCKNROLL, pParentWnd) {}

int CRocknRollDialog::RollingAxes() const
{
    int axes = 0;
    // A negative speed counts as turning too: speeds 5, 0 and -2 give 1 | 4 = 5.
    for (int i = 0; i < 3; ++i)
        if (m_speeds[i] != 0)
            axes |= 1 << i;
    return axes;
}

void CRocknRollDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ROCKNROLL_SPEED_X, m_speeds[0]);
    DDX_Text(pDX, IDC_ROCKNROLL_SPEED_Y, m_speeds[1]);
    DDX_Text(pDX, IDC_ROCKNROLL_SPEED_Z, m_speeds[2]);
    DDX_Radio(pDX, IDC_ROCKNROLL_NO_ROCKING, m_rockingAxis);
    DDX_Text(pDX, IDC_ROCKNROLL_LOWER, m_borders[0]);
    DDV_MinMaxFloat(pDX, m_borders[0], -360.0f, 360.0f);
    DDX_Text(pDX, IDC_ROCKNROLL_UPPER, m_borders[1]);
    DDV_MinMaxFloat(pDX, m_borders[1], -360.0f, 360.0f);
}

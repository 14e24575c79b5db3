/*
 * Exchanges two distances with the dialog's fields and, on Apply, hands them to the main window
 * while the dialog stays open.
 */
#include "shiftdialog.h"

#include "model/base/programmessages.h"

#include "platform/ui/thread.h"
#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CShiftDialog, CDialog)

BEGIN_MESSAGE_MAP(CShiftDialog, CDialog)
ON_BN_CLICKED(IDC_SHIFT_APPLY, &CShiftDialog::OnApply)
END_MESSAGE_MAP()

CShiftDialog::CShiftDialog(CWnd* pParentWnd) : CDialog(IDD_SHIFT, pParentWnd) {}

void CShiftDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SHIFT_HORIZONTAL, m_shift[0]);
    DDX_Text(pDX, IDC_SHIFT_VERTICAL, m_shift[1]);
}

void CShiftDialog::OnApply()
{
    // When a field does not hold a number the exchange fails, nothing is sent and m_applied keeps
    // its value.
    if (!UpdateData(TRUE))
        return;
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_SHIFTSTRUCTURE, 0, reinterpret_cast<LPARAM>(m_shift));
    m_applied = 1;
}

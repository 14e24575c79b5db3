/*
 * Exchanges three angles with the dialog's fields and, on Apply, hands them to the main window
 * while the dialog stays open.
 */
#include "rotatedialog.h"

#include "model/base/programmessages.h"

#include "platform/ui/thread.h"
#include "platform/ui/ddx.h"

IMPLEMENT_DYNAMIC(CRotateDialog, CDialog)

BEGIN_MESSAGE_MAP(CRotateDialog, CDialog)
ON_BN_CLICKED(IDC_ROTATE_APPLY, &CRotateDialog::OnApply)
END_MESSAGE_MAP()

CRotateDialog::CRotateDialog(CWnd* pParentWnd) : CDialog(IDD_ROTATE, pParentWnd) {}

void CRotateDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ROTATE_X, m_angles[0]);
    DDX_Text(pDX, IDC_ROTATE_Y, m_angles[1]);
    DDX_Text(pDX, IDC_ROTATE_Z, m_angles[2]);
}

void CRotateDialog::OnApply()
{
    if (!UpdateData(TRUE))
        return;
    // SendMessage returns after the handler has run, so the receiver reads three floats straight
    // from the member array.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_ROTATESTRUCTURE, 0, reinterpret_cast<LPARAM>(m_angles));
    m_applied = 1;
}

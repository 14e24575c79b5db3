/*
 * Offers the rigid templates and molecules of theResources in a combo box and hands the chosen
 * line back as text in m_strChoice. The suffix tells a template from a molecule of the same name.
 */
#include "document/files/filenewmoldlg.h"

#include "model/resources.h"

#include "platform/ui/ddx.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileNewMolDlg, CDialog)

namespace {

// A name read from the profile may fill its field without a closing zero.
CString NameOf(const CDiff42Rigid& body)
{
    return CString(body.name, int(strnlen(body.name, sizeof body.name)));
}

}  // namespace

CFileNewMolDlg::CFileNewMolDlg() : CDialog(IDD_FILE_NEW_MOLECULE) {}

void CFileNewMolDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NEW_MOLECULE, m_combo);
    // The exchange also runs inside CDialog::OnInitDialog, before the combo box has its lines, so
    // the text is taken only on the way out.
    if (pDX->m_bSaveAndValidate)
        DDX_CBString(pDX, IDC_NEW_MOLECULE, m_strChoice);
}

BOOL CFileNewMolDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_combo.AddString("<none>");
    for (INT_PTR i = 0; i < theResources.RigidTemplates.GetSize(); ++i)
        m_combo.AddString(NameOf(theResources.RigidTemplates[i]) + " (T)");
    for (INT_PTR i = 0; i < theResources.RigidMolecules.GetSize(); ++i)
        m_combo.AddString(NameOf(theResources.RigidMolecules[i]) + " (M)");
    m_combo.SetCurSel(0);
    return TRUE;
}

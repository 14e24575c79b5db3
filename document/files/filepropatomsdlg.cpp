#include "document/files/filepropatomsdlg.h"

#include "document/files/filepropcontdlg.h"
#include "model/structure.h"

#include "platform/ui/ddx.h"

namespace {

constexpr UINT IDS_PROP_ATOM_TYPE = 471;  // "Atom type"

}  // namespace

IMPLEMENT_DYNAMIC(CFilePropAtomsDlg, CPropertyPage)

CFilePropAtomsDlg::CFilePropAtomsDlg() : CPropertyPage(IDD_FILE_PROP_ATOMS)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CFilePropAtomsDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FILE_PROP_LIST, m_list);
}

BOOL CFilePropAtomsDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    InsertCountColumns(m_list, IDS_PROP_ATOM_TYPE);
    if (m_pStructure)
        m_pStructure->FillAtomTypeCountList(&m_list);
    return TRUE;
}

#include "document/files/filepropatomsdlg.h"

#include "model/structure.h"

namespace {

constexpr UINT IDS_PROP_ATOM_TYPE = 471;  // "Atom type"

}  // namespace

IMPLEMENT_DYNAMIC(CFilePropAtomsDlg, CFilePropCountPage)

CFilePropAtomsDlg::CFilePropAtomsDlg() : CFilePropCountPage(IDD_FILE_PROP_ATOMS, IDS_PROP_ATOM_TYPE) {}

BOOL CFilePropAtomsDlg::OnInitDialog()
{
    CFilePropCountPage::OnInitDialog();
    if (m_pStructure)
        m_pStructure->FillAtomTypeCountList(&m_list);
    return TRUE;
}

/*
 * Lets the structure fill the list once the base page has made its columns; without a structure
 * only the headings appear.
 */
#include "document/files/filepropatomsdlg.h"

#include "model/structure.h"
#include "resources/resourceids.h"

IMPLEMENT_DYNAMIC(CFilePropAtomsDlg, CFilePropCountPage)

CFilePropAtomsDlg::CFilePropAtomsDlg() : CFilePropCountPage(IDD_FILE_PROP_ATOMS, IDS_INFO_ATOM_TYPE) {}

BOOL CFilePropAtomsDlg::OnInitDialog()
{
    CFilePropCountPage::OnInitDialog();
    if (m_pStructure)
        m_pStructure->FillAtomTypeCountList(&m_list);
    return TRUE;
}

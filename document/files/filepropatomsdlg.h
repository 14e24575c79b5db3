// CFilePropAtomsDlg: the "Created atoms" page of the document's properties: each atom type of the
// structure with the number of its created atoms.
#pragma once

#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"

class CStructure;

constexpr UINT IDD_FILE_PROP_ATOMS = 251;

class CFilePropAtomsDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CFilePropAtomsDlg)
public:
    CFilePropAtomsDlg();

    // Set by the caller before the sheet opens; not owned.
    const CStructure* m_pStructure = nullptr;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

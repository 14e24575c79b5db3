// CFilePropAtomsDlg: the "Created atoms" page of the document's properties: each atom type of the
// structure with the number of its created atoms.
#pragma once

#include "document/files/filepropcountpage.h"

constexpr UINT IDD_FILE_PROP_ATOMS = 251;

class CFilePropAtomsDlg : public CFilePropCountPage {
    DECLARE_DYNAMIC(CFilePropAtomsDlg)
public:
    CFilePropAtomsDlg();

protected:
    BOOL OnInitDialog() override;
};

// CFilePropSheet: the document's "Properties": how many objects of each kind its structure holds
// (CFilePropContDlg) and how many atoms of each atom type were created (CFilePropAtomsDlg). It
// only shows; it has no Apply button and no help.
#pragma once

#include "document/files/filepropatomsdlg.h"
#include "document/files/filepropcontdlg.h"

#include "platform/ui/propertysheet.h"

constexpr UINT IDS_FILE_PROPERTIES = 347;  // "Properties"

class CFilePropSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CFilePropSheet)
public:
    explicit CFilePropSheet(CWnd* pParentWnd = nullptr);

    CFilePropContDlg m_contents;
    CFilePropAtomsDlg m_atoms;
};

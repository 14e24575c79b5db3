// CFilePropContDlg: the "Picture contents" page of the document's properties: sixteen kinds of
// objects of the structure, each with its number.
#pragma once

#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"

class CStructure;

constexpr UINT IDD_FILE_PROP_CONTENTS = 215;
constexpr UINT IDC_FILE_PROP_LIST = 1138;
constexpr UINT IDS_PROP_COUNT = 362;  // "Count"

// The two columns of a count page: the kind (left-aligned, the list's width less a scroll bar
// and the count column) and its count (right-aligned).
void InsertCountColumns(CListCtrl& list, UINT kindHeading);

class CFilePropContDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CFilePropContDlg)
public:
    CFilePropContDlg();

    // Set by the caller before the sheet opens; not owned.
    const CStructure* m_pStructure = nullptr;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

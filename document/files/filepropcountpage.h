// CFilePropCountPage: a page of the document's properties that lists kinds of objects of a
// structure with their numbers, in two columns: the kind (left-aligned, the list's width less a
// scroll bar and the count column) and its count (right-aligned). No help.
#pragma once

#include "platform/ui/listctrl.h"
#include "platform/ui/propertypage.h"

class CStructure;

constexpr UINT IDC_FILE_PROP_LIST = 1138;
constexpr UINT IDS_PROP_COUNT = 362;  // "Count"

class CFilePropCountPage : public CPropertyPage {
    DECLARE_DYNAMIC(CFilePropCountPage)
public:
    CFilePropCountPage(UINT templateId, UINT kindHeading);

    // Set by the caller before the sheet opens; not owned.
    const CStructure* m_pStructure = nullptr;
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The two columns.
    BOOL OnInitDialog() override;

private:
    UINT m_kindHeading;
};

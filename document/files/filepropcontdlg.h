// CFilePropContDlg: the "Picture contents" page of the document's properties: sixteen kinds of
// objects of the structure, each with its number.
#pragma once

#include "document/files/filepropcountpage.h"

constexpr UINT IDD_FILE_PROP_CONTENTS = 215;

class CFilePropContDlg : public CFilePropCountPage {
    DECLARE_DYNAMIC(CFilePropContDlg)
public:
    CFilePropContDlg();

protected:
    BOOL OnInitDialog() override;
};

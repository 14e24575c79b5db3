// CFileNewMolDlg: starts a new document from a rigid-body template or a molecule of the
// program-wide resources, or from nothing. After OK the choice is "<none>", a template's name
// followed by " (T)" or a molecule's name followed by " (M)".
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_FILE_NEW_MOLECULE = 332;
constexpr UINT IDC_NEW_MOLECULE = 1554;

class CFileNewMolDlg : public CDialog {
    DECLARE_DYNAMIC(CFileNewMolDlg)
public:
    CFileNewMolDlg();

    CComboBox m_combo;
    CString m_strChoice;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

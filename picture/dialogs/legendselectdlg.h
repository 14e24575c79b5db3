// CLegendSelectDlg: "Select atom types for legend" (252) checks the atom types the legend lists
// and whether it leaves out the types the picture does not show. It works on the legend dialog's
// copy of the types and changes it only on OK.
#pragma once

#include "model/atomtypes.h"

#include "platform/ui/checklistbox.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_LEGEND_SELECT = 252;
constexpr UINT IDC_LEGEND_SELECT_TYPES = 1138;
constexpr UINT IDC_LEGEND_SELECT_HIDE_UNUSED = 1274;

class CLegendSelectDlg : public CDialog {
    DECLARE_DYNAMIC(CLegendSelectDlg)
public:
    CLegendSelectDlg(CArray<CAtomType>& types, int hideNotDrawn, CWnd* pParentWnd = nullptr);

    int m_hideNotDrawn;
    CCheckListBox m_typeList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CArray<CAtomType>& m_types;
};

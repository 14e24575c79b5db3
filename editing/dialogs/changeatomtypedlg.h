// CChangeAtomtypeDlg: "Change Atom Type", the element symbol and the oxidation number that the
// sites behind the selected atoms take. An empty symbol leaves each site's element, an empty
// oxidation number (-999) each site's charge.
#pragma once

#include "platform/core/cstring.h"
#include "platform/ui/dialog.h"

constexpr UINT IDD_CHANGE_ATOM_TYPE = 346;
constexpr UINT IDC_CHANGE_ELEMENT = 1488;
constexpr UINT IDC_CHANGE_CHARGE = 1238;

class CChangeAtomtypeDlg : public CDialog {
    DECLARE_DYNAMIC(CChangeAtomtypeDlg)
public:
    CChangeAtomtypeDlg() : CDialog(IDD_CHANGE_ATOM_TYPE) {}

    CString m_element;
    float m_charge = -999.0f;

protected:
    // The element list: the symbols of the elements 1 to 109.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

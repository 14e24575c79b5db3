// "Dummy Atom Scattering Factor Coefficients": the scattering data of dummy atoms for X-rays
// (nine coefficients), electrons (nine) and neutrons (one scattering length), shown one set at a
// time by the chosen radiation; switching keeps what was typed into the set shown before.
#pragma once

#include "platform/ui/dialog.h"

class CDataExchange;

constexpr UINT IDD_POWDER_DUMSCATTER = 314;
constexpr UINT IDC_DUMSCATTER_RADIATION = 1601;
constexpr UINT IDC_DUMSCATTER_FIRST_LABEL = 1602;
constexpr UINT IDC_DUMSCATTER_FIRST = 1604;
constexpr UINT IDC_DUMSCATTER_C = 1262;

class CPowderDumscatterDlg : public CDialog {
    DECLARE_DYNAMIC(CPowderDumscatterDlg)
public:
    explicit CPowderDumscatterDlg(CWnd* parent = nullptr);

    int m_radiation = -1;  // 0 X-ray (also -1), 1 neutron, 2 electron
    BOOL m_locked = FALSE;
    double m_xray[9] = {};  // a1, b1, a2, b2, a3, b3, a4, b4, c
    double m_electron[9] = {};
    double m_neutron = 0;

    // The ids of the nine fields in coefficient order.
    static const UINT FieldIds[9];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRadiation();
    DECLARE_MESSAGE_MAP()

private:
    // The fields of the set of the current radiation shown or hidden.
    void ShowFields();
};

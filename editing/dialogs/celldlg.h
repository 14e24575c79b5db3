// CCellDlg: the cell parameter dialog (197). The six constants with their standard uncertainties;
// with "Restrict cell parameters to crystal system" only the constants the crystal system of the
// structure's space group leaves free are enabled, and the dependent ones follow as the user
// leaves a field (cubic a = 5.431(2) fills b and c and sets the angles to 90).
#pragma once

#include "platform/ui/dialog.h"

class CStructure;

constexpr UINT IDD_CELL = 197;
constexpr UINT IDC_CELL_RESTRICT = 1005;
constexpr UINT IDC_CELL_A = 1259;
constexpr UINT IDC_CELL_B = 1260;
constexpr UINT IDC_CELL_C = 1262;
constexpr UINT IDC_CELL_ALPHA = 1263;
constexpr UINT IDC_CELL_BETA = 1264;
constexpr UINT IDC_CELL_GAMMA = 1265;

class CCellDlg : public CDialog {
    DECLARE_DYNAMIC(CCellDlg)
public:
    explicit CCellDlg(CWnd* pParentWnd = nullptr);

    // a, b, c, alpha, beta, gamma and their s.u.s; -999 undefined.
    float m_values[6];
    float m_esds[6];
    int m_restrict = 0;
    int m_uniqueAxis = 0;  // 0 none, 1 a, 2 b, 3 c
    CStructure* m_structure = nullptr;  // not owned

    // 1 triclinic .. 7 cubic of the structure's space group (5 rhombohedral axes, 6 hexagonal
    // and other trigonal), -1 without one.
    int CrystalSystem() const;
    // The fields the crystal system leaves free (bits a 1 .. gamma 32); 63 without restriction.
    int FreeFields(BOOL restricted) const;
    void EnableFields(BOOL restricted);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnRestrictClicked();
    DECLARE_MESSAGE_MAP()

private:
    // The dependent constants from the one the user left.
    void FillConstrained();
    // Field `to` takes the value, s.u. and text of field `from`.
    void CopyField(int from, int to);
    void SetAngle(int field, float angle);
};

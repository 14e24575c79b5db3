// The small fill dialogs: CFillSuperCellDlg "Fill super cell" (410), a block of whole cells
// widened by an epsilon, filled at once by "Apply" through the main window (WM_FILLSUPERCELL);
// CFixedSphereDlg "Define fixed sphere" (414), the shell filled around the selected atoms; and
// CCageDlg "Molecule cage" (416), the crystal, Cartesian and spherical bounds of the molecule
// generator with its depth of recursion.
#pragma once

#include "platform/ui/dialog.h"

constexpr UINT IDD_FILL_SUPER_CELL = 410;
constexpr int IDC_SUPER_CELL_KIND = 1088;  // the first of the eight kinds
constexpr int IDC_SUPER_CELL_EPSILON = 1089;
constexpr int IDC_FILL_CELL_EDGES = 1098;
constexpr int IDC_FILL_APPLY = 1020;

constexpr UINT IDD_FIXED_SPHERE = 414;
constexpr int IDC_FIXED_RMIN = 1133;
constexpr int IDC_FIXED_RMAX = 1134;

constexpr UINT IDD_CAGE = 416;
constexpr int IDC_CAGE_DEPTH = 1300;
constexpr int IDC_CAGE_SPIN = 1112;
constexpr int IDC_CAGE_CRYSTAL = 1005;  // then the Cartesian and the spherical cage
constexpr int IDC_CAGE_FIRST_VALUE = 1302;  // the 17 values in their stored order

class CFillSuperCellDlg : public CDialog {
    DECLARE_DYNAMIC(CFillSuperCellDlg)
public:
    explicit CFillSuperCellDlg(CWnd* pParentWnd = nullptr);

    // The fractional range of a kind (0..7), widened by epsilon on both sides: minimum x, y, z,
    // then maximum.
    static void KindRange(int kind, float epsilon, float* range);
    // Whether OK is to fill: not when Apply already filled this same kind above 0.
    bool FillsOnOK() const { return m_lastApplied < 1 || m_lastApplied != m_kind; }

    int m_kind = 0;  // "SuperCellType" at first
    int m_lastApplied = -1;
    float m_epsilon = 0.01f;  // the document's, set by the caller
    int m_autoCell = 0;  // "AutoCell" at first

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnApply();
    DECLARE_MESSAGE_MAP()
};

class CFixedSphereDlg : public CDialog {
    DECLARE_DYNAMIC(CFixedSphereDlg)
public:
    explicit CFixedSphereDlg(CWnd* pParentWnd = nullptr);

    float m_radii[2] = {};  // RMin, RMax; "FixedSphere" at first

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCageDlg : public CDialog {
    DECLARE_DYNAMIC(CCageDlg)
public:
    explicit CCageDlg(CWnd* pParentWnd = nullptr);

    // The document's cage, set by the caller and read back after OK.
    int m_depth = 128;
    int m_active[3] = {};  // crystal, Cartesian, spherical
    float m_values[17] = {};  // crystal 6, Cartesian 6, spherical centre, RMIN, RMAX

    void SetMask(int mask);
    int Mask() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCageClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void EnableCage(int cage, BOOL enable);
};

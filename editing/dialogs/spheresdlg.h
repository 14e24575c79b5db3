// CSpheresDlg "Fill coordination spheres" (415): the central and ligand atom types, the number
// of cycles (in which the two roles alternate) and whether bonds to atoms outside are drawn
// broken off. "Apply" fills at once through the main window (WM_FILLSPHERES); OK fills only
// when the type selections changed since.
#pragma once

#include "platform/core/array.h"
#include "platform/ui/dialog.h"

class CListBox;
class CStructure;

constexpr UINT IDD_FILL_SPHERES = 415;
constexpr int IDC_SPHERES_CENTRAL = 1087;
constexpr int IDC_SPHERES_LIGAND = 1088;
constexpr int IDC_SPHERES_CYCLES = 1135;
constexpr int IDC_SPHERES_SPIN = 1112;
constexpr int IDC_SPHERES_BROKEN_OFF = 1136;

class CSpheresDlg : public CDialog {
    DECLARE_DYNAMIC(CSpheresDlg)
public:
    explicit CSpheresDlg(CWnd* pParentWnd = nullptr);

    bool FillsOnOK() const { return !m_applied; }

    int m_cycles = 1;  // "SphereCycles" at first
    int m_brokenOff = 0;
    CStructure* m_structure = nullptr;  // its remembered types are selected at first; not owned
    // The selected lines of both lists, gathered by Apply and OK.
    CArray<int> m_central;
    CArray<int> m_ligand;
    int m_applied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnApply();
    void OnSelectionChanged();
    DECLARE_MESSAGE_MAP()

private:
    void Gather();
};

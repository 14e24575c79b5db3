// CDiffImportCellDlg: the cell page of the diffraction-data import (337), for reflection lists,
// whose indices need the cell and the space group to become positions.
#pragma once

#include "platform/ui/propertypage.h"

constexpr UINT IDD_DIFF_IMPORT_CELL = 337;
constexpr UINT IDC_DIFF_CELL_A = 1445;  // a, b, c, alpha, beta, gamma: 1445..1450
constexpr UINT IDC_DIFF_CELL_SYMBOL = 1369;
constexpr UINT IDC_DIFF_CELL_CHANGE = 1644;

class CDiffImportCellDlg : public CPropertyPage {
    DECLARE_DYNAMIC(CDiffImportCellDlg)
public:
    static constexpr float Undefined = -999.0f;

    CDiffImportCellDlg();

    // a, b, c (Å), alpha, beta, gamma (degrees); Undefined where not given.
    float m_cell[6] = {Undefined, Undefined, Undefined, Undefined, Undefined, Undefined};
    CString m_symbol = "P1";
    int m_spaceGroupCode = 100;  // 100 x number + setting

    // All six constants given.
    bool IsDefined() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

    // The user typed into the field of the constant: Next only with all six above 0.
    template <int Field>
    void OnCellChange()
    {
        CellTyped(Field);
    }
    void CellTyped(int field);
    // The space-group dialog on the page's group, hinted by its angles.
    void OnChangeSpaceGroup();
    DECLARE_MESSAGE_MAP()

private:
    int m_exchanging = 0;  // 1 while the fields are copied from the controls
};

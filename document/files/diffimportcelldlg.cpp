/*
 * Wizard page that edits six cell constants and a space group. DoDataExchange moves the constants
 * between the fields and m_cell, with an empty field standing for Undefined. Typing takes a second
 * path, through OnCellChange into CellTyped, which stores one constant and sets the Next button at
 * once.
 */
#include "document/files/diffimportcelldlg.h"

#include "editing/symmetrydlg.h"
#include "model/base/conf.h"
#include "model/base/symmetry.h"

#include "platform/ui/ddx.h"
#include "platform/ui/propertysheet.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDiffImportCellDlg, CPropertyPage)

BEGIN_MESSAGE_MAP(CDiffImportCellDlg, CPropertyPage)
ON_BN_CLICKED(IDC_DIFF_CELL_CHANGE, &CDiffImportCellDlg::OnChangeSpaceGroup)
ON_EN_CHANGE(IDC_DIFF_CELL_A, &CDiffImportCellDlg::OnCellChange<0>)
ON_EN_CHANGE(IDC_DIFF_CELL_A + 1, &CDiffImportCellDlg::OnCellChange<1>)
ON_EN_CHANGE(IDC_DIFF_CELL_A + 2, &CDiffImportCellDlg::OnCellChange<2>)
ON_EN_CHANGE(IDC_DIFF_CELL_A + 3, &CDiffImportCellDlg::OnCellChange<3>)
ON_EN_CHANGE(IDC_DIFF_CELL_A + 4, &CDiffImportCellDlg::OnCellChange<4>)
ON_EN_CHANGE(IDC_DIFF_CELL_A + 5, &CDiffImportCellDlg::OnCellChange<5>)
END_MESSAGE_MAP()

CDiffImportCellDlg::CDiffImportCellDlg() : CPropertyPage(IDD_DIFF_IMPORT_CELL) {}

bool CDiffImportCellDlg::IsDefined() const
{
    // An exact comparison is enough, because Undefined is assigned as it is and never computed
    // with.
    for (const float value : m_cell)
        if (value == Undefined)
            return false;
    return true;
}

void CDiffImportCellDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    m_exchanging = 1;
    for (int i = 0; i < 6; ++i) {
        const int id = int(IDC_DIFF_CELL_A) + i;
        if (!pDX->m_bSaveAndValidate) {
            // An empty field is shown instead of the marker value -999.
            if (m_cell[i] == Undefined)
                SetDlgItemText(id, "");
            else
                DDX_Text(pDX, id, m_cell[i]);
            continue;
        }
        CString text;
        GetDlgItemText(id, text);
        text.Trim();
        // Handled before DDX_Text, which would reject an empty field as not being a number.
        if (text.IsEmpty()) {
            m_cell[i] = Undefined;
            continue;
        }
        DDX_Text(pDX, id, m_cell[i]);
        DDV_MinMaxFloat(pDX, m_cell[i], 0.0f, 999.0f);
    }
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_DIFF_CELL_SYMBOL, m_symbol);
    m_exchanging = 0;
}

BOOL CDiffImportCellDlg::OnSetActive()
{
    const BOOL shown = CPropertyPage::OnSetActive();
    bool complete = true;
    // Undefined is negative, so a single missing constant withholds Next.
    for (const float value : m_cell)
        complete = complete && value >= 0;
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | (complete ? PSWIZB_NEXT : 0));
    return shown;
}

void CDiffImportCellDlg::CellTyped(int field)
{
    // Filling a field from DoDataExchange sends EN_CHANGE just as typing does; without this return
    // the text just written would be parsed back into m_cell.
    if (m_exchanging)
        return;
    CString text;
    GetDlgItemText(int(IDC_DIFF_CELL_A) + field, text);
    float value = 0;
    // This runs at every keystroke, so sscanf is used: DDX_Text would interrupt the typing with a
    // message whenever the text is not yet a number.
    if (std::sscanf(text.GetString(), "%f", &value) == 1)
        m_cell[field] = value;
    bool positive = true;
    for (const float v : m_cell)
        positive = positive && v > 0;
    static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | (positive ? PSWIZB_NEXT : 0));
}

void CDiffImportCellDlg::OnChangeSpaceGroup()
{
    CSymmetryDlg dialog(this);
    dialog.m_code = m_spaceGroupCode;
    dialog.m_symbol = m_symbol;
    dialog.m_sort = theConf.EditParms.SortHMSymbols;
    // Elements 3 to 5 are the angles, from which the unique axis is guessed.
    dialog.m_uniqueAxis = CSymmetry::GuessUniqueAxis(m_cell[3], m_cell[4], m_cell[5]);
    dialog.m_wyckoffCheck = 1;
    if (dialog.DoModal() != IDOK)
        return;
    // Code and symbol are taken over together, and only after OK, so that they keep naming the
    // same group.
    m_spaceGroupCode = dialog.m_code;
    m_symbol = dialog.m_symbol;
    SetDlgItemText(IDC_DIFF_CELL_SYMBOL, m_symbol);
    auto* sheet = static_cast<CPropertySheet*>(GetParent());
    sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    sheet->SetDefID(ID_WIZNEXT);
}

// Step 1 of the wizard: the cell and the space group. Leaving it gives the multiplicity of the
// general position, moves placed atoms and molecules into a new space group and tells the
// diffraction page when its calculated peaks no longer fit.
#include "setup/diff42wizsheet.h"

#include "editing/symmetrydlg.h"
#include "model/base/conf.h"
#include "model/base/symmetry.h"
#include "orvix/orvix_record.h"

#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float UnsetValue = -999.0f;
constexpr float CellTolerance = 1e-4f;
constexpr int CellFieldLength = 31;

// An empty field is -999; any other text a number within 0..limit.
void ExchangeCellValue(CDataExchange* pDX, int id, float& value, float limit)
{
    if (!pDX->m_bSaveAndValidate) {
        if (value == UnsetValue)
            pDX->m_pDlgWnd->SetDlgItemText(id, "");
        else
            DDX_Text(pDX, id, value);
        return;
    }
    CString text;
    pDX->m_pDlgWnd->GetDlgItemText(id, text);
    text.Trim();
    if (text.IsEmpty()) {
        pDX->PrepareEditCtrl(id);
        value = UnsetValue;
        return;
    }
    DDX_Text(pDX, id, value);
    DDV_MinMaxFloat(pDX, value, 0.0f, limit);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDiff42WizCompDlg, CPropertyPage)
ON_EN_KILLFOCUS(IDC_CELL_SPACEGROUP, &CDiff42WizCompDlg::OnSpaceGroupKillFocus)
ON_BN_CLICKED(IDC_CELL_CHANGE, &CDiff42WizCompDlg::OnChangeSpaceGroup)
// The six cell fields, each taken as it loses the focus.
{WM_COMMAND, UINT(EN_KILLFOCUS), IDC_WIZ_CELL_A, IDC_WIZ_CELL_A + 5,
 &msgmap::CommandRange<ThisClass, &CDiff42WizCompDlg::OnCellKillFocus>},
    END_MESSAGE_MAP()

        void CDiff42WizCompDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i)
        ExchangeCellValue(pDX, int(IDC_WIZ_CELL_A) + i, m_cell[i], i < 3 ? 999.0f : 180.0f);
    if (!pDX->m_bSaveAndValidate) {
        DDX_Text(pDX, IDC_CELL_SPACEGROUP, m_spaceGroupText);
    } else if (!TakeTypedSpaceGroup(TRUE)) {
        pDX->PrepareEditCtrl(IDC_CELL_SPACEGROUP);
        pDX->Fail();
    }
    DDX_Check(pDX, IDC_CELL_FIND_SPACEGROUP, m_findSpaceGroup);
}

CString CDiff42WizCompDlg::SpaceGroupText(int code)
{
    CSymmetry symmetry;
    symmetry.SetCode(code);
    CString text;
    text.Format("%s (%d)", symmetry.hermannMauguin.GetString(), symmetry.number);
    return text;
}

BOOL CDiff42WizCompDlg::TakeTypedSpaceGroup(BOOL report)
{
    CString typed;
    GetDlgItemText(IDC_CELL_SPACEGROUP, typed);
    typed.Trim();
    CString shown = m_spaceGroupText;
    if (typed == shown.Trim())
        return TRUE;
    const int code = CSymmetryDlg::CodeOfText(typed, CSymmetry::GuessUniqueAxis(m_cell[3], m_cell[4], m_cell[5]));
    if (code <= 0) {
        if (report)
            AfxMessageBox(FormatMessageText(IDS_INVALID_SPACE_GROUP, typed.GetString()), MB_ICONEXCLAMATION);
        return FALSE;
    }
    Sheet().m_spaceGroupCode = code;
    m_spaceGroupText = SpaceGroupText(code);
    SetDlgItemText(IDC_CELL_SPACEGROUP, m_spaceGroupText);
    return TRUE;
}

void CDiff42WizCompDlg::OnSpaceGroupKillFocus()
{
    // A text that names no group stays as typed; leaving the page says why it is refused.
    TakeTypedSpaceGroup(FALSE);
}

BOOL CDiff42WizCompDlg::OnInitDialog()
{
    CDiff42WizPage::OnInitDialog();
    Sheet().SetupWizardButtons();
    return TRUE;
}

BOOL CDiff42WizCompDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CDiff42WizSheet& sheet = Sheet();
    m_spaceGroupAtEntry = sheet.m_spaceGroupCode;
    std::copy_n(m_cell, 6, m_cellAtEntry);
    const bool complete = std::none_of(m_cell, m_cell + 6, [](float v) { return v == UnsetValue; });
    const DWORD back = sheet.GetPageIndex(this) > 0 ? PSWIZB_BACK : 0;
    sheet.SetWizardButtons(back | (complete ? PSWIZB_NEXT : 0));
    return TRUE;
}

void CDiff42WizCompDlg::OnCellKillFocus(UINT id)
{
    CString text;
    GetDlgItemText(int(id), text);
    float& value = m_cell[id - IDC_WIZ_CELL_A];
    value = UnsetValue;
    std::sscanf(text.Left(CellFieldLength).GetString(), "%f", &value);
}

void CDiff42WizCompDlg::OnChangeSpaceGroup()
{
    CDiff42WizSheet& sheet = Sheet();
    CSymmetryDlg dialog(this);
    TakeTypedSpaceGroup(FALSE);
    dialog.m_code = sheet.m_spaceGroupCode;
    dialog.m_symbol = m_spaceGroupText;
    dialog.m_sort = theConf.EditParms.SortHMSymbols;
    dialog.m_uniqueAxis = CSymmetry::GuessUniqueAxis(m_cell[3], m_cell[4], m_cell[5]);
    dialog.m_wyckoffCheck = 1;
    if (dialog.DoModal() != IDOK)
        return;
    sheet.m_spaceGroupCode = dialog.m_code;
    m_spaceGroupText = SpaceGroupText(dialog.m_code);
    SetDlgItemText(IDC_CELL_SPACEGROUP, m_spaceGroupText);
    sheet.SetDefID(ID_WIZNEXT);
}

BOOL CDiff42WizCompDlg::OnKillActive()
{
    CDiff42WizSheet& sheet = Sheet();
    // The typed group is the one the placed atoms move into.
    if (!TakeTypedSpaceGroup(TRUE)) {
        GotoDlgCtrl(GetDlgItem(IDC_CELL_SPACEGROUP));
        return FALSE;
    }
    sheet.m_generalMultiplicity = 1;
    OrvixRecord record;
    if (sheet.m_spaceGroupCode > 100 && record.Fill(sheet.m_spaceGroupCode) &&
        record.Code() == sheet.m_spaceGroupCode && record.WyckoffCount() > 0)
        sheet.m_generalMultiplicity = record.WyckoffMultiplicity(0);

    const int result = sheet.TransformPlacedAtoms(m_spaceGroupAtEntry, sheet.m_spaceGroupCode);
    if (result == -1)
        AfxMessageBox(IDS_WIZ_TRANSFORM_FAILED, MB_ICONINFORMATION);
    else if (result == -3)
        AfxMessageBox(IDS_WIZ_TRANSFORM_COUNT, MB_ICONINFORMATION);
    if (!sheet.m_cellChanged)
        sheet.m_cellChanged = sheet.m_spaceGroupCode != m_spaceGroupAtEntry;
    // The atoms are moved once; a page that refuses to be left starts again from the new group.
    m_spaceGroupAtEntry = sheet.m_spaceGroupCode;

    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // The engine and the peaks of the later pages need a real cell.
    if (const CString problem = sheet.CellProblem(); !problem.IsEmpty()) {
        AfxMessageBox(problem, MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_WIZ_CELL_A));
        return FALSE;
    }
    if (!sheet.m_cellChanged)
        for (int i = 0; i < 6; ++i)
            if (std::fabs(m_cell[i] - m_cellAtEntry[i]) > CellTolerance)
                sheet.m_cellChanged = 1;
    return TRUE;
}

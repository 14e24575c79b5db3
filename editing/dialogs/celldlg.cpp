/*
 * Runs the dialog for the six cell constants and keeps the dependent ones in step while the
 * restriction is ticked. One index from 0 to 5 runs through the field ids, the values, their s.u.s
 * and the bits of the free-field mask, so all four must keep the same order. Leaving a field
 * reaches OnCommand, which has FillConstrained rewrite numbers and texts together; OnOK takes the
 * same path before the final transfer. The unique axis is taken from the structure once, on
 * opening.
 */
#include "editing/dialogs/celldlg.h"

#include "editing/dialogs/valuefields.h"

#include "model/base/crystalsystem.h"
#include "model/base/valuetext.h"
#include "model/structure.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"

#include <algorithm>

namespace {

constexpr int Fields[6] = {IDC_CELL_A, IDC_CELL_B, IDC_CELL_C, IDC_CELL_ALPHA, IDC_CELL_BETA, IDC_CELL_GAMMA};
constexpr ValueFieldFormat EdgeFormat = {4, false, false, 0.0001f, 999999.0f};
constexpr ValueFieldFormat AngleFormat = {3, false, false, 0.0001f, 179.999f};

int FieldIndex(int id)
{
    const int* at = std::find(std::begin(Fields), std::end(Fields), id);
    return at == std::end(Fields) ? -1 : int(at - Fields);
}

}  // namespace

IMPLEMENT_DYNAMIC(CCellDlg, CDialog)

BEGIN_MESSAGE_MAP(CCellDlg, CDialog)
ON_BN_CLICKED(IDC_CELL_RESTRICT, &CCellDlg::OnRestrictClicked)
END_MESSAGE_MAP()

CCellDlg::CCellDlg(CWnd* pParentWnd) : CDialog(IDD_CELL, pParentWnd)
{
    std::fill_n(m_values, 6, -999.0f);
    std::fill_n(m_esds, 6, -999.0f);
}

void CCellDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 6; ++i)
        DDX_ValueEsd(pDX, Fields[i], m_values[i], m_esds[i], i < 3 ? EdgeFormat : AngleFormat);
    DDX_Check(pDX, IDC_CELL_RESTRICT, m_restrict);
}

int CCellDlg::CrystalSystem() const
{
    if (!m_structure)
        return -1;
    const CSymmetry& symmetry = m_structure->symmetry;
    return SpaceGroupToLatticeSystem(symmetry.number, symmetry.code % 100);
}

int CCellDlg::FreeFields(BOOL restricted) const
{
    if (!restricted || !m_structure)
        return 63;
    // The three edges give bits 1 + 2 + 4 = 7 and the angle of the unique axis is added: axis b
    // (2) gives 7 + 16 = 23. Without a known axis all six fields stay free.
    if (CrystalSystem() == 2) {
        static const int byAxis[] = {63, 15, 23, 39};
        return m_uniqueAxis >= 1 && m_uniqueAxis <= 3 ? byAxis[m_uniqueAxis] : 63;
    }
    return m_structure->GetFreeCellParameters();
}

void CCellDlg::EnableFields(BOOL restricted)
{
    const int mask = FreeFields(restricted);
    for (int i = 0; i < 6; ++i)
        if (CWnd* field = GetDlgItem(Fields[i]))
            field->EnableWindow((mask >> i) & 1);
}

BOOL CCellDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_structure)
        m_uniqueAxis = m_structure->symmetry.uniqueAxis;
    EnableFields(m_restrict);
    return TRUE;
}

void CCellDlg::OnRestrictClicked()
{
    m_restrict = IsDlgButtonChecked(IDC_CELL_RESTRICT) != 0;
    EnableFields(m_restrict);
    // Takes the current entries into the members. The dependent fields are not rewritten here but
    // when a field is left or OK is pressed.
    if (m_restrict)
        UpdateData(TRUE);
}

BOOL CCellDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL handled = CDialog::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == EN_KILLFOCUS && FieldIndex(LOWORD(wParam)) >= 0 && IsDlgButtonChecked(IDC_CELL_RESTRICT))
        FillConstrained();
    return handled;
}

void CCellDlg::CopyField(int from, int to)
{
    CString text;
    GetDlgItemText(Fields[from], text);
    float value = m_values[from], esd = -999.0f;
    // Text that does not parse leaves the stored numbers alone but is still copied below, so both
    // fields show the same entry.
    if (ParseValueEsd(text, value, esd)) {
        m_values[from] = m_values[to] = value;
        m_esds[from] = m_esds[to] = esd;
    }
    SetDlgItemText(Fields[to], text);
}

void CCellDlg::SetAngle(int field, float angle)
{
    m_values[field] = angle;
    // Symmetry fixes the angle exactly, hence an s.u. of 0 and not the undefined -999.
    m_esds[field] = 0.0f;
    CString text;
    text.Format("%g", angle);
    SetDlgItemText(Fields[field], text);
}

void CCellDlg::FillConstrained()
{
    const int system = CrystalSystem();
    if (system == 4 || system == 5 || system == 6 || system == 7)
        CopyField(0, 1);
    if (system == 5 || system == 7)
        CopyField(0, 2);
    // The angle that stays free has index 2 + axis: for axis b that is 4, beta, while 3 and 5
    // become 90.
    if (system == 2 && m_uniqueAxis >= 1 && m_uniqueAxis <= 3)
        for (int angle = 3; angle < 6; ++angle)
            if (angle != 2 + m_uniqueAxis)
                SetAngle(angle, 90.0f);
    if (system == 3 || system == 4 || system == 7)
        for (int angle = 3; angle < 6; ++angle)
            SetAngle(angle, 90.0f);
    if (system == 5) {
        CopyField(3, 4);
        CopyField(3, 5);
    }
    if (system == 6) {
        SetAngle(3, 90.0f);
        SetAngle(4, 90.0f);
        SetAngle(5, 120.0f);
    }
}

void CCellDlg::OnOK()
{
    // Enter accepts the dialog with the focus still in a field, so no EN_KILLFOCUS has come and
    // dependent fields may be out of date. Sending it here fills them before CDialog::OnOK reads
    // the fields.
    if (IsDlgButtonChecked(IDC_CELL_RESTRICT)) {
        for (int id : {IDC_CELL_A, IDC_CELL_ALPHA})
            SendMessage(WM_COMMAND, WPARAM(MAKELONG(WORD(id), WORD(EN_KILLFOCUS))), LPARAM(GetDlgItem(id)));
    }
    CDialog::OnOK();
}

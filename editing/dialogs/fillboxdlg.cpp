/*
 * Turns an atom code and a few extents into the region that a structure is to be filled in. The
 * code's text is the shared state: the site list, the edit and the centre dialog all write it, and
 * CodePosition resolves it to a position after OK. The box and sphere dialogs share handlers and
 * data exchange, and differ in ExtentCount and in the layout GetFillRegion writes.
 * CChooseCenterDlg works the other way round, composing the code from separate controls through
 * RebuildCode.
 */
#include "editing/dialogs/fillboxdlg.h"

#include "model/base/conf.h"
#include "model/base/matrix.h"
#include "model/base/symmetrycode.h"
#include "model/structure.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int CodeLength = 16;

// Takes the text by value, so the caller's string stays as it is.
BOOL ParseCode(CString text, SymmetryCode& code)
{
    return ParseSymmetryCode(text, code);
}

}  // namespace

IMPLEMENT_DYNAMIC(CFillBoxDlg, CDialog)

BEGIN_MESSAGE_MAP(CFillBoxDlg, CDialog)
ON_LBN_SELCHANGE(IDC_CENTER_SITES, &CFillBoxDlg::OnSiteChosen)
ON_LBN_DBLCLK(IDC_CENTER_SITES, &CFillBoxDlg::OnSiteDoubleClicked)
ON_EN_CHANGE(IDC_CENTER_CODE, &CFillBoxDlg::OnCodeChanged)
ON_EN_KILLFOCUS(IDC_CENTER_CODE, &CFillBoxDlg::OnCodeLeft)
ON_BN_CLICKED(IDC_CENTER_SELECT, &CFillBoxDlg::OnSelectCenter)
END_MESSAGE_MAP()

CFillBoxDlg::CFillBoxDlg(CWnd* pParentWnd) : CFillBoxDlg(IDD_FILL_BOX, pParentWnd)
{
    // Clamped because the value picks one of three radio buttons and later the fill kind.
    m_coordType = std::clamp(theConf.Build.RangeCoordType, 0, 2);
    std::copy_n(theConf.Build.FillBox, 3, m_extent);
}

// Used by the sphere dialog too, which fills m_extent from its own setting and keeps coordinate
// type 0.
CFillBoxDlg::CFillBoxDlg(UINT templateId, CWnd* pParentWnd) : CDialog(templateId, pParentWnd) {}

void CFillBoxDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Only the box has the coordinate radio buttons; an extent count of 3 identifies it.
    if (ExtentCount() == 3)
        DDX_Radio(pDX, IDC_BOX_CRYSTAL, m_coordType);
    DDX_Text(pDX, IDC_CENTER_CODE, m_code);
    DDV_MaxChars(pDX, m_code, CodeLength);
    for (int i = 0; i < ExtentCount(); ++i) {
        // The extent fields have consecutive ids: 1102 to 1104 for a box, 1102 and 1103 for a
        // sphere.
        DDX_Text(pDX, IDC_BOX_EXTENT + i, m_extent[i]);
        DDV_MinMaxFloat(pDX, m_extent[i], 0.0f, 999999.0f);
    }
}

BOOL CFillBoxDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* sites = static_cast<CListBox*>(GetDlgItem(IDC_CENTER_SITES));
    m_structure->parms.FillListBox(sites);
    sites->SetCurSel(0);
    return TRUE;
}

void CFillBoxDlg::OnSiteChosen()
{
    const int site = static_cast<CListBox*>(GetDlgItem(IDC_CENTER_SITES))->GetCurSel();
    if (site < 0)
        return;
    CString text;
    GetDlgItemText(IDC_CENTER_CODE, text);
    SymmetryCode code;
    if (!ParseCode(text, code))
        code = SymmetryCode{};
    code.parmIndex = site;
    FormatSymmetryCode(text, code);
    SetDlgItemText(IDC_CENTER_CODE, text);
}

void CFillBoxDlg::OnSiteDoubleClicked()
{
    OnOK();
}

void CFillBoxDlg::OnCodeChanged()
{
    CString text;
    GetDlgItemText(IDC_CENTER_CODE, text);
    SymmetryCode code;
    auto* sites = static_cast<CListBox*>(GetDlgItem(IDC_CENTER_SITES));
    // The list follows the typed code once it parses to a site in the list; half-typed text leaves
    // the selection alone. Setting the selection from code sends no LBN_SELCHANGE, so the text is
    // not rewritten under the user's caret.
    if (ParseCode(text, code) && code.parmIndex >= 0 && code.parmIndex < sites->GetCount() &&
        sites->GetCurSel() != code.parmIndex)
        sites->SetCurSel(code.parmIndex);
}

void CFillBoxDlg::OnCodeLeft()
{
    CString text;
    GetDlgItemText(IDC_CENTER_CODE, text);
    SymmetryCode code;
    if (ParseCode(text, code) && m_structure->IsValidSymmetryCode(code))
        return;
    AfxMessageBox(IDS_INVALID_CODE, MB_OK | MB_ICONEXCLAMATION);
    SymmetryCode reset;
    // The replacement code names the site selected in the list, or the first when none is
    // selected.
    reset.parmIndex = std::max(static_cast<CListBox*>(GetDlgItem(IDC_CENTER_SITES))->GetCurSel(), 0);
    FormatSymmetryCode(text, reset);
    SetDlgItemText(IDC_CENTER_CODE, text);
}

void CFillBoxDlg::OnSelectCenter()
{
    CChooseCenterDlg choose(this);
    // Passes the text in the field and not m_code, which is brought up to date only by a data
    // exchange.
    GetDlgItemText(IDC_CENTER_CODE, choose.m_code);
    choose.m_structure = m_structure;
    if (choose.DoModal() == IDOK)
        SetDlgItemText(IDC_CENTER_CODE, choose.m_code);
}

// Fails when the text does not parse, when the structure rejects the code or when it has no
// position for it. Both arrays are needed by the caller, each with room for three values.
BOOL CFillBoxDlg::CodePosition(float* fractional, float* cartesian) const
{
    SymmetryCode code;
    if (!ParseCode(m_code, code) || !m_structure->IsValidSymmetryCode(code) ||
        !m_structure->GetFractionalPosition(code, fractional))
        return FALSE;
    return m_structure->GetCartesianPosition(code, cartesian);
}

// Writes six values, the lower corner and then the upper one. The extents count to each side of
// the centre: a centre of 0.5 with an extent of 1 gives -0.5 to 1.5.
int CFillBoxDlg::GetFillRegion(float* region) const
{
    float fractional[3], centre[3];
    if (!CodePosition(fractional, centre))
        return -1;
    // Type 0 takes the fractional position, type 1 keeps the Cartesian one that CodePosition left
    // in centre, and type 2 turns that into view coordinates.
    if (m_coordType == 0) {
        std::copy_n(fractional, 3, centre);
    } else if (m_coordType == 2) {
        // The view box's x and y count from the rotation centre's, as the fill takes them.
        float view[16], turned[3];
        m_structure->GetViewTransform(view);
        // The result goes to a separate array, so that input and output do not overlap.
        TransformPoint(view, centre, turned);
        std::copy_n(turned, 3, centre);
        for (int axis = 0; axis < 2; ++axis)
            centre[axis] -= m_structure->displayData.rotationCentre[axis];
    }
    for (int axis = 0; axis < 3; ++axis) {
        region[axis] = centre[axis] - m_extent[axis];
        region[3 + axis] = centre[axis] + m_extent[axis];
    }
    return m_coordType + 1;
}

IMPLEMENT_DYNAMIC(CFillSphereDlg, CFillBoxDlg)

CFillSphereDlg::CFillSphereDlg(CWnd* pParentWnd) : CFillBoxDlg(IDD_FILL_SPHERE, pParentWnd)
{
    std::copy_n(theConf.Build.FillSphere, 2, m_extent);
}

// Writes five values: the centre in the first three, which CodePosition fills directly, then the
// inner and outer radius.
int CFillSphereDlg::GetFillRegion(float* region) const
{
    float fractional[3];
    if (!CodePosition(fractional, region))
        return -1;
    region[3] = m_extent[0];
    region[4] = m_extent[1];
    return 4;
}

IMPLEMENT_DYNAMIC(CChooseCenterDlg, CDialog)

CChooseCenterDlg::CChooseCenterDlg(CWnd* pParentWnd) : CDialog(IDD_CHOOSE_CENTER, pParentWnd) {}

void CChooseCenterDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CENTER_CODE, m_code);
    DDV_MaxChars(pDX, m_code, CodeLength);
}

BOOL CChooseCenterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* sites = static_cast<CComboBox*>(GetDlgItem(IDC_CENTER_SITES));
    auto* operators = static_cast<CComboBox*>(GetDlgItem(IDC_CENTER_OPERATOR));
    auto* centrings = static_cast<CComboBox*>(GetDlgItem(IDC_CENTER_CENTRING));
    m_structure->parms.FillComboBox(sites);
    m_structure->symmetry.FillOperatorComboBox(operators);
    m_structure->symmetry.FillCentringComboBox(centrings);
    // Parsed into a local before the fields are set: each SetDlgItemText below sends EN_CHANGE,
    // and RebuildCode then overwrites m_code from fields that are still partly empty.
    SymmetryCode code;
    if (!ParseCode(m_code, code))
        code = SymmetryCode{};
    sites->SetCurSel(code.parmIndex);
    operators->SetCurSel(code.Operator());
    centrings->SetCurSel(code.Centring());
    for (int axis = 0; axis < 3; ++axis) {
        CString text;
        text.Format("%d", int(code.translation[axis]));
        SetDlgItemText(IDC_CENTER_TRANSLATION + axis, text);
    }
    RebuildCode();
    return TRUE;
}

void CChooseCenterDlg::RebuildCode()
{
    SymmetryCode code;
    // A combo box without a choice reports -1, which is taken as its first entry.
    code.parmIndex = std::max(static_cast<CComboBox*>(GetDlgItem(IDC_CENTER_SITES))->GetCurSel(), 0);
    const int op = std::max(static_cast<CComboBox*>(GetDlgItem(IDC_CENTER_OPERATOR))->GetCurSel(), 0);
    const int centring = std::max(static_cast<CComboBox*>(GetDlgItem(IDC_CENTER_CENTRING))->GetCurSel(), 0);
    code.SetOperation(op, centring);
    for (int axis = 0; axis < 3; ++axis) {
        CString text;
        GetDlgItemText(IDC_CENTER_TRANSLATION + axis, text);
        // Clamped to what a signed char holds, so 300 becomes 127; an empty field or text without
        // a number counts as 0.
        code.translation[axis] = static_cast<signed char>(std::clamp(std::atoi(text), -128, 127));
    }
    FormatSymmetryCode(m_code, code);
    SetDlgItemText(IDC_CENTER_CODE, m_code);
}

BOOL CChooseCenterDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    const bool choice =
        code == CBN_SELCHANGE && (id == IDC_CENTER_SITES || id == IDC_CENTER_OPERATOR || id == IDC_CENTER_CENTRING);
    // The three translation fields have consecutive ids, 1109 to 1111.
    const bool translation = code == EN_CHANGE && id >= IDC_CENTER_TRANSLATION && id < IDC_CENTER_TRANSLATION + 3;
    if (choice || translation) {
        RebuildCode();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CChooseCenterDlg::OnOK()
{
    GetDlgItemText(IDC_CENTER_CODE, m_code);
    // An asterisk in the code needs the user's consent before each is replaced by 5; any answer
    // but Yes keeps the dialog open.
    if (m_code.Find('*') >= 0) {
        if (AfxMessageBox(IDS_RESET_TRANSLATIONS, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        m_code.Replace('*', '5');
        SymmetryCode code;
        ParseCode(m_code, code);
        for (int axis = 0; axis < 3; ++axis) {
            CString text;
            text.Format("%d", int(code.translation[axis]));
            // Each write triggers RebuildCode, which also rewrites m_code, so the translations
            // come from the code parsed before the loop. After the third write fields and code
            // agree.
            SetDlgItemText(IDC_CENTER_TRANSLATION + axis, text);
        }
        SetDlgItemText(IDC_CENTER_CODE, m_code);
    }
    // The data exchange in here reads the code field into m_code once more, which is why the field
    // had to be updated first.
    CDialog::OnOK();
}

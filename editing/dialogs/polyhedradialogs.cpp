/*
 * Collects the user's input for new polyhedra and edits the design they start with. Callers set
 * m_structure and the remembered or candidate members before DoModal, because each OnInitDialog
 * fills its lists from them. Plain fields travel by data exchange, while list selections are read
 * by hand: in Remember for the add dialog, in the saving exchange for the build dialog. Both
 * design buttons lead to EditNewPolyhedronDesign, which stores its result itself.
 */
#include "editing/dialogs/polyhedradialogs.h"

#include "editing/dialogs/listselection.h"

#include "editing/polyhedra.h"
#include "model/base/conf.h"
#include "model/structure.h"
#include "picture/dialogs/polyhedronsheet.h"

#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/stringtable.h"

BOOL EditNewPolyhedronDesign(const CStructure* structure)
{
    CPolyhedron design;
    design.LoadDefaultDesign();
    CPolyhedronSheet sheet(IDS_NEW_POLYHEDRA_DESIGN);
    sheet.SetPolyhedron(design);
    sheet.m_showPreview = TRUE;
    sheet.m_saveForced = TRUE;
    sheet.m_structure = structure;
    sheet.m_designPage.m_useAtomColour = theConf.Polyhedra.UseAtomColor;
    // Cancel returns before either store is written. The atom colour flag is kept in theConf and
    // not in the design, so it is carried in and out separately.
    if (sheet.DoModal() != IDOK)
        return FALSE;
    sheet.GetPolyhedron(design);
    design.SaveAsDefaultDesign();
    theConf.Polyhedra.UseAtomColor = sheet.m_designPage.m_useAtomColour;
    return TRUE;
}

IMPLEMENT_DYNAMIC(CPolyhedraChooseDlg, CDialog)

CPolyhedraChooseDlg::CPolyhedraChooseDlg(CWnd* pParentWnd) : CDialog(IDD_POLYHEDRA_CHOOSE, pParentWnd) {}

void CPolyhedraChooseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_CHOOSE_CENTRAL, m_choice);
}

IMPLEMENT_DYNAMIC(CAddPolyhedraDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddPolyhedraDlg, CDialog)
ON_BN_CLICKED(IDC_POLY_APPLY, &CAddPolyhedraDlg::OnApply)
ON_BN_CLICKED(IDC_POLY_GENERIC, &CAddPolyhedraDlg::OnGeneric)
ON_BN_CLICKED(IDC_POLY_FIXED, &CAddPolyhedraDlg::OnFixed)
ON_BN_CLICKED(IDC_POLY_DESIGN, &CAddPolyhedraDlg::OnDesign)
END_MESSAGE_MAP()

CAddPolyhedraDlg::CAddPolyhedraDlg(CWnd* pParentWnd) : CDialog(IDD_ADD_POLYHEDRA, pParentWnd) {}

void CAddPolyhedraDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The initial -1 of m_sphereType checks neither button. Each range check below must directly
    // follow the transfer of its own field, since a failed check returns the focus to the field
    // exchanged last.
    DDX_Radio(pDX, IDC_POLY_GENERIC, m_sphereType);
    DDX_Text(pDX, IDC_POLY_RMIN, m_rmin);
    DDV_MinMaxFloat(pDX, m_rmin, 0.0f, 9999.0f);
    DDX_Text(pDX, IDC_POLY_RMAX, m_rmax);
    DDV_MinMaxFloat(pDX, m_rmax, 0.0f, 9999.0f);
    DDX_Text(pDX, IDC_POLY_EPSILON, m_epsilon);
    DDV_MinMaxFloat(pDX, m_epsilon, 0.0f, 90.0f);
    DDX_Check(pDX, IDC_POLY_OVERWRITE, m_overwrite);
}

BOOL CAddPolyhedraDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* central = static_cast<CListBox*>(GetDlgItem(IDC_POLY_CENTRAL));
    auto* ligand = static_cast<CListBox*>(GetDlgItem(IDC_POLY_LIGAND));
    m_structure->atomTypes.FillNameList(central);
    m_structure->atomTypes.FillNameList(ligand);
    // Remembered lines are positions in these lists, so the lists must be filled first. A position
    // past the end, left from a structure with more types, is skipped.
    SelectRememberedLines(*central, m_central);
    SelectRememberedLines(*ligand, m_ligand);
    if (m_selectedAtoms) {
        central->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_POLY_CENTRAL_LABEL)->ShowWindow(SW_HIDE);
        // What the polyhedra are built around, which the hidden list no longer says.
        CString format, centres;
        format.LoadString(IDS_SELECTED_CENTRES);
        centres.Format(format, m_selectedAtoms);
        CWnd* text = GetDlgItem(IDC_POLY_SELECTED_CENTRES);
        text->SetWindowText(centres);
        text->ShowWindow(SW_SHOW);
    }
    // Setting the radio button through data exchange sends no click, so OnGeneric has not run and
    // the radius fields must be disabled here.
    if (m_sphereType == 0) {
        GetDlgItem(IDC_POLY_RMIN)->EnableWindow(FALSE);
        GetDlgItem(IDC_POLY_RMAX)->EnableWindow(FALSE);
    }
    return TRUE;
}

BOOL CAddPolyhedraDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    // The notification code is in the high word. The first click, selection change or edit after
    // Apply makes Apply available again. This happens before the base class dispatches the
    // command, so a handler called from there sees m_applied already cleared.
    if (m_applied && (code == BN_CLICKED || code == LBN_SELCHANGE || code == CBN_SELCHANGE || code == EN_CHANGE)) {
        m_applied = 0;
        GetDlgItem(IDC_POLY_APPLY)->EnableWindow(TRUE);
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CAddPolyhedraDlg::Remember()
{
    // With atoms as centres the central list is hidden and holds no choice of the user, so the
    // lines remembered earlier stay for a later opening.
    if (!m_selectedAtoms)
        m_central = SelectedLines(*static_cast<CListBox*>(GetDlgItem(IDC_POLY_CENTRAL)));
    m_ligand = SelectedLines(*static_cast<CListBox*>(GetDlgItem(IDC_POLY_LIGAND)));
}

void CAddPolyhedraDlg::OnApply()
{
    // A field that fails its check leaves the remembered lines, m_applied and the button as they
    // were.
    if (!UpdateData(TRUE))
        return;
    Remember();
    m_applied = 1;
    GetDlgItem(IDC_POLY_APPLY)->EnableWindow(FALSE);
}

void CAddPolyhedraDlg::OnOK()
{
    // The lists are read while their windows still exist, before the base class validates the
    // fields and closes.
    Remember();
    CDialog::OnOK();
}

void CAddPolyhedraDlg::OnGeneric()
{
    GetDlgItem(IDC_POLY_RMIN)->EnableWindow(FALSE);
    GetDlgItem(IDC_POLY_RMAX)->EnableWindow(FALSE);
}

void CAddPolyhedraDlg::OnFixed()
{
    GetDlgItem(IDC_POLY_RMIN)->EnableWindow(TRUE);
    GetDlgItem(IDC_POLY_RMAX)->EnableWindow(TRUE);
}

void CAddPolyhedraDlg::OnDesign()
{
    EditNewPolyhedronDesign(m_structure);
}

IMPLEMENT_DYNAMIC(CBuildPolyhedronDlg, CDialog)

BEGIN_MESSAGE_MAP(CBuildPolyhedronDlg, CDialog)
ON_BN_CLICKED(IDC_POLY_DESIGN, &CBuildPolyhedronDlg::OnDesign)
END_MESSAGE_MAP()

CBuildPolyhedronDlg::CBuildPolyhedronDlg(CWnd* pParentWnd) : CDialog(IDD_BUILD_POLYHEDRON, pParentWnd) {}

void CBuildPolyhedronDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_POLY_EPSILON, m_epsilon);
    DDV_MinMaxFloat(pDX, m_epsilon, 0.0f, 180.0f);
    DDX_Check(pDX, IDC_POLY_OVERWRITE, m_overwrite);
    // The first exchange runs inside CDialog::OnInitDialog, when the combo box is still empty, so
    // m_choice is only read from it on saving and is selected by OnInitDialog after filling.
    if (pDX->m_bSaveAndValidate)
        m_choice = static_cast<CComboBox*>(GetDlgItem(IDC_POLY_CENTRAL))->GetCurSel();
}

BOOL CBuildPolyhedronDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_POLY_CENTRAL));
    CString format, line, operation;
    format.LoadString(IDS_POLYHEDRON_CANDIDATE);
    for (INT_PTR i = 0; i < m_candidates.GetSize(); ++i) {
        const CDist& candidate = m_candidates[i];
        const LONG site = candidate.code.parmIndex;
        // An atom code whose site index lies outside the site list gets an empty label.
        const char* label =
            site >= 0 && site < m_structure->parms.sites.GetSize() ? m_structure->parms.sites[site].label : "";
        m_structure->GetSymmetryOperatorText(candidate.code, operation);
        line.Format(format, label, static_cast<LPCTSTR>(operation), candidate.distance);
        list->AddString(line);
    }
    CString dummy;
    dummy.LoadString(IDS_NEW_DUMMY_ATOM);
    list->AddString(dummy);
    list->SetCurSel(m_choice);
    return TRUE;
}

void CBuildPolyhedronDlg::OnDesign()
{
    EditNewPolyhedronDesign(m_structure);
}

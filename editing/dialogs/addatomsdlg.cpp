/*
 * Runs the dialogs for adding atoms and for inserting one atom at the centre of a selection. In
 * the first, TakeChoice reads the fields and list selections, and MakeRequest turns them into a
 * heap request; Apply sends that to the main window and stays open, while OK only closes and
 * leaves the gathered choice in the members. For the second, PrepareInsertAtom fills the dialog
 * before it is shown and InsertAtom changes the structure afterwards.
 */
#include "editing/dialogs/addatomsdlg.h"

#include "model/base/programmessages.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int ListIds[3] = {IDC_ADD_SITES, IDC_ADD_OPERATORS, IDC_ADD_CENTRINGS};
constexpr int MaxCodeText = 255;

}  // namespace

IMPLEMENT_DYNAMIC(CAddAtomsDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddAtomsDlg, CDialog)
ON_BN_CLICKED(IDC_ADD_APPLY, &CAddAtomsDlg::OnApply)
ON_BN_CLICKED(IDC_ADD_RESET, &CAddAtomsDlg::OnResetSelections)
ON_LBN_SELCHANGE(IDC_ADD_SITES, &CAddAtomsDlg::UpdateButtons)
ON_LBN_SELCHANGE(IDC_ADD_OPERATORS, &CAddAtomsDlg::UpdateButtons)
ON_LBN_SELCHANGE(IDC_ADD_CENTRINGS, &CAddAtomsDlg::UpdateButtons)
ON_EN_CHANGE(IDC_ADD_CODES, &CAddAtomsDlg::UpdateButtons)
END_MESSAGE_MAP()

CAddAtomsDlg::CAddAtomsDlg(CWnd* pParentWnd) : CDialog(IDD_ADD_ATOMS, pParentWnd) {}

void CAddAtomsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADD_CODES, m_codes);
    DDV_MaxChars(pDX, m_codes, MaxCodeText);
    // The six range fields have consecutive ids in the order of m_range, and each value must fit a
    // signed byte.
    for (int i = 0; i < 6; ++i) {
        DDX_Text(pDX, IDC_ADD_RANGE + i, m_range[i]);
        DDV_MinMaxInt(pDX, m_range[i], -128, 127);
    }
}

BOOL CAddAtomsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* sites = static_cast<CListBox*>(GetDlgItem(IDC_ADD_SITES));
    auto* operators = static_cast<CListBox*>(GetDlgItem(IDC_ADD_OPERATORS));
    auto* centrings = static_cast<CListBox*>(GetDlgItem(IDC_ADD_CENTRINGS));
    m_structure->parms.FillListBox(sites);
    m_structure->symmetry.FillOperatorListBox(operators);
    m_structure->symmetry.FillCentringListBox(centrings);
    // The first operator and the first centring are preselected, so picking a site is enough to
    // complete the choice. Selecting from code sends no LBN_SELCHANGE, and with no site chosen
    // both buttons start disabled.
    operators->SetSel(0, TRUE);
    centrings->SetSel(0, TRUE);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(IDC_ADD_APPLY)->EnableWindow(FALSE);
    return TRUE;
}

void CAddAtomsDlg::UpdateButtons()
{
    bool complete = true;
    for (int id : ListIds)
        complete = complete && static_cast<CListBox*>(GetDlgItem(id))->GetSelCount() > 0;
    CString codes;
    GetDlgItemText(IDC_ADD_CODES, codes);
    // Typed codes suffice on their own, as they name atoms without any list.
    const BOOL enable = complete || !codes.IsEmpty();
    GetDlgItem(IDOK)->EnableWindow(enable);
    GetDlgItem(IDC_ADD_APPLY)->EnableWindow(enable);
}

void CAddAtomsDlg::OnResetSelections()
{
    // Index -1 with FALSE deselects every line of a multiple-selection list.
    static_cast<CListBox*>(GetDlgItem(IDC_ADD_SITES))->SetSel(-1, FALSE);
    for (int id : {IDC_ADD_OPERATORS, IDC_ADD_CENTRINGS}) {
        auto* list = static_cast<CListBox*>(GetDlgItem(id));
        list->SetSel(-1, FALSE);
        list->SetSel(0, TRUE);
    }
}

BOOL CAddAtomsDlg::GatherSelections()
{
    bool all = true;
    for (int k = 0; k < 3; ++k) {
        const auto* list = static_cast<CListBox*>(GetDlgItem(ListIds[k]));
        // GetSelCount returns LB_ERR, which is -1, on failure. It is raised to 0 so that the
        // conversion to size_t cannot ask for a huge vector.
        m_selected[k].assign(size_t(std::max(list->GetSelCount(), 0)), 0);
        if (!m_selected[k].empty())
            list->GetSelItems(int(m_selected[k].size()), m_selected[k].data());
        all = all && !m_selected[k].empty();
    }
    return all;
}

BOOL CAddAtomsDlg::TakeChoice()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // GatherSelections stands first so that it always runs and refreshes m_selected, even when
    // typed codes make the lists optional.
    if (!GatherSelections() && m_codes.IsEmpty()) {
        AfxMessageBox(IDS_NOTHING_TO_ADD, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

// The caller takes ownership of the request and of the arrays in it. An empty selection gets a
// count of 0 and no array, and codeText is allocated only when codes were typed.
AddAtomsRequest* CAddAtomsDlg::MakeRequest() const
{
    auto* request = new AddAtomsRequest;
    for (int k = 0; k < 3; ++k) {
        request->counts[k] = int(m_selected[k].size());
        if (!m_selected[k].empty()) {
            request->indices[k] = new int[m_selected[k].size()];
            std::copy(m_selected[k].begin(), m_selected[k].end(), request->indices[k]);
        }
    }
    std::copy_n(m_range, 6, request->range);
    if (!m_codes.IsEmpty()) {
        request->codeText = new char[size_t(m_codes.GetLength()) + 1];
        // The added 1 copies the terminating zero too.
        std::memcpy(request->codeText, static_cast<LPCTSTR>(m_codes), size_t(m_codes.GetLength()) + 1);
    }
    return request;
}

void CAddAtomsDlg::OnApply()
{
    if (!TakeChoice())
        return;
    AddAtomsRequest* request = MakeRequest();
    // The receiver deletes the request, so it must not be touched after SendMessage. Only without
    // a main window does it have to be freed here.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_ADDATOMS, 0, reinterpret_cast<LPARAM>(request));
    else
        delete request;
    // The lists keep their visible selection; the next Apply or OK gathers it again.
    for (std::vector<int>& selected : m_selected)
        selected.clear();
}

void CAddAtomsDlg::OnOK()
{
    // TakeChoice has already read the fields, so the dialog is closed directly instead of through
    // CDialog::OnOK, which would read them a second time.
    if (TakeChoice())
        EndDialog(IDOK);
}

IMPLEMENT_DYNAMIC(CInsertAtomDlg, CDialog)

CInsertAtomDlg::CInsertAtomDlg(CWnd* pParentWnd) : CDialog(IDD_INSERT_ATOM, pParentWnd) {}

void CInsertAtomDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INSERT_LABEL, m_label);
    DDV_MaxChars(pDX, m_label, 7);
    for (int axis = 0; axis < 3; ++axis)
        DDX_Text(pDX, IDC_INSERT_X + axis, m_position[axis]);
    DDX_Check(pDX, IDC_INSERT_CREATE, m_create);
    // The note is only shown, never read back.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_INSERT_NOTE, m_note);
}

BOOL PrepareInsertAtom(const CStructure& structure, CInsertAtomDlg& dialog)
{
    if (structure.GetCenterOfSelectedAtoms(dialog.m_position, TRUE, nullptr) < 2)
        return FALSE;
    structure.parms.MakeUniqueLabel("Dummy", dialog.m_label, -1);
    dialog.m_create = 1;
    dialog.m_note.LoadString(IDS_INSERT_NOTE);
    return TRUE;
}

int InsertAtom(CStructure& structure, const CInsertAtomDlg& dialog)
{
    SymmetryCode code;
    // A negative result means that no known site generates this position, so a new site is made.
    // Otherwise the code already names the site and symmetry to use.
    if (structure.SymmetryCodeFromPosition(dialog.m_position, code) < 0) {
        CString description;
        description.LoadString(IDS_INSERTED_SITE);
        code = SymmetryCode{};
        code.parmIndex = structure.AddParameterAtom(dialog.m_label.Left(7), description, dialog.m_position);
    }
    // Without the create flag the result is 0 even if a site has just been added, because only
    // atoms are counted.
    if (!dialog.m_create || code.parmIndex < 0)
        return 0;
    CAtom atom;
    if (!structure.InitAtomFromCode(atom, code))
        return 0;
    const int before = int(structure.atoms.atoms.GetSize());
    structure.atoms.AddAtom(atom);
    // The growth of the list is returned, so an atom that was not added counts as 0.
    return int(structure.atoms.atoms.GetSize()) - before;
}

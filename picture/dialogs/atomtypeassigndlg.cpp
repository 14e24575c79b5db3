/*
 * Lets the user select sites in a list and give them one atom type. AssignSites runs the dialog on
 * its own copy of the sites and hands the type indices back only after OK with an assignment made.
 * The selection in the site list is the working state: ChooseType sets it from the type indices,
 * Assign writes the chosen type to the selected rows, and SelectionLabel describes it. Rows of the
 * two lists serve directly as indices into the sites and the types, so their order must match the
 * arrays.
 */
#include "atomtypeassigndlg.h"

#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/static.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CAtomTypeAssignDlg, CDialog)

namespace {

std::vector<int> SelectedRows(const CListBox* list)
{
    // A negative count, which a list box returns on error, must become 0 before the cast, or it
    // would turn into a huge size.
    std::vector<int> rows(size_t(list ? std::max(list->GetSelCount(), 0) : 0));
    if (!rows.empty())
        list->GetSelItems(int(rows.size()), rows.data());
    return rows;
}

}  // namespace

bool CAtomTypeAssignDlg::AssignSites(CArray<CParm>& parms, const CArray<CAtomType>& types, int chosen)
{
    CAtomTypeAssignDlg dialog;
    dialog.m_parms.Copy(parms);
    // Only borrowed: the caller's array outlives the modal run.
    dialog.m_types = &types;
    dialog.m_type = chosen;
    if (dialog.DoModal() != IDOK || !dialog.m_assigned)
        return false;
    // Only the type index goes back; the other fields of the caller's sites stay untouched.
    for (INT_PTR i = 0; i < parms.GetSize() && i < dialog.m_parms.GetSize(); ++i)
        parms[i].typeIndex = dialog.m_parms[i].typeIndex;
    return true;
}

BOOL CAtomTypeAssignDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_ASSIGN_TYPE));
    for (INT_PTR i = 0; m_types && i < m_types->GetSize(); ++i)
        combo->AddString((*m_types)[i].name);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ASSIGN_SITES));
    for (INT_PTR i = 0; i < m_parms.GetSize(); ++i) {
        CString line;
        list->AddString(m_parms[i].FormatListLine(line, 1));
    }
    combo->SetCurSel(m_type);
    // Setting the combo's selection in code sends no change notification, so the matching sites
    // are selected here.
    ChooseType(m_type);
    return TRUE;
}

BOOL CAtomTypeAssignDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_ASSIGN_TYPE && code == CBN_SELCHANGE) {
        ChooseType(static_cast<CComboBox*>(GetDlgItem(IDC_ASSIGN_TYPE))->GetCurSel());
        return TRUE;
    }
    if (id == IDC_ASSIGN_SITES && code == LBN_SELCHANGE) {
        SetDlgItemText(IDC_ASSIGN_LABEL, SelectionLabel());
        return TRUE;
    }
    if (id == IDC_ASSIGN_BUTTON && code == BN_CLICKED) {
        Assign();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CAtomTypeAssignDlg::ChooseType(int type)
{
    m_type = type;
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_ASSIGN_SITES));
    // Row -1 addresses all rows, so this clears the old selection before the sites of the new type
    // are marked.
    list->SetSel(-1, FALSE);
    for (INT_PTR i = 0; i < m_parms.GetSize(); ++i)
        if (m_parms[i].typeIndex == type)
            list->SetSel(int(i), TRUE);
    // SetSel sends no notification either, so the label is refreshed by hand.
    SetDlgItemText(IDC_ASSIGN_LABEL, SelectionLabel());
}

void CAtomTypeAssignDlg::Assign()
{
    const std::vector<int> rows = SelectedRows(static_cast<CListBox*>(GetDlgItem(IDC_ASSIGN_SITES)));
    // A negative type means that the combo has no selection.
    if (rows.empty() || m_type < 0)
        return;
    for (const int row : rows)
        m_parms[row].typeIndex = m_type;
    m_assigned = true;
    SetDlgItemText(IDC_ASSIGN_LABEL, SelectionLabel());
}

CString CAtomTypeAssignDlg::SelectionLabel() const
{
    const std::vector<int> rows = SelectedRows(static_cast<const CListBox*>(GetDlgItem(IDC_ASSIGN_SITES)));
    CString text;
    if (rows.empty()) {
        text.LoadString(IDS_TYPE_NOT_ASSIGNED);
        return text;
    }
    // The first selected row sets the type to compare with: 2, 2, 5 is not unique. Rows that all
    // hold -1 agree with each other and reach the range check below, which reports them as not
    // assigned.
    const int type = m_parms[rows.front()].typeIndex;
    for (const int row : rows)
        if (m_parms[row].typeIndex != type) {
            text.LoadString(IDS_TYPE_NOT_UNIQUE);
            return text;
        }
    if (type < 0 || !m_types || type >= m_types->GetSize()) {
        text.LoadString(IDS_TYPE_NOT_ASSIGNED);
        return text;
    }
    text.Format("[%s]", (*m_types)[type].name.GetString());
    return text;
}

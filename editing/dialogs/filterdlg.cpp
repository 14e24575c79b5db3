/*
 * Turns the filter flags of a structure into selected list lines and, on OK, the lines back into
 * exclusion arrays. The structure must be set before the dialog opens; the dialog reads its flags
 * but leaves writing them to the caller. Sites and types follow each other: a change of types
 * rewrites the site selection, and a change of sites derives the types anew. Only the site,
 * operator and centring lists reach the result, so the type list is just a quick way to choose
 * sites. Each handler ends by refreshing the buttons.
 */
#include "editing/dialogs/filterdlg.h"

#include "model/structure.h"

#include "platform/ui/listbox.h"

namespace {

// An empty list counts as fully selected, since 0 equals 0, so it does not keep a mark button
// enabled.
bool AllSelected(const CListBox& list)
{
    return list.GetSelCount() == list.GetCount();
}

// 1 for each line not selected.
std::vector<int> Exclusions(const CListBox& list)
{
    std::vector<int> excluded(size_t(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        excluded[size_t(i)] = list.GetSel(i) > 0 ? 0 : 1;
    return excluded;
}

}  // namespace

IMPLEMENT_DYNAMIC(CFilterDlg, CDialog)

BEGIN_MESSAGE_MAP(CFilterDlg, CDialog)
ON_LBN_SELCHANGE(IDC_FILTER_TYPES, &CFilterDlg::OnTypesChanged)
ON_LBN_SELCHANGE(IDC_FILTER_SITES, &CFilterDlg::OnSitesChanged)
ON_LBN_SELCHANGE(IDC_FILTER_OPERATORS, &CFilterDlg::UpdateButtons)
ON_LBN_SELCHANGE(IDC_FILTER_CENTRINGS, &CFilterDlg::UpdateButtons)
ON_BN_CLICKED(IDC_FILTER_MARK_ATOMS, &CFilterDlg::OnMarkAtoms)
ON_BN_CLICKED(IDC_FILTER_UNMARK_ATOMS, &CFilterDlg::OnUnmarkAtoms)
ON_BN_CLICKED(IDC_FILTER_MARK_SYMMETRY, &CFilterDlg::OnMarkSymmetry)
ON_BN_CLICKED(IDC_FILTER_UNMARK_SYMMETRY, &CFilterDlg::OnUnmarkSymmetry)
ON_BN_CLICKED(IDC_FILTER_SELECT_ALL, &CFilterDlg::OnSelectAll)
END_MESSAGE_MAP()

CFilterDlg::CFilterDlg(CWnd* pParentWnd) : CDialog(IDD_FILTER, pParentWnd) {}

// Usable only while the dialog window exists, because the control is dereferenced without a check.
CListBox& CFilterDlg::List(int id)
{
    return *static_cast<CListBox*>(GetDlgItem(id));
}

BOOL CFilterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CStructure& s = *m_structure;
    s.atomTypes.FillNameList(&List(IDC_FILTER_TYPES));
    s.parms.FillListBox(&List(IDC_FILTER_SITES));
    s.symmetry.FillOperatorListBox(&List(IDC_FILTER_OPERATORS));
    s.symmetry.FillCentringListBox(&List(IDC_FILTER_CENTRINGS));

    // Line i of the site list is taken as sites[i], so the fill must keep the array's order. When
    // no site filter is in force every site starts selected, whatever its own flag says.
    const bool sitesFiltered = s.parms.HasFilteredSites() != 0;
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        List(IDC_FILTER_SITES).SetSel(int(i), !sitesFiltered || !s.parms.sites[i].filterExcluded);
    bool symmetryFiltered = false;
    for (int i = 0; i < List(IDC_FILTER_OPERATORS).GetCount(); ++i)
        symmetryFiltered = symmetryFiltered || s.symmetry.operatorFilter[i];
    for (int i = 0; i < List(IDC_FILTER_CENTRINGS).GetCount(); ++i)
        symmetryFiltered = symmetryFiltered || s.symmetry.centringFilter[i];
    for (int i = 0; i < List(IDC_FILTER_OPERATORS).GetCount(); ++i)
        List(IDC_FILTER_OPERATORS).SetSel(i, !symmetryFiltered || !s.symmetry.operatorFilter[i]);
    for (int i = 0; i < List(IDC_FILTER_CENTRINGS).GetCount(); ++i)
        List(IDC_FILTER_CENTRINGS).SetSel(i, !symmetryFiltered || !s.symmetry.centringFilter[i]);
    // Selecting lines from code sends no selection-change notice, so the types and buttons are
    // brought up to date by hand.
    DeriveTypes();
    UpdateButtons();
    return TRUE;
}

// Selects a type when none of its sites is unselected. If type 0 has sites 0 and 1 and only site 0
// is selected, type 0 stays off; selecting site 1 too turns it on. A type without sites passes
// this test as well, but with no site selected at all the early return leaves every type off.
void CFilterDlg::DeriveTypes()
{
    CListBox& types = List(IDC_FILTER_TYPES);
    CListBox& sites = List(IDC_FILTER_SITES);
    types.SetSel(-1, FALSE);
    if (sites.GetSelCount() < 1)
        return;
    const CArray<CParm>& parms = m_structure->parms.sites;
    for (int t = 0; t < types.GetCount(); ++t) {
        bool whole = true;
        for (INT_PTR i = 0; i < parms.GetSize() && whole; ++i)
            whole = parms[i].typeIndex != t || sites.GetSel(int(i)) > 0;
        types.SetSel(t, whole);
    }
}

// Rebuilds the site selection from the types alone, so sites picked one by one are lost unless
// their type is selected. A site with a negative type index belongs to no line and ends up
// unselected.
void CFilterDlg::OnTypesChanged()
{
    CListBox& types = List(IDC_FILTER_TYPES);
    CListBox& sites = List(IDC_FILTER_SITES);
    sites.SetSel(-1, FALSE);
    const CArray<CParm>& parms = m_structure->parms.sites;
    for (INT_PTR i = 0; i < parms.GetSize(); ++i)
        if (parms[i].typeIndex >= 0 && types.GetSel(int(parms[i].typeIndex)) > 0)
            sites.SetSel(int(i), TRUE);
    UpdateButtons();
}

void CFilterDlg::OnSitesChanged()
{
    DeriveTypes();
    UpdateButtons();
}

void CFilterDlg::UpdateButtons()
{
    CListBox& sites = List(IDC_FILTER_SITES);
    CListBox& operators = List(IDC_FILTER_OPERATORS);
    CListBox& centrings = List(IDC_FILTER_CENTRINGS);
    const bool allSites = AllSelected(sites);
    // Operators and centrings share one pair of buttons: marking stays possible until both lists
    // are full, unmarking while either has a selected line.
    const bool allSymmetry = AllSelected(operators) && AllSelected(centrings);
    GetDlgItem(IDC_FILTER_MARK_ATOMS)->EnableWindow(!allSites);
    GetDlgItem(IDC_FILTER_UNMARK_ATOMS)->EnableWindow(sites.GetSelCount() > 0);
    GetDlgItem(IDC_FILTER_MARK_SYMMETRY)->EnableWindow(!allSymmetry);
    GetDlgItem(IDC_FILTER_UNMARK_SYMMETRY)->EnableWindow(operators.GetSelCount() > 0 || centrings.GetSelCount() > 0);
    GetDlgItem(IDC_FILTER_SELECT_ALL)->EnableWindow(!allSites || !allSymmetry);
}

void CFilterDlg::OnMarkAtoms()
{
    // Index -1 addresses all lines at once. The types are set along with the sites, so DeriveTypes
    // is not needed here.
    List(IDC_FILTER_TYPES).SetSel(-1, TRUE);
    List(IDC_FILTER_SITES).SetSel(-1, TRUE);
    UpdateButtons();
}

void CFilterDlg::OnUnmarkAtoms()
{
    List(IDC_FILTER_TYPES).SetSel(-1, FALSE);
    List(IDC_FILTER_SITES).SetSel(-1, FALSE);
    UpdateButtons();
}

void CFilterDlg::OnMarkSymmetry()
{
    List(IDC_FILTER_OPERATORS).SetSel(-1, TRUE);
    List(IDC_FILTER_CENTRINGS).SetSel(-1, TRUE);
    UpdateButtons();
}

void CFilterDlg::OnUnmarkSymmetry()
{
    List(IDC_FILTER_OPERATORS).SetSel(-1, FALSE);
    List(IDC_FILTER_CENTRINGS).SetSel(-1, FALSE);
    UpdateButtons();
}

void CFilterDlg::OnSelectAll()
{
    for (int id : {IDC_FILTER_TYPES, IDC_FILTER_SITES, IDC_FILTER_OPERATORS, IDC_FILTER_CENTRINGS})
        List(id).SetSel(-1, TRUE);
    UpdateButtons();
}

// Copies the selections into the members while the list boxes still exist, so the caller can read
// them after the dialog closes. Cancel does not come through here and leaves the arrays as they
// were.
void CFilterDlg::OnOK()
{
    m_sites = Exclusions(List(IDC_FILTER_SITES));
    m_operators = Exclusions(List(IDC_FILTER_OPERATORS));
    m_centrings = Exclusions(List(IDC_FILTER_CENTRINGS));
    CDialog::OnOK();
}

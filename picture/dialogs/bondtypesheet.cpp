/*
 * Edits a structure's bond types and their designs in two parallel arrays, with one pair at a time
 * in the page fields. LoadStructure fills the arrays and must come first; it also keeps a pointer
 * to the structure, which later supplies the atom type names. Choose stores the current pair,
 * moves m_current and loads the next one, and the page controls follow by data exchange. No method
 * here adds or removes pairs, so an index stays valid from loading until ApplyToStructure writes
 * the arrays back.
 */
#include "bondtypesheet.h"

#include "designunifydlg.h"
#include "editbondsheet.h"

#include "model/base/conf.h"
#include "model/resources.h"
#include "model/structure.h"

#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CBondTypeDefDlg, CDesignPage)
IMPLEMENT_DYNAMIC(CBondTypeSheet, CTypeSheet)

namespace {

// A bound that moved less than this leaves the created bonds as they are.
constexpr float BoundTolerance = 0.001f;

}  // namespace

// The Definition page.

BOOL CBondTypeDefDlg::OnInitDialog()
{
    CDesignPage::OnInitDialog();
    // EnableBounds reads the check box, so it has to follow the base class call, which fills the
    // controls.
    EnableBounds();
    m_filled = true;
    return TRUE;
}

BOOL CBondTypeDefDlg::OnSetActive()
{
    const BOOL active = CDesignPage::OnSetActive();
    EnableBounds();
    return active;
}

void CBondTypeDefDlg::DoDataExchange(CDataExchange* pDX)
{
    CDesignPage::DoDataExchange(pDX);
    // The pair's names are only displayed; they are never read back from the dialog.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_BOND_TYPE_PAIR, m_pair);
    DDX_Text(pDX, IDC_BOND_TYPE_DESCRIPTION, m_description);
    DDX_Check(pDX, IDC_BOND_TYPE_ENABLED, m_enabled);
    DDX_Text(pDX, IDC_BOND_TYPE_MINIMUM, m_minimum);
    DDV_MinMaxFloat(pDX, m_minimum, -5, 99);
    DDX_Text(pDX, IDC_BOND_TYPE_MAXIMUM, m_maximum);
    DDV_MinMaxFloat(pDX, m_maximum, -5, 99);
}

BOOL CBondTypeDefDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class sees the command first and its answer is returned unchanged; enabling the
    // bounds is an addition to its handling.
    const BOOL handled = CDesignPage::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDC_BOND_TYPE_ENABLED && HIWORD(wParam) == BN_CLICKED)
        EnableBounds();
    return handled;
}

void CBondTypeDefDlg::EnableBounds()
{
    if (!GetSafeHwnd())
        return;
    // The control is asked and not m_enabled, since after a click the member keeps its old value
    // until the next exchange.
    const BOOL on = IsDlgButtonChecked(IDC_BOND_TYPE_ENABLED) == BST_CHECKED;
    GetDlgItem(IDC_BOND_TYPE_MINIMUM)->EnableWindow(on);
    GetDlgItem(IDC_BOND_TYPE_MAXIMUM)->EnableWindow(on);
}

// The sheet.

CBondTypeSheet::CBondTypeSheet() : CTypeSheet(IDS_BOND_TYPE_DESIGNS)
{
    m_designPage.m_allowMixed = FALSE;
    m_designPage.m_showUnify = TRUE;
    AddPage(&m_definitionPage);
    AddPage(&m_designPage);
    AddPage(&m_materialPage);
}

void CBondTypeSheet::LoadStructure(const CStructure& structure)
{
    // Only the pointer is kept, so the structure has to outlive its use by the sheet.
    m_structure = &structure;
    m_bondTypes.Copy(structure.bondTypes.bondTypes);
    m_designs.SetSize(m_bondTypes.GetSize());
    const CArray<CBondDesign>& designs = structure.bondDesigns.bondDesigns;
    for (INT_PTR i = 0; i < m_bondTypes.GetSize(); ++i) {
        const LONG index = m_bondTypes[i].designIndex;
        // After this m_designs has an entry for each bond type, whatever the stored index was.
        // With four designs, an index of -1 or 4 gives the standard design.
        m_designs[i] = index >= 0 && index < designs.GetSize() ? designs[index] : theResources.StandardBondDesign;
    }
}

void CBondTypeSheet::ApplyToStructure(CStructure& s) const
{
    bool spheresChanged = false;
    // The comparison must run before RemoveAll below, because the old bounds exist only in the
    // structure. Pairs are matched by index, up to the shorter of the two arrays.
    for (INT_PTR i = 0; i < m_bondTypes.GetSize() && i < s.bondTypes.bondTypes.GetSize(); ++i) {
        const CBondType& edited = m_bondTypes[i];
        const CBondType& old = s.bondTypes.bondTypes[i];
        // A change from 2.400 to 2.4005 stays within the tolerance and does not count, while one
        // from 2.40 to 2.45 does.
        spheresChanged |= std::fabs(edited.minDistance - old.minDistance) > BoundTolerance ||
                          std::fabs(edited.maxDistance - old.maxDistance) > BoundTolerance ||
                          edited.enabled != old.enabled;
    }
    if (spheresChanged)
        s.atoms.ClearShellCompleteFlags();
    s.bondTypes.RemoveAll();
    for (INT_PTR i = 0; i < m_bondTypes.GetSize(); ++i) {
        // The bond type is copied because its designIndex still refers to the designs as they were
        // at loading. The copy gets the index that Add returns for the structure's own design
        // list, and the sheet's array stays unchanged.
        CBondType bondType = m_bondTypes[i];
        bondType.designIndex = s.bondDesigns.Add(m_designs[i]);
        s.bondTypes.bondTypes.Add(bondType);
    }
    // This comes last because the bonds take their designs from the types, which have to be in
    // place with their new design indices.
    if (m_updateBonds)
        s.ResetBondDesignsToTypes();
}

CString CBondTypeSheet::PairText(const CBondType& bondType) const
{
    if (!m_structure)
        return CString();
    const CArray<CAtomType>& types = m_structure->atomTypes.types;
    // An atom type index outside the array gives an empty name, so a pair of "Fe" and index -1
    // reads "Fe .... ".
    const auto name = [&types](LONG index) { return index >= 0 && index < types.GetSize() ? types[index].name : ""; };
    return CString(name(bondType.atomType1)) + " .... " + name(bondType.atomType2);
}

void CBondTypeSheet::LoadCurrent()
{
    if (m_current < 0 || m_current >= m_bondTypes.GetSize())
        return;
    const CBondType& bondType = m_bondTypes[m_current];
    m_definitionPage.m_pair = PairText(bondType);
    m_definitionPage.m_description = bondType.description;
    // Any nonzero value becomes 1, as the exchange with a check box expects 0 or 1.
    m_definitionPage.m_enabled = bondType.enabled ? 1 : 0;
    m_definitionPage.m_minimum = bondType.minDistance;
    m_definitionPage.m_maximum = bondType.maxDistance;
    SetBondDesignPages(m_designPage, m_materialPage, m_designs[m_current]);
}

BOOL CBondTypeSheet::StoreCurrent()
{
    if (m_current < 0 || m_current >= m_bondTypes.GetSize())
        return TRUE;
    CPropertyPage* page = GetActivePage();
    // Pages left earlier were exchanged at that time, so only the active one can hold newer input.
    // If it refuses a value, neither the bond type nor the design is touched.
    if (page && page->GetSafeHwnd() && !page->UpdateData(TRUE))
        return FALSE;
    CBondType& bondType = m_bondTypes[m_current];
    bondType.description = m_definitionPage.m_description;
    bondType.enabled = m_definitionPage.m_enabled;
    bondType.minDistance = m_definitionPage.m_minimum;
    bondType.maxDistance = m_definitionPage.m_maximum;
    GetBondDesignPages(m_designPage, m_materialPage, m_designs[m_current]);
    return TRUE;
}

void CBondTypeSheet::RedisplayActive()
{
    if (auto* page = dynamic_cast<CDesignPage*>(GetActivePage()))
        page->Redisplay();
    // Redisplay may have changed the check box, and the bound edits have to follow it; hence this
    // order.
    if (GetActivePage() == &m_definitionPage)
        m_definitionPage.EnableBounds();
}

void CBondTypeSheet::Choose(int index)
{
    if (index < 0 || index >= m_bondTypes.GetSize() || index == m_current)
        return;
    if (!StoreCurrent()) {
        // The list already marks the new row, so the mark goes back to the pair whose value was
        // refused.
        m_list.SetCurSel(m_current);
        return;
    }
    m_current = index;
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
}

void CBondTypeSheet::ResetAll()
{
    if (AfxMessageBox(IDS_RESET_BOND_DESIGNS, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // Unlike atom types, bond types have just one default design, so no lookup by pair is needed.
    for (INT_PTR i = 0; i < m_designs.GetSize(); ++i)
        m_designs[i] = theResources.StandardBondDesign;
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
}

void CBondTypeSheet::SaveAsDefault()
{
    // StoreCurrent runs only after a yes, and it makes the saved default include what the pages
    // show at that moment.
    if (AfxMessageBox(IDS_SAVE_DEFAULT_BOND_DESIGN, MB_YESNO | MB_ICONEXCLAMATION) != IDYES || !StoreCurrent())
        return;
    // The default changes immediately, and neither Finish nor ApplyToStructure takes part in it. A
    // later ResetAll in the same sheet already uses the new one.
    if (m_current >= 0 && m_current < m_designs.GetSize())
        theResources.StandardBondDesign = m_designs[m_current];
}

void CBondTypeSheet::Unify()
{
    CBondTypeUnifyDlg dialog;
    // The tests run from left to right: a cancelled dialog stores nothing, and the index is tested
    // last, which covers a sheet without bond types.
    if (!dialog.Choose(theConf.BondTypes.UnifyMask) || !StoreCurrent() || m_current >= m_designs.GetSize())
        return;
    // A copy is needed because the array being unified contains the source itself.
    const CBondDesign source = m_designs[m_current];
    UnifyBondDesigns(m_designs, source, theConf.BondTypes.UnifyMask);
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
}

void CBondTypeSheet::FillPreview()
{
    // Reading the page fields lets the preview follow edits that have not reached m_designs.
    GetBondDesignPages(m_designPage, m_materialPage, m_preview.m_design);
}

BOOL CBondTypeSheet::OnInitDialog()
{
    // A remembered pair beyond the list shows the first.
    if (m_current < 0 || m_current >= m_bondTypes.GetSize())
        m_current = 0;
    // The fields must hold the current pair before the base class sets up the dialog with them.
    LoadCurrent();
    CTypeSheet::OnInitDialog();
    if (m_list.GetSafeHwnd())
        GotoDlgCtrl(&m_list);
    return FALSE;
}

bool CBondTypeSheet::CreatePreviewColumn()
{
    constexpr const char* UpdateText = "&Update created bonds";
    const int column = WidenByColumn(80, {UpdateText});
    const CRect tab = TabRect();
    const int buttonHeight = OkRect().Height();
    const CRect list = CreateList("&Atom type pairs:", 80, 80, 48);
    // Choose takes a row number as an index into m_bondTypes, so the rows have to stand in that
    // array's order.
    if (m_structure)
        m_structure->bondTypes.FillList(&m_list, &m_bondTypes, &m_structure->atomTypes.types, FALSE);
    m_list.SetCurSel(m_current);
    const int top = list.bottom + 8;
    const bool shown = CreatePreview(m_preview, column, top);
    // The button keeps at least 110 below the preview's top, and more if the preview is taller.
    // With top at 150 and the preview ending at 280, it stands at 284, the larger of 260 and 284.
    const int saveTop = std::max(top + 110, PreviewBottom(top) + 4);
    m_saveDefault.Create("Sa&ve as default", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         CRect(8, saveTop, column - 8, saveTop + buttonHeight), this, IDC_TYPE_SAVE_DEFAULT);
    const int boxHeight = CheckBoxHeight();
    // The check box ends level with the tab if there is room, and otherwise moves down to stay 4
    // below the button; FitHeight then receives its lower edge.
    const int boxTop = std::max(int(tab.bottom) - boxHeight, saveTop + buttonHeight + 4);
    m_updateBox.Create(UpdateText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(8, boxTop, column, boxTop + boxHeight), this, IDC_TYPE_UPDATE);
    m_updateBox.SetCheck(m_updateBonds ? BST_CHECKED : BST_UNCHECKED);
    FitHeight(boxTop + boxHeight);
    FinishColumn(column, {&m_saveDefault, &m_updateBox});
    return shown;
}

bool CBondTypeSheet::Finish()
{
    // A refused value in the active page makes this false, and the pair keeps its former values.
    return StoreCurrent() != FALSE;
}

bool CBondTypeSheet::OnColumnButton(UINT id)
{
    switch (id) {
    case IDC_TYPE_SAVE_DEFAULT:
        SaveAsDefault();
        return true;
    case IDC_TYPE_UPDATE:
        m_updateBonds = m_updateBox.GetCheck() == BST_CHECKED;
        return true;
    default:
        return false;
    }
}

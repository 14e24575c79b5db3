/*
 * Edits copies of a structure's atom types through one set of page fields that holds only the
 * current type. LoadCurrent copies the type and design at m_current into those fields and
 * StorePages copies them back, so whatever moves m_current has to store first and load afterwards.
 * The fields reach the controls by data exchange, which RedisplayActive triggers for the active
 * page. The component colours of a mixed site have no such field: the Definition page reaches the
 * sheet through its parent window and writes them straight into the type.
 */
#include "atomtypesheet.h"

#include "atomtypeassigndlg.h"
#include "atomtypelist.h"
#include "designfields.h"
#include "designunifydlg.h"
#include "editatomsheet.h"

#include "model/base/conf.h"
#include "model/resources.h"

#include "platform/ui/combobox.h"
#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CAtomTypeDefDlg, CDesignPage)
IMPLEMENT_DYNAMIC(CAtomTypeRadiiDlg, CAtomRadiiDlg)
IMPLEMENT_DYNAMIC(CAtomTypeSheet, CTypeSheet)

namespace {

// The controls of a mixed site's component colours.
constexpr UINT MixedSiteControls[] = {IDC_TYPE_MIXED_GROUP, IDC_TYPE_COMPONENT_LABEL, IDC_TYPE_COLOUR_LABEL,
                                      IDC_TYPE_COMPONENT, IDC_TYPE_COLOUR};

}  // namespace

// The Definition page.

CAtomTypeSheet& CAtomTypeDefDlg::Sheet() const
{
    // The cast is unchecked, so this page may only be added to a CAtomTypeSheet, and Sheet may
    // only be called once the page has its window.
    return *static_cast<CAtomTypeSheet*>(GetParent());
}

BOOL CAtomTypeDefDlg::OnInitDialog()
{
    PrepareColourBox(m_colour, this, IDC_TYPE_COLOUR);
    CDesignPage::OnInitDialog();
    const CAtomTypeSheet& sheet = Sheet();
    // The component controls take no part in data exchange, so the first display needs this call.
    // The range test covers a sheet without types, where m_current is 0 and the array is empty.
    if (sheet.m_current >= 0 && sheet.m_current < sheet.m_types.GetSize())
        ShowType(sheet.m_types[sheet.m_current], sheet.m_current);
    m_filled = true;
    return TRUE;
}

BOOL CAtomTypeDefDlg::OnSetActive()
{
    const BOOL active = CDesignPage::OnSetActive();
    const CAtomTypeSheet& sheet = Sheet();
    // RedisplayActive renews only the active page, so a type chosen while another page was in
    // front is shown here. When the index is unchanged the call is left out, since ShowType would
    // jump back to the first component.
    if (m_shownIndex != sheet.m_current && sheet.m_current >= 0 && sheet.m_current < sheet.m_types.GetSize())
        ShowType(sheet.m_types[sheet.m_current], sheet.m_current);
    return active;
}

BOOL CAtomTypeDefDlg::OnKillActive()
{
    // The base class goes first because it may refuse a value; then the page stays in front and no
    // colour is taken yet.
    if (!CDesignPage::OnKillActive())
        return FALSE;
    CAtomTypeSheet& sheet = Sheet();
    if (sheet.m_current >= 0 && sheet.m_current < sheet.m_types.GetSize())
        TakeComponentColour(sheet.m_types[sheet.m_current]);
    return TRUE;
}

void CAtomTypeDefDlg::DoDataExchange(CDataExchange* pDX)
{
    CDesignPage::DoDataExchange(pDX);
    // The composed description goes one way only, from the sheet into the dialog, and is never
    // read back.
    if (!pDX->m_bSaveAndValidate)
        SetDlgItemText(IDC_TYPE_DESCRIPTION_TEXT, m_descriptionText);
    DDX_Text(pDX, IDC_TYPE_SYMBOL, m_symbol);
    DDX_Text(pDX, IDC_TYPE_DESCRIPTION, m_description);
}

BOOL CAtomTypeDefDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_TYPE_ASSIGN && code == BN_CLICKED) {
        Sheet().AssignTypes();
        return TRUE;
    }
    if (id == IDC_TYPE_SYMBOL && code == EN_KILLFOCUS) {
        // The text is read from the control because m_symbol changes only at a data exchange. The
        // list shows the new symbol at once, while the type's name follows at the next StorePages.
        CString symbol;
        GetDlgItemText(IDC_TYPE_SYMBOL, symbol);
        Sheet().RenameCurrent(symbol);
        return TRUE;
    }
    if (id == IDC_TYPE_COMPONENT && code == CBN_SELCHANGE) {
        CAtomTypeSheet& sheet = Sheet();
        CAtomType& type = sheet.m_types[sheet.m_current];
        // The combo box has already moved, but m_component still names the old component, so the
        // colour must be stored before that index changes. Going from component 0 to 1 writes
        // componentColours[0] first and then shows componentColours[1].
        TakeComponentColour(type);
        m_component = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE_COMPONENT))->GetCurSel();
        if (m_component >= 0 && m_component < type.componentCount)
            m_colour.SelectColor(COLORREF(type.componentColours[m_component]));
        return TRUE;
    }
    return CDesignPage::OnCommand(wParam, lParam);
}

void CAtomTypeDefDlg::OnOK()
{
    CDesignPage::OnOK();
    m_colour.RememberCustomColors();
}

// Callers must have taken the colour of the component shown before, since this replaces both the
// component index and the colour box. StoreCurrent does so while the page is active, OnKillActive
// when it is left.
void CAtomTypeDefDlg::ShowType(const CAtomType& type, int index)
{
    const bool mixed = type.element == MixedElement;
    for (const UINT id : MixedSiteControls)
        GetDlgItem(int(id))->ShowWindow(mixed ? SW_SHOW : SW_HIDE);
    auto* components = static_cast<CComboBox*>(GetDlgItem(IDC_TYPE_COMPONENT));
    components->ResetContent();
    type.FillComponentCombo(components);
    // The value -1 stands for no component. It clears the combo box and the colour box and also
    // makes TakeComponentColour do nothing, so a simple type never receives a colour from the
    // hidden box.
    m_component = mixed && components->GetCount() > 0 ? 0 : -1;
    components->SetCurSel(m_component);
    if (m_component >= 0)
        m_colour.SelectColor(COLORREF(type.componentColours[0]));
    else
        m_colour.SetCurSel(-1);
    m_shownIndex = index;
}

void CAtomTypeDefDlg::TakeComponentColour(CAtomType& type) const
{
    // A page that was never opened has no window and so no colour to give. The index is tested
    // against the count of the type passed in as well as the limit MaxComponents.
    if (GetSafeHwnd() && m_component >= 0 && m_component < type.componentCount && m_component < MaxComponents)
        type.componentColours[m_component] = LONG(m_colour.GetSelectedColor());
}

// The Radii page.

void CAtomTypeRadiiDlg::DoDataExchange(CDataExchange* pDX)
{
    // Not the shared radii page's exchange, whose fields may stay empty for a mixed selection:
    // one type's radii are always given.
    CDesignPage::DoDataExchange(pDX);  // NOLINT(bugprone-parent-virtual-call)
    // Each range check refers to the control exchanged just before it, so a DDX_Text and its
    // DDV_MinMaxFloat have to stay together.
    DDX_Text(pDX, IDC_RADII_BALL, m_radius);
    DDV_MinMaxFloat(pDX, m_radius, 0, 5);
    DDX_Text(pDX, IDC_RADII_SPACE_FILLING, m_spaceFillingRadius);
    DDV_MinMaxFloat(pDX, m_spaceFillingRadius, 0, 5);
    DDX_Check(pDX, IDC_RADII_NO_ELLIPSOID, m_noEllipsoid);
    // A type without a bonding radius shows it empty and keeps it so.
    DDX_OptionalFloat(pDX, IDC_RADII_EFFECTIVE, m_effectiveRadius, -5, 5);
}

// The sheet.

CAtomTypeSheet::CAtomTypeSheet() : CTypeSheet(IDS_ATOM_TYPE_DESIGNS)
{
    // The pages hold the design of exactly one type at a time, so they have no mixed values to
    // show.
    m_designPage.m_allowMixed = FALSE;
    m_designPage.m_showUnify = TRUE;
    // The tabs stand in the order of these calls.
    AddPage(&m_definitionPage);
    AddPage(&m_designPage);
    AddPage(&m_radiiPage);
    AddPage(&m_materialPage);
}

void CAtomTypeSheet::LoadStructure(const CStructure& structure)
{
    // The three arrays are loaded together because they depend on each other: a design belongs to
    // the type with the same index, and the sites refer to types by index.
    CopyAtomTypes(structure, m_types, m_designs, m_parms);
}

void CAtomTypeSheet::ApplyToStructure(CStructure& structure) const
{
    ApplyAtomTypeEdits(structure, m_types, m_designs, m_parms, m_updateAtoms, m_updateResources);
}

void CAtomTypeSheet::LoadCurrent()
{
    // Both arrays are tested since the same index is used in each. Only page fields change below,
    // so a page already on screen also needs RedisplayActive.
    if (m_current < 0 || m_current >= m_types.GetSize() || m_current >= m_designs.GetSize())
        return;
    const CAtomType& type = m_types[m_current];
    m_definitionPage.m_symbol = type.name;
    m_definitionPage.m_description = type.description;
    m_definitionPage.m_descriptionText = type.GetDescription();
    SetAtomDesignPages(m_designPage, m_radiiPage, m_materialPage, m_designs[m_current]);
    // The effective radius belongs to the type and not to its design, so it is copied apart from
    // the design pages, here and in StorePages.
    m_radiiPage.m_effectiveRadius = type.radius;
}

void CAtomTypeSheet::StorePages(CAtomType& type, CAtomDesign& design)
{
    // This reads the pages' fields, not their controls. Pages that were left had their controls
    // exchanged then, so only the active page can hold newer input, which the caller must fetch
    // beforehand.
    type.name = m_definitionPage.m_symbol;
    type.description = m_definitionPage.m_description;
    type.radius = m_radiiPage.m_effectiveRadius;
    GetAtomDesignPages(m_designPage, m_radiiPage, m_materialPage, design);
    // Only the active Definition page is sure to show a component of this type. After a choice
    // made on another page, its colour box still belongs to the type shown earlier.
    if (GetActivePage() == &m_definitionPage)
        m_definitionPage.TakeComponentColour(type);
}

BOOL CAtomTypeSheet::StoreCurrent(BOOL exchange)
{
    // Without a current type there is nothing to store and nothing to refuse, so this counts as
    // success.
    if (m_current < 0 || m_current >= m_types.GetSize() || m_current >= m_designs.GetSize())
        return TRUE;
    CPropertyPage* page = GetActivePage();
    // A refused value returns before StorePages, so the type and its design keep their former
    // values as a whole.
    if (exchange && page && page->GetSafeHwnd() && !page->UpdateData(TRUE))
        return FALSE;
    StorePages(m_types[m_current], m_designs[m_current]);
    return TRUE;
}

void CAtomTypeSheet::RedisplayActive()
{
    if (auto* page = dynamic_cast<CDesignPage*>(GetActivePage()))
        page->Redisplay();
    // Redisplay brings only the exchanged fields up to date; the component list and its colour
    // need ShowType.
    if (GetActivePage() == &m_definitionPage && m_definitionPage.GetSafeHwnd())
        m_definitionPage.ShowType(m_types[m_current], m_current);
}

void CAtomTypeSheet::Choose(int index)
{
    // Choosing the current type again does nothing, so its pages are not exchanged or reloaded.
    if (index < 0 || index >= m_types.GetSize() || index == m_current)
        return;
    if (!StoreCurrent(TRUE)) {
        // The list box has already moved its selection by the time of this call, so it is set back
        // to the type whose value was refused.
        m_list.SetCurSel(m_current);
        return;
    }
    // The order matters: StoreCurrent above needed the old index, LoadCurrent needs the new one,
    // RedisplayActive shows the fields just loaded, and the preview is drawn from those fields as
    // well.
    m_current = index;
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
}

int CAtomTypeSheet::NewType()
{
    // The copy is made from the arrays, so the pages are stored first to let it include the latest
    // edits. Without a current type, or with a refused value, the result is -1 and nothing is
    // inserted.
    if (m_current < 0 || m_current >= m_types.GetSize() || !StoreCurrent(TRUE))
        return -1;
    // The sites go along because they name their type by index and an insertion moves the types
    // behind it. With three types and the second current, the copy gets index 2 and the former
    // third type index 3.
    m_current = InsertAtomTypeCopy(m_types, m_designs, m_parms, m_current);
    if (m_list.GetSafeHwnd()) {
        // The row is inserted at the index of the new type, so that row numbers go on matching
        // m_types.
        m_list.InsertString(m_current, m_types[m_current].name);
        m_list.SetCurSel(m_current);
    }
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
    return m_current;
}

void CAtomTypeSheet::ResetAll()
{
    if (AfxMessageBox(IDS_RESET_ATOM_DESIGNS, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    for (INT_PTR i = 0; i < m_types.GetSize() && i < m_designs.GetSize(); ++i) {
        const CAtomType& type = m_types[i];
        // The defaults are looked up by element and charge, which a mixed site does not have as a
        // single pair, so it keeps its design.
        if (type.element == MixedElement)
            continue;
        // A type for which the lookup finds nothing also keeps its design.
        if (const CAtomDesign* design = theResources.FindAtomDesign(type.element, type.charge))
            m_designs[i] = *design;
    }
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
}

void CAtomTypeSheet::Unify()
{
    CAtomDesignUnifyDlg dialog;
    // The dialog works on the mask in the configuration, so the settings chosen are there again
    // next time. StoreCurrent then brings the page values into the design that serves as the
    // source.
    if (!dialog.Choose(theConf.AtomTypes.UnifyMask) || !StoreCurrent(TRUE))
        return;
    // The source is copied because UnifyAtomDesigns changes the very array it comes from.
    const CAtomDesign source = m_designs[m_current];
    UnifyAtomDesigns(m_designs, source, theConf.AtomTypes.UnifyMask);
    LoadCurrent();
    RedisplayActive();
    RefreshPreview();
}

void CAtomTypeSheet::AssignTypes()
{
    if (m_current < 0 || m_current >= m_types.GetSize())
        return;
    // Only the symbol is fetched from its control; StorePages uses the other fields as the last
    // exchange left them. The assignment dialog thus gets the types with the symbol as typed.
    m_definitionPage.GetDlgItemText(IDC_TYPE_SYMBOL, m_definitionPage.m_symbol);
    StorePages(m_types[m_current], m_designs[m_current]);
    CAtomTypeAssignDlg::AssignSites(m_parms, m_types, m_current);
}

void CAtomTypeSheet::RenameCurrent(const CString& symbol)
{
    if (!m_list.GetSafeHwnd() || m_current < 0 || m_current >= m_list.GetCount())
        return;
    // A list box cannot change the text of a row, so the row is deleted and inserted again at the
    // same place. Deleting it drops the selection, which is therefore set anew.
    m_list.DeleteString(UINT(m_current));
    m_list.InsertString(m_current, symbol);
    m_list.SetCurSel(m_current);
}

void CAtomTypeSheet::FillPreview()
{
    // The design is taken from the page fields and not from m_designs, so the preview can show
    // edits that are not stored yet.
    GetAtomDesignPages(m_designPage, m_radiiPage, m_materialPage, m_preview.m_design);
}

bool CAtomTypeSheet::Finish()
{
    if (!StoreCurrent(TRUE))
        return false;
    // The pages must be stored before this, since removing types shifts the indices that
    // StoreCurrent relies on.
    if (OfferToRemoveUnreferencedTypes(m_types, m_designs, m_parms) == IDCANCEL)
        return false;
    // Removal can leave m_current beyond the end: with index 4 and three types left it becomes 2.
    // The inner maximum keeps the upper bound at 0 for an empty array, as std::clamp needs bounds
    // in order.
    m_current = std::clamp(m_current, 0, std::max(int(m_types.GetSize()) - 1, 0));
    return true;
}

BOOL CAtomTypeSheet::OnInitDialog()
{
    m_current = std::clamp(m_current, 0, std::max(int(m_types.GetSize()) - 1, 0));
    // The fields are filled before the base class sets up the dialog, so that they already hold
    // the current type when the pages and the preview are shown.
    LoadCurrent();
    CTypeSheet::OnInitDialog();
    if (m_list.GetSafeHwnd())
        GotoDlgCtrl(&m_list);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it away from
    // the list.
    return FALSE;
}

bool CAtomTypeSheet::CreatePreviewColumn()
{
    constexpr const char* UpdateAtomsText = "&Update atoms";
    constexpr const char* UpdateResourcesText = "U&pdate resources";
    const int column = WidenByColumn(64, {UpdateAtomsText, UpdateResourcesText});
    const CRect tab = TabRect();
    const int buttonHeight = OkRect().Height();
    const CRect list = CreateList("&Atom types:", 56, 64, 42);
    // Rows are added in array order, because Choose, RenameCurrent and NewType use a row number as
    // an index into m_types.
    for (INT_PTR i = 0; i < m_types.GetSize(); ++i)
        m_list.AddString(m_types[i].name);
    m_list.SetCurSel(m_current);
    int y = list.bottom + 4;
    m_new.Create("Ne&w", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(8, y, column - 8, y + buttonHeight), this,
                 IDC_TYPE_NEW);
    y += buttonHeight + 8;
    const bool shown = CreatePreview(m_preview, column, y);
    const int boxHeight = CheckBoxHeight();
    // The two boxes end level with the tab unless the preview reaches too far down. With the tab's
    // bottom at 300, boxes 16 high and the preview ending at 270, the top is the larger of 268 and
    // 274, and FitHeight below gets 306.
    const int boxTop = std::max(int(tab.bottom) - 2 * boxHeight, PreviewBottom(y) + 4);
    m_updateAtomsBox.Create(UpdateAtomsText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                            CRect(8, boxTop, column, boxTop + boxHeight), this, IDC_TYPE_UPDATE);
    m_updateResourcesBox.Create(UpdateResourcesText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                                CRect(8, boxTop + boxHeight, column, boxTop + 2 * boxHeight), this,
                                IDC_TYPE_UPDATE_RESOURCES);
    m_updateAtomsBox.SetCheck(m_updateAtoms ? BST_CHECKED : BST_UNCHECKED);
    m_updateResourcesBox.SetCheck(m_updateResources ? BST_CHECKED : BST_UNCHECKED);
    FitHeight(boxTop + 2 * boxHeight);
    FinishColumn(column, {&m_new, &m_updateAtomsBox, &m_updateResourcesBox});
    return shown;
}

bool CAtomTypeSheet::OnColumnButton(UINT id)
{
    switch (id) {
    case IDC_TYPE_NEW:
        NewType();
        return true;
    case IDC_TYPE_UPDATE:
        // An automatic check box has already changed its state when the click arrives, so GetCheck
        // gives the new one. It is kept in a member because ApplyToStructure reads the member and
        // not the control.
        m_updateAtoms = m_updateAtomsBox.GetCheck() == BST_CHECKED;
        return true;
    case IDC_TYPE_UPDATE_RESOURCES:
        m_updateResources = m_updateResourcesBox.GetCheck() == BST_CHECKED;
        return true;
    default:
        return false;
    }
}

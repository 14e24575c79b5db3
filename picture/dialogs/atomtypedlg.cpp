/*
 * Edits copies of a structure's atom types, with their designs and sites, one type at a time.
 * LoadStructure must fill the copies before the dialog runs, and ApplyToStructure writes them back
 * afterwards. The edit fields belong to the type at m_current: ReadCurrent stores them and
 * ShowCurrent fills them, so the fields have to be read before m_current moves or the types are
 * copied. Rows of the type list and elements of m_types share their indices, and each insertion is
 * made in both.
 */
#include "atomtypedlg.h"

#include "atomtypeassigndlg.h"
#include "atomtypelist.h"

#include "model/resources.h"

#include "platform/ui/button.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdio>

IMPLEMENT_DYNAMIC(CAtomTypeDlg, CDialog)

namespace {

// Marks a default radius that is not set; ResetRadii then keeps the type's own radius.
constexpr float UnsetRadius = -999.0f;
constexpr float RadiusWithoutDefault = 1.2f;

// The text as one number, with nothing but blanks around it.
bool ReadSingleNumber(const CString& text, float& value)
{
    float number = 0;
    int used = 0;
    // The %n stores how many characters were consumed and does not add to the result of sscanf.
    // "1.25" with two blanks after it gives 6, the end of the text, and passes; "1.2x" stops at 3,
    // on the x, and fails. Empty text gives no number. The value is written only on success.
    if (std::sscanf(text.GetString(), " %f %n", &number, &used) != 1 || text.GetString()[used] != '\0')
        return false;
    value = number;
    return true;
}

}  // namespace

float DefaultEffectiveRadius(const CAtomType& type)
{
    if (type.element == MixedElement)
        return theResources.GetMeanRadius(type.componentCount, type.componentElements, type.componentCharges);
    const int index = FindAtomTypeIndex(theResources.AtomTypes, type.element, type.charge);
    return index >= 0 ? theResources.AtomTypes[index].radius : RadiusWithoutDefault;
}

void CAtomTypeDlg::LoadStructure(const CStructure& structure)
{
    CopyAtomTypes(structure, m_types, m_designs, m_parms);
}

void CAtomTypeDlg::ApplyToStructure(CStructure& structure) const
{
    ApplyAtomTypeEdits(structure, m_types, m_designs, m_parms, FALSE, m_updateResources);
}

BOOL CAtomTypeDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The inner maximum keeps the upper bound from falling to -1 with no types, as clamp needs a
    // bound not below 0. The index is then 0, and the range checks in ShowCurrent and ReadCurrent
    // turn it away.
    m_current = std::clamp(m_current, 0, std::max(int(m_types.GetSize()) - 1, 0));
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TYPES_LIST));
    for (INT_PTR i = 0; i < m_types.GetSize(); ++i)
        list->AddString(m_types[i].name);
    list->SetCurSel(m_current);
    CheckDlgButton(IDC_TYPES_UPDATE_RESOURCES, m_updateResources ? BST_CHECKED : BST_UNCHECKED);
    ShowCurrent();
    return TRUE;
}

void CAtomTypeDlg::ShowCurrent()
{
    if (m_current < 0 || m_current >= m_types.GetSize())
        return;
    const CAtomType& type = m_types[m_current];
    SetDlgItemText(IDC_TYPES_DESCRIPTION_TEXT, type.GetDescription());
    SetDlgItemText(IDC_TYPES_SYMBOL, type.name);
    SetDlgItemText(IDC_TYPES_DESCRIPTION, type.description);
    CString radius;
    radius.Format("%5.3f", double(type.radius));
    SetDlgItemText(IDC_TYPES_RADIUS, radius);
}

void CAtomTypeDlg::ReadCurrent()
{
    if (m_current < 0 || m_current >= m_types.GetSize())
        return;
    CAtomType& type = m_types[m_current];
    GetDlgItemText(IDC_TYPES_SYMBOL, type.name);
    GetDlgItemText(IDC_TYPES_DESCRIPTION, type.description);
    CString radius;
    GetDlgItemText(IDC_TYPES_RADIUS, radius);
    // The result can be ignored, since a failed read leaves the radius as it was.
    ReadSingleNumber(radius, type.radius);
}

void CAtomTypeDlg::NewType()
{
    if (m_current < 0 || m_current >= m_types.GetSize())
        return;
    // The copy is made from m_types, so edits still in the fields must be stored first to be part
    // of it.
    ReadCurrent();
    m_current = InsertAtomTypeCopy(m_types, m_designs, m_parms, m_current);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TYPES_LIST));
    list->InsertString(m_current, m_types[m_current].name);
    list->SetCurSel(m_current);
    ShowCurrent();
}

void CAtomTypeDlg::ResetRadii()
{
    if (AfxMessageBox(IDS_RESET_RADII, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    for (INT_PTR i = 0; i < m_types.GetSize(); ++i) {
        const float radius = DefaultEffectiveRadius(m_types[i]);
        if (radius != UnsetRadius)
            m_types[i].radius = radius;
    }
    ShowCurrent();
}

BOOL CAtomTypeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TYPES_LIST));
    if (id == IDC_TYPES_LIST && code == LBN_SELCHANGE) {
        // The fields still show the old type, so they are stored before m_current takes the new
        // row; the other way round they would overwrite the newly chosen type.
        ReadCurrent();
        m_current = list->GetCurSel();
        ShowCurrent();
        return TRUE;
    }
    if (id == IDC_TYPES_SYMBOL && code == EN_KILLFOCUS) {
        if (m_current >= 0 && m_current < list->GetCount()) {
            CString symbol;
            GetDlgItemText(IDC_TYPES_SYMBOL, symbol);
            // A list box row cannot be renamed in place, so it is replaced at the same index.
            // Deleting it drops the selection, which is set again. The type itself gets the symbol
            // later, through ReadCurrent.
            list->DeleteString(UINT(m_current));
            list->InsertString(m_current, symbol);
            list->SetCurSel(m_current);
        }
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_TYPES_NEW:
            NewType();
            return TRUE;
        case IDC_TYPES_RESET_RADII:
            ResetRadii();
            return TRUE;
        case IDC_TYPES_ASSIGN:
            // Stores the fields first, so that the assignment dialog offers the current type under
            // its edited symbol.
            ReadCurrent();
            CAtomTypeAssignDlg::AssignSites(m_parms, m_types, m_current);
            return TRUE;
        default:
            break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CAtomTypeDlg::OnOK()
{
    ReadCurrent();
    // Cancel returns without calling the base class, so the dialog stays open with its types
    // unchanged; No keeps the unused types and closes.
    if (OfferToRemoveUnreferencedTypes(m_types, m_designs, m_parms) == IDCANCEL)
        return;
    m_updateResources = IsDlgButtonChecked(IDC_TYPES_UPDATE_RESOURCES) == BST_CHECKED;
    // A removal may leave the index past the end: with 4 current and three types left it becomes
    // 2.
    m_current = std::clamp(m_current, 0, std::max(int(m_types.GetSize()) - 1, 0));
    CDialog::OnOK();
}

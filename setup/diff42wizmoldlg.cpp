// Step 2 of the wizard: the molecules the engine moves as a whole, each from the program's
// molecule templates or from a structure file, with its count per asymmetric unit.
#include "setup/diff42wizsheet.h"

#include "setup/diff42wizmoladvdlg.h"
#include "setup/moleculefile.h"
#include "setup/typednumber.h"

#include "platform/ui/ddx.h"
#include "platform/ui/spinbutton.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One bound serves the field's range check, the spin button and the clamp in OnAdd.
constexpr int MaxMoleculeCount = 99;
constexpr UINT IDC_MOL_LIST = 1138;
// The count is per asymmetric unit; beside it stands what the cell then holds.
constexpr const char* PerCellFormat = "per asymmetric unit; x %d = %d per cell";

// The identifier of a file: its name without folder and extension, at most 31 characters.
CString FileTitle(const CString& path)
{
    // Without a slash ReverseFind gives -1, so Mid starts at 0 and keeps the whole text. The cut
    // is at the first dot, not the last: "/data/urea.v2.cif" gives "urea".
    CString name = path.Mid(path.ReverseFind('/') + 1);
    if (const int dot = name.Find('.'); dot >= 0)
        name = name.Left(dot);
    return name.Left(RigidNameSize - 1);
}

}  // namespace

// Leaving the count field runs OnIdentifierTyped as well, since that handler does no more than
// work out again whether Add and the count are enabled.
BEGIN_MESSAGE_MAP(CDiff42WizMolDlg, CPropertyPage)
ON_CBN_SELCHANGE(IDC_MOL_IDENTIFIER, &CDiff42WizMolDlg::OnIdentifierChosen)
ON_CBN_EDITCHANGE(IDC_MOL_IDENTIFIER, &CDiff42WizMolDlg::OnIdentifierTyped)
ON_EN_CHANGE(IDC_WIZ_COUNT, &CDiff42WizMolDlg::OnCountChanged)
ON_EN_KILLFOCUS(IDC_WIZ_COUNT, &CDiff42WizMolDlg::OnIdentifierTyped)
ON_BN_CLICKED(IDC_MOL_FROM_FILE, &CDiff42WizMolDlg::OnFromFile)
ON_BN_CLICKED(IDC_WIZ_ADD, &CDiff42WizMolDlg::OnAdd)
ON_BN_CLICKED(IDC_WIZ_DELETE, &CDiff42WizMolDlg::OnDelete)
ON_BN_CLICKED(IDC_MOL_MORE, &CDiff42WizMolDlg::OnMore)
ON_BN_CLICKED(IDC_MOL_LESS, &CDiff42WizMolDlg::OnLess)
ON_BN_CLICKED(IDC_MOL_PLACE, &CDiff42WizMolDlg::OnPlace)
ON_CBN_SELCHANGE(IDC_WIZ_FILLING_METHOD, &CDiff42WizMolDlg::OnMethod)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_MOL_LIST, &CDiff42WizMolDlg::OnListChanged)
END_MESSAGE_MAP()

void CDiff42WizMolDlg::DoDataExchange(CDataExchange* pDX)
{
    // A DDV call checks the field exchanged just before it, so the range check has to stay
    // directly behind the DDX_Text of the count.
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MOL_IDENTIFIER, m_identifiers);
    DDX_Control(pDX, IDC_MOL_LIST, m_list);
    DDX_Text(pDX, IDC_WIZ_COUNT, m_moleculeCount);
    DDV_MinMaxInt(pDX, m_moleculeCount, 0, MaxMoleculeCount);
    DDX_CBIndex(pDX, IDC_WIZ_FILLING_METHOD, m_spaceFillingMethod);
}

BOOL CDiff42WizMolDlg::OnInitDialog()
{
    // The combo box needs its entries before the base call, whose data exchange selects one of
    // them by index. The list and the identifier box are attached by that same exchange, so they
    // can be used only after it.
    AddSpaceFillingMethods();
    CDiff42WizPage::OnInitDialog();
    static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_WIZ_COUNT_SPIN))->SetRange(0, MaxMoleculeCount);
    m_list.InsertColumn(0, "Identifier", LVCFMT_LEFT, m_list.GetStringWidth("IdentifierXXXXXX"));
    m_list.InsertColumn(1, "Count", LVCFMT_LEFT, m_list.GetStringWidth("  Count  "));
    m_list.InsertColumn(2, "Cnt./cell", LVCFMT_LEFT, m_list.GetStringWidth("  Cnt./cell  "));
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    AddTemplateIdentifiers(m_identifiers);
    FillMoleculeList();
    // Nothing is named or selected yet. UpdateAddEnabling and UpdateListButtons enable these
    // controls once there is something to act on.
    for (UINT id : {IDC_WIZ_ADD, IDC_WIZ_DELETE, IDC_WIZ_COUNT, IDC_MOL_MORE, IDC_MOL_LESS})
        GetDlgItem(int(id))->EnableWindow(FALSE);
    GetDlgItem(IDC_WIZ_ADVANCED)->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDiff42WizMolDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    UpdateContentsTexts();
    // The rows are written anew because their last column multiplies by the general multiplicity,
    // which depends on the space group.
    FillMoleculeList();
    // The space group may have changed since: the count's meaning shows before one is typed.
    OnCountChanged();
    return TRUE;
}

BOOL CDiff42WizMolDlg::OnKillActive()
{
    // The base call takes over and checks the fields; if it refuses, the page stays and neither
    // the reset nor the rebuild below happens.
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    // A molecule chosen or loaded but not added is dropped here.
    m_currentMolecule.Reset();
    CDiff42WizSheet& sheet = Sheet();
    // The atom types are rebuilt if the molecules changed or no types exist yet. The pairs are
    // formed from the types and therefore come second.
    if (m_changed || sheet.m_atomTypes.GetSize() == 0) {
        sheet.BuildAtomTypes();
        sheet.CompleteAtomTypePairs();
    }
    return TRUE;
}

void CDiff42WizMolDlg::UpdateContentsTexts()
{
    CDiff42WizSheet& sheet = Sheet();
    // Until the user picks a method, the default follows the composition at every update: 1 if
    // there are only uncharged molecules, otherwise 0. TakeSpaceFillingMethod sets the flag that
    // ends this.
    if (!sheet.m_spaceFillingMethodChosen)
        sheet.m_spaceFillingMethod = sheet.HasOnlyUnchargedMolecules() ? 1 : 0;
    m_spaceFillingMethod = sheet.m_spaceFillingMethod;
    static_cast<CComboBox*>(GetDlgItem(IDC_WIZ_FILLING_METHOD))->SetCurSel(m_spaceFillingMethod);
    sheet.ShowCellContents(*this, m_spaceFillingMethod);
}

void CDiff42WizMolDlg::WriteRow(int row)
{
    // A row equal to the item count is appended, an existing one gets new counts but keeps its
    // name, so new rows must be written in ascending order. Two copies without an anchor atom at
    // multiplicity 4 show as "2 (v)" and "8"; with an anchor atom the mark is "(p)".
    const CDiff42Rigid& molecule = m_molecules[row];
    if (row >= m_list.GetItemCount())
        m_list.InsertItem(row, molecule.name);
    CString text;
    text.Format("%d %s", int(molecule.copies), molecule.anchorAtom < 0 ? "(v)" : "(p)");
    m_list.SetItemText(row, 1, text);
    text.Format("%d", molecule.copies * Sheet().m_generalMultiplicity);
    m_list.SetItemText(row, 2, text);
}

void CDiff42WizMolDlg::FillMoleculeList()
{
    // Emptying the list also loses the selection, which is why the buttons are brought up to date
    // at the end.
    m_list.DeleteAllItems();
    for (int i = 0; i < int(m_molecules.GetSize()); ++i)
        WriteRow(i);
    UpdateListButtons();
}

void CDiff42WizMolDlg::UpdateAddEnabling()
{
    CString text;
    m_identifiers.GetWindowText(text);
    // Either a typed name or a selected entry will do: while a selection change is being reported,
    // the edit part may not show the new text yet.
    const bool given = !text.IsEmpty() || m_identifiers.GetCurSel() >= 0;
    GetDlgItem(IDC_WIZ_COUNT)->EnableWindow(given);
    GetDlgItem(IDC_WIZ_ADD)->EnableWindow(given);
}

void CDiff42WizMolDlg::UpdateListButtons()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The list can report changes while it and the array differ in length, as in OnDelete between
    // the two removals, so the row is checked against the array before it is used. A molecule with
    // an anchor atom is not free, and its count cannot be stepped here.
    const bool free = row >= 0 && row < m_molecules.GetSize() && m_molecules[row].anchorAtom < 0;
    GetDlgItem(IDC_WIZ_DELETE)->EnableWindow(row >= 0);
    GetDlgItem(IDC_MOL_MORE)->EnableWindow(free);
    GetDlgItem(IDC_MOL_LESS)->EnableWindow(free && m_molecules[row].copies > 0);
}

void CDiff42WizMolDlg::ShowTotal(int count)
{
    // With multiplicity 4 and count 2 the text reads "x 4 = 8 per cell". Without a valid
    // multiplicity the old text stays.
    const int multiplicity = Sheet().m_generalMultiplicity;
    if (multiplicity <= 0)
        return;
    CString text;
    text.Format(PerCellFormat, multiplicity, multiplicity * count);
    SetDlgItemText(IDC_MOL_TOTAL, text);
}

void CDiff42WizMolDlg::OnIdentifierChosen()
{
    // The template brings its own number of copies, which goes into the count field. The total is
    // written explicitly, as setting the field does not count as typing.
    m_currentMolecule = ChosenTemplate(m_identifiers);
    SetDlgItemInt(IDC_WIZ_COUNT, UINT(m_currentMolecule.copies));
    ShowTotal(m_currentMolecule.copies);
    UpdateAddEnabling();
    GetDlgItem(IDC_WIZ_ADD)->EnableWindow(TRUE);
}

void CDiff42WizMolDlg::OnIdentifierTyped()
{
    UpdateAddEnabling();
}

void CDiff42WizMolDlg::OnCountChanged()
{
    if (Sheet().m_generalMultiplicity <= 0)
        return;
    CString text;
    GetDlgItemText(IDC_WIZ_COUNT, text);
    // Text that is no integer clears the total instead of showing one for 0.
    int count = 0;
    if (ReadTypedInteger(text, count))
        ShowTotal(count);
    else
        SetDlgItemText(IDC_MOL_TOTAL, "");
}

void CDiff42WizMolDlg::OnFromFile()
{
    LoadMoleculeFromFile();
}

void CDiff42WizMolDlg::LoadMoleculeFromFile()
{
    CDiff42Rigid molecule;
    CString path;
    int structures = 0;
    // If the choice is cancelled, the current molecule stays as it was. A file with a single
    // structure names the molecule after the file; with several, the name that came with the
    // chosen one is kept.
    if (ChooseMoleculeFromFile(this, molecule, path, structures)) {
        m_currentMolecule = molecule;
        if (structures == 1)
            m_currentMolecule.SetName(FileTitle(path));
        // Clearing the selection also clears the edit part, so the name is written afterwards.
        // OnAdd takes the identifier from this box.
        m_identifiers.SetCurSel(-1);
        m_identifiers.SetWindowText(m_currentMolecule.name);
    }
    UpdateAddEnabling();
}

void CDiff42WizMolDlg::OnAdd()
{
    CString text;
    GetDlgItemText(IDC_WIZ_COUNT, text);
    int count = 0;
    ReadTypedInteger(text, count);
    // The name comes from the box and not from the template, so a name edited after choosing wins.
    // The count is clamped before it is narrowed: 150 becomes 99 and -3 becomes 0.
    m_currentMolecule.SetName(IdentifierOf(m_identifiers));
    m_currentMolecule.copies = SHORT(std::clamp(count, 0, MaxMoleculeCount));
    m_molecules.Add(m_currentMolecule);
    // The new index equals the list's item count, which makes WriteRow append.
    WriteRow(int(m_molecules.GetSize()) - 1);
    if (StoreMoleculeTemplate(m_currentMolecule))
        m_identifiers.AddString(m_currentMolecule.name);

    // Without the reset, a name typed next would be added with the atoms of the molecule just
    // stored.
    m_currentMolecule.Reset();
    SetDlgItemInt(IDC_WIZ_COUNT, 0);
    // Setting the field is no typing: the text beside it follows the new count here.
    OnCountChanged();
    m_identifiers.SetCurSel(-1);
    m_identifiers.SetWindowText("");
    GotoDlgCtrl(&m_identifiers);
    // After an addition, Enter moves on to the next page.
    Sheet().SetDefID(ID_WIZNEXT);
    UpdateAddEnabling();
    UpdateContentsTexts();
    // Makes OnKillActive rebuild the atom types and their pairs.
    m_changed = 1;
}

void CDiff42WizMolDlg::OnDelete()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || row >= m_molecules.GetSize())
        return;
    // List row and array index are the same number, so both entries go together, and the buttons
    // are updated only when the two match again.
    m_list.DeleteItem(row);
    m_molecules.RemoveAt(row);
    UpdateListButtons();
    UpdateContentsTexts();
    m_changed = 1;
}

void CDiff42WizMolDlg::OnMore()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // These are the conditions under which UpdateListButtons enables the button, checked again
    // before the array is touched.
    if (row < 0 || row >= m_molecules.GetSize() || m_molecules[row].anchorAtom >= 0)
        return;
    ++m_molecules[row].copies;
    WriteRow(row);
    UpdateListButtons();
    UpdateContentsTexts();
}

void CDiff42WizMolDlg::OnLess()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    // The extra test on the copies keeps the count from going below 0.
    if (row < 0 || row >= m_molecules.GetSize() || m_molecules[row].anchorAtom >= 0 || m_molecules[row].copies <= 0)
        return;
    --m_molecules[row].copies;
    WriteRow(row);
    UpdateListButtons();
    UpdateContentsTexts();
}

void CDiff42WizMolDlg::OnPlace()
{
    // The dialog works on a copy of the molecules, so cancelling leaves the page's list untouched.
    CDiff42WizMolAdvDlg dialog(this);
    dialog.m_molecules.Copy(m_molecules);
    dialog.m_placeMode = 0;
    dialog.m_generalMultiplicity = Sheet().m_generalMultiplicity;
    if (dialog.DoModal() != IDOK)
        return;
    m_molecules.Copy(dialog.m_molecules);
    FillMoleculeList();
    UpdateAddEnabling();
    UpdateContentsTexts();
    // The flag is set but not cleared, since an earlier addition or deletion may still be waiting
    // for its rebuild.
    if (dialog.m_changed)
        m_changed = 1;
}

void CDiff42WizMolDlg::OnMethod()
{
    // The choice has to be stored first: UpdateContentsTexts would otherwise put the default back
    // in its place.
    m_spaceFillingMethod = TakeSpaceFillingMethod();
    UpdateContentsTexts();
}

void CDiff42WizMolDlg::OnListChanged(NMHDR*, LRESULT*)
{
    UpdateListButtons();
}

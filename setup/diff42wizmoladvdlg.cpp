/*
 * Lets the user build a list of molecules, each added as a number of copies or as one copy with a
 * chosen atom at typed coordinates, and edit its rows. A chosen template or a file fills
 * m_currentMolecule; OnAdd completes it from the controls, appends it to m_molecules, shows it
 * through WriteRow and stores it as a template. List rows and m_molecules share their index, so
 * both must change together. An anchorAtom of 0 or more marks a placed molecule, a negative one a
 * free molecule. UpdateEnabling and UpdateListButtons recompute which controls are usable from the
 * current input and selection.
 */
#include "setup/diff42wizmoladvdlg.h"

#include "setup/moleculefile.h"
#include "setup/typednumber.h"

#include "model/base/elements.h"
#include "model/resources.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "platform/ui/spinbutton.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Marks a coordinate that has no value. Because it is an ordinary float, a typed -999 is taken as
// missing too.
constexpr float UnsetValue = -999.0f;
constexpr int MaxCount = 99;
// FixedFlag and RotationFlag are separate bits of placeFlags, so a value of 3 means fixed and
// allowed to rotate.
constexpr WORD FixedFlag = 1;
constexpr WORD RotationFlag = 2;

// Text that cannot be read as a number gives UnsetValue, which UpdateEnabling uses to keep "Add"
// disabled in place mode.
float ReadCoordinate(const CString& text)
{
    double value = 0;
    return ReadTypedNumber(text, value) ? float(value) : UnsetValue;
}

CString YesNo(bool set)
{
    return set ? "y" : "n";
}

}  // namespace

int StoreMoleculeTemplate(const CDiff42Rigid& molecule)
{
    // A molecule taken from one template and named anew is a template of its own; the one it
    // came from stays as it was.
    return theResources.StoreRigidBody(molecule);
}

void AddTemplateIdentifiers(CComboBox& box)
{
    const CArray<CDiff42Rigid>& templates = theResources.RigidMolecules;
    for (INT_PTR i = 0; i < templates.GetSize(); ++i)
        box.AddString(templates[i].name);
    box.SetCurSel(-1);
}

CDiff42Rigid ChosenTemplate(const CComboBox& box)
{
    CDiff42Rigid molecule;
    if (box.GetCurSel() >= 0) {
        CString identifier;
        // The item's text is fetched from the list part, because during CBN_SELCHANGE the edit
        // part of a combo box still shows the previous text. IdentifierOf would return the old
        // identifier at that moment.
        box.GetLBText(box.GetCurSel(), identifier);
        if (const CDiff42Rigid* found = theResources.FindRigidBody(identifier, 0))
            molecule = *found;
    }
    return molecule;
}

CString IdentifierOf(const CComboBox& box)
{
    // A chosen item shows as the box's text until the user types over it.
    CString identifier;
    box.GetWindowText(identifier);
    return identifier;
}

bool StepMoleculeCount(CDiff42Rigid& molecule, int step)
{
    // A placed molecule is refused because it stands for one copy at one position. For a free one
    // the count may reach 0 but not pass it: 1 with step -1 gives 0 and true, 0 with step -1 gives
    // false and stays 0.
    if (molecule.anchorAtom >= 0 || molecule.copies + step < 0)
        return false;
    molecule.copies = SHORT(molecule.copies + step);
    return true;
}

CString RigidAtomText(const tagDIFF42RIGIDATOM& atom, int index)
{
    // Room for a symbol of two letters and the terminating null.
    char symbol[3];
    // Element 0 has no symbol to look up and is shown as "Du".
    CString text = atom.element == 0 ? CString("Du") : CString(ElementNumberToSymbol(symbol, atom.element));
    text.TrimRight();
    CString number;
    // An atom without a number of its own is numbered by its place, counted from 1: a carbon with
    // number 0 at index 4 becomes "C5".
    number.Format("%d", atom.number > 0 ? int(atom.number) : index + 1);
    return text + number;
}

IMPLEMENT_DYNAMIC(CDiff42WizMolAdvDlg, CDialog)

BEGIN_MESSAGE_MAP(CDiff42WizMolAdvDlg, CDialog)
ON_BN_CLICKED(IDC_MOLPLACE_ADD_MODE, &CDiff42WizMolAdvDlg::OnMode)
ON_BN_CLICKED(IDC_MOLPLACE_PLACE_MODE, &CDiff42WizMolAdvDlg::OnMode)
ON_CBN_SELCHANGE(IDC_MOLPLACE_IDENTIFIER, &CDiff42WizMolAdvDlg::OnIdentifierChosen)
ON_CBN_EDITCHANGE(IDC_MOLPLACE_IDENTIFIER, &CDiff42WizMolAdvDlg::OnEnablingChanged)
ON_CBN_SELCHANGE(IDC_MOLPLACE_REFERENCE, &CDiff42WizMolAdvDlg::OnEnablingChanged)
ON_EN_KILLFOCUS(IDC_MOLPLACE_COUNT, &CDiff42WizMolAdvDlg::OnEnablingChanged)
ON_EN_KILLFOCUS(IDC_MOLPLACE_X, &CDiff42WizMolAdvDlg::OnEnablingChanged)
ON_EN_KILLFOCUS(IDC_MOLPLACE_X + 1, &CDiff42WizMolAdvDlg::OnEnablingChanged)
ON_EN_KILLFOCUS(IDC_MOLPLACE_X + 2, &CDiff42WizMolAdvDlg::OnEnablingChanged)
ON_BN_CLICKED(IDC_MOLPLACE_FIX_BOX, &CDiff42WizMolAdvDlg::OnFixBox)
ON_BN_CLICKED(IDC_MOLPLACE_FROM_FILE, &CDiff42WizMolAdvDlg::OnFromFile)
ON_BN_CLICKED(IDC_MOLPLACE_ADD, &CDiff42WizMolAdvDlg::OnAdd)
ON_BN_CLICKED(IDC_MOLPLACE_DELETE, &CDiff42WizMolAdvDlg::OnDelete)
ON_BN_CLICKED(IDC_MOLPLACE_MORE, &CDiff42WizMolAdvDlg::OnMore)
ON_BN_CLICKED(IDC_MOLPLACE_LESS, &CDiff42WizMolAdvDlg::OnLess)
ON_BN_CLICKED(IDC_MOLPLACE_FIX, &CDiff42WizMolAdvDlg::OnFix)
ON_BN_CLICKED(IDC_MOLPLACE_ROTATION, &CDiff42WizMolAdvDlg::OnRotation)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_MOLPLACE_LIST, &CDiff42WizMolAdvDlg::OnListChanged)
END_MESSAGE_MAP()

CDiff42WizMolAdvDlg::CDiff42WizMolAdvDlg(CWnd* pParentWnd) : CDialog(IDD_PLACE_MOLECULES, pParentWnd) {}

void CDiff42WizMolAdvDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MOLPLACE_IDENTIFIER, m_identifiers);
    DDX_Control(pDX, IDC_MOLPLACE_REFERENCE, m_reference);
    DDX_Control(pDX, IDC_MOLPLACE_LIST, m_list);
    // The radio value is the button's place within its group: 0 for IDC_MOLPLACE_ADD_MODE, 1 for
    // the place mode button. The buttons must keep this order in the dialog template.
    DDX_Radio(pDX, IDC_MOLPLACE_ADD_MODE, m_placeMode);
    DDX_Text(pDX, IDC_MOLPLACE_COUNT, m_moleculeCount);
    DDV_MinMaxInt(pDX, m_moleculeCount, 0, MaxCount);
    DDX_Check(pDX, IDC_MOLPLACE_FIX_BOX, m_fixPosition);
    DDX_Check(pDX, IDC_MOLPLACE_ROTATE_BOX, m_allowRotation);
}

BOOL CDiff42WizMolAdvDlg::OnInitDialog()
{
    // The base class runs the data exchange that attaches m_identifiers, m_reference and m_list to
    // their controls, so it must come before their first use.
    CDialog::OnInitDialog();
    static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_MOLPLACE_SPIN))->SetRange(0, MaxCount);
    // Each pair holds a column's heading and a sample text; the sample is measured in the list's
    // font to set the width and is never shown.
    const std::pair<const char*, const char*> columns[] = {{"Identifier", "IdentifierXXXXXX"},
                                                           {"Cnt.", "  Cnt.  "},
                                                           {"Tot.", "  Tot.  "},
                                                           {"Ref.", "  Ref.   "},
                                                           {"x", " X.XXXXX "},
                                                           {"y", " X.XXXXX "},
                                                           {"z", " X.XXXXX "},
                                                           {"Fixed", "  Fixed  "},
                                                           {"Rot.", "  Rot.  "}};
    for (int c = 0; c < 9; ++c)
        m_list.InsertColumn(c, columns[c].first, LVCFMT_LEFT, m_list.GetStringWidth(columns[c].second));
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The list may arrive already filled, so its rows are written now, after the columns exist to
    // take the texts.
    for (int i = 0; i < int(m_molecules.GetSize()); ++i)
        WriteRow(i);
    AddTemplateIdentifiers(m_identifiers);
    if (m_generalMultiplicity > 0) {
        CString format;
        CString note;
        format.LoadString(IDS_MOLPLACE_NOTE);
        note.Format(format, m_generalMultiplicity);
        SetDlgItemText(IDC_MOLPLACE_NOTE, note);
    }
    UpdateEnabling();
    GetDlgItem(IDC_MOLPLACE_ADD)->EnableWindow(FALSE);
    UpdateListButtons();
    return TRUE;
}

// Index of the selected molecule, or -1 when nothing is selected. The comparison with m_molecules
// also turns a row that has no molecule behind it into -1, so callers may index the array with any
// result that is not negative.
int CDiff42WizMolAdvDlg::SelectedRow() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row < m_molecules.GetSize() ? row : -1;
}

// Adds the row when it is the next one after the list's end, otherwise rewrites its texts in
// place. The molecule must already be in m_molecules, since everything shown is read from there.
// The name is set only on insertion.
void CDiff42WizMolAdvDlg::WriteRow(int row)
{
    const CDiff42Rigid& molecule = m_molecules[row];
    if (row >= m_list.GetItemCount())
        m_list.InsertItem(row, molecule.name);
    CString text;
    text.Format("%d", int(molecule.copies));
    m_list.SetItemText(row, 1, text);
    // The total is copies times general multiplicity: 2 copies with a multiplicity of 4 show 8. A
    // multiplicity below 1 is ignored and the plain count is shown.
    text.Format("%d", m_generalMultiplicity >= 1 ? molecule.copies * m_generalMultiplicity : int(molecule.copies));
    m_list.SetItemText(row, 2, text);
    const bool placed = molecule.anchorAtom >= 0;
    CString label;
    // The six texts fill columns 3 to 8: reference atom, x, y, z, fixed, rotation. A free molecule
    // gets "*" in all of them; for a placed one the coordinates stay empty here and are filled in
    // below.
    const CString texts[6] = {placed ? molecule.GetCentreAtomLabel(label) : CString("*"),
                              placed ? CString() : CString("*"),
                              placed ? CString() : CString("*"),
                              placed ? CString() : CString("*"),
                              placed ? YesNo(molecule.placeFlags & FixedFlag) : CString("*"),
                              placed ? YesNo(molecule.placeFlags & RotationFlag) : CString("*")};
    for (int c = 0; c < 6; ++c)
        m_list.SetItemText(row, 3 + c, texts[c]);
    if (placed)
        for (int i = 0; i < 3; ++i) {
            text.Format("%7.5f", double(molecule.position[i]));
            m_list.SetItemText(row, 4 + i, text);
        }
}

// Takes the mode from the radio buttons into m_placeMode, which OnAdd relies on, and then enables
// the fields of that mode. The rotation box also needs the fix box checked, since turning about a
// point only has meaning when the point is held.
void CDiff42WizMolAdvDlg::UpdateEnabling()
{
    m_placeMode = IsDlgButtonChecked(IDC_MOLPLACE_PLACE_MODE) == BST_CHECKED ? 1 : 0;
    const bool place = m_placeMode == 1;
    GetDlgItem(IDC_MOLPLACE_COUNT)->EnableWindow(!place);
    for (int i = 0; i < 3; ++i)
        GetDlgItem(IDC_MOLPLACE_X + i)->EnableWindow(place);
    GetDlgItem(IDC_MOLPLACE_REFERENCE)->EnableWindow(place);
    GetDlgItem(IDC_MOLPLACE_FIX_BOX)->EnableWindow(place);
    GetDlgItem(IDC_MOLPLACE_ROTATE_BOX)->EnableWindow(place && IsDlgButtonChecked(IDC_MOLPLACE_FIX_BOX) == BST_CHECKED);

    CString identifier;
    m_identifiers.GetWindowText(identifier);
    // Either test is enough: just after a choice the edit text may still be empty although an item
    // is selected, and a typed identifier has text but no selection.
    bool ready = !identifier.IsEmpty() || m_identifiers.GetCurSel() >= 0;
    if (place && ready) {
        // Placing needs three readable coordinates and a reference atom; the loop stops at the
        // first coordinate that fails.
        for (int i = 0; i < 3 && ready; ++i) {
            CString text;
            GetDlgItemText(IDC_MOLPLACE_X + i, text);
            ready = ReadCoordinate(text) != UnsetValue;
        }
        ready = ready && m_reference.GetCurSel() >= 0;
    }
    GetDlgItem(IDC_MOLPLACE_ADD)->EnableWindow(ready);
}

void CDiff42WizMolAdvDlg::OnMode()
{
    UpdateEnabling();
}

void CDiff42WizMolAdvDlg::OnEnablingChanged()
{
    UpdateEnabling();
}

void CDiff42WizMolAdvDlg::OnFixBox()
{
    UpdateEnabling();
}

// An atom's position in this box is later stored by OnAdd as anchorAtom, so the box must keep the
// order of the atoms array and must not sort its items. Refilling leaves no atom chosen.
void CDiff42WizMolAdvDlg::FillReferenceList()
{
    m_reference.ResetContent();
    for (INT_PTR a = 0; a < m_currentMolecule.atoms.GetSize(); ++a)
        m_reference.AddString(RigidAtomText(m_currentMolecule.atoms[a], int(a)));
}

void CDiff42WizMolAdvDlg::OnIdentifierChosen()
{
    m_currentMolecule = ChosenTemplate(m_identifiers);
    FillReferenceList();
    // A template without an anchor holds a negative index, which clears the selection; in place
    // mode the user then has to pick an atom before "Add" is enabled.
    m_reference.SetCurSel(m_currentMolecule.anchorAtom);
    SetDlgItemInt(IDC_MOLPLACE_COUNT, UINT(m_currentMolecule.copies));
    for (int i = 0; i < 3; ++i) {
        CString text;
        // A coordinate without a value leaves its field empty rather than showing -999.00000, and
        // UpdateEnabling then sees it as missing.
        if (m_currentMolecule.position[i] != UnsetValue)
            text.Format("%7.5f", double(m_currentMolecule.position[i]));
        SetDlgItemText(IDC_MOLPLACE_X + i, text);
    }
    CheckDlgButton(IDC_MOLPLACE_FIX_BOX, (m_currentMolecule.placeFlags & FixedFlag) ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_MOLPLACE_ROTATE_BOX,
                   (m_currentMolecule.placeFlags & RotationFlag) ? BST_UNCHECKED : BST_CHECKED);
    // In place mode "Add" waits for the reference atom and the position.
    UpdateEnabling();
}

void CDiff42WizMolAdvDlg::OnFromFile()
{
    CDiff42Rigid molecule;
    CString path;
    int structures = 0;
    // When no molecule is chosen, the current one and the identifier box stay untouched.
    if (ChooseMoleculeFromFile(this, molecule, path, structures)) {
        m_currentMolecule = molecule;
        // The selection is cleared before the name is written, because clearing it also empties
        // the edit part.
        m_identifiers.SetCurSel(-1);
        m_identifiers.SetWindowText(m_currentMolecule.name);
        FillReferenceList();
    }
    UpdateEnabling();
}

void CDiff42WizMolAdvDlg::OnAdd()
{
    m_currentMolecule.SetName(IdentifierOf(m_identifiers));
    if (m_placeMode == 1) {
        const int reference = m_reference.GetCurSel();
        // Without a reference atom nothing is added and the input stays for the user to complete.
        if (reference < 0)
            return;
        m_currentMolecule.copies = 1;
        for (int i = 0; i < 3; ++i) {
            CString text;
            GetDlgItemText(IDC_MOLPLACE_X + i, text);
            m_currentMolecule.position[i] = ReadCoordinate(text);
        }
        m_currentMolecule.anchorAtom = reference;
        // Flags are built from zero so that none of the template's flags survive, and rotation is
        // recorded only together with the fixed position.
        WORD flags = 0;
        if (IsDlgButtonChecked(IDC_MOLPLACE_FIX_BOX) == BST_CHECKED) {
            flags |= FixedFlag;
            if (IsDlgButtonChecked(IDC_MOLPLACE_ROTATE_BOX) == BST_CHECKED)
                flags |= RotationFlag;
        }
        m_currentMolecule.placeFlags = flags;
    } else {
        // The number is read straight from the control, without the range check in DoDataExchange,
        // so it is limited here: 150 becomes 99.
        m_currentMolecule.copies = SHORT(std::clamp(int(GetDlgItemInt(IDC_MOLPLACE_COUNT)), 0, MaxCount));
    }
    // The array grows first because WriteRow reads the new molecule from it by index.
    m_molecules.Add(m_currentMolecule);
    WriteRow(int(m_molecules.GetSize()) - 1);
    // Only an identifier new to the templates is added to the box, so storing a known one does not
    // list it twice.
    if (StoreMoleculeTemplate(m_currentMolecule))
        m_identifiers.AddString(m_currentMolecule.name);

    // Starting again from an empty molecule keeps atoms, position and flags of the one just added
    // out of the next. The input is cleared with it, so "Add" is disabled until another identifier
    // is given.
    m_currentMolecule.Reset();
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_MOLPLACE_X + i, "");
    m_reference.ResetContent();
    m_identifiers.SetCurSel(-1);
    m_identifiers.SetWindowText("");
    UpdateEnabling();
    m_changed = 1;
}

void CDiff42WizMolAdvDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Row and array element are removed as a pair; otherwise every later row would show one
    // molecule and edit another.
    m_list.DeleteItem(row);
    m_molecules.RemoveAt(row);
    m_changed = 1;
    UpdateListButtons();
}

void CDiff42WizMolAdvDlg::OnMore()
{
    StepSelected(1);
}

void CDiff42WizMolAdvDlg::OnLess()
{
    StepSelected(-1);
}

void CDiff42WizMolAdvDlg::StepSelected(int step)
{
    const int row = SelectedRow();
    if (row < 0 || !StepMoleculeCount(m_molecules[row], step))
        return;
    WriteRow(row);
    UpdateListButtons();
}

void CDiff42WizMolAdvDlg::OnFix()
{
    const int row = SelectedRow();
    if (row < 0 || m_molecules[row].anchorAtom < 0)
        return;
    // The exclusive or flips just this bit, so pressing the button again restores the earlier
    // state and the rotation bit is kept.
    m_molecules[row].placeFlags ^= FixedFlag;
    WriteRow(row);
    UpdateListButtons();
}

void CDiff42WizMolAdvDlg::OnRotation()
{
    const int row = SelectedRow();
    if (row < 0 || m_molecules[row].anchorAtom < 0)
        return;
    m_molecules[row].placeFlags ^= RotationFlag;
    WriteRow(row);
    UpdateListButtons();
}

// Must follow a change of the selection or of the selected molecule, since captions and enabling
// both depend on it. Count buttons serve free molecules, fix and rotation buttons placed ones;
// with no selection all are disabled.
void CDiff42WizMolAdvDlg::UpdateListButtons()
{
    const int row = SelectedRow();
    GetDlgItem(IDC_MOLPLACE_DELETE)->EnableWindow(row >= 0);
    const bool free = row >= 0 && m_molecules[row].anchorAtom < 0;
    const bool placed = row >= 0 && !free;
    GetDlgItem(IDC_MOLPLACE_MORE)->EnableWindow(free);
    // At 0 copies the row stays in the list and can be raised again, but not lowered.
    GetDlgItem(IDC_MOLPLACE_LESS)->EnableWindow(free && m_molecules[row].copies > 0);
    const WORD flags = placed ? m_molecules[row].placeFlags : 0;
    CString text;
    // The captions name what a press will do, not the present state: a fixed molecule offers to be
    // released.
    text.LoadString((flags & FixedFlag) ? IDS_MOLPLACE_UNFIX : IDS_MOLPLACE_FIX);
    SetDlgItemText(IDC_MOLPLACE_FIX, text);
    text.LoadString((flags & RotationFlag) ? IDS_MOLPLACE_NO_ROTATION : IDS_MOLPLACE_ROTATION);
    SetDlgItemText(IDC_MOLPLACE_ROTATION, text);
    GetDlgItem(IDC_MOLPLACE_FIX)->EnableWindow(placed);
    // With flags 1 or 3 the rotation button is usable; with 0 or 2 the molecule is not fixed and
    // the button is disabled.
    GetDlgItem(IDC_MOLPLACE_ROTATION)->EnableWindow(placed && (flags & FixedFlag));
}

void CDiff42WizMolAdvDlg::OnListChanged(NMHDR*, LRESULT*)
{
    UpdateListButtons();
}

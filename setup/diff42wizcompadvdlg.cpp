/*
 * Fills its controls from the members the caller sets before DoModal: the composition, the atoms
 * already placed, the space group code and Z. Choosing a Wyckoff position writes its coordinate
 * terms into the three fields, and Add builds an atom from type, position and fields once the
 * cell's count for that element and charge has room for it. List row i stands for m_placedAtoms[i]
 * throughout, so rows and array entries are added and removed together and the list must stay
 * unsorted. The fix boxes mirror the flags shared by the selected rows, and clicking one writes
 * the boxes back to those atoms.
 */
#include "setup/diff42wizcompadvdlg.h"

#include "setup/typednumber.h"

#include "model/base/valuetext.h"
#include "orvix/orvix_record.h"

#include "platform/ui/button.h"
#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// Marks a free coordinate in CParm::xyz. It is compared exactly, so it has to be stored as this
// same float.
constexpr float UnsetValue = -999.0f;
constexpr int Columns = 6;
// Index 0 is the position and i + 1 is coordinate i. The fix check boxes have consecutive ids in
// the same order, so box IDC_PLACE_FIX_WYCKOFF + i belongs to FixFlags[i].
constexpr BYTE FixFlags[4] = {FixWyckoff, FixX, FixY, FixZ};

// A coordinate as typed: a number, or -999 for a term with a letter or anything else.
float CoordinateOfText(const CString& text)
{
    double value = 0;
    return ReadTypedNumber(text, value) ? float(value) : UnsetValue;
}

// The code is compared again after Fill, so a record holding another group than the one asked for
// counts as not found. Codes of 0 or less are refused before Fill is called.
bool LoadRecord(int code, OrvixRecord& record)
{
    return code > 0 && record.Fill(code) && record.Code() == code;
}

}  // namespace

// The flags 0xB0, for example, are 0x10, 0x20 and 0x80 together and give "wx-z".
CString FixFlagsText(BYTE flags)
{
    const char letters[4] = {'w', 'x', 'y', 'z'};
    CString text;
    for (int i = 0; i < 4; ++i)
        text += (flags & FixFlags[i]) ? letters[i] : '-';
    return text;
}

IMPLEMENT_DYNAMIC(CDiff42WizCompAdvDlg, CDialog)

BEGIN_MESSAGE_MAP(CDiff42WizCompAdvDlg, CDialog)
ON_CBN_SELCHANGE(IDC_PLACE_TYPE, &CDiff42WizCompAdvDlg::OnEnablingChanged)
ON_CBN_SELCHANGE(IDC_PLACE_WYCKOFF, &CDiff42WizCompAdvDlg::OnPositionChosen)
ON_EN_CHANGE(IDC_PLACE_X, &CDiff42WizCompAdvDlg::OnEnablingChanged)
ON_EN_CHANGE(IDC_PLACE_X + 1, &CDiff42WizCompAdvDlg::OnEnablingChanged)
ON_EN_CHANGE(IDC_PLACE_X + 2, &CDiff42WizCompAdvDlg::OnEnablingChanged)
ON_BN_CLICKED(IDC_PLACE_ADD, &CDiff42WizCompAdvDlg::OnAdd)
ON_BN_CLICKED(IDC_PLACE_REMOVE, &CDiff42WizCompAdvDlg::OnRemove)
ON_BN_CLICKED(IDC_PLACE_FIX_ALL, &CDiff42WizCompAdvDlg::OnFixAll)
ON_BN_CLICKED(IDC_PLACE_FIX_WYCKOFF, &CDiff42WizCompAdvDlg::OnFixChanged)
ON_BN_CLICKED(IDC_PLACE_FIX_WYCKOFF + 1, &CDiff42WizCompAdvDlg::OnFixChanged)
ON_BN_CLICKED(IDC_PLACE_FIX_WYCKOFF + 2, &CDiff42WizCompAdvDlg::OnFixChanged)
ON_BN_CLICKED(IDC_PLACE_FIX_WYCKOFF + 3, &CDiff42WizCompAdvDlg::OnFixChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_PLACE_LIST, &CDiff42WizCompAdvDlg::OnListChanged)
END_MESSAGE_MAP()

CDiff42WizCompAdvDlg::CDiff42WizCompAdvDlg(CWnd* pParentWnd) : CDialog(IDD_PLACE_ATOMS, pParentWnd) {}

void CDiff42WizCompAdvDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLACE_TYPE, m_types);
    DDX_Control(pDX, IDC_PLACE_WYCKOFF, m_positions);
    DDX_Control(pDX, IDC_PLACE_LIST, m_list);
}

BOOL CDiff42WizCompAdvDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    m_list.GetClientRect(&client);
    const int width = (client.Width() - GetSystemMetrics(SM_CXVSCROLL)) / Columns;
    const char* headings[Columns] = {"Atom", "Wyck.", "x", "y", "z", "Fix"};
    for (int c = 0; c < Columns; ++c)
        m_list.InsertColumn(c, headings[c], LVCFMT_LEFT, width);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (INT_PTR i = 0; i < m_placedAtoms.GetSize(); ++i)
        AddRow(m_placedAtoms[i]);
    CString text;
    // Types are added in composition order because OnAdd uses the selected index directly as an
    // index into m_composition.
    for (INT_PTR i = 0; i < m_composition.GetSize(); ++i)
        m_types.AddString(m_composition[i].GetElementChargeText(text));
    OrvixRecord record;
    // Positions are added in the record's order, since OnPositionChosen passes the selected index
    // back as the Wyckoff index. Without a record for the space group the box stays empty, and Add
    // can then never become enabled.
    if (LoadRecord(m_spaceGroupCode, record))
        for (int w = 0; w < std::min(record.WyckoffCount(), OrvixRecord::kMaxWyckoff); ++w) {
            text.Format("%d%c", record.WyckoffMultiplicity(w), record.WyckoffLetter(w));
            m_positions.AddString(text);
        }
    GetDlgItem(IDC_PLACE_ADD)->EnableWindow(FALSE);
    GetDlgItem(IDC_PLACE_REMOVE)->EnableWindow(FALSE);
    ShowFixBoxes();
    return TRUE;
}

// Appends the row at the end of the list, so the caller must have the atom at the same index of
// m_placedAtoms.
void CDiff42WizCompAdvDlg::AddRow(const CParm& atom)
{
    CString text;
    const int row = m_list.InsertItem(m_list.GetItemCount(), atom.GetElementChargeText(text));
    text.Empty();
    // A multiplicity outside 1 to 192, the largest a space group position can have, is left out
    // and the letter stands alone.
    if (atom.multiplicity >= 1 && atom.multiplicity <= 192)
        text.Format("%d", atom.multiplicity);
    text += atom.wyckoffLetter;
    m_list.SetItemText(row, 1, text);
    for (int i = 0; i < 3; ++i) {
        if (atom.xyz[i] == UnsetValue)
            text = "*";
        else
            text.Format("%5.4f", double(atom.xyz[i]));
        m_list.SetItemText(row, 2 + i, text);
    }
    m_list.SetItemText(row, 5, FixFlagsText(atom.engineFlags));
}

// Clears the fields first, so that no terms of the previous position remain if the record cannot
// be loaded.
void CDiff42WizCompAdvDlg::OnPositionChosen()
{
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_PLACE_X + i, "");
    OrvixRecord record;
    const int chosen = m_positions.GetCurSel();
    if (chosen >= 0 && LoadRecord(m_spaceGroupCode, record) && chosen < record.WyckoffCount()) {
        // The position's representative operator, one term per coordinate: a term with a letter
        // stays free, a number fixes that coordinate.
        const OrvixRecord::Matrix matrix = record.WyckoffMatrix(chosen);
        CString text;
        FormatSymmetryOperator(text, matrix.data());
        // Cuts the operator text at its commas: "x,0,z" puts "x", "0" and "z" into the three
        // fields. The last term has no comma after it and takes the rest of the text.
        for (int i = 0; i < 3; ++i) {
            const int comma = text.Find(',');
            SetDlgItemText(IDC_PLACE_X + i, comma < 0 ? text : text.Left(comma));
            text = comma < 0 ? CString() : text.Mid(comma + 1);
        }
    }
    OnEnablingChanged();
}

// Add needs a type, a position and three fields that are not blank. What the fields contain is not
// checked here, as a term with a letter is valid and means a free coordinate.
void CDiff42WizCompAdvDlg::OnEnablingChanged()
{
    bool ready = m_types.GetCurSel() >= 0 && m_positions.GetCurSel() >= 0;
    for (int i = 0; i < 3 && ready; ++i) {
        CString text;
        GetDlgItemText(IDC_PLACE_X + i, text);
        text.Trim();
        ready = !text.IsEmpty();
    }
    GetDlgItem(IDC_PLACE_ADD)->EnableWindow(ready);
    SetDefID(IDC_PLACE_ADD);
}

void CDiff42WizCompAdvDlg::OnAdd()
{
    const int type = m_types.GetCurSel();
    CString position;
    if (m_positions.GetCurSel() >= 0)
        m_positions.GetLBText(m_positions.GetCurSel(), position);
    // The position text must start with its multiplicity, as in "4a", because the atom's position
    // is set from that text.
    if (type < 0 || type >= m_composition.GetSize() || position.IsEmpty() ||
        !std::isdigit(static_cast<unsigned char>(position[0])))
        return;
    const CParm& entry = m_composition[type];
    CParm atom;
    atom.element = entry.element;
    atom.charge = entry.charge;
    std::memcpy(atom.label, entry.label, sizeof atom.label);
    atom.SetWyckoffFromText(position);
    atom.occupancy = 1.0f;
    // The chosen position starts out fixed. A coordinate is fixed as well if its field holds a
    // number, while a term such as "x" stays -999 and free.
    atom.engineFlags = FixWyckoff;
    for (int i = 0; i < 3; ++i) {
        CString text;
        GetDlgItemText(IDC_PLACE_X + i, text);
        atom.xyz[i] = CoordinateOfText(text);
        if (atom.xyz[i] != UnsetValue)
            atom.engineFlags |= FixFlags[i + 1];
    }

    // Compares atoms per cell. Entries of the same element and charge are summed, with the count
    // per formula unit taken from the occupancy field. With 2 per formula unit and Z = 4 there are
    // 8 per cell: if 4 are placed already, a position of multiplicity 4 still fits, while one of
    // multiplicity 8 would need 12 and is refused.
    int perCell = 0;
    for (INT_PTR i = 0; i < m_composition.GetSize(); ++i)
        if (m_composition[i].element == atom.element && m_composition[i].charge == atom.charge)
            perCell += int(m_composition[i].occupancy) * m_formulaUnits;
    int placed = atom.multiplicity;
    for (INT_PTR i = 0; i < m_placedAtoms.GetSize(); ++i)
        if (m_placedAtoms[i].element == atom.element && m_placedAtoms[i].charge == atom.charge)
            placed += m_placedAtoms[i].multiplicity;
    if (perCell < placed) {
        CString type;
        CString message;
        CString format;
        format.LoadString(IDS_PLACE_TOO_MANY);
        message.Format(format, entry.GetElementChargeText(type).GetString(), placed, perCell);
        AfxMessageBox(message, MB_OK);
    } else {
        // The atom is stored before its row is selected, because the selection change leads to
        // ShowFixBoxes, which reads m_placedAtoms by row.
        m_placedAtoms.Add(atom);
        AddRow(atom);
        const int row = m_list.GetItemCount() - 1;
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    GotoDlgCtrl(&m_types);
    SetDefID(IDOK);
}

void CDiff42WizCompAdvDlg::OnRemove()
{
    // Runs from the last row up, so a removal does not shift the rows still to be tested.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row)
        if (m_list.GetItemState(row, LVIS_SELECTED) && row < m_placedAtoms.GetSize()) {
            m_list.DeleteItem(row);
            m_placedAtoms.RemoveAt(row);
        }
    GetDlgItem(IDC_PLACE_REMOVE)->EnableWindow(m_list.GetSelectedCount() > 0);
    ShowFixBoxes();
}

// A box is checked if the selected atoms all have its flag. Atoms with 0x30 and 0x10 share 0x10,
// so the position box alone is checked. Without a selection the boxes are cleared and disabled.
void CDiff42WizCompAdvDlg::ShowFixBoxes()
{
    BYTE common = 0xF0;
    bool any = false;
    for (int row = 0; row < m_list.GetItemCount() && row < m_placedAtoms.GetSize(); ++row)
        if (m_list.GetItemState(row, LVIS_SELECTED)) {
            common &= m_placedAtoms[row].engineFlags;
            any = true;
        }
    // OnListChanged returns at once while this is set.
    m_updatingFix = 1;
    for (int i = 0; i < 4; ++i) {
        GetDlgItem(IDC_PLACE_FIX_WYCKOFF + i)->EnableWindow(any);
        CheckDlgButton(IDC_PLACE_FIX_WYCKOFF + i, any && (common & FixFlags[i]) ? BST_CHECKED : BST_UNCHECKED);
    }
    GetDlgItem(IDC_PLACE_FIX_ALL)->EnableWindow(any);
    CheckDlgButton(IDC_PLACE_FIX_ALL, any && common == 0xF0 ? BST_CHECKED : BST_UNCHECKED);
    m_updatingFix = 0;
}

// CheckDlgButton sends no click notification, so the new box states are applied to the atoms by an
// explicit call.
void CDiff42WizCompAdvDlg::OnFixAll()
{
    const UINT state = IsDlgButtonChecked(IDC_PLACE_FIX_ALL);
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(IDC_PLACE_FIX_WYCKOFF + i, state);
    OnFixChanged();
}

// Writes the state of the four boxes to each selected atom, not just the box that was clicked, so
// atoms that differed before have the same fix flags afterwards. The low four bits of engineFlags
// do not belong to the boxes and are kept.
void CDiff42WizCompAdvDlg::OnFixChanged()
{
    BYTE flags = 0;
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(IDC_PLACE_FIX_WYCKOFF + i) == BST_CHECKED)
            flags |= FixFlags[i];
    for (int row = 0; row < m_list.GetItemCount() && row < m_placedAtoms.GetSize(); ++row) {
        if (!m_list.GetItemState(row, LVIS_SELECTED))
            continue;
        CParm& atom = m_placedAtoms[row];
        atom.engineFlags = BYTE((atom.engineFlags & 0x0F) | flags);
        m_list.SetItemText(row, 5, FixFlagsText(atom.engineFlags));
    }
}

void CDiff42WizCompAdvDlg::OnListChanged(NMHDR*, LRESULT*)
{
    if (m_updatingFix)
        return;
    GetDlgItem(IDC_PLACE_REMOVE)->EnableWindow(m_list.GetSelectedCount() > 0);
    ShowFixBoxes();
}

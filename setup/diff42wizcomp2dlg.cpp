/*
 * Edits the cell content as counts of element and charge per formula unit. LoadComposition folds a
 * list of sites into these counts and sets the atoms on positions aside in m_placedAtoms;
 * StoreComposition multiplies by the formula units and turns both back into sites. In between, the
 * handlers change m_composition and the list together, because row i of the list must stay entry i
 * of the composition. Changes to the entries or placed atoms set m_changed, which makes
 * OnKillActive rebuild the sheet's atom types.
 */
#include "setup/diff42wizcomp2dlg.h"

#include "setup/diff42wizcompadvdlg.h"
#include "setup/diff42wizsheet.h"
#include "setup/typednumber.h"

#include "model/base/elements.h"

#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/spinbutton.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Marks a charge or coordinate as not given; 0 can't serve, as it is a valid value for both.
constexpr float UnsetValue = -999.0f;

constexpr int MaxFormulaUnits = 1000;
constexpr int DummyElement = 0;
constexpr int LastElement = 109;
constexpr int ListedElements = 99;  // the element box offers 1..99 and "Du"
// Tolerance for rounded occupancies: 0.9995 counts as full, 0.333 as partial.
constexpr float FullOccupancy = 0.999f;

// Charges are compared exactly, so +2 and +3 of one element are separate species, and sites with
// an unset charge form one of their own.
bool SameSpecies(const CParm& a, const CParm& b)
{
    return a.element == b.element && a.charge == b.charge;
}

// Rounds instead of truncating, since dividing by the formula units and multiplying again can turn
// 4 into 3.9999998.
int RoundedCount(float count)
{
    return int(std::floor(count + 0.5f));
}

// The element's symbol in the list: "Du" for the dummy atom, nothing above 109.
CString ListSymbol(int element)
{
    if (element == DummyElement)
        return "Du";
    char symbol[3];
    CString text = ElementNumberToSymbol(symbol, element);
    text.TrimRight();
    return text;
}

}  // namespace

bool IsPlacedSite(const CParm& site)
{
    return site.HasCoordinates() || (site.engineFlags & 0xF0) != 0;
}

// Adds to the arrays without clearing them, and needs m_formulaUnits set beforehand because it
// scales the counts. With 4 formula units, a placed site of multiplicity 8 adds 2 to its species.
void CDiff42WizComp2Dlg::LoadComposition(const CArray<CParm>& sites)
{
    const float perFormulaUnit = m_formulaUnits > 1 ? 1.0f / float(m_formulaUnits) : 1.0f;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        const CParm& site = sites[i];
        // Atoms that belong to a rigid body are not part of this page's composition.
        if (site.rigidBodyIndex >= 0)
            continue;
        // The engine puts a whole atom on every copy of a position: a site only partly occupied
        // (12k at 1/3) stands for multiplicity x occupancy atoms of the cell, left free, so that
        // the composition stays the source's.
        const bool onPosition = IsPlacedSite(site);
        const bool partial =
            onPosition && site.occupancy > 0 && site.occupancy < FullOccupancy && site.multiplicity > 0;
        const bool placed = onPosition && !partial;
        if (placed)
            m_placedAtoms.Add(site);
        if (partial)
            m_partialSites.Add(site);
        // Atoms per cell: a placed site counts its multiplicity, a partial one the rounded product
        // (12 at 0.333 gives 4), and for a site without a position the occupancy itself is the
        // count.
        const float n = placed    ? float(site.multiplicity)
                        : partial ? float(RoundedCount(float(site.multiplicity) * site.occupancy))
                                  : site.occupancy;
        INT_PTR entry = 0;
        while (entry < m_composition.GetSize() && !SameSpecies(m_composition[entry], site))
            ++entry;
        if (entry < m_composition.GetSize()) {
            m_composition[entry].occupancy += n * perFormulaUnit;
            continue;
        }
        // The first site of a species gives the entry its label; later ones only add to the count.
        // Coordinates stay unset because the entry stands for a number of atoms, not for a
        // position.
        CParm added;
        added.element = site.element;
        added.charge = site.charge;
        std::memset(added.label, 0, sizeof added.label);
        std::strncpy(added.label, site.label, 7);
        added.xyz[0] = added.xyz[1] = added.xyz[2] = UnsetValue;
        added.occupancy = n * perFormulaUnit;
        m_composition.Add(added);
    }
}

// Writes the free atoms first, then the placed ones, and returns the number of sites. Partial
// sites need no output of their own, as their atoms are already in the composition.
int CDiff42WizComp2Dlg::StoreComposition(CArray<CParm>& sites) const
{
    sites.RemoveAll();
    // Equal species have to be merged first, since OnAdd allows the same one twice and the placed
    // atoms would otherwise be subtracted from each entry.
    CArray<CParm> merged;
    for (INT_PTR i = 0; i < m_composition.GetSize(); ++i) {
        INT_PTR entry = 0;
        while (entry < merged.GetSize() && !SameSpecies(merged[entry], m_composition[i]))
            ++entry;
        if (entry < merged.GetSize())
            merged[entry].occupancy += m_composition[i].occupancy;
        else
            merged.Add(m_composition[i]);
    }
    for (INT_PTR i = 0; i < merged.GetSize(); ++i) {
        CParm entry = merged[i];
        // Occupancy goes from atoms per formula unit to free atoms per cell: 2 per unit with 4
        // units is 8, and a placed atom of multiplicity 4 leaves 4. At 0 or below no free entry is
        // written.
        float total = m_formulaUnits > 1 ? entry.occupancy * float(m_formulaUnits) : entry.occupancy;
        for (INT_PTR p = 0; p < m_placedAtoms.GetSize(); ++p)
            if (SameSpecies(m_placedAtoms[p], entry))
                total -= float(m_placedAtoms[p].multiplicity);
        if (total > 0) {
            entry.occupancy = total;
            entry.xyz[0] = entry.xyz[1] = entry.xyz[2] = UnsetValue;
            sites.Add(entry);
        }
    }
    for (INT_PTR p = 0; p < m_placedAtoms.GetSize(); ++p)
        sites.Add(m_placedAtoms[p]);
    return int(sites.GetSize());
}

// Drops placed atoms that the composition no longer covers, the earlier ones in the array taking
// precedence, and returns how many went.
int CDiff42WizComp2Dlg::RemoveExcessPlacedAtoms()
{
    struct Species {
        BYTE element;
        float charge;
        int perCell;
    };
    std::vector<Species> species;
    // The pointer is used before the next push_back, which may move the elements.
    auto find = [&species](const CParm& p) -> Species* {
        for (Species& s : species)
            if (s.element == p.element && s.charge == p.charge)
                return &s;
        return nullptr;
    };
    const int z = m_formulaUnits;
    for (INT_PTR i = 0; i < m_composition.GetSize(); ++i) {
        const CParm& c = m_composition[i];
        const int count = int(c.occupancy) * z;
        if (Species* s = find(c))
            s->perCell += count;
        else
            species.push_back({c.element, c.charge, count});
    }
    // A placed species with no composition entry left gets a count of 0, so its placed atoms are
    // removed.
    for (INT_PTR p = 0; p < m_placedAtoms.GetSize(); ++p)
        if (!find(m_placedAtoms[p]))
            species.push_back({m_placedAtoms[p].element, m_placedAtoms[p].charge, 0});
    std::vector<bool> remove(size_t(m_placedAtoms.GetSize()), false);
    for (const Species& s : species) {
        int sum = 0;
        for (INT_PTR p = 0; p < m_placedAtoms.GetSize(); ++p) {
            if (m_placedAtoms[p].element != s.element || m_placedAtoms[p].charge != s.charge)
                continue;
            // With 8 atoms per cell and multiplicities 4, 4 and 2 the sum runs 4, 8, 10 and only
            // the third is marked. A marked atom stays in the sum, so those after it are marked
            // too.
            sum += m_placedAtoms[p].multiplicity;
            if (sum > s.perCell)
                remove[size_t(p)] = true;
        }
    }
    int removed = 0;
    // Runs backwards so that a removal doesn't shift the indices still to be visited.
    for (INT_PTR p = m_placedAtoms.GetSize() - 1; p >= 0; --p) {
        if (remove[size_t(p)]) {
            m_placedAtoms.RemoveAt(p);
            ++removed;
        }
    }
    return removed;
}

// Returns -1 for no usable element. The dummy atom is 0 and valid, so callers must test for a
// negative number, not for zero. Null is treated as empty text.
int ElementOfText(const char* text)
{
    CString typed = CString(text ? text : "").Left(3);
    typed.Trim();
    if (typed.CompareNoCase("Du") == 0)
        return DummyElement;
    if (typed.IsEmpty() || typed[0] == '?')
        return -1;
    const int element = ElementSymbolToNumber(typed);
    return element > LastElement ? -1 : element;
}

BEGIN_MESSAGE_MAP(CDiff42WizComp2Dlg, CPropertyPage)
ON_CBN_SELCHANGE(IDC_ATOMS_ELEMENT, &CDiff42WizComp2Dlg::OnEntryChanged)
ON_CBN_EDITCHANGE(IDC_ATOMS_ELEMENT, &CDiff42WizComp2Dlg::OnEntryChanged)
ON_EN_CHANGE(IDC_ATOMS_CHARGE, &CDiff42WizComp2Dlg::OnEntryChanged)
ON_EN_CHANGE(IDC_WIZ_COUNT, &CDiff42WizComp2Dlg::OnEntryChanged)
ON_BN_CLICKED(IDC_WIZ_ADD, &CDiff42WizComp2Dlg::OnAdd)
ON_BN_CLICKED(IDC_WIZ_DELETE, &CDiff42WizComp2Dlg::OnDelete)
ON_BN_CLICKED(IDC_ATOMS_PLACE, &CDiff42WizComp2Dlg::OnPlaceAtoms)
ON_EN_CHANGE(IDC_ATOMS_Z, &CDiff42WizComp2Dlg::OnZChanged)
ON_CBN_SELCHANGE(IDC_WIZ_FILLING_METHOD, &CDiff42WizComp2Dlg::OnMethod)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_ATOMS_LIST, &CDiff42WizComp2Dlg::OnListChanged)
END_MESSAGE_MAP()

void CDiff42WizComp2Dlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ATOMS_ELEMENT, m_elements);
    DDX_Control(pDX, IDC_ATOMS_LIST, m_list);
    DDX_Text(pDX, IDC_ATOMS_Z, m_formulaUnits);
    // Must directly follow the exchange of the same field, as a failed check puts the focus back
    // on the control exchanged last.
    DDV_MinMaxInt(pDX, m_formulaUnits, 1, MaxFormulaUnits);
    DDX_CBIndex(pDX, IDC_WIZ_FILLING_METHOD, m_spaceFillingMethod);
}

BOOL CDiff42WizComp2Dlg::OnInitDialog()
{
    // The methods have to be in the box before the data exchange selects one by its index.
    AddSpaceFillingMethods();
    CDiff42WizPage::OnInitDialog();
    for (int element = 1; element <= ListedElements; ++element)
        m_elements.AddString(ListSymbol(element));
    m_elements.AddString("Du");
    const std::pair<const char*, const char*> columns[] = {
        {"Elem.", "   Elem.   "}, {"Ox.", "     Ox.     "}, {"Count", "  Count  "}, {"Cnt./cell", "  Cnt./cell  "}};
    // Widths are measured on the padded headings, which leaves room around the shorter visible
    // ones.
    for (int c = 0; c < 4; ++c)
        m_list.InsertColumn(c, columns[c].first, LVCFMT_LEFT, m_list.GetStringWidth(columns[c].second));
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    FillList();
    static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_WIZ_COUNT_SPIN))->SetRange(1, MaxFormulaUnits);
    GetDlgItem(IDC_WIZ_ADVANCED)->ShowWindow(SW_HIDE);
    // Set last: filling the Z field during creation already sends change messages, which
    // OnZChanged ignores until now.
    m_controlsMade = 1;
    return TRUE;
}

void CDiff42WizComp2Dlg::AddRow(const CParm& entry)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), ListSymbol(entry.element));
    CString text;
    // A charge of 2 shows as "+2.00"; an unset one leaves the cell blank instead of showing -999.
    if (entry.charge != UnsetValue)
        text.Format("%+4.2f", double(entry.charge));
    m_list.SetItemText(row, 1, text);
    text.Format("%d", RoundedCount(entry.occupancy));
    m_list.SetItemText(row, 2, text);
    text.Format("%d", RoundedCount(entry.occupancy) * std::max(m_formulaUnits, 1));
    m_list.SetItemText(row, 3, text);
}

void CDiff42WizComp2Dlg::FillList()
{
    m_list.DeleteAllItems();
    for (INT_PTR i = 0; i < m_composition.GetSize(); ++i)
        AddRow(m_composition[i]);
}

// Reads the list rather than m_composition, so a handler must update the rows before calling this.
// Next is also allowed with no atoms when the sheet has a molecule.
void CDiff42WizComp2Dlg::UpdateWizardButtons()
{
    const bool content = m_list.GetItemCount() > 0 || Sheet().m_moleculePage.m_molecules.GetSize() > 0;
    Sheet().SetWizardButtons(PSWIZB_BACK | (content ? PSWIZB_NEXT : 0));
}

void CDiff42WizComp2Dlg::UpdateContentsTexts()
{
    Sheet().ShowCellContents(*this, m_spaceFillingMethod);
}

BOOL CDiff42WizComp2Dlg::OnSetActive()
{
    CDiff42WizSheet& sheet = Sheet();
    // Until a method has been chosen, the default is worked out anew on each visit, because the
    // molecules may have changed on another page.
    if (!sheet.m_spaceFillingMethodChosen)
        sheet.m_spaceFillingMethod = sheet.HasOnlyUnchargedMolecules() ? 1 : 0;
    m_spaceFillingMethod = sheet.m_spaceFillingMethod;
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Stays disabled until OnEntryChanged finds a complete entry.
    GetDlgItem(IDC_WIZ_ADD)->EnableWindow(FALSE);
    GetDlgItem(IDC_WIZ_DELETE)->EnableWindow(m_list.GetSelectedCount() > 0);
    GetDlgItem(IDC_ATOMS_PLACE)->EnableWindow(m_composition.GetSize() > 0);
    UpdateWizardButtons();
    // Counts changes per visit, for the decision in OnKillActive.
    m_changed = 0;
    UpdateContentsTexts();
    return TRUE;
}

BOOL CDiff42WizComp2Dlg::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    for (UINT id : {IDC_ATOMS_ELEMENT, IDC_ATOMS_CHARGE, IDC_WIZ_COUNT})
        SetDlgItemText(int(id), "");
    CDiff42WizSheet& sheet = Sheet();
    // Without a change, existing atom types are kept; rebuilding happens only for a changed
    // composition or when there are none yet.
    if (m_changed || sheet.m_atomTypes.GetSize() == 0) {
        sheet.BuildAtomTypes();
        sheet.CompleteAtomTypePairs();
    }
    return TRUE;
}

LRESULT CDiff42WizComp2Dlg::OnWizardNext()
{
    // Brings the typed values into the members before the composition is judged. Returning -1
    // keeps the wizard on this page, 0 moves on.
    if (!UpdateData(TRUE))
        return -1;
    const int composition = Sheet().ClassifyComposition();
    if (composition == CompositionAllFixed) {
        AfxMessageBox(IDS_WIZ_ALL_FIXED, MB_OK);
        return -1;
    }
    // Unlike the case above this is only a question, with No preselected, so pressing Enter stays
    // on the page.
    if (composition == CompositionSiteWithoutWyckoff &&
        AfxMessageBox(IDS_WIZ_NO_WYCKOFF, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return -1;
    return 0;
}

void CDiff42WizComp2Dlg::OnEntryChanged()
{
    CString element;
    m_elements.GetWindowText(element);
    CString count;
    GetDlgItemText(IDC_WIZ_COUNT, count);
    double value = 0;
    const int number = ElementOfText(element);
    // Tests the rounded count, as OnAdd does: 0.5 becomes 1 and is accepted, 0.4 becomes 0 and is
    // not.
    const bool ready = number >= 0 && ReadTypedNumber(count, value) && std::floor(value + 0.5) >= 1;
    GetDlgItem(IDC_WIZ_ADD)->EnableWindow(ready);
    if (ready)
        SetDefID(IDC_WIZ_ADD);
}

void CDiff42WizComp2Dlg::OnAdd()
{
    CString element;
    m_elements.GetWindowText(element);
    element = element.Left(3);
    element.Trim();
    const int number = ElementOfText(element);
    CString text;
    double value = 0;
    GetDlgItemText(IDC_WIZ_COUNT, text);
    if (number < 0 || !ReadTypedNumber(text, value) || std::floor(value + 0.5) < 1)
        return;
    CParm entry;
    entry.element = BYTE(number);
    // Clearing the label and copying one character less than its size keeps it terminated.
    std::memset(entry.label, 0, sizeof entry.label);
    std::strncpy(entry.label, element.GetString(), sizeof entry.label - 1);
    GetDlgItemText(IDC_ATOMS_CHARGE, text);
    double charge = 0;
    // An empty or unreadable charge doesn't block the entry; it is stored as unset.
    entry.charge = ReadTypedNumber(text, charge) ? float(charge) : UnsetValue;
    entry.xyz[0] = entry.xyz[1] = entry.xyz[2] = UnsetValue;
    entry.occupancy = float(std::floor(value + 0.5));
    // Appended to composition and list alike, which keeps their indices equal. A species already
    // present gets a second row.
    m_composition.Add(entry);
    AddRow(entry);
    m_changed = 1;
    GetDlgItem(IDC_ATOMS_PLACE)->EnableWindow(TRUE);
    UpdateContentsTexts();
    GotoDlgCtrl(&m_elements);
    UpdateWizardButtons();
}

void CDiff42WizComp2Dlg::OnDelete()
{
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    if (!pos)
        return;
    // Only the first selected row is deleted, and its index serves for both the list and the
    // composition.
    const int row = m_list.GetNextSelectedItem(pos);
    m_list.DeleteItem(row);
    m_composition.RemoveAt(row);
    m_changed = 1;
    // The smaller composition may no longer cover the placed atoms: if the only entry of a species
    // goes, so do its positions.
    RemoveExcessPlacedAtoms();
    GetDlgItem(IDC_ATOMS_PLACE)->EnableWindow(m_composition.GetSize() > 0);
    UpdateContentsTexts();
    UpdateWizardButtons();
}

void CDiff42WizComp2Dlg::OnPlaceAtoms()
{
    CDiff42WizCompAdvDlg dialog(this);
    // The dialog works on copies, so leaving it without OK changes nothing here.
    dialog.m_composition.Copy(m_composition);
    dialog.m_placedAtoms.Copy(m_placedAtoms);
    dialog.m_spaceGroupCode = Sheet().m_spaceGroupCode;
    dialog.m_formulaUnits = m_formulaUnits;
    if (dialog.DoModal() != IDOK)
        return;
    m_composition.Copy(dialog.m_composition);
    m_placedAtoms.Copy(dialog.m_placedAtoms);
    m_changed = 1;
    // The dialog may return a different composition, so the rows are rebuilt to match it entry by
    // entry.
    FillList();
    UpdateContentsTexts();
    UpdateWizardButtons();
}

void CDiff42WizComp2Dlg::OnZChanged()
{
    if (!m_controlsMade)
        return;
    CString text;
    GetDlgItemText(IDC_ATOMS_Z, text);
    // Read directly because a validating exchange would raise an error while the user is still
    // typing; an empty field or 0 counts as 1 meanwhile.
    m_formulaUnits = std::max(std::atoi(text.GetString()), 1);
    UpdateContentsTexts();
    for (int row = 0; row < m_list.GetItemCount() && row < m_composition.GetSize(); ++row) {
        text.Format("%d", int(m_composition[row].occupancy) * m_formulaUnits);
        m_list.SetItemText(row, 3, text);
    }
}

void CDiff42WizComp2Dlg::OnMethod()
{
    m_spaceFillingMethod = TakeSpaceFillingMethod();
    UpdateContentsTexts();
}

void CDiff42WizComp2Dlg::OnListChanged(NMHDR*, LRESULT*)
{
    GetDlgItem(IDC_WIZ_DELETE)->EnableWindow(m_list.GetSelectedCount() > 0);
}

// The structure edits that start from the picture: the element and oxidation number of the sites
// behind the selected atoms, the length of the one selected bond (its second atom's fragment moves
// along it), and whether the selected bonds of a molecule without a cell may rotate.
#include "vistrelview.h"

#include "document/documentcommand.h"
#include "document/pelorindoc.h"
#include "editing/dialogs/changeatomtypedlg.h"
#include "editing/dialogs/changebondlengthdlg.h"
#include "model/atomtypes.h"
#include "model/base/elements.h"
#include "model/resources.h"
#include "model/structure.h"

#include "platform/ui/cmdui.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr int UndoChangeBondLength = 160;
constexpr int UndoChangeAtomType = 161;
constexpr int UndoRotatableBonds = 162;
// Stands both for "the sites differ" and for "leave the charges alone". It is compared with !=,
// which works because -999 is exact in a float and is assigned, not calculated.
constexpr float UnchangedCharge = -999.0f;
constexpr LONG RotatableColour = LONG(RGB(255, 0, 0));
constexpr LONG AutomaticColour = -1;

// The parameter sites behind the selected atoms, in the order of the atoms, each once. Atoms that
// stand for no site (the cell's corners) have no element to change and are passed over.
std::vector<int> SelectedSites(const CStructure& s)
{
    CArray<int> atoms;
    s.SelectedIndicesOfType(ObjectAtom, atoms, TRUE);
    std::vector<int> sites;
    std::set<int> seen;
    for (INT_PTR i = 0; i < atoms.GetSize(); ++i) {
        const int index = atoms[i];
        if (index < 0 || index >= s.atoms.atoms.GetSize())
            continue;
        const CAtom& atom = s.atoms.atoms[index];
        const int site = atom.code.parmIndex;
        // The insertion into the set is tested last, so an index outside the site list is not
        // recorded. Atoms of the sites 4, 2, 4 give the list 4, 2.
        if (atom.kind == AtomKindSite && site >= 0 && site < s.parms.sites.GetSize() && seen.insert(site).second)
            sites.push_back(site);
    }
    return sites;
}

// The element and charge the sites share: -1 for differing elements, -999 for differing charges.
void CommonElementAndCharge(const CStructure& s, const std::vector<int>& sites, int& element, float& charge)
{
    // The list must not be empty, since front() has no meaning then; OnChangeAtomType returns
    // before calling with an empty one.
    const CParm& first = s.parms.sites[sites.front()];
    element = first.element;
    charge = first.charge;
    // Comparing with the first site is enough, because one deviation settles the result: charges
    // 2, 2, 3 give -999, while an element shared by all three is still reported.
    for (const int site : sites) {
        if (s.parms.sites[site].element != first.element)
            element = -1;
        if (s.parms.sites[site].charge != first.charge)
            charge = UnchangedCharge;
    }
}

// Every site with its displacement entry, as an editor hands the list back unchanged.
void CopyParameterList(const CStructure& s, CArray<CParm>& sites, CArray<CTherm>& therms)
{
    const INT_PTR count = s.parms.sites.GetSize();
    sites.SetSize(count);
    therms.SetSize(count);
    for (INT_PTR i = 0; i < count; ++i) {
        sites[i] = s.parms.sites[i];
        // Each entry names its own index as the previous one, which marks the list as neither
        // reordered nor shortened.
        sites[i].previousIndex = int(i);
        const int therm = s.parms.FindThermForSite(int(i));
        // A site without a displacement entry gets a default one, so that both arrays keep the
        // same length and index.
        therms[i] = therm >= 0 ? s.parms.therms[therm] : CTherm();
    }
}

// The one selected bond, -1 unless exactly one is selected.
int TheSelectedBond(const CStructure& s)
{
    CArray<int> bonds;
    if (s.bonds.bonds.GetSize() == 0 || s.SelectedIndicesOfType(ObjectBond, bonds, TRUE) != 1)
        return -1;
    // The index is checked against the bond array before callers use it, so any result of 0 or
    // more can be used directly.
    return bonds[0] >= 0 && bonds[0] < s.bonds.bonds.GetSize() ? bonds[0] : -1;
}

// The element symbol and charge of the atom's type; an empty symbol without one.
void TypeOfAtom(const CStructure& s, int atom, CString& symbol, float& charge)
{
    const int type = s.atoms.atoms[atom].typeIndex;
    if (type < 0 || type >= s.atomTypes.types.GetSize()) {
        symbol.Empty();
        charge = UnchangedCharge;
        return;
    }
    symbol = ElementSymbolText(s.atomTypes.types[type].element);
    charge = s.atomTypes.types[type].charge;
}

bool RuleIsRotatable(const CStructure& s, const CBond& bond)
{
    // A bond whose rule index lies outside the rules counts as not rotatable.
    return bond.ruleIndex >= 0 && bond.ruleIndex < s.conns.conns.GetSize() &&
           s.conns.conns[bond.ruleIndex].IsRotatable();
}

// An empty list yields true, so both callers first make sure that bonds are selected.
bool AllRotatable(const CStructure& s, const CArray<int>& bonds)
{
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i)
        if (!RuleIsRotatable(s, s.bonds.bonds[bonds[i]]))
            return false;
    return true;
}

}  // namespace

void CVistrelView::OnChangeAtomType()
{
    CPelorinDoc* doc = GetDocument();
    if (!doc)
        return;
    CStructure& s = doc->m_structure;
    const std::vector<int> sites = SelectedSites(s);
    if (sites.empty())
        return;
    int element = -1;
    float charge = UnchangedCharge;
    CommonElementAndCharge(s, sites, element, charge);
    CChangeAtomtypeDlg dialog;
    // Differing elements arrive here as -1 and fail the range test, so the dialog's symbol is left
    // as constructed.
    if (element >= 1 && element <= 109)
        dialog.m_element = ElementSymbolText(element);
    dialog.m_charge = charge;
    DocumentCommand command;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoChangeAtomType;
    // This lambda and the dialog's capture locals by reference, so they may run only until
    // RunCommand returns.
    command.operation = [&](CommandResult&) {
        // An empty symbol becomes -1, and the loop below then keeps every element. With an empty
        // symbol and a charge of 2, the sites get the new charge and keep their differing
        // elements.
        const int newElement = dialog.m_element.IsEmpty() ? -1 : ElementSymbolToNumber(dialog.m_element);
        CArray<CParm> edited;
        CArray<CTherm> therms;
        CopyParameterList(s, edited, therms);
        for (const int site : sites) {
            if (newElement > 0)
                edited[site].element = BYTE(newElement);
            if (dialog.m_charge != UnchangedCharge)
                edited[site].charge = dialog.m_charge;
        }
        // The order matters: the atoms are refreshed from s.parms, so the edited sites must be
        // applied there first, and the designs are reset once the atoms are up to date.
        s.ApplyAtomParameters(edited, therms);
        s.parms.RenumberLabels();
        s.atoms.UpdateFromParameters(s.parms);
        s.ResetAtomDesignsToTypes();
        return 1;
    };
    command.hint = HINT_STRUCTURE_CHANGED;
    doc->RunCommand(command);
}

void CVistrelView::OnUpdateChangeAtomType(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && s->IsTypeSelected(ObjectAtom));
}

void CVistrelView::OnChangeBondLength()
{
    CPelorinDoc* doc = GetDocument();
    if (!doc)
        return;
    CStructure& s = doc->m_structure;
    const int bondIndex = TheSelectedBond(s);
    if (bondIndex < 0)
        return;
    const CBond& bond = s.bonds.bonds[bondIndex];
    const int first = bond.atom1;
    const int second = bond.atom2;
    CChangeBondlengthDlg dialog;
    // The dialog opens with the present distance, so confirming it unchanged gives a shift of
    // about zero.
    dialog.m_length = s.atoms.GetDistance(first, second);
    TypeOfAtom(s, first, dialog.m_symbols[0], dialog.m_charges[0]);
    TypeOfAtom(s, second, dialog.m_symbols[1], dialog.m_charges[1]);
    DocumentCommand command;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoChangeBondLength;
    command.operation = [&](CommandResult&) {
        const float* from = s.atoms.atoms[first].position;
        const float* to = s.atoms.atoms[second].position;
        const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
        const float r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        float shift[3] = {0, 0, 0};
        // The second atom moves along the bond by the difference in length. With d = (0, 0, 1.5)
        // and a new length of 1.8 the factor is 1.2 and the shift (0, 0, 0.3). Coinciding atoms
        // give no direction; the shift then stays zero and the division is avoided.
        if (r >= 1e-6f)
            for (int k = 0; k < 3; ++k)
                shift[k] = d[k] * (dialog.m_length / r) - d[k];
        // The bond is hidden meanwhile, so that the fragment does not reach across it.
        CBond& moved = s.bonds.bonds[bondIndex];
        // The whole flags word is kept, not just the one bit, so a bond that was hidden before is
        // still hidden afterwards.
        const WORD flags = moved.flags;
        moved.flags |= BondHidden;
        s.ShiftFragment(second, shift);
        // The bond is looked up again by its index, so restoring the flags does not depend on the
        // reference taken before ShiftFragment.
        s.bonds.bonds[bondIndex].flags = flags;
        // The fragment has moved, so the rotation centre is calculated anew from the changed
        // positions.
        s.GetCenterOfGravity(s.displayData.rotationCentre, FALSE);
        return 1;
    };
    command.centring = 1;
    command.hint = HINT_STRUCTURE_CHANGED;
    doc->RunCommand(command);
}

void CVistrelView::OnUpdateChangeBondLength(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    // Uses the same test as the handler, so the command is enabled just when exactly one valid
    // bond is selected.
    pCmdUI->Enable(s && TheSelectedBond(*s) >= 0);
}

void CVistrelView::OnRotatableBond()
{
    CPelorinDoc* doc = GetDocument();
    if (!doc)
        return;
    CStructure& s = doc->m_structure;
    CArray<int> bonds;
    if (s.cellValid || s.SelectedIndicesOfType(ObjectBond, bonds, TRUE) == 0)
        return;
    DocumentCommand command;
    command.undoCode = UndoRotatableBonds;
    command.operation = [&](CommandResult&) {
        // Determined once before the loop, because the loop alters the rules it reads. A mixed
        // selection counts as not rotatable, so the first call switches all its rules on and the
        // next one switches them off.
        const bool wereRotatable = AllRotatable(s, bonds);
        for (INT_PTR i = 0; i < bonds.GetSize(); ++i) {
            const int b = bonds[i];
            const LONG rule = s.bonds.bonds[b].ruleIndex;
            if (rule >= 0 && rule < s.conns.conns.GetSize()) {
                BYTE& flags = s.conns.conns[rule].flags[1];
                // The bit is set or cleared, not flipped: two selected bonds may share a rule, and
                // the second pass must not undo the first. Unselected bonds of that rule change
                // with it.
                flags = BYTE(wereRotatable ? flags & ~ConnRotatable : flags | ConnRotatable);
            } else if (!wereRotatable) {
                s.FindConnRuleForBond(b);
            }
            // Starting from the standard design replaces any individual design of the bond; only
            // the interior colour tells the two states apart.
            CBondDesign design = theResources.StandardBondDesign;
            design.interiorColour = wereRotatable ? AutomaticColour : RotatableColour;
            s.bonds.bonds[b].designIndex = s.bondDesigns.Add(design);
        }
        return 1;
    };
    doc->RunCommand(command);
}

void CVistrelView::OnUpdateRotatableBond(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    CArray<int> bonds;
    const bool selected = s && s->SelectedIndicesOfType(ObjectBond, bonds, TRUE) > 0;
    pCmdUI->Enable(selected && !s->cellValid);
    // Without the test of selected, the empty list would count as rotatable and show a check mark;
    // it also guards the null structure.
    pCmdUI->SetCheck(selected && AllRotatable(*s, bonds));
}

/*
 * Keeps the flags of atoms up to date, hides single atoms with their bonds, and ties bonds to the
 * connection rules in conns. Atoms and bonds are only marked or changed in place, so their indices
 * stay valid throughout, while the lists of rules and bond designs can grow. Both rule methods
 * pass over bonds with any flag set, hidden ones included.
 */
#include "structure.h"

#include "resources.h"

#include <algorithm>
#include <vector>

int CStructure::UpdateAtomEllipsoidFlags()
{
    for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i) {
        CAtom& atom = atoms.atoms[i];
        // Cleared first, so that an atom now hidden or without a valid ellipsoid loses an old
        // mark.
        atom.flags &= WORD(~AtomHasEllipsoid);
        const LONG site = atom.code.parmIndex;
        if (!atom.IsHidden() && site >= 0 && site < parms.sites.GetSize() && parms.sites[site].ellipsoidValid)
            atom.flags |= AtomHasEllipsoid;
    }
    return int(atoms.atoms.GetSize());
}

// The index must be valid; it is not checked here. Returns 0 for an atom already hidden, so
// callers can add up the results.
int CStructure::DestroyAtom(int index)
{
    CAtom& atom = atoms.atoms[index];
    if (atom.IsHidden())
        return 0;
    atom.labelIndex = -1;
    atom.flags |= AtomHidden;
    std::vector<int> neighbours;
    // The neighbours are fetched before the bonds are hidden; each loses a shell member with this
    // atom.
    bonds.GetNeighbours(index, atom, neighbours);
    for (const int n : neighbours)
        atoms.atoms[n].flags &= WORD(~AtomShellComplete);
    std::vector<CBond*> own;
    bonds.GetAtomBonds(index, atom, own);
    for (CBond* bond : own)
        bond->flags |= BondHidden;
    return 1;
}

// Relies on bonds being stored with the smaller atom index first: 7 and 3 are looked up as 3 and
// 7. Hidden bonds are found too, so callers check.
CBond* CStructure::FindBond(int a, int b)
{
    const LONG first = std::min(a, b);
    const LONG second = std::max(a, b);
    for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i)
        if (bonds.bonds[i].atom1 == first && bonds.bonds[i].atom2 == second)
            return &bonds.bonds[i];
    return nullptr;
}

int CStructure::FindConnRuleForBond(int bondIndex)
{
    if (bondIndex < 0 || bondIndex >= bonds.bonds.GetSize())
        return -1;
    CBond& bond = bonds.bonds[bondIndex];
    if (bond.kind != 0 || bond.flags != 0)
        return -1;
    const SymmetryCode& first = atoms.atoms[bond.atom1].code;
    const SymmetryCode& second = atoms.atoms[bond.atom2].code;
    int rule = conns.FindRule(first, second);
    // A pair without a rule gets a new one, which is then marked rotatable just like a found one.
    if (rule < 0) {
        CConn added;
        added.first = first;
        added.second = second;
        added.value = -999.0f;
        added.flags[0] = added.flags[2] = added.flags[3] = 0;
        rule = int(conns.conns.Add(added));
    }
    conns.conns[rule].flags[1] = ConnRotatable;
    bond.ruleIndex = rule;
    return rule;
}

// Unlike FindConnRuleForBond it adds no rules: a bond without a match keeps its design. The result
// counts matched bonds, rotatable or not.
int CStructure::MarkRotatableBonds()
{
    int marked = 0;
    for (INT_PTR b = 0; b < bonds.bonds.GetSize(); ++b) {
        CBond& bond = bonds.bonds[b];
        if (bond.kind != 0 || bond.flags != 0)
            continue;
        const LONG site1 = atoms.atoms[bond.atom1].code.parmIndex;
        const LONG site2 = atoms.atoms[bond.atom2].code.parmIndex;
        // The last matching rule wins, so search from the end.
        INT_PTR rule = conns.conns.GetSize() - 1;
        for (; rule >= 0; --rule) {
            const CConn& conn = conns.conns[rule];
            if ((conn.first.parmIndex == site1 && conn.second.parmIndex == site2) ||
                (conn.first.parmIndex == site2 && conn.second.parmIndex == site1))
                break;
        }
        if (rule < 0)
            continue;
        bond.ruleIndex = LONG(rule);
        CBondDesign design = theResources.StandardBondDesign;
        if (conns.conns[rule].IsRotatable())
            design.interiorColour = 255;
        bond.designIndex = bondDesigns.Add(design);
        ++marked;
    }
    return marked;
}

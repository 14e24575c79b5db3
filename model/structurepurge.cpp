/*
 * Removes hidden atoms and bonds for good and closes the gaps left in the design and label lists.
 * The purge builds maps from old index to new, with -1 for a removed object, and applies them to
 * the bond ends, the polyhedra and the selection, so that what refers to an atom or bond by index
 * follows it. The compacting methods treat designs and labels the same way: they walk the objects
 * that refer to a list, rebuild it from what is used and rewrite the references.
 */
#include "structure.h"

#include "platform/core/exceptions.h"

#include <vector>

namespace {

// Keeps the elements whose map entry is not negative, in their order.
template <class T>
void KeepMapped(CArray<T>& list, const CArray<int>& map)
{
    CArray<T> kept;
    kept.SetSize(0, 16);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (map[i] >= 0)
            kept.Add(list[i]);
    list.Copy(kept);
}

// Drops the designs nothing refers to and shares equal ones. Each user is visited in order, the
// owners of the design list's first users first: -1 stays no design; an index past the list
// raises the invalid-argument exception before anything changes.
template <class Designs, class Design, class Visit>
int CompactDesigns(Designs& designs, CArray<Design>& list, Visit forEachUser)
{
    if (list.GetSize() == 0)
        return 0;
    forEachUser([&](LONG& index) {
        if (index < -1 || index >= list.GetSize())
            AfxThrowInvalidArgException();
    });
    // The references still hold old indices while the list is refilled, so the old elements are
    // needed until the last user is visited. With designs A, B, A and users 2 and 0, both users
    // end at 0 and B is gone.
    CArray<Design> old;
    old.Copy(list);
    list.RemoveAll();
    forEachUser([&](LONG& index) {
        if (index >= 0)
            index = designs.Add(old[index]);
    });
    return int(list.GetSize());
}

// Keeps the labels some object refers to, in their order, and renumbers the references.
template <class Objects>
int CompactLabels(CLabels& labels, Objects& objects)
{
    const INT_PTR count = labels.labels.GetSize();
    if (count == 0)
        return 0;
    CArray<int> map;
    map.SetSize(count);
    for (INT_PTR i = 0; i < count; ++i)
        map[i] = -1;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        const LONG label = objects[i].labelIndex;
        if (label >= count)
            AfxThrowInvalidArgException();
        if (label >= 0)
            map[label] = 0;
    }
    // Used labels were marked 0 above and now get consecutive numbers. Of four labels with 1 and 3
    // in use, the map becomes -1, 0, -1, 1.
    int next = 0;
    for (INT_PTR i = 0; i < count; ++i)
        if (map[i] >= 0)
            map[i] = next++;
    KeepMapped(labels.labels, map);
    for (INT_PTR i = 0; i < objects.GetSize(); ++i)
        objects[i].labelIndex = objects[i].labelIndex < 0 ? -1 : map[objects[i].labelIndex];
    return next;
}

}  // namespace

// Returns the number of atoms left, markers included. Bond ends are checked before any list
// changes, because they index the atom map later.
int CStructure::PurgeMarkedObjects()
{
    const INT_PTR atomCount = atoms.atoms.GetSize();
    if (atomCount <= FirstRealAtom)
        return int(atomCount);

    CArray<int> atomMap;
    atomMap.SetSize(atomCount);
    int next = 0;
    bool atomRemoved = false;
    for (INT_PTR i = 0; i < atomCount; ++i) {
        // The markers stay whatever their flags say: the picture's frame hangs on them.
        const bool removed = i >= FirstRealAtom && atoms.atoms[i].IsHidden();
        // With n for FirstRealAtom, three real atoms of which the middle one is hidden map to n,
        // -1 and n + 1.
        atomMap[i] = removed ? -1 : next++;
        atomRemoved |= removed;
    }
    bool bondMarked = false;
    for (INT_PTR b = 0; b < bonds.bonds.GetSize(); ++b) {
        const CBond& bond = bonds.bonds[b];
        if (bond.atom1 < 0 || bond.atom1 >= atomCount || bond.atom2 < 0 || bond.atom2 >= atomCount)
            AfxThrowInvalidArgException();
        bondMarked |= bond.IsHidden();
    }
    if (!atomRemoved && !bondMarked)
        return int(atomCount);

    if (atomRemoved) {
        KeepMapped(atoms.atoms, atomMap);
        atoms.faceCentres.RemoveAll();
        atoms.depthOrder.clear();
    }

    const INT_PTR bondCount = bonds.bonds.GetSize();
    CArray<int> bondMap;
    bondMap.SetSize(bondCount);
    int nextBond = 0;
    bool bondRemoved = false;
    for (INT_PTR b = 0; b < bondCount; ++b) {
        CBond& bond = bonds.bonds[b];
        bond.atom1 = atomMap[bond.atom1];
        bond.atom2 = atomMap[bond.atom2];
        // A bond that lost an end is marked hidden here, so the test below removes it together
        // with the bonds that were hidden already.
        if (bond.atom1 < 0 || bond.atom2 < 0)
            bond.flags |= BondHidden;
        const bool removed = bond.IsHidden();
        bondMap[b] = removed ? -1 : nextBond++;
        bondRemoved |= removed;
    }
    if (bondRemoved)
        KeepMapped(bonds.bonds, bondMap);
    // The links can only be rebuilt once both lists have their final numbering.
    RebuildBondLinks();

    polyhedra.RemapAtoms(atomMap);
    RecalculateAtomPositions();
    // Without a removed bond the bond indices have not moved, and the null map leaves selected
    // bonds alone.
    RemapSelection(&atomMap, bondRemoved ? &bondMap : nullptr);
    return int(atoms.atoms.GetSize());
}

void CStructure::PurgeAndCompact()
{
    // This has to run first: the compacting steps count every listed atom and bond as a user,
    // hidden or not, so a removed object would otherwise keep its design and label alive.
    PurgeMarkedObjects();
    CompactAtomDesigns();
    CompactBondDesigns();
    CompactAtomLabels();
    CompactBondLabels();
}

int CStructure::ResetAtomDesignsToTypes()
{
    int changed = 0;
    for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i) {
        CAtom& atom = atoms.atoms[i];
        if (atom.code.parmIndex == -1 || atom.IsHidden() || atom.typeIndex < 0)
            continue;
        if (atom.typeIndex >= atomTypes.types.GetSize())
            AfxThrowInvalidArgException();
        // The count covers each atom assigned here, even if it already had its type's design.
        atom.designIndex = atomTypes.types[atom.typeIndex].designIndex;
        ++changed;
    }
    return changed;
}

int CStructure::CompactAtomDesigns()
{
    return CompactDesigns(atomDesigns, atomDesigns.atomDesigns, [this](auto visit) {
        // Types are visited before atoms, so their designs take the front of the rebuilt list.
        for (INT_PTR i = 0; i < atomTypes.types.GetSize(); ++i)
            visit(atomTypes.types[i].designIndex);
        for (INT_PTR i = 0; i < atoms.atoms.GetSize(); ++i)
            visit(atoms.atoms[i].designIndex);
    });
}

int CStructure::CompactBondDesigns()
{
    return CompactDesigns(bondDesigns, bondDesigns.bondDesigns, [this](auto visit) {
        for (INT_PTR i = 0; i < bondTypes.bondTypes.GetSize(); ++i)
            visit(bondTypes.bondTypes[i].designIndex);
        for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i)
            visit(bonds.bonds[i].designIndex);
    });
}

int CStructure::CompactAtomLabels()
{
    return CompactLabels(atomLabels, atoms.atoms);
}

int CStructure::CompactBondLabels()
{
    return CompactLabels(bondLabels, bonds.bonds);
}

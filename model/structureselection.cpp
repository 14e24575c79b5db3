/*
 * Maintains the selection, a list of heap-allocated entries that each name an object by kind and
 * index and carry its screen rectangle. The list owns its entries, so whatever takes one out must
 * delete it or pass it on, and lists are exchanged by copying entries. Methods that select by some
 * property first gather indices and then replace all entries of one kind, leaving other kinds
 * alone. After objects are removed from the structure, the entries are renumbered through index
 * maps.
 */
#include "structure.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Returns the number of entries renumbered. A null map leaves entries of that kind alone, as are
// all kinds other than atoms and bonds. With the map 0, -1, 1 an entry for index 2 becomes 1 and
// an entry for index 1 is deleted.
int CStructure::RemapSelection(const CArray<int>* atomMap, const CArray<int>* bondMap)
{
    int remapped = 0;
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION current = pos;
        // GetNext moves pos on before the entry may be removed, so the walk continues from a valid
        // position.
        CObjectInfo* entry = selection.GetNext(pos);
        const CArray<int>* map = entry->kind == ObjectAtom ? atomMap : entry->kind == ObjectBond ? bondMap : nullptr;
        if (map == nullptr)
            continue;
        // An index outside the map is treated like a removed object.
        const int index = entry->index >= 0 && entry->index < map->GetSize() ? (*map)[entry->index] : -1;
        if (index < 0) {
            selection.RemoveAt(current);
            delete entry;
            continue;
        }
        entry->index = index;
        ++remapped;
    }
    return remapped;
}

namespace {

const char SelectOverflowMessage[] =
    "Select molecules:\nMaximum recursion depth encountered!\nProbably not all atoms belonging to the molecules "
    "of the selected atoms have been selected.\nIf the structure is not polymeric, you should call this function "
    "again to select the atoms left.";

// Walks the list from its head and returns the first match, or null. The cost grows with the list,
// which matters when it is called for many entries.
POSITION FindEntry(const CTypedPtrList<CPtrList, CObjectInfo*>& list, const CObjectInfo& entry)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION current = pos;
        if (list.GetNext(pos)->IsSameObject(entry))
            return current;
    }
    return nullptr;
}

// Each copy belongs to the receiving list. The two lists must differ: appending to the list being
// walked would keep supplying new entries.
void AppendCopies(const CTypedPtrList<CPtrList, CObjectInfo*>& from, CTypedPtrList<CPtrList, CObjectInfo*>& to)
{
    POSITION pos = from.GetHeadPosition();
    while (pos != nullptr)
        to.AddTail(new CObjectInfo(*from.GetNext(pos)));
}

bool HasRect(const RECT& rect)
{
    // A rectangle whose width or height is zero or negative counts as none.
    return !CRect(rect).IsRectEmpty();
}

// The indices whose flag is set, ascending.
std::vector<int> FlaggedIndices(const std::vector<bool>& flags)
{
    std::vector<int> out;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i])
            out.push_back(int(i));
    return out;
}

}  // namespace

// Mode 0 only removes, mode 1 adds or refreshes, and any other value toggles. The result is the
// entry's position if it is selected afterwards, otherwise null.
POSITION CStructure::SelectObject(const CObjectInfo& entry, int mode)
{
    const POSITION found = FindEntry(selection, entry);
    if (found != nullptr) {
        CObjectInfo* old = selection.GetAt(found);
        if (mode == 1) {
            // The copy is made before the old entry is deleted, so the argument may refer to that
            // very entry.
            selection.SetAt(found, new CObjectInfo(entry));
            delete old;
            return found;
        }
        selection.RemoveAt(found);
        delete old;
        return nullptr;
    }
    return mode == 0 ? nullptr : selection.AddTail(new CObjectInfo(entry));
}

int CStructure::AddToSelection(const CTypedPtrList<CPtrList, CObjectInfo*>& list, int mode)
{
    if (selection.IsEmpty()) {
        AppendCopies(list, selection);
        return int(selection.GetCount());
    }
    // Only entries that end up selected are counted: toggling two entries of which one was
    // selected before gives 1.
    int touched = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr)
        if (SelectObject(*list.GetNext(pos), mode) != nullptr)
            ++touched;
    return touched;
}

// New entries go to the tail in the order of the indices, and they are given no rectangle here;
// GetSelectionRect can supply it. With a count of zero the indices pointer is not read, so it may
// be null.
int CStructure::ReplaceSelectionOfKind(int kind, const int* indices, int count)
{
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION current = pos;
        CObjectInfo* entry = selection.GetNext(pos);
        if (entry->kind == kind) {
            selection.RemoveAt(current);
            delete entry;
        }
    }
    for (int i = 0; i < count; ++i)
        selection.AddTail(new CObjectInfo(kind, indices[i]));
    return count;
}

int CStructure::SelectAtomsOfParameter(int count, const BYTE* flags)
{
    std::vector<int> chosen;
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        // The index is compared with count before flags is read, so flags needs exactly count
        // entries. With a count of 3, an atom with parameter index 3 is not chosen.
        if (!atom.IsHidden() && atom.code.parmIndex >= 0 && atom.code.parmIndex < count && flags[atom.code.parmIndex])
            chosen.push_back(int(i));
    }
    return ReplaceSelectionOfKind(ObjectAtom, chosen.data(), int(chosen.size()));
}

int CStructure::SelectAtomsOfType(int count, const BYTE* flags)
{
    std::vector<int> chosen;
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const LONG type = atoms.atoms[i].typeIndex;
        // An atom without a type has a negative index and is passed over.
        if (type >= 0 && type < count && flags[type])
            chosen.push_back(int(i));
    }
    return ReplaceSelectionOfKind(ObjectAtom, chosen.data(), int(chosen.size()));
}

int CStructure::SelectBondsOfType(int count, const BYTE* flags)
{
    std::vector<int> chosen;
    for (INT_PTR i = FirstRealBond; i < bonds.bonds.GetSize(); ++i) {
        const CBond& bond = bonds.bonds[i];
        // The type is looked up from the types of the two end atoms rather than read from the
        // bond. It stays -1, and the bond is not chosen, if the lookup sets nothing.
        int type = -1;
        bondTypes.FindBondType(atoms.atoms[bond.atom1].typeIndex, atoms.atoms[bond.atom2].typeIndex, nullptr, &type);
        if (type >= 0 && type < count && flags[type])
            chosen.push_back(int(i));
    }
    return ReplaceSelectionOfKind(ObjectBond, chosen.data(), int(chosen.size()));
}

BOOL CStructure::IsObjectSelected(const CObjectInfo& entry) const
{
    return FindEntry(selection, entry) != nullptr;
}

BOOL CStructure::IsTypeSelected(int kind) const
{
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr)
        if (selection.GetNext(pos)->kind == kind)
            return TRUE;
    return FALSE;
}

BOOL CStructure::HasSelectedPolyhedronCenters(BOOL all) const
{
    std::vector<int> selected;
    CollectSelectedAtoms(selected, false);
    // Needed because all_of is true for an empty range, which would report centres where nothing
    // is selected.
    if (selected.empty())
        return FALSE;
    const auto isCentre = [this](int i) { return (atoms.atoms[i].flags & AtomPolyhedronCentre) != 0; };
    return all ? std::all_of(selected.begin(), selected.end(), isCentre)
               : std::any_of(selected.begin(), selected.end(), isCentre);
}

// Selects what has an extent on the screen, so the result depends on the sizes and rectangles the
// objects hold at the moment. The legend and the coordinate system are not included. Returns the
// number of entries.
int CStructure::SelectAll()
{
    ClearSelection();
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        const CAtom& atom = atoms.atoms[i];
        if (!atom.IsHidden() && atom.kind != AtomKindMarker && (atom.screenHalfSize[0] || atom.screenHalfSize[1]))
            selection.AddTail(new CObjectInfo(ObjectAtom, LONG(i), atom.GetScreenRect()));
    }
    for (INT_PTR i = FirstRealBond; i < bonds.bonds.GetSize(); ++i) {
        const CBond& bond = bonds.bonds[i];
        if (bond.kind == BondKindOrdinary && !bond.IsHidden() && HasRect(bond.hitRect))
            selection.AddTail(new CObjectInfo(ObjectBond, LONG(i), bond.hitRect));
    }
    // Both kinds of label share this loop; only the kind stored in the entry and the list differ.
    for (const auto& [kind, labels] :
         {std::pair{ObjectAtomLabel, &atomLabels}, std::pair{ObjectBondLabel, &bondLabels}})
        for (INT_PTR i = 0; i < labels->labels.GetSize(); ++i)
            if (HasRect(labels->labels[i].rect))
                selection.AddTail(new CObjectInfo(kind, LONG(i), labels->labels[i].rect));
    for (INT_PTR i = 0; i < userTexts.userTexts.GetSize(); ++i)
        if (HasRect(userTexts.userTexts[i].rect))
            selection.AddTail(new CObjectInfo(ObjectUserText, LONG(i), userTexts.userTexts[i].rect));
    return int(selection.GetCount());
}

// Selects everything selectable, then toggles the entries selected before. With 1, 2 and 3
// selectable and 1 and 3 selected, only 2 remains. An old entry that SelectAll does not pick is
// appended again and stays selected.
int CStructure::InvertSelection()
{
    CTypedPtrList<CPtrList, CObjectInfo*> before{10};
    SetSelection(before, FALSE);
    SelectAll();
    // Toggles each entry of the old selection as SelectObject would, with the entries found by
    // kind and index in a table instead of a search of the list.
    std::unordered_map<std::uint64_t, POSITION> positions;
    const auto key = [](const CObjectInfo& entry) {
        // The kind fills the upper 32 bits and the index the lower. Going through the unsigned
        // 32-bit type keeps a negative index from spreading into the bits of the kind.
        return std::uint64_t(std::uint32_t(entry.kind)) << 32 | std::uint32_t(entry.index);
    };
    for (POSITION pos = selection.GetHeadPosition(); pos != nullptr;) {
        const POSITION current = pos;
        positions.emplace(key(*selection.GetNext(pos)), current);
    }
    while (!before.IsEmpty()) {
        CObjectInfo* entry = before.RemoveHead();
        const auto found = positions.find(key(*entry));
        if (found != positions.end()) {
            // The object has two entries at this point, one in each list, and both are deleted.
            delete selection.GetAt(found->second);
            selection.RemoveAt(found->second);
            positions.erase(found);
            delete entry;
        } else {
            // The entry itself moves into the selection, so it is not deleted. Its position is
            // recorded so that a second equal entry would toggle it off again.
            positions.emplace(key(*entry), selection.AddTail(entry));
        }
    }
    return int(selection.GetCount());
}

// Extends the selection to whole fragments, starting from the selected atoms and from both ends of
// the selected bonds. Atom and bond entries are replaced by the result; other kinds stay. Returns
// FALSE without a change if there are no visible atoms or bonds.
BOOL CStructure::SelectMolecules()
{
    if (!atoms.HasVisibleAtoms() || bonds.CountVisibleBonds() == 0)
        return FALSE;
    std::vector<int> starts;
    CollectSelectedAtoms(starts, true);
    // The search below covers only the atoms that were selected themselves. An atom reached
    // through two selected bonds may therefore be listed twice, which the marks catch later.
    const size_t selectedAtoms = starts.size();
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr) {
        const CObjectInfo* entry = selection.GetNext(pos);
        if (entry->kind != ObjectBond)
            continue;
        const CBond& bond = bonds.bonds[entry->index];
        for (const int atom : {int(bond.atom1), int(bond.atom2)})
            if (std::find(starts.begin(), starts.begin() + selectedAtoms, atom) == starts.begin() + selectedAtoms)
                starts.push_back(atom);
    }

    std::vector<bool> atomMarks(size_t(atoms.atoms.GetSize()), false);
    std::vector<bool> bondMarks(size_t(bonds.bonds.GetSize()), false);
    std::vector<int> chain;
    for (const int start : starts) {
        // A start atom inside a molecule already walked gives that molecule again.
        if (atomMarks[size_t(start)])
            continue;
        FragmentWalk walk;
        CollectFragment(start, walk, SelectOverflowMessage);
        for (const int atom : walk.atoms) {
            atomMarks[size_t(atom)] = true;
            // The bonds are collected atom by atom, so one inside the fragment turns up at both
            // ends; the flag records it once.
            bonds.GetAtomBondIndices(atom, atoms.atoms[atom], chain);
            for (const int bond : chain)
                bondMarks[size_t(bond)] = true;
        }
    }
    // Taking the indices from the flags gives each object once and in ascending order.
    const std::vector<int> chosenAtoms = FlaggedIndices(atomMarks);
    const std::vector<int> chosenBonds = FlaggedIndices(bondMarks);
    ReplaceSelectionOfKind(ObjectAtom, chosenAtoms.data(), int(chosenAtoms.size()));
    ReplaceSelectionOfKind(ObjectBond, chosenBonds.data(), int(chosenBonds.size()));
    return !chosenAtoms.empty() || !chosenBonds.empty();
}

// Replaces the content of out. Unless sorting is asked for, the indices come in the order of the
// selection.
int CStructure::SelectedIndicesOfType(int kind, CArray<int>& out, BOOL sorted) const
{
    out.RemoveAll();
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr) {
        const CObjectInfo* entry = selection.GetNext(pos);
        if (entry->kind == kind)
            out.Add(entry->index);
    }
    if (sorted)
        std::sort(out.GetData(), out.GetData() + out.GetSize());
    return int(out.GetSize());
}

// Appends to the list without clearing it and returns only the number of copies added. The copies
// belong to the caller.
int CStructure::CopySelectedOfType(int kind, CTypedPtrList<CPtrList, CObjectInfo*>& list) const
{
    int copied = 0;
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr) {
        const CObjectInfo* entry = selection.GetNext(pos);
        if (entry->kind == kind) {
            list.AddTail(new CObjectInfo(*entry));
            ++copied;
        }
    }
    return copied;
}

// Copies in either direction. Copying out appends to the list and returns its total count,
// including entries it had before. Copying in clears the selection first, so the list passed must
// not be the selection itself.
int CStructure::SetSelection(CTypedPtrList<CPtrList, CObjectInfo*>& list, BOOL toSelection)
{
    if (!toSelection) {
        AppendCopies(selection, list);
        return int(list.GetCount());
    }
    ClearSelection();
    AppendCopies(list, selection);
    return int(selection.GetCount());
}

// Updates only the rectangle of the entry. If the kind is not handled or the index lies outside
// its list, it returns FALSE and the rectangle stays as it was.
BOOL CStructure::GetObjectScreenRect(CObjectInfo& entry) const
{
    const auto within = [&entry](const auto& list) { return entry.index >= 0 && entry.index < list.GetSize(); };
    switch (entry.kind) {
    case ObjectAtom:
        if (!within(atoms.atoms))
            return FALSE;
        entry.rect = atoms.atoms[entry.index].GetScreenRect();
        return TRUE;
    case ObjectBond:
        if (!within(bonds.bonds))
            return FALSE;
        entry.rect = bonds.bonds[entry.index].hitRect;
        return TRUE;
    case ObjectAtomLabel:
        if (!within(atomLabels.labels))
            return FALSE;
        entry.rect = atomLabels.labels[entry.index].rect;
        return TRUE;
    case ObjectBondLabel:
        if (!within(bondLabels.labels))
            return FALSE;
        entry.rect = bondLabels.labels[entry.index].rect;
        return TRUE;
    case ObjectUserText:
        if (!within(userTexts.userTexts))
            return FALSE;
        entry.rect = userTexts.userTexts[entry.index].rect;
        return TRUE;
    case ObjectLegend:
        // There is one legend and one coordinate system, so the index plays no part for either.
        entry.rect = legend.screenRect;
        return TRUE;
    case ObjectCoordinateSystem:
        entry.rect = coordSystem.screenRect;
        return TRUE;
    default:
        return FALSE;
    }
}

// Refreshes the rectangles stored in the entries. The result counts all entries, including any
// whose rectangle could not be updated.
int CStructure::GetSelectionRect()
{
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr)
        GetObjectScreenRect(*selection.GetNext(pos));
    return int(selection.GetCount());
}

// Destroying objects of the picture and the prepared picture styles: the marks that hide atoms
// and bonds until the next purge, the labels and texts that leave the selection, and the
// operations of the destroy commands built from them.
#include "structure.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The picture's switches of one prepared style.
struct AutoFormatStyle {
    BYTE rendered, depthCueing, lighting, blackOnWhite;
    float lightIntensity;  // -1: left as it is
    float shadingEdge;  // mm; -1: left as it is
};

// The position in the table is the style number that AutoFormat takes, 0 to 5. Style 0 sets these
// switches but leaves the designs of single atoms, bonds and polyhedra alone.
constexpr AutoFormatStyle AutoFormatStyles[] = {
    {1, 1, 1, 0, -1.0f, -1.0f},  // rendered
    {0, 1, 1, 0, 0.5f, -1.0f},  // light bulbs on a dark ground
    {0, 0, 0, 0, -1.0f, -1.0f},  // flat colours on a dark ground
    {0, 0, 0, 1, -1.0f, 0.2f},  // flat colours with black edges on white
    {0, 0, 0, 1, -1.0f, 0.2f},  // grey scale on white
    {0, 0, 0, 1, -1.0f, 0.2f},  // black and white
};

// Runs visit(entry position, entry) over the selection from its tail to its head; visit may
// remove the entry it is given.
void ForSelectionFromTail(CTypedPtrList<CPtrList, CObjectInfo*>& selection,
                          const std::function<void(POSITION, CObjectInfo*)>& visit)
{
    POSITION pos = selection.GetTailPosition();
    while (pos != nullptr) {
        // GetPrev moves pos on before visit runs, so removing the entry at current cannot break
        // the walk. Removing its neighbour towards the head would, as pos already points there.
        const POSITION current = pos;
        CObjectInfo* entry = selection.GetPrev(pos);
        visit(current, entry);
    }
}

// The design passed through the style's step as a copy, so that what else shares the design
// (an atom type whose update was not asked for) keeps it; the index of the changed design.
template <class Designs, class Design>
void AutoFormatDesign(Designs& designs, CArray<Design>& list, LONG& index, int style)
{
    if (index < 0)
        return;
    if (index >= list.GetSize())
        AfxThrowInvalidArgException();
    Design changed = list[index];
    // The index moves only if the style's step reports a change; the old entry stays in the list
    // either way.
    if (changed.ApplyAutoFormat(style))
        index = designs.Add(changed);
}

}  // namespace

// Hides each real atom that has no visible bond. Hidden bonds do not count, so an atom whose last
// bond was marked before the call goes too. Nothing is removed here; DestroyNonBondedAtoms purges
// afterwards.
int CStructure::MarkNonBondedAtoms()
{
    int marked = 0;
    for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
        CAtom& atom = atoms.atoms[i];
        // A polyhedron keeps its centre and corners whether they are bonded or not.
        if (atom.IsHidden() || (atom.flags & (AtomPolyhedronCentre | AtomFaceVertex)) != 0)
            continue;
        std::vector<CBond*> own;
        bonds.GetAtomBonds(int(i), atom, own);
        if (std::any_of(own.begin(), own.end(), [](const CBond* b) { return !b->IsHidden(); }))
            continue;
        atom.flags |= AtomHidden;
        ++marked;
    }
    return marked;
}

// Sets only the hidden marks. The result counts edges, not the cell points hidden with them: 12
// visible edges and 8 visible points give 12, and a second call before the purge gives 0.
int CStructure::MarkCellEdgesDestroyed()
{
    int marked = 0;
    for (INT_PTR b = bonds.bonds.GetSize() - 1; b >= FirstRealBond; --b) {
        CBond& bond = bonds.bonds[b];
        if (bond.kind == BondKindCellEdge && !bond.IsHidden()) {
            bond.flags |= BondHidden;
            ++marked;
        }
    }
    for (INT_PTR i = atoms.atoms.GetSize() - 1; i >= FirstRealAtom; --i) {
        CAtom& atom = atoms.atoms[i];
        if (atom.kind == AtomKindCellPoint && !atom.IsHidden())
            atom.flags |= AtomHidden;
    }
    return marked;
}

int CStructure::MarkSelectedBonds()
{
    int marked = 0;
    ForSelectionFromTail(selection, [&](POSITION, CObjectInfo* entry) {
        if (entry->kind != ObjectBond || entry->index < FirstRealBond)
            return;
        if (entry->index >= bonds.bonds.GetSize())
            AfxThrowInvalidArgException();
        CBond& bond = bonds.bonds[entry->index];
        // A bond selected twice, or already hidden by DestroyAtom, is not counted again.
        if (bond.IsHidden())
            return;
        bond.labelIndex = -1;
        bond.flags |= BondHidden;
        ++marked;
    });
    return marked;
}

// Takes the selected labels of one sort out of the selection and cuts the link from the atom or
// bond that owns each. The label lists are not touched, so the indices of the other labels hold
// during the walk. A label without an owner leaves the selection uncounted.
int CStructure::DetachSelectedLabels(BOOL bondLabels)
{
    const LONG kind = bondLabels ? ObjectBondLabel : ObjectAtomLabel;
    int detached = 0;
    ForSelectionFromTail(selection, [&](POSITION at, CObjectInfo* entry) {
        if (entry->kind != kind)
            return;
        const LONG label = entry->index;
        selection.RemoveAt(at);
        delete entry;
        if (bondLabels) {
            for (INT_PTR b = FirstRealBond; b < bonds.bonds.GetSize(); ++b)
                if (bonds.bonds[b].labelIndex == label) {
                    bonds.bonds[b].labelIndex = -1;
                    ++detached;
                    break;
                }
        } else {
            for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i)
                if (atoms.atoms[i].labelIndex == label) {
                    atoms.atoms[i].labelIndex = -1;
                    ++detached;
                    break;
                }
        }
    });
    return detached;
}

int CStructure::DestroySelectedTexts()
{
    CArray<int> selected;
    const int count = SelectedIndicesOfType(ObjectUserText, selected, TRUE);
    // Removal shifts every later text down by one, so it runs from the end of selected, which must
    // be in ascending order. With 1 and 3 selected, 3 goes first and 1 is still right; the other
    // way round, text 3 would have moved to 2.
    for (int i = count - 1; i >= 0; --i) {
        if (selected[i] < 0 || selected[i] >= userTexts.userTexts.GetSize())
            AfxThrowInvalidArgException();
        userTexts.userTexts.RemoveAt(selected[i]);
    }
    ForSelectionFromTail(selection, [&](POSITION at, CObjectInfo* entry) {
        if (entry->kind == ObjectUserText) {
            selection.RemoveAt(at);
            delete entry;
        }
    });
    return count;
}

int CStructure::AutoFormat(int style, int flags)
{
    // An unknown style changes nothing and returns 0; any other returns 1, whether or not a design
    // changed.
    if (style < 0 || style >= int(std::size(AutoFormatStyles)))
        return 0;
    const AutoFormatStyle& preset = AutoFormatStyles[style];
    displayData.rendered = preset.rendered;
    displayData.depthCueing = preset.depthCueing;
    displayData.lighting = preset.lighting;
    displayData.blackOnWhite = preset.blackOnWhite;
    if (preset.lightIntensity >= 0)
        displayData.lightIntensity = preset.lightIntensity;
    if (preset.shadingEdge >= 0)
        displayData.shadingEdge = preset.shadingEdge;

    // Style 0 skips this block, but the flag blocks further down run for every style.
    if (style != 0) {
        for (INT_PTR i = FirstRealAtom; i < atoms.atoms.GetSize(); ++i) {
            CAtom& atom = atoms.atoms[i];
            if (!atom.IsHidden() && atom.code.parmIndex != -1)
                AutoFormatDesign(atomDesigns, atomDesigns.atomDesigns, atom.designIndex, style);
        }
        for (INT_PTR b = FirstRealBond; b < bonds.bonds.GetSize(); ++b) {
            CBond& bond = bonds.bonds[b];
            if (!bond.IsHidden() && bond.kind == BondKindOrdinary)
                AutoFormatDesign(bondDesigns, bondDesigns.bondDesigns, bond.designIndex, style);
        }
        for (INT_PTR p = 0; p < polyhedra.polyhedra.GetSize(); ++p)
            polyhedra.polyhedra[p].ApplyAutoFormat(style);
    }
    // The types hold design indices of their own, which the loops over atoms and bonds leave as
    // they were, so they are restyled only on request.
    if (flags & AutoFormatAtomTypes)
        for (INT_PTR t = 0; t < atomTypes.types.GetSize(); ++t)
            AutoFormatDesign(atomDesigns, atomDesigns.atomDesigns, atomTypes.types[t].designIndex, style);
    if (flags & AutoFormatBondTypes)
        for (INT_PTR t = 0; t < bondTypes.bondTypes.GetSize(); ++t)
            AutoFormatDesign(bondDesigns, bondDesigns.bondDesigns, bondTypes.bondTypes[t].designIndex, style);
    // Comes after the polyhedra were restyled, so the first one's new look becomes the default.
    if ((flags & AutoFormatPolyhedronDefault) && polyhedra.polyhedra.GetSize() > 0)
        polyhedra.polyhedra[0].SaveAsDefaultDesign();
    return 1;
}

// Returns the number of atoms still in the list after the purge, not the number destroyed.
int CStructure::DestroyEverything()
{
    ClearSelection();
    DestroyPicture();
    PurgeAndCompact();
    return int(atoms.atoms.GetSize());
}

int CStructure::DestroyNonBondedAtoms()
{
    const int marked = MarkNonBondedAtoms();
    if (marked > 0)
        PurgeMarkedObjects();
    return marked;
}

// Hides the selected real atoms, with their polyhedra and bonds, and returns how many were visible
// before. Their selection entries stay, and the purge is left to the caller.
int CStructure::MarkSelectedAtoms()
{
    std::vector<int> selected;
    CollectSelectedAtoms(selected, false);
    // The markers at the cell's origin and axes are never destroyed.
    std::erase_if(selected, [](int atom) { return atom < FirstRealAtom; });
    // All indices are checked before the first mark is set, so a bad one throws while the picture
    // is unchanged.
    for (const int atom : selected)
        if (atom >= atoms.atoms.GetSize())
            AfxThrowInvalidArgException();
    DestroyPolyhedraOfAtoms(int(selected.size()), selected.data());
    int marked = 0;
    for (const int atom : selected)
        marked += DestroyAtom(atom);
    return marked;
}

int CStructure::DestroySelectedAtoms()
{
    const int marked = MarkSelectedAtoms();
    PurgeMarkedObjects();
    return marked;
}

int CStructure::DestroySelectedBonds()
{
    const int marked = MarkSelectedBonds();
    PurgeMarkedObjects();
    return marked;
}

int CStructure::DestroySelectedLabels(BOOL bondLabels)
{
    const int detached = DetachSelectedLabels(bondLabels);
    // Detaching only cuts links; the label lists are compacted here, and only if a link was cut.
    if (detached > 0) {
        if (bondLabels)
            CompactBondLabels();
        else
            CompactAtomLabels();
    }
    return detached;
}

int CStructure::DestroySelectedMolecules()
{
    std::vector<int> selected;
    CollectSelectedAtoms(selected, false);
    int collected = 0;
    for (const int atom : selected) {
        if (atom < FirstRealAtom)
            continue;
        if (atom >= atoms.atoms.GetSize())
            AfxThrowInvalidArgException();
        collected += DestroyMolecule(atom);
    }
    // Purged once after the loop, because selected holds atom indices that must stay valid until
    // the last molecule is marked.
    PurgeMarkedObjects();
    return collected;
}

// Needs exactly two selected real atoms joined by a visible bond; otherwise it returns 0 with
// nothing changed. The molecule destroyed is the one DestroyMolecule collects from the second
// collected atom once that bond is hidden.
int CStructure::DestroyFragment()
{
    std::vector<int> selected;
    CollectSelectedAtoms(selected, false);
    if (selected.size() != 2)
        return 0;
    for (const int atom : selected)
        if (atom < FirstRealAtom || atom >= atoms.atoms.GetSize())
            return 0;
    CBond* bond = FindBond(selected[0], selected[1]);
    if (bond == nullptr || bond->IsHidden())
        return 0;
    // Must come before DestroyMolecule, so that the bond is already marked when the second atom's
    // side is collected. The pointer leads into the bond array and is not used after the purge.
    bond->flags |= BondHidden;
    const int collected = DestroyMolecule(selected[1]);
    PurgeMarkedObjects();
    ClearSelection();
    return collected;
}

// Marks and detaches everything first and purges once at the end, so that atom and bond indices in
// the selection hold through all the steps. The result adds up the counts of the steps.
int CStructure::DeleteSelectedObjects()
{
    int changed = MarkSelectedAtoms();
    // The atom entries go only now because MarkSelectedAtoms reads them. Entries below
    // FirstRealAtom stay selected, as those atoms are not destroyed.
    ForSelectionFromTail(selection, [&](POSITION at, CObjectInfo* entry) {
        if (entry->kind == ObjectAtom && entry->index >= FirstRealAtom) {
            selection.RemoveAt(at);
            delete entry;
        }
    });
    // Bonds of the atoms just destroyed are hidden already, so an atom selected together with its
    // only bond adds 1, not 2.
    if (IsTypeSelected(ObjectBond))
        changed += MarkSelectedBonds();
    if (IsTypeSelected(ObjectUserText))
        changed += DestroySelectedTexts();
    // Likewise, DestroyAtom has cleared the label index of a destroyed atom, so its selected label
    // finds no owner and adds nothing.
    if (IsTypeSelected(ObjectAtomLabel))
        changed += DetachSelectedLabels(FALSE);
    if (IsTypeSelected(ObjectBondLabel))
        changed += DetachSelectedLabels(TRUE);
    PurgeMarkedObjects();
    return changed;
}

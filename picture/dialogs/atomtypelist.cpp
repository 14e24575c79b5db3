/*
 * Copies a structure's atom types, designs and sites for editing, changes the copies and writes
 * them back. CopyAtomTypes builds a design array parallel to the types, and the later steps insert
 * and remove in both arrays at the same index. Sites refer to types by index, so each insertion or
 * removal also shifts the indices of the sites behind it. Nothing reaches the structure before
 * ApplyAtomTypeEdits.
 */
#include "atomtypelist.h"

#include "model/resources.h"
#include "model/structure.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

int InsertAtomTypeCopy(CArray<CAtomType>& types, CArray<CAtomDesign>& designs, CArray<CParm>& parms, int index)
{
    const int copyIndex = index + 1;
    // Type and design are taken by value, because inserting may move the elements of the arrays.
    // The index must be valid in both.
    CAtomType copy = types[index];
    copy.name.TrimRight(' ');
    copy.name += "A";
    const CAtomDesign design = designs[index];
    types.InsertAt(copyIndex, copy);
    designs.InsertAt(copyIndex, design);
    // With index 1 the copy goes to 2: sites of type 2 move to 3, those of type 1 stay, and no
    // site uses the copy yet.
    for (INT_PTR i = 0; i < parms.GetSize(); ++i)
        if (parms[i].typeIndex >= copyIndex)
            ++parms[i].typeIndex;
    return copyIndex;
}

CArray<int>& FindUnreferencedTypes(const CArray<CAtomType>& types, const CArray<CParm>& parms, CArray<int>& out)
{
    out.RemoveAll();
    // Without sites every type would count as unused, and the user would be asked to remove them
    // all.
    if (types.GetSize() == 0 || parms.GetSize() == 0)
        return out;
    for (INT_PTR t = 0; t < types.GetSize(); ++t) {
        bool used = false;
        for (INT_PTR i = 0; i < parms.GetSize() && !used; ++i)
            used = parms[i].typeIndex == t;
        if (!used)
            out.Add(int(t));
    }
    return out;
}

int OfferToRemoveUnreferencedTypes(CArray<CAtomType>& types, CArray<CAtomDesign>& designs, CArray<CParm>& parms)
{
    CArray<int> unused;
    if (FindUnreferencedTypes(types, parms, unused).GetSize() == 0)
        return IDOK;
    CString names;
    for (INT_PTR k = 0; k < unused.GetSize(); ++k) {
        if (k > 0)
            names += ", ";
        names += types[unused[k]].name;
    }
    const int answer = AfxMessageBox(FormatMessageText(IDS_REMOVE_UNREFERENCED_TYPES, names), MB_YESNOCANCEL);
    // No and Cancel both leave the arrays as they are; the caller tells them apart by the answer.
    if (answer != IDYES)
        return answer;
    // Going from the highest index down keeps the remaining entries of the list valid. With 1 and
    // 3 unused, removing 3 moves sites of type 4 to 3, and removing 1 then moves them to 2. No
    // site holds a removed index itself, so only larger ones need shifting.
    for (INT_PTR k = unused.GetSize() - 1; k >= 0; --k) {
        const int removed = unused[k];
        types.RemoveAt(removed);
        if (removed < designs.GetSize())
            designs.RemoveAt(removed);
        for (INT_PTR i = 0; i < parms.GetSize(); ++i)
            if (parms[i].typeIndex > removed)
                --parms[i].typeIndex;
    }
    return answer;
}

void CopyAtomTypes(const CStructure& structure, CArray<CAtomType>& types, CArray<CAtomDesign>& designs,
                   CArray<CParm>& parms)
{
    types.Copy(structure.atomTypes.types);
    designs.SetSize(types.GetSize());
    const CArray<CAtomDesign>& all = structure.atomDesigns.atomDesigns;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) {
        // The index points into the structure's own design list. Types that share a design each
        // get a copy of it, and an index out of range gives a default design.
        const LONG index = types[i].designIndex;
        designs[i] = index >= 0 && index < all.GetSize() ? all[index] : CAtomDesign();
    }
    parms.Copy(structure.parms.sites);
}

void ApplyAtomTypeEdits(CStructure& structure, const CArray<CAtomType>& types, const CArray<CAtomDesign>& designs,
                        const CArray<CParm>& parms, BOOL updateAtoms, BOOL updateResources)
{
    structure.ApplyAtomTypes(types, designs, parms, updateAtoms);
    structure.CompactAtomDesigns();
    if (!updateResources)
        return;
    for (INT_PTR i = 0; i < types.GetSize() && i < designs.GetSize(); ++i)
        theResources.SetAtomType(types[i], designs[i]);
}

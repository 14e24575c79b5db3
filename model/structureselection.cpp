#include "structure.h"

#include <algorithm>

int CStructure::RemapSelection(const CArray<int>* atomMap, const CArray<int>* bondMap)
{
    int remapped = 0;
    POSITION pos = selection.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION current = pos;
        CObjectInfo* entry = selection.GetNext(pos);
        const CArray<int>* map = entry->kind == ObjectAtom ? atomMap : entry->kind == ObjectBond ? bondMap : nullptr;
        if (map == nullptr)
            continue;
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

void CStructure::ClearScreenRects()
{
    for (CArray<CAtom>* list : {&atoms.atoms, &atoms.faceCentres})
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            CAtom& atom = (*list)[i];
            atom.screenCentre[0] = atom.screenCentre[1] = 0;
            atom.screenHalfSize[0] = atom.screenHalfSize[1] = 0;
        }
    const CBond empty;
    for (INT_PTR i = 0; i < bonds.bonds.GetSize(); ++i) {
        CBond& bond = bonds.bonds[i];
        std::copy_n(empty.screenLine, 4, bond.screenLine);
        bond.hitRect = empty.hitRect;
        bond.hitThickness = empty.hitThickness;
    }
}

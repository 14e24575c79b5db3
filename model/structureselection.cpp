#include "structure.h"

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

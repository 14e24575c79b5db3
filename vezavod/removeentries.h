// Removing the entries of a list that a test picks, in one pass over the list: a list of millions
// of entries (the sites of a huge CIF block) loses any number of them in linear time, where
// removing them one by one would move the rest each time.
#pragma once

#include "platform/core/array.h"

// Removes every entry for which drop(entry) is true; the others keep their order. drop sees each
// entry once, first to last, and may change it.
template <typename T, typename Drop>
void RemoveEntries(CArray<T>& list, Drop drop)
{
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (drop(list[i]))
            continue;
        if (kept != i)
            list[kept] = list[i];
        ++kept;
    }
    if (kept < list.GetSize())
        list.SetSize(kept);
}

// The selection of a list box of several selections as the building dialogs remember it: the
// selected lines in order, and a remembered choice selected again, where none means every line.
#pragma once

#include "platform/ui/listbox.h"

#include <algorithm>
#include <vector>

inline std::vector<int> SelectedLines(const CListBox& list)
{
    std::vector<int> lines(size_t(std::max(list.GetSelCount(), 0)));
    if (!lines.empty())
        list.GetSelItems(int(lines.size()), lines.data());
    return lines;
}

template <class Lines>
void SelectRememberedLines(CListBox& list, const Lines& lines)
{
    if (lines.empty()) {
        list.SetSel(-1, TRUE);
        return;
    }
    for (int line : lines)
        if (line >= 0 && line < list.GetCount())
            list.SetSel(line, TRUE);
}

// The columns of the list of structures of a file: 34 of them, each with its heading, the long
// name the list-format dialog knows it by, and its alignment. Which are shown, in what order and
// widths, and the sort key (column + 1, negative for descending) live in the "FileLoadDlg"
// settings.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

constexpr int StructureListColumnCount = 34;

struct StructureListColumn {
    UINT header;
    UINT name;
    bool right;
};

extern const StructureListColumn StructureListColumns[StructureListColumnCount];

CString StructureListColumnName(int column);
// The first column whose long name is the text, -1 for none.
int FindStructureListColumn(const char* name);

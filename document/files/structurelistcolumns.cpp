/*
 * Holds the fixed table of list columns and finds a column by its long name. A column's number is
 * its row in the table, so moving a row changes what stored column numbers mean.
 */
#include "document/files/structurelistcolumns.h"

const StructureListColumn StructureListColumns[StructureListColumnCount] = {
    {540, 541, true},  {562, 542, false}, {543, 543, false}, {544, 544, false}, {563, 545, false}, {564, 546, false},
    {565, 547, true},  {548, 548, false}, {499, 499, false}, {498, 498, false}, {504, 504, false}, {505, 505, false},
    {506, 506, false}, {507, 507, false}, {500, 500, false}, {501, 501, false}, {503, 503, false}, {502, 502, false},
    {549, 549, false}, {550, 550, true},  {551, 551, true},  {552, 552, true},  {566, 553, false}, {567, 554, false},
    {568, 555, true},  {382, 382, true},  {569, 556, true},  {570, 557, false}, {571, 558, true},  {379, 509, false},
    {587, 508, false}, {572, 559, false}, {560, 560, false}, {573, 561, false},
};

CString StructureListColumnName(int column)
{
    CString name;
    name.LoadString(StructureListColumns[column].name);
    return name;
}

int FindStructureListColumn(const char* name)
{
    // Each name is loaded from the string table and compared exactly, with case, so the search
    // depends on the strings installed.
    for (int column = 0; column < StructureListColumnCount; ++column)
        if (StructureListColumnName(column) == name)
            return column;
    return -1;
}

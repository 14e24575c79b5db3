// The ten tables the list pane shows of a structure: sites, created atoms, bonds, atom types, bond
// types, polyhedra, reflections, intensities, peaks and the configurations of the solution runs.
// Each kind has a fixed table of column slots (header, alignment, sample text of the automatic
// width, default width, the long name the list format dialog shows); a slot number names a column
// whether it is shown or not. A row is an object of the kind's collection named by its index.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <span>
#include <vector>

class CStructure;

constexpr int ListKindCount = 10;
constexpr int ListSlotCount = 20;

enum ListKind {
    ListParameters = 0,
    ListAtoms = 1,
    ListBonds = 2,
    ListAtomTypes = 3,
    ListBondTypes = 4,
    ListPolyhedra = 5,
    ListReflections = 6,
    ListIntensities = 7,
    ListPeaks = 8,
    ListConfigurations = 9
};

struct ListColumn {
    const char* header;
    bool right;
    const char* sample;
    int width;  // the default, 0 hidden
    const char* name;
};

// The kind's slots in order; empty outside 0 to 9.
std::span<const ListColumn> ListColumnsOf(int kind);
// The header as the structure's data make it: the displacement families of the site list.
CString ListColumnHeader(const CStructure& s, int kind, int slot);
// The kind's list format and sort key in the settings.
int* StoredListFormat(int kind);
int& StoredSortKey(int kind);

// The object indices of the kind's rows in collection order: the reserved marker atoms and axis
// bonds, and hidden atoms and bonds, are never rows.
void CollectListRows(const CStructure& s, int kind, std::vector<int>& rows);
// Sorts the rows by the sort key (slot + 1, negative descending; 0 leaves them).
void SortListRows(const CStructure& s, int kind, int sortKey, std::vector<int>& rows);

// The text of one cell; empty for a slot or index outside the kind.
CString ListCellText(const CStructure& s, int kind, int slot, int index);
// The order of two objects by the slot's value: negative, 0 or positive.
int CompareListObjects(const CStructure& s, int kind, int slot, int a, int b);

// The R-factor column's background in the configuration list.
COLORREF RFactorBackground(float rFactor);

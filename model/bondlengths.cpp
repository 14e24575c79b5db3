/*
 * Maintains the program-wide list of bond lengths per element pair and carries it to and from a
 * list control for editing. The data passes through rows of text: entries become sorted rows, rows
 * become list items, and the way back parses the items into rows and the rows into entries.
 * Reading replaces the whole list, but only once each row has proved valid. The sorted rows do not
 * follow the order of the stored entries, so a row number is no index into the list.
 */
#include "bondlengths.h"

#include "atomtypes.h"
#include "model/base/elements.h"
#include "resources.h"

#include "platform/ui/listctrl.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CBondLength, CObject)

// No pair occurs twice.
const BuiltInBondLength BuiltInBondLengths[BuiltInBondLengthCount] = {
    {"As", "As", 2.44f}, {"As", "Br", 2.33f}, {"As", "Cl", 2.16f}, {"As", "F", 1.71f},  {"As", "H", 1.52f},
    {"As", "I", 2.55f},  {"As", "O", 1.78f},  {"B", "B", 1.59f},   {"B", "Br", 1.87f},  {"B", "Cl", 1.72f},
    {"B", "F", 1.27f},   {"B", "H", 1.30f},   {"B", "N", 1.42f},   {"B", "O", 1.28f},   {"Bi", "Bi", 3.09f},
    {"Bi", "Br", 2.63f}, {"Bi", "Cl", 2.48f}, {"Br", "Br", 2.29f}, {"Br", "O", 1.80f},  {"C", "Al", 2.24f},
    {"C", "As", 1.98f},  {"C", "B", 1.56f},   {"C", "Be", 1.93f},  {"C", "Bi", 2.30f},  {"C", "Br", 1.90f},
    {"C", "C", 1.38f},   {"C", "Cl", 1.70f},  {"C", "Co", 1.83f},  {"C", "Cr", 1.92f},  {"C", "F", 1.34f},
    {"C", "Fe", 1.84f},  {"C", "Ge", 1.98f},  {"C", "H", 1.08f},   {"C", "Hg", 2.07f},  {"C", "I", 2.09f},
    {"C", "In", 2.16f},  {"C", "Mo", 2.08f},  {"C", "N", 1.32f},   {"C", "Ni", 1.82f},  {"C", "O", 1.33f},
    {"C", "P", 1.87f},   {"C", "Pb", 2.29f},  {"C", "Pd", 2.27f},  {"C", "S", 1.76f},   {"C", "Sb", 2.20f},
    {"C", "Se", 1.84f},  {"C", "Si", 1.85f},  {"C", "Sn", 2.15f},  {"C", "Te", 2.05f},  {"C", "W", 2.06f},
    {"Cl", "Cl", 1.99f}, {"Cl", "O", 1.49f},  {"Cr", "Cl", 2.12f}, {"Cr", "Cr", 2.50f}, {"Cr", "O", 1.57f},
    {"F", "F", 1.42f},   {"Ge", "Cl", 2.07f}, {"Ge", "F", 1.69f},  {"H", "H", 0.74f},   {"N", "Cl", 1.79f},
    {"N", "F", 1.36f},   {"N", "H", 1.04f},   {"N", "N", 1.30f},   {"N", "O", 1.18f},   {"N", "Si", 1.57f},
    {"O", "H", 0.96f},   {"O", "O", 1.48f},   {"P", "Br", 2.18f},  {"P", "Cl", 2.04f},  {"P", "F", 1.54f},
    {"P", "H", 1.42f},   {"P", "N", 1.49f},   {"P", "O", 1.46f},   {"P", "P", 2.20f},   {"P", "S", 1.85f},
    {"S", "Br", 2.27f},  {"S", "Cl", 2.00f},  {"S", "F", 1.59f},   {"S", "H", 1.35f},   {"S", "N", 1.63f},
    {"S", "O", 1.44f},   {"S", "S", 2.04f},   {"Sb", "Br", 2.51f}, {"Sb", "Cl", 2.35f}, {"Sb", "H", 1.71f},
    {"Sb", "I", 2.67f},  {"Sb", "Sb", 2.90f}, {"Se", "H", 1.47f},  {"Se", "Se", 2.32f}, {"Si", "Br", 2.17f},
    {"Si", "Cl", 2.03f}, {"Si", "F", 1.56f},  {"Si", "H", 1.48f},  {"Si", "I", 2.40f},  {"Si", "O", 1.50f},
    {"Si", "Si", 2.32f}, {"Te", "Br", 2.51f}, {"Te", "Te", 2.86f}, {"V", "Cl", 2.12f},  {"V", "O", 1.56f},
    {"I", "I", 2.75f},
};

// ---- the program-wide list

int CResources::FindBondLength(int a, int b) const
{
    // A linear search that returns the first match, so of two entries for one pair the later one
    // is never found.
    for (INT_PTR i = 0; i < BondLengths.GetSize(); ++i)
        if (BondLengths[i].IsPair(a, b))
            return int(i);
    return -1;
}

int CResources::SetBondLength(int a, int b, float length)
{
    const int index = FindBondLength(a, b);
    if (index >= 0) {
        // Only the length changes; the entry keeps its index and the element order it was created
        // with.
        BondLengths[index].length = length;
        return index;
    }
    return int(BondLengths.Add(CBondLength(a, b, length)));
}

int CResources::FillBondLengthRows(std::vector<BondLengthRow>& rows) const
{
    // Sorted apart from the caller's rows, so that any rows already there keep their place in
    // front; the returned count includes them.
    std::vector<BondLengthRow> sorted;
    for (INT_PTR i = 0; i < BondLengths.GetSize(); ++i) {
        const CBondLength& entry = BondLengths[i];
        BondLengthRow row{ElementSymbolText(entry.element1), ElementSymbolText(entry.element2), CString()};
        // Two decimals are all that survives a trip through the rows: 1.334 comes back as 1.33.
        row.length.Format("%4.2f", entry.length);
        sorted.push_back(row);
    }
    // Ordered by symbol text, not atomic number, so "Br" comes before "C"; the second symbol
    // decides only when the first ones are equal.
    std::sort(sorted.begin(), sorted.end(), [](const BondLengthRow& x, const BondLengthRow& y) {
        const int first = x.symbol1.Compare(y.symbol1);
        return first != 0 ? first < 0 : x.symbol2.Compare(y.symbol2) < 0;
    });
    rows.insert(rows.end(), sorted.begin(), sorted.end());
    return int(rows.size());
}

int CResources::ReadBondLengthRows(const std::vector<BondLengthRow>& rows, int& badRow)
{
    // Entries are gathered here first, so a bad row returns -1 with the current list untouched and
    // badRow naming the first offender.
    std::vector<CBondLength> taken;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Seven characters match what the eight-byte buffers of ReadBondLengthList can hold beside
        // the NUL, so rows from either source are read alike.
        const int a = ElementSymbolToNumber(rows[i].symbol1.Left(7));
        const int b = ElementSymbolToNumber(rows[i].symbol2.Left(7));
        if (a < 1 || b < 1) {
            badRow = int(i);
            return -1;
        }
        taken.emplace_back(a, b, float(std::atof(rows[i].length)));
    }
    // From here on nothing can be refused. Empty input therefore clears the list and returns 0,
    // and pairs are appended as they come, without merging repeated ones.
    BondLengths.RemoveAll();
    for (const CBondLength& entry : taken)
        BondLengths.Add(entry);
    badRow = -1;
    return int(taken.size());
}

int CResources::FillBondLengthList(CListCtrl* list) const
{
    if (!list)
        return 0;
    std::vector<BondLengthRow> rows;
    FillBondLengthRows(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The control reports where the item really went, and the other two columns must be set on
        // that item. Items already in the control are not removed; they are pushed below the new
        // ones and count in the result.
        const int item = list->InsertItem(int(i), rows[i].symbol1);
        list->SetItemText(item, 1, rows[i].symbol2);
        list->SetItemText(item, 2, rows[i].length);
    }
    return list->GetItemCount();
}

int CResources::ReadBondLengthList(CListCtrl* list, int& badRow)
{
    // Symbols are read as the control hands them to a buffer of eight bytes.
    constexpr int SymbolBuffer = 8;
    // Without a control the stored list stays as it is, unlike with an empty control, which clears
    // it; both return 0 with badRow -1.
    if (!list) {
        badRow = -1;
        return 0;
    }
    // One row per item in the control's order, so badRow is also the index of the item to point
    // the user to.
    std::vector<BondLengthRow> rows;
    for (int i = 0; i < list->GetItemCount(); ++i) {
        char symbol1[SymbolBuffer], symbol2[SymbolBuffer];
        list->GetItemText(i, 0, symbol1, SymbolBuffer);
        list->GetItemText(i, 1, symbol2, SymbolBuffer);
        rows.push_back({symbol1, symbol2, list->GetItemText(i, 2)});
    }
    return ReadBondLengthRows(rows, badRow);
}

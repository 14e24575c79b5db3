/*
 * Finds a row by linear search: first the element, then its key among the rows after that one.
 */
#include "scattering.h"

BOOL FindScatteringCoefficients(int element, int key, ScatteringFactorBlock& block)
{
    if (element == 108 || element == 109)
        element = 1;
    int first = 0;
    while (first < ScatteringTableRows && ScatteringTable[first].element != element)
        ++first;
    if (first == ScatteringTableRows)
        return FALSE;
    int row = first;
    // The loop relies on an element's rows being adjacent.
    for (int i = first + 1; i < ScatteringTableRows && ScatteringTable[i].element == element; ++i)
        if (ScatteringTable[i].charge == key) {
            row = i;
            break;
        }
    block = ScatteringTable[row];
    return TRUE;
}

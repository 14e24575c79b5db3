/*
 * Gives access to the structure model's element tables, with a range check on the weight lookup,
 * and finds the number in a label.
 */
#include "elementtable.h"

#include "model/base/elements.h"
#include "model/base/tables.h"

#include <cstdlib>
#include <cstring>

int LookupElementSymbol(const char* text)
{
    return ElementSymbolToNumber(text);
}

char* ElementSymbolOf(char* buffer, int element)
{
    return ElementNumberToSymbol(buffer, element);
}

float AtomicWeight(int element)
{
    return element >= 1 && element < ElementCount ? AtomicWeights[element] : 0.0f;
}

int LabelNumber(const char* label)
{
    // For "C12A" the search stops at the 1 and atoi at the A, giving 12.
    const char* digit = std::strpbrk(label, "0123456789");
    return digit ? std::atoi(digit) : 0;
}

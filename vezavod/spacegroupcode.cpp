/*
 * Turns a group number, or failing that a symbol looked up through orvix, into a space-group code,
 * and picks the symbol a record is shown by.
 */
#include "spacegroupcode.h"

#include "orvix/orvix_record.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 24> TwoOriginGroups = {48,  50,  59,  68,  70,  85,  86,  88,  125, 126, 129, 130,
                                                 133, 134, 137, 138, 141, 142, 201, 203, 222, 224, 227, 228};

int NumberOfSymbol(const char* symbol)
{
    OrvixRecord record;
    if (!symbol || !symbol[0] || !record.Fill(OrvixCodeFromSymbolEx(symbol, 2, -1, -1)))
        return -1;
    // A record without a number of its own falls back to the equivalent one.
    return record.Number() >= 1 ? record.Number() : record.EquivalentNumber();
}

}  // namespace

int SpaceGroupCodeFromNumber(const char* symbol, int number)
{
    // A number in range wins, and the symbol is then not looked at.
    if (number < 1 || number > 230)
        number = NumberOfSymbol(symbol);
    if (number < 1 || number > 230)
        return -1;
    // Number 48 gives 4801, number 62 gives 6200.
    const bool twoOrigins = std::find(TwoOriginGroups.begin(), TwoOriginGroups.end(), number) != TwoOriginGroups.end();
    return 100 * number + (twoOrigins ? 1 : 0);
}

std::string DisplaySymbol(const OrvixRecord& record)
{
    std::string symbol = record.FullSymbol();
    if (symbol.empty())
        symbol = record.ShortSymbol();
    // The result is empty when all three symbols are.
    if (symbol.empty())
        symbol = record.ExtendedSymbol();
    return symbol;
}

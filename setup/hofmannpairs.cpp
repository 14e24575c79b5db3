/*
 * Looks up an element pair by binary search, putting the smaller number first so that 8 and 6 are
 * sought as 6, 8.
 */
#include "setup/hofmannpairs.h"

#include <algorithm>

bool IsHofmannPair(int element1, int element2)
{
    const HofmannPair wanted{short(std::min(element1, element2)), short(std::max(element1, element2))};
    const std::span<const HofmannPair> pairs = HofmannPairs();
    return std::binary_search(pairs.begin(), pairs.end(), wanted, [](const HofmannPair& a, const HofmannPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
}

#include <gtest/gtest.h>

#include <map>

#include "resources/programresources.h"

// Areas are written apart; an id two of them define would show one area's text in the other's
// place, whichever table came first.
TEST(ProgramStrings, EveryIdIsDefinedByOneAreaOnly)
{
    std::map<UINT, const char*> seen;
    for (const StringResource& entry : resources::ProgramStrings()) {
        const auto [place, added] = seen.emplace(entry.id, entry.text);
        EXPECT_TRUE(added) << "string " << entry.id << " is defined twice:\n  " << place->second << "\n  "
                           << entry.text;
    }
    EXPECT_FALSE(seen.empty());
}

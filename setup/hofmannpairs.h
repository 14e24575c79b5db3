// The element pairs for which the engine holds Hofmann parameters, generated from the engine's
// own table at build time: the wizard offers that potential only for these pairs.
#pragma once

#include <span>

struct HofmannPair {
    short first;  // smaller element number first
    short second;
};

// In ascending order; empty while the engine has no table.
std::span<const HofmannPair> HofmannPairs();
// Whether the two element numbers, in either order, form a pair of the table.
bool IsHofmannPair(int element1, int element2);

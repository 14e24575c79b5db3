// Default repulsion distances (Angstrom) of element pairs, the starting values of the simple
// repulsion potential for pairs with no stored parameters. Generated at build time from a
// published table of van der Waals radii by one rule (setup/gen/repulsion.py).
#pragma once

constexpr int DefaultRepulsionCount = 5995;  // element pairs lo <= hi of 1..109
extern const float DefaultRepulsionDistances[DefaultRepulsionCount];

// The distance of two elements in either order; 0 for a dummy atom or a code outside 1..109.
inline float DefaultRepulsionDistance(int element1, int element2)
{
    const int lo = element1 < element2 ? element1 : element2;
    const int hi = element1 < element2 ? element2 : element1;
    if (lo < 1 || hi > 109)
        return 0;
    return DefaultRepulsionDistances[lo * 108 + hi - (lo - 2) * (lo - 1) / 2 - 109];
}

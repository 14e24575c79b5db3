// The built-in X-ray scattering-factor table: four Gaussians and a constant per species, keyed
// by element code and ionic charge (9 for the second, valence form of H, C and Si).
#pragma once

#include "platform/core/types.h"

// The 76-byte block an atom type keeps per component: int16 element, int16 charge, nine
// doubles a1, b1, a2, b2, a3, b3, a4, b4, c. Held unpacked in memory; stored field by field.
struct ScatteringFactorBlock {
    SHORT element;
    SHORT charge;
    double coefficients[9];
};

constexpr int ScatteringTableRows = 213;
// Sorted by element code; generated at build time from installed data.
extern const ScatteringFactorBlock ScatteringTable[ScatteringTableRows];

// Copies the row of the element with the given key, or the element's first row when no key
// matches; D and T are served by H. FALSE, block untouched, for an element without rows.
BOOL FindScatteringCoefficients(int element, int key, ScatteringFactorBlock& block);

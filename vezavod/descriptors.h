// Derived descriptors of a structure that files seldom carry: cell volume, calculated density
// and the Wyckoff-sequence text. The descriptors that need the whole parameter list (sum formula,
// ANX formula, Pearson symbol) are CVezavoder's.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// Volume in cubic Angstrom of a, b, c, alpha, beta, gamma; -999 for a cell with an unset value,
// an edge that is not positive, or angles that close no cell.
float CellVolume(const float* cell);
// Calculated density in g/cm3 from Z (below 1 taken as 1), the volume and the formula weight.
float CalculatedDensity(int z, float volume, float formulaWeight);
// From '@' down to 'a', each letter whose counter is not 0, followed by the counter when it is
// 2 or more ("e2ca"). counts are a..z, then '@'.
CString FormatWyckoffSequence(const WORD (&counts)[27]);

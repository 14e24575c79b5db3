// How the site analysis and the atom sites compare fractional positions (the comparisons and the
// Wyckoff rule are those of model/base/wyckoffsite.h, which the conversion library shares).
#pragma once

#include "model/base/wyckoffsite.h"

class CCell;

// 0.01 Angstrom along each axis in fractional units when the cell is complete, else 0.01.
void LengthTolerances(const CCell& cell, float* tolerance);

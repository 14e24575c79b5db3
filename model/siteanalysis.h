// How the site analysis and the atom sites compare fractional positions: per axis on the
// fractional part of the shifted coordinate, d = |frac(u1 + shift) - frac(u2 + shift)|. Equal
// with wrap when d <= t or d >= 1 - t (so 0.0002 and 0.9998 meet across the cell edge), equal
// without wrap when d < t.
#pragma once

class CCell;

bool SamePositionWithWrap(const float* p, const float* q, const float* tolerance, float shift);
bool SamePositionWithoutWrap(const float* p, const float* q, const float* tolerance, float shift);

// 0.01 Angstrom along each axis in fractional units when the cell is complete, else 0.01.
void LengthTolerances(const CCell& cell, float* tolerance);

// Each coordinate esd, raised to 0.0005 when smaller (the undefined -999 among them).
void EsdTolerances(const float* esd, float* tolerance);

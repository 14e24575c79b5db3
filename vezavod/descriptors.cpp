/*
 * Works out cell volume, density and the Wyckoff text from plain numbers, with no state between
 * calls. CalculatedDensity divides by the volume as it comes, so a caller must first sort out the
 * -999 that CellVolume can give.
 */
#include "descriptors.h"

#include "siterecords.h"

#include <cmath>

float CellVolume(const float* cell)
{
    for (int i = 0; i < 6; ++i)
        if (cell[i] == Unset || (i < 3 && cell[i] <= 0))
            return Unset;
    constexpr double radian = 0.017453292;
    const double ca = std::cos(cell[3] * radian);
    const double cb = std::cos(cell[4] * radian);
    const double cg = std::cos(cell[5] * radian);
    const double radicand = 1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg;
    // Written as a negation so that a NaN is refused too. Three angles of 60 give 1 - 0.75 + 0.25
    // = 0.5.
    if (!(radicand > 0))
        return Unset;
    return float(double(cell[0]) * cell[1] * cell[2] * std::sqrt(radicand));
}

float CalculatedDensity(int z, float volume, float formulaWeight)
{
    return float(double(z < 1 ? 1 : z) / volume * formulaWeight * 1.6604400166044002);
}

CString FormatWyckoffSequence(const WORD (&counts)[27])
{
    CString text;
    for (int i = 26; i >= 0; --i) {
        if (counts[i] == 0)
            continue;
        text += i == 26 ? '@' : char('a' + i);
        if (counts[i] >= 2)
            text.AppendFormat("%d", int(counts[i]));
    }
    return text;
}

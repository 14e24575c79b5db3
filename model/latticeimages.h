// Lattice images of a fractional coordinate inside a search box: the way filling and the
// neighbour search step through whole-cell translations. A translation must fit the signed byte
// a symmetry code holds; boxes that reach beyond are refused rather than wrapped into codes of
// other atoms.
#pragma once

#include <cmath>

// Translations a symmetry code can hold.
constexpr int MinCodeTranslation = -128;
constexpr int MaxCodeTranslation = 127;

inline bool FitsCodeTranslation(int t)
{
    return t >= MinCodeTranslation && t <= MaxCodeTranslation;
}

// box: minimum x, y, z, then maximum x, y, z. True when every limit is a number inside the range
// of code translations, which also keeps the number of images per site bounded.
inline bool SearchBoxFitsCodes(const float* box)
{
    for (int i = 0; i < 6; ++i)
        if (!(box[i] >= float(MinCodeTranslation) && box[i] <= float(MaxCodeTranslation)))
            return false;
    return true;
}

// The smallest image of v not below lo and its whole translation from v; false when that image
// lies above hi. Later images follow one cell apart while they do not exceed hi.
inline bool FirstLatticeImage(double v, double lo, double hi, double& first, int& translation)
{
    const double shifted = v + 1000.0 - lo;
    first = lo + (shifted - std::floor(shifted));
    if (first > hi)
        return false;
    // The factor keeps a whole number computed as 0.99999 from truncating to 0.
    translation = int((first - v) * 1.001);
    return true;
}

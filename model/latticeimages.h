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
    const double t = (first - v) * 1.001;
    // A coordinate that is no number, or lies this far out, has no image a code could name.
    if (!(std::fabs(t) <= 1e6))
        return false;
    translation = int(t);
    return true;
}

// Calls take(image, translation) for every image of the fractional point v inside box, z
// outermost, then y, then x, limits inclusive; images whose translation a code cannot hold are
// passed over.
template <typename Take>
void ForEachLatticeImage(const float* v, const float* box, Take take)
{
    double first[3];
    int t0[3];
    if (!FirstLatticeImage(v[2], box[2], box[5], first[2], t0[2]) ||
        !FirstLatticeImage(v[1], box[1], box[4], first[1], t0[1]) ||
        !FirstLatticeImage(v[0], box[0], box[3], first[0], t0[0]))
        return;
    // The translations count the steps; each coordinate moves on by one from the last.
    int t[3];
    double z = first[2];
    for (t[2] = t0[2]; z <= box[5]; ++t[2]) {
        double y = first[1];
        for (t[1] = t0[1]; y <= box[4]; ++t[1]) {
            double x = first[0];
            for (t[0] = t0[0]; x <= box[3]; ++t[0]) {
                // Only a point outside the cell can reach a translation the box check let by.
                if (FitsCodeTranslation(t[0]) && FitsCodeTranslation(t[1]) && FitsCodeTranslation(t[2])) {
                    const float image[3] = {float(x), float(y), float(z)};
                    take(image, t);
                }
                x += 1.0;
            }
            y += 1.0;
        }
        z += 1.0;
    }
}

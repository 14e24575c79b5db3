// The structure factors of many reflections over the sites of a cell, summed row by row: along a
// row of reflections that differ only in l, each site's phase factor advances by one complex
// multiplication with exp(2 pi i z) instead of a new sine and cosine, and a row starts from the
// previous row's start (k one less) by the same kind of step in y.
#pragma once

#include <array>
#include <complex>
#include <functional>
#include <vector>

#include "platform/core/largeblocks.h"

// The sites of a cell as the sums read them: fractional positions and the index of each site's
// scatterer, whose factor the caller gives per reflection. Sites of one scatterer share one
// multiplication by its factor per reflection, so the fewer scatterers the faster: sites of equal
// factors belong under one.
struct ScatteringSites {
    std::vector<double> x, y, z;
    std::vector<int> scatterer;
};

// Fills factors (one entry per scatterer, sized by the caller) for the reflection of that index;
// called from several threads at once, each with its own factors.
using ScattererFactors = std::function<void(size_t reflection, std::vector<double>& factors)>;

// F = sum over sites of f * exp(2 pi i (h x + k y + l z)) for each reflection, in the reflections'
// order. The factors of each reflection are asked once. A large sum is shared among threads (at
// most one per processor), each taking all reflections of one h at a time; the result does not
// depend on their number. The phase factors are computed anew at each h, so rounding grows only
// over one h's rows (a few hundred steps, well below 1e-12 of a term).
LargeVector<std::complex<double>> SumStructureFactors(const ScatteringSites& sites,
                                                      const LargeVector<std::array<int, 3>>& reflections,
                                                      int scatterers, const ScattererFactors& factorsOf);

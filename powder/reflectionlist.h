// Reflections of a unit cell inside a 2Theta window, their sort orders, the peak positions a cell
// and space group allow, and the test for symmetry-equivalent entries in a reflection list.
#pragma once

#include "peaks.h"
#include "refl.h"

#include "model/base/symmetry.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/largeblocks.h"
#include "platform/core/types.h"

#include <vector>

constexpr int IDS_PEAK_POSITIONS_PROGRESS = 962;

// The most reflections one enumeration holds (as bare indices, 24 bytes each), and the result that
// says a window would hold more.
constexpr size_t MaxGeneratedReflections = 4'000'000;
constexpr int ReflectionLimitExceeded = -5;
// "The 2theta window ... holds about N reflections ...": the message of that result.
CString ReflectionLimitMessage(double expected);
// About how many reflections (each of a Friedel pair counted) the window holds: the reciprocal
// lattice points in its shell. 0 for a window, cell or wavelength that holds none.
double ExpectedReflectionCount(const float* window, const float* cell, float wavelength);

// Room for a reflection's equivalents: entry 0 holds the reflection itself.
struct ReflectionEquivalents {
    SHORT hkl[2 * CSymmetry::MaxOperators][3];
    int count = 0;

    // Fills the list for (h, k, l) and returns the count.
    int Take(const CSymmetry& symmetry, int h, int k, int l);
    // Among entries from `first` on.
    bool Contains(int h, int k, int l, int first = 0) const;
};

// A reflection of the enumeration: its indices, spacing and 2Theta in degrees.
struct ReflectionIndex {
    SHORT h, k, l;
    double d, twoTheta;
};

// window: 2Theta minimum and maximum; cell: a, b, c, alpha, beta, gamma. Empties out and fills
// it, walking only the triplets near the window's shell, so that the cost follows the
// reflections kept. With progress, every 100th examined triplet is reported to the progress
// service. Returns the number of reflections, -8 after a user break (the reflections found so far
// stay), ReflectionLimitExceeded (nothing kept) when the window holds more than
// MaxGeneratedReflections; 0 for a window, cell or wavelength that is not real.
int GenerateReflections(const float* window, const float* cell, float wavelength, CArray<CRefl>& out, BOOL progress);
// The same enumeration as bare indices, for lists too long to hold as reflection objects.
int GenerateReflectionIndices(const float* window, const float* cell, float wavelength,
                              LargeVector<ReflectionIndex>& out, BOOL progress);

// The largest multiplicity a reflection is given.
constexpr int MaxReflectionMultiplicity = 48;

// A family of equivalent reflections: its representative and its member count.
struct UniqueReflection {
    SHORT h, k, l, multiplicity;
    double d, twoTheta;
};

// The window's families of reflections equivalent under the symmetry's rotations and Friedel's
// law, in the order of CompareReflectionsByDAndIndex. Each is represented by its member that this
// order puts first; its multiplicity is the member count (at most MaxReflectionMultiplicity). The
// same list as sorting GenerateReflectionIndices' list and keeping the first of each set of
// equivalents among entries of equal d (within 1e-6 of the first's d, a millionth of it above a d
// of 1), found from one member per family. Returns what GenerateReflectionIndices returns for the
// whole count (out empty on a negative result).
int GenerateUniqueReflections(const float* window, const float* cell, float wavelength, const CSymmetry& symmetry,
                              LargeVector<UniqueReflection>& out, BOOL progress);

// Larger d first.
int CompareReflectionsByD(const CRefl& a, const CRefl& b);
// Larger d first; on equal d larger l, then larger k, then larger h.
int CompareReflectionsByDAndIndex(const CRefl& a, const CRefl& b);
void SortReflections(CArray<CRefl>& list, int (*compare)(const CRefl&, const CRefl&));
// In the order of CompareReflectionsByDAndIndex, in place; entries of equal d and equal indices (which
// an enumeration never holds twice) may come in any order.
void SortReflectionIndices(LargeVector<ReflectionIndex>& list);

// Appends the distinct peak positions (intensities -999) the cell and space group allow inside
// the window; a position that stands for reflections less than 0.001 degrees apart at distinct
// positions is a block from the first to the last of them (twoThetaObs the negated upper end). Returns the entry count of peaks, -8 after a user break, ReflectionLimitExceeded
// (nothing appended) for a window of too many reflections. A large cell begins the progress
// display, which the caller ends.
int BuildReflectionList(const float* window, const float* cell, int spaceGroupCode, float wavelength,
                        CArray<CPeak>& peaks);

// True when the d-sorted list holds a reflection twice or two symmetry-equivalent ones.
bool HasEquivalentReflections(const CArray<CRefl>& reflections, const CSymmetry* symmetry);

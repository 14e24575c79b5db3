// The distance-statistics file: for every unordered pair of 97 elements, histograms of the
// distances observed in known structures, one per pair of charge classes, in 250 bins of 0.02 Å
// from 0 to 5 Å. The file is binary and little-endian, headed "DIST".
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

constexpr int DistanceStatisticsBins = 250;

// The symbol's place in the file's element table (1 to 97; one-letter symbols may end in a
// blank), 0 for one the table does not hold. Matching is case-sensitive.
int DistanceStatisticsElement(const char* symbol);
// The pair table's entry of the elements i <= j (1-based).
int DistanceStatisticsPairIndex(int i, int j);
// The charge's class for the element: 1 + its quarter steps above the element's lowest charge,
// up to 33; 0 (any charge) outside that range.
int DistanceStatisticsChargeClass(int element, float charge);

// The histogram of the pair into bins. A charge of class 0 sums all classes of the pair and
// returns the number of classes; otherwise 1 when the pair of classes is listed (its bins), else
// 0 (zeros). 0, bins untouched, for an unknown element, a file that does not open or is no
// statistics file, a pair without records, or a table or record that is damaged or reaches
// beyond the file.
int ReadDistanceStatistics(const char* path, const char* symbol1, float charge1, const char* symbol2, float charge2,
                           SHORT* bins);
// The same from the file's bytes.
int ReadDistanceStatisticsBytes(const BYTE* data, size_t size, const char* symbol1, float charge1, const char* symbol2,
                                float charge2, SHORT* bins);
// TRUE when the file opens and starts with "DIST" in any case.
BOOL IsDistanceStatisticsFile(const char* path);
// The setting's path, or the program folder's "vistrel.dst" when the setting is empty.
CString DistanceStatisticsPath(const CString& setting);

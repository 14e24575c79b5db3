// Helpers of the space-group resolution that do not need the converter.
#pragma once

#include "platform/core/cstring.h"

// Whether a cell has three equal edges and three equal angles other than 90 degrees (within 0.01).
bool RhombohedralCell(const float* cell);
// The unique axis a cell's angles suggest: 1 a when only alpha, 3 c when only gamma differs
// from 90 degrees by more than 0.01; 2 b otherwise, an unset cell included.
int UniqueAxisOfCell(const float* cell);
// The origin choice a symbol text names ("ORIGIN CHOICE 2", "O.C. 2", "OC2", or a last "O2");
// -1 when it names none or its keyword stands first.
int OriginChoiceOfSymbol(const CString& symbol);
// -1 for fewer than two operators; 1 when one is the inversion through the origin, else 0.
int CentrosymmetryOfOperators(const float (*operators)[12], int count);
// Appends each of the count operators once more through the inversion at the origin, as far as
// the capacity allows; count becomes the new number.
void AddInvertedOperators(float (*operators)[12], int& count, int capacity);

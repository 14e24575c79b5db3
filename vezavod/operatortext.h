// Symmetry operators as coordinate triplets ("-x+1/2, y, -z"): read into and written from the
// converter's 3 x 4 operator matrices (three rows of the x, y and z coefficients and the
// translation).
#pragma once

#include "platform/core/cstring.h"

// Reads a triplet into a 4 x 4 work matrix stored column by column (row r, column c at r + 4c;
// column 3 the translations). White space is ignored; the text is split at commas and the first
// three parts give the rows, further parts are ignored. A coefficient is -1 when '-' stands
// before its letter, +1 when the letter occurs, else 0 (no other multipliers are read). The
// translation is the number or fraction p/q that begins the part, failing that the one after the
// part's last '+' (or, without one, its last '-') with its sign; else 0. Returns 1, or 0 for a
// missing or empty text, fewer than three parts or a part longer than 30 characters.
int ParseOperatorMatrix(const char* text, float (&work)[16]);
// The same into an operator matrix, which is left as it was when the text is no triplet.
int ParseOperatorText(const char* text, float (&op)[12]);
// Writes "%s, %s, %s", one term per row: the translation first when it is at least 0.001 in
// magnitude (with fractions as 1/2, 1/3, ... or the decimal text, else "%-4.3f"), then -x, +y
// and so on for each coefficient at least 0.001 in magnitude, the magnitude itself unwritten;
// "0" for an empty row.
CString& FormatOperatorText(CString& out, const float (&op)[12], int fractions);

// Small routines the text formats share: powers of ten, reading a number with its standard
// uncertainty in parenthesis notation (model/base/valuetext.h writes one), white space, the 4 x 4
// matrices between fractional and Cartesian coordinates, and the date texts of the text formats.
#pragma once

#include "structureblocks.h"

#include "platform/core/cstring.h"

#include <string>
#include <vector>

// 10 to the power n.
double Pow10(int n);

// Reads "1.2345(12)": 1 with the value and its s.u. (-999 when no s.u. follows); 0, both left as
// they were, when the text does not start with a number. The s.u. digits are a 32-bit number.
int ParseValueSu(const char* text, float* value, float* su);

// A buffer for a word scanned from the line, whatever its length: the line's length and a zero.
std::vector<char> WordBuffer(const CString& line);

// The text in capitals, as names that compare without case are compared.
std::string UpperCase(std::string text);

// Removes every white-space character in place; returns the text.
const char* StripWhiteSpace(CString& text);

// Row-major 4 x 4 matrices (element (r, c) at 4r + c) and row vectors of 4.
// out = in x m; in and out may be the same.
void TransformPoint(const float in[4], float out[4], const float m[16]);
// c = a x b; c may be neither a nor b.
void MultiplyMatrices(const float a[16], const float b[16], float c[16]);
// inv = m^-1 by the adjugate; a singular matrix gives non-finite elements.
void InvertMatrix(const float m[16], float inv[16]);
// The rows are the cell vectors in Cartesian space, a along x and b in the xy plane: a point
// (x, y, z, 1) in fractions times this matrix is Cartesian.
void MakeCellMatrix(const float cell[6], float m[16]);

// The full year of a two-digit year: 20yy up to the current year's last two digits, else 19yy.
// Years of 100 and more stay.
int ExpandTwoDigitYear(int year, int currentYear);
int ExpandTwoDigitYear(int year);

// "05-NOV-98": day, month name (0 when it is none), two-digit year.
void ParsePdbDate(const char* text, VezavodDate* date);
// "09-JAN-03".
void FormatPdbDate(CString& out, const VezavodDate* date);
// "20031105": true when year, month and day all read; the fields hold what did read, else 0.
bool ParseCompactDate(const char* text, VezavodDate* date);

// "1/4" as 0.25, a plain number as itself: 1 with the value; 0, value left as it was, for an
// empty text, one that is no number and a fraction over 0.
int ParseFractionOrNumber(const char* text, float* value);

// Numbers as crystallographers write them: values with their standard uncertainty
// ("1.234(5)"), simple fractions, symmetry operators, Roman numerals, compact numbers.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <string>

double PowerOfTen(int n);

// "%*.*f" of the value with width decimals + 2, then the uncertainty in units of the last
// decimal in parentheses when it is at least one such unit; "?" for an undefined value (-999).
CString& FormatValueEsd(CString& out, int decimals, float value, float esd);
// The value as a crystallographer writes it for others to read: with an s.u., as many decimals
// as show the s.u. as 1 to 19 units of the last place ("1.36(3)", "0.221998(5)"); without one
// (an s.u. of -999 or 0), the fewest decimals that read back as the same number. Never fewer
// than minDecimals nor, beyond them, more than 6; an s.u. below half a unit of the sixth place is
// left out. Right-aligned in decimals + 3 characters; trailing zeros of the value and the s.u.
// are taken off in pairs (never past the first decimal), so that 0.25(3) at four decimals reads
// "0.250(3)". -999 gives "?".
std::string FormatValueSu(float value, float su, int minDecimals);
// The decimals at which an s.u. reads 1 to 19 units of the last place: 0 for an s.u. of 20 and
// more, 6 for one below a unit of the sixth place.
int DecimalsOfSu(float su);
// A value with an s.u. shown on screen as FormatValueEsd writes it, at the decimals of DecimalsOfSu
// ("0.221998(5)", "0.488(2)"); a value without one (an s.u. of 0 or less) at the given decimals.
CString& FormatMeasuredValue(CString& out, int decimals, float value, float esd);
// Reads "1.234(5)" as 1.234 and 0.005; without parentheses the uncertainty is -999. FALSE,
// outputs untouched, when the text does not start with a number.
BOOL ParseValueEsd(const CString& text, float& value, float& esd);
// As ParseValueEsd, but a text with '/' is a fraction "n/d" (FALSE for a missing or zero d).
BOOL ParseValueEsdOrFraction(const char* text, float& value, float& esd);
// "1/2", "1/3", ... "7/8" for the common fractions, else the decimal text.
CString& FormatFraction(CString& out, int decimals, float value);
// Removes trailing zeros and then a trailing point from a fixed-decimals number text.
char* TrimTrailingZeros(char* text);

// '0.5-x, y, 0.5+z' from three rows of coefficients of x, y, z and the translation.
CString& FormatSymmetryOperator(CString& out, const float* op);
// Lower-case Roman numerals ("mcmxciv"), "-" in front of a negative number, empty for 0.
CString FormatRomanNumeral(int n);
// "%8.6lg" with the exponent written short ('1.5e5', '2.5e-7').
CString& FormatCompactNumber(CString& out, double value);

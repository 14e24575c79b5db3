// Element symbols and atom labels.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

// The one- or two-letter symbol of an element code 0..109 ("?" for 0); empty above 109.
// buffer holds at least 3 bytes.
char* ElementNumberToSymbol(char* buffer, int code);
// Element code of a symbol, case-blind; a second letter 'h' is dropped except after R and T, so
// "CH3" reads as carbon. "Du" is 0; -1 when the text is no symbol (blanks among them).
int ElementSymbolToNumber(const char* text);
// Splits "Cl12" into "Cl" and "12" at the first of "([/#" or a digit within the first 31
// characters. element holds at least 3 bytes. FALSE, both outputs empty, when nothing splits.
BOOL SplitAtomLabel(const char* label, char* element, CString& rest);

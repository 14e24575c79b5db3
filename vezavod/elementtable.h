// The element table as the format readers and writers use it: symbols to element codes and back,
// atomic weights, and the number in a site label. The table itself is the structure model's.
#pragma once

#include "platform/core/types.h"

// Element code 0..109 of a symbol: the first character upper-cased, the second lower-cased when
// it is a letter and a blank otherwise; "Du" is 0; a second 'h' is dropped except after R and T
// ("Ch" reads as C). -1 when the pair is no symbol.
int LookupElementSymbol(const char* text);
// The one- or two-letter symbol of an element code; empty outside 0..109. buffer holds 3 bytes.
char* ElementSymbolOf(char* buffer, int element);
// Standard atomic weight in g/mol; 0 outside 1..109.
float AtomicWeight(int element);
// The number that begins at the label's first digit; 0 when it holds none.
int LabelNumber(const char* label);

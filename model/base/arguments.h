// The argument list of a command line such as "set(cell,5,6,7,90,90,90)".
#pragma once

#include "platform/core/array.h"
#include "platform/core/types.h"

// The part between the first "(" and the last ")", split at blanks and tabs (blankSeparated) or
// at "," and ")"; empty pieces are skipped. The array is emptied first.
int SplitArgumentList(const char* text, CStringArray& arguments, BOOL blankSeparated);

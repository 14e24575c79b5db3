// The line tokens of the kplot dialogue file.
#pragma once

#include "platform/core/array.h"

// Empties tokens and appends the tokens of the line, split at white space: a token after the
// first that opens with ' runs to the next ', one that opens with ( to the next ), without the
// quote or bracket characters and blanks included; one never closed runs to the end of the line.
// The number of tokens; 0 for a missing or empty line.
int SplitKplotTokens(const char* line, CStringArray& tokens);

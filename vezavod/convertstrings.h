// The conversion library's own string table, apart from the program's, whose numbers it would
// clash with.
#pragma once

#include "platform/core/types.h"

// The text of string id; empty for a number the table does not hold.
const char* ConvertString(UINT id);

// The string of a conversion result: its own message, or the general error.
UINT ConvertMessageId(int result);

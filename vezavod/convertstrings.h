// The conversion library's own string table, apart from the program's, whose numbers it would
// clash with.
#pragma once

#include "platform/core/types.h"

#include <exception>

// The text of string id; empty for a number the table does not hold.
const char* ConvertString(UINT id);

// The string of a conversion result: its own message, or the general error.
UINT ConvertMessageId(int result);

// The string of a conversion that an exception ended: memory ran out, or the library failed
// itself (a reader's or a writer's fault), which the user tells apart from a general error.
UINT ConvertExceptionMessageId(const std::exception& failure);

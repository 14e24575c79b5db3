// Replacing a file's content whole: the bytes go into a temporary file beside the target, reach
// the disk, and only then take the target's name, so that a failed or interrupted write leaves
// the old file (or none) and never a part of the new one.
#pragma once

#include "platform/core/types.h"

#include <cstddef>

// FALSE, with the target untouched, when any step fails.
BOOL ReplaceFileContent(LPCSTR path, const void* data, std::size_t size);

// Replacing a file's content whole: the bytes go into a temporary file beside the target, reach
// the disk, and only then take the target's name, so that a failed or interrupted write leaves
// the old file (or none) and never a part of the new one.
#pragma once

#include "platform/core/types.h"

#include <cstddef>
#include <string>

// FALSE, with the target untouched, when any step fails.
BOOL ReplaceFileContent(LPCSTR path, const void* data, std::size_t size);

// For content written piece by piece: a new empty file beside path, created exclusively with the
// permission bits of the file it is to replace (or of a new file), which its writer syncs and
// renames over path once complete. Empty when none can be made or path names other than a file.
std::string NewReplacementFile(LPCSTR path);

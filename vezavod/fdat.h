// The journal file beside an FDAT file, which holds the bibliography the entries lack.
#pragma once

#include "platform/core/cstring.h"

// The path of the journal file of an FDAT file: the extension of the file-name part replaced
// by ".JNL", or ".JNL" appended when that part has none (data.dir/out gives data.dir/out.JNL).
CString FdatJournalPath(const char* path);

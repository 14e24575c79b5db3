// DocumentOrigin: where a document's structure came from: the file the user opened, the
// structure container and the extracted record file that conversion may have made for it (both
// temporary unless the user opened the container itself), the source's time and format, and the
// structure's place in a container of several.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/types.h"

struct DocumentOrigin {
    CString sourcePath;
    CString containerPath;
    CString recordPath;
    LONGLONG sourceTime = 0;  // last-write time of the source when it was opened
    int formatCode = -1;
    int structureCount = -1;
    int structureIndex = -1;
};

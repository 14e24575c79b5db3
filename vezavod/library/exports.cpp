// libconvert.so's five functions, with C linkage; everything else in the library stays hidden.
#include "vezavod/convert.h"
#include "vezavod/entrypoints.h"

// Hands each call on, arguments unchanged, to the function of the same name in convertentry and
// returns its result as it comes, so nothing is checked here. C names carry no parameter types: a
// caller built against an older signature still links after a change.
#define CONVERT_EXPORT __attribute__((visibility("default")))

extern "C" {

CONVERT_EXPORT int GetFileFormat(const char* path)
{
    return convertentry::GetFileFormat(path);
}

CONVERT_EXPORT int VezavodFile(int fromFormat, int toFormat, const char* source, const char* destination)
{
    return convertentry::VezavodFile(fromFormat, toFormat, source, destination);
}

CONVERT_EXPORT int ExtractStructure(int index, const char* container, const char* destination)
{
    return convertentry::ExtractStructure(index, container, destination);
}

CONVERT_EXPORT int GetStructureCount(const char* container)
{
    return convertentry::GetStructureCount(container);
}

CONVERT_EXPORT int GetStructureCountEx(const char* path, int format, CWnd* counter)
{
    return convertentry::GetStructureCountEx(path, format, counter);
}
}

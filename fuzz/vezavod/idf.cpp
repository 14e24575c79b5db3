// Any bytes as X'Pert IDF phase files: imported, and what was read written again as CRYSTIN
// and FDAT.
#include "database_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return databasefuzz::ImportAndWriteAgain(data, size, FormatIdf, "idf_fuzz");
}

// Any bytes as a MOL2 file: imported, and what imports written as a kplot file.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatSybylMol2, "mol2_fuzz", data, size);
    return 0;
}

// Any bytes as an XYZ file: imported, and what imports written back as XYZ.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatXyz, "xyz_fuzz", data, size);
    return 0;
}

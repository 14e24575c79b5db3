// Any bytes as an MDL molfile or SD file: imported, and what imports written as a kplot file.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatMdlMol, "mdl_fuzz", data, size);
    return 0;
}

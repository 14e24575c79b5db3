// Any bytes as a SHELX instruction or result file: read, settled (occupation factors through the
// space group) and written back as SHELX.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatShelx, "shelx_fuzz", data, size);
    return 0;
}

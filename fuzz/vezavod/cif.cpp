// Any bytes as a CIF: merged with its global block, cut into data blocks, each read, settled
// and written back as CIF.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatCif, "cif_fuzz", data, size);
    return 0;
}

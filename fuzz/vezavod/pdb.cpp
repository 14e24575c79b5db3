// Any bytes as a PDB file: cut into entries at their HEADER records, each read, settled and
// written back as PDB.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatPdb, "pdb_fuzz", data, size);
    return 0;
}

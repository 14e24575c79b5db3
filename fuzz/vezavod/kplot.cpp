// Any bytes as a kplot dialogue file: imported, and what imports written as a kplot file.
#include "textimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    textimport::ImportAndExport(FormatKPlot, "kplot_fuzz", data, size);
    return 0;
}

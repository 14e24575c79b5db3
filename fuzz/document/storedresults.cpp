// A document file's stored results and molecules through save and reopen: a file that opens is
// saved, opened again and saved once more, and the two saves must be the same bytes with the same
// results, molecules and sites, so that nothing a document holds is lost or changed by keeping it.
#include "savereopen.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPelorinDoc doc;
    try {
        OpenDocument(doc, std::vector<BYTE>(data, data + size));
    } catch (const CException&) {
        return 0;
    }
    RequireSameAfterReopen(doc);
    return 0;
}

// A document file from outside: its head and structure records read by the document (everything
// derived from them built on loading), and the same bytes described for the load list.
#include "document/files/docinfo.h"
#include "document/pelorindoc.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/memfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    try {
        CPelorinDoc doc;
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        doc.Serialize(ar);
    } catch (const CException&) {
    }
    try {
        CPelorinDoc doc{DocumentOrigin()};
        CDocInfo info;
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        doc.ReadDocumentInfo(ar, info);
    } catch (const CException&) {
    }
    return 0;
}

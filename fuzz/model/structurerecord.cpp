// A structure record stream from outside (a document, an undo snapshot, a converted file) read
// into a structure, brought up to date from its parameters, its cell filled and its atoms
// connected: the road every opened file takes.
#include "model/structure.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/memfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Enough sites to reach every branch, few enough that filling a cell stays quick.
constexpr INT_PTR MaxFilledSites = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CStructure structure;
    try {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        structure.LoadFromArchive(ar);
    } catch (const CException&) {
        return 0;
    }
    if (structure.UpdateFromParameters() != 1 || structure.parms.sites.GetSize() > MaxFilledSites)
        return 0;
    const float unitCell[6] = {-0.01f, -0.01f, -0.01f, 1.01f, 1.01f, 1.01f};
    structure.FillStructure(1, unitCell, 1);
    structure.ConnectAtoms(0, nullptr, &structure.bondTypes.bondTypes, -1, nullptr);
    return 0;
}

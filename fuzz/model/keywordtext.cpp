// A keyword structure text (SIF) read into a new structure, which is then brought up to date from
// what was read: the road of the text's import.
#include "model/structure.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Enough sites to reach every branch, few enough that the update stays quick.
constexpr INT_PTR MaxUpdatedSites = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text's lines without their line ends, as a text file gives them.
    CStringArray lines;
    std::string line;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.Add(CString(line.c_str()));
            line.clear();
        } else if (data[i] != 0) {
            line += char(data[i]);
        }
    }
    CStructure structure;
    structure.ReadKeywordStructure(lines);
    if (structure.parms.sites.GetSize() <= MaxUpdatedSites)
        structure.UpdateFromParameters();
    return 0;
}

// Fuzzes the fit program's readers: the input is read as its command file and as a reference
// structure's configuration, whose energy and gradient are taken when it is small.

#include "fit/fitinput.h"
#include "fit/latticeenergy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream command(text), configuration(text);
    FitCommand fit;
    std::string error;
    std::vector<std::string> warnings;
    ReadFitCommand(command, fit, error, warnings);
    ReferenceStructure structure;
    if (ReadReferenceStructure(configuration, structure, error) && structure.atoms.size() <= 16 &&
        std::max({structure.cell[0], structure.cell[1], structure.cell[2]}) <= 30) {
        const std::size_t n = structure.atoms.size();
        const LatticeEnergy energy(structure, std::vector<int>(n * n, 0), 1);
        energy.Gradient();
    }
    return 0;
}

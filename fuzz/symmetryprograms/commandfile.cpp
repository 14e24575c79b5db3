// Fuzzes the symmetry programs' command files: the input's lines read as kplot's and as rgs's
// commands; what reads, when small, searched, transformed and written as the programs would.
#include "analysis/findsymmetry/programs/commandfile.h"
#include "analysis/findsymmetry/programs/programfiles.h"
#include "analysis/findsymmetry/programs/standardstructure.h"
#include "analysis/findsymmetry/programs/symmetrysearch.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace symmetryprograms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The search's work grows with the square of the atoms: small structures keep the runs quick.
    constexpr std::size_t MostAtoms = 24, MostOperations = 400;
    const std::vector<std::string> lines = SplitLines(std::string(reinterpret_cast<const char*>(data), size));
    KplotOutputFiles(lines);
    KplotCommands kplot;
    std::string error;
    if (ReadKplotCommands(lines, kplot, error) && kplot.structure.atoms.size() <= MostAtoms) {
        const SymmetryFound found = FindSymmetry(kplot.structure, kplot.tolerances);
        SymmetryListing(kplot.structure, kplot.tolerances, found, nullptr);
        OperationsForAssignment(kplot.structure, found);
        StandardStructure standard;
        if (StandardiseInGroup(kplot.structure, kplot.tolerances, kplot.group, kplot.merging, standard)) {
            CellTransformation(standard);
            TransformedStructure(standard, kplot.group);
        }
    }
    RgsCommands rgs;
    if (ReadRgsCommands(lines, rgs, error) && rgs.operations.size() <= MostOperations)
        Assignment(SpaceGroupOfOperations(rgs), rgs.operations.size());
    return 0;
}

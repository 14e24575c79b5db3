// kplot: the search for the symmetry elements of a structure and its transformation into the space
// group they make, run by Find Symmetry in its work folder with a command file as standard input
// (commandfile.h). Without "OTM," the file asks for the search: the listing of the elements goes
// to unit 8 (kp.out) and the operations for rgs to unit 7 (rgs.in). With it, the structure is
// taken into the default setting of the group its "RG" line names: the transformation goes to
// unit 8 (OTM.OUT) and the structure to the PUT file (TRAFO.OUT). A run that fails says why on
// standard error and leaves none of these files, an earlier run's included.
#include "analysis/findsymmetry/programs/commandfile.h"
#include "analysis/findsymmetry/programs/programfiles.h"
#include "analysis/findsymmetry/programs/standardstructure.h"
#include "analysis/findsymmetry/programs/symmetrysearch.h"

#include <cstdio>
#include <iostream>
#include <iterator>

using namespace symmetryprograms;

namespace {

int Failed(const std::string& error)
{
    std::fprintf(stderr, "kplot: %s\n", error.c_str());
    return 1;
}

std::string Unit(const KplotCommands& commands, int unit)
{
    const auto found = commands.units.find(unit);
    return found == commands.units.end() ? std::string() : found->second;
}

int Search(const KplotCommands& commands)
{
    const std::string listing = Unit(commands, 8), operations = Unit(commands, 7);
    if (listing.empty() || operations.empty())
        return Failed("the search needs units 8 and 7 opened");
    const SymmetryFound found = FindSymmetry(commands.structure, commands.tolerances);
    if (!found.dataset)
        return Failed(commands.structure.atoms.empty() ? "no atoms" : "no symmetry found within the tolerances");
    StandardStructure standard;
    const bool haveStandard =
        StandardiseInGroup(commands.structure, commands.tolerances, found.number, commands.merging, standard);
    std::string error;
    if (!WriteWholeFile(
            listing,
            SymmetryListing(commands.structure, commands.tolerances, found, haveStandard ? &standard : nullptr),
            error) ||
        !WriteWholeFile(operations, OperationsForAssignment(commands.structure, found), error))
        return Failed(error);
    return 0;
}

int Transform(const KplotCommands& commands)
{
    const std::string transformation = Unit(commands, 8);
    if (transformation.empty() || commands.structureFile.empty())
        return Failed("the transformation needs unit 8 opened and a PUT file");
    StandardStructure standard;
    if (!StandardiseInGroup(commands.structure, commands.tolerances, commands.group, commands.merging, standard))
        return Failed("the structure lacks the symmetry of space group " + std::to_string(commands.group) +
                      " within the tolerances");
    std::string error;
    if (!WriteWholeFile(transformation, CellTransformation(standard), error) ||
        !WriteWholeFile(commands.structureFile, TransformedStructure(standard, commands.group), error))
        return Failed(error);
    return 0;
}

}  // namespace

int main()
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const std::vector<std::string> lines = SplitLines(input);
    for (const std::string& file : KplotOutputFiles(lines))
        std::remove(file.c_str());
    KplotCommands commands;
    if (std::string error; !ReadKplotCommands(lines, commands, error))
        return Failed(error);
    return commands.transform ? Transform(commands) : Search(commands);
}

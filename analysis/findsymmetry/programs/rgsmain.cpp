// rgs: the space group of a set of operations, run by Find Symmetry in its work folder with the
// operations kplot found (rgs.in, commandfile.h) as standard input. It writes rgs.out: the
// merging line kplot takes on and "RG <number> ( HMS: <symbol> )", number 0 when the operations
// make no space group. A run that fails says why on standard error and leaves no rgs.out.
#include "analysis/findsymmetry/programs/commandfile.h"
#include "analysis/findsymmetry/programs/programfiles.h"

#include <spglib.h>

#include <cstdio>
#include <iostream>
#include <iterator>

using namespace symmetryprograms;

namespace {

constexpr const char* OutputFile = "rgs.out";

int Failed(const std::string& error)
{
    std::fprintf(stderr, "rgs: %s\n", error.c_str());
    return 1;
}

int SpaceGroupNumber(const RgsCommands& commands)
{
    const std::size_t count = commands.operations.size();
    if (count == 0)
        return 0;
    std::vector<int> rotations(9 * count);
    std::vector<double> translations(3 * count);
    for (std::size_t n = 0; n < count; ++n)
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                rotations[9 * n + 3 * i + j] = commands.operations[n].rotation[i][j];
            translations[3 * n + i] = commands.operations[n].translation[i];
        }
    const Matrix lattice = LatticeOfCell(commands.cell);
    double basis[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            basis[i][j] = lattice[i][j];
    const SpglibSpacegroupType type = spg_get_spacegroup_type_from_symmetry(
        reinterpret_cast<int(*)[3][3]>(rotations.data()), reinterpret_cast<double(*)[3]>(translations.data()),
        int(count), basis, commands.tolerance);
    return type.number;
}

}  // namespace

int main()
{
    std::remove(OutputFile);
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    RgsCommands commands;
    if (std::string error; !ReadRgsCommands(SplitLines(input), commands, error))
        return Failed(error);
    if (!commands.assign)
        return Failed("no RGS, request");
    std::string error;
    if (!WriteWholeFile(OutputFile, Assignment(SpaceGroupNumber(commands), commands.operations.size()), error))
        return Failed(error);
    return 0;
}

// rgs: the space group of a set of operations, run by Find Symmetry in its work folder with the
// operations kplot found (rgs.in, commandfile.h) as standard input. It writes rgs.out: the
// merging line kplot takes on and "RG <number> ( HMS: <symbol> )", number 0 when the operations
// make no space group. A run that fails says why on standard error and leaves no rgs.out.
#include "analysis/findsymmetry/programs/commandfile.h"
#include "analysis/findsymmetry/programs/programfiles.h"
#include "analysis/findsymmetry/programs/symmetrysearch.h"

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
    if (!WriteWholeFile(OutputFile, Assignment(SpaceGroupOfOperations(commands), commands.operations.size()), error))
        return Failed(error);
    return 0;
}

// The command files of the two symmetry programs, one command a line (a ';' starts another):
//
// kplot's, for the search and for the transformation:
//   NDLG, SE 1, AE 2, CNCL * * 1, DLG, EAE * <unit>, CLSE <unit>, END   accepted, no effect
//   Z a b c alpha beta gamma     the cell (edges from 1 to 2,000 Å)
//   ATOM A<type> <n> x y z       an atom of atom type <type> at fractional x, y, z
//   OPEN <unit> <file>           unit 8 is the listing (kp.out, OTM.OUT), unit 7 the operations
//                                for rgs (rgs.in)
//   SSI TolS TolT TolG *         the tolerances of the search
//   RG <number> ...              the space group to transform to, as rgs assigned it
//   RPSY ... <merge> ...         the tolerance in Å for merging symmetry-related atoms (the first
//                                number on the line)
//   NPZ * *                      accepted
//   OTM,                         transform (without it the file asks for the search)
//   PUT <file>                   the transformed structure
// rgs's, the operations kplot found followed by the request:
//   CELL a b c alpha beta gamma, TOLS <distance>, SYMM r00 r01 r02 r10 ... r22 t0 t1 t2,
//   RGS, RTF , END
// File names are plain names in the working folder.
#pragma once

#include "analysis/findsymmetry/programs/crystal.h"

#include <map>
#include <string>
#include <vector>

namespace symmetryprograms {

struct Tolerances {
    double symmetry = 0.5;  // TolS, Å
    double translation = 0.3;  // TolT, Å
    double lattice = 0.1;  // TolG, a factor of the angle tolerance
};

struct KplotCommands {
    Structure structure;
    bool haveCell = false;
    Tolerances tolerances;
    std::map<int, std::string> units;  // OPEN
    bool transform = false;  // OTM,
    int group = 0;  // RG
    double merging = 1.0;  // RPSY
    std::string structureFile;  // PUT
};

struct RgsCommands {
    std::array<double, 6> cell{};
    bool haveCell = false;
    double tolerance = 0.5;
    std::vector<Operation> operations;
    bool assign = false;  // RGS,
};

// The commands of the lines; false with a message naming the line for anything else.
bool ReadKplotCommands(const std::vector<std::string>& lines, KplotCommands& commands, std::string& error);
bool ReadRgsCommands(const std::vector<std::string>& lines, RgsCommands& commands, std::string& error);

// The files a kplot command file names for output (OPEN, PUT), whatever else it holds: they go
// before the program starts, so that a run that fails leaves none of an earlier run's.
std::vector<std::string> KplotOutputFiles(const std::vector<std::string>& lines);

// The lines of a stream's whole text, without their CR LF or LF ends.
std::vector<std::string> SplitLines(const std::string& text);
// A name that stays in the working folder: not empty, no separator, not "." or "..".
bool IsPlainFileName(const std::string& name);

}  // namespace symmetryprograms

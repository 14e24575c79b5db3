// The output files of the two symmetry programs, as texts: kplot's listing of the symmetry
// elements (kp.out) with the operations for rgs (rgs.in), rgs's assignment (rgs.out), and kplot's
// transformation (OTM.OUT) and transformed structure (TRAFO.OUT). Lines end in "\n".
#pragma once

#include "analysis/findsymmetry/programs/commandfile.h"
#include "analysis/findsymmetry/programs/standardstructure.h"
#include "analysis/findsymmetry/programs/symmetrysearch.h"

#include <string>

namespace symmetryprograms {

// The tolerance line ("Tolg: ... Tols: ... Tolt: ... Ref: ..."), one "A:" line per operation that
// is not a pure translation, a "Z" line per centre of symmetry and a "T" line per pure
// translation, each with its deviation in Å, and the transformation into the default setting
// (the new axes by columns) after "Transformed old basis".
std::string SymmetryListing(const Structure& structure, const Tolerances& tolerances, const SymmetryFound& found,
                            const StandardStructure* standard);
// CELL, TOLS and one SYMM line per operation.
std::string OperationsForAssignment(const Structure& structure, const SymmetryFound& found);
// "RG <number> ( HMS: <short symbol> )" after the merging line that kplot takes on, or "RG 0"
// when the operations make no space group.
std::string Assignment(int number, std::size_t operations);
// Line 2 "TZUR" and the origin shift, line 3 "TZ" and the new axes row by row.
std::string CellTransformation(const StandardStructure& standard);
// "Z" and the cell, "HMS" and the quoted symbol, "ATOM (<n>) '<name>' '<serial>' x y z" from
// n = 3 on.
std::string TransformedStructure(const StandardStructure& standard, int number);

// The whole file in the working folder, replaced at once; false with a message when it cannot be.
bool WriteWholeFile(const std::string& name, const std::string& text, std::string& error);

}  // namespace symmetryprograms

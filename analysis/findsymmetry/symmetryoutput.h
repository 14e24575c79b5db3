// The output files of the two outside symmetry programs, read from their lines: the cell
// transformation of the symmetry search, the space group the assignment found, the origin shift
// and transformation, the transformed structure, the symmetry elements and the lines that make a
// candidate of the tolerance scan. The files come from programs outside the system: every reader
// takes any bytes, reads what fits and leaves the rest.
#pragma once

#include "model/atomtypes.h"
#include "model/parms.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"

#include <vector>

// 4 x 4 matrices in the system's column order: element (row, column) at [4 * column + row].
void SetIdentityMatrix(float* matrix);

// The line after the last one that names the transformed old basis, read into the first three
// columns of the matrix, three numbers a column; numbers that cannot be read leave their
// elements. 1 when such a line was read, 0 when there is none (the marker missing or on the
// last line).
int ReadBasisTransformation(const CStringArray& lines, float* matrix);

// The last line beginning "RG" decides: "<symbol> (no. <number>)" into found and 1 when it names
// a number above 0 and a one-word symbol after "HMS:", -5 when it does not; -6 when no line
// begins "RG".
int ReadAssignedSpaceGroup(const CStringArray& lines, CString& found);

// Line 2 "TZUR x y z" into the origin shift, line 3 "TZ" and nine numbers into the nine
// elements (row by row) and the matrix's rows (the identity first). 1, or -3 when a line is
// missing or does not read whole (fields and matrix then as they were).
int ReadCellTransformation(const CStringArray& lines, float* originShift, float* elements, float* matrix);

// The transformed structure: the last "Z" line's six cell constants (-999 without one), the
// symbol between the quotes of the "HMS" line (upper case, a bar moved behind its digit) and one
// site per "ATOM" line from atom 3 on, with element and charge of the atom type its name numbers
// (1-based). 1, or -3 for a type number outside the types (outputs then emptied).
int ReadTransformedStructure(const CStringArray& lines, const CArray<CAtomType>& types, CString& symbol, float* cell,
                             CArray<CParm>& sites);
// Upper case, and the first '-' that stands before a digit moved behind it ("P-1" gives "P1-").
void NormaliseTransformedSymbol(CString& symbol);

// The rows of the symmetry-element lists, as shown.
struct SymmetryElementRow {
    CString type, direction, point, hub, deviation;
};
struct CentreRow {
    CString type, point, deviation;
};
// The block of element lines after the last tolerance line ("A:" lines, then "Z" and "T"
// lines).
void ReadSymmetryElements(const CStringArray& lines, std::vector<SymmetryElementRow>& elements,
                          std::vector<CentreRow>& centres);
// The index of the last line naming the three tolerances, -1 when none does.
int FindToleranceLine(const CStringArray& lines);
// What the scan keeps of one run: the text after "Ref:" on the tolerance line (or the first
// line), and the "A:", "Z " and "T " lines from the first "A:" line after it on, unchanged.
void ReadCandidateLines(const CStringArray& lines, CString& reference, CStringArray& elementLines);

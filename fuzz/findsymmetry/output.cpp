// Fuzzes the readers of the outside symmetry programs' output: the input's lines are read as
// kp.out (basis, symmetry elements, scan candidate), rgs.out (space group found), OTM.OUT (origin
// shift and transformation) and TRAFO.OUT (the transformed structure of a two-type structure).

#include "analysis/findsymmetry/symmetryoutput.h"
#include "fuzz/inputlines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStringArray lines;
    SplitInputLines(data, size, lines);

    float matrix[16];
    SetIdentityMatrix(matrix);
    ReadBasisTransformation(lines, matrix);
    std::vector<SymmetryElementRow> elements;
    std::vector<CentreRow> centres;
    ReadSymmetryElements(lines, elements, centres);
    CString reference;
    CStringArray elementLines;
    ReadCandidateLines(lines, reference, elementLines);

    CString found;
    ReadAssignedSpaceGroup(lines, found);

    float shift[3] = {};
    float trafo[9] = {};
    ReadCellTransformation(lines, shift, trafo, matrix);

    static CArray<CAtomType>* types = [] {
        auto* list = new CArray<CAtomType>;
        list->Add(CAtomType(11, 1.0f));
        list->Add(CAtomType(17, -1.0f));
        return list;
    }();
    CString symbol;
    float cell[6];
    CArray<CParm> sites;
    ReadTransformedStructure(lines, *types, symbol, cell, sites);
    return 0;
}

// The search for the symmetry of a structure, by spglib: its operations within the tolerances,
// and the transformation into the default setting of a space group (orvix's default code of the
// number: origin choice 2 where there are two, hexagonal axes for R, b unique for monoclinic).
#pragma once

#include "analysis/findsymmetry/programs/commandfile.h"
#include "analysis/findsymmetry/programs/crystal.h"

#include <spglib.h>

#include <memory>

namespace symmetryprograms {

struct DatasetDeleter {
    void operator()(SpglibDataset* dataset) const;
};
using Dataset = std::unique_ptr<SpglibDataset, DatasetDeleter>;

struct SymmetryFound {
    Dataset dataset;  // null when no symmetry could be determined
    double precision = 0;  // the distance tolerance in Å the dataset was found with
    std::vector<Operation> operations;  // in the structure's basis, the identity first
    int number = 0;  // of the space group
};

// The symmetry of the structure within the tolerances: spglib with TolS as distance tolerance and
// 50° x TolG as angle tolerance of the lattice; a pure translation that moves an atom further than
// TolT from its image makes the search repeat with TolT as distance tolerance, as does (halving
// it) a search spglib cannot finish. The distance tolerance is a quarter of the shortest cell edge
// at most. hallNumber 0 lets spglib choose the setting.
SymmetryFound FindSymmetry(const Structure& structure, const Tolerances& tolerances, int hallNumber = 0);

// The number of the space group the operations make (spglib, at the commands' tolerance), 0 when
// they make none.
int SpaceGroupOfOperations(const RgsCommands& commands);

// spglib's Hall number of orvix's default setting of the space-group number, 0 when unknown.
int DefaultHallNumber(int number);
// orvix's default code of the number, 0 when unknown.
int DefaultCode(int number);

}  // namespace symmetryprograms

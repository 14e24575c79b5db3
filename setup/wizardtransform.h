// Moving placed atoms and molecules from one space group into another: every position of the old
// group in the whole cell, one representative per orbit of the new group, each site with its
// Wyckoff position in the new group. The wizard's TransformPlacedAtoms runs it on its lists.
#pragma once

#include "model/base/diff42parms.h"
#include "model/parms.h"
#include "orvix/orvix_record.h"

#include <array>
#include <vector>

// What the transformation takes of a space group: its operators, the centring translations of
// its lattice (the zero one first) and its Wyckoff positions, the general one first.
struct SpaceGroupOperations {
    using Point = std::array<float, 3>;
    struct Position {
        int multiplicity;
        char letter;  // lower case
        OrvixRecord::Matrix onto;  // maps any point onto the position
    };
    // From the library's record; false for a code it does not know.
    bool Load(int code);

    std::vector<OrvixRecord::Matrix> operators;
    std::vector<Point> centrings;
    std::vector<Position> positions;
};

// The placed sites in the new group. A site with an undefined coordinate is kept as it was, with
// no position ('?'), for the user to place again. 1 done, -2 the new group has no Wyckoff
// positions (every site '?'), -3 the cell now holds another number of atoms than before.
int TransformPlacedSites(CArray<CParm>& sites, const SpaceGroupOperations& from, const SpaceGroupOperations& to);
// The placed molecules (those with an anchor atom) in the new group; molecules placed freely stay.
// cell holds a, b, c, alpha, beta, gamma.
void TransformPlacedMolecules(CArray<CDiff42Rigid>& molecules, const float* cell, const SpaceGroupOperations& from,
                              const SpaceGroupOperations& to);

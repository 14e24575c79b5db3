// A structure taken into the default setting of the space group its symmetry search found: the
// cell of that setting, the new axes, the origin shift, and one atom for each set of
// symmetry-equivalent atoms that the group's operations bring within the merging tolerance of
// each other, at the mean of their images.
#pragma once

#include "analysis/findsymmetry/programs/crystal.h"
#include "analysis/findsymmetry/programs/symmetrysearch.h"

#include <string>

namespace symmetryprograms {

struct StandardStructure {
    std::array<double, 6> cell{};
    Matrix newAxes{};  // row i: new axis i in the old axes; Miller indices go h' = newAxes h
    Vector originShift{};  // x' = newAxes^-T x + originShift
    std::string symbol;  // the full symbol of the setting ("P 1 21/c 1")
    struct Site {
        Atom atom;  // name and type as in the command file
        int serial = 0;  // counted within the atom type from 1
    };
    std::vector<Site> sites;
};

// The structure taken into the default setting of the space group with that number: false when it
// lacks that group's symmetry within the tolerances.
bool StandardiseInGroup(const Structure& structure, const Tolerances& tolerances, int group, double merging,
                        StandardStructure& result);

// Needs a search made with the Hall number of the group's default setting; false when the search
// found no symmetry.
bool Standardise(const Structure& structure, const SymmetryFound& found, double merging, StandardStructure& result);

}  // namespace symmetryprograms

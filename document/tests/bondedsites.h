// The bonds of a structure's picture as the pairs of sites they join, for tests of what a file
// opens bonded.
#pragma once

#include "model/structure.h"

#include <algorithm>
#include <set>
#include <utility>

// The pairs of site indices (lower first) that the shown ordinary bonds join.
inline std::set<std::pair<int, int>> BondedSites(const CStructure& s)
{
    std::set<std::pair<int, int>> bonded;
    for (INT_PTR b = FirstRealBond; b < s.bonds.bonds.GetSize(); ++b) {
        const CBond& bond = s.bonds.bonds[b];
        if (bond.IsHidden() || bond.kind != BondKindOrdinary)
            continue;
        const int p = s.atoms.atoms[bond.atom1].code.parmIndex, q = s.atoms.atoms[bond.atom2].code.parmIndex;
        bonded.insert({std::min(p, q), std::max(p, q)});
    }
    return bonded;
}

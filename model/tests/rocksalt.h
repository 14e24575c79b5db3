// Rock salt as the tests and benchmarks define it: NaCl in F m -3 m with a = 5.64 Å, Na+ at the
// origin and Cl- at the cell's centre.
#pragma once

#include "model/structure.h"

#include <cstring>
#include <tuple>

constexpr float RockSaltCell[6] = {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f};

inline void RockSaltSites(CArray<CParm>& sites)
{
    for (const auto& [element, charge, label, x] : {std::tuple{11, 1.0f, "Na1", 0.0f}, {17, -1.0f, "Cl1", 0.5f}}) {
        CParm site;
        site.element = BYTE(element);
        site.charge = charge;
        std::strcpy(site.label, label);
        site.xyz[0] = site.xyz[1] = site.xyz[2] = x;
        sites.Add(site);
    }
}

// The structure of rock salt: its space group, cell and the two sites.
inline void DefineRockSalt(CStructure& s)
{
    CArray<CParm> sites;
    RockSaltSites(sites);
    s.DefineStructure("F m -3 m", RockSaltCell, sites);
}

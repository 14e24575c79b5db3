// Structures of every crystal system, as published, for the symmetry programs' tests: each in its
// space group and expanded to P 1 (every generated site a site of its own), optionally pushed off
// its symmetry by a fixed pattern of displacements.
#pragma once

#include "model/structure.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace knownstructures {

struct KnownSite {
    int element;
    float charge;
    float x, y, z;
};

struct KnownStructure {
    const char* name;
    const char* symbol;
    int number;
    float cell[6];
    std::vector<KnownSite> sites;
};

inline const std::vector<KnownStructure>& Table()
{
    static const std::vector<KnownStructure> table = {
        // Triclinic, made up: two atoms in general positions of P -1.
        {"triclinic",
         "P -1",
         2,
         {5.10f, 6.20f, 7.30f, 80.0f, 85.0f, 95.0f},
         {{6, 0, 0.11f, 0.23f, 0.31f}, {8, 0, 0.36f, 0.17f, 0.72f}}},
        // Monoclinic: the salt of examples/salt.
        {"monoclinic",
         "P 1 21/c 1",
         14,
         {7.23f, 8.06f, 9.34f, 90.0f, 104.5f, 90.0f},
         {{50, 0, 0, 0, 0},
          {19, 0, 0.5f, 0, 0.5f},
          {17, 0, 0.2135f, 0.3382f, 0.1207f},
          {8, 0, 0.6241f, 0.1847f, 0.3126f},
          {8, 0, 0.1532f, 0.0718f, 0.3865f}}},
        // Orthorhombic, made up: general positions of P b c a.
        {"orthorhombic",
         "P b c a",
         61,
         {6.1f, 7.4f, 9.2f, 90, 90, 90},
         {{6, 0, 0.12f, 0.21f, 0.07f}, {7, 0, 0.31f, 0.04f, 0.18f}}},
        // Tetragonal: rutile.
        {"tetragonal",
         "P 42/m n m",
         136,
         {4.594f, 4.594f, 2.959f, 90, 90, 90},
         {{22, 0, 0, 0, 0}, {8, 0, 0.3053f, 0.3053f, 0}}},
        // Trigonal, rhombohedrally centred, on hexagonal axes: corundum.
        {"trigonal",
         "R -3 c",
         167,
         {4.759f, 4.759f, 12.991f, 90, 90, 120},
         {{13, 0, 0, 0, 0.3523f}, {8, 0, 0.3064f, 0, 0.25f}}},
        // Hexagonal: wurtzite.
        {"hexagonal",
         "P 63 m c",
         186,
         {3.250f, 3.250f, 5.207f, 90, 90, 120},
         {{30, 0, 1 / 3.0f, 2 / 3.0f, 0}, {8, 0, 1 / 3.0f, 2 / 3.0f, 0.382f}}},
        // Cubic, face-centred: rock salt.
        {"cubic", "F m -3 m", 225, {5.64f, 5.64f, 5.64f, 90, 90, 90}, {{11, 1, 0, 0, 0}, {17, -1, 0.5f, 0.5f, 0.5f}}},
        // Body-centred, origin choice 2: anatase.
        {"anatase",
         "I 41/a m d :2",
         141,
         {3.785f, 3.785f, 9.514f, 90, 90, 90},
         {{22, 0, 0, 0.75f, 0.125f}, {8, 0, 0, 0.25f, 0.0816f}}},
        // Face-centred, origin choice 2: silicon.
        {"silicon", "F d -3 m :2", 227, {5.431f, 5.431f, 5.431f, 90, 90, 90}, {{14, 0, 0.125f, 0.125f, 0.125f}}},
    };
    return table;
}

inline bool DefineKnown(CStructure& s, const KnownStructure& known)
{
    CArray<CParm> parms;
    for (const KnownSite& k : known.sites) {
        CParm site;
        site.element = BYTE(k.element);
        site.charge = k.charge;
        site.occupancy = 1.0f;
        std::snprintf(site.label, sizeof site.label, "X%d", int(parms.GetSize()) + 1);
        site.xyz[0] = k.x;
        site.xyz[1] = k.y;
        site.xyz[2] = k.z;
        parms.Add(site);
    }
    if (!s.DefineStructure(known.symbol, known.cell, parms))
        return false;
    s.UpdateFromParameters();
    return true;
}

// The structure in P 1 with every generated site of its group; each coordinate moved by up to
// shift Å in a fixed pattern.
inline bool DefineInP1(CStructure& s, const KnownStructure& known, float shift = 0)
{
    CStructure full;
    if (!DefineKnown(full, known))
        return false;
    CArray<CParm> parms;
    const CArray<CAtomSite>& sites = full.atomSites.sites;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        CParm site = full.parms.sites[sites[i].parmIndex];
        std::snprintf(site.label, sizeof site.label, "X%d", int(i) + 1);
        for (int k = 0; k < 3; ++k)
            site.xyz[k] = sites[i].xyz[k] + shift * std::sin(float(7 * i + 3 * k + 1)) / known.cell[k];
        parms.Add(site);
    }
    if (!s.DefineStructure("P 1", known.cell, parms))
        return false;
    s.UpdateFromParameters();
    return true;
}

}  // namespace knownstructures

// What a written structure file must give back, for the targets that write a structure and read
// it again: the cell, the atoms of a whole cell (each site expanded with the group read, with its
// element and position up to an origin shift), and site by site the occupancy and the isotropic
// displacement where the format keeps them, each within the digits the writer gives it. Values
// are compared only for structures whose values every format holds to its written digits.
#pragma once

#include "vezavod/container.h"
#include "vezavod/convert.h"
#include "vezavod/vezavoder.h"

#include "vezavod/tests/cellatoms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace writtenvalues {

// How closely a format gives back what it keeps; a negative tolerance: not kept.
struct Precision {
    int format;
    double cell;  // relative, of each cell value
    double position;  // fractional, of each coordinate
    double occupancy;
    double u;  // isotropic U in Å²
    bool bColumn;  // the isotropic value reads back as a B of no stated kind
};

// The loosest position tolerance of the formats: two atoms written this far apart may read back
// anywhere within it of each other.
constexpr double CoarsestPosition = 2e-3;

// The CIF's tolerances hold for four decimals of a coordinate and three of an occupancy, and
// for more; labels are not compared, as writers may make them unique or cut them short.
inline const Precision* PrecisionOf(int format)
{
    static const Precision table[] = {
        {FormatCif, 1e-3, 2e-4, 6e-4, 6e-6, false},
        {FormatShelx, 1e-3, 2e-4, -1, 6e-6, false},
        {FormatPdb, 1e-3, CoarsestPosition, 6e-3, 7e-5, true},
        {FormatCrystin, 1e-3, 2e-4, 6e-5, 6e-5, false},
        {FormatFdat, 1e-3, 2e-4, -1, -1, false},
        {FormatKPlot, 1e-3, 2e-4, -1, -1, false},
    };
    for (const Precision& p : table)
        if (p.format == format)
            return &p;
    return nullptr;
}

// The first structure of a container, null when there is none.
inline std::unique_ptr<CVezavoder> FirstStructure(const std::string& container)
{
    CArray<LONG> starts;
    CFile file;
    if (!file.Open(container.c_str(), CFile::modeRead | CFile::typeBinary))
        return nullptr;
    const int count = ReadContainerStarts(file, starts);
    file.Close();
    if (count < 1)
        return nullptr;
    auto v = std::make_unique<CVezavoder>(FormatContainer, FormatCif, container.c_str(), "");
    if (!v->m_fileIn.Open(container.c_str(), CFile::modeRead | CFile::typeBinary))
        return nullptr;
    v->m_aStructureOffsets.Copy(starts);
    v->Reset();
    return v->ReadStructureRecord(0) == 1 ? std::move(v) : nullptr;
}

// Each element code of no element as one: readers give a symbol they do not know 255 or 0.
inline int ElementOf(const tagPARM& p)
{
    return p.element == 255 ? 0 : p.element;
}

inline std::vector<cellatoms::CellAtom> AtomsOf(const CVezavoder& v, double tolerance)
{
    std::vector<cellatoms::CellAtom> atoms = cellatoms::CellAtoms(v, tolerance);
    for (cellatoms::CellAtom& atom : atoms)
        atom.element = atom.element == 255 ? 0 : atom.element;
    return atoms;
}

// Whether two atoms of one element lie within the tolerance of each other: the formats' digits
// would not tell them apart (atoms of two elements that share a site are told apart).
inline bool Crowded(const std::vector<cellatoms::CellAtom>& atoms, double tolerance)
{
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j)
            if (atoms[i].element == atoms[j].element && cellatoms::SamePoint(atoms[i].xyz, atoms[j].xyz, tolerance))
                return true;
    return false;
}

// Cells, positions and cell sizes that every format writes to its digits, with operators that
// make a group and atoms that the formats' digits tell apart: each written atom may move by the
// tolerance, so two atoms more than three tolerances apart still read back further apart than one.
inline bool Plain(const CVezavoder& v)
{
    for (int k = 0; k < 3; ++k)
        if (!(v.m_cell[k] >= 2 && v.m_cell[k] <= 60 && v.m_cell[k + 3] >= 60 && v.m_cell[k + 3] <= 120))
            return false;
    int placed = 0;
    for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i) {
        const tagPARM& p = v.m_aParms[i];
        if (!HasPosition(p))
            continue;
        ++placed;
        for (const float x : {p.x, p.y, p.z})
            if (!(std::fabs(x) <= 2))
                return false;
    }
    const SymmetryOperations operations = cellatoms::OperationsOf(v);
    return placed > 0 && operations.Valid() && operations.IsGroup() && placed * operations.Operations().size() <= 400 &&
           !Crowded(AtomsOf(v, 1e-4), 3 * CoarsestPosition);
}

inline std::vector<const tagPARM*> PlacedSites(const CVezavoder& v)
{
    std::vector<const tagPARM*> sites;
    for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i)
        if (HasPosition(v.m_aParms[i]))
            sites.push_back(&v.m_aParms[i]);
    return sites;
}

// The occupancy a format writes: none is full.
inline double Occupancy(const tagPARM& p)
{
    return p.occupancy == -999.0f ? 1.0 : double(p.occupancy);
}

// The isotropic U of a site whose value has a stated kind (Uiso, Biso, a Uani site's U(eq)), NaN
// for others; a value of no stated kind read from a B column is a B.
inline double IsotropicU(const tagPARM& p, bool bColumn)
{
    constexpr double BToU = 0.012665147250412552;
    if (p.isotropic == -999.0f)
        return NAN;
    if (p.displacementKind == 5 || (bColumn && p.displacementKind == 0))
        return double(p.isotropic) * BToU;
    return p.displacementKind == 4 || p.displacementKind == 1 ? double(p.isotropic) : NAN;
}

// What of the written structure differs from the structure read beyond the writer's digits; empty
// when nothing does.
inline std::string Differences(const CVezavoder& read, const CVezavoder& back, const Precision& precision)
{
    // A writer may round a value to the decimals its s.u. calls for.
    for (int k = 0; k < 6; ++k) {
        const double su = read.m_cell[6 + k] > 0 ? double(read.m_cell[6 + k]) : 0.0;
        if (!(std::fabs(back.m_cell[k] - read.m_cell[k]) <= precision.cell * std::max(1.0f, read.m_cell[k]) + su))
            return "the cell differs";
    }
    std::string differences =
        cellatoms::Differences(AtomsOf(read, 1e-4), AtomsOf(back, precision.position), precision.position);
    if (!differences.empty())
        return differences;
    // Site by site where the sites come back one for one (not as the atoms of a cell).
    const std::vector<const tagPARM*> a = PlacedSites(read);
    const std::vector<const tagPARM*> b = PlacedSites(back);
    if (a.size() != b.size())
        return "";
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string site = " of site " + std::to_string(i + 1) + " (" + a[i]->label + ")";
        if (ElementOf(*a[i]) != ElementOf(*b[i]))
            return "the element" + site + " differs";
        const double occupancy = Occupancy(*a[i]);
        if (precision.occupancy >= 0 && occupancy >= 0 && occupancy <= 1 &&
            !(std::fabs(Occupancy(*b[i]) - occupancy) <= precision.occupancy))
            return "the occupancy" + site + " differs";
        const bool isotropic = a[i]->displacementKind == 4 || a[i]->displacementKind == 5;
        const double u = isotropic ? IsotropicU(*a[i], false) : NAN;
        if (precision.u >= 0 && u > 0 && u < 5 && !(std::fabs(IsotropicU(*b[i], precision.bColumn) - u) <= precision.u))
            return "the isotropic displacement" + site + " differs";
    }
    return "";
}

}  // namespace writtenvalues

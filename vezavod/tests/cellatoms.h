// The atoms of one cell of a structure the conversion read: every placed site under every
// operation of the symmetry the structure carries (a code's setting, or the operators and
// centrings kept where no code names them), and how two such cells differ up to an origin shift.
#pragma once

#include "vezavod/symmetryoperations.h"
#include "vezavod/vezavoder.h"

#include "orvix/orvix_record.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace cellatoms {

struct CellAtom {
    int element;
    std::array<double, 3> xyz;
};

inline double Wrapped(double v)
{
    v -= std::floor(v);
    return v > 1 - 1e-9 ? 0.0 : v;
}

inline bool SamePoint(const std::array<double, 3>& a, const std::array<double, 3>& b, double tolerance)
{
    for (int k = 0; k < 3; ++k) {
        const double d = a[size_t(k)] - b[size_t(k)];
        if (std::fabs(d - std::round(d)) > tolerance)
            return false;
    }
    return true;
}

inline SymmetryOperations OperationsOf(const CVezavoder& v)
{
    OrvixRecord record;
    if (v.m_nSpaceGroupCode > 0 && record.Fill(v.m_nSpaceGroupCode))
        return SymmetryOperations(record);
    if (v.m_nOperators == 0) {
        const float identity[1][12] = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}};
        return SymmetryOperations(identity, 1, v.m_aCentrings, 0);
    }
    return SymmetryOperations(v.m_aOperators, v.m_nOperators, v.m_aCentrings, v.m_nCentrings);
}

// The atoms of one cell: every placed site under every operation, coinciding images once; none
// when the operations are no valid set.
inline std::vector<CellAtom> CellAtoms(const CVezavoder& v, double tolerance)
{
    const SymmetryOperations operations = OperationsOf(v);
    std::vector<CellAtom> atoms;
    if (!operations.Valid())
        return atoms;
    for (INT_PTR i = 0; i < v.m_aParms.GetSize(); ++i) {
        const tagPARM& p = v.m_aParms[i];
        if (!HasPosition(p))
            continue;
        for (const SymmetryOperations::Operation& op : operations.Operations()) {
            float m[12];
            SymmetryOperations::ToMatrix(op, m);
            const double xyz[3] = {p.x, p.y, p.z};
            std::array<double, 3> image;
            for (int r = 0; r < 3; ++r)
                image[size_t(r)] =
                    Wrapped(m[4 * r] * xyz[0] + m[4 * r + 1] * xyz[1] + m[4 * r + 2] * xyz[2] + double(m[4 * r + 3]));
            bool seen = false;
            for (const CellAtom& atom : atoms)
                seen = seen || (atom.element == p.element && SamePoint(atom.xyz, image, tolerance));
            if (!seen)
                atoms.push_back({p.element, image});
        }
    }
    return atoms;
}

// Problems of b against a: the count, or no origin shift (in 24ths) that maps every atom of a onto
// one of b.
inline std::string Differences(const std::vector<CellAtom>& a, const std::vector<CellAtom>& b, double tolerance)
{
    if (a.size() != b.size())
        return "atoms per cell " + std::to_string(a.size()) + " != " + std::to_string(b.size());
    if (a.empty())
        return "";
    for (const CellAtom& candidate : b) {
        if (candidate.element != a[0].element)
            continue;
        std::array<double, 3> shift;
        for (size_t k = 0; k < 3; ++k)
            shift[k] = std::round(24 * (candidate.xyz[k] - a[0].xyz[k])) / 24;
        bool all = true;
        for (size_t i = 0; i < a.size() && all; ++i) {
            std::array<double, 3> moved;
            for (size_t k = 0; k < 3; ++k)
                moved[k] = a[i].xyz[k] + shift[k];
            bool found = false;
            for (const CellAtom& other : b)
                found = found || (other.element == a[i].element && SamePoint(other.xyz, moved, tolerance));
            all = found;
        }
        if (all)
            return "";
    }
    return "no origin shift maps the atoms onto the written ones";
}

}  // namespace cellatoms

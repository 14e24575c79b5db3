// CAtomCodeIndex: the created atoms by symmetry code, for operations that add many atoms. It
// gives the same answers as CAtoms::AddAtom, whose linear search would make a fill quadratic in
// the atoms of the picture. An index serves one operation: atoms appended behind its back are
// taken in at the next call, but any other change of the list needs a new index.
#pragma once

#include "atoms.h"

#include <cstdint>
#include <unordered_map>

class CAtomCodeIndex {
public:
    explicit CAtomCodeIndex(CAtoms& atoms);

    // As CAtoms::AddAtom: the index of the appended or revived atom, -1 when a visible atom has
    // the code already; index receives the index of the atom with that code, or of the new one.
    int AddAtom(const CAtom& atom, int* index = nullptr);
    // The first atom from the reserved ones on with the code, -1 for none.
    int Find(const SymmetryCode& code);

private:
    static std::uint64_t Key(const SymmetryCode& code);
    void TakeNewAtoms();

    CAtoms& m_atoms;
    INT_PTR m_indexed = FirstRealAtom;
    std::unordered_map<std::uint64_t, int> m_first;
};

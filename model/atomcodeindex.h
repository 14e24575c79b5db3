// CAtomCodeIndex: the created atoms by symmetry code, for operations that add many atoms. It
// gives the same answers as CAtoms::AddAtom, whose linear search would make a fill quadratic in
// the atoms of the picture. An index serves one operation: atoms appended behind its back are
// taken in at the next call, but any other change of the list needs a new index.
#pragma once

#include "atoms.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // The slot of the key in the table: its own, or the empty one where it would go.
    std::size_t Slot(std::uint64_t key) const;
    // Makes the table twice as large when it is half full.
    void Grow();

    CAtoms& m_atoms;
    INT_PTR m_indexed = FirstRealAtom;
    // Per code the first atom with it, in a table of a power of two slots searched from the
    // key's mixed bits one slot after the next (an atom of -1 leaves the slot empty): a fill or
    // completion looks up every atom it reaches, which a node per entry makes far slower.
    struct Entry {
        std::uint64_t key;
        int atom;
    };
    std::vector<Entry> m_table;
    std::size_t m_used = 0;
};

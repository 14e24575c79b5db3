// The created bonds of the structure picture. Each atom reaches its own bonds through a chain
// threaded through the list: firstBond of the atom names the first, and each bond carries the
// next link for each of its two atoms. Chains keep the order of insertion and include hidden
// bonds; as with atoms, a removed bond is hidden and revived in place so indices stay stable.
#pragma once

#include "platform/core/array.h"
#include "platform/core/object.h"
#include "platform/core/types.h"

#include <vector>

class CArchive;
class CAtom;
class CAtoms;

// Bond kinds.
constexpr SHORT BondKindOrdinary = 0;
constexpr SHORT BondKindAxis = 128;
constexpr SHORT BondKindCellEdge = 129;

// Bond flags.
constexpr WORD BondHidden = 0x80;

// Bonds 0 to 2 join marker atom 0 with markers 1, 2 and 3: the cell axes.
constexpr int FirstRealBond = 3;

class CBond : public CObject {
    DECLARE_SERIAL(CBond)
public:
    CBond();
    CBond(int a1, int a2) : CBond()
    {
        atom1 = a1;
        atom2 = a2;
    }
    CBond(const CBond&) = default;
    CBond& operator=(const CBond&) = default;

    // The drawn line and the rectangle that picks it, at least thickness pixels across.
    void SetScreenLine(int thickness, int x1, int y1, int x2, int y2);
    bool IsHidden() const { return (flags & BondHidden) != 0; }
    bool Joins(int a, int c) const { return (atom1 == a && atom2 == c) || (atom1 == c && atom2 == a); }
    // The link that continues the chain of atom.
    LONG& NextFor(int atom) { return atom1 == atom ? nextBond1 : nextBond2; }
    LONG NextFor(int atom) const { return atom1 == atom ? nextBond1 : nextBond2; }
    // The 32-byte element of record 307.
    void Serialize(CArchive& ar) override;

    LONG atom1;
    LONG atom2;
    LONG nextBond1;
    LONG nextBond2;
    LONG ruleIndex;
    LONG designIndex;
    LONG labelIndex;
    SHORT kind;
    WORD flags;
    LONG screenLine[4];
    RECT hitRect;
    LONG hitThickness;
};

class CBonds : public CObject {
    DECLARE_SERIAL(CBonds)
public:
    CBonds();
    CBonds(const CBonds&) = delete;
    CBonds& operator=(const CBonds&) = delete;

    void RemoveAll();
    // bond has both next links -1 and names two atoms of atoms. Returns the index of the appended
    // or revived bond, -1 when a visible bond joins the two atoms already; index receives the
    // index of the bond joining them, or of the appended one.
    int InsertBond(const CBond& bond, CAtoms& atoms, int* index = nullptr);
    int FindLastBond(int atomIndex, const CAtom& atom) const;
    // The bonds of the atom's chain in chain order; empty when it has none. Return the count.
    int GetAtomBonds(int atomIndex, const CAtom& atom, std::vector<CBond*>& out);
    int GetAtomBondIndices(int atomIndex, const CAtom& atom, std::vector<int>& out) const;
    // For each bond of the chain its other atom.
    int GetNeighbours(int atomIndex, const CAtom& atom, std::vector<int>& out) const;
    // Same atom1 and atom2 in this order.
    int FindBond(const CBond& bond) const;
    int FindByLabel(int label) const;
    int CountVisibleBonds() const;
    int CountCellEdges() const;
    // Record 307. Storing writes the whole record, nothing for an empty list; loading starts at
    // the version word, the caller having taken tag and length.
    void Serialize(CArchive& ar) override;
    // After loading: a bond naming an atom outside 0..atomCount-1 is dropped; a chain link,
    // rule, design or label index outside its list becomes -1. Returns the number of bonds
    // dropped; the chains are to be rebuilt from the bond list afterwards.
    int ValidateIndices(int atomCount, int ruleCount, int designCount, int labelCount);

    CArray<CBond> bonds;

private:
    // Visits the bond indices of the chain, at most bondCount of them and only while the links
    // name bonds of the list.
    template <class Visit>
    void WalkChain(int atomIndex, const CAtom& atom, Visit visit) const;
};

/*
 * Keeps the list of created bonds and the chains that lead from an atom to its bonds. A chain
 * starts at the atom's firstBond and runs through links stored in the list, so InsertBond changes
 * atoms and list together. The queries for one atom go through WalkChain, while FindBond,
 * FindByLabel and the counts scan the list and need no chains. After loading, ValidateIndices
 * tests the stored indices against the sizes of the lists they refer to.
 */
#include "bonds.h"

#include "atoms.h"
#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <utility>

IMPLEMENT_SERIAL(CBond, CObject, 0)
IMPLEMENT_SERIAL(CBonds, CObject, 0)

namespace {

constexpr LONG BondsTag = 307;
constexpr LONG BondsVersion = 1;
// Seven LONGs make 28 bytes, kind and flags add 2 each. The record length is computed from this,
// so CBond::Serialize must keep to the same sum.
constexpr LONG BondBytes = 32;

}  // namespace

// ---- CBond

CBond::CBond()
    : atom1(-1), atom2(-1), nextBond1(-1), nextBond2(-1), ruleIndex(-1), designIndex(-1), labelIndex(-1),
      kind(BondKindOrdinary), flags(0), screenLine{}, hitRect{}, hitThickness(-1)
{
}

void CBond::SetScreenLine(int thickness, int x1, int y1, int x2, int y2)
{
    screenLine[0] = x1;
    screenLine[1] = y1;
    screenLine[2] = x2;
    screenLine[3] = y2;
    RECT r{x1, y1, x2 + 1, y2 + 1};
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    const int t = std::max(thickness, 2);
    const int width = r.right - r.left;
    // Each side moves out by the whole shortfall: a vertical line at x = 50 with t = 4 has left 50
    // and right 51, is 3 short, and ends as 47 to 54.
    if (width < t) {
        r.left -= t - width;
        r.right += t - width;
    }
    const int height = r.bottom - r.top;
    if (height < t) {
        r.top -= t - height;
        r.bottom += t - height;
    }
    hitRect = r;
    hitThickness = t;
}

// The screen line and hit rectangle are not stored; loading leaves them as they were.
void CBond::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << atom1 << atom2 << nextBond1 << nextBond2 << ruleIndex << designIndex << labelIndex << kind << flags;
    else
        ar >> atom1 >> atom2 >> nextBond1 >> nextBond2 >> ruleIndex >> designIndex >> labelIndex >> kind >> flags;
}

// ---- CBonds

CBonds::CBonds()
{
    RemoveAll();
}

void CBonds::RemoveAll()
{
    bonds.RemoveAll();
}

// Counting steps against bondCount ends the walk even when damaged links form a loop. visit
// returns false to stop early.
template <class Visit>
void CBonds::WalkChain(int atomIndex, const CAtom& atom, Visit visit) const
{
    LONG b = atom.firstBond;
    for (LONG step = 0; step < atom.bondCount && b >= 0 && b < bonds.GetSize(); ++step) {
        if (!visit(int(b)))
            return;
        b = bonds[b].NextFor(atomIndex);
    }
}

int CBonds::InsertBond(const CBond& bond, CAtoms& atoms, int* index)
{
    const int a = bond.atom1;
    const int c = bond.atom2;
    CAtom& first = atoms.atoms[a];
    CAtom& second = atoms.atoms[c];

    int found = -1;
    // One chain is enough to search, because an inserted bond hangs in the chains of both its
    // atoms.
    WalkChain(a, first, [&](int b) {
        if (bonds[b].Joins(a, c))
            found = b;
        return found < 0;
    });
    if (found >= 0) {
        if (index != nullptr)
            *index = found;
        CBond& existing = bonds[found];
        if (!existing.IsHidden())
            return -1;
        // Revival leaves the chain links, atom order, kind and rule of the old entry as they are;
        // only design and label come from the new bond.
        existing.designIndex = bond.designIndex;
        existing.labelIndex = bond.labelIndex;
        existing.flags &= WORD(~BondHidden);
        return found;
    }

    const int n = int(bonds.GetSize());
    if (index != nullptr)
        *index = n;
    // n is the index the bond will get from Add below. With atom 5 holding the chain 3, 8 and n =
    // 12, the link of bond 8 for atom 5 becomes 12 and bondCount goes from 2 to 3; without the
    // increment WalkChain would stop before the new bond.
    auto linkAtEnd = [this, n](int atomIndex, CAtom& atom) {
        const int last = FindLastBond(atomIndex, atom);
        if (last >= 0)
            bonds[last].NextFor(atomIndex) = n;
        else
            atom.firstBond = n;
        ++atom.bondCount;
    };
    linkAtEnd(a, first);
    linkAtEnd(c, second);
    bonds.Add(bond);
    return n;
}

int CBonds::FindLastBond(int atomIndex, const CAtom& atom) const
{
    int last = -1;
    WalkChain(atomIndex, atom, [&](int b) {
        last = b;
        return bonds[b].NextFor(atomIndex) != -1;
    });
    return last;
}

// The pointers lead into the list itself and must not be kept across an insertion or removal.
int CBonds::GetAtomBonds(int atomIndex, const CAtom& atom, std::vector<CBond*>& out)
{
    out.clear();
    WalkChain(atomIndex, atom, [&](int b) {
        out.push_back(&bonds[b]);
        return true;
    });
    return int(out.size());
}

int CBonds::GetAtomBondIndices(int atomIndex, const CAtom& atom, std::vector<int>& out) const
{
    out.clear();
    WalkChain(atomIndex, atom, [&](int b) {
        out.push_back(b);
        return true;
    });
    return int(out.size());
}

int CBonds::GetNeighbours(int atomIndex, const CAtom& atom, std::vector<int>& out) const
{
    out.clear();
    WalkChain(atomIndex, atom, [&](int b) {
        out.push_back(bonds[b].atom1 == atomIndex ? bonds[b].atom2 : bonds[b].atom1);
        return true;
    });
    return int(out.size());
}

int CBonds::FindBond(const CBond& bond) const
{
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i)
        if (bonds[i].atom1 == bond.atom1 && bonds[i].atom2 == bond.atom2)
            return int(i);
    return -1;
}

// Skips the three axis bonds. A label of -1 finds the first bond that has no label.
int CBonds::FindByLabel(int label) const
{
    for (INT_PTR i = FirstRealBond; i < bonds.GetSize(); ++i)
        if (bonds[i].labelIndex == label)
            return int(i);
    return -1;
}

int CBonds::CountVisibleBonds() const
{
    int count = 0;
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i)
        if (bonds[i].kind == BondKindOrdinary && !bonds[i].IsHidden())
            ++count;
    return count;
}

int CBonds::CountCellEdges() const
{
    int count = 0;
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i)
        if (bonds[i].kind == BondKindCellEdge && !bonds[i].IsHidden())
            ++count;
    return count;
}

void CBonds::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const LONG count = LONG(bonds.GetSize());
        if (count == 0)
            return;
        // The length covers version and count, 8 bytes, but not tag and length: two bonds give 8 +
        // 64 = 72.
        ar << BondsTag << LONG(8 + BondBytes * count) << BondsVersion << count;
        for (INT_PTR i = 0; i < count; ++i)
            bonds[i].Serialize(ar);
        return;
    }
    LONG version;
    ar >> version;
    const LONG count = ReadRecordCount(ar);
    // Entries are added one by one, so that a damaged count meets the end of the data before it
    // can claim memory.
    for (LONG i = 0; i < count; ++i) {
        if (i < bonds.GetSize()) {
            bonds[i].Serialize(ar);
            continue;
        }
        CBond bond;
        bond.Serialize(ar);
        bonds.Add(bond);
    }
    if (bonds.GetSize() > count)
        bonds.SetSize(count);
}

int CBonds::ValidateIndices(int atomCount, int ruleCount, int designCount, int labelCount)
{
    auto badAtom = [atomCount](LONG a) { return a < 0 || a >= atomCount; };
    int dropped = 0;
    // Backwards, so that RemoveAt shifts only entries already tested.
    for (INT_PTR i = bonds.GetSize() - 1; i >= 0; --i) {
        if (badAtom(bonds[i].atom1) || badAtom(bonds[i].atom2)) {
            bonds.RemoveAt(i);
            ++dropped;
        }
    }
    const int bondCount = int(bonds.GetSize());
    // -1 stands for none and passes: with count 5, indices -1 to 4 stay, while -2 and 5 become -1.
    auto check = [](LONG& index, int count) {
        if (index < -1 || index >= count)
            index = -1;
    };
    for (INT_PTR i = 0; i < bonds.GetSize(); ++i) {
        CBond& b = bonds[i];
        check(b.nextBond1, bondCount);
        check(b.nextBond2, bondCount);
        check(b.ruleIndex, ruleCount);
        check(b.designIndex, designCount);
        check(b.labelIndex, labelCount);
    }
    return dropped;
}

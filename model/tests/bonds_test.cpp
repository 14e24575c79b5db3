/*
 * Checks the bond list and the chains that link the bonds of an atom. An atom holds the index of
 * its first bond and a bond count; each bond holds two links, one for each of its atoms, which
 * lead to that atom's next bond. InsertBond keeps these in step, so it needs the atoms as well as
 * the bond. The record tests fix the stored bytes, and the last tests damage indices on purpose to
 * see that validation and chain walks cope with them.
 */
#include "model/bonds.h"

#include "model/atoms.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

// Ten atoms and three axis bonds exist before each test. The axis bonds take the indices 0 to 2,
// which is why the first inserted bond gets index 3.
class BondsTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 10; ++i) {
            CAtom atom;
            atom.code.parmIndex = i < FirstRealAtom ? -1 : i;
            atom.kind = i < FirstRealAtom ? AtomKindMarker : AtomKindSite;
            atoms.atoms.Add(atom);
        }
        // The axis bonds as the structure writes them: present, but in no chain.
        for (int i = 1; i <= 3; ++i) {
            // Added straight to the array and not through InsertBond, so the atoms' counts and
            // first bonds do not change.
            CBond axis(0, i);
            axis.kind = BondKindAxis;
            bonds.bonds.Add(axis);
        }
    }

    int Insert(int a, int c, int* index = nullptr, int design = -1, int label = -1)
    {
        CBond bond(a, c);
        bond.designIndex = design;
        bond.labelIndex = label;
        return bonds.InsertBond(bond, atoms, index);
    }

    std::vector<int> Neighbours(int atom)
    {
        std::vector<int> out;
        bonds.GetNeighbours(atom, atoms.atoms[atom], out);
        return out;
    }

    CAtoms atoms;
    CBonds bonds;
};

TEST(BondTest, NewBondDefaults)
{
    CBond bond;
    EXPECT_EQ(bond.atom1, -1);
    EXPECT_EQ(bond.atom2, -1);
    EXPECT_EQ(bond.nextBond1, -1);
    EXPECT_EQ(bond.nextBond2, -1);
    EXPECT_EQ(bond.ruleIndex, -1);
    EXPECT_EQ(bond.designIndex, -1);
    EXPECT_EQ(bond.labelIndex, -1);
    EXPECT_EQ(bond.kind, 0);
    EXPECT_EQ(bond.flags, 0);
    EXPECT_EQ(bond.hitThickness, -1);
    EXPECT_EQ(bond.hitRect.right, 0);
}

struct LineCase {
    int thickness, x1, y1, x2, y2;
    RECT expected;
    int storedThickness;
};

// The expected rectangles show how direction matters: x from 10 to 30 gives 10 to 31, while x from
// 30 to 10 gives 11 to 30.
class ScreenLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ScreenLineTest, HitRectangleIsAtLeastTheThickness)
{
    const LineCase& c = GetParam();
    CBond bond;
    bond.SetScreenLine(c.thickness, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(bond.screenLine[0], c.x1);
    EXPECT_EQ(bond.screenLine[3], c.y2);
    EXPECT_EQ(bond.hitRect.left, c.expected.left);
    EXPECT_EQ(bond.hitRect.top, c.expected.top);
    EXPECT_EQ(bond.hitRect.right, c.expected.right);
    EXPECT_EQ(bond.hitRect.bottom, c.expected.bottom);
    EXPECT_EQ(bond.hitThickness, c.storedThickness);
}

// In the first case a thickness of 1 is raised to 2, and the flat line gets a rectangle 3 high,
// from 19 to 22. The third line spans 19 by 19, more than its thickness of 3, so nothing is
// widened.
INSTANTIATE_TEST_SUITE_P(Lines, ScreenLineTest,
                         testing::Values(LineCase{1, 10, 20, 30, 20, {10, 19, 31, 22}, 2},  // horizontal, thin
                                         LineCase{5, 40, 10, 40, 30, {36, 10, 45, 31}, 5},  // vertical
                                         LineCase{3, 30, 40, 10, 20, {11, 21, 30, 40}, 3},  // reversed, wide enough
                                         LineCase{4, 30, 20, 10, 21, {11, 18, 30, 24}, 4}));  // reversed, flat

TEST_F(BondsTest, ChainsKeepInsertionOrder)
{
    // -5 is a value no call returns, so the check below proves that the index was written.
    int index = -5;
    EXPECT_EQ(Insert(5, 9, &index), 3);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(Insert(5, 7), 4);
    EXPECT_EQ(Insert(2, 5), 5);

    // A neighbour is the other end of the bond, whichever place the atom has in it: bond 5 is
    // stored as 2, 5 and gives 2 here.
    EXPECT_EQ(Neighbours(5), (std::vector<int>{9, 7, 2}));
    EXPECT_EQ(Neighbours(9), (std::vector<int>{5}));
    EXPECT_EQ(Neighbours(2), (std::vector<int>{5}));
    EXPECT_EQ(atoms.atoms[5].bondCount, 3);
    EXPECT_EQ(atoms.atoms[5].firstBond, 3);
    EXPECT_EQ(bonds.FindLastBond(5, atoms.atoms[5]), 5);
    EXPECT_EQ(bonds.FindLastBond(8, atoms.atoms[8]), -1);

    std::vector<int> indices;
    EXPECT_EQ(bonds.GetAtomBondIndices(5, atoms.atoms[5], indices), 3);
    EXPECT_EQ(indices, (std::vector<int>{3, 4, 5}));
    std::vector<CBond*> refs;
    EXPECT_EQ(bonds.GetAtomBonds(5, atoms.atoms[5], refs), 3);
    EXPECT_EQ(refs[2], &bonds.bonds[5]);
    // Atom 5 is the second atom of bond 5, so that bond continues its chain through nextBond2.
    EXPECT_EQ(bonds.bonds[3].nextBond1, 4);
    EXPECT_EQ(bonds.bonds[4].nextBond1, 5);
    EXPECT_EQ(bonds.bonds[5].nextBond2, -1);

    // Both vectors still hold the results for atom 5, so this also checks that they are emptied
    // for an atom without bonds.
    EXPECT_EQ(bonds.GetAtomBondIndices(8, atoms.atoms[8], indices), 0);
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(bonds.GetAtomBonds(8, atoms.atoms[8], refs), 0);
    EXPECT_TRUE(refs.empty());
}

TEST_F(BondsTest, InsertRefusesAVisibleBondInEitherOrder)
{
    Insert(5, 9);
    int index = -5;
    // The bond exists as 5, 9 and is visible. The call returns -1 but still reports the index of
    // the existing bond, and the design 4 passed with it is not taken over.
    EXPECT_EQ(Insert(9, 5, &index, 4), -1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(bonds.bonds.GetSize(), 4);
    EXPECT_EQ(bonds.bonds[3].designIndex, -1);
    EXPECT_EQ(atoms.atoms[5].bondCount, 1);
    EXPECT_EQ(atoms.atoms[9].bondCount, 1);
}

TEST_F(BondsTest, InsertRevivesAHiddenBondInPlace)
{
    Insert(5, 9);
    Insert(5, 7);
    // 0x01 is set next to the hidden flag to show that reviving clears only the latter.
    bonds.bonds[3].flags = BondHidden | 0x01;
    bonds.bonds[3].ruleIndex = 2;
    int index = -5;
    // Design and label come from the new bond, while the rule and the links stay. The bond never
    // left its chains, so counting it again would make bondCount too large.
    EXPECT_EQ(Insert(5, 9, &index, 6, 1), 3);
    EXPECT_EQ(index, 3);
    const CBond& revived = bonds.bonds[3];
    EXPECT_EQ(revived.flags, 0x01);
    EXPECT_EQ(revived.designIndex, 6);
    EXPECT_EQ(revived.labelIndex, 1);
    EXPECT_EQ(revived.ruleIndex, 2);
    EXPECT_EQ(revived.nextBond1, 4);
    EXPECT_EQ(bonds.bonds.GetSize(), 5);
    EXPECT_EQ(atoms.atoms[5].bondCount, 2);
    EXPECT_EQ(atoms.atoms[9].bondCount, 1);
}

TEST_F(BondsTest, SearchesAndCounts)
{
    Insert(5, 9, nullptr, -1, 4);
    Insert(6, 7);
    CBond edge(4, 8);
    edge.kind = BondKindCellEdge;
    bonds.InsertBond(edge, atoms, nullptr);
    edge = CBond(6, 8);
    edge.kind = BondKindCellEdge;
    edge.flags = BondHidden;
    bonds.InsertBond(edge, atoms, nullptr);
    // Now bond 3 is visible, bond 4 hidden, bond 5 a visible cell edge and bond 6 a hidden one.
    // Each of the two counts below therefore comes to 1.
    bonds.bonds[4].flags = BondHidden;
    // An axis bond carries label 7, yet the search by label must not return it.
    bonds.bonds[0].labelIndex = 7;

    EXPECT_EQ(bonds.FindBond(CBond(5, 9)), 3);
    // Unlike InsertBond, this search compares the atoms in the given order, so the swapped pair is
    // not found.
    EXPECT_EQ(bonds.FindBond(CBond(9, 5)), -1);
    EXPECT_EQ(bonds.FindBond(CBond(0, 2)), 1);
    EXPECT_EQ(bonds.FindByLabel(4), 3);
    EXPECT_EQ(bonds.FindByLabel(7), -1);
    EXPECT_EQ(bonds.CountVisibleBonds(), 1);
    EXPECT_EQ(bonds.CountCellEdges(), 1);
}

// One bond takes 32 bytes: seven 4-byte indices and two 2-byte values for kind and flags.
void PutBond(Bytes& out, int a1, int a2, int n1, int n2, int rule, int design, int label, int kind, int flags)
{
    for (int v : {a1, a2, n1, n2, rule, design, label})
        Put32(out, v);
    Put16(out, kind);
    Put16(out, flags);
}

TEST_F(BondsTest, RecordOfTheThreeAxisBonds)
{
    // The screen line is given values so that the comparison shows they are not stored.
    bonds.bonds[1].SetScreenLine(3, 1, 2, 3, 4);
    Bytes expected;
    Put32(expected, 307);
    // 104 is 4 for the leading 1, 4 for the bond count and 3 times 32 for the bonds.
    Put32(expected, 104);
    Put32(expected, 1);
    Put32(expected, 3);
    for (int i = 1; i <= 3; ++i)
        PutBond(expected, 0, i, -1, -1, -1, -1, -1, 128, 0);
    ASSERT_EQ(expected.size(), 8u + 104u);
    EXPECT_EQ(Store([&](CArchive& ar) { bonds.Serialize(ar); }), expected);

    CBonds empty;
    // A list without bonds writes no record, not even one with a count of 0.
    EXPECT_TRUE(Store([&](CArchive& ar) { empty.Serialize(ar); }).empty());
}

TEST_F(BondsTest, RecordRoundTrip)
{
    Insert(5, 9, nullptr, 2, 0);
    Insert(5, 7);
    bonds.bonds[4].ruleIndex = 1;
    // The hidden flag is 0x80, so the stored flags become 0x4080.
    bonds.bonds[4].flags = BondHidden | 0x4000;
    const Bytes stored = Store([&](CArchive& ar) { bonds.Serialize(ar); });

    Bytes expected;
    Put32(expected, 307);
    Put32(expected, 8 + 32 * 5);
    Put32(expected, 1);
    Put32(expected, 5);
    for (int i = 1; i <= 3; ++i)
        PutBond(expected, 0, i, -1, -1, -1, -1, -1, 128, 0);
    PutBond(expected, 5, 9, 4, -1, -1, 2, 0, 0, 0);
    PutBond(expected, 5, 7, -1, -1, 1, -1, -1, 0, 0x4080);
    EXPECT_EQ(stored, expected);

    CBonds read;
    // The seven bonds already in the list must give way to the five in the record and not be added
    // to.
    read.bonds.SetSize(7);
    Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.bonds.GetSize(), 5);
    EXPECT_EQ(read.bonds[3].nextBond1, 4);
    EXPECT_EQ(read.bonds[4].ruleIndex, 1);
    EXPECT_EQ(read.bonds[4].flags, 0x4080);
    // Screen data is not part of the record, so a bond just read has the default of a new one.
    EXPECT_EQ(read.bonds[4].hitThickness, -1);
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), stored);
}

TEST_F(BondsTest, ValidateIndicesDropsBondsOfMissingAtomsAndClearsBadReferences)
{
    Insert(5, 9, nullptr, 1, 0);
    Insert(5, 7, nullptr, 3, 2);
    Insert(6, 8);
    // With ten atoms the highest valid index is 9, so this bond has to go.
    bonds.bonds[4].atom2 = 10;
    bonds.bonds[3].ruleIndex = 5;
    bonds.bonds[3].nextBond1 = 6;
    bonds.bonds[5].ruleIndex = 0;
    bonds.bonds[5].nextBond2 = -3;

    // The limits are 10 atoms, 1 rule, 2 designs and 1 label. Only the removed bond is counted;
    // references set back to -1 are not. Bond 5 moves down to index 4, where the checks below look
    // for it.
    EXPECT_EQ(bonds.ValidateIndices(10, 1, 2, 1), 1);
    ASSERT_EQ(bonds.bonds.GetSize(), 5);
    EXPECT_EQ(bonds.bonds[3].atom2, 9);
    EXPECT_EQ(bonds.bonds[3].designIndex, 1);
    EXPECT_EQ(bonds.bonds[3].labelIndex, 0);
    EXPECT_EQ(bonds.bonds[3].ruleIndex, -1);
    EXPECT_EQ(bonds.bonds[3].nextBond1, -1);
    EXPECT_EQ(bonds.bonds[4].atom1, 6);
    EXPECT_EQ(bonds.bonds[4].ruleIndex, 0);
    EXPECT_EQ(bonds.bonds[4].nextBond2, -1);
    // A second pass finds nothing left to remove.
    EXPECT_EQ(bonds.ValidateIndices(10, 1, 2, 1), 0);
}

TEST_F(BondsTest, ChainWalksStopAtDamagedLinks)
{
    Insert(5, 9);
    Insert(5, 7);
    // A link naming no bond and a count larger than the chain end the walk early.
    bonds.bonds[3].nextBond1 = 40;
    atoms.atoms[5].bondCount = 6;
    EXPECT_EQ(Neighbours(5), (std::vector<int>{9}));
    // A link back to the start cannot loop past bondCount entries.
    bonds.bonds[3].nextBond1 = 4;
    bonds.bonds[4].nextBond1 = 3;
    atoms.atoms[5].bondCount = 3;
    EXPECT_EQ(Neighbours(5), (std::vector<int>{9, 7, 9}));
}

}  // namespace

/*
 * Checks how a CStructure removes marked objects and tidies its lists. Atoms and bonds are first
 * marked, through DestroyAtom or a hidden flag, and stay in place until PurgeMarkedObjects closes
 * the gaps and renumbers the indices held by bonds, polyhedra and the selection. The compacting
 * calls do the same for designs and labels, which atoms and bonds refer to by index.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

namespace {

// A chain of four atoms of a P 1 cell, bonded 0-1, 1-2, 2-3 (atom indices 4..7, bonds 3..5).
class PurgeTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f, {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f)});
        // The atoms differ by one cell along a each, 10 apart; the bonds are inserted by hand,
        // whatever the distance.
        for (int i = 0; i < 4; ++i)
            a[i] = PlaceAtom(s, MakeCode(0, i));
        for (int i = 0; i < 3; ++i)
            s.bonds.InsertBond(CBond(a[i], a[i + 1]), s.atoms);
    }
    void Select(LONG kind, LONG index) { s.selection.AddTail(new CObjectInfo(kind, index)); }
    std::vector<std::pair<LONG, LONG>> Selection() const { return SelectionPairs(s); }
    CStructure s;
    int a[4] = {};
};

TEST_F(PurgeTest, ARemovedAtomTakesItsBondsPolyhedraAndSelectionAlong)
{
    CPolyhedron around;
    around.CentralAtom = a[1];
    s.polyhedra.polyhedra.Add(around);
    CPolyhedron kept;
    kept.CentralAtom = a[3];
    s.polyhedra.polyhedra.Add(kept);
    Select(ObjectAtom, a[1]);
    Select(ObjectAtom, a[3]);
    Select(ObjectBond, 5);
    Select(ObjectUserText, 0);

    s.DestroyAtom(a[1]);
    // Atom 5 takes bonds 3 and 4 with it. Atoms 6 and 7 become 5 and 6, and bond 5 becomes bond 3
    // between them. The user text entry is neither atom nor bond and keeps its index.
    EXPECT_EQ(s.PurgeMarkedObjects(), FirstRealAtom + 3);

    ASSERT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + 1);
    EXPECT_EQ(s.bonds.bonds[FirstRealBond].atom1, FirstRealAtom + 1);
    EXPECT_EQ(s.bonds.bonds[FirstRealBond].atom2, FirstRealAtom + 2);
    EXPECT_EQ(s.atoms.atoms[FirstRealAtom + 2].firstBond, FirstRealBond);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    EXPECT_EQ(s.polyhedra.polyhedra[0].CentralAtom, FirstRealAtom + 2);
    const std::vector<std::pair<LONG, LONG>> expected = {
        {ObjectAtom, FirstRealAtom + 2}, {ObjectBond, FirstRealBond}, {ObjectUserText, 0}};
    EXPECT_EQ(Selection(), expected);
}

TEST_F(PurgeTest, AMarkedBondAloneLeavesTheAtoms)
{
    Select(ObjectBond, 4);
    Select(ObjectBond, 5);
    // The hidden flag is the mark for removal. Bond 5 moves to index 4, so of the two selected
    // entries one is dropped and the other renumbered.
    s.bonds.bonds[4].flags |= BondHidden;
    EXPECT_EQ(s.PurgeMarkedObjects(), FirstRealAtom + 4);
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + 2);
    EXPECT_EQ(s.bonds.bonds[4].atom1, a[2]);
    const std::vector<std::pair<LONG, LONG>> expected = {{ObjectBond, 4}};
    EXPECT_EQ(Selection(), expected);
}

TEST_F(PurgeTest, TheMarkersStayEvenWhenMarked)
{
    // The marker atoms before FirstRealAtom are exempt from the purge, so the indices of their own
    // bonds remain valid.
    s.atoms.atoms[1].flags |= AtomHidden;
    s.DestroyAtom(a[0]);
    EXPECT_EQ(s.PurgeMarkedObjects(), FirstRealAtom + 3);
    EXPECT_EQ(s.atoms.atoms[1].kind, AtomKindMarker);
    EXPECT_EQ(s.bonds.bonds[0].atom2, 1);
}

TEST_F(PurgeTest, NothingMarkedChangesNothing)
{
    Select(ObjectBond, 5);
    EXPECT_EQ(s.PurgeMarkedObjects(), FirstRealAtom + 4);
    EXPECT_EQ(s.bonds.bonds.GetSize(), FirstRealBond + 3);
    EXPECT_EQ(Selection().size(), 1u);
}

TEST_F(PurgeTest, EqualDesignsAreSharedAndUnusedOnesDropped)
{
    CAtomDesign red;
    red.interiorColour = 255;
    CAtomDesign unused;
    unused.interiorColour = 0x00FF00;
    auto& list = s.atomDesigns.atomDesigns;
    list.Add(unused);
    const LONG first = LONG(list.Add(red));
    const LONG second = LONG(list.Add(red));
    s.atoms.atoms[a[0]].designIndex = first;
    s.atoms.atoms[a[1]].designIndex = second;
    // -1 means no design and must survive the renumbering.
    s.atoms.atoms[a[2]].designIndex = -1;

    const int left = s.CompactAtomDesigns();
    EXPECT_EQ(left, list.GetSize());
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        EXPECT_NE(list[i].interiorColour, 0x00FF00);
    EXPECT_EQ(s.atoms.atoms[a[0]].designIndex, s.atoms.atoms[a[1]].designIndex);
    EXPECT_EQ(list[s.atoms.atoms[a[0]].designIndex].interiorColour, 255);
    EXPECT_EQ(s.atoms.atoms[a[2]].designIndex, -1);
    // The types' designs come first.
    EXPECT_EQ(s.atomTypes.types[0].designIndex, 0);
}

TEST_F(PurgeTest, ADesignIndexPastTheListIsRefusedUntouched)
{
    const INT_PTR before = s.bondDesigns.bondDesigns.GetSize();
    // The size itself is the first index out of range. The exception has to come before the list
    // is changed.
    s.bonds.bonds[4].designIndex = LONG(before);
    EXPECT_THROW(s.CompactBondDesigns(), CInvalidArgException);
    EXPECT_EQ(s.bondDesigns.bondDesigns.GetSize(), before);
}

TEST_F(PurgeTest, LabelsNobodyUsesGoAndTheRestAreRenumbered)
{
    for (int i = 0; i < 3; ++i) {
        s.atomLabels.labels.Add(CLabel());
        s.atoms.atoms[a[i]].labelIndex = i;
    }
    // Labels 0 and 1 lose their users, so label 2 moves to index 0 and its atom must follow.
    s.atoms.atoms[a[0]].labelIndex = -1;
    s.atoms.atoms[a[1]].labelIndex = -1;
    s.atomLabels.labels[2].text = "kept";
    EXPECT_EQ(s.CompactAtomLabels(), 1);
    EXPECT_EQ(s.atoms.atoms[a[2]].labelIndex, 0);
    EXPECT_EQ(s.atomLabels.labels[0].text, "kept");
    EXPECT_EQ(s.CompactBondLabels(), 0);
}

TEST_F(PurgeTest, AtomsTakeTheirTypesDesignAgain)
{
    s.atoms.atoms[a[0]].designIndex = 99;
    // The atom is just marked and still in the list. The reset skips it, so 3 atoms are counted
    // and its 98 stays.
    s.DestroyAtom(a[3]);
    s.atoms.atoms[a[3]].designIndex = 98;
    EXPECT_EQ(s.ResetAtomDesignsToTypes(), 3);
    EXPECT_EQ(s.atoms.atoms[a[0]].designIndex, s.atomTypes.types[0].designIndex);
    EXPECT_EQ(s.atoms.atoms[a[3]].designIndex, 98);
}

}  // namespace

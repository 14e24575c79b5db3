/*
 * Checks how a structure removes objects and how AutoFormat changes its appearance. Removal has
 * two steps: marking hides atoms and bonds, or sets a label index to -1, while the lists keep
 * their length; a later purge or compaction shortens the lists and renumbers the indices that
 * atoms, bonds and the selection hold. The tests count entries between and after these steps,
 * starting from a chain of four atoms and one lone atom. The AutoFormat tests use the same
 * structure, with known colours added, to see which switches and designs each style touches.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "model/base/conf.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A chain of four atoms of a P 1 cell, bonded 0-1, 1-2, 2-3 (atom indices 4..7, bonds 3..5),
// and a fifth atom without a bond (index 8).
class DestroyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is global and tests below write to its polyhedron colour, so each test
        // starts from the defaults.
        theConf.SetDefaults();
        Build(s, a);
    }
    // Takes the structure as an argument so that a test can build further copies of the same
    // chain, as the fragment test does for each case.
    static void Build(CStructure& s, int* a)
    {
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f, {BuildSite(11, 1.0f, 0.0f, 0.0f, 0.0f)});
        for (int i = 0; i < 5; ++i)
            a[i] = PlaceAtom(s, MakeCode(0, i));
        // Stops after bond a[2]-a[3], which leaves a[4] without a bond.
        for (int i = 0; i < 3; ++i)
            s.bonds.InsertBond(CBond(a[i], a[i + 1]), s.atoms);
    }
    // Appends without clearing, so the entries of a test pile up in call order, and it takes any
    // index, including ones no object has.
    void Select(LONG kind, LONG index) { s.selection.AddTail(new CObjectInfo(kind, index)); }
    std::vector<std::pair<LONG, LONG>> Selection() const { return SelectionPairs(s); }
    // Links both sides: the label goes into the list and its index into the atom. The first label
    // of a test therefore gets index 0.
    int LabelAtom(int atom, const char* text)
    {
        CLabel label;
        label.text = text;
        s.atoms.atoms[atom].labelIndex = LONG(s.atomLabels.labels.Add(label));
        return s.atoms.atoms[atom].labelIndex;
    }
    // The counts include the markers and axes at the front of the lists, so the expectations are
    // written as FirstRealAtom or FirstRealBond plus the real objects.
    int Atoms() const { return int(s.atoms.atoms.GetSize()); }
    int Bonds() const { return int(s.bonds.bonds.GetSize()); }

    CStructure s;
    int a[5] = {};
};

TEST_F(DestroyTest, NonBondedAtomsGoButPolyhedraKeepTheirCentreAndCorners)
{
    const int lone = PlaceAtom(s, MakeCode(0, 0, 1));
    const int corner = PlaceAtom(s, MakeCode(0, 0, 2));
    s.atoms.atoms[lone].flags |= AtomPolyhedronCentre;
    s.atoms.atoms[corner].flags |= AtomFaceVertex;
    s.bonds.bonds[FirstRealBond + 2].flags |= BondHidden;  // a[3] keeps only a marked bond

    // Four real atoms have no visible bond: a[3], a[4], lone and corner. The polyhedron flags
    // spare the last two, which leaves two to mark.
    EXPECT_EQ(2, s.MarkNonBondedAtoms());
    EXPECT_TRUE(s.atoms.atoms[a[3]].IsHidden());
    EXPECT_TRUE(s.atoms.atoms[a[4]].IsHidden());
    EXPECT_FALSE(s.atoms.atoms[lone].IsHidden());
    EXPECT_FALSE(s.atoms.atoms[corner].IsHidden());
    for (int marker = 0; marker < FirstRealAtom; ++marker)
        EXPECT_FALSE(s.atoms.atoms[marker].IsHidden()) << "markers have only their axes";
    EXPECT_EQ(0, s.MarkNonBondedAtoms()) << "marked atoms are not counted again";
}

TEST_F(DestroyTest, DestroyingNonBondedAtomsPurgesOnlyWhenOneWasMarked)
{
    // The only unbonded atom now counts as a polyhedron centre, so nothing can be marked and the
    // purge does not run.
    s.atoms.atoms[a[4]].flags |= AtomPolyhedronCentre;
    s.bonds.bonds[FirstRealBond + 1].flags |= BondHidden;  // a bond marked earlier, waiting
    EXPECT_EQ(0, s.DestroyNonBondedAtoms());
    EXPECT_EQ(FirstRealBond + 3, Bonds()) << "no purge without a marked atom";

    s.atoms.atoms[a[4]].flags = 0;
    // With its flag gone a[4] is marked, and the purge it triggers takes all that is hidden.
    // Hiding the middle bond isolated no further atom, since a[1] and a[2] each keep their outer
    // bond.
    EXPECT_EQ(1, s.DestroyNonBondedAtoms());
    EXPECT_EQ(FirstRealAtom + 4, Atoms());
    EXPECT_EQ(FirstRealBond + 2, Bonds()) << "the waiting bond left with the purge";
}

TEST_F(DestroyTest, CellEdgesAreMarkedAndLeaveWithTheNextPurge)
{
    // Lower and upper bounds along the three axes: one single cell, a box with 12 edges.
    const int range[6] = {0, 0, 0, 1, 1, 1};
    const int edges = s.AddCellEdges(range, CBondDesign());
    ASSERT_EQ(12, edges);
    const int atomsBefore = Atoms();
    const int bondsBefore = Bonds();

    EXPECT_EQ(edges, s.MarkCellEdgesDestroyed());
    EXPECT_EQ(atomsBefore, Atoms()) << "hidden, still in their lists";
    EXPECT_EQ(bondsBefore, Bonds());
    for (int b = 0; b < FirstRealBond; ++b)
        EXPECT_FALSE(s.bonds.bonds[b].IsHidden()) << "the axes stay";
    // Edges that are already hidden are not counted a second time.
    EXPECT_EQ(0, s.MarkCellEdgesDestroyed());

    // The purge removes the corner points along with the edges and leaves the three axes and the
    // three bonds of the chain.
    s.PurgeMarkedObjects();
    EXPECT_EQ(0, s.bonds.CountCellEdges());
    EXPECT_EQ(FirstRealBond + 3, Bonds());
    for (int i = 0; i < Atoms(); ++i)
        EXPECT_NE(AtomKindCellPoint, s.atoms.atoms[i].kind) << i;
}

TEST_F(DestroyTest, SelectedBondsLoseTheirLabelsAndLeaveWithThePurge)
{
    // The bond label list is still empty; the index only serves to show that marking a bond resets
    // it to -1.
    s.bonds.bonds[FirstRealBond + 1].labelIndex = 0;
    Select(ObjectBond, 1);  // an axis: never marked
    Select(ObjectBond, FirstRealBond + 1);
    Select(ObjectBond, FirstRealBond + 2);
    s.bonds.bonds[FirstRealBond + 2].flags |= BondHidden;

    // Of the three selected bonds the axis is refused and the last one is hidden already, so one
    // is newly marked.
    EXPECT_EQ(1, s.MarkSelectedBonds());
    EXPECT_EQ(-1, s.bonds.bonds[FirstRealBond + 1].labelIndex);
    EXPECT_FALSE(s.bonds.bonds[1].IsHidden());
    EXPECT_EQ(3u, Selection().size()) << "the entries wait for the purge";

    // The result counts newly marked bonds, not removed ones: nothing is left to mark, so it is 0,
    // yet the purge runs and takes both hidden bonds. DestroyNonBondedAtoms, in contrast, skips
    // the purge when it marks nothing.
    EXPECT_EQ(0, s.DestroySelectedBonds());
    EXPECT_EQ(FirstRealBond + 1, Bonds());
    // The axis keeps its entry and its index, because the bonds removed come after it in the list.
    const std::vector<std::pair<LONG, LONG>> left = {{ObjectBond, 1}};
    EXPECT_EQ(left, Selection());
    EXPECT_EQ(5 + FirstRealAtom, Atoms()) << "a bond leaves its atoms";
}

TEST_F(DestroyTest, DestroyingOneOfThreeAtomLabelsKeepsTheOthersAttached)
{
    for (int i = 0; i < 3; ++i)
        LabelAtom(a[i], i == 0 ? "first" : i == 1 ? "second" : "third");
    Select(ObjectAtom, a[0]);
    Select(ObjectAtomLabel, 1);

    // Removing label 1 moves "third" from index 2 to 1, so the index held by a[2] has to move with
    // it; the checks below read each text through its atom.
    EXPECT_EQ(1, s.DestroySelectedLabels(FALSE));
    ASSERT_EQ(2, s.atomLabels.labels.GetSize());
    EXPECT_EQ(-1, s.atoms.atoms[a[1]].labelIndex);
    EXPECT_STREQ("first", s.atomLabels.labels[s.atoms.atoms[a[0]].labelIndex].text);
    EXPECT_STREQ("third", s.atomLabels.labels[s.atoms.atoms[a[2]].labelIndex].text);
    const std::vector<std::pair<LONG, LONG>> left = {{ObjectAtom, a[0]}};
    EXPECT_EQ(left, Selection());
}

TEST_F(DestroyTest, DetachedLabelsLeaveTheSelectionAndWaitForTheCompaction)
{
    s.bonds.bonds[FirstRealBond].labelIndex = 0;
    s.bonds.bonds[FirstRealBond + 2].labelIndex = 1;
    CLabel label;
    label.kind = BondLabelKind;
    s.bondLabels.labels.Add(label);
    s.bondLabels.labels.Add(label);
    Select(ObjectBondLabel, 1);
    Select(ObjectBondLabel, 7);  // no bond carries it
    Select(ObjectAtomLabel, 0);

    // TRUE chooses bond labels, so the atom label entry stays selected. Index 7 is dropped from
    // the selection but not counted, since no bond refers to it.
    EXPECT_EQ(1, s.DetachSelectedLabels(TRUE));
    EXPECT_EQ(-1, s.bonds.bonds[FirstRealBond + 2].labelIndex);
    EXPECT_EQ(0, s.bonds.bonds[FirstRealBond].labelIndex);
    EXPECT_EQ(2, s.bondLabels.labels.GetSize()) << "until the compaction";
    const std::vector<std::pair<LONG, LONG>> left = {{ObjectAtomLabel, 0}};
    EXPECT_EQ(left, Selection());
    // The selection still holds an atom label, but with TRUE only bond labels matter, so the label
    // detached above stays in the list.
    EXPECT_EQ(0, s.DestroySelectedLabels(TRUE)) << "nothing selected: no compaction";
    EXPECT_EQ(2, s.bondLabels.labels.GetSize());
}

TEST_F(DestroyTest, TextsGoFromTheHighestIndexDown)
{
    for (const char* text : {"zero", "one", "two", "three"}) {
        CUserText t;
        t.text = text;
        s.userTexts.userTexts.Add(t);
    }
    Select(ObjectUserText, 1);
    Select(ObjectAtom, a[0]);
    Select(ObjectUserText, 3);

    // The order matters: if index 1 went first, "three" would move down to 2 and index 3 would
    // point past the end.
    EXPECT_EQ(2, s.DestroySelectedTexts());
    ASSERT_EQ(2, s.userTexts.userTexts.GetSize());
    EXPECT_STREQ("zero", s.userTexts.userTexts[0].text);
    EXPECT_STREQ("two", s.userTexts.userTexts[1].text);
    const std::vector<std::pair<LONG, LONG>> left = {{ObjectAtom, a[0]}};
    EXPECT_EQ(left, Selection());

    // Two texts are left, so 5 is out of range. The check comes before any removal, so a failure
    // leaves the list whole.
    Select(ObjectUserText, 5);
    EXPECT_THROW(s.DestroySelectedTexts(), CInvalidArgException);
    EXPECT_EQ(2, s.userTexts.userTexts.GetSize()) << "refused before anything was removed";
}

TEST_F(DestroyTest, SelectedAtomsTakeTheirBondsPolyhedraAndEntriesButNeverTheMarkers)
{
    CPolyhedron around;
    around.CentralAtom = a[1];
    s.polyhedra.polyhedra.Add(around);
    // Index 0 is a marker: it is neither removed nor counted, and its entry stays in the
    // selection.
    Select(ObjectAtom, 0);
    Select(ObjectAtom, a[1]);
    Select(ObjectBond, FirstRealBond + 2);

    EXPECT_EQ(1, s.DestroySelectedAtoms());
    EXPECT_EQ(FirstRealAtom + 4, Atoms());
    EXPECT_EQ(FirstRealBond + 1, Bonds()) << "the two bonds of a[1] went";
    EXPECT_EQ(0, s.polyhedra.polyhedra.GetSize());
    // Bonds 0-1 and 1-2 go with a[1], so bond 2-3 moves from FirstRealBond + 2 to FirstRealBond,
    // and its selection entry follows.
    const std::vector<std::pair<LONG, LONG>> left = {{ObjectAtom, 0}, {ObjectBond, FirstRealBond}};
    EXPECT_EQ(left, Selection());
}

TEST_F(DestroyTest, MoleculesOfTheSelectedAtomsGoWhole)
{
    Select(ObjectAtom, a[2]);
    // One selected atom is enough: the bonds lead from a[2] to the whole chain, and the result
    // counts its four atoms.
    EXPECT_EQ(4, s.DestroySelectedMolecules());
    EXPECT_EQ(FirstRealAtom + 1, Atoms()) << "only the unbonded atom is left";
    EXPECT_EQ(FirstRealBond, Bonds());
    EXPECT_TRUE(Selection().empty());
}

TEST_F(DestroyTest, AFragmentIsCutAtTheBondBetweenTwoSelectedAtoms)
{
    struct Case {
        std::vector<int> selected;  // indices into a
        int collected, atoms, bonds;
    };
    // The order of selection decides which side goes: the cut removes the second atom's side. With
    // {1, 2} the bond 1-2 is cut and a[2] and a[3] go, so a[0], a[1], a[4] and bond 0-1 remain.
    const Case cases[] = {
        {{1, 2}, 2, FirstRealAtom + 3, FirstRealBond + 1},  // a[2] and a[3] go
        {{2, 1}, 2, FirstRealAtom + 3, FirstRealBond + 1},  // a[1] and a[0] go
        {{0, 2}, 0, FirstRealAtom + 5, FirstRealBond + 3},  // not bonded
        {{1}, 0, FirstRealAtom + 5, FirstRealBond + 3},  // one atom only
    };
    for (const Case& c : cases) {
        // Shows the selection as digits in a failure message: {1, 2} appears as 12 and {1} as 1.
        SCOPED_TRACE(c.selected.size() == 2 ? c.selected[0] * 10 + c.selected[1] : c.selected[0]);
        // A cut changes the structure, so each case needs one of its own.
        CStructure fresh;
        int atoms[5];
        Build(fresh, atoms);
        for (int i : c.selected)
            fresh.selection.AddTail(new CObjectInfo(ObjectAtom, atoms[i]));
        EXPECT_EQ(c.collected, fresh.DestroyFragment());
        EXPECT_EQ(c.atoms, fresh.atoms.atoms.GetSize());
        EXPECT_EQ(c.bonds, fresh.bonds.bonds.GetSize());
        EXPECT_EQ(c.collected == 0, !SelectionPairs(fresh).empty()) << "cleared after a cut only";
    }
}

TEST_F(DestroyTest, DeleteTakesEveryKindOfTheSelection)
{
    const int kept = LabelAtom(a[3], "kept");
    LabelAtom(a[4], "detached");
    CUserText t;
    s.userTexts.userTexts.Add(t);
    Select(ObjectAtom, a[0]);
    Select(ObjectBond, FirstRealBond + 1);
    Select(ObjectUserText, 0);
    Select(ObjectAtomLabel, 1);

    // One each for the atom, bond, text and label selected. Bond 0-1, which goes along with a[0],
    // is not counted.
    EXPECT_EQ(4, s.DeleteSelectedObjects());
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(FirstRealAtom + 4, Atoms());
    EXPECT_EQ(FirstRealBond + 1, Bonds()) << "a[0]'s bond and the selected one";
    EXPECT_EQ(0, s.userTexts.userTexts.GetSize());
    EXPECT_EQ(-1, s.atoms.atoms[FirstRealAtom + 3].labelIndex) << "a[4], moved down one";
    EXPECT_EQ(kept, s.atoms.atoms[FirstRealAtom + 2].labelIndex);
    EXPECT_EQ(2, s.atomLabels.labels.GetSize()) << "labels wait for their compaction";
}

TEST_F(DestroyTest, DestroyingEverythingLeavesTheFrameAndCompactLists)
{
    LabelAtom(a[0], "gone");
    Select(ObjectAtom, a[0]);
    // The result is the number of atoms left, not of those removed: five real atoms go, while
    // FirstRealAtom is 4. Unlike the deletion of a selection, this compacts the label list at
    // once.
    EXPECT_EQ(FirstRealAtom, s.DestroyEverything());
    EXPECT_EQ(FirstRealBond, Bonds());
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(0, s.atomLabels.labels.GetSize());
}

// The display switches of each style; style 0 leaves intensity and shading edge alone.
TEST_F(DestroyTest, AutoFormatSetsEachStylesSwitches)
{
    struct Case {
        int style;
        BYTE rendered, cueing, lighting, blackOnWhite;
        float intensity, edge;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0.8f, 0.7f}, {1, 0, 1, 1, 0, 0.5f, 0.7f}, {2, 0, 0, 0, 0, 0.8f, 0.7f},
        {3, 0, 0, 0, 1, 0.8f, 0.2f}, {4, 0, 0, 0, 1, 0.8f, 0.2f}, {5, 0, 0, 0, 1, 0.8f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CDisplayData& d = s.displayData;
        // Each switch starts at the opposite of its expected value, so a style that fails to write
        // one is noticed.
        d.rendered = BYTE(1 - c.rendered);
        d.depthCueing = BYTE(1 - c.cueing);
        d.lighting = BYTE(1 - c.lighting);
        d.blackOnWhite = BYTE(1 - c.blackOnWhite);
        // The same start values for each style: a row with 0.8 or 0.7 expects the number to be as
        // it was before the call, while style 1 lowers the intensity to 0.5 and styles 3 to 5 the
        // edge to 0.2.
        d.lightIntensity = 0.8f;
        d.shadingEdge = 0.7f;
        EXPECT_EQ(1, s.AutoFormat(c.style, 0));
        EXPECT_EQ(c.rendered, d.rendered);
        EXPECT_EQ(c.cueing, d.depthCueing);
        EXPECT_EQ(c.lighting, d.lighting);
        EXPECT_EQ(c.blackOnWhite, d.blackOnWhite);
        EXPECT_FLOAT_EQ(c.intensity, d.lightIntensity);
        EXPECT_FLOAT_EQ(c.edge, d.shadingEdge);
    }
    const BYTE before = s.displayData.blackOnWhite;
    // An unknown style returns 0 and leaves the switch as style 5 set it.
    EXPECT_EQ(0, s.AutoFormat(6, 7));
    EXPECT_EQ(before, s.displayData.blackOnWhite);
}

// Atom and bond designs: a red design for a[0..2] and the type, blue for a[3] alone.
class AutoFormatDesignTest : public DestroyTest {
protected:
    void SetUp() override
    {
        // The atoms and bonds must exist before designs can be assigned to them.
        DestroyTest::SetUp();
        CAtomDesign red;
        red.interiorColour = LONG(RGB(200, 0, 0));
        CAtomDesign blue = red;
        blue.interiorColour = LONG(RGB(0, 0, 90));
        redIndex = s.atomDesigns.Add(red);
        blueIndex = s.atomDesigns.Add(blue);
        for (int i = 0; i < 5; ++i)
            s.atoms.atoms[a[i]].designIndex = i == 3 ? blueIndex : redIndex;
        s.atomTypes.types[0].designIndex = redIndex;
        CBondDesign thick;
        thick.style = 2;
        thick.interiorColour = LONG(RGB(0, 200, 0));
        const int bond = s.bondDesigns.Add(thick);
        // Starts behind the axes, which keep the designs they have.
        for (int b = FirstRealBond; b < Bonds(); ++b)
            s.bonds.bonds[b].designIndex = bond;
        CPolyhedron p;
        p.FillColor = LONG(RGB(10, 200, 10));
        p.CentralAtom = a[0];
        s.polyhedra.polyhedra.Add(p);
    }
    LONG Interior(int atom) const { return s.atomDesigns.atomDesigns[s.atoms.atoms[atom].designIndex].interiorColour; }
    int redIndex = -1;
    int blueIndex = -1;
};

TEST_F(AutoFormatDesignTest, GreyScaleTurnsEveryDesignGrey)
{
    // The grey level is the mean of the three channels without its fraction: (200, 0, 0) gives 200
    // / 3 = 66, (0, 0, 90) gives 30, and the bonds' (0, 200, 0) gives 66 again.
    EXPECT_EQ(1, s.AutoFormat(4, AutoFormatAtomTypes | AutoFormatBondTypes));
    const LONG grey = LONG(RGB(66, 66, 66));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i == 3 ? LONG(RGB(30, 30, 30)) : grey, Interior(a[i])) << i;
    EXPECT_EQ(s.atoms.atoms[a[0]].designIndex, s.atoms.atoms[a[1]].designIndex) << "equal designs stay shared";
    EXPECT_EQ(grey, s.atomDesigns.atomDesigns[s.atomTypes.types[0].designIndex].interiorColour);
    for (int b = FirstRealBond; b < Bonds(); ++b)
        EXPECT_EQ(LONG(RGB(66, 66, 66)), s.bondDesigns.bondDesigns[s.bonds.bonds[b].designIndex].interiorColour);
    const LONG fill = s.polyhedra.polyhedra[0].FillColor;
    EXPECT_TRUE(GetRValue(fill) == GetGValue(fill) && GetGValue(fill) == GetBValue(fill)) << std::hex << fill;
}

TEST_F(AutoFormatDesignTest, TypesFollowOnlyWhenAsked)
{
    EXPECT_EQ(1, s.AutoFormat(5, 0));
    EXPECT_EQ(LONG(RGB(255, 255, 255)), Interior(a[0]));
    // The atoms and their type shared one red design. It still reads red through the type, so
    // turning the atoms white did not overwrite the shared entry.
    EXPECT_EQ(LONG(RGB(200, 0, 0)), s.atomDesigns.atomDesigns[s.atomTypes.types[0].designIndex].interiorColour);
}

TEST_F(AutoFormatDesignTest, TheRenderedStyleChangesNoDesignButCanKeepThePolyhedronDefault)
{
    // A value that no polyhedron here has, so a write to the default can be told from none.
    theConf.Polyhedra.FillColor = -1;
    const INT_PTR designs = s.atomDesigns.atomDesigns.GetSize();
    // Even with both type flags set, style 0 adds no design. The polyhedron flag works on its own
    // and copies the fill of the structure's polyhedron into the configuration.
    EXPECT_EQ(1, s.AutoFormat(0, AutoFormatAtomTypes | AutoFormatBondTypes | AutoFormatPolyhedronDefault));
    EXPECT_EQ(designs, s.atomDesigns.atomDesigns.GetSize());
    EXPECT_EQ(LONG(RGB(200, 0, 0)), Interior(a[0]));
    EXPECT_EQ(LONG(RGB(0, 0, 90)), Interior(a[3]));
    EXPECT_EQ(LONG(RGB(10, 200, 10)), theConf.Polyhedra.FillColor);

    theConf.Polyhedra.FillColor = -1;
    s.polyhedra.RemoveAll();
    s.AutoFormat(0, AutoFormatPolyhedronDefault);
    EXPECT_EQ(-1, theConf.Polyhedra.FillColor) << "no polyhedron, no default";
}

}  // namespace

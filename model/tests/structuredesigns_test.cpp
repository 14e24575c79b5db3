/*
 * Checks how a structure merges the designs of its selected objects into one and writes an edited
 * design back to them. A getter fills one design from the whole selection, with MixedValue or
 * MixedColour where the objects differ; the test changes a field and passes the design to the
 * matching setter, which skips what is still mixed. Atoms and bonds hold only indices into the
 * design and label lists, so results are looked up again after each write. The getters and setters
 * work on the current selection, so it has to be made before they are called.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "model/base/conf.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Red sits in the low byte, as in a Windows COLORREF, so this is full red and not blue.
constexpr LONG Red = 0x0000FF;

// Four atoms of three sites (a0-a1 and a2-a3 bonded), each atom with a design of its own index.
class SelectionDesignsTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.1f, 0.1f, 0.1f), BuildSite(17, -1.0f, 0.3f, 0.1f, 0.1f),
                          BuildSite(8, -2.0f, 0.6f, 0.6f, 0.6f)});
        // The last two codes share site 2, which is how three sites give four atoms.
        const SymmetryCode codes[4] = {MakeCode(0), MakeCode(1), MakeCode(2), MakeCode(2, 1)};
        for (int i = 0; i < 4; ++i)
            a[i] = PlaceAtom(s, codes[i]);
        b[0] = s.bonds.InsertBond(CBond(a[0], a[1]), s.atoms);
        b[1] = s.bonds.InsertBond(CBond(a[2], a[3]), s.atoms);
    }
    // The configuration is global, and the polyhedra test switches UseAtomColor on; without the
    // reset, that would carry over into later tests.
    void TearDown() override { theConf.SetDefaults(); }
    // Replaces the selection instead of adding to it. The indices count within the list that
    // belongs to the kind, so a label is selected by its place in the label list and not by its
    // atom.
    void Select(LONG kind, std::initializer_list<int> indices)
    {
        s.ClearSelection();
        for (int i : indices)
            s.SelectObject(CObjectInfo(kind, i), 1);
    }
    // Gives the atom a design like the base with another ball radius.
    void GiveRadius(int atom, float radius)
    {
        CAtomDesign design;
        design.interiorColour = 0x00FF00;
        design.ballRadius = radius;
        // The atom stores only the list index that Add returns. The colour is the same at each
        // call, so two atoms prepared here differ in the radius alone.
        s.atoms.atoms[atom].designIndex = s.atomDesigns.Add(design);
    }
    // Goes through the atom's current index at each call, so it finds the design a setter has
    // assigned in the meantime.
    const CAtomDesign& DesignOf(int atom) const { return s.atomDesigns.atomDesigns[s.atoms.atoms[atom].designIndex]; }
    CStructure s;
    int a[4] = {};
    int b[2] = {};
};

TEST_F(SelectionDesignsTest, AtomDesignsMergeAndApplyOnlyTheirDefinedFields)
{
    GiveRadius(a[0], 0.4f);
    GiveRadius(a[1], 0.7f);
    // One atom: its design exactly; set back unchanged, the list stays as it is.
    Select(ObjectAtom, {a[1]});
    CAtomDesign merged;
    EXPECT_EQ(1, s.GetSelectedAtomsDesign(merged));
    EXPECT_TRUE(merged.IsEqual(DesignOf(a[1])));
    // Taken before the write: an equal size afterwards shows that writing an unchanged design
    // reuses the existing entry instead of adding a second one.
    const INT_PTR designs = s.atomDesigns.atomDesigns.GetSize();
    EXPECT_EQ(1, s.SetSelectedAtomsDesign(merged));
    EXPECT_EQ(designs, s.atomDesigns.atomDesigns.GetSize());

    // Two atoms differing in the radius only: the radius is mixed, a new colour keeps each radius.
    Select(ObjectAtom, {a[1], a[0]});
    EXPECT_EQ(2, s.GetSelectedAtomsDesign(merged));
    EXPECT_EQ(MixedValue, merged.ballRadius);
    EXPECT_EQ(0x00FF00, merged.interiorColour);
    // Only the colour changes; ballRadius still holds MixedValue, which tells the setter to leave
    // each atom's own radius.
    merged.interiorColour = Red;
    EXPECT_EQ(2, s.SetSelectedAtomsDesign(merged));
    EXPECT_EQ(Red, DesignOf(a[0]).interiorColour);
    EXPECT_EQ(Red, DesignOf(a[1]).interiorColour);
    EXPECT_FLOAT_EQ(0.4f, DesignOf(a[0]).ballRadius);
    EXPECT_FLOAT_EQ(0.7f, DesignOf(a[1]).ballRadius);
    // The results are red with 0.4 and red with 0.7, so one list entry cannot serve both atoms.
    EXPECT_NE(s.atoms.atoms[a[0]].designIndex, s.atoms.atoms[a[1]].designIndex);

    // A design with every field defined is shared by all.
    merged.ballRadius = 0.5f;
    // The radius was the last mixed field. With 0.5 in it both atoms end up with equal designs,
    // and equal designs share one index.
    s.SetSelectedAtomsDesign(merged);
    EXPECT_EQ(s.atoms.atoms[a[0]].designIndex, s.atoms.atoms[a[1]].designIndex);
}

TEST_F(SelectionDesignsTest, BondDesignsAndCellEdges)
{
    CBondDesign thick;
    thick.style = 2;
    thick.radius = 0.2f;
    s.bonds.bonds[b[0]].designIndex = s.bondDesigns.Add(thick);
    // Both designs have style 2 and differ in the radius, 0.2 against 0.3, so only the radius
    // merges to MixedValue.
    thick.radius = 0.3f;
    s.bonds.bonds[b[1]].designIndex = s.bondDesigns.Add(thick);
    Select(ObjectBond, {b[1], b[0]});
    CBondDesign merged;
    EXPECT_EQ(2, s.GetSelectedBondsDesign(merged));
    EXPECT_EQ(MixedValue, merged.radius);
    EXPECT_EQ(2, merged.style);
    merged.edgeColour = Red;
    EXPECT_EQ(2, s.SetSelectedBondsDesign(merged));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Red, s.bondDesigns.bondDesigns[s.bonds.bonds[b[i]].designIndex].edgeColour);
    // The radius was still mixed when the edge colour was written, so the second bond keeps its
    // 0.3.
    EXPECT_FLOAT_EQ(0.3f, s.bondDesigns.bondDesigns[s.bonds.bonds[b[1]].designIndex].radius);

    // The three axis bonds from the origin count as cell edges; ordinary bonds are left alone.
    CBondDesign edges;
    edges.interiorColour = 0x123456;
    const LONG ordinary = s.bonds.bonds[b[0]].designIndex;
    // Needs no selection of the edges: bonds b[1] and b[0] are still selected here, yet the three
    // axes get the design.
    EXPECT_EQ(3, s.SetCellEdgesDesign(edges));
    for (int i = 0; i < FirstRealBond; ++i)
        EXPECT_EQ(0x123456, s.bondDesigns.bondDesigns[s.bonds.bonds[i].designIndex].interiorColour);
    EXPECT_EQ(ordinary, s.bonds.bonds[b[0]].designIndex);
}

TEST_F(SelectionDesignsTest, BondDesignsResetToTheirTypes)
{
    CBondDesign own;
    own.interiorColour = Red;
    s.bonds.bonds[b[0]].designIndex = s.bondDesigns.Add(own);
    own.interiorColour = 0x0000AA;
    s.bonds.bonds[b[1]].designIndex = s.bondDesigns.Add(own);
    CBondType type;
    type.atomType1 = s.atoms.atoms[a[1]].typeIndex;  // the reverse order matches as well
    type.atomType2 = s.atoms.atoms[a[0]].typeIndex;
    CBondDesign typeDesign;
    typeDesign.interiorColour = 0x00AA00;
    type.designIndex = s.bondDesigns.Add(typeDesign);
    // Leaves the type added next as the only one a bond can match. It fits b[0], between sites 0
    // and 1, but not b[1], whose atoms both come from site 2, hence the count of 1 below.
    s.bondTypes.bondTypes.RemoveAll();
    s.bondTypes.bondTypes.Add(type);
    const LONG untouched = s.bonds.bonds[b[1]].designIndex;
    // The colour is copied before the reset, so the last check compares what the bond looks like
    // and does not depend on its design index staying the same.
    const LONG untouchedColour = s.bondDesigns.bondDesigns[untouched].interiorColour;
    EXPECT_EQ(1, s.ResetBondDesignsToTypes());
    EXPECT_EQ(0x00AA00, s.bondDesigns.bondDesigns[s.bonds.bonds[b[0]].designIndex].interiorColour);
    EXPECT_EQ(untouchedColour, s.bondDesigns.bondDesigns[s.bonds.bonds[b[1]].designIndex].interiorColour);
}

TEST_F(SelectionDesignsTest, LabelsAddedMergedAndApplied)
{
    GiveRadius(a[0], 0.4f);
    CLabel templ;
    templ.size = 0.3f;
    Select(ObjectAtom, {a[2], a[0]});
    // TRUE as the second argument colours each label from its atom's design, here the 0x00FF00 set
    // by GiveRadius. The third argument decides whether existing labels may be replaced.
    EXPECT_EQ(2, s.AddAtomLabels(templ, TRUE, FALSE));
    ASSERT_EQ(2, s.atomLabels.labels.GetSize());
    EXPECT_EQ(0x00FF00, s.atomLabels.labels[s.atoms.atoms[a[0]].labelIndex].colour);
    // Without replacing, labelled atoms get nothing; with it, their labels are overwritten.
    templ.size = 0.6f;
    EXPECT_EQ(0, s.AddAtomLabels(templ, FALSE, FALSE));
    EXPECT_EQ(2, s.AddAtomLabels(templ, FALSE, TRUE));
    // Replacing reuses the two entries; the list does not grow to four.
    EXPECT_EQ(2, s.atomLabels.labels.GetSize());
    EXPECT_FLOAT_EQ(0.6f, s.atomLabels.labels[0].size);

    // The labels now have sizes 0.6 and 0.9, which merge to MixedValue and must both survive the
    // write of the colour.
    s.atomLabels.labels[1].size = 0.9f;
    Select(ObjectAtomLabel, {1, 0});
    CLabel merged;
    EXPECT_EQ(2, s.GetSelectedAtomLabels(merged));
    EXPECT_EQ(MixedValue, merged.size);
    merged.colour = Red;
    EXPECT_EQ(2, s.SetSelectedAtomLabels(merged));
    EXPECT_EQ(Red, s.atomLabels.labels[0].colour);
    EXPECT_FLOAT_EQ(0.9f, s.atomLabels.labels[1].size);

    // Bond labels take the first colour of the bond's design.
    CBondDesign coloured;
    // White does not count as a colour, so the label passes over the interior and takes the edge's
    // 0x00AAAA.
    coloured.interiorColour = 0xFFFFFF;
    coloured.edgeColour = 0x00AAAA;
    s.bonds.bonds[b[1]].designIndex = s.bondDesigns.Add(coloured);
    Select(ObjectBond, {b[1]});
    EXPECT_EQ(1, s.AddBondLabels(templ, TRUE, FALSE));
    EXPECT_EQ(0x00AAAA, s.bondLabels.labels[s.bonds.bonds[b[1]].labelIndex].colour);
    Select(ObjectBondLabel, {0});
    EXPECT_EQ(1, s.GetSelectedBondLabels(merged));
    EXPECT_EQ(1, s.SetSelectedBondLabels(merged));
}

TEST_F(SelectionDesignsTest, TextsTakeDefinedFieldsAndAlwaysTheFontStyle)
{
    CUserText first;
    first.text = "one";
    first.size = 0.4f;
    // A copy, so the two texts differ only in the size and the wording set below.
    CUserText second(first);
    second.size = 0.8f;
    second.text = "two";
    s.userTexts.userTexts.Add(first);
    s.userTexts.userTexts.Add(second);
    Select(ObjectUserText, {0, 1});
    CUserText merged;
    EXPECT_EQ(2, s.GetSelectedTexts(merged));
    EXPECT_EQ(MixedValue, merged.size);
    // Differing wordings merge to an empty text, which the setter then treats as undefined: "two"
    // is still there after the write.
    EXPECT_TRUE(merged.text.IsEmpty());
    merged.colour = Red;
    merged.font.lfItalic = 1;
    EXPECT_EQ(2, s.SetSelectedTexts(merged));
    EXPECT_EQ(CString("two"), s.userTexts.userTexts[1].text);
    EXPECT_FLOAT_EQ(0.8f, s.userTexts.userTexts[1].size);
    EXPECT_EQ(Red, s.userTexts.userTexts[0].colour);
    EXPECT_EQ(1, s.userTexts.userTexts[0].font.lfItalic);
}

TEST_F(SelectionDesignsTest, PolyhedraDesignsAroundSelectedCentres)
{
    Select(ObjectAtom, {a[0]});
    CPolyhedron design;
    // With no polyhedron around the selected atom the getter returns 0 but still fills the design,
    // with the default values.
    EXPECT_EQ(0, s.GetSelectedPolyhedraDesign(design));
    CPolyhedron defaults;
    defaults.LoadDefaultDesign();
    EXPECT_EQ(defaults.FillColor, design.FillColor);
    EXPECT_EQ(defaults.EdgeThick, design.EdgeThick);

    for (int centre : {a[0], a[2]}) {
        CPolyhedron polyhedron;
        polyhedron.CentralAtom = centre;
        polyhedron.FillColor = centre == a[0] ? 0x111111 : 0x222222;
        s.polyhedra.polyhedra.Add(polyhedron);
    }
    // Three atoms are selected but a[1] is no centre, so two polyhedra are found, filled 0x111111
    // and 0x222222.
    Select(ObjectAtom, {a[2], a[1], a[0]});
    EXPECT_EQ(2, s.GetSelectedPolyhedraDesign(design));
    EXPECT_EQ(MixedColour, design.FillColor);
    EXPECT_FALSE(design.IsDesignDefined());

    // The central atom's main colour: none of its colours is one, so -1.
    CAtomDesign blackAndWhite;
    blackAndWhite.interiorColour = 0xFFFFFF;
    blackAndWhite.edgeColour = 0;
    s.atoms.atoms[a[0]].designIndex = s.atomDesigns.Add(blackAndWhite);
    GiveRadius(a[2], 0.5f);
    // With TRUE the fill comes from each central atom and the FillColor passed in is ignored; the
    // FALSE call below uses the passed colour.
    EXPECT_EQ(2, s.SetSelectedPolyhedraDesign(defaults, TRUE));
    EXPECT_EQ(-1, s.polyhedra.polyhedra[0].FillColor);
    EXPECT_EQ(0x00FF00, s.polyhedra.polyhedra[1].FillColor);
    defaults.FillColor = Red;
    EXPECT_EQ(2, s.SetSelectedPolyhedraDesign(defaults, FALSE));
    EXPECT_EQ(Red, s.polyhedra.polyhedra[0].FillColor);

    theConf.Polyhedra.UseAtomColor = 1;
    // UseAtomColor works like the TRUE argument above: the red just written gives way to the
    // atom's 0x00FF00.
    EXPECT_EQ(2, s.ApplyDefaultDesignToAllPolyhedra());
    EXPECT_EQ(0x00FF00, s.polyhedra.polyhedra[1].FillColor);
}

TEST_F(SelectionDesignsTest, IndicesOutsideTheirListsRaiseInvalidArgument)
{
    s.selection.AddTail(new CObjectInfo(ObjectAtom, 999));
    CAtomDesign design;
    EXPECT_THROW(s.GetSelectedAtomsDesign(design), CInvalidArgException);
    s.ClearSelection();
    // One label exists, so only index 0 is valid and 5 is out of range in a list that is not
    // empty.
    s.atomLabels.labels.Add(CLabel());
    s.selection.AddTail(new CObjectInfo(ObjectAtomLabel, 5));
    CLabel label;
    EXPECT_THROW(s.GetSelectedAtomLabels(label), CInvalidArgException);
}

}  // namespace

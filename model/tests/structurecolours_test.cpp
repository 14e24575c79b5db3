/*
 * Checks which colour an atom gets under each colour criterion, and what the legend and mixed
 * sites make of it. The criterion selects a colour table, and the atom's site or code selects the
 * entry in it. The fixture fills the tables so that a colour gives away its entry number, and
 * tests change the criterion, site or code before asking again.
 */
#include "model/structure.h"

#include "buildfixture.h"

#include "platform/ui/stringtable.h"

#include <gtest/gtest.h>

namespace {

// Sodium sites of a P -1 cell whose charge and occupancy the tests set; each colour table
// entry k holds the colour 100 + k.
class ColourTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallStringTable({{160, "Normal"}, {161, "Highlighted"}});
        PrepareStructure(s, 200, 10.0f, 10.0f, 10.0f, 90.0f,
                         {BuildSite(11, 1.0f, 0.1f, 0.1f, 0.1f), BuildSite(11, 1.0f, 0.3f, 0.1f, 0.1f)});
        CDisplayData& d = s.displayData;
        // Entry k holds 100 + k in every table, so a colour of 105 means entry 5. It does not tell
        // which table was read, since the numbers repeat from table to table.
        const auto fill = [](COLORREF* table, int size) {
            for (int k = 0; k < size; ++k)
                table[k] = COLORREF(100 + k);
        };
        fill(d.oxidationColours, 13);
        fill(d.occupationColours, 11);
        fill(d.symmetryColours, 48);
        fill(d.bravaisColours, 4);
        fill(d.cellColours, 2);
        fill(d.wyckoffColours, 27);
    }
    // The string table is installed outside the fixture object, so it is emptied here to keep its
    // texts from reaching other tests.
    void TearDown() override { InstallStringTable({}); }
    // Returns the first colour from GetAtomDesign and also checks that -1 follows it, meaning that
    // the atom has a single colour.
    LONG Interior(int atom)
    {
        LONG colours[3];
        s.GetAtomDesign(s.atoms.atoms[atom], colours);
        EXPECT_EQ(colours[1], -1);
        return colours[0];
    }
    CStructure s;
};

struct EntryCase {
    int mode;
    float charge;
    float occupancy;
    int entry;
};

// Each parameter set runs with a newly set up structure, so changes to site 0 do not carry over
// from one case to the next.
class ColourEntryTest : public ColourTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(ColourEntryTest, TheSiteChoosesTheEntryWithinItsTable)
{
    s.displayData.colourCriterion = SHORT(GetParam().mode);
    s.parms.sites[0].charge = GetParam().charge;
    s.parms.sites[0].occupancy = GetParam().occupancy;
    EXPECT_EQ(Interior(PlaceAtom(s, MakeCode(0))), 100 + GetParam().entry);
}

// Mode 1 rounds the charge and adds 4: 2 gives entry 6, and so does 1.5. An unset charge counts as
// 0 and gives 4, while 9 and -6 would give 13 and -2 and are held to 12 and 0. Mode 2 takes whole
// tenths of the occupancy: 0.55 gives 5, an unset one counts as full and gives 10, and 1.2 and
// -0.5 are held to 10 and 0.
INSTANTIATE_TEST_SUITE_P(Modes, ColourEntryTest,
                         testing::Values(EntryCase{1, 2.0f, 1.0f, 6}, EntryCase{1, -999.0f, 1.0f, 4},
                                         EntryCase{1, 1.5f, 1.0f, 6}, EntryCase{1, 9.0f, 1.0f, 12},
                                         EntryCase{1, -6.0f, 1.0f, 0}, EntryCase{2, 1.0f, -999.0f, 10},
                                         EntryCase{2, 1.0f, 0.55f, 5}, EntryCase{2, 1.0f, 1.2f, 10},
                                         EntryCase{2, 1.0f, -0.5f, 0}));

TEST_F(ColourTest, ModeZeroAndSitelessAtomsKeepTheirDesign)
{
    const int atom = PlaceAtom(s, MakeCode(0));
    s.atomDesigns.atomDesigns[s.atoms.atoms[atom].designIndex].interiorColour = 0x1234;
    LONG colours[3];
    s.GetAtomDesign(s.atoms.atoms[atom], colours);
    EXPECT_EQ(colours[0], 0x1234);
    s.displayData.colourCriterion = 1;
    // Atom 0 is a marker without a site, so the charge criterion has nothing to look up and the
    // design's own colour stays.
    s.GetAtomDesign(s.atoms.atoms[0], colours);
    EXPECT_EQ(colours[0], s.atomDesigns.atomDesigns[s.atoms.atoms[0].designIndex].interiorColour);
}

TEST_F(ColourTest, OperatorCentringAndCellRangeModes)
{
    // The code carries translation 2, 0, 0 and operator 1 without centring, hence entry 1 by
    // operator and entry 0 by centring.
    const int inverted = PlaceAtom(s, MakeCode(0, 2, 0, 0, 1));
    s.displayData.colourCriterion = 3;
    EXPECT_EQ(Interior(inverted), 101);
    s.displayData.colourCriterion = 4;
    EXPECT_EQ(Interior(inverted), 100);
    s.displayData.colourCriterion = 5;
    // The lower limits come first, then the upper ones, in whole cells. Translation 2 lies outside
    // 0 to 1 and gives entry 0; translation 1 is on the inclusive upper limit and gives entry 1.
    const signed char range[6] = {0, 0, 0, 1, 1, 1};
    std::copy_n(range, 6, s.displayData.cellRange);
    EXPECT_EQ(Interior(inverted), 100);
    s.atoms.atoms[inverted].code.translation[0] = 1;
    EXPECT_EQ(Interior(inverted), 101);
}

TEST_F(ColourTest, LegendListsTheEntriesInUseInOrder)
{
    s.displayData.colourCriterion = 2;
    s.parms.sites[0].occupancy = 0.55f;
    PlaceAtom(s, MakeCode(0));
    PlaceAtom(s, MakeCode(1));
    const int hidden = PlaceAtom(s, MakeCode(0, 1));
    s.parms.sites[0].occupancy = 0.55f;
    s.atoms.atoms[hidden].flags |= AtomHidden;
    // 48 is the length of the longest colour table, the one for symmetry operators.
    int entries[48];
    LONG colours[48];
    CString texts[48];
    ASSERT_EQ(s.GetColorDifferentiationLegend(entries, colours, texts), 2);
    EXPECT_EQ(entries[0], 5);
    EXPECT_EQ(colours[0], 105);
    EXPECT_EQ(texts[0], "0.5..0.6");
    EXPECT_EQ(entries[1], 10);
    EXPECT_EQ(texts[1], "1");
    // The list of entries is closed with -1 after the last one used.
    EXPECT_EQ(entries[2], -1);

    s.displayData.colourCriterion = 5;
    std::fill_n(s.displayData.cellRange, 6, 0);
    // With all limits at 0 this atom is out of range. It is placed last but its entry 0 is listed
    // first, so the legend follows entry numbers and not the order of atoms.
    PlaceAtom(s, MakeCode(1, 1));
    ASSERT_EQ(s.GetColorDifferentiationLegend(entries, colours, texts), 2);
    EXPECT_EQ(texts[0], "Highlighted");
    EXPECT_EQ(texts[1], "Normal");
    s.displayData.colourCriterion = 1;
    // Both sites carry charge +1 and share one entry, so the legend has a single line.
    ASSERT_EQ(s.GetColorDifferentiationLegend(entries, colours, texts), 1);
    EXPECT_EQ(texts[0], "+1");
    s.displayData.colourCriterion = 0;
    EXPECT_EQ(s.GetColorDifferentiationLegend(entries, colours, texts), 0);
}

TEST_F(ColourTest, LegendTypesLeaveOutHiddenAtomsAndUnlistedTypes)
{
    // This local structure hides the fixture's own: the test needs three different elements to get
    // three atom types.
    CStructure s;
    PrepareStructure(s, 100, 10.0f, 10.0f, 10.0f, 90.0f,
                     {BuildSite(11, 1.0f, 0.1f, 0.1f, 0.1f), BuildSite(17, -1.0f, 0.3f, 0.1f, 0.1f),
                      BuildSite(8, -2.0f, 0.5f, 0.1f, 0.1f)});
    for (int p = 0; p < 3; ++p)
        PlaceAtom(s, MakeCode(p));
    // This is the only atom of the second site, so hiding it takes its type out of the legend.
    s.atoms.atoms[FirstRealAtom + 1].flags |= AtomHidden;
    CArray<int> types;
    ASSERT_EQ(s.GetLegendAtomTypes(types), 2);
    s.atomTypes.types[types[0]].options |= AtomTypeNotInLegend;
    // Remembered before the next call refills the array.
    const int kept = types[1];
    ASSERT_EQ(s.GetLegendAtomTypes(types), 1);
    EXPECT_EQ(types[0], kept);
}

// Components are matched by element and charge together and returned in the order of the site.
// Element 26 has charge 2 in the site but 3 in the type, so it finds no match and gets -1. Element
// 12 agrees in both and takes colour 7, although it stands first in the type and second in the
// site. The fractions come from the site's occupancies.
TEST_F(ColourTest, MixedComponentsTakeTheColoursOfTheirTypesComponents)
{
    CMixedSite mixed;
    mixed.count = 2;
    mixed.elements[0] = 26, mixed.charges[0] = 2.0f, mixed.occupancies[0] = 0.6f;
    mixed.elements[1] = 12, mixed.charges[1] = 2.0f, mixed.occupancies[1] = 0.4f;
    s.parms.mixedSites.Add(mixed);
    CAtomType type;
    type.element = MixedElement;
    type.componentCount = 2;
    type.componentElements[0] = 12, type.componentCharges[0] = 2.0f, type.componentColours[0] = 7;
    type.componentElements[1] = 26, type.componentCharges[1] = 3.0f, type.componentColours[1] = 8;
    s.parms.sites[0].mixedSiteIndex = 0;
    s.parms.sites[0].typeIndex = int(s.atomTypes.types.Add(type));
    LONG colours[8];
    float fractions[8];
    ASSERT_EQ(s.GetMixedSiteComponents(0, colours, fractions), 2);
    EXPECT_EQ(colours[0], -1);
    EXPECT_EQ(colours[1], 7);
    EXPECT_EQ(fractions[0], 0.6f);
}

}  // namespace

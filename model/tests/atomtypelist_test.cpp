/*
 * Checks how a CAtomTypes list is derived from the sites of a CParms and kept in step with them.
 * The usual path is to add sites, call Build, Refresh or Update, and then compare the types, the
 * typeIndex written back into the sites, and the designs that the types' designIndex selects.
 * Expected radii and designs are looked up in the global theResources, so they follow the default
 * tables instead of repeating them. Tests of carried-over settings need an earlier Build or
 * Refresh, because the settings come from the types already in the list.
 */
#include "model/atomtypes.h"

#include "model/designs.h"
#include "model/parms.h"
#include "model/resources.h"

#include "platform/ui/listbox.h"

#include "model/base/tests/recordbytes.h"

#include "modelchecks.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

using modelchecks::Undefined;

class AtomTypeListTest : public testing::Test {
protected:
    // The resources are global, so they are emptied before the defaults are loaded. A test may
    // then change a default type, as the one on missing radii does, without affecting the next.
    void SetUp() override
    {
        ClearResources();
        theResources.InitDefaultAtomTypes();
    }
    void TearDown() override { ClearResources(); }

    static void ClearResources()
    {
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        theResources.BondLengths.RemoveAll();
    }

    // The defaults describe a plain site: no flags and, with -1, no shared position. The result is
    // the site's index in parms.sites.
    int AddSite(int element, float charge, WORD flags = 0, int mixedSite = -1, int displacementKind = 0)
    {
        CParm site;
        site.element = BYTE(element);
        site.charge = charge;
        site.siteFlags = flags;
        site.mixedSiteIndex = mixedSite;
        site.displacementKind = BYTE(displacementKind);
        return int(parms.sites.Add(site));
    }

    // A shared position: the head site, then a member site for every further component.
    void AddMixedSite(std::initializer_list<std::pair<int, float>> components)
    {
        CMixedSite mixed;
        // Taken before the record is added, so it is the index the record will get at the end. The
        // first call on empty parms gives its sites index 0, and the record then lands at 0.
        const int index = int(parms.mixedSites.GetSize());
        for (auto [element, charge] : components) {
            mixed.elements[mixed.count] = BYTE(element);
            mixed.charges[mixed.count] = charge;
            // The count is still 0 for the first component, which makes it the head. It must be
            // raised only after this call and after the two array writes that use it as their
            // position.
            AddSite(element, charge, mixed.count == 0 ? SiteMixedHead : SiteMixedMember, index);
            ++mixed.count;
        }
        parms.mixedSites.Add(mixed);
    }

    // Only for kinds that have a default type: the found index is used unchecked, and the lookup
    // gives -1 when nothing matches.
    float DefaultRadius(int element, float charge) const
    {
        return theResources.AtomTypes[FindAtomTypeIndex(theResources.AtomTypes, element, charge)].radius;
    }

    // The type must already have a design. An index of -1, which a new type starts with, selects
    // nothing here.
    const CAtomDesign& DesignOf(const CAtomType& type) const { return designs.atomDesigns[type.designIndex]; }

    // Gives the type index of each site in site order, so that one comparison covers the whole
    // assignment.
    std::vector<int> SiteTypes() const
    {
        std::vector<int> out;
        for (INT_PTR i = 0; i < parms.sites.GetSize(); ++i)
            out.push_back(parms.sites[i].typeIndex);
        return out;
    }

    CParms parms;
    // Types refer to designs by index into this list, so the same list has to go to each Build,
    // Refresh or Update within a test.
    CAtomDesigns designs;
    CAtomTypes list;
};

TEST_F(AtomTypeListTest, BuildMakesOneTypePerKindInOrderOfFirstAppearance)
{
    AddSite(8, -2.0f);
    AddSite(8, -2.0f);
    // An undefined charge makes a kind of its own, apart from O-2. Four sites therefore give three
    // types, and the site indices become 0, 0, 1, 2.
    AddSite(8, Undefined);
    AddSite(14, 4.0f);

    EXPECT_EQ(list.Build(&parms, designs), 3);
    ASSERT_EQ(list.types.GetSize(), 3);
    EXPECT_STREQ(list.types[0].name, "O-2");
    EXPECT_STREQ(list.types[1].name, "O");
    EXPECT_STREQ(list.types[2].name, "Si+4");
    EXPECT_EQ(SiteTypes(), (std::vector<int>{0, 0, 1, 2}));

    EXPECT_EQ(list.types[0].radius, DefaultRadius(8, -2.0f));
    EXPECT_EQ(list.types[1].radius, 1.2f);  // no default type of undefined charge
    EXPECT_EQ(list.types[2].radius, DefaultRadius(14, 4.0f));

    // Designs are the resources' own, shared by equal content.
    EXPECT_TRUE(DesignOf(list.types[0]).IsEqual(*theResources.FindAtomDesign(8, -2.0f)));
    // For an undefined charge the design is the one found for charge 0. The radius has no such
    // fallback and becomes 1.2.
    EXPECT_TRUE(DesignOf(list.types[1]).IsEqual(*theResources.FindAtomDesign(8, 0.0f)));
    EXPECT_TRUE(DesignOf(list.types[2]).IsEqual(*theResources.FindAtomDesign(14, 4.0f)));
    EXPECT_EQ(designs.atomDesigns.GetSize(), 3);
    // Build starts afresh and saves no earlier types; that belongs to Update and SavePrevious.
    EXPECT_TRUE(list.previousTypes.GetSize() == 0);
}

TEST_F(AtomTypeListTest, BuildWithoutOrWithAnEmptyParameterList)
{
    // A leftover type shows that Build empties the list even when it gets no parameters and
    // returns -1. An empty parameter list is not a failure and returns 0.
    list.types.Add(CAtomType(8, -2.0f));
    EXPECT_EQ(list.Build(nullptr, designs), -1);
    EXPECT_EQ(list.types.GetSize(), 0);
    EXPECT_EQ(list.Build(&parms, designs), 0);
    EXPECT_EQ(list.Refresh(nullptr, designs), -1);
}

struct RadiusCase {
    int element;
    float charge;
    float radius;  // -1: the default type's
};

class AtomTypeRadiusTest : public AtomTypeListTest, public testing::WithParamInterface<RadiusCase> {};

TEST_P(AtomTypeRadiusTest, RadiusFromTheDefaultTypeOfExactlyThatCharge)
{
    const RadiusCase& c = GetParam();
    AddSite(c.element, c.charge);
    ASSERT_EQ(list.Build(&parms, designs), 1);
    // A negative radius in the case table stands for a lookup, made here because the default types
    // are loaded only in SetUp, after the case values have been made.
    EXPECT_EQ(list.types[0].radius, c.radius < 0 ? DefaultRadius(c.element, c.charge) : c.radius);
    // A design is always given, from a fresh visible one when the resources have none.
    ASSERT_GE(list.types[0].designIndex, 0);
    EXPECT_EQ(DesignOf(list.types[0]).style, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, AtomTypeRadiusTest,
                         testing::Values(RadiusCase{26, 3.0f, -1}, RadiusCase{8, 0.0f, -1},
                                         RadiusCase{8, 5.0f, 1.2f},  // no default of that charge
                                         RadiusCase{104, 0.0f, 1.2f},  // no default type at all
                                         RadiusCase{26, 3.5f, 1.2f}));  // charges compare exactly

TEST_F(AtomTypeListTest, MixedSiteGivesOneMixedType)
{
    AddSite(8, -2.0f);
    AddMixedSite({{26, 2.0f}, {25, 3.0f}});
    AddMixedSite({{25, 3.0f}, {26, 2.0f}});  // the same components in another order
    AddMixedSite({{26, 2.0f}, {104, 0.0f}});

    // Seven sites give three types: O-2, one type for both Fe/Mn positions in spite of their
    // different order, and one for Fe with element 104.
    EXPECT_EQ(list.Build(&parms, designs), 3);
    const CAtomType& femn = list.types[1];
    EXPECT_STREQ(femn.name, "FeMn");
    EXPECT_EQ(femn.element, MixedElement);
    // The mixed type has no charge of its own; the charges stay with the components, in the order
    // of the first site that made the type.
    EXPECT_EQ(femn.charge, Undefined);
    EXPECT_EQ(femn.componentCount, 2);
    EXPECT_EQ(femn.componentElements[1], 25);
    EXPECT_EQ(femn.componentCharges[1], 3.0f);
    // The radius is the plain mean over the components. One without a default type counts as 1.2,
    // as the third type shows.
    EXPECT_FLOAT_EQ(femn.radius, (DefaultRadius(26, 2.0f) + DefaultRadius(25, 3.0f)) / 2);
    // The design is that of the first component, here Fe+2.
    EXPECT_TRUE(DesignOf(femn).IsEqual(*theResources.FindAtomDesign(26, 2.0f)));
    EXPECT_FLOAT_EQ(list.types[2].radius, (DefaultRadius(26, 2.0f) + 1.2f) / 2);
    // Heads and members alike find the mixed type; no member has a type of its own.
    EXPECT_EQ(SiteTypes(), (std::vector<int>{0, 1, 1, 1, 1, 2, 2}));
}

TEST_F(AtomTypeListTest, FindMixedTypeIndexMatchesCountElementsAndExactCharges)
{
    AddMixedSite({{26, 2.0f}, {25, 3.0f}});
    list.Build(&parms, designs);

    CMixedSite site;
    site.count = 2;
    // The list holds Fe+2, Mn+3 and the query asks for Mn+3, Fe+2, so a match proves that order is
    // ignored.
    site.elements[0] = 25;
    site.charges[0] = 3.0f;
    site.elements[1] = 26;
    site.charges[1] = 2.0f;
    EXPECT_EQ(list.FindMixedTypeIndex(&site), 0);
    site.charges[0] = 3.5f;
    EXPECT_EQ(list.FindMixedTypeIndex(&site), -1);
    // The charge is put back first, so that the third component alone prevents the match. Two
    // components that fit are not enough when the counts differ.
    site.charges[0] = 3.0f;
    site.count = 3;
    site.elements[2] = 8;
    site.charges[2] = -2.0f;
    EXPECT_EQ(list.FindMixedTypeIndex(&site), -1);
    EXPECT_EQ(list.FindMixedTypeIndex(nullptr), -1);
}

TEST_F(AtomTypeListTest, RefreshKeepsEditedTypesWhileAllSitesMatch)
{
    AddSite(8, -2.0f);
    AddSite(14, 4.0f);
    // The list is still empty, so this first Refresh has to create the types.
    EXPECT_EQ(list.Refresh(&parms, designs), 2);
    list.types[0].name = "Ox";
    list.types[0].radius = 1.7f;
    list.types[0].description = "oxide";
    // The second type loses its radius, design, name and scattering factors. The next Refresh must
    // fill these gaps while leaving the edits of the first type alone.
    list.types[1].radius = Undefined;
    list.types[1].designIndex = -1;
    list.types[1].name.Empty();
    list.types[1].ResetScatteringFactors(-1);

    EXPECT_EQ(list.Refresh(&parms, designs), 2);
    EXPECT_STREQ(list.types[0].name, "Ox");
    EXPECT_EQ(list.types[0].radius, 1.7f);
    EXPECT_STREQ(list.types[0].description, "oxide");
    EXPECT_EQ(list.types[1].radius, DefaultRadius(14, 4.0f));
    EXPECT_TRUE(DesignOf(list.types[1]).IsEqual(*theResources.FindAtomDesign(14, 4.0f)));
    EXPECT_STREQ(list.types[1].name, "Si+4");
    EXPECT_EQ(list.types[1].scatteringFactors[0].element, 14);
    // Nothing was saved as previous, which shows that Refresh kept the list and did not go through
    // an update.
    EXPECT_EQ(list.previousTypes.GetSize(), 0);
}

TEST_F(AtomTypeListTest, UpdateCarriesSettingsOfUnchangedTypes)
{
    AddSite(8, -2.0f);
    AddSite(26, 2.0f);
    list.Refresh(&parms, designs);
    CAtomDesign own;
    own.interiorColour = 0x123456;
    for (int i = 0; i < 2; ++i) {
        // The radii become 1.5 and 2.5, both different from what a rebuilt type would get, so a
        // carried value can be told from a default.
        list.types[i].radius = 1.5f + float(i);
        list.types[i].description = "edited";
        list.types[i].options = AtomTypeNotInLegend;
        list.types[i].designIndex = designs.Add(own);
    }
    list.types[0].name = "Ox";

    // Fe+2 becomes Fe+3 and Si+4 is new, so the old list no longer fits the sites. Refresh now
    // saves the two old types as previous and makes three new ones.
    parms.sites[1].charge = 3.0f;
    AddSite(14, 4.0f);
    EXPECT_EQ(list.Refresh(&parms, designs), 3);

    ASSERT_EQ(list.previousTypes.GetSize(), 2);
    EXPECT_STREQ(list.previousTypes[0].name, "Ox");
    const CAtomType& oxide = list.types[0];
    EXPECT_STREQ(oxide.name, "O-2");  // the name is rebuilt
    EXPECT_EQ(oxide.radius, 1.5f);
    EXPECT_STREQ(oxide.description, "edited");
    EXPECT_EQ(oxide.options, AtomTypeNotInLegend);
    EXPECT_EQ(DesignOf(oxide).interiorColour, 0x123456);

    // A changed charge makes a different type. The 2.5 radius, text, option and design of Fe+2 are
    // therefore not passed on to Fe+3.
    const CAtomType& iron = list.types[1];
    EXPECT_STREQ(iron.name, "Fe+3");
    EXPECT_EQ(iron.radius, DefaultRadius(26, 3.0f));
    EXPECT_TRUE(iron.description.IsEmpty());
    EXPECT_EQ(iron.options, 0);
    EXPECT_TRUE(DesignOf(iron).IsEqual(*theResources.FindAtomDesign(26, 3.0f)));
    EXPECT_STREQ(list.types[2].name, "Si+4");
    EXPECT_EQ(SiteTypes(), (std::vector<int>{0, 1, 2}));
}

TEST_F(AtomTypeListTest, UpdateGivesACopiedTypeWithoutDesignTheDefaultOne)
{
    AddSite(8, -2.0f);
    list.Build(&parms, designs);
    // The oxide stays the same type, so its settings are copied, including the missing design. The
    // default has to be filled in after the copy, or the type would be left at -1.
    list.types[0].designIndex = -1;
    AddSite(14, 4.0f);
    list.Update(&parms, designs);
    EXPECT_TRUE(DesignOf(list.types[0]).IsEqual(*theResources.FindAtomDesign(8, -2.0f)));
}

TEST_F(AtomTypeListTest, UpdateTakesComponentColoursFromAnOldMixedType)
{
    AddMixedSite({{26, 2.0f}, {25, 3.0f}, {27, 2.0f}});
    list.Build(&parms, designs);
    list.types[0].componentColours[0] = 0x0000AA;
    list.types[0].componentColours[1] = 0x00BB00;
    list.types[0].componentColours[2] = 0xCC0000;
    list.types[0].radius = 2.5f;

    // Two of the components, in another order: not the same type, but every component is known.
    parms.RemoveAll();
    // Mn+3 was second in the old type and is first now. Its colour 0x00BB00 moves with it to
    // position 0, and that of Fe+2 to position 1.
    AddMixedSite({{25, 3.0f}, {26, 2.0f}});
    EXPECT_EQ(list.Refresh(&parms, designs), 1);
    const CAtomType& mixed = list.types[0];
    EXPECT_STREQ(mixed.name, "MnFe");
    EXPECT_EQ(mixed.componentColours[0], 0x00BB00);
    EXPECT_EQ(mixed.componentColours[1], 0x0000AA);
    // Only the colours come from the old type. The radius belongs to the type as a whole and is
    // worked out anew.
    EXPECT_NE(mixed.radius, 2.5f);

    // The same type again takes everything over.
    parms.RemoveAll();
    AddMixedSite({{25, 3.0f}, {26, 2.0f}});
    // The added oxygen has no type in the list, so Refresh must update instead of keeping the
    // list, and the radius 2.25 has to survive that.
    AddSite(8, -2.0f);
    list.types[0].radius = 2.25f;
    list.Refresh(&parms, designs);
    EXPECT_EQ(list.types[0].radius, 2.25f);
    EXPECT_EQ(list.types[0].componentColours[0], 0x00BB00);
}

TEST_F(AtomTypeListTest, UpdateColoursNewMixedComponentsFromSimpleTypesOrDefaults)
{
    AddSite(26, 2.0f);
    list.Build(&parms, designs);
    CAtomDesign own;
    own.interiorColour = 0x445566;
    list.types[0].designIndex = designs.Add(own);

    parms.RemoveAll();
    // The three components cover three sources of colour: an old simple type with its edited
    // design, the default design in the resources, and neither.
    AddMixedSite({{26, 2.0f}, {25, 3.0f}, {104, 0.0f}});
    list.Refresh(&parms, designs);
    const CAtomType& mixed = list.types[0];
    EXPECT_EQ(mixed.componentColours[0], 0x445566);
    EXPECT_EQ(mixed.componentColours[1], theResources.FindAtomDesign(25, 3.0f)->GetMainColor());
    EXPECT_EQ(mixed.componentColours[2], -1);  // a fresh design has no colour
}

TEST_F(AtomTypeListTest, FillMissingRadiiLeavesAnUndefinedDefaultAlone)
{
    list.types.Add(CAtomType(8, -2.0f));
    list.types.Add(CAtomType(104, 0.0f));
    list.types.Add(CAtomType(14, 4.0f));
    list.types.Add(CAtomType(14, 0.0f));
    list.types[3].radius = 0.9f;
    // This default type exists but has no radius. That differs from having no default type, where
    // 1.2 is used: here the radius stays undefined.
    theResources.AtomTypes[FindAtomTypeIndex(theResources.AtomTypes, 14, 4.0f)].radius = Undefined;

    // Two radii are filled, those of types 0 and 1. Type 2 gets nothing from its default, and type
    // 3 keeps the 0.9 it already has.
    EXPECT_EQ(list.FillMissingRadii(), 2);
    EXPECT_EQ(list.types[0].radius, DefaultRadius(8, -2.0f));
    EXPECT_EQ(list.types[1].radius, 1.2f);
    EXPECT_EQ(list.types[2].radius, Undefined);
    EXPECT_EQ(list.types[3].radius, 0.9f);
}

TEST_F(AtomTypeListTest, EllipsoidFlagsFollowTheSitesOfEachType)
{
    AddSite(14, 4.0f, 0, -1, 1);
    AddSite(8, -2.0f, 0, -1, 4);
    AddSite(11, 1.0f, 0, -1, 10);
    list.Build(&parms, designs);
    // The flag is kept in the design, not in the type. Each type needs a design of its own here,
    // or setting the flag for one would show up in another.
    ASSERT_EQ(designs.atomDesigns.GetSize(), 3);

    EXPECT_EQ(list.SetEllipsoidFlags(parms, designs), 1);
    EXPECT_EQ(DesignOf(list.types[0]).noEllipsoid, 0);
    EXPECT_EQ(DesignOf(list.types[1]).noEllipsoid, 1);
    EXPECT_EQ(DesignOf(list.types[2]).noEllipsoid, 0);

    // Without anisotropic parameters no type is switched off.
    parms.sites[0].displacementKind = 5;
    // The flag set by the first call must be taken back, so type 1 goes from 1 to 0.
    EXPECT_EQ(list.SetEllipsoidFlags(parms, designs), 0);
    EXPECT_EQ(DesignOf(list.types[1]).noEllipsoid, 0);
}

TEST_F(AtomTypeListTest, NameListPreviousAndClear)
{
    AddSite(8, -2.0f);
    AddMixedSite({{26, 2.0f}, {25, 3.0f}});
    list.Build(&parms, designs);
    CListBox names;
    names.Create(WS_CHILD | LBS_SORT, CRect(), nullptr, 1);
    names.AddString("first");
    list.FillNameList(&names);
    // Names are added to what the box already holds: one old line and two types. With LBS_SORT the
    // box places them itself, so a line number is not a type index.
    ASSERT_EQ(names.GetCount(), 3);
    CString text;
    names.GetText(0, text);
    EXPECT_STREQ(text, "FeMn") << "the box's own order";
    names.GetText(2, text);
    EXPECT_STREQ(text, "O-2");
    list.FillNameList(nullptr);

    EXPECT_EQ(list.SavePrevious(), 2);
    EXPECT_TRUE(list.previousTypes[1].IsSameType(list.types[1]));
    list.Clear();
    EXPECT_EQ(list.types.GetSize(), 0);
    EXPECT_EQ(list.previousTypes.GetSize(), 0);
}

TEST_F(AtomTypeListTest, RecordsAndUndoFormRoundTrip)
{
    AddSite(8, -2.0f);
    AddSite(14, 4.0f);
    list.Build(&parms, designs);
    list.types[1].options = AtomTypeNotInLegend;
    list.types[1].description = "tetrahedral";
    // Saved before the radius is changed, so the current and previous types differ and the undo
    // form has to keep them apart.
    list.SavePrevious();
    list.types[0].radius = 1.75f;

    // Records 304 one per type, each read back from its version word.
    const Bytes records = Store([&](CArchive& ar) { list.Serialize(ar); });
    Bytes first = Store([&](CArchive& ar) { list.types[0].Serialize(ar); });
    const Bytes second = Store([&](CArchive& ar) { list.types[1].Serialize(ar); });
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(records, first);
    CAtomTypes read;
    Load(records, [&](CArchive& ar) {
        for (int i = 0; i < 2; ++i) {
            // Serialize expects the stream to stand behind the tag and length, so the caller reads
            // these two words before each record.
            LONG tag, length;
            ar >> tag >> length;
            read.Serialize(ar);
        }
    });
    ASSERT_EQ(read.types.GetSize(), 2);
    EXPECT_EQ(read.types[0].radius, 1.75f);
    EXPECT_STREQ(read.types[1].name, "Si+4");

    const Bytes options = Store([&](CArchive& ar) { list.SerializeOptions(ar); });
    const Bytes description = Store([&](CArchive& ar) { EXPECT_EQ(list.SerializeDescription(ar, 1), 1); });
    // The 8 bytes skipped are the tag and length. Options and descriptions have records of their
    // own, since record 304 does not carry them.
    Load(Bytes(options.begin() + 8, options.end()), [&](CArchive& ar) { read.SerializeOptions(ar); });
    Load(Bytes(description.begin() + 8, description.end()),
         [&](CArchive& ar) { EXPECT_EQ(read.SerializeDescription(ar, -1), 1); });
    EXPECT_EQ(read.types[1].options, AtomTypeNotInLegend);
    EXPECT_STREQ(read.types[1].description, "tetrahedral");

    const Bytes backup = Store([&](CArchive& ar) { list.SerializeBackup(ar); });
    CAtomTypes restored;
    // A type already in the list must be replaced by loading, not joined by the two stored ones.
    restored.types.Add(CAtomType(1, 0.0f));
    Load(backup, [&](CArchive& ar) { restored.SerializeBackup(ar); });
    ASSERT_EQ(restored.types.GetSize(), 2);
    ASSERT_EQ(restored.previousTypes.GetSize(), 2);
    EXPECT_EQ(restored.types[0].radius, 1.75f);
    EXPECT_EQ(restored.previousTypes[0].radius, DefaultRadius(8, -2.0f));
    EXPECT_STREQ(restored.types[1].description, "tetrahedral");
    EXPECT_EQ(Store([&](CArchive& ar) { restored.SerializeBackup(ar); }), backup);

    // An empty list still writes two 32-bit zeros, with nothing after them.
    Bytes head;
    Put32(head, 0);
    Put32(head, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { CAtomTypes().SerializeBackup(ar); }), head);
}

TEST_F(AtomTypeListTest, ValidateIndicesClearsDesignsOutsideTheList)
{
    list.types.Add(CAtomType(8, -2.0f));
    list.types.Add(CAtomType(14, 4.0f));
    list.types.Add(CAtomType(11, 1.0f));
    list.types[0].designIndex = 1;
    list.types[1].designIndex = 2;
    list.types[2].designIndex = -4;
    // With two designs the valid indices are 0 and 1. Index 2 is one past the end and -4 is
    // negative, so both become -1 and the result is 2.
    EXPECT_EQ(list.ValidateIndices(2), 2);
    EXPECT_EQ(list.types[0].designIndex, 1);
    EXPECT_EQ(list.types[1].designIndex, -1);
    EXPECT_EQ(list.types[2].designIndex, -1);
}

}  // namespace

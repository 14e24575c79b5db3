/*
 * Checks the drawing designs of atoms and bonds: sharing equal designs in a list, merging several
 * into one with markers for differing fields, choosing a main colour, applying format presets and
 * storing the lists. Presets run from tables that give the fields before and after. The record
 * tests build the expected bytes by hand, then load the payload without its 8 leading bytes of
 * record number and length.
 */
#include "model/designs.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

// The edge colour is the same for each design made here, so a merge of two of them has a field
// that agrees beside an interior that differs.
CAtomDesign ColouredAtom(LONG interior)
{
    CAtomDesign d;
    d.interiorColour = interior;
    d.edgeColour = 0x00FF00;
    return d;
}

// Add returns the index of an equal design when the list has one, otherwise that of the new entry
// at the end.
TEST(DesignListTest, AddSharesEqualDesignsAndAppendsChangedOnes)
{
    CAtomDesigns list;
    EXPECT_EQ(list.Add(ColouredAtom(0x10)), 0);
    EXPECT_EQ(list.Add(ColouredAtom(0x20)), 1);
    EXPECT_EQ(list.Add(ColouredAtom(0x30)), 2);
    EXPECT_EQ(list.Add(ColouredAtom(0x30)), 2);
    EXPECT_EQ(list.atomDesigns.GetSize(), 3);
    CAtomDesign changed = ColouredAtom(0x30);
    // One component of one array is enough to make the design a new entry, so the comparison has
    // to cover array elements too.
    changed.specular[2] = 0.5f;
    EXPECT_EQ(list.Add(changed), 3);

    CBondDesigns bonds;
    CBondDesign thick;
    thick.style = 2;
    EXPECT_EQ(bonds.Add(CBondDesign()), 0);
    EXPECT_EQ(bonds.Add(thick), 1);
    // The match is the first entry and not the last one added, so the search must look through the
    // whole list.
    EXPECT_EQ(bonds.Add(CBondDesign()), 0);
}

TEST(DesignMergeTest, IntersectMarksDifferingFieldsAndApplyTakesTheRest)
{
    CAtomDesign merged = ColouredAtom(0x10);
    merged.Intersect(ColouredAtom(0x20));
    EXPECT_EQ(merged.interiorColour, MixedColour);
    EXPECT_EQ(merged.edgeColour, 0x00FF00);
    // Both designs still have the default radius, so the merge keeps it.
    EXPECT_EQ(merged.ballRadius, 0.3f);
    EXPECT_FALSE(merged.IsComplete());

    // Giving a marked or agreeing field a value in the merged design makes it one that
    // ApplyDefined copies. The interior stays marked, so the third design keeps its own 0x777777,
    // while its edge 0x123456 is overwritten.
    merged.style = 4;
    merged.shininess = 20;
    CAtomDesign third = ColouredAtom(0x777777);
    third.edgeColour = 0x123456;
    third.ApplyDefined(merged);
    EXPECT_EQ(third.interiorColour, 0x777777);
    EXPECT_EQ(third.edgeColour, 0x00FF00);
    EXPECT_EQ(third.style, 4);
    EXPECT_EQ(third.shininess, 20);

    CBondDesign a, b;
    b.radius = 0.2f;
    b.pen = 3;
    a.Intersect(b);
    EXPECT_EQ(a.radius, MixedValue);
    EXPECT_EQ(a.pen, MixedByte);
    EXPECT_EQ(a.brush, 1);
    CBondDesign c;
    // The radius and pen differed between a and b and carry markers, so c keeps its defaults 0.05
    // and 1.
    c.ApplyDefined(a);
    EXPECT_EQ(c.radius, 0.05f);
    EXPECT_EQ(c.pen, 1);
}

TEST(DesignMergeTest, CompletenessCountsTheBondRadiusButNotTheAtomRadii)
{
    CAtomDesign atom;
    // An atom design with both radii undecided still counts as complete, whereas one undecided
    // emissive component makes it incomplete.
    atom.ballRadius = atom.spaceFillingRadius = MixedValue;
    EXPECT_TRUE(atom.IsComplete());
    atom.emissive[1] = MixedValue;
    EXPECT_FALSE(atom.IsComplete());

    CBondDesign bond;
    EXPECT_TRUE(bond.IsComplete());
    bond.radius = MixedValue;
    EXPECT_FALSE(bond.IsComplete());
}

// The colours are tried in the order interior, pattern, edge. White, black, -1 and the mixed
// marker are passed over, and -1 comes back when none is left. Here white and -1 give way to the
// edge 0x0000FF, until the pattern gets a usable colour and wins over the edge.
TEST(DesignColourTest, MainColourSkipsTheNoColourValues)
{
    CAtomDesign d;
    d.interiorColour = 0xFFFFFF;
    d.patternColour = -1;
    d.edgeColour = 0x0000FF;
    EXPECT_EQ(d.GetMainColor(), 0x0000FF);
    d.patternColour = 0x112233;
    EXPECT_EQ(d.GetMainColor(), 0x112233);
    d.interiorColour = MixedColour;
    d.patternColour = 0;
    d.edgeColour = -1;
    EXPECT_EQ(d.GetMainColor(), -1);
}

TEST(DesignDefaultTest, InvisibleDefaultShrinksAndHides)
{
    CAtomDesign d = ColouredAtom(0x10);
    d.SetDefault(TRUE);
    EXPECT_EQ(d.ballRadius, 0.01f);
    EXPECT_EQ(d.spaceFillingRadius, 0.01f);
    EXPECT_EQ(d.style, 0);
    EXPECT_EQ(d.interiorColour, -1);
    // The visible default must reset each field that the invisible one changed, or the comparison
    // with a new design fails.
    d.SetDefault(FALSE);
    EXPECT_TRUE(d.IsEqual(CAtomDesign()));
}

// The fields up to pattern are the input, result is the return value expected from
// ApplyAutoFormat, and the rest is the design expected afterwards. The brush has no input field
// because the test starts each case with 5.
struct AtomFormatCase {
    const char* name;
    int mode;
    BYTE style, pen;
    LONG interior, edge, pattern;
    int result;
    BYTE newStyle, newPen, newBrush;
    LONG newInterior, newEdge, newPattern;
};

class AtomAutoFormatTest : public testing::TestWithParam<AtomFormatCase> {};

TEST_P(AtomAutoFormatTest, Preset)
{
    const AtomFormatCase& t = GetParam();
    CAtomDesign d;
    d.style = t.style;
    d.pen = t.pen;
    d.brush = 5;
    d.interiorColour = t.interior;
    d.edgeColour = t.edge;
    d.patternColour = t.pattern;
    EXPECT_EQ(d.ApplyAutoFormat(t.mode), t.result);
    EXPECT_EQ(d.style, t.newStyle);
    EXPECT_EQ(d.pen, t.newPen);
    EXPECT_EQ(d.brush, t.newBrush);
    EXPECT_EQ(d.interiorColour, t.newInterior);
    EXPECT_EQ(d.edgeColour, t.newEdge);
    EXPECT_EQ(d.patternColour, t.newPattern);
}

// The mean of 48, 32 and 16 is 32, or 0x20, which agrees with the grey 0x202020 expected in both
// tables. Weighting the channels by brightness would give about 35 instead.
constexpr LONG RGB48_32_16 = LONG(RGB(48, 32, 16));

// Style 0 and modes 0 and 2 return 0 and leave the design alone. Mode 1 sets style 1, pen 0 and
// brush 1, and replaces a white, black or -1 interior by the edge, then by the pattern; this order
// differs from GetMainColor. Mode 3 sets pen 1 and turns a white edge black. Mode 4 greys the
// interior and mode 5 makes it white, both with black edge and pattern.
INSTANTIATE_TEST_SUITE_P(
    Modes, AtomAutoFormatTest,
    testing::Values(AtomFormatCase{"invisible", 4, 0, 2, 0x10, 0x20, 0x30, 0, 0, 2, 5, 0x10, 0x20, 0x30},
                    AtomFormatCase{"mode0", 0, 3, 2, 0x10, 0x20, 0x30, 0, 3, 2, 5, 0x10, 0x20, 0x30},
                    AtomFormatCase{"mode2", 2, 3, 2, 0x10, 0x20, 0x30, 0, 3, 2, 5, 0x10, 0x20, 0x30},
                    AtomFormatCase{"bulbTakesEdge", 1, 3, 1, 0xFFFFFF, 0x20, 0x30, 1, 1, 0, 1, 0x20, 0x20, 0x30},
                    AtomFormatCase{"bulbTakesPattern", 1, 3, 1, -1, 0, 0x30, 1, 1, 0, 1, 0x30, 0, 0x30},
                    AtomFormatCase{"bulbKeepsColour", 1, 3, 1, 0x40, 0x20, 0x30, 1, 1, 0, 1, 0x40, 0x20, 0x30},
                    AtomFormatCase{"bulbNothingFound", 1, 3, 1, 0, -1, 0xFFFFFF, 1, 1, 0, 1, 0, -1, 0xFFFFFF},
                    AtomFormatCase{"blackEdges", 3, 3, 0, 0x40, 0xFFFFFF, 0x30, 1, 3, 1, 5, 0x40, 0, 0x30},
                    AtomFormatCase{"blackEdgesKeepColour", 3, 3, 2, 0x40, 0x20, 0x30, 1, 3, 1, 5, 0x40, 0x20, 0x30},
                    AtomFormatCase{"greyScale", 4, 3, 4, RGB48_32_16, 0x20, 0x30, 1, 3, 4, 5, 0x202020, 0, 0},
                    AtomFormatCase{"blackAndWhite", 5, 6, 2, 0x40, 0x20, 0x30, 1, 6, 1, 5, 0xFFFFFF, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Bonds have no pattern colour here, and no expected style, since the test compares the style with
// the input: a preset must not change it.
struct BondFormatCase {
    const char* name;
    int mode;
    BYTE style, pen;
    LONG interior, edge;
    int result;
    BYTE newPen, newBrush;
    LONG newInterior, newEdge;
};

class BondAutoFormatTest : public testing::TestWithParam<BondFormatCase> {};

TEST_P(BondAutoFormatTest, Preset)
{
    const BondFormatCase& t = GetParam();
    CBondDesign d;
    d.style = t.style;
    d.pen = t.pen;
    d.brush = 4;
    d.interiorColour = t.interior;
    d.edgeColour = t.edge;
    EXPECT_EQ(d.ApplyAutoFormat(t.mode), t.result);
    EXPECT_EQ(d.style, t.style);
    EXPECT_EQ(d.pen, t.newPen);
    EXPECT_EQ(d.brush, t.newBrush);
    EXPECT_EQ(d.interiorColour, t.newInterior);
    EXPECT_EQ(d.edgeColour, t.newEdge);
}

// Styles 1 and 2 are the thin and thick cases, and the presets treat them differently. Mode 1
// leaves a thin bond alone. Mode 3 blackens a white interior when thin but a missing edge when
// thick. Modes 4 and 5 give a thin bond a black interior, while a thick one becomes grey or white.
// Pen 0 turns into 1 in modes 3 and 4 but stays 0 in mode 5.
INSTANTIATE_TEST_SUITE_P(Modes, BondAutoFormatTest,
                         testing::Values(BondFormatCase{"invisible", 5, 0, 2, 0x10, 0x20, 0, 2, 4, 0x10, 0x20},
                                         BondFormatCase{"bulbThin", 1, 1, 2, -1, 0x20, 0, 2, 4, -1, 0x20},
                                         BondFormatCase{"bulbThick", 1, 2, 2, -1, 0x20, 1, 0, 1, 0x20, 0x20},
                                         BondFormatCase{"bulbThickNoEdge", 1, 2, 2, 0, 0xFFFFFF, 1, 0, 1, 0, 0xFFFFFF},
                                         BondFormatCase{"blackEdgesThick", 3, 2, 0, 0, -1, 1, 1, 4, 0, 0},
                                         BondFormatCase{"blackEdgesThin", 3, 1, 2, 0xFFFFFF, -1, 1, 1, 4, 0, -1},
                                         BondFormatCase{"greyThin", 4, 1, 0, 0x40, 0x20, 1, 1, 4, 0, 0},
                                         BondFormatCase{"greyThick", 4, 2, 3, RGB48_32_16, 0x20, 1, 3, 4, 0x202020, 0},
                                         BondFormatCase{"blackAndWhiteThin", 5, 1, 0, 0x40, 0x20, 1, 0, 4, 0, 0},
                                         BondFormatCase{"blackAndWhiteThick", 5, 2, 2, 0x40, 0x20, 1, 2, 4, 0xFFFFFF,
                                                        0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes the 62 bytes of one design in record order: 28 for radii, colours and thicknesses, 4
// single bytes, 24 for the two colour triples, 4 for the opacity and 2 at the end. The last byte
// is a constant 0 that belongs to the layout.
void PutAtomDesign(Bytes& out, const CAtomDesign& d)
{
    PutFloat(out, d.ballRadius);
    PutFloat(out, d.spaceFillingRadius);
    Put32(out, d.interiorColour);
    Put32(out, d.edgeColour);
    Put32(out, d.patternColour);
    PutFloat(out, d.edgeThickness);
    PutFloat(out, d.patternThickness);
    Put8(out, d.style);
    Put8(out, d.noEllipsoid);
    Put8(out, d.pen);
    Put8(out, d.brush);
    for (float v : d.specular)
        PutFloat(out, v);
    for (float v : d.emissive)
        PutFloat(out, v);
    PutFloat(out, d.opacity);
    Put8(out, d.shininess);
    Put8(out, 0);
}

TEST(DesignRecordTest, Record320LayoutAndRoundTrip)
{
    CAtomDesigns list;
    CAtomDesign d;
    for (int i = 0; i < 3; ++i) {
        // The radius changes on each pass, so Add finds no equal design and the list really gets
        // three entries.
        d.ballRadius = 0.1f * float(i + 1);
        d.interiorColour = 0x010203 * (i + 1);
        d.patternThickness = 0.25f;
        d.noEllipsoid = BYTE(i & 1);
        d.specular[1] = 0.5f;
        d.emissive[2] = 0.125f;
        d.shininess = BYTE(10 + i);
        list.Add(d);
    }
    Bytes expected;
    Put32(expected, 320);
    // 4 + 4 + 3 × 62 bytes.
    Put32(expected, 194);
    Put32(expected, 1);
    Put32(expected, 3);
    for (int i = 0; i < 3; ++i)
        PutAtomDesign(expected, list.atomDesigns[i]);
    const Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(stored.size(), 8u + 194u);

    CAtomDesigns read;
    // Loading must replace this entry, not append to it.
    read.Add(CAtomDesign());
    Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.atomDesigns.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(read.atomDesigns[i].IsEqual(list.atomDesigns[i])) << i;
}

TEST(DesignRecordTest, Record321LayoutAndRoundTrip)
{
    CBondDesigns list;
    CBondDesign d;
    list.Add(d);
    d.radius = 0.12f;
    d.interiorColour = 0xC0C0C0;
    d.edgeColour = 0;
    d.edgeThickness = 0.5f;
    d.style = 2;
    d.fragmentation = 3;
    d.pen = 4;
    d.brush = 0;
    d.specular[0] = 0.25f;
    d.emissive[1] = 0.75f;
    d.opacity = 0.5f;
    d.shininess = 64;
    list.Add(d);

    Bytes expected;
    Put32(expected, 321);
    // 4 + 4 + 2 × 50 bytes: a bond design has 20 bytes up to the brush, 24 for the triples, 4 for
    // the opacity and 2 at the end.
    Put32(expected, 108);
    Put32(expected, 1);
    Put32(expected, 2);
    for (int i = 0; i < 2; ++i) {
        const CBondDesign& b = list.bondDesigns[i];
        PutFloat(expected, b.radius);
        Put32(expected, b.interiorColour);
        Put32(expected, b.edgeColour);
        PutFloat(expected, b.edgeThickness);
        Put8(expected, b.style);
        Put8(expected, b.fragmentation);
        Put8(expected, b.pen);
        Put8(expected, b.brush);
        for (float v : b.specular)
            PutFloat(expected, v);
        for (float v : b.emissive)
            PutFloat(expected, v);
        PutFloat(expected, b.opacity);
        Put8(expected, b.shininess);
        Put8(expected, 0);
    }
    const Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(stored, expected);

    CBondDesigns read;
    Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.bondDesigns.GetSize(), 2);
    EXPECT_TRUE(read.bondDesigns[1].IsEqual(d));
}

TEST(DesignRecordTest, EmptyListsWriteNothing)
{
    CAtomDesigns atoms;
    CBondDesigns bonds;
    EXPECT_TRUE(Store([&](CArchive& ar) { atoms.Serialize(ar); }).empty());
    EXPECT_TRUE(Store([&](CArchive& ar) { bonds.Serialize(ar); }).empty());
}

TEST(DesignRecordTest, TruncatedRecordRaisesEndOfFile)
{
    CAtomDesigns list;
    list.Add(CAtomDesign());
    Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
    // The byte cut off is the closing 0 of the single design. The reader has to consume it as
    // well, or the shortened data would load without an error.
    stored.resize(stored.size() - 1);
    CAtomDesigns read;
    EXPECT_THROW(Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) { read.Serialize(ar); }),
                 CArchiveException);
}

}  // namespace

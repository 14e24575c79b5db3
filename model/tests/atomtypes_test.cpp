/*
 * Checks a single CAtomType and the functions that work on arrays of them: texts made from element
 * and charge, comparison and copying, scattering factors, and the stored forms. The record tests
 * build the expected bytes by hand, compare them with what Store yields, and then load the part
 * after the 8-byte tag and length, because the readers start there. The undo form has no such
 * header and is loaded from its first byte. Descriptions need the string table that the fixture
 * installs.
 */
#include "model/atomtypes.h"

#include "platform/ui/combobox.h"
#include "platform/ui/stringtable.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>

using namespace recordbytes;

namespace {

class AtomTypeTest : public testing::Test {
protected:
    // GetDescription takes its fixed words from the string table, so the two texts must be
    // installed before a test asks for a description. TearDown empties the table again because it
    // is shared.
    void SetUp() override
    {
        InstallStringTable(
            {{IDS_OXIDATION_NOT_DEFINED, "(Oxidation number not defined)"}, {IDS_MIXED_SITE, "Mixed site"}});
    }
    void TearDown() override { InstallStringTable({}); }
};

// Makes a mixed type of at most eight components, the size of the component arrays. Each position
// gets its own colour, 0x100, 0x101 and so on, so that a colour copied to the wrong place shows.
CAtomType Mixed(std::initializer_list<std::pair<int, float>> components)
{
    CAtomType t(MixedElement, -999.0f);
    t.componentCount = SHORT(components.size());
    int i = 0;
    for (auto [element, charge] : components) {
        t.componentElements[i] = BYTE(element);
        t.componentCharges[i] = charge;
        t.componentColours[i] = 0x100 + i;
        ++i;
    }
    // The name is made from the component elements, so it can only be built once they are filled
    // in.
    t.BuildName();
    return t;
}

struct NameCase {
    int element;
    float charge;
    const char* name;
    const char* description;
};

class AtomTypeNameTest : public AtomTypeTest, public testing::WithParamInterface<NameCase> {};

TEST_P(AtomTypeNameTest, NameAndDescription)
{
    const NameCase& t = GetParam();
    CAtomType type(t.element, t.charge);
    EXPECT_STREQ(type.name, t.name);
    EXPECT_STREQ(type.GetDescription(), t.description);
    // A new type has a name but nothing else worked out: radius, design and scattering factors
    // stay unset until they are filled separately.
    EXPECT_EQ(type.radius, -999.0f);
    EXPECT_EQ(type.designIndex, -1);
    EXPECT_EQ(type.componentCount, 0);
    EXPECT_EQ(type.scatteringFactors[0].element, 0);
}

// A whole charge is written without decimals and any other with two, so 1.5 gives +1.50, while
// 2.004 gives +2. Zero is a known charge and shows as +0; only -999 leaves the charge out. Element
// 0 has no symbol and shows as a question mark.
INSTANTIATE_TEST_SUITE_P(Charges, AtomTypeNameTest,
                         testing::Values(NameCase{8, -2.0f, "O-2", "O -2"}, NameCase{8, 0.0f, "O+0", "O +0"},
                                         NameCase{8, -999.0f, "O", "O (Oxidation number not defined)"},
                                         NameCase{8, 1.5f, "O+1.50", "O +1.50"},
                                         NameCase{11, 0.5f, "Na+0.50", "Na +0.50"}, NameCase{26, 3.0f, "Fe+3", "Fe +3"},
                                         NameCase{26, 2.004f, "Fe+2", "Fe +2"},
                                         NameCase{0, -999.0f, "?", "? (Oxidation number not defined)"}));

TEST_F(AtomTypeTest, MixedTypeNamesAndDescribesItsComponents)
{
    CAtomType t = Mixed({{26, 2.0f}, {25, 3.0f}});
    EXPECT_STREQ(t.name, "FeMn");
    EXPECT_STREQ(t.GetDescription(), "Mixed site: Fe+2, Mn+3");
    // The description is made from the components at each call, so changed charges show at once.
    // The name does not contain charges and needs no rebuilding.
    t.componentCharges[1] = 0.25f;
    t.componentCharges[0] = -999.0f;
    EXPECT_STREQ(t.GetDescription(), "Mixed site: Fe, Mn+0.25");
}

TEST_F(AtomTypeTest, ComponentComboListsTheComponentsOfMixedTypesOnly)
{
    CComboBox combo;
    combo.AddString("kept");
    CAtomType t = Mixed({{26, 2.0f}, {25, 0.25f}, {8, -999.0f}});
    t.FillComponentCombo(&combo);
    // The three components are added behind the line already there. A simple type adds nothing,
    // and a null box is accepted.
    ASSERT_EQ(combo.GetCount(), 4);
    const char* lines[] = {"kept", "Fe+2", "Mn+0.25", "O"};
    CString text;
    for (int i = 0; i < 4; ++i) {
        combo.GetLBText(i, text);
        EXPECT_STREQ(text, lines[i]);
    }

    CAtomType simple(26, 3.0f);
    simple.FillComponentCombo(&combo);
    EXPECT_EQ(combo.GetCount(), 4);
    t.FillComponentCombo(nullptr);
}

TEST_F(AtomTypeTest, SameTypeNeedsExactChargeAndComponentOrder)
{
    EXPECT_TRUE(CAtomType(8, -2.0f).IsSameType(CAtomType(8, -2.0f)));
    EXPECT_FALSE(CAtomType(8, -2.0f).IsSameType(CAtomType(8, -2.0001f)));
    EXPECT_FALSE(CAtomType(8, -2.0f).IsSameType(CAtomType(9, -2.0f)));

    CAtomType a = Mixed({{26, 2.0f}, {25, 3.0f}});
    // The same components in another order are not the same type here, although a list search for
    // a mixed site would match them.
    CAtomType b = Mixed({{25, 3.0f}, {26, 2.0f}});
    EXPECT_TRUE(a.IsSameType(Mixed({{26, 2.0f}, {25, 3.0f}})));
    EXPECT_FALSE(a.IsSameType(b));
    EXPECT_FALSE(a.IsSameType(Mixed({{26, 2.0f}, {25, 3.0f}, {24, 3.0f}})));

    // Colours follow the matching component, not the position.
    b.componentColours[0] = 0xAA;
    b.componentColours[1] = 0xBB;
    // Fe+2 is at position 0 in a and at position 1 in b, so it takes 0xBB; Mn+3 takes 0xAA. The
    // result is the number of colours copied.
    EXPECT_EQ(a.CopyComponentColours(b), 2);
    EXPECT_EQ(a.componentColours[0], 0xBB);
    EXPECT_EQ(a.componentColours[1], 0xAA);

    // Fe+2 occurs in both, but Mn+3 has no match in c. The copy is all or nothing, so even the
    // Fe+2 colour stays 0xBB.
    CAtomType c = Mixed({{26, 2.0f}, {24, 3.0f}});
    EXPECT_EQ(a.CopyComponentColours(c), 0);
    EXPECT_EQ(a.componentColours[0], 0xBB);
    CAtomType simple(26, 2.0f);
    EXPECT_EQ(simple.CopyComponentColours(a), 0);
}

TEST_F(AtomTypeTest, MarkedNames)
{
    CAtomType fe(26, 3.0f);
    // The argument selects the marks: 0 gives none, 1 and 3 put ^ around the charge, and 2 puts ~
    // around it.
    EXPECT_STREQ(fe.GetMarkedName(0), "Fe+3");
    EXPECT_STREQ(fe.GetMarkedName(1), "Fe^+3^");
    EXPECT_STREQ(fe.GetMarkedName(3), "Fe^+3^");
    EXPECT_STREQ(fe.GetMarkedName(2), "Fe~+3~");
    // Only what follows the element symbol is marked. A name that does not begin with the symbol,
    // in the same letter case, comes back unchanged.
    fe.name = "X1";
    EXPECT_STREQ(fe.GetMarkedName(1), "X1");
    fe.name = "fe+3";
    EXPECT_STREQ(fe.GetMarkedName(1), "fe+3");
    CAtomType beyond(120, 1.0f);
    beyond.name = "X1";
    EXPECT_STREQ(beyond.GetMarkedName(1), "^X1^");
    EXPECT_STREQ(Mixed({{26, 2.0f}, {25, 3.0f}}).GetMarkedName(1), "FeMn");
}

TEST_F(AtomTypeTest, ScatteringFactorsComeFromTheTableWithDeuteriumAsHydrogen)
{
    // Element 108 is looked up as hydrogen, and the block then holds element 1, not 108.
    CAtomType d(108, 0.0f);
    EXPECT_EQ(d.FillScatteringFactors(), 1);
    ScatteringFactorBlock h;
    ASSERT_TRUE(FindScatteringCoefficients(1, 0, h));
    EXPECT_EQ(d.scatteringFactors[0].element, 1);
    EXPECT_EQ(std::memcmp(d.scatteringFactors[0].coefficients, h.coefficients, sizeof h.coefficients), 0);

    // The table is searched by whole charge, so 2.6 is rounded to 3 and not cut to 2.
    CAtomType fe(26, 2.6f);  // rounds to +3
    EXPECT_EQ(fe.FillScatteringFactors(), 1);
    EXPECT_EQ(fe.scatteringFactors[0].charge, 3);

    CAtomType none(120, 0.0f);
    // An old entry must not survive a failed lookup: the block is reset to element 0 with
    // coefficients of -999.
    none.scatteringFactors[0].element = 5;
    EXPECT_EQ(none.FillScatteringFactors(), 0);
    EXPECT_EQ(none.scatteringFactors[0].element, 0);
    EXPECT_EQ(none.scatteringFactors[0].coefficients[8], -999.0);

    CAtomType mixed = Mixed({{26, 2.0f}, {120, 0.0f}, {8, -2.0f}});
    // Blocks stay in line with the components. Element 120 is not found, so block 1 is left empty
    // and O-2 still goes to block 2; the result counts the two that were found.
    EXPECT_EQ(mixed.FillScatteringFactors(), 2);
    EXPECT_EQ(mixed.scatteringFactors[0].element, 26);
    EXPECT_EQ(mixed.scatteringFactors[1].element, 0);
    EXPECT_EQ(mixed.scatteringFactors[2].element, 8);
    EXPECT_EQ(mixed.scatteringFactors[3].element, 0);
}

TEST_F(AtomTypeTest, FindAtomTypeIndexMatchesElementAndExactCharge)
{
    CArray<CAtomType> list;
    list.Add(CAtomType(8, -2.0f));
    list.Add(CAtomType(8, -999.0f));
    // With a duplicate in the list the first one is found. Charges are compared without tolerance,
    // and -999 matches like any other value.
    list.Add(CAtomType(8, -2.0f));
    EXPECT_EQ(FindAtomTypeIndex(list, 8, -2.0f), 0);
    EXPECT_EQ(FindAtomTypeIndex(list, 8, -999.0f), 1);
    EXPECT_EQ(FindAtomTypeIndex(list, 8, -1.99f), -1);
    EXPECT_EQ(FindAtomTypeIndex(list, 7, -2.0f), -1);
}

CAtomType FilledType()
{
    CAtomType t = Mixed({{26, 2.0f}, {25, 3.0f}});
    t.radius = 0.61f;
    t.designIndex = 7;
    t.description = "shared iron site";
    t.options = AtomTypeNotInLegend;
    t.FillScatteringFactors();
    return t;
}

// Writes the fixed part between the version word and the name. The component arrays go out in
// full, whatever the count, so the size is constant: 2 + 2 + 8 + 32 + 32 + 4 + 4 + 4 = 88 bytes.
void PutRecord304Body(Bytes& out, const CAtomType& t)
{
    Put16(out, t.element);
    Put16(out, t.componentCount);
    for (BYTE e : t.componentElements)
        Put8(out, e);
    for (float c : t.componentCharges)
        PutFloat(out, c);
    for (LONG c : t.componentColours)
        Put32(out, c);
    PutFloat(out, t.charge);
    PutFloat(out, t.radius);
    Put32(out, t.designIndex);
}

TEST_F(AtomTypeTest, Record304Layout)
{
    CAtomType o(8, -2.0f);
    o.radius = 1.21f;
    o.designIndex = 3;
    Bytes expected;
    Put32(expected, 304);
    // The length counts what follows it: 4 bytes of version, 88 of fixed part, 4 of text length,
    // and 4 for the name with its closing zero.
    Put32(expected, 100);
    Put32(expected, 1);
    PutRecord304Body(expected, o);
    Put32(expected, 4);
    PutText(expected, std::string("O-2", 4));
    EXPECT_EQ(Store([&](CArchive& ar) { o.Serialize(ar); }), expected);

    o.name.Empty();
    // The text length starts at offset 8 + 4 + 88 = 100. An empty name is stored as length 0
    // without a closing zero, so the record shrinks from 100 to 96 bytes.
    expected.resize(100);
    Put32(expected, 0);
    expected[4] = 96;
    EXPECT_EQ(Store([&](CArchive& ar) { o.Serialize(ar); }), expected);
}

TEST_F(AtomTypeTest, Record304ReadsFieldsAndLeavesTheRestUnset)
{
    CAtomType written = FilledType();
    Bytes stored = Store([&](CArchive& ar) { written.Serialize(ar); });
    // A text carried with bytes after its zero reads up to the zero.
    stored.insert(stored.end() - 1, {'\0', 'x'});
    // The text is now FeMn, zero, x, zero: 7 bytes, or the name's 4 plus 3. Its length word must
    // say so, or the reader would stop short of the added bytes.
    stored[100] = BYTE(written.name.GetLength() + 3);

    CAtomType read;
    // Old values in the target must be cleared by reading, since this record holds neither a
    // description nor options.
    read.description = "old";
    read.options = 9;
    Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) {
        read.Serialize(ar);
        BYTE extra;
        // No byte may be left over: the reader has to consume the text to its stated length,
        // although the name ends at the first zero.
        EXPECT_THROW(ar >> extra, CArchiveException);
    });
    EXPECT_TRUE(read.IsSameType(written));
    EXPECT_STREQ(read.name, "FeMn");
    EXPECT_EQ(read.radius, 0.61f);
    EXPECT_EQ(read.designIndex, 7);
    EXPECT_EQ(read.componentColours[1], written.componentColours[1]);
    EXPECT_TRUE(read.description.IsEmpty());
    EXPECT_EQ(read.options, 0);
    EXPECT_EQ(read.scatteringFactors[0].element, 0);
}

TEST_F(AtomTypeTest, NegativeTextLengthIsADamagedStream)
{
    CAtomType written(8, -2.0f);
    Bytes type = Store([&](CArchive& ar) { written.Serialize(ar); });
    // Cuts the record just before the text length, so that the negative length takes its place.
    type.resize(100);
    Put32(type, -4);
    CArray<CAtomType> types;
    types.Add(written);
    Bytes description;
    Put32(description, 0);
    Put32(description, -1);

    for (const Bytes& payload : {Bytes(type.begin() + 8, type.end()), description}) {
        EXPECT_EQ(LoadFailure(payload,
                              [&](CArchive& ar) {
                                  CAtomType read;
                                  // The size tells the payloads apart: the description has just
                                  // its two words, 8 bytes, while the type has 96.
                                  if (payload.size() > 8)
                                      read.Serialize(ar);
                                  else
                                      SerializeAtomTypeDescription(ar, types, -1);
                              }),
                  CArchiveException::genericException);
    }
}

TEST_F(AtomTypeTest, OptionsAndDescriptionRecords)
{
    CArray<CAtomType> types;
    types.Add(CAtomType(8, -2.0f));
    types.Add(CAtomType(14, 4.0f));
    types[1].options = 1;
    types[1].description = "network former";

    Bytes expected;
    Put32(expected, 311);
    // Sixteen bytes follow: a leading 1, the count of 2, and one option word for each type.
    Put32(expected, 16);
    Put32(expected, 1);
    Put32(expected, 2);
    Put32(expected, 0);
    Put32(expected, 1);
    const Bytes options = Store([&](CArchive& ar) { SerializeAtomTypeOptions(ar, types); });
    EXPECT_EQ(options, expected);

    expected.clear();
    Put32(expected, 309);
    // The 23 bytes are the type index, the text length, and 14 letters with a closing zero.
    Put32(expected, 8 + 15);
    Put32(expected, 1);
    Put32(expected, 15);
    PutText(expected, std::string("network former", 15));
    const Bytes description = Store([&](CArchive& ar) { EXPECT_EQ(SerializeAtomTypeDescription(ar, types, 1), 1); });
    EXPECT_EQ(description, expected);

    CArray<CAtomType> read;
    read.Add(CAtomType(8, -2.0f));
    read.Add(CAtomType(14, 4.0f));
    Load(Bytes(options.begin() + 8, options.end()), [&](CArchive& ar) { SerializeAtomTypeOptions(ar, read); });
    EXPECT_EQ(read[0].options, 0);
    EXPECT_EQ(read[1].options, 1);
    // The index argument matters only when storing. On loading it comes from the record, and the
    // result tells which type received the text.
    Load(Bytes(description.begin() + 8, description.end()),
         [&](CArchive& ar) { EXPECT_EQ(SerializeAtomTypeDescription(ar, read, -1), 1); });
    EXPECT_STREQ(read[1].description, "network former");

    // An index beyond the types: the text is consumed and dropped.
    Bytes stray(description.begin() + 8, description.end());
    // The first word is the type index, and 5 is beyond the two types. The text must still be
    // read, or whatever follows in the stream would be read from the wrong place.
    stray[0] = 5;
    Load(stray, [&](CArchive& ar) {
        EXPECT_EQ(SerializeAtomTypeDescription(ar, read, -1), -1);
        BYTE extra;
        EXPECT_THROW(ar >> extra, CArchiveException);
    });

    // More options than types is a damaged stream.
    read.RemoveAt(1);
    // One type is left but the record counts two, so reading fails instead of writing past the
    // array.
    EXPECT_EQ(LoadFailure(Bytes(options.begin() + 8, options.end()),
                          [&](CArchive& ar) { SerializeAtomTypeOptions(ar, read); }),
              CArchiveException::badIndex);
}

TEST_F(AtomTypeTest, UndoFormRestoresEveryField)
{
    CAtomType written = FilledType();
    const Bytes stored = Store([&](CArchive& ar) { written.SerializeBackup(ar); });
    // Fixed part, two short strings with one-byte lengths, options, eight 76-byte blocks.
    const size_t names = 1 + 4 + 1 + 16;
    // The two texts take 5 and 17 bytes with their length bytes and have no closing zeros. A block
    // is two 16-bit values and nine doubles, 4 + 72 = 76 bytes.
    EXPECT_EQ(stored.size(), 2 + 2 + 8 + 32 + 32 + 4 + 4 + 4 + names + 4 + 8 * 76u);
    Bytes block0;
    Put16(block0, written.scatteringFactors[0].element);
    Put16(block0, written.scatteringFactors[0].charge);
    for (double c : written.scatteringFactors[0].coefficients)
        PutDouble(block0, c);
    // The blocks come last, so the first of the eight begins 8 * 76 = 608 bytes before the end.
    EXPECT_TRUE(std::equal(block0.begin(), block0.end(), stored.end() - 8 * 76));

    CAtomType read;
    Load(stored, [&](CArchive& ar) { read.SerializeBackup(ar); });
    EXPECT_TRUE(read.IsSameType(written));
    EXPECT_STREQ(read.name, written.name);
    EXPECT_STREQ(read.description, written.description);
    EXPECT_EQ(read.options, written.options);
    EXPECT_EQ(read.radius, written.radius);
    EXPECT_EQ(read.designIndex, written.designIndex);
    EXPECT_EQ(std::memcmp(read.componentColours, written.componentColours, sizeof read.componentColours), 0);
    // Goes over the unused blocks as well, since the undo form stores eight whatever the component
    // count.
    for (int i = 0; i < MaxComponents; ++i) {
        EXPECT_EQ(read.scatteringFactors[i].element, written.scatteringFactors[i].element);
        EXPECT_EQ(std::memcmp(read.scatteringFactors[i].coefficients, written.scatteringFactors[i].coefficients,
                              sizeof(double) * 9),
                  0);
    }
}

TEST_F(AtomTypeTest, CopyTakesUsedComponentsAndAllScatteringBlocks)
{
    const CAtomType source = FilledType();
    CAtomType target(8, -2.0f);
    target.componentColours[5] = 0x55;
    target = source;
    EXPECT_TRUE(target.IsSameType(source));
    EXPECT_EQ(target.componentColours[1], source.componentColours[1]);
    // The source has two components, so assignment leaves entry 5 of the target as it was. Entries
    // at or beyond componentCount carry no meaning and must not be relied on.
    EXPECT_EQ(target.componentColours[5], 0x55);
    EXPECT_EQ(target.scatteringFactors[1].element, 25);
    EXPECT_STREQ(target.description, "shared iron site");
}

TEST_F(AtomTypeTest, Record304ChargesBeyondAnyIonReadAsUndefined)
{
    CAtomType written = FilledType();
    written.charge = 1e30f;
    // A NaN is neither above nor below any limit, so it needs its own case beside a value that is
    // merely too large. Both are written as they are and become -999 on reading.
    written.componentCharges[1] = std::numeric_limits<float>::quiet_NaN();
    CAtomType read;
    const Bytes stored = Store([&](CArchive& ar) { written.Serialize(ar); });
    Load(Bytes(stored.begin() + 8, stored.end()), [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.charge, -999.0f);
    EXPECT_EQ(read.componentCharges[1], -999.0f);
    // Charge texts are made without an integer conversion, whatever the value.
    EXPECT_EQ(FormatChargeText(3.0f), "+3");
    EXPECT_EQ(FormatChargeText(-2.0f), "-2");
    // The float nearest to 1e20 is 100000002004087734272, which is more than a 64-bit integer can
    // hold, yet its digits must come out in full.
    EXPECT_EQ(FormatChargeText(1e20f), "+100000002004087734272");
}

}  // namespace

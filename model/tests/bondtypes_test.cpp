/*
 * Checks the list of bond types, which holds one entry for each pair of atom types with a distance
 * range, an enabled flag and a design. Build makes the list from the atom types; Update builds it
 * anew and brings over the settings of pairs whose types were there before, for which the atom
 * types must have saved their previous state first. Distances come from the standard lengths in
 * theResources, or else from the radii, times the two factors in theConf. Both are global, so the
 * fixture sets them for each test. Further tests cover the text form, the records, the undo form
 * and the repair of a list with bad indices.
 */
#include "model/bondtypes.h"

#include "model/atomtypes.h"
#include "model/base/conf.h"
#include "model/designs.h"
#include "model/resources.h"

#include "platform/ui/listbox.h"

#include "model/base/tests/recordbytes.h"

#include "modelchecks.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

using modelchecks::Undefined;

// Sets the radius after construction because the constructor call takes only element and charge.
// The radius matters where a pair has no usable standard length.
CAtomType Type(int element, float charge, float radius)
{
    CAtomType type(element, charge);
    type.radius = radius;
    return type;
}

// Clears the global resources before and after each test, so that neither leftovers from elsewhere
// nor the entries of this test affect another one.
class BondTypesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearResources();
        theResources.InitDefaultAtomTypes();
        // The first factor gives the minimum distance and the second the maximum: a length of 2.0
        // gives a range of 1.2 to 2.4.
        theConf.Build.BondSphereFactors[0] = 0.6f;
        theConf.Build.BondSphereFactors[1] = 1.2f;
        // The list finds its atom types through this pointer when a call such as ResetDistances
        // passes none.
        list.atomTypes = &atomTypes;
    }
    void TearDown() override { ClearResources(); }

    static void ClearResources()
    {
        theResources.AtomTypes.RemoveAll();
        theResources.AtomDesigns.RemoveAll();
        theResources.BondLengths.RemoveAll();
    }

    // Takes the expected value from the table itself, so the tests do not repeat its numbers. The
    // symbols must be given in the stored order. A missing pair marks the test as failed, and the
    // 0 returned only lets it run on.
    float Length(const char* a, const char* b) const
    {
        for (INT_PTR i = 0; i < theResources.BondLengths.GetSize(); ++i) {
            const CBondLength& l = theResources.BondLengths[i];
            if (ElementSymbolText(l.element1) == a && ElementSymbolText(l.element2) == b)
                return l.length;
        }
        ADD_FAILURE() << "no built-in length " << a << "-" << b;
        return 0;
    }

    CAtomTypes atomTypes;
    CBondDesigns designs;
    CBondTypes list;
};

TEST_F(BondTypesTest, BuildPairsEveryTypeWithItselfAndTheLaterOnes)
{
    atomTypes.types.Add(Type(14, 4.0f, 0.26f));
    atomTypes.types.Add(Type(8, -2.0f, 1.21f));
    atomTypes.types.Add(Type(11, 1.0f, 0.97f));
    // Three types give 3 + 2 + 1 = 6 pairs, the first index never larger than the second. Later
    // tests rely on this order when they pick an entry by its index.
    EXPECT_EQ(list.Build(atomTypes, designs), 6);
    const int expected[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(list.bondTypes[i].atomType1, expected[i][0]);
        EXPECT_EQ(list.bondTypes[i].atomType2, expected[i][1]);
        EXPECT_EQ(list.bondTypes[i].designIndex, 0);
        EXPECT_TRUE(list.bondTypes[i].name.IsEmpty());
    }
    // Build added the standard design to the empty design list, and all six pairs share it as
    // index 0.
    ASSERT_EQ(designs.bondDesigns.GetSize(), 1);
    EXPECT_TRUE(designs.bondDesigns[0].IsEqual(theResources.StandardBondDesign));

    // Si-O has a standard length; Si-Na has none and takes the sum of the radii.
    const float siO = Length("Si", "O");
    EXPECT_FLOAT_EQ(list.bondTypes[1].minDistance, 0.6f * siO);
    EXPECT_FLOAT_EQ(list.bondTypes[1].maxDistance, 1.2f * siO);
    // The radii add up to 1.23, which gives a range of about 0.738 to 1.476.
    EXPECT_FLOAT_EQ(list.bondTypes[2].minDistance, 0.6f * (0.26f + 0.97f));
    EXPECT_FLOAT_EQ(list.bondTypes[2].maxDistance, 1.2f * (0.26f + 0.97f));

    // Two charges of the same sign switch a pair off by default, opposite ones leave it on.
    EXPECT_EQ(list.bondTypes[0].enabled, 0);  // Si+4 Si+4
    EXPECT_EQ(list.bondTypes[1].enabled, 1);  // Si+4 O-2
    EXPECT_EQ(list.bondTypes[2].enabled, 0);  // Si+4 Na+1
    EXPECT_EQ(list.bondTypes[4].enabled, 1);  // O-2 Na+1
}

struct EnabledCase {
    float charge1, charge2;
    LONG enabled;
};

// A pair is disabled only if both rounded charges are nonzero and of the same sign. An undefined
// charge counts like a neutral one.
class BondTypeEnabledTest : public testing::TestWithParam<EnabledCase> {};

TEST_P(BondTypeEnabledTest, IonsOfOneSignAreNotBonded)
{
    const EnabledCase& c = GetParam();
    CBondType bondType;
    EXPECT_EQ(bondType.SetDefaultEnabled(CAtomType(11, c.charge1), CAtomType(17, c.charge2)), c.enabled);
    EXPECT_EQ(bondType.enabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Charges, BondTypeEnabledTest,
                         testing::Values(EnabledCase{1, -1, 1}, EnabledCase{1, 1, 0}, EnabledCase{-2, -2, 0},
                                         EnabledCase{-2, Undefined, 1}, EnabledCase{Undefined, Undefined, 1},
                                         EnabledCase{0, 3, 1}, EnabledCase{0.4f, 2, 1},  // rounds to neutral
                                         EnabledCase{0.5f, 2, 0},  // rounds up to +1
                                         EnabledCase{-0.6f, -1, 0},  // rounds down to -1
                                         EnabledCase{-0.5f, -1, 1}));

TEST_F(BondTypesTest, SphereFromRadiiWithTheSettingsFactors)
{
    atomTypes.types.Add(Type(104, 0.0f, 0.8f));
    atomTypes.types.Add(Type(8, Undefined, 1.2f));
    list.Build(atomTypes, designs);
    // No standard length applies to this pair, so the radii 0.8 + 1.2 = 2.0 are used, giving 1.2
    // and 2.4.
    EXPECT_FLOAT_EQ(list.bondTypes[1].minDistance, 1.2f);
    EXPECT_FLOAT_EQ(list.bondTypes[1].maxDistance, 2.4f);

    theConf.Build.BondSphereFactors[0] = 0.5f;
    theConf.Build.BondSphereFactors[1] = 1.5f;
    // Both values are moved away from what Build set, to see which of them the reset touches.
    list.bondTypes[1].enabled = 0;
    list.bondTypes[1].designIndex = 7;
    // The new factors turn the sum of 2.0 into 1.0 and 3.0. The enabled flag goes back to its
    // default as well, but the design chosen for the pair stays.
    list.ResetDistances();
    EXPECT_FLOAT_EQ(list.bondTypes[1].minDistance, 1.0f);
    EXPECT_FLOAT_EQ(list.bondTypes[1].maxDistance, 3.0f);
    EXPECT_EQ(list.bondTypes[1].enabled, 1);
    EXPECT_EQ(list.bondTypes[1].designIndex, 7);
}

TEST_F(BondTypesTest, DeuteriumAndTritiumUseTheLengthsOfHydrogen)
{
    // 108 and 109 stand for deuterium and tritium. Their radii would give 1.2 * 1.5 = 1.8 as the
    // maximum if the lengths of hydrogen were not used.
    atomTypes.types.Add(Type(108, Undefined, 0.5f));
    atomTypes.types.Add(Type(14, Undefined, 1.0f));
    atomTypes.types.Add(Type(109, Undefined, 0.5f));
    list.Build(atomTypes, designs);
    const float siH = Length("Si", "H");
    EXPECT_FLOAT_EQ(list.bondTypes[1].maxDistance, 1.2f * siH);  // D-Si
    EXPECT_FLOAT_EQ(list.bondTypes[4].maxDistance, 1.2f * siH);  // Si-T
}

TEST_F(BondTypesTest, NegativeStandardLengthFallsBackToTheRadii)
{
    atomTypes.types.Add(Type(14, Undefined, 1.0f));
    atomTypes.types.Add(Type(8, Undefined, 0.5f));
    // Overwrites the built-in Si-O length, since the order of the elements does not matter here.
    // The radii then give 1.2 * (1.0 + 0.5) = 1.8.
    theResources.SetBondLength(8, 14, -1.0f);
    list.Build(atomTypes, designs);
    EXPECT_FLOAT_EQ(list.bondTypes[1].maxDistance, 1.8f);
}

TEST_F(BondTypesTest, EnabledRangeAndBondedTypes)
{
    atomTypes.types.Add(Type(11, 1.0f, 1.0f));
    atomTypes.types.Add(Type(17, -1.0f, 1.0f));
    list.Build(atomTypes, designs);
    for (INT_PTR i = 0; i < 3; ++i)
        list.bondTypes[i].enabled = 0;
    // Both start at -1 to show that the call sets them to 0 even when it returns false.
    float low = -1, high = -1;
    EXPECT_FALSE(list.GetEnabledRange(low, high));
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 0.0f);
    EXPECT_FALSE(list.IsAtomTypeBonded(0));

    list.bondTypes[0].enabled = 1;
    list.bondTypes[0].minDistance = 2.0f;
    list.bondTypes[0].maxDistance = 3.0f;
    list.bondTypes[2].enabled = 1;
    list.bondTypes[2].minDistance = 1.5f;
    list.bondTypes[2].maxDistance = 2.5f;
    list.bondTypes[1].minDistance = 0.1f;  // disabled: not counted
    // The range spans the enabled pairs together: the minimum 1.5 comes from the third pair and
    // the maximum 3.0 from the first.
    EXPECT_TRUE(list.GetEnabledRange(low, high));
    EXPECT_EQ(low, 1.5f);
    EXPECT_EQ(high, 3.0f);
    EXPECT_TRUE(list.IsAtomTypeBonded(0));
    // Type 1 counts as bonded through its pair with itself, as the pair of types 0 and 1 is
    // disabled.
    EXPECT_TRUE(list.IsAtomTypeBonded(1));
    // With a list passed in, that one is searched in place of the current one. The previous list
    // is empty here.
    EXPECT_FALSE(list.IsAtomTypeBonded(1, &list.previousBondTypes));
}

TEST_F(BondTypesTest, FindBondTypeInEitherOrder)
{
    atomTypes.types.Add(Type(11, 1.0f, 1.0f));
    atomTypes.types.Add(Type(17, -1.0f, 1.0f));
    list.Build(atomTypes, designs);
    int index = -5;
    EXPECT_EQ(list.FindBondType(1, 0, nullptr, &index), &list.bondTypes[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.FindBondType(1, 1, nullptr, &index), &list.bondTypes[2]);
    // There is no type 2, so the result is null and the index left by the last search is replaced
    // by -1.
    EXPECT_EQ(list.FindBondType(0, 2, nullptr, &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list.FindBondType(0, 0, &list.previousBondTypes, &index), nullptr);
}

TEST_F(BondTypesTest, FormatAndFillList)
{
    atomTypes.types.Add(Type(14, 4.0f, 0.26f));
    atomTypes.types.Add(Type(8, -2.0f, 1.21f));
    list.Build(atomTypes, designs);
    list.bondTypes[1].minDistance = 0.9f;
    // 1.8125 is exact in binary and lies halfway between two printed values; it comes out as
    // 1.812, with the even last digit.
    list.bondTypes[1].maxDistance = 1.8125f;
    CString text;
    list.FormatBondType(list.bondTypes[1], nullptr, text, TRUE);
    EXPECT_STREQ(text, "Si+4\tO-2\t0.900\t1.812");
    list.FormatBondType(list.bondTypes[1], nullptr, text, FALSE);
    EXPECT_STREQ(text, "Si+4 - O-2");

    CArray<CAtomType> other;
    other.Add(Type(1, 0.0f, 1));
    other.Add(Type(6, 0.0f, 1));
    // The indices 0 and 1 are looked up in the list passed in, so the same bond type shows other
    // names. A charge of 0 is written as +0.
    list.FormatBondType(list.bondTypes[1], &other, text, FALSE);
    EXPECT_STREQ(text, "H+0 - C+0");

    CListBox lines;
    EXPECT_EQ(list.FillList(&lines), 3);
    // FillList adds to the lines already there, hence 6 in all. Without distances it still
    // separates the symbols by a tab, unlike FormatBondType with FALSE, which puts a dash between
    // them.
    EXPECT_EQ(list.FillList(&lines, nullptr, nullptr, FALSE), 3);
    ASSERT_EQ(lines.GetCount(), 6);
    lines.GetText(1, text);
    EXPECT_STREQ(text, "Si+4\tO-2\t0.900\t1.812");
    lines.GetText(5, text);
    EXPECT_STREQ(text, "O-2\tO-2");
    EXPECT_EQ(list.FillList(nullptr), 0);
}

TEST_F(BondTypesTest, UpdateKeepsSettingsOfPairsOfUnchangedTypes)
{
    atomTypes.types.Add(Type(14, 4.0f, 0.26f));
    atomTypes.types.Add(Type(8, -2.0f, 1.21f));
    list.Build(atomTypes, designs);
    // Each pair gets values that Build would not give it, so the checks after the update can tell
    // carried settings from fresh ones. Flipping the enabled flag does the same for the default.
    for (INT_PTR i = 0; i < 3; ++i) {
        list.bondTypes[i].minDistance = 1.0f + float(i);
        list.bondTypes[i].maxDistance = 5.0f + float(i);
        list.bondTypes[i].enabled = 1 - list.bondTypes[i].enabled;
        list.bondTypes[i].designIndex = 10 + int(i);
    }
    const LONG siSiEnabled = list.bondTypes[0].enabled;

    // The new generation: O-2 first, a new Na+1, then Si+4.
    atomTypes.SavePrevious();
    atomTypes.types.RemoveAll();
    atomTypes.types.Add(Type(8, -2.0f, 1.21f));
    atomTypes.types.Add(Type(11, 1.0f, 0.97f));
    atomTypes.types.Add(Type(14, 4.0f, 0.26f));
    // Update pairs old and new types by what they are and not by index. O-O moves from entry 2 to
    // 0 and keeps 3.0 and design 12; Si-O, now stored as O-Si, keeps 6.0 and design 11.
    EXPECT_EQ(list.Update(atomTypes, designs), 6);
    ASSERT_EQ(list.previousBondTypes.GetSize(), 3);

    const CBondType* oO = list.FindBondType(0, 0);
    EXPECT_EQ(oO->minDistance, 3.0f);
    EXPECT_EQ(oO->designIndex, 12);
    const CBondType* oSi = list.FindBondType(0, 2);
    EXPECT_EQ(oSi->maxDistance, 6.0f);
    EXPECT_EQ(oSi->designIndex, 11);
    const CBondType* siSi = list.FindBondType(2, 2);
    EXPECT_EQ(siSi->enabled, siSiEnabled);
    EXPECT_EQ(siSi->designIndex, 10);

    // Sodium is new, so its pair with oxygen has the values of a fresh build: 1.2 * 2.18 for the
    // maximum, enabled, and the standard design.
    const CBondType* naO = list.FindBondType(0, 1);
    EXPECT_FLOAT_EQ(naO->maxDistance, 1.2f * (1.21f + 0.97f));
    EXPECT_EQ(naO->enabled, 1);
    EXPECT_EQ(naO->designIndex, 0);
}

// The types do not change at all between Build and Update, so only the mixed element can be the
// reason why two of the three pairs lose their design 5.
TEST_F(BondTypesTest, UpdateLeavesPairsWithMixedTypesAsBuilt)
{
    atomTypes.types.Add(Type(8, -2.0f, 1.21f));
    CAtomType mixed(MixedElement, Undefined);
    mixed.componentCount = 2;
    mixed.componentElements[0] = 26;
    mixed.componentCharges[0] = 2.0f;
    mixed.componentElements[1] = 25;
    mixed.componentCharges[1] = 3.0f;
    mixed.radius = 0.6f;
    atomTypes.types.Add(mixed);
    list.Build(atomTypes, designs);
    // Build gives design 0, so a 5 found after the update was carried over and a 0 was built anew.
    for (INT_PTR i = 0; i < 3; ++i)
        list.bondTypes[i].designIndex = 5;
    atomTypes.SavePrevious();
    EXPECT_EQ(list.Update(atomTypes, designs), 3);
    EXPECT_EQ(list.bondTypes[0].designIndex, 5);
    EXPECT_EQ(list.bondTypes[1].designIndex, 0);
    EXPECT_EQ(list.bondTypes[2].designIndex, 0);
    EXPECT_FLOAT_EQ(list.bondTypes[1].maxDistance, 1.2f * (1.21f + 0.6f));
}

// The fixed part after the length takes 30 bytes: 4 for the leading 1, 8 for the types, 8 for the
// distances, 2 for the enabled flag, 4 for the design and 4 for the name count. A name adds its
// characters and a NUL, while an empty one has count 0 and no NUL.
Bytes BondTypeRecord(int t1, int t2, float low, float high, int enabled, int design, const std::string& name)
{
    Bytes out;
    const int n = name.empty() ? 0 : int(name.size()) + 1;
    Put32(out, 305);
    Put32(out, 30 + n);
    Put32(out, 1);
    Put32(out, t1);
    Put32(out, t2);
    PutFloat(out, low);
    PutFloat(out, high);
    Put16(out, enabled);
    Put32(out, design);
    Put32(out, n);
    if (n > 0) {
        PutText(out, name);
        Put8(out, 0);
    }
    return out;
}

TEST_F(BondTypesTest, RecordsOfBondTypesAndDescriptions)
{
    CBondType plain;
    plain.atomType1 = 0;
    plain.atomType2 = 1;
    plain.minDistance = 0.9f;
    plain.maxDistance = 1.8f;
    plain.enabled = 1;
    plain.designIndex = 2;
    CBondType named = plain;
    named.name = "Si-O";
    named.enabled = 0;
    // The description has no place in this record and is stored in one of its own, tagged 310.
    named.description = "bridging";
    list.bondTypes.Add(plain);
    list.bondTypes.Add(named);

    Bytes expected = BondTypeRecord(0, 1, 0.9f, 1.8f, 1, 2, "");
    ASSERT_EQ(expected.size(), 8u + 30u);
    const Bytes second = BondTypeRecord(0, 1, 0.9f, 1.8f, 0, 2, "Si-O");
    // Byte 4 is the low byte of the length: 30 + 4 characters + 1 for the NUL.
    EXPECT_EQ(second[4], 35);
    expected.insert(expected.end(), second.begin(), second.end());
    const Bytes stored = Store([&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(stored, expected);

    Bytes description;
    Put32(description, 310);
    Put32(description, 8 + 9);
    // This is the index of the bond type the text belongs to, and no version as in the bond type
    // record. The reader uses it to find the entry, so the bond types must have been read before.
    Put32(description, 1);
    Put32(description, 9);
    PutText(description, "bridging");
    Put8(description, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { EXPECT_EQ(list.SerializeDescription(ar, 1), 1); }), description);

    CBondTypes read;
    Load(stored, [&](CArchive& ar) {
        // Storing writes all bond types in one call, but reading takes one record per call and
        // appends one entry. The caller has to read tag and length first.
        for (int i = 0; i < 2; ++i) {
            LONG tag, length;
            ar >> tag >> length;
            read.Serialize(ar);
        }
    });
    ASSERT_EQ(read.bondTypes.GetSize(), 2);
    EXPECT_STREQ(read.bondTypes[1].name, "Si-O");
    EXPECT_EQ(read.bondTypes[1].enabled, 0);
    EXPECT_EQ(read.bondTypes[0].enabled, 1);
    EXPECT_EQ(read.bondTypes[0].maxDistance, 1.8f);
    EXPECT_EQ(read.bondTypes[0].designIndex, 2);
    Load(Bytes(description.begin() + 8, description.end()),
         [&](CArchive& ar) { EXPECT_EQ(read.SerializeDescription(ar, -1), 1); });
    EXPECT_STREQ(read.bondTypes[1].description, "bridging");

    // A description for a bond type not read is read and dropped.
    Bytes stray(description.begin() + 8, description.end());
    // Changes the index to 2, one past the two entries that were read.
    stray[0] = 2;
    // A marker behind the record. Reading it correctly proves that the unwanted text was consumed
    // in full, so whatever follows in the archive would still be found.
    stray.push_back(0x5A);
    Load(stray, [&](CArchive& ar) {
        EXPECT_EQ(read.SerializeDescription(ar, -1), -1);
        BYTE next;
        ar >> next;
        EXPECT_EQ(next, 0x5A);
    });
}

TEST_F(BondTypesTest, UndoFormRoundTrip)
{
    atomTypes.types.Add(Type(14, 4.0f, 0.26f));
    list.Build(atomTypes, designs);
    list.bondTypes[0].name = "Si-Si";
    list.bondTypes[0].description = "none";
    // The previous list gets one default entry and one with texts, so that it differs from the
    // current list in size and content.
    list.previousBondTypes.Add(CBondType());
    list.previousBondTypes.Add(list.bondTypes[0]);

    Bytes expected;
    // The count of the current list comes first. There are no tags here, and texts have a one-byte
    // length and no terminator, unlike in the records.
    Put32(expected, 1);
    const CBondType& b = list.bondTypes[0];
    Put32(expected, 0);
    Put32(expected, 0);
    PutFloat(expected, b.minDistance);
    PutFloat(expected, b.maxDistance);
    Put32(expected, 0);
    Put8(expected, 0);
    Put8(expected, 5);
    PutText(expected, "Si-Si");
    Put8(expected, 4);
    PutText(expected, "none");
    const Bytes stored = Store([&](CArchive& ar) { list.SerializeBackup(ar); });
    ASSERT_GT(stored.size(), expected.size());
    // Only the start is compared byte by byte. The previous list makes up the rest and is checked
    // through the round trip below.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + LONG(expected.size())), expected);

    CBondTypes restored;
    // The two entries already there must be replaced by the single stored one.
    restored.bondTypes.Add(CBondType());
    restored.bondTypes.Add(CBondType());
    Load(stored, [&](CArchive& ar) { restored.SerializeBackup(ar); });
    ASSERT_EQ(restored.bondTypes.GetSize(), 1);
    ASSERT_EQ(restored.previousBondTypes.GetSize(), 2);
    // -1 is the atom type of a new CBondType, so even an entry that was never filled comes back as
    // it was.
    EXPECT_EQ(restored.previousBondTypes[0].atomType1, -1);
    EXPECT_STREQ(restored.previousBondTypes[1].description, "none");
    EXPECT_EQ(Store([&](CArchive& ar) { restored.SerializeBackup(ar); }), stored);
}

TEST_F(BondTypesTest, ValidateIndicesRebuildsAListNamingMissingTypes)
{
    atomTypes.types.Add(Type(14, 4.0f, 0.26f));
    atomTypes.types.Add(Type(8, -2.0f, 1.21f));
    list.Build(atomTypes, designs);
    // A list fresh from Build has nothing to repair, so the result is 0.
    EXPECT_EQ(list.ValidateIndices(atomTypes, designs), 0);

    // As read: (0,1) sound with settings of its own, (1,1) with a bad design, and two naming types
    // the list does not have.
    list.bondTypes.RemoveAll();
    CBondType kept;
    // The pair is stored the wrong way round on purpose. It has to come back as 0, 1 with its
    // distances and name.
    kept.atomType1 = 1;
    kept.atomType2 = 0;
    kept.minDistance = 1.25f;
    kept.maxDistance = 2.5f;
    kept.designIndex = 0;
    kept.name = "bridge";
    list.bondTypes.Add(kept);
    kept.atomType1 = kept.atomType2 = 1;
    kept.designIndex = 4;
    list.bondTypes.Add(kept);
    kept.atomType2 = 2;
    list.bondTypes.Add(kept);
    kept.atomType1 = -1;
    list.bondTypes.Add(kept);

    EXPECT_EQ(list.ValidateIndices(atomTypes, designs), 3);
    // The result has again one entry for each pair of the two types, in the order of Build. The
    // pair 0, 0 was not in the damaged list and gets fresh distances.
    ASSERT_EQ(list.bondTypes.GetSize(), 3);
    EXPECT_EQ(list.bondTypes[0].atomType1, 0);
    EXPECT_EQ(list.bondTypes[0].atomType2, 0);
    EXPECT_FLOAT_EQ(list.bondTypes[0].maxDistance, 1.2f * Length("Si", "Si"));
    EXPECT_EQ(list.bondTypes[1].atomType1, 0);
    EXPECT_EQ(list.bondTypes[1].atomType2, 1);
    EXPECT_EQ(list.bondTypes[1].minDistance, 1.25f);
    EXPECT_STREQ(list.bondTypes[1].name, "bridge");
    // Design 4 does not exist, so the reference is cleared to -1, but the other settings of the
    // entry survive.
    EXPECT_EQ(list.bondTypes[2].designIndex, -1);
    EXPECT_STREQ(list.bondTypes[2].name, "bridge");
    for (INT_PTR i = 0; i < list.bondTypes.GetSize(); ++i) {
        EXPECT_LT(list.bondTypes[i].atomType1, 2);
        EXPECT_LT(list.bondTypes[i].atomType2, 2);
    }
}

}  // namespace

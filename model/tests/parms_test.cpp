/*
 * Checks the site list: the copy and comparison rules of a single site, the binary records, the
 * backup snapshot and the queries over the list. Most record tests fill a list with the same two
 * sites, store it and compare the bytes with a sequence built by hand, then load these bytes
 * without tag and length into another list. The short form of a site is shared by the sites record
 * and the backup, so a change to it shows in both. Records other than the sites record refer to
 * sites by index or position.
 */
#include "model/parms.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>

#include <cstring>
#include <functional>

namespace {

using namespace recordbytes;

// The label array has 8 bytes, so a label passed in may have at most 7 characters. The three esd
// values cover a given, a zero and an undefined (-999) uncertainty.
CParm SampleSite(const char* label, float x)
{
    CParm p;
    p.element = 26;
    p.hydrogens = 2;
    std::strcpy(p.label, label);
    p.charge = 3;
    p.xyz[0] = x, p.xyz[1] = 0.25f, p.xyz[2] = 0.5f;
    p.esd[0] = 0.001f, p.esd[1] = 0, p.esd[2] = -999;
    p.occupancy = 0.75f;
    p.occupancyEsd = 0.01f;
    p.wyckoffLetter = 'c';
    p.multiplicity = 4;
    p.displacementKind = 4;
    p.engineFlags = 0x30;
    p.isoDisplacement = 0.02f;
    p.isoDisplacementEsd = 0.002f;
    p.carriedIndex = 7;
    p.typeIndex = 1;
    return p;
}

// Writes the 66 bytes a site takes in a record, field by field and without padding: 10 for
// element, hydrogens and label, 28 for charge, coordinates and their esds, 8 for the occupancy, 4
// single bytes, 8 for the displacement and 8 for the two indices.
void PutShortForm(Bytes& out, const CParm& p)
{
    Put8(out, p.element);
    Put8(out, p.hydrogens);
    for (char ch : p.label)
        Put8(out, ch);
    PutFloat(out, p.charge);
    for (float v : p.xyz)
        PutFloat(out, v);
    for (float v : p.esd)
        PutFloat(out, v);
    PutFloat(out, p.occupancy);
    PutFloat(out, p.occupancyEsd);
    Put8(out, p.wyckoffLetter);
    Put8(out, p.multiplicity);
    Put8(out, p.displacementKind);
    Put8(out, p.engineFlags);
    PutFloat(out, p.isoDisplacement);
    PutFloat(out, p.isoDisplacementEsd);
    Put32(out, p.carriedIndex);
    Put32(out, p.typeIndex);
}

// A reader is called after tag and length have been consumed, so these 8 bytes are dropped. The
// record must be at least that long.
Bytes WithoutHead(const Bytes& record)
{
    return Bytes(record.begin() + 8, record.end());
}

TEST(ParmTest, DefaultsAndInitKeepTheDescription)
{
    CParm p;
    EXPECT_EQ(p.previousIndex, -1);
    EXPECT_EQ(p.element, 0);
    EXPECT_EQ(p.wyckoffLetter, '?');
    EXPECT_EQ(p.charge, -999.0f);
    EXPECT_EQ(p.xyz[2], -999.0f);
    EXPECT_EQ(p.isoDisplacementEsd, -999.0f);
    EXPECT_EQ(p.rigidBodyIndex, -1);
    EXPECT_EQ(p.duplicateOf, -1);
    EXPECT_EQ(p.mixedSiteHead, -1);
    EXPECT_EQ(p.carriedIndex, -1);
    EXPECT_EQ(p.label[0], 0);
    EXPECT_FALSE(p.HasCoordinates());

    CParm q = SampleSite("Fe1", 0.1f);
    q.description = "octahedral";
    q.filterExcluded = 1;
    // Init puts the fields back to those of a new site but spares the description, so reusing a
    // site does not clear that text.
    q.Init();
    EXPECT_EQ(q.description, "octahedral");
    EXPECT_EQ(q.filterExcluded, 0);
    EXPECT_EQ(q.element, 0);
    EXPECT_EQ(q.occupancy, -999.0f);
}

// Copy leaves the target's own filterExcluded and specialPosition alone, but takes other
// bookkeeping such as duplicateOf. The two fields now differ and GetChangeFlags still gives 0, so
// neither counts as a change.
TEST(ParmTest, CopyKeepsFilterAndSpecialPosition)
{
    CParm source = SampleSite("Fe1", 0.1f);
    source.description = "x";
    source.filterExcluded = 1;
    source.specialPosition = 1;
    source.duplicateOf = 3;
    CParm target;
    target.Copy(source);
    EXPECT_EQ(target.filterExcluded, 0);
    EXPECT_EQ(target.specialPosition, 0);
    EXPECT_EQ(target.description, "x");
    EXPECT_EQ(target.duplicateOf, 3);
    EXPECT_EQ(target.GetChangeFlags(source), 0);
}

struct ChangeCase {
    const char* name;
    std::function<void(CParm&)> edit;
    int flags;
};

class ParmChangeTest : public testing::TestWithParam<ChangeCase> {};

// The comparison has to give the same flags whichever of the two sites is asked.
TEST_P(ParmChangeTest, ChangeFlags)
{
    const CParm before = SampleSite("Fe1234", 0.1f);
    CParm after = before;
    GetParam().edit(after);
    EXPECT_EQ(after.GetChangeFlags(before), GetParam().flags);
    EXPECT_EQ(before.GetChangeFlags(after), GetParam().flags);
}

// Each bit stands for a group of fields: 0x20 element and charge, 0x10 coordinates, 0x08
// occupancy, 0x04 displacement, 0x02 the uncertainties, 0x01 label, hydrogens, carried index and
// description. Changes in several groups add up: 0x10 + 0x08 + 0x02 is 0x1A. "Fe1234" ends at
// index 6, so byte 7 lies behind the terminator and is not compared. Type index and Wyckoff letter
// do not count.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParmChangeTest,
    testing::Values(ChangeCase{"element", [](CParm& p) { p.element = 8; }, 0x20},
                    ChangeCase{"charge", [](CParm& p) { p.charge = 2; }, 0x20},
                    ChangeCase{"z", [](CParm& p) { p.xyz[2] = 0.6f; }, 0x10},
                    ChangeCase{"occupancy", [](CParm& p) { p.occupancy = 1; }, 0x08},
                    ChangeCase{"displacement", [](CParm& p) { p.isoDisplacement = 0.03f; }, 0x04},
                    ChangeCase{"coordinateEsd", [](CParm& p) { p.esd[1] = 0.002f; }, 0x02},
                    ChangeCase{"displacementEsd", [](CParm& p) { p.isoDisplacementEsd = 0; }, 0x02},
                    ChangeCase{"label", [](CParm& p) { p.label[3] = 'X'; }, 0x01},
                    ChangeCase{"labelEighthByte", [](CParm& p) { p.label[7] = 'Z'; }, 0},
                    ChangeCase{"hydrogens", [](CParm& p) { p.hydrogens = 0; }, 0x01},
                    ChangeCase{"carried", [](CParm& p) { p.carriedIndex = 0; }, 0x01},
                    ChangeCase{"description", [](CParm& p) { p.description = "a"; }, 0x01},
                    ChangeCase{"derivedOnly", [](CParm& p) { p.typeIndex = 9, p.wyckoffLetter = 'a'; }, 0},
                    ChangeCase{"several", [](CParm& p) { p.xyz[0] = 0, p.occupancy = 0, p.esd[0] = 0; }, 0x1A}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries from count onward keep whatever the target held, here the 11, so they must not be read
// as components.
TEST(MixedSiteTest, AssignmentCopiesOnlyTheCountedComponents)
{
    CMixedSite source;
    source.count = 2;
    source.elements[0] = 20, source.elements[1] = 38, source.elements[2] = 56;
    source.occupancies[1] = 0.7f;
    CMixedSite target;
    target.elements[2] = 11;
    target = source;
    EXPECT_EQ(target.count, 2);
    EXPECT_EQ(target.elements[1], 38);
    EXPECT_EQ(target.occupancies[1], 0.7f);
    EXPECT_EQ(target.elements[2], 11);
}

// Appends to the list it is given and returns the same one. Only the second site has a description
// and a therm entry, which lets the tests cover a site with and one without them.
CParms& TwoSites(CParms& list)
{
    list.sites.Add(SampleSite("Fe1", 0.1f));
    CParm o = SampleSite("O1", 0.3f);
    o.element = 8;
    o.charge = -2;
    o.displacementKind = 1;
    o.description = "apex";
    list.sites.Add(o);
    CTherm t;
    t.siteIndex = 1;
    for (int i = 0; i < 6; ++i)
        t.values[i] = 0.01f * float(i + 1), t.esds[i] = 0.001f;
    list.therms.Add(t);
    CAetInfo info;
    info.pair[0] = 1, info.pair[1] = 2, info.triple[0] = 3, info.triple[2] = 0xFFFFFFFF;
    list.aetInfos.Add(info);
    return list;
}

TEST(ParmsRecordTest, SitesRecordLayoutAndLoad)
{
    CParms list;
    TwoSites(list);
    Bytes expected;
    Put32(expected, 288);
    // The length counts the two words that follow it and 66 bytes for each site, 140 here. With
    // tag and length in front the record has 148 bytes.
    Put32(expected, 8 + 66 * 2);
    Put32(expected, 1);
    Put32(expected, 2);
    PutShortForm(expected, list.sites[0]);
    PutShortForm(expected, list.sites[1]);
    const Bytes written = Store([&](CArchive& ar) { list.SerializeSites(ar); });
    ASSERT_EQ(written.size(), 16u + 132u);
    EXPECT_EQ(written, expected);

    // Reading sets the list to the stored count; fields outside the short form keep their values.
    CParms read;
    read.sites.SetSize(3);
    read.sites[0].description = "kept";
    read.sites[0].mixedSiteIndex = 5;
    Load(WithoutHead(written), [&](CArchive& ar) { read.SerializeSites(ar); });
    ASSERT_EQ(read.sites.GetSize(), 2);
    EXPECT_EQ(read.sites[0].description, "kept");
    EXPECT_EQ(read.sites[0].mixedSiteIndex, 5);
    EXPECT_EQ(read.sites[1].GetChangeFlags(list.sites[1]), 0x01);  // only the description differs
    EXPECT_EQ(std::strcmp(read.sites[1].label, "O1"), 0);
    EXPECT_EQ(read.sites[1].engineFlags, 0x30);
}

TEST(ParmsRecordTest, LabelWithoutTerminatorIsCutToSevenCharacters)
{
    Bytes bytes;
    Put32(bytes, 1);
    Put32(bytes, 1);
    CParm p;
    // The eight characters fill the whole array. strcpy would write a ninth byte for the
    // terminator.
    std::memcpy(p.label, "ABCDEFGH", 8);
    PutShortForm(bytes, p);
    CParms read;
    Load(bytes, [&](CArchive& ar) { read.SerializeSites(ar); });
    EXPECT_STREQ(read.sites[0].label, "ABCDEFG");
}

TEST(ParmsRecordTest, ThermAndTypeInformationRecords)
{
    CParms list;
    TwoSites(list);
    Bytes therm;
    Put32(therm, 289);
    // One entry takes 52 bytes: 4 for the site index and 24 each for the six values and their
    // esds.
    Put32(therm, 8 + 52);
    Put32(therm, 1);
    Put32(therm, 1);
    Put32(therm, 1);
    for (float v : list.therms[0].values)
        PutFloat(therm, v);
    for (float v : list.therms[0].esds)
        PutFloat(therm, v);
    EXPECT_EQ(Store([&](CArchive& ar) { list.SerializeTherms(ar); }), therm);

    Bytes info;
    Put32(info, 291);
    Put32(info, 8 + 20);
    Put32(info, 1);
    Put32(info, 1);
    // The five words are the two of pair and the three of triple; -1 has the same 32 bits as the
    // 0xFFFFFFFF set in the list.
    for (std::int64_t v : {1, 2, 3, 0, -1})
        Put32(info, v);
    EXPECT_EQ(Store([&](CArchive& ar) { list.SerializeAetInfos(ar); }), info);

    CParms read;
    read.therms.SetSize(4);
    Load(WithoutHead(therm), [&](CArchive& ar) { read.SerializeTherms(ar); });
    Load(WithoutHead(info), [&](CArchive& ar) { read.SerializeAetInfos(ar); });
    ASSERT_EQ(read.therms.GetSize(), 1);
    EXPECT_EQ(read.therms[0].siteIndex, 1);
    EXPECT_EQ(read.therms[0].values[5], list.therms[0].values[5]);
    ASSERT_EQ(read.aetInfos.GetSize(), 1);
    EXPECT_EQ(read.aetInfos[0].triple[2], 0xFFFFFFFFu);
}

// When storing, the method returns the index of the site written, or -1 without writing where
// there is no description. When loading, the site comes from the record and not from the argument,
// which is why -1 is passed. The stored character count k includes the terminator, and the length
// word is 8 + k.
TEST(ParmsRecordTest, DescriptionRecord)
{
    CParms list;
    TwoSites(list);
    EXPECT_TRUE(Store([&](CArchive& ar) { EXPECT_EQ(list.SerializeSiteDescription(ar, 0), -1); }).empty());
    Bytes expected;
    Put32(expected, 290);
    Put32(expected, 12);
    Put32(expected, 1);
    Put32(expected, 4);
    PutText(expected, std::string("apex", 5));
    // Four characters: k = 5 and the length word 13.
    expected[4] = 13, expected[12] = 5;
    EXPECT_EQ(Store([&](CArchive& ar) { EXPECT_EQ(list.SerializeSiteDescription(ar, 1), 1); }), expected);

    list.sites[1].description = "abc";
    const Bytes three = Store([&](CArchive& ar) { list.SerializeSiteDescription(ar, 1); });
    ASSERT_EQ(three.size(), 20u);
    EXPECT_EQ(three[4], 12);
    EXPECT_EQ(three[12], 4);

    CParms read;
    read.sites.SetSize(2);
    Load(WithoutHead(expected), [&](CArchive& ar) { EXPECT_EQ(read.SerializeSiteDescription(ar, -1), 1); });
    EXPECT_EQ(read.sites[1].description, "apex");

    // Site 7 does not exist in a list of two. The reader reports -1 but still has to consume the 2
    // characters, or the value after them would be read from the wrong place.
    Bytes invalid;
    Put32(invalid, 7);
    Put32(invalid, 2);
    PutText(invalid, std::string("z\0", 2));
    Put32(invalid, 0x5A5A5A5A);
    LONG next = 0;
    Load(invalid, [&](CArchive& ar) {
        EXPECT_EQ(read.SerializeSiteDescription(ar, -1), -1);
        ar >> next;
    });
    EXPECT_EQ(next, 0x5A5A5A5A);

    Bytes empty;
    Put32(empty, 0);
    Put32(empty, 0);
    Load(empty, [&](CArchive& ar) { EXPECT_EQ(read.SerializeSiteDescription(ar, -1), 0); });
    EXPECT_TRUE(read.sites[0].description.IsEmpty());
}

// The record is left out as long as no site belongs to a rigid body. Otherwise it holds one 16-bit
// index for every site, -1 for none, so two sites give a length of 8 + 4. As the indices are
// matched by position, the sites have to be in the list before it is loaded, and a list shorter
// than the count is refused.
TEST(ParmsRecordTest, RigidBodyRecord)
{
    CParms list;
    TwoSites(list);
    EXPECT_TRUE(Store([&](CArchive& ar) { list.SerializeRigidBodyIndices(ar); }).empty());
    list.sites[1].rigidBodyIndex = 0;
    Bytes expected;
    Put32(expected, 293);
    Put32(expected, 12);
    Put32(expected, 1);
    Put32(expected, 2);
    Put16(expected, -1);
    Put16(expected, 0);
    const Bytes written = Store([&](CArchive& ar) { list.SerializeRigidBodyIndices(ar); });
    EXPECT_EQ(written, expected);

    CParms read;
    read.sites.SetSize(2);
    Load(WithoutHead(written), [&](CArchive& ar) { read.SerializeRigidBodyIndices(ar); });
    EXPECT_EQ(read.sites[1].rigidBodyIndex, 0);
    CParms shorter;
    shorter.sites.SetSize(1);
    EXPECT_THROW(Load(WithoutHead(written), [&](CArchive& ar) { shorter.SerializeRigidBodyIndices(ar); }),
                 CInvalidArgException);
}

TEST(ParmsRecordTest, EmptyListWritesNoRecord)
{
    CParms list;
    const Bytes bytes = Store([&](CArchive& ar) {
        list.SerializeSites(ar);
        list.SerializeTherms(ar);
        // Index 0 already lies outside an empty list; the call has to return without writing.
        list.SerializeSiteDescription(ar, 0);
        list.SerializeRigidBodyIndices(ar);
        list.SerializeAetInfos(ar);
    });
    EXPECT_TRUE(bytes.empty());
}

TEST(ParmsRecordTest, DamagedCountsFailTheLoad)
{
    using Reader = std::function<void(CParms&, CArchive&)>;
    const Reader readers[] = {
        [](CParms& l, CArchive& ar) { l.SerializeSites(ar); },
        [](CParms& l, CArchive& ar) { l.SerializeTherms(ar); },
        [](CParms& l, CArchive& ar) { l.SerializeAetInfos(ar); },
        [](CParms& l, CArchive& ar) { l.SerializeRigidBodyIndices(ar); },
        [](CParms& l, CArchive& ar) { l.SerializeBackup(ar); },
    };
    // The same four words go to every reader, with the damaged count in second place. A negative
    // count is refused as such, with genericException. The huge one is followed by only 8 bytes,
    // so reading runs into the end of the data. The rigid body reader differs there: it first
    // finds the count larger than its single site and throws CInvalidArgException.
    for (std::int64_t count : {std::int64_t(-5), std::int64_t(0x7FFFFFF0)}) {
        for (const Reader& read : readers) {
            Bytes bytes;
            Put32(bytes, 1);
            Put32(bytes, count);
            Put32(bytes, 0);
            Put32(bytes, 0);
            CParms list;
            list.sites.SetSize(1);
            try {
                Load(bytes, [&](CArchive& ar) { read(list, ar); });
                ADD_FAILURE() << "no exception for count " << count;
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, count < 0 ? CArchiveException::genericException : CArchiveException::endOfFile);
            } catch (const CInvalidArgException&) {
                EXPECT_GT(count, 0);  // record 293 longer than the list
            }
        }
    }
    Bytes description;
    Put32(description, 0);
    Put32(description, -1);
    CParms list;
    EXPECT_THROW(Load(description, [&](CArchive& ar) { list.SerializeSiteDescription(ar, -1); }), CArchiveException);
}

TEST(ParmsRecordTest, BackupRoundTripsTheLongForm)
{
    CParms list;
    TwoSites(list);
    CParm& p = list.sites[1];
    p.previousIndex = 4, p.mixedSiteIndex = 0, p.mixedSiteHead = 0, p.siteFlags = 0x0210;
    p.ellipsoidValid = 1, p.ellipsoid[5] = 0.5f, p.filterExcluded = 1, p.specialPosition = 1;
    std::strcpy(p.siteSymmetry, "-3m");
    p.rigidBodyIndex = 2, p.duplicateOf = 0;
    std::strcpy(p.disorderAssembly, "1"), std::strcpy(p.disorderGroup, "B");
    list.hasDisplacement = 1;
    list.spread[1] = 0.125f;
    const Bytes bytes = Store([&](CArchive& ar) { list.SerializeBackup(ar); });
    // A long form is 178 bytes: the short 66, then 112 for the remaining fields, including one
    // byte for the description's length. In the sum below, 21 bytes come before the sites, the
    // single 4 is the characters of "apex" and 52 the therm entry. Nothing is left over for the
    // aetInfos entry.
    const size_t longSite = 66 + 4 + 4 + 4 + 2 + 1 + 64 + 1 + 1 + 1 + 8 + 2 + 4 + 8 + 8;
    EXPECT_EQ(bytes.size(), 4 + 4 + 1 + 12 + 2 * longSite + 4 + 52);  // descriptions "" and "apex"

    // The second site's long form after its short form.
    Bytes tail;
    Put32(tail, 4);
    Put32(tail, 0);
    Put32(tail, 0);
    Put16(tail, 0x0210);
    Put8(tail, 1);
    for (float v : p.ellipsoid)
        PutFloat(tail, v);
    Put8(tail, 4);
    PutText(tail, "apex");
    Put8(tail, 1);
    Put8(tail, 1);
    // The explicit length keeps the zeros, since a string made from the literal alone would stop
    // after "-3m". These texts are stored as full arrays of 8 bytes.
    PutText(tail, std::string("-3m\0\0\0\0\0", 8));
    Put16(tail, 2);
    Put32(tail, 0);
    PutText(tail, std::string("1\0\0\0\0\0\0\0", 8));
    PutText(tail, std::string("B\0\0\0\0\0\0\0", 8));
    const size_t second = 21 + longSite + 66;
    EXPECT_EQ(Bytes(bytes.begin() + long(second), bytes.begin() + long(second + tail.size())), tail);

    CParms read;
    // The list starts with other sizes, so the load has to shrink sites and therms. Storing it
    // again and comparing the bytes then covers every field the snapshot holds.
    read.sites.SetSize(5);
    read.therms.SetSize(3);
    read.mixedSites.SetSize(1);
    Load(bytes, [&](CArchive& ar) { read.SerializeBackup(ar); });
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeBackup(ar); }), bytes);
    EXPECT_EQ(read.sites.GetSize(), 2);
    EXPECT_EQ(read.therms.GetSize(), 1);
    EXPECT_EQ(read.mixedSites.GetSize(), 1);  // not part of the snapshot
    EXPECT_EQ(read.sites[1].filterExcluded, 1);
    EXPECT_STREQ(read.sites[1].disorderGroup, "B");
}

TEST(ParmsTest, ListQueries)
{
    CParms list;
    EXPECT_EQ(list.GetIsotropicDisplacementKind(), 0);
    EXPECT_EQ(list.HasCharges(), 0);
    EXPECT_EQ(list.HasDefinedCoordinates(), 0);
    TwoSites(list);
    EXPECT_EQ(list.GetIsotropicDisplacementKind(), 4);
    EXPECT_EQ(list.GetAnisotropicDisplacementKind(), 1);
    EXPECT_EQ(list.FindThermForSite(1), 0);
    EXPECT_EQ(list.FindThermForSite(0), -1);
    EXPECT_EQ(list.HasCharges(), 1);
    EXPECT_EQ(list.HasPartialOccupancies(), 1);
    EXPECT_EQ(list.HasDefinedCoordinates(), 1);
    // An occupancy of 1 and an undefined one both count as not partial, and -999 is not a charge.
    for (INT_PTR i = 0; i < 2; ++i)
        list.sites[i].occupancy = i ? 1.0f : -999.0f, list.sites[i].charge = -999;
    EXPECT_EQ(list.HasPartialOccupancies(), 0);
    EXPECT_EQ(list.HasCharges(), 0);
    EXPECT_EQ(list.HasFilteredSites(), 0);
    const int flags[2] = {0, 1};
    list.SetFilterFlags(flags);
    EXPECT_EQ(list.HasFilteredSites(), 1);
    // A null pointer leaves the flags as they were and does not clear them; the second site stays
    // excluded.
    list.SetFilterFlags(nullptr);
    EXPECT_EQ(list.sites[1].filterExcluded, 1);
    list.hasDisplacement = 1;
    list.RemoveAll();
    EXPECT_EQ(list.sites.GetSize(), 0);
    EXPECT_EQ(list.therms.GetSize(), 0);
    EXPECT_EQ(list.aetInfos.GetSize(), 0);
    EXPECT_EQ(list.hasDisplacement, 0);
}

}  // namespace

// A charge no ion could carry, or no number at all, reads as undefined, so the names made from
// it later stay texts of an ion.
TEST(ParmsRecordTest, ImplausibleChargesReadAsUndefined)
{
    // A charge of -17 is refused while 16 is kept, and the fraction in -2.5 does no harm. NaN
    // needs no special check below: it equals nothing, so EXPECT_EQ would fail if it came back
    // unchanged.
    const float charges[] = {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f, -17.0f, 16.0f, -2.5f};
    const float expected[] = {-999.0f, -999.0f, -999.0f, -999.0f, 16.0f, -2.5f};
    for (size_t i = 0; i < std::size(charges); ++i) {
        CParms list;
        TwoSites(list);
        list.sites[0].charge = charges[i];
        CParms read;
        Load(WithoutHead(Store([&](CArchive& ar) { list.SerializeSites(ar); })),
             [&](CArchive& ar) { read.SerializeSites(ar); });
        EXPECT_EQ(read.sites[0].charge, expected[i]) << charges[i];
    }
}

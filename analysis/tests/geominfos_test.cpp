/*
 * These tests pin down how CGeomInfos gathers distances, angles and torsions and how it writes and
 * reads them. Small builders make one sample entry of each kind, and ExpectedRecords spells out by
 * hand the bytes the same samples must give, so a builder and its byte twin have to change
 * together. The tests store through an archive into bytes, load bytes back and compare. Two
 * formats are covered: the tagged records of SerializeRecords, and the snapshot of
 * SerializeBackup, which also keeps marker values wider than a byte.
 */
#include "analysis/geominfos.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

using namespace recordbytes;

namespace {

SymmetryCode Code(LONG site, signed char ta, signed char tb, signed char tc, int op, int centring)
{
    SymmetryCode code;
    code.parmIndex = site;
    code.translation[0] = ta;
    code.translation[1] = tb;
    code.translation[2] = tc;
    code.SetOperation(op, centring);
    return code;
}

// The byte form of Code: four bytes of site, one for each translation and one shared by operation
// and centring, eight in all. The operation takes the low six bits and the centring the top two,
// so 5 and 1 give 0x45, and 63 and 3 fill the byte as 0xFF.
void PutCode(Bytes& b, LONG site, int ta, int tb, int tc, int op, int centring)
{
    Put32(b, site);
    for (int t : {ta, tb, tc})
        Put8(b, t);
    Put8(b, op | (centring << 6));
}

CGeomDist Distance(LONG a, LONG b)
{
    CGeomDist d;
    d.codes[0] = Code(a, 0, 0, 0, 0, 0);
    d.codes[1] = Code(b, -1, 2, 0, 5, 1);
    d.distance = 1.5f;
    d.esd = 0.002f;
    d.marker = 3;
    d.bondFlag = 1;
    return d;
}

CGeomAngle Angle()
{
    CGeomAngle a;
    a.codes[0] = Code(1, 0, 0, 0, 0, 0);
    a.codes[1] = Code(2, 1, 0, 0, 2, 0);
    a.codes[2] = Code(3, 0, -1, 0, 63, 3);
    a.angle = 109.5f;
    a.esd = 0.25f;
    a.marker = 7;
    return a;
}

CGeomTorsion Torsion()
{
    CGeomTorsion t;
    for (int i = 0; i < 4; ++i)
        t.codes[i] = Code(i + 4, 0, 0, static_cast<signed char>(i), i, 0);
    t.torsion = -60.0f;
    t.esd = -999.0f;
    t.marker = 1;
    return t;
}

// A record is a tag, the length of what follows, a version, a count and the entries. The length
// includes the eight bytes of version and count. A distance takes 2 * 8 bytes of codes, two floats
// and two single bytes, which is 26, so two of them give 2 * 26 + 8 = 60. Angles take 34 and
// torsions 42 by the same sum.
Bytes ExpectedRecords()
{
    Bytes b;
    for (int v : {352, 2 * 26 + 8, 1, 2})
        Put32(b, v);
    for (LONG site : {0, 4}) {
        PutCode(b, site, 0, 0, 0, 0, 0);
        PutCode(b, 1, -1, 2, 0, 5, 1);
        PutFloat(b, 1.5f);
        PutFloat(b, 0.002f);
        Put8(b, 3);
        Put8(b, 1);
    }
    for (int v : {353, 34 + 8, 1, 1})
        Put32(b, v);
    PutCode(b, 1, 0, 0, 0, 0, 0);
    PutCode(b, 2, 1, 0, 0, 2, 0);
    PutCode(b, 3, 0, -1, 0, 63, 3);
    PutFloat(b, 109.5f);
    PutFloat(b, 0.25f);
    Put8(b, 7);
    // Angles and torsions have no bond flag, so their last byte is written as zero.
    Put8(b, 0);
    for (int v : {354, 42 + 8, 1, 1})
        Put32(b, v);
    for (int i = 0; i < 4; ++i)
        PutCode(b, i + 4, 0, 0, i, i, 0);
    PutFloat(b, -60.0f);
    PutFloat(b, -999.0f);
    Put8(b, 1);
    Put8(b, 0);
    return b;
}

void FillSample(CGeomInfos& infos)
{
    infos.AddDistance(Distance(0, 1));
    infos.AddDistance(Distance(4, 1));
    infos.AddAngle(Angle());
    infos.AddTorsion(Torsion());
}

TEST(GeomInfosTest, AddingKeepsOneEntryPerOrderedSetOfAtoms)
{
    CGeomInfos infos;
    EXPECT_EQ(infos.AddDistance(Distance(0, 1)), 0);
    // Only the codes decide whether an entry is already there. The second distance of 9.0 gets the
    // index of the first, whose 1.5 stays.
    CGeomDist same = Distance(0, 1);
    same.distance = 9.0f;
    EXPECT_EQ(infos.AddDistance(same), 0);
    EXPECT_EQ(infos.distances[0].distance, 1.5f);
    EXPECT_EQ(infos.AddDistance(Distance(1, 0)), 1);
    // The same two sites with another centring count as a different pair, so this one is appended.
    CGeomDist otherOperator = Distance(0, 1);
    otherOperator.codes[1].SetOperation(5, 2);
    EXPECT_EQ(infos.AddDistance(otherOperator), 2);

    EXPECT_EQ(infos.AddAngle(Angle()), 0);
    EXPECT_EQ(infos.AddAngle(Angle()), 0);
    CGeomAngle reversed = Angle();
    std::swap(reversed.codes[0], reversed.codes[2]);
    EXPECT_EQ(infos.AddAngle(reversed), 1);
    EXPECT_EQ(infos.AddTorsion(Torsion()), 0);
    EXPECT_EQ(infos.AddTorsion(Torsion()), 0);

    infos.RemoveAll();
    EXPECT_EQ(infos.distances.GetSize() + infos.angles.GetSize() + infos.torsions.GetSize(), 0);
    EXPECT_EQ(infos.AddTorsion(Torsion()), 0);
}

TEST(GeomInfosTest, NewEntriesAreUndefined)
{
    const CGeomDist d;
    EXPECT_EQ(d.distance, -999.0f);
    EXPECT_EQ(d.esd, -999.0f);
    EXPECT_EQ(d.marker, 0);
    EXPECT_EQ(d.bondFlag, 0);
    EXPECT_EQ(CGeomAngle().angle, -999.0f);
    EXPECT_EQ(CGeomTorsion().esd, -999.0f);
}

TEST(GeomInfosTest, RecordsMatchTheLayoutAndEmptyListsWriteNothing)
{
    CGeomInfos infos;
    FillSample(infos);
    EXPECT_EQ(Store([&](CArchive& ar) { infos.SerializeRecords(ar, -1); }), ExpectedRecords());
    CGeomInfos empty;
    EXPECT_TRUE(Store([&](CArchive& ar) { empty.SerializeRecords(ar, -1); }).empty());
    empty.AddAngle(Angle());
    const Bytes anglesOnly = Store([&](CArchive& ar) { empty.SerializeRecords(ar, -1); });
    // One angle gives 8 bytes of tag and length, 8 of version and count and 34 of entry. The lists
    // without entries add nothing.
    ASSERT_EQ(anglesOnly.size(), 50u);
    EXPECT_EQ(anglesOnly[0], 0x61);  // 353
}

TEST(GeomInfosTest, EachRecordReplacesItsListWhateverTheVersion)
{
    // The bodies start after eight bytes of tag and length: 8 to 68 for the distances, 76 to 118
    // for the angles, and 126 to the end.
    const Bytes stored = ExpectedRecords();
    // The three records after their tag and length words, each with another version.
    Bytes distances(stored.begin() + 8, stored.begin() + 68);
    Bytes angles(stored.begin() + 76, stored.begin() + 118);
    Bytes torsions(stored.begin() + 126, stored.end());
    for (Bytes* record : {&distances, &angles, &torsions})
        (*record)[0] = 2;
    angles.back() = 0x5A;  // the closing byte is dropped

    CGeomInfos infos;
    // Three entries go in before two are read, so a load that appended or overwrote in place would
    // show up in the size.
    infos.AddDistance(Distance(8, 9));
    infos.AddDistance(Distance(9, 8));
    infos.AddDistance(Distance(7, 8));
    Load(distances, [&](CArchive& ar) { infos.SerializeRecords(ar, 0); });
    Load(angles, [&](CArchive& ar) { infos.SerializeRecords(ar, 1); });
    Load(torsions, [&](CArchive& ar) { infos.SerializeRecords(ar, 2); });
    ASSERT_EQ(infos.distances.GetSize(), 2);
    EXPECT_EQ(infos.distances[1].codes[0].parmIndex, 4);
    EXPECT_EQ(infos.distances[1].codes[1], Code(1, -1, 2, 0, 5, 1));
    EXPECT_EQ(infos.angles[0].marker, 7);
    EXPECT_EQ(infos.torsions[0].codes[3].translation[2], 3);
    // Storing again gives version 1 and a zero closing byte, whatever was read.
    EXPECT_EQ(Store([&](CArchive& ar) { infos.SerializeRecords(ar, -1); }), stored);
}

TEST(GeomInfosTest, DamagedRecordsRaiseTheArchiveError)
{
    CGeomInfos infos;
    auto read = [&](int kind) { return [&infos, kind](CArchive& ar) { infos.SerializeRecords(ar, kind); }; };
    // A count of -1 is refused as such, while the huge positive count in the next line fails only
    // because the data runs out.
    EXPECT_EQ(LoadFailure(Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, read(0)), CArchiveException::genericException);
    EXPECT_EQ(LoadFailure(Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}, read(1)), CArchiveException::endOfFile);
    const Bytes stored = ExpectedRecords();
    // The body stops 8 bytes short of its 60, inside the second distance.
    EXPECT_EQ(LoadFailure(Bytes(stored.begin() + 8, stored.begin() + 60), read(0)), CArchiveException::endOfFile);
    EXPECT_THROW(Load(Bytes{1, 0, 0, 0, 0, 0, 0, 0}, read(3)), CInvalidArgException);
}

TEST(GeomInfosTest, SnapshotKeepsEveryFieldAndReplacesTheLists)
{
    CGeomInfos infos;
    FillSample(infos);
    // Neither this marker nor the -2 below would survive as the single byte of a record.
    infos.distances[0].marker = 0x1234;
    infos.angles[0].marker = -2;
    const Bytes snapshot = Store([&](CArchive& ar) { infos.SerializeBackup(ar); });
    CGeomInfos read;
    read.AddTorsion(Torsion());
    read.AddTorsion(CGeomTorsion());
    Load(snapshot, [&](CArchive& ar) { read.SerializeBackup(ar); });
    ASSERT_EQ(read.distances.GetSize(), 2);
    ASSERT_EQ(read.torsions.GetSize(), 1);
    EXPECT_EQ(read.distances[0].marker, 0x1234);
    EXPECT_EQ(read.distances[0].bondFlag, 1);
    EXPECT_EQ(read.angles[0].marker, -2);
    EXPECT_EQ(read.torsions[0].torsion, -60.0f);
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeBackup(ar); }), snapshot);

    // Unlike the records, a snapshot of empty lists still carries their emptiness, so loading it
    // clears what was there.
    CGeomInfos empty;
    Load(Store([&](CArchive& ar) { empty.SerializeBackup(ar); }), [&](CArchive& ar) { read.SerializeBackup(ar); });
    EXPECT_EQ(read.distances.GetSize() + read.angles.GetSize() + read.torsions.GetSize(), 0);
}

}  // namespace

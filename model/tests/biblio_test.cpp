/*
 * Checks the byte layout of the bibliographic and crystal data records by comparing what the
 * serializers write with records put together by hand. Each test stores an object into a byte
 * vector, compares it, then loads bytes into a fresh object and looks at its fields. The tagged
 * records start with a tag and a length, which the tests cut off before loading because the
 * serializers expect the archive to stand behind them. The snapshot form carries the same data
 * without tags, so there the order of the fields is all that identifies them.
 */
#include "model/biblio.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace recordbytes;

namespace {

// Fills both fixed blocks but only five of the texts (title, authors, remarks, casCode, text520).
// The expected records and the snapshot size further down are worked out from these values, so
// changing one here means changing them too.
CBiblio Published()
{
    CBiblio b;
    b.database = DatabaseCSD;
    b.recorded = {2019, 3, 14};
    b.updated = {2020, 12, 1};
    std::strcpy(b.referenceCode, "ABCDEF");
    std::strcpy(b.journalCode, "ACCRA");
    std::strcpy(b.year, "1994");
    std::strcpy(b.volume, "50");
    std::strcpy(b.firstPage, "123");
    std::strcpy(b.lastPage, "130");
    b.title = "X";
    b.authors = "Smith, J.";
    b.remarks = "from powder";
    b.casCode = "7631-86-9";
    b.text520 = "kept";
    return b;
}

// The length 32 counts what follows the length itself: 4 for the leading 1, 4 for the database, 4
// for each date and 16 for the reference code. A date takes two bytes for the year and one each
// for month and day, the recorded date before the updated one.
Bytes OriginRecord()
{
    Bytes b;
    for (int v : {514, 32, 1, 3})
        Put32(b, v);
    Put16(b, 2019), Put8(b, 3), Put8(b, 14);
    Put16(b, 2020), Put8(b, 12), Put8(b, 1);
    PutField(b, "ABCDEF", 16);
    return b;
}

// Five fields of 8 bytes plus the leading 1 give 40 + 4 = 44 bytes after the length.
Bytes JournalRecord()
{
    Bytes b;
    for (int v : {518, 44, 1})
        Put32(b, v);
    for (const char* field : {"ACCRA", "1994", "50", "123", "130"})
        PutField(b, field, 8);
    return b;
}

TEST(BiblioRecordTest, OriginAndJournalRecordsFollowTheirLayout)
{
    CBiblio b = Published();
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeOriginRecord(ar); }), OriginRecord());
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeJournalRecord(ar); }), JournalRecord());

    CBiblio read;
    Bytes origin = OriginRecord(), journal = JournalRecord();
    // The first 8 bytes are tag and length. Passing them on would make the serializer take the tag
    // for the value 1 that it expects first.
    Load(Bytes(origin.begin() + 8, origin.end()), [&](CArchive& ar) { read.SerializeOriginRecord(ar); });
    Load(Bytes(journal.begin() + 8, journal.end()), [&](CArchive& ar) { read.SerializeJournalRecord(ar); });
    EXPECT_EQ(read.database, DatabaseCSD);
    EXPECT_EQ(read.updated.year, 2020);
    EXPECT_EQ(read.updated.month, 12);
    EXPECT_EQ(read.recorded.day, 14);
    EXPECT_STREQ(read.referenceCode, "ABCDEF");
    EXPECT_STREQ(read.journalCode, "ACCRA");
    EXPECT_STREQ(read.lastPage, "130");
}

TEST(BiblioRecordTest, EmptyDataWritesZeroBlocksAndNoTexts)
{
    CBiblio b = Published();
    b.Reset();
    Bytes expected;
    for (int v : {514, 32, 1})
        Put32(expected, v);
    // 4 bytes of database, two dates of 4 and the 16-byte code make 28 zeros, so a reset entry
    // still writes a block of full length.
    expected.insert(expected.end(), 28, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeOriginRecord(ar); }), expected);
    expected.clear();
    for (int v : {518, 44, 1})
        Put32(expected, v);
    expected.insert(expected.end(), 40, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeJournalRecord(ar); }), expected);

    // The range also covers numbers that are no text tags at all. An empty text and an unknown tag
    // both have to leave the archive untouched, without even a tag and length.
    for (LONG tag = 500; tag < 560; ++tag)
        EXPECT_TRUE(Store([&](CArchive& ar) { b.SerializeTextRecord(ar, tag); }).empty()) << tag;
}

TEST(BiblioRecordTest, FieldsReadWithoutTerminatorStayStrings)
{
    Bytes origin;
    Put32(origin, 1);
    // Twelve zero bytes stand for the database and the two dates, which brings the archive to the
    // reference code.
    origin.insert(origin.end(), 12, 0);
    // All 16 bytes of the field are filled, leaving no room for a NUL. The reader has to give up
    // the last one for the terminator, hence 15 characters in the result.
    origin.insert(origin.end(), 16, 'R');
    CBiblio read;
    Load(origin, [&](CArchive& ar) { read.SerializeOriginRecord(ar); });
    EXPECT_STREQ(read.referenceCode, std::string(15, 'R').c_str());
}

TEST(BiblioTextRecordTest, TextsAreStoredWithCountAndTerminator)
{
    CBiblio b = Published();
    Bytes expected;
    // The count 2 includes the terminator, and the length 6 is the 4-byte count plus those 2
    // bytes. For the CAS code below, 9 characters give a count of 10 and a length of 14.
    for (int v : {529, 6, 2})
        Put32(expected, v);
    PutText(expected, "X");
    Put8(expected, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeTextRecord(ar, 529); }), expected);

    expected.clear();
    for (int v : {517, 14, 10})
        Put32(expected, v);
    PutText(expected, "7631-86-9");
    Put8(expected, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { b.SerializeTextRecord(ar, 517); }), expected);
}

TEST(BiblioTextRecordTest, EveryTextTagReachesItsOwnField)
{
    const LONG tags[] = {512, 515, 516, 517, 519, 520, 528, 529, 530, 531, 532, 533, 534, 535, 536, 537, 544, 545, 546};
    CBiblio b;
    // Each field is filled right after it is found empty, so a second tag leading to the same
    // field would meet the text of the first and fail.
    for (LONG tag : tags) {
        CString* text = b.TextOfTag(tag);
        ASSERT_NE(text, nullptr) << tag;
        EXPECT_TRUE(text->IsEmpty()) << "two tags share a field: " << tag;
        text->Format("text %d", int(tag));
    }
    EXPECT_EQ(b.TextOfTag(511), nullptr);
    // 518 lies between text tags but belongs to the journal record, so it must not lead to a text.
    EXPECT_EQ(b.TextOfTag(518), nullptr);
    EXPECT_STREQ(b.formulaSum, "text 533");
    EXPECT_STREQ(b.remarks, "text 515");
    EXPECT_STREQ(b.pearsonCode, "text 546");

    CBiblio read;
    for (LONG tag : tags) {
        Bytes record = Store([&](CArchive& ar) { b.SerializeTextRecord(ar, tag); });
        // Every tag goes through its own record into one shared object, so a text stored under a
        // wrong tag would turn up in the wrong field.
        Load(Bytes(record.begin() + 8, record.end()), [&](CArchive& ar) { read.SerializeTextRecord(ar, tag); });
        EXPECT_EQ(*read.TextOfTag(tag), *b.TextOfTag(tag));
    }
}

TEST(BiblioTextRecordTest, ReadingStopsAtTheFirstNulOrTakesTheWholeCount)
{
    CBiblio read;
    Bytes payload;
    // The count 5 covers "ab", a NUL and "cd". What follows the NUL is dropped from the text.
    Put32(payload, 5);
    PutText(payload, "ab");
    Put8(payload, 0);
    PutText(payload, "cd");
    Load(payload, [&](CArchive& ar) { read.SerializeTextRecord(ar, 530); });
    EXPECT_STREQ(read.commonName, "ab");

    payload.clear();
    // Here the count covers no terminator, and all 3 characters belong to the text.
    Put32(payload, 3);
    PutText(payload, "xyz");
    Load(payload, [&](CArchive& ar) { read.SerializeTextRecord(ar, 531); });
    EXPECT_STREQ(read.systematicName, "xyz");

    payload.clear();
    // The count promises far more than the 5 bytes that follow. Reading must end in an archive
    // exception and not in a shortened text.
    Put32(payload, 0x7FFFFFF0);
    PutText(payload, "short");
    EXPECT_THROW(Load(payload, [&](CArchive& ar) { read.SerializeTextRecord(ar, 531); }), CArchiveException);
}

TEST(BiblioSnapshotTest, RoundTripsEveryField)
{
    CBiblio b = Published();
    b.text512 = "free";
    b.pearsonCode = "tI12";
    // The sum comes to 129: 68 bytes of blocks, 19 length bytes and 42 characters. An empty text
    // still costs its length byte.
    const Bytes bytes = Store([&](CArchive& ar) { b.SerializeSnapshot(ar); });
    // Both blocks, then 19 texts each with its one-byte length.
    EXPECT_EQ(bytes.size(), 28u + 40u + 19u + 4 + 9 + 1 + 4 + 4 + 11 + 9);
    Bytes head = OriginRecord(), journal = JournalRecord();
    // Skipping 12 bytes drops tag, length and the leading 1, so the snapshot holds just the 28 and
    // 40 data bytes of the two records.
    EXPECT_TRUE(std::equal(head.begin() + 12, head.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(journal.begin() + 12, journal.end(), bytes.begin() + 28));
    EXPECT_EQ(bytes[68], 4);  // text 512 comes first

    CBiblio read;
    Load(bytes, [&](CArchive& ar) { read.SerializeSnapshot(ar); });
    EXPECT_STREQ(read.text512, "free");
    EXPECT_STREQ(read.title, "X");
    EXPECT_STREQ(read.authors, "Smith, J.");
    EXPECT_STREQ(read.pearsonCode, "tI12");
    EXPECT_STREQ(read.text520, "kept");
    EXPECT_STREQ(read.remarks, "from powder");
    EXPECT_STREQ(read.casCode, "7631-86-9");
    EXPECT_STREQ(read.year, "1994");
    EXPECT_EQ(read.database, DatabaseCSD);
}

TEST(CrystalDataTest, RecordFollowsItsLayoutAndTheDataBytesAreItsTail)
{
    CCrystalData d;
    // -999 marks a float value that is not known, and -1 does the same for z.
    EXPECT_EQ(d.volume, -999.0f);
    EXPECT_EQ(d.rObs, -999.0f);
    EXPECT_EQ(d.z, -1);
    d.volume = 160.2f;
    d.volumeEsd = 0.3f;
    d.calculatedDensity = 2.49f;
    d.measuredDensity = 2.5f;
    d.calculatedFormulaWeight = 60.08f;
    d.statedFormulaWeight = 60.1f;
    d.meltingPoint = 1986.0f;
    d.z = 4;
    d.rAll = 0.051f;
    d.rObs = 0.042f;

    Bytes expected;
    // Seven floats, z and two R values are 40 bytes; with the leading 1 that makes 44.
    for (int v : {257, 44, 1})
        Put32(expected, v);
    for (float v : {160.2f, 0.3f, 2.49f, 2.5f, 60.08f, 60.1f, 1986.0f})
        PutFloat(expected, v);
    Put32(expected, 4);
    PutFloat(expected, 0.051f);
    PutFloat(expected, 0.042f);
    EXPECT_EQ(Store([&](CArchive& ar) { d.SerializeRecord(ar, 0); }), expected);
    // With 1 as the second argument only the 40 data bytes are written, and reading with 1
    // likewise expects no leading value.
    EXPECT_EQ(Store([&](CArchive& ar) { d.SerializeRecord(ar, 1); }), Bytes(expected.begin() + 12, expected.end()));

    CCrystalData fromRecord, fromSnapshot;
    Load(Bytes(expected.begin() + 8, expected.end()), [&](CArchive& ar) { fromRecord.SerializeRecord(ar, 0); });
    Load(Bytes(expected.begin() + 12, expected.end()), [&](CArchive& ar) { fromSnapshot.SerializeRecord(ar, 1); });
    for (const CCrystalData* r : {&fromRecord, &fromSnapshot}) {
        EXPECT_EQ(r->meltingPoint, 1986.0f);
        EXPECT_EQ(r->z, 4);
        EXPECT_EQ(r->rAll, 0.051f);
        EXPECT_EQ(r->rObs, 0.042f);
    }
}

TEST(CrystalDataTest, CalculatedDensityTakesZAsAtLeastOne)
{
    CCrystalData d;
    d.calculatedFormulaWeight = 60.08f;
    d.UpdateCalculatedDensity();
    // Without a volume there is nothing to divide by, so the density stays at the unknown mark.
    EXPECT_EQ(d.calculatedDensity, -999.0f);

    d.volume = 100.0f;
    // About 0.998 for one formula unit. z of -1 and 0 must give this same value, and z = 4 gives
    // about 3.990.
    const float one = 60.08f / 100.0f / 0.60225f;
    for (LONG z : {-1, 0, 1}) {
        d.z = z;
        d.UpdateCalculatedDensity();
        EXPECT_NEAR(d.calculatedDensity, one, 1e-5) << z;
    }
    d.z = 4;
    d.UpdateCalculatedDensity();
    EXPECT_NEAR(d.calculatedDensity, 4 * one, 1e-5);
}

}  // namespace

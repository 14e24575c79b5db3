/*
 * Checks the record stream of a CStructure, in which each record is a 32-bit tag, a 32-bit payload
 * length and the payload, and tag 0 with length 0 ends the stream. The fixture tests store a
 * sample structure, then compare the bytes with a stream laid out by hand, walk them record by
 * record, or load them into a second structure. The reader tests go the other way and load small
 * streams built by hand, damaged ones included. Damage comes out of the load helper as a
 * CArchiveException, while a nonzero return value is a test failure.
 */
#include "model/structure.h"

#include "model/base/tests/recordbytes.h"
#include "structurefixture.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace recordbytes;

namespace {

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// The common text-record shape: tag, length n + 5, count n + 1, the text and its NUL.
void PutTextRecord(Bytes& out, int tag, const std::string& text)
{
    Put32(out, tag);
    // The length covers the 4-byte count, the text and the NUL: "Rock salt" has 9 characters, so
    // its length is 14, its count 10 and the whole record 22 bytes.
    Put32(out, std::int64_t(text.size()) + 5);
    Put32(out, std::int64_t(text.size()) + 1);
    PutText(out, text);
    Put8(out, 0);
}

// Eight bytes in all, a 32-bit site index and four single bytes. A negative translation is passed
// as its byte value, so 0xFF stands for -1.
void PutCode(Bytes& out, int parm, int tx, int ty, int tz, int opCentring)
{
    Put32(out, parm);
    Put8(out, tx);
    Put8(out, ty);
    Put8(out, tz);
    Put8(out, opCentring);
}

Bytes StoreStructure(CStructure& s)
{
    return Store([&](CArchive& ar) { EXPECT_EQ(s.StoreToArchive(ar), 0); });
}

// Archive exceptions pass through to the caller, which the tests with damaged streams rely on.
void LoadStructure(CStructure& s, const Bytes& bytes)
{
    Load(bytes, [&](CArchive& ar) { EXPECT_EQ(s.LoadFromArchive(ar), 0); });
}

// The end record cannot be left out: a stream that stops cleanly after its last full record still
// counts as truncated.
Bytes EndRecord()
{
    Bytes b;
    Put32(b, 0);
    Put32(b, 0);
    return b;
}

// Each test gets a fresh fixture, so a test may change the sample without affecting the others.
class StructureRecordsTest : public testing::Test {
protected:
    void SetUp() override { FillSampleStructure(sample); }
    CStructure sample;
};

// The structure's own records and the small model records are laid out here from their tables;
// the long payloads of other members come from their own record operations, whose tests check
// them field by field. What this checks is the order, the framing and the structure's records.
TEST_F(StructureRecordsTest, WriterEmitsTheRecordsInTheirOrder)
{
    CStructure& s = sample;
    Bytes expected;
    PutTextRecord(expected, 511, "Rock salt");
    Put32(expected, 513);
    // Two groups of a 16-bit value and two single bytes, 4 bytes each.
    Put32(expected, 8);
    Put16(expected, 2021);
    Put8(expected, 3);
    Put8(expected, 14);
    Put16(expected, 2024);
    Put8(expected, 11);
    Put8(expected, 2);
    Put32(expected, 514);
    // 32 is four 32-bit words and the 16-byte text field, which takes its full width however short
    // the text is.
    Put32(expected, 32);
    Put32(expected, 1);
    Put32(expected, 1);  // database
    Put32(expected, 0);  // recording date
    Put32(expected, 0);  // update date
    PutField(expected, "XY123", 16);
    Put32(expected, 518);
    Put32(expected, 44);
    Put32(expected, 1);
    PutField(expected, "ACTA", 8);
    PutField(expected, "1999", 8);
    PutField(expected, "", 24);
    PutTextRecord(expected, 528, "A. Author");
    PutTextRecord(expected, 536, "Halite");

    Put32(expected, 257);
    // 44 is the leading word, seven floats, the word 4 and two more floats. The value -999 is also
    // what a cell holds when no record has set it.
    Put32(expected, 44);
    Put32(expected, 1);
    PutFloat(expected, 179.4f);
    for (int i = 0; i < 6; ++i)
        PutFloat(expected, -999.0f);
    Put32(expected, 4);
    PutFloat(expected, -999.0f);
    PutFloat(expected, -999.0f);

    Put32(expected, 256);
    // 52 is the leading word and twelve floats: three lengths, three angles, then the deviations
    // of these six in the same order.
    Put32(expected, 52);
    Put32(expected, 1);
    for (float v : {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f, 0.01f, -999.0f, -999.0f, -999.0f, -999.0f, -999.0f})
        PutFloat(expected, v);
    Put32(expected, 272);
    Put32(expected, 4);
    Put32(expected, 100);
    Put32(expected, 276);
    Put32(expected, 52);
    Put32(expected, 1);
    // Three rows of four, the unit matrix with a zero fourth column.
    for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
        PutFloat(expected, v);

    // The calls share one archive, so their order here is itself part of what is expected.
    Append(expected, Store([&](CArchive& ar) {
               s.parms.SerializeSites(ar);
               s.parms.SerializeTherms(ar);
               s.parms.SerializeSiteDescription(ar, 0);
               s.parms.SerializeRigidBodyIndices(ar);
               s.parms.SerializeAetInfos(ar);
           }));
    Put32(expected, 292);
    // The 8 bytes are the leading word and the entry count; the one entry takes 24, two codes of
    // 8, a float and four single bytes.
    Put32(expected, 8 + 24);
    Put32(expected, 1);
    Put32(expected, 1);
    PutCode(expected, 0, 0, 0, 0, 0);
    // The second site is taken one cell back along the first axis, hence -1 in the first
    // translation byte.
    PutCode(expected, 1, 0xFF, 0, 0, 0);
    PutFloat(expected, 2.82f);
    Put8(expected, 0);
    Put8(expected, 0x10);
    Put8(expected, 0);
    Put8(expected, 0);

    Append(expected, Store([&](CArchive& ar) {
               s.atomTypes.Serialize(ar);
               s.atomTypes.SerializeOptions(ar);
               s.atomTypes.SerializeDescription(ar, 1);
               s.bondTypes.Serialize(ar);
               s.bondTypes.SerializeDescription(ar, 0);
           }));

    Put32(expected, 306);
    // Each of the six atoms takes 20 bytes: a code of 8, two 32-bit words and two 16-bit words.
    Put32(expected, 8 + 20 * 6);
    Put32(expected, 1);
    Put32(expected, 6);
    const int marks[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The first four atoms are markers, the cell origin and the ends of its three axes. They
    // belong to no site, so their index is -1, and they carry 128 in the first 16-bit word. The
    // real atoms follow at 4 and 5.
    for (const auto& m : marks) {
        PutCode(expected, -1, m[0], m[1], m[2], 0);
        Put32(expected, -1);
        Put32(expected, -1);
        Put16(expected, 128);
        Put16(expected, 0);
    }
    for (int i = 0; i < 2; ++i) {
        PutCode(expected, i, 0, 0, 0, 0);
        Put32(expected, 0);
        Put32(expected, i == 0 ? 0 : -1);
        Put16(expected, 0);
        Put16(expected, 0);
    }
    Put32(expected, 307);
    // Each of the four bonds takes 32 bytes, seven 32-bit and two 16-bit words.
    Put32(expected, 8 + 32 * 4);
    Put32(expected, 1);
    Put32(expected, 4);
    // Axis bonds are in no chain of their own making here: RebuildBondLinks threads them too.
    const int bondFields[4][7] = {
        {0, 1, 1, -1, -1, -1, -1}, {0, 2, 2, -1, -1, -1, -1}, {0, 3, -1, -1, -1, -1, -1}, {4, 5, -1, -1, 0, 0, 0}};
    // The first two words are the atoms joined, and the third is the next bond in the first atom's
    // chain. Atom 0 starts at bond 0, goes on to 1 and 2 and ends at -1, which makes the three
    // bonds that the read-back test counts on it.
    for (int i = 0; i < 4; ++i) {
        for (int v : bondFields[i])
            Put32(expected, v);
        Put16(expected, i < 3 ? 128 : 0);
        Put16(expected, 0);
    }

    // The sample must have extraParams set, because the last call goes through that pointer.
    Append(expected, Store([&](CArchive& ar) {
               s.atomDesigns.Serialize(ar);
               s.bondDesigns.Serialize(ar);
               s.atomLabels.Serialize(ar);
               s.bondLabels.Serialize(ar);
               s.userTexts.Serialize(ar);
               s.polyhedra.Serialize(ar);
               s.legend.Serialize(ar, FALSE);
               s.coordSystem.Serialize(ar, FALSE);
               s.displayData.Serialize(ar, FALSE);
               s.displayData.SerializeExtra(ar);
               s.geomInfos.SerializeRecords(ar, -1);
               s.powder.SerializeSettings(ar, FALSE);
               s.powder.SerializeExtraRecord(ar);
               s.powder.SerializeReflectionsRecord(ar);
               s.powder.SerializeObservedPeaksRecord(ar);
               s.powder.SerializePeaksRecord(ar);
               s.diff42.SerializeRecord(ar, FALSE);
               s.diff42.SerializeTextRecord(ar);
               s.diff42.SerializeStringRecord(ar, 0);
               s.diff42.extraParams->SerializeRecord(ar, FALSE);
           }));

    Put32(expected, 400);
    // 56 is the leading word, 8 single bytes, 24 bytes for the floats of cellRange and 20 closing
    // bytes.
    Put32(expected, 56);
    Put32(expected, 1);
    const auto& a = s.autoBuild;
    for (int v : {0, a.addAll, a.fill, a.connect, a.spheres, a.molecules, a.polyhedra, a.centering})
        Put8(expected, v);
    for (float v : a.cellRange)
        PutFloat(expected, v);
    // The single nonzero byte, at position 3, pins the layout: a shift within this block would
    // otherwise not show.
    for (int i = 0; i < 20; ++i)
        Put8(expected, i == 3 ? 7 : 0);
    Append(expected, EndRecord());

    EXPECT_EQ(StoreStructure(s), expected);
}

// Every length word counts exactly the payload after it, so that a reader that skips records by
// their length finds the next one.
TEST_F(StructureRecordsTest, EveryLengthWordIsTheTruePayloadLength)
{
    const Bytes bytes = StoreStructure(sample);
    size_t at = 0;
    std::vector<int> tags;
    // Assembles a little-endian signed word. The top byte is widened to unsigned before its shift,
    // since a promoted int could be shifted into its sign bit.
    auto word = [&](size_t pos) {
        return std::int32_t(bytes[pos] | bytes[pos + 1] << 8 | bytes[pos + 2] << 16 |
                            std::uint32_t(bytes[pos + 3]) << 24);
    };
    for (;;) {
        // A length word that is too large moves the position past the end, and this check stops
        // the walk before the next header is read there.
        ASSERT_LE(at + 8, bytes.size());
        const int tag = word(at);
        const int length = word(at + 4);
        ASSERT_GE(length, 0);
        tags.push_back(tag);
        // The position moves on before the test for tag 0, so after the loop it lies behind the
        // end record and must equal the stream size.
        at += 8 + size_t(length);
        if (tag == 0)
            break;
    }
    EXPECT_EQ(at, bytes.size());
    for (int tag : {336, 337, 325, 326, 352, 368, 372, 384, 386, 388, 389, 400})
        EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
}

// Comparing the second stream with the first covers whatever is written without naming each field.
// It also shows that the checks and the chain rebuilding done on loading leave a sound structure
// as it was.
TEST_F(StructureRecordsTest, StreamReadBackWritesTheSameBytes)
{
    const Bytes first = StoreStructure(sample);
    CStructure copy;
    LoadStructure(copy, first);
    EXPECT_EQ(copy.title, "Rock salt");
    EXPECT_EQ(copy.parms.sites.GetSize(), 2);
    EXPECT_EQ(copy.atoms.atoms[4].bondCount, 1);
    EXPECT_EQ(copy.atoms.atoms[0].bondCount, 3);
    ASSERT_TRUE(copy.diff42.extraParams);
    EXPECT_EQ(StoreStructure(copy), first);
}

// Record 296: one entry per site of a disorder group or assembly (site index, assembly, group),
// after the site descriptions; the sites read back in their groups, and a stream without the
// record (an older document) leaves every site in none.
TEST_F(StructureRecordsTest, DisorderGroupsAreStoredAndReadBack)
{
    std::strcpy(sample.parms.sites[1].disorderGroup, "B");
    std::strcpy(sample.parms.sites[1].disorderAssembly, "x");
    const Bytes bytes = StoreStructure(sample);
    Bytes record;
    Put32(record, 296);
    // One entry of 20 bytes, the 32-bit site index and two text fields of 8. The first site has
    // neither text and gets no entry, so the count is 1 and the index is 1.
    Put32(record, 8 + 20);
    Put32(record, 1);
    Put32(record, 1);
    Put32(record, 1);
    PutField(record, "x", 8);
    PutField(record, "B", 8);
    // These are the records that come directly before record 296. Finding them in the stream gives
    // its place without counting the bytes of everything earlier.
    const Bytes before = Store([&](CArchive& ar) {
        sample.parms.SerializeSites(ar);
        sample.parms.SerializeTherms(ar);
        sample.parms.SerializeSiteDescription(ar, 0);
    });
    const auto at = std::search(bytes.begin(), bytes.end(), before.begin(), before.end());
    ASSERT_NE(at, bytes.end());
    EXPECT_TRUE(std::equal(record.begin(), record.end(), at + std::ptrdiff_t(before.size())));

    CStructure copy;
    LoadStructure(copy, bytes);
    EXPECT_STREQ(copy.parms.sites[1].disorderGroup, "B");
    EXPECT_STREQ(copy.parms.sites[1].disorderAssembly, "x");
    EXPECT_STREQ(copy.parms.sites[0].disorderGroup, "");
    EXPECT_EQ(StoreStructure(copy), bytes);

    // Joins what precedes record 296 to what follows it. Each record carries its own length, so
    // the remaining ones still form a valid stream.
    Bytes older(bytes.begin(), at + std::ptrdiff_t(before.size()));
    older.insert(older.end(), at + std::ptrdiff_t(before.size() + record.size()), bytes.end());
    CStructure old;
    LoadStructure(old, older);
    EXPECT_STREQ(old.parms.sites[1].disorderGroup, "");
    EXPECT_EQ(old.unknownRecords.GetCount(), 0);
}

// Loading adds nothing of its own: even the marker atoms and axis bonds are present only if the
// stream holds them.
TEST(StructureReaderTest, EndRecordAloneGivesAnEmptyStructure)
{
    CStructure s;
    LoadStructure(s, EndRecord());
    EXPECT_TRUE(s.title.IsEmpty());
    EXPECT_EQ(s.parms.sites.GetSize(), 0);
    EXPECT_EQ(s.atoms.atoms.GetSize(), 0);
    EXPECT_EQ(s.bonds.bonds.GetSize(), 0);
    EXPECT_EQ(s.unknownRecords.GetCount(), 0);
    EXPECT_EQ(s.cell.a, -999.0f);
}

TEST(StructureReaderTest, UnknownRecordsAreKeptInOrderButNeverWritten)
{
    Bytes stream;
    Put32(stream, 1000);
    Put32(stream, 3);
    PutText(stream, "abc");
    // Tags are signed and only 0 ends the stream, so a negative tag with no payload is kept like
    // the others, with an empty block.
    Put32(stream, -5);
    Put32(stream, 0);
    Put32(stream, 100);
    Put32(stream, 2);
    Put8(stream, 0xFE);
    Put8(stream, 0x01);
    Append(stream, EndRecord());

    CStructure s;
    LoadStructure(s, stream);
    // The count must hold before the list is walked, as GetNext may not be called with a null
    // position.
    ASSERT_EQ(s.unknownRecords.GetCount(), 3);
    POSITION pos = s.unknownRecords.GetHeadPosition();
    const UnknownRecord* first = s.unknownRecords.GetNext(pos);
    const UnknownRecord* second = s.unknownRecords.GetNext(pos);
    const UnknownRecord* third = s.unknownRecords.GetNext(pos);
    EXPECT_EQ(first->tag, 1000);
    EXPECT_EQ(first->block, (std::vector<BYTE>{'a', 'b', 'c'}));
    EXPECT_EQ(second->tag, -5);
    EXPECT_TRUE(second->block.empty());
    EXPECT_EQ(third->tag, 100);
    EXPECT_EQ(third->block, (std::vector<BYTE>{0xFE, 0x01}));

    CStructure empty;
    EXPECT_EQ(StoreStructure(s), StoreStructure(empty));
    s.Clear();
    EXPECT_EQ(s.unknownRecords.GetCount(), 0);
}

// Known records are read by their own layout whatever their length word says.
TEST(StructureReaderTest, WrongLengthWordOfAKnownRecordDoesNoHarm)
{
    Bytes stream;
    Put32(stream, 256);
    // The true length is 52. A reader that moved on by 541 would miss the title record behind it,
    // so finding "after" shows that the position came from the layout.
    Put32(stream, 541);
    Put32(stream, 1);
    for (float v : {4.0f, 5.0f, 6.0f, 90.0f, 100.0f, 90.0f, 0.1f, 0.2f, 0.3f, 0.0f, 0.5f, 0.0f})
        PutFloat(stream, v);
    PutTextRecord(stream, 511, "after");
    Append(stream, EndRecord());

    CStructure s;
    LoadStructure(s, stream);
    EXPECT_EQ(s.cell.b, 5.0f);
    EXPECT_EQ(s.cell.beta, 100.0f);
    EXPECT_EQ(s.cell.esdBeta, 0.5f);
    EXPECT_EQ(s.title, "after");
}

// Here the count is just the three letters and the length 7. With a NUL the count would be 4, and
// the last letter must not be dropped in its place.
TEST(StructureReaderTest, TextWithoutNulTakesTheWholeCount)
{
    Bytes stream;
    Put32(stream, 511);
    Put32(stream, 7);
    Put32(stream, 3);
    PutText(stream, "NaC");
    Append(stream, EndRecord());
    CStructure s;
    LoadStructure(s, stream);
    EXPECT_EQ(s.title, "NaC");
}

TEST(StructureReaderTest, OlderRecordsAreReadAndNotWrittenAgain)
{
    Bytes stream;
    Put32(stream, 273);
    Put32(stream, 4);
    Put32(stream, 14);
    Put32(stream, 274);
    Put32(stream, 12);
    // The count is the field width of 8, not the text length; the padding after the 6 characters
    // of "P 21/c" must not end up in the string.
    Put32(stream, 8);
    PutField(stream, "P 21/c", 8);
    Put32(stream, 275);
    Put32(stream, 12);
    Put32(stream, 8);
    PutField(stream, "-P 2ybc", 8);
    Put32(stream, 277);
    Put32(stream, 16);
    Put32(stream, 1);
    for (int i = 0; i < 3; ++i)
        PutFloat(stream, 0.0f);
    Append(stream, EndRecord());

    CStructure s;
    LoadStructure(s, stream);
    EXPECT_EQ(s.symmetry.number, 14);
    EXPECT_EQ(s.symmetry.hermannMauguin, "P 21/c");
    EXPECT_EQ(s.symmetry.hall, "-P 2ybc");
    EXPECT_EQ(s.unknownRecords.GetCount(), 0);
    const Bytes written = StoreStructure(s);
    for (size_t at = 0; at + 8 <= written.size();) {
        // Two bytes of the tag are enough to tell these four numbers, and three bytes of the
        // length cover payloads below 16 MB.
        const int tag = written[at] | written[at + 1] << 8;
        EXPECT_TRUE(tag != 273 && tag != 274 && tag != 275 && tag != 277) << tag;
        at += 8 + size_t(written[at + 4] | written[at + 5] << 8 | written[at + 6] << 16);
    }
}

// A stream cut anywhere raises the end-of-file error; what was read so far stays.
TEST_F(StructureRecordsTest, TruncatedStreamRaisesEndOfFile)
{
    const Bytes whole = StoreStructure(sample);
    // The cuts fall before the first tag, inside it, after the first header, and 2 bytes short of
    // the 22-byte title record. The later ones take the middle of the stream, the whole end
    // record, and its last byte alone.
    for (size_t keep :
         {size_t(0), size_t(3), size_t(8), size_t(20), whole.size() / 2, whole.size() - 8, whole.size() - 1}) {
        Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(keep));
        CStructure s;
        try {
            LoadStructure(s, cut);
            ADD_FAILURE() << "no error after " << keep << " bytes";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << keep;
        }
        if (keep > 20) {
            EXPECT_EQ(s.title, "Rock salt");
        }
    }
}

struct BadLengthCase {
    const char* name;
    int tag;
    std::int64_t length;  // of an unknown record; the count of a text record
    int cause;
};

// Lengths and counts are checked before anything is claimed for them.
TEST(StructureReaderTest, DamagedLengthOrCountFailsCleanly)
{
    const BadLengthCase cases[] = {
        {"negative length", 999, -1, CArchiveException::genericException},
        {"length beyond the stream", 999, 0x7FFFFFFF, CArchiveException::endOfFile},
        {"negative text count", 511, -1, CArchiveException::genericException},
        {"text count beyond the stream", 511, 0x7FFFFFFF, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        Bytes stream;
        Put32(stream, c.tag);
        // A text record keeps a plausible length word and gets the bad number as its count; the
        // unknown tag gets it as its length. Only 11 bytes follow, so 0x7FFFFFFF runs out of
        // stream, while -1 is refused as a value.
        if (c.tag == 511) {
            Put32(stream, 8);
            Put32(stream, c.length);
        } else {
            Put32(stream, c.length);
        }
        PutText(stream, "xyz");
        Append(stream, EndRecord());
        CStructure s;
        try {
            LoadStructure(s, stream);
            ADD_FAILURE() << c.name;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
        }
        EXPECT_EQ(s.unknownRecords.GetCount(), 0) << c.name;
        EXPECT_TRUE(s.title.IsEmpty()) << c.name;
    }
}

// The error names what the archive can do: loading from one opened for storing gives writeOnly,
// storing to one opened for loading gives readOnly. The refused load must not write any bytes
// either.
TEST(StructureReaderTest, ArchiveOfTheWrongDirectionRaisesItsError)
{
    CStructure s;
    Bytes stored = Store([&](CArchive& ar) {
        try {
            s.LoadFromArchive(ar);
            ADD_FAILURE();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        }
    });
    EXPECT_TRUE(stored.empty());
    Load(EndRecord(), [&](CArchive& ar) {
        try {
            s.StoreToArchive(ar);
            ADD_FAILURE();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
        }
    });
}

// Indices the records carry are kept inside their lists, and the chains are rebuilt.
TEST_F(StructureRecordsTest, LoadedIndicesAreValidated)
{
    // Two outcomes are checked. An optional reference out of range is reset to -1 and its owner
    // stays, while a bond or polyhedron whose atom does not exist is dropped altogether.
    sample.atoms.atoms[5].designIndex = 9;
    // The sample has 6 atoms, so atom 40 does not exist and the five stored bonds come back as
    // four.
    CBond stray(5, 40);
    sample.bonds.bonds.Add(stray);
    sample.bonds.bonds[3].ruleIndex = 6;
    sample.atomTypes.types[0].designIndex = 3;
    sample.bondTypes.bondTypes[0].designIndex = 2;
    CPolyhedron lost;
    lost.CentralAtom = 77;
    sample.polyhedra.polyhedra.Add(lost);
    CPolyhedron kept;
    kept.CentralAtom = 4;
    sample.polyhedra.polyhedra.Add(kept);

    CStructure s;
    LoadStructure(s, StoreStructure(sample));
    EXPECT_EQ(s.atoms.atoms[5].designIndex, -1);
    ASSERT_EQ(s.bonds.bonds.GetSize(), 4);
    EXPECT_EQ(s.bonds.bonds[3].ruleIndex, -1);
    EXPECT_EQ(s.atomTypes.types[0].designIndex, -1);
    EXPECT_EQ(s.bondTypes.bondTypes[0].designIndex, -1);
    ASSERT_EQ(s.polyhedra.polyhedra.GetSize(), 1);
    EXPECT_EQ(s.polyhedra.polyhedra[0].CentralAtom, 4);
    // The chain of atom 5 holds bond 3 alone; the dropped bond, which also named atom 5, must
    // leave no trace in it.
    EXPECT_EQ(s.atoms.atoms[5].firstBond, 3);
    EXPECT_EQ(s.atoms.atoms[5].bondCount, 1);
    // The pointer must lead to the loaded structure's own atom types, not to those of the sample.
    EXPECT_EQ(s.bondTypes.atomTypes, &s.atomTypes);
}

}  // namespace

/*
 * Feeds byte streams to the converter's record reader and checks what it answers and what it
 * stores. Good input comes from the record writer or is assembled by hand; damaged input is such a
 * stream with bytes cut off or words overwritten. ReadRecord keeps the converter for a look at its
 * members, while Outcome uses a fresh one and folds return codes and archive errors into one
 * number. RecordOffsets finds the words to damage by walking an undamaged record.
 */
#include "vezavod/vezavoder.h"

#include "recordlayout.h"
#include "vezavodfixture.h"

#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <set>
#include <vector>

using namespace recordbytes;
using namespace vezavodtest;

namespace {

int ReadRecord(CVezavoder& v, const Bytes& bytes)
{
    int result = 0;
    // The result leaves the lambda through the captured variable. An archive error passes through
    // this function, and Outcome is where it is caught.
    Load(bytes, [&](CArchive& ar) { result = v.ReadRecordStream(ar); });
    return result;
}

// The reader's answer, or 1000 + the cause of the archive error it raised.
int Outcome(const Bytes& bytes)
{
    CVezavoder v(32, 13, "", "");
    try {
        return ReadRecord(v, bytes);
    } catch (const CArchiveException& e) {
        // The offset of 1000 keeps the archive's causes apart from the reader's own codes. Another
        // kind of exception is not caught here and fails the test.
        return 1000 + e.m_cause;
    }
}

Bytes FullRecord()
{
    // A new converter is filled for every call, so the polyhedron record is in the stream each
    // time.
    CVezavoder v(1, 32, "", "");
    FillEveryMember(v);
    return WriteRecord(v);
}

void SetInt32At(Bytes& b, size_t at, std::int64_t v)
{
    // Writes the low 32 bits, lowest byte first, to match Int32At. The 64-bit parameter lets a
    // caller pass INT_MAX + 1 without a signed overflow.
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = BYTE((v >> (8 * i)) & 0xFF);
}

// The offset of every record's tag, the end tag included.
std::vector<size_t> RecordOffsets(const Bytes& b)
{
    std::vector<size_t> offsets;
    // Relies on an undamaged stream: the lengths are added unchecked, so damage is applied to a
    // copy after the offsets are taken.
    for (size_t at = 12; at + 8 <= b.size(); at += 8 + size_t(Int32At(b, at + 4))) {
        offsets.push_back(at);
        if (Int32At(b, at) == 0)
            break;
    }
    return offsets;
}

// A record of the head, the given records and the end tag.
Bytes RecordOf(const Bytes& body)
{
    Bytes b;
    PutStructureHead(b);
    Append(b, body);
    // The end tag is followed by a length word of 0, so an empty body gives 12 + 8 = 20 bytes.
    Put32(b, 0);
    Put32(b, 0);
    return b;
}

TEST(VezavodRecordReader, WriterOutputReadsBackEqual)
{
    CVezavoder source(1, 32, "", "");
    FillEveryMember(source);
    // Writing empties the polyhedra of source, so a second converter with the same filling stands
    // in for it in the comparison.
    CVezavoder original(1, 32, "", "");
    FillEveryMember(original);
    const Bytes bytes = WriteRecord(source);

    CVezavoder back(32, 13, "", "");
    ASSERT_EQ(ReadRecord(back, bytes), 1);
    // Code 0 (with number and symbols instead) is not written: it reads back as unset.
    EXPECT_EQ(back.m_nSpaceGroupCode, -1);
    original.m_nSpaceGroupCode = -1;
    ExpectSameStructure(original, back, Compare::AfterRecord);
    ExpectSameArray(original.m_listPolyhedra, back.m_listPolyhedra, "polyhedra");
    ExpectSameArray(original.m_aDisorders, back.m_aDisorders, "disorders");
    EXPECT_TRUE(back.m_strJournalName.IsEmpty()) << "521 is passed over";
    // A text chunk record carries parm and text but not the tag member, so the tag reads back as
    // -1.
    EXPECT_EQ(back.m_aSiteTexts[0].tag, -1);
    EXPECT_EQ(back.m_aLongLabels[0].parm, 1);
}

TEST(VezavodRecordReader, ArraysAreReplacedListsAppended)
{
    CVezavoder v(1, 32, "", "");
    FillEveryMember(v);
    const Bytes bytes = WriteRecord(v);
    CVezavoder back(32, 13, "", "");
    ASSERT_EQ(ReadRecord(back, bytes), 1);
    // The second read goes into the same object. Records holding a whole array replace what was
    // there, so the sites stay at 2 and the atoms at 5. Records holding one item are appended, so
    // 2 atom types become 4 and 1 label becomes 2. A caller who wants only the new structure has
    // to reset the converter in between.
    ASSERT_EQ(ReadRecord(back, bytes), 1);
    EXPECT_EQ(back.m_aParms.GetSize(), 2);
    EXPECT_EQ(back.m_aAtoms.GetSize(), 5);
    EXPECT_EQ(back.m_aAtomTypes.GetSize(), 4);
    EXPECT_EQ(back.m_aAtomLabels.GetSize(), 2);
    EXPECT_EQ(back.m_aSiteTexts.GetSize(), 2);
}

TEST(VezavodRecordReader, HeadIsChecked)
{
    const Bytes good = RecordOf({});
    EXPECT_EQ(Outcome(good), 1);
    Bytes otherVersion = good;
    otherVersion[6] = 0x34;
    otherVersion[7] = 0x12;
    EXPECT_EQ(Outcome(otherVersion), 1) << "the 16-bit version is not tested";
    // The offsets lie in the signature (0 to 5) and the 32-bit word (8 to 11), and leave out the
    // version at 6 and 7. Flipping one bit in any of them must be noticed.
    for (size_t at : {0u, 3u, 4u, 5u, 8u, 11u}) {
        Bytes bad = good;
        bad[at] ^= 0x40;
        EXPECT_EQ(Outcome(bad), RecordHeadError) << at;
    }
    // A head one byte short, or no data at all, is reported as a head error and not as the
    // archive's end of file.
    EXPECT_EQ(Outcome(Bytes(good.begin(), good.begin() + 11)), RecordHeadError);
    EXPECT_EQ(Outcome(Bytes()), RecordHeadError);
}

TEST(VezavodRecordReader, UnknownTagsAreSkippedByTheirLength)
{
    Bytes body;
    Put32(body, 999);
    Put32(body, 10);
    // The filler is neither a valid tag nor a length, so the title behind it is read only if the
    // reader skips exactly 10 bytes. The next unknown record has length 0, the smallest step.
    body.insert(body.end(), 10, 0xEE);
    Put32(body, 384);  // a job record of the main program
    Put32(body, 0);
    PutTextRecord(body, 511, "after");
    CVezavoder v(32, 13, "", "");
    EXPECT_EQ(ReadRecord(v, RecordOf(body)), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "after");

    // A negative length would move the reader backwards, so it is refused even for a tag it does
    // not know.
    Bytes negative;
    Put32(negative, 999);
    Put32(negative, -1);
    EXPECT_EQ(Outcome(RecordOf(negative)), RecordSyntaxError);
}

TEST(VezavodRecordReader, VersionOtherThanOneIsRefused)
{
    const Bytes full = FullRecord();
    std::set<int> versioned;
    for (size_t at : RecordOffsets(full)) {
        const int tag = Int32At(full, at);
        // Text records, text chunks (290, 295) and the symmetry records (273 to 277) have no
        // version word; in them the word at this place is a length, a count or a value.
        const bool hasVersion = (tag >= 256 && tag <= 257) || (tag >= 288 && tag <= 355 && tag != 290 && tag != 295) ||
                                tag == 514 || tag == 518;
        if (!hasVersion)
            continue;
        versioned.insert(tag);
        Bytes bad = full;
        SetInt32At(bad, at + 8, 2);
        CVezavoder v(32, 13, "", "");
        EXPECT_EQ(ReadRecord(v, bad), RecordSyntaxError) << tag;
        if (tag == 256) {
            // The title record comes before tag 256, so it has been stored when the error is
            // found. The reader does not undo it: after an error the converter holds part of a
            // structure.
            EXPECT_EQ(std::string(v.m_strTitle), "Rock salt") << "what was read stays";
        }
    }
    // Tag 304 occurs twice in the stream but counts once in the set.
    EXPECT_EQ(versioned.size(), 27u);
}

TEST(VezavodRecordReader, PayloadsBeyondTheirMembersAreRefused)
{
    // Builds a record whose length and count agree, so that only the reader's limit can refuse it.
    // Width is in floats: 384 operators of 12 floats give 4 + 384 * 48 = 18436 bytes.
    auto counted = [](int tag, int count, int width) {
        Bytes b;
        Put32(b, tag);
        Put32(b, 4 + count * width * 4);
        Put32(b, count);
        b.insert(b.end(), size_t(count * width * 4), 0);
        return RecordOf(b);
    };
    EXPECT_EQ(Outcome(counted(276, 384, 12)), 1);
    EXPECT_EQ(Outcome(counted(276, 385, 12)), RecordSyntaxError);
    // Four centring vectors of 3 floats are the most that is accepted.
    EXPECT_EQ(Outcome(counted(277, 4, 3)), 1);
    EXPECT_EQ(Outcome(counted(277, 5, 3)), RecordSyntaxError);

    CVezavoder v(32, 13, "", "");
    ASSERT_EQ(ReadRecord(v, counted(276, 384, 12)), 1);
    EXPECT_EQ(v.m_nOperators, 384);
}

TEST(VezavodRecordReader, LabelWithoutText)
{
    Bytes body;
    Put32(body, 322);
    // 72 is the version word plus 68 bytes of head. The last 4 bytes of the head are the text
    // length, here 0, so no text follows.
    Put32(body, 72);
    Put32(body, 1);
    body.insert(body.end(), 68, 0);
    Bytes negative = body;
    // The text length is at 12 + 64 = 76: tag, length and version take 12 bytes, and the field is
    // at 64 in the head. A negative value is read as no text, not as an error.
    SetInt32At(negative, 12 + 64, -5);
    CVezavoder v(32, 13, "", "");
    ASSERT_EQ(ReadRecord(v, RecordOf(body)), 1);
    ASSERT_EQ(ReadRecord(v, RecordOf(negative)), 1);
    ASSERT_EQ(v.m_aAtomLabels.GetSize(), 2);
    EXPECT_TRUE(v.m_aAtomLabels[0].text.empty());
    EXPECT_TRUE(v.m_aAtomLabels[1].text.empty());
}

TEST(VezavodRecordReader, RecordsFromTheirOffsetsInTheInput)
{
    CVezavoder first(1, 32, "", "");
    first.m_strTitle = "first";
    CVezavoder second(1, 32, "", "");
    second.m_strTitle = "second";
    // The 36 bytes in front keep the first record away from offset 0, so a reader that ignored the
    // offset would find zeros instead of a head.
    Bytes file(36, 0);
    const LONG at1 = LONG(file.size());
    Append(file, WriteRecord(first));
    const LONG at2 = LONG(file.size());
    Append(file, WriteRecord(second));
    const char* path = "records.bin";
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    CVezavoder v(32, 13, path, "out.xyz");
    ASSERT_TRUE(v.m_fileIn.Open(path, CFile::modeRead | CFile::typeBinary));
    v.m_aStructureOffsets.Add(at1);
    v.m_aStructureOffsets.Add(at2);
    // The later record is read first, which shows that the reader goes to the stored offset and
    // not simply on from its last position.
    EXPECT_EQ(v.ReadStructureRecord(1), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "second");
    // Reset clears what was read but leaves the input file open and the offsets in place, as the
    // next read needs both.
    v.Reset();
    EXPECT_EQ(v.ReadStructureRecord(0), 1);
    EXPECT_EQ(std::string(v.m_strTitle), "first");
    // Index 2 is past the two stored offsets. After a third entry is added the index exists, but
    // its offset 0 leads to the zero bytes at the front; both give the same error.
    EXPECT_EQ(v.ReadStructureRecord(2), RecordHeadError);
    v.m_aStructureOffsets.Add(0);
    EXPECT_EQ(v.ReadStructureRecord(2), RecordHeadError);
}

// Damaged records: every answer is 1, a head error, a syntax error or the archive's end of file;
// never a crash, a read past the data or an allocation beyond what the data holds.
TEST(VezavodRecordReaderDamage, CutAtEveryByte)
{
    const Bytes full = FullRecord();
    const int endOfFile = 1000 + CArchiveException::endOfFile;
    for (size_t cut = 0; cut < full.size(); ++cut) {
        const int outcome = Outcome(Bytes(full.begin(), full.begin() + cut));
        // A cut inside the 12 bytes of the head is a head error, a later one the archive's end of
        // file. That includes a cut exactly between two records, because the end tag is then
        // absent; such a stream must not pass as complete.
        EXPECT_TRUE(outcome == RecordHeadError || outcome == endOfFile) << cut << " gives " << outcome;
    }
    EXPECT_EQ(Outcome(full), 1);
}

TEST(VezavodRecordReaderDamage, LengthsCountsAndVersionsChanged)
{
    const Bytes full = FullRecord();
    const int endOfFile = 1000 + CArchiveException::endOfFile;
    int refused = 0;
    for (size_t at : RecordOffsets(full)) {
        // The length word and the two words after it: versions, counts, text lengths, indices.
        for (size_t word = at + 4; word <= at + 12 && word + 4 <= full.size(); word += 4) {
            const std::int64_t was = Int32At(full, word);
            // 0x40000000 aims at sizes computed in 32 bits: times the 20 bytes of an atom record
            // it is 5 * 2^32, which would wrap to 0.
            for (std::int64_t value : {was + 1, was - 1, std::int64_t(-1), std::int64_t(INT_MIN), std::int64_t(INT_MAX),
                                       std::int64_t(0x40000000), std::int64_t(0)}) {
                Bytes bad = full;
                SetInt32At(bad, word, value);
                const int outcome = Outcome(bad);
                // Success is allowed because a changed word may be plain content, or the new value
                // may equal the old. A head error is not, since the head is untouched.
                EXPECT_TRUE(outcome == 1 || outcome == RecordSyntaxError || outcome == endOfFile)
                    << "word at " << word << " = " << value << " gives " << outcome;
                refused += outcome != 1;
            }
        }
    }
    // Guards against a loop that passes only because the reader accepts everything.
    EXPECT_GT(refused, 300);
}

TEST(VezavodRecordReaderDamage, LengthsInsidePayloads)
{
    const Bytes full = FullRecord();
    const int endOfFile = 1000 + CArchiveException::endOfFile;
    // The face count of the polyhedron, the text lengths of labels and user texts and the extra
    // lengths of the types, each made huge, negative or off by one.
    for (size_t at : RecordOffsets(full)) {
        const int tag = Int32At(full, at);
        // Each offset is the record's tag plus 12 for tag, length and version, plus the place of
        // the field in its payload. Tags without such a field leave the list empty and are passed
        // over.
        std::vector<size_t> fields;
        if (tag == 304)
            fields = {at + 12 + 88};
        if (tag == 305)
            fields = {at + 12 + 22};
        if (tag == 322 || tag == 323)
            fields = {at + 12 + 64};
        if (tag == 324)
            fields = {at + 12 + 76};
        if (tag == 308)
            fields = {at + 12 + 6};
        for (size_t field : fields)
            for (std::int64_t value :
                 {std::int64_t(1), std::int64_t(-1), std::int64_t(INT_MAX), std::int64_t(0xFFFF)}) {
                Bytes bad = full;
                if (tag == 308) {
                    // The face count has 16 bits, so two bytes are overwritten; SetInt32At would
                    // also change the two behind it. The low 16 bits of -1, INT_MAX and 0xFFFF are
                    // equal, so those three all mean 65535 faces.
                    bad[field] = BYTE(value);
                    bad[field + 1] = BYTE(value >> 8);
                } else {
                    SetInt32At(bad, field, Int32At(full, field) + value);
                }
                const int outcome = Outcome(bad);
                EXPECT_TRUE(outcome == RecordSyntaxError || outcome == endOfFile || outcome == 1)
                    << tag << " field " << field << " + " << value << " gives " << outcome;
            }
    }
}

}  // namespace

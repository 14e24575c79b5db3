/*
 * Loads one structure record from the input file into the members of CVezavoder.
 * ReadStructureRecord seeks to the structure's offset, ReadRecordStream checks the head and then
 * loops over pairs of tag and length, and ReadRecord picks a helper by tag to check and take the
 * payload. The helpers return 1 or RecordSyntaxError, while data that ends early raises an archive
 * exception instead. Members are filled as their records arrive, so a failure part way leaves the
 * earlier ones in place.
 */
#include "recordhead.h"
#include "vezavoder.h"

#include "model/base/recordfields.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cstring>

// Every payload is checked against its length word before it is taken, and read piece by piece,
// so that a damaged count or length meets the end of the data before it can claim memory.

namespace {

constexpr UINT ReadPiece = 4096;

// count bytes in pieces, each handed to take(piece, size).
template <typename Take>
void ReadPieces(CArchive& ar, LONG count, Take take)
{
    BYTE piece[ReadPiece];
    for (LONG left = count; left > 0;) {
        // For a count of 10000 the pieces are 4096, 4096 and 1808 bytes; a count of 0 or less
        // reads nothing.
        const UINT want = UINT(std::min<LONG>(left, LONG(ReadPiece)));
        if (ar.Read(piece, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        take(piece, want);
        left -= LONG(want);
    }
}

void SkipBytes(CArchive& ar, LONG count)
{
    ReadPieces(ar, count, [](const BYTE*, UINT) {});
}

void ReadBytes(CArchive& ar, std::vector<BYTE>& bytes, LONG count)
{
    bytes.clear();
    ReadPieces(ar, count, [&](const BYTE* piece, UINT size) { bytes.insert(bytes.end(), piece, piece + size); });
}

bool ReadVersion(CArchive& ar)
{
    LONG version;
    ar >> version;
    return version == RecordVersion;
}

// A block: the version word, then size bytes that read(ar) takes.
template <typename Read>
int ReadBlock(CArchive& ar, LONG length, UINT size, Read read)
{
    // The length is tested first, so a payload of the wrong size is refused before its version
    // word is read. A 64-byte block needs a length of 68.
    if (length != LONG(4 + size) || !ReadVersion(ar))
        return RecordSyntaxError;
    read(ar);
    return 1;
}

// An array: version, count, count records of size bytes; replaces the array's content.
template <typename T>
int ReadArray(CArchive& ar, LONG length, UINT size, CArray<T>& array)
{
    if (length < 8 || !ReadVersion(ar))
        return RecordSyntaxError;
    LONG count;
    ar >> count;
    // The product is taken in 64 bits. Three atoms of 20 bytes need 8 + 60 = 68; in 32 bits a
    // count of 214748365 would wrap to 4 bytes of records and pass with a length of 12.
    if (count < 0 || LONGLONG(length) != 8 + LONGLONG(count) * size)
        return RecordSyntaxError;
    // Emptied only after the checks, so a refused record leaves the array as it was.
    array.RemoveAll();
    for (LONG i = 0; i < count; ++i) {
        T record{};
        TransferRecord(ar, record);
        array.Add(record);
    }
    return 1;
}

// Count and rows of floats, no version word; a count beyond the rows held is refused.
template <int Rows, int Width>
int ReadCountedBlock(CArchive& ar, LONG length, int& count, float (&rows)[Rows][Width])
{
    if (length < 4)
        return RecordSyntaxError;
    LONG n;
    ar >> n;
    // The bounds on n come first: they keep the 32-bit product from overflowing and rows[i] inside
    // the array.
    if (n < 0 || n > Rows || length != 4 + n * Width * 4)
        return RecordSyntaxError;
    // Clears the rows past n too, so none survive from a record read earlier.
    std::memset(rows, 0, sizeof rows);
    for (LONG i = 0; i < n; ++i)
        TransferField(ar, rows[i]);
    count = n;
    return 1;
}

// n, then n bytes; the text is those before the first zero byte.
int ReadText(CArchive& ar, LONG length, CString& text)
{
    if (length < 4)
        return RecordSyntaxError;
    LONG n;
    ar >> n;
    // n includes the zero byte that WriteText adds: a text of three letters has n = 4 and length
    // 8. The 64-bit sum keeps a huge n from wrapping.
    if (n < 0 || LONGLONG(n) + 4 != length)
        return RecordSyntaxError;
    text = ReadTextBytes(ar, n);
    return 1;
}

// A site's text: the site index, n, n bytes.
int ReadTextChunk(CArchive& ar, LONG length, CArray<tagTEXTCHUNK>& list)
{
    if (length < 8)
        return RecordSyntaxError;
    tagTEXTCHUNK chunk;
    LONG n;
    ar >> chunk.parm >> n;
    if (n < 0 || LONGLONG(n) + 8 != length)
        return RecordSyntaxError;
    chunk.text = ReadTextBytes(ar, n);
    // One record holds one site's text, so it joins the list and does not replace it.
    list.Add(chunk);
    return 1;
}

// A type record: version, the record, then as many bytes of extra data as the record says.
template <typename T>
int ReadTypeRecord(CArchive& ar, LONG length, UINT size, CArray<T>& list)
{
    if (length < LONG(4 + size) || !ReadVersion(ar))
        return RecordSyntaxError;
    T type{};
    TransferRecord(ar, type);
    // An atom type without extra data has length 4 + 92 = 96; with 10 extra bytes it has 106.
    if (type.ExtraLength < 0 || LONGLONG(length) != 4 + LONGLONG(size) + type.ExtraLength)
        return RecordSyntaxError;
    // The extra bytes are not kept, but must be read past to bring the archive to the next tag.
    // ExtraLength still holds the stored count; WriteRecordStream sets it to 0 in the copy it
    // writes.
    SkipBytes(ar, type.ExtraLength);
    list.Add(type);
    return 1;
}

// A label or user text: version, the head, then the text whose length the head holds.
template <typename Record>
int ReadTextRecord(CArchive& ar, LONG length, CArray<Record>& list)
{
    if (length < LONG(4 + Record::HeadSize) || !ReadVersion(ar))
        return RecordSyntaxError;
    Record record;
    TransferRecord(ar, record.head);
    // A negative stored length counts as no text. A label with 5 bytes of text needs 4 + 68 + 5 =
    // 77. The head keeps the number as read; WriteTextRecord sets it anew from the size of the
    // text.
    const LONG textLength = std::max<LONG>(record.head.Int32At(Record::TextLengthAt), 0);
    if (LONGLONG(length) != 4 + LONGLONG(Record::HeadSize) + textLength)
        return RecordSyntaxError;
    ReadBytes(ar, record.text, textLength);
    list.Add(record);
    return 1;
}

int ReadPolyhedron(CArchive& ar, LONG length, CArray<PolyhedronRecord>& list)
{
    if (length < LONG(4 + PolyhedronRecord::HeadSize) || !ReadVersion(ar))
        return RecordSyntaxError;
    PolyhedronRecord polyhedron;
    TransferRecord(ar, polyhedron.head);
    // A 16-bit count is at most 65535, so the length computed from it fits in 32 bits. Two faces
    // give 4 + 88 + 88 = 180.
    const LONG faces = polyhedron.head.Word16At(PolyhedronRecord::FaceCountAt);
    if (length != LONG(4 + PolyhedronRecord::HeadSize + PolyhedronRecord::FaceSize * faces))
        return RecordSyntaxError;
    for (LONG f = 0; f < faces; ++f) {
        std::array<BYTE, PolyhedronRecord::FaceSize> face;
        TransferBytes(ar, face.data(), PolyhedronRecord::FaceSize);
        polyhedron.faces.push_back(face);
    }
    list.Add(polyhedron);
    return 1;
}

int ReadInt32(CArchive& ar, LONG length, int& value)
{
    if (length != 4)
        return RecordSyntaxError;
    LONG v;
    ar >> v;
    value = v;
    return 1;
}

}  // namespace

int CVezavoder::ReadStructureRecord(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return RecordHeadError;
    // The archive reads on from the file's position, so the seek has to come before it is made.
    m_fileIn.Seek(m_aStructureOffsets[index], CFile::begin);
    CArchive ar(&m_fileIn, CArchive::load);
    return ReadRecordStream(ar);
}

int CVezavoder::ReadRecordStream(CArchive& ar)
{
    BYTE head[StructureRecordHeadSize];
    if (ar.Read(head, sizeof head) != sizeof head)
        return RecordHeadError;
    // Put together from single bytes, low byte first, so the result does not depend on the
    // machine's byte order.
    const DWORD signature = DWORD(head[8]) | DWORD(head[9]) << 8 | DWORD(head[10]) << 16 | DWORD(head[11]) << 24;
    if (std::memcmp(head, StructureRecordMagic, sizeof StructureRecordMagic) != 0 ||
        signature != StructureRecordSignature)
        return RecordHeadError;
    for (;;) {
        LONG tag, length;
        ar >> tag >> length;
        // Tag 0 closes the record; its length word is read but not used. HoldsStructureNumbers is
        // asked only here, once the records before the end mark have been taken.
        if (tag == 0)
            return HoldsStructureNumbers() ? 1 : RecordSyntaxError;
        const int result = ReadRecord(ar, tag, length);
        if (result < 0)
            return result;
    }
}

// Takes the payload of one tag. On success exactly length bytes have been consumed, which is what
// lets the loop in ReadRecordStream find the next tag; a new case must keep to that. A repeated
// array tag replaces the earlier content, while tags 290, 295, 304, 305, 308 and 322 to 324 carry
// one item each and append it.
int CVezavoder::ReadRecord(CArchive& ar, LONG tag, LONG length)
{
    switch (tag) {
    case 256:
        return ReadBlock(ar, length, sizeof m_cell, [&](CArchive& a) { TransferField(a, m_cell); });
    case 257:
        return ReadBlock(ar, length, 40, [&](CArchive& a) { TransferRecord(a, m_crystalData); });
    case 272:
        return ReadInt32(ar, length, m_nSpaceGroupCode);
    case 273:
        return ReadInt32(ar, length, m_nSpaceGroupNumber);
    case 274:
        return ReadText(ar, length, m_strHmSymbol);
    case 275:
        return ReadText(ar, length, m_strHallSymbol);
    case 276:
        return ReadCountedBlock(ar, length, m_nOperators, m_aOperators);
    case 277:
        return ReadCountedBlock(ar, length, m_nCentrings, m_aCentrings);
    case 288:
        return ReadArray(ar, length, ParmRecordSize, m_aParms);
    case 289:
        return ReadArray(ar, length, ThermRecordSize, m_aTherms);
    case 290:
        return ReadTextChunk(ar, length, m_aSiteTexts);
    case 292:
        return ReadArray(ar, length, ConnRecordSize, m_aConns);
    case 295:
        return ReadTextChunk(ar, length, m_aLongLabels);
    case 296:
        return ReadArray(ar, length, DisorderRecordSize, m_aDisorders);
    case 298:
        // Same record layout as tag 292; only the array filled differs.
        return ReadArray(ar, length, ConnRecordSize, m_aContactLinks);
    case 299:
        return ReadArray(ar, length, HBondLinkRecordSize, m_aHBondLinks);
    case 304:
        return ReadTypeRecord(ar, length, AtomTypeRecordSize, m_aAtomTypes);
    case 305:
        return ReadTypeRecord(ar, length, BondTypeRecordSize, m_aBondTypes);
    case 306:
        return ReadArray(ar, length, AtomRecordSize, m_aAtoms);
    case 307:
        return ReadArray(ar, length, BondRecordSize, m_aBonds);
    case 308:
        return ReadPolyhedron(ar, length, m_listPolyhedra);
    case 320:
        return ReadArray(ar, length, AtomDesignRecord::size, m_aAtomDesigns);
    case 321:
        return ReadArray(ar, length, BondDesignRecord::size, m_aBondDesigns);
    case 322:
        return ReadTextRecord(ar, length, m_aAtomLabels);
    case 323:
        return ReadTextRecord(ar, length, m_aBondLabels);
    case 324:
        return ReadTextRecord(ar, length, m_aUserTexts);
    case 325:
        return ReadBlock(ar, length, LegendBlock::size, [&](CArchive& a) { TransferRecord(a, m_legend); });
    case 326:
        return ReadBlock(ar, length, CoordSystemBlock::size, [&](CArchive& a) { TransferRecord(a, m_coordSystem); });
    case 336:
        return ReadBlock(ar, length, DisplayDataBlock::size, [&](CArchive& a) { TransferRecord(a, m_displayData); });
    case 352:
        return ReadArray(ar, length, DistanceRecordSize, m_aDistances);
    case 353:
        return ReadArray(ar, length, AngleRecordSize, m_aAngles);
    case 354:
        return ReadArray(ar, length, TorsionRecordSize, m_aTorsions);
    case 355:
        return ReadArray(ar, length, HBondRecordSize, m_aHBonds);
    case 513:
        // Two dates of 4 bytes each, with no version word, so ReadBlock does not fit here.
        if (length != 8)
            return RecordSyntaxError;
        TransferRecord(ar, m_dateCreated);
        TransferRecord(ar, m_dateUpdated);
        return 1;
    case 514:
        // With its version word the payload is 32 bytes long. The fields are taken in the order in
        // which WriteRecordStream stores them.
        return ReadBlock(ar, length, 28, [&](CArchive& a) {
            a >> m_nDatabase;
            TransferRecord(a, m_dateRecorded);
            TransferRecord(a, m_dateRevised);
            TransferTextField(a, m_szRefCode);
        });
    case 518:
        // The order of the five names is the stored order, each field being JournalFieldSize bytes
        // wide.
        return ReadBlock(ar, length, 5 * JournalFieldSize, [&](CArchive& a) {
            for (char* field : {m_szCoden, m_szYear, m_szVolume, m_szFirstPage, m_szLastPage})
                TransferTextField(a, field, JournalFieldSize);
        });
    default:
        break;
    }
    // The journal name is the main program's; convert passes it over with the unknown tags.
    if (CString* text = tag != 521 ? TextOfTag(tag) : nullptr)
        return ReadText(ar, length, *text);
    // SkipBytes would take a negative length as nothing to read, and the loop would carry on as if
    // the record were sound.
    if (length < 0)
        return RecordSyntaxError;
    // An unknown tag is no error: its length alone is enough to pass over the payload and reach
    // the next tag.
    SkipBytes(ar, length);
    return 1;
}

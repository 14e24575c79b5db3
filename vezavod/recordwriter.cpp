#include "recordhead.h"
#include "vezavoder.h"

#include "platform/core/archive.h"

#include <algorithm>
#include <cstring>

namespace {

// Tag, length n + 5, n + 1, the text and its zero byte; nothing for an empty text.
void WriteText(CArchive& ar, LONG tag, const CString& text)
{
    if (text.IsEmpty())
        return;
    const LONG n = text.GetLength();
    ar << tag << LONG(n + 5) << LONG(n + 1);
    ar.Write(text.GetString(), UINT(n + 1));
}

// A site's text: tag, length n + 9, the site index, n + 1, the text and its zero byte.
void WriteTextChunk(CArchive& ar, LONG tag, const tagTEXTCHUNK& chunk)
{
    if (chunk.text.IsEmpty())
        return;
    const LONG n = chunk.text.GetLength();
    ar << tag << LONG(n + 9) << chunk.parm << LONG(n + 1);
    ar.Write(chunk.text.GetString(), UINT(n + 1));
}

// A fixed text field, its last byte always the terminator.
void WriteTextField(CArchive& ar, const char* field, UINT size)
{
    ar.Write(field, size - 1);
    ar << BYTE(0);
}

void WriteBlockHead(CArchive& ar, LONG tag, UINT size)
{
    ar << tag << LONG(4 + size) << RecordVersion;
}

template <typename T>
void WriteBlock(CArchive& ar, LONG tag, UINT size, T record)
{
    WriteBlockHead(ar, tag, size);
    TransferRecord(ar, record);
}

// Version, count and the records; nothing for an empty array.
template <typename T>
void WriteArray(CArchive& ar, LONG tag, UINT size, const CArray<T>& array)
{
    const LONG count = LONG(array.GetSize());
    if (count == 0)
        return;
    ar << tag << LONG(8 + count * LONG(size)) << RecordVersion << count;
    // The records of many sites are made in a block of bytes and written at once, rather than
    // field by field through the archive.
    if constexpr (requires(const T& record, BYTE* out) { StoreRecord(record, out); }) {
        constexpr size_t Block = 4096;
        BYTE bytes[Block];
        size_t held = 0;
        for (INT_PTR i = 0; i < count; ++i) {
            if (held + size > Block) {
                ar.Write(bytes, UINT(held));
                held = 0;
            }
            StoreRecord(array[i], bytes + held);
            held += size;
        }
        ar.Write(bytes, UINT(held));
    } else {
        for (INT_PTR i = 0; i < count; ++i) {
            T record = array[i];
            TransferRecord(ar, record);
        }
    }
}

// Count and rows of floats, no version word; nothing for a count of 0.
template <int Rows, int Width>
void WriteCountedBlock(CArchive& ar, LONG tag, int count, const float (&rows)[Rows][Width])
{
    count = std::clamp(count, 0, Rows);
    if (count == 0)
        return;
    ar << tag << LONG(4 + count * Width * 4) << LONG(count);
    for (int i = 0; i < count; ++i)
        for (float v : rows[i])
            ar << v;
}

// A label or user text: version, the head with the text's length, the text.
template <typename Record>
void WriteTextRecord(CArchive& ar, LONG tag, const Record& record)
{
    auto head = record.head;
    const LONG length = LONG(record.text.size());
    head.SetInt32At(Record::TextLengthAt, length);
    ar << tag << LONG(4 + Record::HeadSize + length) << RecordVersion;
    TransferRecord(ar, head);
    if (length > 0)  // an empty text has no buffer to write from
        ar.Write(record.text.data(), UINT(length));
}

void WritePolyhedron(CArchive& ar, const PolyhedronRecord& polyhedron)
{
    auto head = polyhedron.head;
    const WORD faces = WORD(std::min<size_t>(polyhedron.faces.size(), 0xFFFF));
    head.SetWord16At(PolyhedronRecord::FaceCountAt, faces);
    ar << LONG(308) << LONG(4 + PolyhedronRecord::HeadSize + PolyhedronRecord::FaceSize * faces) << RecordVersion;
    TransferRecord(ar, head);
    for (WORD f = 0; f < faces; ++f)
        ar.Write(polyhedron.faces[f].data(), PolyhedronRecord::FaceSize);
}

}  // namespace

void CVezavoder::WriteRecordStream(CArchive& ar)
{
    ar.Write(StructureRecordMagic, sizeof StructureRecordMagic);
    ar << StructureRecordVersion << StructureRecordSignature;

    WriteText(ar, 511, m_strTitle);
    WriteText(ar, 512, m_strText512);
    WriteBlockHead(ar, 514, 28);
    ar << m_nDatabase;
    TransferRecord(ar, m_dateRecorded);
    TransferRecord(ar, m_dateRevised);
    WriteTextField(ar, m_szRefCode, sizeof m_szRefCode);
    WriteText(ar, 517, m_strCasCode);
    WriteBlockHead(ar, 518, 5 * JournalFieldSize);
    for (const char* field : {m_szCoden, m_szYear, m_szVolume, m_szFirstPage, m_szLastPage})
        WriteTextField(ar, field, JournalFieldSize);
    for (LONG tag : TrailingTextTags)
        WriteText(ar, tag, *TextOfTag(tag));

    WriteBlockHead(ar, 256, sizeof m_cell);
    for (float v : m_cell)
        ar << v;
    WriteBlock(ar, 257, 40, m_crystalData);

    if (m_nSpaceGroupCode > 0)
        ar << LONG(272) << LONG(4) << LONG(m_nSpaceGroupCode);
    if (m_nSpaceGroupCode == 0) {
        if (m_nSpaceGroupNumber > 0)
            ar << LONG(273) << LONG(4) << LONG(m_nSpaceGroupNumber);
        WriteText(ar, 274, m_strHmSymbol);
        WriteText(ar, 275, m_strHallSymbol);
    }
    // The operators are worth storing only for a picture of some size, or where no code names them.
    if (m_aAtoms.GetSize() > 4 || (m_nSpaceGroupCode <= 0 && m_nOperators > 0))
        WriteCountedBlock(ar, 276, m_nOperators, m_aOperators);
    if (m_nSpaceGroupCode == 0)
        WriteCountedBlock(ar, 277, m_nCentrings, m_aCentrings);

    WriteArray(ar, 288, ParmRecordSize, m_aParms);
    WriteArray(ar, 289, ThermRecordSize, m_aTherms);
    for (INT_PTR i = 0; i < m_aSiteTexts.GetSize(); ++i)
        WriteTextChunk(ar, 290, m_aSiteTexts[i]);
    for (INT_PTR i = 0; i < m_aLongLabels.GetSize(); ++i)
        WriteTextChunk(ar, 295, m_aLongLabels[i]);
    WriteArray(ar, 296, DisorderRecordSize, m_aDisorders);
    WriteArray(ar, 292, ConnRecordSize, m_aConns);
    WriteArray(ar, 298, ConnRecordSize, m_aContactLinks);
    WriteArray(ar, 299, HBondLinkRecordSize, m_aHBondLinks);

    // No extra data follows a type here, whatever a read record said.
    for (INT_PTR i = 0; i < m_aAtomTypes.GetSize(); ++i) {
        tagATOMTYPE type = m_aAtomTypes[i];
        type.ExtraLength = 0;
        WriteBlock(ar, 304, AtomTypeRecordSize, type);
    }
    for (INT_PTR i = 0; i < m_aBondTypes.GetSize(); ++i) {
        tagBONDTYPE type = m_aBondTypes[i];
        type.ExtraLength = 0;
        WriteBlock(ar, 305, BondTypeRecordSize, type);
    }
    WriteArray(ar, 306, AtomRecordSize, m_aAtoms);
    WriteArray(ar, 307, BondRecordSize, m_aBonds);
    WriteArray(ar, 320, AtomDesignRecord::size, m_aAtomDesigns);
    WriteArray(ar, 321, BondDesignRecord::size, m_aBondDesigns);
    for (INT_PTR i = 0; i < m_aAtomLabels.GetSize(); ++i)
        WriteTextRecord(ar, 322, m_aAtomLabels[i]);
    for (INT_PTR i = 0; i < m_aBondLabels.GetSize(); ++i)
        WriteTextRecord(ar, 323, m_aBondLabels[i]);
    for (INT_PTR i = 0; i < m_aUserTexts.GetSize(); ++i)
        WriteTextRecord(ar, 324, m_aUserTexts[i]);
    while (!m_listPolyhedra.IsEmpty()) {
        WritePolyhedron(ar, m_listPolyhedra[0]);
        m_listPolyhedra.RemoveAt(0);
    }
    // Only the old binary format carries the picture's settings.
    if (m_nFromFormat == 1) {
        WriteBlock(ar, 325, LegendBlock::size, m_legend);
        WriteBlock(ar, 326, CoordSystemBlock::size, m_coordSystem);
        WriteBlock(ar, 336, DisplayDataBlock::size, m_displayData);
    }
    WriteArray(ar, 352, DistanceRecordSize, m_aDistances);
    WriteArray(ar, 353, AngleRecordSize, m_aAngles);
    WriteArray(ar, 354, TorsionRecordSize, m_aTorsions);
    WriteArray(ar, 355, HBondRecordSize, m_aHBonds);
    ar << LONG(0) << LONG(0);
}

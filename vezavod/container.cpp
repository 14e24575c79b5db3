/*
 * Writes and reads the head and position table of structure containers, and copies single records
 * out of them. On writing, the head goes out first with its final count; once the records stand
 * behind it, the table is appended and its position patched into the head. On reading, the table
 * is validated as a whole before a record position is used, and extraction relies on that check.
 * Numbers are stored as four little-endian bytes, whatever the machine's own order.
 */
#include "container.h"
#include "formatrecognition.h"

#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr BYTE ContainerMagic[24] = {'V', 'i', 's', 't', 'r', 'e', 'l', ' ', 'S', 't', 'r',  'u',
                                     'c', 't', 'u', 'r', 'e', ' ', 'F', 'i', 'l', 'e', 0x1A, 0x00};

LONG Long(const BYTE* p)
{
    // Each byte is widened to DWORD before the shift, because a plain int would overflow into its
    // sign bit for p[3] of 0x80 or more. Bytes 24 00 00 00 (hex) give 36.
    return LONG(DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
}

void PutLong(BYTE* p, LONG value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(DWORD(value) >> (8 * i));
}

constexpr size_t CopyPiece = 1 << 16;

}  // namespace

void WriteContainerHead(CArchive& ar, LONG count, LONG tablePosition)
{
    // Zero filling keeps bytes 26 and 27, which no later line sets, at a defined value.
    BYTE head[ContainerHeadSize] = {};
    std::memcpy(head, ContainerMagic, sizeof ContainerMagic);
    head[24] = BYTE(ContainerVersion & 0xFF);
    head[25] = BYTE(ContainerVersion >> 8);
    PutLong(head + ContainerCountOffset, count);
    PutLong(head + ContainerTableOffset, tablePosition);
    ar.Write(head, sizeof head);
}

// Only the table position is patched here, so the head must already be in the file with the right
// count.
void AppendContainerTable(CFile& file, const CArray<LONG>& table)
{
    const ULONGLONG position = file.GetPosition();
    // The head holds the position as a signed 32-bit number; the check comes before the first
    // write, so a refused file stays unchanged.
    if (position > ULONGLONG(INT32_MAX))
        AfxThrowFileException(CFileException::diskFull);
    std::vector<BYTE> bytes(size_t(table.GetSize()) * 4);
    for (INT_PTR i = 0; i < table.GetSize(); ++i)
        PutLong(&bytes[size_t(i) * 4], table[i]);
    file.Write(bytes.data(), UINT(bytes.size()));
    BYTE field[4];
    PutLong(field, LONG(position));
    file.Seek(ContainerTableOffset, CFile::begin);
    file.Write(field, sizeof field);
    file.SeekToEnd();
}

int ReadContainerStarts(CFile& file, CArray<LONG>& starts)
{
    starts.RemoveAll();
    file.SeekToBegin();
    BYTE head[ContainerHeadSize];
    if (file.Read(head, sizeof head) != sizeof head)
        return -20;
    const LONG count = Long(head + ContainerCountOffset);
    // A negative count is treated as 0. For a count of 1 the table field is not looked at.
    if (count <= 1) {
        if (count == 1)
            starts.Add(LONG(ContainerHeadSize));
        return std::max<LONG>(count, 0);
    }
    // 64-bit arithmetic keeps table + 4 * count from overflowing. The check also limits the
    // allocation below to the file's length, however large the stored count.
    const LONGLONG table = Long(head + ContainerTableOffset);
    const LONGLONG length = LONGLONG(file.GetLength());
    if (table < ContainerHeadSize || table + 4 * LONGLONG(count) > length)
        return -20;
    std::vector<BYTE> entries(size_t(count) * 4);
    file.Seek(table, CFile::begin);
    if (file.Read(entries.data(), UINT(entries.size())) != entries.size())
        return -20;
    LONG previous = ContainerHeadSize;
    for (LONG i = 0; i < count; ++i) {
        const LONG position = Long(&entries[size_t(i) * 4]);
        // Equal positions pass and mean an empty record. After a failure starts may hold the
        // entries accepted so far, so callers must test the result first.
        if (position < previous || position > table)
            return -20;
        starts.Add(position);
        previous = position;
    }
    return count;
}

bool ReadContainerCount(CFile& file, LONG& count)
{
    BYTE head[ContainerHeadSize];
    file.SeekToBegin();
    if (file.Read(head, sizeof head) != sizeof head)
        return false;
    count = Long(head + ContainerCountOffset);
    return true;
}

int ReadContainerCount(const char* path)
{
    CFile file;
    LONG count;
    // A pipe or a device would block the read or never end: only a file is a container.
    if (!path || !*path || IsOtherThanFile(path) ||
        !file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary) ||
        !ReadContainerCount(file, count))
        return -1;
    return count;
}

int ExtractContainerStructure(int index, const char* container, const char* destination)
{
    CFile source;
    if (!container || !*container || !destination || IsOtherThanFile(container) ||
        !source.Open(container, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return -1;
    CArray<LONG> starts;
    const int count = ReadContainerStarts(source, starts);
    if (count < 0 || index < 0 || index >= count)
        return -1;
    const LONGLONG length = LONGLONG(source.GetLength());
    // A record ends where the next begins; the last of several ends at the table, taken as the
    // final 4 * count bytes. With 3 records in 1000 bytes, record 2 ends at 988.
    const LONGLONG end = index + 1 < count ? starts[index + 1] : count == 1 ? length : length - 4LL * count;
    const LONGLONG start = starts[index];
    if (end < start)
        return -1;

    CFile out;
    if (!out.Open(destination, CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary))
        return -1;
    // Opening keeps the old contents, so without this a shorter record would leave the old tail
    // behind it.
    out.SetLength(0);
    source.Seek(start, CFile::begin);
    std::vector<BYTE> piece(CopyPiece);
    // A record of 150000 bytes is copied as 65536, 65536 and 18928. A short read returns -1 with
    // the destination already truncated and perhaps partly filled.
    for (LONGLONG left = end - start; left > 0;) {
        const UINT want = UINT(std::min<LONGLONG>(left, LONGLONG(piece.size())));
        if (source.Read(piece.data(), want) != want)
            return -1;
        out.Write(piece.data(), want);
        left -= want;
    }
    const BYTE zeros[4] = {};
    out.Write(zeros, sizeof zeros);
    out.Close();
    return index;
}

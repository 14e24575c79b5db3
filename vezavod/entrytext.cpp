/*
 * Cuts one entry out of the input file by the stored start offsets; an entry ends where the next
 * begins, the last one at the end of the file.
 */
#include "vezavoder.h"

ULONGLONG CVezavoder::EntryEnd(int index)
{
    return index + 1 < m_aStructureOffsets.GetSize() ? ULONGLONG(m_aStructureOffsets[index + 1]) : m_fileIn.GetLength();
}

std::string CVezavoder::EntryText(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return std::string();
    const ULONGLONG start = ULONGLONG(m_aStructureOffsets[index]);
    const ULONGLONG end = EntryEnd(index);
    std::string text(end > start ? size_t(end - start) : 0, '\0');
    m_fileIn.Seek(LONGLONG(start), CFile::begin);
    // A short read cuts the text to the bytes that came.
    text.resize(m_fileIn.Read(text.data(), UINT(text.size())));
    return text;
}

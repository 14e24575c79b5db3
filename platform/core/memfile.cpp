/*
 * Holds a file's content in one contiguous block and tracks three numbers: the block's size, the
 * content's length and a position that may lie beyond both. Writes and length changes go through
 * Reserve, the one place where the block grows, while reads copy out and stop at the content's
 * length. m_bAutoDelete tells whether the block is the file's own and is freed here, or belongs to
 * the caller who attached it.
 */
#include "memfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT growBytes) : m_nGrowBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) : m_nGrowBytes(growBytes)
{
    Attach(buffer, bufferSize, growBytes);
}

CMemFile::~CMemFile()
{
    FreeBuffer();
}

void CMemFile::FreeBuffer()
{
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
}

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes)
{
    if (!buffer && bufferSize != 0)
        AfxThrowInvalidArgException();
    FreeBuffer();
    m_lpBuffer = buffer;
    m_nBufferSize = m_nFileSize = bufferSize;
    m_nGrowBytes = growBytes;
    m_bAutoDelete = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_bAutoDelete = true;
    // The pointer is already cleared, so the free() in here gets null and the caller's block
    // survives; what remains is the reset of sizes and position.
    FreeBuffer();
    return buffer;
}

void CMemFile::Reserve(std::size_t size)
{
    if (size <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Rounds up to whole growth steps: with 1024, a request for 1500 bytes gives 2523 / 1024 *
    // 1024 = 2048.
    const std::size_t newSize = (size + m_nGrowBytes - 1) / m_nGrowBytes * m_nGrowBytes;
    BYTE* grown;
    if (m_bAutoDelete) {
        grown = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    } else {
        // An attached block need not come from malloc, so it cannot go to realloc.
        grown = static_cast<BYTE*>(std::malloc(newSize));
        if (grown && m_nFileSize)
            std::memcpy(grown, m_lpBuffer, m_nFileSize);
    }
    if (!grown)
        AfxThrowMemoryException();
    m_lpBuffer = grown;
    m_nBufferSize = newSize;
    m_bAutoDelete = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    if (m_nPosition >= m_nFileSize || count == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(count, m_nFileSize - m_nPosition);
    std::memcpy(buffer, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const std::size_t end = m_nPosition + count;
    // Reserving comes first so that a failed growth throws with content, length and position
    // unchanged.
    Reserve(end);
    // A seek beyond the end leaves a gap that reads as zeros.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, buffer, count);
    m_nPosition = end;
    m_nFileSize = std::max(m_nFileSize, end);
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const LONGLONG base = from == current ? LONGLONG(m_nPosition) : from == end ? LONGLONG(m_nFileSize) : 0;
    const LONGLONG position = base + offset;
    if (position < 0)
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = std::size_t(position);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG length)
{
    Reserve(std::size_t(length));
    if (length > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, std::size_t(length) - m_nFileSize);
    m_nFileSize = std::size_t(length);
}

void CMemFile::Close()
{
    FreeBuffer();
}

#include "archive.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <string>

namespace {
// Small enough buffers would not hold one number; the buffer is only a matter of speed.
constexpr int MinimumBufferSize = 64;
}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : m_pFile(file), m_bLoading(mode & load), m_bNoFlushOnDelete(mode & bNoFlushOnDelete),
      m_nUncaughtAtStart(std::uncaught_exceptions()),
      m_bufferSize(std::size_t(std::max(bufferSize, MinimumBufferSize))),
      m_buffer(std::make_unique_for_overwrite<BYTE[]>(m_bufferSize))
{
    if (!file)
        AfxThrowInvalidArgException();
    m_strFileName = file->GetFilePath();
    m_lpBufStart = m_lpBufCur = m_buffer.get();
    m_lpBufMax = m_bLoading ? m_lpBufStart : m_lpBufStart + m_bufferSize;
}

CArchive::~CArchive() noexcept(false)
{
    if (!m_pFile)
        return;
    if (m_bNoFlushOnDelete || std::uncaught_exceptions() > m_nUncaughtAtStart)
        Abort();
    else
        Close();
}

const char* CArchive::FileName() const
{
    return m_strFileName.IsEmpty() ? nullptr : m_strFileName.GetString();
}

void CArchive::Detach()
{
    m_pFile = nullptr;
    // Every later use takes the slow path, which finds no file.
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
}

void CArchive::FlushBuffer()
{
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, FileName());
    const auto pending = UINT(m_lpBufCur - m_lpBufStart);
    // Emptied first: a failed write must not be written again by a later flush.
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + m_bufferSize;
    if (pending)
        m_pFile->Write(m_lpBufStart, pending);
}

bool CArchive::ReadMore()
{
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::genericException, FileName());
    const auto kept = std::size_t(m_lpBufMax - m_lpBufCur);
    std::memmove(m_lpBufStart, m_lpBufCur, kept);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + kept;
    const UINT got = m_pFile->Read(m_lpBufMax, UINT(m_bufferSize - kept));
    m_lpBufMax += got;
    return got != 0;
}

void CArchive::FillBuffer(std::size_t needed)
{
    while (std::size_t(m_lpBufMax - m_lpBufCur) < needed)
        if (!ReadMore())
            AfxThrowArchiveException(CArchiveException::endOfFile, FileName());
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_bLoading)
        AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_lpBufCur == m_lpBufMax) {
            // Large blocks go straight from the file.
            if (count - done >= m_bufferSize && m_pFile) {
                done += m_pFile->Read(out + done, count - done);
                break;
            }
            if (!ReadMore())
                break;
        }
        const auto n = std::min<std::size_t>(count - done, std::size_t(m_lpBufMax - m_lpBufCur));
        std::memcpy(out + done, m_lpBufCur, n);
        m_lpBufCur += n;
        done += UINT(n);
    }
    return done;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (m_bLoading)
        AfxThrowArchiveException(CArchiveException::readOnly, FileName());
    const auto* in = static_cast<const BYTE*>(buffer);
    // The buffer is filled before it goes to the file, and whole buffers' worth of a large block go
    // straight there: the file is written in blocks of the buffer's size at multiples of it from
    // the archive's start, which a file system takes in fewer and larger pieces of its cache than
    // blocks that end wherever a write did not fit.
    const auto room = std::size_t(m_lpBufMax - m_lpBufCur);
    if (count > room) {
        std::memcpy(m_lpBufCur, in, room);
        m_lpBufCur += room;
        in += room;
        count -= UINT(room);
        FlushBuffer();
        const auto whole = UINT(count - count % m_bufferSize);
        if (whole > 0) {
            m_pFile->Write(in, whole);
            in += whole;
            count -= whole;
        }
    }
    std::memcpy(m_lpBufCur, in, count);
    m_lpBufCur += count;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (!m_bLoading) {
        FlushBuffer();
        return;
    }
    const auto unread = LONGLONG(m_lpBufMax - m_lpBufCur);
    m_lpBufCur = m_lpBufMax = m_lpBufStart;
    if (unread)
        m_pFile->Seek(-unread, CFile::current);
}

void CArchive::Close()
{
    if (!m_pFile)
        return;
    // Let go of the file even when the last write fails, so the destructor does not retry it.
    struct DetachOnExit {
        CArchive* ar;
        ~DetachOnExit() { ar->Detach(); }
    } detach{this};
    if (m_bLoading)
        Flush();
    else
        FlushBuffer();
}

void CArchive::Abort()
{
    Detach();
}

CArchive& CArchive::operator>>(bool& v)
{
    BYTE b;
    *this >> b;
    v = b != 0;
    return *this;
}

// One length byte below 0xFF; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and
// a 32-bit length below 0xFFFFFFFF; else 0xFF, 0xFFFF, 0xFFFFFFFF and a 64-bit length.
CArchive& CArchive::operator<<(const CString& s)
{
    const auto length = DWORD(s.GetLength());
    if (length < 0xFF) {
        *this << BYTE(length);
    } else {
        *this << BYTE(0xFF);
        if (length < 0xFFFE)
            *this << WORD(length);
        else
            *this << WORD(0xFFFF) << length;  // a CString is always shorter than 0xFFFFFFFF
    }
    Write(s.GetString(), length);
    return *this;
}

CArchive& CArchive::operator>>(CString& s)
{
    BYTE byteLength;
    *this >> byteLength;
    ULONGLONG length = byteLength;
    if (byteLength == 0xFF) {
        WORD wordLength;
        *this >> wordLength;
        length = wordLength;
        // 0xFFFE announces a string of 16-bit characters, which this program never writes.
        if (wordLength == 0xFFFE)
            AfxThrowArchiveException(CArchiveException::genericException, FileName());
        if (wordLength == 0xFFFF) {
            DWORD dwordLength;
            *this >> dwordLength;
            length = dwordLength;
            if (dwordLength == 0xFFFFFFFF)
                *this >> length;
        }
    }
    if (length > ULONGLONG(INT_MAX))
        AfxThrowMemoryException();
    // Taken as the bytes arrive, so a damaged length meets the end of the data before it can
    // claim memory the data does not hold.
    std::string text;
    while (text.size() < length) {
        if (m_lpBufCur == m_lpBufMax)
            FillBuffer(1);
        const auto n = std::min<std::size_t>(length - text.size(), std::size_t(m_lpBufMax - m_lpBufCur));
        text.append(reinterpret_cast<const char*>(m_lpBufCur), n);
        m_lpBufCur += n;
    }
    s = CString(std::string_view(text));
    return *this;
}

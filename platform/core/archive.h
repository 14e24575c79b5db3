// CArchive: a buffered, one-direction byte stream over a CFile (a disk file or a CMemFile).
// Numbers are stored little-endian at their exact width; strings in the framework's
// length-prefixed form. Reading past the end raises CArchiveException::endOfFile; writing to a
// loading archive raises readOnly, reading from a storing one writeOnly.
#pragma once

#include "cstring.h"
#include "exceptions.h"
#include "file.h"

#include <bit>
#include <cstddef>
#include <memory>

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    // Closes the archive unless an exception is already unwinding the stack, in which case the
    // buffered bytes are dropped. A failed final write is raised from here; call Close to meet
    // it at a place of your choosing.
    ~CArchive() noexcept(false);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    CFile* GetFile() const { return m_pFile; }

    // Raw blocks. Read returns fewer bytes than asked only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // Storing: writes the buffer to the file (the file itself is not flushed to disk). Loading:
    // drops what is buffered and moves the file back to the archive's position.
    void Flush();
    // Flushes and lets go of the file; the archive cannot be used afterwards.
    void Close();
    // Lets go of the file without writing what is buffered.
    void Abort();

    CArchive& operator<<(BYTE v) { return StoreBits(v); }
    CArchive& operator<<(char v) { return StoreBits(BYTE(v)); }
    CArchive& operator<<(bool v) { return StoreBits(BYTE(v ? 1 : 0)); }
    CArchive& operator<<(WORD v) { return StoreBits(v); }
    CArchive& operator<<(SHORT v) { return StoreBits(WORD(v)); }
    CArchive& operator<<(int v) { return StoreBits(DWORD(v)); }  // also LONG
    CArchive& operator<<(UINT v) { return StoreBits(v); }  // also DWORD
    CArchive& operator<<(LONGLONG v) { return StoreBits(ULONGLONG(v)); }
    CArchive& operator<<(ULONGLONG v) { return StoreBits(v); }
    CArchive& operator<<(float v) { return StoreBits(std::bit_cast<DWORD>(v)); }
    CArchive& operator<<(double v) { return StoreBits(std::bit_cast<ULONGLONG>(v)); }
    CArchive& operator<<(const CString& s);

    CArchive& operator>>(BYTE& v) { return LoadBits(v); }
    CArchive& operator>>(char& v) { return LoadAs<BYTE>(v); }
    CArchive& operator>>(bool& v);
    CArchive& operator>>(WORD& v) { return LoadBits(v); }
    CArchive& operator>>(SHORT& v) { return LoadAs<WORD>(v); }
    CArchive& operator>>(int& v) { return LoadAs<DWORD>(v); }
    CArchive& operator>>(UINT& v) { return LoadBits(v); }
    CArchive& operator>>(LONGLONG& v) { return LoadAs<ULONGLONG>(v); }
    CArchive& operator>>(ULONGLONG& v) { return LoadBits(v); }
    CArchive& operator>>(float& v) { return LoadAs<DWORD>(v); }
    CArchive& operator>>(double& v) { return LoadAs<ULONGLONG>(v); }
    CArchive& operator>>(CString& s);

    // A pointer (a string literal among them) would otherwise be stored as a bool; `long` is
    // 64 bits here but 32 in the records, so it must be cast to LONG or LONGLONG on purpose.
    CArchive& operator<<(const void*) = delete;
    CArchive& operator<<(long) = delete;
    CArchive& operator<<(unsigned long) = delete;
    CArchive& operator>>(long&) = delete;
    CArchive& operator>>(unsigned long&) = delete;

private:
    template <typename U>
    CArchive& StoreBits(U bits)
    {
        if (m_bLoading)
            AfxThrowArchiveException(CArchiveException::readOnly, FileName());
        BYTE bytes[sizeof(U)];
        BYTE* const out = std::size_t(m_lpBufMax - m_lpBufCur) < sizeof(U) ? bytes : m_lpBufCur;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            out[i] = BYTE(bits >> (8 * i));
        // A number across the buffer's end is split there, as Write splits a block.
        if (out == bytes)
            Write(bytes, sizeof(U));
        else
            m_lpBufCur += sizeof(U);
        return *this;
    }

    template <typename U>
    CArchive& LoadBits(U& bits)
    {
        if (!m_bLoading)
            AfxThrowArchiveException(CArchiveException::writeOnly, FileName());
        if (std::size_t(m_lpBufMax - m_lpBufCur) < sizeof(U))
            FillBuffer(sizeof(U));
        U v = 0;
        for (std::size_t i = 0; i < sizeof(U); ++i)
            v |= U(U(m_lpBufCur[i]) << (8 * i));
        m_lpBufCur += sizeof(U);
        bits = v;
        return *this;
    }

    template <typename U, typename T>
    CArchive& LoadAs(T& value)
    {
        U bits;
        LoadBits(bits);
        value = std::bit_cast<T>(bits);
        return *this;
    }

    // Storing: empties the buffer into the file.
    void FlushBuffer();
    // Loading: makes at least `needed` bytes available, or raises endOfFile.
    void FillBuffer(std::size_t needed);
    // Loading: refills the buffer; FALSE when the file has nothing more.
    bool ReadMore();
    void Detach();
    const char* FileName() const;

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bNoFlushOnDelete;
    int m_nUncaughtAtStart;
    std::size_t m_bufferSize;
    std::unique_ptr<BYTE[]> m_buffer;  // left unset: what is stored or read overwrites it
    // Storing: [start, cur) waits to be written, [cur, max) is free.
    // Loading: [cur, max) is read from the file but not yet taken.
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    CString m_strFileName;
};

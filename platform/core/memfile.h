// CMemFile: a file held in memory, growing in steps of its growth size. A buffer can be attached
// (its bytes become the file's content; the caller keeps it) or detached (handed to the caller,
// who releases it with free()).
#pragma once

#include "file.h"

#include <cstddef>

class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT growBytes = 1024);
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // The file reads the bufferSize bytes of the buffer and writes over them. Writing beyond the
    // buffer moves the content into memory of the file's own when growBytes is not 0 (the
    // attached buffer is left as it was), and raises the memory exception when it is 0.
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Hands the buffer to the caller and leaves the file empty.
    BYTE* Detach();

    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

private:
    void Reserve(std::size_t size);
    void FreeBuffer();

    BYTE* m_lpBuffer = nullptr;
    std::size_t m_nBufferSize = 0;
    std::size_t m_nFileSize = 0;
    std::size_t m_nPosition = 0;
    UINT m_nGrowBytes;
    bool m_bAutoDelete = true;
};

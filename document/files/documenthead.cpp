/*
 * Writes and checks the fixed head of a document file, with one acceptance test shared by stream
 * readers and callers that already hold the bytes.
 */
#include "document/files/documenthead.h"

#include "platform/core/archive.h"

#include <cstring>

namespace {

constexpr char Letters[6] = {'V', 'S', 'F', '2', 0x1A, 0x00};
constexpr WORD Version = 512;
constexpr DWORD Signature = 0x3C810F8A;

}  // namespace

void WriteDocumentHead(CArchive& ar)
{
    ar.Write(Letters, sizeof Letters);
    ar << Version << Signature;
}

bool IsAcceptedDocumentHead(const BYTE* head)
{
    // Built byte by byte, independent of the machine's byte order: 8A 0F 81 3C gives 0x3C810F8A.
    const DWORD signature = DWORD(head[8]) | DWORD(head[9]) << 8 | DWORD(head[10]) << 16 | DWORD(head[11]) << 24;
    // The letters compare as a zero-terminated text: the 0x1A and the terminating zero included.
    return std::memcmp(head, Letters, sizeof Letters) == 0 && signature == Signature;
}

bool ReadDocumentHead(CArchive& ar)
{
    BYTE head[DocumentHeadSize];
    // Too few bytes raise an error; false is kept for a complete but foreign head.
    if (ar.Read(head, sizeof head) != sizeof head)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return IsAcceptedDocumentHead(head);
}

#include "documenthead.h"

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

bool ReadDocumentHead(CArchive& ar)
{
    char letters[sizeof Letters];
    WORD version = 0;
    DWORD signature = 0;
    if (ar.Read(letters, sizeof letters) != sizeof letters)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    ar >> version >> signature;
    // The letters compare as a zero-terminated text: the 0x1A and the terminating zero included.
    return std::memcmp(letters, Letters, sizeof Letters) == 0 && signature == Signature;
}

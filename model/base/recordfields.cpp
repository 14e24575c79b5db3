/*
 * Moves counts and texts through an archive; a negative count or data that ends too early raises
 * an archive exception instead of giving a partial result.
 */
#include "recordfields.h"

#include <algorithm>
#include <string>

LONG ReadRecordCount(CArchive& ar)
{
    LONG count;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return count;
}

CString ReadTextBytes(CArchive& ar, LONG count)
{
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    std::string bytes;
    char piece[4096];
    for (LONG left = count; left > 0;) {
        // A count of 5000 is read as 4096 bytes and then 904; memory grows with the bytes that
        // really arrive.
        const UINT want = UINT(std::min<LONG>(left, LONG(sizeof piece)));
        if (ar.Read(piece, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        bytes.append(piece, want);
        left -= LONG(want);
    }
    return CString(bytes.c_str());
}

void WriteCountedText(CArchive& ar, const CString& text)
{
    // The stored length counts the zero byte: "abc" gives 4 and then four bytes.
    const int n = text.IsEmpty() ? 0 : text.GetLength() + 1;
    ar << LONG(n);
    ar.Write(text.GetString(), UINT(n));
}

CString ReadCountedText(CArchive& ar)
{
    return ReadTextBytes(ar, ReadRecordCount(ar));
}

void TransferTextField(CArchive& ar, char* field, UINT size)
{
    if (ar.IsStoring()) {
        ar.Write(field, size);
        return;
    }
    if (ar.Read(field, size) != size)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    field[size - 1] = '\0';
}

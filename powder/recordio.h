// Fields of stored records and snapshots moved in either direction, and counts read from them.
// Arrays are read element by element, so that a damaged count meets the end of the data (the
// archive's end-of-file error) before it can claim memory.
#pragma once

#include "platform/archive.h"
#include "platform/array.h"
#include "platform/cstring.h"

#include <string>

template <typename T>
void TransferField(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// A count read from a record or snapshot; a negative one means a damaged stream.
inline LONG ReadRecordCount(CArchive& ar)
{
    LONG count;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return count;
}

// Empties the array and appends count elements, each filled by read(ar, element).
template <typename T, typename Read>
void LoadArrayElements(CArchive& ar, CArray<T>& array, LONG count, Read read)
{
    array.SetSize(0);
    for (LONG i = 0; i < count; ++i) {
        T element;
        read(ar, element);
        array.Add(element);
    }
}

// int32 count, then each element through transfer(ar, element), in either direction.
template <typename T, typename Transfer>
void TransferArray(CArchive& ar, CArray<T>& array, Transfer transfer)
{
    if (ar.IsStoring()) {
        ar << LONG(array.GetSize());
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            transfer(ar, array[i]);
        return;
    }
    LoadArrayElements(ar, array, ReadRecordCount(ar), transfer);
}

// count bytes of text, cut at the first zero byte (all of them when there is none); read piece by
// piece, so that a damaged count meets the end of the data before it can claim memory.
inline CString ReadTextBytes(CArchive& ar, LONG count)
{
    std::string bytes;
    char piece[4096];
    for (LONG left = count; left > 0;) {
        const UINT want = UINT(left < LONG(sizeof piece) ? left : LONG(sizeof piece));
        if (ar.Read(piece, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        bytes.append(piece, want);
        left -= LONG(want);
    }
    return CString(bytes.c_str());
}

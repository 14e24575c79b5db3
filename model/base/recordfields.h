// Fields of stored records and undo snapshots, moved in either direction, and the counts and texts
// read from them. Arrays and texts are read piece by piece, so that a damaged count meets the end
// of the data (the archive's end-of-file error) before it can claim memory; a negative count
// raises the archive's generic error.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <cstddef>

template <typename T>
void TransferField(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

// One byte, as the archive has no signed-char form.
inline void TransferField(CArchive& ar, signed char& value)
{
    char c = char(value);
    TransferField(ar, c);
    value = static_cast<signed char>(c);
}

// Every element in order.
template <typename T, std::size_t N>
void TransferField(CArchive& ar, T (&values)[N])
{
    for (T& v : values)
        TransferField(ar, v);
}

// A count read from a record or snapshot.
LONG ReadRecordCount(CArchive& ar);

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

// count bytes of text: the bytes before the first zero byte, or all of them when there is none.
CString ReadTextBytes(CArchive& ar, LONG count);

// int32 n, then n bytes: the text and its zero byte, or nothing (n = 0) for an empty text.
void WriteCountedText(CArchive& ar, const CString& text);
CString ReadCountedText(CArchive& ar);

// The whole field as held. A field read without its terminator is cut by one byte, so that it is
// always a string.
void TransferTextField(CArchive& ar, char* field, UINT size);
template <UINT N>
void TransferTextField(CArchive& ar, char (&field)[N])
{
    TransferTextField(ar, field, N);
}

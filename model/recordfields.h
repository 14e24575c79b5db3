// Text fields of stored records: texts stored with their byte count, and zero-terminated texts in
// fields of fixed size.
#pragma once

#include "platform/cstring.h"
#include "platform/types.h"

class CArchive;

// int32 n, then n bytes: the text and its zero byte, or nothing (n = 0) for an empty text.
void WriteCountedText(CArchive& ar, const CString& text);
// The bytes before the first zero byte, or all n of them when there is none. A negative n raises
// the archive's generic error.
CString ReadCountedText(CArchive& ar);

// The whole field as held. A field read without its terminator is cut by one byte, so that it is
// always a string.
void TransferTextField(CArchive& ar, char* field, UINT size);
template <UINT N>
void TransferTextField(CArchive& ar, char (&field)[N])
{
    TransferTextField(ar, field, N);
}

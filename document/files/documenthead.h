// The 12 bytes that open a document file, before the structure's record stream: the letters
// "VSF2", 16-bit 26, 16-bit 512, 32-bit 0x3C810F8A, little-endian. A head is accepted when its
// first six bytes read "VSF2", 0x1A, 0x00 and its last four the 32-bit value; the 16-bit value at
// offset 6 is written but never tested.
#pragma once

#include "platform/core/types.h"

class CArchive;

constexpr UINT DocumentHeadSize = 12;

void WriteDocumentHead(CArchive& ar);
// Whether the 12 bytes at head are an accepted head.
bool IsAcceptedDocumentHead(const BYTE* head);
// Reads the 12 bytes; false when they are not an accepted head. A stream that ends before raises
// the archive's end-of-file error.
bool ReadDocumentHead(CArchive& ar);

// The structure container: a 36-byte head ("Vistrel Structure File", 0x1A, 0, version 512, the
// count at 28, the table position at 32), the structure records one after another, and for more
// than one structure the table of their positions at the end.
#pragma once

#include "platform/core/array.h"
#include "platform/core/types.h"

class CArchive;
class CFile;

constexpr UINT ContainerHeadSize = 36;
constexpr WORD ContainerVersion = 512;
constexpr UINT ContainerCountOffset = 28;
constexpr UINT ContainerTableOffset = 32;

// The head with the count and table position at the archive's position.
void WriteContainerHead(CArchive& ar, LONG count, LONG tablePosition);
// Appends the table of record positions at the file's current position and writes that
// position into the head.
void AppendContainerTable(CFile& file, const CArray<LONG>& table);

// The positions of the records of the container, checked before use: a count of 1 or less is
// one record at 36 (none for 0); a larger count needs a table of count entries inside the file
// whose entries ascend within [36, table position]. The count, or -20 for a head or table that
// does not hold.
int ReadContainerStarts(CFile& file, CArray<LONG>& starts);

// The count in the head at the file's start; false when the file is shorter than a head.
bool ReadContainerCount(CFile& file, LONG& count);
// The count in the head at path, whatever the head holds; -1 without a path or 36 bytes.
int ReadContainerCount(const char* path);

// Copies record index of the container into the existing destination, which it truncates, and
// appends four zero bytes: index, or -1. Nothing is written on a failure before the destination
// is opened.
int ExtractContainerStructure(int index, const char* container, const char* destination);

// The old binary structure file (format 1): a 34-byte head, one block of fixed binary records per
// structure, and the table of the blocks' positions at the end. Its second section carries the
// picture: atom and bond types, created atoms and bonds in packed designs, labels, user texts,
// polyhedra and the display settings. All numbers are little-endian.
#pragma once

#include "platform/core/array.h"
#include "platform/core/types.h"

#include <bit>
#include <cstring>

class CFile;

constexpr UINT OldBinaryFileHeadSize = 34;
constexpr WORD OldBinaryVersion = 256;
constexpr UINT OldBinaryCountOffset = 28;
constexpr UINT OldBinaryTableOffset = 30;

constexpr UINT OldStructureHeadSize = 304;
constexpr UINT OldTextCount = 15;
constexpr UINT OldOperatorSize = 48;
constexpr UINT OldFirstReservedSize = 14;
constexpr UINT OldSiteSize = 58;
constexpr UINT OldAnisoSize = 50;
constexpr UINT OldLinkSize = 14;
constexpr UINT OldSecondHeadSize = 22;
constexpr UINT OldAtomTypeSize = 24;
constexpr UINT OldBondTypeSize = 26;
constexpr UINT OldSecondReservedSize = 6;
constexpr UINT OldAtomSize = 12;
constexpr UINT OldBondSize = 24;
constexpr UINT OldLabelSize = 8;
constexpr UINT OldUserTextSize = 80;
constexpr UINT OldPolyhedronSize = 38;
constexpr UINT OldVertexSize = 28;
constexpr UINT OldDisplayBlockSize = 574;
constexpr UINT OldExtensionSize = 180;
constexpr UINT OldExtensionSubBlockSize = 68;
constexpr UINT OldFontSize = 50;

// Packed forms: an atom design is the colour (three bytes, red first), a style byte and a zero
// byte; a bond design adds the width in units of 0.005 Angstrom and a last byte; a label is six
// bytes; a polyhedron design 32.
constexpr UINT PackedAtomDesignSize = 5;
constexpr UINT PackedBondDesignSize = 6;
constexpr UINT PackedLabelSize = 6;
constexpr UINT PackedPolyhedronDesignSize = 32;

// Label-font flag word.
constexpr LONG FontFlagBold = 0x01;
constexpr LONG FontFlagItalic = 0x02;
constexpr LONG FontFlagUnderline = 0x04;
constexpr LONG FontFlagStrikeOut = 0x08;
constexpr LONG FontFlagSymbol = 0x10;

// Reading (reading != 0): the 50-byte 16-bit font record into font and its flag word. Writing:
// the record from font's face name and the flags (weight 700 for bold, 400 otherwise).
void VezavodLabelFont(BYTE* oldFont, LOGFONTA& font, LONG& flags, int reading);

// The file head with the count and table position at the file's current position.
void WriteOldBinaryHead(CFile& file, int count, LONG tablePosition);
// Appends the table of block positions at the file's current position and writes that position
// into the head at the file's start.
void AppendOldBinaryTable(CFile& file, const CArray<LONG>& table);

// Little-endian fields of the packed records.
inline WORD OldWord(const BYTE* p)
{
    return WORD(p[0] | p[1] << 8);
}
inline LONG OldLong(const BYTE* p)
{
    return LONG(DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24);
}
inline float OldFloat(const BYTE* p)
{
    return std::bit_cast<float>(OldLong(p));
}
inline void PutOldWord(BYTE* p, WORD v)
{
    p[0] = BYTE(v);
    p[1] = BYTE(v >> 8);
}
inline void PutOldLong(BYTE* p, LONG v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = BYTE(DWORD(v) >> (8 * i));
}
inline void PutOldFloat(BYTE* p, float v)
{
    PutOldLong(p, std::bit_cast<LONG>(v));
}

// The picture's records in convert's in-memory structure: atom and bond types, created atoms and
// bonds, their designs, labels, user texts and polyhedra, each in the layout of its
// structure-record payload. Convert interprets few of their fields; the others, kept as bytes,
// pass from reader to writer unchanged.
#pragma once

#include "model/base/symmetrycode.h"

#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <array>
#include <bit>
#include <vector>

class CArchive;

// A run of bytes convert keeps without reading it.
template <UINT N>
struct PlainBytes {
    static constexpr UINT size = N;
    BYTE bytes[N];
    LONG Int32At(UINT at) const
    {
        return LONG(DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 | DWORD(bytes[at + 2]) << 16 |
                    DWORD(bytes[at + 3]) << 24);
    }
    void SetInt32At(UINT at, LONG v)
    {
        for (UINT i = 0; i < 4; ++i)
            bytes[at + i] = BYTE(DWORD(v) >> (8 * i));
    }
    WORD Word16At(UINT at) const { return WORD(bytes[at] | bytes[at + 1] << 8); }
    void SetWord16At(UINT at, WORD v)
    {
        bytes[at] = BYTE(v);
        bytes[at + 1] = BYTE(v >> 8);
    }
    float FloatAt(UINT at) const { return std::bit_cast<float>(Int32At(at)); }
    void SetFloatAt(UINT at, float v) { SetInt32At(at, std::bit_cast<LONG>(v)); }
    friend bool operator==(const PlainBytes&, const PlainBytes&) = default;
};
void TransferBytes(CArchive& ar, BYTE* bytes, UINT count);
template <UINT N>
void TransferRecord(CArchive& ar, PlainBytes<N>& block)
{
    TransferBytes(ar, block.bytes, N);
}

// Atom type, record 304, 92 bytes. The int32 at 88 is the length of extra data that follows the
// record; convert writes none.
struct tagATOMTYPE {
    SHORT Element;  // 256 for a mixed site
    SHORT ComponentCount;
    BYTE ComponentElements[8];
    float ComponentCharges[8];
    DWORD ComponentColors[8];
    float Charge;
    float EffectiveRadius;
    LONG DesignIndex;
    LONG ExtraLength;
    friend bool operator==(const tagATOMTYPE&, const tagATOMTYPE&) = default;
};
constexpr UINT AtomTypeRecordSize = 92;
void TransferRecord(CArchive& ar, tagATOMTYPE& type);
// A new atom type: all zero, with oxidation number and bond radius -999 and no extra data (-1).
void InitAtomTypeRecord(tagATOMTYPE& type);

// Bond type, record 305, 26 bytes; the int32 at 22 is the length of extra data that follows.
struct tagBONDTYPE {
    LONG first;
    LONG second;
    float minimum;
    float maximum;
    SHORT flag;
    LONG DesignIndex;
    LONG ExtraLength;
    friend bool operator==(const tagBONDTYPE&, const tagBONDTYPE&) = default;
};
constexpr UINT BondTypeRecordSize = 26;
void TransferRecord(CArchive& ar, tagBONDTYPE& type);

// One created atom, record 306, 20 bytes.
struct tagATOM {
    SymmetryCode code;
    LONG DesignIndex;
    LONG LabelIndex;  // -1 none
    SHORT displayFlag;
    BYTE flags;  // bit 7 flagged, bit 2 marked
    BYTE extra;
    friend bool operator==(const tagATOM&, const tagATOM&) = default;
};
constexpr UINT AtomRecordSize = 20;
void TransferRecord(CArchive& ar, tagATOM& atom);

// One created bond, record 307, 32 bytes.
struct tagBOND {
    LONG first;
    LONG second;
    LONG links[2];  // -1
    SHORT value;
    SHORT extra;
    LONG DesignIndex;
    LONG LabelIndex;  // -1 none
    SHORT displayFlag;
    SHORT last;
    friend bool operator==(const tagBOND&, const tagBOND&) = default;
};
constexpr UINT BondRecordSize = 32;
void TransferRecord(CArchive& ar, tagBOND& bond);

using AtomDesignRecord = PlainBytes<62>;  // record 320
using BondDesignRecord = PlainBytes<50>;  // record 321

// An atom or bond label, records 322 and 323: 68 bytes as held, the text's length at byte 64, and
// the text, which follows them in the record.
struct LabelRecord {
    static constexpr UINT HeadSize = 68;
    static constexpr UINT TextLengthAt = 64;
    PlainBytes<HeadSize> head;
    std::vector<BYTE> text;
    friend bool operator==(const LabelRecord&, const LabelRecord&) = default;
};

// A user text, record 324: 80 bytes as held, the text's length at byte 76, then the text.
struct UserTextRecord {
    static constexpr UINT HeadSize = 80;
    static constexpr UINT TextLengthAt = 76;
    PlainBytes<HeadSize> head;
    std::vector<BYTE> text;
    friend bool operator==(const UserTextRecord&, const UserTextRecord&) = default;
};

// A coordination polyhedron, record 308: the 88-byte head, whose 16-bit value at 6 is the face
// count, and 44 bytes per face.
struct PolyhedronRecord {
    static constexpr UINT HeadSize = 88;
    static constexpr UINT FaceSize = 44;
    static constexpr UINT FaceCountAt = 6;
    PlainBytes<HeadSize> head;
    std::vector<std::array<BYTE, FaceSize>> faces;
    friend bool operator==(const PolyhedronRecord&, const PolyhedronRecord&) = default;
};

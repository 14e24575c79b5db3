// Expected bytes of convert's records, built field by field from their layout tables.
#pragma once

#include "vezavod/vezavoder.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vezavodtest {

using recordbytes::Bytes;
using recordbytes::Put16;
using recordbytes::Put32;
using recordbytes::Put8;
using recordbytes::PutField;
using recordbytes::PutFloat;
using recordbytes::PutText;

// The record stream the converter writes.
inline Bytes WriteRecord(CVezavoder& v)
{
    // The converter is not const because writing changes it: its polyhedra are consumed, so a
    // second call on the same object gives a shorter stream.
    return recordbytes::Store([&](CArchive& ar) { v.WriteRecordStream(ar); });
}

inline void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

inline void PutCode(Bytes& out, const SymmetryCode& code)
{
    // A code takes 8 bytes: 4 for the index, 3 for the translation and 1 for opCentring. The
    // translation bytes are signed. The sizes of the connection, atom and geometry records build
    // on these 8 bytes.
    Put32(out, code.parmIndex);
    for (signed char t : code.translation)
        Put8(out, t);
    Put8(out, code.opCentring);
}

template <UINT N>
void PutPlain(Bytes& out, const PlainBytes<N>& block)
{
    // The block's bytes go out unchanged, and N comes from the block's type, so the caller's
    // length word has to agree with that N.
    out.insert(out.end(), block.bytes, block.bytes + N);
}

// Record 288.
inline void PutParm(Bytes& out, const tagPARM& p)
{
    // The fields add up to 66 bytes: 2 + 8 for the bytes and the label, 36 for nine floats, 4
    // single bytes, 8 for two floats and 8 for two integers. The size passed with tag 288 must
    // stay equal to this sum.
    Put8(out, p.element);
    Put8(out, p.hydrogens);
    out.insert(out.end(), p.label, p.label + 8);
    for (float f : {p.charge, p.x, p.y, p.z, p.sx, p.sy, p.sz, p.occupancy, p.occupancyEsd})
        PutFloat(out, f);
    for (int b : {int(p.wyckoff), int(p.multiplicity), int(p.displacementKind), int(p.flags)})
        Put8(out, b);
    PutFloat(out, p.isotropic);
    PutFloat(out, p.isotropicEsd);
    Put32(out, p.attachedTo);
    Put32(out, p.atomType);
}

// Record 289.
inline void PutTherm(Bytes& out, const tagTHERM& t)
{
    Put32(out, t.parm);
    for (float f : t.values)
        PutFloat(out, f);
    for (float f : t.esds)
        PutFloat(out, f);
}

// Record 296.
inline void PutDisorder(Bytes& out, const tagDISORDER& d)
{
    Put32(out, d.parm);
    out.insert(out.end(), d.assembly, d.assembly + 8);
    out.insert(out.end(), d.group, d.group + 8);
}

// Records 292 and 298.
inline void PutConn(Bytes& out, const tagCONN& c)
{
    // Two codes of 8 bytes, a float and 4 extra bytes make 24, the size given for both tags.
    PutCode(out, c.first);
    PutCode(out, c.second);
    PutFloat(out, c.value);
    out.insert(out.end(), c.extra, c.extra + 4);
}

// Record 299.
inline void PutHBondLink(Bytes& out, const tagHBONDLINK& l)
{
    for (const SymmetryCode& c : l.codes)
        PutCode(out, c);
    out.insert(out.end(), l.extra, l.extra + 4);
}

// Record 304.
inline void PutAtomType(Bytes& out, const tagATOMTYPE& t)
{
    // The record takes 92 bytes, and ExtraLength, its last field, starts at byte 88. The damage
    // tests patch it at that offset, so a field added here moves their target too.
    Put16(out, t.Element);
    Put16(out, t.ComponentCount);
    out.insert(out.end(), t.ComponentElements, t.ComponentElements + 8);
    for (float f : t.ComponentCharges)
        PutFloat(out, f);
    for (DWORD c : t.ComponentColors)
        Put32(out, c);
    PutFloat(out, t.Charge);
    PutFloat(out, t.EffectiveRadius);
    Put32(out, t.DesignIndex);
    Put32(out, t.ExtraLength);
}

// Record 305.
inline void PutBondType(Bytes& out, const tagBONDTYPE& t)
{
    Put32(out, t.first);
    Put32(out, t.second);
    PutFloat(out, t.minimum);
    PutFloat(out, t.maximum);
    // The 16-bit flag sits at byte 16 and DesignIndex follows directly at 18, so ExtraLength is at
    // 22 and the record ends at 26. Written field by field, the layout has no alignment gap.
    Put16(out, t.flag);
    Put32(out, t.DesignIndex);
    Put32(out, t.ExtraLength);
}

// Record 306.
inline void PutAtom(Bytes& out, const tagATOM& a)
{
    PutCode(out, a.code);
    Put32(out, a.DesignIndex);
    Put32(out, a.LabelIndex);
    Put16(out, a.displayFlag);
    Put8(out, a.flags);
    Put8(out, a.extra);
}

// Record 307.
inline void PutBond(Bytes& out, const tagBOND& b)
{
    for (LONG v : {b.first, b.second, b.links[0], b.links[1]})
        Put32(out, v);
    Put16(out, b.value);
    Put16(out, b.extra);
    Put32(out, b.DesignIndex);
    Put32(out, b.LabelIndex);
    Put16(out, b.displayFlag);
    Put16(out, b.last);
}

// Records 352 to 355: the codes, the floats, the two bytes.
template <typename Geometry>
void PutGeometry(Bytes& out, const Geometry& g, std::initializer_list<float> values, int last)
{
    // The number of codes comes from the geometry type. With two floats, a distance has two codes
    // and takes 16 + 8 + 2 = 26 bytes, an angle with three takes 34 and a torsion with four takes
    // 42. The final byte is passed in because its member differs: bond for distances, extra for
    // the others.
    for (const SymmetryCode& c : g.codes)
        PutCode(out, c);
    for (float f : values)
        PutFloat(out, f);
    Put8(out, g.publish);
    Put8(out, last);
}

inline void PutTextRecord(Bytes& out, int tag, const std::string& text)
{
    // The text is stored with a terminating zero, which both lengths count. "Rock salt" has 9
    // characters, so its own length word is 10 and the record length is 14, which adds the 4 bytes
    // of that word.
    Put32(out, tag);
    Put32(out, std::int64_t(text.size()) + 5);
    Put32(out, std::int64_t(text.size()) + 1);
    PutText(out, text);
    Put8(out, 0);
}

inline void PutStructureHead(Bytes& out)
{
    // The length 6 is given explicitly so that the zero at the end of the signature is kept. With
    // the 16-bit word and the 32-bit word behind it the head is 12 bytes long, which is where the
    // first record starts.
    PutText(out, std::string("VSF2\x1A\0", 6));
    Put16(out, 512);
    Put32(out, 0x3C810F8A);
}

// Tag, length, version 1 and count, for an array of count records of size bytes.
inline void PutArrayHead(Bytes& out, int tag, int count, int size)
{
    Put32(out, tag);
    // The length leaves out the tag and length words themselves but counts version and count: two
    // records of 66 bytes give 8 + 132 = 140.
    Put32(out, 8 + count * size);
    Put32(out, 1);
    Put32(out, count);
}

inline void PutBlockHead(Bytes& out, int tag, int size)
{
    Put32(out, tag);
    // The extra 4 bytes are the version word, so size is only what the caller writes after this
    // head.
    Put32(out, 4 + size);
    Put32(out, 1);
}

inline std::int32_t Int32At(const Bytes& b, size_t at)
{
    // Little-endian, whatever the host's byte order. The top byte is widened to unsigned before
    // the shift, because a value of 0x80 or more would not fit a signed int. There is no bounds
    // check: the caller must have 4 bytes left at this offset.
    return std::int32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24);
}

// The tags of a record in their order, walked by their length words, the end tag included.
inline std::vector<int> TagsOf(const Bytes& b)
{
    std::vector<int> tags;
    size_t at = 12;
    // A tag and its length need 8 bytes, so the walk stops before it would read beyond the data.
    while (at + 8 <= b.size()) {
        const int tag = Int32At(b, at);
        const int length = Int32At(b, at + 4);
        tags.push_back(tag);
        at += 8 + size_t(length);
        if (tag == 0)
            break;
    }
    // This also fails when bytes follow the end tag, or when a length steps past the end, so
    // calling the function is a check in itself.
    EXPECT_EQ(at, b.size()) << "the length words walk to the end";
    return tags;
}

}  // namespace vezavodtest

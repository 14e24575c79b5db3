#include "oldbinary.h"

#include "convert.h"
#include "vezavoder.h"

#include "orvix/orvix_record.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char OldBinaryMagic[24] = "Vistrel Structure File\x1A";

// The fifteen texts of a structure head, in the order of its offset list.
CString CVezavoder::*const OldTexts[OldTextCount] = {
    &CVezavoder::m_strAuthors,           &CVezavoder::m_strPublTitle,         &CVezavoder::m_strPublComment,
    &CVezavoder::m_strText515,           &CVezavoder::m_strText512,           &CVezavoder::m_strFormulaSum,
    &CVezavoder::m_strFormulaStructural, &CVezavoder::m_strFormulaAnalytical, &CVezavoder::m_strAnxFormula,
    &CVezavoder::m_strNameCommon,        &CVezavoder::m_strNameSystematic,    &CVezavoder::m_strStructureType,
    &CVezavoder::m_strMineralName,       &CVezavoder::m_strCompoundSource,    &CVezavoder::m_strWyckoffSequence};

// The four journal numbers of the head, at 54, 56, 58 and 60.
char (CVezavoder::*const OldJournalNumbers[4])[JournalFieldSize] = {
    &CVezavoder::m_szYear, &CVezavoder::m_szVolume, &CVezavoder::m_szFirstPage, &CVezavoder::m_szLastPage};

// Runs of the display block copied as they are: block offset, display-record offset, size.
struct Span {
    UINT block;
    UINT record;
    UINT size;
};
constexpr Span DisplaySpans[] = {{0, 0, 64},     {64, 64, 32},    {96, 104, 20},  {116, 128, 16}, {150, 152, 52},
                                 {202, 204, 44}, {246, 248, 192}, {438, 440, 24}, {462, 148, 4}};
// Bits of the display block's flag word at 132 and the display-record bytes they switch.
struct FlagBit {
    int bit;
    UINT record;
};
constexpr FlagBit DisplayFlagBits[] = {{0, 480}, {1, 481}, {2, 482},  {3, 483}, {4, 484},
                                       {5, 488}, {7, 485}, {15, 486}, {16, 487}};
constexpr LONG WrittenDisplayFlags = 0x7C40;  // bits 6 and 10 to 14
constexpr UINT DisplayFlagWordAt = 132;
constexpr UINT AtomLabelFontAt = 466;
constexpr UINT BondLabelFontAt = 516;
constexpr UINT AtomLabelColourAt = 566;
constexpr UINT BondLabelColourAt = 570;

// Offsets inside the label record: colour, face name, font flags.
constexpr UINT LabelColourAt = 20;
constexpr UINT LabelFaceAt = 24;
constexpr UINT LabelFontFlagsAt = 56;

// A file whose counts, offsets or indices do not fit its blocks.
struct DamagedFile {};

void Check(bool holds)
{
    if (!holds)
        throw DamagedFile{};
}

// The bytes of the file from a structure block's start to the file's end; every access is
// checked against them.
class OldBlock {
public:
    explicit OldBlock(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}
    const BYTE* At(ULONGLONG offset, ULONGLONG n) const
    {
        Check(offset <= m_bytes.size() && n <= m_bytes.size() - offset);
        return m_bytes.data() + offset;
    }
    // count records of size at a block offset from the head; -1 is allowed only for none.
    const BYTE* Records(ULONGLONG count, LONG offset, UINT size) const
    {
        if (count == 0)
            return nullptr;
        Check(offset >= 0);
        return At(ULONGLONG(offset), count * size);
    }
    void Seek(ULONGLONG offset) { m_pos = offset; }
    const BYTE* Take(ULONGLONG n)
    {
        const BYTE* p = At(m_pos, n);
        m_pos += n;
        return p;
    }

private:
    std::vector<BYTE> m_bytes;
    ULONGLONG m_pos = 0;
};

// The text of a field of at most size characters, ended early by a zero byte.
CString FieldText(const BYTE* p, size_t size)
{
    const size_t n = std::find(p, p + size, BYTE(0)) - p;
    return CString(reinterpret_cast<const char*>(p), int(n));
}

// A field of size bytes whose last is its terminator into a fixed text field.
void CopyField(char* destination, size_t destinationSize, const BYTE* p, size_t size)
{
    std::memset(destination, 0, destinationSize);
    const size_t n = std::min(size - 1, destinationSize - 1);
    for (size_t i = 0; i < n && p[i]; ++i)
        destination[i] = char(p[i]);
}

// A text into a field of size bytes, cut to leave the field's last byte zero.
void PutField(BYTE* p, size_t size, const char* text)
{
    for (size_t i = 0; i + 1 < size && text[i]; ++i)
        p[i] = BYTE(text[i]);
}

VezavodDate OldDate(const BYTE* p)
{
    return VezavodDate{OldWord(p), p[2], p[3]};
}

void PutOldDate(BYTE* p, const VezavodDate& date)
{
    PutOldWord(p, date.year);
    p[2] = date.month;
    p[3] = date.day;
}

SymmetryCode OldCode(LONG site, const BYTE* p)
{
    SymmetryCode code;
    code.parmIndex = site;
    for (int i = 0; i < 3; ++i)
        code.translation[i] = static_cast<signed char>(p[i]);
    code.opCentring = p[3];
    return code;
}

void PutOldCode(BYTE* p, const SymmetryCode& code)
{
    for (int i = 0; i < 3; ++i)
        p[i] = BYTE(code.translation[i]);
    p[3] = code.opCentring;
}

LONG OldColourOrNone(const BYTE* p)
{
    const LONG colour = OldLong(p);
    return colour == 0 ? -1 : colour;
}

// The label font of the display block onto every label, and its colour onto the labels that
// have none of their own.
void ApplyLabelFont(CArray<LabelRecord>& labels, const BYTE* block, UINT fontAt, UINT colourAt)
{
    LOGFONTA font;
    LONG flags;
    VezavodLabelFont(const_cast<BYTE*>(block + fontAt), font, flags, 1);
    const LONG colour = OldColourOrNone(block + colourAt);
    for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
        PlainBytes<LabelRecord::HeadSize>& head = labels[i].head;
        std::memcpy(head.bytes + LabelFaceAt, font.lfFaceName, LF_FACESIZE);
        head.SetInt32At(LabelFontFlagsAt, flags);
        if (head.Int32At(LabelColourAt) == -1)
            head.SetInt32At(LabelColourAt, colour);
    }
}

// The label font's flags and face name from the first label, and its colour; zeros without one.
void PutLabelFont(BYTE* block, const CArray<LabelRecord>& labels, UINT fontAt, UINT colourAt)
{
    LOGFONTA font;
    LONG flags = 0;
    LONG colour = 0;
    if (labels.GetSize() > 0) {
        const PlainBytes<LabelRecord::HeadSize>& head = labels[0].head;
        std::memcpy(font.lfFaceName, head.bytes + LabelFaceAt, LF_FACESIZE);
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        flags = head.Int32At(LabelFontFlagsAt);
        colour = head.Int32At(LabelColourAt) == -1 ? 0 : head.Int32At(LabelColourAt);
    }
    VezavodLabelFont(block + fontAt, font, flags, 0);
    PutOldLong(block + colourAt, colour);
}

void ReadDisplayBlock(CVezavoder& v, const BYTE* block)
{
    DisplayDataBlock& display = v.m_displayData;
    for (const Span& span : DisplaySpans)
        std::memcpy(display.bytes + span.record, block + span.block, span.size);
    const DWORD flags = DWORD(OldLong(block + DisplayFlagWordAt));
    for (const FlagBit& flag : DisplayFlagBits)
        display.bytes[flag.record] = BYTE((flags >> flag.bit) & 1);
    display.SetWord16At(470, block[136]);
    display.SetWord16At(472, block[137]);
    for (UINT i = 0; i < 6; ++i)
        display.bytes[464 + i] = block[138 + 2 * i];
    ApplyLabelFont(v.m_aAtomLabels, block, AtomLabelFontAt, AtomLabelColourAt);
    ApplyLabelFont(v.m_aBondLabels, block, BondLabelFontAt, BondLabelColourAt);
}

void PutDisplayBlock(const CVezavoder& v, BYTE* block)
{
    const DisplayDataBlock& display = v.m_displayData;
    for (const Span& span : DisplaySpans)
        std::memcpy(block + span.block, display.bytes + span.record, span.size);
    LONG flags = WrittenDisplayFlags;
    for (const FlagBit& flag : DisplayFlagBits)
        if (display.bytes[flag.record])
            flags |= LONG(1) << flag.bit;
    PutOldLong(block + DisplayFlagWordAt, flags);
    block[136] = BYTE(display.Word16At(470));
    block[137] = BYTE(display.Word16At(472));
    for (UINT i = 0; i < 6; ++i)
        PutOldWord(block + 138 + 2 * i, display.bytes[464 + i]);
    PutLabelFont(block, v.m_aAtomLabels, AtomLabelFontAt, AtomLabelColourAt);
    PutLabelFont(block, v.m_aBondLabels, BondLabelFontAt, BondLabelColourAt);
}

// A 16-bit font record of the extension: its flag word to offset 60 and its face name to 28 of
// an overlay block.
template <UINT N>
void ApplyOverlayFont(PlainBytes<N>& overlay, const BYTE* oldFont)
{
    LOGFONTA font;
    LONG flags;
    VezavodLabelFont(const_cast<BYTE*>(oldFont), font, flags, 1);
    overlay.SetInt32At(60, flags);
    std::memcpy(overlay.bytes + 28, font.lfFaceName, LF_FACESIZE);
}

void ReadExtension(CVezavoder& v, OldBlock& block, LONG offset)
{
    Check(offset > 0);
    block.Seek(ULONGLONG(offset));
    const BYTE* e = block.Take(OldExtensionSize);
    v.m_coordSystem.SetWord16At(0, e[4] ? 1 : 0);
    v.m_legend.SetWord16At(0, e[5]);
    for (INT_PTR i = 0; i < v.m_aAtomDesigns.GetSize(); ++i) {
        std::memcpy(v.m_aAtomDesigns[i].bytes + 20, e + 6, 4);
        std::memcpy(v.m_aAtomDesigns[i].bytes + 24, e + 6, 4);
    }
    for (INT_PTR i = 0; i < v.m_aBonds.GetSize(); ++i) {
        const LONG design = v.m_aBonds[i].DesignIndex;
        std::memcpy(v.m_aBondDesigns[design].bytes + 12, e + (v.m_aBonds[i].displayFlag ? 14 : 10), 4);
    }
    std::memcpy(v.m_displayData.bytes + 96, e + 18, 4);
    ApplyOverlayFont(v.m_coordSystem, e + 22);
    ApplyOverlayFont(v.m_legend, e + 72);
    v.m_coordSystem.SetInt32At(24, OldColourOrNone(e + 122));
    v.m_legend.SetInt32At(24, OldColourOrNone(e + 126));
    v.m_displayData.bytes[489] = (e[130] >> 4) & 1;
    std::memcpy(v.m_displayData.bytes + 144, e + 132, 4);
    for (INT_PTR i = 0; i < v.m_listPolyhedra.GetSize(); ++i)
        std::memcpy(v.m_listPolyhedra[i].head.bytes + 12, e + 136, 4);

    const INT_PTR atoms = v.m_aAtoms.GetSize();
    for (const auto& [count, bit] : {std::pair{OldWord(e), BYTE(0x80)}, std::pair{OldWord(e + 2), BYTE(0x04)}}) {
        const BYTE* indices = block.Take(2ull * count);
        for (UINT i = 0; i < count; ++i) {
            const WORD atom = OldWord(indices + 2 * i);
            Check(atom < atoms);
            v.m_aAtoms[atom].flags |= bit;
        }
    }
    if (OldLong(e + 176) != 0) {
        const BYTE* s = block.Take(OldExtensionSubBlockSize);
        v.m_displayData.SetWord16At(476, OldWord(s));
        v.m_displayData.SetWord16At(478, OldWord(s + 2));
        std::memcpy(v.m_displayData.bytes + 100, s + 4, 4);
        std::memcpy(v.m_displayData.bytes + 124, s + 8, 4);
        for (INT_PTR i = 0; i < v.m_listPolyhedra.GetSize(); ++i) {
            std::memcpy(v.m_listPolyhedra[i].head.bytes + 50, s + 12, 4);
            std::memcpy(v.m_listPolyhedra[i].head.bytes + 54, s + 16, 4);
        }
        if (OldWord(s + 22))
            v.m_coordSystem.SetWord16At(0, v.m_coordSystem.Word16At(0) | 0x80);
        v.m_coordSystem.SetWord16At(2, OldWord(s + 24) == 0 ? 1 : 0);
        std::memcpy(v.m_coordSystem.bytes + 4, s + 26, 16);
        v.m_legend.SetFloatAt(20, OldWord(s + 42) ? 0.01f : 0.0f);
        v.m_legend.SetWord16At(2, OldWord(s + 44) == 1 ? 0 : 4);
        std::memcpy(v.m_legend.bytes + 4, s + 46, 16);
        const float corner = v.m_legend.FloatAt(12);
        v.m_legend.SetWord16At(0, corner < 0 ? 0 : 2);
        if (corner < 0)
            v.m_legend.SetFloatAt(12, -corner);
        v.m_displayData.SetWord16At(474, OldWord(s + 62));
    }

    // The atom designs' first value is relative to the display scale, which becomes 1.
    const float scale = v.m_displayData.FloatAt(92);
    for (INT_PTR i = 0; i < v.m_aAtomDesigns.GetSize(); ++i)
        v.m_aAtomDesigns[i].SetFloatAt(0, v.m_aAtomDesigns[i].FloatAt(0) * scale);
    v.m_displayData.SetFloatAt(92, 1.0f);
}

// A new atom design from a packed one and its two design values.
LONG AddAtomDesign(CVezavoder& v, const BYTE* packed, float first, float second)
{
    AtomDesignRecord design;
    CVezavoder::VezavodAtomDesign(const_cast<BYTE*>(packed), design, 1);
    design.SetFloatAt(0, first);
    design.SetFloatAt(4, second);
    return LONG(v.m_aAtomDesigns.Add(design));
}

LONG AddBondDesign(CVezavoder& v, const BYTE* packed)
{
    BondDesignRecord design;
    CVezavoder::VezavodBondDesign(const_cast<BYTE*>(packed), design, 1);
    return LONG(v.m_aBondDesigns.Add(design));
}

LONG PackedColour(const BYTE* p)
{
    const LONG colour = LONG(p[0] | p[1] << 8 | p[2] << 16);
    return colour == 0 ? -1 : colour;
}

// Labels of one kind; the atom or bond an index names gets the label, and its colour when the
// packed label's last byte asks for it with bit 1.
template <typename T>
void ReadLabels(OldBlock& block, WORD count, CArray<LabelRecord>& labels, CArray<T>& owners,
                const std::vector<LONG>& colours)
{
    for (UINT i = 0; i < count; ++i) {
        const BYTE* p = block.Take(OldLabelSize);
        LabelRecord label;
        CVezavoder::VezavodLabel(const_cast<BYTE*>(p + 2), label, 1);
        const WORD owner = OldWord(p);
        if (owner != 0xFFFF) {
            Check(owner < owners.GetSize());
            owners[owner].LabelIndex = LONG(labels.GetSize());
            if (p[7] & 0x02)
                label.head.SetInt32At(LabelColourAt, colours[owner]);
        }
        labels.Add(label);
    }
}

void CompletePolyhedron(PolyhedronRecord& polyhedron)
{
    PlainBytes<PolyhedronRecord::HeadSize>& head = polyhedron.head;
    head.SetInt32At(50, 0);
    head.SetFloatAt(54, 1.0f);
    for (UINT at : {58u, 62u, 66u, 82u})
        head.SetFloatAt(at, 1.0f);
    for (UINT at : {70u, 74u, 78u})
        head.SetFloatAt(at, 0.0f);
    head.bytes[86] = 128;
}

void ReadSecondSection(CVezavoder& v, OldBlock& block, LONG offset)
{
    Check(offset >= 0);
    block.Seek(ULONGLONG(offset));
    const BYTE* h = block.Take(OldSecondHeadSize);
    const WORD atomTypes = OldWord(h), bondTypes = OldWord(h + 2), reserved = OldWord(h + 4), atoms = OldWord(h + 6),
               bonds = OldWord(h + 8), atomLabels = OldWord(h + 10), bondLabels = OldWord(h + 12),
               userTexts = OldWord(h + 14), polyhedra = OldWord(h + 16);
    const ULONGLONG polyhedronBytes = DWORD(OldLong(h + 18));

    for (UINT i = 0; i < atomTypes; ++i) {
        const BYTE* p = block.Take(OldAtomTypeSize);
        tagATOMTYPE type{};
        type.Element = static_cast<SHORT>(OldWord(p));
        type.Charge = OldFloat(p + 2);
        type.EffectiveRadius = OldFloat(p + 10);
        type.DesignIndex = AddAtomDesign(v, p + 18, OldFloat(p + 6), OldFloat(p + 14));
        v.m_aAtomTypes.Add(type);
    }
    if (bondTypes != 0) {
        Check(ULONGLONG(bondTypes) * 2 == ULONGLONG(atomTypes) * (atomTypes + 1ull));
        for (LONG i = 0; i < atomTypes; ++i)
            for (LONG j = i; j < atomTypes; ++j) {
                const BYTE* p = block.Take(OldBondTypeSize);
                tagBONDTYPE type{};
                type.first = i;
                type.second = j;
                type.minimum = OldFloat(p + 12);
                type.maximum = OldFloat(p + 16);
                type.flag = ((OldWord(p) | OldWord(p + 2)) & 0x8000) ? 1 : 0;
                type.DesignIndex = AddBondDesign(v, p + 20);
                v.m_aBondTypes.Add(type);
            }
    }
    block.Take(ULONGLONG(reserved) * OldSecondReservedSize);

    const INT_PTR sites = v.m_aParms.GetSize();
    std::vector<LONG> atomColours, bondColours;
    for (UINT i = 0; i < atoms; ++i) {
        const BYTE* p = block.Take(OldAtomSize);
        const SHORT site = static_cast<SHORT>(OldWord(p));  // -1: a marker on no site
        Check(site >= -1 && site < sites);
        const BYTE flags = p[11];
        float first = Unset, second = Unset;
        if (atomTypes > 0) {
            const int type = flags & 0x7F;
            Check(type < atomTypes);
            const AtomDesignRecord& typeDesign = v.m_aAtomDesigns[v.m_aAtomTypes[type].DesignIndex];
            first = typeDesign.FloatAt(0);
            second = typeDesign.FloatAt(4);
        }
        if (atomTypes > 0 && site >= 0 && v.m_aParms[site].atomType == -1)
            v.m_aParms[site].atomType = flags & 0x7F;  // what the writer takes the index from
        tagATOM atom{};
        atom.code = OldCode(site, p + 2);
        atom.DesignIndex = AddAtomDesign(v, p + 6, first, second);
        atom.LabelIndex = -1;
        atom.flags = flags & 0x80;
        v.m_aAtoms.Add(atom);
        atomColours.push_back(PackedColour(p + 6));
    }
    for (UINT i = 0; i < bonds; ++i) {
        const BYTE* p = block.Take(OldBondSize);
        const SHORT first = static_cast<SHORT>(OldWord(p)), second = static_cast<SHORT>(OldWord(p + 2));
        Check(first >= 0 && first < atoms && second >= 0 && second < atoms);
        tagBOND bond{};
        bond.first = first;
        bond.second = second;
        bond.links[0] = bond.links[1] = -1;
        bond.value = static_cast<SHORT>(OldWord(p + 18));
        bond.DesignIndex = AddBondDesign(v, p + 4);
        bond.LabelIndex = -1;
        bond.displayFlag = (p[9] & 0x80) ? p[9] : 0;
        v.m_aBonds.Add(bond);
        bondColours.push_back(PackedColour(p + 4));
    }
    ReadLabels(block, atomLabels, v.m_aAtomLabels, v.m_aAtoms, atomColours);
    ReadLabels(block, bondLabels, v.m_aBondLabels, v.m_aBonds, bondColours);
    for (UINT i = 0; i < userTexts; ++i) {
        const BYTE* p = block.Take(OldUserTextSize);
        UserTextRecord text;
        CVezavoder::VezavodUserText(const_cast<BYTE*>(p), text, 1);
        const BYTE* t = block.Take(OldWord(p + 4));
        text.text.assign(t, t + OldWord(p + 4));
        v.m_aUserTexts.Add(text);
    }
    ULONGLONG left = polyhedronBytes;
    for (UINT i = 0; i < polyhedra; ++i) {
        Check(left >= OldPolyhedronSize);
        const BYTE* p = block.Take(OldPolyhedronSize);
        const WORD vertices = OldWord(p + 36);
        left -= OldPolyhedronSize;
        Check(left / OldVertexSize >= vertices);
        left -= ULONGLONG(vertices) * OldVertexSize;
        PolyhedronRecord polyhedron{};
        PutOldWord(polyhedron.head.bytes, OldWord(p));
        PutOldWord(polyhedron.head.bytes + 2, OldWord(p + 34));
        polyhedron.head.SetWord16At(PolyhedronRecord::FaceCountAt, vertices);
        CVezavoder::VezavodPolyhedronDesign(const_cast<BYTE*>(p + 2), polyhedron, 1);
        CompletePolyhedron(polyhedron);
        polyhedron.faces.resize(vertices);
        for (auto& face : polyhedron.faces) {
            face.fill(0);
            std::memcpy(face.data(), block.Take(OldVertexSize), OldVertexSize);
        }
        v.m_listPolyhedra.Add(polyhedron);
    }
    ReadDisplayBlock(v, block.Take(OldDisplayBlockSize));
}

void ReadStructureHead(CVezavoder& v, OldBlock& block)
{
    const BYTE* h = block.At(0, OldStructureHeadSize);
    v.m_nDatabase = OldWord(h);
    v.m_dateCreated = OldDate(h + 2);
    v.m_dateUpdated = OldDate(h + 6);
    v.m_dateRecorded = OldDate(h + 10);
    v.m_dateRevised = OldDate(h + 14);
    CopyField(v.m_szRefCode, sizeof v.m_szRefCode, h + 18, 9);
    v.m_strCasCode = FieldText(h + 27, 19);
    CopyField(v.m_szCoden, JournalFieldSize, h + 47, 7);
    for (UINT i = 0; i < 4; ++i) {
        char* field = v.*OldJournalNumbers[i];
        std::memset(field, 0, JournalFieldSize);
        if (const WORD number = OldWord(h + 54 + 2 * i))
            std::snprintf(field, JournalFieldSize, "%u", unsigned(number));
    }

    const WORD textArea = OldWord(h + 62);
    const BYTE* texts = block.At(OldStructureHeadSize, textArea);
    for (UINT i = 0; i < OldTextCount; ++i) {
        const LONG at = OldLong(h + 68 + 4 * i);
        if (at == -1)
            continue;
        Check(at >= 0 && at < textArea);
        const BYTE* end = std::find(texts + at, texts + textArea, BYTE(0));
        Check(end != texts + textArea);
        v.*OldTexts[i] = CString(reinterpret_cast<const char*>(texts + at), int(end - texts - at));
    }

    tagCRYSTALDATA& data = v.m_crystalData;
    data.formulaWeight = OldFloat(h + 128);
    data.measuredFormulaWeight = OldFloat(h + 132);
    data.meltingPoint = OldFloat(h + 136);
    data.rAll = OldFloat(h + 140);
    data.rObserved = OldFloat(h + 144);
    for (UINT i = 0; i < 12; ++i)
        v.m_cell[i] = OldFloat(h + 148 + 4 * i);
    data.volume = OldFloat(h + 196);
    data.volumeEsd = OldFloat(h + 200);
    data.Z = OldWord(h + 204) ? OldWord(h + 204) : -1;
    data.density = OldFloat(h + 206);
    data.measuredDensity = OldFloat(h + 210);
    v.m_nSpaceGroupNumber = h[216] ? h[216] : -1;
    v.m_nCentringType = static_cast<signed char>(h[217]);
    v.m_strHmSymbol = FieldText(h + 218, 15);
    if (v.m_strHmSymbol.IsEmpty())
        v.m_strHmSymbol = FieldText(h + 234, 11);
    v.m_strHallSymbol = FieldText(h + 246, 19);
    v.m_nSpaceGroupCode = -1;
    v.SetCentringVectors(v.m_nCentringType);

    const WORD operators = OldWord(h + 266);
    Check(operators <= CVezavoder::MaxFileOperators);
    if (const BYTE* p = block.Records(operators, OldLong(h + 268), OldOperatorSize)) {
        for (UINT i = 0; i < operators; ++i)
            for (UINT k = 0; k < 12; ++k)
                v.m_aOperators[i][k] = v.m_aFileOperators[i][k] = OldFloat(p + OldOperatorSize * i + 4 * k);
    }
    v.m_nOperators = v.m_nFileOperators = operators;
    block.Records(OldWord(h + 272), OldLong(h + 274), OldFirstReservedSize);

    const WORD sites = OldWord(h + 278);
    if (const BYTE* p = block.Records(sites, OldLong(h + 280), OldSiteSize)) {
        for (UINT i = 0; i < sites; ++i, p += OldSiteSize) {
            tagPARM parm;
            InitParm(parm);
            parm.element = p[0];
            parm.hydrogens = static_cast<signed char>(p[1]);
            CopyField(parm.label, sizeof parm.label, p + 2, 8);
            float* floats[] = {&parm.charge, &parm.x,  &parm.y,         &parm.z,           &parm.sx,
                               &parm.sy,     &parm.sz, &parm.occupancy, &parm.occupancyEsd};
            for (UINT k = 0; k < 9; ++k)
                *floats[k] = OldFloat(p + 10 + 4 * k);
            parm.wyckoff = char(p[46]);
            parm.multiplicity = p[47];
            parm.displacementKind = p[48];
            parm.flags = p[49];
            parm.isotropic = OldFloat(p + 50);
            parm.isotropicEsd = OldFloat(p + 54);
            v.m_aParms.Add(parm);
        }
    }
    const WORD therms = OldWord(h + 284);
    if (const BYTE* p = block.Records(therms, OldLong(h + 286), OldAnisoSize)) {
        for (UINT i = 0; i < therms; ++i, p += OldAnisoSize) {
            tagTHERM therm{};
            therm.parm = OldWord(p);
            Check(therm.parm < sites);
            for (UINT k = 0; k < 6; ++k) {
                therm.values[k] = OldFloat(p + 2 + 4 * k);
                therm.esds[k] = OldFloat(p + 26 + 4 * k);
            }
            v.m_aTherms.Add(therm);
        }
    }
    const WORD links = OldWord(h + 290);
    if (const BYTE* p = block.Records(links, OldLong(h + 292), OldLinkSize)) {
        for (UINT i = 0; i < links; ++i, p += OldLinkSize) {
            tagCONN conn;
            InitConnEntry(conn);
            Check(OldWord(p) < sites && OldWord(p + 6) < sites);
            conn.first = OldCode(OldWord(p), p + 2);
            conn.second = OldCode(OldWord(p + 6), p + 8);
            conn.extra[0] = p[12];
            conn.extra[1] = p[13];
            v.m_aConns.Add(conn);
        }
    }
}

}  // namespace

void WriteOldBinaryHead(CFile& file, int count, LONG tablePosition)
{
    BYTE head[OldBinaryFileHeadSize] = {};
    std::memcpy(head, OldBinaryMagic, sizeof OldBinaryMagic);
    PutOldWord(head + 24, OldBinaryVersion);
    PutOldWord(head + OldBinaryCountOffset, WORD(count));
    PutOldLong(head + OldBinaryTableOffset, tablePosition);
    file.Write(head, sizeof head);
}

void AppendOldBinaryTable(CFile& file, const CArray<LONG>& table)
{
    const ULONGLONG position = file.GetPosition();
    if (position > ULONGLONG(INT32_MAX))
        AfxThrowFileException(CFileException::diskFull);
    std::vector<BYTE> bytes(4 * size_t(table.GetSize()));
    for (INT_PTR i = 0; i < table.GetSize(); ++i)
        PutOldLong(bytes.data() + 4 * i, table[i]);
    file.Write(bytes.data(), UINT(bytes.size()));
    BYTE entry[4];
    PutOldLong(entry, LONG(position));
    file.Seek(OldBinaryTableOffset, CFile::begin);
    file.Write(entry, 4);
    file.SeekToEnd();
}

int CVezavoder::ReadOldBinary(int index)
{
    if (index < 0 || index >= m_aStructureOffsets.GetSize())
        return ConvertReadError;
    const ULONGLONG length = m_fileIn.GetLength();
    const ULONGLONG start = ULONGLONG(DWORD(m_aStructureOffsets[index]));
    if (start > length)
        return ConvertReadError;
    std::vector<BYTE> bytes(size_t(length - start));
    m_fileIn.Seek(LONGLONG(start), CFile::begin);
    if (m_fileIn.Read(bytes.data(), UINT(bytes.size())) != bytes.size())
        return ConvertReadError;
    OldBlock block(std::move(bytes));
    try {
        ReadStructureHead(*this, block);
        const BYTE* h = block.At(0, OldStructureHeadSize);
        const LONG second = OldLong(h + 296);
        if (second != -1) {
            ReadSecondSection(*this, block, second);
            if (const LONG extension = OldLong(h + 300))
                ReadExtension(*this, block, extension);
        }
    } catch (const DamagedFile&) {
        return ConvertReadError;
    }
    return 1;
}

namespace {

// A structure that does not fit the format's fields.
struct DoesNotFit {};

WORD Fit16(INT_PTR value)
{
    if (value < 0 || value > 0xFFFF)
        throw DoesNotFit{};
    return WORD(value);
}

SHORT FitSigned16(LONG value, LONG least = 0)
{
    if (value < least || value > 0x7FFF)
        throw DoesNotFit{};
    return SHORT(value);
}

// The space group as the head stores it: the structure's, completed from orvix's record of the
// code when the symbol, the number or the operators are missing.
struct OldSpaceGroup {
    int number;
    int centringType;
    CString symbol;
    CString hall;
    std::vector<std::array<float, 12>> operators;
};

OldSpaceGroup SpaceGroupOf(const CVezavoder& v)
{
    OldSpaceGroup group{v.m_nSpaceGroupNumber, v.m_nCentringType, v.m_strHmSymbol, v.m_strHallSymbol, {}};
    for (int i = 0; i < v.m_nOperators; ++i) {
        std::array<float, 12> op;
        std::copy(v.m_aOperators[i], v.m_aOperators[i] + 12, op.begin());
        group.operators.push_back(op);
    }
    OldSpaceGroup complete = group;
    OrvixRecord record;
    if ((group.symbol.IsEmpty() || group.number < 1 || group.operators.empty()) && v.m_nSpaceGroupCode > 0 &&
        record.Fill(v.m_nSpaceGroupCode)) {
        group.number = record.Number() >= 1 ? record.Number() : record.EquivalentNumber();
        for (const std::string& symbol : {record.FullSymbol(), record.ShortSymbol(), record.ExtendedSymbol()})
            if (!symbol.empty()) {
                group.symbol = symbol.c_str();
                break;
            }
        if (!record.HallSymbol().empty())
            group.hall = record.HallSymbol().c_str();
        group.centringType = record.LatticeType();
        if (group.operators.empty())
            for (int i = 0; i < record.OperatorCount(); ++i)
                group.operators.push_back(record.Operator(i));
    }
    return group;
}

void Append(std::vector<BYTE>& out, const BYTE* p, size_t n)
{
    out.insert(out.end(), p, p + n);
}

// The second section: head, types, atoms, bonds, labels, user texts, polyhedra, display block.
void PutSecondSection(const CVezavoder& v, std::vector<BYTE>& out)
{
    const INT_PTR types = v.m_aAtomTypes.GetSize();
    const INT_PTR bondTypes = v.m_aBondTypes.GetSize() ? types * (types + 1) / 2 : 0;
    ULONGLONG polyhedronBytes = 0;
    for (INT_PTR i = 0; i < v.m_listPolyhedra.GetSize(); ++i)
        polyhedronBytes += OldPolyhedronSize + OldVertexSize * ULONGLONG(Fit16(v.m_listPolyhedra[i].faces.size()));
    if (polyhedronBytes > 0xFFFFFFFFull)
        throw DoesNotFit{};
    BYTE h[OldSecondHeadSize] = {};
    const INT_PTR counts[] = {types,
                              bondTypes,
                              0,
                              v.m_aAtoms.GetSize(),
                              v.m_aBonds.GetSize(),
                              v.m_aAtomLabels.GetSize(),
                              v.m_aBondLabels.GetSize(),
                              v.m_aUserTexts.GetSize(),
                              v.m_listPolyhedra.GetSize()};
    for (UINT i = 0; i < 9; ++i)
        PutOldWord(h + 2 * i, Fit16(counts[i]));
    PutOldLong(h + 18, LONG(DWORD(polyhedronBytes)));
    Append(out, h, sizeof h);

    const auto atomDesign = [&v](LONG index) {
        return index >= 0 && index < v.m_aAtomDesigns.GetSize() ? v.m_aAtomDesigns[index] : AtomDesignRecord{};
    };
    const auto bondDesign = [&v](LONG index) {
        return index >= 0 && index < v.m_aBondDesigns.GetSize() ? v.m_aBondDesigns[index] : BondDesignRecord{};
    };
    const auto typeElement = [](const tagATOMTYPE& type) {
        return type.Element == 256 ? SHORT(type.ComponentElements[0]) : type.Element;
    };
    const auto typeCharge = [](const tagATOMTYPE& type) {
        return type.Element == 256 ? type.ComponentCharges[0] : type.Charge;
    };
    for (INT_PTR i = 0; i < types; ++i) {
        const tagATOMTYPE& type = v.m_aAtomTypes[i];
        AtomDesignRecord design = atomDesign(type.DesignIndex);
        BYTE p[OldAtomTypeSize] = {};
        PutOldWord(p, WORD(typeElement(type)));
        PutOldFloat(p + 2, typeCharge(type));
        PutOldFloat(p + 6, design.FloatAt(0));
        PutOldFloat(p + 10, type.EffectiveRadius);
        PutOldFloat(p + 14, design.FloatAt(4));
        CVezavoder::VezavodAtomDesign(p + 18, design, 0);
        Append(out, p, sizeof p);
    }
    if (bondTypes > 0)
        for (LONG i = 0; i < types; ++i)
            for (LONG j = i; j < types; ++j) {
                BYTE p[OldBondTypeSize] = {};
                const tagBONDTYPE* type = nullptr;
                for (INT_PTR k = 0; k < v.m_aBondTypes.GetSize() && !type; ++k) {
                    const tagBONDTYPE& t = v.m_aBondTypes[k];
                    if ((t.first == i && t.second == j) || (t.first == j && t.second == i))
                        type = &t;
                }
                const WORD flag = type && type->flag ? 0x8000 : 0;
                PutOldWord(p, WORD(typeElement(v.m_aAtomTypes[i]) | flag));
                PutOldWord(p + 2, WORD(typeElement(v.m_aAtomTypes[j]) | flag));
                PutOldFloat(p + 4, typeCharge(v.m_aAtomTypes[i]));
                PutOldFloat(p + 8, typeCharge(v.m_aAtomTypes[j]));
                if (type) {
                    PutOldFloat(p + 12, type->minimum);
                    PutOldFloat(p + 16, type->maximum);
                    BondDesignRecord design = bondDesign(type->DesignIndex);
                    CVezavoder::VezavodBondDesign(p + 20, design, 0);
                }
                Append(out, p, sizeof p);
            }
    for (INT_PTR i = 0; i < v.m_aAtoms.GetSize(); ++i) {
        const tagATOM& atom = v.m_aAtoms[i];
        BYTE p[OldAtomSize] = {};
        PutOldWord(p, WORD(FitSigned16(atom.code.parmIndex, -1)));
        PutOldCode(p + 2, atom.code);
        AtomDesignRecord design = atomDesign(atom.DesignIndex);
        CVezavoder::VezavodAtomDesign(p + 6, design, 0);
        // The site's atom type names the design values; a site without one takes the first type's.
        LONG type = 0;
        if (types > 0 && atom.code.parmIndex >= 0 && atom.code.parmIndex < v.m_aParms.GetSize())
            type = std::max<LONG>(v.m_aParms[atom.code.parmIndex].atomType, 0);
        if (type > 0x7F || (types > 0 && type >= types))
            throw DoesNotFit{};
        p[11] = BYTE((atom.flags & 0x80) | type);
        Append(out, p, sizeof p);
    }
    for (INT_PTR i = 0; i < v.m_aBonds.GetSize(); ++i) {
        const tagBOND& bond = v.m_aBonds[i];
        BYTE p[OldBondSize] = {};
        PutOldWord(p, WORD(FitSigned16(bond.first)));
        PutOldWord(p + 2, WORD(FitSigned16(bond.second)));
        BondDesignRecord design = bondDesign(bond.DesignIndex);
        CVezavoder::VezavodBondDesign(p + 4, design, 0);
        p[9] = (bond.displayFlag & 0x80) ? BYTE(bond.displayFlag) : 0;
        PutOldWord(p + 18, WORD(bond.value));
        PutOldWord(p + 20, 0xFFFF);
        PutOldWord(p + 22, 0xFFFF);
        Append(out, p, sizeof p);
    }
    const auto putLabels = [&out](const CArray<LabelRecord>& labels, const auto& owners) {
        for (INT_PTR i = 0; i < labels.GetSize(); ++i) {
            BYTE p[OldLabelSize] = {};
            WORD owner = 0xFFFF;
            for (INT_PTR k = 0; k < owners.GetSize(); ++k)
                if (owners[k].LabelIndex == i) {
                    owner = Fit16(k);
                    break;
                }
            PutOldWord(p, owner);
            LabelRecord label = labels[i];
            CVezavoder::VezavodLabel(p + 2, label, 0);
            Append(out, p, sizeof p);
        }
    };
    putLabels(v.m_aAtomLabels, v.m_aAtoms);
    putLabels(v.m_aBondLabels, v.m_aBonds);
    for (INT_PTR i = 0; i < v.m_aUserTexts.GetSize(); ++i) {
        UserTextRecord text = v.m_aUserTexts[i];
        text.head.SetInt32At(UserTextRecord::TextLengthAt, Fit16(text.text.size()));
        BYTE p[OldUserTextSize];
        CVezavoder::VezavodUserText(p, text, 0);
        Append(out, p, sizeof p);
        Append(out, text.text.data(), text.text.size());
    }
    for (INT_PTR i = 0; i < v.m_listPolyhedra.GetSize(); ++i) {
        PolyhedronRecord polyhedron = v.m_listPolyhedra[i];
        BYTE p[OldPolyhedronSize] = {};
        PutOldWord(p, polyhedron.head.Word16At(0));
        CVezavoder::VezavodPolyhedronDesign(p + 2, polyhedron, 0);
        PutOldWord(p + 34, polyhedron.head.Word16At(2));
        PutOldWord(p + 36, WORD(polyhedron.faces.size()));
        Append(out, p, sizeof p);
        for (const auto& face : polyhedron.faces)
            Append(out, face.data(), OldVertexSize);
    }
    BYTE display[OldDisplayBlockSize] = {};
    PutDisplayBlock(v, display);
    Append(out, display, sizeof display);
}

// The structure's whole block.
std::vector<BYTE> OldStructureBlock(const CVezavoder& v)
{
    const OldSpaceGroup group = SpaceGroupOf(v);
    std::vector<BYTE> textArea;
    LONG textOffsets[OldTextCount];
    for (UINT i = 0; i < OldTextCount; ++i) {
        const CString& text = v.*OldTexts[i];
        textOffsets[i] = text.IsEmpty() ? -1 : LONG(textArea.size());
        if (!text.IsEmpty()) {
            Append(textArea, reinterpret_cast<const BYTE*>(text.GetString()), size_t(text.GetLength()) + 1);
        }
    }
    const WORD textBytes = Fit16(textArea.size());
    if (group.operators.size() > size_t(CVezavoder::MaxFileOperators))
        throw DoesNotFit{};
    const WORD operators = WORD(group.operators.size());
    const WORD sites = Fit16(v.m_aParms.GetSize());
    const WORD therms = Fit16(v.m_aTherms.GetSize());

    std::vector<BYTE> out(OldStructureHeadSize, 0);
    BYTE* h = out.data();
    PutOldWord(h, WORD(v.m_nDatabase));
    PutOldDate(h + 2, v.m_dateCreated);
    PutOldDate(h + 6, v.m_dateUpdated);
    PutOldDate(h + 10, v.m_dateRecorded);
    PutOldDate(h + 14, v.m_dateRevised);
    PutField(h + 18, 9, v.m_szRefCode);
    PutField(h + 27, 20, v.m_strCasCode);
    PutField(h + 47, 7, v.m_szCoden);
    for (UINT i = 0; i < 4; ++i)
        PutOldWord(h + 54 + 2 * i, WORD(std::clamp(std::atoi(v.*OldJournalNumbers[i]), 0, 0xFFFF)));
    PutOldWord(h + 62, textBytes);
    PutOldLong(h + 64, OldStructureHeadSize);
    for (UINT i = 0; i < OldTextCount; ++i)
        PutOldLong(h + 68 + 4 * i, textOffsets[i]);
    const tagCRYSTALDATA& data = v.m_crystalData;
    const float numbers[] = {data.formulaWeight, data.measuredFormulaWeight, data.meltingPoint, data.rAll,
                             data.rObserved};
    for (UINT i = 0; i < 5; ++i)
        PutOldFloat(h + 128 + 4 * i, numbers[i]);
    for (UINT i = 0; i < 12; ++i)
        PutOldFloat(h + 148 + 4 * i, v.m_cell[i]);
    PutOldFloat(h + 196, data.volume);
    PutOldFloat(h + 200, data.volumeEsd);
    PutOldWord(h + 204, WORD(std::clamp<LONG>(data.Z, 0, 0xFFFF)));
    PutOldFloat(h + 206, data.density);
    PutOldFloat(h + 210, data.measuredDensity);
    h[216] = BYTE(std::clamp(group.number, 0, 255));
    h[217] = BYTE(group.centringType);
    PutField(h + 218, 16, group.symbol);
    PutField(h + 246, 20, group.hall);

    LONG at = LONG(OldStructureHeadSize) + textBytes;
    const auto putBlock = [h](UINT countAt, WORD count, LONG& offset, UINT size) {
        PutOldWord(h + countAt, count);
        PutOldLong(h + countAt + 2, count ? offset : -1);
        offset += LONG(count * size);
    };
    putBlock(266, operators, at, OldOperatorSize);
    LONG none = 0;
    putBlock(272, 0, none, OldFirstReservedSize);
    putBlock(278, sites, at, OldSiteSize);
    putBlock(284, therms, at, OldAnisoSize);
    putBlock(290, 0, none, OldLinkSize);
    PutOldLong(h + 296, at);
    PutOldLong(h + 300, 0);

    Append(out, textArea.data(), textArea.size());
    for (const auto& op : group.operators)
        for (float value : op) {
            BYTE p[4];
            PutOldFloat(p, value);
            Append(out, p, 4);
        }
    for (INT_PTR i = 0; i < sites; ++i) {
        const tagPARM& parm = v.m_aParms[i];
        BYTE p[OldSiteSize] = {};
        p[0] = parm.element;
        p[1] = BYTE(parm.hydrogens);
        PutField(p + 2, 8, parm.label);
        const float floats[] = {parm.charge, parm.x,  parm.y,         parm.z,           parm.sx,
                                parm.sy,     parm.sz, parm.occupancy, parm.occupancyEsd};
        for (UINT k = 0; k < 9; ++k)
            PutOldFloat(p + 10 + 4 * k, floats[k]);
        p[46] = BYTE(parm.wyckoff);
        p[47] = parm.multiplicity;
        p[48] = parm.displacementKind;
        p[49] = parm.flags;
        PutOldFloat(p + 50, parm.isotropic);
        PutOldFloat(p + 54, parm.isotropicEsd);
        Append(out, p, sizeof p);
    }
    for (INT_PTR i = 0; i < therms; ++i) {
        const tagTHERM& therm = v.m_aTherms[i];
        BYTE p[OldAnisoSize] = {};
        PutOldWord(p, Fit16(therm.parm));
        for (UINT k = 0; k < 6; ++k) {
            PutOldFloat(p + 2 + 4 * k, therm.values[k]);
            PutOldFloat(p + 26 + 4 * k, therm.esds[k]);
        }
        Append(out, p, sizeof p);
    }
    PutSecondSection(v, out);
    return out;
}

}  // namespace

int CVezavoder::WriteOldBinary(int index)
{
    std::vector<BYTE> block;
    try {
        block = OldStructureBlock(*this);
    } catch (const DoesNotFit&) {
        return ConvertWriteError;
    }
    const ULONGLONG position = m_fileOut.GetPosition();
    if (position > ULONGLONG(INT32_MAX))
        AfxThrowFileException(CFileException::diskFull);
    m_aOutputOffsets.SetAtGrow(index, LONG(position));
    m_fileOut.Write(block.data(), UINT(block.size()));
    return 1;
}

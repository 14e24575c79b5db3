// A converter whose every member holds something, and the comparison of two converters'
// structures member by member.
#pragma once

#include "vezavod/vezavoder.h"

#include "convertfiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace vezavodtest {

// Byte i is seed + 7 * i, cut to eight bits: seed 1 gives 1, 8, 15 and so on. As 7 is odd, no
// value returns within 256 bytes, so a block read back shifted or with bytes exchanged differs
// from the original. Blocks of different small seeds differ at every position.
template <UINT N>
PlainBytes<N> PatternBytes(int seed)
{
    PlainBytes<N> block;
    for (UINT i = 0; i < N; ++i)
        block.bytes[i] = BYTE(seed + 7 * i);
    return block;
}

// The bytes carry no terminating zero, so the length has to be kept in the head of the record that
// holds them.
inline std::vector<BYTE> TextBytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

// Operation and centring go through SetOperation, which knows how they are packed; the
// translations are cut to a signed char and so must lie between -128 and 127.
inline SymmetryCode Code(LONG parm, int op, int centring = 0, int tx = 0, int ty = 0, int tz = 0)
{
    SymmetryCode code;
    code.parmIndex = parm;
    code.translation[0] = static_cast<signed char>(tx);
    code.translation[1] = static_cast<signed char>(ty);
    code.translation[2] = static_cast<signed char>(tz);
    code.SetOperation(op, centring);
    return code;
}

// InitParm has to run first, since it would wipe the values given here; whatever is not given,
// such as charge or occupancy, stays unset. At most seven characters of the label are copied, and
// the eighth byte keeps the zero from InitParm, so a longer label is cut but still terminated.
inline tagPARM Site(int element, const char* label, float x, float y, float z)
{
    tagPARM parm;
    InitParm(parm);
    parm.element = BYTE(element);
    std::strncpy(parm.label, label, 7);
    parm.x = x;
    parm.y = y;
    parm.z = z;
    return parm;
}

// Every text, block and array of the structure filled, with five atoms so that the operators
// are written, and source format 1 so that the picture blocks are.
inline void FillEveryMember(CVezavoder& v)
{
    v.m_nFromFormat = 1;
    v.m_strTitle = "Rock salt";
    v.m_strText512 = "t512";
    v.m_dateCreated = {2001, 2, 3};
    v.m_dateUpdated = {2004, 5, 6};
    v.m_nDatabase = 1;
    v.m_dateRecorded = {1999, 12, 31};
    v.m_dateRevised = {2000, 1, 1};
    std::strcpy(v.m_szRefCode, "ICSD1234");
    v.m_strCasCode = "7647-14-5";
    std::strcpy(v.m_szCoden, "ZEKRDZ");
    std::strcpy(v.m_szYear, "1990");
    std::strcpy(v.m_szVolume, "12");
    std::strcpy(v.m_szFirstPage, "100");
    std::strcpy(v.m_szLastPage, "110");
    int n = 0;
    // The running count is added to the tag to vary the texts. The cast is needed because Format
    // takes its arguments unconverted and %d expects an int.
    for (LONG tag : TrailingTextTags)
        v.TextOfTag(tag)->Format("text %d", int(tag) + n++);
    // The last three values stay Unset, so that a partly filled cell is covered too.
    const float cell[12] = {5.64f, 5.64f, 5.64f, 90, 90, 90, 0.001f, 0.001f, 0.001f, Unset, Unset, Unset};
    std::memcpy(v.m_cell, cell, sizeof cell);
    // The values fit the cell: 5.64 cubed is about 179.4, and four formula units of 58.44 in that
    // volume give a density of 2.16. One weight is left Unset on purpose of coverage, next to
    // filled neighbours.
    v.m_crystalData = {179.4f, 0.1f, 2.16f, 2.17f, 58.44f, Unset, 1074, 4, 0.05f, 0.04f};
    // 0 counts as filled here, because an empty structure has -1.
    v.m_nSpaceGroupCode = 0;
    v.m_nSpaceGroupNumber = 225;
    v.m_strHmSymbol = "F m -3 m";
    v.m_strHallSymbol = "-F 4 2 3";
    v.m_nOperators = 2;
    // An operator is three rows of four floats, the rotation part followed by the translation,
    // which is zero in both.
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const float inversion[12] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0};
    std::memcpy(v.m_aOperators[0], identity, sizeof identity);
    std::memcpy(v.m_aOperators[1], inversion, sizeof inversion);
    v.SetCentringVectors(2);
    v.m_nCentringType = 2;

    // The two sites leave different members unset: sodium has no occupancy, chlorine no Wyckoff
    // letter.
    tagPARM na = Site(11, "Na1", 0, 0, 0);
    na.charge = 1;
    na.hydrogens = 0;
    na.wyckoff = 'a';
    na.multiplicity = 4;
    tagPARM cl = Site(17, "Cl1", 0.5f, 0.5f, 0.5f);
    cl.charge = -1;
    cl.occupancy = 1;
    v.m_aParms.Add(na);
    v.m_aParms.Add(cl);
    v.m_aTherms.Add(tagTHERM{1, {0.01f, 0.01f, 0.01f, 0, 0, 0}, {Unset, Unset, Unset, Unset, Unset, Unset}});
    v.m_aSiteTexts.Add(tagTEXTCHUNK{"sodium site", -1, 0});
    // The text has ten characters, more than the seven that Site copies into a label.
    v.m_aLongLabels.Add(tagTEXTCHUNK{"Chloride12", -1, 1});
    v.m_aDisorders.Add(tagDISORDER{1, "A", "1"});
    tagCONN conn;
    InitConnEntry(conn);
    conn.first = Code(0, 0);
    // Every part of the code is in use here, with a negative translation that would show a lost
    // sign.
    conn.second = Code(1, 1, 2, 1, 0, -1);
    conn.extra[1] = 0x10;
    v.m_aConns.Add(conn);
    // Add stores a copy, so the entry can be changed and used again; the two arrays then differ in
    // this value.
    conn.value = 2;
    v.m_aContactLinks.Add(conn);
    v.m_aHBondLinks.Add(tagHBONDLINK{{Code(0, 0), Code(1, 0), Code(0, 1)}, {1, 2, 3, 4}});
    v.m_aAtomTypes.Add(tagATOMTYPE{11, 1, {11}, {1}, {0xFF00FF}, 1, 1.02f, 0, 0});
    v.m_aAtomTypes.Add(tagATOMTYPE{17, 1, {17}, {-1}, {0x00FF00}, -1, 1.81f, 1, 0});
    v.m_aBondTypes.Add(tagBONDTYPE{0, 1, 2.5f, 3.0f, 1, 0, 0});
    // The loop makes the five records differ: sites alternate 0, 1, 0, 1, 0 while the operation
    // counts up, only atom 0 has 0 where the others have -1, and only atom 1 has 0x80. The BYTE
    // cast is required, as braces do not allow a narrowing from int.
    for (int i = 0; i < 5; ++i)
        v.m_aAtoms.Add(tagATOM{Code(i % 2, i), i % 2, i == 0 ? 0 : -1, 0, BYTE(i == 1 ? 0x80 : 0), 0});
    v.m_aBonds.Add(tagBOND{0, 1, {-1, -1}, 3, 0, 0, 0, 0, 0});
    v.m_aAtomDesigns.Add(PatternBytes<62>(1));
    v.m_aAtomDesigns.Add(PatternBytes<62>(2));
    v.m_aBondDesigns.Add(PatternBytes<50>(3));
    LabelRecord label{PatternBytes<LabelRecord::HeadSize>(4), TextBytes("Na1")};
    // The pattern also covers the length field, so the true length must be written over it. Length
    // and text belong together: when the text changes to "bond" below, the length is set to 4
    // before the record is added.
    label.head.SetInt32At(LabelRecord::TextLengthAt, 3);
    v.m_aAtomLabels.Add(label);
    label.text = TextBytes("bond");
    label.head.SetInt32At(LabelRecord::TextLengthAt, 4);
    v.m_aBondLabels.Add(label);
    UserTextRecord text{PatternBytes<UserTextRecord::HeadSize>(5), TextBytes("NaCl at 300 K")};
    text.head.SetInt32At(UserTextRecord::TextLengthAt, 13);
    v.m_aUserTexts.Add(text);
    PolyhedronRecord polyhedron{PatternBytes<PolyhedronRecord::HeadSize>(6), {}};
    // The count in the head must equal the number of faces in the list; each face gets its own
    // fill value so that an exchange shows.
    polyhedron.head.SetWord16At(PolyhedronRecord::FaceCountAt, 2);
    polyhedron.faces.resize(2);
    polyhedron.faces[0].fill(9);
    polyhedron.faces[1].fill(10);
    v.m_listPolyhedra.Add(polyhedron);
    // Legend and coordinate system have the same size, so different seeds are what reveals one
    // stored in place of the other.
    v.m_legend = PatternBytes<64>(11);
    v.m_coordSystem = PatternBytes<64>(12);
    v.m_displayData = PatternBytes<546>(13);
    // The distance is half the cell edge, 5.64 / 2 = 2.82. The four kinds of geometry entry hold
    // two, three, four and three symmetry codes.
    v.m_aDistances.Add(tagGEOMDIST{{Code(0, 0), Code(1, 0, 0, 1)}, 2.82f, 0.001f, 1, 1});
    v.m_aAngles.Add(tagGEOMANGLE{{Code(0, 0), Code(1, 0), Code(0, 2)}, 90, 0.01f, 1, 0});
    v.m_aTorsions.Add(tagGEOMTORSION{{Code(0, 0), Code(1, 0), Code(0, 2), Code(1, 3)}, 180, Unset, 0, 0});
    v.m_aHBonds.Add(tagGEOMHBOND{{Code(0, 0), Code(1, 0), Code(0, 1)}, {1, 0.1f, 2, 0.2f, 3, 0.3f, 170, 1}, 1, 0});
}

// Reads the text through reader from a converter whose input is that text.
inline int ReadText(CVezavoder& v, const std::string& text, int (CVezavoder::*reader)())
{
    convertfiles::WriteFile("input", text);
    // Closes the input of an earlier call without raising an error, so a test can read several
    // texts through one converter.
    v.m_fileIn.Abort();
    // The check is an EXPECT because the ASSERT macros of GoogleTest return without a value and
    // compile only in void functions.
    EXPECT_TRUE(v.m_fileIn.Open("input", CFile::modeRead | CFile::typeBinary));
    // Without this the reader would add to the structure left by the previous text.
    v.Reset();
    return (v.*reader)();
}

// What writer writes of the converter's structure.
inline std::string WrittenText(CVezavoder& v, int (CVezavoder::*writer)())
{
    EXPECT_TRUE(v.m_fileOut.Open("output", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_EQ((v.*writer)(), 1);
    // The file must be closed before it is read back, or output still held in a buffer could be
    // absent.
    v.m_fileOut.Close();
    return convertfiles::ReadFile("output");
}

// Different sizes end this function at once, because the loop would otherwise index past the end
// of the shorter array. Only this function returns; the caller goes on with its other members, so
// one run reports every array that differs. The text in what tells them apart in the messages.
template <typename T>
void ExpectSameArray(const CArray<T>& a, const CArray<T>& b, const char* what)
{
    ASSERT_EQ(a.GetSize(), b.GetSize()) << what;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        EXPECT_TRUE(a[i] == b[i]) << what << " " << i;
}

// How far two structures are compared: whole, or b as read from the record a wrote, which
// leaves out what the record does not carry back: the polyhedra the writer consumed, the dates of
// record 513, the journal name and the disorder records.
enum class Compare { Whole, AfterRecord };

// Every structure member compared.
inline void ExpectSameStructure(CVezavoder& a, CVezavoder& b, Compare compare = Compare::Whole)
{
    // Tag 513 is not in the list because it holds dates, which are compared below. A tag added
    // here needs a text of its own, since the pointer from TextOfTag is dereferenced.
    for (LONG tag :
         {511, 512, 515, 516, 517, 519, 520, 521, 528, 529, 530, 531, 532, 533, 534, 535, 536, 537, 544, 545, 546})
        if (tag != 521 || compare == Compare::Whole) {
            EXPECT_EQ(std::string(*a.TextOfTag(tag)), std::string(*b.TextOfTag(tag))) << tag;
        }
    if (compare == Compare::Whole) {
        EXPECT_TRUE(a.m_dateCreated == b.m_dateCreated);
        EXPECT_TRUE(a.m_dateUpdated == b.m_dateUpdated);
        ExpectSameArray(a.m_listPolyhedra, b.m_listPolyhedra, "polyhedra");
        ExpectSameArray(a.m_aDisorders, b.m_aDisorders, "disorders");
    }
    ExpectSameArray(a.m_aSiteTexts, b.m_aSiteTexts, "site texts");
    ExpectSameArray(a.m_aLongLabels, b.m_aLongLabels, "long labels");
    EXPECT_EQ(a.m_nDatabase, b.m_nDatabase);
    EXPECT_TRUE(a.m_dateRecorded == b.m_dateRecorded);
    EXPECT_TRUE(a.m_dateRevised == b.m_dateRevised);
    // The whole buffer is compared, including the bytes behind the terminating zero, so the rest
    // of a longer earlier text counts as a difference.
    EXPECT_EQ(0, std::memcmp(a.m_szRefCode, b.m_szRefCode, sizeof a.m_szRefCode));
    for (auto field : {&CVezavoder::m_szCoden, &CVezavoder::m_szYear, &CVezavoder::m_szVolume,
                       &CVezavoder::m_szFirstPage, &CVezavoder::m_szLastPage})
        EXPECT_EQ(0, std::memcmp(a.*field, b.*field, JournalFieldSize));
    EXPECT_EQ(0, std::memcmp(a.m_cell, b.m_cell, sizeof a.m_cell));
    EXPECT_TRUE(a.m_crystalData == b.m_crystalData);
    EXPECT_EQ(a.m_nSpaceGroupCode, b.m_nSpaceGroupCode);
    EXPECT_EQ(a.m_nSpaceGroupNumber, b.m_nSpaceGroupNumber);
    EXPECT_EQ(std::string(a.m_strHmSymbol), std::string(b.m_strHmSymbol));
    EXPECT_EQ(std::string(a.m_strHallSymbol), std::string(b.m_strHallSymbol));
    EXPECT_EQ(a.m_nOperators, b.m_nOperators);
    // Rows beyond m_nOperators are compared too, so operators left over from a previous structure
    // are found even when the counts agree. The centrings below are treated alike.
    EXPECT_EQ(0, std::memcmp(a.m_aOperators, b.m_aOperators, sizeof a.m_aOperators));
    EXPECT_EQ(a.m_nCentrings, b.m_nCentrings);
    EXPECT_EQ(0, std::memcmp(a.m_aCentrings, b.m_aCentrings, sizeof a.m_aCentrings));
    // Entries are compared position by position: the same sites in another order are a different
    // structure, because symmetry codes refer to them by index.
    ExpectSameArray(a.m_aParms, b.m_aParms, "parms");
    ExpectSameArray(a.m_aTherms, b.m_aTherms, "therms");
    ExpectSameArray(a.m_aConns, b.m_aConns, "conns");
    ExpectSameArray(a.m_aContactLinks, b.m_aContactLinks, "contact links");
    ExpectSameArray(a.m_aHBondLinks, b.m_aHBondLinks, "hydrogen-bond links");
    ExpectSameArray(a.m_aAtomTypes, b.m_aAtomTypes, "atom types");
    ExpectSameArray(a.m_aBondTypes, b.m_aBondTypes, "bond types");
    ExpectSameArray(a.m_aAtoms, b.m_aAtoms, "atoms");
    ExpectSameArray(a.m_aBonds, b.m_aBonds, "bonds");
    ExpectSameArray(a.m_aAtomDesigns, b.m_aAtomDesigns, "atom designs");
    ExpectSameArray(a.m_aBondDesigns, b.m_aBondDesigns, "bond designs");
    ExpectSameArray(a.m_aAtomLabels, b.m_aAtomLabels, "atom labels");
    ExpectSameArray(a.m_aBondLabels, b.m_aBondLabels, "bond labels");
    ExpectSameArray(a.m_aUserTexts, b.m_aUserTexts, "user texts");
    // After a record, filled picture blocks match only if the source format was 1, as
    // FillEveryMember sets it.
    EXPECT_TRUE(a.m_legend == b.m_legend);
    EXPECT_TRUE(a.m_coordSystem == b.m_coordSystem);
    EXPECT_TRUE(a.m_displayData == b.m_displayData);
    ExpectSameArray(a.m_aDistances, b.m_aDistances, "distances");
    ExpectSameArray(a.m_aAngles, b.m_aAngles, "angles");
    ExpectSameArray(a.m_aTorsions, b.m_aTorsions, "torsions");
    ExpectSameArray(a.m_aHBonds, b.m_aHBonds, "hydrogen bonds");
}

}  // namespace vezavodtest

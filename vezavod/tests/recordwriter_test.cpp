/*
 * Checks the record stream that the converter writes, byte by byte and tag by tag. ExpectedRecord
 * builds the same stream independently from the layout helpers, and one test compares the two for
 * a converter with every member filled. The others change a few members of a nearly empty
 * converter and look at which tags appear, or at single bytes. Order matters in two ways: records
 * come in a fixed sequence, and writing consumes the polyhedra, so expected bytes must be built
 * before the write.
 */
#include "vezavod/vezavoder.h"

#include "recordlayout.h"
#include "vezavodfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace recordbytes;
using namespace vezavodtest;

namespace {

template <typename T, typename Put>
void PutArray(Bytes& out, int tag, int size, const CArray<T>& array, Put put)
{
    // The size must equal what put appends for one element, because the length word is computed
    // from it and not from the bytes written.
    PutArrayHead(out, tag, int(array.GetSize()), size);
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        put(out, array[i]);
}

void PutTextChunk(Bytes& out, int tag, const tagTEXTCHUNK& chunk)
{
    const std::string text(chunk.text);
    Put32(out, tag);
    // The length counts parm, the text's length word, the text and its zero: 4 + 4 + size + 1.
    Put32(out, std::int64_t(text.size()) + 9);
    Put32(out, chunk.parm);
    Put32(out, std::int64_t(text.size()) + 1);
    PutText(out, text);
    Put8(out, 0);
}

template <typename Record>
void PutLabel(Bytes& out, int tag, const Record& record)
{
    Put32(out, tag);
    // Unlike a text chunk, a label has no separate length word and no terminating zero here; its
    // text length is a field inside the head, so head and text have to agree in the filled record.
    Put32(out, std::int64_t(record.text.size()) + Record::HeadSize + 4);
    Put32(out, 1);
    PutPlain(out, record.head);
    out.insert(out.end(), record.text.begin(), record.text.end());
}

// The record of FillEveryMember, laid out tag by tag in the writer's order.
Bytes ExpectedRecord(CVezavoder& v)
{
    Bytes b;
    PutStructureHead(b);
    PutTextRecord(b, 511, "Rock salt");
    PutTextRecord(b, 512, "t512");
    // 28 bytes follow the version: a 4-byte integer, two dates of 4 bytes and a field of 16.
    PutBlockHead(b, 514, 28);
    Put32(b, 1);
    // Each date is a 16-bit number followed by two single bytes: 1999, 12, 31 and then 2000, 1, 1.
    for (int d : {1999, 2000}) {
        Put16(b, d);
        Put8(b, d == 1999 ? 12 : 1);
        Put8(b, d == 1999 ? 31 : 1);
    }
    PutField(b, "ICSD1234", 16);
    PutTextRecord(b, 517, "7647-14-5");
    PutBlockHead(b, 518, 40);
    for (const char* field : {"ZEKRDZ", "1990", "12", "100", "110"})
        PutField(b, field, 8);
    int n = 0;
    // The tags stand in the writer's order, which is not numeric. Each text holds its tag plus its
    // place in this list: the first is "text 521", the second, for tag 528, is "text 529". All
    // differ, so two exchanged members would show up.
    for (int tag : {521, 528, 529, 516, 515, 530, 531, 532, 533, 534, 535, 544, 536, 537, 545, 546, 519, 520})
        PutTextRecord(b, tag, "text " + std::to_string(tag + n++));
    PutBlockHead(b, 256, 48);
    for (float f : {5.64f, 5.64f, 5.64f, 90.0f, 90.0f, 90.0f, 0.001f, 0.001f, 0.001f, -999.0f, -999.0f, -999.0f})
        PutFloat(b, f);
    PutBlockHead(b, 257, 40);
    for (float f : {179.4f, 0.1f, 2.16f, 2.17f, 58.44f, -999.0f, 1074.0f})
        PutFloat(b, f);
    Put32(b, 4);
    PutFloat(b, 0.05f);
    PutFloat(b, 0.04f);
    // The group number has no version word, so its length is just 4. It is written because the
    // code of the filled converter is 0; a positive code would be written alone as tag 272.
    Put32(b, 273);
    Put32(b, 4);
    Put32(b, 225);
    PutTextRecord(b, 274, "F m -3 m");
    PutTextRecord(b, 275, "-F 4 2 3");
    Put32(b, 276);
    Put32(b, 4 + 2 * 48);
    Put32(b, 2);
    // Two operators of 12 floats, three rows of four: the identity and the inversion, both with a
    // zero fourth column.
    for (float f : {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0})
        PutFloat(b, f);
    Put32(b, 277);
    Put32(b, 4 + 4 * 12);
    Put32(b, 4);
    // Four vectors of three floats: the origin and the three face centres.
    for (float f : {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f})
        PutFloat(b, f);
    PutArray(b, 288, 66, v.m_aParms, PutParm);
    PutArray(b, 289, 52, v.m_aTherms, PutTherm);
    PutTextChunk(b, 290, v.m_aSiteTexts[0]);
    PutTextChunk(b, 295, v.m_aLongLabels[0]);
    PutArray(b, 296, 20, v.m_aDisorders, PutDisorder);
    PutArray(b, 292, 24, v.m_aConns, PutConn);
    PutArray(b, 298, 24, v.m_aContactLinks, PutConn);
    PutArray(b, 299, 28, v.m_aHBondLinks, PutHBondLink);
    // Atom types get one record each with a block head, whereas the sites above share one record
    // with a count.
    for (INT_PTR i = 0; i < v.m_aAtomTypes.GetSize(); ++i) {
        PutBlockHead(b, 304, 92);
        PutAtomType(b, v.m_aAtomTypes[i]);
    }
    PutBlockHead(b, 305, 26);
    PutBondType(b, v.m_aBondTypes[0]);
    PutArray(b, 306, 20, v.m_aAtoms, PutAtom);
    PutArray(b, 307, 32, v.m_aBonds, PutBond);
    PutArray(b, 320, 62, v.m_aAtomDesigns, PutPlain<62>);
    PutArray(b, 321, 50, v.m_aBondDesigns, PutPlain<50>);
    PutLabel(b, 322, v.m_aAtomLabels[0]);
    PutLabel(b, 323, v.m_aBondLabels[0]);
    PutLabel(b, 324, v.m_aUserTexts[0]);
    const PolyhedronRecord& p = v.m_listPolyhedra[0];
    Put32(b, 308);
    // Two faces of 44 bytes, plus 92 for the version word and the polyhedron's head.
    Put32(b, 44 * 2 + 92);
    Put32(b, 1);
    PutPlain(b, p.head);
    for (const auto& face : p.faces)
        b.insert(b.end(), face.begin(), face.end());
    PutBlockHead(b, 325, 64);
    PutPlain(b, v.m_legend);
    PutBlockHead(b, 326, 64);
    PutPlain(b, v.m_coordSystem);
    PutBlockHead(b, 336, 546);
    PutPlain(b, v.m_displayData);
    PutArray(b, 352, 26, v.m_aDistances, [](Bytes& o, const tagGEOMDIST& g) {
        PutGeometry(o, g, {g.distance, g.esd}, g.bond);
    });
    PutArray(b, 353, 34, v.m_aAngles, [](Bytes& o, const tagGEOMANGLE& g) {
        PutGeometry(o, g, {g.angle, g.esd}, g.extra);
    });
    PutArray(b, 354, 42, v.m_aTorsions, [](Bytes& o, const tagGEOMTORSION& g) {
        PutGeometry(o, g, {g.angle, g.esd}, g.extra);
    });
    PutArray(b, 355, 58, v.m_aHBonds, [](Bytes& o, const tagGEOMHBOND& g) {
        // Three codes, eight floats and two bytes: 24 + 32 + 2 = 58.
        PutGeometry(
            o, g,
            {g.values[0], g.values[1], g.values[2], g.values[3], g.values[4], g.values[5], g.values[6], g.values[7]},
            g.extra);
    });
    Put32(b, 0);
    Put32(b, 0);
    return b;
}

TEST(VezavodRecordWriter, EveryTagByteForByte)
{
    CVezavoder v(1, 32, "", "");
    FillEveryMember(v);
    // Has to come before the write, since it reads the first polyhedron, which the writer then
    // removes.
    const Bytes expected = ExpectedRecord(v);
    const Bytes written = WriteRecord(v);
    // Comparing sizes first keeps the loop inside both buffers. The loop stops at the first
    // difference, because after a shifted byte nearly every later one would differ as well.
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(int(written[i]), int(expected[i])) << "byte " << i;
    EXPECT_TRUE(v.m_listPolyhedra.IsEmpty()) << "the polyhedra are consumed";
    // Called for the check inside it, that the lengths lead exactly to the end; the tags are not
    // needed.
    TagsOf(written);
}

TEST(VezavodRecordWriter, TagsAndTheirConditions)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and change
        // only the converter they are given.
        void (*change)(CVezavoder&);
        std::vector<int> tags;
    };
    // These four are written even for an empty structure. The tags of a case follow them in the
    // writer's order, and the end tag closes the list.
    const std::vector<int> head = {514, 518, 256, 257};
    auto with = [&](std::vector<int> middle) {
        std::vector<int> tags = head;
        tags.insert(tags.end(), middle.begin(), middle.end());
        tags.push_back(0);
        return tags;
    };
    // In these cases a positive code is written alone. With code 0 the number, symbols and
    // centrings are written instead, as far as they are set, and with a negative code none of
    // them. Operators appear with five atoms and no code set, but not with four atoms and code
    // 100. Arrays are written only when they hold something.
    const Case cases[] = {
        {"empty structure", [](CVezavoder&) {}, with({})},
        {"number 14 without symbols",
         [](CVezavoder& v) {
             v.m_nSpaceGroupCode = 0;
             v.m_nSpaceGroupNumber = 14;
         },
         with({273})},
        {"code with symbols, number and centrings",
         [](CVezavoder& v) {
             v.m_nSpaceGroupCode = 22500;
             v.m_nSpaceGroupNumber = 225;
             v.m_strHmSymbol = "F m -3 m";
             v.SetCentringVectors(2);
         },
         with({272})},
        {"code 0 with symbols and centrings",
         [](CVezavoder& v) {
             v.m_nSpaceGroupCode = 0;
             v.m_strHmSymbol = "F m -3 m";
             v.m_strHallSymbol = "-F 4 2 3";
             v.SetCentringVectors(2);
         },
         with({274, 275, 277})},
        {"lattice type 0 leaves no centrings",
         [](CVezavoder& v) {
             v.m_nSpaceGroupCode = 0;
             v.SetCentringVectors(0);
         },
         with({})},
        {"negative code",
         [](CVezavoder& v) {
             v.m_nSpaceGroupCode = -5;
             v.m_nSpaceGroupNumber = 14;
             v.m_strHmSymbol = "P 21/c";
             v.SetCentringVectors(1);
         },
         with({})},
        {"operators with four atoms",
         [](CVezavoder& v) {
             v.m_nSpaceGroupCode = 100;
             v.m_nOperators = 1;
             v.m_aAtoms.SetSize(4);
         },
         with({272, 306})},
        {"operators with five atoms",
         [](CVezavoder& v) {
             v.m_nOperators = 1;
             v.m_aAtoms.SetSize(5);
         },
         with({276, 306})},
        {"picture blocks of another source",
         [](CVezavoder& v) {
             v.m_nFromFormat = 7;
             v.m_aDistances.SetSize(1);
         },
         with({352})},
        {"picture blocks of the old binary format",
         [](CVezavoder& v) {
             v.m_nFromFormat = 1;
             v.m_aHBonds.SetSize(1);
         },
         with({325, 326, 336, 355})},
        {"empty site texts are skipped",
         [](CVezavoder& v) {
             v.m_aSiteTexts.Add(tagTEXTCHUNK{"", -1, 0});
             v.m_aLongLabels.Add(tagTEXTCHUNK{"Oxygen12", -1, 0});
         },
         with({295})},
    };
    for (const Case& c : cases) {
        // A new converter for each case, so no setting carries over. The format 13 given here is
        // not the one that brings in the three picture blocks; only the case that sets 1 gets
        // them.
        CVezavoder v(13, 32, "", "");
        c.change(v);
        EXPECT_EQ(TagsOf(WriteRecord(v)), c.tags) << c.what;
    }
}

TEST(VezavodRecordWriter, PolyhedraOnlyTheFirstTime)
{
    CVezavoder v(1, 32, "", "");
    FillEveryMember(v);
    const std::vector<int> first = TagsOf(WriteRecord(v));
    const std::vector<int> second = TagsOf(WriteRecord(v));
    EXPECT_EQ(std::count(first.begin(), first.end(), 308), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), 308), 0);
    // The filled structure has one polyhedron and thus one such record; the remaining records are
    // written again.
    EXPECT_EQ(first.size(), second.size() + 1);
}

TEST(VezavodRecordWriter, LongLabelChunkCountsTheBytesThatFollow)
{
    CVezavoder v(5, 32, "", "");
    v.m_aLongLabels.Add(tagTEXTCHUNK{"Carbon12abc", -1, 3});
    // Added after the long label but written before it, because the writer's order is fixed by tag
    // and not by the order of filling.
    v.m_aSiteTexts.Add(tagTEXTCHUNK{"abc", -1, 3});
    const Bytes b = WriteRecord(v);
    Bytes chunk;
    // For "abc" the length is 3 + 9 = 12 and the text length 4; for the 11 characters of the long
    // label they are 20 and 12. Searching for both chunks in one piece also proves that nothing
    // lies between them.
    for (int v32 : {290, 12, 3, 4})
        Put32(chunk, v32);
    PutText(chunk, std::string("abc\0", 4));
    for (int v32 : {295, 20, 3, 12})
        Put32(chunk, v32);
    PutText(chunk, std::string("Carbon12abc\0", 12));
    EXPECT_NE(std::search(b.begin(), b.end(), chunk.begin(), chunk.end()), b.end());
}

TEST(VezavodRecordWriter, FixedTextsAreTerminatedAndTypesCarryNoExtraData)
{
    CVezavoder v(5, 32, "", "");
    // The whole array is filled, leaving no zero in it, so the terminator found in the output must
    // come from the writer.
    std::memset(v.m_szRefCode, 'R', sizeof v.m_szRefCode);
    std::memset(v.m_szCoden, 'C', sizeof v.m_szCoden);
    tagATOMTYPE type{};
    // A non-zero extra length in memory, to show that the lengths of the type records still match
    // the bytes written.
    type.ExtraLength = 12;
    v.m_aAtomTypes.Add(type);
    tagBONDTYPE bondType{};
    bondType.ExtraLength = 3;
    v.m_aBondTypes.Add(bondType);
    const Bytes b = WriteRecord(v);
    // 514 begins at 12: tag, length, version, kind, two dates, then the code; 518 follows at 52.
    EXPECT_EQ(b[12 + 24 + 14], 'R');
    // The code starts 24 bytes into the record and has 16 bytes: the fifteenth keeps its letter
    // and the last is forced to zero.
    EXPECT_EQ(b[12 + 24 + 15], 0);
    EXPECT_EQ(b[52 + 12 + 6], 'C');
    // The fields of 518 start after 12 bytes of tag, length and version, and each has 8 bytes, so
    // index 7 is the end of the first.
    EXPECT_EQ(b[52 + 12 + 7], 0);
    EXPECT_EQ(TagsOf(b), (std::vector<int>{514, 518, 256, 257, 304, 305, 0}));
}

}  // namespace

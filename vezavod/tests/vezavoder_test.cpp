/*
 * Checks the parts a conversion rests on: the byte layout of the stored records, the state a
 * converter has when new and after Reset, and the lookups for centrings, elements, labels and
 * space groups. The layout tests send a record through TransferRecord into a byte buffer and
 * compare it with bytes put together by hand, so a moved or resized field shows at once. The reset
 * test fills a converter through the fixture, resets it and compares it with a new one. Each test
 * builds its own converters and records, so their order does not matter.
 */
#include "vezavod/elementtable.h"
#include "vezavod/spacegroupcode.h"
#include "vezavod/vezavoder.h"

#include "vezavodfixture.h"

#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace recordbytes;
using namespace vezavodtest;

namespace {

// The record is taken by value because TransferRecord serves both directions and needs an object
// it could also write to; a temporary such as tagPARM{} becomes one here.
template <typename T>
size_t StoredSize(T record)
{
    return Store([&](CArchive& ar) { TransferRecord(ar, record); }).size();
}

TEST(VezavodRecords, PlainRecordsKeepTheirSizes)
{
    EXPECT_EQ(StoredSize(tagPARM{}), 66u);
    EXPECT_EQ(StoredSize(tagTHERM{}), 52u);
    EXPECT_EQ(StoredSize(tagDISORDER{}), 20u);
    EXPECT_EQ(StoredSize(tagCONN{}), 24u);
    EXPECT_EQ(StoredSize(tagHBONDLINK{}), 28u);
    EXPECT_EQ(StoredSize(tagATOMTYPE{}), 92u);
    EXPECT_EQ(StoredSize(tagBONDTYPE{}), 26u);
    EXPECT_EQ(StoredSize(tagATOM{}), 20u);
    EXPECT_EQ(StoredSize(tagBOND{}), 32u);
    EXPECT_EQ(StoredSize(AtomDesignRecord{}), 62u);
    EXPECT_EQ(StoredSize(BondDesignRecord{}), 50u);
    // Each symmetry code adds 8 bytes: two, three and four codes give 26, 34 and 42, with 10 bytes
    // of other data each. The hydrogen bond has three codes and eight floats, 24 + 32, and 2 bytes
    // more, which makes 58.
    EXPECT_EQ(StoredSize(tagGEOMDIST{}), 26u);
    EXPECT_EQ(StoredSize(tagGEOMANGLE{}), 34u);
    EXPECT_EQ(StoredSize(tagGEOMTORSION{}), 42u);
    EXPECT_EQ(StoredSize(tagGEOMHBOND{}), 58u);
    EXPECT_EQ(StoredSize(LegendBlock{}), 64u);
    EXPECT_EQ(StoredSize(CoordSystemBlock{}), 64u);
    EXPECT_EQ(StoredSize(DisplayDataBlock{}), 546u);
    // Labels and user texts carry a text of varying length, so their fixed part is checked through
    // the constant instead of a stored record.
    EXPECT_EQ(LabelRecord::HeadSize + 4, 72u);
    EXPECT_EQ(UserTextRecord::HeadSize + 4, 84u);
}

TEST(VezavodRecords, ParameterEntryFollowsItsLayout)
{
    tagPARM parm = Site(11, "Na1", 0.25f, 0.5f, 0.75f);
    parm.hydrogens = -2;
    parm.wyckoff = 'b';
    parm.multiplicity = 4;
    parm.displacementKind = 4;
    parm.flags = 0x10;
    parm.isotropic = 0.012f;
    parm.attachedTo = 3;
    // The fields add up to the 66 bytes of the size test: two single bytes, 8 of label, nine
    // floats (36), four single bytes, two floats (8) and two 32-bit numbers (8). The floats that
    // Site and the lines above leave alone must appear as Unset, and the last number is the -1 of
    // a member nobody set.
    Bytes expected;
    Put8(expected, 11);
    Put8(expected, 0xFE);
    // The explicit length keeps the zero padding; without it the string would end after "Na1" and
    // all later fields would move up by five bytes.
    PutText(expected, std::string("Na1\0\0\0\0\0", 8));
    for (float f : {Unset, 0.25f, 0.5f, 0.75f, Unset, Unset, Unset, Unset, Unset})
        PutFloat(expected, f);
    for (int b : {int('b'), 4, 4, 0x10})
        Put8(expected, b);
    PutFloat(expected, 0.012f);
    PutFloat(expected, Unset);
    Put32(expected, 3);
    Put32(expected, -1);
    EXPECT_EQ(Store([&](CArchive& ar) { TransferRecord(ar, parm); }), expected);

    // Loading starts from the bytes built by hand, not from stored ones, so a mistake made alike
    // in both directions cannot cancel out.
    tagPARM back{};
    Load(expected, [&](CArchive& ar) { TransferRecord(ar, back); });
    EXPECT_TRUE(back == parm);
}

TEST(VezavodRecords, EmptyEntries)
{
    tagPARM parm;
    InitParm(parm);
    EXPECT_EQ(parm.element, 0);
    EXPECT_EQ(parm.label[0], 0);
    for (float f : {parm.charge, parm.x, parm.y, parm.z, parm.sx, parm.sy, parm.sz, parm.occupancy, parm.occupancyEsd,
                    parm.isotropic, parm.isotropicEsd})
        EXPECT_EQ(f, Unset);
    EXPECT_EQ(parm.wyckoff, '?');
    EXPECT_EQ(parm.multiplicity, 0);
    EXPECT_EQ(parm.attachedTo, -1);
    EXPECT_EQ(parm.atomType, -1);
    EXPECT_FALSE(HasPosition(parm));

    // Values are put in first to show that InitConnEntry overwrites an entry in use.
    tagCONN conn;
    conn.value = 5;
    conn.extra[2] = 1;
    InitConnEntry(conn);
    EXPECT_EQ(conn.value, Unset);
    EXPECT_TRUE(conn.first == SymmetryCode{});
    EXPECT_EQ(conn.extra[2], 0);
}

TEST(VezavodReset, LeavesNothingOfThePreviousStructure)
{
    CVezavoder fresh(7, 32, "in.res", "out.vsf");
    CVezavoder used(7, 32, "in.res", "out.vsf");
    FillEveryMember(used);
    used.m_nFileOperators = 3;
    used.m_aFileOperators[2][0] = 1;
    used.Reset();
    ExpectSameStructure(fresh, used);
    // ExpectSameStructure does not look at the file operators or the centring type, so they are
    // checked here. The others are compared with fixed values as well, because two converters
    // could agree and still both hold something.
    EXPECT_EQ(used.m_nFileOperators, 0);
    EXPECT_EQ(used.m_aFileOperators[2][0], 0);
    EXPECT_EQ(used.m_nCentringType, -1);
    EXPECT_EQ(used.m_nDatabase, 0);
    EXPECT_EQ(used.m_szRefCode[0], 0);
    EXPECT_EQ(used.m_dateCreated.year, 0);
}

TEST(VezavodReset, UnsetValues)
{
    CVezavoder v(13, 32, "a.xyz", "b.vsf");
    for (float f : v.m_cell)
        EXPECT_EQ(f, Unset);
    const tagCRYSTALDATA& d = v.m_crystalData;
    for (float f : {d.volume, d.volumeEsd, d.density, d.measuredDensity, d.formulaWeight, d.measuredFormulaWeight,
                    d.meltingPoint, d.rAll, d.rObserved})
        EXPECT_EQ(f, Unset);
    EXPECT_EQ(d.Z, -1);
    EXPECT_EQ(v.m_nSpaceGroupCode, -1);
    EXPECT_EQ(v.m_nSpaceGroupNumber, -1);
    EXPECT_EQ(v.m_nOperators, 0);
    EXPECT_EQ(v.m_nCentrings, 0);
    EXPECT_EQ(v.m_nFromFormat, 13);
    EXPECT_EQ(v.m_nToFormat, 32);
    EXPECT_EQ(std::string(v.m_strSource), "a.xyz");
    EXPECT_EQ(std::string(v.m_strDest), "b.vsf");
}

// The expected bytes of a 64-byte picture block: two 16-bit numbers, five floats, a 32-bit -1 and
// the font name take 4 + 20 + 4 + 5 = 33 bytes, and zeros fill the remaining 31.
Bytes Overlay(int first, int second, std::initializer_list<float> values)
{
    Bytes b;
    Put16(b, first);
    Put16(b, second);
    for (float f : values)
        PutFloat(b, f);
    Put32(b, -1);
    PutText(b, "Arial");
    b.resize(64, 0);
    return b;
}

TEST(VezavodReset, PictureBlocksGetTheirDefaults)
{
    CVezavoder v(1, 32, "", "");
    auto bytes = [](auto& block) { return Store([&](CArchive& ar) { TransferRecord(ar, block); }); };
    EXPECT_EQ(bytes(v.m_legend), Overlay(0, 4, {-0.05f, 0.05f, 0.2f, 0.4f, 0.05f}));
    EXPECT_EQ(bytes(v.m_coordSystem), Overlay(128, 1, {1.5f, -1.5f, 1.0f, 0.4f, 0.01f}));

    // The block is built front to back, so each part's offset is the sum of those before it. The
    // 16 floats form a 4 by 4 identity matrix, with ones at 0, 5, 10 and 15, and end at byte 64;
    // the next 22 end at 152.
    Bytes display;
    for (int i = 0; i < 16; ++i)
        PutFloat(display, i % 5 == 0 ? 1.0f : 0.0f);
    for (float f : {0.0f, 0.0f,  0.0f, 0.5f, 30.0f, 0.0f, 0.0f, 1.0f, 50.0f, 0.01f, 12.0f,
                    6.0f, 10.0f, 0.0f, 0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 1.0f,  1.0f,  0.0f})
        PutFloat(display, f);
    // resize fills only what it appends: bytes 152 to 463 become 0xFF and 464 to 469 zero. The
    // five 16-bit numbers then end at 480, where the loop over absolute offsets starts.
    display.resize(464, 0xFF);
    display.resize(470, 0);
    for (int w : {2, 0, 0, 0, 4})
        Put16(display, w);
    for (int i = 480; i < 494; ++i)
        Put8(display, i == 485 || i == 487 ? 1 : 0);
    for (float f : {0.1f, 0.5f, 0.3f, 0.3f, 0.3f, 0.8f, 0.8f, 0.8f, 1.0f, 1.0f, 1.0f})
        PutFloat(display, f);
    for (int w : {0, 20, 0, 20})
        Put16(display, w);
    ASSERT_EQ(display.size(), 546u);
    EXPECT_EQ(bytes(v.m_displayData), display);
}

TEST(VezavodCentrings, VectorsOfEachLatticeType)
{
    struct Case {
        int type;
        int count;
        float second[3];
    };
    const float t = 1.0f / 3.0f, tt = 2.0f / 3.0f;
    const Case cases[] = {
        {-1, 1, {0, 0, 0}},      {1, 1, {0, 0, 0}},       {2, 4, {0, 0.5f, 0.5f}},    {3, 2, {0, 0.5f, 0.5f}},
        {4, 2, {0.5f, 0, 0.5f}}, {5, 2, {0.5f, 0.5f, 0}}, {6, 2, {0.5f, 0.5f, 0.5f}}, {7, 3, {tt, t, t}},
        {8, 3, {t, tt, t}},      {0, 0, {0, 0, 0}},       {9, 0, {0, 0, 0}},
    };
    CVezavoder v(5, 32, "", "");
    for (const Case& c : cases) {
        // Type 2 fills four vectors first, so every case also shows that a lattice type with fewer
        // vectors clears the old ones. For type 1 the count is 1, and the second row must be back
        // at zero although it is not counted.
        v.SetCentringVectors(2);
        v.SetCentringVectors(c.type);
        EXPECT_EQ(v.m_nCentrings, c.count) << c.type;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(v.m_aCentrings[0][k], 0.0f);
            EXPECT_EQ(v.m_aCentrings[1][k], c.second[k]) << c.type;
        }
    }
    v.SetCentringVectors(2);
    const float f[4][3] = {{0, 0, 0}, {0, 0.5f, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0}};
    EXPECT_EQ(0, std::memcmp(v.m_aCentrings, f, sizeof f));
    // Type 8 has three vectors, so the fourth row, (0.5, 0.5, 0) from type 2, has to be zero
    // again.
    v.SetCentringVectors(8);
    EXPECT_EQ(v.m_aCentrings[2][0], tt);
    EXPECT_EQ(v.m_aCentrings[2][1], t);
    EXPECT_EQ(v.m_aCentrings[2][2], tt);
    EXPECT_EQ(v.m_aCentrings[3][0], 0.0f);
}

TEST(VezavodElements, SymbolLookup)
{
    // Case does not matter, and two letters win over one: "Th" is 90. Where the pair is no element
    // the first letter decides, so "Oh" gives 8, but "Xx" gives -1 because X is none either. "Du"
    // gives 0 like "?", not the 108 of "D".
    const std::pair<const char*, int> cases[] = {
        {"CU", 29}, {"Du", 0},  {"Oh", 8}, {"Th", 90},  {"Xx", -1}, {"Ch", 6}, {"Rh", 45},
        {"D", 108}, {"T", 109}, {"c", 6},  {"Na1", 11}, {"?", 0},   {"", -1},  {"O2-", 8},
    };
    for (const auto& [text, element] : cases)
        EXPECT_EQ(LookupElementSymbol(text), element) << text;

    // Room for two letters and the terminating zero. Numbers outside the table give an empty text,
    // while 0 has a symbol of its own, "?".
    char buffer[3];
    EXPECT_EQ(std::string(ElementSymbolOf(buffer, 29)), "Cu");
    EXPECT_EQ(std::string(ElementSymbolOf(buffer, 8)), "O");
    EXPECT_EQ(std::string(ElementSymbolOf(buffer, 0)), "?");
    EXPECT_EQ(std::string(ElementSymbolOf(buffer, 108)), "D");
    EXPECT_EQ(std::string(ElementSymbolOf(buffer, 110)), "");
    EXPECT_EQ(std::string(ElementSymbolOf(buffer, -1)), "");
}

TEST(VezavodElements, AtomicWeights)
{
    // 108 and 109 are deuterium and tritium. Numbers without a weight, negative ones included,
    // give 0, so a caller that divides by the result must check it.
    const std::pair<int, float> cases[] = {{1, 1.0079f}, {6, 12.011f}, {14, 28.0855f}, {22, 47.88f},   {43, 99},
                                           {103, 260},   {104, 0},     {107, 0},       {108, 2.0141f}, {109, 3.0161f},
                                           {0, 0},       {110, 0},     {-3, 0}};
    for (const auto& [element, weight] : cases)
        EXPECT_EQ(AtomicWeight(element), weight) << element;
}

TEST(VezavodElements, LabelNumbers)
{
    // Reading stops at the first character after the digits, so "C1a" gives 1; a label without
    // digits gives 0.
    EXPECT_EQ(LabelNumber("O12"), 12);
    EXPECT_EQ(LabelNumber("C1a"), 1);
    EXPECT_EQ(LabelNumber("Na"), 0);
    EXPECT_EQ(LabelNumber(""), 0);
}

TEST(VezavodSpaceGroupCode, FromNumberOrSymbol)
{
    struct Case {
        const char* symbol;
        int number;
        int code;
    };
    // In these rows the code is the number times 100 plus 0 or 1: 14 gives 1400 and 227 gives
    // 22701. A number from 1 to 230 is enough without a symbol. Outside that range the symbol
    // decides, so "Pnma" with 231 gives 6200, and with no usable symbol the result is -1.
    const Case cases[] = {
        {nullptr, 14, 1400},  {"", 227, 22701},    {"P 1 21/c 1", 14, 1400}, {"P 1 21/c 1", 0, 1400},
        {"Fd-3m", -1, 22701}, {"Pnma", 231, 6200}, {"nonsense", 0, -1},      {nullptr, 231, -1},
        {"", 0, -1},          {nullptr, 1, 100},   {"", 48, 4801},           {"", 230, 23000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpaceGroupCodeFromNumber(c.symbol, c.number), c.code)
            << (c.symbol ? c.symbol : "(none)") << " " << c.number;
}

}  // namespace

/*
 * Checks the space group object: the tables it fills from a code, the texts and box contents made
 * from them, the searches over its operations, and its archive records. Group hands a test an
 * object set from a code, whose last two digits pick a setting of the group number, as 16600 and
 * 16601 do for 166. Operators and centring translations are separate tables, so an operation is
 * named by an index into each plus whole cell shifts. The record tests compare stored bytes with
 * ones built field by field, then load intact, oversized and damaged bytes from memory.
 */
#include "model/base/symmetry.h"

#include "model/base/tests/recordbytes.h"

#include "model/base/valuetext.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace recordbytes;

std::vector<std::string> Report(const CSymmetry& s)
{
    CStringList lines;
    const int count = s.GetSymmetryReport(lines);
    std::vector<std::string> out;
    for (POSITION pos = lines.GetHeadPosition(); pos;)
        out.push_back(lines.GetNext(pos).GetString());
    EXPECT_EQ(count, int(out.size()));
    return out;
}

// SetCode fills the tables itself, and many tests read them straight from the result. Code 0
// leaves one identity operator and one zero translation.
CSymmetry Group(int code)
{
    CSymmetry s;
    s.SetCode(code);
    return s;
}

TEST(SymmetryTest, ConstructedEmpty)
{
    CSymmetry s;
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.number, 0);
    EXPECT_EQ(s.operatorCount, 0);
    EXPECT_EQ(s.centringCount, 0);
    // An object that never got a code has no operators at all, and its undefined lattice type is
    // -1, not 0.
    EXPECT_EQ(s.latticeType, -1);
    EXPECT_EQ(s.uniqueAxis, 0);
    EXPECT_TRUE(s.hermannMauguin.IsEmpty());
}

TEST(SymmetryTest, KnownCodeFillsTablesFromTheLibrary)
{
    CSymmetry s = Group(1400);
    EXPECT_EQ(s.SetSpaceGroup(), 1);
    EXPECT_EQ(s.number, 14);
    EXPECT_EQ(s.hermannMauguin, "P 1 21/c 1");
    EXPECT_EQ(s.hall, "-P 2ybc");
    EXPECT_EQ(s.operatorCount, 4);
    EXPECT_EQ(s.latticeType, 1);
    EXPECT_EQ(s.centringCount, 1);
    EXPECT_EQ(s.uniqueAxis, 2);
    EXPECT_EQ(s.wyckoffCount, 5);
    EXPECT_EQ(s.wyckoff[0].letter, 'e');
    EXPECT_EQ(s.wyckoff[0].multiplicity, 4);
    // The integer table holds the rotations column by column: -x, y, -z for the 2-fold screw.
    EXPECT_EQ(s.integerCount, 4);
    const SHORT screw[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
    EXPECT_EQ(std::memcmp(s.integerRotations[1], screw, sizeof screw), 0);
    const SHORT identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(s.integerRotations[0], identity, sizeof identity), 0);
}

TEST(SymmetryTest, CentredGroupsGetTheirTranslations)
{
    // The operators exclude the centring: 48 operators times 4 translations give the multiplicity
    // 192 of this group's general position, 192l.
    CSymmetry f = Group(22500);
    EXPECT_EQ(f.operatorCount, 48);
    EXPECT_EQ(f.latticeType, 2);
    ASSERT_EQ(f.centringCount, 4);
    EXPECT_EQ(f.centrings[3][0], 0.5f);
    EXPECT_EQ(f.centrings[3][1], 0.5f);
    EXPECT_EQ(f.centrings[3][2], 0.0f);

    CSymmetry r = Group(16600);
    EXPECT_EQ(r.latticeType, 7);
    ASSERT_EQ(r.centringCount, 3);
    EXPECT_EQ(r.centrings[1][0], 2.0f / 3.0f);
    EXPECT_EQ(r.centrings[1][1], 1.0f / 3.0f);
    EXPECT_EQ(r.operatorCount, 12);

    // The same group number on rhombohedral axes has a primitive cell, so the three translations
    // of 16600 shrink to one.
    CSymmetry rr = Group(16601);
    EXPECT_EQ(rr.latticeType, 1);
    EXPECT_EQ(rr.centringCount, 1);
}

TEST(SymmetryTest, UnknownCodeLeavesIdentityAndKeepsSymbolsAndPositions)
{
    CSymmetry s = Group(1400);
    // Setting the field directly leaves the tables of 1400 in place until SetSpaceGroup runs. It
    // finds no such group, still returns 1, and resets operators, centring and lattice type, while
    // number, symbols, unique axis and Wyckoff positions stay.
    s.code = 99999;
    EXPECT_EQ(s.SetSpaceGroup(), 1);
    EXPECT_EQ(s.operatorCount, 1);
    EXPECT_EQ(s.centringCount, 1);
    EXPECT_EQ(s.latticeType, -1);
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(std::memcmp(s.operators[0], identity, sizeof identity), 0);
    // This entry was -1 for 1400, whose second operator starts with -x, so 0 shows that the old
    // operator was cleared and not merely left uncounted.
    EXPECT_EQ(s.operators[1][0], 0.0f);
    EXPECT_EQ(s.hermannMauguin, "P 1 21/c 1");
    EXPECT_EQ(s.number, 14);
    EXPECT_EQ(s.wyckoffCount, 5);
    EXPECT_EQ(s.uniqueAxis, 2);
}

// With code 0 SetSpaceGroup keeps the operators already in the table, such as those loaded from a
// record, but checks them. One bad entry drops the whole second operator and leaves the identity
// that Group(0) supplied.
TEST(SymmetryTest, CodeZeroKeepsOnlySoundOperatorsOfAStream)
{
    struct Case {
        const char* name;
        float value;  // the second operator's first entry
        int operators;  // what SetSpaceGroup leaves
    };
    const Case cases[] = {
        {"an inversion", -1.0f, 2},
        {"not a number", std::nanf(""), 1},
        {"infinite", HUGE_VALF, 1},
        {"beyond any cell", 1.0e9f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymmetry s = Group(0);
        const float inversion[12] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0};
        std::memcpy(s.operators[1], inversion, sizeof inversion);
        s.operators[1][0] = c.value;
        s.operatorCount = 2;
        EXPECT_EQ(s.SetSpaceGroup(), 1);
        EXPECT_EQ(s.operatorCount, c.operators);
        EXPECT_EQ(s.integerCount, c.operators);
    }
}

TEST(SymmetryTest, CodeZeroReportsUnknownCentring)
{
    CSymmetry s = Group(0);
    EXPECT_EQ(s.operatorCount, 1);
    EXPECT_EQ(s.centringCount, 1);
    EXPECT_EQ(s.centrings[0][0], 0.0f);
    const std::vector<std::string> expected = {"0 ()", "Centering: unknown", "Symmetry Matrices:", "(1) x, y, z",
                                               "Positions:"};
    EXPECT_EQ(Report(s), expected);
}

TEST(SymmetryTest, ReportIsTheEngineSpaceGroupFile)
{
    const std::vector<std::string> expected = {
        "1400 (P 1 21/c 1)",    "Centering: Primitive (P)", "Symmetry Matrices:",  "(1) x, y, z",
        "(2) -x, 0.5+y, 0.5-z", "(3) -x, -y, -z",           "(4) x, 0.5-y, 0.5+z", "Positions:",
        "4e      1 x, y, z",    "2d     -1 0.5, 0, 0.5",    "2c     -1 0, 0, 0.5", "2b     -1 0.5, 0, 0",
        "2a     -1 0, 0, 0",
    };
    EXPECT_EQ(Report(Group(1400)), expected);
}

// Describes one lattice type. The zero translation is left out of entries, so count is one more
// than the triples listed, or 0 for a type that has no translations.
struct CentringCase {
    int type;
    int count;
    std::vector<float> entries;  // entries 1.. as x, y, z
};

class CentringTableTest : public testing::TestWithParam<CentringCase> {};

TEST_P(CentringTableTest, TranslationsByLatticeType)
{
    const CentringCase& t = GetParam();
    float out[4][3];
    // 0x7F bytes make huge floats, so zeros found afterwards must have been written by the call,
    // also for types without translations.
    std::memset(out, 0x7F, sizeof out);
    ASSERT_EQ(CSymmetry::GetCentringTranslations(t.type, out), t.count);
    if (t.count < 1) {
        for (auto& row : out)
            for (float v : row)
                EXPECT_EQ(v, 0.0f);
    }
    for (int i = 0; i < t.count; ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(out[i][axis], i == 0 ? 0.0f : t.entries[size_t(3 * (i - 1) + axis)]) << i;

    CSymmetry s;
    s.SetCentringType(t.type);
    EXPECT_EQ(s.centringCount, t.count);
}

// The comparisons are exact, so the thirds must be rounded float quotients; a literal such as
// 0.333f would fail.
const float H = 0.5f, T1 = 1.0f / 3.0f, T2 = 2.0f / 3.0f;
INSTANTIATE_TEST_SUITE_P(LatticeTypes, CentringTableTest,
                         testing::Values(CentringCase{1, 1, {}}, CentringCase{2, 4, {0, H, H, H, 0, H, H, H, 0}},
                                         CentringCase{3, 2, {0, H, H}}, CentringCase{4, 2, {H, 0, H}},
                                         CentringCase{5, 2, {H, H, 0}}, CentringCase{6, 2, {H, H, H}},
                                         CentringCase{7, 3, {T2, T1, T1, T1, T2, T2}},
                                         CentringCase{8, 3, {T1, T2, T1, T2, T1, T2}}, CentringCase{0, 0, {}},
                                         CentringCase{9, 0, {}}));

// Unlike 0 and 9, which clear the array and give a count of 0, type -1 leaves things as they are:
// the filler bytes survive and the group keeps its single translation.
TEST(SymmetryTest, CentringTypeMinusOneTouchesNothing)
{
    float out[4][3];
    std::memset(out, 0x11, sizeof out);
    EXPECT_EQ(CSymmetry::GetCentringTranslations(-1, out), -1);
    EXPECT_EQ(reinterpret_cast<BYTE*>(out)[0], 0x11);
    CSymmetry s = Group(1400);
    s.SetCentringType(-1);
    EXPECT_EQ(s.centringCount, 1);
}

TEST(SymmetryTest, FindOperationAcrossLatticeTranslations)
{
    CSymmetry s = Group(1400);
    float m[16];
    // The arguments are operator, centring and three cell shifts. Operator 1 has 1/2 + y, and the
    // y shift of -1 turns that into -0.5 in m[13].
    s.GetSymmetryMatrix(1, 0, 1, -1, 0, m);
    EXPECT_EQ(m[13], -0.5f);
    int op = -1, c = -1, tx = 9, ty = 9, tz = 9;
    ASSERT_TRUE(s.FindOperation(m, op, c, tx, ty, tz));
    EXPECT_EQ(std::tie(op, c, tx, ty, tz), std::make_tuple(1, 0, 1, -1, 0));

    CSymmetry f = Group(22500);
    // Centring 2 adds (1/2, 0, 1/2), and tz = -1 turns the 1/2 in z into -1/2. FindOperation must
    // split the sum into the same centring and shift again.
    f.GetSymmetryMatrix(5, 2, 0, 0, -1, m);
    ASSERT_TRUE(f.FindOperation(m, op, c, tx, ty, tz));
    EXPECT_EQ(std::tie(op, c, tx, ty, tz), std::make_tuple(5, 2, 0, 0, -1));

    // A four-fold axis is no operation of the monoclinic group.
    const float fourFold[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_FALSE(s.FindOperation(fourFold, op, c, tx, ty, tz));
}

TEST(SymmetryTest, OperatorsAndTranslationsCheckTheirIndices)
{
    CSymmetry s = Group(1400);
    const float p[3] = {0.1f, 0.2f, 0.3f};
    float q[3];
    // Operator 1 is -x, 1/2 + y, 1/2 - z, which gives -0.1, 0.7, 0.2. RotateVector leaves out the
    // translation, so y stays 0.2. Valid indices are 0 to 3 for the four operators and 0 for the
    // single centring.
    ASSERT_TRUE(s.ApplyOperator(1, p, q));
    EXPECT_FLOAT_EQ(q[0], -0.1f);
    EXPECT_FLOAT_EQ(q[1], 0.7f);
    EXPECT_FLOAT_EQ(q[2], 0.2f);
    ASSERT_TRUE(s.RotateVector(1, p, q));
    EXPECT_FLOAT_EQ(q[1], 0.2f);
    EXPECT_FALSE(s.ApplyOperator(4, p, q));
    EXPECT_FALSE(s.ApplyOperator(-1, p, q));
    EXPECT_FALSE(s.RotateVector(4, p, q));
    EXPECT_TRUE(s.AddCentringTranslation(0, p, q));
    EXPECT_FALSE(s.AddCentringTranslation(1, p, q));
    float m[16];
    EXPECT_FALSE(s.GetOperatorMatrix(4, m));
    // The 4 x 4 form suits row vectors as in the matrix functions, so the y translation sits in
    // m[13] and the last column is 0, 0, 0, 1.
    ASSERT_TRUE(s.GetOperatorMatrix(3, m));
    EXPECT_EQ(m[5], -1.0f);  // x, 1/2 - y, 1/2 + z
    EXPECT_EQ(m[13], 0.5f);
    EXPECT_EQ(m[15], 1.0f);
    EXPECT_EQ(m[3], 0.0f);
}

std::set<std::tuple<int, int, int>> Reflections(const CSymmetry& s, int h, int k, int l, int& count)
{
    // An operator can give a reflection and its Friedel mate, so the array has two rows per
    // operator, 96 for group 22500. Row 0 carries the input, and the results come back in the same
    // array.
    std::vector<SHORT> room(size_t(2 * std::max(s.operatorCount, 1) * 3));
    auto* hkl = reinterpret_cast<SHORT(*)[3]>(room.data());
    hkl[0][0] = SHORT(h), hkl[0][1] = SHORT(k), hkl[0][2] = SHORT(l);
    count = s.GetEquivalentReflections(hkl);
    std::set<std::tuple<int, int, int>> out;
    for (int i = 0; i < count; ++i)
        out.insert({hkl[i][0], hkl[i][1], hkl[i][2]});
    // The set drops repeats, so equal sizes prove that the function itself returned none.
    EXPECT_EQ(int(out.size()), count) << "no entry twice";
    return out;
}

TEST(SymmetryTest, EquivalentReflections)
{
    int count;
    Reflections(Group(1400), 0, 0, 0, count);
    EXPECT_EQ(count, 1);

    const std::set<std::tuple<int, int, int>> monoclinic = {{1, 2, 3}, {-1, 2, -3}, {-1, -2, -3}, {1, -2, 3}};
    EXPECT_EQ(Reflections(Group(1400), 1, 2, 3, count), monoclinic);
    // P 2 has no centre: the Friedel step brings the two inverted ones.
    EXPECT_EQ(Reflections(Group(300), 1, 2, 3, count), monoclinic);
    Reflections(Group(22500), 1, 2, 3, count);
    EXPECT_EQ(count, 48);
    Reflections(Group(22500), 2, 0, 0, count);
    EXPECT_EQ(count, 6);
}

TEST(SymmetryTest, TextsOfTheGroup)
{
    CSymmetry s = Group(1400);
    CString text;
    s.GetSpaceGroupText(text, FALSE);
    EXPECT_EQ(text, "P 1 21/c 1 (14)");
    s.GetSpaceGroupText(text, TRUE);
    EXPECT_EQ(text, "\\i P\\i0  1 21/c 1 (no. 14)");
    s.GetCrystalSystemName(text);
    EXPECT_EQ(text, "monoclinic");
    // The letter is matched without regard to case. Multiplicities are padded with two spaces per
    // missing digit: four before 4, two before 24, none before 192. An unknown letter empties the
    // text.
    s.GetWyckoffText(text, 'E');
    EXPECT_EQ(text, "    4e: 1");
    s.GetWyckoffText(text, 'z');
    EXPECT_TRUE(text.IsEmpty());
    Group(22500).GetWyckoffText(text, 'l');
    EXPECT_EQ(text, "192l: 1");
    Group(22500).GetWyckoffText(text, 'e');
    EXPECT_EQ(text, "  24e: 4m.m");
    CSymmetry none;
    none.GetCrystalSystemName(text);
    EXPECT_EQ(text, "(not defined)");
    Group(16600).FormatCentringTranslation(text, 2);
    EXPECT_EQ(text, "+(0.33,0.67,0.67)");
}

TEST(SymmetryTest, OperatorAndCentringTextsFillComboAndListBoxes)
{
    const CSymmetry s = Group(16600);
    CComboBox combo;
    CListBox list;
    s.FillOperatorComboBox(&combo);
    s.FillOperatorListBox(&list);
    ASSERT_EQ(combo.GetCount(), 12);
    ASSERT_EQ(list.GetCount(), 12);
    CString text, expected;
    combo.GetLBText(0, text);
    EXPECT_EQ(text, "x, y, z");
    // Row i of either box holds operator i, so a selected row number can be used as an operator
    // index.
    for (int i = 0; i < 12; ++i) {
        FormatSymmetryOperator(expected, s.operators[i]);
        combo.GetLBText(i, text);
        EXPECT_EQ(text, expected) << i;
        list.GetText(i, text);
        EXPECT_EQ(text, expected) << i;
    }

    combo.ResetContent();
    list.ResetContent();
    s.FillCentringComboBox(&combo);
    s.FillCentringListBox(&list);
    const char* centrings[] = {"+(0.00,0.00,0.00)", "+(0.67,0.33,0.33)", "+(0.33,0.67,0.67)"};
    ASSERT_EQ(combo.GetCount(), 3);
    ASSERT_EQ(list.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        combo.GetLBText(i, text);
        EXPECT_EQ(text, centrings[i]);
        list.GetText(i, text);
        EXPECT_EQ(text, centrings[i]);
    }
    s.FillOperatorListBox(nullptr);
    s.FillCentringComboBox(nullptr);
}

TEST(SymmetryTest, DefaultCodesAndUniqueAxisGuess)
{
    // Numbers outside 1 to 230 give 0. The default is not simply the number times 100: 48 and 227
    // take setting 1.
    EXPECT_EQ(CSymmetry::DefaultCodeForNumber(0), 0);
    EXPECT_EQ(CSymmetry::DefaultCodeForNumber(231), 0);
    EXPECT_EQ(CSymmetry::DefaultCodeForNumber(14), 1400);
    EXPECT_EQ(CSymmetry::DefaultCodeForNumber(227), 22701);
    EXPECT_EQ(CSymmetry::DefaultCodeForNumber(48), 4801);
    EXPECT_EQ(CSymmetry::DefaultCodeForNumber(166), 16600);
    // The unique axis is the one whose angle alone departs from 90 degrees. A difference of 0.02
    // counts and 0.005 does not; with no oblique angle, or two, the result is 0.
    EXPECT_EQ(CSymmetry::GuessUniqueAxis(95, 90, 90), 1);
    EXPECT_EQ(CSymmetry::GuessUniqueAxis(90, 90.02f, 90), 2);
    EXPECT_EQ(CSymmetry::GuessUniqueAxis(90, 90.005f, 120), 3);
    EXPECT_EQ(CSymmetry::GuessUniqueAxis(90, 90, 90), 0);
    EXPECT_EQ(CSymmetry::GuessUniqueAxis(80, 85, 90), 0);
}

TEST(SymmetryTest, FilterCoversOnlyTheCountedEntries)
{
    CSymmetry s = Group(1400);
    EXPECT_FALSE(s.IsFilterActive());
    s.operatorFilter[4] = 1;  // beyond the four operators
    EXPECT_FALSE(s.IsFilterActive());
    const int ops[4] = {0, 0, 1, 0};
    s.SetFilterFlags(ops, nullptr);
    EXPECT_TRUE(s.IsFilterActive());
    const int none[4] = {};
    // Only two ints remain from ops + 2 onwards, which is enough because this group has one
    // centring. The first of them is 1 and activates the filter without any operator flag.
    s.SetFilterFlags(none, ops + 2);
    EXPECT_TRUE(s.IsFilterActive());
    EXPECT_EQ(s.centringFilter[0], 1);
}

// Records.

TEST(SymmetryRecordTest, CodeAndOperatorRecordsLayout)
{
    CSymmetry s = Group(1400);
    Bytes expected;
    // A stored record is its type, the byte length of what follows, and the data. The group number
    // and centring records are only read, so storing them writes nothing.
    Put32(expected, 272);
    Put32(expected, 4);
    Put32(expected, 1400);
    EXPECT_EQ(Store([&](CArchive& ar) { s.SerializeCodeRecord(ar, FALSE); }), expected);
    EXPECT_TRUE(Store([&](CArchive& ar) { s.SerializeCodeRecord(ar, TRUE); }).empty());
    EXPECT_TRUE(Store([&](CArchive& ar) { s.SerializeCentringRecord(ar); }).empty());

    expected.clear();
    Put32(expected, 276);
    Put32(expected, 48 * 4 + 4);
    Put32(expected, 4);
    for (int i = 0; i < 4; ++i)
        for (float v : s.operators[i])
            PutFloat(expected, v);
    const Bytes written = Store([&](CArchive& ar) { s.SerializeOperatorsRecord(ar); });
    EXPECT_EQ(written, expected);

    CSymmetry read;
    // The loader expects the archive to stand after type and length, so the first 8 bytes are
    // skipped.
    Load(Bytes(written.begin() + 8, written.end()), [&](CArchive& ar) { read.SerializeOperatorsRecord(ar); });
    EXPECT_EQ(read.operatorCount, 4);
    EXPECT_EQ(std::memcmp(read.operators, s.operators, sizeof s.operators), 0);
}

TEST(SymmetryRecordTest, ReadOnlyRecordsAreAccepted)
{
    CSymmetry s;
    Bytes number, symbol, hall, centring;
    Put32(number, 62);
    Put32(symbol, 12);
    // The explicit length keeps the NULs in the string. The text ends at the first one, but all 12
    // bytes belong to the record.
    PutText(symbol, std::string("P n m a\0xyz\0", 12));
    Put32(hall, 6);
    PutText(hall, "-P 2ac");  // no NUL within the count: the whole count is the text
    Put32(centring, 2);
    for (float v : {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f})
        PutFloat(centring, v);
    Load(number, [&](CArchive& ar) { s.SerializeCodeRecord(ar, TRUE); });
    Load(symbol, [&](CArchive& ar) { s.LoadSymbolRecord(ar, FALSE); });
    Load(hall, [&](CArchive& ar) { s.LoadSymbolRecord(ar, TRUE); });
    Load(centring, [&](CArchive& ar) { s.SerializeCentringRecord(ar); });
    EXPECT_EQ(s.number, 62);
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.hermannMauguin, "P n m a");
    EXPECT_EQ(s.hall, "-P 2ac");
    EXPECT_EQ(s.centringCount, 2);
    EXPECT_EQ(s.centrings[1][2], 0.5f);
}

TEST(SymmetryRecordTest, OversizedCountsKeepWhatFitsAndReadEveryAnnouncedByte)
{
    Bytes ops;
    // Two operators more than the 48 that are kept. Their 96 bytes must still be consumed, or next
    // would receive a float instead of the marker.
    Put32(ops, 50);
    for (int i = 0; i < 50; ++i)
        for (int k = 0; k < 12; ++k)
            PutFloat(ops, float(i));
    Put32(ops, 0x5A5A5A5A);  // what follows the record
    CSymmetry s;
    LONG next = 0;
    Load(ops, [&](CArchive& ar) {
        s.SerializeOperatorsRecord(ar);
        ar >> next;
    });
    EXPECT_EQ(next, 0x5A5A5A5A);
    EXPECT_EQ(s.operatorCount, 48);
    EXPECT_EQ(s.operators[47][0], 47.0f);
    EXPECT_EQ(s.operators[48][0], 0.0f);

    Bytes centring;
    Put32(centring, 6);
    for (int i = 0; i < 18; ++i)
        PutFloat(centring, 0.25f);
    Put32(centring, 0x5A5A5A5A);
    Load(centring, [&](CArchive& ar) {
        s.SerializeCentringRecord(ar);
        ar >> next;
    });
    EXPECT_EQ(next, 0x5A5A5A5A);
    EXPECT_EQ(s.centringCount, 4);
}

TEST(SymmetryRecordTest, DamagedCountsFailTheLoad)
{
    auto cause = [](const Bytes& bytes, auto read) {
        CSymmetry s;
        return LoadFailure(bytes, [&](CArchive& ar) { read(s, ar); });
    };
    Bytes negative;
    Put32(negative, -1);
    // With a single float behind it, this count must run off the end of the data. Times 48 bytes
    // per operator it exceeds 32 bits, so the size must not wrap to something small.
    Bytes huge;
    Put32(huge, 0x7FFFFFFF);
    PutFloat(huge, 1);
    auto operators = [](CSymmetry& s, CArchive& ar) { s.SerializeOperatorsRecord(ar); };
    auto centrings = [](CSymmetry& s, CArchive& ar) { s.SerializeCentringRecord(ar); };
    auto symbol = [](CSymmetry& s, CArchive& ar) { s.LoadSymbolRecord(ar, FALSE); };
    EXPECT_EQ(cause(negative, operators), CArchiveException::genericException);
    EXPECT_EQ(cause(negative, centrings), CArchiveException::genericException);
    EXPECT_EQ(cause(negative, symbol), CArchiveException::genericException);
    EXPECT_EQ(cause(huge, operators), CArchiveException::endOfFile);
    EXPECT_EQ(cause(huge, centrings), CArchiveException::endOfFile);
    EXPECT_EQ(cause(huge, symbol), CArchiveException::endOfFile);
}

TEST(SymmetryRecordTest, SnapshotLayoutAndRoundTrip)
{
    CSymmetry s = Group(22500);
    s.operatorFilter[3] = 1;
    s.centringFilter[2] = 1;
    const Bytes bytes = Store([&](CArchive& ar) { s.SerializeSnapshot(ar); });
    // Each symbol is stored as one length byte and its characters, hence the 2.
    const size_t symbols = 2 + s.hermannMauguin.GetLength() + s.hall.GetLength();
    ASSERT_EQ(bytes.size(), 8 + symbols + 9216 + 48 + 4 + 192 + 16 + 4 + 1620 + 2 + 864);
    const size_t counts = 8 + symbols + 9216 + 48;
    EXPECT_EQ(bytes[counts], 48);
    EXPECT_EQ(bytes[counts + 1], 4);
    EXPECT_EQ(bytes[counts + 2], 2);
    EXPECT_EQ(bytes[counts + 3], 0);
    // Filter entries take 4 bytes each, so entry 3 lies 12 bytes into the filter, which follows
    // the four single bytes checked above.
    EXPECT_EQ(bytes[counts + 4 + 12], 1);  // operator filter entry 3

    CSymmetry read;
    Load(bytes, [&](CArchive& ar) { read.SerializeSnapshot(ar); });
    // Storing the loaded object again compares all stored fields at once, including those not
    // checked by name.
    EXPECT_EQ(Store([&](CArchive& ar) { read.SerializeSnapshot(ar); }), bytes);
    EXPECT_EQ(read.hermannMauguin, s.hermannMauguin);
    EXPECT_TRUE(read.IsFilterActive());

    // An empty group keeps its lattice type of -1 through the single byte.
    CSymmetry empty, back;
    // Preset to 5 so that the -1 must come from the record, where the byte 0xFF has to be read as
    // signed.
    back.latticeType = 5;
    Load(Store([&](CArchive& ar) { empty.SerializeSnapshot(ar); }), [&](CArchive& ar) { back.SerializeSnapshot(ar); });
    EXPECT_EQ(back.latticeType, -1);
}

TEST(SymmetryRecordTest, SnapshotCountsAreBoundedByTheTables)
{
    CSymmetry s = Group(1400);
    Bytes bytes = Store([&](CArchive& ar) { s.SerializeSnapshot(ar); });
    const size_t counts = 8 + 2 + s.hermannMauguin.GetLength() + s.hall.GetLength() + 9216 + 48;
    bytes[counts] = 100;  // operator count
    bytes[counts + 1] = 9;  // centring count
    const size_t wyckoff = counts + 4 + 192 + 16;
    // 200 is too large for a signed byte and still ends at 27, so this count is read as unsigned.
    // The operator count is signed: 0xF0 below means -16 and throws.
    bytes[wyckoff] = 200;
    CSymmetry read;
    Load(bytes, [&](CArchive& ar) { read.SerializeSnapshot(ar); });
    EXPECT_EQ(read.operatorCount, 48);
    EXPECT_EQ(read.centringCount, 4);
    EXPECT_EQ(read.wyckoffCount, 27);

    bytes[counts] = 0xF0;  // a negative count
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { read.SerializeSnapshot(ar); }), CArchiveException);
}

}  // namespace

/*
 * Pins down the stored bytes, text forms and atom bookkeeping of CDiff42AtomTypePair and
 * CDiff42Rigid. The archive tests lay out the expected bytes by hand, compare them with what
 * Serialize stores, then load those same bytes into a second object. The text tests feed protocol
 * and molecule lines to the parsers and check what a rejected line leaves behind. Bonds refer to
 * atoms by zero-based index into the atoms array, so the tests that sort or read atoms also check
 * where the bonds point afterwards. A value of -999 stands for one that is not set.
 */
#include "model/base/diff42parms.h"

#include "model/base/tables.h"
#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using namespace recordbytes;

namespace {

// The number field is not assigned here, so a test that needs a given atom number sets it
// afterwards. The cast keeps the low eight bits of the element, which is enough for codes up to
// 255.
tagDIFF42RIGIDATOM Atom(int element, float x, float y = 0, float z = 0, float charge = 0)
{
    tagDIFF42RIGIDATOM a;
    a.element = BYTE(element);
    a.charge = charge;
    a.x = x, a.y = y, a.z = z;
    return a;
}

// Both atoms are zero-based indices into the body's atoms array, while molecule text counts from
// one. Bond(0, 1) is therefore written there as "1 2".
tagDIFF42RIGIDBOND Bond(int atom1, int atom2, float value = 1.0f)
{
    tagDIFF42RIGIDBOND b;
    b.atom1 = atom1, b.atom2 = atom2, b.bondValue = value;
    return b;
}

CDiff42AtomTypePair Pair(int e1, float q1, int e2, float q2)
{
    CDiff42AtomTypePair p;
    p.element1 = BYTE(e1), p.charge1 = q1, p.element2 = BYTE(e2), p.charge2 = q2;
    return p;
}

}  // namespace

TEST(Diff42ParmsRecordTest, AtomTypePairForm)
{
    CDiff42AtomTypePair pair = Pair(8, -2.0f, 14, 4.0f);
    pair.ljFitMode = 2, pair.spare = 9;
    pair.repulsionDistance = 1.625f;
    pair.ljA = 1234.5, pair.ljC = 6.75;
    pair.buckingham[0] = 1.0e4, pair.buckingham[1] = 0.3, pair.buckingham[2] = 20.5, pair.buckingham[3] = -999.0;
    pair.values.Add(3.5f);  // carried, never stored
    Bytes expected;
    // The record groups its fields by width, not by atom: both elements, the fit mode and the
    // spare byte, then three floats, then six doubles. That gives 4 + 12 + 48 = 64 bytes.
    for (int v : {8, 14, 2, 9})
        Put8(expected, v);
    for (float v : {-2.0f, 4.0f, 1.625f})
        PutFloat(expected, v);
    for (double v : {1234.5, 6.75, 1.0e4, 0.3, 20.5, -999.0})
        PutDouble(expected, v);
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(Store([&](CArchive& ar) { pair.Serialize(ar); }), expected);

    CDiff42AtomTypePair read;
    // The entry is there before the load, so the checks below show that loading neither clears the
    // array nor adds to it.
    read.values.Add(1.0f);
    Load(expected, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.ljFitMode, 2);
    EXPECT_EQ(read.charge1, -2.0f);
    EXPECT_EQ(read.buckingham[1], 0.3);
    EXPECT_EQ(read.values.GetSize(), 1);
    EXPECT_EQ(read.values[0], 1.0f);
}

TEST(Diff42ParmsRecordTest, RigidBodyForm)
{
    CDiff42Rigid body;
    // An empty body takes 2 + 2 + 4 + 12 bytes for copies, flags, anchor and position, 32 for the
    // name and 4 for each of the two counts, 60 in all.
    EXPECT_EQ(body.GetStoredSize(), 60);
    Bytes empty;
    Put16(empty, 0);
    Put16(empty, 0);
    // Without an anchor atom the index is -1, since 0 is a valid atom.
    Put32(empty, -1);
    for (int i = 0; i < 3; ++i)
        PutFloat(empty, -999.0f);
    empty.resize(empty.size() + 32, 0);
    Put32(empty, 0);
    Put32(empty, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { body.Serialize(ar); }), empty);

    body.copies = 2, body.placeFlags = 3, body.anchorAtom = 1;
    body.position[0] = 0.25f, body.position[1] = 0.5f, body.position[2] = 0.75f;
    body.SetName("benzene");
    tagDIFF42RIGIDATOM carbon = Atom(6, 1.25f, -0.5f, 2.0f, -0.125f);
    carbon.number = 3;
    body.atoms.Add(carbon);
    body.atoms.Add(Atom(1, 0.0f));
    body.bonds.Add(Bond(0, 1, -1.0f));
    Bytes expected;
    Put16(expected, 2);
    Put16(expected, 3);
    Put32(expected, 1);
    for (float v : {0.25f, 0.5f, 0.75f})
        PutFloat(expected, v);
    PutText(expected, "benzene");
    // The name field has a fixed width of 32 bytes. "benzene" fills 7 of them and the other 25
    // must be zero.
    expected.resize(expected.size() + 32 - 7, 0);
    Put32(expected, 2);
    for (const tagDIFF42RIGIDATOM& a : {carbon, Atom(1, 0.0f)}) {
        Put8(expected, a.element);
        // A zero byte follows the element, so an atom takes 1 + 1 + 2 + 16 = 20 bytes.
        Put8(expected, 0);
        Put16(expected, a.number);
        for (float v : {a.charge, a.x, a.y, a.z})
            PutFloat(expected, v);
    }
    Put32(expected, 1);
    Put32(expected, 0);
    Put32(expected, 1);
    PutFloat(expected, -1.0f);
    // Two atoms add 2 * 20 bytes and one bond adds 4 + 4 + 4.
    EXPECT_EQ(body.GetStoredSize(), 60 + 40 + 12);
    EXPECT_EQ(Store([&](CArchive& ar) { body.Serialize(ar); }), expected);

    CDiff42Rigid read;
    // This bond must be gone after the load, because loading replaces the arrays instead of
    // appending to them.
    read.bonds.Add(Bond(5, 6));
    Load(expected, [&](CArchive& ar) { read.Serialize(ar); });
    // Storing the loaded body again compares every stored field at once.
    EXPECT_EQ(Store([&](CArchive& ar) { read.Serialize(ar); }), expected);
    EXPECT_STREQ(read.name, "benzene");
    EXPECT_EQ(read.atoms[0].number, 3);
    EXPECT_EQ(read.bonds.GetSize(), 1);
}

TEST(Diff42ParmsRecordTest, DamagedRigidBodyFailsTheLoad)
{
    // A negative atom count is refused as a generic archive error. The huge positive count is
    // taken at its word and fails as end of file, because only the four bytes of the bond count
    // follow it.
    for (std::int64_t count : {std::int64_t(-2), std::int64_t(0x7FFFFFF0)}) {
        Bytes bytes(60 - 8, 0);
        Put32(bytes, count);  // atoms
        Put32(bytes, 0);
        CDiff42Rigid body;
        EXPECT_EQ(LoadFailure(bytes, [&](CArchive& ar) { body.Serialize(ar); }),
                  count < 0 ? CArchiveException::genericException : CArchiveException::endOfFile)
            << count;
    }
    // A name that fills its field is cut to stay a string.
    Bytes full(20, 0);
    full.resize(full.size() + 32, 'x');
    Put32(full, 0);
    Put32(full, 0);
    CDiff42Rigid body;
    Load(full, [&](CArchive& ar) { body.Serialize(ar); });
    EXPECT_EQ(std::strlen(body.name), 31u);
}

struct AtomTypeCase {
    int element;
    float charge;
    const char* text;
};

class FormatAtomTypeTest : public testing::TestWithParam<AtomTypeCase> {};

TEST_P(FormatAtomTypeTest, SymbolAndCharge)
{
    const AtomTypeCase& t = GetParam();
    // The type under test goes second here and first in the last check, so both values of the
    // index argument are covered.
    const CDiff42AtomTypePair pair = Pair(1, 0.0f, t.element, t.charge);
    // The old text must not show up in the result: the string is overwritten, not appended to.
    CString text = "old";
    EXPECT_STREQ(pair.FormatAtomType(1, text), t.text);
    EXPECT_STREQ(Pair(t.element, t.charge, 1, 0.0f).FormatAtomType(0, text), t.text);
}

// A positive or zero charge gets a plus sign and trailing zeros are dropped, so 4.0 gives "+4" and
// 0.0 gives "+0". An unset charge adds nothing after the symbol. Element 0 prints as "Du", while
// code 120 has no symbol and leaves just the charge.
INSTANTIATE_TEST_SUITE_P(Types, FormatAtomTypeTest,
                         testing::Values(AtomTypeCase{8, -2.0f, "O-2"}, AtomTypeCase{14, 4.0f, "Si+4"},
                                         AtomTypeCase{0, -999.0f, "Du"}, AtomTypeCase{120, 1.5f, "+1.5"},
                                         AtomTypeCase{11, 0.25f, "Na+0.25"}, AtomTypeCase{6, 0.0f, "C+0"},
                                         AtomTypeCase{17, -999.0f, "Cl"}));

struct ProtocolLineCase {
    const char* line;
    int kind;
    bool accepted;
};

class ParseProtocolLineTest : public testing::TestWithParam<ProtocolLineCase> {};

TEST_P(ParseProtocolLineTest, FieldCountsByKind)
{
    const ProtocolLineCase& t = GetParam();
    CDiff42AtomTypePair pair;
    pair.ljFitMode = 1;
    EXPECT_EQ(pair.ParseProtocolLine(t.line, t.kind), t.accepted ? TRUE : FALSE) << t.line;
    // A refused line leaves the pair at its initial values, even where its atom types could be
    // read and just the count of numbers is wrong.
    if (!t.accepted) {
        EXPECT_EQ(pair.element1, 0);
        EXPECT_EQ(pair.charge1, -999.0f);
        EXPECT_EQ(pair.repulsionDistance, -999.0f);
        return;
    }
    EXPECT_EQ(pair.element1, 8);
    EXPECT_EQ(pair.element2, 14);
    EXPECT_EQ(pair.charge1, -2.0f);
    EXPECT_EQ(pair.charge2, 4.0f);
    EXPECT_EQ(pair.ljFitMode, 1);  // the pair is not otherwise reset
}

// The kind sets how many numbers must follow the two atom types: exactly one for kind 0, with two
// given for kind 1 and four for kind 2. Kind 7 takes three here but not none. Symbols must be in
// lower case and known, so "O(-2)" and "qq(4)" fail although their number count is right.
INSTANTIATE_TEST_SUITE_P(Lines, ParseProtocolLineTest,
                         testing::Values(ProtocolLineCase{" o(-2.0000) - si(4.0000)   1.6250", 0, true},
                                         ProtocolLineCase{" o(-2.0000) - si(4.0000)   1.6250 2.5", 0, false},
                                         ProtocolLineCase{" o(-2.0000) - si(4.0000)   1000.5 25.25", 1, true},
                                         ProtocolLineCase{" o(-2.0000) - si(4.0000)   1000.5", 1, false},
                                         ProtocolLineCase{"o(-2) - si(4) 1 2 3 4", 2, true},
                                         ProtocolLineCase{"o(-2) - si(4) 1 2 3", 2, false},
                                         ProtocolLineCase{"o(-2) - si(4) 1.5 2 3", 7, true},
                                         ProtocolLineCase{"o(-2) - si(4)", 7, false},
                                         ProtocolLineCase{"O(-2) - Si(4) 1.5", 0, false},
                                         ProtocolLineCase{"o(-2) - qq(4) 1.5", 0, false}));

TEST(ParseProtocolLineTest, NumbersGoToTheKindsParameters)
{
    // One pair takes all three lines in turn, which shows that each kind writes its own parameters
    // and leaves those of the earlier lines alone.
    CDiff42AtomTypePair pair;
    ASSERT_TRUE(pair.ParseProtocolLine("du(0.5) - c(-1) 2.75", 0));
    EXPECT_EQ(pair.element1, 0);
    EXPECT_EQ(pair.element2, 6);
    EXPECT_EQ(pair.repulsionDistance, 2.75f);
    EXPECT_EQ(pair.ljA, -999.0);
    ASSERT_TRUE(pair.ParseProtocolLine("o(-2) - si(4) 1000.5 25.25", 1));
    EXPECT_EQ(pair.ljA, 1000.5);
    EXPECT_EQ(pair.ljC, 25.25);
    EXPECT_EQ(pair.repulsionDistance, 2.75f);
    ASSERT_TRUE(pair.ParseProtocolLine("o(-2) - si(4) 1 2 3 0.125", 2));
    EXPECT_EQ(pair.buckingham[0], 1.0);
    EXPECT_EQ(pair.buckingham[3], 0.125);
    EXPECT_EQ(pair.ljA, 1000.5);
}

TEST(Diff42RigidTest, NumberAtomsKeepsExistingNumbers)
{
    CDiff42Rigid body;
    for (int element : {6, 1, 6, 1, 6})
        body.atoms.Add(Atom(element, 0));
    body.atoms[2].number = 7;
    EXPECT_EQ(body.NumberAtoms(), 5);
    // Numbers run separately for each element. The third atom keeps its 7, and the last carbon
    // still gets 2, not 8, because a number already present does not move the count on.
    const SHORT numbers[] = {1, 1, 7, 2, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(body.atoms[i].number, numbers[i]) << i;
}

TEST(Diff42RigidTest, SortAndCentreMovesBondsWithTheirAtoms)
{
    CDiff42Rigid body;
    body.atoms.Add(Atom(8, 1, 2, 3));  // O
    body.atoms.Add(Atom(6, 2, 2, 2));  // C
    body.atoms.Add(Atom(1, 4, 5, 6));  // H
    body.atoms.Add(Atom(6, 0, 0, 1));  // C
    // Unlike NumberAtoms, SortAndCentre discards existing numbers, so this 9 becomes 1.
    body.atoms[0].number = 9;
    body.bonds.Add(Bond(0, 1));  // O-C
    body.bonds.Add(Bond(2, 3));  // H-C
    EXPECT_EQ(body.SortAndCentre(), 4);

    // Old indices 1, 3, 2, 0 become 0, 1, 2, 3, with the two carbons keeping their order. Bond 0-1
    // must therefore become 3-0, and bond 2-3 must become 2-1.
    const int elements[] = {6, 6, 1, 8};  // C, C, H, O by symbol
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(body.atoms[i].element, elements[i]) << i;
    EXPECT_EQ(body.atoms[1].number, 2);
    EXPECT_EQ(body.atoms[3].number, 1);  // renumbered from scratch
    // The first atom is the reference without an anchor.
    EXPECT_EQ(body.atoms[0].x, 0.0f);
    // The first carbon was at (2, 2, 2) and is subtracted from every atom: the oxygen's x goes
    // from 1 to -1 and the hydrogen's z from 6 to 4.
    EXPECT_EQ(body.atoms[3].x, -1.0f);
    EXPECT_EQ(body.atoms[2].z, 4.0f);
    auto element = [&](LONG index) { return body.atoms[index].element; };
    EXPECT_EQ(element(body.bonds[0].atom1), 8);
    EXPECT_EQ(element(body.bonds[0].atom2), 6);
    EXPECT_EQ(element(body.bonds[1].atom1), 1);
    EXPECT_EQ(body.bonds[1].atom2, 1);  // the carbon at (0, 0, 1)

    CDiff42Rigid anchored;
    anchored.atoms.Add(Atom(6, 1, 1, 1));
    anchored.atoms.Add(Atom(7, 3, 2, 1));
    // With an anchor, that atom becomes the origin instead of the first one, so the carbon's x is
    // 1 - 3 = -2.
    anchored.anchorAtom = 1;
    anchored.SortAndCentre();
    EXPECT_EQ(anchored.atoms[1].x, 0.0f);
    EXPECT_EQ(anchored.atoms[0].x, -2.0f);

    CDiff42Rigid bad;
    bad.atoms.Add(Atom(8, 1));
    // Index 1 is outside a body of one atom. The call must throw before it moves any coordinate,
    // so x is still 1 afterwards.
    bad.anchorAtom = 1;
    EXPECT_THROW(bad.SortAndCentre(), CInvalidArgException);
    EXPECT_EQ(bad.atoms[0].x, 1.0f);
    CDiff42Rigid none;
    EXPECT_EQ(none.SortAndCentre(), 0);
}

TEST(Diff42RigidTest, FormulaListsEightElementsInOrderOfAppearance)
{
    CDiff42Rigid body;
    for (int i = 0; i < 6; ++i)
        body.atoms.Add(Atom(6, 0));
    for (int i = 0; i < 6; ++i)
        body.atoms.Add(Atom(1, 0));
    body.atoms.Add(Atom(7, 0));
    // The formula is appended to whatever the string already holds.
    CString text = "M=";
    const double mass = body.GetFormula(text);
    EXPECT_STREQ(text, "M=C6H6N1");
    EXPECT_DOUBLE_EQ(mass, 6.0 * AtomicWeights[6] + 6.0 * AtomicWeights[1] + AtomicWeights[7]);

    CDiff42Rigid ten;
    // Ten different elements compete for eight places. The ninth and tenth are left out of both
    // the text and the mass, but the closing hydrogen still counts, as its element already has a
    // place.
    for (int element : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1})
        ten.atoms.Add(Atom(element, 0));
    CString formula;
    // Starts with one hydrogen, and the loop adds the second along with elements 2 to 8.
    double expected = AtomicWeights[1];
    for (int element = 1; element <= 8; ++element)
        expected += AtomicWeights[element];
    EXPECT_DOUBLE_EQ(ten.GetFormula(formula), expected);
    EXPECT_STREQ(formula, "H2He1Li1Be1B1C1N1O1");

    CDiff42Rigid odd;
    odd.atoms.Add(Atom(0, 0));
    odd.atoms.Add(Atom(120, 0));
    CString oddText;
    EXPECT_EQ(odd.GetFormula(oddText), 0.0);
    // This reads as "Du1" followed by a bare "1": code 120 has a count but no symbol. Neither atom
    // adds to the mass.
    EXPECT_STREQ(oddText, "Du11");
}

TEST(Diff42RigidTest, CentreAtomLabel)
{
    CDiff42Rigid body;
    body.atoms.Add(Atom(0, 0));
    body.atoms.Add(Atom(17, 0));
    // The label joins the symbol and the atom's number, so the atoms need numbers first. Each is
    // the first of its element and gets 1.
    body.NumberAtoms();
    CString label = "old";
    EXPECT_STREQ(body.GetCentreAtomLabel(label), "");
    body.anchorAtom = 1;
    EXPECT_STREQ(body.GetCentreAtomLabel(label), "Cl1");
    body.anchorAtom = 0;
    EXPECT_STREQ(body.GetCentreAtomLabel(label), "Du1");
    // An index past the last atom gives an empty label, just as no anchor does.
    body.anchorAtom = 5;
    EXPECT_STREQ(body.GetCentreAtomLabel(label), "");
}

namespace {

void Fill(CStringArray& lines, std::initializer_list<const char*> texts)
{
    // Callers reuse one array for several cases, so lines of the previous case must go first.
    lines.RemoveAll();
    for (const char* t : texts)
        lines.Add(t);
}

}  // namespace

TEST(Diff42RigidMoleculeFileTest, WritesTitleAtomsAndBonds)
{
    CDiff42Rigid body;
    body.atoms.Add(Atom(6, 0, 0, 0, -0.25f));
    body.atoms.Add(Atom(0, 1.39f, 0.5f, -1.25f, -999));  // an unset charge is written as none
    // Coordinates are written with five decimals, so this one comes back as 12.34568, not as the
    // value set here.
    body.atoms.Add(Atom(8, 12.345678f, 0, 0, 0));
    body.bonds.Add(Bond(0, 1, 1.0f));
    body.bonds.Add(Bond(1, 2, -1.0f));
    CStringArray lines;
    lines.Add("stale");
    EXPECT_EQ(body.FormatMoleculeText(lines, "benzene"), 1);
    ASSERT_EQ(lines.GetSize(), 6);
    // The symbol takes two columns and the charge is right-aligned after it. Bond lines count
    // atoms from one.
    const char* expected[] = {"benzene",
                              "C  -0.25 0.00000 0.00000 0.00000",
                              "Du  0.00 1.39000 0.50000 -1.25000",
                              "O   0.00 12.34568 0.00000 0.00000",
                              "1 2 1.0",
                              "2 3 -1.0"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;

    // Read back, the body is the same.
    CDiff42Rigid back;
    // The title line wins over the name passed in. The null position leaves the body's position
    // unset, and atom numbers, which the text does not carry, are assigned while reading.
    ASSERT_EQ(back.ReadMoleculeText(lines, "other", 4, -1, nullptr, 0, 0), 1);
    EXPECT_STREQ(back.name, "benzene");
    ASSERT_EQ(back.atoms.GetSize(), 3);
    EXPECT_EQ(back.atoms[1].element, 0);
    EXPECT_FLOAT_EQ(back.atoms[2].x, 12.34568f);
    EXPECT_EQ(back.atoms[0].number, 1);
    ASSERT_EQ(back.bonds.GetSize(), 2);
    EXPECT_EQ(back.bonds[1].atom1, 1);
    EXPECT_EQ(back.bonds[1].atom2, 2);
    EXPECT_EQ(back.copies, 4);
    EXPECT_EQ(back.position[0], -999.0f);
}

// Lone pairs and R groups come from the readers as codes past the element table (255 for a failed
// lookup): each is written as the dummy atom, so the molecule reads back with all its atoms and bonds.
TEST(Diff42RigidMoleculeFileTest, AtomsOfNoElementReadBackAsDummies)
{
    for (const int code : {110, 120, 255}) {
        CDiff42Rigid body;
        body.atoms.Add(Atom(8, 0, 0, 0, 0));
        body.atoms.Add(Atom(code, 0.5f));
        body.atoms.Add(Atom(6, 0, 1.4f, 0, 0));
        body.bonds.Add(Bond(0, 1, -1.0f));
        // This bond points past the odd atom, so losing that atom's line would leave the index
        // wrong.
        body.bonds.Add(Bond(0, 2, 1.0f));
        CStringArray lines;
        ASSERT_EQ(body.FormatMoleculeText(lines, "pair"), 1);
        CDiff42Rigid back;
        ASSERT_EQ(back.ReadMoleculeText(lines, "other", 1, -1, nullptr, 0, 0), 1) << code;
        ASSERT_EQ(back.atoms.GetSize(), 3) << code;
        EXPECT_EQ(back.atoms[0].element, 8) << code;
        EXPECT_EQ(back.atoms[1].element, 0) << code;
        EXPECT_FLOAT_EQ(back.atoms[1].x, 0.5f) << code;
        EXPECT_EQ(back.atoms[2].element, 6) << code;
        ASSERT_EQ(back.bonds.GetSize(), 2) << code;
        EXPECT_EQ(back.bonds[0].atom2, 1) << code;
        EXPECT_EQ(back.bonds[1].atom2, 2) << code;
    }
}

TEST(Diff42RigidMoleculeFileTest, TitleLineCommentsAndFlags)
{
    struct Case {
        std::initializer_list<const char*> lines;
        const char* name;
        int atoms, bonds;
    };
    // When the first line already reads as an atom, the name passed in is used. A title holding
    // just a comment still counts as a title and gives an empty name. Comments after data, blank
    // lines and leading spaces are ignored.
    const Case cases[] = {
        {{"C 0.0 0.0 0.0 0.0", "O 0 1.2 0 0"}, "fallback", 2, 0},  // no title line
        {{"  # only a comment", "C 0.0 0.0 0.0 0.0"}, "", 1, 0},  // empty title
        {{" water # made by hand", "O 0 0 0 0 # oxygen", "", "H 0 1 0 0", "H 0 0 1 0", "1 2 1", "  1 3 1"},
         "water",
         3,
         2},
    };
    for (const Case& c : cases) {
        CStringArray lines;
        Fill(lines, c.lines);
        CDiff42Rigid body;
        ASSERT_EQ(body.ReadMoleculeText(lines, "fallback", 1, -1, nullptr, 0, 0), 1) << *c.lines.begin();
        EXPECT_STREQ(body.name, c.name);
        EXPECT_EQ(body.atoms.GetSize(), c.atoms);
        EXPECT_EQ(body.bonds.GetSize(), c.bonds);
    }

    CStringArray lines;
    Fill(lines, {"m", "C 0 0 0 0", "O 0 1 0 0", "2 1 1.5"});
    const float position[3] = {0.25f, 0.5f, 0.75f};
    struct FlagCase {
        int fix, rotate, flags;
    };
    // The fix argument sets bit 1 of placeFlags and the rotate argument sets bit 2, so both
    // together give 3. The bond line "2 1" keeps its direction and becomes 1-0.
    for (const FlagCase f : {FlagCase{0, 0, 0}, FlagCase{1, 0, 1}, FlagCase{0, 1, 2}, FlagCase{1, 1, 3}}) {
        CDiff42Rigid body;
        ASSERT_EQ(body.ReadMoleculeText(lines, nullptr, 1, 1, position, f.fix, f.rotate), 1);
        EXPECT_EQ(body.placeFlags, f.flags);
        EXPECT_EQ(body.anchorAtom, 1);
        EXPECT_EQ(body.position[2], 0.75f);
        EXPECT_EQ(body.bonds[0].atom1, 1);
        EXPECT_EQ(body.bonds[0].atom2, 0);
    }
}

TEST(Diff42RigidMoleculeFileTest, BadLinesAndBondsOutsideTheAtomsFail)
{
    CStringArray lines;
    // The cases are an unreadable atom line between good ones, a bond line with a field too few, a
    // bond to atom 3 of two, and no lines at all.
    for (std::initializer_list<const char*> bad :
         {std::initializer_list<const char*>{"m", "C 0 0 0 0", "Xx 1 2", "O 0 0 0 0"},
          std::initializer_list<const char*>{"m", "C 0 0 0 0", "1 2"},
          std::initializer_list<const char*>{"m", "C 0 0 0 0", "O 0 1 0 0", "1 3 1.0"},
          {}}) {
        Fill(lines, bad);
        CDiff42Rigid body;
        body.copies = 9;
        EXPECT_EQ(body.ReadMoleculeText(lines, "d", 1, -1, nullptr, 0, 0), 0);
        EXPECT_EQ(body.copies, 9);  // the remaining fields keep their values
    }
    // Reading stops at the second atom line, so the oxygen after it is not added and the carbon
    // before it is not taken back. A caller that sees 0 may hold a partly filled body.
    Fill(lines, {"m", "C 0 0 0 0", "Xx 1 2", "O 0 0 0 0"});
    CDiff42Rigid body;
    body.ReadMoleculeText(lines, "d", 1, -1, nullptr, 0, 0);
    EXPECT_EQ(body.atoms.GetSize(), 1);  // what was read stays
}

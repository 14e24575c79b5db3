/*
 * Compares labels with byte sequences, merged fields and texts that are written out by hand. The
 * storage tests share one sample bond label and a helper holding its record, so the two have to
 * change together. Loading a record appends to the list, while loading a backup replaces it. In
 * the merge tests, Intersect marks what differs between two labels as mixed, and ApplyDefined then
 * leaves such fields of its target alone. The text tests run tables of content, format and
 * expected string. The last fixture passes labels through the global theConf and the profile.
 */
#include "model/labels.h"

#include "model/atoms.h"
#include "model/base/conf.h"
#include "model/designs.h"
#include "model/parms.h"

#include "model/base/tests/profilefixture.h"
#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace recordbytes;

namespace {

// The font name fills a fixed field of 32 bytes: "Arial" gives 5 characters and 27 zeros. Beyond
// 32 characters the unsigned subtraction would wrap to a huge count.
void PutFontName(Bytes& out, const char* name)
{
    PutText(out, name);
    out.insert(out.end(), 32 - std::strlen(name), 0);
}

CLabel SiBondLabel()
{
    CLabel label;
    label.kind = BondLabelKind;
    label.content = 1;
    label.format = 7;
    label.offset[0] = 0.25f;
    label.offset[1] = -0.5f;
    label.offset[2] = 1.0f;
    label.size = 0.4f;
    label.colour = 0x0000FF;
    std::strcpy(label.fontName, "Arial");
    label.fontAttributes = 5;
    label.alignment = LabelParallel;
    label.flags = LabelOpaque;
    label.text = "Si";
    label.rect = CRect(1, 2, 3, 4);
    return label;
}

// The length word 75 counts what follows the 8 bytes of tag and length: 4 + 4 + 16 + 4 + 32 + 4 +
// 4 make 68, then 4 for the text length and 3 for "Si" with its terminator. The rectangle of the
// sample has no place here.
Bytes SiBondRecord()
{
    Bytes b;
    for (int v : {323, 75, 1})
        Put32(b, v);
    Put16(b, 1), Put16(b, 7);
    for (float v : {0.25f, -0.5f, 1.0f, 0.4f})
        PutFloat(b, v);
    Put32(b, 0x0000FF);
    PutFontName(b, "Arial");
    Put32(b, 5);
    Put16(b, 3), Put16(b, 1);
    Put32(b, 3);
    PutText(b, "Si");
    Put8(b, 0);
    EXPECT_EQ(b.size(), 8u + 75u);
    return b;
}

TEST(LabelRecordTest, NewLabelHasTheDefaultsAndAShortRecord)
{
    CLabel label;
    EXPECT_EQ(label.kind, AtomLabelKind);
    EXPECT_EQ(label.size, 0.5f);
    EXPECT_EQ(label.colour, -1);
    EXPECT_STREQ(label.fontName, "");
    EXPECT_TRUE(label.text.IsEmpty());

    Bytes expected;
    for (int v : {322, 72, 1})
        Put32(expected, v);
    Put16(expected, 0), Put16(expected, 0);
    for (float v : {0.0f, 0.0f, 0.0f, 0.5f})
        PutFloat(expected, v);
    Put32(expected, -1);
    PutFontName(expected, "");
    Put32(expected, 0);
    Put16(expected, 0), Put16(expected, 0);
    // An empty text is stored as length 0 without a terminator, so this record has 72 bytes and
    // not 73.
    Put32(expected, 0);
    ASSERT_EQ(expected.size(), 8u + 72u);
    EXPECT_EQ(Store([&](CArchive& ar) { label.Serialize(ar); }), expected);
}

TEST(LabelRecordTest, IndividualTextIsStoredWithItsTerminator)
{
    CLabel label = SiBondLabel();
    EXPECT_EQ(Store([&](CArchive& ar) { label.Serialize(ar); }), SiBondRecord());
}

// The payload starts behind the tag, so the kind cannot come from the data. The method called
// decides it: LoadBondLabel makes a bond label and Serialize an atom label.
TEST(LabelRecordTest, RecordsAreAppendedAsAtomOrBondLabels)
{
    CLabels list;
    const Bytes record = SiBondRecord();
    const Bytes payload(record.begin() + 8, record.end());
    Load(payload, [&](CArchive& ar) { list.LoadBondLabel(ar); });
    Load(payload, [&](CArchive& ar) { list.Serialize(ar); });
    ASSERT_EQ(list.labels.GetSize(), 2);
    EXPECT_EQ(list.labels[0].kind, BondLabelKind);
    EXPECT_EQ(list.labels[1].kind, AtomLabelKind);
    const CLabel& read = list.labels[0];
    EXPECT_EQ(read.content, 1);
    EXPECT_EQ(read.format, 7);
    EXPECT_EQ(read.offset[1], -0.5f);
    EXPECT_EQ(read.colour, 0x0000FF);
    EXPECT_STREQ(read.fontName, "Arial");
    EXPECT_EQ(read.fontAttributes, 5);
    EXPECT_EQ(read.alignment, LabelParallel);
    EXPECT_STREQ(read.text, "Si");
    EXPECT_TRUE(read.rect.IsRectNull());

    // Stored back in index order, each under its own tag.
    Bytes both = record;
    Bytes asAtom = record;
    // The tags differ only in the low byte, which is stored first: 323 is 0x143 and 322 is 0x142.
    // Changing this one byte gives the atom record.
    asAtom[0] = 322 & 0xFF;
    both.insert(both.end(), asAtom.begin(), asAtom.end());
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), both);
}

TEST(LabelRecordTest, DamagedRecordsStayStringsOrFailAtTheEnd)
{
    Bytes record = SiBondRecord();
    // The font name starts at 36: 12 bytes for the first three words, 4 for content and format, 16
    // for the floats, 4 for the colour. With all 32 bytes filled there is no terminator, so
    // loading has to give up the last character for one.
    std::memset(record.data() + 36, 'A', 32);
    CLabels list;
    Load(Bytes(record.begin() + 8, record.end()), [&](CArchive& ar) { list.LoadBondLabel(ar); });
    EXPECT_EQ(std::string(list.labels[0].fontName), std::string(31, 'A'));

    // Only the "S" of the text is left while its stored length still says 3, so the read runs out
    // of data and must throw.
    const Bytes cut(record.begin() + 8, record.end() - 2);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { list.LoadBondLabel(ar); }), CArchiveException);
}

TEST(LabelBackupTest, WholeObjectFormHoldsEveryFieldAndReplacesTheList)
{
    CLabels list;
    list.labels.Add(SiBondLabel());
    const Bytes bytes = Store([&](CArchive& ar) { list.SerializeBackup(ar); });

    Bytes expected;
    Put32(expected, 1);
    Put8(expected, 0);
    Put16(expected, 1), Put16(expected, 7);
    for (float v : {0.25f, -0.5f, 1.0f, 0.4f})
        PutFloat(expected, v);
    Put32(expected, 0x0000FF);
    PutFontName(expected, "Arial");
    Put32(expected, 5);
    Put16(expected, 3), Put16(expected, 1);
    // The backup stores the text with a one-byte length and no terminator, unlike the 32-bit
    // length of 3 in the record.
    Put8(expected, 2);
    PutText(expected, "Si");
    for (int v : {1, 2, 3, 4})
        Put32(expected, v);
    EXPECT_EQ(bytes, expected);

    CLabels read;
    read.labels.Add(CLabel());
    read.labels.Add(CLabel());
    Load(bytes, [&](CArchive& ar) { read.SerializeBackup(ar); });
    ASSERT_EQ(read.labels.GetSize(), 1);
    EXPECT_EQ(read.labels[0].kind, BondLabelKind);
    EXPECT_STREQ(read.labels[0].text, "Si");
    EXPECT_EQ(read.labels[0].rect, CRect(1, 2, 3, 4));
    EXPECT_EQ(read.labels[0].size, 0.4f);
}

// Intersect keeps what both labels share. Differing numbers take a mixed marker, differing names
// and texts become empty, and the font attributes keep the common bits: 5 and 6 leave 4. Each
// offset is compared separately, so offset[2] is mixed while offset[0] stays. Where only the case
// of the font name differs, the label keeps its own spelling.
TEST(LabelMergeTest, IntersectMixesDifferingFieldsButNotFontCase)
{
    CLabel a = SiBondLabel(), b = SiBondLabel();
    std::strcpy(b.fontName, "ARIAL");
    b.colour = 0x00FF00;
    b.offset[2] = 2.0f;
    b.fontAttributes = 6;
    b.text = "Al";
    a.Intersect(b);
    EXPECT_STREQ(a.fontName, "Arial");
    EXPECT_EQ(a.colour, MixedColour);
    EXPECT_EQ(a.offset[2], MixedValue);
    EXPECT_EQ(a.offset[0], 0.25f);
    EXPECT_EQ(a.fontAttributes, 4);
    EXPECT_EQ(a.content, 1);
    EXPECT_TRUE(a.text.IsEmpty());
    EXPECT_FALSE(a.IsComplete());

    CLabel c = SiBondLabel();
    c.content = 0;
    c.alignment = LabelLeft;
    std::strcpy(c.fontName, "Times");
    c.Intersect(SiBondLabel());
    EXPECT_EQ(c.content, MixedShort);
    EXPECT_EQ(c.format, 7);
    EXPECT_EQ(c.alignment, MixedShort);
    EXPECT_STREQ(c.fontName, "");
    EXPECT_STREQ(c.text, "Si");

    EXPECT_TRUE(SiBondLabel().IsComplete());
    EXPECT_FALSE(CLabel().IsComplete());  // no font name yet
}

// A mixed field in the template leaves the target's value in place. Font attributes and flags are
// taken even when bits are missing, so the 0 here clears the target's LabelOpaque.
TEST(LabelMergeTest, ApplyDefinedTakesWhatIsNotMixed)
{
    CLabel merged = SiBondLabel();
    merged.content = MixedShort;
    merged.offset[1] = MixedValue;
    merged.colour = MixedColour;
    merged.fontName[0] = 0;
    merged.fontAttributes = 1;
    merged.flags = 0;
    merged.text.Empty();

    CLabel target;
    target.content = 2;
    target.offset[1] = 3.0f;
    target.colour = 0x123456;
    std::strcpy(target.fontName, "Courier New");
    target.flags = LabelOpaque;
    target.text = "old";
    target.ApplyDefined(merged);
    EXPECT_EQ(target.content, 2);
    EXPECT_EQ(target.format, 7);
    EXPECT_EQ(target.offset[0], 0.25f);
    EXPECT_EQ(target.offset[1], 3.0f);
    EXPECT_EQ(target.size, 0.4f);
    EXPECT_EQ(target.colour, 0x123456);
    EXPECT_STREQ(target.fontName, "Courier New");
    EXPECT_EQ(target.fontAttributes, 1);
    EXPECT_EQ(target.flags, 0);
    EXPECT_EQ(target.alignment, LabelParallel);
    EXPECT_STREQ(target.text, "old") << "an empty text beside a mixed content is mixed";
}

// The text: a typed one is taken; an empty one clears the text only beside a content of the
// template's own, so that the content shows instead.
TEST(LabelMergeTest, AnEmptyTextClearsOnlyForAContentOfItsOwn)
{
    const struct {
        LONG kind;
        SHORT content;
        const char* text;
        const char* result;
    } cases[] = {
        {AtomLabelKind, MixedShort, "", "old"},
        {AtomLabelKind, LabelAtomIndividual, "", "old"},
        {AtomLabelKind, LabelElementSymbol, "", ""},
        {AtomLabelKind, MixedShort, "new", "new"},
        {BondLabelKind, LabelBondIndividual, "", "old"},
        {BondLabelKind, LabelBondLength, "", ""},
        {BondLabelKind, LabelBondIndividual, "new", "new"},
    };
    for (const auto& c : cases) {
        CLabel templ;
        templ.kind = c.kind;
        templ.content = c.content;
        templ.text = c.text;
        CLabel target;
        target.kind = c.kind;
        target.text = "old";
        target.ApplyDefined(templ);
        EXPECT_STREQ(target.text, c.result) << c.kind << " " << c.content << " " << c.text;
    }
}

struct AtomTextCase {
    SHORT content;
    SHORT format;
    float charge;
    const char* expected;
};

class AtomTextTest : public testing::TestWithParam<AtomTextCase> {};

// The text starts as "stale" so that a call without a result still has to clear it. An empty
// expected text also means a false return value.
TEST_P(AtomTextTest, ContentAndFormatMakeTheText)
{
    CParm parm;
    parm.element = 26;
    std::strcpy(parm.label, "Fe 1");
    parm.charge = GetParam().charge;
    CAtom atom;
    // These give the code 7655031: site 6 counted from 1 is 7, the translation 1, 0, 0 added to
    // 555 is 655, operation 2 counted from 1 is 03, and the final 0 becomes 1.
    atom.code.parmIndex = 6;
    atom.code.translation[0] = 1;
    atom.code.SetOperation(2, 0);
    CLabel label;
    label.content = GetParam().content;
    label.format = GetParam().format;
    CString out("stale");
    EXPECT_EQ(label.GetAtomText(out, 41, atom, parm), *GetParam().expected != 0);
    EXPECT_STREQ(out, GetParam().expected);
}

// The charge -1.6 becomes -2 in the whole-number forms and -1.600 in the others. In format 6 the
// sign follows the number, and 0.2 rounds to 0 with a blank for its sign. Format 9, beyond the
// other formats listed, gives the same form as 6. A charge of -999 counts as not given: content 3
// then shows the bare symbol and content 4 no text. Atom index 41 counts from 1 as "42".
INSTANTIATE_TEST_SUITE_P(
    Cases, AtomTextTest,
    testing::Values(AtomTextCase{0, 0, 0, "Fe"}, AtomTextCase{0, 1, 0, "FE"}, AtomTextCase{1, 0, 0, "Fe 1"},
                    AtomTextCase{1, 1, 0, "Fe1"}, AtomTextCase{1, 2, 0, "Fe\\h+1\\h-"},
                    AtomTextCase{1, 3, 0, "Fe\\l+1\\l-"}, AtomTextCase{2, 0, 0, "7655031"}, AtomTextCase{2, 1, 0, "7"},
                    AtomTextCase{2, 2, 0, "42"}, AtomTextCase{2, 3, 0, ""}, AtomTextCase{3, 0, -1.6f, "Fe-2"},
                    AtomTextCase{3, 1, -1.6f, "Fe(-2)"}, AtomTextCase{3, 2, -1.6f, "Fe-1.600"},
                    AtomTextCase{3, 3, -1.6f, "Fe(-1.600)"}, AtomTextCase{3, 4, -1.6f, "Fe\\h+-2\\h-"},
                    AtomTextCase{3, 5, -1.6f, "Fe\\h+-1.600\\h-"}, AtomTextCase{3, 6, -1.6f, "Fe\\h+2-\\h-"},
                    AtomTextCase{3, 9, 2.5f, "Fe\\h+3+\\h-"}, AtomTextCase{3, 6, 0.2f, "Fe\\h+0 \\h-"},
                    AtomTextCase{3, 6, -999.0f, "Fe"}, AtomTextCase{4, 0, 0.2f, "+0"}, AtomTextCase{4, 1, -1.6f, "-2"},
                    AtomTextCase{4, 2, 0.2f, "+0.200"}, AtomTextCase{4, 3, 0.2f, " 0.200"},
                    AtomTextCase{4, 0, -999.0f, ""}, AtomTextCase{5, 0, 0, ""}));

// "Si" has no number to set apart, so format 2 changes nothing. The label's own text wins over the
// content, even over LabelElementSymbol, and its "$-alpha" becomes \Ga.
TEST(AtomTextTest, IndividualTextAndLabelsThatDoNotSplit)
{
    CParm parm;
    parm.element = 14;
    std::strcpy(parm.label, "Si   ");
    const CAtom atom;
    CLabel label;
    label.content = LabelSiteLabel;
    CString out;
    EXPECT_TRUE(label.GetAtomText(out, 4, atom, parm));
    EXPECT_STREQ(out, "Si");  // trailing blanks go
    label.format = 2;
    EXPECT_TRUE(label.GetAtomText(out, 4, atom, parm));
    EXPECT_STREQ(out, "Si");

    label.content = LabelAtomIndividual;
    label.text = "$-alpha-Si";
    EXPECT_TRUE(label.GetAtomText(out, 4, atom, parm));
    EXPECT_STREQ(out, "\\Ga-Si");
    label.content = LabelElementSymbol;
    EXPECT_TRUE(label.GetAtomText(out, 4, atom, parm));
    EXPECT_STREQ(out, "\\Ga-Si");
}

struct BondTextCase {
    SHORT content;
    SHORT format;
    float length;
    float uncertainty;
    const char* expected;
};

class BondTextTest : public testing::TestWithParam<BondTextCase> {};

TEST_P(BondTextTest, ContentAndFormatMakeTheText)
{
    CLabel label;
    label.kind = BondLabelKind;
    label.content = GetParam().content;
    label.format = GetParam().format;
    CString out("stale");
    EXPECT_EQ(label.GetBondText(out, 9, GetParam().length, GetParam().uncertainty), *GetParam().expected != 0);
    EXPECT_STREQ(out, GetParam().expected);
}

// The format is a sum of bits: 1 gives picometres in place of angstroms, 2 adds the unit, 4 the
// uncertainty. Format 7 makes "154.3(2) pm" of 1.5432 and 0.0021, as 0.21 pm is 2 in the last
// digit shown. An uncertainty of zero or less is left out, and a length of -999 gives only "?".
INSTANTIATE_TEST_SUITE_P(
    Cases, BondTextTest,
    testing::Values(BondTextCase{0, 7, 1.5432f, 0.0021f, "154.3(2) pm"}, BondTextCase{0, 0, 1.5432f, 0.0021f, "1.543"},
                    BondTextCase{0, 4, 1.5432f, 0.0f, "1.543"}, BondTextCase{0, 1, 1.5432f, 0.0021f, "154.3"},
                    BondTextCase{0, 2, 1.5432f, 0.0021f, "1.543 \xC5"},
                    BondTextCase{0, 6, 1.5432f, 0.0021f, "1.543(2) \xC5"}, BondTextCase{0, 5, 1.5432f, -0.5f, "154.3"},
                    BondTextCase{0, 7, -999.0f, 0.0021f, "?"}, BondTextCase{1, 0, 1.5f, 0.0f, "#10"},
                    BondTextCase{2, 0, 1.5f, 0.0f, ""}));

TEST(BondTextTest, IndividualTextAndBondLengthLabels)
{
    CLabel label;
    label.kind = BondLabelKind;
    EXPECT_TRUE(label.IsBondLengthLabel());
    label.text = "\\b";
    CString out;
    EXPECT_TRUE(label.GetBondText(out, 0, 1.5f, 0.0f));
    EXPECT_STREQ(out, "\\Gb");
    label.content = LabelBondIdentifier;
    EXPECT_FALSE(label.IsBondLengthLabel());
    for (SHORT content = 0; content <= 5; ++content) {
        CLabel atom;
        atom.content = content;
        EXPECT_FALSE(atom.IsBondLengthLabel());
    }
}

class LabelDefaultsTest : public ProfileTest {
protected:
    void TearDown() override { theConf.SetDefaults(); }
};

TEST_F(LabelDefaultsTest, LabelsTakeAndGiveTheDefaultsOfTheirKind)
{
    CLabel bond = SiBondLabel();
    bond.SaveAsDefaults();
    EXPECT_EQ(theConf.BondLabel.Format, 7);
    EXPECT_EQ(theConf.BondLabel.Color, 0x0000FFu);
    EXPECT_STREQ(theConf.BondLabelText, "Si");
    EXPECT_EQ(theConf.AtomLabel.Format, 0);
    // Going back to the defaults between saving and loading wipes the values in memory, so what is
    // read below comes from the profile.
    theConf.SaveToProfile();
    theConf.SetDefaults();
    theConf.LoadFromProfile();

    CLabel read;
    read.kind = BondLabelKind;
    read.LoadDefaults();
    EXPECT_EQ(read.content, 1);
    EXPECT_EQ(read.format, 7);
    EXPECT_EQ(read.offset[0], 0.25f);
    EXPECT_EQ(read.offset[1], -0.5f);
    EXPECT_EQ(read.size, 0.4f);
    EXPECT_EQ(read.colour, 0x0000FF);
    EXPECT_STREQ(read.fontName, "Arial");
    EXPECT_EQ(read.fontAttributes, 5);
    EXPECT_EQ(read.alignment, LabelParallel);
    EXPECT_EQ(read.flags, LabelOpaque);
    EXPECT_TRUE(read.text.IsEmpty());  // the label text is not a stored setting

    // The label has room for 31 characters and a terminator, so the 40 here are cut. kNoColor
    // arrives as -1, the colour of a new label.
    theConf.AtomLabel.FontName = CString(std::string(40, 'F'));
    theConf.AtomLabel.Color = kNoColor;
    theConf.AtomLabelText = "N";
    CLabel atom;
    atom.LoadDefaults();
    EXPECT_EQ(std::string(atom.fontName), std::string(31, 'F'));
    EXPECT_EQ(atom.colour, -1);
    EXPECT_STREQ(atom.text, "N");
}

}  // namespace

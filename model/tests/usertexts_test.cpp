/*
 * Pins the stored bytes, merging and defaults of user texts by comparing them with byte strings
 * built by hand. Title() is the sample text, and PutFont and TitleRecord spell out the bytes it
 * must produce, so a change of field order or width shows up as a mismatch. Store and Load run a
 * lambda against an archive over such bytes. The record tests drop the first 8 bytes before
 * loading because tag and length are the caller's to consume. The defaults test works on the
 * global theConf and therefore needs a fixture that resets it.
 */
#include "model/usertexts.h"

#include "model/base/conf.h"
#include "model/designs.h"

#include "platform/gdi/gdiobjects.h"

#include "model/base/tests/profilefixture.h"
#include "model/base/tests/recordbytes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace recordbytes;

namespace {

CUserText Title()
{
    // Each value set here differs from that of a newly constructed text, so a field lost in
    // storing or loading cannot pass unnoticed.
    CUserText t;
    t.position[0] = -2.5f;
    t.position[1] = 4.0f;
    t.size = 0.8f;
    t.colour = 0x102030;
    t.font.lfWeight = FW_BOLD;
    t.font.lfUnderline = 1;
    std::strcpy(t.font.lfFaceName, "Arial");
    t.text = "Title";
    t.rect = CRect(5, 6, 7, 8);
    return t;
}

// The 60 bytes of the font of Title(), or of an all-zero font.
void PutFont(Bytes& out, bool title)
{
    // Five 4-byte numbers, eight single bytes and a 32-byte face name make up the 60; the weight
    // is the fifth number.
    for (int v : {0, 0, 0, 0, title ? 700 : 0})
        Put32(out, v);
    // Underline is the second style byte, after italic.
    for (int v : {0, title ? 1 : 0, 0, 0, 0, 0, 0, 0})
        Put8(out, v);
    const char* face = title ? "Arial" : "";
    PutText(out, face);
    // Pads the name to its full 32 bytes: "Arial" takes 5, so 27 zeros follow.
    out.insert(out.end(), 32 - std::strlen(face), 0);
}

Bytes TitleRecord()
{
    Bytes b;
    // The length 90 leaves out tag and length themselves: version 4, position and size 12, colour
    // 4, font 60, text count 4, and 6 for "Title" with its terminator.
    for (int v : {324, 90, 1})
        Put32(b, v);
    for (float v : {-2.5f, 4.0f, 0.8f})
        PutFloat(b, v);
    Put32(b, 0x102030);
    PutFont(b, true);
    Put32(b, 6);
    PutText(b, "Title");
    Put8(b, 0);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so compiles only in
    // void functions.
    EXPECT_EQ(b.size(), 8u + 90u);
    return b;
}

TEST(UserTextRecordTest, NewTextHasTheDefaultsAndAShortRecord)
{
    CUserText t;
    EXPECT_EQ(t.position[0], 0.0f);
    EXPECT_EQ(t.size, 0.5f);
    EXPECT_EQ(t.colour, -1);
    EXPECT_EQ(t.font.lfWeight, 0);
    EXPECT_TRUE(t.text.IsEmpty());

    Bytes expected;
    // An empty text has count 0 and no terminator, so the length stays at the fixed 84.
    for (int v : {324, 84, 1})
        Put32(expected, v);
    for (float v : {0.0f, 0.0f, 0.5f})
        PutFloat(expected, v);
    Put32(expected, -1);
    PutFont(expected, false);
    Put32(expected, 0);
    ASSERT_EQ(expected.size(), 8u + 84u);
    EXPECT_EQ(Store([&](CArchive& ar) { t.Serialize(ar); }), expected);
}

TEST(UserTextRecordTest, TextsAreStoredWithTheirTerminatorAndReadBackInOrder)
{
    CUserTexts list;
    list.userTexts.Add(Title());
    CUserText second = Title();
    second.text = "x";
    list.userTexts.Add(second);
    Bytes expected = TitleRecord();
    Bytes secondRecord = TitleRecord();
    secondRecord.erase(secondRecord.end() - 6, secondRecord.end());  // "Title" and its terminator
    // Low byte of the length: 84 + 2 for "x" and its terminator.
    secondRecord[4] = 86;
    // With the old text erased the record ends in its 4-byte count, whose low byte goes from 6 to
    // 2.
    secondRecord[secondRecord.size() - 4] = 2;
    PutText(secondRecord, "x");
    Put8(secondRecord, 0);
    expected.insert(expected.end(), secondRecord.begin(), secondRecord.end());
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), expected);

    CUserTexts read;
    const Bytes record = TitleRecord();
    Load(Bytes(record.begin() + 8, record.end()), [&](CArchive& ar) { read.Serialize(ar); });
    Load(Bytes(secondRecord.begin() + 8, secondRecord.end()), [&](CArchive& ar) { read.Serialize(ar); });
    ASSERT_EQ(read.userTexts.GetSize(), 2);
    const CUserText& t = read.userTexts[0];
    EXPECT_EQ(t.position[0], -2.5f);
    EXPECT_EQ(t.size, 0.8f);
    EXPECT_EQ(t.colour, 0x102030);
    EXPECT_EQ(t.font.lfWeight, FW_BOLD);
    EXPECT_EQ(t.font.lfUnderline, 1);
    EXPECT_STREQ(t.font.lfFaceName, "Arial");
    EXPECT_STREQ(t.text, "Title");
    // The rectangle is not part of the record, so the 5, 6, 7, 8 of Title() must not come back.
    EXPECT_TRUE(t.rect.IsRectNull());
    EXPECT_STREQ(read.userTexts[1].text, "x");
}

TEST(UserTextRecordTest, DamagedRecordsStayStringsOrFailAtTheEnd)
{
    Bytes record = TitleRecord();
    // Offset 56 is where the face name starts: 8 for tag and length, 20 up to the font, 28 for the
    // font's numbers and bytes. Filling all 32 bytes leaves no terminator, yet the loaded name
    // must end after 31 characters.
    std::memset(record.data() + 56, 'Z', 32);
    CUserTexts list;
    Load(Bytes(record.begin() + 8, record.end()), [&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_EQ(std::string(list.userTexts[0].font.lfFaceName), std::string(31, 'Z'));

    // Only the text's terminator is missing, so the count of 6 asks for one byte more than the
    // data holds.
    const Bytes cut(record.begin() + 8, record.end() - 1);
    EXPECT_THROW(Load(cut, [&](CArchive& ar) { list.Serialize(ar); }), CArchiveException);
}

TEST(UserTextBackupTest, WholeObjectFormHoldsEveryFieldAndReplacesTheList)
{
    CUserTexts list;
    list.userTexts.Add(Title());
    const Bytes bytes = Store([&](CArchive& ar) { list.SerializeBackup(ar); });
    Bytes expected;
    Put32(expected, 1);
    for (float v : {-2.5f, 4.0f, 0.8f})
        PutFloat(expected, v);
    Put32(expected, 0x102030);
    PutFont(expected, true);
    // Unlike the record, the snapshot puts the text length in a single byte here and writes no
    // terminator.
    Put8(expected, 5);
    PutText(expected, "Title");
    for (int v : {5, 6, 7, 8})
        Put32(expected, v);
    EXPECT_EQ(bytes, expected);

    CUserTexts read;
    // Two texts beforehand, so that loading one shows the list being replaced and not extended.
    read.userTexts.Add(CUserText());
    read.userTexts.Add(CUserText());
    Load(bytes, [&](CArchive& ar) { read.SerializeBackup(ar); });
    ASSERT_EQ(read.userTexts.GetSize(), 1);
    EXPECT_STREQ(read.userTexts[0].text, "Title");
    EXPECT_EQ(read.userTexts[0].rect, CRect(5, 6, 7, 8));

    // Leaves a single byte of the rectangle's last number, so loading must fail there.
    const Bytes shortRect(bytes.begin(), bytes.end() - 3);
    EXPECT_THROW(Load(shortRect, [&](CArchive& ar) { read.SerializeBackup(ar); }), CArchiveException);
}

TEST(UserTextMergeTest, IntersectMixesDifferingFieldsAndComparesFacesExactly)
{
    CUserText a = Title(), b = Title();
    std::strcpy(b.font.lfFaceName, "ARIAL");
    a.Intersect(b);
    EXPECT_STREQ(a.font.lfFaceName, "");
    EXPECT_EQ(a.position[0], -2.5f);
    EXPECT_EQ(a.colour, 0x102030);
    EXPECT_STREQ(a.text, "Title");
    EXPECT_EQ(a.font.lfWeight, FW_BOLD);
    EXPECT_EQ(a.font.lfUnderline, 1);

    // A new text differs from Title() in all the fields checked below; weights 700 and 0 merge to
    // 400, which is neither of them.
    CUserText c = Title(), d;
    c.Intersect(d);
    EXPECT_EQ(c.position[0], MixedValue);
    EXPECT_EQ(c.position[1], MixedValue);
    EXPECT_EQ(c.size, MixedValue);
    EXPECT_EQ(c.colour, MixedColour);
    EXPECT_TRUE(c.text.IsEmpty());
    EXPECT_EQ(c.font.lfWeight, FW_NORMAL);
    EXPECT_EQ(c.font.lfUnderline, 0);
}

class UserTextDefaultsTest : public ProfileTest {
protected:
    // theConf outlives the test, so without this reset later tests would start from the values
    // saved here.
    void TearDown() override { theConf.SetDefaults(); }
};

TEST_F(UserTextDefaultsTest, StyleGoesThroughTheFontAttributes)
{
    CUserText t = Title();
    t.font.lfItalic = 1;
    t.font.lfStrikeOut = 1;
    t.SaveAsDefaults();
    // Bold, italic, underline and strike-out are all on, and their four flags together give 15.
    EXPECT_EQ(theConf.UserText.FontAttributes, 0x0F);
    theConf.SaveToProfile();
    // Wipes the values in memory, so what is read afterwards can only have come from the profile.
    theConf.SetDefaults();
    theConf.LoadFromProfile();

    CUserText read;
    read.LoadDefaults();
    EXPECT_EQ(read.position[0], -2.5f);
    EXPECT_EQ(read.position[1], 4.0f);
    EXPECT_EQ(read.size, 0.8f);
    EXPECT_EQ(read.colour, 0x102030);
    EXPECT_STREQ(read.font.lfFaceName, "Arial");
    EXPECT_EQ(read.font.lfWeight, FW_BOLD);
    EXPECT_EQ(read.font.lfItalic, 1);
    EXPECT_EQ(read.font.lfUnderline, 1);
    EXPECT_EQ(read.font.lfStrikeOut, 1);
    EXPECT_TRUE(read.text.IsEmpty());

    // Only a weight of exactly 700 counts as bold: 600 sets no flag and comes back as 400.
    CUserText semibold;
    semibold.font.lfWeight = FW_SEMIBOLD;
    semibold.SaveAsDefaults();
    EXPECT_EQ(theConf.UserText.FontAttributes, 0);
    semibold.LoadDefaults();
    EXPECT_EQ(semibold.font.lfWeight, FW_NORMAL);
}

}  // namespace

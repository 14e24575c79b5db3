/*
 * Runs the font dialog through queued scripts and checks how a LOGFONTA fills its fields and how
 * the choice is written back. OK updates the caller's structure after the face and size have
 * passed their checks; Cancel leaves it untouched.
 */
#include "headlessdialogs.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/userinput.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using FontDialogTest = HeadlessDialogTest;

TEST_F(FontDialogTest, StartsFromTheDescriptionAndWritesTheChoiceBack)
{
    LOGFONTA font;
    std::strcpy(font.lfFaceName, "Arial");
    font.lfWeight = FW_BOLD;
    // A negative height is a character height in pixels. At 96 pixels per inch 16 pixels are 16 *
    // 72 / 96 = 12 points, the size the script reads.
    font.lfHeight = -16;
    font.lfCharSet = ANSI_CHARSET;
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_SCALABLEONLY);
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_STREQ("Arial", TextOf(d, cmb1));
        EXPECT_STREQ("Bold", TextOf(d, cmb2));
        EXPECT_STREQ("12", TextOf(d, cmb3));
        EXPECT_EQ(nullptr, d.GetDlgItem(chx2));  // no effects
        TypeText(d, cmb1, "Times New Roman");
        // Item 1 is the italic style, so the bold weight falls back to normal.
        ChooseItem(d, cmb2, 1);
        TypeText(d, cmb3, "10");
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Times New Roman", font.lfFaceName);
    EXPECT_EQ(FW_NORMAL, font.lfWeight);
    EXPECT_EQ(1, font.lfItalic);
    // 10 points are 10 * 96 / 72 = 13.3 pixels, rounded to 13; GetSize gives the same size in
    // tenths of a point, 100.
    EXPECT_EQ(-13, font.lfHeight);
    EXPECT_STREQ("Times New Roman", dialog.GetFaceName());
    EXPECT_EQ(100, dialog.GetSize());
    EXPECT_FALSE(dialog.IsBold());
    EXPECT_TRUE(dialog.IsItalic());
}

TEST_F(FontDialogTest, RefusesAMissingFaceOrSizeAndKeepsAHeightLeftEmpty)
{
    LOGFONTA font;
    std::strcpy(font.lfFaceName, "Courier New");
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_FORCEFONTEXIST);
    HeadlessDialogs().Add([](CDialog& d) {
        EXPECT_STREQ("", TextOf(d, cmb3));
        TypeText(d, cmb1, "Nonesuch");
        // A refusal shows a box, keeps the dialog open and moves the focus to the field at fault,
        // so the script can go on.
        ClickButton(d, IDOK);
        EXPECT_EQ(d.GetDlgItem(cmb1), CWnd::GetFocus());
        TypeText(d, cmb1, "Symbol");
        TypeText(d, cmb3, "2000");
        ClickButton(d, IDOK);
        EXPECT_EQ(d.GetDlgItem(cmb3), CWnd::GetFocus());
        // An empty size is accepted, unlike 2000, and leaves the height at 0.
        TypeText(d, cmb3, "");
        ClickButton(d, chx2);
        ClickButton(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    const auto& boxes = HeadlessPrompt().Messages();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_STREQ("There is no font with that name.\nChoose a font from the list of fonts.", boxes[0].text);
    EXPECT_STREQ("Font", boxes[0].caption);
    EXPECT_STREQ("Size must be between 1 and 1638 points.", boxes[1].text);
    EXPECT_STREQ("Symbol", font.lfFaceName);
    EXPECT_EQ(0, font.lfHeight);
    EXPECT_EQ(0, dialog.GetSize());
    EXPECT_EQ(1, font.lfUnderline);
    EXPECT_EQ(0, font.lfStrikeOut);
}

TEST_F(FontDialogTest, CancelLeavesTheDescriptionAlone)
{
    LOGFONTA font;
    std::strcpy(font.lfFaceName, "Arial");
    CFontDialog dialog(&font);
    HeadlessDialogs().Add([](CDialog& d) {
        TypeText(d, cmb1, "Symbol");
        // Escape cancels after the face was edited, so the new name must not reach font.
        PressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_STREQ("Arial", font.lfFaceName);
}

}  // namespace

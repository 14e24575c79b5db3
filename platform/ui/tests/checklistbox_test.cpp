/*
 * Tests a list box whose rows each carry a check box, from three sides: calls by the program,
 * mouse and key messages from the user, and drawing. The fixture puts three rows into a list whose
 * parent collects notification codes in `commands`, so a test can compare what the parent was told
 * and in which order. Drawing is checked through the calls a recording device context keeps, not
 * through pixels.
 */
#include "platform/gdi/recordingdc.h"
#include "platform/ui/checklistbox.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT IDC_TYPES = 1138;

// Rows 16 pixels high; a row's check box is its left 16 pixels.
LPARAM OnCheckBox(int row)
{
    // Aims at the middle of the 16-pixel square: row 1 gives x = 8 and y = 16 * 1 + 8 = 24.
    return MAKELPARAM(8, WORD(16 * row + 8));
}

// x = 60 lies right of the box but still inside the 120-pixel list, so the click hits the row's
// text.
LPARAM OnText(int row)
{
    return MAKELPARAM(60, WORD(16 * row + 8));
}

class CheckListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // There is no LBS_SORT, so the rows keep the order of adding: Na is 0, Cl 1, O 2.
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 120, 100), &dialog, IDC_TYPES));
        for (const char* type : {"Na", "Cl", "O"})
            list.AddString(type);
    }

    // Declared before the list, so the parent is destroyed after its child.
    RecordingParent dialog;
    CCheckListBox list;
};

TEST_F(CheckListTest, KeepsAChecksAndAnEnabledStatePerRow)
{
    list.SetCheck(1, BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1));
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0));
    EXPECT_EQ(-1, list.GetCheck(3));
    list.SetCheck(0, BST_INDETERMINATE);
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0)) << "two states only";
    list.SetCheckStyle(BS_AUTO3STATE);
    list.SetCheck(0, BST_INDETERMINATE);
    EXPECT_EQ(BST_INDETERMINATE, list.GetCheck(0));
    list.SetCheckStyle(BS_PUSHBUTTON);
    EXPECT_EQ(UINT(BS_AUTO3STATE), list.GetCheckStyle());

    list.Enable(2, FALSE);
    EXPECT_FALSE(list.IsEnabled(2));
    EXPECT_TRUE(list.IsEnabled(1));
    EXPECT_FALSE(list.IsEnabled(5));
    // Every row moves down by one: the checked row 1 becomes 2 and the disabled row 2 becomes 3.
    list.InsertString(0, "Du");
    EXPECT_EQ(BST_CHECKED, list.GetCheck(2)) << "the check goes with its row";
    EXPECT_FALSE(list.IsEnabled(3));
}

TEST_F(CheckListTest, TheUserTogglesEnabledRowsAndTheParentIsTold)
{
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OnCheckBox(1));
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1));
    EXPECT_EQ(1, list.GetCurSel());
    EXPECT_EQ((std::vector<UINT>{LBN_SELCHANGE, CLBN_CHKCHANGE}), dialog.commands);

    dialog.commands.clear();
    // This click also selects row 0, the row that the space key then toggles.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OnText(0));
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0)) << "beside the box only selects";
    list.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(BST_CHECKED, list.GetCheck(0));
    list.SendMessage(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(0));
    EXPECT_EQ((std::vector<UINT>{LBN_SELCHANGE, CLBN_CHKCHANGE, CLBN_CHKCHANGE}), dialog.commands);

    dialog.commands.clear();
    list.Enable(2, FALSE);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OnCheckBox(2));
    EXPECT_EQ(BST_UNCHECKED, list.GetCheck(2)) << "disabled";
    list.SetCheckStyle(BS_CHECKBOX);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OnCheckBox(1));
    EXPECT_EQ(BST_CHECKED, list.GetCheck(1)) << "not an automatic style";
    EXPECT_EQ((std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE}), dialog.commands);

    list.SetCheckStyle(BS_AUTO3STATE);
    // Row 1 is still checked here, so the three-state cycle goes on to indeterminate and then to
    // unchecked.
    for (int expected : {BST_INDETERMINATE, BST_UNCHECKED}) {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, OnCheckBox(1));
        EXPECT_EQ(expected, list.GetCheck(1));
    }
}

TEST_F(CheckListTest, DrawsItsCheckBoxesAndTexts)
{
    list.SetCheck(0, BST_CHECKED);
    list.SetCurSel(1);
    list.Enable(2, FALSE);
    CRecordingDC dc;
    EXPECT_EQ(3, list.DrawItems(dc));
    const std::vector<DCCall> boxes = dc.CallsNamed("Rectangle");
    ASSERT_EQ(3u, boxes.size());
    // Row 1 covers y 16 to 32; a margin of 2 inside its square gives 2, 18, 14, 30.
    EXPECT_EQ((std::vector<LONG>{2, 18, 14, 30}), boxes[1].args);
    EXPECT_EQ(RGB(128, 128, 128), boxes[2].state.logPen.lopnColor) << "a disabled row's box is grey";
    EXPECT_EQ(2u, dc.CallsNamed("LineTo").size()) << "one tick, for the checked row";

    const std::vector<DCCall> texts = dc.CallsNamed("DrawText");
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ("Cl", texts[1].text);
    EXPECT_EQ(RGB(255, 255, 255), texts[1].state.textColor) << "selected";
    EXPECT_EQ(RGB(128, 128, 128), texts[2].state.textColor) << "disabled";
    const std::vector<DCCall> fills = dc.CallsNamed("FillSolidRect");
    EXPECT_EQ(16, fills[1].args[0]) << "the text's background starts right of the box";
    EXPECT_EQ(LONG(RGB(0, 0, 128)), fills[3].args.back());
}

}  // namespace

/*
 * Tests a combo box as a program and a user work it: selection and shown text, sorting and item
 * data, and the arrow keys. The first two tests call the methods and check the returned index,
 * count or CB_ERR; the last sends key messages and compares the notifications its parent recorded.
 */
#include "platform/ui/combobox.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

namespace {

TEST(ComboBox, SelectingAnItemShowsItsText)
{
    CWnd dialog;
    dialog.Create("", "", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 80), &dialog, 1020));
    EXPECT_EQ(&combo, dialog.GetDlgItem(1020));
    for (const char* s : {"x,y,z", "-x,-y,-z"})
        combo.AddString(s);

    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(1, combo.SetCurSel(1));
    CString text;
    combo.GetWindowText(text);
    EXPECT_STREQ("-x,-y,-z", text);
    // Counts the characters without a terminator.
    EXPECT_EQ(5, combo.GetLBTextLen(0));
    EXPECT_EQ(CB_ERR, combo.GetLBText(2, text));

    EXPECT_EQ(0, combo.InsertString(0, "x,-y,z"));
    EXPECT_EQ(2, combo.GetCurSel()) << "the selection moves with its item";
    combo.DeleteString(0);
    EXPECT_EQ(1, combo.GetCurSel());
    // Returns the number of items left, and deleting the selected item clears both selection and
    // text.
    EXPECT_EQ(1, combo.DeleteString(1));
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    combo.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());

    // The search starts at the top and matches the start of an item, ignoring case; "y" below
    // fails because it is not at the start.
    EXPECT_EQ(0, combo.SelectString(-1, "X,"));
    // An index out of range also clears the selection that SelectString had just made.
    EXPECT_EQ(CB_ERR, combo.SetCurSel(4));
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(CB_ERR, combo.SelectString(-1, "y"));

    combo.SetCurSel(0);
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(0, combo.GetWindowTextLength());
}

TEST(ComboBox, SortedBoxesAndItemData)
{
    CComboBox combo;
    combo.Create(WS_CHILD | CBS_DROPDOWN | CBS_SORT, CRect(), nullptr, 1);
    combo.AddString("Mn+3");
    combo.SetCurSel(0);
    // Sorting ignores case: by character code "M" would come before "f".
    EXPECT_EQ(0, combo.AddString("fe+2"));
    EXPECT_EQ(1, combo.GetCurSel());
    EXPECT_EQ(1, combo.FindStringExact(-1, "MN+3"));
    EXPECT_EQ(0, combo.SetItemData(1, 42));
    EXPECT_EQ(42u, combo.GetItemData(1));
    EXPECT_EQ(CB_ERR, combo.SetItemData(2, 1));
    EXPECT_EQ(DWORD_PTR(CB_ERR), combo.GetItemData(2));
}

TEST(ComboBox, TheUserMovesTheSelectionWithKeys)
{
    RecordingParent dialog;
    CComboBox combo;
    combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 80), &dialog, 1576);
    combo.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_TRUE(dialog.commands.empty()) << "an empty box";
    for (const char* s : {"Sphere packing", "Random"})
        combo.AddString(s);
    combo.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(0, combo.GetCurSel());
    combo.SendMessage(WM_KEYDOWN, VK_END);
    combo.SendMessage(WM_KEYDOWN, VK_DOWN);
    CString text;
    combo.GetWindowText(text);
    EXPECT_STREQ("Random", text);
    combo.SendMessage(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(0, combo.GetCurSel());
    // Four keys went to the filled box but only three changed the selection: Down on the last item
    // sends nothing.
    EXPECT_EQ((std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELCHANGE}), dialog.commands);
}

}  // namespace

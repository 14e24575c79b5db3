/*
 * Exercises CListBox through its own calls and through simulated user input. The first tests cover
 * order, searching and selection by checking return values and contents. The last two place boxes
 * under a RecordingParent, whose list of commands shows which changes were notified. Items are
 * addressed by position from 0, so insertions and deletions shift the expected indices from one
 * step to the next.
 */
#include "platform/ui/listbox.h"
#include "platform/ui/userinput.h"
#include "platform/core/exceptions.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

namespace {

// The box gets no parent, so tests that look at notifications create theirs directly instead.
CListBox* MakeBox(CListBox& box, DWORD style)
{
    box.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 100, 100), nullptr, 1000);
    return &box;
}

TEST(ListBox, AddsInOrderOrSortedWithoutRegardToCase)
{
    CListBox plain, sorted;
    MakeBox(plain, 0);
    MakeBox(sorted, LBS_SORT);
    for (const char* s : {"O-2", "fe+3", "Fe+2", "al+3"}) {
        plain.AddString(s);
        sorted.AddString(s);
    }
    // Equal strings keep their order of arrival: "FE+3" matches "fe+3" at index 2 and so lands at
    // 3.
    EXPECT_EQ(3, sorted.AddString("FE+3")) << "after its equal";
    CString text;
    EXPECT_EQ(4, plain.GetText(1, text));
    EXPECT_STREQ("fe+3", text);
    const char* order[] = {"al+3", "Fe+2", "fe+3", "FE+3", "O-2"};
    ASSERT_EQ(5, sorted.GetCount());
    for (int i = 0; i < 5; ++i) {
        sorted.GetText(i, text);
        EXPECT_STREQ(order[i], text) << i;
    }
    // Four items have the indices 0 to 3, so 4 and -1 fall just outside on either side.
    EXPECT_EQ(LB_ERR, plain.GetText(4, text));
    EXPECT_EQ(LB_ERR, plain.GetTextLen(-1));

    // An insertion returns the new item's index, and -1 appends: after "Si+4" there are five
    // items, so "H+1" becomes number 5. With six items, 7 is past the end. DeleteString returns
    // how many items are left instead.
    EXPECT_EQ(1, plain.InsertString(1, "Si+4"));
    EXPECT_EQ(5, plain.InsertString(-1, "H+1"));
    EXPECT_EQ(LB_ERR, plain.InsertString(7, "x"));
    EXPECT_EQ(5, plain.DeleteString(0));
    EXPECT_EQ(LB_ERR, plain.DeleteString(5));
    plain.ResetContent();
    EXPECT_EQ(0, plain.GetCount());
}

TEST(ListBox, FindsFromTheItemAfterTheStartAndWrapsAround)
{
    CListBox box;
    MakeBox(box, 0);
    for (const char* s : {"Cl-1", "C+4", "Ca+2", "c+4"})
        box.AddString(s);
    // The search begins one past start, so -1 begins at item 0 and the start item itself comes
    // last. From 3, the last item, "C" wraps round to 0. Inexact searches match a prefix, exact
    // ones the whole string, both ignoring case: "C+4" from 1 finds "c+4" at 3, while an exact "C"
    // finds nothing.
    const struct {
        int start;
        const char* text;
        bool exact;
        int found;
    } cases[] = {
        {-1, "c", false, 0},  {0, "c", false, 1},  {3, "C", false, 0},      {1, "ca", false, 2},
        {-1, "C+4", true, 1}, {1, "C+4", true, 3}, {-1, "C", true, LB_ERR}, {-1, "Na", false, LB_ERR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.found, c.exact ? box.FindStringExact(c.start, c.text) : box.FindString(c.start, c.text))
            << c.start << " " << c.text;
}

TEST(ListBox, SingleSelectionFollowsItsItem)
{
    CListBox box;
    MakeBox(box, LBS_SORT);
    for (const char* s : {"b", "d"})
        box.AddString(s);
    EXPECT_EQ(LB_ERR, box.GetCurSel());
    EXPECT_EQ(1, box.SetCurSel(1));
    // "a" sorts in front of the selected "d" and pushes it from 1 to 2; deleting "a" brings it
    // back to 1.
    box.AddString("a");
    EXPECT_EQ(2, box.GetCurSel());
    box.DeleteString(0);
    EXPECT_EQ(1, box.GetCurSel());
    // A failed SetCurSel still has an effect: it clears the selection that was there.
    EXPECT_EQ(LB_ERR, box.SetCurSel(5));
    EXPECT_EQ(LB_ERR, box.GetCurSel());
    EXPECT_EQ(1, box.SelectString(-1, "D"));
    EXPECT_EQ(1, box.GetSel(1));
    // SetSel and GetSelCount belong to boxes with several selections and fail on this one, though
    // GetSel works on both kinds.
    EXPECT_EQ(LB_ERR, box.SetSel(0));
    EXPECT_EQ(LB_ERR, box.GetSelCount());

    EXPECT_EQ(0, box.SetItemData(1, 0xBEEF));
    EXPECT_EQ(0xBEEFu, box.GetItemData(1));
    EXPECT_EQ(DWORD_PTR(LB_ERR), box.GetItemData(2));
}

TEST(ListBox, SeveralSelections)
{
    CListBox box;
    MakeBox(box, LBS_EXTENDEDSEL);
    for (const char* s : {"a", "b", "c", "d"})
        box.AddString(s);
    // The reverse of the single box: SetCurSel is refused here and SetSel does the selecting.
    EXPECT_EQ(LB_ERR, box.SetCurSel(1));
    box.SetSel(3);
    box.SetSel(1);
    EXPECT_EQ(1, box.GetCurSel());
    int items[4] = {};
    EXPECT_EQ(2, box.GetSelCount());
    // The first argument caps how many indices are written, so one of the two selected is
    // returned. With room for four, both come in ascending order, although 3 was selected before
    // 1.
    EXPECT_EQ(1, box.GetSelItems(1, items));
    EXPECT_EQ(2, box.GetSelItems(4, items));
    EXPECT_EQ(1, items[0]);
    EXPECT_EQ(3, items[1]);
    // Selection moves with the items: 1 and 3 become 0 and 2.
    box.DeleteString(0);
    EXPECT_EQ(0, box.GetCurSel());
    EXPECT_EQ(1, box.GetSel(2));
    // Index -1 stands for all items, here clearing and then selecting the three left; 3 is now out
    // of range.
    box.SetSel(-1, FALSE);
    EXPECT_EQ(0, box.GetSelCount());
    box.SetSel(-1);
    EXPECT_EQ(3, box.GetSelCount());
    EXPECT_EQ(LB_ERR, box.SetSel(3));
}

TEST(ListBox, TheUserSelectsWithClicksAndKeys)
{
    RecordingParent dialog;
    CListBox single;
    single.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 80, 100), &dialog, 1138);
    for (const char* s : {"Na", "Cl", "O"})
        single.AddString(s);
    // At 16 pixels a row, y = 20 falls in row 1. Clicking it again changes nothing and so sends no
    // notification.
    single.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    EXPECT_EQ(1, single.GetCurSel()) << "rows 16 pixels high";
    single.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 20));
    single.SendMessage(WM_KEYDOWN, VK_DOWN);
    // The first press moves from 1 to 2, the last row, and this one stays there.
    single.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(2, single.GetCurSel());
    single.SendMessage(WM_KEYDOWN, VK_HOME);
    // Three rows end at y = 48, so a click at 90 hits none and leaves the selection from VK_HOME.
    // The three notifications come from the first click, the first VK_DOWN and VK_HOME.
    single.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 90));
    EXPECT_EQ(0, single.GetCurSel()) << "below the rows";
    EXPECT_EQ((std::vector<UINT>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}), dialog.commands)
        << "only changes are told";

    CListBox several;
    several.Create(WS_CHILD | LBS_MULTIPLESEL, CRect(0, 0, 80, 100), &dialog, 1139);
    for (const char* s : {"Na", "Cl", "O"})
        several.AddString(s);
    // Rows 0 and 2 are switched on, then row 0 off again, which leaves only 2.
    several.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    several.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 40));
    several.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(1, several.GetSelCount()) << "clicks toggle";
    EXPECT_TRUE(several.GetSel(2));
    EXPECT_EQ(3u, dialog.commands.size()) << "a box without LBS_NOTIFY tells nothing";
}

// The toolkit reports a list of several choices as the set its user left selected: that set
// replaces the list's, told once, and only when it changed.
TEST(ListBox, TheUserLeavesSeveralItemsSelected)
{
    RecordingParent dialog;
    CListBox several;
    several.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_EXTENDEDSEL, CRect(0, 0, 80, 100), &dialog, 1140);
    for (const char* s : {"Na", "Cl", "O", "H"})
        several.AddString(s);
    several.SetSel(1);
    // Item 1, selected by SetSel without a notification, is dropped because the new set lacks it.
    ChooseItems(dialog, 1140, {0, 2});
    EXPECT_EQ(2, several.GetSelCount());
    EXPECT_EQ(1, several.GetSel(0));
    EXPECT_EQ(1, several.GetSel(2));
    // The same set in another order counts as no change, so the parent still has one notification.
    ChooseItems(dialog, 1140, {2, 0});
    EXPECT_EQ(std::vector<UINT>{LBN_SELCHANGE}, dialog.commands);
    ChooseItems(dialog, 1140, {});
    EXPECT_EQ(0, several.GetSelCount());
    // Four items end at index 3, so 4 is rejected with an exception.
    EXPECT_THROW(ChooseItems(dialog, 1140, {4}), CInvalidArgException);
}

}  // namespace

/*
 * Checks the report list control's own bookkeeping, without a parent window: texts per column,
 * column properties, selection, focus and row data. The fixture fills four rows with stored texts;
 * the tests insert, delete and change rows and columns, then read columns back to see what moved.
 * Reading or changing a row or column that does not exist is expected to be refused with FALSE or
 * an empty text.
 */
#include "platform/ui/listctrl.h"
#include "platform/gdi/recordingdc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), nullptr, 1305);
        list.InsertColumn(0, "Atom", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "Distance", LVCFMT_RIGHT, 80);
        // Row i starts as O(i+1), with a d added in column 1, so row 0 is O1 and O1d and a
        // misplaced text shows at once.
        for (int i = 0; i < 4; ++i) {
            CString label;
            label.Format("O%d", i + 1);
            list.InsertItem(i, label);
            list.SetItemText(i, 1, label + "d");
        }
    }

    // Reads one column down the rows, so a single comparison shows both order and contents after a
    // change.
    std::vector<CString> Column(int column) const
    {
        std::vector<CString> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, column));
        return texts;
    }

    CListCtrl list;
};

TEST_F(ListCtrlTest, KeepsATextPerColumn)
{
    // The result is the index the row really got: 4, not the 9 asked for.
    EXPECT_EQ(4, list.InsertItem(9, "Si1")) << "past the end appends";
    EXPECT_EQ(-1, list.InsertItem(-1, "x"));
    EXPECT_EQ(1, list.InsertItem(1, "Si2"));
    EXPECT_EQ((std::vector<CString>{"O1", "Si2", "O2", "O3", "O4", "Si1"}), Column(0));
    EXPECT_EQ((std::vector<CString>{"O1d", "", "O2d", "O3d", "O4d", ""}), Column(1));
    EXPECT_FALSE(list.SetItemText(0, 2, "no column"));
    EXPECT_FALSE(list.SetItemText(6, 0, "no item"));
    EXPECT_STREQ("", list.GetItemText(0, 2));

    char buffer[3];
    EXPECT_EQ(2, list.GetItemText(0, 1, buffer, sizeof buffer));
    EXPECT_STREQ("O1", buffer);

    // Inserting at 1 pushes the Distance texts to column 2; deleting that column then drops them,
    // and index 2 is no longer valid.
    EXPECT_EQ(1, list.InsertColumn(1, "Element", LVCFMT_LEFT, 50));
    EXPECT_EQ((std::vector<CString>{"O1d", "", "O2d", "O3d", "O4d", ""}), Column(2));
    EXPECT_TRUE(list.SetItemText(0, 1, "O"));
    EXPECT_TRUE(list.DeleteColumn(2));
    EXPECT_EQ((std::vector<CString>{"O", "", "", "", "", ""}), Column(1));
    EXPECT_FALSE(list.DeleteColumn(2));

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_FALSE(list.DeleteItem(5));
    EXPECT_STREQ("Si2", list.GetItemText(0, 0));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

TEST_F(ListCtrlTest, ColumnsReportHeadingFormatAndWidth)
{
    char heading[5];
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = heading;
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(list.GetColumn(1, &column));
    // Five bytes hold four characters and the null, so Distance comes back as Dist.
    EXPECT_STREQ("Dist", heading);
    EXPECT_EQ(LVCFMT_RIGHT, column.fmt);
    EXPECT_EQ(80, column.cx);
    EXPECT_EQ(1, column.iSubItem);
    EXPECT_FALSE(list.GetColumn(2, &column));

    EXPECT_TRUE(list.SetColumnWidth(0, 75));
    EXPECT_EQ(75, list.GetColumnWidth(0));
    EXPECT_FALSE(list.SetColumnWidth(3, 10));
    list.InsertColumn(2, "Angle");
    EXPECT_EQ(0, list.GetColumnWidth(2));

    // Measuring a string needs a device context, which this factory supplies. The earlier factory
    // is returned by the call and must be put back, or later tests would measure with this one.
    const WindowDCFactory previous =
        SetWindowDCFactory([](int w, int h) { return std::make_unique<CRecordingDC>(w, h); });
    EXPECT_EQ(120, list.GetStringWidth("  Distance  "));
    SetWindowDCFactory(previous);

    // Returns the earlier style, 0 for a new list.
    EXPECT_EQ(0u, list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES));
    EXPECT_EQ(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, list.GetExtendedStyle());
}

TEST_F(ListCtrlTest, SelectionAndFocus)
{
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(LVIS_SELECTED, list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED)) << "focus is single";
    EXPECT_EQ(2u, list.GetSelectedCount());
    EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(3, list.GetNextItem(1, LVNI_SELECTED));
    EXPECT_EQ(-1, list.GetNextItem(3, LVNI_SELECTED));
    EXPECT_EQ(3, list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED));
    EXPECT_EQ(0, list.GetNextItem(-1, LVNI_ALL));

    std::vector<int> walked;
    // GetNextSelectedItem advances pos by reference, and a null pos ends the walk.
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos;)
        walked.push_back(list.GetNextSelectedItem(pos));
    EXPECT_EQ((std::vector<int>{1, 3}), walked);

    // Focus belongs to one row, so it cannot be given to all, whereas selection can be set or
    // cleared for all.
    EXPECT_FALSE(list.SetItemState(-1, LVIS_FOCUSED, LVIS_FOCUSED));
    EXPECT_TRUE(list.SetItemState(-1, 0, LVIS_SELECTED));
    EXPECT_EQ(0u, list.GetSelectedCount());
    EXPECT_EQ(nullptr, list.GetFirstSelectedItemPosition());
    EXPECT_TRUE(list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(4u, list.GetSelectedCount());

    // Row 3 held the focus and is row 2 now that three rows are left, which also makes index 3
    // invalid.
    list.DeleteItem(0);
    EXPECT_EQ(LVIS_FOCUSED, list.GetItemState(2, LVIS_FOCUSED)) << "states move with their items";
    EXPECT_TRUE(list.EnsureVisible(2, FALSE));
    EXPECT_FALSE(list.EnsureVisible(3, FALSE));

    EXPECT_TRUE(list.SetItemData(2, 77));
    EXPECT_EQ(77u, list.GetItemData(2));
    EXPECT_FALSE(list.SetItemData(3, 1));
}

TEST(ListCtrl, SingleSelectionKeepsOneSelectedItem)
{
    CListCtrl list;
    list.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL, CRect(), nullptr, 1);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "x");
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(1u, list.GetSelectedCount());
    EXPECT_EQ(2, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_FALSE(list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ("x", list.GetItemText(0, 0)) << "without columns an item has its own text";
}

}  // namespace

/*
 * Checks what a report list control tells its parent window and how it uses the replies: texts
 * asked for on demand, state changes, clicks, keys and custom drawing, with sorting and
 * owner-drawn rows besides. The fixture puts three rows under a parent whose answer function
 * decides the replies. SetUp installs one that supplies texts; Record swaps in one that copies the
 * notifications for later checks. Drawing goes to a recording device context, so its calls can be
 * compared with expected colours and rectangles.
 */
#include "platform/gdi/recordingdc.h"
#include "platform/ui/listctrl.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr UINT IDC_ATOM_LIST = 1305;

// A report list of atoms whose texts the parent gives: row data is the atom's index.
class CallbackListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200), &dialog,
                                IDC_ATOM_LIST));
        list.InsertColumn(0, "Atom", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "x", LVCFMT_RIGHT, 80);
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, LPSTR_TEXTCALLBACK);
            list.SetItemText(i, 1, LPSTR_TEXTCALLBACK);
            // Data 10, 11 and 12 reach the parent as item.lParam, so row 1 reads O11 in column 0
            // and 0.11 in column 1.
            list.SetItemData(i, DWORD_PTR(10 + i));
        }
        dialog.answer = [this](NMHDR* header) -> LRESULT {
            if (header->code == LVN_GETDISPINFO) {
                LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
                ++asked;
                std::snprintf(item.pszText, size_t(item.cchTextMax), "%s%d", item.iSubItem == 0 ? "O" : "0.",
                              int(item.lParam));
            }
            return 0;
        };
    }

    // Picks the state changes out of told by position: entry i of dialog.notifications gives the
    // code and told[i] the details. Both must start empty together, so call Record before the
    // first notification and clear the two vectors as a pair.
    std::vector<NMLISTVIEW> Changes() const
    {
        std::vector<NMLISTVIEW> changes;
        for (size_t i = 0; i < dialog.notifications.size(); ++i)
            if (dialog.notifications[i] == LVN_ITEMCHANGED)
                changes.push_back(told[i]);
        return changes;
    }
    void Record()
    {
        // Takes the place of the text answer from SetUp, so callback cells get no text from here
        // on and asked stands still.
        dialog.answer = [this](NMHDR* header) -> LRESULT {
            told.push_back(*reinterpret_cast<NMLISTVIEW*>(header));
            // NMITEMACTIVATE begins with the same fields as NMLISTVIEW, so a click fits both
            // vectors; this copy keeps the key flags too.
            if (header->code == NM_CLICK || header->code == NM_DBLCLK)
                activations.push_back(*reinterpret_cast<NMITEMACTIVATE*>(header));
            return 0;
        };
    }

    // Declared before the list, so it is destroyed later and the parent outlives its child.
    RecordingParent dialog;
    CListCtrl list;
    int asked = 0;
    std::vector<NMLISTVIEW> told;
    std::vector<NMITEMACTIVATE> activations;
};

TEST_F(CallbackListTest, CallbackTextsAreAskedOfTheParent)
{
    EXPECT_STREQ("O11", list.GetItemText(1, 0));
    EXPECT_STREQ("0.12", list.GetItemText(2, 1));
    EXPECT_EQ(2, asked);
    char buffer[3];
    // Three bytes hold two characters and the null, so 0.10 is cut to 0. and the result counts 2,
    // without the null.
    EXPECT_EQ(2, list.GetItemText(0, 1, buffer, sizeof buffer));
    EXPECT_STREQ("0.", buffer);

    list.SetItemText(1, 1, "fixed");
    EXPECT_STREQ("fixed", list.GetItemText(1, 1));
    // The new column 0 pushes the Atom callbacks to column 1. The parent goes by iSubItem alone,
    // so row 0 now gives 0.10 for the column that would have given O10 before; the new column's
    // cells start out empty.
    list.InsertColumn(0, "No.", LVCFMT_LEFT, 30);
    EXPECT_STREQ("0.10", list.GetItemText(0, 1)) << "callbacks move with their column, asked as its new number";
    EXPECT_STREQ("", list.GetItemText(0, 0));

    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 3;
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = 7;
    EXPECT_EQ(3, list.SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ("O7", list.GetItemText(3, 0));

    // A parent may point at a text of its own, or fill the whole buffer without an end.
    static const char own[] = "Si4";
    dialog.answer = [](NMHDR* header) -> LRESULT {
        LVITEM& asked = reinterpret_cast<NMLVDISPINFO*>(header)->item;
        if (asked.iItem == 0)
            asked.pszText = const_cast<LPSTR>(own);
        else
            std::memset(asked.pszText, 'x', size_t(asked.cchTextMax));
        return 0;
    };
    EXPECT_STREQ("Si4", list.GetItemText(0, 1));
    // A buffer filled to the brim has no null of its own, so the list must end the text itself,
    // which costs one place.
    EXPECT_EQ(LIST_CALLBACK_TEXT_MAX - 1, list.GetItemText(1, 1).GetLength());
    dialog.answer = nullptr;
    EXPECT_STREQ("", list.GetItemText(2, 1)) << "a parent that does not answer";
}

TEST_F(CallbackListTest, EveryStateChangeIsTold)
{
    Record();
    // Two bits set in one call make one notification. Moving the focus afterwards makes two, one
    // for row 1 losing it and one for row 2 gaining it, and the repeated call adds none: three
    // together.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    list.SetItemState(2, LVIS_FOCUSED, LVIS_FOCUSED);
    const std::vector<NMLISTVIEW> changes = Changes();
    ASSERT_EQ(3u, changes.size()) << "setting a state it has changes nothing";
    EXPECT_EQ(1, changes[0].iItem);
    EXPECT_EQ(0u, changes[0].uOldState);
    EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, changes[0].uNewState);
    EXPECT_EQ(LVIF_STATE, changes[0].uChanged);
    EXPECT_EQ(11, changes[0].lParam);
    EXPECT_EQ(IDC_ATOM_LIST, changes[0].hdr.idFrom);
    EXPECT_EQ(1, changes[1].iItem) << "the focus leaves first";
    EXPECT_EQ(LVIS_SELECTED, changes[1].uNewState);
    EXPECT_EQ(2, changes[2].iItem);
    EXPECT_EQ(LVIS_FOCUSED, changes[2].uNewState);

    told.clear();
    dialog.notifications.clear();
    // Index -1 means all rows. Row 1 kept its selection from above, so just rows 0 and 2 report a
    // change.
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(2u, Changes().size()) << "the two not yet selected";
}

TEST_F(CallbackListTest, ClicksKeysAndDoubleClicks)
{
    Record();
    // Headings 20 pixels high, rows 16; columns 0-59 and 60-139.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 5));
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(LVN_COLUMNCLICK, told[0].hdr.code);
    EXPECT_EQ(-1, told[0].iItem);
    EXPECT_EQ(1, told[0].iSubItem);

    told.clear();
    // The row follows from y: (40 - 20) / 16 is 1 with a remainder, so row 1. Likewise y 60 below
    // gives row 2 and y 25 row 0.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 40));
    EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED));
    ASSERT_EQ(1u, activations.size());
    EXPECT_EQ(NM_CLICK, activations[0].hdr.code);
    EXPECT_EQ(1, activations[0].iItem);
    EXPECT_EQ(0, activations[0].iSubItem);

    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(10, 60));
    EXPECT_EQ(2u, list.GetSelectedCount()) << "Ctrl adds to the selection";
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(10, 60));
    EXPECT_EQ(1u, list.GetSelectedCount()) << "and takes away";

    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 25));
    EXPECT_EQ(NM_DBLCLK, activations.back().hdr.code);
    EXPECT_EQ(0, activations.back().iItem);
    EXPECT_EQ(1, activations.back().iSubItem);
    EXPECT_EQ(10, activations.back().lParam);
    // (150 - 20) / 16 gives 8, past the last row 2, yet the parent still hears of the double
    // click, with -1 as the row.
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 150));
    EXPECT_EQ(-1, activations.back().iItem) << "below the rows";

    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 150));
    EXPECT_EQ(0u, list.GetSelectedCount()) << "a click on no item clears the selection";
    list.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(2, list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED)) << "on from the focused item";
    list.SendMessage(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(2, list.GetNextItem(-1, LVNI_SELECTED));
    list.SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(1u, list.GetSelectedCount());

    // Clicks where the rows are shown scrolled: by item and column, far below the window too.
    for (int i = 3; i < 5000; ++i)
        list.InsertItem(i, "more");
    // Row and column are passed in, and the point is just handed on in ptAction: by the window's
    // geometry y 30 would mean row 0, not 4321.
    list.ClickItem(4321, 1, MK_LBUTTON, CPoint(70, 30));
    EXPECT_EQ(4321, list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED));
    EXPECT_EQ(1u, list.GetSelectedCount());
    EXPECT_EQ(NM_CLICK, activations.back().hdr.code);
    EXPECT_EQ(4321, activations.back().iItem);
    EXPECT_EQ(1, activations.back().iSubItem);
    EXPECT_EQ(CPoint(70, 30), CPoint(activations.back().ptAction));
    list.ClickItem(4000, 0, MK_LBUTTON | MK_CONTROL, CPoint(10, 40));
    EXPECT_EQ(2u, list.GetSelectedCount()) << "Ctrl adds to the selection";
    list.DoubleClickItem(4000, 0, MK_LBUTTON, CPoint(10, 40));
    EXPECT_EQ(NM_DBLCLK, activations.back().hdr.code);
    EXPECT_EQ(4000, activations.back().iItem);
    list.ClickItem(-1, 0, MK_LBUTTON, CPoint(10, 190));
    EXPECT_EQ(0u, list.GetSelectedCount()) << "a click below the items";
    EXPECT_EQ(-1, activations.back().iItem);
    told.clear();
    list.ClickColumn(1, CPoint(70, 5));
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(LVN_COLUMNCLICK, told[0].hdr.code);
    EXPECT_EQ(1, told[0].iSubItem);
    list.ClickColumn(2, CPoint(150, 5));
    EXPECT_EQ(1u, told.size()) << "no such column";
    while (list.GetItemCount() > 3)
        list.DeleteItem(3);

    CRect cell;
    EXPECT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, cell));
    // Top is 20 + 2 * 16 = 52 and bottom 52 + 16 = 68; left is column 0's width, right 60 + 80.
    EXPECT_EQ(CRect(60, 52, 140, 68), cell);
    EXPECT_FALSE(list.GetSubItemRect(3, 0, LVIR_BOUNDS, cell));
    UINT flags = 0;
    EXPECT_EQ(-1, list.HitTest(CPoint(200, 30), &flags)) << "right of the columns";
    EXPECT_EQ(LVHT_NOWHERE, flags);
}

// Compares row data, not row indexes; column is the value given to SortItems. A negative result
// puts a first: for 13 and 21, column 0 gives 1 - 3 = -2 and 13 leads, while column 1 gives 2 - 1
// = 1 and 21 leads.
int CALLBACK ByValueDescending(LPARAM a, LPARAM b, LPARAM column)
{
    // The values' ones (column 0) or tens (column 1) digit.
    const int scale = column == 0 ? 1 : 10;
    return int((b / scale) % 10 - (a / scale) % 10);
}

TEST_F(CallbackListTest, SortsByACompareFunction)
{
    list.DeleteAllItems();
    const DWORD_PTR values[] = {13, 21, 32, 11, 23};
    for (int i = 0; i < 5; ++i) {
        list.InsertItem(i, LPSTR_TEXTCALLBACK);
        list.SetItemData(i, values[i]);
    }
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // Ones digits are 3, 1, 2, 1, 3. The ties, 13 with 23 and 21 with 11, stay in the order of
    // insertion.
    EXPECT_TRUE(list.SortItems(ByValueDescending, 0));
    std::vector<DWORD_PTR> order;
    for (int i = 0; i < list.GetItemCount(); ++i)
        order.push_back(list.GetItemData(i));
    EXPECT_EQ((std::vector<DWORD_PTR>{13, 23, 32, 21, 11}), order) << "equal values keep their order";
    EXPECT_EQ(4, list.GetNextItem(-1, LVNI_SELECTED)) << "the state goes with its item";
    EXPECT_STREQ("O11", list.GetItemText(4, 0));

    list.SortItems(ByValueDescending, 1);
    EXPECT_EQ(32u, list.GetItemData(0));
    EXPECT_FALSE(list.SortItems(nullptr, 0));
}

TEST_F(CallbackListTest, CustomDrawSetsColoursPerItemAndSubItem)
{
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<DWORD> stages;
    // Kept as a copy because the assignment below replaces the original. Display texts and custom
    // draw share one answer function, so other requests are passed on to this copy; without that
    // the cells would have no text.
    auto textAnswer = dialog.answer;
    dialog.answer = [&](NMHDR* header) -> LRESULT {
        if (header->code != NM_CUSTOMDRAW)
            return textAnswer(header);
        NMLVCUSTOMDRAW* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        stages.push_back(draw->nmcd.dwDrawStage);
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            // The reply at one stage decides which stages follow: this one asks for a notification
            // per row and one after the last row.
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (draw->nmcd.dwItemSpec == 1)
                draw->clrText = RGB(255, 0, 0);
            // Row 2 is claimed as drawn by the parent, so it gets no cell stages, fills or texts,
            // though DrawItems still counts it. The other rows ask for a notification per cell.
            return draw->nmcd.dwItemSpec == 2 ? CDRF_SKIPDEFAULT : CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (draw->iSubItem == 0)
                draw->clrTextBk = RGB(255, 255, 0);
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    };
    CRecordingDC dc;
    EXPECT_EQ(3, list.DrawItems(dc));
    const DWORD sub = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    EXPECT_EQ((std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, sub, sub, CDDS_ITEMPREPAINT, sub, sub,
                                  CDDS_ITEMPREPAINT, CDDS_POSTPAINT}),
              stages);

    const std::vector<DCCall> fills = dc.CallsNamed("FillSolidRect");
    const std::vector<DCCall> texts = dc.CallsNamed("DrawText");
    ASSERT_EQ(4u, fills.size()) << "two cells of two rows: the third row the parent drew itself";
    ASSERT_EQ(4u, texts.size());
    struct Cell {
        COLORREF background;
        const char* text;
        COLORREF textColour;
    };
    const Cell expected[] = {
        {RGB(255, 255, 0), "O10", RGB(255, 255, 255)},  // selected: the list's white text
        {RGB(0, 0, 128), "0.10", RGB(255, 255, 255)},
        {RGB(255, 255, 0), "O11", RGB(255, 0, 0)},
        {RGB(255, 255, 255), "0.11", RGB(255, 0, 0)},  // the item's colour, not the cell before's
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(LONG(expected[i].background), fills[i].args.back()) << i;
        EXPECT_EQ(expected[i].text, texts[i].text);
        EXPECT_EQ(expected[i].textColour, texts[i].state.textColor) << i;
    }
    // Row 1, column 1: x is 60 after column 0, and y is 20 + 16 = 36.
    EXPECT_EQ((std::vector<LONG>{60, 36, 80, 16}), std::vector<LONG>(fills[3].args.begin(), fills[3].args.begin() + 4));

    stages.clear();
    list.SetRedraw(FALSE);
    EXPECT_EQ(0, list.DrawItems(dc));
    EXPECT_TRUE(stages.empty()) << "drawing suspended";
    list.SetRedraw(TRUE);
    EXPECT_EQ(3, list.DrawItems(dc));
}

// A list with owner-drawn rows that draws them itself, as a settings list does.
class SettingsList : public CListCtrl {
public:
    std::vector<DRAWITEMSTRUCT> drawn;
    void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(*item); }
};

TEST(ListCtrlOwnerDraw, RowsAreDrawnByTheList)
{
    RecordingParent dialog;
    SettingsList list;
    // LVS_OWNERDRAWFIXED routes the drawing of rows to DrawItem, one call per row.
    ASSERT_TRUE(
        list.Create(WS_CHILD | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, CRect(0, 0, 200, 100), &dialog, 1638));
    list.InsertColumn(0, "Description", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Content", LVCFMT_LEFT, 30);
    list.InsertItem(0, "$$Flexibility");
    list.InsertItem(1, "$>Use flexible molecules");
    list.SetItemData(1, 0x11);
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CRecordingDC dc;
    EXPECT_EQ(2, list.DrawItems(dc));
    ASSERT_EQ(2u, list.drawn.size());
    EXPECT_EQ(ODT_LISTVIEW, list.drawn[1].CtlType);
    EXPECT_EQ(1u, list.drawn[1].itemID);
    EXPECT_EQ(ODS_SELECTED | ODS_FOCUS, list.drawn[1].itemState);
    EXPECT_EQ(0x11u, list.drawn[1].itemData);
    // The rectangle spans the whole row, not a cell: 120 + 30 = 150 wide, from 20 + 16 = 36 down
    // to 52.
    EXPECT_EQ(CRect(0, 36, 150, 52), CRect(list.drawn[1].rcItem));
    EXPECT_EQ(&dc, list.drawn[1].hDC);
}

}  // namespace

/*
 * Drives a CTabCtrl under a RecordingParent and checks its items, its current tab and the
 * notifications its parent gets. The fixture swaps the window DC factory for one that makes
 * CRecordingDC objects, then builds three tabs with the first one current. The tests change the
 * tabs by calls or by sent messages and compare the control's state with what the parent recorded.
 */
#include "platform/gdi/recordingdc.h"
#include "platform/ui/tabctrl.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory goes in before the control exists, and previous is set before the assertion,
        // since gtest runs TearDown even when SetUp stops there.
        previous = SetWindowDCFactory([](int w, int h) { return std::make_unique<CRecordingDC>(w, h); });
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 210), &dialog, 12320));
        for (const char* page : {"Definition", "Displacement", "Display"})
            tabs.InsertItem(tabs.GetItemCount(), page);
        tabs.SetCurSel(0);
    }
    void TearDown() override { SetWindowDCFactory(previous); }

    WindowDCFactory previous;
    RecordingParent dialog;
    // Declared after dialog, so it is destroyed first, while its parent still exists.
    CTabCtrl tabs;
};

TEST_F(TabTest, KeepsItsTabsAndTheCurrentOne)
{
    EXPECT_EQ(0, tabs.SetCurSel(2));
    EXPECT_EQ(-1, tabs.SetCurSel(3));
    EXPECT_EQ(2, tabs.GetCurSel());
    EXPECT_TRUE(dialog.notifications.empty()) << "the program's choice is quiet";

    EXPECT_EQ(0, tabs.InsertItem(0, "Atoms", 4));
    EXPECT_EQ(3, tabs.GetCurSel()) << "the current tab moves with its item";
    // Room for five characters and the terminating null, so "Displacement" comes back as "Displ".
    char text[6];
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(tabs.GetItem(2, &item));
    EXPECT_STREQ("Displ", text);
    EXPECT_EQ(-1, item.iImage);
    item.mask = TCIF_PARAM;
    item.lParam = 77;
    EXPECT_TRUE(tabs.SetItem(2, &item));
    item.lParam = 0;
    tabs.GetItem(2, &item);
    EXPECT_EQ(77, item.lParam);
    EXPECT_FALSE(tabs.GetItem(4, &item));

    EXPECT_TRUE(tabs.DeleteItem(0));
    EXPECT_EQ(2, tabs.GetCurSel());
    EXPECT_TRUE(tabs.DeleteItem(2));
    EXPECT_EQ(-1, tabs.GetCurSel()) << "the current tab went";
    EXPECT_FALSE(tabs.DeleteItem(2));
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(0, tabs.GetItemCount());
}

TEST_F(TabTest, TheUsersChoiceAsksAndTellsTheParent)
{
    bool keep = false;
    // GetCurSel gives an index or -1, so a remaining -2 would show that the parent was never
    // asked.
    int currentWhenAsked = -2;
    dialog.answer = [&](NMHDR* header) -> LRESULT {
        EXPECT_EQ(&tabs, header->hwndFrom);
        if (header->code == TCN_SELCHANGING)
            currentWhenAsked = tabs.GetCurSel();
        // A nonzero answer to TCN_SELCHANGING keeps the old tab, and then no TCN_SELCHANGE
        // follows.
        return header->code == TCN_SELCHANGING && keep;
    };
    tabs.SetCurFocus(1);
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}), dialog.notifications);
    EXPECT_EQ(0, currentWhenAsked);
    EXPECT_EQ(1, tabs.GetCurSel());

    keep = true;
    dialog.notifications.clear();
    tabs.SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ((std::vector<UINT>{TCN_SELCHANGING}), dialog.notifications);
    EXPECT_EQ(1, tabs.GetCurSel()) << "the page refused to be left";

    keep = false;
    dialog.notifications.clear();
    tabs.SetCurFocus(1);
    EXPECT_TRUE(dialog.notifications.empty()) << "already current";
    tabs.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(0, tabs.GetCurSel());
    tabs.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(0, tabs.GetCurSel());
    EXPECT_EQ(2u, dialog.notifications.size()) << "no tab before the first";
}

TEST_F(TabTest, ClicksHitTabsLaidOutByTheirTexts)
{
    CRect rect;
    ASSERT_TRUE(tabs.GetItemRect(1, &rect));
    // "Definition" takes 10 * 10 + 12 = 112 pixels and "Displacement" 12 * 10 + 12 = 132 more, so
    // tab 1 ends at 244 and a click at x = 250 hits tab 2.
    EXPECT_EQ(CRect(112, 0, 244, TAB_ROW_HEIGHT), rect) << "text 10 pixels a character and the padding";
    EXPECT_FALSE(tabs.GetItemRect(3, &rect));
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 5));
    EXPECT_EQ(2, tabs.GetCurSel());
    // x = 100 lies within tab 0, so only the height keeps this click from choosing it.
    tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 30));
    EXPECT_EQ(2, tabs.GetCurSel()) << "below the tabs";

    CRect page(0, 0, 300, 200);
    tabs.AdjustRect(FALSE, &page);
    EXPECT_EQ(CRect(TAB_BORDER, TAB_BORDER + TAB_ROW_HEIGHT, 300 - TAB_BORDER, 200 - TAB_BORDER), page);
    tabs.AdjustRect(TRUE, &page);
    EXPECT_EQ(CRect(0, 0, 300, 200), page);
}

}  // namespace

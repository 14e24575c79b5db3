/*
 * Builds a small tree of five items in a CTreeCtrl under a RecordingParent and checks its
 * structure, sorting, expansion, selection and deletion. Texts lists one level of siblings and
 * Visible lists what is shown, so the tests can compare whole orders at once. Where notifications
 * matter, a test sets dialog.answer to a function that sees each one and whose result can refuse a
 * TVN_SELCHANGING. Selecting asks the parent and then tells it, while deleting the selected item
 * only tells it.
 */
#include "platform/ui/treectrl.h"
#include "recordingparent.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT IDC_TREE = 1291;

// Monoclinic holds p2 and c2, c2 holds c2b, and Cubic stands beside Monoclinic, all collapsed at
// first. The counts and orders expected in the tests depend on this shape.
class TreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                    TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                                CRect(0, 0, 200, 300), &dialog, IDC_TREE));
        // A crystal system with groups, each with settings.
        monoclinic = tree.InsertItem("Monoclinic");
        cubic = tree.InsertItem("Cubic");
        p2 = tree.InsertItem("P 1 2 1 (3)", monoclinic);
        c2 = tree.InsertItem("C 1 2 1 (5)", monoclinic);
        c2b = tree.InsertItem("A 1 2 1 (5)", c2);
        tree.SetItemData(c2b, 502);
    }

    std::vector<CString> Texts(HTREEITEM first) const
    {
        std::vector<CString> texts;
        for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }
    // Goes down the tree with each parent before its children, and leaves out the children of a
    // collapsed item.
    std::vector<CString> Visible() const
    {
        std::vector<CString> texts;
        for (HTREEITEM item = tree.GetFirstVisibleItem(); item; item = tree.GetNextVisibleItem(item))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }

    RecordingParent dialog;
    CTreeCtrl tree;
    HTREEITEM monoclinic = nullptr, cubic = nullptr, p2 = nullptr, c2 = nullptr, c2b = nullptr;
};

TEST_F(TreeTest, ItemsHaveParentsChildrenAndData)
{
    EXPECT_EQ(5u, tree.GetCount());
    EXPECT_EQ(monoclinic, tree.GetRootItem());
    EXPECT_EQ((std::vector<CString>{"Monoclinic", "Cubic"}), Texts(tree.GetRootItem()));
    EXPECT_EQ((std::vector<CString>{"P 1 2 1 (3)", "C 1 2 1 (5)"}), Texts(tree.GetChildItem(monoclinic)));
    EXPECT_EQ(c2, tree.GetParentItem(c2b));
    EXPECT_EQ(nullptr, tree.GetParentItem(monoclinic));
    EXPECT_EQ(p2, tree.GetPrevSiblingItem(c2));
    EXPECT_EQ(nullptr, tree.GetPrevSiblingItem(p2));
    EXPECT_EQ(c2, tree.GetNextItem(p2, TVGN_NEXT));
    EXPECT_EQ(c2b, tree.GetNextItem(c2, TVGN_CHILD));
    EXPECT_TRUE(tree.ItemHasChildren(c2));
    EXPECT_FALSE(tree.ItemHasChildren(cubic));
    EXPECT_EQ(502u, tree.GetItemData(c2b));

    // Three characters and the null fit, so "A 1 2 1 (5)" is cut to "A 1".
    char text[4];
    TVITEM item;
    item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    item.hItem = c2b;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    item.stateMask = TVIS_BOLD;
    ASSERT_TRUE(tree.GetItem(&item));
    EXPECT_STREQ("A 1", text);
    EXPECT_EQ(502, item.lParam);
    EXPECT_TRUE(tree.SetItemState(c2b, TVIS_BOLD, TVIS_BOLD));
    // The mask also asks for TVIS_SELECTED, but only the bold bit comes back because c2b is not
    // selected.
    EXPECT_EQ(TVIS_BOLD, tree.GetItemState(c2b, TVIS_BOLD | TVIS_SELECTED));

    // A parent handle that is no item of this tree is refused, even the address of a local struct,
    // and nothing is inserted.
    EXPECT_EQ(nullptr, tree.InsertItem("x", reinterpret_cast<HTREEITEM>(&item))) << "no item of the tree";
    EXPECT_EQ(nullptr, tree.InsertItem("x", monoclinic, cubic)) << "not a child of that parent";
    const HTREEITEM first = tree.InsertItem("Triclinic", TVI_ROOT, TVI_FIRST);
    const HTREEITEM between = tree.InsertItem("Orthorhombic", TVI_ROOT, first);
    EXPECT_EQ((std::vector<CString>{"Triclinic", "Orthorhombic", "Monoclinic", "Cubic"}), Texts(tree.GetRootItem()));
    EXPECT_EQ(first, tree.GetPrevSiblingItem(between));

    EXPECT_TRUE(tree.DeleteItem(monoclinic));
    // There were seven items by now, less Monoclinic, p2, c2 and c2b. Their handles are stale from
    // here on, and the calls below must fail or return null for them.
    EXPECT_EQ(3u, tree.GetCount()) << "with its children";
    EXPECT_FALSE(tree.SetItemText(c2b, "gone"));
    EXPECT_EQ(nullptr, tree.GetNextSiblingItem(p2));
    EXPECT_FALSE(tree.DeleteItem(monoclinic));
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(nullptr, tree.GetRootItem());
}

TEST_F(TreeTest, SortedInsertionGoesByTextWithoutCase)
{
    CTreeCtrl sorted;
    sorted.Create(WS_CHILD, CRect(0, 0, 10, 10), &dialog, 1292);
    for (const char* s : {"P 21/c", "c 2/m", "P -1", "C 2/m", "Pnma"})
        sorted.InsertItem(s, TVI_ROOT, TVI_SORT);
    // Equal texts keep their order of insertion, so "c 2/m" stays before "C 2/m". In the others
    // '-' comes before '2', and a space before 'n'.
    EXPECT_EQ((std::vector<CString>{"c 2/m", "C 2/m", "P -1", "P 21/c", "Pnma"}), [&] {
        std::vector<CString> texts;
        for (HTREEITEM i = sorted.GetRootItem(); i; i = sorted.GetNextSiblingItem(i))
            texts.push_back(sorted.GetItemText(i));
        return texts;
    }());

    tree.InsertItem("Aa", TVI_ROOT, TVI_LAST);
    // "Aa" was added last, after Cubic, so the sort has to reorder items that are already in the
    // tree.
    EXPECT_TRUE(tree.SortChildren(TVI_ROOT));
    EXPECT_EQ((std::vector<CString>{"Aa", "Cubic", "Monoclinic"}), Texts(tree.GetRootItem()));
}

TEST_F(TreeTest, OnlyExpandedItemsShowTheirChildren)
{
    EXPECT_EQ((std::vector<CString>{"Monoclinic", "Cubic"}), Visible());
    EXPECT_TRUE(tree.Expand(monoclinic, TVE_EXPAND));
    EXPECT_EQ((std::vector<CString>{"Monoclinic", "P 1 2 1 (3)", "C 1 2 1 (5)", "Cubic"}), Visible());
    // c2 is still collapsed here, so showing c2b has to expand it.
    EXPECT_TRUE(tree.EnsureVisible(c2b));
    EXPECT_EQ(TVIS_EXPANDED, tree.GetItemState(c2, TVIS_EXPANDED));
    EXPECT_EQ(c2b, tree.GetPrevVisibleItem(cubic)) << "the last visible item of the sibling before";
    EXPECT_EQ(monoclinic, tree.GetPrevVisibleItem(p2));
    // Closing Monoclinic hides c2b as well, although c2 had been expanded itself.
    tree.Expand(monoclinic, TVE_TOGGLE);
    EXPECT_EQ((std::vector<CString>{"Monoclinic", "Cubic"}), Visible());
    EXPECT_FALSE(tree.Expand(nullptr, TVE_EXPAND));
}

TEST_F(TreeTest, SelectingAsksAndTellsTheParent)
{
    std::vector<NMTREEVIEW> told;
    bool refuse = false;
    dialog.answer = [&](NMHDR* header) -> LRESULT {
        // The notification is copied because its header need only be valid during the call. The
        // cast works since NMTREEVIEW begins with its NMHDR.
        told.push_back(*reinterpret_cast<NMTREEVIEW*>(header));
        return header->code == TVN_SELCHANGING && refuse;
    };
    EXPECT_TRUE(tree.SelectItem(c2b));
    // Only two: expanding the parents to show the selected item adds no notification.
    ASSERT_EQ(2u, told.size());
    EXPECT_EQ(TVN_SELCHANGING, told[0].hdr.code);
    EXPECT_EQ(TVN_SELCHANGED, told[1].hdr.code);
    EXPECT_EQ(IDC_TREE, told[1].hdr.idFrom);
    EXPECT_EQ(c2b, told[1].itemNew.hItem);
    EXPECT_EQ(502, told[1].itemNew.lParam);
    EXPECT_EQ(nullptr, told[1].itemOld.hItem);
    // A selection made by the program carries TVC_UNKNOWN, while keys and ChooseItem carry their
    // own cause.
    EXPECT_EQ(TVC_UNKNOWN, told[1].action);
    EXPECT_EQ(c2b, tree.GetSelectedItem());
    EXPECT_EQ(TVIS_SELECTED, tree.GetItemState(c2b, TVIS_SELECTED));
    EXPECT_TRUE(tree.GetItemState(monoclinic, TVIS_EXPANDED)) << "a selected item is shown";

    told.clear();
    EXPECT_TRUE(tree.SelectItem(c2b));
    EXPECT_TRUE(told.empty()) << "no change";

    refuse = true;
    EXPECT_FALSE(tree.SelectItem(p2));
    EXPECT_EQ(c2b, tree.GetSelectedItem());
    refuse = false;

    told.clear();
    tree.SendMessage(WM_KEYDOWN, VK_DOWN);
    // Cubic is the next visible item after c2b, although it sits two levels higher.
    EXPECT_EQ(cubic, tree.GetSelectedItem());
    EXPECT_EQ(TVC_BYKEYBOARD, told.back().action);
    EXPECT_EQ(c2b, told.back().itemOld.hItem);
    tree.SendMessage(WM_KEYDOWN, VK_UP);
    // Up has returned to c2b, which has no children to close.
    tree.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(c2, tree.GetSelectedItem()) << "left goes to the parent";
    tree.SendMessage(WM_KEYDOWN, VK_LEFT);
    EXPECT_FALSE(tree.GetItemState(c2, TVIS_EXPANDED)) << "then closes it";
    tree.SendMessage(WM_KEYDOWN, VK_RIGHT);
    tree.SendMessage(WM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(c2b, tree.GetSelectedItem()) << "right opens, then goes to the first child";
    tree.SendMessage(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(monoclinic, tree.GetSelectedItem());

    // Chosen where the items are shown on screen: by the mouse, asked first like any other.
    told.clear();
    EXPECT_TRUE(tree.ChooseItem(p2, TVC_BYMOUSE));
    EXPECT_EQ(p2, tree.GetSelectedItem());
    ASSERT_EQ(2u, told.size());
    EXPECT_EQ(TVC_BYMOUSE, told[0].action);
    EXPECT_EQ(TVC_BYMOUSE, told[1].action);
    EXPECT_EQ(monoclinic, told[1].itemOld.hItem);
    refuse = true;
    EXPECT_FALSE(tree.ChooseItem(cubic, TVC_BYKEYBOARD));
    EXPECT_EQ(p2, tree.GetSelectedItem());
    refuse = false;
    EXPECT_FALSE(tree.ChooseItem(nullptr, TVC_BYMOUSE)) << "no item";
    EXPECT_FALSE(tree.ChooseItem(TVI_ROOT, TVC_BYMOUSE)) << "the invisible root";
    EXPECT_EQ(p2, tree.GetSelectedItem());
}

TEST_F(TreeTest, DeletingTheSelectionMovesItAndTellsTheParent)
{
    // Selected before answer is set, so told holds only what the deletions send.
    tree.SelectItem(p2);
    std::vector<NMTREEVIEW> told;
    dialog.answer = [&](NMHDR* header) -> LRESULT {
        told.push_back(*reinterpret_cast<NMTREEVIEW*>(header));
        return 1;  // refusing does not keep an item that goes
    };
    tree.DeleteItem(p2);
    EXPECT_EQ(c2, tree.GetSelectedItem()) << "the next sibling";
    tree.DeleteItem(c2);
    EXPECT_EQ(monoclinic, tree.GetSelectedItem()) << "no sibling left: the parent";
    // One notification for each deletion: the parent gets no TVN_SELCHANGING for an item that
    // goes.
    ASSERT_EQ(2u, told.size());
    EXPECT_EQ(TVN_SELCHANGED, told[0].hdr.code);
    tree.DeleteAllItems();
    EXPECT_EQ(nullptr, tree.GetSelectedItem());
    EXPECT_EQ(nullptr, told.back().itemNew.hItem);
    EXPECT_EQ(monoclinic, told.back().itemOld.hItem);
    // DeleteAllItems adds just one more, from Monoclinic to no item.
    EXPECT_EQ(3u, told.size());
}

// Deleting c2 takes the selected c2b with it, so the selection moves and the parent is told while
// DeleteItem is still running. The handler then removes every remaining item, and the outer call
// must still return TRUE and leave no selection behind.
TEST_F(TreeTest, AParentThatEmptiesTheTreeWhenToldLeavesItEmpty)
{
    tree.SelectItem(c2b);
    dialog.answer = [&](NMHDR* header) -> LRESULT {
        if (header->code == TVN_SELCHANGED)
            tree.DeleteAllItems();
        return 0;
    };
    EXPECT_TRUE(tree.DeleteItem(c2));
    EXPECT_EQ(0u, tree.GetCount());
    EXPECT_EQ(nullptr, tree.GetSelectedItem());
}

}  // namespace

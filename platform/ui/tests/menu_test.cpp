/*
 * Checks CMenu editing and lookup, the tracking of pop-up menus, and the two ways to show them:
 * the scripted HeadlessMenu and an installed CMenuService. MenuTest builds one menu with a nested
 * sub-menu; tracking takes the next command queued with Choose, reports to the owner window
 * through its message handlers, and leaves a record in Menus. That script and record are shared by
 * the whole program, so the tests call Clear around their use of them. The last test goes through
 * CContextMenuManager, which ends in the same headless record.
 */
#include "platform/core/exceptions.h"
#include "platform/ui/commandids.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT ID_DELETE = 57632;
constexpr UINT ID_LABELS = 32801;
constexpr UINT ID_BONDS = 32802;

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Choices or records left by an earlier test would otherwise be counted in this one.
        HeadlessMenu().Clear();
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "&Copy");
        menu.AppendMenu(MF_SEPARATOR);
        show.CreatePopupMenu();
        show.AppendMenu(MF_STRING | MF_CHECKED, ID_LABELS, "Labels");
        show.AppendMenu(MF_STRING, ID_BONDS, "Bonds");
        // Positions in menu are now 0 Copy, 1 separator, 2 Show and, after the next line, 3
        // Delete. Asserted because nearly all lookups below go through this sub-menu.
        ASSERT_TRUE(menu.AppendMenu(MF_POPUP, UINT_PTR(show.m_hMenu), "Show"));
        menu.AppendMenu(MF_STRING | MF_GRAYED, ID_DELETE, "Delete");
    }
    void TearDown() override { HeadlessMenu().Clear(); }

    // Declared before the menu that takes it as a sub-menu, so destroyed after it.
    CMenu show;
    CMenu menu;
};

TEST_F(MenuTest, ItemsByPositionAndByCommandInSubMenus)
{
    EXPECT_EQ(4, menu.GetMenuItemCount());
    EXPECT_EQ(ID_EDIT_COPY, menu.GetMenuItemID(0));
    EXPECT_EQ(0u, menu.GetMenuItemID(1));
    // A pop-up has no command and answers -1, as does position 4, one past the end; the separator
    // above answers 0.
    EXPECT_EQ(UINT(-1), menu.GetMenuItemID(2));
    EXPECT_EQ(UINT(-1), menu.GetMenuItemID(4));
    EXPECT_EQ(show.m_hMenu, menu.GetSubMenu(2)->m_hMenu);
    EXPECT_EQ(menu.GetSubMenu(2), CMenu::FromHandle(show.m_hMenu));
    EXPECT_EQ(nullptr, menu.GetSubMenu(0));

    CString text;
    // ID_BONDS - 1 is 32801, which is ID_LABELS. A search by command descends into sub-menus, so
    // asking the outer menu finds the item held by show; 6 is the length of "Labels".
    EXPECT_EQ(6, menu.GetMenuString(ID_BONDS - 1, text, MF_BYCOMMAND));
    EXPECT_STREQ("Labels", text);
    EXPECT_EQ(4, menu.GetMenuString(2, text, MF_BYPOSITION));
    // A failed lookup returns 0 and also empties the text, which still held "Show" from the line
    // before.
    EXPECT_EQ(0, menu.GetMenuString(1234, text, MF_BYCOMMAND));
    EXPECT_TRUE(text.IsEmpty());

    // The return value is the state before the call: Labels was built checked, so the first call
    // gives MF_CHECKED and the second gives MF_UNCHECKED. MF_BYCOMMAND is 0, so leaving it out
    // still means by command.
    EXPECT_EQ(MF_CHECKED, menu.CheckMenuItem(ID_LABELS, MF_BYCOMMAND | MF_UNCHECKED));
    EXPECT_EQ(MF_UNCHECKED, menu.CheckMenuItem(ID_LABELS, MF_CHECKED));
    EXPECT_EQ(MF_GRAYED, menu.EnableMenuItem(3, MF_BYPOSITION | MF_ENABLED));
    EXPECT_EQ(MF_ENABLED, menu.EnableMenuItem(ID_BONDS, MF_DISABLED));
    EXPECT_EQ(MF_DISABLED, menu.GetMenuState(ID_BONDS, MF_BYCOMMAND));
    // The check mark set through the outer menu is seen through show, because both wrappers reach
    // the same item.
    EXPECT_EQ(MF_CHECKED, show.GetMenuState(0, MF_BYPOSITION));
    EXPECT_EQ(UINT(-1), menu.CheckMenuItem(1234, MF_CHECKED));
    EXPECT_EQ(UINT(-1), menu.EnableMenuItem(7, MF_BYPOSITION | MF_GRAYED));

    // Inserting by command puts the new item before the one named, in the menu that holds it. Cell
    // therefore lands in show at position 1, pushing Bonds to 2, and the outer count does not
    // change.
    ASSERT_TRUE(menu.InsertMenu(ID_BONDS, MF_BYCOMMAND | MF_STRING, 32803, "Cell"));
    EXPECT_EQ(32803u, show.GetMenuItemID(1));
    EXPECT_TRUE(menu.InsertMenu(0, MF_BYPOSITION, 32804, "First"));
    EXPECT_EQ(32804u, menu.GetMenuItemID(0));
    EXPECT_FALSE(menu.InsertMenu(999, MF_BYCOMMAND, 1, "x"));
    EXPECT_TRUE(menu.DeleteMenu(ID_EDIT_COPY, MF_BYCOMMAND));
    // Four items at first, plus First, minus Copy; Cell counts in show.
    EXPECT_EQ(4, menu.GetMenuItemCount());
}

TEST_F(MenuTest, SubMenusBelongToTheirParent)
{
    CMenu other;
    other.CreatePopupMenu();
    // A sub-menu has a single parent: show already hangs in menu, so a second parent is refused.
    // The next line refuses a cycle, since menu already contains show.
    EXPECT_FALSE(other.AppendMenu(MF_POPUP, UINT_PTR(show.m_hMenu), "twice"));
    EXPECT_FALSE(show.AppendMenu(MF_POPUP, UINT_PTR(menu.m_hMenu), "inside itself"));

    // Position 2 is the Show pop-up. Deleting it destroys the sub-menu too, and the wrapper that
    // created it must let go of its handle or it would later destroy it a second time.
    EXPECT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
    EXPECT_EQ(nullptr, show.m_hMenu) << "the wrapper of a destroyed sub-menu holds nothing";
    EXPECT_EQ(3, menu.GetMenuItemCount());

    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_EQ(nullptr, menu.m_hMenu);
    // Without a menu the count is -1, which keeps it apart from an empty menu's 0.
    EXPECT_EQ(-1, menu.GetMenuItemCount());
    EXPECT_FALSE(menu.DestroyMenu());
}

// Stands in for the window that owns a tracked menu, and counts what it is told while the menu is
// open.
class Owner : public CWnd {
public:
    std::vector<UINT> commands;
    int inits = 0;
    int idles = 0;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(UINT(wParam));
        return TRUE;
    }
    void OnInitMenuPopup(CMenu* popup, UINT, BOOL)
    {
        ++inits;
        // Delete is built grayed, so choosing it works only if this update runs before the choice
        // is looked up.
        popup->EnableMenuItem(ID_DELETE, MF_ENABLED);
    }
    void OnEnterIdle(UINT why, CWnd*)
    {
        EXPECT_EQ(MSGF_MENU, why);
        ++idles;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
ON_WM_INITMENUPOPUP()
ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

TEST_F(MenuTest, TrackingIsAnsweredFromTheScriptAndRecorded)
{
    Owner owner;
    owner.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    // Tracking calls use up these choices in order, one for each menu shown; the fourth call below
    // finds none left.
    HeadlessMenu().Choose({ID_BONDS, ID_DELETE, ID_EDIT_COPY});

    EXPECT_EQ(BOOL(ID_BONDS), menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, 40, 60, &owner));
    EXPECT_EQ(1, owner.inits);
    EXPECT_TRUE(owner.commands.empty()) << "a returned command is not sent";
    // Without TPM_RETURNCMD the result is just TRUE, and the command goes to the owner's OnCommand
    // instead.
    EXPECT_EQ(TRUE, menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner));
    EXPECT_EQ((std::vector<UINT>{ID_DELETE}), owner.commands) << "enabled by the owner's update";
    // TPM_NONOTIFY keeps both the init and the idle message from the owner, so the counts stay at
    // 2 after three menus.
    EXPECT_EQ(BOOL(ID_EDIT_COPY), menu.TrackPopupMenu(TPM_NONOTIFY | TPM_RETURNCMD, 0, 0, &owner));
    EXPECT_EQ(2, owner.inits);
    EXPECT_EQ(2, owner.idles) << "the owner learns that the open menu waits, unless told nothing";
    EXPECT_EQ(0, menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner)) << "unscripted: dismissed";

    const auto& seen = HeadlessMenu().Menus();
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(40, seen[0].x);
    EXPECT_EQ(60, seen[0].y);
    EXPECT_EQ(TPM_RIGHTBUTTON | TPM_RETURNCMD, seen[0].flags);
    // The record lists the menu flattened, with a sub-menu's items right after its title: Copy,
    // separator, Show, Labels, Bonds, Delete. Bonds is thus index 4 with depth 1.
    ASSERT_EQ(6u, seen[0].lines.size());
    EXPECT_STREQ("Bonds", seen[0].lines[4].text);
    EXPECT_EQ(1, seen[0].lines[4].depth);
    EXPECT_EQ(UINT(-1), seen[0].lines[2].id);
    EXPECT_EQ(MF_POPUP, seen[0].lines[2].flags);
    EXPECT_EQ(MF_CHECKED, seen[0].lines[3].flags);
    EXPECT_FALSE(seen[3].scripted);
    EXPECT_EQ(0u, seen[3].choice);
}

TEST_F(MenuTest, AScriptedCommandTheMenuDoesNotOfferIsAnError)
{
    // Position 99 does not exist, so the first two rows disable nothing: Delete is already grayed
    // and 1234 is in no menu. The third grays the Show pop-up, which puts the enabled Labels
    // inside it out of reach.
    const struct {
        UINT command;
        UINT disable;  // an item made unavailable first, by position in menu
    } cases[] = {{ID_DELETE, 99}, {1234, 99}, {ID_LABELS, 2}};
    for (const auto& c : cases) {
        HeadlessMenu().Clear();
        menu.EnableMenuItem(c.disable, MF_BYPOSITION | MF_GRAYED);
        HeadlessMenu().Choose({c.command});
        // With no owner there is nobody to enable Delete when the menu opens.
        EXPECT_THROW(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), CInvalidArgException) << c.command;
        menu.EnableMenuItem(c.disable, MF_BYPOSITION | MF_ENABLED);
    }
}

TEST(Menu, AMenuWithoutItemsIsNotShown)
{
    HeadlessMenu().Clear();
    CMenu none;
    // This first call has no menu handle at all; the second has a menu with no items. Both return
    // 0.
    EXPECT_EQ(0, none.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr));
    none.CreatePopupMenu();
    HeadlessMenu().Choose({1});
    EXPECT_EQ(0, none.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr));
    EXPECT_TRUE(HeadlessMenu().Menus().empty());
    // The choice is still waiting, so an empty menu uses up no script entry.
    EXPECT_EQ(1u, HeadlessMenu().PendingChoices());
    HeadlessMenu().Clear();
}

class ChoosingService : public CMenuService {
public:
    // Answers with the first item's command whatever the flags and position are, which a script
    // could not do without being told.
    UINT TrackPopupMenu(const CMenu& menu, UINT, int, int) override { return menu.GetMenuItemID(0); }
};

TEST(Menu, AnInstalledServiceShowsTheMenus)
{
    ChoosingService service;
    CMenuService* previous = SetMenuService(&service);
    EXPECT_EQ(&HeadlessMenu(), previous);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 7, "Seven");
    EXPECT_EQ(7, menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr));
    // Null brings the headless service back. It must happen before the local service goes out of
    // scope, or the program would keep a dangling pointer.
    SetMenuService(nullptr);
    EXPECT_EQ(&HeadlessMenu(), &GetMenuService());
}

// A context menu resource may hold one pop-up for each situation: the manager shows the first
// by the resource's number, or any pop-up of the loaded menu.
TEST(ContextMenus, TheManagerShowsTheFirstPopupOfAResourceOrAnyPopupGiven)
{
    constexpr UINT ContextMenuResource = 4001;
    // The first number of a row is its depth: rows of depth 1 belong to the pop-up of depth 0
    // above them.
    InstallMenuResource(ContextMenuResource, {{0, MF_POPUP, 0, "With cell"},
                                              {1, 0, ID_EDIT_COPY, "&Copy"},
                                              {0, MF_POPUP, 0, "Without cell"},
                                              {1, 0, ID_BONDS, "&Bonds"}});
    Owner owner;
    owner.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    HeadlessMenu().Clear();
    // The 0 stands for a menu closed without a choice: showing it still succeeds, but no command
    // reaches the owner.
    HeadlessMenu().Choose({0, ID_BONDS});
    CContextMenuManager manager;
    EXPECT_TRUE(manager.ShowPopupMenu(ContextMenuResource, 10, 20, &owner));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(ContextMenuResource));
    EXPECT_TRUE(manager.ShowPopupMenu(menu.GetSubMenu(1), 30, 40, &owner));
    // The resource has two pop-ups, so index 2 names none; the manager answers FALSE and nothing
    // is recorded.
    EXPECT_FALSE(manager.ShowPopupMenu(menu.GetSubMenu(2), 30, 40, &owner));
    const auto& seen = HeadlessMenu().Menus();
    ASSERT_EQ(2u, seen.size());
    // The pop-up is shown on its own, so its title "With cell" is not among the lines.
    ASSERT_EQ(1u, seen[0].lines.size());
    EXPECT_STREQ("&Copy", seen[0].lines[0].text);
    ASSERT_EQ(1u, seen[1].lines.size());
    EXPECT_STREQ("&Bonds", seen[1].lines[0].text);
    EXPECT_EQ(30, seen[1].x);
    EXPECT_EQ((std::vector<UINT>{ID_BONDS}), owner.commands);
    HeadlessMenu().Clear();
}

}  // namespace

#include "docapp.h"

#include "platform/ui/metrics.h"
#include "platform/ui/toolbarcustomize.h"

using namespace docapp;

namespace {

CRect WindowRect(CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

// The lines of a menu as "text" with " [x]" for a checked item.
std::vector<std::string> Lines(const CScriptedMenu::Tracked& menu)
{
    std::vector<std::string> lines;
    for (const auto& line : menu.lines)
        lines.push_back(std::string(line.text.GetString()) + ((line.flags & MF_CHECKED) ? " [x]" : ""));
    return lines;
}

}  // namespace

TEST_F(DocAppTest, BarsTakeTheirEdgesAndTheClientAreaTheRest)
{
    EXPECT_EQ(CRect(0, 0, 1024, 768), WindowRect(*m_main));
    EXPECT_EQ(CRect(0, 0, 1024, CMFCMenuBar::Height), WindowRect(m_main->m_menuBar));
    // Four buttons, a separator and the bar's ends.
    EXPECT_EQ(CRect(0, 20, 4 + 4 * 23 + 8, 48), WindowRect(m_main->m_toolBar));
    EXPECT_EQ(CRect(0, 768 - 22, 1024, 768), WindowRect(m_main->m_statusBar));
    EXPECT_EQ(CRect(824, 48, 1024, 746), WindowRect(m_main->m_pane));
    EXPECT_EQ(CRect(824, 48, 1024, 746), WindowRect(m_main->m_paneContent));
    EXPECT_EQ(CRect(0, 48, 824, 746), WindowRect(*m_main->GetMDIClient()));

    // The status bar's command hides it; the docking pane moves to the left and is resized.
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_main->m_statusBar.IsWindowVisible());
    EXPECT_TRUE(m_main->m_pane.DockToFrameWindow(CBRS_ALIGN_LEFT));
    m_main->m_pane.SetDockedWidth(150);
    EXPECT_EQ(CRect(0, 48, 150, 768), WindowRect(m_main->m_pane));
    EXPECT_EQ(CRect(150, 48, 1024, 768), WindowRect(*m_main->GetMDIClient()));
    EXPECT_FALSE(m_main->m_pane.DockToFrameWindow(CBRS_ALIGN_TOP));
    m_main->m_pane.ShowPane(FALSE, FALSE, FALSE);
    EXPECT_EQ(CRect(0, 48, 1024, 768), WindowRect(*m_main->GetMDIClient()));
    m_main->m_pane.ShowPane(TRUE, FALSE, TRUE);
    EXPECT_EQ(CRect(150, 48, 1024, 768), WindowRect(*m_main->GetMDIClient()));

    // A toolbar put into the row of another sits on its left.
    CMFCToolBar* mine = m_main->CreateNewToolBar("Mine");
    ASSERT_NE(nullptr, mine);
    EXPECT_EQ(0u, mine->GetResourceID()) << "made, not loaded";
    mine->InsertButton(ID_FILE_OPEN);
    EXPECT_TRUE(m_main->DockControlBarLeftOf(mine, &m_main->m_toolBar));
    EXPECT_EQ(CRect(0, 20, 27, 48), WindowRect(*mine));
    EXPECT_EQ(27, WindowRect(m_main->m_toolBar).left);

    // A child frame fills the client area below the tabs.
    Command(ID_FILE_NEW);
    EXPECT_EQ(CRect(150, 48 + MDI_TAB_HEIGHT, 1024, 768), WindowRect(*ActiveChild()));
}

TEST_F(DocAppTest, ThePaneMenuListsTheBarsCheckedWhileTheyShow)
{
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.SetTitlePlaces({0, 40});
    ASSERT_TRUE(m_main->m_menuBar.OpenPopup(1));
    EXPECT_EQ((std::vector<std::string>{"&Toolbars and Docking Windows", "Standard [x]", "Progress [x]", "",
                                        "Customize...", "&Status Bar [x]"}),
              Lines(HeadlessMenu().Menus().back()));
    // It drops under its title.
    CRect bar;
    m_main->m_menuBar.GetWindowRect(&bar);
    EXPECT_EQ(bar.left + 40, HeadlessMenu().Menus().back().x);
    EXPECT_EQ(bar.bottom, HeadlessMenu().Menus().back().y);

    // Choosing a bar hides it; the next time the menu lists it unchecked, and a new toolbar too.
    HeadlessMenu().Choose({ID_VIEW_TOOLBAR});
    m_main->m_menuBar.OpenPopup(1);
    EXPECT_FALSE(m_main->m_toolBar.IsWindowVisible());
    ASSERT_NE(nullptr, m_main->CreateNewToolBar("Mine"));
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.OpenPopup(1);
    EXPECT_EQ((std::vector<std::string>{"&Toolbars and Docking Windows", "Standard", "Progress [x]", "Mine [x]", "",
                                        "Customize...", "&Status Bar [x]"}),
              Lines(HeadlessMenu().Menus().back()));

    // The document's menu lists them as well, and the frame's own again once the document closes,
    // with a toolbar made meanwhile.
    Command(ID_FILE_NEW);
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.OpenPopup(2);
    EXPECT_EQ(7u, Lines(HeadlessMenu().Menus().back()).size());
    ASSERT_NE(nullptr, m_main->CreateNewToolBar("Later"));
    HeadlessPrompt().Answer({IDNO});
    m_main->MDIGetActive()->SendMessage(WM_CLOSE);
    HeadlessMenu().Choose({0});
    m_main->m_menuBar.OpenPopup(1);
    EXPECT_EQ((std::vector<std::string>{"&Toolbars and Docking Windows", "Standard", "Progress [x]", "Mine [x]",
                                        "Later [x]", "", "Customize...", "&Status Bar [x]"}),
              Lines(HeadlessMenu().Menus().back()));
}

TEST_F(DocAppTest, UserToolbarsTakeTheNextFreeIdsAndMenuCommandsOnly)
{
    std::vector<CMFCToolBar*> made;
    for (int i = 0; i < 10; ++i)
        made.push_back(m_main->CreateNewToolBar("User"));
    EXPECT_EQ(ID_VIEW_USER_TOOLBAR1, UINT(made.front()->GetDlgCtrlID()));
    EXPECT_EQ(ID_VIEW_USER_TOOLBAR10, UINT(made.back()->GetDlgCtrlID()));
    EXPECT_EQ(nullptr, m_main->CreateNewToolBar("One too many"));
    EXPECT_TRUE(m_main->DeleteToolBar(made[2]));
    EXPECT_FALSE(m_main->DeleteToolBar(&m_main->m_toolBar));
    CMFCToolBar* again = m_main->CreateNewToolBar("Again");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(ID_VIEW_USER_TOOLBAR1 + 2, UINT(again->GetDlgCtrlID()));
    again->EnableCustomizeButton(TRUE, ID_CUSTOMIZE, "Customize...");
    EXPECT_EQ(ID_CUSTOMIZE, again->GetCustomizeCommand());
    EXPECT_TRUE(m_main->IsMenuCommand(ID_FILE_OPEN));
    EXPECT_FALSE(m_main->IsMenuCommand(ID_EDIT_MARK));
}

TEST_F(DocAppTest, TheBarLayoutIsKeptInTheWorkspaceOfTheProfile)
{
    m_main->ShowControlBar(&m_main->m_toolBar, FALSE, FALSE);
    m_main->m_pane.DockToFrameWindow(CBRS_ALIGN_LEFT);
    m_main->m_pane.SetDockedWidth(150);
    CMFCToolBar* mine = m_main->CreateNewToolBar("Mine");
    mine->InsertButton(ID_FILE_NEW);
    mine->InsertButton(0);
    mine->InsertButton(ID_FILE_OPEN);
    m_main->SendMessage(WM_CLOSE);
    EXPECT_EQ(0u, m_app->GetProfileInt("Workspace\\BasePane-59392", "IsVisible", 5));
    EXPECT_EQ(CBRS_ALIGN_LEFT, m_app->GetProfileInt("Workspace\\BasePane-33067", "Alignment", 0));
    EXPECT_STREQ("Mine", m_app->GetProfileString("Workspace\\MFCToolBar-59432", "Name"));
    // A damaged entry brings back only separators and commands of the menu.
    m_app->WriteProfileString("Workspace\\MFCToolBar-59432", "Buttons", "57600,0,junk,57601,32800");

    m_main = new CTestMainFrame;
    ASSERT_TRUE(m_main->LoadFrame(128));
    m_app->m_pMainWnd = m_main;
    EXPECT_FALSE(m_main->m_toolBar.IsWindowVisible());
    // Below the menu bar and the user toolbar.
    EXPECT_EQ(CRect(0, 48, 150, 746), WindowRect(m_main->m_pane));
    auto* restored = dynamic_cast<CMFCToolBar*>(m_main->GetControlBar(ID_VIEW_USER_TOOLBAR1));
    ASSERT_NE(nullptr, restored);
    CString name;
    restored->GetWindowText(name);
    EXPECT_STREQ("Mine", name);
    ASSERT_EQ(3, restored->GetCount());
    EXPECT_EQ(ID_FILE_NEW, restored->GetItemID(0));
    EXPECT_EQ(TBBS_SEPARATOR, restored->GetButtonStyle(1));
    EXPECT_EQ(ID_FILE_OPEN, restored->GetItemID(2));

    // A deleted user toolbar leaves the profile with the next save.
    m_main->DeleteToolBar(restored);
    m_main->SaveBarState("Workspace");
    EXPECT_STREQ("", m_app->GetProfileString("Workspace\\MFCToolBar-59432", "Name"));
}

TEST_F(DocAppTest, AFloatingPaneLeavesTheLayoutKeepsItsPlaceAndDocksAgain)
{
    CDockablePane& pane = m_main->m_pane;
    EXPECT_FALSE(pane.FloatPane(CRect(10, 10, 10, 300)));
    EXPECT_FALSE(pane.IsFloating());
    m_main->MoveWindow(100, 50, 1024, 768);
    ASSERT_TRUE(pane.FloatPane(CRect(300, 200, 520, 600)));
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_EQ(CRect(300, 200, 520, 600), WindowRect(pane));
    EXPECT_EQ(CRect(100, 98, 1124, 796), WindowRect(*m_main->GetMDIClient()));
    // Laying out again leaves it where it floats; its content fills it.
    m_main->RecalcLayout();
    EXPECT_EQ(CRect(300, 200, 520, 600), WindowRect(pane));
    EXPECT_EQ(CRect(300, 200, 520, 600), WindowRect(m_main->m_paneContent));

    // The workspace keeps it floating at its place in the frame.
    m_main->SaveBarState("Workspace");
    EXPECT_EQ(1u, m_app->GetProfileInt("Workspace\\BasePane-33067", "Floating", 0));
    pane.DockToFrameWindow(CBRS_ALIGN_RIGHT);
    m_main->LoadBarState("Workspace");
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_EQ(CRect(300, 200, 520, 600), WindowRect(pane));
    // A damaged place floats nothing.
    m_app->WriteProfileInt("Workspace\\BasePane-33067", "FloatingHeight", -4);
    pane.DockToFrameWindow(CBRS_ALIGN_RIGHT);
    m_main->LoadBarState("Workspace");
    EXPECT_FALSE(pane.IsFloating());

    // Docked again it takes its width at its edge.
    ASSERT_TRUE(pane.FloatPane(CRect(300, 200, 520, 600)));
    EXPECT_FALSE(pane.DockToFrameWindow(CBRS_ALIGN_TOP));
    EXPECT_TRUE(pane.IsFloating());
    ASSERT_TRUE(pane.DockToFrameWindow(CBRS_ALIGN_LEFT));
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(CRect(100, 98, 300, 796), WindowRect(pane));
    EXPECT_EQ(CRect(300, 98, 1124, 796), WindowRect(*m_main->GetMDIClient()));
}

// Unpinned, the pane leaves the view all but its tab's room at the edge and stands beside the tab
// at its own width, over the view; pinned again, it takes its edge back. The workspace keeps it.
TEST_F(DocAppTest, AnAutoHiddenPaneKeepsOnlyItsTabsRoom)
{
    CDockablePane& pane = m_main->m_pane;
    ASSERT_TRUE(pane.SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT));
    EXPECT_TRUE(pane.IsAutoHideMode());
    EXPECT_EQ(CRect(0, 48, 1024 - AutoHideTabWidth, 746), WindowRect(*m_main->GetMDIClient()));
    EXPECT_EQ(CRect(1024 - AutoHideTabWidth - 200, 48, 1024 - AutoHideTabWidth, 746), WindowRect(pane));
    EXPECT_EQ(WindowRect(pane), WindowRect(m_main->m_paneContent));

    // At the left edge: the tab's room on the left, the pane right of it.
    ASSERT_TRUE(pane.SetAutoHideMode(TRUE, CBRS_ALIGN_LEFT));
    EXPECT_EQ(CBRS_ALIGN_LEFT, pane.GetCurrentAlignment());
    EXPECT_EQ(CRect(AutoHideTabWidth, 48, 1024, 746), WindowRect(*m_main->GetMDIClient()));
    EXPECT_EQ(CRect(AutoHideTabWidth, 48, AutoHideTabWidth + 200, 746), WindowRect(pane));

    m_main->SaveBarState("Workspace");
    EXPECT_EQ(1u, m_app->GetProfileInt("Workspace\\BasePane-33067", "AutoHide", 0));
    ASSERT_TRUE(pane.SetAutoHideMode(FALSE, CBRS_ALIGN_LEFT));
    EXPECT_EQ(CRect(200, 48, 1024, 746), WindowRect(*m_main->GetMDIClient()));
    m_main->LoadBarState("Workspace");
    EXPECT_TRUE(pane.IsAutoHideMode());
    EXPECT_EQ(CRect(AutoHideTabWidth, 48, 1024, 746), WindowRect(*m_main->GetMDIClient()));

    // A floating pane cannot be auto-hidden, and floating ends auto-hide.
    ASSERT_TRUE(pane.FloatPane(CRect(300, 200, 520, 600)));
    EXPECT_FALSE(pane.IsAutoHideMode());
    EXPECT_FALSE(pane.SetAutoHideMode(TRUE, CBRS_ALIGN_RIGHT));
    EXPECT_EQ(CRect(0, 48, 1024, 746), WindowRect(*m_main->GetMDIClient()));
}

TEST_F(DocAppTest, ToolbarButtonsAndStatusPanesFollowTheirUpdateHandlers)
{
    m_app->OnIdle(0);
    // No document: Save and Mark have no handler and are disabled; New and Open are the app's.
    CMFCToolBar& bar = m_main->m_toolBar;
    EXPECT_EQ(128u, bar.GetResourceID()) << "whose bitmap holds the pictures";
    EXPECT_FALSE(bar.LoadToolBar(999));
    EXPECT_EQ(128u, bar.GetResourceID()) << "a resource that is not there changes nothing";
    EXPECT_EQ(0u, bar.GetButtonStyle(bar.CommandToIndex(ID_FILE_NEW)) & TBBS_DISABLED);
    EXPECT_NE(0u, bar.GetButtonStyle(bar.CommandToIndex(ID_EDIT_MARK)) & TBBS_DISABLED);
    EXPECT_FALSE(bar.ClickButton(bar.CommandToIndex(ID_EDIT_MARK)));
    EXPECT_FALSE(bar.ClickButton(2));
    EXPECT_STREQ("no marks", m_main->m_statusBar.GetPaneText(1));
    EXPECT_NE(0u, m_main->m_statusBar.GetPaneStyle(1) & SBPS_DISABLED);

    Command(ID_FILE_NEW);
    m_app->OnIdle(0);
    EXPECT_EQ(0u, bar.GetButtonStyle(bar.CommandToIndex(ID_EDIT_MARK)) & TBBS_DISABLED);
    EXPECT_TRUE(bar.ClickButton(bar.CommandToIndex(ID_EDIT_MARK)));
    EXPECT_TRUE(bar.ClickButton(bar.CommandToIndex(ID_EDIT_MARK)));
    m_app->OnIdle(0);
    EXPECT_STREQ("2 marks", m_main->m_statusBar.GetPaneText(1));
    EXPECT_EQ(0u, m_main->m_statusBar.GetPaneStyle(1) & SBPS_DISABLED);
}

TEST_F(DocAppTest, StatusPanesAreSizedByTheirTextsAndTheFirstTakesTheRest)
{
    CMFCStatusBar& bar = m_main->m_statusBar;
    ASSERT_EQ(2, bar.GetCount());
    EXPECT_EQ(ID_SEPARATOR, bar.GetItemID(0));
    EXPECT_EQ(1, bar.CommandToIndex(ID_INDICATOR_MARKS));
    UINT id, style;
    int width;
    bar.GetPaneInfo(1, id, style, width);
    EXPECT_GT(width, 0);
    CRect first, second;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &second);
    EXPECT_EQ(width + 2 * CMFCStatusBar::Padding, second.Width());
    EXPECT_EQ(1024 - CMFCStatusBar::Gap, second.right);
    EXPECT_EQ(second.left - CMFCStatusBar::Gap, first.right);
    EXPECT_EQ(CMFCStatusBar::Gap, first.left);

    // A control in the first pane, and the message text there.
    CWnd progress;
    ASSERT_TRUE(progress.Create("msctls_progress32", "", WS_CHILD | WS_VISIBLE, first, &bar, 1));
    EXPECT_EQ(&bar, progress.GetParent());
    m_main->SetMessageText("Loading...");
    EXPECT_STREQ("Loading...", bar.GetPaneText(0));
    CRect none;
    bar.GetItemRect(5, &none);
    EXPECT_TRUE(none.IsRectEmpty());

    // A pane given a width of its own.
    bar.SetPaneInfo(1, ID_INDICATOR_MARKS, SBPS_NORMAL, 100);
    bar.GetItemRect(1, &second);
    EXPECT_EQ(100 + 2 * CMFCStatusBar::Padding, second.Width());
}

TEST_F(DocAppTest, WindowPlacementKeepsTheNormalPlaceWhileMinimisedOrMaximised)
{
    EXPECT_EQ(1920, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(1080, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(0, GetSystemMetrics(9999));

    WINDOWPLACEMENT placement;
    placement.rcNormalPosition = CRect(10, 20, 810, 620);
    placement.showCmd = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(m_main->SetWindowPlacement(&placement));
    EXPECT_TRUE(m_main->IsZoomed());
    EXPECT_EQ(CRect(0, 0, 1920, 1080), WindowRect(*m_main));
    // The bars follow the new size.
    EXPECT_EQ(1080, WindowRect(m_main->m_statusBar).bottom);

    WINDOWPLACEMENT read;
    ASSERT_TRUE(m_main->GetWindowPlacement(&read));
    EXPECT_EQ(UINT(SW_SHOWMAXIMIZED), read.showCmd);
    EXPECT_EQ(CRect(10, 20, 810, 620), CRect(read.rcNormalPosition));

    m_main->ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(m_main->IsIconic());
    EXPECT_FALSE(m_main->IsZoomed());
    m_main->GetWindowPlacement(&read);
    EXPECT_EQ(UINT(SW_SHOWMINIMIZED), read.showCmd);
    EXPECT_EQ(CRect(10, 20, 810, 620), CRect(read.rcNormalPosition));

    // Minimised from maximised, it comes back maximised.
    EXPECT_EQ(UINT(WPF_RESTORETOMAXIMIZED), read.flags);
    m_main->ShowWindow(SW_RESTORE);
    EXPECT_TRUE(m_main->IsZoomed());
    m_main->ShowWindow(SW_RESTORE);
    EXPECT_FALSE(m_main->IsZoomed());
    EXPECT_EQ(CRect(10, 20, 810, 620), WindowRect(*m_main));
    m_main->GetWindowPlacement(&read);
    EXPECT_EQ(UINT(SW_SHOWNORMAL), read.showCmd);
    EXPECT_EQ(0u, read.flags);

    // A stored placement minimised with the flag, as the program keeps it.
    placement.showCmd = SW_SHOWMINIMIZED;
    placement.flags = WPF_RESTORETOMAXIMIZED;
    m_main->SetWindowPlacement(&placement);
    EXPECT_TRUE(m_main->IsIconic());
    m_main->ShowWindow(SW_RESTORE);
    EXPECT_TRUE(m_main->IsZoomed());
}

TEST_F(DocAppTest, APlacementThatDoesNotFitTheDisplayComesBackInsideItsWorkArea)
{
    // A display of 1600 x 1000 whose panel takes the top 24 pixels.
    SetScreenArea(RECT{0, 0, 1600, 1000}, RECT{0, 24, 1600, 1000});
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(CRect(0, 24, 1600, 1000), CRect(work));
    EXPECT_EQ(1600, GetSystemMetrics(SM_CXSCREEN));

    struct Case {
        CRect stored;
        CRect shown;
    };
    const Case cases[] = {
        {CRect(0, 0, 1900, 1016), CRect(0, 24, 1600, 1000)},  // larger than the display: shrunk
        {CRect(1200, 700, 1800, 1100), CRect(1000, 600, 1600, 1000)},  // off the edges: moved
        {CRect(-300, 10, 100, 410), CRect(0, 24, 400, 424)},
        {CRect(40, 30, 1000, 750), CRect(40, 30, 1000, 750)},  // fits: kept
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT placement;
        placement.rcNormalPosition = c.stored;
        placement.showCmd = SW_SHOWNORMAL;
        ASSERT_TRUE(m_main->SetWindowPlacement(&placement));
        EXPECT_EQ(c.shown, WindowRect(*m_main)) << c.stored.left << "," << c.stored.top;
    }
    // Maximised, the frame fills the work area, not the screen.
    m_main->ShowWindow(SW_MAXIMIZE);
    EXPECT_EQ(CRect(0, 24, 1600, 1000), WindowRect(*m_main));
    SetScreenArea(RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1080});
}

TEST_F(DocAppTest, TheCustomiseCommandShowsHidesAndMakesToolbarsFromMenuCommands)
{
    HeadlessCustomize().Clear();
    HeadlessCustomize().Plan({
        {CScriptedCustomize::Step::Hide, ID_VIEW_TOOLBAR, "", {}},
        {CScriptedCustomize::Step::NewToolbar, 0, "Files", {ID_FILE_NEW, 0, ID_FILE_OPEN, ID_EDIT_MARK}},
        {CScriptedCustomize::Step::Show, 12345, "", {}},
    });
    // Chosen from the pane menu, as the user would.
    HeadlessMenu().Choose({ID_CUSTOMIZE});
    m_main->m_menuBar.OpenPopup(1);
    EXPECT_EQ(1, HeadlessCustomize().Sessions());
    EXPECT_FALSE(m_main->m_toolBar.IsWindowVisible());
    auto* files = dynamic_cast<CMFCToolBar*>(m_main->GetControlBar(ID_VIEW_USER_TOOLBAR1));
    ASSERT_NE(nullptr, files);
    CString name;
    files->GetWindowText(name);
    EXPECT_STREQ("Files", name);
    // The Mark command is not in the main frame's menu, and bar 12345 does not exist.
    EXPECT_EQ(3, files->GetCount());
    EXPECT_EQ(2, HeadlessCustomize().Refused());

    HeadlessCustomize().Plan({{CScriptedCustomize::Step::Show, ID_VIEW_TOOLBAR, "", {}}});
    Command(ID_CUSTOMIZE);
    EXPECT_TRUE(m_main->m_toolBar.IsWindowVisible());
    EXPECT_EQ(2, HeadlessCustomize().Sessions());
    HeadlessCustomize().Clear();
}

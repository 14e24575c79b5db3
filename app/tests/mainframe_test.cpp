// The main frame: its bars and panes, the progress shown in the status bar, its timers and the
// placement written when it closes.
#include "appfixture.h"

#include "model/base/programmessages.h"
#include "platform/os/system.h"
#include "platform/ui/accel.h"
#include "platform/ui/resources.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <set>

using namespace apptest;

namespace {

// Checks the main frame through its menus, bars, status panes, timers and stored placement. The
// fixture starts the application anew for each test, with a tick source that returns m_now, so
// time passes only when a test adds to it. A message sent to the frame runs its handler at once;
// keys are posted instead, so that they travel through the message queue. Results are read from
// the windows themselves, from the recorded dialogs and prompts, or from the profile after
// closing.
std::string MenuTitles(CMenu* menu)
{
    std::string titles;
    // A null menu yields an empty string, because the condition tests the pointer before asking
    // for the count.
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
        titles += std::string(titles.empty() ? "" : "|") + text.GetString();
    }
    return titles;
}

class MainFrameTest : public AppTest {
protected:
    // A rectangle in screen coordinates into the status bar's client coordinates.
    void ToBarClient(CRect& rect) const
    {
        // Window rectangles come in screen coordinates but pane rectangles in the bar's own, so
        // the two can be compared only after this conversion.
        CPoint topLeft(rect.left, rect.top), bottomRight(rect.right, rect.bottom);
        m_frame->m_wndStatusBar.ScreenToClient(&topLeft);
        m_frame->m_wndStatusBar.ScreenToClient(&bottomRight);
        rect = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        StoreSettingsWithoutFileNew();
        // Installed before Start, so that times taken during start-up already come from the test's
        // clock.
        m_previousClock = SetTickSource([this] { return m_now; });
        ASSERT_TRUE(Start());
        m_frame = Frame();
        ASSERT_NE(nullptr, m_frame);
    }
    void TearDown() override
    {
        // The application shuts down first, still on the test's clock. The source captures this
        // fixture, so it must be replaced before the object goes away.
        AppTest::TearDown();
        SetTickSource(m_previousClock);
    }
    CString PaneText(UINT id) const
    {
        // The first pane has the id 0, so PaneText(0) reads the general message text.
        return m_frame->m_wndStatusBar.GetPaneText(m_frame->m_wndStatusBar.CommandToIndex(id));
    }
    // The commands posted to the frame so far, taken from the queue.
    std::vector<UINT> PostedCommands()
    {
        std::vector<UINT> commands;
        MSG msg;
        // Messages are removed without being dispatched: the commands found here do not run, and
        // messages of other kinds are dropped.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND && msg.hwnd == m_frame)
                commands.push_back(UINT(msg.wParam));
        return commands;
    }

    DWORD m_now = 100000;
    TickSource m_previousClock;
    // Set once Start has succeeded and not owned here; a test that closes the window must send it
    // nothing more.
    CMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, ShowsItsMenuWithoutADocumentAndTheDocumentMenuWithOne)
{
    EXPECT_EQ("&File|&View|&Tools|&Help", MenuTitles(m_frame->GetMenu()));
    m_frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_NE(nullptr, ActiveDoc());
    EXPECT_EQ("&File|&Edit|&View|&Diffraction|&Structure|&Build|&Picture|&Tools|&Window|&Help",
              MenuTitles(m_frame->GetMenu()));
    // The framework's windows dialog closes the Window menu.
    CMenu* window = m_frame->GetMenu()->GetSubMenu(8);
    ASSERT_NE(nullptr, window);
    // The entry is expected at the very end of the menu, so its position is taken from the count.
    const int last = window->GetMenuItemCount() - 1;
    EXPECT_EQ(ID_WINDOW_MANAGER, window->GetMenuItemID(last));
    CString windows;
    window->GetMenuString(UINT(last), windows, MF_BYPOSITION);
    EXPECT_STREQ("&Windows...", windows);
    CString caption;
    m_frame->GetWindowText(caption);
    EXPECT_STREQ("Pelorin1 - Pelorin", caption);
}

TEST_F(MainFrameTest, HasFiveToolbarsWithTheirButtonsAndEveryCommandItsPromptAndTooltip)
{
    struct Bar {
        CMFCToolBar* bar;
        UINT id;
        const char* title;
        int buttons;
    };
    const Bar bars[] = {
        {&m_frame->m_wndToolBar, AFX_IDW_TOOLBAR, "Standard", 31},
        {&m_frame->m_wndBuildBar, ID_TOOLBAR_BUILD, "Build", 26},
        {&m_frame->m_wndPictureBar, ID_TOOLBAR_PICTURE, "Picture display", 21},
        {&m_frame->m_wndTrackingBar, ID_TOOLBAR_TRACKING, "Tracking", 9},
        {&m_frame->m_wndMeasureBar, ID_TOOLBAR_MEASURE, "Measure", 3},
    };
    // A set, because one command may sit on a bar and in a menu and needs checking only once.
    std::set<UINT> commands;
    for (const Bar& b : bars) {
        EXPECT_EQ(b.bar, m_frame->GetControlBar(b.id));
        CString title;
        b.bar->GetWindowText(title);
        EXPECT_STREQ(b.title, title);
        EXPECT_EQ(b.buttons, b.bar->GetCount()) << b.title;
        EXPECT_EQ(ID_VIEW_CUSTOMIZE, b.bar->GetCustomizeCommand());
        // Entries with the id 0, such as separators, run no command and have no text to check.
        for (int i = 0; i < b.bar->GetCount(); ++i)
            if (b.bar->GetItemID(i))
                commands.insert(b.bar->GetItemID(i));
    }
    // Popups and separators are skipped, since they carry no command of their own.
    for (const UINT menuId : {128u, 130u})
        for (const MenuItemResource& item : *FindMenuResource(menuId))
            if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id != ID_VIEW_TOOLBAR)
                commands.insert(item.id);
    // Without this lower bound the loop below would pass even if hardly any commands had been
    // collected.
    EXPECT_GT(commands.size(), 160u);
    for (const UINT id : commands) {
        CString text;
        ASSERT_TRUE(text.LoadString(id)) << id;
        // The status bar prompt stands before the newline and the tooltip after it. Requiring a
        // position above 0 and below the last character proves both halves non-empty: "a\nb" has
        // length 3 and its newline at 1, which is below 2.
        const int newline = text.Find('\n');
        EXPECT_GT(newline, 0) << id;
        EXPECT_LT(newline, text.GetLength() - 1) << id;
    }
    CString wizard;
    wizard.LoadString(ID_START_STRUCTURE_SOLUTION);
    EXPECT_STREQ("Opens the wizard for the preparation of structure solution\nStart Structure Solution (F7)", wizard);
}

TEST_F(MainFrameTest, TranslatesTheProgramsAcceleratorKeys)
{
    ASSERT_NE(nullptr, m_frame->m_hAccelTable);
    EXPECT_EQ(48u, m_frame->m_hAccelTable->entries.size());
    ::PostMessage(m_frame, WM_KEYDOWN, VK_CONTROL, 0);
    ::PostMessage(m_frame, WM_KEYDOWN, 'N', 0);
    ::PostMessage(m_frame, WM_KEYUP, 'N', 0);
    ::PostMessage(m_frame, WM_KEYUP, VK_CONTROL, 0);
    // One pump for each of the four posted messages. Ctrl must still be down when N arrives, hence
    // the order in which the keys are posted.
    for (int i = 0; i < 4; ++i)
        m_app->PumpMessage();
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
}

TEST_F(MainFrameTest, RefinementStartsFromTheStructureMenuAndWithAltF7)
{
    m_frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    ASSERT_NE(nullptr, ActiveDoc());
    // Positions count from zero, so 4 is Structure in the document menu. That menu is in place
    // only while a document is open, which is why one is created first.
    CMenu* structure = m_frame->GetMenu()->GetSubMenu(4);
    ASSERT_NE(nullptr, structure);
    std::vector<UINT> ids;
    for (int i = 0; i < structure->GetMenuItemCount(); ++i)
        ids.push_back(structure->GetMenuItemID(i));
    const auto solution = std::find(ids.begin(), ids.end(), 33066u);
    ASSERT_NE(ids.end(), solution);
    // Makes sure an entry follows before the next line dereferences it.
    ASSERT_NE(ids.end(), solution + 1);
    EXPECT_EQ(33075u, *(solution + 1)) << "Start Refinement follows Start Solution";

    // Alt+F7 opens the refinement dialog of a solved structure's document; cancelled, nothing
    // runs. A structure never solved has nothing to refine.
    auto altF7 = [&] {
        ::PostMessage(m_frame, WM_SYSKEYDOWN, VK_MENU, 0);
        ::PostMessage(m_frame, WM_SYSKEYDOWN, VK_F7, 0);
        ::PostMessage(m_frame, WM_SYSKEYUP, VK_F7, 0);
        ::PostMessage(m_frame, WM_KEYUP, VK_MENU, 0);
        // The keys, and the refinement command that the document posts on.
        MSG msg;
        // Peeking leaves the message for PumpMessage and ends the loop once the queue is empty.
        // The limit of 20 stops it if handlers keep posting new messages.
        for (int i = 0; i < 20 && PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
            m_app->PumpMessage();
    };
    altF7();
    EXPECT_TRUE(HeadlessDialogs().Runs().empty());
    // Sets the state of a solved structure directly, so the same keys now reach the dialog without
    // a solution having to run.
    ActiveDoc()->m_structure.diff42.jobState = CDiff42::GlobalEnded;
    HeadlessDialogs().Add(IDD_REFINE, [](CDialog& d) { d.EndDialog(IDCANCEL); });
    altF7();
    ASSERT_EQ(1u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(IDD_REFINE, HeadlessDialogs().Runs()[0].templateId);
    EXPECT_EQ(0, m_frame->m_runList.GetCount());
}

TEST_F(MainFrameTest, TheCountPanesSayNothingWithoutADocument)
{
    const UINT ids[] = {
        0, ID_INDICATOR_RFACTOR, ID_INDICATOR_PARMS, ID_INDICATOR_ATOMS, ID_INDICATOR_BONDS, ID_INDICATOR_POLYHEDRA};
    ASSERT_EQ(6, m_frame->m_wndStatusBar.GetCount());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ids[i], m_frame->m_wndStatusBar.GetItemID(i));
    // The panes are brought up to date during idle processing, so OnIdle has to run before their
    // texts are read.
    m_app->OnIdle(0);
    EXPECT_STREQ("No R-factor", PaneText(ID_INDICATOR_RFACTOR));
    EXPECT_STREQ("no parms", PaneText(ID_INDICATOR_PARMS));
    EXPECT_STREQ("no atoms", PaneText(ID_INDICATOR_ATOMS));
    EXPECT_STREQ("no bonds", PaneText(ID_INDICATOR_BONDS));
    EXPECT_STREQ("no polyhedra", PaneText(ID_INDICATOR_POLYHEDRA));
    // Index 2 is the parameter pane, as the list of ids above shows; without a document it is
    // greyed out.
    EXPECT_NE(0u, m_frame->m_wndStatusBar.GetPaneStyle(2) & SBPS_DISABLED);

    m_frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    // The pane shows one decimal, so 12.34 appears as 12.3%.
    ActiveDoc()->m_structure.powder.rFactor = 12.34f;
    m_app->OnIdle(0);
    EXPECT_STREQ("R-factor=12.3%", PaneText(ID_INDICATOR_RFACTOR));
    // An empty document has a count of 0, which must read differently from having no document at
    // all.
    EXPECT_STREQ("0 polyhedra", PaneText(ID_INDICATOR_POLYHEDRA));
    EXPECT_EQ(0u, m_frame->m_wndStatusBar.GetPaneStyle(2) & SBPS_DISABLED);
}

TEST_F(MainFrameTest, TheProgressTakesTheFirstPaneAndLeavesItsResult)
{
    CRect pane;
    m_frame->m_wndStatusBar.GetItemRect(0, &pane);
    ASSERT_EQ(1, m_frame->BeginProgress(319));
    CWnd* bar = m_frame->m_wndStatusBar.GetDlgItem(IDC_PROGRESS_BAR);
    CWnd* text = m_frame->m_wndStatusBar.GetDlgItem(IDC_PROGRESS_TEXT);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, text);
    // The text gets the left three quarters and the bar the rest after a gap of 4. With pane.right
    // at 400 the split is 300, so the bar runs from 304 to 400.
    const int split = 3 * pane.right / 4;
    CRect barRect;
    bar->GetWindowRect(&barRect);
    ToBarClient(barRect);
    EXPECT_EQ(CRect(split + 4, pane.top, pane.right, pane.bottom), barRect);
    CRect textRect;
    text->GetWindowRect(&textRect);
    ToBarClient(textRect);
    EXPECT_EQ(CRect(pane.left, pane.top, split, pane.bottom), textRect);
    EXPECT_EQ(m_frame->m_wndStatusBar.GetFont(), text->GetFont());

    // The clock stands still by itself, so it is moved on to let the step happen later than the
    // start.
    m_now += 250;
    EXPECT_EQ(0, m_frame->StepProgress(37, 148, 3));
    // Progress is scaled to 1024 in whole numbers: 37 * 1024 / 148 gives 256, a quarter of the
    // way.
    EXPECT_EQ(37 * 1024 / 148, m_frame->m_progressBar.GetPos());
    CString shown;
    text->GetWindowText(shown);
    EXPECT_STREQ("Adding atoms. 37 (of 148) atoms checked. 3 atoms created.", shown);

    EXPECT_NE(0, m_frame->EndProgress(310, 5));
    // GetDlgItem finds hidden children too, so null means that the window was destroyed, not
    // merely hidden.
    EXPECT_EQ(nullptr, m_frame->m_wndStatusBar.GetDlgItem(IDC_PROGRESS_BAR));
    EXPECT_EQ(nullptr, m_frame->m_wndStatusBar.GetDlgItem(IDC_PROGRESS_TEXT));
    EXPECT_STREQ("Success. 5 atoms created.", PaneText(0));
}

TEST_F(MainFrameTest, CtrlBreakFromTheKeyboardEndsAProgress)
{
    m_frame->BeginProgress(319);
    ::PostMessage(m_frame, WM_KEYDOWN, VK_CANCEL, 0);
    // Nothing pumps the queue in this test, so StepProgress itself has to find the posted key.
    m_now += 250;
    // A result of -1 tells the caller to stop. The step has by then ended the progress itself, so
    // no EndProgress follows; 37 of 148 gives the 25% in the message.
    EXPECT_EQ(-1, m_frame->StepProgress(37, 148));
    EXPECT_STREQ("Operation incomplete. User break after 25%", PaneText(0));
    EXPECT_EQ(nullptr, m_frame->m_wndStatusBar.GetDlgItem(IDC_PROGRESS_BAR));
}

TEST_F(MainFrameTest, TheProgressPaneDocksOnTheRight)
{
    EXPECT_EQ(&m_frame->m_wndProgressPane, m_frame->GetControlBar(ID_VIEW_PROGRESSPANE));
    CString title;
    m_frame->m_wndProgressPane.GetWindowText(title);
    EXPECT_STREQ("Structure Solution Progress", title);
    EXPECT_EQ(CBRS_ALIGN_RIGHT, m_frame->m_wndProgressPane.GetCurrentAlignment());
    EXPECT_EQ(320, m_frame->m_wndProgressPane.GetDockedWidth());
}

TEST_F(MainFrameTest, TheStartupMessageIsShownOnce)
{
    m_app->m_startupMessage = "Settings were taken over.";
    // Not while the splash window is up.
    ASSERT_TRUE(m_app->IsSplashVisible());
    // Sending WM_TIMER runs the handler without waiting for the interval. While the splash window
    // is up, the timer must stay alive to try again.
    m_frame->SendMessage(WM_TIMER, IDT_STARTUPMESSAGE, 0);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_NE(0u, m_frame->m_startupTimer);
    theConf.Upwell.Automatic = 0;
    m_app->CloseSplash();
    m_frame->SendMessage(WM_TIMER, IDT_STARTUPMESSAGE, 0);
    // The first tick shows and clears the message and ends the timer, so a second one must add no
    // further prompt.
    m_frame->SendMessage(WM_TIMER, IDT_STARTUPMESSAGE, 0);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Settings were taken over.", HeadlessPrompt().Messages()[0].text);
    // The mask 0xF0 keeps the icon part of the message box type and drops the buttons.
    EXPECT_EQ(UINT(MB_ICONINFORMATION), HeadlessPrompt().Messages()[0].type & 0xF0);
    EXPECT_STREQ("", m_app->m_startupMessage);
    EXPECT_EQ(0u, m_frame->m_startupTimer);
}

TEST_F(MainFrameTest, TheWizardStartsOnceStartUpHasSettled)
{
    // Empties the queue of whatever start-up posted, so that later calls return only what the
    // timer caused.
    PostedCommands();
    m_frame->SendMessage(WM_SCHEDULEWIZARD, 0, 0);
    EXPECT_NE(0u, m_frame->m_wizardTimer);
    ASSERT_TRUE(m_app->IsSplashVisible());
    m_frame->SendMessage(WM_TIMER, IDT_LAUNCHWIZARD, 0);
    EXPECT_TRUE(PostedCommands().empty());
    theConf.Upwell.Automatic = 0;
    m_app->CloseSplash();
    // The wizard is held back by a recovery question in one tick and by a running update check in
    // the next. The queue is read after both, so the single check covers the two cases.
    m_app->m_recoveryState = RecoveryAsking;
    m_frame->SendMessage(WM_TIMER, IDT_LAUNCHWIZARD, 0);
    m_app->m_recoveryState = RecoveryNone;
    m_app->m_updateCheckRunning = 1;
    m_frame->SendMessage(WM_TIMER, IDT_LAUNCHWIZARD, 0);
    EXPECT_TRUE(PostedCommands().empty());
    m_app->m_updateCheckRunning = 0;
    m_frame->SendMessage(WM_TIMER, IDT_LAUNCHWIZARD, 0);
    // The first tick without an obstacle posts the command exactly once and ends the timer.
    EXPECT_EQ(std::vector<UINT>{ID_START_STRUCTURE_SOLUTION}, PostedCommands());
    EXPECT_EQ(0u, m_frame->m_wizardTimer);

    // A menu that waited for the user, or restored documents, keep the wizard away.
    for (const int restored : {0, 1}) {
        // Arms the timer again, since the successful launch above ended it.
        m_frame->SendMessage(WM_SCHEDULEWIZARD, 0, 0);
        if (restored)
            m_app->m_recoveryState = RecoveryRestored;
        else
            m_frame->SendMessage(WM_ENTERIDLE, 2, 0);
        m_frame->SendMessage(WM_TIMER, IDT_LAUNCHWIZARD, 0);
        EXPECT_TRUE(PostedCommands().empty()) << restored;
    }
}

TEST_F(MainFrameTest, AutoSaveRunsOnlyWithAnInterval)
{
    struct Case {
        int autoSave;
        int interval;
        BOOL running;
    };
    for (const Case& c : {Case{1, 10, TRUE}, Case{1, 0, FALSE}, Case{0, 10, FALSE}}) {
        // Restarts the application for a fresh state in each case. Ending one run and starting
        // another keeps the calls balanced: exactly one start remains for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        theConf.AutoSave.AutoSave = c.autoSave;
        theConf.AutoSave.AutoSaveInterval = c.interval;
        // The fixture's frame was loaded before these settings were changed, so a second frame is
        // needed to see them take effect.
        auto* frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(128));
        // KillTimer succeeds only if the timer exists, so its result tells whether loading the
        // frame started it.
        EXPECT_EQ(c.running, frame->KillTimer(IDT_AUTOSAVE)) << c.autoSave << " " << c.interval;
        // The frame is not deleted here, because an MFC frame window deletes itself when it is
        // destroyed.
        frame->DestroyWindow();
    }
}

TEST_F(MainFrameTest, ClosingWritesThePlacementOfTheWindow)
{
    m_frame->MoveWindow(10, 20, 700, 500);
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(m_frame));
    // The window is gone, so the application's pointer to it is cleared before the teardown can
    // use it.
    m_app->m_pMainWnd = nullptr;
    CString placement;
    ASSERT_TRUE(Profile().ReadText("Application", "MainWindow", placement));
    // The last four numbers are edges, not sizes: 10 + 700 gives 710 and 20 + 500 gives 520.
    EXPECT_STREQ("0,1,-1,-1,-1,-1,10,20,710,520", placement);
}

TEST_F(MainFrameTest, TheUsersOwnToolbarsComeBackWithTheCustomiseButton)
{
    CMFCToolBar* mine = m_frame->CreateNewToolBar("Mine");
    ASSERT_NE(nullptr, mine);
    // Taken before closing, because the bar goes with its frame and only the id can find its
    // successor.
    const UINT id = mine->GetDlgCtrlID();
    m_frame->SendMessage(WM_CLOSE);
    m_app->m_pMainWnd = nullptr;

    // A second frame stands in for the next program start and loads what closing the first one
    // stored.
    auto* frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    auto* restored = dynamic_cast<CMFCToolBar*>(frame->GetControlBar(id));
    ASSERT_NE(nullptr, restored);
    EXPECT_TRUE(restored->m_bUserDefined);
    EXPECT_EQ(ID_VIEW_CUSTOMIZE, restored->GetCustomizeCommand());
    frame->DestroyWindow();
}

TEST_F(MainFrameTest, TheProgressPaneFollowsTheDocuments)
{
    CProgressDockWnd& pane = m_frame->m_wndProgressPane;
    ASSERT_NE(nullptr, pane.m_selector.GetSafeHwnd());
    // Two entries are there even without a document, so a document's own entry comes third, at
    // index 2.
    ASSERT_EQ(2, pane.m_selector.GetCount());
    m_frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    CPelorinDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(1, m_frame->SendMessage(WM_DOCUMENTNOTIFY, DOCUMENTNOTIFY_ACTIVATED, reinterpret_cast<LPARAM>(doc)));
    CString text;
    pane.m_selector.GetLBText(1, text);
    // The entry for the current document includes its title, so it has to be rewritten on
    // activation.
    EXPECT_EQ("Current document (" + std::string(doc->GetTitle().GetString()) + ")", text.GetString());
    ASSERT_EQ(3, pane.m_selector.GetCount());
    // Gives the document a graph, so that closing it has something to remove from the list.
    pane.StartGraph(doc, 1, 0, RUN_RUNNING);

    // A new path changes the document's title, and its entry must follow. FALSE keeps the file out
    // of the recent files list.
    doc->SetPathName(Path("salt.pld").c_str(), FALSE);
    pane.m_selector.GetLBText(2, text);
    EXPECT_STREQ("salt.pld", text);
    // Closing deletes an MFC document by default, so doc must not be used from here on; the pane
    // has to drop both its entry and its graph.
    doc->OnCloseDocument();
    EXPECT_EQ(2, pane.m_selector.GetCount());
    EXPECT_TRUE(pane.m_list.m_graphs.empty());
}

}  // namespace

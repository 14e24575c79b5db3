/*
 * Drives a small document application from end to end: templates making documents and child
 * frames, tabs, menus, commands, saving, the recent-file list, the Windows dialog, dropped files
 * and context menus. Nobody sits at the screen, so replies to message boxes, menus and dialogs are
 * queued through HeadlessPrompt, HeadlessMenu, HeadlessDialogs and ChooseFile before the action
 * that asks for them. The tests then look at documents, views, window titles and recorded prompts.
 * Helpers at the top turn a menu, a command's state or a window's title into a value that can be
 * compared.
 */
#include "docapp.h"

#include "platform/ui/commandids.h"
#include "platform/ui/listbox.h"
#include "platform/ui/windowsmanagerdialog.h"

#include <fstream>

using namespace docapp;

namespace {

// Joins the top-level item texts with a bar, as in &File|&View; a null menu gives an empty string.
std::string MenuTitles(CMenu* menu)
{
    std::string titles;
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(UINT(i), text, MF_BYPOSITION);
        titles += std::string(titles.empty() ? "" : "|") + text.GetString();
    }
    return titles;
}

// A child frame whose client area fails after its first view was made.
class CFailingChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CFailingChildFrame)
public:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        // Made before the failure, so that the cleanup has a view to take down along with the
        // frame.
        CreateView(pContext);
        return FALSE;
    }
};

IMPLEMENT_DYNCREATE(CFailingChildFrame, CMDIChildWnd)

// Whether the frame offers the command, as its menu item would show it.
class CEnableProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn;
        // Tells DoUpdate that a handler has decided; otherwise it would fall back on whether a
        // handler exists at all.
        m_bEnableChanged = TRUE;
    }
    BOOL m_enabled = FALSE;
};

// Sends the update request along the frame's command route. TRUE asks for the command to be
// disabled if nobody handles it, so an unhandled command comes back as not offered.
bool Offered(CFrameWnd& frame, UINT id)
{
    CEnableProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(&frame, TRUE);
    return probe.m_enabled;
}

CString TitleOf(CWnd* window)
{
    CString title;
    window->GetWindowText(title);
    return title;
}

}  // namespace

TEST_F(DocAppTest, ADocumentThatCannotBeMadeLeavesNoWindowBehind)
{
    // The flag is static and outlives this test's documents, so it must be reset right after the
    // command.
    CTestDoc::s_failNew = true;
    Command(ID_FILE_NEW);
    CTestDoc::s_failNew = false;
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    EXPECT_TRUE(m_main->GetMDITabs().empty());
    EXPECT_EQ(nullptr, m_main->MDIGetActive());
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    // A frame that cannot be made: the framework says so and drops the document.
    CMultiDocTemplate failing(130, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CFailingChildFrame),
                              RUNTIME_CLASS(CTestView));
    // The template is a local object here, so the framework must not delete it.
    failing.m_bAutoDelete = FALSE;
    EXPECT_EQ(nullptr, failing.OpenDocumentFile(nullptr));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ("Failed to create empty document.", HeadlessPrompt().Messages()[0].text);
    EXPECT_EQ(nullptr, failing.GetFirstDocPosition());
    EXPECT_TRUE(m_main->GetMDITabs().empty());
}

TEST_F(DocAppTest, NewSaveCloseAndReopenThroughTheRecentFileList)
{
    EXPECT_EQ("&File|&View", MenuTitles(m_main->GetMenu()));
    EXPECT_STREQ("Pelorin", [&] {
        CString t;
        m_main->GetWindowText(t);
        return t;
    }());

    // File New: a child frame split into a drawing view and a report list.
    ASSERT_TRUE(Command(ID_FILE_NEW));
    CTestChildFrame* child = ActiveChild();
    ASSERT_NE(nullptr, child);
    CTestDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    EXPECT_STREQ("TestDoc1", doc->GetTitle());
    EXPECT_STREQ("new", doc->m_text);
    EXPECT_EQ(1, child->m_splitter.GetRowCount());
    EXPECT_EQ(2, child->m_splitter.GetColumnCount());
    CTestView* view = ActiveView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, child->m_splitter.GetPane(0, 0));
    EXPECT_EQ(1, view->m_initialUpdates);
    auto* list = dynamic_cast<CTestListView*>(child->m_splitter.GetPane(0, 1));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(LVS_REPORT, list->GetListCtrl().GetStyle() & LVS_TYPEMASK);
    EXPECT_STREQ("new", list->GetListCtrl().GetItemText(0, 0));
    // The active document's menu takes the place of the main frame's, and gives way again once the
    // document is closed.
    EXPECT_EQ("&File|&Edit|&View|&Window", MenuTitles(m_main->GetMenu()));
    CString caption;
    m_main->GetWindowText(caption);
    EXPECT_STREQ("Pelorin - TestDoc1", caption);

    // Accelerators reach the document, the view and the application, whichever handles them.
    CtrlKey(view, 'M');
    EXPECT_STREQ("new*", doc->m_text);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(7, view->m_hints.back());
    CtrlKey(view, 'D');
    EXPECT_EQ(1, view->m_pokes);
    CtrlKey(view, 'K');
    EXPECT_EQ(1, m_app->m_counts);

    // At idle time the toolbar's Save button and the marks pane follow their update handlers.
    m_app->OnIdle(0);
    const int save = m_main->m_toolBar.CommandToIndex(ID_FILE_SAVE);
    EXPECT_EQ(0u, m_main->m_toolBar.GetButtonStyle(save) & TBBS_DISABLED);
    EXPECT_STREQ("1 marks", m_main->m_statusBar.GetPaneText(1));

    // Save asks for a name, proposing the title with the template's extension.
    const std::string file = Path("first.tst");
    ChooseFile(file);
    ASSERT_TRUE(m_main->m_toolBar.ClickButton(save));
    ASSERT_EQ(1u, m_fileDialogs.size());
    EXPECT_STREQ("TestDoc1.tst", m_fileDialogs[0].proposal);
    EXPECT_FALSE(m_fileDialogs[0].open);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_STREQ(file.c_str(), doc->GetPathName());
    EXPECT_STREQ("first.tst", doc->GetTitle());
    // Saving cleared the modified flag, but the button learns of it at the next idle pass.
    m_app->OnIdle(0);
    EXPECT_NE(0u, m_main->m_toolBar.GetButtonStyle(save) & TBBS_DISABLED);
    {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // One length byte, 4, then the four characters: five bytes, with no null at the end.
        EXPECT_EQ(std::string("\x04new*", 5), bytes);
    }

    // Closing a modified document asks the framework's question: Cancel keeps the window.
    CtrlKey(view, 'M');
    // The reply is queued first, because the close asks while SendMessage is still running.
    HeadlessPrompt().Answer({IDCANCEL});
    child->SendMessage(WM_CLOSE);
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_STREQ(("Save changes to " + file + "?").c_str(), HeadlessPrompt().Messages()[0].text);
    EXPECT_EQ(UINT(MB_YESNOCANCEL), HeadlessPrompt().Messages()[0].type & MB_TYPEMASK);
    ASSERT_TRUE(IsWindow(child));
    EXPECT_EQ(child, ActiveChild());

    // No closes it unsaved; the main frame's own menu comes back.
    HeadlessPrompt().Answer({IDNO});
    child->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(nullptr, m_main->MDIGetActive());
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    EXPECT_EQ("&File|&View", MenuTitles(m_main->GetMenu()));

    // The recent-file list in the File menu opens the file again, as it was saved.
    HeadlessMenu().Choose({ID_FILE_MRU_FILE1});
    ASSERT_TRUE(m_main->m_menuBar.OpenPopup(0));
    const std::vector<std::string> lines = LastMenuTexts();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(0u, lines[3].find("&1 "));
    ASSERT_NE(nullptr, ActiveDoc());
    // One star, not two: the second mark came after the save and went with the No.
    EXPECT_STREQ("new*", ActiveDoc()->m_text);
    EXPECT_FALSE(ActiveDoc()->IsModified());

    // Closing the main window closes the documents; the run loop is told to end.
    m_main->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, m_app->m_pMainWnd);
    EXPECT_EQ(0, m_app->GetOpenDocumentCount());
    MSG msg;
    // PM_REMOVE also takes the quit message off the queue, where a later message loop would
    // otherwise find it.
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(DocAppTest, DocumentWindowsAreTabsWithOneActiveChild)
{
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    // A copy in order of opening, so its entries keep their places when tabs are closed.
    const std::vector<CMDIChildWnd*> tabs = m_main->GetMDITabs();
    ASSERT_EQ(3u, tabs.size());
    auto* first = static_cast<CTestChildFrame*>(tabs[0]);
    auto* third = static_cast<CTestChildFrame*>(tabs[2]);
    EXPECT_EQ(third, m_main->MDIGetActive());
    EXPECT_STREQ("TestDoc3", ActiveDoc()->GetTitle());

    // From the last tab the next one wraps round to the first. The first frame then counts two
    // activations, one when it was made and one now.
    m_main->MDINext();
    EXPECT_EQ(first, m_main->MDIGetActive());
    EXPECT_EQ(1, third->m_deactivations);
    EXPECT_EQ(2, first->m_activations);
    m_main->MDIPrev();
    EXPECT_EQ(third, m_main->MDIGetActive());

    // Commands go to the active child's document.
    Command(ID_EDIT_MARK);
    EXPECT_STREQ("new*", ActiveDoc()->m_text);
    EXPECT_STREQ("new", static_cast<CTestDoc*>(first->GetActiveDocument())->m_text);

    // Maximising: the next child shows maximised too, and fills the client area below the tabs.
    third->MDIMaximize();
    BOOL maximized = FALSE;
    m_main->MDIGetActive(&maximized);
    EXPECT_TRUE(maximized);
    first->ActivateFrame();
    EXPECT_TRUE(first->IsZoomed());
    CRect client, frame;
    m_main->GetMDIClient()->GetClientRect(&client);
    first->GetClientRect(&frame);
    // The frame's own rectangle starts at 0, 0 and is shorter than the client area by the height
    // of the tabs; its place below them shows in GetMDIChildArea.
    EXPECT_EQ(CRect(0, 0, client.Width(), client.Height() - MDI_TAB_HEIGHT), frame);
    EXPECT_EQ(CRect(0, MDI_TAB_HEIGHT, client.Width(), client.Height()), m_main->GetMDIChildArea());
    m_main->MDIRestore(first);
    EXPECT_FALSE(first->IsZoomed());
    m_main->MDIMaximize(first);
    EXPECT_TRUE(first->IsZoomed());

    // Closing the active tab activates the one that takes its place.
    HeadlessPrompt().Answer({IDNO});
    first->SendMessage(WM_CLOSE);
    EXPECT_EQ(tabs[1], m_main->MDIGetActive());
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
}

TEST_F(DocAppTest, NewWindowShowsTheActiveDocumentInAnotherWindow)
{
    EXPECT_FALSE(Offered(*m_main, ID_WINDOW_NEW));
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    CTestChildFrame* first = ActiveChild();
    CTestDoc* doc = ActiveDoc();
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(Offered(*m_main, ID_WINDOW_NEW));

    Command(ID_WINDOW_NEW);
    const std::vector<CMDIChildWnd*> tabs = m_main->GetMDITabs();
    ASSERT_EQ(3u, tabs.size());
    CMDIChildWnd* second = tabs[2];
    EXPECT_EQ(second, m_main->MDIGetActive());
    // Same document, another view: the count of open documents stays at 2 while there are three
    // tabs.
    EXPECT_EQ(doc, second->GetActiveDocument());
    ASSERT_NE(nullptr, second->GetActiveView());
    EXPECT_NE(first->GetActiveView(), second->GetActiveView());
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
    EXPECT_STREQ("TestDoc2:1", TitleOf(first));
    EXPECT_STREQ("TestDoc2:2", TitleOf(second));
    // The new window's commands reach the same document.
    Command(ID_EDIT_MARK);
    EXPECT_STREQ("new*", doc->m_text);

    // Closed again, the document stays with its first window, which loses its number.
    second->SendMessage(WM_CLOSE);
    EXPECT_EQ(2u, m_main->GetMDITabs().size());
    EXPECT_STREQ("TestDoc2", TitleOf(first));
    // The document is modified, yet nothing is asked, as its first window still shows it.
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());

    // Without a document window there is nothing to show again.
    HeadlessPrompt().Answer({IDNO});
    first->SendMessage(WM_CLOSE);
    m_main->GetMDITabs()[0]->SendMessage(WM_CLOSE);
    ASSERT_EQ(nullptr, m_main->MDIGetActive());
    EXPECT_FALSE(Offered(*m_main, ID_WINDOW_NEW));
    Command(ID_WINDOW_NEW);
    EXPECT_TRUE(m_main->GetMDITabs().empty());
}

TEST_F(DocAppTest, TheWindowsDialogActivatesSavesAndClosesListedWindows)
{
    m_main->EnableWindowsDialog(ID_WINDOW_MANAGER, "&Windows...");
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    Command(ID_FILE_NEW);
    // The document's Window menu ends with the command.
    CMenu* window = m_main->GetMenu()->GetSubMenu(3);
    // Submenu 3 is Window, after File, Edit and View.
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(ID_WINDOW_MANAGER, window->GetMenuItemID(window->GetMenuItemCount() - 1));
    const std::vector<CMDIChildWnd*> tabs = m_main->GetMDITabs();
    // Marks make the first two documents modified, so saving one and closing the other have
    // something to do; the third stays unmodified.
    for (CMDIChildWnd* tab : {tabs[0], tabs[1]})
        static_cast<CTestDoc*>(tab->GetActiveDocument())->OnMark();

    const std::string saved = Path("saved.tst");
    // Reads the list box afresh at each check, since saving renames an entry and closing removes
    // one.
    auto texts = [](CDialog& d) {
        const auto* list = static_cast<const CListBox*>(d.GetDlgItem(AFX_IDC_WINDOWS_LIST));
        std::vector<CString> items(size_t(list->GetCount()));
        for (size_t i = 0; i < items.size(); ++i)
            list->GetText(int(i), items[i]);
        return items;
    };
    // This runs while the dialog is open, inside the Command call below; the local variables it
    // captures are still alive then.
    HeadlessDialogs().Add(AFX_IDD_WINDOWS_DLG, [&](CDialog& d) {
        const auto* list = static_cast<const CListBox*>(d.GetDlgItem(AFX_IDC_WINDOWS_LIST));
        EXPECT_EQ((std::vector<CString>{"TestDoc1", "TestDoc2", "TestDoc3"}), texts(d));
        EXPECT_EQ(1, list->GetSelCount());
        EXPECT_GT(list->GetSel(2), 0);
        // Save asks for the second window's name.
        ChooseItem(d, AFX_IDC_WINDOWS_LIST, 1);
        ChooseFile(saved);
        ClickButton(d, AFX_IDC_WINDOWS_SAVE);
        EXPECT_EQ((std::vector<CString>{"TestDoc1", "saved.tst", "TestDoc3"}), texts(d));
        // Closing the first asks the framework's question; No closes it unsaved.
        ChooseItem(d, AFX_IDC_WINDOWS_LIST, 0);
        HeadlessPrompt().Answer({IDNO});
        ClickButton(d, AFX_IDC_WINDOWS_CLOSE);
        EXPECT_EQ((std::vector<CString>{"saved.tst", "TestDoc3"}), texts(d));
        // The selected entry went with its window, and Activate stays disabled until another is
        // chosen.
        EXPECT_FALSE(d.GetDlgItem(AFX_IDC_WINDOWS_ACTIVATE)->IsWindowEnabled());
        // Index 0 is saved.tst now that TestDoc1 is gone, which makes tabs[1] the active window at
        // the end.
        ChooseItem(d, AFX_IDC_WINDOWS_LIST, 0);
        ClickButton(d, AFX_IDC_WINDOWS_ACTIVATE);
    });
    Command(ID_WINDOW_MANAGER);
    ASSERT_EQ(2u, HeadlessDialogs().Runs().size());
    EXPECT_EQ(IDOK, HeadlessDialogs().Runs()[0].result);
    EXPECT_EQ(tabs[1], m_main->MDIGetActive());
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
    EXPECT_FALSE(ActiveDoc()->IsModified());
    EXPECT_TRUE(std::filesystem::exists(saved));
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    // A document without a file is named by its title; a saved one is named by its path, as in the
    // recent-file test.
    EXPECT_STREQ("Save changes to TestDoc1?", HeadlessPrompt().Messages()[0].text);
}

TEST_F(DocAppTest, OpeningAFileThatIsOpenOnlyActivatesItsWindow)
{
    const std::string file = Path("twice.tst");
    Command(ID_FILE_NEW);
    ChooseFile(file);
    Command(ID_FILE_SAVE_AS);
    CTestChildFrame* saved = ActiveChild();
    // Another document takes the foreground, so that opening the file has to bring the first back.
    Command(ID_FILE_NEW);
    ASSERT_NE(saved, ActiveChild());

    ChooseFile(file);
    Command(ID_FILE_OPEN);
    EXPECT_TRUE(m_fileDialogs.back().open);
    EXPECT_EQ(saved, ActiveChild());
    // Still two: the window already showing the file was reused, and no third document was made.
    EXPECT_EQ(2, m_app->GetOpenDocumentCount());
}

TEST_F(DocAppTest, DroppedFilesOpenAsDocuments)
{
    const std::string file = Path("dropped.tst");
    {
        std::ofstream out(file, std::ios::binary);
        // The first byte is the length, 7. The literal is split because d is a hex digit, and
        // \x07d would be read as one escape.
        out << std::string(
            "\x07"
            "dropped",
            8);
    }
    // A child frame does not take drops; the main frame does.
    EXPECT_FALSE(DropFiles(ActiveChild(), {file.c_str()}, POINT{1, 1}));
    ASSERT_TRUE(DropFiles(m_main, {file.c_str()}, POINT{10, 10}));
    MSG msg;
    // Empties the message queue, so that work the drop has posted is done before the document is
    // looked at.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    ASSERT_NE(nullptr, ActiveDoc());
    EXPECT_STREQ("dropped", ActiveDoc()->m_text);
    EXPECT_STREQ("dropped.tst", ActiveDoc()->GetTitle());
}

TEST_F(DocAppTest, ContextMenuCommandsReachTheViewAndItsDocument)
{
    CContextMenuManager* menus = m_app->GetContextMenuManager();
    EXPECT_TRUE(menus->AddMenu("Edit", 119));
    // A menu that cannot be added leaves its name unknown, and looking it up gives 0.
    EXPECT_FALSE(menus->AddMenu("Missing", 999));
    EXPECT_EQ(119u, menus->GetMenuByName("Edit"));
    EXPECT_EQ(0u, menus->GetMenuByName("Missing"));
    Command(ID_FILE_NEW);
    CTestView* view = ActiveView();
    // Two choices for two menus, one taken each time a menu opens; the menu's own order is Mark,
    // then Poke.
    HeadlessMenu().Choose({ID_VIEW_POKE, ID_EDIT_MARK});
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(40, 50));
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(40, 50));
    EXPECT_EQ(1, view->m_pokes);
    EXPECT_STREQ("new*", ActiveDoc()->m_text);
    ASSERT_EQ(2u, HeadlessMenu().Menus().size());
    EXPECT_EQ(40, HeadlessMenu().Menus()[0].x);
    EXPECT_EQ((std::vector<std::string>{"&Mark", "&Poke"}), LastMenuTexts());
}

// A small multiple-document application for the tests of frames, views and documents: one
// template (130) of a text document, shown in a child frame split into a drawing view and a
// list view, in a main frame with a menu bar, a toolbar, a status bar and a docking pane.
#pragma once

#include "platform/core/archive.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/ui/app.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dockpane.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/dropfiles.h"
#include "platform/ui/document.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/listview.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menu.h"
#include "platform/ui/menubar.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/resources.h"
#include "headlessdialogs.h"
#include "platform/ui/splitter.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/userinput.h"
#include "platform/ui/view.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Rectangles in failure messages.
inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace docapp {

constexpr UINT ID_EDIT_MARK = 32800;  // the document's command (Ctrl+M)
constexpr UINT ID_VIEW_POKE = 32801;  // the drawing view's command (Ctrl+D)
constexpr UINT ID_APP_COUNT = 32802;  // the application's command (Ctrl+K)
constexpr UINT ID_INDICATOR_MARKS = 32945;
constexpr UINT ID_PROGRESS_PANE = 33067;
constexpr UINT ID_CUSTOMIZE = 2126;

// Registers under fixed numbers what the application looks up later: 128 for the main frame, 130
// for the document template and 119 for the drawing view's context menu. It has to run before the
// template and the main frame are made, since they find their strings, menus and keys by these
// numbers.
inline void InstallResources()
{
    // String 130 holds the template's seven fields, separated by line feeds. It starts with one,
    // so the first field, the window title, is empty. The fields are found by position: adding or
    // dropping a line feed shifts those after it.
    InstallStringTable({
        {128, "Pelorin"},
        {130, "\nTestDoc\nTestDoc\nTest Files (*.tst)\n.tst\nTest.Document\nTest Document"},
        {ID_INDICATOR_MARKS, "no marks"},
    });
    // The first number of a line is its depth: a popup at 0 owns the lines at 1 that follow it,
    // and a popup at 1 those at 2. Tests address lines of the File popup by index, with "Recent
    // File" at 3, so inserting a line above it breaks them.
    InstallMenuResource(128, {
                                 {0, MF_POPUP, 0, "&File"},
                                 {1, 0, ID_FILE_NEW, "&New\tCtrl+N"},
                                 {1, 0, ID_FILE_OPEN, "&Open...\tCtrl+O"},
                                 {1, MF_SEPARATOR, 0, nullptr},
                                 {1, 0, ID_FILE_MRU_FILE1, "Recent File"},
                                 {1, MF_SEPARATOR, 0, nullptr},
                                 {1, 0, ID_APP_EXIT, "E&xit"},
                                 {0, MF_POPUP, 0, "&View"},
                                 {1, MF_POPUP, 0, "&Toolbars and Docking Windows"},
                                 {2, 0, ID_VIEW_TOOLBAR, "<placeholder>"},
                                 {1, 0, ID_VIEW_STATUS_BAR, "&Status Bar"},
                             });
    InstallMenuResource(130, {
                                 {0, MF_POPUP, 0, "&File"},
                                 {1, 0, ID_FILE_NEW, "&New\tCtrl+N"},
                                 {1, 0, ID_FILE_OPEN, "&Open...\tCtrl+O"},
                                 {1, 0, ID_FILE_CLOSE, "&Close"},
                                 {1, 0, ID_FILE_SAVE, "&Save\tCtrl+S"},
                                 {1, 0, ID_FILE_SAVE_AS, "Save &As..."},
                                 {1, MF_SEPARATOR, 0, nullptr},
                                 {1, 0, ID_FILE_MRU_FILE1, "Recent File"},
                                 {1, MF_SEPARATOR, 0, nullptr},
                                 {1, 0, ID_APP_EXIT, "E&xit"},
                                 {0, MF_POPUP, 0, "&Edit"},
                                 {1, 0, ID_EDIT_MARK, "&Mark\tCtrl+M"},
                                 {1, 0, ID_VIEW_POKE, "&Poke\tCtrl+D"},
                                 {0, MF_POPUP, 0, "&View"},
                                 {1, MF_POPUP, 0, "&Toolbars and Docking Windows"},
                                 {2, 0, ID_VIEW_TOOLBAR, "<placeholder>"},
                                 {1, 0, ID_VIEW_STATUS_BAR, "&Status Bar"},
                                 {0, MF_POPUP, 0, "&Window"},
                                 {1, 0, ID_WINDOW_NEW, "&New Window"},
                             });
    // The commands hang under one top-level popup, as a context menu resource is laid out; the
    // popup's own title "Edit" is just a holder.
    InstallMenuResource(119, {
                                 {0, MF_POPUP, 0, "Edit"},
                                 {1, 0, ID_EDIT_MARK, "&Mark"},
                                 {1, 0, ID_VIEW_POKE, "&Poke"},
                             });
    InstallAcceleratorResource(
        128, {{FVIRTKEY | FCONTROL, 'N', WORD(ID_FILE_NEW)}, {FVIRTKEY | FCONTROL, 'K', WORD(ID_APP_COUNT)}});
    InstallAcceleratorResource(130, {{FVIRTKEY | FCONTROL, 'M', WORD(ID_EDIT_MARK)},
                                     {FVIRTKEY | FCONTROL, 'D', WORD(ID_VIEW_POKE)},
                                     {FVIRTKEY | FCONTROL, 'S', WORD(ID_FILE_SAVE)}});
    // The 0 makes a separator between the buttons.
    InstallToolBarResource(128, {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_SAVE, ID_EDIT_MARK});
}

// The document: a text, "new" when made new, with a mark added by ID_EDIT_MARK.
class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CString m_text;
    // Makes Serialize throw after the text has gone into the archive, so a save fails when writing
    // has already begun.
    bool m_failStoring = false;
    // Makes the next new documents fail, as a cancelled dialog of the program's would.
    static inline bool s_failNew = false;

    // The base class empties the document through DeleteContents, so the text is set after that
    // call; set before, it would be lost. With s_failNew the base is not called at all.
    BOOL OnNewDocument() override
    {
        if (s_failNew || !CDocument::OnNewDocument())
            return FALSE;
        m_text = "new";
        return TRUE;
    }
    void DeleteContents() override { m_text.Empty(); }
    // One function for both directions. A short text is stored as a length byte followed by its
    // characters, so "old" becomes the four bytes 03 'o' 'l' 'd' that the document tests write and
    // compare.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_text;
            if (m_failStoring)
                AfxThrowFileException(CFileException::diskFull);
        } else {
            ar >> m_text;
        }
    }
    // Adds one "*" and marks the document modified, which the save and close questions depend on.
    // The null sender means that no view is left out of the update; the hint 7 reaches
    // CTestView::m_hints.
    void OnMark()
    {
        m_text += "*";
        SetModifiedFlag();
        UpdateAllViews(nullptr, 7);
    }
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(IsModified()); }
    DECLARE_MESSAGE_MAP()
};

// The drawing view: draws the document's text and counts what happens to it.
class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    int m_initialUpdates = 0;
    // The hints of OnUpdate in order of arrival. The initial update adds one as well, so a test
    // that counts hints clears the list first.
    std::vector<LPARAM> m_hints;
    std::vector<BOOL> m_activations;
    int m_pokes = 0;
    // The points of a drag: the press, the moves while the mouse is captured, and the release.
    std::vector<CPoint> m_drag;

    CTestDoc* GetDocument() const { return static_cast<CTestDoc*>(m_pDocument); }
    // Draws "-" when the view has no document, so painting does not depend on one being attached.
    void OnDraw(CDC* pDC) override { pDC->TextOut(0, 0, GetDocument() ? GetDocument()->m_text : CString("-")); }
    void OnInitialUpdate() override
    {
        ++m_initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override
    {
        m_hints.push_back(lHint);
        CView::OnUpdate(pSender, lHint, pHint);
    }
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override
    {
        m_activations.push_back(bActivate);
        CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    }
    void OnPoke() { ++m_pokes; }
    void OnLButtonDown(UINT, CPoint point)
    {
        // Capturing the mouse keeps moves and the release coming to this view when the pointer
        // leaves it. It is also the sign by which OnMouseMove knows that a drag is under way.
        SetCapture();
        m_drag.push_back(point);
    }
    void OnMouseMove(UINT, CPoint point)
    {
        // Without the capture this is plain movement with no button pressed here, and it is not
        // recorded.
        if (GetCapture() == this)
            m_drag.push_back(point);
    }
    void OnLButtonUp(UINT, CPoint point)
    {
        m_drag.push_back(point);
        ReleaseCapture();
    }
    void OnContextMenu(CWnd*, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CTestListView : public CListView {
    DECLARE_DYNCREATE(CTestListView)
public:
    // The report style has to be in place before the window is created, because columns show in
    // that mode alone.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style |= LVS_REPORT;
        return TRUE;
    }
    void OnInitialUpdate() override
    {
        CListCtrl& list = GetListCtrl();
        list.DeleteAllItems();
        // Adds the column once: on a repeated initial update column 0 already has a width, and a
        // second "Text" column would otherwise appear. The rows were deleted just above, so a
        // single row remains however often this runs.
        if (list.GetItemCount() == 0 && list.GetColumnWidth(0) == 0)
            list.InsertColumn(0, "Text", LVCFMT_LEFT, 100);
        list.InsertItem(0, static_cast<CTestDoc*>(m_pDocument)->m_text);
    }
};

// The child frame: a drawing view left of a list view.
class CTestChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CTestChildFrame)
public:
    CSplitterWnd m_splitter;
    int m_activations = 0;
    int m_deactivations = 0;

    // Makes one row of two panes. Both views are created from the same pContext and so belong to
    // the same document. This replaces the default client, so the view class given to the document
    // template is not what decides the panes. Returning FALSE makes the creation of the frame
    // fail.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        if (!m_splitter.CreateStatic(this, 1, 2) ||
            !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CTestView), CSize(300, 200), pContext) ||
            !m_splitter.CreateView(0, 1, RUNTIME_CLASS(CTestListView), CSize(0, 0), pContext))
            return FALSE;
        // Makes the drawing view the active one, which is what DocAppTest::ActiveView looks for.
        m_splitter.SetActivePane(0, 0);
        return TRUE;
    }

protected:
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
    {
        CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
        // The conditional picks one of the two counters, and the increment applies to the one
        // picked.
        ++(bActivate ? m_activations : m_deactivations);
    }
    DECLARE_MESSAGE_MAP()
};

// The main frame with its bars.
class CTestMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CTestMainFrame)
public:
    CMFCMenuBar m_menuBar;
    CMFCToolBar m_toolBar;
    CMFCStatusBar m_statusBar;
    CDockablePane m_pane;
    CWnd m_paneContent;

protected:
    // Builds the bars once the base class has set up the frame, since they are its children.
    // Returning -1 refuses the window: LoadFrame then fails and the fixture's SetUp stops there.
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // The separator entry is the stretching message pane at the left; the second entry is the
        // pane that OnUpdateMarks keeps filled.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_MARKS};
        if (!m_menuBar.Create(this) || !m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(128) ||
            !m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 2))
            return -1;
        m_toolBar.SetWindowText("Standard");
        if (!m_pane.Create("Progress", this, CRect(0, 0, 200, 200), TRUE, ID_PROGRESS_PANE))
            return -1;
        m_pane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        // The content is a child of m_pane, so the pane has to exist first.
        m_paneContent.Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(), &m_pane, 1);
        // ID_VIEW_TOOLBAR is the id of the "<placeholder>" line in menus 128 and 130; the list of
        // bars and panes takes its place when the menu opens, followed by the Customize command.
        EnablePaneMenu(TRUE, ID_CUSTOMIZE, "Customize...", ID_VIEW_TOOLBAR);
        InitUserToolbars(nullptr, ID_VIEW_USER_TOOLBAR1, ID_VIEW_USER_TOOLBAR10);
        DragAcceptFiles();
        return 0;
    }
    // Shows the number of "*" in the active document. With no child frame, or a child without a
    // document, the pane is disabled and reads "no marks"; a document holding "new" gives "0
    // marks", and "new**" gives "2 marks".
    void OnUpdateMarks(CCmdUI* ui)
    {
        CMDIChildWnd* child = MDIGetActive();
        CTestDoc* doc = child ? static_cast<CTestDoc*>(child->GetActiveDocument()) : nullptr;
        ui->Enable(doc != nullptr);
        if (!doc) {
            ui->SetText("no marks");
            return;
        }
        const char* text = doc->m_text.GetString();
        CString marks;
        // Counts over the string's stored length and not up to the first zero byte.
        marks.Format("%d marks", int(std::count(text, text + doc->m_text.GetLength(), '*')));
        ui->SetText(marks);
    }
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Pelorin") {}
    int m_counts = 0;
    void OnAppCount() { ++m_counts; }
    DECLARE_MESSAGE_MAP()
};

// The application with its template and main frame, in a temporary folder and profile.
class DocAppTest : public ::testing::Test {
protected:
    // Builds the application in the order its parts depend on each other: resources, application,
    // settings, template, main frame.
    void SetUp() override
    {
        InstallResources();
        m_app = std::make_unique<CTestApp>();
        // The key comes before the settings are loaded, because it decides where in the profile
        // they are read. The 8 is the length of the recent-file list.
        m_app->SetRegistryKey("Ostrand");
        m_app->LoadStdProfileSettings(8);
        // The application takes over the template and deletes it, so the test keeps no pointer.
        m_app->AddDocTemplate(new CMultiDocTemplate(130, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChildFrame),
                                                    RUNTIME_CLASS(CTestView)));
        // A frame window deletes itself when its window is destroyed, which is why m_main is a
        // plain pointer and TearDown calls DestroyWindow, not delete.
        m_main = new CTestMainFrame;
        ASSERT_TRUE(m_main->LoadFrame(128));
        m_app->m_pMainWnd = m_main;
        m_main->ShowWindow(SW_SHOW);
        // Whatever the start-up recorded is dropped, so that a test's counts of prompts, menus and
        // dialogs begin at zero.
        HeadlessPrompt().Clear();
        HeadlessMenu().Clear();
        HeadlessDialogs().Clear();
        m_initialFolder = std::filesystem::current_path();
    }
    void TearDown() override
    {
        // A test may have closed the main window itself. The window goes before the application
        // object, which its destruction still uses.
        if (IsWindow(m_main))
            m_main->DestroyWindow();
        m_app.reset();
        // The main window's end posted the quit message.
        MSG msg;
        // Empties the queue to the last message. A quit message left behind would be taken by the
        // next test's loop.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        HeadlessPrompt().Clear();
        HeadlessMenu().Clear();
        HeadlessDialogs().Clear();
        // The file dialog moves the process into the folder of the file chosen.
        std::filesystem::current_path(m_initialFolder);
        // The tables outlive the fixture, so they are emptied here; otherwise a later test could
        // find these strings and menus.
        InstallStringTable({});
        for (const UINT id : {128u, 130u, 119u})
            InstallMenuResource(id, std::initializer_list<MenuItemResource>{});
    }
    std::string Path(const char* name) const { return (m_temp.Path() / name).string(); }
    CTestChildFrame* ActiveChild() const { return static_cast<CTestChildFrame*>(m_main->MDIGetActive()); }
    CTestDoc* ActiveDoc() const
    {
        CTestChildFrame* child = ActiveChild();
        return child ? static_cast<CTestDoc*>(child->GetActiveDocument()) : nullptr;
    }
    // Null when no child is active and also when the active pane is the list view, hence the
    // dynamic cast.
    CTestView* ActiveView() const
    {
        CTestChildFrame* child = ActiveChild();
        return child ? dynamic_cast<CTestView*>(child->GetActiveView()) : nullptr;
    }
    // Sent, not posted: the handler has finished on return, with its prompts and dialogs. Their
    // answers must therefore be queued before the call.
    LRESULT Command(UINT id) { return m_main->SendMessage(WM_COMMAND, id, 0); }
    // A key as the user types it: Ctrl down, the key, Ctrl up, through the run loop.
    void CtrlKey(CWnd* focus, WPARAM key)
    {
        ::PostMessage(focus, WM_KEYDOWN, VK_CONTROL, 0);
        ::PostMessage(focus, WM_KEYDOWN, key, 0);
        ::PostMessage(focus, WM_KEYUP, key, 0);
        ::PostMessage(focus, WM_KEYUP, VK_CONTROL, 0);
        // One turn for each of the four messages posted above; the count has to follow the posts.
        for (int i = 0; i < 4; ++i)
            m_app->PumpMessage();
    }
    // The lines of the last menu shown, as "text" for commands and separators.
    std::vector<std::string> LastMenuTexts() const
    {
        // Needs at least one menu to have been shown, since it reads the last one recorded.
        std::vector<std::string> texts;
        for (const auto& line : HeadlessMenu().Menus().back().lines)
            texts.push_back(line.text.GetString());
        return texts;
    }

    // What a file dialog showed when it opened.
    struct FileDialogShown {
        CString caption;
        CString proposal;
        // Read from the OK button's label: "&Open" gives true, another label, as when saving,
        // gives false.
        bool open;
        std::vector<CString> types;
    };
    // The user's answer to the next file dialog: the path typed into its name field and OK; an
    // empty path cancels. What the dialog showed is kept in m_fileDialogs.
    void ChooseFile(const std::string& path)
    {
        // The answer runs later, when a dialog opens, so the path is captured by value. What the
        // dialog shows is read before a button is clicked, since the click can end the dialog.
        HeadlessDialogs().Add([this, path](CDialog& d) {
            FileDialogShown shown{CString(), TextOf(d, edt1), TextOf(d, IDOK) == "&Open", {}};
            d.GetWindowText(shown.caption);
            const auto* types = static_cast<const CComboBox*>(d.GetDlgItem(cmb1));
            for (int i = 0; i < types->GetCount(); ++i) {
                CString type;
                types->GetLBText(i, type);
                shown.types.push_back(type);
            }
            m_fileDialogs.push_back(shown);
            if (path.empty()) {
                ClickButton(d, IDCANCEL);
                return;
            }
            TypeText(d, edt1, path.c_str());
            ClickButton(d, IDOK);
        });
    }

    TempFolder m_temp;
    std::filesystem::path m_initialFolder;
    std::vector<FileDialogShown> m_fileDialogs;
    // Declared after m_temp because its initialiser uses that folder's path. Members are destroyed
    // in reverse order, so the variable's object also goes before the folder does.
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    std::unique_ptr<CTestApp> m_app;
    CTestMainFrame* m_main = nullptr;
};

}  // namespace docapp

// The document window: its panes as the settings arrange and size them, the pane commands with
// their check marks, the data pane's switching, the sizes written back, and Arrange Panes making
// the window anew with the document as it was.
#include "appfixture.h"

#include "app/arrangepanesdlg.h"
#include "app/childframe.h"

#include "analysis/views/dataview.h"
#include "analysis/views/datasheetview.h"
#include "analysis/views/distangview.h"
#include "document/tests/recordedcmdui.h"
#include "document/tests/rocksalt.h"
#include "picture/view/vistrelview.h"
#include "powder/view/diffview.h"
#include "platform/os/system.h"
#include "platform/ui/button.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/recentfiles.h"
#include "platform/ui/userinput.h"

#include <tuple>

using namespace apptest;

namespace {

namespace fs = std::filesystem;

class ChildFrameTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directories(m_temp.Path() / "tmp");
        rocksalt::WriteDocument(Path("salt.pld"));
        fs::copy_file(Path("salt.pld"), Path("other.pld"));
        StoreSettingsWithoutFileNew();
        ASSERT_TRUE(Start());
    }
    // The document opened in a window made by the settings as they stand.
    CChildFrame* Open(const char* name = "salt.pld")
    {
        auto* doc = dynamic_cast<CPelorinDoc*>(m_app->OpenDocumentFile(Path(name).c_str()));
        return doc ? Window() : nullptr;
    }
    CChildFrame* Window() const { return dynamic_cast<CChildFrame*>(Frame()->MDIGetActive()); }
    void Close(CChildFrame* window) { window->SendMessage(WM_CLOSE); }
    static CRect Client(CWnd* pane)
    {
        CRect client;
        pane->GetClientRect(&client);
        return client;
    }
    // The check mark the window gives the command's menu item.
    static int Checked(CChildFrame* window, UINT id)
    {
        documenttest::RecordedCmdUI state;
        state.m_nID = id;
        state.DoUpdate(window, FALSE);
        return state.checked;
    }
    static BOOL Enabled(CChildFrame* window, UINT id)
    {
        documenttest::RecordedCmdUI state;
        state.m_nID = id;
        state.DoUpdate(window, FALSE);
        return state.enabled;
    }

    ScopedEnv m_tmpdir{"TMPDIR", (m_temp.Path() / "tmp").c_str()};
};

// Every arrangement with the first graphics pane's size as half, none, a number of pixels and the
// whole; the left column at its stored width, the whole width or none.
TEST_F(ChildFrameTest, ThePanesStandAsTheSettingsArrangeAndSizeThem)
{
    struct Case {
        int arrange, graphicsSize, mainWidth;
        bool pictureFirst, stacked;
        int active;  // the pane active at the start
    };
    const Case cases[] = {
        {0, -2, 800, true, true, 0},   {1, -2, 800, false, true, 0},   {2, -2, 800, true, false, 0},
        {3, -2, 800, false, false, 0}, {0, 0, 800, true, true, 1},     {2, 0, 800, true, false, 1},
        {1, 150, 800, false, true, 0}, {3, 150, 800, false, false, 0}, {0, -1, 800, true, true, 0},
        {2, -5, 800, true, false, 0},  {0, -2, -1, true, true, 0},     {1, -2, 0, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arrange << " " << c.graphicsSize << " " << c.mainWidth);
        theConf.Application.PaneArrange = c.arrange;
        theConf.Application.GraphicsPaneSize = c.graphicsSize;
        theConf.Application.MainPaneWidth = c.mainWidth;
        CChildFrame* window = Open();
        ASSERT_NE(nullptr, window);
        const CSize available = Frame()->GetMDIChildArea().Size();
        const int width = c.mainWidth < 0 ? int(available.cx) : c.mainWidth;

        EXPECT_EQ(c.stacked ? 2 : 1, window->m_wndGraphics.GetRowCount());
        CWnd* first = window->GetPaneWindow(0);
        CWnd* second = window->GetPaneWindow(1);
        EXPECT_EQ(c.pictureFirst, dynamic_cast<CVistrelView*>(first) != nullptr);
        EXPECT_EQ(c.pictureFirst, dynamic_cast<CDiffView*>(second) != nullptr);
        EXPECT_EQ(c.pictureFirst ? first : second, window->GetPicturePane());
        EXPECT_EQ(c.pictureFirst ? second : first, window->GetDiagramPane());
        EXPECT_NE(nullptr, dynamic_cast<CDiff42CfgView*>(window->GetPaneWindow(2)));
        EXPECT_EQ(c.active, window->GetCurrentPane());

        int current = 0, minimum = 0;
        window->m_wndSplitter.GetColumnInfo(0, current, minimum);
        EXPECT_EQ(std::min(width, int(available.cx)), current);
        const CRect firstRect = Client(first);
        const int along = c.stacked ? firstRect.Height() : firstRect.Width();
        const int room = c.stacked ? int(Client(&window->m_wndGraphics).Height()) : current;
        if (width == 0)
            EXPECT_EQ(0, firstRect.Width());
        else if (c.graphicsSize == -2)
            EXPECT_EQ(c.stacked ? available.cy / 2 : width / 2, along);
        else if (c.graphicsSize < 0)
            EXPECT_EQ(room, along);
        else
            EXPECT_EQ(c.graphicsSize, along);
        Close(window);
    }
}

// The data pane's view follows "ListView"/"Type": 9, the configuration list's own kind, opens the
// data sheet.
TEST_F(ChildFrameTest, TheDataPaneShowsTheStoredKind)
{
    for (const int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102}) {
        SCOPED_TRACE(type);
        theConf.ListView.Type = type;
        CChildFrame* window = Open();
        ASSERT_NE(nullptr, window);
        CWnd* pane = window->GetDataPane();
        if (type < 9) {
            auto* list = dynamic_cast<CDataView*>(pane);
            ASSERT_NE(nullptr, list);
            EXPECT_EQ(type, list->m_nListKind);
        } else if (type == 101) {
            EXPECT_NE(nullptr, dynamic_cast<CDistAngView*>(pane));
        } else {
            auto* sheet = dynamic_cast<CDataSheetView*>(pane);
            ASSERT_NE(nullptr, sheet);
            EXPECT_EQ(type == 102 ? 102 : 100, sheet->m_nKind);
            EXPECT_EQ(type == 102 ? 102 : 100, theConf.ListView.Type);
        }
        Close(window);
    }
}

// Next and Previous go round the graphics panes and the configuration list and pass a collapsed
// pane by; from the data pane Next starts the round again and Previous goes up.
TEST_F(ChildFrameTest, NextAndPreviousPaneGoRoundTheShownPanes)
{
    theConf.Application.PaneArrange = 0;
    theConf.Application.GraphicsPaneSize = -2;
    theConf.Application.MainPaneWidth = 800;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    auto pressed = [&](UINT command) {
        window->SendMessage(WM_COMMAND, command);
        return window->GetCurrentPane();
    };
    EXPECT_EQ(0, window->GetCurrentPane());
    EXPECT_EQ(1, pressed(ID_PANE_NEXT));
    EXPECT_EQ(2, pressed(ID_PANE_NEXT));
    EXPECT_EQ(0, pressed(ID_PANE_NEXT));
    EXPECT_EQ(2, pressed(ID_PANE_PREVIOUS));
    EXPECT_EQ(1, pressed(ID_PANE_PREVIOUS));
    window->ActivatePane(3);
    EXPECT_EQ(0, pressed(ID_PANE_NEXT));
    window->ActivatePane(3);
    EXPECT_EQ(2, pressed(ID_PANE_PREVIOUS));

    // The diagram squeezed to nothing below the picture.
    window->m_wndGraphics.SetRowInfo(0, 5000, 0);
    window->m_wndGraphics.RecalcLayout();
    ASSERT_TRUE(Client(window->GetPaneWindow(1)).IsRectEmpty());
    window->ActivatePane(0);
    EXPECT_EQ(2, pressed(ID_PANE_NEXT));
    EXPECT_EQ(0, pressed(ID_PANE_NEXT));
    EXPECT_EQ(2, pressed(ID_PANE_PREVIOUS));
    EXPECT_EQ(0, pressed(ID_PANE_PREVIOUS));
}

// The graphics panes by command, with their check marks; Maximize Pane gives the current pane the
// window and is offered while another pane shows.
TEST_F(ChildFrameTest, PaneCommandsActivateMarkAndMaximize)
{
    theConf.Application.PaneArrange = 3;
    theConf.Application.GraphicsPaneSize = -2;
    theConf.Application.MainPaneWidth = 800;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    window->SendMessage(WM_COMMAND, ID_STRUCTURE_PICTURE);
    EXPECT_EQ(window->GetPicturePane(), window->GetActiveView());
    EXPECT_EQ(1, Checked(window, ID_STRUCTURE_PICTURE));
    EXPECT_EQ(0, Checked(window, ID_DIFFRACTION_DIAGRAM));
    window->SendMessage(WM_COMMAND, ID_DIFFRACTION_DIAGRAM);
    EXPECT_EQ(window->GetDiagramPane(), window->GetActiveView());
    EXPECT_EQ(0, Checked(window, ID_STRUCTURE_PICTURE));
    EXPECT_EQ(1, Checked(window, ID_DIFFRACTION_DIAGRAM));
    EXPECT_TRUE(Enabled(window, ID_SAVE_STRUCTURE_AS));

    // The diagram stands first, on the left: maximised it has the whole window but the bars.
    EXPECT_TRUE(Enabled(window, ID_MAXIMIZE_PANE));
    window->SendMessage(WM_COMMAND, ID_MAXIMIZE_PANE);
    const int whole = Client(window).Width() - CSplitterWnd::SplitterGap;
    EXPECT_LE(whole, Client(window->GetDiagramPane()).Width());
    EXPECT_TRUE(Client(window->GetPicturePane()).IsRectEmpty());
    EXPECT_TRUE(Client(window->GetPaneWindow(2)).IsRectEmpty());
    EXPECT_FALSE(Enabled(window, ID_MAXIMIZE_PANE));

    // The shut picture is brought back by Maximize Pane, which its command posts.
    window->SendMessage(WM_COMMAND, ID_STRUCTURE_PICTURE);
    EXPECT_EQ(window->GetPicturePane(), window->GetActiveView());
    MSG msg;
    bool posted = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_COMMAND && msg.wParam == ID_MAXIMIZE_PANE) {
            posted = true;
            DispatchMessage(&msg);
        }
    EXPECT_TRUE(posted);
    EXPECT_LE(whole, Client(window->GetPicturePane()).Width());
    EXPECT_TRUE(Client(window->GetDiagramPane()).IsRectEmpty());

    // The configuration list maximised: the left column shuts.
    window->m_wndSplitter.SetColumnInfo(0, 800, 0);
    window->m_wndSplitter.RecalcLayout();
    window->ActivatePane(2);
    ASSERT_EQ(2, window->GetCurrentPane());
    window->SendMessage(WM_COMMAND, ID_MAXIMIZE_PANE);
    EXPECT_LE(whole, Client(window->GetPaneWindow(2)).Width());
    EXPECT_TRUE(Client(window->GetPicturePane()).IsRectEmpty());
}

// The tracking modes belong to the program: with the diagram or a list active, the menu still
// offers them with the mode's check mark, and choosing one sets the mode.
TEST_F(ChildFrameTest, TrackingModesAreOfferedWhicheverPaneIsActive)
{
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    theConf.Tracking.LastMode = 0;
    for (const int pane : {0, 1, 2, 3}) {
        window->ActivatePane(pane);
        for (const auto& [id, mode] :
             {std::pair{ID_TRACKING_ROTATE_XY, 1}, std::pair{ID_TRACKING_SHIFT, 3}, std::pair{ID_TRACKING_NONE, 0}}) {
            EXPECT_TRUE(Enabled(window, id)) << pane << " " << id;
            window->SendMessage(WM_COMMAND, id);
            EXPECT_EQ(mode, theConf.Tracking.LastMode) << pane << " " << id;
            EXPECT_EQ(1, Checked(window, id)) << pane << " " << id;
        }
    }
}

// Switching the data pane: the first list shown widens the right column to its columns; a list
// keeps its view and each kind its column widths and order; other views take the pane's place,
// which the user's width keeps; each command marks its item while its kind is the active view.
TEST_F(ChildFrameTest, TheDataPaneSwitchesKeepingEachListsWidthsAndOrder)
{
    theConf.ListView.Type = 100;
    // The right column narrower than the list's columns.
    theConf.Application.MainPaneWidth = 1400;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    const CRect sheet = Client(window->GetDataPane());

    window->SendMessage(WM_COMMAND, ID_LIST_CREATED_ATOMS);
    auto* list = dynamic_cast<CDataView*>(window->GetDataPane());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(ListAtoms, list->m_nListKind);
    EXPECT_EQ(list, window->GetActiveView());
    int columns = 0;
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    for (int c = 0; list->GetListCtrl().GetColumn(c, &column); ++c)
        columns += column.cx;
    const CRect place = Client(list);
    EXPECT_GT(place.Width(), sheet.Width());
    EXPECT_GE(place.Width(), columns) << "the list's columns fit";
    EXPECT_EQ(sheet.Height(), place.Height());
    EXPECT_EQ(1, Checked(window, ID_LIST_CREATED_ATOMS));
    EXPECT_EQ(0, Checked(window, ID_LIST_BONDS));
    list->GetListCtrl().SetColumnWidth(0, 123);
    list->m_SortKey[ListAtoms] = 2;

    window->SendMessage(WM_COMMAND, ID_LIST_BONDS);
    EXPECT_EQ(list, window->GetDataPane()) << "the list's view stays";
    EXPECT_EQ(ListBonds, list->m_nListKind);
    EXPECT_EQ(ListBonds, theConf.ListView.Type);
    EXPECT_EQ(1, Checked(window, ID_LIST_BONDS));
    EXPECT_EQ(0, Checked(window, ID_LIST_CREATED_ATOMS));
    window->SendMessage(WM_COMMAND, ID_LIST_CREATED_ATOMS);
    EXPECT_EQ(123, list->GetListCtrl().GetColumnWidth(0));
    EXPECT_EQ(2, list->m_SortKey[ListAtoms]);

    const std::tuple<UINT, int> others[] = {
        {ID_DISTANCES_AND_ANGLES, 101}, {ID_DATA_SHEET, 100}, {ID_RESULTS_REPORT, 102}, {ID_LIST_PEAKS, ListPeaks}};
    for (const auto& [command, type] : others) {
        SCOPED_TRACE(command);
        window->SendMessage(WM_COMMAND, command);
        CWnd* pane = window->GetDataPane();
        EXPECT_EQ(type, theConf.ListView.Type);
        EXPECT_EQ(pane, window->GetActiveView());
        EXPECT_EQ(place, Client(pane));
        EXPECT_EQ(1, Checked(window, command));
        if (type == 101)
            EXPECT_NE(nullptr, dynamic_cast<CDistAngView*>(pane));
        else if (type >= 100)
            EXPECT_EQ(type, dynamic_cast<CDataSheetView&>(*pane).m_nKind);
        else
            EXPECT_EQ(type, dynamic_cast<CDataView&>(*pane).m_nListKind);
    }
    EXPECT_EQ(0, Checked(window, ID_DATA_SHEET));
    window->SendMessage(WM_COMMAND, ID_CONFIGURATION_LIST);
    EXPECT_EQ(window->GetPaneWindow(2), window->GetActiveView());
    EXPECT_EQ(1, Checked(window, ID_CONFIGURATION_LIST));
    EXPECT_EQ(0, Checked(window, ID_LIST_PEAKS));
}

// A window that opens with a list in its data pane fits its right column to the list's columns,
// as the first list shown in it later would.
TEST_F(ChildFrameTest, AWindowOpeningWithAListFitsItsRightColumn)
{
    theConf.ListView.Type = ListAtoms;
    theConf.Application.MainPaneWidth = 1400;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    auto* list = dynamic_cast<CDataView*>(window->GetDataPane());
    ASSERT_NE(nullptr, list);
    int columns = 0;
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    for (int c = 0; list->GetListCtrl().GetColumn(c, &column); ++c)
        columns += column.cx;
    EXPECT_GE(Client(list).Width(), columns) << "the list's columns fit";
    EXPECT_TRUE(window->m_rightColumnFitted);
}

// With the left column over the whole width the configuration list is reached by moving the bar
// from the keyboard; the list pane, shut, leaves the keys to the picture until then.
TEST_F(ChildFrameTest, AShutRightColumnIsOpenedFromTheKeyboard)
{
    theConf.Application.MainPaneWidth = -1;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(Client(window->GetPaneWindow(2)).IsRectEmpty());
    window->SendMessage(WM_COMMAND, ID_CONFIGURATION_LIST);
    EXPECT_TRUE(window->m_wndSplitter.IsTracking());
    EXPECT_FALSE(window->m_wndList.IsTracking());
    window->m_wndSplitter.SendMessage(WM_KEYDOWN, VK_LEFT);
    window->m_wndSplitter.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_FALSE(window->m_wndSplitter.IsTracking());
    EXPECT_FALSE(Client(window->GetPaneWindow(2)).IsRectEmpty());
    window->SendMessage(WM_COMMAND, ID_CONFIGURATION_LIST);
    EXPECT_EQ(window->GetPaneWindow(2), window->GetActiveView());
    EXPECT_FALSE(window->m_wndSplitter.IsTracking());
}

// The left column's width and the first graphics pane's size go into the settings after a drag of
// a bar, when the window is left for another and when it closes.
TEST_F(ChildFrameTest, TheSizesAreWrittenAfterADragOnDeactivationAndOnClosing)
{
    theConf.Application.PaneArrange = 0;
    theConf.Application.GraphicsPaneSize = -2;
    theConf.Application.MainPaneWidth = 800;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    auto& settings = theConf.Application;

    window->m_wndGraphics.DoKeyboardSplit();
    window->m_wndGraphics.SendMessage(WM_KEYDOWN, VK_DOWN);
    window->m_wndGraphics.SendMessage(WM_KEYDOWN, VK_RETURN);
    int height = 0, minimum = 0;
    window->m_wndGraphics.GetRowInfo(0, height, minimum);
    EXPECT_EQ(height, settings.GraphicsPaneSize);
    EXPECT_EQ(800, settings.MainPaneWidth);

    settings.MainPaneWidth = settings.GraphicsPaneSize = 1;
    CChildFrame* other = Open("other.pld");
    ASSERT_NE(window, other);
    EXPECT_EQ(800, settings.MainPaneWidth) << "written as the first window was left";
    EXPECT_EQ(height, settings.GraphicsPaneSize);
    EXPECT_EQ(0, settings.MaximizeChild);

    other->m_wndSplitter.SetColumnInfo(0, 640, 0);
    other->m_wndSplitter.RecalcLayout();
    settings.MainPaneWidth = 1;
    Close(other);
    EXPECT_EQ(640, settings.MainPaneWidth);
}

// Arrange Panes: another order asks first and makes the window anew, with the unsaved document's
// path, title, origin and modified flag; the same order only shows or hides the right column.
TEST_F(ChildFrameTest, NewWindowShowsTheDocumentInASecondWindowOfItsOwn)
{
    const auto offered = [this] {
        documenttest::RecordedCmdUI state;
        state.m_nID = ID_WINDOW_NEW;
        state.DoUpdate(Frame(), TRUE);
        return state.enabled;
    };
    EXPECT_FALSE(offered());
    CChildFrame* first = Open();
    ASSERT_NE(nullptr, first);
    auto* doc = dynamic_cast<CPelorinDoc*>(first->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(offered());

    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    CChildFrame* second = Window();
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    EXPECT_EQ(2u, Frame()->GetMDITabs().size());
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    EXPECT_EQ(doc, second->GetActiveDocument());
    // The new window has every pane of its own, on the same document.
    auto* picture = dynamic_cast<CVistrelView*>(second->GetPicturePane());
    ASSERT_NE(nullptr, picture);
    EXPECT_NE(first->GetPicturePane(), picture);
    EXPECT_EQ(doc, picture->GetDocument());
    EXPECT_NE(nullptr, dynamic_cast<CDiffView*>(second->GetDiagramPane()));
    EXPECT_FALSE(Client(picture).IsRectEmpty());
    CString title;
    second->GetWindowText(title);
    EXPECT_STREQ(doc->GetTitle() + ":2", title);

    // Closing one of the two asks nothing, even with the document changed; the other stays.
    doc->SetModifiedFlag(TRUE);
    HeadlessPrompt().Clear();
    Close(second);
    EXPECT_TRUE(HeadlessPrompt().Messages().empty());
    EXPECT_EQ(first, Window());
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    first->GetWindowText(title);
    EXPECT_STREQ(doc->GetTitle(), title);
}

TEST_F(ChildFrameTest, ArrangePanesMakesTheWindowAnewKeepingTheDocument)
{
    theConf.Application.PaneArrange = 1;
    theConf.Application.MainPaneWidth = 800;
    CChildFrame* window = Open();
    ASSERT_NE(nullptr, window);
    auto* doc = dynamic_cast<CPelorinDoc*>(window->GetActiveDocument());
    doc->m_structure.title = "Changed";
    doc->SetModifiedFlag(TRUE);
    doc->SetTitle("Renamed");
    doc->m_origin.sourcePath = "/elsewhere/salt.cif";
    doc->m_origin.formatCode = 7;
    const CString path = doc->GetPathName();

    // The dialog starts from the window's arrangement; No to the question keeps the window.
    auto arrange = [&](int columns, int diagramFirst, bool toggle, std::initializer_list<int> answers) {
        HeadlessDialogs().Add(IDD_ARRANGE_PANES, [=](CDialog& d) {
            EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_ARRANGE_ROWS));
            EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_ARRANGE_DIAGRAM_FIRST));
            CString text;
            d.GetDlgItemText(IDC_ARRANGE_TOGGLE_DATA, text);
            EXPECT_STREQ("&Hide Data Pane", text);
            ClickButton(d, columns ? IDC_ARRANGE_COLUMNS : IDC_ARRANGE_ROWS);
            ClickButton(d, diagramFirst ? IDC_ARRANGE_DIAGRAM_FIRST : IDC_ARRANGE_PICTURE_FIRST);
            if (toggle)
                ClickButton(d, IDC_ARRANGE_TOGGLE_DATA);
            ClickButton(d, IDOK);
        });
        HeadlessPrompt().Clear();
        HeadlessPrompt().Answer(answers);
        Window()->SendMessage(WM_COMMAND, ID_ARRANGE_PANES);
    };
    arrange(1, 0, false, {IDNO});
    ASSERT_EQ(1u, HeadlessPrompt().Messages().size());
    EXPECT_EQ(0, HeadlessPrompt().Messages()[0].text.Find("Changing the order of diffraction"));
    EXPECT_EQ(window, Window());
    EXPECT_EQ(1, theConf.Application.PaneArrange);

    arrange(1, 0, false, {IDYES});
    CChildFrame* rebuilt = Window();
    ASSERT_NE(nullptr, rebuilt);
    EXPECT_EQ(2, theConf.Application.PaneArrange);
    EXPECT_EQ(2, rebuilt->GetArrangement());
    EXPECT_EQ(1, rebuilt->m_wndGraphics.GetRowCount());
    EXPECT_NE(nullptr, dynamic_cast<CVistrelView*>(rebuilt->GetPaneWindow(0)));
    EXPECT_EQ(-2, theConf.Application.GraphicsPaneSize);
    EXPECT_EQ(1, m_app->GetOpenDocumentCount());
    auto* again = dynamic_cast<CPelorinDoc*>(rebuilt->GetActiveDocument());
    ASSERT_NE(nullptr, again);
    EXPECT_STREQ("Changed", again->m_structure.title);
    EXPECT_TRUE(again->IsModified());
    EXPECT_STREQ(path, again->GetPathName());
    EXPECT_STREQ("Renamed", again->GetTitle());
    EXPECT_STREQ("/elsewhere/salt.cif", again->m_origin.sourcePath);
    EXPECT_EQ(7, again->m_origin.formatCode);
    EXPECT_EQ(CString(Path("salt.pld").c_str()), (*m_app->m_pRecentFileList)[0]) << "no temporary file listed";
    for (const auto& entry : fs::directory_iterator(m_temp.Path() / "tmp"))
        EXPECT_NE(0u, entry.path().filename().string().rfind("~PL", 0)) << "the temporary file is gone";

    // The same arrangement with the toggle: the right column shuts, then opens to a third.
    HeadlessDialogs().Add(IDD_ARRANGE_PANES, [](CDialog& d) {
        ClickButton(d, IDC_ARRANGE_TOGGLE_DATA);
        ClickButton(d, IDOK);
    });
    rebuilt->SendMessage(WM_COMMAND, ID_ARRANGE_PANES);
    EXPECT_EQ(rebuilt, Window());
    EXPECT_EQ(-1, theConf.Application.MainPaneWidth);
    EXPECT_TRUE(Client(rebuilt->GetPaneWindow(2)).IsRectEmpty());
    HeadlessDialogs().Add(IDD_ARRANGE_PANES, [](CDialog& d) {
        CString text;
        d.GetDlgItemText(IDC_ARRANGE_TOGGLE_DATA, text);
        EXPECT_STREQ("Sho&w Data Pane", text);
        ClickButton(d, IDC_ARRANGE_TOGGLE_DATA);
        ClickButton(d, IDOK);
    });
    rebuilt->SendMessage(WM_COMMAND, ID_ARRANGE_PANES);
    EXPECT_EQ(Client(rebuilt).Width() * 2 / 3, theConf.Application.MainPaneWidth);
    EXPECT_FALSE(Client(rebuilt->GetPaneWindow(2)).IsRectEmpty());
    EXPECT_TRUE(again->IsModified());
}

}  // namespace

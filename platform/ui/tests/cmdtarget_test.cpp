/*
 * Exercises message maps: how a command, a menu update, a program's own message or a control
 * notification finds its handler. The route tests link three targets: the frame asks its view, the
 * view asks itself and then its document, and the frame's own map, backed by its base class's,
 * comes last. Handlers leave marks in public vectors and counters, which the tests compare with
 * what was sent. The last test needs no route: one dialog with three controls shows that control
 * id and notification code choose the handler together.
 */
#include "platform/ui/cmdui.h"
#include "platform/ui/commandids.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT ID_START_SOLUTION = 33049;
constexpr UINT ID_REFINE_STRUCTURE = 33076;
constexpr UINT ID_SHOW_LABELS = 32801;
constexpr UINT ID_MODE_ROTATE = 32850;  // ID_MODE_ROTATE .. ID_MODE_MEASURE choose one mode
constexpr UINT ID_MODE_MEASURE = 32854;
constexpr UINT ID_NOBODY = 40000;  // no target handles it
constexpr UINT WM_ADDATOMS = WM_USER + 0x14;

// The document: the last target of a view's route.
class Document : public CCmdTarget {
public:
    // Filled by OnStartSolution only; a mode command shows in `mode` instead.
    std::vector<UINT> commands;
    bool running = false;
    bool labels = true;
    UINT mode = ID_MODE_ROTATE;

protected:
    void OnStartSolution() { commands.push_back(ID_START_SOLUTION); }
    void OnUpdateStartSolution(CCmdUI* ui) { ui->SetText(running ? "Stop Solution" : "Start Solution"); }
    void OnUpdateShowLabels(CCmdUI* ui) { ui->SetCheck(labels); }
    // Serves the whole range, so the id passed in is what tells the modes apart.
    void OnMode(UINT id) { mode = id; }
    // Compares the item's own id with `mode`, so of the range's items only the chosen one gets the
    // radio mark.
    void OnUpdateMode(CCmdUI* ui) { ui->SetRadio(ui->m_nID == mode); }

    DECLARE_MESSAGE_MAP()
};

// ID_SHOW_LABELS has an update handler but no command handler; the menu test still expects its
// item to be enabled. The range entries include both end ids.
BEGIN_MESSAGE_MAP(Document, CCmdTarget)
ON_COMMAND(ID_START_SOLUTION, &Document::OnStartSolution)
ON_UPDATE_COMMAND_UI(ID_START_SOLUTION, &Document::OnUpdateStartSolution)
ON_UPDATE_COMMAND_UI(ID_SHOW_LABELS, &Document::OnUpdateShowLabels)
ON_COMMAND_RANGE(ID_MODE_ROTATE, ID_MODE_MEASURE, &Document::OnMode)
ON_UPDATE_COMMAND_UI_RANGE(ID_MODE_ROTATE, ID_MODE_MEASURE, &Document::OnUpdateMode)
END_MESSAGE_MAP()

// The view asks itself, then its document.
class View : public CWnd {
public:
    // Borrowed, and null until SetUp links it; till then the route ends at the view's own map.
    Document* document = nullptr;
    std::vector<UINT> commands;
    bool selection = false;
    int labelUpdates = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // The || stops at the first target that returns TRUE, so the document is asked only about
        // what the view's map did not take.
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ||
               (document && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo));
    }

protected:
    void OnCopy() { commands.push_back(ID_EDIT_COPY); }
    void OnUpdateCopy(CCmdUI* ui) { ui->Enable(selection); }
    // Leaves the state to the document.
    void OnUpdateShowLabels(CCmdUI* ui)
    {
        // ContinueRouting makes the view's map count the update as not handled, so OnCmdMsg goes
        // on to the document, whose SetCheck sets the mark. Without it the document would not be
        // asked and Labels would open unchecked.
        ++labelUpdates;
        ui->ContinueRouting();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(View, CWnd)
ON_COMMAND(ID_EDIT_COPY, &View::OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &View::OnUpdateCopy)
ON_UPDATE_COMMAND_UI(ID_SHOW_LABELS, &View::OnUpdateShowLabels)
END_MESSAGE_MAP()

// A frame class of the library: its handlers serve every frame derived from it.
class FrameBase : public CWnd {
public:
    // The derived frame's handler writes here too, so one vector shows which class answered and in
    // which order.
    std::vector<UINT> commands;

protected:
    void OnAbout() { commands.push_back(ID_APP_ABOUT); }
    void OnRefine() { commands.push_back(ID_REFINE_STRUCTURE); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FrameBase, CWnd)
ON_COMMAND(ID_APP_ABOUT, &FrameBase::OnAbout)
ON_COMMAND(ID_REFINE_STRUCTURE, &FrameBase::OnRefine)
END_MESSAGE_MAP()

// The frame routes to its active view first, then asks itself; it updates a menu before it opens.
class Frame : public FrameBase {
public:
    View* view = nullptr;
    int atomsAdded = 0;
    int idles = 0;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // The view's whole route runs before the frame's own map. It does not lead back here, so a
        // command sent straight to the view cannot reach the frame's handlers.
        return (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) ||
               FrameBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    // The derived class's own handler wins over the base class's.
    void OnRefine() { commands.push_back(ID_REFINE_STRUCTURE + 1); }
    // Passing `this` starts each item's update at the frame, from where it takes the same route as
    // a command.
    void OnInitMenuPopup(CMenu* popup, UINT, BOOL) { UpdateMenuCommands(popup, this, TRUE); }
    void OnEnterIdle(UINT, CWnd*) { ++idles; }
    // Uses both arguments differently, so a mix-up would show: 5 and 21 add 5 atoms and return 42.
    LRESULT OnAddAtoms(WPARAM wParam, LPARAM lParam)
    {
        atomsAdded += int(wParam);
        return lParam * 2;
    }

    DECLARE_MESSAGE_MAP()
};

// FrameBase as second argument puts its map behind this one: ID_REFINE_STRUCTURE is found here
// first, while ID_APP_ABOUT is not and falls through to the base class.
BEGIN_MESSAGE_MAP(Frame, FrameBase)
ON_COMMAND(ID_REFINE_STRUCTURE, &Frame::OnRefine)
ON_WM_INITMENUPOPUP()
ON_WM_ENTERIDLE()
ON_MESSAGE(WM_ADDATOMS, &Frame::OnAddAtoms)
END_MESSAGE_MAP()

class CommandRouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame has to exist before the view, which is created as its child.
        frame.Create("", "", WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        view.Create("", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 560), &frame, 59648);
        frame.view = &view;
        view.document = &document;
        // Drops earlier choices and recordings, so that Menus()[0] is the first menu the running
        // test opens.
        HeadlessMenu().Clear();
    }
    void TearDown() override { HeadlessMenu().Clear(); }

    static void Pump()
    {
        // PeekMessage returns FALSE on an empty queue, which ends the loop; GetMessage would wait
        // there.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    // Members are destroyed in reverse order, so the view goes before the document it points to
    // and before its parent window.
    Document document;
    Frame frame;
    View view;
};

}  // namespace

TEST_F(CommandRouteTest, APostedCommandReachesItsHandlerTwoTargetsDownTheRoute)
{
    ASSERT_TRUE(frame.PostMessage(WM_COMMAND, ID_START_SOLUTION));
    EXPECT_TRUE(document.commands.empty()) << "posted: nothing happens before the queue is pumped";
    Pump();
    EXPECT_EQ(std::vector<UINT>{ID_START_SOLUTION}, document.commands);

    // Accelerators send their commands with 1 in the high word; the route is the same.
    EXPECT_EQ(1, frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 1)));
    EXPECT_EQ(std::vector<UINT>{ID_EDIT_COPY}, view.commands);
    // A bare id leaves the high word 0, as a menu choice does. ID_MODE_MEASURE is the upper end of
    // the range and still belongs to it.
    EXPECT_EQ(1, frame.SendMessage(WM_COMMAND, ID_MODE_MEASURE));
    EXPECT_EQ(ID_MODE_MEASURE, document.mode);
    EXPECT_EQ(1, frame.SendMessage(WM_COMMAND, ID_APP_ABOUT)) << "the base class's map";
    EXPECT_EQ(1, frame.SendMessage(WM_COMMAND, ID_REFINE_STRUCTURE));
    // The + 1 is the mark of Frame's handler; FrameBase's would have stored the plain id.
    EXPECT_EQ((std::vector<UINT>{ID_APP_ABOUT, ID_REFINE_STRUCTURE + 1}), frame.commands);
    // The result tells whether a handler was found: 1 if so, 0 if the route ended without one.
    EXPECT_EQ(0, frame.SendMessage(WM_COMMAND, ID_NOBODY));
    EXPECT_EQ(0, view.SendMessage(WM_COMMAND, ID_APP_ABOUT)) << "the view's route does not pass the frame";

    // The program's own messages reach their map entries with their arguments and result.
    EXPECT_EQ(42, frame.SendMessage(WM_ADDATOMS, 5, 21));
    EXPECT_EQ(5, frame.atomsAdded);
    EXPECT_EQ(0, frame.SendMessage(WM_ADDATOMS + 1, 5, 21));
}

TEST_F(CommandRouteTest, AMenuOpensWithTheStatesItsUpdateHandlersSet)
{
    CMenu menu, modes;
    menu.CreatePopupMenu();
    modes.CreatePopupMenu();
    modes.AppendMenu(MF_STRING, ID_MODE_ROTATE, "Rotate");
    modes.AppendMenu(MF_STRING, ID_MODE_MEASURE, "Measure");
    menu.AppendMenu(MF_STRING, ID_START_SOLUTION, "Start");
    // Added grey, so the plain MF_STRING expected below proves that the update enabled it.
    menu.AppendMenu(MF_STRING | MF_GRAYED, ID_REFINE_STRUCTURE, "Refine");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_EDIT_COPY, "Copy");
    menu.AppendMenu(MF_STRING, ID_SHOW_LABELS, "Labels");
    menu.AppendMenu(MF_STRING, ID_NOBODY, "Nobody");
    // With MF_POPUP the id argument carries the sub-menu's handle.
    menu.AppendMenu(MF_POPUP, UINT_PTR(modes.m_hMenu), "Mode");
    menu.AppendMenu(MF_STRING, ID_MODE_ROTATE, "Rotate here");
    document.running = true;

    // The choice must be queued first, because TrackPopupMenu returns only after the menu has
    // closed.
    HeadlessMenu().Choose({ID_START_SOLUTION});
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 20, &frame));
    EXPECT_EQ(std::vector<UINT>{ID_START_SOLUTION}, document.commands) << "the choice goes the route too";
    EXPECT_EQ(1, frame.idles);
    EXPECT_EQ(1, view.labelUpdates);

    ASSERT_EQ(1u, HeadlessMenu().Menus().size());
    const auto& lines = HeadlessMenu().Menus()[0].lines;
    const struct {
        size_t line;
        const char* text;
        UINT flags;
    } expected[] = {
        {0, "Stop Solution", MF_STRING},  // text from the update handler
        {1, "Refine", MF_STRING},  // a handler, no update handler: enabled
        {2, "", MF_SEPARATOR},           {3, "Copy", MF_GRAYED},  // its update handler disables it
        {4, "Labels", MF_CHECKED},  // the view passed the update on to the document
        {5, "Nobody", MF_GRAYED},  // no handler anywhere
        {6, "Mode", MF_POPUP},           {7, "Rotate", MF_STRING},  // sub-menus are updated when they open
        {8, "Measure", MF_STRING},       {9, "Rotate here", MF_CHECKED | MFT_RADIOCHECK},
    };
    // Stops the test on a wrong count, since the loop indexes `lines` without a check.
    ASSERT_EQ(std::size(expected), lines.size());
    for (const auto& e : expected) {
        // All rows fail at the same source line; the trace adds which one it was.
        SCOPED_TRACE(e.line);
        EXPECT_STREQ(e.text, lines[e.line].text);
        EXPECT_EQ(e.flags, lines[e.line].flags);
    }

    // The update runs again at every opening: the states follow the document.
    document.running = false;
    document.labels = false;
    view.selection = true;
    menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &frame);
    // Each opening adds one recording, so index 1 is the second.
    const auto& again = HeadlessMenu().Menus()[1].lines;
    EXPECT_STREQ("Start Solution", again[0].text);
    EXPECT_EQ(MF_STRING, again[3].flags);
    EXPECT_EQ(MF_STRING, again[4].flags);
}

namespace {

constexpr UINT IDC_START = 1332;
constexpr UINT IDC_PATH = 1338;
constexpr UINT IDC_RESULTS = 1305;
// Common controls use negative codes in an unsigned type: -101 wraps to 4294967195.
constexpr UINT LVN_ITEMCHANGED = UINT(-101);

class SearchDialog : public CWnd {
public:
    std::vector<const char*> events;

protected:
    void OnStart() { events.push_back("start"); }
    void OnPathChange() { events.push_back("path changed"); }
    void OnPathLeft() { events.push_back("path left"); }
    void OnResultsChanged(NMHDR* header, LRESULT* result)
    {
        // Asks the sending window itself for its id, which shows that the header arrived intact.
        // The 7 stored in the result is what SendMessage returns.
        events.push_back(header->hwndFrom->GetDlgCtrlID() == int(IDC_RESULTS) ? "results changed" : "?");
        *result = 7;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SearchDialog, CWnd)
ON_BN_CLICKED(IDC_START, &SearchDialog::OnStart)
ON_EN_CHANGE(IDC_PATH, &SearchDialog::OnPathChange)
ON_EN_KILLFOCUS(IDC_PATH, &SearchDialog::OnPathLeft)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_RESULTS, &SearchDialog::OnResultsChanged)
END_MESSAGE_MAP()

}  // namespace

TEST(ControlNotifications, ReachTheParentsHandlerForTheirControlAndCode)
{
    SearchDialog dialog;
    dialog.Create("", "", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 235);
    CWnd start, path, results;
    start.Create("BUTTON", "&Start search", WS_CHILD, CRect(), &dialog, IDC_START);
    path.Create("EDIT", "", WS_CHILD, CRect(), &dialog, IDC_PATH);
    results.Create("SysListView32", "", WS_CHILD, CRect(), &dialog, IDC_RESULTS);
    // A control's notification carries its window handle in lParam, which is 0 for menu and
    // accelerator commands.
    auto control = [](CWnd& w) { return reinterpret_cast<LPARAM>(w.GetSafeHwnd()); };

    EXPECT_EQ(1, dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), control(start)));
    EXPECT_EQ(1, dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PATH, WORD(EN_CHANGE)), control(path)));
    EXPECT_EQ(1, dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PATH, WORD(EN_KILLFOCUS)), control(path)));
    EXPECT_EQ(0, dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PATH, WORD(EN_SETFOCUS)), control(path)))
        << "a code without handler";
    // The path field's handler takes this code, but the id is the button's, so nothing matches.
    EXPECT_EQ(0, dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_START, WORD(EN_CHANGE)), control(start)));

    NMHDR header;
    header.hwndFrom = results.GetSafeHwnd();
    header.idFrom = IDC_RESULTS;
    header.code = LVN_ITEMCHANGED;
    EXPECT_EQ(7, dialog.SendMessage(WM_NOTIFY, IDC_RESULTS, reinterpret_cast<LPARAM>(&header)));
    // The same control with another code finds no entry, so no handler sets a result and it stays
    // 0.
    header.code = NM_DBLCLK;
    EXPECT_EQ(0, dialog.SendMessage(WM_NOTIFY, IDC_RESULTS, reinterpret_cast<LPARAM>(&header)));

    // Seven messages were sent; the three without a matching entry left no event.
    EXPECT_EQ((std::vector<const char*>{"start", "path changed", "path left", "results changed"}), dialog.events);
}

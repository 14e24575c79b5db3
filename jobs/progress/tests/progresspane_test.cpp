// The progress pane: its document selector, the layout of its run entries, their painting and
// their buttons, driven headless in a frame of its own.
#include "jobs/progress/progressdockwnd.h"

#include "model/base/programmessages.h"
#include "platform/core/tests/scopedenv.h"
#include "platform/core/tests/tempfolder.h"
#include "platform/gdi/dc.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/cursor.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/msgqueue.h"
#include "resources/programresources.h"
#include "resources/resourceids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Steps of a run up to the percentage, with falling R-factor and cost.
void AddSteps(CArray<tagDIFF42STEPINFO>& steps, int count, float lastPercent)
{
    // Values are spread evenly: four steps to 40 percent give 10, 20, 30 and 40, with the R-factor
    // going 75, 60, 45, 30 and the cost 90, 70, 50, 30. The array is not cleared first, so a
    // second call adds behind the records already there and starts numbering at 1000 again.
    for (int i = 1; i <= count; ++i) {
        tagDIFF42STEPINFO step;
        step.stepNumber = i * 1000;
        step.percentFinished = lastPercent * float(i) / float(count);
        step.rFactor = 90.0f - 60.0f * float(i) / float(count);
        step.cost = 110.0f - 80.0f * float(i) / float(count);
        steps.Add(step);
    }
}

// Fixture that owns the application object, the frame, the pane and two documents. Time stands
// still at m_now until PassTime moves it, and messages wait in the queue until PassTime or Drain
// takes them, so a test decides itself when a delayed choice is applied.
class ProgressPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources::InstallProgramResources();
        m_app.SetRegistryKey("Ostrand");
        m_now = 1000;
        // The clock is replaced before any window exists, so the timers started later count by
        // m_now. The source it replaces is kept for TearDown.
        m_clock = SetTickSource([this] { return m_now; });
        ASSERT_TRUE(m_frame->Create(nullptr, "Pelorin", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 700)));
        m_app.m_pMainWnd = m_frame;
        m_first.SetTitle("salt.pld");
        m_second.SetTitle("quartz.pld");
        CreatePane();
    }
    void TearDown() override
    {
        // The frame is gone after this call, so the application's pointer to it is cleared next,
        // and the queue is emptied so that a message left over here cannot turn up in the next
        // test.
        m_frame->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        Drain();
        // The installed source reads m_now through this fixture and must not outlive it.
        SetTickSource(m_clock);
    }
    // Docks the pane as the program's window layout expects and then gives it a fixed size.
    // MoveWindow comes last because RecalcLayout places docked bars itself; the layout tests count
    // on the resulting 320 by 640.
    void CreatePane()
    {
        ASSERT_TRUE(m_pane.Create("Structure Solution Progress", m_frame, CRect(0, 0, 320, 320), TRUE,
                                  ID_VIEW_PROGRESSPANE, WS_CHILD | WS_VISIBLE | CBRS_RIGHT));
        m_pane.DockToFrameWindow(CBRS_ALIGN_RIGHT);
        m_frame->RecalcLayout();
        m_pane.MoveWindow(0, 0, 320, 640);
    }
    // The messages posted to the main window, taken from the queue.
    std::vector<MSG> Drain()
    {
        // The loop empties the whole queue. A message for another window, or one below WM_USER, is
        // dropped without being dispatched, so a timer message waiting at this point does not
        // reach its window.
        std::vector<MSG> posted;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.hwnd == m_frame && msg.message >= WM_USER)
                posted.push_back(msg);
        return posted;
    }
    // Texts are read in list order, so an index into the result is also the item number that
    // Choose takes.
    std::vector<std::string> SelectorItems()
    {
        std::vector<std::string> items;
        for (int i = 0; i < m_pane.m_selector.GetCount(); ++i) {
            CString text;
            m_pane.m_selector.GetLBText(i, text);
            items.emplace_back(text.GetString());
        }
        return items;
    }
    // A run of the document with steps up to the percentage.
    int Run(CDocument* document, int seed, int state, int steps = 10, float percent = 50.0f)
    {
        // The index is the one StartGraph gives before any step is added. Starting a seed that the
        // document already has replaces that entry, so the steps go into an empty one.
        const int index = m_pane.StartGraph(document, seed, 0, state);
        CArray<tagDIFF42STEPINFO> records;
        AddSteps(records, steps, percent);
        m_pane.UpdateGraphSteps(document, seed, 0, records);
        return index;
    }
    // Acts like a user's pick. SetCurSel sends no CBN_SELCHANGE of its own, so the notification is
    // sent by hand. The list's filter follows after a delay, and a test has to call PassTime
    // before it looks at the result.
    void Choose(int item)
    {
        m_pane.m_selector.SetCurSel(item);
        m_pane.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PROGRESS_SELECTOR, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(&m_pane.m_selector));
    }
    // Moves the clock first, so that timers due by the new time show up in the loop. Other
    // messages are taken out and dropped, so requests posted to the main window must be drained
    // before this is called.
    void PassTime(DWORD ms)
    {
        m_now += ms;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_TIMER)
                DispatchMessage(&msg);
    }
    CProgressWnd& List() { return m_pane.m_list; }
    // The entries themselves, with a newly started one at the end. Adding, removing or moving an
    // entry changes the vector, so a reference to an element must be fetched again afterwards.
    std::vector<CDiff42ProgressGraph>& Graphs() { return m_pane.m_list.m_graphs; }
    // The list window's picture, written as a PPM file when PROGRESS_PPM names one.
    void KeepPicture()
    {
        // Without the variable nothing is written and the test runs the same. The format is a
        // short text header followed by three raw bytes per pixel, row by row from the top, hence
        // the binary mode: a byte of value 10 must not be turned into a line end.
        const char* path = std::getenv("PROGRESS_PPM");
        if (!path)
            return;
        CRect client;
        List().GetClientRect(&client);
        CDC* dc = List().GetDC();
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const COLORREF c = dc->GetPixel(x, y);
                out << char(GetRValue(c)) << char(GetGValue(c)) << char(GetBValue(c));
            }
        List().ReleaseDC(dc);
    }
    // Counts exact matches in the list window's client coordinates, leaving out the right and
    // bottom edges. Where text is smoothed, just the pixels that reach the full colour are
    // counted.
    int CountPixels(const CRect& r, COLORREF color)
    {
        CDC* dc = List().GetDC();
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += dc->GetPixel(x, y) == color ? 1 : 0;
        List().ReleaseDC(dc);
        return count;
    }

    // The order of these members matters: the folder must exist before the profile path is built
    // from it, and the variable must be set before the application object is constructed.
    // Destruction runs the other way round. Settings that a test stores thus land in its own
    // folder.
    TempFolder m_temp;
    ScopedEnv m_profile{"PELORIN_PROFILE", (m_temp.Path() / "profile.ini").c_str()};
    CWinApp m_app{"Pelorin"};
    // The frame deletes itself when its window is destroyed.
    CFrameWnd* m_frame = new CFrameWnd;
    CProgressDockWnd m_pane;
    CDocument m_first, m_second;
    DWORD m_now = 0;
    TickSource m_clock;
};

}  // namespace

TEST_F(ProgressPaneTest, TheSelectorOffersAllDocumentsTheCurrentOneAndEveryOpenOne)
{
    // With no document known, the second item carries no name in brackets, and it is the one
    // chosen at the start.
    EXPECT_EQ((std::vector<std::string>{"All documents/processes", "Current document"}), SelectorItems());
    EXPECT_EQ(1, m_pane.m_selector.GetCurSel());
    CRect selector, list, pane;
    m_pane.GetClientRect(&pane);
    m_pane.m_selector.GetWindowRect(&selector);
    m_pane.m_list.GetWindowRect(&list);
    // The list takes all the room below the selector. Window rectangles are in screen coordinates
    // and the pane's client rectangle is not, so sizes are compared with the pane, and edges just
    // between the two controls.
    EXPECT_EQ(pane.Width(), list.Width());
    EXPECT_EQ(selector.bottom, list.top);
    EXPECT_EQ(pane.Height(), selector.Height() + list.Height());

    // A document not seen before gets an item of its own at the end and is also named in the
    // second item. The filter follows at once here, because the current document is what is
    // chosen; the delay applies to picks in the selector.
    EXPECT_EQ(1, m_pane.SelectDocument(&m_first));
    EXPECT_EQ((std::vector<std::string>{"All documents/processes", "Current document (salt.pld)", "salt.pld"}),
              SelectorItems());
    EXPECT_EQ(&m_first, List().GetDocumentFilter());
    m_pane.SelectDocument(&m_second);
    EXPECT_EQ(&m_second, List().GetDocumentFilter());
    m_second.SetTitle("quartz-2.pld");
    // The title stands in two places, the item for the current document and the document's own
    // item, and both must follow.
    EXPECT_EQ(2, m_pane.RetitleDocument(&m_second));
    EXPECT_EQ((std::vector<std::string>{"All documents/processes", "Current document (quartz-2.pld)", "salt.pld",
                                        "quartz-2.pld"}),
              SelectorItems());

    // With all documents chosen, activating a document renames the item but keeps all shown.
    Choose(0);
    PassTime(250);
    EXPECT_EQ(nullptr, List().GetDocumentFilter());
    // The default passed is 0, so reading 1 shows that the choice was really stored.
    EXPECT_EQ(1, m_app.GetProfileInt(ProgressSection, "All Documents", 0));
    m_pane.SelectDocument(&m_first);
    EXPECT_EQ(nullptr, List().GetDocumentFilter());
    EXPECT_EQ("Current document (salt.pld)", SelectorItems()[1]);
    EXPECT_EQ(0, m_pane.m_selector.GetCurSel());

    // Closing the documents leaves the two fixed items.
    m_pane.RemoveDocument(&m_first);
    m_pane.RemoveDocument(&m_second);
    EXPECT_EQ((std::vector<std::string>{"All documents/processes", "Current document"}), SelectorItems());
    EXPECT_EQ(0, m_pane.m_selector.GetCurSel());
}

// Traced from the start at 1000: the pick of item 0 is still waiting at 1100, when item 2 is
// picked and the wait begins anew. At 1300 the first pick is 300 ms old but the second just 200,
// so nothing has changed; at 1360 the second is applied. The delay therefore lies above 200 ms and
// is at most 250.
TEST_F(ProgressPaneTest, OnlyTheLastChoiceWithinTheDelayIsApplied)
{
    m_pane.SelectDocument(&m_first);
    m_pane.SelectDocument(&m_second);
    Choose(0);
    PassTime(100);
    EXPECT_EQ(&m_second, List().GetDocumentFilter());
    Choose(2);
    PassTime(200);
    EXPECT_EQ(&m_second, List().GetDocumentFilter());
    PassTime(60);
    EXPECT_EQ(&m_first, List().GetDocumentFilter());
    // The pick of all documents was overtaken before its time, so it must leave no trace in the
    // settings either.
    EXPECT_EQ(0, m_app.GetProfileInt(ProgressSection, "All Documents", 0));
    // Picking an item of the selector does not make that document the current one: the second
    // document was activated last, so this item still leads to it.
    Choose(1);
    PassTime(250);
    EXPECT_EQ(&m_second, List().GetDocumentFilter());
}

TEST_F(ProgressPaneTest, EntriesAreFoundByTheirRunOrTheirDocument)
{
    // With no entry for the document the answer is -1. An entry found gives 0 whatever its place
    // in the list, as the refinement test shows with the entry at index 2.
    EXPECT_EQ(-1, m_pane.SetGraphState(&m_first, 1, 0, RUN_ENDED));
    EXPECT_EQ(0, m_pane.StartGraph(&m_first, 1, 0, RUN_RUNNING));
    EXPECT_EQ(1, m_pane.StartGraph(&m_first, 2, 0, RUN_RUNNING));
    EXPECT_EQ(2, m_pane.StartGraph(&m_second, -1, 1, RUN_RUNNING));
    // The same run again replaces its entry.
    EXPECT_EQ(2, m_pane.StartGraph(&m_first, 1, 0, RUN_RUNNING));
    // The replaced entry left the front and the new one went to the end, so the seeds now stand in
    // the order 2, -1, 1.
    ASSERT_EQ(3u, Graphs().size());
    EXPECT_EQ(2, Graphs()[0].m_seed);
    EXPECT_EQ(1, Graphs()[2].m_seed);
    // No setting has been stored in this test, so this is the default.
    EXPECT_TRUE(Graphs()[0].m_twoDiagrams);

    CArray<tagDIFF42STEPINFO> steps;
    AddSteps(steps, 4, 40);
    EXPECT_EQ(4, m_pane.UpdateGraphSteps(&m_first, 1, 0, steps));
    // The whole list of records is handed over each time and the entry takes what it does not have
    // yet; the same list again adds nothing.
    EXPECT_EQ(0, m_pane.UpdateGraphSteps(&m_first, 1, 0, steps));
    // The array now holds six records, with step numbers beginning again at 1000 and the
    // percentages 10, 20, 30, 40, 30, 60. Four are known, and the other two count as new although
    // their numbers repeat and the percentage falls back.
    AddSteps(steps, 2, 60);
    EXPECT_EQ(2, m_pane.UpdateGraphSteps(&m_first, 1, 0, steps));
    EXPECT_EQ(6, Graphs()[2].GetSize());
    // Another seed of the document falls back to its first entry.
    EXPECT_EQ(0, m_pane.SetGraphState(&m_first, 9, 0, RUN_ENDED));
    EXPECT_EQ(RUN_ENDED, Graphs()[0].m_state);
    // Seed 5 was not started either, so the call reaches the second document's one entry, which
    // stands at index 1.
    EXPECT_EQ(1, m_pane.SetGraphStopping(&m_second, 5, 1));
    EXPECT_EQ(RUN_STOPPED, Graphs()[1].m_state);
    // The entry moves from index 1 to the end and the seeds then read 2, 1, -1; the result is the
    // new index.
    EXPECT_EQ(2, m_pane.MoveGraphToEnd(&m_second, -1, 1));
    EXPECT_EQ(&m_second, Graphs()[2].m_document);
    EXPECT_EQ(2, List().CountDocuments());
    EXPECT_EQ(2, m_pane.RemoveDocument(&m_first));
    EXPECT_EQ(1u, Graphs().size());
}

// A refinement's run (seed -1, local) has an entry of its own beside the document's seeds: its start
// removes none of theirs, and its steps, state and cause go to it alone.
TEST_F(ProgressPaneTest, ARefinementsEntryIsItsOwn)
{
    m_pane.StartGraph(&m_first, 1, 0, RUN_ENDED);
    m_pane.StartGraph(&m_first, 2, 0, RUN_ENDED);
    EXPECT_EQ(2, m_pane.StartGraph(&m_first, -1, 1, RUN_RUNNING));
    ASSERT_EQ(3u, Graphs().size());
    CArray<tagDIFF42STEPINFO> steps;
    AddSteps(steps, 3, 30);
    EXPECT_EQ(3, m_pane.UpdateGraphSteps(&m_first, -1, 1, steps));
    EXPECT_EQ(1, m_pane.SetGraphStopping(&m_first, -1, 1));
    EXPECT_EQ(0, m_pane.SetGraphState(&m_first, -1, 1, RUN_FAILED, "cut short"));
    // Had a call for the refinement fallen back to the document's first entry, seed 1 would now
    // hold its steps, state or cause.
    for (const int seed : {1, 2}) {
        const CDiff42ProgressGraph* entry = List().FindRunGraph(&m_first, seed, 0);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(RUN_ENDED, entry->m_state);
        EXPECT_EQ(0, entry->GetSize());
        EXPECT_TRUE(entry->m_cause.IsEmpty());
    }
    EXPECT_EQ(3, Graphs()[2].GetSize());
    EXPECT_EQ(RUN_FAILED, Graphs()[2].m_state);
    EXPECT_STREQ("cut short", Graphs()[2].m_cause.GetString());
    // Started again, the refinement replaces its own entry only.
    EXPECT_EQ(2, m_pane.StartGraph(&m_first, -1, 1, RUN_RUNNING));
    // The entry was the last one already, so taking it out and adding a fresh one leaves the index
    // at 2 and the seeds' entries where they were.
    EXPECT_EQ(3u, Graphs().size());
    EXPECT_EQ(0, Graphs()[2].GetSize());
}

TEST_F(ProgressPaneTest, TwoDocumentsShareTheHeightWithTheirNewestEntries)
{
    // The filter has to be lifted first, or just one document's entries would be laid out.
    Choose(0);
    PassTime(250);
    Run(&m_first, 1, RUN_ENDED);
    Run(&m_first, 2, RUN_RUNNING);
    Run(&m_second, 1, RUN_RUNNING);
    CRect client;
    List().GetClientRect(&client);
    const auto& g = Graphs();
    // While two documents share the list, an older run of one of them gets no room at all, and an
    // empty rectangle marks it as not shown.
    EXPECT_TRUE(g[0].m_entryRect.IsRectEmpty());
    for (int i : {1, 2}) {
        EXPECT_FALSE(g[i].m_entryRect.IsRectEmpty()) << i;
        EXPECT_TRUE(g[i].m_showDocument);
        EXPECT_TRUE(g[i].m_expanded);
        EXPECT_LE(g[i].m_entryRect.Height(), client.Height() / 2);
        // Half the height does not hold two diagrams along with the title and the buttons, so each
        // entry makes do with one.
        EXPECT_TRUE(g[i].m_diagram2Rect.IsRectEmpty());
        EXPECT_FALSE(g[i].m_buttonRowRect.IsRectEmpty());
    }
    // The newest on top.
    EXPECT_EQ(0, g[2].m_entryRect.top);
    EXPECT_EQ(g[2].m_entryRect.bottom, g[1].m_entryRect.top);
}

TEST_F(ProgressPaneTest, OneDocumentShowsItsNewestExpandedAndTheOlderCollapsedBelow)
{
    m_pane.SelectDocument(&m_first);
    Run(&m_first, 1, RUN_ENDED, 10, 100);
    Run(&m_first, 2, RUN_ENDED, 10, 100);
    Run(&m_first, 3, RUN_RUNNING, 6, 40);
    Run(&m_second, 1, RUN_RUNNING);
    const auto& g = Graphs();
    // This run belongs to a document that the filter leaves out, although it was started last.
    EXPECT_TRUE(g[3].m_entryRect.IsRectEmpty());
    const CDiff42ProgressGraph& newest = g[2];
    EXPECT_TRUE(newest.m_expanded);
    EXPECT_FALSE(newest.m_showDocument);
    EXPECT_FALSE(newest.m_diagram2Rect.IsRectEmpty());
    EXPECT_EQ(200, newest.m_diagram1Rect.Height());
    EXPECT_FALSE(newest.m_buttonRowRect.IsRectEmpty());
    CRect client;
    List().GetClientRect(&client);
    // The two older entries divide evenly what the newest leaves free, so each may take at most
    // half of that.
    const int shareHeight = (client.Height() - newest.m_entryRect.bottom) / 2;
    for (int i : {0, 1}) {
        EXPECT_FALSE(g[i].m_expanded);
        EXPECT_TRUE(g[i].m_buttonRowRect.IsRectEmpty());
        EXPECT_LE(g[i].m_entryRect.Height(), shareHeight);
    }
    EXPECT_EQ(newest.m_entryRect.bottom, g[1].m_entryRect.top);
    EXPECT_EQ(g[1].m_entryRect.bottom, g[0].m_entryRect.top);

    // Painted: the hint gone, the curves in their colours, the status line, the title's values.
    KeepPicture();
    // Yellow is looked for in the first diagram and cyan in the second: with two diagrams shown,
    // each curve has its own.
    EXPECT_GT(CountPixels(newest.m_diagram1Rect, RGB(255, 255, 0)), 40);
    EXPECT_GT(CountPixels(newest.m_diagram2Rect, RGB(0, 255, 255)), 40);
    // Cyan may appear in the first diagram just inside its upper right corner, 90 wide and 20
    // high, where a label stands. The corner lies within the diagram, so a difference of 0 means
    // there is none elsewhere.
    EXPECT_EQ(0, CountPixels(newest.m_diagram1Rect, RGB(0, 255, 255)) -
                     CountPixels(CRect(newest.m_diagram1Rect.right - 90, newest.m_diagram1Rect.top,
                                       newest.m_diagram1Rect.right, newest.m_diagram1Rect.top + 20),
                                 RGB(0, 255, 255)));
    // This also shows that the collapsed entry kept its diagram, since an empty rectangle would
    // count no pixel.
    EXPECT_GT(CountPixels(g[1].m_diagram1Rect, RGB(64, 64, 64)), 100);
}

TEST_F(ProgressPaneTest, ButtonsStopResumeRemoveAndSwitchTheDiagrams)
{
    m_pane.SelectDocument(&m_first);
    Run(&m_first, 1, RUN_RUNNING);
    CDiff42ProgressGraph& entry = Graphs()[0];
    ASSERT_FALSE(entry.m_button3Rect.IsRectEmpty());
    // The points are taken while two diagrams are shown and used again up to the last click. That
    // works because the diagrams are switched back to two before then, which returns the button
    // row to its first place.
    const CPoint stop = entry.m_button2Rect.CenterPoint();
    const CPoint remove = entry.m_button3Rect.CenterPoint();
    const CPoint switchDiagrams = entry.m_button1Rect.CenterPoint();

    // A running entry cannot be removed; its Stop posts the request.
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(remove.x, remove.y));
    EXPECT_EQ(1u, Graphs().size());
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(stop.x, stop.y));
    std::vector<MSG> posted = Drain();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(WM_STOPJOB, posted[0].message);
    EXPECT_EQ(0u, posted[0].wParam);
    // The request carries the document's address, so the receiver can tell which document's job is
    // meant.
    EXPECT_EQ(reinterpret_cast<LPARAM>(&m_first), posted[0].lParam);

    // Stopped, the same button resumes.
    m_pane.SetGraphStopping(&m_first, 1, 0);
    EXPECT_EQ(HIT_RESUME, Graphs()[0].HitTest(stop));
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(stop.x, stop.y));
    posted = Drain();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(WM_RESUMEJOB, posted[0].message);
    EXPECT_EQ(WPARAM(-1), posted[0].wParam);

    // Collapse to one diagram, and the setting follows.
    EXPECT_EQ(HIT_COLLAPSE, Graphs()[0].HitTest(switchDiagrams));
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(switchDiagrams.x, switchDiagrams.y));
    EXPECT_FALSE(Graphs()[0].m_twoDiagrams);
    EXPECT_TRUE(Graphs()[0].m_diagram2Rect.IsRectEmpty());
    // The default given here is the opposite of the value expected, so a setting that was not
    // written would fail the check. The same holds after expanding below.
    EXPECT_EQ(0, m_app.GetProfileInt(ProgressSection, "EnableTwoDiagrams", 1));
    // The row moved up with the second diagram gone.
    const CPoint expand = Graphs()[0].m_button1Rect.CenterPoint();
    EXPECT_EQ(HIT_EXPAND, Graphs()[0].HitTest(expand));
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(expand.x, expand.y));
    EXPECT_TRUE(Graphs()[0].m_twoDiagrams);
    EXPECT_EQ(1, m_app.GetProfileInt(ProgressSection, "EnableTwoDiagrams", 0));

    // The mouse over a button makes it hot.
    List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(remove.x, remove.y));
    EXPECT_EQ(HIT_REMOVE, Graphs()[0].m_hotButton);
    // This point lies at the top of the entry, away from the button row, so the hot button is
    // given up.
    List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(HIT_NONE, Graphs()[0].m_hotButton);

    // Stopped, it goes.
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(remove.x, remove.y));
    EXPECT_TRUE(Graphs().empty());
    // Removing an entry is settled inside the list and asks nothing of the main window.
    EXPECT_TRUE(Drain().empty());
}

TEST_F(ProgressPaneTest, EachStateOffersOnlyTheButtonsThatActOnIt)
{
    const COLORREF light = RGB(192, 192, 192);
    const COLORREF white = RGB(255, 255, 255);
    // One row per state. HitTest still gives HIT_STOP for a run that has ended, so the hit code
    // alone does not tell whether the button works; the colours and the posted message do.
    const struct {
        int state;
        int second;  // the middle button's hit code
        UINT posted;  // what pressing it asks for, 0 nothing
        bool removable;
    } cases[] = {
        {RUN_RUNNING, HIT_STOP, WM_STOPJOB, false},
        {RUN_FINISH_REQUESTED, HIT_STOP, 0, true},
        {RUN_STOPPED, HIT_RESUME, WM_RESUMEJOB, true},
        {RUN_ENDED, HIT_STOP, 0, true},
        {RUN_FAILED, HIT_STOP, 0, true},
        {RUN_WARNED, HIT_STOP, 0, true},
    };
    m_pane.SelectDocument(&m_first);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Run(&m_first, 1, c.state, 10, c.state == RUN_ENDED ? 100.0f : 50.0f);
        // Painting comes before measuring, because the buttons get their places as they are drawn
        // and the colours are read from the window.
        List().UpdateWindow();
        // This reference holds until the entry is removed further down, which is why the later
        // steps ask for the entry again.
        const CDiff42ProgressGraph& entry = Graphs()[0];
        const CRect& button = entry.m_button2Rect;
        ASSERT_FALSE(button.IsRectEmpty());
        // The symbol fills a square as high as the row at the button's left end, and the label
        // takes the rest, so each can be counted by itself.
        const int h = entry.m_buttonRowRect.Height();
        const CRect symbol(button.left, button.top, button.left + h, button.bottom);
        const CRect label(button.left + h, button.top, button.right, button.bottom);
        EXPECT_EQ(c.second, entry.HitTest(button.CenterPoint()));
        // Light symbol and white label only where the button acts; grey otherwise.
        const bool acts = c.posted != 0;
        EXPECT_EQ(acts, CountPixels(symbol, light) > 0);
        EXPECT_EQ(acts, CountPixels(label, white) > 0);
        EXPECT_EQ(c.removable, CountPixels(entry.m_button3Rect, white) > 0);

        List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(button.CenterPoint().x, button.CenterPoint().y));
        const std::vector<MSG> posted = Drain();
        // The assertion stops the test before the first message is read from an empty list.
        ASSERT_EQ(acts ? 1u : 0u, posted.size());
        if (acts)
            EXPECT_EQ(c.posted, posted[0].message);
        // A running entry is refused here although its Stop was pressed a moment ago: pressing
        // posts a request and does not by itself make the entry removable.
        const CPoint remove = Graphs()[0].m_button3Rect.CenterPoint();
        List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(remove.x, remove.y));
        EXPECT_EQ(c.removable, Graphs().empty());
        if (!c.removable)
            m_pane.RemoveDocument(&m_first);
        // RemoveDocument has also taken the document out of the selector, so it must be made
        // current again or the next round's entry would not be shown.
        m_pane.SelectDocument(&m_first);
    }
}

TEST_F(ProgressPaneTest, ACollapsedEntryShowsItsCloseButtonUnderTheMouse)
{
    m_pane.SelectDocument(&m_first);
    Run(&m_first, 1, RUN_ENDED, 10, 100);
    Run(&m_first, 2, RUN_RUNNING);
    const CRect older = Graphs()[0].m_entryRect;
    ASSERT_FALSE(older.IsRectEmpty());
    // Five pixels in from the corner is inside the entry but on none of its buttons. A collapsed
    // entry has no button row, so this close button is what the mouse can remove it with.
    List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(older.left + 5, older.top + 5));
    EXPECT_TRUE(Graphs()[0].m_showCloseButton);
    // The repaint gives the close button its rectangle, which is read next.
    List().UpdateWindow();
    const CRect close = Graphs()[0].m_closeButtonRect;
    ASSERT_FALSE(close.IsRectEmpty());
    EXPECT_EQ(HIT_CLOSE, Graphs()[0].HitTest(close.CenterPoint()));
    List().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(close.CenterPoint().x, close.CenterPoint().y));
    ASSERT_EQ(1u, Graphs().size());
    EXPECT_EQ(2, Graphs()[0].m_seed);
}

// Mouse moves go to the window under the pointer, so the list does not hear of the pointer
// leaving. A timer compares the pointer's place with the window instead, and the test sends that
// timer message itself rather than waiting for it.
TEST_F(ProgressPaneTest, HotAndCloseButtonsGoWhenTheMouseLeaves)
{
    m_pane.SelectDocument(&m_first);
    Run(&m_first, 1, RUN_ENDED, 10, 100);
    Run(&m_first, 2, RUN_RUNNING, 10, 50);
    const CRect older = Graphs()[0].m_entryRect;
    const CPoint stop = Graphs()[1].m_button2Rect.CenterPoint();
    ASSERT_FALSE(older.IsRectEmpty());
    ASSERT_EQ(HIT_STOP, Graphs()[1].HitTest(stop));
    CRect window;
    List().GetWindowRect(&window);
    // The first point brings up the close button of the collapsed entry, the second makes Stop hot
    // on the newest one. Both must end the same way.
    for (const CPoint& point : {CPoint(older.left + 5, older.top + 5), stop}) {
        List().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        const bool hot = Graphs()[1].m_hotButton == HIT_STOP;
        ASSERT_TRUE(hot || Graphs()[0].m_showCloseButton);
        // Still inside the window when the timer looks: nothing changes.
        CPoint inside = point;
        // SetCursorPos takes screen coordinates, while the mouse message above carried client
        // ones.
        List().ClientToScreen(&inside);
        SetCursorPos(inside.x, inside.y);
        List().SendMessage(WM_TIMER, IDT_PROGRESS_LEAVE);
        EXPECT_TRUE(hot ? Graphs()[1].m_hotButton == HIT_STOP : Graphs()[0].m_showCloseButton);
        // The pointer now stands outside the window, which heard no move there.
        SetCursorPos(window.right + 40, window.top + 5);
        List().SendMessage(WM_TIMER, IDT_PROGRESS_LEAVE);
        EXPECT_EQ(HIT_NONE, Graphs()[1].m_hotButton);
        EXPECT_FALSE(Graphs()[0].m_showCloseButton);
    }
}

TEST_F(ProgressPaneTest, WithoutEntriesTheHintIsShown)
{
    List().Redraw();
    CRect client;
    List().GetClientRect(&client);
    // Dark text on the 3D face, in the upper part.
    int dark = 0;
    CDC* dc = List().GetDC();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < client.Width(); ++x)
            dark += GetRValue(dc->GetPixel(x, y)) < 64 ? 1 : 0;
    List().ReleaseDC(dc);
    EXPECT_GT(dark, 50);
}

TEST(ProgressGraph, LayoutFollowsTheRoomGiven)
{
    CWnd window;
    ASSERT_TRUE(window.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 600), nullptr, 0));
    CDC* dc = window.GetDC();
    CDiff42ProgressGraph graph;
    graph.m_twoDiagrams = true;
    // Too low for the title.
    CRect tiny(0, 0, 300, 10);
    EXPECT_FALSE(graph.Layout(dc, tiny, true, nullptr));
    EXPECT_TRUE(graph.m_entryRect.IsRectEmpty());
    // Room for two diagrams of the preferred height.
    CRect rest(0, 0, 300, 600);
    // The rest is changed by the call: the entry is cut off its top, so the next entry can be laid
    // out in what remains.
    ASSERT_TRUE(graph.Layout(dc, rest, true, nullptr));
    EXPECT_TRUE(graph.m_roomForTwo);
    EXPECT_EQ(200, graph.m_diagram2Rect.Height());
    EXPECT_EQ(graph.m_entryRect.bottom, rest.top);
    // Too low for two: one diagram, and Expand is not offered.
    rest = CRect(0, 0, 300, 300);
    ASSERT_TRUE(graph.Layout(dc, rest, true, nullptr));
    // Two diagrams of 200 already need 400 without the title and the buttons, so 300 cannot hold
    // them, whatever the setting for two diagrams says.
    EXPECT_FALSE(graph.m_roomForTwo);
    EXPECT_TRUE(graph.m_diagram2Rect.IsRectEmpty());
    // The buttons are placed as they are drawn.
    graph.Draw(dc);
    CRect changed;
    EXPECT_FALSE(graph.SetHotButton(HIT_COLLAPSE, changed));
    // While one diagram is shown the first button answers to HIT_EXPAND, so this changes the hot
    // button and hands back the rectangle to repaint; HIT_COLLAPSE names no button then.
    EXPECT_TRUE(graph.SetHotButton(HIT_EXPAND, changed));
    EXPECT_EQ(graph.m_button1Rect, changed);
    // A share too small for a diagram keeps only the title.
    rest = CRect(0, 0, 300, 600);
    const CSize share(300, 50);
    // The share limits the entry to 50 in height although 600 are free.
    ASSERT_TRUE(graph.Layout(dc, rest, false, &share));
    EXPECT_TRUE(graph.m_diagram1Rect.IsRectEmpty());
    EXPECT_FALSE(graph.m_titleRect.IsRectEmpty());
    // A narrow row drops the labels: remove first, then stop, then expand; the symbols stay.
    rest = CRect(0, 0, 90, 600);
    graph.m_twoDiagrams = false;
    ASSERT_TRUE(graph.Layout(dc, rest, true, nullptr));
    graph.Draw(dc);
    // A button without its label is a square as high as the row, so a width equal to h means the
    // symbol is all that is left.
    const int h = graph.m_buttonRowRect.Height();
    EXPECT_EQ(h, graph.m_button1Rect.Width());
    EXPECT_EQ(h, graph.m_button2Rect.Width());
    EXPECT_EQ(h, graph.m_button3Rect.Width());
    window.ReleaseDC(dc);
}

TEST(ProgressGraph, CopiesKeepTheirStepsAndSettings)
{
    CDocument document;
    CDiff42ProgressGraph graph(&document, 7, 1);
    graph.m_state = RUN_WARNED;
    CArray<tagDIFF42STEPINFO> steps;
    AddSteps(steps, 3, 30);
    EXPECT_EQ(3, graph.AppendNewSteps(steps));
    // The list keeps its entries by value in a vector, where they are copied or moved as others
    // come and go, so a copy that lost its steps would lose a run's curve.
    const CDiff42ProgressGraph copy = graph;
    EXPECT_EQ(&document, copy.m_document);
    EXPECT_EQ(7, copy.m_seed);
    EXPECT_EQ(1, copy.m_local);
    EXPECT_EQ(RUN_WARNED, copy.m_state);
    ASSERT_EQ(3, copy.GetSize());
    EXPECT_FLOAT_EQ(30.0f, copy.GetAt(2).percentFinished);
}

TEST(ProgressGraph, AnEntryWithoutStepsShowsPreparationAndValuesAboveTheRangeTheTopEdge)
{
    // There is no fixture here, so the resources are installed by the test itself before anything
    // is drawn.
    resources::InstallProgramResources();
    CWnd window;
    ASSERT_TRUE(window.Create("", "", WS_VISIBLE, CRect(0, 0, 300, 600), nullptr, 0));
    CDC* dc = window.GetDC();
    CDiff42ProgressGraph graph;
    graph.m_state = RUN_RUNNING;
    CRect rest(0, 0, 300, 600);
    ASSERT_TRUE(graph.Layout(dc, rest, true, nullptr));
    ASSERT_TRUE(graph.Draw(dc));
    // Text is smoothed: a pixel counts when each channel is near the colour's.
    const auto near = [](COLORREF a, COLORREF b) {
        // With a tolerance below 80, white needs all channels at 176 or more, while yellow needs
        // blue and cyan needs red at 79 or less. No pixel can therefore count for two of these
        // colours.
        return std::abs(GetRValue(a) - GetRValue(b)) < 80 && std::abs(GetGValue(a) - GetGValue(b)) < 80 &&
               std::abs(GetBValue(a) - GetBValue(b)) < 80;
    };
    const auto count = [&](const CRect& r, COLORREF color) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += near(dc->GetPixel(x, y), color) ? 1 : 0;
        return n;
    };
    // No title text; the status line in the text colour and both "?" labels.
    EXPECT_EQ(0, count(graph.m_titleRect, RGB(255, 255, 255)));
    const CRect& d = graph.m_diagram1Rect;
    EXPECT_GT(count(CRect(d.left, d.top, d.left + 150, d.top + 16), RGB(255, 255, 255)), 30);
    // Without steps there is no curve, so yellow and cyan in this strip come from the labels.
    EXPECT_GT(count(CRect(d.left, d.top, d.right, d.top + 16), RGB(255, 255, 0)), 10);
    EXPECT_GT(count(CRect(d.left, d.top, d.right, d.top + 16), RGB(0, 255, 255)), 10);

    // Values above the range run along the top edge.
    CArray<tagDIFF42STEPINFO> steps;
    // Two steps at 40 and 80 percent with the same R-factor of 500 make a level line between them.
    for (int i = 0; i < 2; ++i) {
        tagDIFF42STEPINFO step;
        step.percentFinished = 40.0f + 40.0f * float(i);
        step.rFactor = 500.0f;
        step.cost = 5.0f;
        steps.Add(step);
    }
    graph.AppendNewSteps(steps);
    graph.m_twoDiagrams = false;
    rest = CRect(0, 0, 300, 600);
    ASSERT_TRUE(graph.Layout(dc, rest, false, nullptr));
    graph.Draw(dc);
    const CRect& one = graph.m_diagram1Rect;
    // At 60 percent of the width the column lies midway between the two steps, so it meets the
    // line joining them and not a step's own point. In a diagram 300 wide that is 180 from the
    // left.
    const int x = one.left + one.Width() * 60 / 100;
    // The strip is one pixel wide and two high, the row above the top edge and the edge itself, so
    // a curve cut off or drawn elsewhere would be missed.
    EXPECT_GT(count(CRect(x, one.top - 1, x + 1, one.top + 1), RGB(255, 255, 0)), 0);
    // Below the line of the labels, nothing of it.
    EXPECT_EQ(0, count(CRect(x, one.top + 20, x + 1, one.bottom), RGB(255, 255, 0)));
    window.ReleaseDC(dc);
}

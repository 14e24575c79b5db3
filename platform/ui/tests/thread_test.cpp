/*
 * Runs worker threads made by AfxBeginThread and checks where window messages run, how waits end
 * and what niceness a worker gets. Each test starts its worker suspended, clears m_bAutoDelete,
 * resumes it, waits in WaitForExit and deletes the object itself. Worker and test share a local of
 * the test through the LPVOID parameter, which stays valid because the test waits for the worker
 * first. A worker's SendMessage needs the window's thread to pump messages or to wait in
 * WaitForExit, which serves such calls.
 */
#include "platform/ui/listctrl.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/thread.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// What a search worker gets: the list to fill, the status field, and the stop request.
struct Search {
    CListCtrl* list = nullptr;
    CWnd* status = nullptr;
    std::atomic<bool> cancel{false};
    int rows = 1000;
};

// Adds rows through messages only, so the list is changed on its own thread. Returns 0 when all
// rows are in, 1 when an insertion gives an unexpected index, and 2 when cancel is set; the status
// text is not written in case 1.
UINT FillList(LPVOID param)
{
    Search& search = *static_cast<Search*>(param);
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    char heading[] = "Matching files";
    column.pszText = heading;
    column.cx = 320;
    search.list->SendMessage(LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    int row = 0;
    for (; row < search.rows && !search.cancel; ++row) {
        std::string path = "/data/structure" + std::to_string(row) + ".pld";
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = row;
        // A pointer to a local string is enough, because SendMessage returns only after the list
        // has handled the message.
        item.pszText = path.data();
        item.lParam = row;
        if (search.list->SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)) != row)
            return 1;
    }
    const std::string status = std::to_string(row) + " file(s) scanned";
    search.status->SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(status.c_str()));
    return search.cancel ? 2 : 0;
}

}  // namespace

TEST(WorkerThread, FillsAListThroughSendMessageWhileTheUserInterfacePumpsAndIsCancelledHalfWay)
{
    CWnd dialog, status;
    CListCtrl list;
    dialog.Create("", "", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 235);
    list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 200), &dialog, 1305);
    status.Create("STATIC", "", WS_CHILD, CRect(), &dialog, 1333);
    Search search;
    search.list = &list;
    search.status = &status;

    CWinThread* worker = AfxBeginThread(FillList, &search, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    // Must be cleared before the thread runs: an auto-deleting worker could free itself before the
    // test waits for it and reads its exit code.
    worker->m_bAutoDelete = FALSE;
    // ResumeThread returns the earlier suspend count: 1 for the suspended start, then 0 for a
    // thread already resumed.
    EXPECT_EQ(1u, worker->ResumeThread());
    EXPECT_EQ(0u, worker->ResumeThread());
    // The user-interface thread goes on with its messages; the worker's calls run among them.
    while (list.GetItemCount() < 500) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        // The worker here only sends and never posts, so its sends must end this wait or the loop
        // would hang.
        WaitMessage();
    }
    search.cancel = true;
    // The worker may be waiting for its next row: the wait serves it, so it sees the request.
    EXPECT_EQ(WAIT_OBJECT_0, worker->WaitForExit(INFINITE));
    DWORD code = 0;
    ASSERT_TRUE(worker->GetExitCode(&code));
    EXPECT_EQ(2u, code);
    delete worker;

    const int rows = list.GetItemCount();
    EXPECT_GE(rows, 500);
    EXPECT_LT(rows, 1000);
    EXPECT_STREQ("/data/structure0.pld", list.GetItemText(0, 0));
    EXPECT_STREQ("/data/structure499.pld", list.GetItemText(499, 0));
    EXPECT_EQ(499u, list.GetItemData(499));
    EXPECT_EQ(320, list.GetColumnWidth(0));
    CString text;
    status.GetWindowText(text);
    EXPECT_EQ(CString(std::to_string(rows).c_str()) + " file(s) scanned", text);
}

namespace {

// Both handlers run on the thread that owns the window, and the test reads the vectors on that
// same thread, so they need no lock.
class Recorder : public CWnd {
public:
    std::vector<std::thread::id> threads;
    std::vector<LPARAM> posted;

protected:
    LRESULT OnAsk(WPARAM wParam, LPARAM lParam)
    {
        threads.push_back(std::this_thread::get_id());
        return LRESULT(wParam) + lParam;
    }
    LRESULT OnPosted(WPARAM, LPARAM lParam)
    {
        posted.push_back(lParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Recorder, CWnd)
ON_MESSAGE(WM_APP + 1, &Recorder::OnAsk)
ON_MESSAGE(WM_APP + 2, &Recorder::OnPosted)
END_MESSAGE_MAP()

struct Exchange {
    Recorder* window;
    LRESULT answer = 0;
    CWinThread* self = nullptr;
};

UINT AskAndPost(LPVOID param)
{
    Exchange& exchange = *static_cast<Exchange*>(param);
    exchange.self = AfxGetThread();
    exchange.answer = exchange.window->SendMessage(WM_APP + 1, 40, 2);
    for (int i = 0; i < 100; ++i)
        exchange.window->PostMessage(WM_APP + 2, 0, i);
    return 0;
}

}  // namespace

TEST(WorkerThread, SendsRunOnTheWindowsThreadAndPostsArriveInOrder)
{
    Recorder window;
    window.Create("", "", 0, CRect(), nullptr, 0);
    Exchange exchange{&window};
    CWinThread* worker = AfxBeginThread(AskAndPost, &exchange, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    worker->m_bAutoDelete = FALSE;
    worker->ResumeThread();
    // The worker's SendMessage can finish only because this wait runs OnAsk. The 100 posted
    // messages stay in the queue until the loop below dispatches them.
    EXPECT_EQ(WAIT_OBJECT_0, worker->WaitForExit(INFINITE));
    EXPECT_EQ(worker, exchange.self);
    delete worker;

    EXPECT_EQ(42, exchange.answer);
    EXPECT_EQ(std::vector<std::thread::id>{std::this_thread::get_id()}, window.threads);
    EXPECT_TRUE(window.posted.empty()) << "posted messages wait for the pump";
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    ASSERT_EQ(100u, window.posted.size());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(i, window.posted[size_t(i)]);
}

namespace {

// Keeps the worker running until the test sets go, so the timeout and the missing exit code don't
// depend on timing.
UINT WaitForTheSignal(LPVOID param)
{
    auto& go = *static_cast<std::atomic<bool>*>(param);
    while (!go)
        std::this_thread::yield();
    return 5;
}

// Creates the window on the worker, which makes that thread its owner, and ends at once. The CWnd
// itself belongs to the test and outlives the thread.
UINT MakeWindowAndEnd(LPVOID param)
{
    CWnd* window = static_cast<CWnd*>(param);
    window->Create("", "orphan", 0, CRect(), nullptr, 0);
    return 0;
}

}  // namespace

TEST(WorkerThread, AWaitCanRunOutAndAWindowOfAnEndedThreadAnswersNothing)
{
    std::atomic<bool> go{false};
    CWinThread* worker = AfxBeginThread(WaitForTheSignal, &go, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    worker->m_bAutoDelete = FALSE;
    EXPECT_EQ(WAIT_FAILED, worker->WaitForExit(0)) << "not started";
    worker->ResumeThread();
    EXPECT_EQ(WAIT_TIMEOUT, worker->WaitForExit(0));
    DWORD code = 0;
    EXPECT_FALSE(worker->GetExitCode(&code));
    go = true;
    EXPECT_EQ(WAIT_OBJECT_0, worker->WaitForExit(INFINITE));
    EXPECT_TRUE(worker->GetExitCode(&code));
    EXPECT_EQ(5u, code);
    delete worker;

    CWnd orphan;
    CWinThread* maker = AfxBeginThread(MakeWindowAndEnd, &orphan, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    maker->m_bAutoDelete = FALSE;
    maker->ResumeThread();
    maker->WaitForExit(INFINITE);
    delete maker;
    EXPECT_TRUE(IsWindow(&orphan));
    EXPECT_EQ(0, orphan.SendMessage(WM_GETTEXTLENGTH)) << "its thread is gone; nobody runs the message";
    EXPECT_EQ(6, orphan.GetWindowTextLength());
    EXPECT_FALSE(orphan.PostMessage(WM_APP));
}

namespace {

// The niceness of the worker and of a thread it starts, each above the starting thread's.
struct Niceness {
    // Both fields take the absolute value from getpriority; the test compares them with its own
    // niceness plus the lowering.
    int worker = 0;
    int started = 0;
};

UINT MeasureNiceness(LPVOID param)
{
    auto& niceness = *static_cast<Niceness*>(param);
    // Linux keeps niceness per thread, so it is asked for with the thread's id, not the process's.
    const int own = getpriority(PRIO_PROCESS, id_t(gettid()));
    niceness.worker = own;
    // The new thread inherits the niceness of the one that starts it; join makes sure the value is
    // written before the worker ends.
    std::thread([&] { niceness.started = getpriority(PRIO_PROCESS, id_t(gettid())); }).join();
    return 0;
}

}  // namespace

// A worker below normal priority gives way to the user-interface thread, and so does every thread
// it starts for its work.
TEST(WorkerThread, ABackgroundWorkerAndItsHelpersRunBelowTheUserInterface)
{
    const int interface = getpriority(PRIO_PROCESS, id_t(gettid()));
    struct Case {
        int priority;
        int lowered;
    };
    // With the starting thread at niceness 12, the three cases would expect 12, 17 and, since 22
    // is above the cap, 19.
    for (const Case& c :
         {Case{THREAD_PRIORITY_NORMAL, 0}, Case{THREAD_PRIORITY_BELOW_NORMAL, 5}, Case{THREAD_PRIORITY_LOWEST, 10}}) {
        Niceness niceness;
        CWinThread* worker = AfxBeginThread(MeasureNiceness, &niceness, c.priority, 0, CREATE_SUSPENDED);
        worker->m_bAutoDelete = FALSE;
        worker->ResumeThread();
        worker->WaitForExit(INFINITE);
        delete worker;
        // The system caps niceness at 19.
        const int expected = std::min(interface + c.lowered, 19);
        EXPECT_EQ(expected, niceness.worker) << c.priority;
        EXPECT_EQ(expected, niceness.started) << c.priority;
    }
    EXPECT_EQ(interface, getpriority(PRIO_PROCESS, id_t(gettid())));
}

/*
 * Checks the thread's message queue and what is built on it: peeking and dispatching, timers,
 * keyboard state, waking an outside loop, the application's run loop, and breaking off a progress.
 * The queue and the key state outlive a test, so the tests here that look at the queue begin by
 * draining it, and those that press Ctrl also release it. Time comes from a ManualClock and moves
 * just when a test advances it, which makes the timer limits exact. Window and the classes derived
 * from it record what is dispatched to them.
 */
#include "platform/os/tests/manualclock.h"
#include "platform/ui/accel.h"
#include "platform/ui/app.h"
#include "platform/ui/commandids.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/progress.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// Takes whatever the queue holds, in order.
std::vector<MSG> Drain(HWND filter = nullptr)
{
    // Ends although timers may be running: a timer taken here starts a full period anew, and the
    // clock stands still during the loop.
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessage(&msg, filter, 0, 0, PM_REMOVE))
        taken.push_back(msg);
    return taken;
}

std::vector<UINT> Messages(const std::vector<MSG>& taken)
{
    std::vector<UINT> numbers;
    for (const MSG& msg : taken)
        numbers.push_back(msg.message);
    return numbers;
}

class Window : public CWnd {
public:
    std::vector<UINT_PTR> timers;
    std::vector<WPARAM> keys;
    // Makes the timer handler kill its own timer, to show that this works from inside the handler.
    bool stopAfterFirst = false;

protected:
    void OnTimer(UINT_PTR id)
    {
        timers.push_back(id);
        if (stopAfterFirst)
            KillTimer(id);
    }
    // Mapped with ON_MESSAGE, so it gets the raw parameters and must return the message's result
    // itself.
    LRESULT OnKeyDown(WPARAM key, LPARAM)
    {
        keys.push_back(key);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Window, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_KEYDOWN, &Window::OnKeyDown)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageQueue, PeekTakesOrKeepsMessagesOfARangeAndAWindow)
{
    Drain();
    Window frame, child, other;
    frame.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    child.Create("", "", WS_CHILD, CRect(), &frame, 1);
    other.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    ASSERT_TRUE(frame.PostMessage(WM_USER + 1, 10, 20));
    ASSERT_TRUE(PostMessage(&child, WM_KEYDOWN, 'A', 1));
    ASSERT_TRUE(other.PostMessage(WM_USER + 2));
    ASSERT_TRUE(PostMessage(nullptr, WM_APP + 5, 3));  // a message of the thread

    MSG msg;
    // The range skips the frame's earlier WM_USER + 1 and finds the child's key. PM_NOREMOVE
    // leaves it queued, as the same call proves again below.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    EXPECT_EQ(&child, msg.hwnd);
    EXPECT_EQ('A', msg.wParam);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << "kept";
    // No timer is set, so a range of WM_TIMER alone finds nothing, although other messages wait.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE)) << "out of order by its range";
    EXPECT_EQ(&other, msg.hwnd);

    // A window's filter takes its own and its children's messages.
    const std::vector<MSG> frames = Drain(&frame);
    // The two come in the order they were posted, the second from the child. The message of other
    // is already gone, and the one without a window does not match the filter.
    EXPECT_EQ((std::vector<UINT>{WM_USER + 1, WM_KEYDOWN}), Messages(frames));
    EXPECT_EQ(10u, frames[0].wParam);
    EXPECT_EQ(20, frames[0].lParam);
    const std::vector<MSG> rest = Drain();
    ASSERT_EQ(std::vector<UINT>{WM_APP + 5}, Messages(rest));
    EXPECT_EQ(nullptr, rest[0].hwnd);
    EXPECT_EQ(0, DispatchMessage(&rest[0])) << "a thread message has no window to go to";
}

TEST(MessageQueue, MessagesOfAWindowThatIsGoneAreNeitherKeptNorDelivered)
{
    Drain();
    MSG msg;
    {
        Window gone;
        gone.Create("", "", 0, CRect(), nullptr, 0);
        gone.PostMessage(WM_KEYDOWN, 'X');
        // Keeps a copy of the message, whose handle is used again after the window is gone.
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
        gone.DestroyWindow();
        // Destroying a window also takes its waiting messages out of the queue.
        EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "went with its window";
        EXPECT_FALSE(gone.PostMessage(WM_KEYDOWN, 'Y'));
        EXPECT_FALSE(IsWindow(&gone));
    }
    // The Window object itself has ended by now and the handle is its old address, so dispatching
    // may compare the handle with the living windows but not read through it.
    EXPECT_EQ(0, DispatchMessage(&msg)) << "its handle names no window";

    PostQuitMessage(4);
    // GetMessage returns FALSE for WM_QUIT, which is what ends a loop, and still fills in the
    // message so that the exit code can be read from wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(UINT(WM_QUIT), msg.message);
    EXPECT_EQ(4u, msg.wParam);
}

TEST(MessageQueue, ATimerFiresOnceItsTimeHasComeAndNeverPilesUp)
{
    Drain();
    ManualClock clock;
    Window window;
    window.Create("", "", 0, CRect(), nullptr, 0);
    window.stopAfterFirst = true;
    EXPECT_EQ(99u, window.SetTimer(99, 250));
    // Collects the messages first and dispatches them afterwards, so what a handler posts waits
    // for the next call.
    auto pump = [] {
        for (const MSG& msg : Drain())
            DispatchMessage(&msg);
    };

    // One short of the period of 250: nothing fires until the next step of 1.
    clock.Advance(249);
    pump();
    EXPECT_TRUE(window.timers.empty());
    clock.Advance(1);
    pump();
    EXPECT_EQ(std::vector<UINT_PTR>{99}, window.timers);
    clock.Advance(5000);
    pump();
    EXPECT_EQ(std::vector<UINT_PTR>{99}, window.timers) << "the handler stopped it";
    // The handler already killed it, so there is no timer left to stop.
    EXPECT_FALSE(window.KillTimer(99));

    // Late by many periods, a timer fires once; the next is a full period after it was taken.
    window.stopAfterFirst = false;
    window.timers.clear();
    window.SetTimer(2, 100);
    clock.Advance(1000);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // The message carries the time at which it is looked at, not the time 900 earlier when the
    // timer came due.
    EXPECT_EQ(clock.Now(), msg.time);
    pump();
    // Ten periods of 100 have passed, but they yield one message.
    EXPECT_EQ(std::vector<UINT_PTR>{2}, window.timers);
    // Counted from the moment pump took the timer: nothing after 99, due again at 100.
    clock.Advance(99);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    clock.Advance(1);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    // The timer was due but not taken. Setting it again drops that and counts 300 from now, so 299
    // later there is still nothing.
    EXPECT_EQ(2u, window.SetTimer(2, 300)) << "set again: starts anew";
    clock.Advance(299);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    window.DestroyWindow();
    clock.Advance(1000);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a window's timers go with it";
    // A destroyed window cannot own a timer, so the call returns 0 and not the id.
    EXPECT_EQ(0u, window.SetTimer(3, 100));
}

TEST(MessageQueue, AnOutsideLoopLearnsOfNewMessagesTheNextTimerAndTheThreadsWindows)
{
    Drain();
    ManualClock clock;
    Window first, second, child;
    first.Create("", "", 0, CRect(), nullptr, 0);
    second.Create("", "", 0, CRect(), nullptr, 0);
    child.Create("", "", WS_CHILD, CRect(), &first, 1);
    // Each once, in the order they were made.
    std::vector<HWND> own = msgqueue::OwnWindows();
    std::vector<HWND> made;
    // Filters the list because the thread may own other windows than the three made here; the
    // order of those left is what counts.
    std::copy_if(own.begin(), own.end(), std::back_inserter(made),
                 [&](HWND window) { return window == &first || window == &second || window == &child; });
    EXPECT_EQ(made, (std::vector<HWND>{&first, &second, &child}));
    // Another thread's windows are its own.
    std::thread([] { EXPECT_TRUE(msgqueue::OwnWindows().empty()); }).join();

    // The next timer by the program clock.
    EXPECT_EQ(INFINITE, msgqueue::UntilNextTimer());
    first.SetTimer(1, 300);
    second.SetTimer(2, 100);
    // The nearest timer decides: 100 from second, ahead of 300 from first.
    EXPECT_EQ(100u, msgqueue::UntilNextTimer());
    clock.Advance(40);
    EXPECT_EQ(60u, msgqueue::UntilNextTimer());
    clock.Advance(100);
    // At 140 the timer of second is 40 late; the wait is held at 0 and does not wrap around as an
    // unsigned number would.
    EXPECT_EQ(0u, msgqueue::UntilNextTimer());
    Drain();
    EXPECT_EQ(100u, msgqueue::UntilNextTimer()) << "taken: a full period from now";
    second.KillTimer(2);
    // With second's timer gone, first's remains: due at 300, and the clock stands at 140.
    EXPECT_EQ(160u, msgqueue::UntilNextTimer());

    // Posting from any thread, and sending across, wakes the outside loop.
    std::atomic<int> wakes = 0;
    msgqueue::SetWakeHandler([&] { ++wakes; });
    first.PostMessage(WM_USER);
    EXPECT_EQ(1, wakes);
    bool answered = false;
    // SendMessage from another thread waits until the window's own thread handles it, so the
    // worker gets no further until WaitServing below serves the message.
    std::thread worker([&] {
        second.SendMessage(WM_USER + 1);
        // The condition that WaitServing watches is changed through Change, so the waiting thread
        // notices it.
        msgqueue::Change([&] { answered = true; });
    });
    EXPECT_TRUE(msgqueue::WaitServing([&] { return answered; }, INFINITE));
    worker.join();
    // One wake for the post and one for the message sent across; Change adds none.
    EXPECT_EQ(2, wakes);
    // The handler refers to the local wakes, so it has to be removed before the test ends.
    msgqueue::SetWakeHandler({});
    first.PostMessage(WM_USER);
    EXPECT_EQ(2, wakes);
    Drain();
    first.KillTimer(1);

    child.DestroyWindow();
    own = msgqueue::OwnWindows();
    EXPECT_EQ(0, std::count(own.begin(), own.end(), static_cast<HWND>(&child)));
}

TEST(MessageQueue, TheKeyboardStateFollowsTheKeysTaken)
{
    Drain();
    Window window;
    window.Create("", "", 0, CRect(), nullptr, 0);
    window.PostMessage(WM_KEYDOWN, VK_CONTROL);
    // The state follows the messages taken from the queue, not the ones posted, so a key and the
    // modifiers before it are seen in step.
    EXPECT_EQ(0, GetKeyState(int(VK_CONTROL))) << "not yet taken";
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(0, GetKeyState(int(VK_CONTROL))) << "only looked at";
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // A key that is down sets the high bit of the short result, which makes it negative.
    EXPECT_LT(GetKeyState(int(VK_CONTROL)), 0);
    window.PostMessage(WM_KEYUP, VK_CONTROL);
    Drain();
    EXPECT_EQ(0, GetKeyState(int(VK_CONTROL)));
}

namespace {

constexpr UINT ID_START = 33089;

// Main window of the run loop test; it turns keys into commands before they are dispatched.
class AcceleratorFrame : public CWnd {
public:
    explicit AcceleratorFrame(HACCEL accelerators) : m_accelerators(accelerators) {}
    std::vector<UINT> commands;
    int idles = 0;

    // TRUE means the key became a command and is used up, so the window it was meant for does not
    // get it.
    BOOL PreTranslateMessage(MSG* pMsg) override { return TranslateAccelerator(m_hWnd, m_accelerators, pMsg); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        // For a command from an accelerator the high word holds its source, so the low word alone
        // is the id.
        commands.push_back(LOWORD(DWORD(wParam)));
        return TRUE;
    }
    void OnEnterIdle(UINT why, CWnd*)
    {
        EXPECT_EQ(MSGF_DIALOGBOX, why);
        ++idles;
    }

    DECLARE_MESSAGE_MAP()

private:
    HACCEL m_accelerators;
};

BEGIN_MESSAGE_MAP(AcceleratorFrame, CWnd)
ON_WM_ENTERIDLE()
END_MESSAGE_MAP()

class App : public CWinApp {
public:
    std::vector<LONG> idleCounts;
    std::vector<UINT> looked;  // every message the application saw before its window
    // Has to be set before Run, because OnIdle uses it without a check.
    ManualClock* clock = nullptr;

    BOOL OnIdle(LONG lCount) override
    {
        idleCounts.push_back(lCount);
        // TRUE asks for another idle call, so counts 0, 1 and 2 are seen. The third moves the
        // clock by 250, which makes the field's timer due, and FALSE lets the loop go back to
        // waiting.
        if (lCount < 2)
            return TRUE;
        // Idle work done: time passes until the window's timer is due.
        clock->Advance(250);
        return FALSE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        looked.push_back(pMsg->message);
        // The base class does the real work, leading the key to the frame's accelerators; without
        // this call no key would become a command.
        return CWinApp::PreTranslateMessage(pMsg);
    }
};

// Ends the run loop from its timer. OnTimer is not virtual, so the class needs its own message map
// entry to replace the handler of Window; key messages still reach the one inherited.
class StopWindow : public Window {
protected:
    void OnTimer(UINT_PTR id)
    {
        // Stops the timer so that it does not fire again after the quit is posted.
        KillTimer(id);
        PostQuitMessage(7);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StopWindow, Window)
ON_WM_TIMER()
END_MESSAGE_MAP()

}  // namespace

TEST(RunLoop, AcceleratorsTranslateKeysBeforeDispatchAndIdleTimeRunsWhenTheQueueIsEmpty)
{
    Drain();
    ManualClock clock;
    // An entry matches when the key and the exact set of modifiers agree, which is why F5 with
    // Ctrl down is not ID_START.
    const ACCEL table[] = {
        {FVIRTKEY | FCONTROL, 'N', WORD(ID_FILE_NEW)},
        {FVIRTKEY | FCONTROL | FSHIFT, 'S', WORD(ID_FILE_SAVE_AS)},
        {FVIRTKEY, WORD(VK_F5), WORD(ID_START)},
        {0, 'n', 1},  // a character entry: no key-down matches it
    };
    HACCEL accelerators = CreateAcceleratorTable(table, int(std::size(table)));
    ASSERT_NE(nullptr, accelerators);
    App app;
    app.clock = &clock;
    AcceleratorFrame frame(accelerators);
    frame.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);
    StopWindow field;
    field.Create("EDIT", "", WS_CHILD | WS_VISIBLE, CRect(), &frame, 1338);
    app.m_pMainWnd = &frame;
    EXPECT_EQ(&frame, AfxGetMainWnd());

    // In order: Ctrl+N, Ctrl+Shift+S, a plain N, a plain F5 and Ctrl+F5. The first, second and
    // fourth are in the table.
    const std::vector<std::pair<UINT, WPARAM>> keys = {
        {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'N'},        {WM_KEYUP, 'N'},        {WM_KEYDOWN, VK_SHIFT},
        {WM_KEYDOWN, 'S'},        {WM_KEYUP, VK_SHIFT},     {WM_KEYUP, VK_CONTROL}, {WM_KEYDOWN, 'N'},
        {WM_KEYDOWN, VK_F5},      {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_F5},    {WM_KEYUP, VK_CONTROL},
    };
    // All keys are queued before the loop starts, so the modifiers come out right only if the key
    // state follows each message as it is taken. They go to the field, though the accelerators
    // belong to its parent.
    for (const auto& [message, key] : keys)
        field.PostMessage(message, key);
    field.SetTimer(1, 250);

    // The result is the code that StopWindow gave to PostQuitMessage.
    EXPECT_EQ(7, app.Run());
    EXPECT_EQ((std::vector<UINT>{ID_FILE_NEW, ID_FILE_SAVE_AS, ID_START}), frame.commands);
    // The keys that were no accelerators reached the field; F5 with Ctrl is none.
    EXPECT_EQ((std::vector<WPARAM>{VK_CONTROL, VK_SHIFT, 'N', VK_CONTROL, VK_F5}), field.keys);
    // Twelve keys and one timer message. Accelerator keys are counted too, since App notes them
    // before they are translated.
    EXPECT_EQ(keys.size() + 1, app.looked.size()) << "every key and the timer; the quit ends the loop";
    EXPECT_EQ(UINT(WM_TIMER), app.looked.back());
    EXPECT_EQ((std::vector<LONG>{0, 1, 2}), app.idleCounts) << "idle once the keys were done, until it asked no more";

    // A modal message box on this thread tells the main window that it waits.
    HeadlessPrompt().Clear();
    // The box has no scripted answer and takes OK; what matters here is the idle message it sends
    // to m_pMainWnd.
    AfxMessageBox("Auto Save completed.");
    EXPECT_EQ(1, frame.idles);
    HeadlessPrompt().Clear();
    EXPECT_TRUE(DestroyAcceleratorTable(accelerators));
}

TEST(RunLoop, CtrlBreakInTheQueueEndsAProgress)
{
    Drain();
    ManualClock clock;
    InstallStringTable({
        {309, "Operation incomplete. User break after %d%%"},
        {319, "Adding atoms. %d (of %d) atoms checked. %d atoms created."},
    });
    // Keeps the latest status text, so the break message can be compared.
    struct StatusBar : CProgressSink {
        void SetStatusMessage(const CString& text) override { message = text; }
        CString message;
    } bar;
    CProgressService progress(&bar);
    Window view;
    view.Create("", "", WS_VISIBLE, CRect(), nullptr, 0);

    progress.BeginProgress(319);
    // Ctrl+Break arrives as two key-downs, Ctrl and then VK_CANCEL; the message after them is
    // there to show that the progress leaves others alone.
    view.PostMessage(WM_KEYDOWN, VK_CONTROL);
    view.PostMessage(WM_KEYDOWN, VK_CANCEL);
    view.PostMessage(WM_USER + 1);
    // A step looks at the keys once 200 have passed since the last look, so at 199 both keys stay
    // in the queue.
    clock.Advance(199);
    EXPECT_EQ(0, progress.StepProgress(10, 148));
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) << "a step not due reads no key";
    clock.Advance(1);
    // A step that is due takes one key-down. This one gets Ctrl, which does not break, so
    // VK_CANCEL waits for the next step that is due.
    EXPECT_EQ(0, progress.StepProgress(20, 148)) << "the first key taken is Ctrl, dropped";
    clock.Advance(200);
    // Now VK_CANCEL is taken and -1 tells the caller to stop. The text reports 25% because 37 of
    // 148 is a quarter.
    EXPECT_EQ(-1, progress.StepProgress(37, 148));
    EXPECT_STREQ("Operation incomplete. User break after 25%", bar.message);
    EXPECT_EQ(std::vector<UINT>{WM_USER + 1}, Messages(Drain())) << "other messages stay";
    EXPECT_LT(GetKeyState(int(VK_CONTROL)), 0) << "the dropped key counts as taken";
    // Releases Ctrl again, since the key state is shared and would otherwise stay down for
    // whatever runs next.
    view.PostMessage(WM_KEYUP, VK_CONTROL);
    Drain();
}

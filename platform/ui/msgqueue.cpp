/*
 * Keeps a queue for each thread that asks for one and finds a window's queue through a map keyed
 * by its handle; one lock guards the queues' contents and the map. Posting and sending add to the
 * target's queue, signal the shared condition variable and call the wake handler. Taking a message
 * first runs the waiting sends, then looks for a posted message, then for a due timer. A sender
 * sleeps in WaitLocked, which also runs what is sent to its own thread, until its result is filled
 * in. The lock is released while a window handles a sent message.
 */
#include "msgqueue.h"

#include "wnd.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Windows ask for 10 ms at least, as on the desktop.
constexpr UINT kMinimumElapse = 10;

// Shared by the waiting sender and the receiving queue, so it lives as long as either needs it.
// Both result and done are written under g_lock, where the sender reads them.
struct PendingSend {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
};

struct Timer {
    HWND hWnd;
    UINT_PTR id;
    DWORD elapse;
    DWORD last;  // when it was set or last fired
};

struct Queue {
    // CurrentQueue makes the queue in the thread it is for, so this initialiser records the right
    // thread.
    std::thread::id owner = std::this_thread::get_id();
    bool closed = false;  // its thread has ended
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<PendingSend>> sends;
    std::vector<Timer> timers;
    std::array<bool, 256> keysDown{};
    std::vector<HWND> windows;  // in the order they were made
};

// One lock and one signal for all queues: the traffic is small, and a waiter may wait for
// changes in two queues at once (its own sends and another thread's end).
std::mutex g_lock;
std::condition_variable g_changed;
// An entry shares ownership of the queue, so a window can outlast its thread and closed can still
// be read.
std::unordered_map<HWND, std::shared_ptr<Queue>> g_windows;
std::function<void()> g_wake;

using Lock = std::unique_lock<std::mutex>;

// The thread's queue closes with the thread: what was sent to it is answered with 0.
struct QueueHolder {
    std::shared_ptr<Queue> queue;
    ~QueueHolder()
    {
        if (!queue)
            return;
        Lock lock(g_lock);
        // From here on posts and sends to the thread's windows are refused. Marking the waiting
        // sends done releases their senders, who read the initial result 0.
        queue->closed = true;
        for (const auto& send : queue->sends)
            send->done = true;
        queue->sends.clear();
        queue->posted.clear();
        queue->timers.clear();
        g_changed.notify_all();
    }
};
thread_local QueueHolder t_holder;

Queue& CurrentQueue()
{
    if (!t_holder.queue)
        t_holder.queue = std::make_shared<Queue>();
    return *t_holder.queue;
}

// Runs what other threads sent to this queue, without the lock; true when there was any.
bool ServeSends(Lock& lock, Queue& queue)
{
    if (queue.sends.empty())
        return false;
    while (!queue.sends.empty()) {
        // Taken off the queue before the lock is released: if the window's code waits in turn, a
        // nested call must not run the same message again.
        const std::shared_ptr<PendingSend> send = queue.sends.front();
        queue.sends.pop_front();
        // IsWindow and much of what a window's code may call take g_lock, which a thread cannot
        // lock twice.
        lock.unlock();
        const LRESULT result =
            IsWindow(send->hWnd) ? send->hWnd->SendMessage(send->message, send->wParam, send->lParam) : 0;
        lock.lock();
        send->result = result;
        send->done = true;
        g_changed.notify_all();
    }
    return true;
}

// Waits for done() under the lock, serving sends; false when the time ran out first.
bool WaitLocked(Lock& lock, Queue& queue, const std::function<bool()>& done, DWORD milliseconds)
{
    // A fixed point in time, so neither wake-ups nor served messages extend the wait. With 0
    // milliseconds and nothing sent, done() is asked and the call returns at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        if (done())
            return true;
        // Serving releases the lock, so done() must be asked again before sleeping.
        if (ServeSends(lock, queue))
            continue;
        if (milliseconds == INFINITE)
            g_changed.wait(lock);
        else if (g_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return done();
    }
}

bool InRange(UINT message, UINT filterMin, UINT filterMax)
{
    // Because 0, 0 lets everything through, message number 0 cannot be picked out alone; 0 with a
    // higher maximum is an ordinary range.
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

// A thread message matches only the null filter; a window's, the window and its ancestors.
bool ForWindow(HWND target, HWND filter)
{
    if (!filter)
        return true;
    for (HWND w = target; w; w = w->GetParent())
        if (w == filter)
            return true;
    return false;
}

void TrackKeys(Queue& queue, const MSG& msg)
{
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        queue.keysDown[msg.wParam & 0xFF] = true;
    else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
        queue.keysDown[msg.wParam & 0xFF] = false;
}

// Milliseconds until the queue's next timer is due by the program clock; INFINITE without one.
DWORD UntilNextTimer(const Queue& queue, DWORD now)
{
    // INFINITE is the largest DWORD, so the first timer replaces it. A timer of 100 ms with 30 ms
    // passed gives 70; one that is overdue gives 0.
    DWORD wait = INFINITE;
    for (const Timer& timer : queue.timers) {
        const DWORD passed = now - timer.last;
        wait = std::min(wait, passed >= timer.elapse ? 0 : timer.elapse - passed);
    }
    return wait;
}

}  // namespace

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    Queue* own = hWnd ? nullptr : &CurrentQueue();
    Lock lock(g_lock);
    Queue* queue = own;
    if (hWnd) {
        const auto it = g_windows.find(hWnd);
        queue = it == g_windows.end() ? nullptr : it->second.get();
    }
    // The window may still be in the map although its thread has ended.
    if (!queue || queue->closed)
        return FALSE;
    queue->posted.push_back(msg);
    // All waiters share one condition variable, so waking just one could wake the wrong thread.
    g_changed.notify_all();
    if (g_wake)
        g_wake();
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    // WM_QUIT queues behind what was posted earlier. Having no window, it is found only with a
    // null window filter and a range that includes it.
    PostMessage(nullptr, WM_QUIT, WPARAM(exitCode), 0);
}

BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    Queue& queue = CurrentQueue();
    const DWORD now = GetTickCount();
    Lock lock(g_lock);
    // Runs before the loop takes an iterator, because the window code it calls may post messages
    // to this queue.
    ServeSends(lock, queue);
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!ForWindow(it->hwnd, hWnd) || !InRange(it->message, filterMin, filterMax))
            continue;
        *msg = *it;
        if (removeFlags & PM_REMOVE) {
            queue.posted.erase(it);
            TrackKeys(queue, *msg);
        }
        return TRUE;
    }
    if (!InRange(WM_TIMER, filterMin, filterMax))
        return FALSE;
    // Among due timers the first in the vector wins, not the latest. A 100 ms timer last fired at
    // 1000 and taken at 1250 gives one message and is next due at 1350; without PM_REMOVE it stays
    // due.
    for (Timer& timer : queue.timers) {
        if (!ForWindow(timer.hWnd, hWnd) || now - timer.last < timer.elapse)
            continue;
        *msg = MSG();
        msg->hwnd = timer.hWnd;
        msg->message = WM_TIMER;
        msg->wParam = timer.id;
        msg->time = now;
        // The next one is due a full period after this one is taken, however late it was.
        if (removeFlags & PM_REMOVE)
            timer.last = now;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax)
{
    Queue& queue = CurrentQueue();
    while (!PeekMessage(msg, hWnd, filterMin, filterMax, PM_REMOVE)) {
        const DWORD now = GetTickCount();
        Lock lock(g_lock);
        const size_t posted = queue.posted.size();
        WaitLocked(
            lock, queue, [&] { return queue.posted.size() != posted; }, UntilNextTimer(queue, now));
    }
    return msg->message != WM_QUIT;
}

void WaitMessage()
{
    Queue& queue = CurrentQueue();
    const DWORD now = GetTickCount();
    Lock lock(g_lock);
    // ServeSends releases the lock only if it had something to run, and then this returns.
    // Otherwise the lock is held from these tests into the wait, so no post can slip in between.
    if (!queue.posted.empty() || UntilNextTimer(queue, now) == 0 || ServeSends(lock, queue))
        return;
    const size_t posted = queue.posted.size();
    bool served = false;
    WaitLocked(
        lock, queue,
        [&] {
            // WaitLocked asks this before it serves, so a send is noticed while still queued. That
            // ends the wait, and the ServeSends call below runs it.
            served = served || !queue.sends.empty();
            return served || queue.posted.size() != posted;
        },
        UntilNextTimer(queue, now));
    ServeSends(lock, queue);
}

LRESULT DispatchMessage(const MSG* msg)
{
    // The window may have been removed after the message was taken, since RemoveWindow clears the
    // queue but not the caller's copy.
    return msg->hwnd && IsWindow(msg->hwnd) ? msg->hwnd->SendMessage(msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL IsWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_lock);
    return hWnd && g_windows.count(hWnd) != 0;
}

SHORT GetKeyState(int virtualKey)
{
    const Queue& queue = CurrentQueue();
    std::lock_guard<std::mutex> lock(g_lock);
    // Only the sign bit is reported; the low bit, which Windows uses for the toggle state, stays
    // 0.
    return queue.keysDown[size_t(virtualKey) & 0xFF] ? SHORT(-32768) : SHORT(0);
}

namespace msgqueue {

void AddWindow(HWND hWnd)
{
    // Also makes sure that t_holder.queue, used below, is not null.
    Queue& own = CurrentQueue();
    std::lock_guard<std::mutex> lock(g_lock);
    const auto [it, added] = g_windows.try_emplace(hWnd, t_holder.queue);
    // Adding a window again from its own thread changes nothing. From another thread it moves to
    // the end of that thread's list.
    if (!added) {
        if (it->second == t_holder.queue)
            return;
        std::erase(it->second->windows, hWnd);
        it->second = t_holder.queue;
    }
    own.windows.push_back(hWnd);
}

void RemoveWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = g_windows.find(hWnd);
    if (it == g_windows.end())
        return;
    Queue& queue = *it->second;
    // A handle is the window's address, which a new window may get: nothing of the old one may
    // reach it.
    std::erase_if(queue.posted, [hWnd](const MSG& msg) { return msg.hwnd == hWnd; });
    std::erase_if(queue.timers, [hWnd](const Timer& timer) { return timer.hWnd == hWnd; });
    std::erase(queue.windows, hWnd);
    // Comes last: if the window's thread has ended, this may free the queue that the reference
    // above points to.
    g_windows.erase(it);
}

bool OnOwnThread(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = g_windows.find(hWnd);
    return it != g_windows.end() && it->second->owner == std::this_thread::get_id();
}

bool IsPosted(HWND hWnd, UINT message, WPARAM wParam)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = g_windows.find(hWnd);
    return it != g_windows.end() &&
           std::any_of(it->second->posted.begin(), it->second->posted.end(),
                       [&](const MSG& m) { return m.hwnd == hWnd && m.message == message && m.wParam == wParam; });
}

LRESULT SendAcross(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Queue& own = CurrentQueue();
    const auto send = std::make_shared<PendingSend>(PendingSend{hWnd, message, wParam, lParam});
    Lock lock(g_lock);
    const auto it = g_windows.find(hWnd);
    // Tested under the same lock as the push. A queue that closes later finds the send and marks
    // it done, so the endless wait below still ends.
    if (it == g_windows.end() || it->second->closed)
        return 0;
    it->second->sends.push_back(send);
    g_changed.notify_all();
    if (g_wake)
        g_wake();
    // Messages sent to the calling thread run inside this call, so its state may have changed by
    // the time this returns.
    WaitLocked(
        lock, own, [&] { return send->done; }, INFINITE);
    return send->result;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse)
{
    // 0 is the return value for failure, so it cannot serve as an id.
    if (id == 0)
        return 0;
    const DWORD now = GetTickCount();
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = g_windows.find(hWnd);
    if (it == g_windows.end())
        return 0;
    std::vector<Timer>& timers = it->second->timers;
    const Timer timer{hWnd, id, std::max(elapse, kMinimumElapse), now};
    const auto existing =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hWnd == hWnd && t.id == id; });
    // Setting an existing id again restarts its period and keeps its place in the order.
    if (existing != timers.end())
        *existing = timer;
    else
        timers.push_back(timer);
    g_changed.notify_all();
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = g_windows.find(hWnd);
    if (it == g_windows.end())
        return FALSE;
    // PeekMessage makes WM_TIMER from the timer itself and does not queue it, so no tick is left
    // waiting.
    return std::erase_if(it->second->timers, [&](const Timer& t) { return t.hWnd == hWnd && t.id == id; }) != 0;
}

bool WaitServing(const std::function<bool()>& done, DWORD milliseconds)
{
    Queue& own = CurrentQueue();
    Lock lock(g_lock);
    return WaitLocked(lock, own, done, milliseconds);
}

std::vector<HWND> OwnWindows()
{
    if (!t_holder.queue)
        return {};
    std::lock_guard<std::mutex> lock(g_lock);
    // A copy, so the caller can walk it while windows come and go.
    return t_holder.queue->windows;
}

DWORD UntilNextTimer()
{
    const Queue& queue = CurrentQueue();
    const DWORD now = GetTickCount();
    std::lock_guard<std::mutex> lock(g_lock);
    // The :: is needed, as the plain name would find this namespace's own function.
    return ::UntilNextTimer(queue, now);
}

void SetWakeHandler(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // The handler is called under this lock, so once this returns the former one is no longer
    // running.
    g_wake = std::move(wake);
}

void Change(const std::function<void()>& change)
{
    std::lock_guard<std::mutex> lock(g_lock);
    // State that a done() reads should change here; otherwise a waiter could test it just before
    // the change and sleep through the signal. The change must not call functions that take the
    // lock.
    change();
    g_changed.notify_all();
}

}  // namespace msgqueue

// The message queues. Every thread has one, made when it first asks: messages posted to a window
// wait in the queue of the window's thread, messages sent to it from another thread wait there
// to be run, and the thread's timers and keyboard state live there. A thread takes its messages
// with PeekMessage or GetMessage and hands them to their windows with DispatchMessage; the run
// loop (CWinThread::Run) does this with idle processing in between. Waiting for a message, for a
// sent message's result or for a worker thread keeps serving what other threads send meanwhile,
// so two threads that send to each other never deadlock.
#pragma once

#include "messages.h"
#include "platform/os/system.h"

#include <functional>
#include <memory>
#include <vector>

// PeekMessage: take the message, or leave it in the queue.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Puts a message on the queue of the window's thread, from any thread; a null window posts it to
// the calling thread's own queue. FALSE for a window that does not exist.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Posts WM_QUIT (wParam the exit code) to the calling thread's queue.
void PostQuitMessage(int exitCode);

// The first message of the calling thread's queue for the window (or its children; null: any)
// whose number lies in the range (0, 0: any); with PM_REMOVE it leaves the queue. Posted messages
// come first in order, then a timer whose time has come. Messages sent by other threads are run
// first. FALSE when there is none.
BOOL PeekMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Takes the next message as PeekMessage does, waiting for one; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hWnd, UINT filterMin, UINT filterMax);
// Waits until something new arrives in the calling thread's queue; a message sent by another
// thread is run, and then it returns.
void WaitMessage();
// Whether the handle is a window that exists; from any thread.
BOOL IsWindow(HWND hWnd);
// Hands the message to its window; 0 for a thread message or a window that is gone.
LRESULT DispatchMessage(const MSG* msg);

// The key's state as of the keyboard messages the thread has taken from its queue: negative
// while the key is down.
SHORT GetKeyState(int virtualKey);

// Our own parts of the queue that windows and threads use.
namespace msgqueue {

// The window now belongs to the calling thread; messages for it go to that thread's queue.
void AddWindow(HWND hWnd);
// The window is gone: its waiting messages and timers go with it.
void RemoveWindow(HWND hWnd);
// Whether the window belongs to the calling thread.
bool OnOwnThread(HWND hWnd);
// Whether that message with that wParam waits in the queue of the window's thread for it.
bool IsPosted(HWND hWnd, UINT message, WPARAM wParam);
// Hands the message to the window's thread and waits for its result, serving what is sent to
// the calling thread meanwhile; 0 when the window or its thread is gone.
LRESULT SendAcross(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse);
BOOL KillTimer(HWND hWnd, UINT_PTR id);

// Waits until done() holds (it is asked under the queues' lock, and again whenever a thread
// changes something) or the milliseconds of real time have passed (INFINITE: never), serving
// what other threads send to the calling thread meanwhile. TRUE when done() held.
bool WaitServing(const std::function<bool()>& done, DWORD milliseconds);
// The windows that belong to the calling thread, in the order they were made.
std::vector<HWND> OwnWindows();
// Milliseconds until the calling thread's next timer is due by the program clock; INFINITE
// without one.
DWORD UntilNextTimer();
// An outside event loop (the on-screen backend's) that waits in its own way is woken by this
// whenever a message is posted or sent to any queue, from whichever thread. It is called with
// the queues locked, so it must not touch them; empty for none.
void SetWakeHandler(std::function<void()> wake);

// Makes a change under the queues' lock and tells the waiters.
void Change(const std::function<void()>& change);

}  // namespace msgqueue

// CWinThread: a thread of the program. The application object is the user-interface thread and
// runs its message loop here; AfxBeginThread starts a worker that runs one function. A worker
// touches windows only through SendMessage and PostMessage, which run on the user-interface
// thread; waiting for a worker keeps serving what it sends, so the wait never deadlocks.
#pragma once

#include "cmdtarget.h"
#include "msgqueue.h"

#include <memory>

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);

constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
// AfxBeginThread: make the thread but start it only with ResumeThread.
constexpr DWORD CREATE_SUSPENDED = 0x4;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    // The thread that constructs the object (the application object: the user-interface thread).
    CWinThread();
    // A worker that will run proc(param); AfxBeginThread makes and starts it.
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    // A worker that still runs is waited for.
    ~CWinThread() override;

    // The window the thread's message loop serves; the application's main window.
    CWnd* m_pMainWnd = nullptr;
    // A worker deletes its object when its function returns; clear it to wait for the worker
    // and read its exit code.
    BOOL m_bAutoDelete = TRUE;

    // Starts a worker made with CREATE_SUSPENDED; returns 1 then, 0 when it was running already.
    DWORD ResumeThread();
    // Before the worker starts: a priority below normal lets the user-interface thread, and what
    // it starts, run first whenever both want a core; the threads the worker starts share it.
    BOOL SetThreadPriority(int priority);
    // WAIT_OBJECT_0 once the worker has ended, WAIT_TIMEOUT when it still runs after that many
    // milliseconds of real time (INFINITE: no limit). Serves what is sent to the calling
    // thread meanwhile.
    DWORD WaitForExit(DWORD milliseconds);
    // The worker's result; FALSE while it runs.
    BOOL GetExitCode(DWORD* exitCode) const;

    // The message loop of the thread (see msgqueue.h).
    virtual BOOL InitInstance() { return FALSE; }
    // The loop: while the queue is empty, OnIdle with a count from 0 until it answers FALSE;
    // then the messages, each through PumpMessage, until WM_QUIT. Returns ExitInstance.
    virtual int Run();
    // Takes one message and, unless PreTranslateMessage took it, dispatches it; FALSE for WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle work; TRUE asks for another call with the next count. The first call updates the
    // bars of the main window (WM_IDLEUPDATECMDUI).
    virtual BOOL OnIdle(LONG lCount);
    // Hands the message to PreTranslateMessage of its window and the window's parents up to the
    // main window; TRUE when one took it. The application overrides this to look first.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The exit code: WM_QUIT's.
    virtual int ExitInstance();

    CWnd* GetMainWnd() { return m_pMainWnd; }

protected:
    MSG m_msgCur;

private:
    struct Worker;
    std::shared_ptr<Worker> m_worker;
};

// Makes a worker that runs pfnThreadProc(pParam) at the priority and, unless CREATE_SUSPENDED,
// starts it. The stack size and security are the system's.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                           UINT nStackSize = 0, DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);
// The calling thread's object: a worker's, or the application object on its thread; else null.
CWinThread* AfxGetThread();
// The main window of the calling thread's object; the application's when the thread has none.
CWnd* AfxGetMainWnd();

/*
 * Runs a worker function on its own std::thread, and a message loop on the thread that calls Run.
 * ResumeThread starts the worker, whose end and exit code travel through a shared Worker record
 * that WaitForExit and GetExitCode read. The priority must be set, and m_bAutoDelete cleared if
 * the object is to be kept, before that start. A per-thread pointer lets AfxGetThread find the
 * calling thread's object.
 */
#include "thread.h"

#include "app.h"
#include "wnd.h"

#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

struct CWinThread::Worker {
    AFX_THREADPROC proc;
    LPVOID param;
    std::thread thread;
    bool started = false;
    int priority = THREAD_PRIORITY_NORMAL;
    std::atomic<bool> ended{false};
    std::atomic<DWORD> exitCode{0};
};

namespace {

thread_local CWinThread* t_current = nullptr;

// A priority below normal raises the calling thread's niceness above the program's; a thread's
// niceness is its own on this system, and threads it starts inherit it.
void LowerCallingThread(int priority)
{
    if (priority >= THREAD_PRIORITY_NORMAL)
        return;
    // With the program at niceness 0, THREAD_PRIORITY_LOWEST gives 10 and
    // THREAD_PRIORITY_BELOW_NORMAL gives 5.
    const int lower = priority <= THREAD_PRIORITY_LOWEST ? 10 : 5;
    const id_t self = id_t(gettid());
    // Failing leaves the thread at the program's priority, which is no fault.
    (void)setpriority(PRIO_PROCESS, self, getpriority(PRIO_PROCESS, self) + lower);
}

}  // namespace

CWinThread::CWinThread()
{
    // The first object constructed on a thread stays its current one; a later one does not
    // displace it.
    if (!t_current)
        t_current = this;
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : m_worker(std::make_shared<Worker>())
{
    m_worker->proc = pfnThreadProc;
    m_worker->param = pParam;
}

CWinThread::~CWinThread()
{
    if (t_current == this)
        t_current = nullptr;
    // An auto-deleting worker was detached, so it is not joinable and does not wait for itself
    // here. For the others WaitForExit comes first, because a bare join would block a worker that
    // is sending to this thread.
    if (m_worker && m_worker->thread.joinable()) {
        WaitForExit(INFINITE);
        m_worker->thread.join();
    }
}

DWORD CWinThread::ResumeThread()
{
    if (!m_worker || m_worker->started)
        return 0;
    m_worker->started = true;
    const std::shared_ptr<Worker> worker = m_worker;
    // An object that deletes itself cannot be waited for, so nobody joins its thread.
    const bool autoDelete = m_bAutoDelete;
    std::thread thread([this, worker, autoDelete] {
        t_current = this;
        LowerCallingThread(worker->priority);
        const UINT code = worker->proc(worker->param);
        msgqueue::Change([&] {
            // The code is stored before ended is set, so GetExitCode, which tests ended first,
            // cannot read an unfinished result.
            worker->exitCode = code;
            worker->ended = true;
        });
        if (autoDelete)
            delete this;
    });
    // An auto-deleting object may already be gone by now, so from here on only the local copies
    // are used, not members.
    if (autoDelete)
        thread.detach();
    else
        worker->thread = std::move(thread);
    return 1;
}

BOOL CWinThread::SetThreadPriority(int priority)
{
    if (!m_worker || m_worker->started)
        return FALSE;
    m_worker->priority = priority;
    return TRUE;
}

DWORD CWinThread::WaitForExit(DWORD milliseconds)
{
    if (!m_worker || !m_worker->started)
        return WAIT_FAILED;
    // This reference keeps the record alive for the condition even if the object is deleted while
    // the wait serves messages.
    const std::shared_ptr<Worker> worker = m_worker;
    return msgqueue::WaitServing([&] { return worker->ended.load(); }, milliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CWinThread::GetExitCode(DWORD* exitCode) const
{
    if (!m_worker || !m_worker->ended)
        return FALSE;
    *exitCode = m_worker->exitCode;
    return TRUE;
}

int CWinThread::Run()
{
    BOOL idle = TRUE;
    LONG count = 0;
    for (;;) {
        // PM_NOREMOVE leaves the message in the queue for PumpMessage. Once OnIdle answers FALSE,
        // control falls through to PumpMessage, whose GetMessage waits; each message handled
        // rearms idling with count 0.
        while (idle && !PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            if (!OnIdle(count++))
                idle = FALSE;
        do {
            if (!PumpMessage())
                return ExitInstance();
            idle = TRUE;
            count = 0;
        } while (PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur))
        DispatchMessage(&m_msgCur);
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // The bars of the main window follow their update handlers.
    CWnd* main = GetMainWnd();
    if (lCount == 0 && main && IsWindow(main->GetSafeHwnd())) {
        main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* main = GetMainWnd();
    return CWnd::WalkPreTranslateTree(main ? main->GetSafeHwnd() : nullptr, pMsg);
}

int CWinThread::ExitInstance()
{
    // Run calls this straight after PumpMessage answers FALSE, so m_msgCur still holds WM_QUIT.
    return int(m_msgCur.wParam);
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT, DWORD dwCreateFlags, void*)
{
    CWinThread* thread = new CWinThread(pfnThreadProc, pParam);
    // This has to precede ResumeThread, since a started worker refuses a new priority.
    thread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        thread->ResumeThread();
    // A running worker that deletes itself may end before the caller uses this pointer. To wait
    // for it or read its exit code, pass CREATE_SUSPENDED, clear m_bAutoDelete, then call
    // ResumeThread.
    return thread;
}

CWinThread* AfxGetThread()
{
    return t_current;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    if (thread && thread->GetMainWnd())
        return thread->GetMainWnd();
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

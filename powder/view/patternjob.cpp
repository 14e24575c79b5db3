#include "patternjob.h"

#include "platform/ui/msgqueue.h"
#include "platform/ui/thread.h"

CPatternJob::CPatternJob(CStructure& structure, HWND window, UINT message)
    : m_calculation(structure), m_window(window), m_message(message)
{
    // Below the picture: turning a large structure must not wait for the pattern.
    m_thread = AfxBeginThread(&CPatternJob::Work, this, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
    // Without a worker the calculation runs here, and the message comes all the same.
    if (!m_thread) {
        Work(this);
        return;
    }
    m_thread->m_bAutoDelete = FALSE;
    m_thread->ResumeThread();
}

CPatternJob::~CPatternJob()
{
    if (!m_thread)
        return;
    m_thread->WaitForExit(INFINITE);
    delete m_thread;
}

UINT CPatternJob::Work(LPVOID param)
{
    auto* job = static_cast<CPatternJob*>(param);
    job->m_calculation.Run(false);
    // A window gone meanwhile takes no message.
    PostMessage(job->m_window, job->m_message);
    return 0;
}

int CPatternJob::Install(CStructure& structure, int* missingElement)
{
    return m_calculation.Install(structure, missingElement);
}

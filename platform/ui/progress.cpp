/*
 * Reports the progress of long operations to a sink and watches for the break key. An operation
 * calls BeginProgress, then one of the step methods repeatedly, then EndProgress. m_stamp, the
 * time of the last report, is shared by the steps and the count panes and limits how often they do
 * any work. A headless sink and service stand in where none is set.
 */
#include "progress.h"

#include "msgqueue.h"
#include "platform/os/system.h"

namespace {

constexpr DWORD kStepInterval = 200;
constexpr DWORD kQuietDelay = 1500;
constexpr int kBarRange = 1024;

CProgressSink g_headlessSink;
CProgressService* g_current = nullptr;

// In 64 bits, so that very long operations cannot overflow the product.
int Scale(int i, int n, int range)
{
    // n must not be 0. Step 50 of 200 on a range of 1024 gives 256.
    return int(LONGLONG(i) * range / n);
}

bool TakeBreakKey()
{
    MSG msg;
    // Takes at most one keyboard message from the queue per call, whichever key it is for; keys
    // other than break are dropped.
    return PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE) && msg.message == WM_KEYDOWN &&
           msg.wParam == VK_CANCEL;
}

}  // namespace

CProgressService::CProgressService(CProgressSink* sink)
    : m_sink(sink ? sink : &g_headlessSink), m_takeBreakKey(TakeBreakKey)
{
}

void CProgressService::SetSink(CProgressSink* sink)
{
    m_sink = sink ? sink : &g_headlessSink;
}

void CProgressService::SetBreakKeyTest(std::function<bool()> takeBreakKey)
{
    m_takeBreakKey = std::move(takeBreakKey);
}

bool CProgressService::Due(DWORD interval) const
{
    // Unsigned difference: the tick count may wrap.
    return GetTickCount() - m_stamp >= interval;
}

int CProgressService::BeginProgress(int stringId)
{
    if (m_bar || m_text)
        m_sink->DestroyProgressControls();
    m_sink->DoWaitCursor(1);
    // A negative string id asks for a quiet run: the bar stays hidden at first and there is no
    // text.
    const bool quiet = stringId < 0;
    m_sink->CreateProgressControls(quiet);
    m_bar = true;
    m_barHidden = quiet;
    m_text = !quiet;
    if (!quiet) {
        CString format;
        if (format.LoadString(UINT(stringId)))
            m_format = format;
    }
    // Counting starts here, so even the first step waits for its interval.
    m_stamp = GetTickCount();
    return 1;
}

int CProgressService::StepProgress(int i, int n, int a, int b)
{
    if (!Due(kStepInterval))
        return 0;
    m_stamp = GetTickCount();
    if (m_takeBreakKey()) {
        // On a break the operation is ended here, with the percentage reached in the message; the
        // -1 says that there is no second value.
        EndProgress(IDS_PROGRESS_USER_BREAK, Scale(i, n, 100), -1);
        return -1;
    }
    if (m_bar)
        m_sink->SetProgressPos(Scale(i, n, kBarRange));
    if (m_text) {
        CString text;
        text.Format(m_format, i, n, a, b);
        m_sink->SetProgressText(text);
    }
    // Not throttled, because the stamp has just been renewed and a throttled call would return at
    // once.
    UpdateCountPanes(FALSE);
    return 0;
}

int CProgressService::StepProgressQuiet(int i, int n)
{
    if (m_bar && m_barHidden) {
        // The stamp is left alone until the bar appears, so the delay runs from BeginProgress and
        // quick operations show no bar.
        if (!Due(kQuietDelay))
            return 0;
        m_sink->ShowProgressBar();
        m_barHidden = false;
    }
    if (!Due(kStepInterval))
        return 0;
    m_stamp = GetTickCount();
    // Unlike StepProgress, this reports the break and leaves the controls up; ending the operation
    // is the caller's part.
    if (m_takeBreakKey())
        return 1;
    if (m_bar)
        m_sink->SetProgressPos(Scale(i, n, kBarRange));
    return 0;
}

int CProgressService::EndProgress(int stringId, int value1, int value2)
{
    const bool running = m_bar || m_text;
    if (running)
        m_sink->DestroyProgressControls();
    m_bar = m_text = m_barHidden = false;
    m_sink->DoWaitCursor(-1);
    // With nothing running there is no message, and the 0 tells the caller so.
    if (!running)
        return 0;
    CString format;
    if (format.LoadString(UINT(stringId))) {
        CString text;
        if (value2 < 0)
            text.Format(format, value1);
        else
            text.Format(format, value1, value2);
        m_sink->SetStatusMessage(text);
    }
    return 1;
}

int CProgressService::ShowStatusMessage(int stringId, int value)
{
    CString format;
    if (format.LoadString(UINT(stringId))) {
        CString text;
        text.Format(format, value);
        m_sink->SetStatusMessage(text);
    }
    return 1;
}

int CProgressService::UpdateCountPanes(BOOL throttle)
{
    if (throttle) {
        if (!Due(kStepInterval))
            return 0;
        m_stamp = GetTickCount();
    }
    int atoms = 0, bonds = 0, polyhedra = 0;
    if (m_sink->GetDocumentCounts(atoms, bonds, polyhedra)) {
        CString format, atomText, bondText, polyhedraText;
        format.LoadString(IDS_COUNT_ATOMS);
        atomText.Format(format, atoms);
        format.LoadString(IDS_COUNT_BONDS);
        bondText.Format(format, bonds);
        format.LoadString(IDS_COUNT_POLYHEDRA);
        polyhedraText.Format(format, polyhedra);
        m_sink->SetCountPanes(atomText, bondText, polyhedraText);
    }
    // The break key is tested in throttled calls alone; StepProgress has made its own test before
    // it calls here.
    return throttle && m_takeBreakKey() ? 1 : 0;
}

CProgressService& CurrentProgress()
{
    static CProgressService headless;
    return g_current ? *g_current : headless;
}

void SetCurrentProgress(CProgressService* service)
{
    // A null pointer brings back the headless service. The pointer is merely stored, so the
    // service must outlive its use here.
    g_current = service;
}

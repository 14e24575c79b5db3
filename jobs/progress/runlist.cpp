/*
 * Keeps the list of engine runs and turns what the engine leaves in its job folder into row states
 * and window messages. Each poll pass goes over the rows: a row whose engine still works has its
 * progress line and message log read, and one whose engine is gone is judged once and then no
 * longer watched. Messages that are sent run their handlers in the middle of a pass and may add or
 * remove rows, so rows are tracked by serial and looked up again after each such message. The
 * dialog part only mirrors the rows, through ShowSelected, while its window exists.
 */
#include "runlist.h"

#include "progressgraph.h"

#include "jobs/diff42.h"
#include "model/base/programmessages.h"

#include "platform/core/file.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/thread.h"
#include "platform/ui/wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The tries follow one another without a pause; when all fail, the line is simply read again in
// the next pass.
constexpr int ProgressLineTries = 3;
// What begins the engine's error lines in its message log.
constexpr const char* ErrorMark = "!!! ERROR";
constexpr UINT IDS_RESUME = 708;
constexpr UINT IDS_STOP = 711;
constexpr const char* ViewerSection = "Pelorin-Kernel";
// Start value of both coordinates before the stored text is scanned, so it also stands for a
// missing or unreadable entry.
constexpr int UnsetPosition = -999;
// The engine's progress line carries no control parameter, so records made from it get this mark
// instead.
constexpr float NoControlParameter = -999.0f;
// The engine's progress line; the final form skips the seed.
constexpr const char* ProgressLineFormat =
    "seed = %d stepnumber = %ld R-factor = %f %% Cost Function = %f %f%% finished";
// The starred seed is read but neither stored nor counted, so a complete line yields 4 here and 5
// with the format above.
constexpr const char* FinalLineFormat = "seed = %*d stepnumber = %ld R-factor = %f %% Cost Function = %f %f%% finished";

// All lines of a text file the engine may be writing; FALSE when it cannot be opened.
BOOL ReadEngineLines(const CString& path, CStringArray& lines)
{
    CStdioFile file;
    // shareDenyNone lets the engine go on writing while the file is open here; a stricter mode
    // could make its own access fail.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    return TRUE;
}

// FALSE for a file that cannot be opened and also for an empty one, since ReadString then finds no
// line.
BOOL ReadFirstLine(const CString& path, CString& line)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    return file.ReadString(line);
}

// A file that holds at least one byte.
bool HasContent(const CString& path)
{
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary) && file.GetLength() > 0;
}

}  // namespace

// The name is appended to the folder as it stands, so the folder must end in a slash. modeCreate
// empties an existing request, which makes a repeated call harmless to the first.
bool CreateFinishRequest(const CString& folder)
{
    CFile file;
    if (!file.Open(folder + FinishRequestName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return false;
    file.Close();
    return true;
}

// The process and the seed's snapshot are shared pointers, so both rows then refer to the same
// objects, while the document and job stay plain unowned pointers. The copy constructor comes
// through here as well, hence a freshly copied row starts without ended seeds.
CDiff42ProcessInfo& CDiff42ProcessInfo::operator=(const CDiff42ProcessInfo& other)
{
    if (this == &other)
        return *this;
    m_process = other.m_process;
    m_detached = other.m_detached;
    m_exitCode = other.m_exitCode;
    m_document = other.m_document;
    m_job = other.m_job;
    m_folder = other.m_folder;
    m_title = other.m_title;
    m_jobName = other.m_jobName;
    m_jobNumber = other.m_jobNumber;
    m_firstResult = other.m_firstResult;
    m_state = other.m_state;
    m_seed = other.m_seed;
    m_loopCount = other.m_loopCount;
    m_local = other.m_local;
    m_finishRequested = other.m_finishRequested;
    m_cause = other.m_cause;
    m_seedStart = other.m_seedStart;
    m_steps.Copy(other.m_steps);
    m_startElements = other.m_startElements;
    return *this;
}

// Copies the records and leaves m_steps untouched. PollRunning clears them afterwards for the next
// seed, whereas PollEnded lets them stay so that the chart still shows the finished run.
int CDiff42ProcessInfo::EndSeed()
{
    if (m_steps.IsEmpty())
        return -1;
    CDiff42ProcessSeedInfo ended;
    ended.seed = m_seed;
    ended.steps.assign(m_steps.GetData(), m_steps.GetData() + m_steps.GetSize());
    m_endedSeeds.push_back(std::move(ended));
    return int(m_endedSeeds.size()) - 1;
}

// OnInitDialog and OnCancel are missing here because they are virtual overrides that the base
// class calls itself.
BEGIN_MESSAGE_MAP(CDiff42ProgressDlg, CDialog)
ON_WM_DESTROY()
ON_CBN_SELCHANGE(IDC_VIEWER_RUNS, &CDiff42ProgressDlg::OnChoose)
ON_BN_CLICKED(IDC_VIEWER_STOP, &CDiff42ProgressDlg::OnStopResume)
ON_BN_CLICKED(IDC_VIEWER_REMOVE, &CDiff42ProgressDlg::OnRemove)
END_MESSAGE_MAP()

CDiff42ProgressDlg::CDiff42ProgressDlg() : CDialog(IDD_PROGRESS_VIEWER) {}

// The window is made once; after OnCancel has hidden it, the next call shows the same window with
// its contents.
void CDiff42ProgressDlg::ShowViewer(CWnd* parent)
{
    if (!GetSafeHwnd() && !Create(IDD_PROGRESS_VIEWER, parent))
        return;
    ShowWindow(SW_SHOW);
}

void CDiff42ProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIEWER_RUNS, m_choice);
    DDX_Control(pDX, IDC_VIEWER_CHART, m_chart);
}

BOOL CDiff42ProgressDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_choice and m_chart to their controls.
    // Nothing may be added to the combo box before it.
    CDialog::OnInitDialog();
    // Rows may have been added long before the window existed. They go in by list order, since a
    // combo box index is used as a row index everywhere else.
    for (const CDiff42ProcessInfo& row : m_rows)
        m_choice.AddString(row.m_title);
    CRect rect;
    GetWindowRect(&rect);
    int x = UnsetPosition, y = UnsetPosition;
    // OnDestroy writes this entry in the same "%d,%d" form. Without an entry both values keep
    // UnsetPosition and the default place is used.
    ScanFormat(AfxGetApp()->GetProfileString(ViewerSection, "ProgressDlgPosition").GetString(), "%d,%d", &x, &y);
    if (x == UnsetPosition && y == UnsetPosition) {
        // The main window's right and bottom edges.
        CRect main;
        if (CWnd* window = AfxGetMainWnd()) {
            window->GetWindowRect(&main);
            // With the main window's right edge at 1200 and a viewer 300 wide, x becomes 900, so
            // the two right edges meet.
            x = main.right - rect.Width();
            y = main.bottom - rect.Height();
        } else {
            x = rect.left;
            y = rect.top;
        }
    } else {
        // At least half of the window stays on the screen.
        const int width = rect.Width(), height = rect.Height();
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // For a viewer 300 wide on a screen of 1920, x is held between -150 and 1770. This matters
        // when the position was stored on a larger desktop.
        x = std::min(std::max(x, -width / 2), screenWidth - width / 2);
        y = std::min(std::max(y, -height / 2), screenHeight - height / 2);
    }
    MoveWindow(x, y, rect.Width(), rect.Height());
    // Earlier calls did nothing without a window, so the selection made until now is shown here
    // for the first time.
    ShowSelected();
    return TRUE;
}

void CDiff42ProgressDlg::OnDestroy()
{
    // The window still exists at this point, so its rectangle can be read before the base class
    // finishes the destruction.
    CRect rect;
    GetWindowRect(&rect);
    CString position;
    position.Format("%d,%d", int(rect.left), int(rect.top));
    AfxGetApp()->WriteProfileString(ViewerSection, "ProgressDlgPosition", position);
    CDialog::OnDestroy();
}

// The base version is left out on purpose of the modeless window: it would end the dialog as a
// modal one does, without destroying it.
void CDiff42ProgressDlg::OnCancel()
{
    // With runs listed the viewer only hides; their rows live on.
    if (m_rows.empty())
        DestroyWindow();
    else
        ShowWindow(SW_HIDE);
}

void CDiff42ProgressDlg::OnChoose()
{
    // Without a choice GetCurSel gives -1, which SelectProcess takes as no selection.
    SelectProcess(m_choice.GetCurSel());
}

// One button serves both purposes, and its meaning depends on IsWatched just as its label does in
// ShowSelected. Resuming is left to the message window, which receives the row index.
void CDiff42ProgressDlg::OnStopResume()
{
    if (!IsValidIndex(m_selected))
        return;
    CDiff42ProcessInfo& row = GetRow(m_selected);
    if (!row.IsWatched()) {
        Post(WM_RESUMEJOB, WPARAM(m_selected), 0);
        return;
    }
    // The state changes only when the request file could be made. Otherwise the row stays as it
    // was and the button stays enabled for another try.
    if (CreateFinishRequest(row.m_folder)) {
        row.m_state = RUN_FINISH_REQUESTED;
        row.m_finishRequested = true;
    }
    ShowSelected();
}

void CDiff42ProgressDlg::OnRemove()
{
    // A watched row is refused here, so the button cannot drop a run whose engine still works;
    // RemoveProcess itself would accept it.
    if (IsValidIndex(m_selected) && !GetRow(m_selected).IsWatched())
        RemoveProcess(m_selected);
}

// UpdateWindow paints at once instead of leaving the invalid area for a later WM_PAINT.
void CDiff42ProgressDlg::RedrawChart()
{
    m_chart.Invalidate(TRUE);
    m_chart.UpdateWindow();
}

// The chart holds its own copy of the records, state and seed. Each change to the selected row
// therefore needs this call before it can be seen.
void CDiff42ProgressDlg::ShowSelected()
{
    if (!GetSafeHwnd())
        return;
    m_choice.SetCurSel(m_selected);
    CWnd* stop = GetDlgItem(IDC_VIEWER_STOP);
    CWnd* remove = GetDlgItem(IDC_VIEWER_REMOVE);
    if (!IsValidIndex(m_selected)) {
        // Without a row the chart is set back to no records, state 0 and seed -1, so nothing of
        // the last run remains visible.
        m_chart.m_steps.RemoveAll();
        m_chart.m_state = 0;
        m_chart.m_seed = -1;
        stop->EnableWindow(FALSE);
        remove->EnableWindow(FALSE);
        RedrawChart();
        return;
    }
    const CDiff42ProcessInfo& row = GetRow(m_selected);
    m_chart.m_steps.Copy(row.m_steps);
    m_chart.m_state = row.m_state;
    m_chart.m_seed = row.m_seed;
    CString text;
    text.LoadString(row.IsWatched() ? IDS_STOP : IDS_RESUME);
    stop->SetWindowText(text);
    // A running row can be stopped, a row already asked to finish has the button greyed, and an
    // ended row can be resumed.
    stop->EnableWindow(!row.IsWatched() || row.m_state != RUN_FINISH_REQUESTED);
    remove->EnableWindow(!row.IsWatched());
    RedrawChart();
}

int CDiff42ProgressDlg::FindProcess(const CDocument* document) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].m_document == document)
            return int(i);
    return -1;
}

// m_serials runs parallel to m_rows and gives the row an identity that survives index shifts. The
// selection is not moved; a caller that wants the new row shown selects it.
int CDiff42ProgressDlg::AddProcess(const CDiff42ProcessInfo& row)
{
    m_rows.push_back(row);
    m_serials.push_back(m_nextSerial++);
    if (GetSafeHwnd())
        m_choice.AddString(row.m_title);
    return GetCount() - 1;
}

// The row keeps its serial, so a poll pass under way still recognises it. An index out of range
// appends instead, and the returned index tells where the row went.
int CDiff42ProgressDlg::ReplaceProcess(int index, const CDiff42ProcessInfo& row)
{
    if (!IsValidIndex(index))
        return AddProcess(row);
    m_rows[size_t(index)] = row;
    if (GetSafeHwnd()) {
        // A combo box string cannot be changed in place. Deleting the selected one drops the
        // selection, which ShowSelected then sets again.
        m_choice.DeleteString(UINT(index));
        m_choice.InsertString(index, row.m_title);
        ShowSelected();
    }
    return index;
}

// Returns the index as it was passed in, even when it was out of range and the stored selection
// became -1.
int CDiff42ProgressDlg::SelectProcess(int index)
{
    m_selected = IsValidIndex(index) ? index : -1;
    ShowSelected();
    return index;
}

int CDiff42ProgressDlg::RequestFinish(int index)
{
    if (!IsValidIndex(index))
        return 0;
    SelectProcess(index);
    CDiff42ProcessInfo& row = GetRow(index);
    // Only a row in RUN_RUNNING is asked, so a second call writes no second request. The result is
    // 1 even when the file could not be made; the row's state tells the difference.
    if (row.m_state == RUN_RUNNING && CreateFinishRequest(row.m_folder)) {
        row.m_state = RUN_FINISH_REQUESTED;
        row.m_finishRequested = true;
    }
    ShowSelected();
    return 1;
}

int CDiff42ProgressDlg::RemoveProcess(int index)
{
    if (!IsValidIndex(index))
        return 0;
    CDiff42ProcessInfo& row = GetRow(index);
    // The folder and job are taken from the row, so this has to happen before the row is erased.
    if (row.m_state == RUN_RUNNING && row.IsWatched()) {
        CreateFinishRequest(row.m_folder);
        if (row.m_job)
            row.m_job->jobState = row.m_local ? CDiff42::LocalStopped : CDiff42::GlobalStopped;
    }
    m_rows.erase(m_rows.begin() + index);
    m_serials.erase(m_serials.begin() + index);
    if (m_selected >= GetCount() || m_selected == index)
        m_selected = index > 0 ? index - 1 : (GetCount() > 0 ? 0 : -1);
    else if (m_selected > index)
        --m_selected;
    if (GetSafeHwnd())
        m_choice.DeleteString(UINT(index));
    ShowSelected();
    return 1;
}

// A row that was asked to finish or has warned does not count, although its engine may still be
// working.
bool CDiff42ProgressDlg::IsAnyRunning(int except) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (int(i) != except && m_rows[i].IsWatched() && m_rows[i].m_state == RUN_RUNNING)
            return true;
    return false;
}

// The handler has run to its end when this returns and may have changed the list, so indexes and
// row references from before the call are stale. Gives 0 when there is no window.
LRESULT CDiff42ProgressDlg::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* window = m_messageWindow ? m_messageWindow : AfxGetMainWnd();
    return window ? window->SendMessage(message, wParam, lParam) : 0;
}

// Returns at once; the handler runs later from the message loop, after the current code has
// finished with the row.
void CDiff42ProgressDlg::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* window = m_messageWindow ? m_messageWindow : AfxGetMainWnd())
        window->PostMessage(message, wParam, lParam);
}

// The usual case costs one comparison. If row 2 has serial 7 and a handler removes row 0, serial 7
// is no longer at index 2 and the search finds it at 1.
int CDiff42ProgressDlg::Refind(int index, unsigned serial) const
{
    if (IsValidIndex(index) && m_serials[size_t(index)] == serial)
        return index;
    const auto found = std::find(m_serials.begin(), m_serials.end(), serial);
    return found == m_serials.end() ? -1 : int(found - m_serials.begin());
}

bool CDiff42ProgressDlg::SendEvent(int& index, unsigned serial, int event, int seed)
{
    // Seed 3 with JOBEVENT_NEW_STEP gives an lParam of 0x00020003.
    Send(WM_JOBPROGRESS, WPARAM(index), MakeJobProgressParam(seed, event));
    index = Refind(index, serial);
    return index >= 0;
}

// The step number must grow strictly: after a record of step 200, lines for 150 or 200 are refused
// and one for 300 is added.
bool CDiff42ProgressDlg::AppendStepFromLine(int index, const char* line)
{
    if (!IsValidIndex(index) || !line)
        return false;
    CDiff42ProcessInfo& row = GetRow(index);
    tagDIFF42STEPINFO step;
    step.controlParameter = NoControlParameter;
    // A line cut off before the percentage yields 3 values and is refused.
    if (ScanFormat(line, FinalLineFormat, &step.stepNumber, &step.rFactor, &step.cost, &step.percentFinished) < 4)
        return false;
    if (!row.m_steps.IsEmpty() && step.stepNumber <= row.m_steps[row.m_steps.GetSize() - 1].stepNumber)
        return false;
    row.m_steps.Add(step);
    return true;
}

int CDiff42ProgressDlg::PollProcesses()
{
    // A handler may run a message loop in which the poll timer fires again; that inner call leaves
    // the rows alone.
    if (m_polling)
        return GetCount();
    m_polling = true;
    CString warnings;
    // Rows added by a handler during the pass wait for the next one.
    const int count = GetCount();
    // The serials are fixed at the start, so each row of this pass is met once even when handlers
    // remove others in between.
    std::vector<unsigned> serials(m_serials.begin(), m_serials.begin() + count);
    for (int k = 0; k < count; ++k) {
        int i = Refind(k, serials[size_t(k)]);
        if (i < 0 || !GetRow(i).IsWatched())
            continue;
        CDiff42ProcessInfo& row = GetRow(i);
        DWORD exitCode = 0;
        if (row.m_detached) {
            // For folder "plk0001/", job name "abc" and seed 5 of a seed loop this looks for
            // "plk0001/endabc5.cfg"; without a loop the seed is left out.
            CString end = row.m_folder + "end" + row.GetJobName();
            if (row.m_loopCount > 0)
                end.AppendFormat("%d", row.m_seed);
            exitCode = GetFileAttributes(end + ".cfg") == INVALID_FILE_ATTRIBUTES ? STILL_ACTIVE : 0;
        } else if (!row.m_process || !row.m_process->GetExitCode(&exitCode)) {
            // Without a process or a readable exit code the run is taken as ended with code 0, and
            // the files in its folder decide how it went.
            exitCode = 0;
        }
        if (exitCode == STILL_ACTIVE)
            PollRunning(i, serials[size_t(k)], warnings);
        else
            PollEnded(i, serials[size_t(k)], exitCode);
        // Both poll functions update i, and -1 means that a handler has removed the row.
        if (i >= 0 && i == m_selected)
            ShowSelected();
    }
    // Cleared before the message box, whose own message loop lets the timer fire; polling thus
    // goes on while the warnings are being read.
    m_polling = false;
    if (!warnings.IsEmpty())
        AfxMessageBox(warnings, MB_OK);
    return GetCount();
}

// Takes the newest progress line first, closing the old seed if the line belongs to another, and
// then looks for warnings in the log. When a handler removes the row, i is -1 and the rest is
// skipped.
void CDiff42ProgressDlg::PollRunning(int& i, unsigned serial, CString& warnings)
{
    CString line;
    int seed = 0;
    tagDIFF42STEPINFO step;
    step.controlParameter = NoControlParameter;
    bool parsed = false;
    const CString folder = GetRow(i).m_folder;
    // The engine makes the file anew for every line; a try may meet it missing or half written.
    for (int attempt = 0; attempt < ProgressLineTries && !parsed; ++attempt) {
        line.Empty();
        if (!ReadFirstLine(folder + "inter.dat", line))
            continue;
        // All five values are required, so a half written line is never taken as a step.
        parsed = ScanFormat(line.GetString(), ProgressLineFormat, &seed, &step.stepNumber, &step.rFactor, &step.cost,
                            &step.percentFinished) == 5;
    }
    if (parsed) {
        CDiff42ProcessInfo* row = &GetRow(i);
        const INT_PTR n = row->m_steps.GetSize();
        // With no records yet, -1 lets a first line with step 0 at 0 % count as progress.
        const LONG last = n > 0 ? row->m_steps[n - 1].stepNumber : -1;
        const float lastPercent = n > 0 ? row->m_steps[n - 1].percentFinished : -1.0f;
        // Only a run over several seeds can change its seed. The change alone is enough for a new
        // record, because the step numbers of the next seed start low again.
        const bool seedChanged = row->m_loopCount > 0 && seed != row->m_seed;
        if (step.stepNumber > last || seedChanged) {
            if (seedChanged) {
                const int oldSeed = row->m_seed;
                row->m_state = RUN_ENDED;
                // Sent, not posted: the handler must finish with the old seed while the row still
                // holds its number and records.
                Send(WM_LOADRUNRESULT, WPARAM(i), LPARAM(oldSeed));
                i = Refind(i, serial);
                if (i < 0)
                    return;
                row = &GetRow(i);
                // Reads m_seed and m_steps, so it has to come before both are reset.
                row->EndSeed();
                row->m_steps.RemoveAll();
                row->m_seed = seed;
                row->m_state = RUN_RUNNING;
                // The engine may have taken the request for the ended seed only; it is asked again.
                if (row->m_finishRequested && CreateFinishRequest(row->m_folder))
                    row->m_state = RUN_FINISH_REQUESTED;
                if (!SendEvent(i, serial, JOBEVENT_NEW_SEED, seed))
                    return;
                // The handler may have moved the rows in memory, so the pointer is fetched anew.
                row = &GetRow(i);
            }
            row->m_steps.Add(step);
            if (!SendEvent(i, serial, JOBEVENT_NEW_STEP, row->m_seed))
                return;
            // Posted, so loading the intermediate result does not hold up the pass; a step without
            // a higher percentage asks for none.
            if (step.percentFinished > lastPercent)
                Post(WM_LOADINTERMEDIATERESULT, WPARAM(i), LPARAM(seed));
        }
    }

    const CDiff42ProcessInfo& row = GetRow(i);
    const CString logPath = row.m_folder + row.GetJobName() + ".err";
    CStringArray log;
    if (!ReadEngineLines(logPath, log))
        return;
    for (INT_PTR k = 0; k < log.GetSize(); ++k) {
        CString upper = log[k];
        // Upper case makes the search find the mark in whatever case the engine writes it.
        upper.MakeUpper();
        if (upper.Find("!!! WARNING") < 0)
            continue;
        // Removed so that the next pass does not report the same warning again. The text from the
        // mark to the end of the log is already in memory.
        DeleteFile(logPath);
        GetRow(i).m_state = RUN_WARNED;
        for (INT_PTR m = k; m < log.GetSize(); ++m)
            warnings += log[m] + "\n";
        return;
    }
}

// Only collects facts and leaves the row unchanged; the verdict is left to JudgeRunEnd. It reads
// the row's state, so it must run before PollEnded changes that.
RunEndFacts CDiff42ProgressDlg::GatherEndFacts(int i, DWORD exitCode, int& errorLines) const
{
    const CDiff42ProcessInfo& row = m_rows[size_t(i)];
    RunEndFacts facts;
    facts.exitCode = exitCode;
    facts.finishRequested = row.m_state == RUN_FINISH_REQUESTED;
    facts.local = row.m_local;
    facts.seed = row.m_seed;
    facts.loopCount = row.m_loopCount;
    if (!row.m_steps.IsEmpty())
        facts.percent = row.m_steps[row.m_steps.GetSize() - 1].percentFinished;
    CString number;
    if (row.m_loopCount > 0)
        number.Format("%d", row.m_seed);
    const CString name = row.GetJobName();
    // Job "abc" with seed 5 of a loop needs "endabc5.cfg" and "abc5.pro". When both are missing,
    // the first one is named.
    for (const CString& file : {"end" + name + number + ".cfg", name + number + ".pro"})
        if (facts.missingEndFile.IsEmpty() && GetFileAttributes(row.m_folder + file) == INVALID_FILE_ATTRIBUTES)
            facts.missingEndFile = file;
    facts.finishRestartPresent = HasContent(row.m_folder + name + number + ".rst");
    // The shared "inter.rst" also allows a restart, but only the job's own file counts for
    // finishRestartPresent.
    facts.restartPresent = facts.finishRestartPresent || HasContent(row.m_folder + "inter.rst");
    errorLines = 0;
    CStringArray log;
    if (row.m_state != RUN_FAILED && ReadEngineLines(row.m_folder + name + ".err", log))
        for (INT_PTR k = 0; k < log.GetSize(); ++k) {
            const int at = log[k].Find(ErrorMark);
            if (at < 0)
                continue;
            // Every error line is counted, but the text comes from the first: "!!! ERROR: no
            // atoms" gives "no atoms".
            if (errorLines++ == 0)
                facts.errorText = log[k].Mid(at + int(std::strlen(ErrorMark))).TrimLeft(':').Trim();
        }
    facts.errorLogged = errorLines > 0;
    return facts;
}

// Runs once for a row, since the exit code stored at the end stops it from being watched. The
// verdict leads to a sound stop, an end without a cause, or a break-off with one, and each reports
// its events before the common closing steps.
void CDiff42ProgressDlg::PollEnded(int& i, unsigned serial, DWORD exitCode)
{
    int errorLines = 0;
    const RunEnd end = JudgeRunEnd(GatherEndFacts(i, exitCode, errorLines));
    CDiff42ProcessInfo* row = &GetRow(i);
    if (row->m_job)
        row->m_job->jobState = end.jobState;
    row->m_cause = end.cause;
    if (end.sound && end.state == RUN_STOPPED) {
        row->m_state = RUN_STOPPED;
        if (!SendEvent(i, serial, JOBEVENT_STOPPED, row->m_seed))
            return;
    } else if (end.cause.IsEmpty()) {
        // A run that broke off gets no final record: its last step stays where the engine was. A
        // sound run is ended, with the engine's last line as its final record even when it ended
        // before its first progress line was read.
        if (end.sound) {
            tagDIFF42STEPINFO final;
            final.controlParameter = NoControlParameter;
            // Starts from the last known record, so values that the engine's last line does not
            // supply stay sensible.
            if (!row->m_steps.IsEmpty())
                final = row->m_steps[row->m_steps.GetSize() - 1];
            final.percentFinished = 100.0f;
            CString line;
            const bool lastLine = ReadFirstLine(row->m_folder + "inter.dat", line) &&
                                  ScanFormat(line.GetString(), FinalLineFormat, &final.stepNumber, &final.rFactor,
                                             &final.cost, &final.percentFinished) >= 4;
            // With neither a readable last line nor an earlier record there is nothing to show,
            // and no record is made up.
            if (lastLine || !row->m_steps.IsEmpty())
                row->m_steps.Add(final);
            row->m_state = RUN_ENDED;
            if (!SendEvent(i, serial, JOBEVENT_ENDED, row->m_seed))
                return;
        }
        for (int k = 0; k < errorLines; ++k) {
            // The row is looked up in each round, because the handler of the previous event may
            // have shifted it.
            GetRow(i).m_state = RUN_FAILED;
            if (!SendEvent(i, serial, JOBEVENT_ERROR, GetRow(i).m_seed))
                return;
        }
    } else {
        row->m_state = end.state;
        if (!SendEvent(i, serial, end.state == RUN_STOPPED ? JOBEVENT_STOPPED : JOBEVENT_ERROR, row->m_seed))
            return;
    }
    row = &GetRow(i);
    row->m_finishRequested = false;
    row->EndSeed();
    // Posted, so the row is already marked as ended when the handler runs. Seed 0 stands for a run
    // without a seed loop.
    Post(WM_LOADRUNRESULT, WPARAM(i), LPARAM(row->m_loopCount < 1 ? 0 : row->m_seed));
    row->m_process.reset();
    // Set last: until here IsWatched still held for the handlers above, and from now on the poller
    // passes the row by.
    row->m_exitCode = exitCode;
}

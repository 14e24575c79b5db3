// The run list of the engine runs: one row (CDiff42ProcessInfo) per engine run of an open
// document, and its poller. The main frame owns the one list and calls PollProcesses on its poll
// timer; the poller watches every running row (the engine process, its progress line in
// "inter.dat", its message log) and reports to the main window with WM_LOADINTERMEDIATERESULT,
// WM_LOADRUNRESULT and WM_JOBPROGRESS, whose handlers take results into the documents and feed
// the progress pane. The list never ends an engine: it asks it to finish with the request file.
#pragma once

#include "progresschart.h"
#include "runend.h"

#include "jobs/resultsinfo.h"

#include "platform/core/array.h"
#include "platform/core/cstring.h"
#include "platform/os/process.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CDiff42;
class CDocument;
class CWnd;

// A row appended for a resume, its engine not started yet; the other states are the progress
// pane's (progressgraph.h).
constexpr int RUN_CREATED = 0;

// The events of WM_JOBPROGRESS (the high 16 bits of lParam).
constexpr int JOBEVENT_NEW_SEED = 1;
constexpr int JOBEVENT_NEW_STEP = 2;
constexpr int JOBEVENT_STOPPED = 3;
constexpr int JOBEVENT_ENDED = 4;
constexpr int JOBEVENT_ERROR = 5;

// The engine's request to finish, polled for in its folder.
constexpr const char* FinishRequestName = "plfinish";

// WM_JOBPROGRESS's lParam: the seed's 16 bits with the event above them.
inline LPARAM MakeJobProgressParam(int seed, int event)
{
    return LPARAM((DWORD(event) << 16) | (DWORD(seed) & 0xFFFF));
}

// One seed of a run that has ended, with its step records.
struct CDiff42ProcessSeedInfo {
    int seed = -1;
    std::vector<tagDIFF42STEPINFO> steps;
};

class CDiff42ProcessInfo {
public:
    CDiff42ProcessInfo() = default;
    CDiff42ProcessInfo(const CDiff42ProcessInfo& other) { *this = other; }
    // Copies every field but the ended seeds, which this row keeps.
    CDiff42ProcessInfo& operator=(const CDiff42ProcessInfo& other);

    // The job name made when the run was launched.
    const CString& GetJobName() const { return m_jobName; }
    // Appends the current seed with its step records to the ended seeds; its index, -1 (nothing
    // appended) without step records.
    int EndSeed();
    // The engine still runs (or, detached, has not written its end configuration yet).
    bool IsWatched() const { return m_exitCode == STILL_ACTIVE; }

    std::shared_ptr<CChildProcess> m_process;
    // No process: the run counts as ended once its end configuration exists.
    BOOL m_detached = FALSE;
    DWORD m_exitCode = STILL_ACTIVE;
    CDocument* m_document = nullptr;  // not owned; the row goes before the document
    CDiff42* m_job = nullptr;  // the document's job data, whose state follows the run
    CString m_folder;  // "/" ended
    CString m_title;  // job name + " (global opt.)" or " (local opt.)"
    CString m_jobName;
    int m_jobNumber = 0;  // of the folder "plk%4.4d/" or "plr%4.4d/"
    int m_firstResult = 1;
    int m_state = RUN_CREATED;
    int m_seed = -1;
    int m_loopCount = -1;
    int m_local = 0;
    // A finish request that a seed change must not lose.
    bool m_finishRequested = false;
    // Why the run broke off (signal, exit status, missing end files); empty while it runs and
    // after a sound end.
    CString m_cause;
    // The document as it was before the current seed's intermediate results (the main frame's
    // undo snapshot), put back when the seed breaks off so that nothing half-done stays.
    std::shared_ptr<CObject> m_seedStart;
    CArray<tagDIFF42STEPINFO> m_steps;
    std::vector<CDiff42ProcessSeedInfo> m_endedSeeds;
    // The elements of the atoms a refinement started from, in ascending order: its end
    // configuration holds the same ones, or it was cut short. Empty for a run not checked so.
    std::vector<int> m_startElements;
};

// The viewer "Structure Solution Progress Viewer" and its controls.
constexpr UINT IDD_PROGRESS_VIEWER = 269;
constexpr int IDC_VIEWER_RUNS = 1460;
constexpr int IDC_VIEWER_CHART = 1465;
constexpr int IDC_VIEWER_REMOVE = 1326;
constexpr int IDC_VIEWER_STOP = 1464;

// The list is at the same time the modeless viewer of one chosen run with its chart, whose window
// exists only after it was first shown (ShowViewer); every operation works on the rows whether the
// window exists or not.
class CDiff42ProgressDlg : public CDialog {
public:
    CDiff42ProgressDlg();
    // Shows the viewer, made with the parent when it does not exist yet.
    void ShowViewer(CWnd* parent);

    // The window the poller's messages go to; null: the application's main window.
    void SetMessageWindow(CWnd* window) { m_messageWindow = window; }

    int GetCount() const { return int(m_rows.size()); }
    CDiff42ProcessInfo& GetRow(int index) { return m_rows[size_t(index)]; }
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    // The first row of the document, -1 without one.
    int FindProcess(const CDocument* document) const;
    // Appends a copy of the row; its index.
    int AddProcess(const CDiff42ProcessInfo& row);
    // The row at index takes the new one's fields (its ended seeds stay); the index.
    int ReplaceProcess(int index, const CDiff42ProcessInfo& row);
    int SelectProcess(int index);
    int GetSelection() const { return m_selected; }
    // Selects the row and, when it runs, asks its engine to finish. 0 for an index out of range.
    int RequestFinish(int index);
    // Removes the row, first asking a running engine to finish (its job then counts as stopped).
    // 0 for an index out of range.
    int RemoveProcess(int index);
    // One pass over all rows; the number of rows. A pass never runs inside another (a message
    // box of a handler lets the timer fire); warnings are shown after the pass.
    int PollProcesses();
    // Parses an engine progress line and appends its record when it advances the step number.
    bool AppendStepFromLine(int index, const char* line);
    // Some row's engine runs in state RUN_RUNNING, other than the row except.
    bool IsAnyRunning(int except = -1) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnDestroy();
    void OnChoose();
    void OnStopResume();
    void OnRemove();
    DECLARE_MESSAGE_MAP()

private:
    // The chart of the selected row, and the buttons by its state.
    void ShowSelected();
    void RedrawChart();
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // The row's index after a sent message, found by its serial; -1 when a handler removed it.
    int Refind(int index, unsigned serial) const;
    // Whether the row is still there after reporting the event.
    bool SendEvent(int& index, unsigned serial, int event, int seed);
    void PollRunning(int& index, unsigned serial, CString& warnings);
    // What the ended row's process and folder tell; errorLines counts the message log's errors.
    RunEndFacts GatherEndFacts(int index, DWORD exitCode, int& errorLines) const;
    void PollEnded(int& index, unsigned serial, DWORD exitCode);

    std::vector<CDiff42ProcessInfo> m_rows;
    std::vector<unsigned> m_serials;
    unsigned m_nextSerial = 1;
    int m_selected = -1;
    bool m_polling = false;
    CWnd* m_messageWindow = nullptr;
    CComboBox m_choice;
    CDiff42ProgressWnd m_chart;
};

// Creates the empty request file in the job folder; whether it could.
bool CreateFinishRequest(const CString& folder);

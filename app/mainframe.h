// CMainFrame: Pelorin's main window, an MDI frame with document tabs. It owns the menu bar, the
// five toolbars, the status bar with its count panes and the status-bar progress service, the dock
// pane "Structure Solution Progress", the auto-save, start-up and launch-wizard timers, and the
// receiving end of the program messages (programmessages.h), which act on the active document.
#pragma once

#include "jobs/progress/progressdockwnd.h"
#include "jobs/jobfolders.h"
#include "jobs/progress/runlist.h"
#include "resources/resourceids.h"
#include "platform/ui/cursor.h"
#include "platform/ui/mdiframe.h"
#include "platform/ui/menubar.h"
#include "platform/ui/progress.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/static.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/toolbar.h"

#include <memory>

class CCmdUI;
class CPelorinDoc;
class CStructure;

// The main frame's timers.
constexpr UINT_PTR IDT_AUTOSAVE = 2;
constexpr UINT_PTR IDT_STARTUPMESSAGE = 97;
constexpr UINT_PTR IDT_LAUNCHWIZARD = 98;
constexpr UINT_PTR IDT_POLLJOBS = 99;

// Bars, panes and the commands of the frame.
constexpr UINT ID_TOOLBAR_BUILD = 59642;
constexpr UINT ID_TOOLBAR_PICTURE = 59643;
constexpr UINT ID_TOOLBAR_TRACKING = 59644;
constexpr UINT ID_TOOLBAR_MEASURE = 59645;
constexpr UINT ID_VIEW_CUSTOMIZE = 2126;
// The progress controls in the first status pane.
constexpr UINT IDC_PROGRESS_BAR = 1;
constexpr UINT IDC_PROGRESS_TEXT = 2;

// The framework's help commands: the help's contents, the help mode in which the next item
// clicked shows its help (Shift+F1), help for the active window (F1), the default topic; and the
// help context numbers of a command, a frame's resource and a dialog control.
constexpr UINT ID_HELP_FINDER = 57667;
constexpr UINT ID_DEFAULT_HELP = 57671;
constexpr DWORD HID_BASE_COMMAND = 0x10000;
constexpr DWORD HID_BASE_RESOURCE = 0x20000;
constexpr DWORD HID_BASE_CONTROL = 0x50000;
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_FINDER = 0x000B;
// The system's question-mark pointer.
constexpr UINT IDC_HELP_CURSOR = 32651;

class CMainFrame : public CMDIFrameWnd, public CProgressSink {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // The framework's loading; the user's own toolbars, restored with the bar layout, get the
    // customise button as the program's toolbars have it.
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;

    // Help (contexthelp.cpp). F1 shows the page of the active window (the active document
    // frame's resource, else the main frame's); Shift+F1 enters the help mode, with the
    // question-mark pointer, in which the next command chosen shows the command's page
    // (HID_BASE_COMMAND + id) instead of running and the next click into a window that window's
    // (a dialog control's HID_BASE_CONTROL + id, else the resource of the frame it lies in);
    // Escape leaves the mode. The contents commands show the start page.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    static DWORD HelpContextOf(CWnd* window);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL m_bHelpMode = FALSE;

    // Places the window as "Application"/"MainWindow" says (all ten fields, else the default
    // place) and shows it; the stored show command applies only to a normal start (nCmdShow 1).
    void RestoreWindowPlacement(int nCmdShow);

    // The status-bar progress service (platform/ui/progress.h), shown in the first pane.
    int BeginProgress(int stringId) { return m_progress.BeginProgress(stringId); }
    int StepProgress(int i, int n, int a = 0, int b = 0) { return m_progress.StepProgress(i, n, a, b); }
    int StepProgressQuiet(int i, int n) { return m_progress.StepProgressQuiet(i, n); }
    int EndProgress(int stringId, int value1 = 0, int value2 = -1)
    {
        return m_progress.EndProgress(stringId, value1, value2);
    }
    int ShowStatusMessage(int stringId, int value) { return m_progress.ShowStatusMessage(stringId, value); }
    int UpdateCountPanes(BOOL throttle) { return m_progress.UpdateCountPanes(throttle); }

    // The document of the active child frame; null when none is active.
    CPelorinDoc* GetActivePelorinDoc();

    // The progress sink.
    void CreateProgressControls(bool quiet) override;
    void DestroyProgressControls() override;
    void ShowProgressBar() override;
    void SetProgressPos(int pos) override;
    void SetProgressText(const CString& text) override;
    void SetStatusMessage(const CString& text) override;
    BOOL GetDocumentCounts(int& atoms, int& bonds, int& polyhedra) override;
    void SetCountPanes(const CString& atoms, const CString& bonds, const CString& polyhedra) override;
    void DoWaitCursor(int code) override;

    CMFCMenuBar m_wndMenuBar;
    CMFCToolBar m_wndToolBar;
    CMFCToolBar m_wndBuildBar;
    CMFCToolBar m_wndPictureBar;
    CMFCToolBar m_wndTrackingBar;
    CMFCToolBar m_wndMeasureBar;
    CMFCStatusBar m_wndStatusBar;
    CProgressDockWnd m_wndProgressPane;
    // The engine runs of the open documents, polled on IDT_POLLJOBS while any runs.
    CDiff42ProgressDlg m_runList;
    // The job folders of this program's runs, kept while it runs.
    CJobFolders m_jobFolders;
    CProgressCtrl m_progressBar;
    CStatic m_progressText;

    // The default window size: the screen less a margin.
    int m_defaultWidth = 800;
    int m_defaultHeight = 600;
    // Recorded while the timer runs; 0 otherwise.
    UINT_PTR m_startupTimer = 0;
    UINT_PTR m_wizardTimer = 0;
    UINT_PTR m_pollTimer = 0;
    // The folder the engine is copied from ("/" ended); empty: the program's own folder.
    CString m_engineFolder;
    // Set whenever a menu or a modal box waits for the user, so that the wizard does not start
    // over it; cleared when the wizard is scheduled.
    int m_wizardSuppressed = 0;

protected:
    void OnHelp();
    void OnContextHelp();
    void OnHelpFinder();
    // Takes the help mode's captured pointer moves and clicks: TRUE when the message was the
    // mode's.
    BOOL HelpModeMessage(UINT message, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LeaveHelpMode();
    // Leaves the help mode and shows the page of the context (the start page for 0).
    void EndHelpMode(DWORD context);
    HCURSOR m_cursorBeforeHelp = nullptr;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    // The palette messages go to the active view: its answer, 0 without one.
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    void OnCustomize();
    // Tools > Options: the desktop, tracking and stepping pages on the settings; after OK the
    // picture is redrawn when double buffering changed and the auto-save timer follows its
    // switch and interval.
    void OnOptions();
    LRESULT OnScheduleWizard(WPARAM wParam, LPARAM lParam);
    // Opens the chosen structures of the file of the heap origin, which it then deletes.
    LRESULT OnOpenStructureList(WPARAM wParam, LPARAM lParam);
    // The picture and building tools' messages, on the active document.
    LRESULT OnRotateStructure(WPARAM wParam, LPARAM lParam);
    LRESULT OnShiftStructure(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetViewDirection(WPARAM wParam, LPARAM lParam);
    // The super-cell dialog's Apply fills a kind 0..7 with the epsilon it carries (else the
    // document's); the connectivity dialog's Connect bonds by the rules it carries.
    LRESULT OnFillSuperCell(WPARAM wParam, LPARAM lParam);
    LRESULT OnConnectAtoms(WPARAM wParam, LPARAM lParam);
    // Deletes the request on every path.
    LRESULT OnAddAtoms(WPARAM wParam, LPARAM lParam);
    LRESULT OnFillSpheres(WPARAM wParam, LPARAM lParam);
    // The polyhedra's global settings (PolyhedraOptionsRequest) into the active document's
    // picture and the program's defaults, after an undo step; 1 when applied.
    LRESULT OnPolyhedraOptions(WPARAM wParam, LPARAM lParam);
    // Apply and OK of the display settings sheet on the active document: undo step 15, its values
    // into the picture and the defaults, the views updated.
    LRESULT OnApplyDisplaySettings(WPARAM wParam, LPARAM lParam);
    // The diagram settings were applied: the active document's diagram panes paint again.
    LRESULT OnRedrawDiagram(WPARAM wParam, LPARAM lParam);
    // The diagram's ranges taken anew at each update while wParam is not 0.
    LRESULT OnResetDiagramRange(WPARAM wParam, LPARAM lParam);
    // A document's child frame became active (1, 2) or its name changed (3): the progress pane
    // follows. A closing document's progress entries go, and the status bar's message, which was
    // about that document or an earlier one, gives way to the idle text.
    LRESULT OnDocumentNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDocumentClosing(WPARAM wParam, LPARAM lParam);
    // The engine runs that go on while the user works (enginejobs.cpp). Solve runs the wizard and
    // starts the engine (or asks the document's running job to finish), Refine the refinement
    // dialog; each returns 1 when an engine started, 0 when nothing was to be done, -1 after a
    // failure's message.
    int SolveWithWizard(CPelorinDoc& doc);
    int RefineStructure(CPelorinDoc& doc);
    void OnSolveWithWizard();
    void OnRefineStructure();
    // The Lennard-Jones parameters of the active document's job, as one undo step.
    void OnPotentialParameters();
    // wParam a row of the run list or -1, lParam a document or 0: 1 started, -1 a file could
    // not be written or the engine not started, -2 no restart text.
    LRESULT OnResumeJob(WPARAM wParam, LPARAM lParam);
    // The run list's messages: results into the run's document, events to the progress pane.
    LRESULT OnLoadIntermediateResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoadRunResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnJobProgress(WPARAM wParam, LPARAM lParam);
    // Asks the document's (lParam) run to finish: 1, -2 without a run.
    LRESULT OnStopJob(WPARAM wParam, LPARAM lParam);
    void OnShowProgress();
    void OnUpdateShowProgress(CCmdUI* pCmdUI);
    // The short engine runs (enginecalculations.cpp): the cost function (kind 2 or 3) and the
    // R-factor of a document's structure (lParam, else the active document's), the R-factor of a
    // candidate structure (wParam), and the engine's version line into the text pointer at
    // lParam (made with malloc; the caller frees it).
    LRESULT OnCalcCostFunction(WPARAM wParam, LPARAM lParam);
    LRESULT OnCalcRFactor(WPARAM wParam, LPARAM lParam);
    LRESULT OnCalcCandidateRFactor(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetEngineVersion(WPARAM wParam, LPARAM lParam);
    void OnUpdateParms(CCmdUI* pCmdUI);
    void OnUpdateAtoms(CCmdUI* pCmdUI);
    void OnUpdateBonds(CCmdUI* pCmdUI);
    void OnUpdatePolyhedra(CCmdUI* pCmdUI);
    void OnUpdateRFactor(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateToolBar(CMFCToolBar& bar, UINT id, UINT resource, const CString& title);
    void WritePlacement();
    void RedrawStatusBar();
    void StartAutoSaveTimer();
    void RunAutoSave();
    void ShowStartupMessage();
    void LaunchWizardWhenSettled();
    CString GetEngineProgram() const;
    CPelorinDoc* CalculationDocument(LPARAM lParam);
    // The emptied calculation folder ("/" ended) below the job base, with the engine copied
    // into it; FALSE with the reason.
    int PrepareCalculationFolder(CString& folder, CString& error) const;
    int RunCalculationEngine(const CString& folder, const CString& job, CString& error);
    // The engine copy of the row's folder started with the script; FALSE after the message.
    BOOL StartEngine(CDiff42ProcessInfo& row, const CString& script);
    // The row in place of index (appended for -1) and selected; its index.
    int RegisterRun(int index, const CDiff42ProcessInfo& row);
    void MarkRunsActive();
    // The run list's viewer when "ShowProgressDialog" asks for it.
    void ShowRunListWhenWanted();
    // The document's row; false, after asking the document's running job to finish, when it runs.
    bool FindLaunchRow(CPelorinDoc& doc, int& existing);
    // A job folder of a new run below the private base, its number in number; empty after the
    // message when none can be had.
    CString TakeJobFolder(const char* prefix, int& number);
    // A launch that failed before its engine ran closes the undo group it opened; -1.
    int CloseLaunchGroup(CPelorinDoc& doc, int undoSteps);
    void PollJobs();
    void ShowRunRFactor(CStructure& s, const CDiff42ProcessInfo& row);

    CProgressService m_progress;
    CFont m_statusFont;
};

/*
 * Runs the program's main window: it builds the bars, panes and timers, keeps the window's
 * placement between runs, and passes requests that arrive as window messages on to the active
 * document. Such a handler looks the document up through GetActivePelorinDoc and answers 0 when
 * there is none, so a sender can tell that nothing was done. Timers drive auto-save, the startup
 * message and the delayed start of the wizard, which share the splash, message and recovery state
 * of the application object. The status bar is used in two ways: idle updates fill its count
 * panes, and a running calculation lays its text and bar over the first pane through the progress
 * object registered in the constructor.
 */
#include "mainframe.h"
#include "optionspages.h"

#include "pelorinapp.h"

#include "document/documentcommand.h"
#include "document/pelorindoc.h"
#include "resources/resourceids.h"
#include "powder/view/diffview.h"
#include "model/base/programmessages.h"
#include "model/base/conf.h"
#include "model/resources.h"
#include "platform/gdi/dc.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/doctemplate.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/stringtable.h"

#include <cstdio>
#include <memory>

namespace {

constexpr UINT IDS_TOOLBAR_STANDARD = 101;
// The undo step of changes to the picture's display settings.
constexpr int UndoDisplaySettings = 15;
constexpr UINT IDS_NO_PARMS = 300;
constexpr UINT IDS_COUNT_PARMS = 299;
constexpr UINT IDS_NO_ATOMS = 302;
constexpr UINT IDS_NO_BONDS = 304;
constexpr UINT IDS_NO_POLYHEDRA = 306;
constexpr UINT IDS_AUTOSAVE_RUNNING = 610;
constexpr UINT IDS_AUTOSAVE_DONE = 611;
constexpr UINT IDS_AUTOSAVE_NOTHING = 612;
constexpr UINT IDS_SAVING_SETTINGS = 978;
constexpr UINT IDS_PROGRESS_PANE = 1155;
constexpr UINT IDS_CUSTOMIZE = 2325;
// The menu item with this command is the one that EnablePaneMenu replaces with the list of
// toolbars and panes.
constexpr UINT ID_VIEW_TOOLBARS_PLACEHOLDER = ID_VIEW_TOOLBAR;

// Both intervals are in milliseconds. The two timers repeat, so their handlers work as polls: a
// handler that returns early is simply called again one interval later.
constexpr UINT StartupMessageInterval = 250;
constexpr UINT LaunchWizardInterval = 750;
// Positions given to SetProgressPos run from 0 to this value, so 512 is a half-filled bar.
constexpr int ProgressBarRange = 1024;
// Marks a structure without an R factor. It is compared for exact equality, so it has to be stored
// as this very value and not as the result of a calculation.
constexpr float NoRFactor = -999.0f;

// The order here is the order of the panes. The separator must stay first: it becomes pane 0, the
// one that CreateProgressControls measures and covers. The others are found by their command,
// through CommandToIndex or the update handlers.
const UINT Indicators[] = {ID_SEPARATOR,       ID_INDICATOR_RFACTOR, ID_INDICATOR_PARMS,
                           ID_INDICATOR_ATOMS, ID_INDICATOR_BONDS,   ID_INDICATOR_POLYHEDRA};

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Gives null when the application object is absent or of another class, so callers test the result
// before they use it.
CPelorinApp* PelorinApp()
{
    return dynamic_cast<CPelorinApp*>(AfxGetApp());
}

// A count pane: the formatted count with a document, the text for none (disabled) without.
void ShowCount(CCmdUI* pCmdUI, const CPelorinDoc* doc, UINT formatId, UINT noneId, int count)
{
    pCmdUI->Enable(doc != nullptr);
    if (!doc) {
        pCmdUI->SetText(LoadText(noneId));
        return;
    }
    CString text;
    // The string resource itself is the format, so each text passed as formatId must hold exactly
    // one integer conversion.
    text.Format(LoadText(formatId), count);
    pCmdUI->SetText(text);
}

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_ENTERIDLE()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_COMMAND(ID_VIEW_CUSTOMIZE, &CMainFrame::OnCustomize)
ON_COMMAND(ID_TOOLS_OPTIONS, &CMainFrame::OnOptions)
ON_MESSAGE(WM_SCHEDULEWIZARD, &CMainFrame::OnScheduleWizard)
ON_MESSAGE(WM_OPENSTRUCTURELIST, &CMainFrame::OnOpenStructureList)
ON_MESSAGE(WM_ROTATESTRUCTURE, &CMainFrame::OnRotateStructure)
ON_MESSAGE(WM_SHIFTSTRUCTURE, &CMainFrame::OnShiftStructure)
ON_MESSAGE(WM_SETVIEWDIRECTION, &CMainFrame::OnSetViewDirection)
ON_MESSAGE(WM_FILLSUPERCELL, &CMainFrame::OnFillSuperCell)
ON_MESSAGE(WM_CONNECTATOMS, &CMainFrame::OnConnectAtoms)
ON_MESSAGE(WM_ADDATOMS, &CMainFrame::OnAddAtoms)
ON_MESSAGE(WM_FILLSPHERES, &CMainFrame::OnFillSpheres)
ON_MESSAGE(WM_POLYHEDRAOPTIONS, &CMainFrame::OnPolyhedraOptions)
ON_MESSAGE(WM_APPLYDISPLAYSETTINGS, &CMainFrame::OnApplyDisplaySettings)
ON_MESSAGE(WM_REDRAWDIAGRAM, &CMainFrame::OnRedrawDiagram)
ON_MESSAGE(WM_RESETDIAGRAMRANGE, &CMainFrame::OnResetDiagramRange)
ON_MESSAGE(WM_DOCUMENTNOTIFY, &CMainFrame::OnDocumentNotify)
ON_MESSAGE(WM_DOCUMENTCLOSING, &CMainFrame::OnDocumentClosing)
ON_MESSAGE(WM_CALCCOSTFUNCTION, &CMainFrame::OnCalcCostFunction)
ON_MESSAGE(WM_CALCRFACTOR, &CMainFrame::OnCalcRFactor)
ON_MESSAGE(WM_CALCCANDIDATERFACTOR, &CMainFrame::OnCalcCandidateRFactor)
ON_MESSAGE(WM_GETENGINEVERSION, &CMainFrame::OnGetEngineVersion)
ON_COMMAND(ID_SOLVE_WITH_WIZARD, &CMainFrame::OnSolveWithWizard)
ON_COMMAND(ID_REFINE_STRUCTURE, &CMainFrame::OnRefineStructure)
ON_COMMAND(ID_HELP, &CMainFrame::OnHelp)
ON_COMMAND(ID_CONTEXT_HELP, &CMainFrame::OnContextHelp)
ON_COMMAND(ID_HELP_FINDER, &CMainFrame::OnHelpFinder)
ON_COMMAND(ID_DEFAULT_HELP, &CMainFrame::OnHelpFinder)
ON_COMMAND(ID_POTENTIAL_PARAMETERS, &CMainFrame::OnPotentialParameters)
ON_COMMAND(ID_SHOW_PROGRESS, &CMainFrame::OnShowProgress)
ON_UPDATE_COMMAND_UI(ID_SHOW_PROGRESS, &CMainFrame::OnUpdateShowProgress)
ON_MESSAGE(WM_RESUMEJOB, &CMainFrame::OnResumeJob)
ON_MESSAGE(WM_LOADINTERMEDIATERESULT, &CMainFrame::OnLoadIntermediateResult)
ON_MESSAGE(WM_LOADRUNRESULT, &CMainFrame::OnLoadRunResult)
ON_MESSAGE(WM_JOBPROGRESS, &CMainFrame::OnJobProgress)
ON_MESSAGE(WM_STOPJOB, &CMainFrame::OnStopJob)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PARMS, &CMainFrame::OnUpdateParms)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_ATOMS, &CMainFrame::OnUpdateAtoms)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_BONDS, &CMainFrame::OnUpdateBonds)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_POLYHEDRA, &CMainFrame::OnUpdatePolyhedra)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_RFACTOR, &CMainFrame::OnUpdateRFactor)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_progress(this)
{
    // The default size leaves a margin on larger screens: 1920 by 1080 gives 1900 by 1016, while
    // 800 by 600 is used whole. If either metric is not positive, both defaults stay as they were.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width > 0 && height > 0) {
        m_defaultWidth = width > 800 ? width - 20 : width;
        m_defaultHeight = height > 600 ? height - 64 : height;
    }
    SetCurrentProgress(&m_progress);
}

CMainFrame::~CMainFrame()
{
    // Another progress object may have been registered since the constructor ran. Only this
    // frame's own is withdrawn, because it dies with the frame and would leave a dangling pointer
    // behind.
    if (&CurrentProgress() == &m_progress)
        SetCurrentProgress(nullptr);
}

// Creates one toolbar as a child of the frame and fills it from its resource. The window must
// exist before the resource is loaded, and if either step fails the bar gets no title, Customize
// button or docking.
BOOL CMainFrame::CreateToolBar(CMFCToolBar& bar, UINT id, UINT resource, const CString& title)
{
    const DWORD style =
        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
    if (!bar.CreateEx(this, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id) || !bar.LoadToolBar(resource))
        return FALSE;
    bar.SetWindowText(title);
    bar.EnableCustomizeButton(TRUE, int(ID_VIEW_CUSTOMIZE), LoadText(IDS_CUSTOMIZE));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base class goes first because the bars created below need a finished frame as their
    // parent. A result of -1 makes the creation of the window fail.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_runList.SetMessageWindow(this);
    if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS | CBRS_FLYBY))
        return -1;
    m_wndMenuBar.EnableDocking(CBRS_ALIGN_ANY);
    if (!CreateToolBar(m_wndToolBar, AFX_IDW_TOOLBAR, IDR_MAINFRAME, LoadText(IDS_TOOLBAR_STANDARD)))
        return -1;
    // Only the standard toolbar above is essential to the frame. The results of these four are not
    // tested, so a failure here does not stop the program from starting.
    CreateToolBar(m_wndBuildBar, ID_TOOLBAR_BUILD, IDR_BUILD_TOOLBAR, "Build");
    CreateToolBar(m_wndPictureBar, ID_TOOLBAR_PICTURE, IDR_PICTURE_TOOLBAR, "Picture display");
    CreateToolBar(m_wndTrackingBar, ID_TOOLBAR_TRACKING, IDR_TRACKING_TOOLBAR, "Tracking");
    CreateToolBar(m_wndMeasureBar, ID_TOOLBAR_MEASURE, IDR_MEASURE_TOOLBAR, "Measure");
    InitUserToolbars(nullptr, ID_VIEW_USER_TOOLBAR1, ID_VIEW_USER_TOOLBAR10);
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(Indicators, int(sizeof Indicators / sizeof Indicators[0])))
        return -1;

    DockControlBar(&m_wndMenuBar);
    DockControlBar(&m_wndToolBar);
    // This row is put together from right to left, as each bar is placed beside one that is docked
    // already. From the left it reads Build, Picture display, Tracking, Measure; changing the
    // order of the calls would refer to a neighbour not yet in place.
    DockControlBar(&m_wndMeasureBar);
    DockControlBarLeftOf(&m_wndTrackingBar, &m_wndMeasureBar);
    DockControlBarLeftOf(&m_wndPictureBar, &m_wndTrackingBar);
    DockControlBarLeftOf(&m_wndBuildBar, &m_wndPictureBar);

    // The progress pane: a square of 320 pixels at 96 pixels per inch, scaled to the screen.
    CDC* dc = GetDC();
    // Multiplying before dividing keeps the fraction of the scale: at 120 pixels per inch the side
    // is 120 * 320 / 96 = 400, whereas 120 / 96 taken first would be cut to 1 and give 320.
    const int side = dc->GetDeviceCaps(LOGPIXELSX) * 320 / 96;
    ReleaseDC(dc);
    if (!m_wndProgressPane.Create(LoadText(IDS_PROGRESS_PANE), this, CRect(0, 0, side, side), TRUE,
                                  ID_VIEW_PROGRESSPANE, WS_CHILD | WS_VISIBLE | CBRS_RIGHT))
        return 0;
    m_wndProgressPane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    m_wndProgressPane.DockToFrameWindow(CBRS_ALIGN_RIGHT);

    EnablePaneMenu(TRUE, ID_VIEW_CUSTOMIZE, LoadText(IDS_CUSTOMIZE), ID_VIEW_TOOLBARS_PLACEHOLDER);
    EnableWindowsDialog(ID_WINDOW_MANAGER, "&Windows...");
    // The document's name before the program's in the caption.
    m_style |= FWS_PREFIXTITLE;
    StartAutoSaveTimer();
    // The message cannot be shown from here, since the frame is still being created and the splash
    // may cover it. ShowStartupMessage waits for the right moment and then ends this timer.
    m_startupTimer = SetTimer(IDT_STARTUPMESSAGE, StartupMessageInterval);
    return 0;
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CMDIFrameWnd::LoadFrame(nIDResource, style, parent, context))
        return FALSE;
    const CString customize = LoadText(IDS_CUSTOMIZE);
    // Toolbars defined by the user do not pass through CreateToolBar, so they get their Customize
    // button here, once the base class has loaded the frame. Control bars of other classes fail
    // the cast and are skipped.
    for (CControlBar* bar : GetControlBars())
        if (auto* toolbar = dynamic_cast<CMFCToolBar*>(bar); toolbar && toolbar->m_bUserDefined)
            toolbar->EnableCustomizeButton(TRUE, int(ID_VIEW_CUSTOMIZE), customize);
    return TRUE;
}

// The interval is set in minutes and the timer counts milliseconds, so 10 becomes 600000. The
// settings are read only at this call; a later change to them does not alter a timer already
// running.
void CMainFrame::StartAutoSaveTimer()
{
    // An interval of 0 would fire without pause: auto-save then stays off.
    if (theConf.AutoSave.AutoSave && theConf.AutoSave.AutoSaveInterval > 0)
        SetTimer(IDT_AUTOSAVE, UINT(theConf.AutoSave.AutoSaveInterval) * 60000u);
}

// Places the window as WritePlacement stored it, or at the default size in the top left corner
// when nothing usable is stored.
void CMainFrame::RestoreWindowPlacement(int nCmdShow)
{
    WINDOWPLACEMENT placement;
    placement.flags = 0;
    placement.showCmd = SW_SHOWNORMAL;
    placement.ptMinPosition = {-1, -1};
    placement.ptMaxPosition = {-1, -1};
    placement.rcNormalPosition = {0, 0, m_defaultWidth, m_defaultHeight};
    const CString stored = AfxGetApp()->GetProfileString("Application", "MainWindow");
    // The text is read into a copy, so one that breaks off halfway, or is empty, cannot leave a
    // mixture of stored and default numbers. Only when all ten fields were read does the copy
    // replace the defaults.
    WINDOWPLACEMENT read = placement;
    if (std::sscanf(stored.GetString(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &read.flags, &read.showCmd,
                    &read.ptMinPosition.x, &read.ptMinPosition.y, &read.ptMaxPosition.x, &read.ptMaxPosition.y,
                    &read.rcNormalPosition.left, &read.rcNormalPosition.top, &read.rcNormalPosition.right,
                    &read.rcNormalPosition.bottom) == 10)
        placement = read;
    // A show state requested at launch, such as minimized, wins over the stored one; an ordinary
    // launch keeps the state of the last run.
    if (nCmdShow != SW_SHOWNORMAL)
        placement.showCmd = UINT(nCmdShow);
    SetWindowPlacement(&placement);
}

void CMainFrame::WritePlacement()
{
    WINDOWPLACEMENT placement;
    GetWindowPlacement(&placement);
    // A window closed while maximized gets the flag that makes it return to maximized after being
    // minimized; for any other state the flags are cleared.
    placement.flags = IsZoomed() ? WPF_RESTORETOMAXIMIZED : 0;
    CString text;
    // The order and number of these fields must match the sscanf in RestoreWindowPlacement, which
    // rejects a text that does not yield all ten.
    text.Format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", placement.flags, placement.showCmd, placement.ptMinPosition.x,
                placement.ptMinPosition.y, placement.ptMaxPosition.x, placement.ptMaxPosition.y,
                placement.rcNormalPosition.left, placement.rcNormalPosition.top, placement.rcNormalPosition.right,
                placement.rcNormalPosition.bottom);
    AfxGetApp()->WriteProfileString("Application", "MainWindow", text);
}

void CMainFrame::OnClose()
{
    // The placement and resources are written before the base class handles the close, because the
    // window may be gone once that call returns.
    WritePlacement();
    {
        // The inner block ends the wait cursor before the base class runs, so a question about
        // unsaved documents is not asked under an hourglass.
        CWaitCursor wait;
        SetMessageText(IDS_SAVING_SETTINGS);
        SaveResources();
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    CMDIFrameWnd::OnClose();
}

void CMainFrame::OnDestroy()
{
    if (theConf.AutoSave.AutoSave)
        KillTimer(IDT_AUTOSAVE);
    // A zero in these members means that no such timer is running. The startup and wizard handlers
    // clear theirs when they stop the timer, so it is not stopped a second time here.
    for (UINT_PTR* timer : {&m_startupTimer, &m_wizardTimer, &m_pollTimer}) {
        if (*timer)
            KillTimer(*timer);
        *timer = 0;
    }
    CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case IDT_AUTOSAVE:
        RunAutoSave();
        break;
    case IDT_STARTUPMESSAGE:
        ShowStartupMessage();
        break;
    case IDT_LAUNCHWIZARD:
        LaunchWizardWhenSettled();
        break;
    case IDT_POLLJOBS:
        PollJobs();
        break;
    default:
        // Timers that the frame did not set itself go on to the default handling.
        DefWindowProc(WM_TIMER, nIDEvent, 0);
        break;
    }
}

void CMainFrame::RunAutoSave()
{
    SetMessageText(IDS_AUTOSAVE_RUNNING);
    int saved = 0;
    CWinApp* app = AfxGetApp();
    // Walks the open documents of each template. The GetNext calls advance the position and make
    // it null after the last item, which ends the loops. Documents of other classes fail the cast
    // and are passed over.
    for (POSITION templates = app->GetFirstDocTemplatePosition(); templates;) {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(templates);
        for (POSITION docs = docTemplate->GetFirstDocPosition(); docs;)
            if (auto* doc = dynamic_cast<CPelorinDoc*>(docTemplate->GetNextDoc(docs)))
                saved += doc->AutoSave();
    }
    // The results of AutoSave are added up, so one document that reports a save is enough for the
    // message that auto-save is done; a sum of 0 gives the one that there was nothing to save.
    SetMessageText(saved ? IDS_AUTOSAVE_DONE : IDS_AUTOSAVE_NOTHING);
}

void CMainFrame::ShowStartupMessage()
{
    CPelorinApp* app = PelorinApp();
    // The timer is left running while the splash is up, so the test is repeated at the next tick.
    if (app && app->IsSplashVisible())
        return;
    // The timer must be stopped before the message box opens. The box runs its own message loop,
    // in which further ticks would arrive and open the same message again.
    KillTimer(IDT_STARTUPMESSAGE);
    m_startupTimer = 0;
    if (!app || app->m_startupMessage.IsEmpty())
        return;
    const CString message = app->m_startupMessage;
    AfxMessageBox(message, MB_ICONINFORMATION);
    // Emptied only after the box is closed: LaunchWizardWhenSettled treats a text still present as
    // a reason to wait, which keeps the wizard from starting over the open box.
    app->m_startupMessage.Empty();
}

void CMainFrame::LaunchWizardWhenSettled()
{
    const CPelorinApp* app = PelorinApp();
    // Starting up is not settled while the splash shows, the update check runs, the recovery
    // question is open or a startup message waits. The timer then stays alive and tries again.
    if (app && (app->IsSplashVisible() || app->m_updateCheckRunning || app->m_recoveryState == RecoveryAsking ||
                !app->m_startupMessage.IsEmpty()))
        return;
    KillTimer(IDT_LAUNCHWIZARD);
    m_wizardTimer = 0;
    // From here on there is one decision and no further try. The wizard is dropped if a menu or
    // dialog has been used since it was scheduled, or if recovery has brought documents back. The
    // command is posted, so it runs after this timer handler has returned.
    if (m_wizardSuppressed == 0 && !(app && app->m_recoveryState == RecoveryRestored))
        PostMessage(WM_COMMAND, ID_START_STRUCTURE_SOLUTION, 0);
}

LRESULT CMainFrame::OnScheduleWizard(WPARAM, LPARAM)
{
    // Clears what OnEnterIdle noted earlier, so that only menus or dialogs used from now on hold
    // the wizard back. The first try comes 750 milliseconds later.
    m_wizardSuppressed = 0;
    m_wizardTimer = SetTimer(IDT_LAUNCHWIZARD, LaunchWizardInterval);
    return 0;
}

LRESULT CMainFrame::OnOpenStructureList(WPARAM, LPARAM lParam)
{
    auto* origin = reinterpret_cast<DocumentOrigin*>(lParam);
    if (!origin)
        return 0;
    auto* app = dynamic_cast<CPelorinApp*>(AfxGetApp());
    const BOOL opened = app ? app->OpenStructuresOfFile(*origin) : FALSE;
    // The message hands the origin over to this handler, which frees it whether or not the opening
    // worked. The sender must allocate it with new and not touch it afterwards.
    delete origin;
    return opened;
}

LRESULT CMainFrame::OnDocumentNotify(WPARAM wParam, LPARAM lParam)
{
    auto* document = reinterpret_cast<CDocument*>(lParam);
    // Notifications can come before the progress pane exists or after its window is gone; they are
    // then answered with 0, like an unknown code.
    if (!document || !m_wndProgressPane.GetSafeHwnd())
        return 0;
    switch (wParam) {
    case 1:
    case DOCUMENTNOTIFY_ACTIVATED:
        m_wndProgressPane.SelectDocument(document);
        return 1;
    case DOCUMENTNOTIFY_RENAMED:
        m_wndProgressPane.RetitleDocument(document);
        return 1;
    default:
        return 0;
    }
}

LRESULT CMainFrame::OnDocumentClosing(WPARAM, LPARAM lParam)
{
    // Each document has at most one row, so none refers to the closed document afterwards.
    if (lParam)
        m_runList.RemoveProcess(m_runList.FindProcess(reinterpret_cast<CDocument*>(lParam)));
    if (lParam && m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.RemoveDocument(reinterpret_cast<CDocument*>(lParam));
    // Not left standing over the document that shows next.
    if (lParam && m_wndStatusBar.GetSafeHwnd())
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    return 1;
}

void CMainFrame::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CMDIFrameWnd::OnEnterIdle(nWhy, pWho);
    // The frame gets this message while a menu or modal dialog waits for input. That shows the
    // user is already at work, so a wizard still scheduled will not start.
    m_wizardSuppressed = 1;
}

BOOL CMainFrame::OnQueryNewPalette()
{
    // The palette belongs to the view's drawing, so the question is passed to the active view. It
    // is sent rather than posted because the view's answer is the result of this handler.
    CView* view = GetActiveFrame()->GetActiveView();
    return view ? BOOL(view->SendMessage(WM_QUERYNEWPALETTE)) : FALSE;
}

void CMainFrame::OnPaletteChanged(CWnd* pFocusWnd)
{
    if (CView* view = GetActiveFrame()->GetActiveView())
        view->SendMessage(WM_PALETTECHANGED, WPARAM(pFocusWnd));
}

void CMainFrame::OnCustomize()
{
    ShowToolbarCustomization();
}

LRESULT CMainFrame::OnRotateStructure(WPARAM, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    // The values stay the property of the sender and are not freed here, so the array must live
    // until the message has been answered. A null pointer is answered with 0. OnShiftStructure
    // works in the same way.
    return doc && lParam ? doc->RotateStructure(reinterpret_cast<const float*>(lParam)) : 0;
}

LRESULT CMainFrame::OnShiftStructure(WPARAM, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    return doc && lParam ? doc->ShiftStructure(reinterpret_cast<const float*>(lParam)) : 0;
}

LRESULT CMainFrame::OnSetViewDirection(WPARAM wParam, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    return doc ? doc->SetViewDirection(int(wParam), lParam) : 0;
}

LRESULT CMainFrame::OnFillSuperCell(WPARAM wParam, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    // Values from 0 to 7 are accepted. WPARAM is unsigned, so a negative number passed by a caller
    // arrives as a huge one and is turned away by the same test.
    if (!doc || wParam > 7)
        return 0;
    const auto* epsilon = reinterpret_cast<const float*>(lParam);
    // The tolerance is optional: a null pointer selects the one stored with the structure.
    return doc->FillSuperCell(int(wParam), epsilon ? *epsilon : doc->m_structure.build.fillEpsilon);
}

LRESULT CMainFrame::OnConnectAtoms(WPARAM, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    return doc && lParam ? doc->ConnectAtoms(reinterpret_cast<CArray<CBondType>*>(lParam)) : 0;
}

LRESULT CMainFrame::OnAddAtoms(WPARAM, LPARAM lParam)
{
    // The request is taken over before the document is looked up, so it is freed even when there
    // is no document to add atoms to. This differs from OnConnectAtoms and OnFillSpheres, which
    // only borrow their data.
    const std::unique_ptr<AddAtomsRequest> request(reinterpret_cast<AddAtomsRequest*>(lParam));
    CPelorinDoc* doc = GetActivePelorinDoc();
    return doc && request ? doc->AddAtoms(*request) : 0;
}

LRESULT CMainFrame::OnFillSpheres(WPARAM, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    return doc && lParam ? doc->FillSpheres(*reinterpret_cast<const FillSpheresRequest*>(lParam)) : 0;
}

LRESULT CMainFrame::OnApplyDisplaySettings(WPARAM, LPARAM)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    // The settings come from the document's display sheet, so without an open sheet there is
    // nothing to apply.
    if (!doc || !doc->m_displaySheet)
        return 0;
    DocumentCommand command;
    command.undoCode = UndoDisplaySettings;
    // The change goes through RunCommand under an undo code instead of being made directly. The
    // document pointer is captured by value, and the 1 is the result of the operation.
    command.operation = [doc](CommandResult&) {
        doc->ApplyDisplaySettings();
        return 1;
    };
    return doc->RunCommand(command);
}

LRESULT CMainFrame::OnRedrawDiagram(WPARAM, LPARAM)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    if (!doc)
        return 0;
    // Redrawing follows a change to the diagram, so the document is marked as modified first. Only
    // its diagram views are redrawn; views of other classes fail the cast.
    doc->SetModifiedFlag(TRUE);
    for (POSITION at = doc->GetFirstViewPosition(); at;)
        if (auto* diagram = dynamic_cast<CDiffView*>(doc->GetNextView(at)))
            diagram->Redraw();
    return 1;
}

LRESULT CMainFrame::OnResetDiagramRange(WPARAM wParam, LPARAM)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    if (!doc)
        return 0;
    // Any nonzero wParam is stored as 1. The flag is set before the views are updated, so that it
    // is in place when they are called.
    doc->m_diagramReset = wParam != 0 ? 1 : 0;
    doc->UpdateAllViews(nullptr, 0, nullptr);
    return 1;
}

LRESULT CMainFrame::OnPolyhedraOptions(WPARAM, LPARAM lParam)
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    const auto* options = reinterpret_cast<const PolyhedraOptionsRequest*>(lParam);
    if (!doc || !options)
        return 0;
    DocumentCommand command;
    command.undoCode = UndoDisplaySettings;
    // The lambda refers to local variables and to the sender's request, so it may run only while
    // this handler is active and must not be kept for later.
    command.store = [&] {
        CDisplayData& display = doc->m_structure.displayData;
        display.polyhedronBondsShown = options->showBonds ? 1 : 0;
        display.backFaceDarkening = options->darkenBackFaces ? 1 : 0;
        display.ligandFactor = options->ligandFactor;
        // The same values go into the program's settings as well as the document's. They are
        // copied from the display data, so both hold the shown flags as 0 or 1.
        theConf.Polyhedra.ShowBonds = display.polyhedronBondsShown;
        theConf.Polyhedra.BackFaceDarkening = display.backFaceDarkening;
        theConf.Polyhedra.LigandFactor = display.ligandFactor;
    };
    return doc->RunCommand(command);
}

// Null means that no child window is open or that the active one shows a document of another
// class; callers have to allow for both.
CPelorinDoc* CMainFrame::GetActivePelorinDoc()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? dynamic_cast<CPelorinDoc*>(child->GetActiveDocument()) : nullptr;
}

void CMainFrame::OnUpdateParms(CCmdUI* pCmdUI)
{
    const CPelorinDoc* doc = GetActivePelorinDoc();
    ShowCount(pCmdUI, doc, IDS_COUNT_PARMS, IDS_NO_PARMS, doc ? int(doc->m_structure.parms.sites.GetSize()) : 0);
}

void CMainFrame::OnUpdateAtoms(CCmdUI* pCmdUI)
{
    const CPelorinDoc* doc = GetActivePelorinDoc();
    ShowCount(pCmdUI, doc, IDS_COUNT_ATOMS, IDS_NO_ATOMS, doc ? doc->m_structure.atoms.CountVisibleAtoms() : 0);
}

void CMainFrame::OnUpdateBonds(CCmdUI* pCmdUI)
{
    const CPelorinDoc* doc = GetActivePelorinDoc();
    ShowCount(pCmdUI, doc, IDS_COUNT_BONDS, IDS_NO_BONDS, doc ? doc->m_structure.bonds.CountVisibleBonds() : 0);
}

void CMainFrame::OnUpdatePolyhedra(CCmdUI* pCmdUI)
{
    const CPelorinDoc* doc = GetActivePelorinDoc();
    ShowCount(pCmdUI, doc, IDS_COUNT_POLYHEDRA, IDS_NO_POLYHEDRA,
              doc ? int(doc->m_structure.polyhedra.polyhedra.GetSize()) : 0);
}

void CMainFrame::OnUpdateRFactor(CCmdUI* pCmdUI)
{
    const CPelorinDoc* doc = GetActivePelorinDoc();
    pCmdUI->Enable(doc != nullptr);
    const float rFactor = doc ? doc->m_structure.powder.rFactor : NoRFactor;
    // A document without an R factor gets the same text as no document at all, but its pane stays
    // enabled, since that depends only on the document.
    if (rFactor == NoRFactor) {
        pCmdUI->SetText(LoadText(IDS_NO_RFACTOR));
        return;
    }
    CString text;
    text.Format(LoadText(IDS_RFACTOR), double(rFactor));
    pCmdUI->SetText(text);
}

// Lays the progress controls over pane 0, with the text on the left three quarters and the bar on
// the rest. If the pane ends at 400, the split is at 300 and the bar runs from 304 to 400, which
// leaves a gap of 4 pixels.
void CMainFrame::CreateProgressControls(bool quiet)
{
    CRect pane;
    m_wndStatusBar.GetItemRect(0, &pane);
    const int split = 3 * pane.right / 4;
    m_progressBar.Create(WS_CHILD | WS_VISIBLE, CRect(split + 4, pane.top, pane.right, pane.bottom), &m_wndStatusBar,
                         IDC_PROGRESS_BAR);
    m_progressBar.SetRange32(0, ProgressBarRange);
    // A quiet run creates the bar hidden and no text control. ShowProgressBar can still bring the
    // bar up later.
    if (quiet) {
        m_progressBar.ShowWindow(SW_HIDE);
        return;
    }
    m_progressText.Create("", WS_CHILD | WS_VISIBLE, CRect(pane.left, pane.top, split, pane.bottom), &m_wndStatusBar,
                          IDC_PROGRESS_TEXT);
    m_progressText.SetFont(m_wndStatusBar.GetFont());
}

void CMainFrame::RedrawStatusBar()
{
    // UpdateWindow paints at once instead of waiting for the message loop, which a long
    // calculation may not reach for some time.
    m_wndStatusBar.Invalidate(TRUE);
    m_wndStatusBar.UpdateWindow();
}

void CMainFrame::DestroyProgressControls()
{
    m_progressBar.DestroyWindow();
    m_progressText.DestroyWindow();
}

void CMainFrame::ShowProgressBar()
{
    m_progressBar.ShowWindow(SW_SHOW);
}

void CMainFrame::SetProgressPos(int pos)
{
    m_progressBar.SetPos(pos);
}

void CMainFrame::SetProgressText(const CString& text)
{
    m_progressText.SetWindowText(text);
}

void CMainFrame::SetStatusMessage(const CString& text)
{
    SetMessageText(text);
    RedrawStatusBar();
}

// Gives the sizes of the arrays, hidden items included, whereas the atom and bond panes ask for
// visible items in their idle updates. The two can differ: 100 atoms with 20 hidden are 100 here
// and 80 in the pane. Without a document the arguments are left unchanged.
BOOL CMainFrame::GetDocumentCounts(int& atoms, int& bonds, int& polyhedra)
{
    const CPelorinDoc* doc = GetActivePelorinDoc();
    if (!doc)
        return FALSE;
    atoms = int(doc->m_structure.atoms.atoms.GetSize());
    bonds = int(doc->m_structure.bonds.bonds.GetSize());
    polyhedra = int(doc->m_structure.polyhedra.polyhedra.GetSize());
    return TRUE;
}

// Writes the panes directly, for times when idle updates do not run. Once the program is idle
// again, the update handlers replace these texts with their own.
void CMainFrame::SetCountPanes(const CString& atoms, const CString& bonds, const CString& polyhedra)
{
    m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_ATOMS), atoms);
    m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_BONDS), bonds);
    m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_POLYHEDRA), polyhedra);
    RedrawStatusBar();
}

void CMainFrame::DoWaitCursor(int code)
{
    // The application object keeps the state of the wait cursor, so the frame passes the code on
    // and stores nothing itself.
    AfxGetApp()->DoWaitCursor(code);
}

// The main frame's engine runs that go on while the user works: Solve (through the wizard),
// Refine (through the refinement dialog) and the resume of a stopped run each prepare a job
// folder, write the engine's input files, copy the engine into it and start it there; the run
// list polls the runs on the poll timer, and the handlers of its messages take the results into
// the documents and feed the progress pane.
#include "mainframe.h"

#include "pelorinapp.h"

#include "document/backup.h"
#include "document/pelorindoc.h"
#include "jobs/enginerun.h"
#include "jobs/files/jobinputfiles.h"
#include "jobs/files/jobresults.h"
#include "jobs/files/enginecell.h"
#include "jobs/files/jobscript.h"
#include "jobs/files/refinementjob.h"
#include "jobs/jobnames.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/filehelpers.h"
#include "powder/diffractiondata.h"
#include "setup/diff42wizsheet.h"
#include "setup/potparmsljsheet.h"
#include "setup/refinedlg.h"

#include "platform/core/file.h"
#include "platform/os/filefind.h"
#include "platform/os/replacefile.h"
#include "platform/os/system.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr UINT IDS_RUN_FAILED = 778;
constexpr UINT IDS_UNSPECIFIED_ERROR = 780;
constexpr UINT IDS_CANNOT_MAKE_FOLDER = 1162;
constexpr UINT IDS_CANNOT_START_ENGINE = 1163;
constexpr UINT IDS_CANNOT_COPY_ENGINE = 1164;
constexpr UINT IDS_RESTART_FILE = 894;
constexpr UINT IDS_NO_RESTART = 918;
constexpr UINT IDS_RESUME_MOLECULE_FILE = 956;
constexpr UINT IDS_SEED_FINISHED = 1097;
constexpr UINT IDS_RUN_FINISHED = 1098;
constexpr UINT IDS_RUN_TRANSFORMED = 1099;
constexpr UINT IDS_DOCKING_HINT = 1159;

// The undo steps of a launch: the run's group (closed when its results are in), the wizard's
// Save && Quit, and input files written without a run.
constexpr int UndoSaveWizard = 144;
constexpr int UndoInputFilesOnly = 147;
constexpr int UndoPotentialParameters = 148;

constexpr UINT PollInterval = 250;
constexpr const char* EngineSection = "Pelorin-Kernel";
constexpr LPARAM HINT_JOB_STATE = 0x40000;

// What a launch writes and starts.
enum class Launch { Solve, Refine, Resume };

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

void ReportFile(UINT message, const CString& path)
{
    AfxMessageBox(FormatMessageText(message, path.GetString()), MB_ICONEXCLAMATION);
}

// The file replaced whole by the text; FALSE after the file's message.
BOOL WriteJobFile(const CString& path, const CString& text, UINT message)
{
    if (ReplaceFileContent(path, text.GetString(), size_t(text.GetLength())))
        return TRUE;
    ReportFile(message, path);
    return FALSE;
}

// A job file that could not be written shows its message with its path; FALSE.
BOOL ReportFailure(const JobFileFailure& failure)
{
    ReportFile(failure.message, failure.path);
    return FALSE;
}

BOOL WriteJobLines(const CStringArray& lines, const CString& path, UINT message)
{
    JobFileFailure failure;
    return WriteJobTextFile(path, lines, message, failure) || ReportFailure(failure);
}

// Lines of a file the engine wrote; FALSE when it cannot be opened or holds no line.
BOOL ReadResultLines(const CString& path, CStringArray& lines)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return FALSE;
    ReadTextLines(lines, file);
    return lines.GetSize() > 0;
}

bool UsesPeakTriangles(const CDiff42& job)
{
    return job.dataKind == 0 && job.extraParams && job.extraParams->peak_triangles > 0;
}

// The configuration and, where the job weighs diffraction data, its comparison files of base;
// FALSE, with the file in failed, when one that is read is missing or empty.
BOOL ReadConfigurationFiles(const CDiff42& job, const CString& base, CStringArray& cfg, CStringArray& dff,
                            CStringArray& epr, CString* failed = nullptr)
{
    const bool comparison = job.energyOnly == 0 && job.cfWeight > 0;
    const bool profile = comparison && UsesPeakTriangles(job);
    for (const auto& [read, extension, lines] :
         {std::tuple{true, ".cfg", &cfg}, std::tuple{comparison, ".dff", &dff}, std::tuple{profile, ".epr", &epr}})
        if (read && !ReadResultLines(base + extension, *lines)) {
            if (failed)
                *failed = base + extension;
            return FALSE;
        }
    return TRUE;
}

bool IsFolder(const CString& path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The files of a job in a folder that is not ours alone: the job's own, the engine's results of
// it and the engine copy.
void DeleteJobFiles(const CString& folder, const CString& jobName)
{
    for (const char* name : {"inter.dat", "inter.cfg", "inter.dff", "inter.epr", "inter.rst", "inter.cif", "inter.dif",
                             "inter.rgs", "plfinish", EngineProgramName})
        DeleteFile(folder + name);
    CFileFind find;
    for (BOOL more = find.FindFile(folder + "*"); more;) {
        more = find.FindNextFile();
        const CString name = find.GetFileName();
        if (!find.IsDirectory() &&
            (name.Find(jobName) == 0 || name.Find("end" + jobName) == 0 || name.Right(4).CompareNoCase(".pmo") == 0))
            DeleteFile(find.GetFilePath());
    }
}

CString UpToLastDot(const CString& name)
{
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

// Makes the job folder where it is missing and copies the engine into it; FALSE after the message.
BOOL ProvideJobFolder(const CString& folder, const CString& engine, bool copyEngine)
{
    const CString path = folder.Left(folder.GetLength() - 1);
    if (!IsFolder(path) && (!CreateDirectory(path) || !IsPrivateFolder(path))) {
        ReportFile(IDS_CANNOT_MAKE_FOLDER, folder);
        return FALSE;
    }
    if (copyEngine && !CopyFile(engine, folder + EngineProgramName, FALSE)) {
        ReportFile(IDS_CANNOT_COPY_ENGINE, folder + EngineProgramName);
        return FALSE;
    }
    return TRUE;
}

// Empties (or makes) the job folder and copies the engine into it; FALSE after the message.
// Below the private base the folder is the job's alone; elsewhere only the job's files go.
BOOL PrepareJobFolder(const CString& folder, const CString& jobName, const CString& engine, bool copyEngine)
{
    CString error;
    const CString base = GetJobBaseFolder(error);
    if (IsFolder(folder.Left(folder.GetLength() - 1))) {
        if (!base.IsEmpty() && folder.Find(base) == 0)
            DeleteFilesInFolder(folder);
        else
            DeleteJobFiles(folder, jobName);
    }
    return ProvideJobFolder(folder, engine, copyEngine);
}

// The folder of a stopped run readied for its resume: what the run had finished stays (the end
// files and protocols of its earlier seeds); the files of the seed that stopped (seedNumber, empty
// for a run without seeds), the run's progress files, its message log and requests, and the input
// files the resume writes anew go. FALSE after the message.
BOOL PrepareResumeFolder(const CString& folder, const CString& jobName, const CString& seedNumber,
                         const CString& engine)
{
    const CString stopped[] = {
        "end" + jobName + seedNumber, jobName + seedNumber, jobName, "inter", "plfinish", "plstop"};
    CFileFind find;
    for (BOOL more = find.FindFile(folder + "*"); more;) {
        more = find.FindNextFile();
        const CString name = find.GetFileName();
        if (!find.IsDirectory() &&
            (std::find(std::begin(stopped), std::end(stopped), UpToLastDot(name)) != std::end(stopped) ||
             name.Right(4).CompareNoCase(".pmo") == 0))
            DeleteFile(find.GetFilePath());
    }
    return ProvideJobFolder(folder, engine, true);
}

BOOL WritePotentialAndSymmetry(const CStructure& s, const CString& stem)
{
    JobFileFailure failure;
    return ::WritePotentialAndSymmetry(s, stem, failure) || ReportFailure(failure);
}

BOOL WriteObservedData(const CStructure& s, const CString& stem)
{
    JobFileFailure failure;
    return ::WriteObservedData(s, stem, failure) || ReportFailure(failure);
}

BOOL WriteMoleculeFiles(CStructure& s, const CString& folder)
{
    JobFileFailure failure;
    return ::WriteMoleculeFiles(s, folder, failure) || ReportFailure(failure);
}

// The restart text's fifth non-empty line: the name of the restart file the engine wrote.
CString RestartName(const CString& text)
{
    int found = 0;
    int start = 0;
    while (start < text.GetLength()) {
        int end = start;
        while (end < text.GetLength() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end > start && ++found == 5)
            return text.Mid(start, end - start);
        start = end + 1;
    }
    return CString();
}

CString RunTitle(const CString& jobName, int local)
{
    return jobName + (local ? " (local opt.)" : " (global opt.)");
}

// A new row of the document's run in the folder.
CDiff42ProcessInfo MakeRow(CPelorinDoc& doc, const CString& folder, const CString& jobName, int jobNumber, int local)
{
    CDiff42ProcessInfo row;
    row.m_document = &doc;
    row.m_job = &doc.m_structure.diff42;
    row.m_folder = folder;
    row.m_jobName = jobName;
    row.m_jobNumber = jobNumber;
    row.m_title = RunTitle(jobName, local);
    row.m_local = local;
    return row;
}

// Puts the document back as it was before the run's current seed took intermediate results in,
// so that nothing of a seed that broke off stays; the restart text and the job's state stay as
// the run left them, so that Resume continues the run.
void RestoreSeedStart(CPelorinDoc& doc, CDiff42ProcessInfo& row)
{
    const std::shared_ptr<CObject> start = std::move(row.m_seedStart);
    auto* backup = dynamic_cast<CBackup*>(start.get());
    if (!backup)
        return;
    CDiff42& job = doc.m_structure.diff42;
    const CString restartText = job.restartText;
    const LONG restartRunNumber = job.restartRunNumber;
    const SHORT jobState = job.jobState;
    backup->Restore(&doc.m_structure);
    job.restartText = restartText;
    job.restartRunNumber = restartRunNumber;
    job.jobState = jobState;
    doc.UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
}

bool ProtocolSays(const CDiff42ResultsInfo& result, const char* text)
{
    for (INT_PTR i = 0; i < result.protocolLines.GetSize(); ++i)
        if (result.protocolLines[i].Find(text) >= 0)
            return true;
    return false;
}

// A run continued from its restart file completes the run that was stopped: the stopped run's
// entry (the newest one of the same seed and kind that the user finished) gives way to the
// continued one, which keeps its comment and the configuration it started from (the structure
// took another result in the meantime when the stopped run ended a seed loop). The continued
// entry's index.
int ReplaceStoppedResult(CDiff42& job, int k)
{
    const CDiff42ResultsInfo& continued = job.results[k];
    if (!ProtocolSays(continued, "Optimization (Continued)"))
        return k;
    for (int j = k - 1; j >= 0; --j) {
        const CDiff42ResultsInfo& stopped = job.results[j];
        if (stopped.seed != continued.seed || stopped.kind != continued.kind)
            continue;
        if (!ProtocolSays(stopped, "finished by user"))
            return k;
        if (job.results[k].comment.IsEmpty())
            job.results[k].comment = stopped.comment;
        job.results[k].startRun = stopped.startRun;
        job.results.RemoveAt(j);
        return k - 1;
    }
    return k;
}

CString FormatResultValue(float value, float unset)
{
    if (value == unset || (unset == 0 && value < 0))
        return "?";
    CString text;
    text.Format("%g", double(value));
    return text;
}

// Where the sites are: element and coordinates of each, in order.
std::vector<float> SitePlaces(const CArray<CParm>& sites)
{
    std::vector<float> places;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i) {
        places.push_back(float(sites[i].element));
        places.insert(places.end(), sites[i].xyz, sites[i].xyz + 3);
    }
    return places;
}

// Whether sites of the structure belong to molecules: a space group found for their atoms would
// take them over as single atoms, and the molecules the run solved would be gone.
bool HoldsMolecules(const CStructure& s)
{
    for (INT_PTR i = 0; i < s.parms.sites.GetSize(); ++i)
        if (s.parms.sites[i].rigidBodyIndex >= 0)
            return true;
    return false;
}

// The wizard's settings into the structure. A composition that changed the sites (placed atoms
// taken off, say) leaves a picture and an R-factor of sites the structure no longer has: the
// picture is built anew and the R-factor forgotten until the pattern is calculated for the new
// sites, so that a run that breaks off and returns to this state shows the structure as it is.
void TakeWizardSettings(CPelorinDoc& doc, CDiff42WizSheet& sheet)
{
    CStructure& s = doc.m_structure;
    const std::vector<float> before = SitePlaces(s.parms.sites);
    sheet.ApplyToStructure(s);
    if (SitePlaces(s.parms.sites) == before)
        return;
    s.ClearSelection();
    s.DestroyPicture();
    s.UpdateFromParameters();
    doc.RunAutoBuild();
    s.powder.rFactor = -999.0f;
}

// While a run's results go into a document that is not the active one, the status bar's message
// and R-factor panes keep what they show: the building and the views of that document report
// there as they change, and the panes speak of the active document.
class StatusPanesKept {
public:
    StatusPanesKept(CMFCStatusBar& bar, bool keep) : m_bar(bar), m_keep(keep)
    {
        if (!m_keep)
            return;
        m_message = m_bar.GetPaneText(0);
        m_rFactor = m_bar.GetPaneText(RFactorPane());
    }
    ~StatusPanesKept()
    {
        if (!m_keep)
            return;
        m_bar.SetPaneText(0, m_message);
        m_bar.SetPaneText(RFactorPane(), m_rFactor);
    }
    StatusPanesKept(const StatusPanesKept&) = delete;
    StatusPanesKept& operator=(const StatusPanesKept&) = delete;

private:
    int RFactorPane() const { return m_bar.CommandToIndex(ID_INDICATOR_RFACTOR); }

    CMFCStatusBar& m_bar;
    bool m_keep;
    CString m_message, m_rFactor;
};

}  // namespace

BOOL CMainFrame::StartEngine(CDiff42ProcessInfo& row, const CString& script)
{
    auto process = std::make_shared<CChildProcess>();
    ChildProcessStart start;
    start.arguments = {row.m_folder + EngineProgramName, script};
    start.folder = row.m_folder;
    if (!process->Start(start)) {
        AfxMessageBox(FormatMessageText(IDS_CANNOT_START_ENGINE, (row.m_folder + EngineProgramName).GetString(),
                                        process->GetError().GetString()),
                      MB_ICONEXCLAMATION);
        return FALSE;
    }
    row.m_process = std::move(process);
    row.m_detached = FALSE;
    row.m_exitCode = STILL_ACTIVE;
    row.m_firstResult = 1;
    row.m_state = RUN_RUNNING;
    row.m_cause.Empty();
    return TRUE;
}

void CMainFrame::ShowRunListWhenWanted()
{
    if (AfxGetApp()->GetProfileInt(ProgressSection, "ShowProgressDialog", 0) == 1)
        m_runList.ShowViewer(this);
}

void CMainFrame::MarkRunsActive()
{
    if (auto* app = dynamic_cast<CPelorinApp*>(AfxGetApp()))
        app->m_engineRunsActive = 1;
    if (!m_pollTimer)
        m_pollTimer = SetTimer(IDT_POLLJOBS, PollInterval);
}

int CMainFrame::RegisterRun(int index, const CDiff42ProcessInfo& row)
{
    index = m_runList.ReplaceProcess(index, row);
    m_runList.SelectProcess(index);
    return index;
}

void CMainFrame::OnSolveWithWizard()
{
    if (CPelorinDoc* doc = GetActivePelorinDoc())
        SolveWithWizard(*doc);
}

void CMainFrame::OnRefineStructure()
{
    if (CPelorinDoc* doc = GetActivePelorinDoc())
        RefineStructure(*doc);
}

void CMainFrame::OnPotentialParameters()
{
    CPelorinDoc* doc = GetActivePelorinDoc();
    // The pairs a document's job takes are a change of the document: undoable and saved.
    if (EditPotentialParameters(doc ? &doc->m_structure : nullptr, this,
                                [doc] { doc->SaveUndoStep(UndoPotentialParameters); })) {
        doc->SetModifiedFlag(TRUE);
        doc->UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
    }
}

int CMainFrame::SolveWithWizard(CPelorinDoc& doc)
{
    CStructure& s = doc.m_structure;
    CDiff42& job = s.diff42;
    int existing = -1;
    // The command stops a running job; the document's Stop command relies on this.
    if (!FindLaunchRow(doc, existing))
        return 0;
    CWinApp* app = AfxGetApp();
    const CString jobName = MakeCalculationJobName(doc.GetTitle());
    int jobNumber = 0;
    const CString taken = TakeJobFolder("plk", jobNumber);
    if (taken.IsEmpty())
        return -1;
    CDiff42WizSheet sheet;
    sheet.InitFromStructure(s);
    sheet.m_jobNumber = jobNumber;
    sheet.m_jobName = jobName;
    sheet.m_environmentPage.m_inputFilesOnly = app->GetProfileInt(EngineSection, "RunType", 1) == 0;
    sheet.SetWizardMode();
    const INT_PTR result = sheet.DoModal();
    if (result != ID_WIZFINISH)
        m_jobFolders.Give(taken);
    if (result == IDC_SAVE_AND_QUIT) {
        doc.SaveUndoStep(UndoSaveWizard);
        TakeWizardSettings(doc, sheet);
        if (job.energyOnly == 0 && s.powder.dataFormat != -1) {
            s.powder.rFactor = -999.0f;
            job.dataKind = SHORT(IsReflectionFormat(s.powder.dataFormat) ? 1 : 0);
        }
        doc.SetModifiedFlag(TRUE);
        doc.UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
        return 0;
    }
    if (result != ID_WIZFINISH)
        return 0;

    const bool run = sheet.m_environmentPage.m_inputFilesOnly == 0;
    app->WriteProfileInt(EngineSection, "RunType", run ? 1 : 0);
    const int undoSteps = doc.GetUndoCount();
    doc.SaveUndoStep(run ? UndoStartStructureSolution : UndoInputFilesOnly);
    TakeWizardSettings(doc, sheet);
    if (run)
        ShowRunListWhenWanted();
    const int local = sheet.m_optimisationPage.m_method == 1;
    const CString script = sheet.m_scriptPath;
    const int slash = script.ReverseFind('/');
    if (slash < 0) {
        // The wizard found no private base for its job folder (it went in the meantime).
        ReportFile(IDS_CANNOT_MAKE_FOLDER, taken);
        return CloseLaunchGroup(doc, undoSteps);
    }
    const CString folder = script.Left(slash + 1);
    const CString stem = folder + jobName;
    if (job.energyOnly == 0)
        job.dataKind = SHORT(IsReflectionFormat(s.powder.dataFormat) ? 1 : 0);
    CStringArray lines;
    WriteJobScript(s, jobName, lines, local ? JobScriptRefinement : JobScriptSolution);
    if (!PrepareJobFolder(folder, jobName, GetEngineProgram(), true) ||
        !WriteJobLines(lines, stem + ".inp", IDS_SCRIPT_FILE) || !WritePotentialAndSymmetry(s, stem) ||
        !WriteMoleculeFiles(s, folder))
        return CloseLaunchGroup(doc, undoSteps);
    if (job.energyOnly == 0) {
        s.powder.CalcProfilePattern(0);
        s.powder.CalcProfilePattern(1);
        doc.UpdateAllViews(nullptr, HINT_DATA_IMPORTED);
        doc.UpdateAllViews(nullptr, 0);
        if (!WriteObservedData(s, stem))
            return CloseLaunchGroup(doc, undoSteps);
    }
    if (!run) {
        doc.SetModifiedFlag(TRUE);
        doc.UpdateAllViews(nullptr, HINT_STRUCTURE_CHANGED);
        return 0;
    }

    CDiff42ProcessInfo row = MakeRow(doc, folder, jobName, jobNumber, local);
    row.m_seed = job.seed;
    row.m_loopCount = job.runCount < 1 ? -1 : job.runCount;
    if (!StartEngine(row, script.Mid(slash + 1)))
        return CloseLaunchGroup(doc, undoSteps);
    RegisterRun(existing, row);
    if (m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.StartGraph(&doc, row.m_seed, local, RUN_RUNNING);
    job.jobState = local ? CDiff42::LocalRunning : CDiff42::GlobalRunning;
    job.startConfiguration = job.shownConfiguration;
    doc.UpdateAllViews(nullptr, HINT_JOB_STATE);
    MarkRunsActive();
    return 1;
}

bool CMainFrame::FindLaunchRow(CPelorinDoc& doc, int& existing)
{
    existing = m_runList.FindProcess(&doc);
    if (existing >= 0 && doc.IsCalculationRunning()) {
        OnStopJob(0, reinterpret_cast<LPARAM>(&doc));
        if (m_runList.GetSafeHwnd())
            m_runList.ShowWindow(SW_SHOW);
        return false;
    }
    return true;
}

CString CMainFrame::TakeJobFolder(const char* prefix, int& number)
{
    CString error;
    const CString base = GetJobBaseFolder(error);
    const CString folder = base.IsEmpty() ? CString() : m_jobFolders.Take(base, prefix, number);
    if (folder.IsEmpty())
        ReportFile(IDS_CANNOT_MAKE_FOLDER, base.IsEmpty() ? error : base + prefix + "9999/");
    return folder;
}

int CMainFrame::CloseLaunchGroup(CPelorinDoc& doc, int undoSteps)
{
    // A launch that stops before its engine runs leaves no open group behind; the step it took
    // stays, so that Undo goes back to before the wizard's changes.
    if (doc.GetUndoCount() > undoSteps)
        doc.SaveUndoStep(UndoEndGroup);
    return -1;
}

int CMainFrame::RefineStructure(CPelorinDoc& doc)
{
    CStructure& s = doc.m_structure;
    CDiff42& job = s.diff42;
    int existing = -1;
    // A running solution is asked to finish first rather than left running unwatched.
    if (!FindLaunchRow(doc, existing))
        return 0;
    CWinApp* app = AfxGetApp();
    int jobNumber = 0;
    const CString taken = TakeJobFolder("plr", jobNumber);
    if (taken.IsEmpty())
        return -1;
    const CString jobName = MakeCalculationJobName(doc.GetTitle());
    CDiff42RefineDlg dialog;
    dialog.m_scriptPath = taken + jobName + ".inp";
    dialog.m_inputFilesOnly = app->GetProfileInt(EngineSection, "RunType", 1) == 0;
    dialog.m_costBalanceText.Format("%3.2f", double(job.cfWeight));
    dialog.m_writeStep = job.writeStep;
    dialog.m_convergenceSteps = job.wizardValue1;
    dialog.m_convergenceLimit = job.wizardValue2;
    dialog.m_autoBuild = s.autoBuild.leading;
    dialog.m_autoBuildSettings = s.autoBuild;
    dialog.m_structure = &s;
    dialog.m_bondTypes.Copy(s.bondTypes.bondTypes);
    if (dialog.DoModal() != IDOK) {
        m_jobFolders.Give(taken);
        return 0;
    }
    // A structure the engine cannot refine from its own positions is refused before anything is
    // written or started.
    const int prepared = PrepareRefinementData(s);
    const CString refusal = prepared == PeakListBroken ? CString() : GetRefinementRefusal(s);
    if (prepared == PeakListBroken || !refusal.IsEmpty()) {
        m_jobFolders.Give(taken);
        if (!refusal.IsEmpty())
            AfxMessageBox(refusal, MB_ICONEXCLAMATION);
        return -1;
    }
    const bool run = dialog.m_inputFilesOnly == 0;
    // The refined structure replaces the one shown: the run is one undo step, as a solution is.
    const int undoSteps = doc.GetUndoCount();
    if (run)
        doc.SaveUndoStep(UndoStartStructureSolution);
    dialog.ApplyAutoBuild(s);
    app->WriteProfileInt(EngineSection, "RunType", run ? 1 : 0);
    if (run)
        ShowRunListWhenWanted();

    const CString script = dialog.m_scriptPath;
    const int slash = script.ReverseFind('/');
    const CString folder = script.Left(slash + 1);
    RefinementChoices choices;
    choices.costWeight = float(std::atof(dialog.m_costBalanceText.GetString()));
    choices.writeStep = dialog.m_writeStep;
    choices.convergenceSteps = dialog.m_convergenceSteps;
    choices.convergenceLimit = dialog.m_convergenceLimit;
    CString reason;
    JobFileFailure failure;
    if (slash < 0 || !PrepareJobFolder(folder, jobName, GetEngineProgram(), run))
        return CloseLaunchGroup(doc, undoSteps);
    switch (WriteRefinementJob(s, choices, folder, jobName, reason, failure)) {
    case RefinementRefused:
        AfxMessageBox(reason, MB_ICONEXCLAMATION);
        return CloseLaunchGroup(doc, undoSteps);
    case RefinementFileFailed:
        ReportFailure(failure);
        return CloseLaunchGroup(doc, undoSteps);
    default:
        break;
    }
    if (!run)
        return 0;

    // One run, without the job's seeds: the engine ends on the configuration of the job's name,
    // which holds the atoms the run started from.
    CDiff42ProcessInfo row = MakeRow(doc, folder, jobName, jobNumber, 1);
    CStringArray start;
    WriteJobConfig(s, jobName, start, FALSE);
    row.m_startElements = GetConfigurationElements(start);
    if (!StartEngine(row, script.Mid(slash + 1)))
        return CloseLaunchGroup(doc, undoSteps);
    row.m_firstResult = 0;
    RegisterRun(existing, row);
    // The refinement's progress, messages and end stand in an entry of its own, as a seed's do.
    if (m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.StartGraph(&doc, row.m_seed, row.m_local, RUN_RUNNING);
    job.jobState = CDiff42::LocalRunning;
    // The refined configuration names the one the structure holds as the one it started from.
    job.startConfiguration = job.shownConfiguration;
    doc.UpdateAllViews(nullptr, HINT_JOB_STATE);
    MarkRunsActive();
    return 1;
}

LRESULT CMainFrame::OnResumeJob(WPARAM wParam, LPARAM lParam)
{
    const int given = int(wParam);
    CPelorinDoc* doc = reinterpret_cast<CPelorinDoc*>(lParam);
    if (!doc && m_runList.IsValidIndex(given))
        doc = static_cast<CPelorinDoc*>(m_runList.GetRow(given).m_document);
    if (!doc)
        doc = GetActivePelorinDoc();
    if (!doc)
        return 0;
    // Without a row given (the document's own command asks for row -1), the document's row is
    // resumed rather than a second one made beside it.
    int index = lParam || !m_runList.IsValidIndex(given) ? m_runList.FindProcess(doc) : given;
    if (m_runList.IsValidIndex(index) && m_runList.GetRow(index).IsWatched() &&
        m_runList.GetRow(index).m_state != RUN_CREATED)
        return 0;
    CStructure& s = doc->m_structure;
    CDiff42& job = s.diff42;
    const CString restartName = RestartName(job.restartText);
    if (restartName.IsEmpty()) {
        AfxMessageBox(IDS_NO_RESTART, MB_ICONEXCLAMATION);
        return -2;
    }
    // The name comes from a file the engine wrote; it names files of the job folder only.
    const CString jobName = MakeEngineName(UpToLastDot(restartName), MaxJobNameLength, "job");
    const bool newRow = !m_runList.IsValidIndex(index);
    if (newRow) {
        ShowRunListWhenWanted();
        int jobNumber = 0;
        const CString folder = TakeJobFolder("plk", jobNumber);
        if (folder.IsEmpty())
            return -1;
        CDiff42ProcessInfo row = MakeRow(*doc, folder, jobName, jobNumber, job.jobState == CDiff42::LocalStopped);
        row.m_seed = job.restartRunNumber;
        row.m_loopCount = job.runCount;
        index = m_runList.AddProcess(row);
    }
    CDiff42ProcessInfo& row = m_runList.GetRow(index);
    row.m_jobName = jobName;
    const CString folder = row.m_folder;
    const CString stem = folder + jobName;
    // A folder taken for a new row may hold an earlier program's run; the row's own holds the run
    // that stopped.
    CString seedNumber;
    if (row.m_loopCount > 0)
        seedNumber.Format("%d", row.m_seed);
    if (newRow ? !PrepareJobFolder(folder, jobName, GetEngineProgram(), true)
               : !PrepareResumeFolder(folder, jobName, seedNumber, GetEngineProgram()))
        return -1;
    const int undoSteps = doc->GetUndoCount();
    doc->SaveUndoStep(UndoStartStructureSolution);
    CString script;
    script.Format("restart(%s.rst)\n", jobName.GetString());
    if (!WriteJobFile(stem + ".inp", script, IDS_SCRIPT_FILE) ||
        !WriteJobFile(stem + ".rst", job.restartText, IDS_RESTART_FILE) || !WritePotentialAndSymmetry(s, stem))
        return CloseLaunchGroup(*doc, undoSteps);
    for (INT_PTR i = 0; i < job.moleculeFiles.GetSize(); ++i) {
        const CString& text = job.moleculeFiles[i];
        const int end = text.FindOneOf("\r\n");
        const CString name = MakeEngineName(end < 0 ? text : text.Left(end), MaxJobNameLength, "molecule");
        if (!WriteJobFile(folder + name + ".pmo", text, IDS_RESUME_MOLECULE_FILE))
            return CloseLaunchGroup(*doc, undoSteps);
    }
    if (job.energyOnly == 0 && !WriteObservedData(s, stem))
        return CloseLaunchGroup(*doc, undoSteps);
    if (!StartEngine(m_runList.GetRow(index), jobName + ".inp"))
        return CloseLaunchGroup(*doc, undoSteps);
    CDiff42ProcessInfo& started = m_runList.GetRow(index);
    m_runList.SelectProcess(index);
    // A run resumed in a row of its own (a document opened anew) has no entry yet: it gets one,
    // rather than running on in the entry of another of the document's runs.
    if (m_wndProgressPane.GetSafeHwnd() && m_wndProgressPane.m_list.FindRunGraph(doc, started.m_seed, started.m_local))
        m_wndProgressPane.SetGraphState(doc, started.m_seed, started.m_local, RUN_RUNNING);
    else if (m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.StartGraph(doc, started.m_seed, started.m_local, RUN_RUNNING);
    job.jobState = started.m_local ? CDiff42::LocalRunning : CDiff42::GlobalRunning;
    doc->UpdateAllViews(nullptr, HINT_JOB_STATE);
    MarkRunsActive();
    return 1;
}

void CMainFrame::PollJobs()
{
    m_runList.PollProcesses();
    bool watched = false;
    for (int i = 0; i < m_runList.GetCount(); ++i)
        watched = watched || m_runList.GetRow(i).IsWatched();
    if (!watched && m_pollTimer) {
        KillTimer(IDT_POLLJOBS);
        m_pollTimer = 0;
    }
}

LRESULT CMainFrame::OnLoadIntermediateResult(WPARAM wParam, LPARAM lParam)
{
    const int index = int(wParam);
    if (!m_runList.IsValidIndex(index))
        return 0;
    CDiff42ProcessInfo& row = m_runList.GetRow(index);
    auto* doc = static_cast<CPelorinDoc*>(row.m_document);
    const StatusPanesKept kept(m_wndStatusBar, doc != GetActivePelorinDoc());
    CStructure& s = doc->m_structure;
    CStringArray cfg, dff, epr;
    if (!ReadConfigurationFiles(s.diff42, row.m_folder + "inter", cfg, dff, epr))
        return -1;
    if (!row.m_seedStart) {
        row.m_seedStart = std::make_shared<CBackup>(UndoStartStructureSolution, &s, doc->IsModified());
        doc->m_runSeedStart = row.m_seedStart;
    }
    const LRESULT read =
        ReadJobResults(s, row.m_firstResult ? ResultsFull : ResultsCoordinates, cfg, dff, epr, row.m_folder + "inter");
    row.m_firstResult = 0;
    ShowRunRFactor(s, row);
    s.diff42.shownConfiguration = 0;
    doc->RunAutoBuild();
    s.diff42.LoadRestartText(row.m_folder + "inter.rst", int(lParam));
    doc->UpdateAllViews(nullptr, 0);
    return read;
}

void CMainFrame::ShowRunRFactor(CStructure& s, const CDiff42ProcessInfo& row)
{
    const INT_PTR n = row.m_steps.GetSize();
    s.powder.rFactor = n > 0 ? row.m_steps[n - 1].rFactor : -999.0f;
    CString text;
    if (s.powder.rFactor >= 0)
        text.Format(Text(IDS_RFACTOR), double(s.powder.rFactor));
    else
        text = Text(IDS_NO_RFACTOR);
    m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_RFACTOR), text);
}

LRESULT CMainFrame::OnLoadRunResult(WPARAM wParam, LPARAM lParam)
{
    const int index = int(wParam);
    const int seed = int(lParam);
    if (!m_runList.IsValidIndex(index))
        return 0;
    CDiff42ProcessInfo& row = m_runList.GetRow(index);
    auto* doc = static_cast<CPelorinDoc*>(row.m_document);
    const StatusPanesKept kept(m_wndStatusBar, doc != GetActivePelorinDoc());
    CStructure& s = doc->m_structure;
    CDiff42& job = s.diff42;
    const bool complete = row.m_loopCount == -1 || (row.m_loopCount >= 0 && row.m_loopCount == row.m_seed);
    const bool stillRunning = !complete && row.m_state != RUN_STOPPED && row.m_state != RUN_FAILED;
    if (auto* app = dynamic_cast<CPelorinApp*>(AfxGetApp()))
        app->m_engineRunsActive = stillRunning || m_runList.IsAnyRunning(index);
    // The launch's undo group stays open while the engine goes on to further seeds, and closes
    // once the run is complete or its engine has ended, whether or not its results can be read.
    const auto closeGroup = [&] {
        if ((complete || !row.IsWatched()) && doc->IsUndoGroupOpen())
            doc->SaveUndoStep(UndoEndGroup);
    };

    CString number;
    if (seed > 0)
        number.Format("%d", seed);
    // A run without seeds (a refinement) names no seed here; its entry is the row's.
    const int entrySeed = seed > 0 ? seed : row.m_seed;
    const CString base = row.m_folder + "end" + row.GetJobName() + number;
    const CString protocolStem = row.m_folder + row.GetJobName() + number;
    // A result that cannot be taken in says why, in a message and in the run's entry; the document
    // stays as it was before the seed.
    const auto refuse = [&](const CString& why) {
        RestoreSeedStart(*doc, row);
        if (m_wndProgressPane.GetSafeHwnd())
            m_wndProgressPane.SetGraphState(doc, entrySeed, row.m_local, RUN_FAILED,
                                            "The result could not be taken into the document: " + why);
        CString text;
        text.Format("The result of %s could not be taken into the document:\n%s", row.m_title.GetString(),
                    why.GetString());
        closeGroup();
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return LRESULT(-1);
    };
    if (row.m_state == RUN_FAILED || !row.m_cause.IsEmpty()) {
        // Nothing of the seed that broke off stays; a resumable one keeps its newest restart state.
        RestoreSeedStart(*doc, row);
        if (row.m_state == RUN_STOPPED) {
            job.LoadRestartText(row.m_folder + "inter.rst", row.m_seed);
            SetMessageText(row.m_cause);
        } else {
            CString cause;
            CStringArray log;
            if (ReadResultLines(row.m_folder + row.GetJobName() + ".err", log))
                for (INT_PTR i = 0; i < log.GetSize(); ++i)
                    cause += log[i] + "\n";
            else
                cause = row.m_cause.IsEmpty() ? Text(IDS_UNSPECIFIED_ERROR) : row.m_cause;
            AfxMessageBox(FormatMessageText(IDS_RUN_FAILED, row.m_title.GetString(), cause.GetString()),
                          MB_ICONEXCLAMATION);
        }
        if (doc->IsUndoGroupOpen())
            doc->SaveUndoStep(UndoEndGroup);
        doc->UpdateAllViews(nullptr, HINT_JOB_STATE);
        return -2;
    }
    CStringArray cfg, dff, epr;
    CString failed;
    if (!ReadConfigurationFiles(job, base, cfg, dff, epr, &failed))
        return refuse("\"" + failed + "\" is missing or empty.");
    if (!row.m_startElements.empty() && GetConfigurationElements(cfg) != row.m_startElements) {
        CString why;
        why.Format(
            "\"%s.cfg\" does not hold the %d atoms the run started from (it holds %d): it is cut short "
            "or damaged.",
            base.GetString(), int(row.m_startElements.size()), int(GetConfigurationElements(cfg).size()));
        return refuse(why);
    }
    if (ReadJobResults(s, ResultsWithRigidBodies, cfg, dff, epr, base) < 0)
        return refuse("\"" + base + ".cfg\" does not fit the structure's configuration.");
    row.m_firstResult = 0;

    CString last;
    CStdioFile dat;
    if (dat.Open(base + ".dat", CFile::modeRead | CFile::shareDenyNone | CFile::typeText) && dat.ReadString(last) &&
        m_runList.AppendStepFromLine(index, last) && m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.UpdateGraphSteps(doc, entrySeed, row.m_local, row.m_steps);
    ShowRunRFactor(s, row);
    if (m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.SetGraphState(doc, entrySeed, row.m_local, row.m_state);

    CStringArray protocol;
    int k = ReadResultLines(protocolStem + ".pro", protocol) ? job.ReadProtocol(protocol, row.m_local) : -1;
    if (k < 0)
        return refuse("\"" + protocolStem + ".pro\" is missing, empty or no protocol of a run.");
    row.m_seedStart.reset();
    k = ReplaceStoppedResult(job, k);
    StoreResultConfiguration(s, k);
    const bool loopEnded = complete && row.m_loopCount > 0 && row.m_loopCount == seed;
    int best = -1;
    if (loopEnded) {
        best = job.FindLowestCostResult(0, k);
        ApplyResult(s, best);
    }
    NameAfterResult(s);
    job.RankResults();
    doc->RunAutoBuild();
    doc->UpdateAllViews(nullptr, 0);
    // The job may ask for a higher space group once the run is complete; the search belongs to the
    // launch's undo step. A structure solved with molecules keeps them: the next run moves and
    // refines them as the rigid bodies they were solved as.
    const bool transformed = complete && job.findSpaceGroup && !HoldsMolecules(s) && doc->FindSpaceGroup();
    closeGroup();
    job.LoadRestartText(protocolStem + ".rst", seed);
    doc->UpdateAllViews(nullptr, HINT_JOB_STATE);

    CString r = "?", c = "?", shownSeed = "?";
    if (const CDiff42ResultsInfo* shown = job.FindShownResult()) {
        r = FormatResultValue(shown->rFactor, 0);
        c = FormatResultValue(shown->totalCost, -999.0f);
        shownSeed.Format("%d", int(shown->seed));
    }
    CString status;
    if (!complete) {
        status = FormatMessageText(IDS_SEED_FINISHED, row.m_seed, row.m_loopCount, r.GetString(), c.GetString());
    } else if (transformed) {
        status =
            FormatMessageText(IDS_RUN_TRANSFORMED, s.symmetry.hermannMauguin.GetString(), r.GetString(), c.GetString());
    } else {
        status = FormatMessageText(IDS_RUN_FINISHED, shownSeed.GetString(), r.GetString(), c.GetString());
    }
    SetMessageText(status);
    if (loopEnded) {
        // The entry of the run whose result the structure took, which may be another run's.
        if (best >= 0 && m_wndProgressPane.GetSafeHwnd())
            m_wndProgressPane.MoveGraphToEnd(doc, job.results[best].seed, job.results[best].kind == 1 ? 1 : 0);
        if (m_runList.GetSafeHwnd())
            m_runList.ShowWindow(SW_HIDE);
    }
    return k;
}

LRESULT CMainFrame::OnJobProgress(WPARAM wParam, LPARAM lParam)
{
    const int index = int(wParam);
    if (!m_runList.IsValidIndex(index) || !m_wndProgressPane.GetSafeHwnd())
        return 0;
    const CDiff42ProcessInfo& row = m_runList.GetRow(index);
    const int seed = SHORT(lParam & 0xFFFF);
    const int event = int((DWORD(lParam) >> 16) & 0xFFFF);
    switch (event) {
    case JOBEVENT_NEW_SEED:
        m_wndProgressPane.StartGraph(row.m_document, seed, row.m_local, RUN_RUNNING);
        break;
    case JOBEVENT_NEW_STEP:
    case JOBEVENT_ENDED:
        if (m_wndProgressPane.m_list.FindGraph(row.m_document, seed, row.m_local))
            m_wndProgressPane.UpdateGraphSteps(row.m_document, seed, row.m_local, row.m_steps);
        else
            m_wndProgressPane.UpdateGraphSteps(row.m_document, -1, row.m_local, row.m_steps);
        if (event == JOBEVENT_ENDED)
            m_wndProgressPane.SetGraphState(row.m_document, seed, row.m_local, RUN_ENDED);
        break;
    case JOBEVENT_STOPPED:
    case JOBEVENT_ERROR:
        m_wndProgressPane.SetGraphState(row.m_document, seed, row.m_local, event, row.m_cause);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CMainFrame::OnStopJob(WPARAM, LPARAM lParam)
{
    auto* doc = reinterpret_cast<CDocument*>(lParam);
    if (!doc)
        return 0;
    const int index = m_runList.FindProcess(doc);
    if (index < 0 || !m_runList.RequestFinish(index))
        return -2;
    const CDiff42ProcessInfo& row = m_runList.GetRow(index);
    if (m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.SetGraphStopping(doc, row.m_seed, row.m_local);
    return 1;
}

void CMainFrame::OnShowProgress()
{
    if (m_runList.GetSafeHwnd()) {
        const int index = m_runList.FindProcess(GetActivePelorinDoc());
        if (index >= 0)
            m_runList.SelectProcess(index);
        m_runList.ShowWindow(SW_SHOW);
        m_runList.SetFocus();
        return;
    }
    CWinApp* app = AfxGetApp();
    if (app->GetProfileInt(ProgressSection, "ShowHintForDockingWindow", 1) > 0 &&
        AfxMessageBox(IDS_DOCKING_HINT, MB_YESNO | MB_ICONINFORMATION) == IDNO)
        app->WriteProfileInt(ProgressSection, "ShowHintForDockingWindow", 0);
    if (m_wndProgressPane.GetSafeHwnd())
        m_wndProgressPane.ShowPane(TRUE, FALSE, TRUE);
}

void CMainFrame::OnUpdateShowProgress(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    if (m_runList.GetSafeHwnd()) {
        const int index = m_runList.FindProcess(GetActivePelorinDoc());
        pCmdUI->SetCheck(index >= 0 && index == m_runList.GetSelection() && m_runList.IsWindowVisible());
        return;
    }
    pCmdUI->SetCheck(m_wndProgressPane.GetSafeHwnd() && m_wndProgressPane.IsWindowVisible());
}

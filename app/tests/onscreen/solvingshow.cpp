// The windowed program with a solution started at once: the wizard of the document opened from the
// command line is finished through its own members (no automatic settings, seeds 1 to 2, or to the
// seed that PELORIN_SHOW_LAST_SEED names), so that the on-screen check sees the engine run in the
// progress pane without driving the wizard's pages. With PELORIN_SHOW_AUTOMATIC set, a wizard
// opened on a structure whose atoms are all placed takes them off their places and finishes with
// the automatic settings, printing its summary. With PELORIN_SHOW_SAVE_AND_QUIT set the wizard
// takes its automatic settings instead and ends with Save && Quit, starting no run, "wizard saved"
// is reported, and the files PELORIN_SHOW_OPEN_AFTER names (separated by ':') are opened one after
// the other, as the recent-file list opens them. The file PELORIN_SHOW_OPEN_WHILE_RUNNING names is
// opened, and becomes the active document, once a run has reported progress ("opened while
// running" is reported). With PELORIN_SHOW_NO_SOLUTION set, no solution starts. The runs copy the
// engine from the folder PELORIN_SHOW_ENGINE_FOLDER names, where one is given. Ten times a second
// it reports on standard output, whenever they change, what the checks wait for: each run's
// state and cause, the active document's configurations with the seed, kind and id of the one
// shown and their R-factors, ids and the ids they started from, its sites' positions, its count of
// undo steps, the status bar's message and R-factor, each seed's row in the configuration list with
// where the desktop shows it, and the document's entries in the progress pane, oldest first, with
// their runs' seeds, kinds, states, counts of steps and causes.
#include "analysis/views/dataview.h"
#include "app/mainframe.h"
#include "app/pelorinapp.h"
#include "document/pelorindoc.h"
#include "setup/diff42wizsheet.h"

#include "platform/ui/dialogscript.h"
#include "platform/ui/propertysheet.h"
#include "platform/wx/mirror.h"
#include "platform/wx/onscreen.h"

#include <wx/listctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

class WizardFinisher : public CDialogService {
public:
    void RunModal(CDialog& dialog) override
    {
        auto* sheet = dynamic_cast<CDiff42WizSheet*>(&dialog);
        if (sheet && std::getenv("PELORIN_SHOW_SAVE_AND_QUIT")) {
            sheet->BuildAtomTypes();
            sheet->CompleteAtomTypePairs();
            int result = 0;
            sheet->ApplyAutomaticSettings(&result);
            sheet->EndDialog(IDC_SAVE_AND_QUIT);
            std::puts("wizard saved");
            std::fflush(stdout);
            saved = true;
            return;
        }
        if (sheet) {
            if (std::getenv("PELORIN_SHOW_AUTOMATIC") && sheet->ClassifyComposition() == CompositionComplete) {
                FinishAutomaticallyWithoutPlacedAtoms(*sheet);
                return;
            }
            sheet->m_automaticPage.m_automatic = 0;
            sheet->m_optimisationPage.m_seedFrom = 1;
            const char* last = std::getenv("PELORIN_SHOW_LAST_SEED");
            sheet->m_optimisationPage.m_seedTo = last ? std::max(1, std::atoi(last)) : 2;
            sheet->m_optimisationPage.m_method = 0;
            sheet->m_environmentPage.m_inputFilesOnly = 0;
            sheet->EndDialog(ID_WIZFINISH);
            return;
        }
        m_screen->RunModal(dialog);
    }
    CDialogService* m_screen = nullptr;
    bool saved = false;

private:
    // As a user would on a solved structure: every site taken off its place (Place atoms...), then
    // the automatic settings to the summary, which goes to the output, and Finish.
    static void FinishAutomaticallyWithoutPlacedAtoms(CDiff42WizSheet& sheet)
    {
        std::printf("wizard on a complete structure, method %d\n", sheet.m_optimisationPage.m_method);
        sheet.m_atomsPage.m_placedAtoms.RemoveAll();
        sheet.m_environmentPage.m_inputFilesOnly = 0;
        if (!sheet.ApplyAutomaticSettings(nullptr)) {
            sheet.EndDialog(IDCANCEL);
            return;
        }
        CString summary;
        sheet.GetSummaryText(summary, 1);
        summary.Replace("\r\n", "\nsummary: ");
        std::printf("summary: %s\n", summary.GetString());
        std::fflush(stdout);
        sheet.EndDialog(ID_WIZFINISH);
    }
};

const char* StateName(const CDiff42ProcessInfo& row)
{
    if (row.IsWatched())
        return row.m_state == RUN_FINISH_REQUESTED ? "finishing" : "running";
    switch (row.m_state) {
    case RUN_STOPPED:
        return "stopped";
    case RUN_ENDED:
        return "ended";
    case RUN_FAILED:
        return "failed";
    default:
        return "over";
    }
}

// What the program shows now, in lines.
CString Report(CMainFrame& main)
{
    CString text;
    for (int i = 0; i < main.m_runList.GetCount(); ++i) {
        const CDiff42ProcessInfo& row = main.m_runList.GetRow(i);
        text.AppendFormat("run %d %s seed %d", i, StateName(row), row.m_seed);
        // How far a running seed has come, as the pane shows it.
        if (row.IsWatched() && !row.m_steps.IsEmpty())
            text.AppendFormat(" at %d %%", int(row.m_steps[row.m_steps.GetSize() - 1].percentFinished));
        if (!row.m_cause.IsEmpty())
            text.AppendFormat(": %s", row.m_cause.GetString());
        text += "\n";
    }
    CPelorinDoc* doc = main.GetActivePelorinDoc();
    if (!doc)
        return text;
    CDiff42& job = doc->m_structure.diff42;
    const CDiff42ResultsInfo* shown = job.FindShownResult();
    text.AppendFormat("configurations %d shown seed %d id %d\n", int(job.results.GetSize()),
                      shown ? int(shown->seed) : -1, int(job.shownConfiguration));
    for (INT_PTR k = 0; k < job.results.GetSize(); ++k)
        text.AppendFormat("result %d seed %d R-factor %.1f %% id %d from %d\n", int(k), int(job.results[k].seed),
                          double(job.results[k].rFactor), int(job.results[k].runNumber), int(job.results[k].startRun));
    if (shown)
        text.AppendFormat("shown %s\n", shown->kind == 1 ? "refinement" : "solution");
    text += "sites";
    for (INT_PTR i = 0; i < doc->m_structure.parms.sites.GetSize(); ++i) {
        const float* xyz = doc->m_structure.parms.sites[i].xyz;
        text.AppendFormat(" %.5f %.5f %.5f", double(xyz[0]), double(xyz[1]), double(xyz[2]));
    }
    text.AppendFormat(
        "\nundo %d\nstatus %s\nR pane %s\n", doc->GetUndoCount(), main.m_wndStatusBar.GetPaneText(0).GetString(),
        main.m_wndStatusBar.GetPaneText(main.m_wndStatusBar.CommandToIndex(ID_INDICATOR_RFACTOR)).GetString());
    for (POSITION p = doc->GetFirstViewPosition(); p;) {
        auto* view = dynamic_cast<CDiff42CfgView*>(doc->GetNextView(p));
        if (!view)
            continue;
        // The desktop's rows may be taller than the program's: their place is the toolkit's.
        auto* shown = dynamic_cast<wxListCtrl*>(WindowMirror::Get().Find(&view->GetListCtrl()));
        for (INT_PTR k = 0; shown && k < job.results.GetSize(); ++k) {
            const int index = view->FindRowByIndex(int(k));
            wxRect row;
            if (index < 0 || index >= shown->GetItemCount() || !shown->GetItemRect(index, row))
                continue;
            const wxPoint centre =
                shown->ClientToScreen(wxPoint(row.x + std::min(row.width, 60) / 2, row.y + row.height / 2));
            text.AppendFormat("seed %d row %d at %d %d\n", int(job.results[k].seed), index, centre.x, centre.y);
        }
    }
    if (main.m_wndProgressPane.GetSafeHwnd())
        for (const CDiff42ProgressGraph& entry : main.m_wndProgressPane.m_list.m_graphs) {
            if (entry.m_document != doc)
                continue;
            text.AppendFormat("entry seed %d local %d state %d steps %d", entry.m_seed, entry.m_local, entry.m_state,
                              int(entry.GetSize()));
            if (!entry.m_cause.IsEmpty())
                text.AppendFormat(": %s", entry.m_cause.GetString());
            text += "\n";
        }
    return text;
}

// A hidden window whose timer prints the report when it changed, and opens the next of the files
// to open once the wizard has saved.
class Reporter : public CWnd {
public:
    const WizardFinisher* finisher = nullptr;
    std::vector<std::string> toOpen;
    std::string toOpenWhileRunning;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TIMER)
            return CWnd::WindowProc(message, wParam, lParam);
        // An opening shows its progress, which serves the timer meanwhile: one file at a time.
        if (finisher && finisher->saved && !toOpen.empty() && !opening) {
            const std::string path = toOpen.front();
            toOpen.erase(toOpen.begin());
            opening = true;
            AfxGetApp()->OpenDocumentFile(path.c_str());
            opening = false;
        }
        auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        if (main && !toOpenWhileRunning.empty() && !opening && HasProgress(*main)) {
            const std::string path = toOpenWhileRunning;
            toOpenWhileRunning.clear();
            opening = true;
            AfxGetApp()->OpenDocumentFile(path.c_str());
            opening = false;
            std::puts("opened while running");
            std::fflush(stdout);
        }
        if (main) {
            const CString now = Report(*main);
            if (now != m_reported) {
                std::fputs(now.GetString(), stdout);
                std::fflush(stdout);
                m_reported = now;
            }
        }
        return 0;
    }

private:
    static bool HasProgress(CMainFrame& main)
    {
        for (int i = 0; i < main.m_runList.GetCount(); ++i)
            if (main.m_runList.GetRow(i).IsWatched() && !main.m_runList.GetRow(i).m_steps.IsEmpty())
                return true;
        return false;
    }

    CString m_reported;
    bool opening = false;
};

class SolvingShowApp : public CPelorinApp {
public:
    BOOL InitInstance() override
    {
        if (!CPelorinApp::InitInstance())
            return FALSE;
        m_finisher.m_screen = SetDialogService(&m_finisher);
        m_reporter.finisher = &m_finisher;
        if (const char* files = std::getenv("PELORIN_SHOW_OPEN_AFTER")) {
            std::stringstream list(files);
            for (std::string path; std::getline(list, path, ':');)
                m_reporter.toOpen.push_back(path);
        }
        if (const char* file = std::getenv("PELORIN_SHOW_OPEN_WHILE_RUNNING"))
            m_reporter.toOpenWhileRunning = file;
        if (m_reporter.Create("", "", 0, CRect(0, 0, 1, 1), nullptr, 0))
            m_reporter.SetTimer(1, 100);
        if (const char* folder = std::getenv("PELORIN_SHOW_ENGINE_FOLDER"))
            if (auto* main = dynamic_cast<CMainFrame*>(m_pMainWnd))
                main->m_engineFolder = CString(folder) + "/";
        if (!std::getenv("PELORIN_SHOW_NO_SOLUTION"))
            m_pMainWnd->PostMessage(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
        return TRUE;
    }
    int ExitInstance() override
    {
        SetDialogService(m_finisher.m_screen);
        m_reporter.DestroyWindow();
        return CPelorinApp::ExitInstance();
    }

private:
    WizardFinisher m_finisher;
    Reporter m_reporter;
};

SolvingShowApp theApp;

}  // namespace

int main(int argc, char** argv)
{
    return RunOnScreen(argc, argv);
}

// The structure-solution commands: starting, resuming, refining and stopping the engine runs of
// the structure (the main frame runs them), rebuilding the picture automatically after a solution
// (the automatic build's settings and its switch), and finding the structure's symmetry by the
// wizard or looking for a higher space group unattended.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "analysis/findsymmetry/findsymmetrysheet.h"
#include "editing/dialogs/autobuilddlg.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/propertysheet.h"
#include "platform/ui/stringtable.h"
#include "platform/ui/thread.h"
#include "resources/resourceids.h"

namespace {

constexpr int UndoAutoBuildSettings = 79;
constexpr int UndoFindSymmetry = 177;

constexpr UINT IDS_START_SOLUTION = 848;
constexpr UINT IDS_STOP_SOLUTION = 849;
constexpr UINT IDS_START_REFINEMENT = 851;
constexpr UINT IDS_STOP_REFINEMENT = 852;
constexpr UINT IDS_RESUME_OPTIMIZATION = 897;
constexpr UINT IDS_CONTENTS_CHANGED = 907;
constexpr UINT IDS_CONTENTS_CHANGED_CAUSE = 935;

// Posting returns at once, so the main frame acts only after the current handler has finished.
// Without a main window the request is dropped.
void PostToMainWindow(UINT message, WPARAM wParam)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(message, wParam, 0);
}

CString TextOf(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// Offers to resume only when a solution or refinement was stopped. Yes resumes that run, No goes
// on to the wizard, and Cancel does nothing; in other states the wizard is requested without a
// question.
void CPelorinDoc::OnSolveStructure()
{
    if (!m_structure.cellValid)
        return;
    const SHORT state = m_structure.diff42.jobState;
    if (state == JobSolutionStopped || state == JobRefinementStopped) {
        const int answer = AfxMessageBox(IDS_RESUME_OPTIMIZATION, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            // Row -1: the run of the active document, this one.
            PostToMainWindow(WM_RESUMEJOB, WPARAM(-1));
            return;
        }
    }
    PostToMainWindow(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
}

// The command stays enabled during a run, since the same item then serves to stop it; only its
// text changes.
void CPelorinDoc::OnUpdateSolveStructure(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.cellValid);
    pCmdUI->SetText(TextOf(IsCalculationRunning() ? IDS_STOP_SOLUTION : IDS_START_SOLUTION));
}

// Only the running state is tested here, because OnSolveStructure itself returns when there is no
// valid cell.
void CPelorinDoc::OnStartStructureSolution()
{
    if (!IsCalculationRunning())
        OnSolveStructure();
}

void CPelorinDoc::OnUpdateStartStructureSolution(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.cellValid && !IsCalculationRunning());
}

void CPelorinDoc::OnStopStructureSolution()
{
    // The running row shows in the progress viewer, where the user stops it.
    if (IsCalculationRunning())
        PostToMainWindow(WM_COMMAND, ID_SOLVE_WITH_WIZARD);
}

void CPelorinDoc::OnUpdateStopStructureSolution(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsCalculationRunning());
}

void CPelorinDoc::OnRefine()
{
    PostToMainWindow(WM_COMMAND, ID_REFINE_STRUCTURE);
}

// A running refinement leaves the item enabled so that it can be stopped, whereas a running
// solution or a negative job state disables it.
void CPelorinDoc::OnUpdateRefine(CCmdUI* pCmdUI)
{
    const SHORT state = m_structure.diff42.jobState;
    pCmdUI->Enable(state != JobSolutionRunning && state >= 0);
    pCmdUI->SetText(TextOf(state == JobRefinementRunning ? IDS_STOP_REFINEMENT : IDS_START_REFINEMENT));
}

void CPelorinDoc::OnStartRefinement()
{
    const SHORT state = m_structure.diff42.jobState;
    if (state != JobRefinementRunning && state >= 0)
        PostToMainWindow(WM_COMMAND, ID_REFINE_STRUCTURE);
}

// This item can only start, so unlike OnUpdateRefine it is also disabled while a refinement runs.
void CPelorinDoc::OnUpdateStartRefinement(CCmdUI* pCmdUI)
{
    const SHORT state = m_structure.diff42.jobState;
    pCmdUI->Enable(state != JobSolutionRunning && state != JobRefinementRunning && state >= 0);
}

// Stops at the first site that has coordinates; an empty site list gives FALSE.
BOOL CPelorinDoc::HasSiteWithCoordinates() const
{
    const CArray<CParm>& sites = m_structure.parms.sites;
    for (INT_PTR i = 0; i < sites.GetSize(); ++i)
        if (sites[i].HasCoordinates())
            return TRUE;
    return FALSE;
}

void CPelorinDoc::OnDetermineSpaceGroup()
{
    if (IsCalculationRunning()) {
        AfxMessageBox(IDS_GUARD_STRUCTURE, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The undo step has to be saved before the search, which may change the structure. It is
    // therefore saved before the outcome of the search is known.
    SaveUndoStep(UndoFindSymmetry);
    FindSpaceGroup();
}

// Runs the symmetry wizard as a document command. The tolerances travel from the configuration
// into the sheet before it opens and back in the store step, so the next wizard starts with the
// values last stored.
void CPelorinDoc::OnFindSymmetry()
{
    CStructure& s = m_structure;
    CFindSymmetrySheet sheet;
    sheet.SetWizardMode();
    sheet.m_structure = &s;
    // An empty folder leaves the sheet's own setting untouched.
    if (!m_symmetryProgramFolder.IsEmpty())
        sheet.m_programFolder = m_symmetryProgramFolder;
    auto& tolerances = theConf.FindSymmetry;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_STRUCTURE;
    command.dialog = [&] {
        sheet.TolG() = tolerances.TolG;
        sheet.TolS() = tolerances.TolS;
        sheet.TolT() = tolerances.TolT;
        sheet.TolRpsy() = tolerances.TolRpsy;
        // A property sheet in wizard mode ends with ID_WIZFINISH, not IDOK, when the user
        // completes it.
        return sheet.DoModal() == ID_WIZFINISH;
    };
    command.undoCode = UndoFindSymmetry;
    command.store = [&] {
        tolerances.TolG = sheet.TolG();
        tolerances.TolS = sheet.TolS();
        tolerances.TolT = sheet.TolT();
        tolerances.TolRpsy = sheet.TolRpsy();
    };
    command.operation = [&](CommandResult&) {
        CString before;
        // The sum must be taken before TakeSymmetryResult changes the structure, otherwise there
        // would be nothing to compare with. The comparison ignores case.
        s.GetFormulaSum(before);
        TakeSymmetryResult(sheet);
        CString after;
        s.GetFormulaSum(after);
        // Occupation factors and some cell transformations change what the cell holds.
        if (before.CompareNoCase(after) != 0) {
            CString text = FormatMessageText(IDS_CONTENTS_CHANGED, before.GetString(), after.GetString());
            text += TextOf(IDS_CONTENTS_CHANGED_CAUSE);
            AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        }
        FinishSymmetryChange();
        return 0;
    };
    // FinishSymmetryChange marks the document and updates its views in two steps of its own.
    command.countsChanges = true;
    RunCommand(command);
}

// Needs a valid cell and at least one site with coordinates.
void CPelorinDoc::OnUpdateDetermineSpaceGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.cellValid && HasSiteWithCoordinates());
}

// Works without RunCommand, so the order is kept by hand: dialog, undo step, storing, build,
// views. The dialog gets copies of the atom and bond types, and of these two lists only the bond
// types are written back here.
void CPelorinDoc::OnAutoBuildSettings()
{
    CStructure& s = m_structure;
    CAutoBuildDlg dialog;
    dialog.m_structure = &s;
    dialog.m_atomTypes.Copy(s.atomTypes.types);
    dialog.m_bondTypes.Copy(s.bondTypes.bondTypes);
    dialog.SetSettings(s.autoBuild);
    dialog.m_cellEdges = theConf.Build.AutoCell;
    dialog.m_adjust = theConf.Display.AutoAdjust;
    if (dialog.DoModal() != IDOK)
        return;

    // Saved after the dialog is accepted and before the first setting is written, so that the step
    // holds the old settings and cancelling adds none.
    SaveUndoStep(UndoAutoBuildSettings);
    dialog.GetSettings(s.autoBuild);
    StoreAutoBuildDefaults(s.autoBuild);
    theConf.Build.AutoCell = dialog.m_cellEdges;
    theConf.Display.AutoAdjust = dialog.m_adjust;
    // The connectivity edited through the dialog, entry by entry with its texts.
    CArray<CBondType>& bondTypes = s.bondTypes.bondTypes;
    // Bounded by the shorter list, so the structure's list keeps its length: with 3 entries here
    // and 5 in the dialog, the first 3 are overwritten and the other 2 ignored.
    for (INT_PTR i = 0; i < bondTypes.GetSize() && i < dialog.m_bondTypes.GetSize(); ++i)
        bondTypes[i] = dialog.m_bondTypes[i];

    // Comes after the settings and bond types are stored, so that the build finds the new values.
    // The views are updated whatever it returns, unlike in OnAutoBuild.
    RunAutoBuild();
    UpdateAllViews(nullptr, 0, nullptr);
}

// Flips the switch and calls the build in both directions, on and off. The views are redrawn only
// for a positive result, while the check mark follows the switch itself through OnUpdateAutoBuild.
// No undo step is saved here.
void CPelorinDoc::OnAutoBuild()
{
    m_structure.autoBuild.leading = !m_structure.autoBuild.leading;
    if (RunAutoBuild() > 0)
        UpdateAllViews(nullptr, 0, nullptr);
}

void CPelorinDoc::OnUpdateAutoBuild(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_structure.autoBuild.leading ? 1 : 0);
}

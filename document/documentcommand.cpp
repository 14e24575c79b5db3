#include "documentcommand.h"

#include "pelorindoc.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"

#include <numeric>

namespace {

// Job states of a run that is active: a structure solution and a refinement.
constexpr SHORT JobSolutionRunning = 1;
constexpr SHORT JobRefinementRunning = 5;

}  // namespace

BOOL CPelorinDoc::IsCalculationRunning() const
{
    const SHORT state = m_structure.diff42.jobState;
    return state == JobSolutionRunning || state == JobRefinementRunning;
}

int CPelorinDoc::RunCommand(const DocumentCommand& command)
{
    if (command.runningGuard && IsCalculationRunning()) {
        AfxMessageBox(command.runningGuard, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (command.manualBuilding && m_structure.autoBuild.leading) {
        if (AfxMessageBox(IDS_SWITCH_OFF_AUTOBUILDER, MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return 0;
        m_structure.autoBuild.leading = 0;
    }
    if (command.precondition && !command.precondition())
        return 0;
    if (command.dialog && !command.dialog())
        return 0;
    if (command.applied && command.applied())
        return 0;
    SaveUndoStep(command.undoCode);
    if (command.store)
        command.store();
    int count = 1;
    if (command.operation) {
        CommandResult result{command.resultText};
        if (command.progressText) {
            CProgressService& progress = CurrentProgress();
            progress.BeginProgress(command.progressText);
            count = command.operation(result);
            progress.EndProgress(result.text, count, result.second);
            if (count <= 0)
                return count;
        } else {
            command.operation(result);
        }
    }
    if (command.centring >= 0)
        m_structure.UpdateAfterChange(command.centring);
    SetModifiedFlag(TRUE);
    UpdateAllViews(nullptr, command.hint);
    return count;
}

std::vector<int> CPelorinDoc::SelectedAtomsElseAll() const
{
    CArray<int> selected;
    m_structure.SelectedIndicesOfType(ObjectAtom, selected, TRUE);
    std::vector<int> indices(size_t(selected.GetSize()));
    for (int i = 0; i < selected.GetSize(); ++i)
        indices[size_t(i)] = selected[i];
    if (indices.empty()) {
        indices.resize(size_t(m_structure.atoms.atoms.GetSize()));
        std::iota(indices.begin(), indices.end(), 0);
    }
    return indices;
}

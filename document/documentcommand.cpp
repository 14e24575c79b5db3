/*
 * Runs document commands through one fixed sequence, so that a command supplies only the steps
 * particular to it. RunCommand asks the guards and the dialog first, and a refusal there returns 0
 * before the undo step is taken. It then saves that step, changes the structure through store and
 * operation, and finally marks the document modified and updates the views. OneStep wraps a plain
 * change for this path. The remaining functions answer what commands ask about the selection and a
 * running calculation.
 */
#include "documentcommand.h"

#include "pelorindoc.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/progress.h"

#include <numeric>

namespace {

// The commands on the selected objects of one kind.
struct SelectedKindCommand {
    UINT id;
    ObjectKind kind;
};
constexpr SelectedKindCommand SelectedKindCommands[] = {
    {ID_EDIT_ATOM_DESIGNS, ObjectAtom}, {ID_EDIT_BOND_DESIGNS, ObjectBond},     {ID_ADD_ATOM_LABELS, ObjectAtom},
    {ID_ADD_BOND_LABELS, ObjectBond},   {ID_EDIT_ATOM_LABELS, ObjectAtomLabel}, {ID_EDIT_BOND_LABELS, ObjectBondLabel},
    {ID_EDIT_TEXT, ObjectUserText},
};

}  // namespace

DocumentCommand OneStep(int undoCode, std::function<void()> change, LPARAM hint)
{
    DocumentCommand command;
    command.undoCode = undoCode;
    command.operation = [change = std::move(change)](CommandResult&) {
        change();
        // Returning 1 makes the change count as done whether or not countsChanges is set.
        return 1;
    };
    command.hint = hint;
    return command;
}

BOOL CPelorinDoc::IsCalculationRunning() const
{
    const SHORT state = m_structure.diff42.jobState;
    return state == JobSolutionRunning || state == JobRefinementRunning;
}

BOOL CPelorinDoc::MayBuildByHand()
{
    if (!m_structure.autoBuild.leading)
        return TRUE;
    if (AfxMessageBox(IDS_SWITCH_OFF_AUTOBUILDER, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return FALSE;
    m_structure.autoBuild.leading = 0;
    return TRUE;
}

int CPelorinDoc::RunCommand(const DocumentCommand& command)
{
    if (command.runningGuard && IsCalculationRunning()) {
        AfxMessageBox(command.runningGuard, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (command.manualBuilding && !MayBuildByHand())
        return 0;
    // The precondition comes before the later callbacks and may fill variables they capture. A
    // refusal here shows no message of its own.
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
            // Progress is ended before the count is tested, so it is closed even when the
            // operation did nothing. On this path a count of 0 or less ends the command whatever
            // countsChanges says.
            progress.EndProgress(result.text, count, result.second);
            if (count <= 0)
                return count;
        } else {
            // Without countsChanges this result is dropped and count stays 1.
            const int changed = command.operation(result);
            if (command.countsChanges) {
                count = changed;
                if (count <= 0)
                    return count;
            }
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
    // An empty selection means all atoms: with 3 atoms the indices become 0, 1, 2.
    if (indices.empty()) {
        indices.resize(size_t(m_structure.atoms.atoms.GetSize()));
        std::iota(indices.begin(), indices.end(), 0);
    }
    return indices;
}

void CPelorinDoc::OnUpdateSelectedKind(CCmdUI* pCmdUI)
{
    for (const SelectedKindCommand& command : SelectedKindCommands)
        if (command.id == pCmdUI->m_nID) {
            pCmdUI->Enable(m_structure.IsTypeSelected(command.kind));
            return;
        }
}

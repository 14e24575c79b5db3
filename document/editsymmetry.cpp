// Cell Parameters (32777) and Space-group (32778): the pair of commands that edit the structure's
// cell and space group. After either, a cell that does not fit the group's crystal system brings
// the question whether to correct the other half at once, which then posts the other command.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/celldlg.h"
#include "editing/symmetrydlg.h"
#include "model/base/conf.h"
#include "model/base/crystalsystem.h"

#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

namespace {

constexpr int UndoCell = 94;
constexpr int UndoSpaceGroup = 95;
constexpr UINT IDS_CELL_DOES_NOT_FIT = 581;
constexpr UINT IDS_GROUP_DOES_NOT_FIT = 582;

// When the cell does not fit the crystal system of the group, the question naming the group; true
// for Yes.
bool AskWhenCellDoesNotFit(const CStructure& s, UINT question)
{
    const int system = SpaceGroupToLatticeSystem(s.symmetry.number, s.symmetry.code % 100);
    if (s.cell.FitsCrystalSystem(system, s.symmetry.uniqueAxis))
        return false;
    return AfxMessageBox(FormatMessageText(question, s.symmetry.hermannMauguin.GetString()),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

}  // namespace

void CPelorinDoc::OnEditCell()
{
    EditCell();
}

int CPelorinDoc::EditCell()
{
    CStructure& s = m_structure;
    CCellDlg dialog;
    CCell& cell = s.cell;
    float* const values[6] = {&cell.a, &cell.b, &cell.c, &cell.alpha, &cell.beta, &cell.gamma};
    float* const esds[6] = {&cell.esdA, &cell.esdB, &cell.esdC, &cell.esdAlpha, &cell.esdBeta, &cell.esdGamma};
    for (int i = 0; i < 6; ++i) {
        dialog.m_values[i] = *values[i];
        dialog.m_esds[i] = *esds[i];
    }
    dialog.m_structure = &s;
    dialog.m_restrict = theConf.EditParms.CheckCellConstants;
    bool changeGroup = false;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_STRUCTURE;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoCell;
    command.store = [&] {
        for (int i = 0; i < 6; ++i) {
            *values[i] = dialog.m_values[i];
            *esds[i] = dialog.m_esds[i];
        }
        // The crystal-system check reads the cell's metrics.
        cell.ComputeMetrics();
        theConf.EditParms.CheckCellConstants = dialog.m_restrict;
    };
    command.operation = [&](CommandResult&) {
        changeGroup = AskWhenCellDoesNotFit(s, IDS_GROUP_DOES_NOT_FIT);
        s.UpdateAfterCellChange();
        return 1;
    };
    command.hint = HINT_STRUCTURE_CHANGED;
    const int result = RunCommand(command);
    if (changeGroup)
        PostToMainWindow(ID_EDIT_SPACE_GROUP);
    return result;
}

void CPelorinDoc::OnEditSpaceGroup()
{
    EditSpaceGroup();
}

int CPelorinDoc::EditSpaceGroup()
{
    CStructure& s = m_structure;
    CSymmetryDlg dialog;
    dialog.m_code = s.symmetry.code;
    dialog.m_symbol.Format("%s (%d)", s.symmetry.hermannMauguin.GetString(), s.symmetry.number);
    dialog.m_sort = theConf.EditParms.SortHMSymbols;
    dialog.m_uniqueAxis = CSymmetry::GuessUniqueAxis(s.cell.alpha, s.cell.beta, s.cell.gamma);
    bool changeCell = false;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_STRUCTURE;
    command.dialog = [&] {
        const bool chosen = dialog.DoModal() == IDOK;
        theConf.EditParms.SortHMSymbols = dialog.m_sort;
        return chosen;
    };
    command.undoCode = UndoSpaceGroup;
    command.operation = [&](CommandResult&) {
        s.symmetry.SetCode(dialog.m_code);
        changeCell = AskWhenCellDoesNotFit(s, IDS_CELL_DOES_NOT_FIT);
        s.UpdateAfterSpaceGroupChange();
        return 1;
    };
    command.hint = HINT_STRUCTURE_CHANGED;
    const int result = RunCommand(command);
    if (changeCell) {
        // The cell dialog opens with every constant free to be corrected.
        theConf.EditParms.CheckCellConstants = 0;
        PostToMainWindow(ID_EDIT_CELL);
    }
    return result;
}

void CPelorinDoc::OnUpdateEditSpaceGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.cellValid != 0);
}

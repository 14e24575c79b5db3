// Space-group (32778): the structure's group chosen in the space-group dialog, with the question
// whether to change the cell when it no longer fits.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/symmetrydlg.h"
#include "model/base/conf.h"
#include "model/base/crystalsystem.h"

#include "platform/ui/app.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/stringtable.h"

namespace {

constexpr int UndoSpaceGroup = 95;
constexpr UINT IDS_CELL_DOES_NOT_FIT = 581;
constexpr UINT ID_EDIT_CELL = 32777;
constexpr LPARAM HintAfterUndo = 0x30000;

}  // namespace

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
        const int system = SpaceGroupToLatticeSystem(s.symmetry.number, s.symmetry.code % 100);
        if (!s.cell.FitsCrystalSystem(system, s.symmetry.uniqueAxis))
            changeCell = AfxMessageBox(FormatMessageText(IDS_CELL_DOES_NOT_FIT, s.symmetry.hermannMauguin.GetString()),
                                       MB_YESNO | MB_ICONQUESTION) == IDYES;
        s.UpdateAfterSpaceGroupChange();
        return 1;
    };
    command.hint = HintAfterUndo;
    const int result = RunCommand(command);
    if (changeCell) {
        theConf.EditParms.CheckCellConstants = 0;
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, ID_EDIT_CELL);
    }
    return result;
}

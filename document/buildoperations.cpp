// The document's operations that build the picture for its commands and the program messages of
// the building dialogs: a super cell, connecting atoms and cell edges.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/celledgesdlg.h"
#include "editing/dialogs/filldialogs.h"
#include "platform/ui/cursor.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT IDS_FILLING_SUPER_CELL = 308;

constexpr int UndoAddCellEdges = 44;
constexpr int UndoFillSuperCell = 52;
constexpr int UndoConnectAtoms = 62;

constexpr int FractionalBox = 1;

}  // namespace

int CPelorinDoc::FillSuperCell(int kind, float epsilon)
{
    float range[6];
    // The range has to be ready before the command runs, since the operation refers to this local
    // array.
    CFillSuperCellDlg::KindRange(kind, epsilon, range);
    DocumentCommand command;
    command.undoCode = UndoFillSuperCell;
    command.progressText = IDS_FILLING_SUPER_CELL;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) { return m_structure.FillStructure(FractionalBox, range, 0); };
    command.centring = 1;
    // A negative result of the command is returned as 0, so callers get a plain count of atoms.
    return std::max(RunCommand(command), 0);
}

int CPelorinDoc::ConnectAtoms(CArray<CBondType>* rules)
{
    // With no visible atom the method leaves before a command is set up, so nothing is run for it.
    if (!m_structure.atoms.HasVisibleAtoms())
        return 0;
    // The list is fixed before the command starts: the selected atoms, or all of them if none is
    // selected.
    const std::vector<int> atoms = SelectedAtomsElseAll();
    DocumentCommand command;
    command.undoCode = UndoConnectAtoms;
    command.progressText = IDS_CONNECTING;
    command.resultText = IDS_SUCCESS_BONDS;
    command.operation = [&](CommandResult&) {
        return m_structure.ConnectAtoms(int(atoms.size()), atoms.data(), rules, -1, nullptr);
    };
    command.centring = 1;
    return std::max(RunCommand(command), 0);
}

int CPelorinDoc::AddCellEdges(const int* range, BYTE showAxes)
{
    // Kept apart from the operation's result, which only says whether something changed. If 12
    // edges are added, the operation returns 1 and the method 12; if only the axes setting
    // changes, they return 1 and 0.
    int added = 0;
    DocumentCommand command;
    command.undoCode = UndoAddCellEdges;
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        CWaitCursor wait;
        added = m_structure.AddCellEdges(range, CellEdgeDesignFromSettings());
        BYTE& axes = m_structure.displayData.axesShown;
        // Both must be unchanged to report no change: a new axes setting counts even when no edge
        // was added.
        if (added <= 0 && axes == showAxes)
            return 0;
        axes = showAxes;
        return 1;
    };
    command.centring = 1;
    RunCommand(command);
    return added;
}

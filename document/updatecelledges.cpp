// Restyling the cell edges: every edge and the axes take the style the cell-edge settings hold.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/celledgesdlg.h"
#include "platform/ui/cursor.h"

namespace {

constexpr int UndoCellEdgesDesign = 46;

}  // namespace

int CPelorinDoc::UpdateCellEdges(BYTE showAxes)
{
    int changed = 0;
    DocumentCommand command;
    command.undoCode = UndoCellEdgesDesign;
    command.countsChanges = true;
    command.operation = [&](CommandResult&) {
        CWaitCursor wait;
        changed = m_structure.SetCellEdgesDesign(CellEdgeDesignFromSettings());
        BYTE& axes = m_structure.displayData.axesShown;
        if (changed <= 0 && axes == showAxes)
            return 0;
        axes = showAxes;
        return 1;
    };
    RunCommand(command);
    return changed;
}

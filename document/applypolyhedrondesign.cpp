// The polyhedron design sheet's values over the polyhedra of the selected central atoms.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/polyhedra.h"
#include "picture/dialogs/polyhedronsheet.h"

namespace {

constexpr int UndoPolyhedronDesign = 91;

}  // namespace

int CPelorinDoc::ApplyPolyhedronDesign(const CPolyhedronSheet& sheet)
{
    int changed = 0;
    DocumentCommand command;
    command.undoCode = UndoPolyhedronDesign;
    command.operation = [&](CommandResult&) {
        // Fields the sheet leaves open stay those of the default design.
        CPolyhedron design;
        design.LoadDefaultDesign();
        sheet.GetPolyhedron(design);
        changed = m_structure.SetSelectedPolyhedraDesign(design, sheet.m_designPage.m_useAtomColour);
        return 1;
    };
    RunCommand(command);
    return changed;
}

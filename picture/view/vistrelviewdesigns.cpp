// The design sheets of the selected atoms and bonds, opened from the picture: the merged design of
// the selection is edited, and Apply and OK each set it on the selection after an undo step.
#include "vistrelview.h"

#include "document/documentcommand.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "picture/dialogs/editatomsheet.h"
#include "picture/dialogs/editbondsheet.h"

namespace {

constexpr int UndoAtomDesigns = 81;
constexpr int UndoBondDesigns = 83;

// Sets the design the sheet holds on the selection, as its own undo step.
template <class Apply>
void ApplyToSelection(CPelorinDoc& doc, int undoCode, Apply apply)
{
    DocumentCommand command;
    command.undoCode = undoCode;
    command.operation = [&](CommandResult&) { return apply(doc.m_structure); };
    doc.RunCommand(command);
}

// The preview's background as the picture's, and the sheet's course: Apply and OK both apply.
template <class Sheet, class Apply>
void RunDesignSheet(CPelorinDoc& doc, Sheet& sheet, int showPreview, int undoCode, Apply apply)
{
    const CDisplayData& display = doc.m_structure.displayData;
    sheet.m_showPreview = showPreview;
    sheet.m_rendered = display.rendered;
    sheet.m_preview.m_blackOnWhite = display.blackOnWhite;
    sheet.m_preview.m_background = display.backgroundColour;
    sheet.m_apply = [&] { ApplyToSelection(doc, undoCode, apply); };
    if (sheet.DoModal() == IDOK)
        ApplyToSelection(doc, undoCode, apply);
}

}  // namespace

void CVistrelView::OnEditAtomDesigns()
{
    CPelorinDoc* doc = GetDocument();
    CAtomDesign merged;
    if (!doc || doc->m_structure.GetSelectedAtomsDesign(merged) <= 0)
        return;
    CEditAtomSheet sheet;
    sheet.SetAtomDesign(merged);
    RunDesignSheet(*doc, sheet, theConf.Desktop.AtomPreview, UndoAtomDesigns, [&sheet](CStructure& s) {
        CAtomDesign design;
        sheet.GetAtomDesign(design);
        return s.SetSelectedAtomsDesign(design);
    });
}

void CVistrelView::OnEditBondDesigns()
{
    CPelorinDoc* doc = GetDocument();
    CBondDesign merged;
    if (!doc || doc->m_structure.GetSelectedBondsDesign(merged) <= 0)
        return;
    CEditBondSheet sheet;
    sheet.SetBondDesign(merged);
    RunDesignSheet(*doc, sheet, theConf.Desktop.BondPreview, UndoBondDesigns, [&sheet](CStructure& s) {
        CBondDesign design;
        sheet.GetBondDesign(design);
        return s.SetSelectedBondsDesign(design);
    });
}

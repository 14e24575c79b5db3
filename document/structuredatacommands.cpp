// The Structure menu's commands on the structure's own data: the bibliographic data, the atomic
// parameters, an inserted atom, the atom types and the transformation to P 1; and the document's
// Properties and Update All.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "document/files/filepropsheet.h"
#include "editing/dialogs/addatomsdlg.h"
#include "editing/dialogs/atomparmsheet.h"
#include "editing/dialogs/bibliosheet.h"
#include "model/base/conf.h"
#include "picture/dialogs/atomtypedlg.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"

namespace {

// RunCommand gets one of these codes as undoCode; the step it records can be told by it later, so
// the numbers are fixed values and not a running count.
constexpr int UndoInsertAtom = 66;
constexpr int UndoAtomTypes = 80;
constexpr int UndoAtomParameters = 93;
constexpr int UndoBibliographicData = 96;
constexpr int UndoTransformToP1 = 176;
constexpr LONG SpaceGroupP1 = 100;

// True when at least one edited row has a negative previousIndex, which marks a site with no
// counterpart in the old list. Rows with previousIndex 1, 0 are only reordered and give false; 0,
// 1, -1 gives true at the third row. An empty list gives false.
bool AddsSites(const CArray<CParm>& edited)
{
    for (INT_PTR i = 0; i < edited.GetSize(); ++i)
        if (edited[i].previousIndex < 0)
            return true;
    return false;
}

}  // namespace

void CPelorinDoc::OnBibliographicData()
{
    CBiblioSheet sheet;
    sheet.LoadStructure(m_structure);
    // The callbacks capture the sheet and the document by reference, so the sheet has to live
    // until RunCommand returns. No running guard is set here, unlike the other commands that go
    // through RunCommand.
    DocumentCommand command;
    command.dialog = [&] { return sheet.DoModal() == IDOK; };
    command.undoCode = UndoBibliographicData;
    command.store = [&] { sheet.StoreStructure(m_structure); };
    command.hint = HINT_BIBLIOGRAPHIC_DATA;
    RunCommand(command);
}

void CPelorinDoc::OnAtomicParameters()
{
    CAtomParmSheet sheet;
    sheet.LoadStructure(&m_structure, m_currentParameter);
    sheet.m_copyFlag = theConf.EditParms.CopyAtomParms;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_STRUCTURE;
    command.dialog = [&] { return sheet.DoModal() == IDOK; };
    command.undoCode = UndoAtomParameters;
    // Only the sheet's own state is kept here, the current parameter and the copy flag. The edited
    // lists reach the structure in the operation below.
    command.store = [&] {
        m_currentParameter = sheet.m_current;
        theConf.EditParms.CopyAtomParms = sheet.m_copyFlag;
    };
    command.operation = [&](CommandResult&) {
        CWaitCursor wait;
        // The sites must be in the structure before RunAutoBuild reads it. The command returns
        // this level even after a new build, whose own count is dropped.
        const int level = m_structure.ApplyAtomParameters(sheet.m_parms, sheet.m_therms);
        // An edit moves the atoms already built; a new site has none, so the Auto-Builder builds
        // the picture again to show it.
        if (AddsSites(sheet.m_parms))
            RunAutoBuild();
        return level;
    };
    command.hint = HINT_STRUCTURE_CHANGED;
    RunCommand(command);
}

void CPelorinDoc::OnInsertAtom()
{
    CInsertAtomDlg dialog;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_STRUCTURE;
    // PrepareInsertAtom gets the same dialog object that DoModal shows and InsertAtom reads, so
    // all three steps have to share it.
    command.precondition = [&] { return PrepareInsertAtom(m_structure, dialog) != FALSE; };
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoInsertAtom;
    command.operation = [&](CommandResult&) { return InsertAtom(m_structure, dialog); };
    command.centring = 1;
    command.hint = HINT_STRUCTURE_CHANGED;
    RunCommand(command);
}

void CPelorinDoc::OnUpdateInsertAtom(CCmdUI* pCmdUI)
{
    CArray<int> selected;
    // Two selected atoms are the least that enable the command. Only the returned count matters;
    // the index list is there because the call fills one.
    pCmdUI->Enable(m_structure.SelectedIndicesOfType(ObjectAtom, selected, TRUE) >= 2);
}

void CPelorinDoc::OnAtomTypes()
{
    CAtomTypeDlg dialog;
    dialog.LoadStructure(m_structure);
    dialog.m_current = m_currentAtomType;
    dialog.m_updateResources = theConf.AtomTypes.UpdateResources;
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_ATOM_TYPES;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoAtomTypes;
    // The structure is changed here, in the store step; this command has no operation.
    command.store = [&] {
        m_currentAtomType = dialog.m_current;
        theConf.AtomTypes.UpdateResources = dialog.m_updateResources;
        dialog.ApplyToStructure(m_structure);
    };
    RunCommand(command);
}

void CPelorinDoc::OnUpdateAtomTypes(CCmdUI* pCmdUI)
{
    // The parameter list decides, not the created atoms, so the command stays available on an
    // empty picture.
    pCmdUI->Enable(m_structure.parms.sites.GetSize() > 0);
}

namespace {

// Asked by both the command and its menu state, so the two can't disagree. It takes a valid cell,
// defined coordinates and a space group code other than 100.
bool CanTransformToP1(const CStructure& s)
{
    return s.cellValid && s.parms.HasDefinedCoordinates() && s.symmetry.code != SpaceGroupP1;
}

}  // namespace

void CPelorinDoc::OnTransformToP1()
{
    // Nothing to transform is no reason for a message, not even while a calculation runs.
    if (!CanTransformToP1(m_structure))
        return;
    // With neither dialog nor store set, the operation is all this command brings, and its result
    // is that of TransformToP1.
    DocumentCommand command;
    command.runningGuard = IDS_GUARD_STRUCTURE;
    command.undoCode = UndoTransformToP1;
    command.operation = [&](CommandResult&) { return m_structure.TransformToP1(); };
    command.hint = HINT_STRUCTURE_CHANGED;
    RunCommand(command);
}

void CPelorinDoc::OnUpdateTransformToP1(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanTransformToP1(m_structure));
}

void CPelorinDoc::OnFileProperties()
{
    CFilePropSheet sheet;
    // Both pages work on the document's own structure through a pointer, which must be set before
    // DoModal. No DocumentCommand is involved, so this handler records no undo step itself.
    sheet.m_contents.m_pStructure = &m_structure;
    sheet.m_atoms.m_pStructure = &m_structure;
    sheet.DoModal();
}

void CPelorinDoc::OnViewUpdateAll()
{
    // A null sender leaves no view out, so the active view is updated too.
    UpdateAllViews(nullptr, HINT_UPDATE_ALL);
}

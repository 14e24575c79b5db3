// The document's commands that create atoms from the parameter list: filling the unit cell, a
// super cell, a cell range, a box or a sphere, adding chosen or all atoms, spheres and
// coordination spheres around atoms, molecules and fragments, and cell edges. All but the cell
// edges are building by hand, which the Auto-Builder must leave to the user first.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "editing/dialogs/addatomsdlg.h"
#include "editing/dialogs/celledgesdlg.h"
#include "editing/dialogs/fillboxdlg.h"
#include "editing/dialogs/filldialogs.h"
#include "editing/dialogs/spheresdlg.h"
#include "editing/fillrangedlg.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "platform/ui/cursor.h"
#include "platform/ui/progress.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <memory>

namespace {

constexpr UINT IDS_FILLING_CELL_RANGE = 314;
constexpr UINT IDS_FILLING_BOX = 315;
constexpr UINT IDS_FILLING_SPHERE = 316;
constexpr UINT IDS_FILLING_FIXED_SPHERES = 318;
constexpr UINT IDS_BUILDING_MOLECULES = 322;

// Each code goes into the undoCode of one command below, so a new command needs a value of its own
// here.
constexpr int UndoFillUnitCell = 51;
constexpr int UndoFillCellRange = 53;
constexpr int UndoFillBox = 54;
constexpr int UndoFillSphere = 55;
constexpr int UndoSpheres = 58;
constexpr int UndoFixedSpheres = 59;
constexpr int UndoCoordinationSpheres = 60;
constexpr int UndoCoordinationShell = 61;
constexpr int UndoMolecules = 63;
constexpr int UndoCompleteFragments = 64;
constexpr int UndoAddAllAtoms = 76;

// Passed to FillStructure as the kind of region. The range dialog's coordinate type 0 yields the
// same value, because OnFillCellRange adds 1 to it.
constexpr int FractionalBox = 1;
// What the molecule generator returns when it judged the structure polymeric.
constexpr int MoleculesPolymeric = -1;

// Fills the shells around the selected atoms, else all, when the picture has atoms.
void FillFixedSpheres(CPelorinDoc& doc, bool manualBuilding, int undoCode, const float* radii)
{
    CStructure& s = doc.m_structure;
    // The callbacks hold references to the parameters and to locals of this function, so they are
    // valid only while RunCommand is running and must not be stored beyond it.
    DocumentCommand command;
    command.manualBuilding = manualBuilding;
    command.precondition = [&s] { return s.atoms.HasVisibleAtoms() != FALSE; };
    command.undoCode = undoCode;
    command.progressText = IDS_FILLING_FIXED_SPHERES;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) {
        // The selection is read when the operation runs, not when the command is put together. The
        // vector has to stay a named local, since its data pointer is handed to the fill.
        const std::vector<int> atoms = doc.SelectedAtomsElseAll();
        return s.FillFixedSpheres(int(atoms.size()), atoms.data(), radii[0], radii[1]);
    };
    command.centring = 1;
    doc.RunCommand(command);
}

}  // namespace

void CPelorinDoc::OnFillUnitCell()
{
    // The cell is widened by the structure's tolerance on both sides, so that atoms on opposite
    // faces are both taken. With a tolerance of 0.01 the range runs from -0.01 to 1.01 along each
    // axis. The array holds the three lower limits first, then the three upper ones.
    const float e = m_structure.build.fillEpsilon;
    const float range[6] = {-e, -e, -e, 1 + e, 1 + e, 1 + e};
    DocumentCommand command;
    command.manualBuilding = true;
    command.undoCode = UndoFillUnitCell;
    command.progressText = IDS_FILLING_UNIT_CELL;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) { return m_structure.FillStructure(FractionalBox, range, 0); };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnFillSuperCell()
{
    // This method shows its dialog outside a DocumentCommand, so it has to ask for itself, and it
    // does so before the user enters anything.
    if (!MayBuildByHand())
        return;
    CFillSuperCellDlg dialog;
    dialog.m_epsilon = m_structure.build.fillEpsilon;
    if (dialog.DoModal() != IDOK)
        return;
    // The tolerance goes both to the structure, where OnFillUnitCell reads it for its next fill,
    // and to the settings. This happens on OK even if Apply has already done the filling.
    m_structure.build.fillEpsilon = theConf.Build.FillEpsilon = dialog.m_epsilon;
    theConf.Build.SuperCellType = dialog.m_kind;
    theConf.Build.AutoCell = dialog.m_autoCell;
    // Apply has filled this kind already; the fill takes its own undo step.
    if (dialog.FillsOnOK())
        FillSuperCell(dialog.m_kind, dialog.m_epsilon);
}

void CPelorinDoc::OnFillCellRange()
{
    auto& build = theConf.Build;
    CFillRangeDlg dialog;
    // The stored setting is forced into the three types the dialog knows, so a 7 would become 2.
    // OnFillBox writes the same setting, so a choice made there is preselected here.
    dialog.m_coordType = std::clamp(build.RangeCoordType, 0, 2);
    std::copy_n(build.CellRange, 6, dialog.m_range);
    dialog.m_autoCell = build.AutoCell;
    DocumentCommand command;
    command.manualBuilding = true;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoFillCellRange;
    // Only the settings are written here; the operation takes its range from the dialog object,
    // which therefore has to live until RunCommand returns.
    command.store = [&] {
        std::copy_n(dialog.m_range, 6, build.CellRange);
        build.RangeCoordType = dialog.m_coordType;
        build.AutoCell = dialog.m_autoCell;
    };
    command.progressText = IDS_FILLING_CELL_RANGE;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) {
        // The dialog counts coordinate types from 0 and FillStructure counts region kinds from 1,
        // so types 0, 1 and 2 become kinds 1, 2 and 3.
        return m_structure.FillStructure(dialog.m_coordType + 1, dialog.m_range, 0);
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnFillBox()
{
    CFillBoxDlg dialog;
    dialog.m_structure = &m_structure;
    DocumentCommand command;
    command.manualBuilding = true;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoFillBox;
    // The coordinate type shares its setting with the cell range command, while the three extents
    // have one of their own.
    command.store = [&] {
        std::copy_n(dialog.m_extent, 3, theConf.Build.FillBox);
        theConf.Build.RangeCoordType = dialog.m_coordType;
    };
    command.progressText = IDS_FILLING_BOX;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) {
        // The dialog turns its entries into the region and returns the kind to fill. A negative
        // kind ends the operation with 0 atoms before the array, which is not initialised here, is
        // read.
        float region[6];
        const int kind = dialog.GetFillRegion(region);
        return kind < 0 ? 0 : m_structure.FillStructure(kind, region, 0);
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnFillSphere()
{
    CFillSphereDlg dialog;
    dialog.m_structure = &m_structure;
    DocumentCommand command;
    command.manualBuilding = true;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoFillSphere;
    command.store = [&] { std::copy_n(dialog.m_extent, 2, theConf.Build.FillSphere); };
    command.progressText = IDS_FILLING_SPHERE;
    command.resultText = IDS_SUCCESS_ATOMS;
    command.operation = [&](CommandResult&) {
        // A sphere is described by five values where the box needs six, so this buffer must match
        // what the sphere dialog writes. As with the box, a negative kind means that nothing is
        // filled.
        float region[5];
        const int kind = dialog.GetFillRegion(region);
        return kind < 0 ? 0 : m_structure.FillStructure(kind, region, 0);
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnAddAtoms()
{
    if (!MayBuildByHand())
        return;
    CAddAtomsDlg dialog;
    dialog.m_structure = &m_structure;
    if (dialog.DoModal() != IDOK)
        return;
    // The request made by the dialog is owned here and deleted when the method returns, so
    // AddAtoms may use the reference only during the call.
    const std::unique_ptr<AddAtomsRequest> request(dialog.MakeRequest());
    AddAtoms(*request);
}

void CPelorinDoc::OnAddAllAtoms()
{
    DocumentCommand command;
    command.manualBuilding = true;
    command.undoCode = UndoAddAllAtoms;
    command.countsChanges = true;
    // The operation reports for itself instead of through progressText and resultText: one status
    // message before the work and one with the number of atoms created. The wait cursor lasts
    // until the lambda returns.
    command.operation = [this](CommandResult&) {
        CWaitCursor wait;
        CProgressService& progress = CurrentProgress();
        progress.ShowStatusMessage(IDS_ADDING_ALL_ATOMS, 0);
        const int created = m_structure.AddAllAtoms();
        progress.ShowStatusMessage(IDS_SUCCESS_ATOMS, created);
        return created;
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnSpheres()
{
    if (!MayBuildByHand())
        return;
    CFixedSphereDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The radii are stored before the fill, which makes them the ones OnFixedSpheres uses later
    // without a dialog.
    std::copy_n(dialog.m_radii, 2, theConf.Build.FixedSphere);
    // Passes false for manual building because MayBuildByHand was already passed above, ahead of
    // the dialog. OnFixedSpheres makes no such check itself and passes true.
    FillFixedSpheres(*this, false, UndoSpheres, dialog.m_radii);
}

void CPelorinDoc::OnFixedSpheres()
{
    FillFixedSpheres(*this, true, UndoFixedSpheres, theConf.Build.FixedSphere);
}

void CPelorinDoc::OnCoordinationSpheres()
{
    CSpheresDlg dialog;
    dialog.m_structure = &m_structure;
    DocumentCommand command;
    command.manualBuilding = true;
    command.dialog = [&dialog] { return dialog.DoModal() == IDOK; };
    command.undoCode = UndoCoordinationSpheres;
    // The operation reads both type lists back from the structure, not from the dialog, so this
    // step has to come before it.
    command.store = [&] {
        theConf.Build.SphereCycles = dialog.m_cycles;
        m_structure.build.centralTypes.Copy(dialog.m_central);
        m_structure.build.ligandTypes.Copy(dialog.m_ligand);
    };
    // The picture is updated whatever the count, also when Apply has filled already.
    command.operation = [&](CommandResult&) {
        if (!dialog.FillsOnOK())
            return 1;
        CProgressService& progress = CurrentProgress();
        // The operation runs the progress display itself, since the opening text depends on the
        // number of cycles and the closing one on whether the user broke off.
        progress.BeginProgress(dialog.m_cycles < 2 ? IDS_FILLING_COORDINATION : IDS_FILLING_SPHERE_CYCLES);
        BOOL cancelled = FALSE;
        const CArray<int>& central = m_structure.build.centralTypes;
        const CArray<int>& ligand = m_structure.build.ligandTypes;
        const int created =
            m_structure.FillCoordinationSpheres(int(central.GetSize()), central.GetData(), int(ligand.GetSize()),
                                                ligand.GetData(), dialog.m_cycles, dialog.m_brokenOff, cancelled);
        progress.EndProgress(cancelled ? IDS_USER_BREAK_ATOMS : IDS_SUCCESS_ATOMS, created);
        return 1;
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnFillCoordinationSpheres()
{
    DocumentCommand command;
    command.manualBuilding = true;
    command.precondition = [this] { return m_structure.atoms.HasVisibleAtoms() != FALSE; };
    command.undoCode = UndoCoordinationShell;
    command.operation = [this](CommandResult&) {
        const std::vector<int> atoms = SelectedAtomsElseAll();
        // Taken before the shell is added, to work out the count after a break: with 40 atoms
        // before and 46 at the break, 6 are reported.
        const INT_PTR before = m_structure.atoms.atoms.GetSize();
        CProgressService& progress = CurrentProgress();
        progress.BeginProgress(IDS_FILLING_COORDINATION);
        const int shell = m_structure.AddCoordinationShell(int(atoms.size()), atoms.data(), 0, nullptr, 0, TRUE);
        // After a user break the shell tells no count; the atoms made until then are told.
        const int created = shell < 0 ? int(m_structure.atoms.atoms.GetSize() - before) : shell;
        progress.EndProgress(shell < 0 ? IDS_USER_BREAK_ATOMS : IDS_SUCCESS_ATOMS, created);
        // As in OnCoordinationSpheres, the result is 1 whatever the count; the number of atoms
        // created goes only into the progress message.
        return 1;
    };
    command.centring = 1;
    RunCommand(command);
}

// Puts the progress display around a generator that returns a status and delivers its two counts
// through the references. OnMolecules and OnCompleteFragments both run through it.
int CPelorinDoc::BuildMolecules(UINT progressText, const std::function<int(int& atoms, int& molecules)>& build)
{
    CProgressService& progress = CurrentProgress();
    progress.BeginProgress(int(progressText));
    int atoms = 0;
    int molecules = 0;
    const int result = build(atoms, molecules);
    // Zero still counts as success. Of the negative results, -1 selects the polymeric message and
    // the others the one for a break.
    const UINT text = result >= 0                    ? IDS_SUCCESS_MOLECULES
                      : result == MoleculesPolymeric ? IDS_POLYMERIC
                                                     : IDS_MOLECULES_BREAK;
    // The message takes the molecules first and the atoms second, the reverse of the order in
    // which the generator receives them.
    progress.EndProgress(int(text), molecules, atoms);
    // The status is passed on unchanged, so a negative value becomes the result of the calling
    // command's operation.
    return result;
}

void CPelorinDoc::OnMolecules()
{
    DocumentCommand command;
    command.manualBuilding = true;
    command.undoCode = UndoMolecules;
    command.operation = [this](CommandResult&) {
        return BuildMolecules(IDS_BUILDING_MOLECULES, [this](int& atoms, int& molecules) {
            return m_structure.GenerateMolecules(atoms, molecules);
        });
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnCompleteFragments()
{
    DocumentCommand command;
    command.manualBuilding = true;
    command.precondition = [this] { return m_structure.atoms.HasVisibleAtoms() != FALSE; };
    command.undoCode = UndoCompleteFragments;
    command.operation = [this](CommandResult&) {
        // SelectedAtomsElseAll is not used here, because an empty selection must remain
        // recognisable: it leads to a different method, which completes all fragments.
        CArray<int> selected;
        m_structure.SelectedIndicesOfType(ObjectAtom, selected, TRUE);
        return BuildMolecules(IDS_COMPLETING_FRAGMENTS, [&](int& atoms, int& molecules) {
            if (selected.IsEmpty())
                return m_structure.CompleteAllFragments(atoms, molecules);
            return m_structure.CompleteSelectedFragments(int(selected.GetSize()), selected.GetData(), atoms, molecules);
        });
    };
    command.centring = 1;
    RunCommand(command);
}

void CPelorinDoc::OnAddCellEdges()
{
    CAddCellEdgesDlg dialog;
    dialog.LoadSettings();
    dialog.m_enhanceAvailable = IsCellEdgeEnhancingAvailable(m_structure.displayData);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.StoreSettings();
    // The axes choice comes from the general settings here, whereas OnAddUnitCellEdges takes it
    // from the structure's own display data.
    AddCellEdges(dialog.m_range, theConf.Display.ShowAxes);
}

void CPelorinDoc::OnAddUnitCellEdges()
{
    // Whole cell numbers, lower corner first, then upper: exactly one cell, without the tolerance
    // that OnFillUnitCell adds for atoms.
    const int unitCell[6] = {0, 0, 0, 1, 1, 1};
    AddCellEdges(unitCell, m_structure.displayData.axesShown);
}

// The document's commands on its picture: orientation, centre of rotation, stepwise turns and
// shifts, the model and the display switches of the picture toolbar, the coordinate system and
// the legend. Each is one undo step; the switches also become the defaults of new pictures.
#include "pelorindoc.h"

#include "documentcommand.h"

#include "model/base/conf.h"
#include "picture/dialogs/coordsystemdlg.h"
#include "picture/dialogs/displayrotcenterdlg.h"
#include "picture/dialogs/displaystructuresheet.h"
#include "picture/dialogs/legenddlg.h"
#include "picture/dialogs/orientationdialog.h"
#include "picture/dialogs/rotatedialog.h"
#include "picture/dialogs/shiftdialog.h"
#include "platform/ui/cmdui.h"

#include <algorithm>

namespace {

// Adding the model number gives the codes 1 to 3, so no other command may use those.
constexpr int UndoModelBase = 0;  // + the model: 1 wire, 2 ball-and-stick, 3 space-filling
constexpr int UndoPerspective = 4;
constexpr int UndoDepthCueing = 5;
constexpr int UndoLighting = 6;
constexpr int UndoStereo = 7;
constexpr int UndoAxes = 8;
constexpr int UndoEllipsoids = 9;
constexpr int UndoRendering = 10;
constexpr int UndoRotate = 11;
constexpr int UndoShift = 12;
constexpr int UndoOrientation = 13;
constexpr int UndoResetOrientation = 14;
constexpr int UndoCentre = 17;
constexpr int UndoCoordSystem = 33;
constexpr int UndoLegend = 34;

// Must match the number OnModel stores for ID_PICTURE_BALL_AND_STICK.
constexpr SHORT BallAndStick = 2;

// The angles and shifts of the last Rotate and Shift, offered again while the program runs.
float lastAngles[3] = {};
// Both arrays belong to the file, not to a document, so values entered in one document are offered
// in the next one too.
float lastShift[2] = {};

}  // namespace

void CPelorinDoc::OnOrientation()
{
    COrientationDialog dialog;
    // The callbacks refer to the local dialog, so RunCommand must be done with them before this
    // method returns. The same holds for the other dialog commands here.
    DocumentCommand command;
    command.dialog = [&] {
        // Filled inside the callback, so the dialog shows the orientation as it is when RunCommand
        // opens it.
        dialog.SetOrientation(m_structure.displayData);
        return dialog.DoModal() == IDOK;
    };
    command.undoCode = UndoOrientation;
    command.operation = [&](CommandResult&) {
        dialog.ApplyOrientation(m_structure);
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnResetOrientation()
{
    DocumentCommand command;
    command.undoCode = UndoResetOrientation;
    command.operation = [this](CommandResult&) {
        m_structure.ResetOrientation();
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnCenterOfRotation()
{
    CDisplayRotCenterDlg dialog;
    DocumentCommand command;
    command.dialog = [&] {
        dialog.Fill(m_structure);
        return dialog.DoModal() == IDOK;
    };
    SetRotationCentre(command, [&](float* centre) { dialog.GetNewCentre(m_structure, centre); });
}

void CPelorinDoc::OnCenterOfRotationNow()
{
    DocumentCommand command;
    SetRotationCentre(command, [this](float* centre) {
        // When no usable centre comes from the selection (a result of zero or less), the centre of
        // gravity is written to the same array instead. The configuration decides how the cell
        // enters into it.
        if (m_structure.GetCenterOfSelectedAtoms(centre, FALSE, nullptr) <= 0)
            m_structure.GetCenterOfGravity(centre, theConf.Build.RotCenterWithCell);
    });
}

// Shared end of both centre commands: the caller supplies a function that writes the new centre,
// and a dialog if it needs one. The operation keeps a reference to newCentre, which lives only
// until the caller's statement ends, so the command must not be kept for later.
void CPelorinDoc::SetRotationCentre(DocumentCommand& command, const std::function<void(float*)>& newCentre)
{
    command.undoCode = UndoCentre;
    command.operation = [&](CommandResult&) {
        // The function writes straight into the structure's centre with no copy in between, so it
        // has to set the whole array.
        newCentre(m_structure.displayData.rotationCentre);
        return 1;
    };
    command.centring = 0;
    RunCommand(command);
}

void CPelorinDoc::OnRotateStructure()
{
    CRotateDialog dialog;
    std::copy_n(lastAngles, 3, dialog.m_angles);
    DocumentCommand command;
    command.dialog = [&] {
        const bool accepted = dialog.DoModal() == IDOK;
        // Angles are also remembered when the dialog is cancelled after an Apply. A cancel with
        // m_applied unset leaves the earlier ones in place.
        if (accepted || dialog.m_applied)
            std::copy_n(dialog.m_angles, 3, lastAngles);
        return accepted;
    };
    command.undoCode = UndoRotate;
    command.operation = [&](CommandResult&) {
        m_structure.RotateAndUpdate(7, dialog.m_angles);
        // Called after the rotation, so that the state shown is the new one.
        ShowViewState(0);
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnShiftStructure()
{
    CShiftDialog dialog;
    std::copy_n(lastShift, 2, dialog.m_shift);
    DocumentCommand command;
    command.dialog = [&] {
        const bool accepted = dialog.DoModal() == IDOK;
        if (accepted || dialog.m_applied)
            std::copy_n(dialog.m_shift, 2, lastShift);
        return accepted;
    };
    command.undoCode = UndoShift;
    command.operation = [&](CommandResult&) {
        // The entry is an increment, not a position: with a shift of 2.0, entering 0.5 gives 2.5,
        // and repeating the command gives 3.0. That is why lastShift holds the entry and not the
        // sum.
        m_structure.displayData.shift[0] += dialog.m_shift[0];
        m_structure.displayData.shift[1] += dialog.m_shift[1];
        ShowViewState(1);
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnModel(UINT id)
{
    // Any id other than the first two counts as space-filling, so only the three model commands
    // may be routed here.
    const SHORT model = SHORT(id == ID_PICTURE_WIRE_MODEL ? 1 : id == ID_PICTURE_BALL_AND_STICK ? 2 : 3);
    // Choosing the current model again makes no undo step and leaves the default for new pictures
    // as it is.
    if (m_structure.displayData.model == model)
        return;
    DocumentCommand command;
    command.undoCode = UndoModelBase + model;
    command.operation = [&](CommandResult&) {
        m_structure.displayData.model = model;
        theConf.Display.Model = model;
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnUpdateModel(CCmdUI* pCmdUI)
{
    // Must map the ids exactly as OnModel does, or the check mark would land on a different button
    // from the one that sets the model.
    const SHORT model = SHORT(pCmdUI->m_nID == ID_PICTURE_WIRE_MODEL       ? 1
                              : pCmdUI->m_nID == ID_PICTURE_BALL_AND_STICK ? 2
                                                                           : 3);
    pCmdUI->SetCheck(m_structure.displayData.model == model);
}

// Ties a toolbar id to the picture's field, the matching default and the undo code, so that
// switching and check marks use the same table. The pointers lead into m_structure and theConf
// themselves: writing through them changes the document and the configuration directly.
CPelorinDoc::DisplaySwitch CPelorinDoc::SwitchOf(UINT id)
{
    CDisplayData& d = m_structure.displayData;
    auto& display = theConf.Display;
    switch (id) {
    case ID_PICTURE_PERSPECTIVE:
        return {&d.centralProjection, &theConf.Perspective, UndoPerspective};
    case ID_PICTURE_DEPTH_CUEING:
        return {&d.depthCueing, &display.DepthCueing.On, UndoDepthCueing};
    case ID_PICTURE_LIGHTING:
        return {&d.lighting, &display.Lighting.On, UndoLighting};
    case ID_PICTURE_STEREO:
        return {&d.stereo, &display.Stereo.On, UndoStereo};
    case ID_PICTURE_AXES:
        return {&d.axesShown, &display.ShowAxes, UndoAxes};
    case ID_PICTURE_ELLIPSOIDS:
        return {&d.ellipsoidsShown, &display.Ellipsoids.On, UndoEllipsoids};
    // Every id not listed above ends up here, so a new switch needs a case of its own or it would
    // toggle rendering.
    default:
        return {&d.rendered, &display.Rendering, UndoRendering};
    }
}

void CPelorinDoc::OnDisplaySwitch(UINT id)
{
    const DisplaySwitch which = SwitchOf(id);
    DocumentCommand command;
    command.undoCode = which.undoCode;
    // The default is copied from the picture's new value, not toggled by itself. With the picture
    // on and the default off, both end up off; toggling each would have left them different.
    command.operation = [&](CommandResult&) {
        *which.value = *which.value ? 0 : 1;
        *which.setting = *which.value;
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnUpdateDisplaySwitch(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(*SwitchOf(pCmdUI->m_nID).value != 0);
    // Ellipsoids can be switched only in the ball-and-stick model. In other models the button is
    // disabled, but the stored value and its check mark stay.
    if (pCmdUI->m_nID == ID_PICTURE_ELLIPSOIDS)
        pCmdUI->Enable(m_structure.displayData.model == BallAndStick);
}

void CPelorinDoc::OnCoordinateSystem()
{
    CCoordSystemDlg dialog;
    dialog.SetCoordSystem(m_structure.coordSystem, m_structure.displayData.coordSystemShown);
    RunOverlayCommand(dialog, UndoCoordSystem, [&] {
        // The dialog returns a BOOL while the picture keeps a BYTE, so the flag goes through a
        // local variable.
        BOOL show = FALSE;
        dialog.GetCoordSystem(m_structure.coordSystem, show);
        m_structure.displayData.coordSystemShown = BYTE(show);
    });
}

void CPelorinDoc::OnLegend()
{
    CLegendDlg dialog;
    dialog.SetLegend(m_structure.legend, m_structure.displayData.legendShown);
    CArray<CAtomType>& types = m_structure.atomTypes.types;
    // The dialog works on copies of the atom types, so ticking them there leaves the document
    // unchanged until selection.take runs.
    dialog.m_atomTypes.SetSize(types.GetSize());
    for (int i = 0; i < types.GetSize(); ++i)
        dialog.m_atomTypes[i] = types[i];
    dialog.m_colorDifferentiation = m_structure.displayData.colourCriterion != 0;
    // Only OK hands the types' legend selection back.
    const auto selectionOf = [](const CAtomType& type) { return type.options & AtomTypeNotInLegend; };
    OverlaySelection selection;
    // Compares just the legend bit of each type; other differences in the options do not count as
    // a pending change. The loop stops at the shorter list.
    selection.pending = [&] {
        for (int i = 0; i < types.GetSize() && i < dialog.m_atomTypes.GetSize(); ++i)
            if (selectionOf(types[i]) != selectionOf(dialog.m_atomTypes[i]))
                return true;
        return false;
    };
    // Replaces the legend bit alone and keeps the document's other options. If the bit were 4,
    // options of 13 with the bit clear in the dialog would become 13 & ~4 = 9.
    selection.take = [&] {
        for (int i = 0; i < types.GetSize() && i < dialog.m_atomTypes.GetSize(); ++i)
            types[i].options = (types[i].options & ~AtomTypeNotInLegend) | selectionOf(dialog.m_atomTypes[i]);
    };
    RunOverlayCommand(
        dialog, UndoLegend,
        [&] {
            BOOL show = FALSE;
            dialog.GetLegend(m_structure.legend, show);
            m_structure.displayData.legendShown = BYTE(show);
        },
        selection);
}

// Without atom types there is nothing to list, so the command is disabled.
void CPelorinDoc::OnUpdateLegend(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_structure.atomTypes.types.GetSize() > 0);
}

// Runs a dialog whose values can be taken by Apply, by OK, or by both in turn. The take function
// may therefore run several times and must read the dialog afresh on each call. The selection
// holds what only OK may take.
void CPelorinDoc::RunOverlayCommand(COverlayDlg& dialog, int undoCode, const std::function<void()>& take,
                                    const OverlaySelection& selection)
{
    // Apply changes the picture at once, as a step of its own.
    dialog.m_apply = [&] { RunCommand(OneStep(undoCode, take)); };
    DocumentCommand command;
    command.dialog = [&] { return dialog.DoModal() == IDOK; };
    // Values applied and not changed since leave OK nothing to take but what Apply never takes.
    command.applied = [&] { return dialog.m_applied && !(selection.pending && selection.pending()); };
    command.undoCode = undoCode;
    // Three cases reach OK. With values not yet applied, take runs here. With values applied and
    // no pending selection, command.applied reports that nothing is left. With values applied but
    // a legend type ticked since, applied is false, take is skipped and just the selection is
    // stored.
    command.operation = [&](CommandResult&) {
        if (!dialog.m_applied)
            take();
        // The coordinate system passes no selection, so the callback may be empty and is tested
        // before the call.
        if (selection.take)
            selection.take();
        return 1;
    };
    RunCommand(command);
}

void CPelorinDoc::OnRepresentation()
{
    CDisplayStructureSheet sheet;
    sheet.SetDisplayData(m_structure.displayData, &m_structure,
                         m_structure.parms.GetAnisotropicDisplacementKind() != 0);
    // Its Apply and OK reach the document through the main window, which finds the sheet here.
    m_displaySheet = &sheet;
    // The result is ignored because the settings have already been taken over through
    // ApplyDisplaySettings while the sheet was open.
    sheet.DoModal();
    // The sheet is a local object, so the pointer must be cleared before it goes out of scope;
    // ApplyDisplaySettings relies on null meaning that no sheet is open.
    m_displaySheet = nullptr;
}

// Takes the open sheet's values into the picture and makes them the defaults of new pictures. It
// creates no undo step itself, so a caller that wants one has to wrap the call in a command.
void CPelorinDoc::ApplyDisplaySettings()
{
    if (!m_displaySheet)
        return;
    CDisplayData& d = m_structure.displayData;
    // Must come first: everything below copies from the picture's data, and would otherwise store
    // the previous settings as defaults.
    m_displaySheet->GetDisplayData(d);
    auto& display = theConf.Display;
    display.Model = d.model;
    display.ColorDifferentiation.Criterion = d.colourCriterion;
    display.ColorDifferentiation.MixedSites = d.mixedSiteStyle;
    display.BackgroundColor = d.backgroundColour;
    display.OverallRadiusFactor = d.radiusFactor;
    display.DepthCueing.On = d.depthCueing;
    display.DepthCueing.Intensity = d.depthCueingIntensity;
    display.FrontEmphasizing = d.frontEmphasizing;
    display.BondTapering = d.bondTapering;
    display.ShadingEdge = d.shadingEdge;
    display.Stereo.On = d.stereo;
    display.Stereo.Distance = d.stereoDistance;
    display.Stereo.Angle = d.stereoAngle;
    display.Lighting.On = d.lighting;
    display.Lighting.Intensity = d.lightIntensity;
    std::copy_n(d.lightVector, 3, display.Lighting.Source);
    std::copy_n(d.ambientLight, 3, display.AmbientLight);
    std::copy_n(d.diffuseLight, 3, display.DiffuseLight);
    std::copy_n(d.specularLight, 3, display.SpecularLight);
    display.Sticks.On = d.sticks;
    display.Sticks.Radius = d.stickRadius;
    display.SuperImpose.Mode = d.superimposeMode;
    display.SuperImpose.Factor = d.superimposeFactor;
    // One array holds two pairs: mode and value for atoms, then mode and value for bonds.
    display.Resolutions.AtomMode = d.resolutions[0];
    display.Resolutions.AtomValue = d.resolutions[1];
    display.Resolutions.BondMode = d.resolutions[2];
    display.Resolutions.BondValue = d.resolutions[3];
    display.Ellipsoids.On = d.ellipsoidsShown;
    display.Ellipsoids.Probability = d.ellipsoidProbability;
    display.Ellipsoids.Options = d.ellipsoidFlags;
    display.Ellipsoids.HatchLines = d.ellipsoidHatchNumber;
    display.Ellipsoids.HatchDistance = d.ellipsoidHatchDistance;
    display.Rendering = d.rendered;
    // The counts in these copies are fixed, so both arrays of each pair must hold at least that
    // many entries; change them together with the array sizes.
    std::copy_n(d.oxidationColours, 13, display.ColorDiffOx);
    std::copy_n(d.occupationColours, 11, display.ColorDiffOcc);
    std::copy_n(d.symmetryColours, 48, display.ColorDiffSym);
    std::copy_n(d.bravaisColours, 4, display.ColorDiffBrav);
    std::copy_n(d.cellColours, 2, display.ColorDiffCell);
    std::copy_n(d.wyckoffColours, 27, display.ColorDiffWyck);
    // Copied one by one because each value is narrowed to a byte; it has to lie within 0 to 255 to
    // arrive unchanged.
    for (int i = 0; i < 6; ++i)
        display.ColorDiffCellRange[i] = BYTE(d.cellRange[i]);
}

// The structure view's commands that open the picture's dialogs, its mode commands and its
// selection commands.
#include "vistrelview.h"

#include "picture/dialogs/displayadjustdlg.h"
#include "picture/dialogs/displayhidedlg.h"
#include "picture/dialogs/griddialog.h"
#include "picture/dialogs/rocknrolldialog.h"
#include "picture/dialogs/viewdialog.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/os/system.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/cursor.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/thread.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int UndoRocknRoll = 112;
constexpr float MaxEnlargement = 5.0f;
constexpr float MillisecondsPerSecond = 1000.0f;

// The tracking modes 1 to 5 by their commands; ending the tracking mode is mode 0.
constexpr UINT TrackingCommands[] = {ID_TRACK_NONE,  ID_TRACK_ROTATE_XY,   ID_TRACK_ROTATE_Z,
                                     ID_TRACK_SHIFT, ID_TRACK_ENLARGEMENT, ID_TRACK_DISTANCE};

int TrackingModeOf(UINT command)
{
    const auto* at = std::find(std::begin(TrackingCommands), std::end(TrackingCommands), command);
    return at == std::end(TrackingCommands) ? -1 : int(at - std::begin(TrackingCommands));
}

// What the viewing-direction dialog keeps for its next opening while the program runs.
struct KeptViewDirection {
    float uvw[3] = {0, 0, 1};
    float hkl[3] = {0, 0, 1};
    int opposite = 0;
};
KeptViewDirection keptViewDirection;

void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

}  // namespace

BOOL CVistrelView::CancelModes()
{
    if (m_tracking)
        return FALSE;
    const BOOL active =
        theConf.Tracking.LastMode != 0 || m_fillArea || m_zoomRect || m_defineViewingAxis || m_insertBond;
    theConf.Tracking.LastMode = 0;
    m_fillArea = m_zoomRect = m_defineViewingAxis = m_insertBond = 0;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return active;
}

void CVistrelView::StartRocknRoll()
{
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UndoRocknRoll);
    doc->SetModifiedFlag(TRUE);
    m_lastStepTime = GetTickCount();
    m_animationOn = 1;
    Redraw();
}

void CVistrelView::ChangeSelection(int (*change)(CStructure&))
{
    CStructure* s = Structure();
    if (!s)
        return;
    // The frames are drawn inverting: once to take the old ones off, once for the new ones.
    if (m_windowDC)
        DrawSelectionFrames(m_windowDC, &m_cacheOffset);
    change(*s);
    if (m_windowDC)
        DrawSelectionFrames(m_windowDC, &m_cacheOffset);
    GetDocument()->UpdateAllViews(this, 2);
}

void CVistrelView::EraseSelection()
{
    ChangeSelection([](CStructure& s) { return s.ClearSelection(); });
}

void CVistrelView::OnViewAdjustSettings()
{
    CDisplayAdjustDlg dialog;
    std::copy_n(theConf.Display.AdjustBorder, 2, dialog.m_border);
    dialog.m_automatic = theConf.Display.AutoAdjust;
    if (dialog.DoModal() != IDOK)
        return;
    std::copy_n(dialog.m_border, 2, theConf.Display.AdjustBorder);
    theConf.Display.AutoAdjust = dialog.m_automatic;
    PostToMainWindow(ID_VIEW_ADJUST);
}

void CVistrelView::OnViewGridSettings()
{
    CGridDialog dialog;
    dialog.SetGrid(m_options);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetGrid(m_options);
    auto& grid = theConf.Display.Grid;
    grid.On = m_options.gridShown;
    grid.Unit = m_options.gridUnit;
    grid.Origin = m_options.gridOrigin;
    grid.SpacingAngstrom = m_options.gridStepAngstrom;
    grid.SpacingCm = m_options.gridStepCm;
    Invalidate(TRUE);
    PostMessage(WM_PAINT);
}

void CVistrelView::OnUpdateNotRendered(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && !s->displayData.rendered);
}

void CVistrelView::OnViewRocknRollSettings()
{
    CRocknRollDialog dialog;
    for (int i = 0; i < 3; ++i)
        dialog.m_speeds[i] = m_rollSpeeds[i] * MillisecondsPerSecond;
    dialog.m_rockingAxis = m_rockingAxis;
    std::copy_n(m_rockingBorders, 2, dialog.m_borders);
    if (dialog.DoModal() != IDOK)
        return;
    auto& settings = theConf.RocknRoll;
    for (int i = 0; i < 3; ++i)
        m_rollSpeeds[i] = settings.RollingDeltas[i] = dialog.m_speeds[i] / MillisecondsPerSecond;
    m_rollAxes = settings.RollingAxes = dialog.RollingAxes();
    m_rockingAxis = settings.RockingAxis = dialog.m_rockingAxis;
    std::copy_n(dialog.m_borders, 2, m_rockingBorders);
    std::copy_n(dialog.m_borders, 2, settings.RockingAngles);
    StartRocknRoll();
}

void CVistrelView::OnUpdateViewRocknRollSettings(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_animationOn);
}

void CVistrelView::OnViewDirection()
{
    CViewDialog dialog;
    std::copy_n(keptViewDirection.uvw, 3, dialog.m_uvw);
    std::copy_n(keptViewDirection.hkl, 3, dialog.m_hkl);
    dialog.m_opposite = keptViewDirection.opposite;
    dialog.m_saveStandard = theConf.Display.View[0];
    dialog.m_structure = Structure();
    if (dialog.DoModal() != IDOK)
        return;
    std::copy_n(dialog.m_uvw, 3, keptViewDirection.uvw);
    std::copy_n(dialog.m_hkl, 3, keptViewDirection.hkl);
    keptViewDirection.opposite = dialog.m_opposite;
    theConf.Display.View[0] = dialog.m_saveStandard;
    if (dialog.m_defineAxis) {
        CancelModes();
        m_defineViewingAxis = 1;
    }
}

void CVistrelView::OnViewHide()
{
    CDisplayHideDlg dialog;
    dialog.SetSwitches(m_options);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.GetSwitches(m_options);
    Redraw();
}

void CVistrelView::OnBuildFillArea()
{
    if (m_fillArea) {
        m_fillArea = 0;
        return;
    }
    CancelModes();
    m_fillArea = 1;
}

void CVistrelView::OnUpdateBuildFillArea(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && s->parms.sites.GetSize() > 0);
    pCmdUI->SetCheck(m_fillArea);
}

void CVistrelView::OnViewZoom()
{
    if (m_zoomRect) {
        m_zoomRect = 0;
        return;
    }
    const CStructure* s = Structure();
    if (s && s->displayData.enlargement >= MaxEnlargement) {
        AfxMessageBox("Cannot process this operation because the maximum enlargement factor has still been reached!");
        return;
    }
    if (theConf.Display.AutoAdjust) {
        if (AfxMessageBox("For this operation, automatic adjustment must be switched off!\nContinue?",
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        theConf.Display.AutoAdjust = 0;
    }
    CancelModes();
    m_zoomRect = 1;
}

void CVistrelView::OnUpdateViewZoom(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_zoomRect);
}

void CVistrelView::OnTrackingMode(UINT id)
{
    const int mode = TrackingModeOf(id);
    if (mode < 0)
        return;
    CancelModes();
    theConf.Tracking.LastMode = mode;
}

void CVistrelView::OnUpdateTrackingMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(TrackingModeOf(pCmdUI->m_nID) == theConf.Tracking.LastMode);
}

void CVistrelView::OnViewRocknRoll()
{
    if (m_animationOn)
        m_animationOn = 0;
    else
        StartRocknRoll();
}

void CVistrelView::OnUpdateViewRocknRoll(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_animationOn);
}

void CVistrelView::OnBuildInsertBond()
{
    if (m_insertBond) {
        m_insertBond = 0;
        return;
    }
    CancelModes();
    EraseSelection();
    m_insertBond = 1;
}

void CVistrelView::OnUpdateBuildInsertBond(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && s->atoms.CountVisibleAtoms() > 1);
    pCmdUI->SetCheck(m_insertBond);
}

void CVistrelView::OnEditClear()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_EDIT_DELETE_SELECTED);
}

void CVistrelView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && !s->selection.IsEmpty());
}

void CVistrelView::OnEditSelectAll()
{
    ChangeSelection([](CStructure& s) { return s.SelectAll(); });
}

void CVistrelView::OnEditInvertSelection()
{
    ChangeSelection([](CStructure& s) { return s.InvertSelection(); });
}

void CVistrelView::OnEditSelectMolecules()
{
    SelectWholeMolecules();
}

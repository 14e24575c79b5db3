// The structure view's commands that open the picture's dialogs.
#include "vistrelview.h"

#include "picture/dialogs/displayadjustdlg.h"
#include "picture/dialogs/displayhidedlg.h"
#include "picture/dialogs/griddialog.h"
#include "picture/dialogs/rocknrolldialog.h"
#include "picture/dialogs/viewdialog.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/thread.h"

#include <algorithm>

namespace {

// StepRocknRoll multiplies the speeds by elapsed milliseconds, while the dialog gets values a
// thousand times larger: a speed of 0.03 is shown as 30, and 30 is stored again as 0.03.
constexpr float MillisecondsPerSecond = 1000.0f;

// What the viewing-direction dialog keeps for its next opening while the program runs.
struct KeptViewDirection {
    float uvw[3] = {0, 0, 1};
    float hkl[3] = {0, 0, 1};
    int opposite = 0;
};
KeptViewDirection keptViewDirection;

// Posting queues the command, so it is handled after the calling method has returned. Without a
// main window the command is dropped.
void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

}  // namespace

void CVistrelView::OnViewAdjustSettings()
{
    CDisplayAdjustDlg dialog;
    std::copy_n(theConf.Display.AdjustBorder, 2, dialog.m_border);
    dialog.m_automatic = theConf.Display.AutoAdjust;
    if (dialog.DoModal() != IDOK)
        return;
    // Both settings are stored before ID_VIEW_ADJUST is posted, so that its handler finds the new
    // values. A cancel has returned earlier and leaves theConf as it was.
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
    // The view's own options are filled first and the configuration then copies from them, so the
    // two agree.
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
    // The mask has one bit per axis, 1 << axis, so 5 turns axes 0 and 2. The rocking axis counts
    // from 1, because StepRocknRoll compares it with axis + 1; 0 therefore rocks none.
    m_rollAxes = settings.RollingAxes = dialog.RollingAxes();
    m_rockingAxis = settings.RockingAxis = dialog.m_rockingAxis;
    std::copy_n(dialog.m_borders, 2, m_rockingBorders);
    std::copy_n(dialog.m_borders, 2, settings.RockingAngles);
    // Starting comes last, so that the first step already uses the new speeds, axes and borders.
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
    // Reached after OK alone: a cancel neither starts the axis definition nor alters the kept
    // direction.
    if (dialog.m_defineAxis)
        StartDefiningViewAxis();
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

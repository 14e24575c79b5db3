// The picture from the keyboard: the stepping keys, the arrows that move selected labels, Esc, and
// the commands that switch the view's modes.
#include "vistrelview.h"

#include "document/documentcommand.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/structure.h"

#include "platform/ui/cmdui.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/msgqueue.h"

#include <algorithm>
#include <array>

namespace {

// What a stepping key changes, by how many steps of which stepping speed ("Stepping"/"Speeds"),
// under which undo code, and which state the status bar then shows.
enum class Step { Rotate, Enlarge, Shift, Distance };
struct KeyStep {
    WPARAM key;
    int undo;
    Step step;
    int axis;  // rotations and shifts
    float sign;
    int speed;  // index into the stepping speeds
};
// StepByKey looks a key up here, and one without an entry goes to the base class. The numeric
// keypad entries apply with Num Lock on; with it off, Windows reports the same keys as arrows,
// which rotate.
constexpr std::array<KeyStep, 14> KeySteps = {{
    {VK_PRIOR, 19, Step::Rotate, 2, -1, 2},
    {VK_NEXT, 19, Step::Rotate, 2, 1, 2},
    {VK_LEFT, 19, Step::Rotate, 1, 1, 1},
    {VK_RIGHT, 19, Step::Rotate, 1, -1, 1},
    {VK_UP, 19, Step::Rotate, 0, 1, 0},
    {VK_DOWN, 19, Step::Rotate, 0, -1, 0},
    {VK_END, 21, Step::Enlarge, 0, 1, 5},
    {VK_HOME, 21, Step::Enlarge, 0, -1, 5},
    {VK_NUMPAD8, 20, Step::Shift, 1, 1, 4},
    {VK_NUMPAD2, 20, Step::Shift, 1, -1, 4},
    {VK_NUMPAD6, 20, Step::Shift, 0, 1, 3},
    {VK_NUMPAD4, 20, Step::Shift, 0, -1, 3},
    {VK_ADD, 22, Step::Distance, 0, 1, 6},
    {VK_SUBTRACT, 22, Step::Distance, 0, -1, 6},
}};

// The tracking mode of each mode command, in the order of the commands from 32905.
constexpr TrackingMode ModeOfCommand[5] = {TrackingRotateZ, TrackingShift, TrackingEnlargement, TrackingDistance,
                                           TrackingNone};

bool KeyHeld(int key)
{
    // The high bit marks a held key and makes the value negative. The state is that of the message
    // being handled, not of the moment of the call.
    return GetKeyState(key) < 0;
}

bool IsArrow(UINT key)
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

TrackingMode ModeOf(UINT command)
{
    // The XY command is tested first because it is not in the table; any other command passed in
    // must be one of the five, since the index is not checked.
    return command == ID_TRACKING_ROTATE_XY ? TrackingRotateXY : ModeOfCommand[command - ID_TRACKING_ROTATE_Z];
}

}  // namespace

void CVistrelView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const CStructure* s = Structure();
    if (!s)
        return;
    // With a label or text selected the picture cannot be stepped: arrows move the labels and the
    // remaining keys go to the base class.
    if (s->IsTypeSelected(ObjectAtomLabel) || s->IsTypeSelected(ObjectBondLabel) || s->IsTypeSelected(ObjectUserText)) {
        if (IsArrow(nChar))
            MoveSelectedLabels(nChar, nRepCnt);
        else
            CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    StepByKey(nChar, nRepCnt);
}

void CVistrelView::MoveSelectedLabels(UINT key, UINT repeat)
{
    // Counts screen pixels: three repeats with Shift held make 15.
    const float e = float(repeat) * (KeyHeld(VK_SHIFT) ? 5.0f : 1.0f);
    CDC* dc = GetDC();
    // Pixels per centimetre, by which the pixel count is divided: at 96 dpi one pixel moves a
    // label by about 0.026 cm.
    float sx = float(dc->GetDeviceCaps(LOGPIXELSX)) / 2.54f, sy = float(dc->GetDeviceCaps(LOGPIXELSY)) / 2.54f;
    ReleaseDC(dc);
    if (sx < 1 || sy < 1)
        sx = sy = 1.0f;
    float shift[2] = {};
    if (key == VK_LEFT || key == VK_RIGHT)
        shift[0] = (key == VK_LEFT ? -e : e) / sx;
    else
        shift[1] = (key == VK_DOWN ? -e : e) / sy;
    // The list is filled with copies that belong to this method, hence the deletion of each one
    // after ShiftObjects has used them.
    CTypedPtrList<CPtrList, CObjectInfo*> labels(10);
    for (const LONG kind : {ObjectAtomLabel, ObjectBondLabel, ObjectUserText})
        Structure()->CopySelectedOfType(int(kind), labels);
    GetDocument()->ShiftObjects(labels, shift);
    while (!labels.IsEmpty())
        delete labels.RemoveHead();
}

void CVistrelView::StepByKey(UINT key, UINT repeat)
{
    const auto step = std::find_if(KeySteps.begin(), KeySteps.end(), [key](const KeyStep& k) { return k.key == key; });
    if (step == KeySteps.end()) {
        CView::OnKeyDown(key, repeat, 0);
        return;
    }
    // Shift takes precedence over Ctrl when both are held. Two repeats with Ctrl give a factor of
    // 0.4, with Shift 10.
    const float f = float(repeat) * (KeyHeld(VK_SHIFT) ? 5.0f : KeyHeld(VK_CONTROL) ? 0.2f : 1.0f);
    const float amount = step->sign * theConf.Stepping.Speeds[step->speed] * f;
    CPelorinDoc* doc = GetDocument();
    CStructure& s = doc->m_structure;
    CDisplayData& d = s.displayData;
    // Saved after the key has been recognised, so unknown keys leave no undo step, and before the
    // display data change, so that the step holds the old state.
    doc->SaveUndoStep(step->undo);
    int state = 0;
    switch (step->step) {
    case Step::Rotate: {
        float angles[3] = {};
        angles[step->axis] = amount;
        // The mask has the bit of the one axis whose angle is set: axis 2 gives 4.
        s.RotateAndUpdate(1 << step->axis, angles);
        break;
    }
    case Step::Enlarge:
        // The enlargement is limited on both sides, the camera distance below only at its minimum.
        d.enlargement = std::clamp(d.enlargement + amount, MinEnlargement, MaxEnlargement);
        state = 2;
        break;
    case Step::Shift:
        d.shift[step->axis] += amount;
        state = 1;
        break;
    case Step::Distance:
        d.cameraDistance = std::max(d.cameraDistance + amount, MinCameraDistance);
        state = 3;
        break;
    }
    ShowViewState(state);
    doc->SetModifiedFlag(TRUE);
    PostRedraw();
}

// Esc undoes one level at a time: first a running drag or selection band, then the active modes
// and tools, and only when none was active the selection.
BOOL CVistrelView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        if (m_band.IsActive() || m_drag.active) {
            // The drag is ended with its own starting point as the end point.
            if (m_drag.active)
                EndObjectDrag(m_drag.start);
            m_band.Cancel();
            return TRUE;
        }
        CStructure* s = Structure();
        if (s && !CancelModes()) {
            // The frames are toggled while the selection still lists its objects, so this must
            // precede ClearSelection.
            if (s->selection.IsEmpty())
                MessageBeep(MB_OK);
            else
                ToggleFrames(nullptr, &m_cacheOffset, FALSE);
            s->ClearSelection();
            GetDocument()->UpdateAllViews(this, 2);
        }
    }
    return CView::PreTranslateMessage(pMsg);
}

// Returns nonzero if a mode or tool was active. While tracking is in progress it changes nothing
// and returns 0.
int CVistrelView::CancelModes()
{
    if (m_tracking)
        return 0;
    // Has to be evaluated before the lines below reset the very values it reads.
    const int active = theConf.Tracking.LastMode != TrackingNone || m_fillArea || m_zoomRectangle || m_defineAxis ||
                       m_insertBond || MeasureToolOpen() || ObjectInfoToolOpen();
    theConf.Tracking.LastMode = TrackingNone;
    m_fillArea = m_zoomRectangle = m_defineAxis = m_insertBond = 0;
    CloseTools();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    return active;
}

void CVistrelView::OnTrackingMode(UINT nID)
{
    // CancelModes resets LastMode, so the new mode can be set only afterwards.
    CancelModes();
    theConf.Tracking.LastMode = ModeOf(nID);
}

void CVistrelView::OnUpdateTrackingMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(theConf.Tracking.LastMode == ModeOf(pCmdUI->m_nID));
}

void CVistrelView::OnBuildFillArea()
{
    if (m_fillArea) {
        m_fillArea = 0;
        return;
    }
    AutoBuildSettings& builder = Structure()->autoBuild;
    // Filling and the leading automatic builder exclude each other. Answering no returns before
    // CancelModes, so the present mode remains.
    if (builder.leading) {
        if (AfxMessageBox(IDS_SWITCH_OFF_AUTOBUILDER, MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        builder.leading = 0;
    }
    CancelModes();
    // Set after CancelModes, which clears this flag along with the others.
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
    if (m_zoomRectangle) {
        m_zoomRectangle = 0;
        return;
    }
    // The checks come before CancelModes, so a refusal leaves the present mode active.
    if (Structure()->displayData.enlargement >= MaxEnlargement) {
        AfxMessageBox("Cannot process this operation because the maximum enlargement factor has still been reached!");
        return;
    }
    if (theConf.Display.AutoAdjust) {
        if (AfxMessageBox("For this operation, automatic adjustment must be switched off!\nContinue?",
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // Switched off in the configuration, and nothing here switches it on again when zooming
        // ends.
        theConf.Display.AutoAdjust = 0;
    }
    CancelModes();
    m_zoomRectangle = 1;
}

void CVistrelView::OnUpdateViewZoom(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_zoomRectangle);
}

void CVistrelView::OnBuildInsertBonds()
{
    if (m_insertBond) {
        m_insertBond = 0;
        return;
    }
    CancelModes();
    // The selection is dropped on entering the mode, not on leaving it.
    EraseSelection();
    m_insertBond = 1;
}

void CVistrelView::OnUpdateBuildInsertBonds(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    // A bond needs two atoms, so fewer than two visible ones disable the command.
    pCmdUI->Enable(s && s->atoms.CountVisibleAtoms() > 1);
    pCmdUI->SetCheck(m_insertBond);
}

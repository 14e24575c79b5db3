// The picture under the mouse: tracking, picking and selecting, dragging objects, the rubber band,
// double clicks, context menus and the cursor.
#include "vistrelview.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/structure.h"

#include "resources/resourceids.h"
#include "platform/ui/app.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Undo action codes.
constexpr int UndoTrackingFirst = 22;  // plus the tracking mode
constexpr int UndoZoom = 30;
constexpr int UndoInsertBond = 65;

// A drag starts once the pointer has left the press point by more than this in x or y.
constexpr int DragThreshold = 2;
// WM_SETVIEWDIRECTION: along the line through the two selected atoms.
constexpr WPARAM ViewAlongSelectedAtoms = 7;

}  // namespace

// TrackingCursorIds holds two cursors per mode, the released one and then the pressed one: mode 2
// while pressed reads entry 2 * (2 - 1) + 1 = 3. Values outside either range give nullptr before
// the table is touched, and callers take that as "no cursor of its own".
HCURSOR TrackingCursor(int mode, int pressed)
{
    if (mode < TrackingRotateXY || mode > TrackingDistance || pressed < 0 || pressed > 1)
        return nullptr;
    return LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(TrackingCursorIds[size_t(2 * (mode - 1) + pressed)]));
}

// A redraw command still waiting in the queue is not posted a second time, so a quick run of mouse
// moves ends in one redraw instead of a backlog.
void CVistrelView::PostRedraw()
{
    CWnd* main = AfxGetMainWnd();
    if (main && !msgqueue::IsPosted(main, WM_COMMAND, ID_REDRAW_PICTURE))
        main->PostMessage(WM_COMMAND, ID_REDRAW_PICTURE);
}

void CVistrelView::ShowViewState(int kind)
{
    CString text;
    GetDocument()->FormatViewState(text, kind);
    if (!text.IsEmpty())
        ShowStatus(text);
}

// The tool object can outlive its window, so a non-null pointer is not enough: the window must
// exist and a kind must have been set, which OnToolMeasure does after a successful Open.
bool CVistrelView::MeasureToolOpen() const
{
    return m_measureTool && IsWindow(m_measureTool.get()) && m_measureKind > 0;
}

bool CVistrelView::ObjectInfoToolOpen() const
{
    return m_objectInfoTool && IsWindow(m_objectInfoTool.get());
}

// Mouse messages bring client coordinates, while the hit tests work in those of the cached
// picture. Points must pass through here before HitTest or HitTestAtomsAndBonds.
CPoint CVistrelView::InCache(CPoint point) const
{
    return CPoint(point.x + m_cacheOffset.x, point.y + m_cacheOffset.y);
}

// The frames are toggled off while the selection still lists their objects; once it is cleared
// there would be nothing left to say which frames to remove. This view is passed as the sender, so
// UpdateAllViews skips it and informs the others.
void CVistrelView::EraseSelection()
{
    CStructure* s = Structure();
    ToggleFrames(nullptr, &m_cacheOffset, FALSE);
    s->ClearSelection();
    GetDocument()->UpdateAllViews(this, 2);
}

// A left press while the right button is held counts as a right press, so it starts neither a
// rubber band nor an object drag.
void CVistrelView::OnLButtonDown(UINT nFlags, CPoint point)
{
    ButtonDown(nFlags, point, (nFlags & MK_RBUTTON) != 0);
}

void CVistrelView::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (theConf.Tracking.LastMode == TrackingNone)
        ButtonDown(nFlags, point, true);
}

// Decides what a press means, in a fixed order: tracking mode, area or zoom rectangle, view axis,
// bond insertion, measuring, object information, and last plain selection. OnSetCursor tests in
// the same order, so a change here needs the same change there or the cursor will announce the
// wrong action.
void CVistrelView::ButtonDown(UINT flags, CPoint point, bool rightButton)
{
    CPelorinDoc* doc = GetDocument();
    if (!doc)
        return;
    const int mode = theConf.Tracking.LastMode;
    if (mode >= TrackingRotateXY && mode <= TrackingDistance) {
        // Saved once at the press, before TrackMouse alters anything, so that a whole drag is
        // undone in one step.
        doc->SaveUndoStep(UndoTrackingFirst + mode);
        // With the capture, moves and the button release still arrive when the pointer leaves the
        // window.
        SetCapture();
        m_pressPoint = point;
        m_tracking = 1;
        if (const HCURSOR pressed = TrackingCursor(mode, 1))
            SetCursor(pressed);
        // ShowCursor keeps a counter, so this call needs its counterpart in EndTracking.
        if (theConf.Tracking.HideCursor)
            ShowCursor(FALSE);
        return;
    }
    if (m_fillArea || m_zoomRectangle) {
        // A right press is swallowed in these two modes: it neither starts a band nor falls
        // through to selecting.
        if (!rightButton) {
            m_bandUse = m_fillArea ? BandUse::FillArea : BandUse::Zoom;
            m_band.Begin(this, point);
        }
    } else if (m_defineAxis) {
        PickForViewAxis(point);
    } else if (m_insertBond) {
        PickForInsertBond(point);
    } else if (MeasureToolOpen()) {
        CArray<int> atoms;
        // A value of kind k needs k + 1 atoms: two for kind 1, four for kind 3. Until then the
        // picks just gather in the selection; the posted command stores the value and clears them
        // for the next one.
        if (PickAtom(point) && Structure()->SelectedIndicesOfType(ObjectAtom, atoms, FALSE) == m_measureKind + 1)
            PostMessage(WM_COMMAND, ID_ADD_MEASURED_VALUE);
    } else if (ObjectInfoToolOpen()) {
        PickForObjectInfo(point);
    } else {
        SelectAt(flags, point, rightButton);
    }
}

// Returns TRUE only when a further atom has joined the selection, so callers can count the
// selected atoms right after it. A miss, a bond or an atom already selected gives FALSE and leaves
// the selection as it was.
BOOL CVistrelView::PickAtom(CPoint point)
{
    CStructure* s = Structure();
    BOOL bondHit = FALSE;
    const int index = s->HitTestAtomsAndBonds(InCache(point), bondHit);
    if (index < 0 || bondHit)
        return FALSE;
    CObjectInfo entry(ObjectAtom, index);
    if (s->IsObjectSelected(entry)) {
        AfxMessageBox("Atom has just been selected!");
        return FALSE;
    }
    s->GetObjectScreenRect(entry);
    s->SelectObject(entry, 1);
    DrawFrame(entry);
    GetDocument()->UpdateAllViews(this, 1, &entry);
    return TRUE;
}

// The first atom leaves the mode on and waits for the second. With two atoms selected the
// direction is set, and the mode ends after this one use.
void CVistrelView::PickForViewAxis(CPoint point)
{
    CArray<int> atoms;
    if (!PickAtom(point) || Structure()->SelectedIndicesOfType(ObjectAtom, atoms, FALSE) != 2)
        return;
    // The main frame's handler takes the undo step of the new view direction.
    AfxGetMainWnd()->SendMessage(WM_SETVIEWDIRECTION, ViewAlongSelectedAtoms, 0);
    GetDocument()->SetModifiedFlag(TRUE);
    PostRedraw();
    m_defineAxis = 0;
}

// Two picks make a bond. The undo step is saved before ConnectAtoms changes the structure, and the
// selection is cleared whether or not a bond was made, so the next click starts a new pair while
// the mode stays on.
void CVistrelView::PickForInsertBond(CPoint point)
{
    CStructure* s = Structure();
    CArray<int> atoms;
    if (!PickAtom(point) || s->SelectedIndicesOfType(ObjectAtom, atoms, TRUE) != 2)
        return;
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UndoInsertBond);
    const int pair[2] = {atoms[0], atoms[1]};
    const int made = s->ConnectAtoms(2, pair, nullptr, -1, nullptr);
    EraseSelection();
    if (made > 0) {
        s->UpdateAfterChange(1);
        doc->SetModifiedFlag(TRUE);
        doc->UpdateAllViews(nullptr, 0);
    }
}

// Clearing first leaves at most one object selected. The command is posted after a miss too:
// OnShowObjectInfo then finds an empty selection and passes nullptr to the tool.
void CVistrelView::PickForObjectInfo(CPoint point)
{
    EraseSelection();
    CStructure* s = Structure();
    CObjectInfo hit;
    if (s->HitTest(InCache(point), hit)) {
        s->SelectObject(hit, 1);
        DrawFrame(hit);
        GetDocument()->UpdateAllViews(this, 1, &hit);
    }
    PostMessage(WM_COMMAND, ID_SHOW_OBJECT_INFO);
}

// A hit selects, toggles or starts a drag; a miss clears the selection unless Shift is held and,
// for the left button, opens a rubber band.
void CVistrelView::SelectAt(UINT flags, CPoint point, bool rightButton)
{
    CStructure* s = Structure();
    CPelorinDoc* doc = GetDocument();
    const bool shift = (flags & MK_SHIFT) != 0;
    CObjectInfo hit;
    if (s->HitTest(InCache(point), hit)) {
        // Frames are drawn by toggling, so the same DrawFrame call shows the frame of an object
        // being added and removes that of one being dropped.
        if (shift) {
            DrawFrame(hit);
            s->SelectObject(hit, -1);
            doc->UpdateAllViews(this, 1, &hit);
        } else if (!s->IsObjectSelected(hit)) {
            ToggleFrames(nullptr, &m_cacheOffset, FALSE);
            s->ClearSelection();
            s->SelectObject(hit, 1);
            DrawFrame(hit);
            doc->UpdateAllViews(this, 2);
        }
        // Atoms and bonds come before ObjectAtomLabel in the kinds and cannot be dragged. A click
        // on an object already selected has left the selection alone, so its selected companions
        // of the same kind move with it. Ctrl makes a copy for user texts only.
        if (!rightButton && hit.kind >= ObjectAtomLabel)
            BeginObjectDrag(hit.kind, hit.kind == ObjectUserText && (flags & MK_CONTROL), point);
        return;
    }
    // Remembered because the selection may be cleared below without word to the other views;
    // EndRubberBand uses it to inform them even if the band catches nothing.
    m_selectedBeforeBand = !s->selection.IsEmpty();
    if (!shift && m_selectedBeforeBand) {
        ToggleFrames(nullptr, &m_cacheOffset, FALSE);
        s->ClearSelection();
    }
    if (rightButton) {
        if (m_selectedBeforeBand)
            doc->UpdateAllViews(this, 2);
        return;
    }
    m_bandUse = shift ? BandUse::Toggle : BandUse::Select;
    m_band.Begin(this, point);
}

// Finishes the band according to the use noted at the press. For filling and zooming, a band that
// yields no rectangle returns with the mode still on, so the user can draw another.
void CVistrelView::EndRubberBand(CPoint point)
{
    CRect rect;
    const BOOL chosen = m_band.End(point, rect);
    CStructure* s = Structure();
    if (m_bandUse == BandUse::FillArea) {
        if (!chosen)
            return;
        float box[6];
        ClientRectToPictureBox(rect, box);
        m_fillArea = 0;
        GetDocument()->FillArea(box);
        return;
    }
    if (m_bandUse == BandUse::Zoom) {
        if (!chosen)
            return;
        CPelorinDoc* doc = GetDocument();
        doc->SaveUndoStep(UndoZoom);
        // ZoomToRect changes the display data, hence the undo step before it. A result of -1 still
        // means a zoom, held at the maximum; -2 means nothing was changed.
        const int result = ZoomToRect(rect);
        if (result == -1)
            AfxMessageBox("Maximum enlargement factor reached!");
        else if (result == -2)
            AfxMessageBox("Zooming cannot be processed!\r(Rectangle is empty.)");
        doc->SetModifiedFlag(TRUE);
        PostRedraw();
        m_zoomRectangle = 0;
        return;
    }
    const bool toggle = m_bandUse == BandUse::Toggle;
    if (chosen) {
        // From client to cache coordinates, the same step InCache does for a point.
        rect.OffsetRect(m_cacheOffset.x, m_cacheOffset.y);
        CTypedPtrList<CPtrList, CObjectInfo*> inside(10);
        if (s->SelectInRect(rect, inside, toggle) > 0) {
            POSITION pos = inside.GetHeadPosition();
            while (pos)
                DrawFrame(*inside.GetNext(pos));
            s->AddToSelection(inside, toggle ? -1 : 1);
        }
        // The list owns the entries SelectInRect put into it, and they are freed here.
        while (!inside.IsEmpty())
            delete inside.RemoveHead();
    }
    // Nothing selected before and nothing now means the other views have nothing to take over.
    if (m_selectedBeforeBand || !s->selection.IsEmpty())
        GetDocument()->UpdateAllViews(this, 2);
}

// The drag works on its own list of copies, limited to the selected objects of the clicked kind.
// If there are none, no drag begins and the mouse is not captured.
void CVistrelView::BeginObjectDrag(LONG kind, bool copy, CPoint point)
{
    CStructure* s = Structure();
    while (!m_drag.objects.IsEmpty())
        delete m_drag.objects.RemoveHead();
    s->CopySelectedOfType(int(kind), m_drag.objects);
    if (m_drag.objects.IsEmpty())
        return;
    m_drag.active = true;
    m_drag.copy = copy;
    m_drag.moving = false;
    m_drag.start = point;
    m_drag.shown = CSize(0, 0);
    SetCapture();
}

// Drawing toggles, so a second call with m_drag.shown unchanged removes the frames again. With a
// cache offset of 100 and a displacement of 30 the offset becomes 70, and a frame at cache
// position 250 stands at 180 instead of 150.
void CVistrelView::DrawDragFrames()
{
    // A frame drawn with the offset less the displacement stands at the displacement.
    const POINT offset{m_cacheOffset.x - m_drag.shown.cx, m_cacheOffset.y - m_drag.shown.cy};
    ToggleFrames(&m_drag.objects, &offset, TRUE);
}

void CVistrelView::DragObjects(CPoint point)
{
    const CSize moved = point - m_drag.start;
    // A shift of 2 pixels is still a click, 3 starts the drag. Once moving, the threshold no
    // longer applies, so objects can be brought back close to where they began.
    if (!m_drag.moving && std::abs(moved.cx) <= DragThreshold && std::abs(moved.cy) <= DragThreshold)
        return;
    // The old frames must go before m_drag.shown changes, since DrawDragFrames finds their place
    // from it.
    if (m_drag.moving)
        DrawDragFrames();
    m_drag.moving = true;
    m_drag.shown = moved;
    DrawDragFrames();
}

// The release point is handled as a last move, then the frames are removed. If the threshold was
// never passed, the press was a mere click and the document is left alone.
void CVistrelView::EndObjectDrag(CPoint point)
{
    DragObjects(point);
    if (m_drag.moving)
        DrawDragFrames();
    m_drag.active = false;
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_drag.moving) {
        // Pixels become picture units, with y negated because client y grows downwards. At a scale
        // of 40, a move of 80 right and 20 down gives 2 and -0.5.
        const float shift[2] = {float(m_drag.shown.cx) / m_scale[0], -float(m_drag.shown.cy) / m_scale[1]};
        if (m_drag.copy)
            GetDocument()->DuplicateObjects(m_drag.objects, shift);
        else
            GetDocument()->ShiftObjects(m_drag.objects, shift);
    }
    while (!m_drag.objects.IsEmpty())
        delete m_drag.objects.RemoveHead();
}

void CVistrelView::OnLButtonUp(UINT, CPoint point)
{
    if (m_band.IsActive())
        EndRubberBand(point);
    else if (m_drag.active)
        EndObjectDrag(point);
    else if (m_tracking)
        EndTracking();
}

void CVistrelView::OnRButtonUp(UINT, CPoint)
{
    if (theConf.Tracking.LastMode == TrackingNone && m_tracking)
        EndTracking();
}

// The capture is given up only if this view still holds it, so that another window's capture is
// not taken away.
void CVistrelView::EndTracking()
{
    if (GetCapture() == this)
        ReleaseCapture();
    m_tracking = 0;
    if (theConf.Tracking.HideCursor)
        ShowCursor(TRUE);
}

void CVistrelView::OnMouseMove(UINT, CPoint point)
{
    if (m_band.IsActive())
        m_band.Move(point);
    else if (m_drag.active)
        DragObjects(point);
    else if (m_tracking)
        TrackMouse(point);
}

// Turns the movement since the last message into a change of the display data. Division by m_scale
// makes the effect depend on the distance moved rather than on the pixel count, and Speeds weights
// it for each mode.
void CVistrelView::TrackMouse(CPoint point)
{
    const float dx = float(point.x - m_pressPoint.x), dy = float(point.y - m_pressPoint.y);
    if (theConf.Tracking.HideCursor) {
        // Held at the press point, so that every move is measured from there.
        CPoint press = m_pressPoint;
        ClientToScreen(&press);
        // Putting the cursor back can itself cause a mouse move with no displacement; the tests
        // for zero below keep it from changing the view.
        SetCursorPos(press.x, press.y);
    } else {
        m_pressPoint = point;
    }
    CStructure* s = Structure();
    CDisplayData& d = s->displayData;
    const float* t = theConf.Tracking.Speeds;
    const float sx = m_scale[0], sy = m_scale[1];
    const int mode = theConf.Tracking.LastMode;
    switch (mode) {
    case TrackingRotateXY:
        if (dx != 0 || dy != 0) {
            const float angles[3] = {-(dy / sy) * t[0], -(dx / sx) * t[1], 0.0f};
            s->RotateAndUpdate(3, angles);
        }
        break;
    case TrackingRotateZ:
        if (dy != 0) {
            const float angles[3] = {0.0f, 0.0f, (dy / sy) * t[2]};
            s->RotateAndUpdate(4, angles);
        }
        break;
    case TrackingShift:
        if (dx != 0 || dy != 0) {
            // Shifts follow the client's downward y, so dy is not negated here;
            // ClientRectToPictureBox adds them to the client centre in the same sense.
            d.shift[0] += (dx / sx) * t[3];
            d.shift[1] += (dy / sy) * t[4];
        }
        break;
    case TrackingEnlargement:
        // Moving up gives a negative dy and so enlarges; the result stays between the two limits.
        if (dy != 0)
            d.enlargement = std::clamp(d.enlargement - (dy / sy) * t[5], MinEnlargement, MaxEnlargement);
        break;
    case TrackingDistance:
        if (dy != 0)
            d.cameraDistance = std::max(d.cameraDistance - (dy / sy) * t[6], MinCameraDistance);
        break;
    default:
        break;
    }
    // Indexed by mode: both rotations report state 0. Entry 0 is a filler that the range check
    // below keeps from being used.
    static constexpr int StateOfMode[6] = {-1, 0, 0, 1, 2, 3};
    if (mode >= TrackingRotateXY && mode <= TrackingDistance)
        ShowViewState(StateOfMode[mode]);
    GetDocument()->SetModifiedFlag(TRUE);
    PostRedraw();
}

// Scales by the smaller ratio so that the rectangle fits both ways: 200 by 100 in an area of 800
// by 600 gives 4 and 6, so 4. An empty rectangle returns before these divisions.
int CVistrelView::ZoomToRect(const CRect& rect)
{
    if (rect.IsRectEmpty())
        return -2;
    CRect area;
    if (m_pageView)
        area = m_pictureRect;
    else
        GetClientRect(&area);
    CDisplayData& d = Structure()->displayData;
    const float c = std::min(float(area.Width()) / float(rect.Width()), float(area.Height()) / float(rect.Height()));
    float e = d.enlargement * c;
    int result = 1;
    if (e > MaxEnlargement) {
        e = MaxEnlargement;
        result = -1;
    }
    d.shift[1] = float((area.top + area.bottom) / 2 - (rect.top + rect.bottom) / 2) * c / m_scale[1] + d.shift[1] * c;
    // Brings the rectangle's centre to the area's centre, with the old shift growing by the same
    // factor. For centres at 300 and 400, a factor of 4 and a scale of 40, this adds 10 to four
    // times the old shift.
    d.shift[0] = float((area.left + area.right) / 2 - (rect.left + rect.right) / 2) * c / m_scale[0] + d.shift[0] * c;
    d.enlargement = e;
    return result;
}

// Undoes shift, scale and enlargement to get picture coordinates, writing left, bottom, 0 and then
// right, top, 0. The origin lies at the client centre plus the shift; with it at 400, a scale of
// 40 and an enlargement of 2, a left edge at 480 becomes 1.
void CVistrelView::ClientRectToPictureBox(const CRect& rect, float* box) const
{
    CRect client;
    GetClientRect(&client);
    const float sx = m_scale[0], sy = m_scale[1];
    const CDisplayData& d = Structure()->displayData;
    const int cx = int(std::floor(d.shift[0] * sx + 0.5f)) + (client.left + client.right) / 2;
    const int cy = int(std::floor(d.shift[1] * sy + 0.5f)) + (client.top + client.bottom) / 2;
    const float e = d.enlargement;
    const float corners[6] = {float(rect.left - cx) / (sx * e),  float(rect.bottom - cy) / (-sy * e), 0.0f,
                              float(rect.right - cx) / (sx * e), float(rect.top - cy) / (-sy * e),    0.0f};
    std::copy_n(corners, 6, box);
}

void CVistrelView::StartDefiningViewAxis()
{
    CancelModes();
    m_defineAxis = 1;
}

void CVistrelView::OnLButtonDblClk(UINT, CPoint point)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame();
    // In these modes the single clicks already have a meaning, so a double click opens nothing.
    if (theConf.Tracking.LastMode != TrackingNone || m_fillArea || m_zoomRectangle || m_defineAxis)
        return;
    static constexpr UINT IconCommands[4] = {ID_BUILD_FILTER_OFF, ID_BUILD_MOLECULE_CAGE_OFF, ID_REDRAW_PICTURE,
                                             ID_VIEW_SHOW_ALL};
    UINT command = ID_REPRESENTATION;
    int icon = 0;
    // The icons are tested before the objects and win where they overlap; icon ends at 4 when none
    // was hit.
    while (icon < 4 && !m_iconRects[icon].PtInRect(point))
        ++icon;
    CObjectInfo hit;
    if (icon < 4) {
        command = IconCommands[icon];
    } else if (Structure()->HitTest(InCache(point), hit)) {
        // Indexed by object kind. The range check keeps other kinds away from the table, and they
        // get the representation command like an empty spot does.
        static constexpr UINT ObjectCommands[8] = {ID_REPRESENTATION,   ID_EDIT_ATOM_DESIGNS, ID_EDIT_BOND_DESIGNS,
                                                   ID_EDIT_ATOM_LABELS, ID_EDIT_BOND_LABELS,  ID_EDIT_TEXT,
                                                   ID_LEGEND,           ID_COORDINATE_SYSTEM};
        if (hit.kind >= ObjectAtom && hit.kind <= ObjectCoordinateSystem)
            command = ObjectCommands[hit.kind];
    }
    AfxGetMainWnd()->PostMessage(WM_COMMAND, command);
}

void CVistrelView::OnContextMenu(CWnd*, CPoint point)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame();
    // The menu position comes in screen coordinates, while the icon rectangles are in client
    // coordinates; the menus themselves still need the screen point.
    CPoint client = point;
    ScreenToClient(&client);
    CMenu menu;
    for (int icon = 0; icon < 3; ++icon) {
        if (!m_iconRects[icon].PtInRect(client))
            continue;
        if (!menu.LoadMenu(IDR_POPUP_RESTRICTIONS))
            return;
        // With TPM_RETURNCMD the choice is returned instead of sent, and 0 means the menu was
        // dismissed.
        const UINT command = UINT(menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                                     point.x, point.y, this));
        if (command)
            AfxGetMainWnd()->PostMessage(WM_COMMAND, command);
        return;
    }
    const CStructure* s = Structure();
    const bool objects = s->IsTypeSelected(ObjectAtom) || s->IsTypeSelected(ObjectBond) ||
                         s->IsTypeSelected(ObjectAtomLabel) || s->IsTypeSelected(ObjectBondLabel) ||
                         s->IsTypeSelected(ObjectUserText);
    UINT id = IDR_POPUP_PICTURE;
    if (objects)
        id = IDR_POPUP_SELECTION;
    else if (s->IsTypeSelected(ObjectCoordinateSystem))
        id = IDR_POPUP_COORDSYSTEM;
    else if (s->IsTypeSelected(ObjectLegend))
        id = IDR_POPUP_LEGEND;
    const bool byCell = id == IDR_POPUP_SELECTION || id == IDR_POPUP_PICTURE;
    if (!menu.LoadMenu(id))
        return;
    // The selection and picture menus have a second submenu for structures without a valid cell;
    // the other menus use their first one.
    CMenu* popup = menu.GetSubMenu(byCell && !s->cellValid ? 1 : 0);
    AfxGetApp()->GetContextMenuManager()->ShowPopupMenu(popup, point.x, point.y, AfxGetMainWnd());
}

BOOL CVistrelView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    UINT id = 0;
    if (m_fillArea)
        id = IDC_FILL_AREA;
    else if (m_zoomRectangle)
        id = IDC_ZOOM_RECTANGLE;
    else if (m_defineAxis)
        id = IDC_DEFINE_AXIS;
    else if (m_insertBond)
        id = IDC_INSERT_BOND;
    else if (MeasureToolOpen())
        id = IDC_MEASURE_DISTANCES + UINT(m_measureKind - 1);
    else if (ObjectInfoToolOpen())
        id = IDC_OBJECT_INFO;
    const HCURSOR cursor = theConf.Tracking.LastMode != TrackingNone ? TrackingCursor(theConf.Tracking.LastMode, 0)
                           : id ? LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id))
                                : nullptr;
    // Returning TRUE keeps the base class from replacing the cursor. Outside the client area, or
    // without a cursor for the current state, the base class decides.
    if (nHitTest == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
    }
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

LRESULT CVistrelView::OnObjectInfoClosed(WPARAM, LPARAM)
{
    return 0;
}

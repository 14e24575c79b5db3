/*
 * Paints the structure of a Pelorin document in an MFC view and handles the commands that change
 * how it is shown. OnDraw picks one of four paint roads; each of them fits and places the picture,
 * draws it and puts the selection frames on top. Two roads keep their result between paints, one
 * as a GDI bitmap at least as large as the screen, the other as a DIB section, and draw it anew
 * when m_pictureDirty is set or a fit is wanted. The picture commands therefore set flags such as
 * m_adjustOnce and leave the work to the next paint. Frames drawn between paints must use
 * m_cacheOffset, the offset of the last paint.
 */
#include "vistrelview.h"

#include "picture/draw/picturepainter.h"
#include "picture/draw/picturerenderer.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/displaygeometry.h"
#include "model/structure.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/app.h"
#include "platform/ui/bitmaptable.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/metrics.h"
#include "platform/ui/progress.h"
#include "platform/ui/syscolor.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Undo action codes of the view's picture commands.
constexpr int UndoAdjust = 28;
constexpr int UndoCentreAdjust = 29;

}  // namespace

// MFC creates the view through its run-time class, so the constructor must take no arguments. In
// the map below, the range entries rely on the measuring ids and the tracking ids each lying in an
// unbroken run; ID_TRACKING_ROTATE_XY has entries of its own beside the tracking range.
IMPLEMENT_DYNCREATE(CVistrelView, CView)

BEGIN_MESSAGE_MAP(CVistrelView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_COMMAND(ID_VIEW_PAGEVIEW, &CVistrelView::OnViewPageView)
ON_UPDATE_COMMAND_UI(ID_VIEW_PAGEVIEW, &CVistrelView::OnUpdateViewPageView)
ON_COMMAND(ID_REDRAW_PICTURE, &CVistrelView::OnViewRedraw)
ON_COMMAND(ID_REFRESH_PICTURE, &CVistrelView::OnViewRefresh)
ON_COMMAND(ID_VIEW_GRID, &CVistrelView::OnViewGrid)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID, &CVistrelView::OnUpdateViewGrid)
ON_COMMAND(ID_VIEW_OPEN_FACES, &CVistrelView::OnViewOpenFaces)
ON_UPDATE_COMMAND_UI(ID_VIEW_OPEN_FACES, &CVistrelView::OnUpdateViewOpenFaces)
ON_COMMAND(ID_VIEW_SHOW_ALL, &CVistrelView::OnViewShowAll)
ON_COMMAND(ID_VIEW_CENTER_ADJUST, &CVistrelView::OnViewCenterAdjust)
ON_UPDATE_COMMAND_UI(ID_VIEW_CENTER_ADJUST, &CVistrelView::OnUpdateCanAdjust)
ON_COMMAND(ID_VIEW_ADJUST, &CVistrelView::OnViewAdjust)
ON_UPDATE_COMMAND_UI(ID_VIEW_ADJUST, &CVistrelView::OnUpdateCanAdjust)
ON_COMMAND(ID_EDIT_ATOM_PARAMETERS, &CVistrelView::OnEditAtomParameters)
ON_COMMAND(ID_FILE_PAGE_SETUP, &CVistrelView::OnFilePageSetup)
ON_COMMAND(ID_FILE_PRINT, &CVistrelView::OnFilePrintAndRedraw)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CVistrelView::OnFilePrintAndRedraw)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CVistrelView::OnFilePrintPreviewAndRedraw)
ON_COMMAND(ID_FILE_SAVE_GRAPHICS, &CVistrelView::OnFileSaveGraphics)
ON_COMMAND(ID_SAVE_STRUCTURE_AS, &CVistrelView::OnFileSaveStructure)
ON_COMMAND(ID_FILE_SAVE_MOLECULES, &CVistrelView::OnFileSaveMolecules)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_MOLECULES, &CVistrelView::OnUpdateAtomOrBondSelected)
ON_COMMAND(ID_EDIT_COPY, &CVistrelView::OnEditCopy)
ON_COMMAND(ID_VIEW_ADJUST_SETTINGS, &CVistrelView::OnViewAdjustSettings)
ON_COMMAND(ID_VIEW_GRID_SETTINGS, &CVistrelView::OnViewGridSettings)
ON_UPDATE_COMMAND_UI(ID_VIEW_GRID_SETTINGS, &CVistrelView::OnUpdateNotRendered)
ON_COMMAND(ID_VIEW_ROCKNROLL_SETTINGS, &CVistrelView::OnViewRocknRollSettings)
ON_UPDATE_COMMAND_UI(ID_VIEW_ROCKNROLL_SETTINGS, &CVistrelView::OnUpdateViewRocknRollSettings)
ON_COMMAND(ID_VIEW_DIRECTION, &CVistrelView::OnViewDirection)
ON_COMMAND(ID_VIEW_HIDE, &CVistrelView::OnViewHide)
ON_COMMAND(ID_EDIT_SELECT_ALL, &CVistrelView::OnEditSelectAll)
ON_COMMAND(ID_EDIT_INVERT_SELECTION, &CVistrelView::OnEditInvertSelection)
ON_COMMAND(ID_EDIT_SELECT_MOLECULES, &CVistrelView::OnEditSelectMolecules)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_MOLECULES, &CVistrelView::OnUpdateAtomOrBondSelected)
ON_COMMAND(ID_EDIT_CLEAR, &CVistrelView::OnEditClear)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, &CVistrelView::OnUpdateEditClear)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_OBJECTINFOCLOSED, &CVistrelView::OnObjectInfoClosed)
ON_MESSAGE(WM_MEASUREDLGNOTIFY, &CVistrelView::OnMeasureDlgNotify)
ON_COMMAND(ID_TOOL_OBJECT_INFO, &CVistrelView::OnToolObjectInfo)
ON_UPDATE_COMMAND_UI(ID_TOOL_OBJECT_INFO, &CVistrelView::OnUpdateToolObjectInfo)
ON_COMMAND_RANGE(ID_TOOL_MEASURE_DISTANCES, ID_TOOL_MEASURE_TORSIONS, &CVistrelView::OnToolMeasure)
ON_UPDATE_COMMAND_UI_RANGE(ID_TOOL_MEASURE_DISTANCES, ID_TOOL_MEASURE_TORSIONS, &CVistrelView::OnUpdateToolMeasure)
ON_COMMAND(ID_ADD_MEASURED_VALUE, &CVistrelView::OnAddMeasuredValue)
ON_UPDATE_COMMAND_UI(ID_ADD_MEASURED_VALUE, &CVistrelView::OnUpdateAddMeasuredValue)
ON_COMMAND(ID_SHOW_OBJECT_INFO, &CVistrelView::OnShowObjectInfo)
ON_COMMAND_RANGE(ID_TRACKING_ROTATE_Z, ID_TRACKING_NONE, &CVistrelView::OnTrackingMode)
ON_COMMAND_RANGE(ID_TRACKING_ROTATE_XY, ID_TRACKING_ROTATE_XY, &CVistrelView::OnTrackingMode)
ON_UPDATE_COMMAND_UI_RANGE(ID_TRACKING_ROTATE_Z, ID_TRACKING_NONE, &CVistrelView::OnUpdateTrackingMode)
ON_UPDATE_COMMAND_UI(ID_TRACKING_ROTATE_XY, &CVistrelView::OnUpdateTrackingMode)
ON_COMMAND(ID_BUILD_FILL_AREA, &CVistrelView::OnBuildFillArea)
ON_UPDATE_COMMAND_UI(ID_BUILD_FILL_AREA, &CVistrelView::OnUpdateBuildFillArea)
ON_COMMAND(ID_VIEW_ZOOM, &CVistrelView::OnViewZoom)
ON_UPDATE_COMMAND_UI(ID_VIEW_ZOOM, &CVistrelView::OnUpdateViewZoom)
ON_COMMAND(ID_BUILD_INSERT_BONDS, &CVistrelView::OnBuildInsertBonds)
ON_UPDATE_COMMAND_UI(ID_BUILD_INSERT_BONDS, &CVistrelView::OnUpdateBuildInsertBonds)
ON_COMMAND(ID_VIEW_ROCKNROLL, &CVistrelView::OnRocknRoll)
ON_UPDATE_COMMAND_UI(ID_VIEW_ROCKNROLL, &CVistrelView::OnUpdateRocknRoll)
ON_COMMAND(ID_CHANGE_ATOM_TYPE, &CVistrelView::OnChangeAtomType)
ON_UPDATE_COMMAND_UI(ID_CHANGE_ATOM_TYPE, &CVistrelView::OnUpdateChangeAtomType)
ON_COMMAND(ID_CHANGE_BOND_LENGTH, &CVistrelView::OnChangeBondLength)
ON_UPDATE_COMMAND_UI(ID_CHANGE_BOND_LENGTH, &CVistrelView::OnUpdateChangeBondLength)
ON_COMMAND(ID_ROTATABLE_BOND, &CVistrelView::OnRotatableBond)
ON_UPDATE_COMMAND_UI(ID_ROTATABLE_BOND, &CVistrelView::OnUpdateRotatableBond)
END_MESSAGE_MAP()

namespace {

int BitsPerPixel(const CDC& dc)
{
    // A device may spread a colour over several planes, so the depth is the product: 1 plane of 32
    // bits gives 32, 4 planes of 1 bit give 4.
    return dc.GetDeviceCaps(PLANES) * dc.GetDeviceCaps(BITSPIXEL);
}

// A palette entry's colour value of a channel of so many bits at that shift in the entry's
// index: the channel's bits spread over 0..255, rounded down.
BYTE PaletteComponent(size_t index, int bits, int shift)
{
    // With no bits, levels would be 0 and the division below would fail; a shift of 32 or more is
    // undefined where size_t has 32 bits.
    if (bits <= 0 || bits > 16 || shift >= 32)
        return 0;
    const size_t levels = (size_t(1) << bits) - 1;
    // Multiplying before dividing keeps the top level at 255. For 3 bits, level 5 gives 5 * 255 /
    // 7 = 182 and level 7 gives 255, while dividing first would stop at 7 * 36 = 252.
    return BYTE(((index >> shift) & levels) * 255 / levels);
}

// The display's enlargement and shifts, kept over a paint that fits with automatic adjustment.
struct KeptFit {
    // Must be constructed before the fit, since the values to go back to are copied here.
    explicit KeptFit(CDisplayData& d) : display(d), enlargement(d.enlargement), shift{d.shift[0], d.shift[1]} {}
    void Restore() const
    {
        display.enlargement = enlargement;
        display.shift[0] = shift[0];
        display.shift[1] = shift[1];
    }
    // A reference, so Restore writes into the same display data that was copied; that data must
    // outlive this object.
    CDisplayData& display;
    float enlargement;
    float shift[2];
};

}  // namespace

// The order of the tests matters: page view wins over everything else. With double buffering on, a
// rendered picture at 32 bits gives RenderedBuffered, the same at 8 bits gives Straight, and an
// unrendered one gives BufferedGdi at either depth.
PaintRoad ChoosePaintRoad(int pageView, int doubleBuffering, int rendered, int bitsPerPixel)
{
    if (pageView)
        return PaintRoad::PageView;
    // Rendered pictures at 8 bits or fewer need no bitmap of their own: SetupPixelFormat asks for
    // a double-buffered window format at just these depths.
    if (!doubleBuffering || (rendered && bitsPerPixel <= 8))
        return PaintRoad::Straight;
    return rendered ? PaintRoad::RenderedBuffered : PaintRoad::BufferedGdi;
}

CVistrelView::CVistrelView()
{
    InitPictureOptions(&m_options);
    // A copy of the setting; OnViewPageView changes both together.
    m_pageView = theConf.Display.PageView;
    const auto& roll = theConf.RocknRoll;
    std::copy_n(roll.RollingDeltas, 3, m_rollSpeeds);
    m_rollAxes = roll.RollingAxes;
    m_rockingAxis = roll.RockingAxis;
    std::copy_n(roll.RockingAngles, 2, m_rockingBorders);
}

CVistrelView::~CVistrelView()
{
    // Both calls do nothing when there is nothing to delete, so it does not matter that OnDestroy
    // has usually deleted the bitmap context already.
    DeleteDibSection();
    DeleteBitmapGlContext();
    // The list owns its entries, so each is deleted as it is taken out.
    while (!m_drag.objects.IsEmpty())
        delete m_drag.objects.RemoveHead();
}

CPelorinDoc* CVistrelView::GetDocument() const
{
    // Null when no document is attached or when it is of another class.
    return dynamic_cast<CPelorinDoc*>(m_pDocument);
}

// The structure is a member of the document, which keeps ownership: the pointer is good only while
// the document lives, and is null without one.
CStructure* CVistrelView::Structure() const
{
    CPelorinDoc* doc = GetDocument();
    return doc ? &doc->m_structure : nullptr;
}

int CVistrelView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Kept until OnDestroy, since the pixel format, the palette and the window's OpenGL context
    // are all set up on this DC.
    m_windowDC = GetDC();
    if (m_windowDC) {
        m_windowDC->SetBkColor(RGB(255, 255, 255));
        // The pixel format comes first, because CreateRgbPalette reads it back to learn whether a
        // palette is needed and how the colour bits are laid out.
        SetupPixelFormat();
        CreateRgbPalette();
    }
    return 0;
}

void CVistrelView::SetupPixelFormat()
{
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    // A window's pixel format can be set only once, so this choice lasts as long as the window. At
    // greater depths double buffering is done with bitmaps instead, in DrawBufferedGdi and
    // DrawRenderedBuffered.
    if (theConf.Display.DoubleBuffering && BitsPerPixel(*m_windowDC) <= 8)
        pfd.dwFlags |= PFD_DOUBLEBUFFER;
    SetPixelFormat(m_windowDC, ChoosePixelFormat(m_windowDC, &pfd), &pfd);
}

// Builds a palette whose entry i holds the very colour that the bits of i stand for in the
// window's pixel format. Formats that need no palette leave m_palette empty, which the two palette
// handlers test for.
void CVistrelView::CreateRgbPalette()
{
    PIXELFORMATDESCRIPTOR pfd;
    const int format = GetPixelFormat(m_windowDC);
    // More than 16 colour bits would be more entries than a palette holds.
    if (!format || !DescribePixelFormat(m_windowDC, format, sizeof pfd, &pfd) || !(pfd.dwFlags & PFD_NEED_PALETTE) ||
        pfd.cColorBits > 16)
        return;
    LOGPALETTE lp;
    lp.palPalEntry.resize(size_t(1) << pfd.cColorBits);
    for (size_t i = 0; i < lp.palPalEntry.size(); ++i) {
        PALETTEENTRY& e = lp.palPalEntry[i];
        // With 3 red bits at shift 0, 3 green at shift 3 and 2 blue at shift 6, index 77 (binary
        // 01 001 101) has red 5, green 1 and blue 1, which become 182, 36 and 85.
        e.peRed = PaletteComponent(i, pfd.cRedBits, pfd.cRedShift);
        e.peGreen = PaletteComponent(i, pfd.cGreenBits, pfd.cGreenShift);
        e.peBlue = PaletteComponent(i, pfd.cBlueBits, pfd.cBlueShift);
    }
    if (m_palette.CreatePalette(&lp)) {
        m_windowDC->SelectPalette(&m_palette, FALSE);
        m_windowDC->RealizePalette();
    }
}

BOOL CVistrelView::OnQueryNewPalette()
{
    if (!m_palette.GetSafeHandle() || !m_windowDC)
        return CView::OnQueryNewPalette();
    m_windowDC->SelectPalette(&m_palette, FALSE);
    // The number of entries that changed is also the answer to the message: nonzero tells Windows
    // that the view realized its palette. The repaint is needed because the pixels on screen were
    // made with the earlier mapping.
    const UINT mapped = m_windowDC->RealizePalette();
    Invalidate(FALSE);
    return BOOL(mapped);
}

void CVistrelView::OnPaletteChanged(CWnd* pFocusWnd)
{
    // A change that this view caused itself must not be answered by realizing again, or the
    // messages would go round without end.
    if (!m_palette.GetSafeHandle() || !m_windowDC || pFocusWnd == this) {
        CView::OnPaletteChanged(pFocusWnd);
        return;
    }
    m_windowDC->SelectPalette(&m_palette, FALSE);
    m_windowDC->RealizePalette();
    // Translates the pixels already on screen to the new system palette, so that no repaint is
    // needed while another window has the focus.
    m_windowDC->UpdateColors();
}

void CVistrelView::OnDestroy()
{
    // The order here matters: the tools close first, then the contexts go after being taken off
    // the thread, and only then is the window's DC released.
    CloseTools();
    if (m_glContext) {
        if (wglGetCurrentContext() == m_glContext)
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_glContext);
        m_glContext = nullptr;
    }
    DeleteBitmapGlContext();
    if (m_windowDC) {
        ReleaseDC(m_windowDC);
        m_windowDC = nullptr;
    }
    // The window still exists while WM_DESTROY is handled, so its last width can be stored.
    CRect window;
    GetClientRect(&window);
    theConf.Application.MainPaneWidth = window.Width();
    CView::OnDestroy();
}

void CVistrelView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // MFC can call this again for a view that is given new contents, as in an SDI program, so a
    // picture kept from before counts as stale.
    m_pictureDirty = 1;
}

// A hint with a zero low word or with bit 0x100000 asks for a full redraw: 0 and 0x30000 do, and
// so does 0x100003. Hint 3 toggles the frame of the one entry passed along, and hint 4 toggles the
// frames of the selection. Other values, such as the 2 that ChangeSelection sends, do nothing
// here.
void CVistrelView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    CStructure* s = Structure();
    if ((lHint & 0xFFFF) == 0 || (lHint & 0x100000) != 0) {
        m_pictureDirty = 1;
        Invalidate(FALSE);
        if (MeasureToolOpen()) {
            m_measureTool->m_list.DeleteAllItems();
            m_measureTool->FillList();
        }
        // Posted rather than sent, so the tool is refreshed only after this update has run its
        // course.
        if (ObjectInfoToolOpen())
            PostMessage(WM_COMMAND, ID_SHOW_OBJECT_INFO);
        return;
    }
    if (!s)
        return;
    if (lHint == 3 && pHint) {
        if (const auto* entry = dynamic_cast<const CObjectInfo*>(pHint))
            DrawFrame(*entry);
    } else if (lHint == 4) {
        // Called for its effect on where the frames lie, as in DrawSelectionFrames; the return
        // value is not used.
        s->GetSelectionRect();
        ToggleFrames(nullptr, &m_cacheOffset, FALSE);
    }
}

void CVistrelView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (!bActivate)
        CancelModes();
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate)
        if (CFrameWnd* frame = GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CVistrelView::DrawSelectionFrames(CDC* dc, const POINT* offset)
{
    CStructure* s = Structure();
    // A single pass is enough here, since the paint in progress has just covered whatever frames
    // were there before.
    if (s && !s->selection.IsEmpty()) {
        // The picture just drawn placed the objects anew: a moved label's frame follows it.
        s->GetSelectionRect();
        s->DrawSelectionFrames(dc, &s->selection, offset, FALSE);
    }
}

// Draws frames straight onto the window, outside a paint. The drawing inverts, so a second call
// with the same arguments takes the frames off again; the offset must be the one the last paint
// used, or the old frames would not be hit.
void CVistrelView::ToggleFrames(const CTypedPtrList<CPtrList, CObjectInfo*>* list, const POINT* offset, BOOL dotted)
{
    CStructure* s = Structure();
    // The DC is fetched only when there is a structure, so the early return has nothing to
    // release.
    CDC* dc = s ? GetDC() : nullptr;
    if (!dc)
        return;
    s->DrawSelectionFrames(dc, list, offset, dotted);
    ReleaseDC(dc);
}

void CVistrelView::DrawFrame(const CObjectInfo& entry)
{
    CStructure* s = Structure();
    CDC* dc = s ? GetDC() : nullptr;
    if (!dc)
        return;
    // This inverts as well, so the same call puts the frame on when the entry joins the selection
    // and takes it off when it leaves.
    s->DrawSelectionFrame(dc, entry, &m_cacheOffset, FALSE);
    ReleaseDC(dc);
}

// Runs a change of the selection between two toggles of the frames, so no picture has to be drawn.
// The change itself must not make the view paint: a paint in between would draw the new frames,
// and the second toggle would take them off.
template <class Change>
void CVistrelView::ChangeSelection(Change change)
{
    CStructure* s = Structure();
    if (!s)
        return;
    // The frames are drawn inverting: once to take the old ones off, once for the new ones.
    ToggleFrames(nullptr, &m_cacheOffset, FALSE);
    change(*s);
    ToggleFrames(nullptr, &m_cacheOffset, FALSE);
    // This view is left out because its frames are already right. The document cannot be null at
    // this point, as Structure found its structure through it.
    GetDocument()->UpdateAllViews(this, 2);
}

void CVistrelView::SelectWholeMolecules()
{
    ChangeSelection([](CStructure& s) { s.SelectMolecules(); });
}

void CVistrelView::OnEditSelectAll()
{
    ChangeSelection([](CStructure& s) { s.SelectAll(); });
}

void CVistrelView::OnEditInvertSelection()
{
    ChangeSelection([](CStructure& s) { s.InvertSelection(); });
}

void CVistrelView::OnEditSelectMolecules()
{
    SelectWholeMolecules();
}

void CVistrelView::OnEditClear()
{
    // Sent, not posted, so the main window has dealt with the command when this returns.
    AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_DELETE_OBJECTS);
}

void CVistrelView::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->Enable(s && !s->selection.IsEmpty());
}

void CVistrelView::DeleteDibSection()
{
    // The handle is attached to m_dibBitmap, so DeleteObject frees the section together with its
    // pixel memory. m_dibBits would then point nowhere and is cleared too.
    if (m_dibSection) {
        m_dibBitmap.DeleteObject();
        m_dibSection = nullptr;
        m_dibBits = nullptr;
        m_dibHeader = BITMAPINFOHEADER{};
    }
}

// Fits if asked, then draws. The fit has to come first because it changes the enlargement and
// shifts that Draw works with. Without a fit, fitResult is left as it was, so the caller must have
// set it.
int CVistrelView::PaintGdi(CDC* dc, const RECT& target, const float* scale, int white, int adjust, int& fitResult,
                           const POINT* overlayOffset, bool overlays)
{
    CStructure* s = Structure();
    CPicturePainter painter(s, dc, target, scale, white, m_options);
    if (adjust)
        fitResult = painter.FitToWindow(target, theConf.Display.AdjustBorder);
    const int result = painter.Draw();
    if (overlays)
        painter.DrawOverlays(overlayOffset);
    return result;
}

// Runs the painter with painting set to 0, ahead of RenderIntoBitmap. That method does no fitting,
// so the enlargement and shifts must be settled here. DrawRenderedBuffered and DrawPageView go by
// the renderer's result and drop this one.
int CVistrelView::PlacePicture(CDC* dc, const RECT& target, int white, int adjust, int& fitResult)
{
    CPicturePainter painter(Structure(), dc, target, m_scale, white, m_options);
    painter.painting = 0;
    if (adjust)
        fitResult = painter.FitToWindow(target, theConf.Display.AdjustBorder);
    return painter.Draw();
}

int CVistrelView::RenderIntoBitmap(CDC* memory, int bits, int width, int height, const float* scale, int white,
                                   int viewportOffset, bool reportFailure)
{
    // The caller must have selected its bitmap into the memory DC already, as the pixel format is
    // set for drawing into that bitmap.
    PIXELFORMATDESCRIPTOR pfd;
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = BYTE(bits);
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(memory, &pfd);
    const BOOL set = format ? SetPixelFormat(memory, format, &pfd) : FALSE;
    // The context from the last call is tried first. A context can only be made current on a DC of
    // the same pixel format, so after a change from, say, 16 to 32 colour bits this fails and a
    // new one is made below.
    BOOL current = set && m_bitmapGlContext ? wglMakeCurrent(memory, m_bitmapGlContext) : FALSE;
    if (set && !current) {
        // None yet, or one for bitmaps of other colour bits.
        DeleteBitmapGlContext();
        m_bitmapGlContext = wglCreateContext(memory);
        current = m_bitmapGlContext ? wglMakeCurrent(memory, m_bitmapGlContext) : FALSE;
    }
    const HGLRC context = m_bitmapGlContext;
    if (!format && reportFailure) {
        CString text;
        text.Format(
            "ChoosePixelFormat() returns %d (last error = %d)\nSetPixelFormat() returns %d (last error = "
            "%d)\nwglCreateContext() returns %d (last error = %d)\nwglMakeCurrent() returns %d (last error = "
            "%d)\n",
            format, format ? 0 : 2000, int(set), set ? 0 : 2000, context ? 1 : 0, context ? 0 : 2000, int(current),
            current ? 0 : 2000);
        AfxMessageBox(text);
    }
    int result = 1;
    if (current) {
        CPictureRenderer renderer(Structure(), memory, width, height, scale, white, &m_options, viewportOffset);
        result = renderer.Draw();
    }
    // The context must let go of the memory DC, which the caller destroys soon afterwards. The
    // context itself stays in m_bitmapGlContext for the next call.
    wglMakeCurrent(nullptr, nullptr);
    return result;
}

void CVistrelView::DeleteBitmapGlContext()
{
    if (!m_bitmapGlContext)
        return;
    // Taken off the thread before it is deleted. Clearing the member afterwards lets this method
    // be called again without effect.
    if (wglGetCurrentContext() == m_bitmapGlContext)
        wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(m_bitmapGlContext);
    m_bitmapGlContext = nullptr;
}

void CVistrelView::OnDraw(CDC* pDC)
{
    CStructure* s = Structure();
    if (!s)
        return;
    CDisplayData& display = s->displayData;
    // The fit comes either from an adjust command, for one paint, or from the setting, at every
    // paint.
    const int adjust = m_adjustOnce || theConf.Display.AutoAdjust;
    const KeptFit kept(display);
    // Both results start at 1, which means nothing went wrong; a fit reports failure with values
    // below 1, an unfinished drawing with 0.
    int fitResult = 1;
    int drawingResult = 1;
    // Fixed at the start because m_animationOn may be cleared further down, and EndProgress must
    // run exactly when BeginProgress did. Animation and tracking paint many pictures in a row, so
    // they show no progress.
    const bool quiet = !m_animationOn && !m_tracking;
    if (quiet)
        CurrentProgress().BeginProgress(-1);

    if (!pDC->IsPrinting()) {
        GetPixelsPerCm(*pDC, m_scale[0], m_scale[1]);
        const int bits = BitsPerPixel(*pDC);
        // Only DrawBufferedGdi sets another offset. In the other roads picture and window
        // coordinates agree, so frames toggled later need none.
        m_cacheOffset = CPoint(0, 0);
        CRect client;
        GetClientRect(&client);
        const int white = display.blackOnWhite;
        m_lastRoad = ChoosePaintRoad(m_pageView, theConf.Display.DoubleBuffering, display.rendered, bits);
        switch (m_lastRoad) {
        case PaintRoad::PageView:
            drawingResult = DrawPageView(pDC, m_tracking, fitResult);
            break;
        case PaintRoad::Straight:
            drawingResult = DrawStraight(pDC, client, white, adjust, fitResult);
            break;
        case PaintRoad::BufferedGdi:
            drawingResult = DrawBufferedGdi(pDC, client, white, adjust, fitResult);
            break;
        case PaintRoad::RenderedBuffered:
            drawingResult = DrawRenderedBuffered(pDC, client, white, adjust, fitResult);
            break;
        }
        // Set before the icons are drawn, since one of them shows this flag. An unfinished picture
        // also ends a running animation.
        m_pictureIncomplete = drawingResult == 0;
        DrawStatusIcons(pDC);
        if (m_animationOn && drawingResult == 0)
            m_animationOn = 0;
    }

    // An automatic fit holds only for this paint, so the enlargement and shifts from before come
    // back. A fit from an adjust command, with the setting off, stays in the display data.
    if (theConf.Display.AutoAdjust)
        kept.Restore();
    // Cleared before the messages: closing a message box can make the view repaint, which would
    // otherwise try the same fit and fail again. With automatic adjustment no message is shown, as
    // it would come up at every paint.
    m_adjustOnce = 0;
    if (fitResult < 1 && !theConf.Display.AutoAdjust) {
        if (fitResult == -2)
            AfxMessageBox("Cannot adjust structure!\r(Not enough atoms.)");
        else if (fitResult == -3)
            AfxMessageBox("Cannot adjust structure!\r(Border too large.)");
        else
            AfxMessageBox("Cannot adjust structure!\r(General error.)");
    }
    if (quiet)
        CurrentProgress().EndProgress(0, 0, -1);
}

int CVistrelView::DrawStraight(CDC* dc, const CRect& client, int white, int adjust, int& fitResult)
{
    m_pictureRect = client;
    // Runs for a rendered picture as well: it does the fit before the renderer starts, and its
    // result is then replaced by the renderer's.
    int result = PaintGdi(dc, client, m_scale, white, adjust, fitResult, nullptr);
    if (Structure()->displayData.rendered) {
        // The window's context is made at its first use, so that it is always made current before
        // it is deleted.
        if (!m_glContext && m_windowDC)
            m_glContext = wglCreateContext(m_windowDC);
        // If the window's context could not be made, a temporary one serves this paint and is
        // deleted below; m_glContext stays until OnDestroy.
        HGLRC context = m_glContext ? m_glContext : wglCreateContext(dc);
        if (context && wglMakeCurrent(dc, context)) {
            CPictureRenderer renderer(Structure(), dc, client.Width(), client.Height(), m_scale, white, &m_options, 0);
            result = renderer.Draw();
            if (theConf.Display.DoubleBuffering)
                SwapBuffers(dc);
            wglMakeCurrent(nullptr, nullptr);
        }
        if (context && context != m_glContext)
            wglDeleteContext(context);
    }
    // Drawn after the buffers are swapped, so that the frames land on the visible picture.
    DrawSelectionFrames(dc, nullptr);
    return result;
}

// Works with two bitmaps: the kept one holds the bare picture, and one made for each paint gathers
// picture, overlays and frames. The window is touched by a single copy at the end, so the steps in
// between are never seen.
int CVistrelView::DrawBufferedGdi(CDC* dc, const CRect& client, int white, int adjust, int& fitResult)
{
    m_pictureRect = client;
    CDC composition;
    composition.CreateCompatibleDC(dc);
    CBitmap compositionBitmap;
    compositionBitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
    CBitmap* oldComposition = composition.SelectObject(&compositionBitmap);

    if (!m_cachedPicture) {
        // At least as large as the screen, so resizing the window up to that size needs only
        // another part of the same picture, not a new drawing.
        m_cacheRect = CRect(0, 0, std::max(GetSystemMetrics(SM_CXSCREEN), int(client.Width())),
                            std::max(GetSystemMetrics(SM_CYSCREEN), int(client.Height())));
        m_cachedPicture = std::make_unique<CBitmap>();
        m_cachedPicture->CreateCompatibleBitmap(dc, m_cacheRect.Width(), m_cacheRect.Height());
    }
    CDC cache;
    cache.CreateCompatibleDC(dc);
    CBitmap* oldCache = cache.SelectObject(m_cachedPicture.get());
    int result = 1;
    if (m_pictureDirty || adjust) {
        CPicturePainter painter(Structure(), &cache, m_cacheRect, m_scale, white, m_options);
        // Fitted to the client area although the painter draws on the larger cache rectangle,
        // because only that much of the picture will be seen.
        if (adjust)
            fitResult = painter.FitToWindow(client, theConf.Display.AdjustBorder);
        result = painter.Draw();
        m_pictureDirty = 0;
    }
    // The window shows the middle of the cache: a client area of 800 by 600 in a cache of 1920 by
    // 1080 gives the offset (560, 240). The member keeps it for frames toggled between paints.
    m_cacheOffset = CPoint((m_cacheRect.Width() - client.Width()) / 2, (m_cacheRect.Height() - client.Height()) / 2);
    composition.BitBlt(0, 0, client.Width(), client.Height(), &cache, m_cacheOffset.x, m_cacheOffset.y, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so it is freed here for the next paint.
    cache.SelectObject(oldCache);
    {
        // Overlays go onto the composition, not into the cache, so they can change without the
        // picture being drawn again.
        CPicturePainter overlays(Structure(), &composition, client, m_scale, white, m_options);
        overlays.DrawOverlays(&m_cacheOffset);
    }
    DrawSelectionFrames(&composition, &m_cacheOffset);
    dc->BitBlt(0, 0, client.Width(), client.Height(), &composition, 0, 0, SRCCOPY);
    // compositionBitmap is destroyed before its DC, being declared later, and GDI does not delete
    // a bitmap that is still selected.
    composition.SelectObject(oldComposition);
    return result;
}

int CVistrelView::DrawRenderedBuffered(CDC* dc, const CRect& client, int white, int adjust, int& fitResult)
{
    m_pictureRect = client;
    CDC memory;
    memory.CreateCompatibleDC(dc);
    const int bits = BitsPerPixel(memory);
    bool render = false;
    // The kept section is used again only if it still has the client area's size and the device's
    // depth; resizing the window therefore means rendering anew.
    if (m_pictureDirty || adjust || !m_dibSection || m_dibHeader.biWidth != client.Width() ||
        m_dibHeader.biHeight != client.Height() || m_dibHeader.biBitCount != bits) {
        DeleteDibSection();
        BITMAPINFO info{};
        info.bmiHeader.biWidth = client.Width();
        info.bmiHeader.biHeight = client.Height();
        info.bmiHeader.biBitCount = WORD(bits);
        // The rows of a DIB are padded to a multiple of four bytes: 101 pixels of 24 bits take 304
        // bytes, not 303.
        info.bmiHeader.biSizeImage = DWORD(client.Height() * DibRowBytes(client.Width(), bits));
        void* pixels = nullptr;
        m_dibSection = CreateDIBSection(&memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
        if (m_dibSection) {
            // From here m_dibBitmap owns the handle, and m_dibBits is good only until
            // DeleteDibSection.
            m_dibBitmap.Attach(m_dibSection);
            m_dibBits = static_cast<BYTE*>(pixels);
            m_dibHeader = info.bmiHeader;
        }
        m_pictureDirty = 0;
        render = true;
    }
    // OnDraw takes the 0 as an unfinished picture. Although m_pictureDirty is already cleared, the
    // next paint tries again because m_dibSection is still null.
    if (!m_dibSection)
        return 0;
    CBitmap* old = memory.SelectObject(&m_dibBitmap);
    int result = 1;
    if (render) {
        PlacePicture(dc, client, white, adjust, fitResult);
        result = RenderIntoBitmap(&memory, bits, client.Width(), client.Height(), m_scale, white, 0, true);
    }
    // Runs whether or not the picture was rendered just now, so uncovering the window costs only
    // this copy and the frames.
    BITMAPINFO info{};
    info.bmiHeader = m_dibHeader;
    dc->StretchDIBits(0, 0, client.Width(), client.Height(), 0, 0, client.Width(), client.Height(), m_dibBits, &info,
                      DIB_RGB_COLORS, SRCCOPY);
    memory.SelectObject(old);
    // The frames go onto the window and not into the section, so a changed selection needs no new
    // rendering.
    DrawSelectionFrames(dc, nullptr);
    return result;
}

int CVistrelView::DrawPageView(CDC* dc, int tracking, int& fitResult)
{
    CStructure* s = Structure();
    CDisplayData& display = s->displayData;
    const int adjust = m_adjustOnce || theConf.Display.AutoAdjust;
    fitResult = 1;
    // Pixels per centimetre: 96 dots per inch give about 37.8.
    float sx = dc->GetDeviceCaps(LOGPIXELSX) / 2.54f, sy = dc->GetDeviceCaps(LOGPIXELSY) / 2.54f;
    if (sx < 1 || sy < 1)
        sx = sy = 1.0f;
    int w = 0, h = 0;
    GetPrinterPageSize(w, h);
    CRect client;
    GetClientRect(&client);
    // The page size counts in hundredths of a centimetre, so 2100 by 2970 at 96 dots per inch is
    // about 793.7 by 1122.5 pixels.
    const float pw = float(w) * 0.01f * sx, ph = float(h) * 0.01f * sy;
    // The smaller ratio makes the whole page fit, with 4 pixels free on either side. In a client
    // area of 800 by 600 that page has ratios 792 / 794 and 592 / 1123; z is about 0.527, and the
    // page becomes 418 by 592 pixels with its corner at (191, 4).
    const float z =
        std::min(float(client.right - 8) / std::floor(pw + 0.5f), float(client.bottom - 8) / std::floor(ph + 0.5f));
    const int width = int(std::floor(pw * z + 0.5f)), height = int(std::floor(ph * z + 0.5f));
    const CRect page(CPoint((client.right - width) / 2, (client.bottom - height) / 2), CSize(width, height));
    // Replaces the scale that OnDraw set: a centimetre of the picture must shrink with the page,
    // here from 37.8 to about 19.9 pixels.
    m_scale[0] = sx * z;
    m_scale[1] = sy * z;
    m_pictureRect = page;
    // The printer's setting counts too, since the page stands for what will be printed.
    const int white = display.blackOnWhite || theConf.Display.PrinterBlackOnWhite;
    int result = 1;
    if (display.rendered) {
        PlacePicture(dc, page, white, adjust, fitResult);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        const int bits = BitsPerPixel(memory);
        BITMAPINFO info{};
        // In a very small window the computed page can shrink to nothing or below, but a bitmap
        // needs at least one pixel each way.
        info.bmiHeader.biWidth = std::max(width, 1);
        info.bmiHeader.biHeight = std::max(height, 1);
        info.bmiHeader.biBitCount = WORD(bits);
        void* pixels = nullptr;
        CBitmap dib;
        dib.Attach(CreateDIBSection(&memory, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
        CBitmap* old = memory.SelectObject(&dib);
        result = RenderIntoBitmap(&memory, bits, width, height, m_scale, white, 0, false);
        // Must come before the copy, as it fills the page with white. While tracking it is left
        // out, since the surround is already there and filling it at every step would flicker.
        if (!tracking)
            DrawPageFrame(dc, page);
        dc->StretchDIBits(page.left, page.top, width, height, 0, 0, width, height, pixels, &info, DIB_RGB_COLORS,
                          SRCCOPY);
        memory.SelectObject(old);
        DrawSelectionFrames(dc, nullptr);
    } else {
        if (!tracking)
            DrawPageFrame(dc, page);
        // Whatever the painter and the frames change in the DC's state is undone afterwards, so
        // the status icons are drawn with the state from before.
        const int saved = dc->SaveDC();
        result = PaintGdi(dc, page, m_scale, white, adjust, fitResult, nullptr);
        DrawSelectionFrames(dc, nullptr);
        dc->RestoreDC(saved);
    }
    return result;
}

void CVistrelView::DrawPageFrame(CDC* dc, const CRect& page)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
    dc->FillSolidRect(&page, RGB(255, 255, 255));
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    // Rectangle leaves out its right and bottom edge, so these bounds put the line one pixel
    // outside the page on all four sides. The hollow brush keeps the white inside from being
    // filled.
    dc->Rectangle(page.left - 1, page.top - 1, page.right + 1, page.bottom + 1);
    dc->SelectObject(static_cast<CBrush*>(oldBrush));
}

int CVistrelView::DrawStatusIcons(CDC* dc)
{
    CStructure* s = Structure();
    const PictureOptions& o = m_options;
    // The order must match the bitmap ids, which are taken as IDB_STATUS_FILTER plus the index,
    // and the order of m_iconRects.
    const bool shown[4] = {s && (s->symmetry.IsFilterActive() || s->parms.HasFilteredSites()),
                           s && s->build.cageMask != 0, m_pictureIncomplete != 0,
                           o.hideAtoms || o.hideBonds || o.hideCellEdges || o.hidePolyhedra ||
                               o.hidePolyhedronFrontFaces || o.hideAtomLabels || o.hideBondLabels || o.hideUserTexts};
    CRect client;
    GetClientRect(&client);
    int drawn = 0;
    for (int i = 0; i < 4; ++i) {
        // An icon that is not shown keeps an empty rectangle, so no point can lie in it.
        m_iconRects[i].SetRectEmpty();
        if (!shown[i])
            continue;
        // Shown icons close up from the left, 32 pixels wide with gaps of 4: if only the first and
        // third are shown, they stand at 4 and 40 from the edge.
        const int x = client.left + 4 + 36 * drawn, y = client.bottom - 28;
        m_iconRects[i] = CRect(x, y, x + 32, y + 24);
        // Without a bitmap nothing is painted, but the place is still taken and counted.
        if (const BitmapResource* icon = FindBitmap(IDB_STATUS_FILTER + UINT(i))) {
            std::vector<std::uint32_t> rows(size_t(icon->width) * size_t(icon->height));
            // A COLORREF has red in its lowest byte, a 32-bit bitmap has blue there, so red and
            // blue change places: 0x030201 becomes 0x010203.
            for (size_t p = 0; p < rows.size(); ++p)
                rows[p] = std::uint32_t(GetRValue(icon->pixels[p])) << 16 |
                          std::uint32_t(GetGValue(icon->pixels[p])) << 8 | GetBValue(icon->pixels[p]);
            CBitmap bitmap;
            bitmap.CreateBitmap(icon->width, icon->height, 1, 32, rows.data());
            CDC source;
            source.CreateCompatibleDC(dc);
            CBitmap* old = source.SelectObject(&bitmap);
            dc->BitBlt(x, y, 32, 24, &source, 0, 0, SRCCOPY);
            source.SelectObject(old);
        }
        ++drawn;
    }
    return drawn;
}

// A fit needs some extent, which takes two points at least, unless the axes are shown. Cell points
// count only while the cell edges are not hidden, so a single visible atom with hidden edges gives
// FALSE.
BOOL CVistrelView::CanAdjust() const
{
    CStructure* s = Structure();
    if (!s)
        return FALSE;
    if (s->displayData.axesShown)
        return TRUE;
    int count = s->atoms.CountVisibleAtoms();
    if (!m_options.hideCellEdges)
        count += s->atoms.CountCellPoints();
    return count > 1;
}

void CVistrelView::Redraw()
{
    m_pictureDirty = 1;
    Invalidate(TRUE);
    // Makes the paint happen at once, before the caller goes on.
    UpdateWindow();
}

void CVistrelView::OnViewRedraw()
{
    Redraw();
}

// Unlike Redraw, this leaves m_pictureDirty alone, so a picture kept by a buffered road is shown
// again without being drawn anew.
void CVistrelView::OnViewRefresh()
{
    Invalidate(TRUE);
    UpdateWindow();
}

void CVistrelView::OnViewPageView()
{
    // The page size is asked for only on the way into page view, so leaving it also works without
    // a usable printer.
    if (!m_pageView) {
        int w = 0, h = 0;
        if (!GetPrinterPageSize(w, h)) {
            AfxMessageBox(
                "Cannot switch to Page View mode!\rYou should check the printer settings (see File | "
                "Printer setup...)");
            return;
        }
    }
    m_pageView = !m_pageView;
    theConf.Display.PageView = m_pageView;
    Invalidate(TRUE);
    // The redraw command marks a kept picture as stale. It is posted, so it runs after this
    // handler has finished.
    AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_REDRAW_PICTURE);
}

void CVistrelView::OnUpdateViewPageView(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pageView);
}

void CVistrelView::OnViewGrid()
{
    m_options.gridShown = !m_options.gridShown;
    theConf.Display.Grid.On = m_options.gridShown;
    // A kept GDI picture stays valid here, because DrawBufferedGdi draws the overlays at every
    // paint.
    Invalidate(TRUE);
    PostMessage(WM_PAINT);
}

void CVistrelView::OnUpdateViewGrid(CCmdUI* pCmdUI)
{
    CStructure* s = Structure();
    pCmdUI->Enable(s && !s->displayData.rendered);
    pCmdUI->SetCheck(m_options.gridShown);
}

void CVistrelView::OnViewOpenFaces()
{
    m_options.hidePolyhedronFrontFaces = !m_options.hidePolyhedronFrontFaces;
    // The faces are part of the picture itself, so a mere repaint would show the kept one
    // unchanged. The option also brings up the fourth status icon.
    AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_REDRAW_PICTURE);
}

void CVistrelView::OnUpdateViewOpenFaces(CCmdUI* pCmdUI)
{
    CStructure* s = Structure();
    pCmdUI->Enable(s && s->polyhedra.polyhedra.GetSize() > 0);
    pCmdUI->SetCheck(m_options.hidePolyhedronFrontFaces);
}

void CVistrelView::OnViewShowAll()
{
    // Everything goes back to its default except the grid. A new grid field in PictureOptions must
    // be carried over here too, or this command would reset it.
    const PictureOptions grid = m_options;
    InitPictureOptions(&m_options);
    m_options.gridShown = grid.gridShown;
    m_options.gridUnit = grid.gridUnit;
    m_options.gridOrigin = grid.gridOrigin;
    m_options.gridStepAngstrom = grid.gridStepAngstrom;
    m_options.gridStepCm = grid.gridStepCm;
    AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_REDRAW_PICTURE);
}

void CVistrelView::OnViewCenterAdjust()
{
    CPelorinDoc* doc = GetDocument();
    CStructure& s = doc->m_structure;
    // Saved before the rotation centre changes, and also before the fit, which comes only with the
    // next paint. The handler needs a document; OnUpdateCanAdjust disables the command when there
    // is no structure.
    doc->SaveUndoStep(UndoCentreAdjust);
    s.GetCenterOfGravity(s.displayData.rotationCentre, theConf.Build.RotCenterWithCell);
    s.UpdateAfterChange(0);
    doc->SetModifiedFlag(TRUE);
    m_adjustOnce = 1;
    AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_REDRAW_PICTURE);
}

void CVistrelView::OnViewAdjust()
{
    CPelorinDoc* doc = GetDocument();
    doc->SaveUndoStep(UndoAdjust);
    doc->SetModifiedFlag(TRUE);
    // Only a request: OnDraw makes the fit and clears the flag, and by then the undo step already
    // holds the state before it.
    m_adjustOnce = 1;
    AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_REDRAW_PICTURE);
}

void CVistrelView::OnUpdateCanAdjust(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanAdjust());
}

void CVistrelView::OnEditAtomParameters()
{
    CPelorinDoc* doc = GetDocument();
    const CStructure& s = doc->m_structure;
    // With exactly one atom selected, its site becomes the current parameter. In any other case,
    // or when an index is out of range, the current parameter stays as it was and the command is
    // posted all the same.
    if (s.selection.GetCount() == 1) {
        const CObjectInfo* entry = s.selection.GetHead();
        if (entry->kind == ObjectAtom && entry->index >= 0 && entry->index < s.atoms.atoms.GetSize()) {
            const LONG site = s.atoms.atoms[entry->index].code.parmIndex;
            if (site >= 0 && site < s.parms.sites.GetSize())
                doc->m_currentParameter = int(site);
        }
    }
    AfxGetMainWnd()->PostMessage(WM_COMMAND, ID_ATOMIC_PARAMETERS);
}

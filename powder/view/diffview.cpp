/*
 * Keeps a structure's powder pattern current and shows it in a pane or a window of its own. An
 * update finds the pattern outdated through powderRecalculation and either calculates it at once
 * or starts a worker job, whose end arrives as a message and is installed in the structure. The
 * 2Theta window and the intensity top are shared by the zoom commands, the updates and the
 * painting; -999 in them means that nothing is chosen, and a second set holds the previous choice.
 * Painting goes through clientRect and the pixel densities, which screen and printer set
 * differently beforehand.
 */
#include "diffview.h"

#include "powder/dialogs/diagramsettingssheet.h"

#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/powderpattern.h"
#include "model/structure.h"
#include "patternjob.h"
#include "powder/powder.h"

#include "platform/gdi/memdc.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/contextmenu.h"
#include "platform/ui/cursor.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "resources/resourceids.h"

#include <algorithm>

// Lets a frame create the view from its runtime class, as OpenDiagramWindow asks; this needs the
// default constructor.
IMPLEMENT_DYNCREATE(CDiffView, CView)

BEGIN_MESSAGE_MAP(CDiffView, CView)
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_EDIT_COPY, &CDiffView::OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CDiffView::OnUpdateAlways)
ON_COMMAND(ID_DIAGRAM_ZOOM_OUT, &CDiffView::OnZoomOut)
ON_UPDATE_COMMAND_UI(ID_DIAGRAM_ZOOM_OUT, &CDiffView::OnUpdateZoomOut)
ON_COMMAND(ID_DIAGRAM_PREVIOUS_ZOOM, &CDiffView::OnPreviousZoom)
ON_UPDATE_COMMAND_UI(ID_DIAGRAM_PREVIOUS_ZOOM, &CDiffView::OnUpdatePreviousZoom)
ON_COMMAND_RANGE(ID_DIAGRAM_MODE_ZOOMING, ID_DIAGRAM_MODE_TRACKING, &CDiffView::OnMode)
ON_UPDATE_COMMAND_UI_RANGE(ID_DIAGRAM_MODE_ZOOMING, ID_DIAGRAM_MODE_TRACKING, &CDiffView::OnUpdateMode)
ON_COMMAND_RANGE(ID_DIAGRAM_SCALE_ABSOLUTE, ID_DIAGRAM_SCALE_NONE, &CDiffView::OnScaling)
ON_UPDATE_COMMAND_UI_RANGE(ID_DIAGRAM_SCALE_ABSOLUTE, ID_DIAGRAM_SCALE_NONE, &CDiffView::OnUpdateScaling)
ON_COMMAND(ID_DIAGRAM_SETTINGS, &CDiffView::OnDiagramSettings)
ON_UPDATE_COMMAND_UI(ID_DIAGRAM_SETTINGS, &CDiffView::OnUpdateAlways)
ON_COMMAND(ID_FILE_SAVE_GRAPHICS, &CDiffView::OnSaveGraphicsAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_GRAPHICS, &CDiffView::OnUpdateAlways)
ON_COMMAND(ID_PANE_UPDATE, &CDiffView::OnUpdateDiagram)
ON_UPDATE_COMMAND_UI(ID_PANE_UPDATE, &CDiffView::OnUpdateAlways)
ON_COMMAND(ID_EDIT_ATOM_PARAMETERS, &CDiffView::OnEditParameters)
ON_MESSAGE(WM_PATTERNCALCULATED, &CDiffView::OnPatternCalculated)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CDiffView::CDiffView() = default;

// Defined here because the header only declares CPatternJob, and destroying the unique_ptr needs
// the complete type.
CDiffView::~CDiffView() = default;

CPelorinDoc* CDiffView::GetDocument() const
{
    // Null without a document or with one of another class, so callers test the result.
    return dynamic_cast<CPelorinDoc*>(m_pDocument);
}

CStructure* CDiffView::Structure() const
{
    CPelorinDoc* doc = GetDocument();
    return doc ? &doc->m_structure : nullptr;
}

namespace {

// Pixels per centimetre of a context, 1 on both axes when it does not say.
void PixelDensities(const CDC* dc, float& x, float& y)
{
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    if (dpiX < 1 || dpiY < 1) {
        x = y = 1.0f;
        return;
    }
    // 96 dots per inch become about 37.8 pixels per centimetre.
    x = float(dpiX) / 2.54f;
    y = float(dpiY) / 2.54f;
}

}  // namespace

void CDiffView::OnDraw(CDC* pDC)
{
    GetClientRect(&clientRect);
    PixelDensities(pDC, pixelsPerCmX, pixelsPerCmY);
    // Painted off-screen and copied once, so that tracking does not flicker.
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    // An empty pane has nothing to paint, and a bitmap of no size cannot be drawn on.
    if (clientRect.IsRectEmpty() || !bitmap.CreateCompatibleBitmap(pDC, clientRect.Width(), clientRect.Height()))
        return;
    CBitmap* old = memory.SelectObject(&bitmap);
    PaintDiagram(&memory);
    pDC->BitBlt(0, 0, clientRect.Width(), clientRect.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before the context, and GDI does not delete a bitmap that is still
    // selected, so the old one goes back first.
    memory.SelectObject(old);
}

BOOL CDiffView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CDiffView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // The page's rectangle takes the place of the pane's until the next OnDraw reads the client
    // area again. The diagram is drawn straight into the printer's context, without a bitmap
    // between.
    clientRect = pInfo->m_rectDraw;
    PixelDensities(pDC, pixelsPerCmX, pixelsPerCmY);
    PaintDiagram(pDC);
}

void CDiffView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    // A pane collapsed in either direction waits until it is shown (OnSize).
    CRect window;
    GetWindowRect(&window);
    if (window.Width() <= 0 || window.Height() <= 0) {
        updatePending = 1;
        return;
    }
    const CStructure* s = Structure();
    // While a job is running the flag is left set; OnPatternCalculated sees it and starts over, so
    // two jobs never run side by side.
    if (s && s->powderRecalculation > 0 && !m_patternJob) {
        RecalculateOutdatedPattern();
        // A new pattern may cover another range, so the chosen window and top are dropped.
        windowMin = windowMax = intensityTop = -999.0f;
    }
    const CPelorinDoc* doc = GetDocument();
    // Undo and redo put back a whole structure, its pattern's window with it.
    if ((lHint & HINT_DATA_IMPORTED) || lHint == HINT_STRUCTURE_CHANGED || (doc && doc->m_diagramReset > 0))
        windowMin = windowMax = intensityTop = -999.0f;
    Invalidate(TRUE);
    updatePending = 0;
}

BOOL CDiffView::RecalcPatternAndRFactor()
{
    CStructure* s = Structure();
    if (!s)
        return FALSE;
    CWinApp* app = AfxGetApp();
    if (app)
        app->BeginWaitCursor();
    const int result = RecalculatePowderPattern(*s);
    // SendMessage returns after the main window has handled the request, so the R-factor is dealt
    // with before the wait cursor goes.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CALCRFACTOR, 0, reinterpret_cast<LPARAM>(static_cast<CDocument*>(GetDocument())));
    // Cleared whatever the result, or a pattern that cannot be calculated would be tried again at
    // each update.
    s->powderRecalculation = 0;
    if (app)
        app->EndWaitCursor();
    return result > 0;
}

namespace {

// Site terms of the structure-factor sums that are waited for; a larger pattern is calculated on
// a worker thread (about 50 ms of sums).
constexpr double WorkWaitedFor = 2e7;

}  // namespace

void CDiffView::RecalculateOutdatedPattern()
{
    CStructure* s = Structure();
    if (!s)
        return;
    if (CPatternCalculation(*s).Work() <= WorkWaitedFor) {
        RecalcPatternAndRFactor();
        return;
    }
    // Changes made meanwhile set the flag again, and the result is then calculated anew.
    s->powderRecalculation = 0;
    // From here until the job is reset Calculating() is true, and the job has this window and
    // message to report to.
    m_patternJob = std::make_unique<CPatternJob>(*s, GetSafeHwnd(), WM_PATTERNCALCULATED);
}

LRESULT CDiffView::OnPatternCalculated(WPARAM, LPARAM)
{
    CStructure* s = Structure();
    // Without a job there is no result to install, so the message is ignored.
    if (!m_patternJob || !s)
        return 0;
    if (s->powderRecalculation > 0) {
        // Reset before the restart: the new calculation may be small enough to run at once, and a
        // job left behind would keep Calculating() true.
        m_patternJob.reset();
        RecalculateOutdatedPattern();
    } else {
        int missing = 0;
        const int result = m_patternJob->Install(*s, &missing);
        // The result has been installed by now, and the job must be gone before the other views
        // update and this one repaints.
        m_patternJob.reset();
        FinishPowderPattern(*s, result, missing);
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_CALCRFACTOR, 0, reinterpret_cast<LPARAM>(static_cast<CDocument*>(GetDocument())));
        // Lists of the reflections filled meanwhile show the new ones.
        if (CPelorinDoc* doc = GetDocument())
            doc->UpdateAllViews(this);
    }
    // UpdateAllViews above leaves out this view, so its window is reset and its repaint requested
    // here.
    windowMin = windowMax = intensityTop = -999.0f;
    Invalidate(TRUE);
    return 0;
}

void CDiffView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CFrameWnd* frame = GetParentFrame();
    if (bActivate && pActivateView == this && pDeactiveView != this) {
        CRect client;
        GetClientRect(&client);
        // A collapsed pane hands the focus back to the view that had it.
        if (client.IsRectEmpty() && frame && pDeactiveView) {
            frame->SetActiveView(pDeactiveView);
            return;
        }
    }
    // The frame's title is refreshed once the pane really becomes or stops being the active view.
    if (frame)
        frame->OnUpdateFrameTitle(TRUE);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CDiffView::OnSize(UINT, int cx, int cy)
{
    // OnUpdate put off its work while the pane was collapsed; it is made up for now and clears
    // updatePending itself.
    if (cx > 0 && cy > 0 && updatePending) {
        OnUpdate(this, 0, nullptr);
        return;
    }
    // A pane closed to no width must not stay active, or commands would go to a view nobody sees;
    // the structure view takes over.
    if (cx == 0) {
        CFrameWnd* frame = GetParentFrame();
        CPelorinDoc* doc = GetDocument();
        if (frame && doc && frame->GetActiveView() == this)
            if (CView* picture = doc->GetStructureView())
                frame->SetActiveView(picture);
    }
}

void CDiffView::Redraw()
{
    Invalidate(TRUE);
    UpdateWindow();
}

void CDiffView::ShowStatus(UINT text) const
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SetMessageText(text);
}

void CDiffView::KeepPrevious()
{
    // Holds one step only: each call overwrites the window kept before.
    previousMin = windowMin;
    previousMax = windowMax;
    previousIntensityTop = intensityTop;
}

BOOL CDiffView::ZoomTo(float low, float high)
{
    float lowest = 0, highest = 0;
    PatternRange(lowest, highest);
    // In a range of 5 to 60, a request for 2 to 30 becomes 5 to 30, while 70 to 80 becomes 70 to
    // 60 and is refused below.
    low = std::max(lowest, low);
    high = std::min(highest, high);
    // A window narrower than this would divide the axes by almost nothing.
    if (!(high - low >= 0.01f))
        return FALSE;
    // Saved after the test, so that a refused zoom does not cost the user the previous window.
    KeepPrevious();
    windowMin = low;
    windowMax = high;
    return TRUE;
}

void CDiffView::ZoomOut()
{
    KeepPrevious();
    windowMin = windowMax = intensityTop = -999.0f;
}

void CDiffView::PreviousZoom()
{
    // Swapping rather than copying makes the command its own reverse: a second call returns to the
    // window left by the first.
    std::swap(windowMin, previousMin);
    std::swap(windowMax, previousMax);
    std::swap(intensityTop, previousIntensityTop);
}

void CDiffView::OnZoomOut()
{
    ZoomOut();
    Redraw();
}

void CDiffView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    float low = 0, high = 0;
    PatternRange(low, high);
    // Enabled when a window is chosen and cuts something off the pattern's range at either end.
    pCmdUI->Enable(windowMin != -999.0f && (windowMin > low || high > windowMax));
}

void CDiffView::OnPreviousZoom()
{
    PreviousZoom();
    Redraw();
}

void CDiffView::OnUpdatePreviousZoom(CCmdUI* pCmdUI)
{
    // One value still at -999 is enough to disable the command, since there is no complete earlier
    // state to go back to.
    pCmdUI->Enable(previousMin >= 0 && previousMax >= 0 && previousIntensityTop >= 0);
}

void CDiffView::OnMode(UINT id)
{
    mouseMode = id == ID_DIAGRAM_MODE_TRACKING ? 1 : 0;
}

void CDiffView::OnUpdateMode(CCmdUI* pCmdUI)
{
    // The offset from the first id is compared with mouseMode, so the tracking id must directly
    // follow the zooming id.
    pCmdUI->SetRadio(int(pCmdUI->m_nID - ID_DIAGRAM_MODE_ZOOMING) == mouseMode);
}

void CDiffView::OnScaling(UINT id)
{
    CStructure* s = Structure();
    if (!s)
        return;
    // The ids must stay consecutive in the order of the scaling numbers. The choice goes both to
    // this structure and to the program's configuration.
    const int scaling = int(id - ID_DIAGRAM_SCALE_ABSOLUTE);
    s->powder.intScaling = SHORT(scaling);
    theConf.PowderPattern.IntScaling = scaling;
    // Without scaling the top stays until the next paint.
    if (scaling == 2)
        return;
    // Keeps the top in use before the change, so that Previous Zoom can bring it back.
    KeepPrevious();
    Redraw();
}

void CDiffView::OnUpdateScaling(CCmdUI* pCmdUI)
{
    const CStructure* s = Structure();
    pCmdUI->SetRadio(s && int(pCmdUI->m_nID - ID_DIAGRAM_SCALE_ABSOLUTE) == s->powder.intScaling);
}

void CDiffView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDiffView::OnDiagramSettings()
{
    CStructure* s = Structure();
    if (!s)
        return;
    CDiagramSettingsSheet sheet(s);
    sheet.LoadFromStructure();
    // Leaving the sheet by anything but OK skips the store, the modified flag and the repaint.
    if (sheet.DoModal() != IDOK)
        return;
    sheet.StoreToStructure();
    // The settings are the structure's own and are saved with it.
    if (CPelorinDoc* doc = GetDocument())
        doc->SetModifiedFlag(TRUE);
    Redraw();
}

void CDiffView::OnUpdateDiagram()
{
    CPelorinDoc* doc = GetDocument();
    if (!doc)
        return;
    // The undo step comes before the calculation, so that it holds the pattern as it was.
    doc->SaveUndoStep(UndoDiagramUpdate);
    // Calculated at once whatever its size, and even when the pattern is not marked as outdated.
    RecalcPatternAndRFactor();
    doc->SetModifiedFlag(TRUE);
    // No sender is named, so this pane is updated along with the other views.
    doc->UpdateAllViews(nullptr, 0);
}

void CDiffView::OnEditParameters()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_ATOMIC_PARAMETERS, 0);
}

void CDiffView::OnContextMenu(CWnd*, CPoint point)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame();
    // Windows sends -1, -1 when the menu is opened from the keyboard; it then appears at the
    // pane's upper left corner.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        ClientToScreen(&point);
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_DIAGRAM))
        return;
    AfxGetApp()->GetContextMenuManager()->ShowPopupMenu(menu.GetSubMenu(0), point.x, point.y, AfxGetMainWnd());
}

CFrameWnd* OpenDiagramWindow(CDocument* document, const RECT& rect)
{
    if (!document)
        return nullptr;
    CCreateContext context;
    // The frame creates the view itself from this class and attaches it to the document.
    context.m_pNewViewClass = RUNTIME_CLASS(CDiffView);
    context.m_pCurrentDoc = document;
    // A frame that cannot be made deletes itself.
    auto* frame = new CFrameWnd;
    if (!frame->Create(nullptr, "Diffraction Diagram", WS_OVERLAPPEDWINDOW, rect, nullptr, 0, 0, &context))
        return nullptr;
    // Sends the view its first update, which brings an outdated pattern up to date, and shows the
    // frame.
    frame->InitialUpdateFrame(document, TRUE);
    return frame;
}

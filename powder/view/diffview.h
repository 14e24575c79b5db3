// CDiffView: the diagram pane of a structure's powder pattern: observed and calculated
// intensities as profiles or sticks, their difference in a strip below, the calculated peaks'
// marks, an x axis in one of five units and an intensity axis in one of three scalings. The pane
// keeps the pattern current (recalculating it when the structure says it is outdated, and then
// asking the main window for the R-factor), zooms with a rubber band, tracks the 2Theta window
// with the mouse, lets the strip's boundary be dragged, and copies, saves and prints the diagram.
#pragma once

#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/ui/rubberband.h"
#include "platform/ui/view.h"
#include "resources/resourceids.h"

#include <memory>

class CDocument;
class CFrameWnd;
class CPelorinDoc;
class CStructure;
class CPowder;
class CPatternJob;

// The pane's cursors.
constexpr UINT IDC_DIAGRAM_TRACK = 246;
constexpr UINT IDC_DIAGRAM_TRACKING = 247;
constexpr UINT IDC_DIAGRAM_SPLIT = 30981;
// Texts of the pane.
constexpr UINT IDS_CLIPBOARD_BUSY = 165;
constexpr UINT IDS_DIAGRAM_COPIED = 675;
constexpr UINT IDS_DIAGRAM_COPY_FAILED = 676;
constexpr UINT IDS_DIAGRAM_CALCULATING = 695;
// The undo step of Update.
constexpr int UndoDiagramUpdate = 132;

// Where the diagram's parts lie in a drawing surface (coordinates from 0).
struct DiagramLayout {
    int t3 = 0;  // tick length, 0.3 cm
    int r4 = 0;  // room right of the plot, 0.4 cm
    int g4 = 0;  // gap below the main plot, 0.4 cm
    int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
    int plotWidth = 0, plotHeight = 0;
    int diffH = 0;  // height of the difference strip, 0 without one
    int mainHeight = 0, mainBottom = 0;
    int diffZero = 0;  // the difference's zero line
};
// The layout of a surface of width x height for the labels' text extent (cx, cy) at the pixel
// densities, with the strip's share diffHeight of the plot height.
DiagramLayout LayOutDiagram(int width, int height, CSize label, float pixelsPerCmX, float pixelsPerCmY,
                            float diffHeight);

class CDiffView : public CView {
    DECLARE_DYNCREATE(CDiffView)
public:
    CDiffView();
    // A calculation still running is waited for.
    ~CDiffView() override;

    CPelorinDoc* GetDocument() const;
    CStructure* Structure() const;

    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Paints the whole diagram into the context over clientRect at the pixel densities; 1.
    int PaintDiagram(CDC* dc);
    // The pattern recalculated (the structure's sequence), then the R-factor asked of the main
    // window. TRUE when the pattern calculation succeeded.
    BOOL RecalcPatternAndRFactor();
    // Whether a pattern is being calculated on a worker thread; the pane shows that meanwhile.
    bool Calculating() const { return m_patternJob != nullptr; }
    // The pane's pixels as a new bitmap of the window's kind; the caller owns it. Null on failure.
    HBITMAP CaptureBitmap();
    // The diagram as a placeable metafile at the path, or with none onto the open clipboard as a
    // metafile picture. TRUE on success.
    BOOL WriteMetafile(LPCSTR path);
    // The pane's pixels as a top-down 32-bit bitmap file. TRUE on success.
    BOOL WriteBitmap(LPCSTR path);
    // Saving in the format of the graphics dialog's index (1 metafile, 2 bitmap); FALSE on failure
    // or for another index.
    BOOL SaveGraphics(int format, const CString& path);
    // Invalidates the whole pane and paints it at once.
    void Redraw();

    // Zoom steps: the window the user chose (2Theta), kept inside the pattern's range; nothing
    // changes for a window under 0.01 degree. Zoom Out and Previous Zoom as their commands.
    BOOL ZoomTo(float low, float high);
    void ZoomOut();
    void PreviousZoom();
    // The pattern's 2Theta range as the pane shows it.
    void PatternRange(float& low, float& high) const;

    int updatePending = 1;
    CRect clientRect;
    float pixelsPerCmX = 1;
    float pixelsPerCmY = 1;
    float windowMin = -999.0f;
    float windowMax = -999.0f;
    float previousMin = -999.0f;
    float previousMax = -999.0f;
    float intensityTop = -999.0f;
    float previousIntensityTop = -999.0f;
    CRect plotRect;
    CRect separatorRect;
    int separatorHot = 0;
    int separatorDragging = 0;
    int separatorGap = 0;
    CPoint lastMouse{0, 0};
    int mouseMode = 0;  // 0 zooming, 1 tracking
    int tracking = 0;

protected:
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);

    void OnEditCopy();
    void OnZoomOut();
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    void OnPreviousZoom();
    void OnUpdatePreviousZoom(CCmdUI* pCmdUI);
    void OnMode(UINT id);
    void OnUpdateMode(CCmdUI* pCmdUI);
    void OnScaling(UINT id);
    void OnUpdateScaling(CCmdUI* pCmdUI);
    void OnDiagramSettings();
    void OnSaveGraphicsAs();
    void OnUpdateDiagram();
    void OnEditParameters();
    void OnUpdateAlways(CCmdUI* pCmdUI);
    LRESULT OnPatternCalculated(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The previous window and top := the current ones.
    void KeepPrevious();
    void Track(CPoint point);
    void ShowStatus(UINT text) const;
    void PaintDiagramBody(CDC* dc, const CPowder& p, const DiagramLayout& l, int cy);
    // The outdated pattern: a large one on a worker thread, else at once with the R-factor.
    void RecalculateOutdatedPattern();

    CRubberBand m_band;
    std::unique_ptr<CPatternJob> m_patternJob;
};

// A top-level frame of its own that shows the document's diagram, placed at the rectangle
// (screen coordinates), its view given its first update and the frame shown; null when it cannot
// be made. The frame deletes itself when it is closed, and a document left without views closes.
CFrameWnd* OpenDiagramWindow(CDocument* document, const RECT& rect);

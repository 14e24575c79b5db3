// CVistrelView: the document's structure picture. It draws nothing itself: the painter draws with
// the drawing layer and the renderer with OpenGL, and the view chooses how each paint reaches the
// window (page view; straight onto the window; buffered through a cached screen-sized bitmap;
// rendered into a cached DIB section), keeps those caches between paints, prints in bands,
// previews at a quarter of the resolution, and exports the picture. The user handles the picture
// through it: selects, toggles and drags objects, draws rubber bands, turns, shifts, enlarges and
// changes the viewing distance with the mouse or the keys, inserts bonds, picks atoms for the
// tools, and lets the picture turn and rock by itself in idle time.
#pragma once

#include "picture/pictureoptions.h"

#include "document/structurepicturewriter.h"

#include "analysis/dialogs/measuredlg.h"
#include "analysis/dialogs/objectinfodlg.h"

#include "model/objectinfo.h"

#include "platform/core/lists.h"
#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/palette.h"
#include "platform/gl/wgl.h"
#include "platform/ui/cursor.h"
#include "platform/ui/rubberband.h"
#include "platform/ui/view.h"
#include "resources/resourceids.h"

#include <array>
#include <memory>

class CPelorinDoc;
class CStructure;

// Status bitmaps drawn in the lower-left corner of the picture.
constexpr UINT IDB_STATUS_FILTER = 210;
constexpr UINT IDB_STATUS_CAGE = 211;
constexpr UINT IDB_STATUS_INCOMPLETE = 212;
constexpr UINT IDB_STATUS_HIDDEN = 213;

// The commands the view handles or sends.
constexpr UINT ID_VIEW_SHOW_ALL = 32949;
// The commands that open the picture's dialogs, the mode commands and the selection commands.
constexpr UINT ID_EDIT_SELECT_MOLECULES = 32996;
// Posted to the view: the measure tool adds the selected atoms' value; the object-information
// tool shows the selected object.
constexpr UINT ID_ADD_MEASURED_VALUE = 32987;
constexpr UINT ID_SHOW_OBJECT_INFO = 32989;

// The limits the mouse and the keys keep: the enlargement (cm/Å) and the camera distance (cm).
constexpr float MaxEnlargement = 5.0f;
constexpr float MinEnlargement = 0.01f;
constexpr float MinCameraDistance = 25.0f;

// What dragging the mouse does to the picture: one mode for all views, the settings store's
// "Tracking"/"LastMode".
enum TrackingMode : int {
    TrackingNone = 0,
    TrackingRotateXY = 1,
    TrackingRotateZ = 2,
    TrackingShift = 3,
    TrackingEnlargement = 4,
    TrackingDistance = 5,
};

// The tracking cursors' resources, a pair for each tracking mode 1 to 5: the cursor shown over
// the picture, then the one while the button is held.
constexpr std::array<UINT, 10> TrackingCursorIds = {152, 155, 151, 157, 104, 158, 153, 159, 154, 160};
// The cursor of the tracking mode (1 to 5), 0 over the picture or 1 pressed; null for another.
HCURSOR TrackingCursor(int mode, int pressed);
// The cursors of the view's special modes and tools.
constexpr UINT IDC_FILL_AREA = 105;
constexpr UINT IDC_ZOOM_RECTANGLE = 161;
constexpr UINT IDC_DEFINE_AXIS = 244;
constexpr UINT IDC_INSERT_BOND = 245;
constexpr UINT IDC_MEASURE_DISTANCES = 226;  // 227 angles, 228 torsions
constexpr UINT IDC_OBJECT_INFO = 229;

// How a paint reaches the window.
enum class PaintRoad { PageView, Straight, BufferedGdi, RenderedBuffered };

// The road of a screen paint: page view first; straight without double buffering or for a
// rendered picture on a screen of at most 8 bits per pixel; else buffered, rendered or not.
PaintRoad ChoosePaintRoad(int pageView, int doubleBuffering, int rendered, int bitsPerPixel);

// A paper's size in tenths of a millimetre (width, height) by its paper code, turned to the
// orientation (1 portrait, 2 landscape, 0 as the paper stands).
void PaperSizeTenthsMm(int paper, int orientation, int& width, int& height);

// The bands a printed picture is rendered in: no band larger than maxKilobytes (at least 1 MB;
// 0 means one band), bands of bandHeight rows.
struct PrintBands {
    int count;
    int bandHeight;
};
PrintBands ComputePrintBands(int width, int height, int bitsPerPixel, int maxKilobytes);

// By how much the preview of a rendered picture is made coarser than its page: four times, as
// the page is shown smaller than printed, but never below the screen's resolution (dots per inch
// of both), where its texts would shrink to nothing.
int PreviewReduction(int pageDotsPerInch, int screenDotsPerInch);

class CVistrelView : public CView, public CStructurePictureWriter {
    DECLARE_DYNCREATE(CVistrelView)
public:
    CVistrelView();
    ~CVistrelView() override;

    // Esc ends the modes, else empties the selection (a beep when it was empty already); a rubber
    // band or drag under way is cancelled and takes the key.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CPelorinDoc* GetDocument() const;
    CStructure* Structure() const;

    void OnInitialUpdate() override;
    // Hints whose low 16 bits are 0, or with bit 0x100000, make the picture dirty; hint 3 toggles
    // the frame of the given selection entry, hint 4 draws all selection frames.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

    // On a palette display: the view's palette selected into the window's context in the
    // foreground and realized; the window is invalidated without erasing and the number of
    // system colours that changed returned. Without a palette the framework's answer.
    BOOL OnQueryNewPalette();
    // Another window changed the system palette: the view's palette is realized again and the
    // window's pixels take the new colours. The view's own change, or no palette: nothing.
    void OnPaletteChanged(CWnd* pFocusWnd);

    // The road that the last screen paint took.
    PaintRoad LastRoad() const { return m_lastRoad; }
    // The page view road; the drawing result, the fit's in fitResult.
    int DrawPageView(CDC* dc, int tracking, int& fitResult);
    // The status icons that apply; returns how many.
    int DrawStatusIcons(CDC* dc);
    // The printer's paper in tenths of a millimetre; FALSE when no printer can be prepared.
    BOOL GetPrinterPageSize(int& width, int& height);
    // True when fitting has something to fit: the axes, or more than one visible atom (cell
    // corners counted unless the cell is hidden).
    BOOL CanAdjust() const;
    // Marks the picture dirty, then invalidates, erases and updates the window at once.
    void Redraw() override;

    // Ends the tracking mode, the special modes and the tools (the arrow cursor comes back);
    // whether any was on. While a button is held in a tracking mode nothing ends: 0.
    int CancelModes();
    // Enlarges the client rectangle's part to the picture's area and centres it: 1, -1 when the
    // enlargement stopped at its maximum, -2 for an empty rectangle.
    int ZoomToRect(const CRect& rect);
    // The client rectangle (normalised) as a box of two corners (x, y, z each): in Å about the
    // projection of the rotation centre, x to the right and y upwards, z 0.
    void ClientRectToPictureBox(const CRect& rect, float* box) const;
    // The next pair of atoms picked gives the viewing axis.
    void StartDefiningViewAxis();
    // Rock'n'Roll on: an undo step, the document modified, the clock started and the picture
    // drawn anew at once.
    void StartRocknRoll();
    // One step of the animation, by the time since the last: the rolled axes turn by their
    // speeds, the rocking axis turns back while it lies outside its borders. Returns 0.
    int StepRocknRoll();

    // Save Structure As: the document's export in the chosen format; 0 when cancelled.
    int SaveStructureAs();
    // Save Molecule(s) As: the whole molecules of the selected atoms and bonds become the
    // selection, which the document exports; 0 when cancelled.
    int SaveMoleculesAs();

    // Picture export. The bitmap (after the bitmap settings dialog): the drawing result, 0 when
    // cancelled or refused.
    int SaveBitmap(int kind, const CString& path) override;
    // The placeable metafile at 300 dots per inch; with an empty path onto the open clipboard.
    // 1 on success.
    int SaveMetafile(const CString& path) override;
    // The picture as a VRML 1.0 scene; the writer's result.
    int SaveVrml(const CString& path) override;
    // Copies the client area as shown into a new bitmap; its handle, null on failure.
    HBITMAP SnapshotClientArea();
    // Save Graphics As with the path chosen and the format code (40 VRML, 41 metafile, 42 bitmap).
    void SaveGraphics(int code, const CString& path);

    // The cached DIB section of the rendered road (null until it rendered) and its header.
    HBITMAP DibSection() const { return m_dibSection; }
    const BITMAPINFOHEADER& DibHeader() const { return m_dibHeader; }
    const BYTE* DibBits() const { return m_dibBits; }
    // The rendering context of the pictures rendered into bitmaps (null until one was).
    HGLRC BitmapGlContext() const { return m_bitmapGlContext; }

    PictureOptions m_options;
    int m_pictureDirty = 1;
    int m_pictureIncomplete = 0;
    int m_pageView = 0;
    int m_adjustOnce = 0;
    int m_animationOn = 0;
    int m_tracking = 0;
    CPoint m_pressPoint{0, 0};
    // The special modes.
    int m_fillArea = 0;
    int m_zoomRectangle = 0;
    int m_defineAxis = 0;
    int m_insertBond = 0;
    // The animation: the tick count of its last step, the roll speeds (degrees per millisecond)
    // of the axes rolled (bits 1 x, 2 y, 4 z), the rocking axis (0 none, 1 x, 2 y, 3 z) with its
    // borders in degrees and the angle rocked so far.
    DWORD m_lastStepTime = 0;
    float m_rollSpeeds[3] = {};
    int m_rollAxes = 0;
    int m_rockingAxis = 0;
    float m_rockingBorders[2] = {};
    float m_rockingAngle = 0;
    // The modeless tools the picture picks for while their windows are open: the measure tool in
    // its kind (1 distances, 2 angles, 3 torsions) and the object-information tool. Made with the
    // view's window; their windows come and go as the user switches tools.
    std::unique_ptr<CMeasureDlg> m_measureTool;
    int m_measureKind = 0;
    std::unique_ptr<CObjectInfoDlg> m_objectInfoTool;
    float m_scale[2] = {1, 1};
    CPoint m_cacheOffset{0, 0};
    CRect m_iconRects[4];
    CRect m_pictureRect;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnViewPageView();
    void OnUpdateViewPageView(CCmdUI* pCmdUI);
    void OnViewRedraw();
    void OnViewRefresh();
    void OnViewGrid();
    void OnUpdateViewGrid(CCmdUI* pCmdUI);
    void OnViewOpenFaces();
    void OnUpdateViewOpenFaces(CCmdUI* pCmdUI);
    void OnViewShowAll();
    void OnViewCenterAdjust();
    void OnViewAdjust();
    void OnUpdateCanAdjust(CCmdUI* pCmdUI);
    void OnEditAtomParameters();
    void OnFilePageSetup();
    void OnFilePrintAndRedraw();
    void OnFilePrintPreviewAndRedraw();
    void OnFileSaveGraphics();
    void OnFileSaveStructure();
    void OnFileSaveMolecules();
    void OnUpdateAtomOrBondSelected(CCmdUI* pCmdUI);
    void OnEditCopy();
    // The dialogs' commands (vistrelviewcommands.cpp).
    void OnViewAdjustSettings();
    void OnViewGridSettings();
    void OnUpdateNotRendered(CCmdUI* pCmdUI);
    void OnViewRocknRollSettings();
    void OnUpdateViewRocknRollSettings(CCmdUI* pCmdUI);
    void OnViewDirection();
    void OnViewHide();
    // The selection commands.
    void OnEditSelectAll();
    void OnEditInvertSelection();
    void OnEditSelectMolecules();
    void OnEditClear();
    void OnUpdateEditClear(CCmdUI* pCmdUI);
    // The mouse, the keys and the cursor.
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    LRESULT OnObjectInfoClosed(WPARAM wParam, LPARAM lParam);
    // The measure tool closes (0) or asks to delete its selected rows (1): the rows deleted.
    LRESULT OnMeasureDlgNotify(WPARAM wParam, LPARAM lParam);
    // The tools (vistrelviewtools.cpp).
    void OnToolObjectInfo();
    void OnUpdateToolObjectInfo(CCmdUI* pCmdUI);
    void OnToolMeasure(UINT nID);
    void OnUpdateToolMeasure(CCmdUI* pCmdUI);
    void OnAddMeasuredValue();
    void OnUpdateAddMeasuredValue(CCmdUI* pCmdUI);
    void OnShowObjectInfo();
    // The mode commands.
    void OnTrackingMode(UINT nID);
    void OnUpdateTrackingMode(CCmdUI* pCmdUI);
    void OnBuildFillArea();
    void OnUpdateBuildFillArea(CCmdUI* pCmdUI);
    void OnViewZoom();
    void OnUpdateViewZoom(CCmdUI* pCmdUI);
    void OnBuildInsertBonds();
    void OnUpdateBuildInsertBonds(CCmdUI* pCmdUI);
    void OnRocknRoll();
    void OnUpdateRocknRoll(CCmdUI* pCmdUI);
    // The structure edits (vistrelviewedits.cpp), each one undo step: the element and oxidation
    // number of the sites behind the selected atoms, with the labels numbered again per element
    // and the atoms given their types' designs; the length of the one selected bond, whose
    // second atom moves with its fragment along the bond; and, without a cell, the selected bonds
    // rotatable (red) or fixed again.
    void OnChangeAtomType();
    void OnUpdateChangeAtomType(CCmdUI* pCmdUI);
    void OnChangeBondLength();
    void OnUpdateChangeBondLength(CCmdUI* pCmdUI);
    void OnRotatableBond();
    void OnUpdateRotatableBond(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The status bar's message text.
    static void ShowStatus(const CString& text);
    // The client area's resolution in device units per centimetre.
    void ScreenScale(float* scale);
    // The roads of OnDraw; each returns the drawing result.
    int DrawStraight(CDC* dc, const CRect& client, int white, int adjust, int& fitResult);
    int DrawBufferedGdi(CDC* dc, const CRect& client, int white, int adjust, int& fitResult);
    int DrawRenderedBuffered(CDC* dc, const CRect& client, int white, int adjust, int& fitResult);
    // The page's white frame on the application workspace colour.
    void DrawPageFrame(CDC* dc, const CRect& page);
    void DrawSelectionFrames(CDC* dc, const POINT* offset);
    // The selection changes as a whole: its frames are taken off, the change made, the new
    // frames drawn and the other views told. SelectWholeMolecules: the whole molecules of the
    // selected atoms and bonds become the selection.
    template <class Change>
    void ChangeSelection(Change change);
    void SelectWholeMolecules();
    // Drops the cached DIB section.
    void DeleteDibSection();
    // The fitted picture and the drawing with overlays on the device; adjust fits first.
    int PaintGdi(CDC* dc, const RECT& target, const float* scale, int white, int adjust, int& fitResult,
                 const POINT* overlayOffset, bool overlays = true);
    // The fit (when adjust) and the places of the picture's objects on the target, which the
    // mouse finds them by, as the painter would draw them, with nothing drawn: for the rendered
    // roads, whose rendered picture covers the target.
    int PlacePicture(CDC* dc, const RECT& target, int white, int adjust, int& fitResult);
    // Renders with OpenGL into the bitmap selected into the memory context; reports a failed
    // pixel format when asked. The context is kept from one picture to the next (its shaders
    // and buffers with it) and made again only for a bitmap of other colour bits.
    int RenderIntoBitmap(CDC* memory, int bits, int width, int height, const float* scale, int white,
                         int viewportOffset, bool reportFailure);
    void DeleteBitmapGlContext();
    void SetupPixelFormat();
    // Only for a pixel format that needs a palette: one entry for each colour value, its red,
    // green and blue bits spread over 0..255; selected into the window's context in the
    // foreground and realized.
    void CreateRgbPalette();

    // The mouse. A button went down, the right one when rightButton (it selects without rubber
    // band or drag).
    void ButtonDown(UINT flags, CPoint point, bool rightButton);
    void TrackMouse(CPoint point);
    void EndTracking();
    // The selection's frames off, the selection emptied, the other views told (hint 2).
    void EraseSelection();
    // A client point where the picture's objects keep their rectangles.
    CPoint InCache(CPoint point) const;
    // Toggle XOR frames on a client context of the window: the frames of the list (the
    // selection's when null), or the one object's at the cache offset. The context is made for
    // the window's present size, which the kept window context may no longer have.
    void ToggleFrames(const CTypedPtrList<CPtrList, CObjectInfo*>* list, const POINT* offset, BOOL dotted);
    void DrawFrame(const CObjectInfo& entry);
    // Adds the atom under the point to the selection for a mode or a tool; FALSE when none was
    // added.
    BOOL PickAtom(CPoint point);
    void PickForInsertBond(CPoint point);
    void PickForViewAxis(CPoint point);
    void PickForObjectInfo(CPoint point);
    void SelectAt(UINT flags, CPoint point, bool rightButton);
    // Dragging the selected objects of a kind, by moving them or copying them.
    void BeginObjectDrag(LONG kind, bool copy, CPoint point);
    void DragObjects(CPoint point);
    void EndObjectDrag(CPoint point);
    void DrawDragFrames();
    void EndRubberBand(CPoint point);
    // The keys.
    void MoveSelectedLabels(UINT key, UINT repeat);
    void StepByKey(UINT key, UINT repeat);
    // The status text of the view state (FormatViewState's kinds) and the redraw command, posted
    // unless one is waiting already: moves that come while a picture is drawn change the view,
    // and the one picture drawn after them shows the latest, instead of a picture for each move.
    void ShowViewState(int kind);
    void PostRedraw();
    bool MeasureToolOpen() const;
    bool ObjectInfoToolOpen() const;
    // Destroys the tools' windows that are open.
    void CloseTools();

    // What the rubber band under way chooses.
    enum class BandUse { FillArea, Zoom, Select, Toggle };
    CRubberBand m_band;
    BandUse m_bandUse = BandUse::Select;
    bool m_selectedBeforeBand = false;
    // The drag of labels, texts or overlays under way: the objects, whether they are copied, the
    // press point, whether the pointer has left it yet and the displacement their frames show.
    struct ObjectDrag {
        bool active = false;
        bool copy = false;
        bool moving = false;
        CPoint start{0, 0};
        CSize shown{0, 0};
        CTypedPtrList<CPtrList, CObjectInfo*> objects{10};
    } m_drag;

    std::unique_ptr<CBitmap> m_cachedPicture;
    CRect m_cacheRect;
    HBITMAP m_dibSection = nullptr;
    CBitmap m_dibBitmap;
    BITMAPINFOHEADER m_dibHeader{};
    BYTE* m_dibBits = nullptr;
    CDC* m_windowDC = nullptr;
    CPalette m_palette;
    HGLRC m_glContext = nullptr;
    HGLRC m_bitmapGlContext = nullptr;
    PaintRoad m_lastRoad = PaintRoad::Straight;
};

// CVistrelView: the document's structure picture. It draws nothing itself: the painter draws with
// the drawing layer and the renderer with OpenGL, and the view chooses how each paint reaches the
// window (page view; straight onto the window; buffered through a cached screen-sized bitmap;
// rendered into a cached DIB section), keeps those caches between paints, prints in bands,
// previews at a quarter of the resolution, and exports the picture.
#pragma once

#include "picture/pictureoptions.h"

#include "platform/core/rect.h"
#include "platform/gdi/bitmap.h"
#include "platform/gl/wgl.h"
#include "platform/ui/view.h"

#include <memory>

class CPelorinDoc;
class CStructure;

// Status bitmaps drawn in the lower-left corner of the picture.
constexpr UINT IDB_STATUS_FILTER = 210;
constexpr UINT IDB_STATUS_CAGE = 211;
constexpr UINT IDB_STATUS_INCOMPLETE = 212;
constexpr UINT IDB_STATUS_HIDDEN = 213;

// The commands the view handles.
constexpr UINT ID_VIEW_PAGEVIEW = 32820;
constexpr UINT ID_EDIT_PARAMETERS = 32779;
constexpr UINT ID_VIEW_CENTER_ADJUST = 32868;
constexpr UINT ID_VIEW_GRID = 32888;
constexpr UINT ID_VIEW_OPEN_FACES = 32889;
constexpr UINT ID_VIEW_REDRAW = 32901;
constexpr UINT ID_VIEW_REFRESH = 32943;
constexpr UINT ID_VIEW_ADJUST = 32944;
constexpr UINT ID_VIEW_SHOW_ALL = 32949;
constexpr UINT ID_EDIT_ATOM_PARAMETERS = 32959;
constexpr UINT ID_FILE_SAVE_STRUCTURE = 33077;
constexpr UINT ID_FILE_SAVE_MOLECULES = 33078;
constexpr UINT ID_FILE_SAVE_GRAPHICS = 33079;
// The commands that open the picture's dialogs, the mode commands and the selection commands.
constexpr UINT ID_EDIT_DELETE_SELECTED = 32785;
constexpr UINT ID_BUILD_FILL_AREA = 32796;
constexpr UINT ID_VIEW_ADJUST_SETTINGS = 32813;
constexpr UINT ID_VIEW_GRID_SETTINGS = 32819;
constexpr UINT ID_VIEW_ROCKNROLL_SETTINGS = 32833;
constexpr UINT ID_VIEW_DIRECTION = 32864;
constexpr UINT ID_VIEW_ZOOM = 32871;
constexpr UINT ID_TRACK_ROTATE_XY = 32894;
constexpr UINT ID_VIEW_ROCKNROLL = 32902;
constexpr UINT ID_TRACK_ROTATE_Z = 32905;
constexpr UINT ID_TRACK_SHIFT = 32906;
constexpr UINT ID_TRACK_ENLARGEMENT = 32907;
constexpr UINT ID_TRACK_DISTANCE = 32908;
constexpr UINT ID_TRACK_NONE = 32909;
constexpr UINT ID_BUILD_INSERT_BOND = 32913;
constexpr UINT ID_VIEW_HIDE = 32937;
constexpr UINT ID_EDIT_INVERT_SELECTION = 32994;
constexpr UINT ID_EDIT_SELECT_MOLECULES = 32996;
constexpr UINT ID_EDIT_CLEAR = 57632;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;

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

class CVistrelView : public CView {
    DECLARE_DYNCREATE(CVistrelView)
public:
    CVistrelView();
    ~CVistrelView() override;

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
    void Redraw();
    // Ends the tracking mode and the special modes; whether any was on. Nothing ends while a
    // mouse button is held in a tracking mode.
    BOOL CancelModes();
    // Rock'n'Roll on: an undo step, the document modified, the clock started and the picture
    // drawn anew at once.
    void StartRocknRoll();

    // Save Structure As: the document's export in the chosen format; 0 when cancelled.
    int SaveStructureAs();
    // Save Molecule(s) As: the whole molecules of the selected atoms and bonds become the
    // selection, which the document exports; 0 when cancelled.
    int SaveMoleculesAs();

    // Picture export. The bitmap (after the bitmap settings dialog): the drawing result, 0 when
    // cancelled or refused.
    int SaveBitmap(int kind, const CString& path);
    // The placeable metafile at 300 dots per inch; with an empty path onto the open clipboard.
    // 1 on success.
    int SaveMetafile(const CString& path);
    // The picture as a VRML 1.0 scene; the writer's result.
    int SaveVrml(const CString& path);
    // Copies the client area as shown into a new bitmap; its handle, null on failure.
    HBITMAP SnapshotClientArea();
    // Save Graphics As with the path chosen and the format code (40 VRML, 41 metafile, 42 bitmap).
    void SaveGraphics(int code, const CString& path);

    // The cached DIB section of the rendered road (null until it rendered) and its header.
    HBITMAP DibSection() const { return m_dibSection; }
    const BITMAPINFOHEADER& DibHeader() const { return m_dibHeader; }
    const BYTE* DibBits() const { return m_dibBits; }

    PictureOptions m_options;
    int m_pictureDirty = 1;
    int m_pictureIncomplete = 0;
    int m_pageView = 0;
    int m_adjustOnce = 0;
    int m_animationOn = 0;
    int m_tracking = 0;
    float m_scale[2] = {1, 1};
    CPoint m_cacheOffset{0, 0};
    CRect m_iconRects[4];
    CRect m_pictureRect;

    // The special modes of the mouse, each ended by CancelModes.
    int m_fillArea = 0;
    int m_zoomRect = 0;
    int m_defineViewingAxis = 0;
    int m_insertBond = 0;
    // Rock'n'Roll: the speeds in degrees per millisecond, the turning axes (bits 1 x, 2 y, 4 z),
    // the rocking axis (0 none, 1 x, 2 y, 3 z) with its borders in degrees, and the program
    // clock's time of the last step.
    float m_rollSpeeds[3] = {};
    int m_rollAxes = 0;
    int m_rockingAxis = 0;
    float m_rockingBorders[2] = {};
    DWORD m_lastStepTime = 0;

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
    void OnUpdateFileSaveMolecules(CCmdUI* pCmdUI);
    void OnEditCopy();
    // The dialogs' commands (vistrelviewcommands.cpp).
    void OnViewAdjustSettings();
    void OnViewGridSettings();
    void OnUpdateNotRendered(CCmdUI* pCmdUI);
    void OnViewRocknRollSettings();
    void OnUpdateViewRocknRollSettings(CCmdUI* pCmdUI);
    void OnViewDirection();
    void OnViewHide();
    // The mode commands.
    void OnBuildFillArea();
    void OnUpdateBuildFillArea(CCmdUI* pCmdUI);
    void OnViewZoom();
    void OnUpdateViewZoom(CCmdUI* pCmdUI);
    void OnTrackingMode(UINT id);
    void OnUpdateTrackingMode(CCmdUI* pCmdUI);
    void OnViewRocknRoll();
    void OnUpdateViewRocknRoll(CCmdUI* pCmdUI);
    void OnBuildInsertBond();
    void OnUpdateBuildInsertBond(CCmdUI* pCmdUI);
    // The selection commands.
    void OnEditClear();
    void OnUpdateEditClear(CCmdUI* pCmdUI);
    void OnEditSelectAll();
    void OnEditInvertSelection();
    void OnEditSelectMolecules();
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
    // The whole molecules of the selected atoms and bonds become the selection; its frames are
    // drawn anew and the other views told.
    void SelectWholeMolecules();
    // The same for any change of the selection by the structure.
    void ChangeSelection(int (*change)(CStructure&));
    // Takes the frames off, empties the selection and tells the other views.
    void EraseSelection();
    // Drops the cached DIB section.
    void DeleteDibSection();
    // The fitted picture and the drawing with overlays on the device; adjust fits first.
    int PaintGdi(CDC* dc, const RECT& target, const float* scale, int white, int adjust, int& fitResult,
                 const POINT* overlayOffset, bool overlays = true);
    // Renders with OpenGL into the bitmap selected into the memory context; reports a failed
    // pixel format when asked.
    int RenderIntoBitmap(CDC* memory, int bits, int width, int height, const float* scale, int white,
                         int viewportOffset, bool reportFailure);
    void SetupPixelFormat();

    std::unique_ptr<CBitmap> m_cachedPicture;
    CRect m_cacheRect;
    HBITMAP m_dibSection = nullptr;
    CBitmap m_dibBitmap;
    BITMAPINFOHEADER m_dibHeader{};
    BYTE* m_dibBits = nullptr;
    CDC* m_windowDC = nullptr;
    HGLRC m_glContext = nullptr;
    PaintRoad m_lastRoad = PaintRoad::Straight;
};

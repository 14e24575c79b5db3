// CChildFrame: the window of one document. Three static splitters divide it: a left column with
// the structure picture and the diffraction diagram (stacked or side by side, either first) and a
// right column with the configuration list above the data pane, which shows one of the lists, the
// data sheet, the results report or the distances and angles. The sizes and the arrangement live
// in the settings, so that the next window opens as the user left the last one.
#pragma once

#include "app/splitterwndplrn.h"

#include "platform/ui/mdiframe.h"
#include "resources/resourceids.h"

class CCmdUI;
struct CRuntimeClass;
class CView;

constexpr UINT IDS_REARRANGE_PANES = 1161;

// The data pane's kinds beside the list kinds, as the setting "ListView"/"Type" holds them.
constexpr int DataPaneDataSheet = 100;
constexpr int DataPaneDistances = 101;
constexpr int DataPaneResultsReport = 102;

// The view class that shows a kind of the data pane: a list kind, the distances and angles, or the
// data sheet and the results report (also for any other value).
const CRuntimeClass* DataPaneClass(int type);

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // The panes by number: 0 and 1 the graphics panes in their order, 2 the configuration list,
    // 3 the data pane.
    static constexpr int PaneCount = 4;
    CWnd* GetPaneWindow(int pane);
    // The pane of the active view; -1 when the active view is none of them.
    int GetCurrentPane();
    void ActivatePane(int pane);
    // The structure picture and the diffraction diagram, wherever they stand.
    CWnd* GetPicturePane() { return m_wndGraphics.GetDlgItem(int(m_pictureId)); }
    CWnd* GetDiagramPane() { return m_wndGraphics.GetDlgItem(int(m_diagramId)); }
    CWnd* GetDataPane() { return m_wndList.GetPane(1, 0); }
    // The left column's width and the first graphics pane's size into the settings.
    void StorePaneSizes();
    // As the setting "PaneArrange" for the panes shown.
    int GetArrangement();

    CSplitterWndPlrn m_wndSplitter;  // the left and the right column
    CSplitterWndPlrn m_wndGraphics;  // the picture and the diagram
    CSplitterWndPlrn m_wndList;  // the configuration list above the data pane
    bool m_rightColumnFitted = false;

protected:
    CChildFrame() = default;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // A window that opens with a list in its data pane fits its right column to it, as it would
    // for the first list shown later.
    void ActivateFrame(int nCmdShow = -1) override;

    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnDestroy();
    // Next and Previous Pane go round the graphics panes and the configuration list, passing by
    // collapsed panes; the data pane is reached by its own commands.
    void OnNextPane();
    void OnPrevPane();
    void OnStructurePicture();
    void OnUpdateStructurePicture(CCmdUI* pCmdUI);
    void OnDiffractionDiagram();
    void OnUpdateDiffractionDiagram(CCmdUI* pCmdUI);
    // The tracking modes are the program's, not a pane's: while another pane is active the
    // picture's handlers still offer and take them.
    void OnTrackingMode(UINT nID);
    void OnUpdateTrackingMode(CCmdUI* pCmdUI);
    // The current pane takes the whole window (a graphics pane the whole left column, which then
    // takes the window's width).
    void OnMaximizePane();
    void OnUpdateMaximizePane(CCmdUI* pCmdUI);
    // Another order of the graphics panes needs a new window: the document goes through a
    // temporary file into a new one that keeps its path, title, origin and modified flag.
    void OnArrangePanes();
    void OnSaveStructureAs();
    void OnUpdateSaveStructureAs(CCmdUI* pCmdUI);
    // The data pane's commands: a list keeps its view and changes its kind (its column widths and
    // sort saved first); another kind of view replaces the pane's.
    void OnDataPane(UINT nID);
    void OnUpdateDataPane(CCmdUI* pCmdUI);
    void OnConfigurationList();
    void OnUpdateConfigurationList(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    // The available size of the panes: the MDI client's area below its tabs.
    CSize AvailableSize();
    void ActivateNeighbour(int step);
    // Puts a view of the class into the data pane unless it holds one already; the setting
    // "ListView"/"Type" becomes type. Null when the view cannot be made.
    CView* ShowInDataPane(const CRuntimeClass* viewClass, int type);
    // The first list the data pane shows in this window widens the right column to the list's
    // columns, as far as half the window; later the widths the user gave stay.
    void FitRightColumn(CView* view);
    // The pane becomes the active view; a collapsed one is first dragged open from the keyboard.
    void ActivateShownPane(CView* view, CSplitterWnd& splitter);

    UINT m_pictureId = 0;
    UINT m_diagramId = 0;
};

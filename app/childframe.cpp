/*
 * Builds a document window out of nested splitters and carries out the commands that move between
 * its panes. OnCreateClient reads the sizes, the order and the data pane's kind from the shared
 * settings; StorePaneSizes writes the sizes back when the window is deactivated or destroyed, so
 * the settings hold those of the window that stored last. Commands name panes by number, and
 * GetPaneWindow and GetCurrentPane translate between numbers and splitter cells. The picture and
 * the diagram are also found by their control ids, since their order varies.
 */
#include "app/childframe.h"

#include "analysis/views/dataview.h"
#include "analysis/views/datasheetview.h"
#include "analysis/views/distangview.h"
#include "document/pelorindoc.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "picture/view/vistrelview.h"
#include "powder/view/diffview.h"
#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/view.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
ON_WM_MDIACTIVATE()
ON_WM_DESTROY()
ON_COMMAND(ID_PANE_NEXT, &CChildFrame::OnNextPane)
ON_COMMAND(ID_PANE_PREVIOUS, &CChildFrame::OnPrevPane)
ON_COMMAND(ID_STRUCTURE_PICTURE, &CChildFrame::OnStructurePicture)
ON_UPDATE_COMMAND_UI(ID_STRUCTURE_PICTURE, &CChildFrame::OnUpdateStructurePicture)
ON_COMMAND(ID_DIFFRACTION_DIAGRAM, &CChildFrame::OnDiffractionDiagram)
ON_UPDATE_COMMAND_UI(ID_DIFFRACTION_DIAGRAM, &CChildFrame::OnUpdateDiffractionDiagram)
ON_COMMAND_RANGE(ID_TRACKING_ROTATE_Z, ID_TRACKING_NONE, &CChildFrame::OnTrackingMode)
ON_COMMAND_RANGE(ID_TRACKING_ROTATE_XY, ID_TRACKING_ROTATE_XY, &CChildFrame::OnTrackingMode)
ON_UPDATE_COMMAND_UI_RANGE(ID_TRACKING_ROTATE_Z, ID_TRACKING_NONE, &CChildFrame::OnUpdateTrackingMode)
ON_UPDATE_COMMAND_UI(ID_TRACKING_ROTATE_XY, &CChildFrame::OnUpdateTrackingMode)
ON_COMMAND(ID_MAXIMIZE_PANE, &CChildFrame::OnMaximizePane)
ON_UPDATE_COMMAND_UI(ID_MAXIMIZE_PANE, &CChildFrame::OnUpdateMaximizePane)
ON_COMMAND(ID_ARRANGE_PANES, &CChildFrame::OnArrangePanes)
ON_COMMAND(ID_SAVE_STRUCTURE_AS, &CChildFrame::OnSaveStructureAs)
ON_UPDATE_COMMAND_UI(ID_SAVE_STRUCTURE_AS, &CChildFrame::OnUpdateSaveStructureAs)
ON_COMMAND_RANGE(ID_LIST_ATOMIC_PARAMETERS, ID_LIST_ATOMIC_PARAMETERS, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_LIST_ATOMIC_PARAMETERS, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI_RANGE(ID_LIST_CREATED_ATOMS, ID_LIST_BONDS, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_LIST_ATOM_TYPES, ID_LIST_BOND_TYPES, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI_RANGE(ID_LIST_ATOM_TYPES, ID_LIST_BOND_TYPES, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_LIST_POLYHEDRA, ID_LIST_POLYHEDRA, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_LIST_POLYHEDRA, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_LIST_REFLECTIONS, ID_LIST_REFLECTIONS, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_LIST_REFLECTIONS, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_LIST_PEAKS, ID_LIST_PEAKS, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_LIST_PEAKS, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_DATA_SHEET, ID_DATA_SHEET, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_DATA_SHEET, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_RESULTS_REPORT, ID_RESULTS_REPORT, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_RESULTS_REPORT, &CChildFrame::OnUpdateDataPane)
ON_COMMAND_RANGE(ID_DISTANCES_AND_ANGLES, ID_DISTANCES_AND_ANGLES, &CChildFrame::OnDataPane)
ON_UPDATE_COMMAND_UI(ID_DISTANCES_AND_ANGLES, &CChildFrame::OnUpdateDataPane)
ON_COMMAND(ID_CONFIGURATION_LIST, &CChildFrame::OnConfigurationList)
ON_UPDATE_COMMAND_UI(ID_CONFIGURATION_LIST, &CChildFrame::OnUpdateConfigurationList)
END_MESSAGE_MAP()

namespace {

// The configuration list's height when a window opens.
constexpr int ConfigurationListHeight = 200;

// A missing pane counts as empty, and so does one with no width or no height, so callers can pass
// the result of GetPaneWindow unchecked.
bool IsClientEmpty(CWnd* pane)
{
    if (!pane)
        return true;
    CRect client;
    pane->GetClientRect(&client);
    return client.IsRectEmpty() != FALSE;
}

}  // namespace

const CRuntimeClass* DataPaneClass(int type)
{
    // All these lists share one class, so going from one list to another lets ShowInDataPane keep
    // the view; the data sheet and the results report share theirs in the same way.
    if (type >= 0 && type < ListConfigurations)
        return RUNTIME_CLASS(CDataView);
    return type == DataPaneDistances ? RUNTIME_CLASS(CDistAngView) : RUNTIME_CLASS(CDataSheetView);
}

// The window's own client area counts only when there is no MDI frame to ask.
CSize CChildFrame::AvailableSize()
{
    if (CMDIFrameWnd* main = GetMDIFrame())
        return main->GetMDIChildArea().Size();
    CRect client;
    GetClientRect(&client);
    return client.Size();
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    auto& settings = theConf.Application;
    const CSize available = AvailableSize();
    if (!m_wndSplitter.CreateStatic(this, 1, 2))
        return FALSE;
    // A negative setting gives the left column the whole width, which leaves the right column
    // none; OnArrangePanes stores -1 to hide the data pane.
    const int width = settings.MainPaneWidth < 0 ? int(available.cx) : settings.MainPaneWidth;
    m_wndSplitter.SetColumnInfo(0, width, 0);
    // A collapsed left column leaves the configuration list to start with.
    int active = width < 1 ? 2 : 0;

    // PaneArrange 0 and 1 stack the panes, 2 and 3 set them side by side; the even numbers put the
    // picture first. GetArrangement must keep to the same numbers.
    const bool stacked = settings.PaneArrange < 2;
    // The inner splitter takes the id of the outer splitter's cell, which is how the outer one
    // finds it as its pane. m_wndList does the same for cell (0, 1).
    if (!m_wndGraphics.CreateStatic(&m_wndSplitter, stacked ? 2 : 1, stacked ? 1 : 2, WS_CHILD | WS_VISIBLE,
                                    UINT(m_wndSplitter.IdFromRowCol(0, 0))))
        return FALSE;
    // The size is a height for stacked panes and a width for panes side by side. With 600 by 400
    // to share, -2 halves it to 600 by 200 or 300 by 400, while 150 gives 600 by 150 or 150 by
    // 400. Any other negative value leaves the first pane the full size.
    const int size = settings.GraphicsPaneSize;
    const int height = int(available.cy);
    CSize first(width, height);
    if (size == -2)
        first = stacked ? CSize(width, height / 2) : CSize(width / 2, height);
    else if (size >= 0)
        first = stacked ? CSize(width, size) : CSize(size, height);
    // A stored size of 0 shuts the first graphics pane, so the second one starts as the active
    // pane.
    if (active == 0 && (first.cx < 1 || first.cy < 1))
        active = 1;
    const bool pictureFirst = settings.PaneArrange == 0 || settings.PaneArrange == 2;
    const int secondRow = stacked ? 1 : 0;
    const int secondCol = stacked ? 0 : 1;
    if (!m_wndGraphics.CreateView(0, 0, pictureFirst ? RUNTIME_CLASS(CVistrelView) : RUNTIME_CLASS(CDiffView), first,
                                  pContext) ||
        !m_wndGraphics.CreateView(secondRow, secondCol,
                                  pictureFirst ? RUNTIME_CLASS(CDiffView) : RUNTIME_CLASS(CVistrelView), CSize(0, 0),
                                  pContext))
        return FALSE;
    // The ids are kept because GetPicturePane and GetDiagramPane look the panes up by them,
    // whichever cell they stand in.
    const UINT firstId = UINT(m_wndGraphics.IdFromRowCol(0, 0));
    const UINT secondId = UINT(m_wndGraphics.IdFromRowCol(secondRow, secondCol));
    m_pictureId = pictureFirst ? firstId : secondId;
    m_diagramId = pictureFirst ? secondId : firstId;

    if (!m_wndList.CreateStatic(&m_wndSplitter, 2, 1, WS_CHILD | WS_VISIBLE, UINT(m_wndSplitter.IdFromRowCol(0, 1))))
        return FALSE;
    // This is a reference: the correction below changes the setting itself, which ShowInDataPane
    // reads later.
    int& type = theConf.ListView.Type;
    // The configuration list has its own row.
    if (type == ListConfigurations)
        type = DataPaneDataSheet;
    if (!m_wndList.CreateView(0, 0, RUNTIME_CLASS(CDiff42CfgView), CSize(0, ConfigurationListHeight), pContext) ||
        !m_wndList.CreateView(1, 0, DataPaneClass(type), CSize(0, 0), pContext))
        return FALSE;
    // Comes last, since the pane can be activated only once its view has been made.
    ActivatePane(active);
    return TRUE;
}

CWnd* CChildFrame::GetPaneWindow(int pane)
{
    switch (pane) {
    case 0:
        return m_wndGraphics.GetPane(0, 0);
    case 1:
        // Two rows mean stacked panes, so the second pane is in row 1; otherwise it is in column
        // 1.
        return m_wndGraphics.GetRowCount() == 2 ? m_wndGraphics.GetPane(1, 0) : m_wndGraphics.GetPane(0, 1);
    case 2:
    case 3:
        return m_wndList.GetPane(pane - 2, 0);
    default:
        return nullptr;
    }
}

// Asks the graphics splitter first, then the list splitter, which of its cells holds the active
// view. The handle checks let it be called before the splitters exist; the answer is then -1.
int CChildFrame::GetCurrentPane()
{
    int row = 0;
    int col = 0;
    if (m_wndGraphics.GetSafeHwnd() && m_wndGraphics.GetActivePane(&row, &col))
        return row == 0 && col == 0 ? 0 : 1;
    if (m_wndList.GetSafeHwnd() && m_wndList.GetActivePane(&row, &col))
        return row == 0 ? 2 : 3;
    return -1;
}

void CChildFrame::ActivatePane(int pane)
{
    // A number without a pane, or a pane that is no view, leaves the active view as it is.
    if (auto* view = dynamic_cast<CView*>(GetPaneWindow(pane)))
        SetActiveView(view);
}

void CChildFrame::ActivateNeighbour(int step)
{
    int candidate = GetCurrentPane();
    // Three tries cover the whole round. From pane 0 with pane 1 shut, Next tries 1 and then
    // settles on 2; if both are shut, the third try comes back to 0. With all three shut nothing
    // changes.
    for (int tries = 0; tries < 3; ++tries) {
        // The round is 0, 1, 2; from the data pane Next starts it again and Previous goes up.
        if (step > 0)
            candidate = candidate < 0 || candidate >= 2 ? 0 : candidate + 1;
        else
            candidate = candidate <= 0 ? 2 : candidate - 1;
        if (!IsClientEmpty(GetPaneWindow(candidate))) {
            ActivatePane(candidate);
            return;
        }
    }
}

void CChildFrame::OnNextPane()
{
    ActivateNeighbour(1);
}

void CChildFrame::OnPrevPane()
{
    ActivateNeighbour(-1);
}

void CChildFrame::ActivateShownPane(CView* view, CSplitterWnd& splitter)
{
    // ShowInDataPane returns null when it cannot make a view, and OnDataPane passes that straight
    // on.
    if (!view)
        return;
    CRect window;
    view->GetWindowRect(&window);
    if (window.IsRectEmpty())
        splitter.DoKeyboardSplit();
    SetActiveView(view);
    OnUpdateFrameTitle(TRUE);
}

namespace {

// A graphics pane that is shut: one without any width is given the whole window, one squeezed to
// nothing between its bars is opened from the keyboard.
void OpenGraphicsPane(CWnd& pane, CSplitterWnd& graphics)
{
    if (!IsClientEmpty(&pane))
        return;
    CRect window;
    pane.GetWindowRect(&window);
    if (window.Width() < 1) {
        // The command is posted, not sent, because OnMaximizePane enlarges the current pane: it
        // must run after the caller's SetActiveView has made this pane the current one.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_COMMAND, ID_MAXIMIZE_PANE);
    } else {
        graphics.DoKeyboardSplit();
    }
}

}  // namespace

void CChildFrame::OnStructurePicture()
{
    if (auto* view = dynamic_cast<CView*>(GetPicturePane())) {
        OpenGraphicsPane(*view, m_wndGraphics);
        SetActiveView(view);
    }
}

void CChildFrame::OnUpdateStructurePicture(CCmdUI* pCmdUI)
{
    // Without the first test, no active view and no picture pane would compare equal as null and
    // set the check mark.
    pCmdUI->SetCheck(GetActiveView() && GetActiveView() == GetPicturePane());
}

void CChildFrame::OnTrackingMode(UINT nID)
{
    if (CWnd* picture = GetPicturePane())
        picture->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
}

void CChildFrame::OnUpdateTrackingMode(CCmdUI* pCmdUI)
{
    CWnd* picture = GetPicturePane();
    // The picture's own update handler sets the state; the command is greyed when there is no
    // picture or it does not handle the id.
    if (!picture || !picture->OnCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI, nullptr))
        pCmdUI->Enable(FALSE);
}

void CChildFrame::OnDiffractionDiagram()
{
    if (auto* view = dynamic_cast<CView*>(GetDiagramPane())) {
        OpenGraphicsPane(*view, m_wndGraphics);
        SetActiveView(view);
    }
}

void CChildFrame::OnUpdateDiffractionDiagram(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(GetActiveView() && GetActiveView() == GetDiagramPane());
}

// Works by moving the first column or row of a splitter to nothing or to the full client size; the
// panes squeezed out remain and can be opened again.
void CChildFrame::OnMaximizePane()
{
    CRect client;
    GetClientRect(&client);
    const int pane = GetCurrentPane();
    if (client.IsRectEmpty() || pane < 0)
        return;
    // The configuration list and the data pane are enlarged together: the right column gets the
    // window, and the bar between them stays where it was.
    if (pane >= 2) {
        m_wndSplitter.SetColumnInfo(0, 0, 0);
    } else {
        m_wndSplitter.SetColumnInfo(0, client.Width(), 0);
        // The first pane takes the whole room, or none, so that the second takes it.
        if (m_wndGraphics.GetRowCount() == 2)
            m_wndGraphics.SetRowInfo(0, pane == 0 ? client.Height() : 0, 0);
        else
            m_wndGraphics.SetColumnInfo(0, pane == 0 ? client.Width() : 0, 0);
    }
    // The outer splitter goes first, as it gives the graphics splitter the area that one then
    // divides.
    m_wndSplitter.RecalcLayout();
    m_wndGraphics.RecalcLayout();
}

void CChildFrame::OnUpdateMaximizePane(CCmdUI* pCmdUI)
{
    const int current = GetCurrentPane();
    bool other = false;
    // The command is offered while one of panes 0 to 2, other than the current one, still has room
    // to give up. If only the picture is open and current, it is greyed.
    for (int pane = 0; pane < 3 && !other; ++pane)
        other = pane != current && !IsClientEmpty(GetPaneWindow(pane));
    pCmdUI->Enable(other);
}

void CChildFrame::OnSaveStructureAs()
{
    if (auto* picture = dynamic_cast<CVistrelView*>(GetPicturePane()))
        picture->SaveStructureAs();
}

void CChildFrame::OnUpdateSaveStructureAs(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(dynamic_cast<CVistrelView*>(GetPicturePane()) != nullptr);
}

// The second number is the first graphics pane's height or width, depending on the arrangement. It
// means nothing for the other direction, which is why OnArrangePanes resets it to -2.
void CChildFrame::StorePaneSizes()
{
    // A window whose panes were never made has no sizes to tell.
    if (!m_wndSplitter.GetSafeHwnd() || !m_wndGraphics.GetSafeHwnd())
        return;
    auto& settings = theConf.Application;
    int current = 0;
    int minimum = 0;
    m_wndSplitter.GetColumnInfo(0, current, minimum);
    settings.MainPaneWidth = current;
    if (m_wndGraphics.GetRowCount() == 2)
        m_wndGraphics.GetRowInfo(0, current, minimum);
    else
        m_wndGraphics.GetColumnInfo(0, current, minimum);
    settings.GraphicsPaneSize = current;
}

// Reads the arrangement from the panes themselves, as the setting may have changed since this
// window was made. The diagram above the picture gives 1, the picture left of the diagram gives 2.
int CChildFrame::GetArrangement()
{
    const bool diagramFirst = m_wndGraphics.GetSafeHwnd() && !dynamic_cast<CVistrelView*>(m_wndGraphics.GetPane(0, 0));
    return (diagramFirst ? 1 : 0) + (m_wndGraphics.GetRowCount() != 2 ? 2 : 0);
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    // The window left behind stores its state, so one opened next starts with the same sizes; the
    // window coming up tells the main window which document is active.
    if (!bActivate) {
        theConf.Application.MaximizeChild = IsZoomed() ? 1 : 0;
        StorePaneSizes();
    } else if (pActivateWnd == this) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_DOCUMENTNOTIFY, DOCUMENTNOTIFY_ACTIVATED,
                              reinterpret_cast<LPARAM>(GetActiveDocument()));
    }
}

void CChildFrame::OnDestroy()
{
    // Stored before the base handler, while the splitters still have their windows. RebuildWindow
    // relies on this happening inside DestroyWindow and puts its own sizes back afterwards.
    StorePaneSizes();
    CMDIChildWnd::OnDestroy();
}

// The data pane of a document window: which view it shows and switching it by command.
#include "app/childframe.h"

#include "analysis/views/dataview.h"
#include "analysis/views/datasheetview.h"
#include "analysis/views/distangview.h"
#include "model/base/conf.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/listview.h"
#include "platform/ui/metrics.h"
#include "platform/ui/view.h"

#include <algorithm>

namespace {

struct DataPaneCommand {
    UINT id;
    int type;  // as "ListView"/"Type"
};

// Serves both ways: OnDataPane takes the kind to show from it, OnUpdateDataPane the kind to
// compare. An id mapped to OnDataPane in the message map but absent here does nothing.
constexpr DataPaneCommand DataPaneCommands[] = {
    {ID_LIST_ATOMIC_PARAMETERS, ListParameters},
    {ID_LIST_CREATED_ATOMS, ListAtoms},
    {ID_LIST_BONDS, ListBonds},
    {ID_LIST_ATOM_TYPES, ListAtomTypes},
    {ID_LIST_BOND_TYPES, ListBondTypes},
    {ID_LIST_POLYHEDRA, ListPolyhedra},
    {ID_LIST_REFLECTIONS, ListReflections},
    {ID_LIST_PEAKS, ListPeaks},
    {ID_DATA_SHEET, DataPaneDataSheet},
    {ID_RESULTS_REPORT, DataPaneResultsReport},
    {ID_DISTANCES_AND_ANGLES, DataPaneDistances},
};

int TypeOfCommand(UINT id)
{
    for (const DataPaneCommand& command : DataPaneCommands)
        if (command.id == id)
            return command.type;
    return -1;
}

// Whether the view shows the kind of the data pane.
bool ShowsType(CWnd* view, int type)
{
    // A CDiff42CfgView that passes the first cast is ruled out, as its kind is not one of the data
    // pane's.
    if (auto* list = dynamic_cast<CDataView*>(view))
        return list->m_nListKind == type && !dynamic_cast<CDiff42CfgView*>(view);
    if (auto* sheet = dynamic_cast<CDataSheetView*>(view))
        return sheet->m_nKind == type;
    return type == DataPaneDistances && dynamic_cast<CDistAngView*>(view) != nullptr;
}

}  // namespace

CView* CChildFrame::ShowInDataPane(const CRuntimeClass* viewClass, int type)
{
    CWnd* pane = GetDataPane();
    if (!pane)
        return nullptr;
    int& shown = theConf.ListView.Type;
    // The classes must match exactly. From the bonds to the peaks the view stays and is only set
    // up again; from the bonds to the data sheet it is replaced.
    if (pane->GetRuntimeClass() == viewClass) {
        auto* view = static_cast<CView*>(pane);
        if (auto* list = dynamic_cast<CDataView*>(pane); list && shown != ListConfigurations) {
            // The list's widths and order of the kind it leaves are kept for its return.
            list->SaveColumnWidths();
            // Must run before OnInitialUpdate below, while m_nListKind still names the kind being
            // left.
            StoredSortKey(list->m_nListKind) = list->m_SortKey[list->m_nListKind];
        }
        // In both branches the setting changes before OnInitialUpdate, so a view that reads it
        // there finds the new kind.
        shown = type;
        view->OnInitialUpdate();
        FitRightColumn(view);
        RecalcLayout();
        return view;
    }
    CRect place;
    // The old view's place is noted before the view goes. GetWindowRect gives screen coordinates,
    // but MoveWindow wants the parent's, hence the conversion of the corner.
    pane->GetWindowRect(&place);
    CPoint corner(place.left, place.top);
    m_wndList.ScreenToClient(&corner);
    pane->ShowWindow(SW_HIDE);
    // From here on pane must not be used; the new view is fetched through GetDataPane.
    m_wndList.DeleteView(1, 0);
    CCreateContext context;
    context.m_pCurrentDoc = GetActiveDocument();
    context.m_pCurrentFrame = this;
    if (!context.m_pCurrentDoc || !m_wndList.CreateView(1, 0, viewClass, place.Size(), &context))
        return nullptr;
    auto* view = static_cast<CView*>(GetDataPane());
    view->MoveWindow(corner.x, corner.y, place.Width(), place.Height());
    view->ShowWindow(SW_SHOW);
    shown = type;
    m_wndList.RecalcLayout();
    view->OnInitialUpdate();
    FitRightColumn(view);
    RecalcLayout();
    return view;
}

void CChildFrame::ActivateFrame(int nCmdShow)
{
    // The base call comes first, so that the fit measures the window as it is shown.
    CMDIChildWnd::ActivateFrame(nCmdShow);
    FitRightColumn(dynamic_cast<CView*>(GetDataPane()));
}

void CChildFrame::FitRightColumn(CView* view)
{
    auto* list = dynamic_cast<CListView*>(view);
    // A data sheet or a null view returns before the flag is set, so the fit waits for the first
    // list.
    if (m_rightColumnFitted || !list)
        return;
    // Set before the width is worked out: a fit that finds nothing to change still counts as the
    // one for this window.
    m_rightColumnFitted = true;
    // The list's full width is its scroll bar, both borders and its columns; the loop ends when
    // GetColumn fails past the last one.
    int natural = GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXBORDER);
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    for (int i = 0; list->GetListCtrl().GetColumn(i, &column); ++i)
        natural += column.cx;
    int left = 0, minimum = 0;
    m_wndSplitter.GetColumnInfo(0, left, minimum);
    CRect client;
    m_wndSplitter.GetClientRect(&client);
    // A shut left column stays shut; the left column keeps half the window at least.
    const int wanted = std::max(int(client.Width()) / 2, int(client.Width()) - natural - CSplitterWnd::SplitterGap);
    // With a client width of 1200 and a list 400 wide, wanted is 800 less the gap; a list 700 wide
    // would leave less than half, so wanted is 600. A left column already that narrow is left
    // alone, so the fit can only widen the right column.
    if (left < 1 || wanted >= left)
        return;
    m_wndSplitter.SetColumnInfo(0, wanted, minimum);
    m_wndSplitter.RecalcLayout();
}

void CChildFrame::OnDataPane(UINT nID)
{
    const int type = TypeOfCommand(nID);
    if (type < 0)
        return;
    ActivateShownPane(ShowInDataPane(DataPaneClass(type), type), m_wndSplitter);
}

void CChildFrame::OnUpdateDataPane(CCmdUI* pCmdUI)
{
    CView* active = GetActiveView();
    // The mark needs the data pane to be active as well as showing the kind, so it goes when
    // another pane is activated.
    pCmdUI->SetCheck(active && active == GetDataPane() && ShowsType(active, TypeOfCommand(pCmdUI->m_nID)));
}

void CChildFrame::OnConfigurationList()
{
    auto* view = dynamic_cast<CView*>(m_wndList.GetPane(0, 0));
    if (!view)
        return;
    CRect client;
    view->GetClientRect(&client);
    if (client.IsRectEmpty()) {
        // The bars are moved one at a time: the right column's when it is shut, else the list's.
        int right = 0;
        int minimum = 0;
        // A right column with some width means that the list is shut by its height, so the bar to
        // move is the one below it.
        m_wndSplitter.GetColumnInfo(1, right, minimum);
        if (right <= 0)
            m_wndSplitter.DoKeyboardSplit();
        else
            m_wndList.DoKeyboardSplit();
    }
    SetActiveView(view);
    OnUpdateFrameTitle(TRUE);
}

void CChildFrame::OnUpdateConfigurationList(CCmdUI* pCmdUI)
{
    CView* active = GetActiveView();
    pCmdUI->SetCheck(active && active == m_wndList.GetPane(0, 0));
}

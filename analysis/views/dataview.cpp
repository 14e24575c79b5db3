/*
 * Fills a report-style list with one kind of structure data and keeps its selection in step with
 * the structure. InitialUpdateOfKind loads formats and sort keys, builds the columns and calls
 * OnUpdate, whose hint decides between a full refill and a change of selection. Rows carry object
 * indices, so cell text, colours and picture selection do not depend on the sort order. m_bSyncing
 * marks selection changes made by the code, so that OnItemChanged does not pass them on as the
 * user's. A pane without width only notes a pending update, which OnSize carries out later.
 */
#include "dataview.h"

#include "document/pelorindoc.h"
#include "editing/polyhedra.h"
#include "model/base/conf.h"
#include "model/base/programmessages.h"
#include "model/objectinfo.h"
#include "model/structure.h"

#include "platform/ui/app.h"
#include "platform/ui/cmdui.h"
#include "platform/ui/commandids.h"
#include "platform/ui/cursor.h"
#include "platform/ui/frame.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/syscolor.h"
#include "resources/resourceids.h"

#include <algorithm>
#include <cstring>

namespace {

// The extended style of double buffering, kept by the list for the on-screen backend.
constexpr DWORD ListDoubleBuffer = 0x00010000;

// The kinds whose rows are objects of the picture.
bool SharesPictureSelection(int kind)
{
    // For the other kinds m_selected stays empty, and selecting a row never reaches the structure.
    return kind == ListAtoms || kind == ListBonds || kind == ListPolyhedra;
}

}  // namespace

// The message map below also serves CDiff42CfgView, which declares none of its own.
IMPLEMENT_DYNCREATE(CDataView, CListView)

BEGIN_MESSAGE_MAP(CDataView, CListView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_CONTEXTMENU()
ON_NOTIFY(LVN_GETDISPINFO, CListView::ListId, &CDataView::OnGetDispInfo)
ON_NOTIFY(LVN_COLUMNCLICK, CListView::ListId, &CDataView::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, CListView::ListId, &CDataView::OnItemChanged)
ON_NOTIFY(NM_CUSTOMDRAW, CListView::ListId, &CDataView::OnCustomDraw)
ON_NOTIFY(NM_DBLCLK, CListView::ListId, &CDataView::OnRowChosen)
ON_NOTIFY(NM_RETURN, CListView::ListId, &CDataView::OnRowChosen)
ON_COMMAND(ID_EDIT_COPY, &CDataView::OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CDataView::OnUpdateRowsSelected)
ON_COMMAND(ID_EDIT_SELECT_ALL, &CDataView::OnSelectAll)
ON_COMMAND(ID_EDIT_INVERT_SELECTION, &CDataView::OnInvertSelection)
ON_COMMAND(ID_LIST_SAVE_AS, &CDataView::OnSaveListAs)
ON_COMMAND(ID_LIST_FORMAT, &CDataView::OnListFormat)
ON_COMMAND(ID_LIST_SELECT_SITE_ATOMS, &CDataView::OnSelectSiteAtoms)
ON_UPDATE_COMMAND_UI(ID_LIST_SELECT_SITE_ATOMS, &CDataView::OnUpdateRowsExist)
ON_COMMAND(ID_LIST_SELECT_TYPE_ATOMS, &CDataView::OnSelectTypeAtoms)
ON_UPDATE_COMMAND_UI(ID_LIST_SELECT_TYPE_ATOMS, &CDataView::OnUpdateRowsExist)
ON_COMMAND(ID_LIST_SELECT_TYPE_BONDS, &CDataView::OnSelectTypeBonds)
ON_UPDATE_COMMAND_UI(ID_LIST_SELECT_TYPE_BONDS, &CDataView::OnUpdateRowsExist)
ON_COMMAND(ID_LIST_SELECT_ALL_BONDS, &CDataView::OnSelectAllBonds)
ON_COMMAND(ID_LIST_SELECT_ALL_POLYHEDRA, &CDataView::OnSelectAllPolyhedra)
ON_COMMAND(ID_EDIT_ATOM_PARAMETERS, &CDataView::OnEditParameters)
ON_COMMAND(ID_LIST_EDIT_ATOM_TYPES, &CDataView::OnEditAtomTypes)
ON_COMMAND(ID_LIST_EDIT_BOND_TYPES, &CDataView::OnEditBondTypes)
ON_COMMAND(ID_LIST_DELETE_SITES, &CDataView::OnDeleteAtoms)
ON_UPDATE_COMMAND_UI(ID_LIST_DELETE_SITES, &CDataView::OnUpdateRowsSelected)
ON_COMMAND(ID_LIST_SAVE_REFLECTIONS, &CDataView::OnSaveReflectionParameters)
ON_UPDATE_COMMAND_UI(ID_LIST_SAVE_REFLECTIONS, &CDataView::OnUpdateRowsExist)
ON_COMMAND(ID_LIST_SAVE_PEAKS, &CDataView::OnSavePeaks)
ON_UPDATE_COMMAND_UI(ID_LIST_SAVE_PEAKS, &CDataView::OnUpdateRowsExist)
ON_UPDATE_COMMAND_UI(ID_LIST_SAVE_SCAN_DATA, &CDataView::OnUpdateSaveScanData)
ON_COMMAND(ID_CFG_EDIT_COMMENT, &CDataView::OnEditComment)
ON_UPDATE_COMMAND_UI(ID_CFG_EDIT_COMMENT, &CDataView::OnUpdateEditComment)
ON_COMMAND(ID_CFG_AUTO_SELECTION, &CDataView::OnAutoSelection)
ON_UPDATE_COMMAND_UI(ID_CFG_AUTO_SELECTION, &CDataView::OnUpdateAutoSelection)
ON_COMMAND(ID_CFG_SELECT, &CDataView::OnSelectConfiguration)
ON_UPDATE_COMMAND_UI(ID_CFG_SELECT, &CDataView::OnUpdateSelectConfiguration)
ON_COMMAND(ID_CFG_ADD, &CDataView::OnAddConfiguration)
ON_UPDATE_COMMAND_UI(ID_CFG_ADD, &CDataView::OnUpdateAddConfiguration)
ON_COMMAND(ID_CFG_DELETE, &CDataView::OnDeleteConfiguration)
ON_UPDATE_COMMAND_UI(ID_CFG_DELETE, &CDataView::OnUpdateRowsSelected)
ON_COMMAND(ID_PANE_UPDATE, &CDataView::OnListUpdate)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CDiff42CfgView, CDataView)

CDataView::CDataView()
{
    // Gives every kind a valid format and sort key from the start; InitialUpdateOfKind reads them
    // again to pick up settings changed since.
    for (int kind = 0; kind < ListKindCount; ++kind) {
        std::copy_n(StoredListFormat(kind), ListSlotCount, m_ListFormat[kind]);
        m_SortKey[kind] = StoredSortKey(kind);
    }
}

CDataView::~CDataView() = default;

CPelorinDoc* CDataView::GetDocument() const
{
    return static_cast<CPelorinDoc*>(m_pDocument);
}

// Needs an attached document, as the pointer is dereferenced without a test.
CStructure& CDataView::Structure() const
{
    return GetDocument()->m_structure;
}

int CDataView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The type bits are cleared before LVS_REPORT is set, because they form one value and not
    // independent flags. LVS_SHOWSELALWAYS keeps the selection visible while another pane has the
    // focus.
    lpCreateStruct->style = (lpCreateStruct->style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListView::OnCreate(lpCreateStruct);
}

void CDataView::OnDestroy()
{
    // A pending auto selection is dropped first, so its timer cannot fire during the teardown.
    if (m_nAutoSelectTimer) {
        KillTimer(m_nAutoSelectTimer);
        m_nAutoSelectTimer = 0;
    }
    {
        CWaitCursor wait;
        // The widths are read from the control itself, so this has to come before the base class
        // handles the destruction.
        SaveColumnWidths();
        StoredSortKey(m_nListKind) = m_SortKey[m_nListKind];
        GetListCtrl().DeleteAllItems();
    }
    CListView::OnDestroy();
}

void CDataView::SwitchKind(int kind)
{
    // Must run before the kind changes: the widths are filed under m_nListKind, and the initial
    // update reloads all formats from the settings. The sort key needs no saving here, since
    // OnColumnClick stores it at once.
    SaveColumnWidths();
    theConf.ListView.Type = kind;
    // A virtual call: in a CDiff42CfgView it sets the kind back to the configurations, whatever
    // was stored.
    OnInitialUpdate();
}

// A stored kind out of range is clamped, because m_nListKind indexes the format and sort key
// tables. The setting itself is left as it is.
void CDataView::OnInitialUpdate()
{
    // The framework's initial update would only refill the rows of the kind shown before.
    m_nListKind = std::clamp(theConf.ListView.Type, 0, ListKindCount - 1);
    InitialUpdateOfKind();
}

// Ignores the stored kind and leaves it alone, so this pane does not disturb the choice made for
// the ordinary list pane.
void CDiff42CfgView::OnInitialUpdate()
{
    m_nListKind = ListConfigurations;
    InitialUpdateOfKind();
}

void CDataView::InitialUpdateOfKind()
{
    for (int kind = 0; kind < ListKindCount; ++kind) {
        std::copy_n(StoredListFormat(kind), ListSlotCount, m_ListFormat[kind]);
        m_SortKey[kind] = StoredSortKey(kind);
    }
    const bool configurations = m_nListKind == ListConfigurations;
    // The configuration list has its own style setting; the double buffering bit is added to
    // either.
    m_dwExStyle = DWORD(configurations ? theConf.ListView.CfgListExStyle : theConf.ListView.ExStyle) | ListDoubleBuffer;
    CListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(m_dwExStyle);
    // Created once and kept, since this function runs again at each switch of kind.
    if (configurations && !m_ImageList.GetSafeHandle())
        m_ImageList.Create(IDB_CONFIGURATION_ROWS, 16, 1, RGB(0, 0, 0));
    // A null list takes the row pictures away again when another kind follows the configurations.
    list.SetImageList(configurations && m_ImageList.GetSafeHandle() ? &m_ImageList : nullptr, LVSIL_SMALL);
    m_bAutoSelection = configurations ? AfxGetApp()->GetProfileInt("ListView", "AutoSelection", 1) != 0 : FALSE;
    // The remembered row belongs to the configuration list and would mean nothing among the rows
    // of another kind.
    if (!configurations && m_nAutoSelectTimer) {
        KillTimer(m_nAutoSelectTimer);
        m_nAutoSelectTimer = 0;
        m_nAutoSelectRow = -1;
    }
    // Columns come before rows, because FillList sets one callback text for each column and then
    // fits the widths. Hint 0 asks for the full refill, which is put off if the pane has no width
    // yet.
    SetupColumns();
    OnUpdate(this, 0, nullptr);
}

int CDataView::SetupColumns()
{
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    // Deletes from the right, so the positions still to be deleted do not shift. The loop after it
    // removes whatever columns the count did not cover, until a deletion fails.
    for (int c = m_nColumnCount - 1; c >= 0; --c)
        list.DeleteColumn(c);
    while (list.DeleteColumn(0)) {
    }
    m_nColumnCount = 0;
    m_rFactorColumn = -1;
    const std::span<const ListColumn> columns = ListColumnsOf(m_nListKind);
    const CStructure& s = Structure();
    for (size_t slot = 0; slot < columns.size(); ++slot) {
        // A format entry of 0 hides the slot, -1 takes the width of the sample text, and any other
        // value is the width itself.
        int width = m_ListFormat[m_nListKind][slot];
        if (width == 0)
            continue;
        if (width == -1)
            width = list.GetStringWidth(columns[slot].sample);
        // Noted before the count goes up, so it is the position and not the slot: with one earlier
        // slot hidden, slot 6 becomes column 5. OnCustomDraw compares this with the subitem.
        if (m_nListKind == ListConfigurations && slot == 6)
            m_rFactorColumn = m_nColumnCount;
        list.InsertColumn(m_nColumnCount++, ListColumnHeader(s, m_nListKind, int(slot)),
                          columns[slot].right ? LVCFMT_RIGHT : LVCFMT_LEFT, width);
    }
    return m_nColumnCount;
}

int CDataView::SaveColumnWidths()
{
    CListCtrl& list = GetListCtrl();
    // Without a window there is nothing to read, and the stored format stays untouched.
    if (!IsWindow(list.GetSafeHwnd()))
        return 0;
    int read = 0;
    for (int slot = 0; slot < ListSlotCount && read < m_nColumnCount; ++slot) {
        // Hidden slots have no column, so they are passed over without advancing the column
        // position and keep their 0. A shown slot that held -1 gets its actual width from here on.
        if (m_ListFormat[m_nListKind][slot] == 0)
            continue;
        m_ListFormat[m_nListKind][slot] = list.GetColumnWidth(read++);
    }
    std::copy_n(m_ListFormat[m_nListKind], ListSlotCount, StoredListFormat(m_nListKind));
    return read;
}

// Counts the shown slots until the wanted position is reached. With widths 60, 0, 80, column 1
// gives slot 2: slot 0 has rank 0, slot 1 is skipped and slot 2 has rank 1.
int CDataView::SlotOfColumn(int column) const
{
    int rank = -1;
    for (int slot = 0; slot < ListSlotCount; ++slot)
        if (m_ListFormat[m_nListKind][slot] != 0 && ++rank == column)
            return slot;
    return -1;
}

// Leaves in m_rowIndex the object index for each row, already in display order, so FillList can
// insert the rows one after another.
int CDataView::BuildRowIndex()
{
    const CStructure& s = Structure();
    CollectListRows(s, m_nListKind, m_rowIndex);
    SortListRows(s, m_nListKind, m_SortKey[m_nListKind], m_rowIndex);
    return int(m_rowIndex.size());
}

// The flags are indexed by object and not by row, so sorting does not affect them. For kinds
// without a picture selection the array ends up empty, and readers have to check its size first.
void CDataView::BuildSelectionFlags()
{
    const CStructure& s = Structure();
    size_t size = 0;
    if (m_nListKind == ListAtoms || m_nListKind == ListPolyhedra)
        size = size_t(m_nListKind == ListAtoms ? s.atoms.atoms.GetSize() : s.polyhedra.polyhedra.GetSize());
    else if (m_nListKind == ListBonds)
        size = size_t(s.bonds.bonds.GetSize());
    m_selected.assign(size, 0);
    if (!SharesPictureSelection(m_nListKind))
        return;
    CArray<int> selected;
    // A polyhedron is selected through its central atom, so for that kind the selected atoms are
    // fetched and translated. Atoms for which the lookup gives a negative index are skipped.
    s.SelectedIndicesOfType(m_nListKind == ListBonds ? ObjectBond : ObjectAtom, selected, FALSE);
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        const int index = m_nListKind == ListPolyhedra ? s.polyhedra.FindByCentralAtom(selected[i]) : selected[i];
        if (index >= 0 && size_t(index) < size)
            m_selected[size_t(index)] = 1;
    }
}

// Rebuilds the row order and the flags before inserting, as both are read for each row. Inserting
// selected rows can raise change notices, so m_bSyncing should be set during the call, as OnUpdate
// does.
int CDataView::FillList()
{
    CListCtrl& list = GetListCtrl();
    list.DeleteAllItems();
    BuildRowIndex();
    BuildSelectionFlags();
    const CStructure& s = Structure();
    // Redrawing stays off until all rows are in and the columns are fitted, so the list does not
    // repaint at each insertion.
    list.SetRedraw(FALSE);
    for (size_t row = 0; row < m_rowIndex.size(); ++row) {
        const int index = m_rowIndex[row];
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = int(row);
        item.pszText = LPSTR_TEXTCALLBACK;
        // The object index is what OnGetDispInfo, OnItemChanged and OnCustomDraw get back for the
        // row.
        item.lParam = index;
        if (SharesPictureSelection(m_nListKind) && size_t(index) < m_selected.size() && m_selected[size_t(index)]) {
            item.mask |= LVIF_STATE;
            item.state = item.stateMask = LVIS_SELECTED;
        }
        if (m_nListKind == ListConfigurations) {
            item.mask |= LVIF_IMAGE;
            // Image 1 marks the configuration whose run number is the shown one; the others get
            // image 0.
            item.iImage = s.diff42.results[index].runNumber == s.diff42.shownConfiguration ? 1 : 0;
        }
        const int inserted = list.InsertItem(&item);
        // Starts at 1, because the insertion has already set the callback text of column 0.
        for (int c = 1; c < m_nColumnCount; ++c)
            list.SetItemText(inserted, c, LPSTR_TEXTCALLBACK);
    }
    FitColumnsToContent();
    list.SetRedraw(TRUE);
    return list.GetItemCount();
}

void CDataView::FitColumnsToContent()
{
    // The longest text of a column by its characters stands for its widest; the first rows tell
    // enough of a long list's numbers, which share their form.
    constexpr size_t RowsLookedAt = 1000;
    constexpr int Margin = 16;  // the list's padding on both sides of a cell's text
    CListCtrl& list = GetListCtrl();
    const CStructure& s = Structure();
    const size_t rows = std::min(m_rowIndex.size(), RowsLookedAt);
    for (int column = 0; column < m_nColumnCount; ++column) {
        const int slot = SlotOfColumn(column);
        // Starting from the header makes sure that an empty list still shows its titles in full.
        CString longest = ListColumnHeader(s, m_nListKind, slot);
        for (size_t row = 0; row < rows; ++row) {
            const CString text = ListCellText(s, m_nListKind, slot, m_rowIndex[row]);
            if (text.GetLength() > longest.GetLength())
                longest = text;
        }
        // Columns are only widened: if the longest text measures 84, 100 is wanted, so a column of
        // 90 grows to 100 while one of 120 stays.
        const int wanted = list.GetStringWidth(longest) + Margin;
        if (list.GetColumnWidth(column) < wanted)
            list.SetColumnWidth(column, wanted);
    }
}

// Walks through the rows and compares their item data, so the cost grows with the length of the
// list.
int CDataView::FindRowByIndex(int index) const
{
    const CListCtrl& list = const_cast<CDataView*>(this)->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (int(list.GetItemData(row)) == index)
            return row;
    return -1;
}

void CDataView::SyncSelectionToList()
{
    // The former value is put back at the end instead of FALSE, so a call from within OnUpdate
    // does not lift the guard early.
    const BOOL syncing = m_bSyncing;
    m_bSyncing = TRUE;
    CListCtrl& list = GetListCtrl();
    bool scrolled = false;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const size_t index = size_t(list.GetItemData(row));
        const bool selected = index < m_selected.size() && m_selected[index];
        // Rows already in the right state are left alone, which avoids needless notices and
        // repainting.
        if (bool(list.GetItemState(row, LVIS_SELECTED)) == selected)
            continue;
        list.SetItemState(row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
        // Scrolls only to the first newly selected row; otherwise the list would jump through
        // every one of them.
        if (selected && !scrolled) {
            list.EnsureVisible(row, FALSE);
            scrolled = true;
        }
    }
    m_bSyncing = syncing;
}

void CDataView::RecalculatePowderPattern()
{
    CStructure& s = Structure();
    CWaitCursor wait;
    // The result -8 brings up the message about cancelling; the steps below run in either case.
    if (s.CalcPowderPattern() == -8)
        AfxMessageBox(IDS_PATTERN_CANCELLED, MB_OK);
    s.powder.RecalcReflectionGeometry(&s.cell);
    s.powder.MatchObservedReflections(&s.symmetry);
    s.powder.BuildPeakAssignment();
    s.powder.CalcProfilePattern(0);
    s.powder.CalcProfilePattern(1);
    // Sent and not posted, so the main window has handled it before the request flag is cleared.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_CALCRFACTOR, 0, LPARAM(GetDocument()));
    // The flag belongs to the structure, so once it is cleared, another pane on the same structure
    // does not repeat the calculation.
    s.powderRecalculation = 0;
}

void CDataView::OnUpdate(CView*, LPARAM lHint, CObject* pHint)
{
    CRect rect;
    GetClientRect(&rect);
    // A collapsed pane does no work, not even the powder calculation. The pending mark makes
    // OnSize do a full refill when the pane opens.
    if (rect.Width() <= 0) {
        m_bUpdatePending = TRUE;
        return;
    }
    m_bSyncing = TRUE;
    CStructure& s = Structure();
    if ((m_nListKind == ListReflections || m_nListKind == ListIntensities) && s.powderRecalculation)
        RecalculatePowderPattern();
    CListCtrl& list = GetListCtrl();
    // Only the low 16 bits choose the action. HINT_RESULTS_CHANGED, 0x40000, therefore gives 0 and
    // refills the list, while the picture's own hints 3 and 4 fall through to the default and
    // change nothing.
    switch (lHint & 0xFFFF) {
    case 0:
        FillList();
        break;
    case HINT_SELECTION_TOGGLED: {
        const auto* object = dynamic_cast<const CObjectInfo*>(pHint);
        // Leaving by break and not by return matters here and below, since the guard and the
        // pending mark are reset after the switch.
        if (!object)
            break;
        const bool bond = object->kind == ObjectBond && m_nListKind == ListBonds;
        // An atom also concerns the polyhedra list, where it may be the centre of a row's
        // polyhedron.
        const bool atom = object->kind == ObjectAtom && (m_nListKind == ListAtoms || m_nListKind == ListPolyhedra);
        if (!bond && !atom)
            break;
        const int index =
            m_nListKind == ListPolyhedra ? s.polyhedra.FindByCentralAtom(int(object->index)) : int(object->index);
        if (index < 0 || size_t(index) >= m_selected.size())
            break;
        // The hint says only that the state changed, so the flag is flipped; sending it twice for
        // one object would restore the old state.
        m_selected[size_t(index)] ^= 1;
        const int row = FindRowByIndex(index);
        if (row >= 0) {
            list.SetItemState(row, m_selected[size_t(index)] ? LVIS_SELECTED : 0, LVIS_SELECTED);
            list.EnsureVisible(row, FALSE);
        }
        break;
    }
    case HINT_SELECTION_REBUILT: {
        CWaitCursor wait;
        // The flags must be fresh before the rows are compared with them.
        BuildSelectionFlags();
        SyncSelectionToList();
        break;
    }
    default:
        break;
    }
    m_bSyncing = FALSE;
    m_bUpdatePending = FALSE;
}

void CDataView::OnSize(UINT nType, int cx, int cy)
{
    CListView::OnSize(nType, cx, cy);
    // Catches up on an update missed while collapsed. The column test holds this back until
    // SetupColumns has run, and the syncing test stops a resize during an update from starting
    // another.
    if (cx > 0 && cy > 0 && m_bUpdatePending && !m_bSyncing && m_nColumnCount > 0)
        OnUpdate(this, 0, nullptr);
    // The document is tested because a size message can arrive before the view is attached to one.
    if (cx == 0 && GetDocument())
        ReleaseActivationWhenCollapsed(*this, GetDocument()->GetStructureView(), cx);
}

void CDataView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        CRect rect;
        GetClientRect(&rect);
        // A collapsed pane cannot usefully be active, so activation goes back to the view that
        // just lost it.
        if (pActivateView == this && pDeactiveView && pDeactiveView != this && rect.IsRectEmpty()) {
            if (CFrameWnd* frame = GetParentFrame())
                frame->SetActiveView(pDeactiveView);
        }
        if (CFrameWnd* frame = GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    } else {
        // Leaving the pane is a point at which widths dragged by the user reach the settings.
        SaveColumnWidths();
        StoredSortKey(m_nListKind) = m_SortKey[m_nListKind];
    }
    CListView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CDataView::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    *result = 0;
    // Only requests for text with a usable buffer are answered.
    if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
        return;
    const int index = int(info->item.lParam);
    // The subitem is a position among the shown columns, so it is translated to a slot before the
    // text is looked up.
    m_cellText = ListCellText(Structure(), m_nListKind, SlotOfColumn(info->item.iSubItem), index);
    // One place is kept for the terminating null: a buffer of 260 takes at most 259 characters,
    // and longer text is cut.
    const size_t room = size_t(info->item.cchTextMax - 1);
    const size_t length = std::min(room, size_t(m_cellText.GetLength()));
    std::memcpy(info->item.pszText, m_cellText.GetString(), length);
    info->item.pszText[length] = 0;
    *result = 1;
}

void CDataView::OnColumnClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMLISTVIEW*>(header);
    *result = 0;
    const int slot = SlotOfColumn(click->iSubItem);
    if (slot < 0)
        return;
    int& key = m_SortKey[m_nListKind];
    // The key is the slot plus one, so that slot 0 can carry a sign too. Clicking slot 2 gives 3,
    // clicking it again gives -3, and a third click 3; another column starts positive.
    key = std::abs(key) == slot + 1 ? -key : slot + 1;
    StoredSortKey(m_nListKind) = key;
    OnUpdate(this, 0, nullptr);
}

void CDataView::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    *result = 0;
    // Lets through only changes of the selected bit made by the user; a mere move of the focus is
    // ignored.
    if (m_bSyncing || !(change->uChanged & LVIF_STATE) ||
        ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0)
        return;
    if (m_nListKind == ListConfigurations) {
        if (m_bAutoSelection && (change->uNewState & LVIS_SELECTED)) {
            // Each newly selected row restarts the delay, so moving quickly through the list with
            // the arrow keys acts only on the row where it rests for 300 ms.
            if (m_nAutoSelectTimer)
                KillTimer(m_nAutoSelectTimer);
            m_nAutoSelectRow = change->iItem;
            m_nAutoSelectTimer = SetTimer(AutoSelectTimerId, AutoSelectDelay);
        }
        return;
    }
    if (!SharesPictureSelection(m_nListKind))
        return;
    CStructure& s = Structure();
    const int index = int(GetListCtrl().GetItemData(change->iItem));
    CObjectInfo object(m_nListKind == ListBonds ? ObjectBond : ObjectAtom, index);
    if (m_nListKind == ListPolyhedra) {
        if (index < 0 || index >= s.polyhedra.polyhedra.GetSize())
            return;
        // The structure selects a polyhedron by its central atom, so the object names that atom,
        // while index remains the polyhedron's own for the flag below.
        object.index = s.polyhedra.polyhedra[index].CentralAtom;
    }
    if (size_t(index) < m_selected.size())
        m_selected[size_t(index)] = (change->uNewState & LVIS_SELECTED) ? 1 : 0;
    s.GetObjectScreenRect(object);
    s.SelectObject(object, -1);
    // Passing this pane as the sender leaves it out of the update; its row and flag are already
    // current.
    GetDocument()->UpdateAllViews(this, HINT_PICTURE_TOGGLE_MARK, &object);
}

void CDataView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == AutoSelectTimerId)
        OnAutoSelectTimer();
}

void CDataView::OnContextMenu(CWnd*, CPoint point)
{
    ShowPanePopup(*this, GetListCtrl(), point, m_nListKind);
}

void CDataView::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    *result = CDRF_DODEFAULT;
    if (m_nListKind != ListConfigurations)
        return;
    switch (draw->nmcd.dwDrawStage) {
    // Each stage has to ask for the next finer one; without both replies the subitem stage, where
    // the colour is set, would not be reached.
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const CStructure& s = Structure();
        const int index = int(draw->nmcd.lItemlParam);
        // The position is -1 while the R-factor column is hidden, and then no cell is coloured.
        if (m_rFactorColumn >= 0 && draw->iSubItem == m_rFactorColumn && index >= 0 &&
            index < s.diff42.results.GetSize()) {
            draw->clrTextBk = RFactorBackground(s.diff42.results[index].rFactor);
            *result = CDRF_NEWFONT;
        } else if (draw->clrTextBk != GetSysColor(COLOR_WINDOW) && draw->clrTextBk != CLR_DEFAULT) {
            // The background set for one cell carries over to the next cells of the row, so the
            // cell after the R-factor has to be set back to the window colour.
            draw->clrTextBk = GetSysColor(COLOR_WINDOW);
            *result = CDRF_NEWFONT;
        }
        break;
    }
    default:
        break;
    }
}

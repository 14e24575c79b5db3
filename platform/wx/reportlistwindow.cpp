#include "reportlistwindow.h"

#include "mirror.h"
#include "painted.h"
#include "toolkittext.h"

#include "platform/ui/msgqueue.h"
#include "platform/ui/view.h"

#include <algorithm>

namespace {

// The tree's point of a click: the rows lie below the heading row.
CPoint TreePoint(const wxPoint& point)
{
    return CPoint(point.x, point.y + LIST_HEADER_HEIGHT);
}

std::set<long> TreeSelection(const CListCtrl& list)
{
    std::set<long> selected;
    POSITION pos = list.GetFirstSelectedItemPosition();
    while (pos)
        selected.insert(list.GetNextSelectedItem(pos));
    return selected;
}

const wxEventTypeTag<wxListEvent> SelectionEvents[] = {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED,
                                                       wxEVT_LIST_ITEM_FOCUSED};

}  // namespace

ReportListWindow::ReportListWindow(wxWindow* parent, CListCtrl* list, const wxPoint& at, const wxSize& size)
    : wxListCtrl(parent, wxID_ANY, at, size,
                 wxLC_REPORT | wxLC_VIRTUAL | ((list->GetStyle() & LVS_SINGLESEL) ? wxLC_SINGLE_SEL : 0) |
                     ((list->GetStyle() & LVS_NOCOLUMNHEADER) ? wxLC_NO_HEADER : 0) |
                     ((list->GetExtendedStyle() & LVS_EX_GRIDLINES) ? wxLC_HRULES | wxLC_VRULES : 0)),
      m_list(list)
{
    // The rows lie in a window of their own beside the heading's, the one the list scrolls,
    // which gets the clicks.
    wxWindow* rows = GetTargetWindow();
    rows->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnClick(event, false); });
    rows->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { OnClick(event, true); });
    rows->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& event) { OnRightButton(event, false); });
    rows->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& event) { OnRightButton(event, true); });
    // Enter on a row: the toolkit activates it (its double-click the clicks above take first).
    Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) {
        if (!WindowMirror::Get().Syncing() && IsWindow(m_list))
            m_list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    });
    for (const wxEventTypeTag<wxListEvent>& type : SelectionEvents)
        Bind(type, &ReportListWindow::OnSelectionEvent, this);
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
        if (WindowMirror::Get().Syncing() || !IsWindow(m_list))
            return;
        RunRefusable(
            [&] { m_list->ClickColumn(event.GetColumn(), CPoint(event.GetPoint().x, LIST_HEADER_HEIGHT / 2)); });
    });
    // The headings are drawn at the rows' sideways position, but the toolkit repaints them as a
    // scroll is asked for, before the rows move: the position they were drawn at is kept, and an
    // idle moment draws them again once the rows stand elsewhere (OnInternalIdle).
    if (wxWindow* headings = Headings())
        headings->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            m_headingsAt = GetViewStart().x;
            event.Skip();
        });
    // Shift turns the wheel sideways, as the desktop's own lists do, by as many steps a notch as the
    // wheel turned sideways moves; the rows pass their wheel on to the list.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        if (!event.ShiftDown() || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0) {
            event.Skip();
            return;
        }
        m_sidewaysTurn += event.GetWheelRotation();
        const int notches = m_sidewaysTurn / event.GetWheelDelta();
        m_sidewaysTurn -= notches * event.GetWheelDelta();
        if (notches != 0)
            Scroll(std::max(GetViewStart().x - notches * event.GetColumnsPerAction(), 0), -1);
    });
    Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) {
        event.Skip();
        const int column = event.GetColumn();
        // The toolkit has the new width once the drag has ended.
        CallAfter([this, column] {
            if (IsWindow(m_list) && column >= 0 && column < GetColumnCount())
                m_list->SetColumnWidth(column, GetColumnWidth(column));
        });
    });
}

ReportListWindow::~ReportListWindow()
{
    for (const wxEventTypeTag<wxListEvent>& type : SelectionEvents)
        Unbind(type, &ReportListWindow::OnSelectionEvent, this);
}

wxWindow* ReportListWindow::Headings() const
{
    for (wxWindow* child : GetChildren())
        if (child != GetTargetWindow())
            return child;
    return nullptr;
}

void ReportListWindow::OnInternalIdle()
{
    wxListCtrl::OnInternalIdle();
    wxWindow* headings = Headings();
    if (headings && m_headingsAt != GetViewStart().x)
        headings->Refresh();
}

void ReportListWindow::OnSelectionEvent(wxListEvent& event)
{
    event.Skip();
    if (!m_applying && !m_taking) {
        m_taking = true;
        CallAfter(&ReportListWindow::TakeSelection);
    }
}

wxString ReportListWindow::OnGetItemText(long item, long column) const
{
    if (!IsWindow(m_list) || item < 0 || item >= m_list->GetItemCount())
        return wxString();
    return ToolkitText(m_list->GetItemText(int(item), int(column)));
}

void ReportListWindow::Mirror(CListCtrl& list)
{
    m_applying = true;
    ApplyColumns(list);
    if (GetItemCount() != list.GetItemCount()) {
        SetItemCount(list.GetItemCount());
        m_shown.clear();
        Refresh();
    }
    ApplyShownRows(list);
    ApplySelection(list);
    m_applying = false;
}

int ReportListWindow::SidewaysStart(bool sameHeadings, int start, int columnsWidth, int shownWidth, int unit)
{
    if (!sameHeadings || unit <= 0)
        return 0;
    const int beyond = std::max(columnsWidth - shownWidth, 0);
    return std::clamp(start, 0, (beyond + unit - 1) / unit);
}

void ReportListWindow::ApplyColumns(CListCtrl& list)
{
    std::string signature;
    std::string headingsSignature;
    std::vector<LVCOLUMN> columns;
    std::vector<CString> headings;
    for (int c = 0;; ++c) {
        char heading[256] = {};
        LVCOLUMN column;
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = int(sizeof heading);
        if (!list.GetColumn(c, &column))
            break;
        headingsSignature += std::string(heading) + '\t' + std::to_string(column.fmt) + '\n';
        signature += std::string(heading) + '\t' + std::to_string(column.fmt) + '\t' + std::to_string(column.cx) + '\n';
        columns.push_back(column);
        headings.emplace_back(heading);
    }
    if (signature == m_columns)
        return;
    const bool sameHeadings = headingsSignature == m_headings;
    m_columns = signature;
    m_headings = headingsSignature;
    DeleteAllColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
        const int format = columns[c].fmt & 0x3;
        AppendColumn(ToolkitText(headings[c]),
                     format == LVCFMT_RIGHT    ? wxLIST_FORMAT_RIGHT
                     : format == LVCFMT_CENTER ? wxLIST_FORMAT_CENTRE
                                               : wxLIST_FORMAT_LEFT,
                     columns[c].cx);
    }
    m_shown.clear();
    // The position sideways comes back within the new columns, or to the first of another list's,
    // as the tree's list, emptied of its columns, did; the toolkit keeps it as far as it can.
    int columnsWidth = 0;
    for (int c = 0; c < GetColumnCount(); ++c)
        columnsWidth += GetColumnWidth(c);
    int unit = 0;
    GetScrollPixelsPerUnit(&unit, nullptr);
    const int start = GetViewStart().x;
    const int wanted = SidewaysStart(sameHeadings, start, columnsWidth, GetTargetWindow()->GetClientSize().x, unit);
    if (wanted != start)
        Scroll(wanted, -1);
}

void ReportListWindow::ApplyShownRows(CListCtrl& list)
{
    // The texts may change without the count: the rows in sight are read again and repainted
    // when any differs.
    const long count = list.GetItemCount();
    const long top = std::clamp<long>(GetTopItem(), 0, count);
    const long end = std::min<long>(count, top + GetCountPerPage() + 1);
    std::string shown = std::to_string(top) + '\n';
    for (long item = top; item < end; ++item)
        for (int c = 0; c < std::max(GetColumnCount(), 1); ++c)
            shown += std::string(list.GetItemText(int(item), c).GetString()) + '\t';
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (end > top)
        RefreshItems(top, end - 1);
}

void ReportListWindow::ApplySelection(CListCtrl& list)
{
    const std::set<long> selected = TreeSelection(list);
    if (selected != m_selected) {
        for (const long item : m_selected)
            if (!selected.count(item) && item < GetItemCount())
                SetItemState(item, 0, wxLIST_STATE_SELECTED);
        for (const long item : selected)
            if (!m_selected.count(item))
                SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        m_selected = selected;
    }
    const long focused = list.GetNextItem(-1, LVNI_FOCUSED);
    if (focused != m_focused) {
        m_focused = focused;
        // The item the tree moves to comes into sight.
        if (focused >= 0) {
            SetItemState(focused, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
            EnsureVisible(focused);
        }
    }
}

void ReportListWindow::CellAt(const wxPoint& point, long& item, int& column) const
{
    int flags = 0;
    item = HitTest(point, flags);
    if (!(flags & wxLIST_HITTEST_ONITEM))
        item = -1;
    const int x = CalcUnscrolledPosition(point).x;
    column = -1;
    for (int c = 0, left = 0; c < GetColumnCount(); ++c) {
        const int width = GetColumnWidth(c);
        if (x >= left && x < left + width) {
            column = c;
            break;
        }
        left += width;
    }
}

void ReportListWindow::OnClick(wxMouseEvent& event, bool twice)
{
    // The tree decides what a click selects; the next sync shows it.
    SetFocus();
    if (WindowMirror::Get().Syncing() || !IsWindow(m_list))
        return;
    long item = -1;
    int column = -1;
    CellAt(event.GetPosition(), item, column);
    const UINT keys = UINT(MouseKeyFlags(event));
    const CPoint point = TreePoint(event.GetPosition());
    RunRefusable([&] {
        // A press makes the list's view the active one, as a press in the tree does, so that the
        // commands a click leads to reach it.
        ActivateViewOnPress(m_list);
        if (twice)
            m_list->DoubleClickItem(int(item), std::max(column, 0), keys, point);
        else
            m_list->ClickItem(int(item), std::max(column, 0), keys, point);
    });
}

void ReportListWindow::OnRightButton(wxMouseEvent& event, bool released)
{
    SetFocus();
    if (WindowMirror::Get().Syncing() || !IsWindow(m_list))
        return;
    long item = -1;
    int column = -1;
    CellAt(event.GetPosition(), item, column);
    RunRefusable([&] {
        if (!released) {
            // The row under the pointer becomes the selection unless it is part of it already.
            ActivateViewOnPress(m_list);
            if (item >= 0 && !(m_list->GetItemState(int(item), LVIS_SELECTED) & LVIS_SELECTED))
                m_list->ClickItem(int(item), std::max(column, 0), 0, TreePoint(event.GetPosition()));
            return;
        }
        // The context menu follows the release, at the pointer in screen coordinates; the list's
        // owner shows it, as a list control leaves it to its parent.
        const wxPoint screen = GetTargetWindow()->ClientToScreen(event.GetPosition());
        if (CWnd* owner = m_list->GetParent())
            owner->SendMessage(WM_CONTEXTMENU, WPARAM(m_list),
                               LPARAM(MAKELONG(WORD(short(screen.x)), WORD(short(screen.y)))));
    });
}

void ReportListWindow::TakeSelection()
{
    m_taking = false;
    if (!IsWindow(m_list) || WindowMirror::Get().Syncing())
        return;
    std::set<long> selected;
    for (long item = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.insert(item);
    const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const std::set<long> tree = TreeSelection(*m_list);
    for (const long item : tree)
        if (!selected.count(item))
            m_list->SetItemState(int(item), 0, LVIS_SELECTED);
    for (const long item : selected)
        if (!tree.count(item))
            m_list->SetItemState(int(item), LVIS_SELECTED, LVIS_SELECTED);
    if (focused >= 0 && !(m_list->GetItemState(int(focused), LVIS_FOCUSED) & LVIS_FOCUSED))
        m_list->SetItemState(int(focused), LVIS_FOCUSED, LVIS_FOCUSED);
    m_selected = selected;
    m_focused = focused;
}

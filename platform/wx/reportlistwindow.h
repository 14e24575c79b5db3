// A report list on screen: the toolkit's virtual list, whose rows it reads from the tree's list
// control as they are shown, so that a long list costs no more than a short one. The tree's
// columns, item count, selection and focus are taken on every sync; what the user does goes to
// the tree as its own clicks (NM_CLICK, NM_DBLCLK, LVN_COLUMNCLICK), Enter (NM_RETURN), context
// menus (WM_CONTEXTMENU to the list's owner) and selection changes (LVN_ITEMCHANGED); a press
// activates the list's view; a column the user widens is widened in the tree. The headings keep
// the rows' sideways position, however the rows moved.
#pragma once

#include "platform/ui/listctrl.h"

#include <wx/listctrl.h>

#include <set>
#include <string>

class ReportListWindow : public wxListCtrl {
public:
    ReportListWindow(wxWindow* parent, CListCtrl* list, const wxPoint& at, const wxSize& size);
    // The toolkit's list deselects its rows as it goes, after this part of the window is gone.
    ~ReportListWindow() override;

    // Takes the list's columns, count, shown texts, selection and focus.
    void Mirror(CListCtrl& list);
    // The sideways position, in steps of unit pixels, that a list scrolled to start takes when its
    // columns change: other headings make another list, which starts at its first column; new
    // widths keep the position, but no further than where the columns' end (columnsWidth pixels)
    // comes in sight in the shownWidth.
    static int SidewaysStart(bool sameHeadings, int start, int columnsWidth, int shownWidth, int unit);

    // Repaints the headings when the rows have moved sideways since they were drawn.
    void OnInternalIdle() override;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    // The headings' window above the rows; none for a list without headings.
    wxWindow* Headings() const;
    void ApplyColumns(CListCtrl& list);
    void ApplyShownRows(CListCtrl& list);
    void ApplySelection(CListCtrl& list);
    // The item and column under a point of the rows' window; -1 for none.
    void CellAt(const wxPoint& point, long& item, int& column) const;
    void OnClick(wxMouseEvent& event, bool twice);
    // The right button selects the row under it on its press and asks for the context menu on
    // its release.
    void OnRightButton(wxMouseEvent& event, bool released);
    void OnSelectionEvent(wxListEvent& event);
    // The toolkit's selection, after the user changed it with the keys, becomes the tree's.
    void TakeSelection();

    CListCtrl* m_list;
    std::string m_columns;  // the columns as last applied
    std::string m_headings;  // their headings and alignments
    int m_headingsAt = 0;  // the sideways position the headings were last drawn at
    int m_sidewaysTurn = 0;  // the part of a notch that Shift and the wheel turned
    std::string m_shown;  // the texts of the rows last shown
    std::set<long> m_selected;  // as last applied or taken
    long m_focused = -1;
    bool m_applying = false;
    bool m_taking = false;
};

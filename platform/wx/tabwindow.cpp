/*
 * Shows a tab control's tabs in a toolkit notebook and leaves the choice of tab to the control.
 * Mirror copies titles and current tab from the control; a user's click goes the other way, being
 * vetoed here and handed to the control, whose answer appears at the next Mirror. m_applying marks
 * the changes Mirror makes itself, so that they are not taken for clicks.
 */
#include "tabwindow.h"

#include "mirror.h"
#include "toolkittext.h"

#include "platform/ui/msgqueue.h"

#include <vector>

namespace {

CString TabText(const CTabCtrl& tabs, int index)
{
    char text[256] = {};
    TCITEM tab;
    tab.mask = TCIF_TEXT;
    tab.pszText = text;
    tab.cchTextMax = int(sizeof text);
    tabs.GetItem(index, &tab);
    return text;
}

}  // namespace

TabWindow::TabWindow(wxWindow* parent, CTabCtrl* tabs, const wxPoint& at, const wxSize& size)
    : wxAuiNotebook(parent, wxID_ANY, at, size, wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS), m_tabs(tabs)
{
    SetTabCtrlHeight(TAB_ROW_HEIGHT + TAB_BORDER);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGING, [this](wxAuiNotebookEvent& event) {
        if (m_applying || WindowMirror::Get().Syncing()) {
            event.Skip();
            return;
        }
        // The tree chooses, or keeps the current tab; the next sync shows which.
        event.Veto();
        if (!IsWindow(m_tabs))
            return;
        RunRefusable([&] { m_tabs->SetCurFocus(event.GetSelection()); });
    });
}

void TabWindow::Mirror(CTabCtrl& tabs)
{
    m_applying = true;
    std::vector<CString> titles;
    std::string signature;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        titles.push_back(TabText(tabs, i));
        signature += std::string(titles.back().GetString()) + '\n';
    }
    // Pages are rebuilt only when a title, their number or their order changed. The line break
    // after each title keeps "A", "BC" apart from "AB", "C".
    if (signature != m_titles) {
        m_titles = signature;
        DeleteAllPages();
        for (const CString& title : titles)
            AddPage(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(0, 0)), ToolkitText(title));
    }
    // A control without a current tab gives -1, which leaves the strip's selection as it is.
    // ChangeSelection, unlike SetSelection, sends no page events.
    const int current = tabs.GetCurSel();
    if (current >= 0 && current < int(GetPageCount()) && GetSelection() != current)
        ChangeSelection(size_t(current));
    m_applying = false;
}

/*
 * Draws the tabs from a stored snapshot of the frame's MDI children and turns a click on one into
 * an activation in the tree. ShowTabs measures the titles and stores the snapshot, OnPaint draws
 * from it and OnClick looks the mouse position up in it, so a click finds the tab that was last
 * laid out. A click changes the tree alone; the white tab moves at the next ShowTabs.
 */
#include "mditabstrip.h"

#include "toolkittext.h"
#include "platform/ui/msgqueue.h"
#include "platform/ui/view.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace {

// A tab is as wide as its title with a margin on either side, within these bounds.
constexpr int kMargin = 12;
constexpr int kNarrowest = 60;
constexpr int kWidest = 240;
// The strip's ground, an inactive tab, and the active one.
const wxColour kGround(240, 240, 240);
const wxColour kInactive(214, 214, 214);
const wxColour kActive(255, 255, 255);
const wxColour kEdge(160, 160, 160);

}  // namespace

MdiTabStrip::MdiTabStrip(wxWindow* parent, CMDIFrameWnd* frame)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, MDI_TAB_HEIGHT)), m_frame(frame)
{
    // The buffered paint DC in OnPaint needs this style, and the toolkit then leaves the ground to
    // OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MdiTabStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &MdiTabStrip::OnClick, this);
}

void MdiTabStrip::ShowTabs(CMDIFrameWnd& frame, int width)
{
    if (GetRect() != wxRect(0, 0, width, MDI_TAB_HEIGHT))
        SetSize(0, 0, width, MDI_TAB_HEIGHT);
    std::vector<Tab> tabs;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    int x = 0;
    for (CMDIChildWnd* child : frame.GetMDITabs()) {
        CString title;
        child->GetWindowText(title);
        const wxString shown = ToolkitText(title);
        // A title 100 pixels wide gives a tab of 124; one of 20 gives 44, raised to 60; one of 300
        // gives 324, cut to 240.
        const int tabWidth = std::clamp(dc.GetTextExtent(shown).x + 2 * kMargin, kNarrowest, kWidest);
        tabs.push_back({child, shown, wxRect(x, 2, tabWidth, MDI_TAB_HEIGHT - 2)});
        x += tabWidth + 1;
    }
    CMDIChildWnd* active = frame.MDIGetActive();
    if (tabs == m_tabs && active == m_active)
        return;
    m_tabs = std::move(tabs);
    m_active = active;
    Refresh(false);
}

void MdiTabStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(kGround));
    dc.Clear();
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(kEdge));
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    for (const Tab& tab : m_tabs) {
        const bool active = tab.child == m_active;
        // The active tab opens into the document below it.
        dc.SetPen(wxPen(kEdge));
        dc.SetBrush(wxBrush(active ? kActive : kInactive));
        dc.DrawRectangle(tab.rect.x, tab.rect.y, tab.rect.width, tab.rect.height + (active ? 1 : 0));
        dc.SetClippingRegion(tab.rect.x + 2, tab.rect.y, tab.rect.width - 4, tab.rect.height);
        const wxSize extent = dc.GetTextExtent(tab.title);
        // A title too wide for its tab starts 2 pixels in, so its beginning shows and the clipping
        // cuts its end.
        dc.DrawText(tab.title, tab.rect.x + std::max((tab.rect.width - extent.x) / 2, 2),
                    tab.rect.y + (tab.rect.height - extent.y) / 2);
        dc.DestroyClippingRegion();
    }
}

void MdiTabStrip::OnClick(wxMouseEvent& event)
{
    event.Skip();
    const auto tab =
        std::find_if(m_tabs.begin(), m_tabs.end(), [&](const Tab& t) { return t.rect.Contains(event.GetPosition()); });
    // The snapshot may name a child destroyed since the last ShowTabs, so the pointers are checked
    // before use.
    if (tab == m_tabs.end() || !IsWindow(m_frame) || !IsWindow(tab->child))
        return;
    // The tab's document takes the keyboard too, as when its window is clicked.
    m_frame->MDIActivate(tab->child);
    if (CView* view = tab->child->GetActiveView())
        view->SetFocus();
}

/*
 * Keeps a pane's content in a window that stays hidden until the pointer enters or clicks the tab
 * at the site's edge. The tab is the site's child and the slide-out its sibling, so Place adds the
 * site's position for the second only. SlideOut starts a timer whose ticks run WatchPointer, which
 * calls SlideIn once the pointer has stayed away. Both windows are weak references, because a
 * parent may destroy them before this object goes; Place, SlideOut, SlideIn and the destructor
 * test them first.
 */
#include "autohidepane.h"

#include "platform/ui/dockpane.h"

#include <wx/aui/dockart.h>
#include <wx/dcbuffer.h>

#include <algorithm>

namespace {

// How often the pointer is looked for while the pane is out, and after how many looks away from
// it the pane slides back.
constexpr int WatchInterval = 100;
constexpr int TicksBeforeSlidingIn = 4;
// The room around the tab's text.
constexpr int TabMargin = 8;

}  // namespace

AutoHidePane::AutoHidePane(wxWindow* site, wxWindow* shown, wxAuiDockArt& art, std::function<void()> pinned)
    : m_site(site), m_shown(shown), m_art(art), m_pinned(std::move(pinned))
{
    wxWindow* tab = new wxWindow(site, wxID_ANY);
    // wxAutoBufferedPaintDC, which the paint handler uses, needs this style; the handler then has
    // to cover the whole window itself.
    tab->SetBackgroundStyle(wxBG_STYLE_PAINT);
    tab->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintTab(); });
    tab->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) { SlideOut(); });
    tab->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { IsSlidOut() ? SlideIn() : SlideOut(); });
    m_tab = tab;

    // Over the view, which is the site's sibling: the slide-out is the site's sibling too.
    wxWindow* slide = new wxWindow(site->GetParent(), wxID_ANY);
    slide->SetBackgroundStyle(wxBG_STYLE_PAINT);
    slide->Hide();
    slide->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintCaption(); });
    // The callback is copied and queued, so it runs after this handler has returned and does not
    // reach through this object while it runs.
    slide->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        if (PinRect().Contains(event.GetPosition()))
            m_slide->CallAfter([pinned = m_pinned] { pinned(); });
    });
    slide->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const int caption = m_art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        const wxSize size = m_slide->GetClientSize();
        // The content gets what the caption leaves: in a slide-out 300 high with a caption of 20
        // it is 280 high, and never less than 1.
        m_shown->SetSize(0, caption, size.x, std::max(size.y - caption, 1));
        m_slide->Refresh();
    });
    m_slide = slide;
    shown->Reparent(slide);
    shown->Show();
    m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WatchPointer(); });
}

AutoHidePane::~AutoHidePane()
{
    m_watch.Stop();
    // The content goes back to the site before the slide-out, which would take it along.
    if (m_slide && m_shown->GetParent() == m_slide.get())
        m_shown->Reparent(m_site);
    if (m_slide)
        m_slide->Destroy();
    if (m_tab)
        m_tab->Destroy();
}

void AutoHidePane::Place(const wxString& title, bool left, int width, bool visible)
{
    if (!m_tab || !m_slide)
        return;
    m_title = title;
    m_left = left;
    m_width = width;
    const wxSize site = m_site->GetClientSize();
    const int tabWidth = std::min(AutoHideTabWidth, site.x);
    wxClientDC measure(m_tab.get());
    measure.SetFont(m_tab->GetFont());
    // A title measuring 60 gives a tab 76 long, with a margin at both ends, cut to the site's
    // height.
    const int length = std::min(measure.GetTextExtent(title).x + 2 * TabMargin, site.y);
    m_tab->SetSize(left ? 0 : site.x - tabWidth, 0, tabWidth, std::max(length, 1));
    const wxPoint origin = m_site->GetPosition();
    const int slideWidth = std::max(std::min(width, site.x - tabWidth), 1);
    // On the right the slide-out ends where the tab begins: with a site 300 wide, a tab of 20 and
    // a pane of 100, it starts 180 from the site's left and ends at 280.
    m_slide->SetSize(origin.x + (left ? tabWidth : site.x - tabWidth - slideWidth), origin.y, slideWidth,
                     std::max(site.y, 1));
    m_tab->Show(visible);
    m_tab->Refresh();
    if (!visible)
        SlideIn();
}

void AutoHidePane::SlideOut()
{
    if (!m_slide || IsSlidOut())
        return;
    m_slide->Show();
    m_slide->Raise();
    // The last slide-in left the count at its limit, so without this the first look away would
    // hide the pane again.
    m_ticksAway = 0;
    m_watch.Start(WatchInterval);
}

void AutoHidePane::SlideIn()
{
    m_watch.Stop();
    if (m_slide)
        m_slide->Hide();
}

void AutoHidePane::WatchPointer()
{
    if (!m_slide || !m_tab) {
        m_watch.Stop();
        return;
    }
    const wxPoint pointer = wxGetMousePosition();
    const bool near = m_slide->GetScreenRect().Contains(pointer) || m_tab->GetScreenRect().Contains(pointer);
    // A button held down (a drag in the pane, a sash) keeps it out.
    m_ticksAway = near || wxGetMouseState().LeftIsDown() ? 0 : m_ticksAway + 1;
    // Only looks away in a row count: at 100 ms apart, the fourth hides the pane after about 400
    // ms, while one look that finds the pointer near starts again from 0.
    if (m_ticksAway >= TicksBeforeSlidingIn)
        SlideIn();
}

void AutoHidePane::PaintTab()
{
    wxAutoBufferedPaintDC dc(m_tab.get());
    const wxSize size = m_tab->GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetFont(m_tab->GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    // The title reads downwards, its top towards the view.
    const int height = dc.GetCharHeight();
    // Turned by 270 degrees, the text's height extends to the left of the starting point, so that
    // point is the right edge of the centred text: a tab 22 wide and text 14 high give 18, and the
    // text covers 4 to 18.
    dc.DrawRotatedText(m_title, (size.x + height) / 2, TabMargin, 270);
}

wxRect AutoHidePane::PinRect() const
{
    const int caption = m_art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    const int button = m_art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    const int width = m_slide ? m_slide->GetClientSize().x : 0;
    // Painting and the click test share this rectangle, so they cannot drift apart. A width of
    // 200, a caption of 20 and a button of 14 put it at 183, 3.
    return wxRect(width - button - 3, (caption - button) / 2, button, button);
}

void AutoHidePane::PaintCaption()
{
    wxAutoBufferedPaintDC dc(m_slide.get());
    const wxSize size = m_slide->GetClientSize();
    const int caption = m_art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    wxAuiPaneInfo info;
    info.Caption(m_title).PinButton(true);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);
    m_art.DrawCaption(dc, m_slide.get(), m_title, wxRect(0, 0, size.x, caption), info);
    m_art.DrawPaneButton(dc, m_slide.get(), wxAUI_BUTTON_PIN, wxAUI_BUTTON_STATE_NORMAL, PinRect(), info);
}

/*
 * Passes help requests to the base class and gives it a callback, ShowPage, that shows a page in a
 * window of the program. After a request that succeeds, a timer polls the openers until
 * ServeOpeners returns false. The page window is built on demand and belongs to the toolkit, so
 * m_pages is cleared when its frame goes and the next page builds another.
 */
#include "helpwindow.h"

#include "toolkittext.h"

#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/wx.h>

namespace {

// How often the openers are asked whether they have ended, in milliseconds.
constexpr int OpenerWatchInterval = 100;

}  // namespace

ToolkitHelp::ToolkitHelp() : CDesktopHelp([this](const CString& page) { return ShowPage(page); }) {}

// Defined here, where wxTimer is a complete type, as the unique_ptr needs to delete it.
ToolkitHelp::~ToolkitHelp() = default;

bool ToolkitHelp::Show(const HelpRequest& request)
{
    const bool shown = CDesktopHelp::Show(request);
    if (shown && !m_openerWatch) {
        m_openerWatch = std::make_unique<wxTimer>();
        m_openerWatch->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!ServeOpeners())
                m_openerWatch->Stop();
        });
    }
    // The timer may have stopped itself after an earlier request, so it is started again; one
    // still running keeps its beat.
    if (shown && m_openerWatch && !m_openerWatch->IsRunning())
        m_openerWatch->Start(OpenerWatchInterval);
    return shown;
}

bool ToolkitHelp::ShowPage(const CString& page)
{
    if (!m_pages) {
        auto* frame = new wxFrame(wxTheApp->GetTopWindow(), wxID_ANY, "Help", wxDefaultPosition, wxSize(760, 640));
        auto* back = new wxButton(frame, wxID_BACKWARD, "&Back");
        auto* forward = new wxButton(frame, wxID_FORWARD, "&Forward");
        m_pages = new wxHtmlWindow(frame);
        // The page's title names the window.
        m_pages->SetRelatedFrame(frame, "%s");
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(back, 0, wxALL, 4);
        buttons->Add(forward, 0, wxTOP | wxBOTTOM, 4);
        auto* layout = new wxBoxSizer(wxVERTICAL);
        layout->Add(buttons);
        layout->Add(m_pages, 1, wxEXPAND);
        frame->SetSizer(layout);
        back->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pages->HistoryBack(); });
        forward->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pages->HistoryForward(); });
        back->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_pages->HistoryCanBack()); });
        forward->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_pages->HistoryCanForward()); });
        // Destroy events of child windows climb to the frame as well, so only the frame's own
        // clears m_pages.
        frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == frame)
                m_pages = nullptr;
            event.Skip();
        });
        frame->CentreOnParent();
    }
    // A page that fails to load returns before Show, so a frame just built stays hidden and is
    // kept for the next page.
    if (!m_pages->LoadPage(ToolkitText(page)))
        return false;
    wxWindow* frame = m_pages->GetParent();
    frame->Show();
    frame->Raise();
    return true;
}

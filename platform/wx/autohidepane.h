// An auto-hidden docking pane on screen: a tab at the docking site's edge with the pane's title
// written along it, and the pane itself, which slides out beside the tab over the view when the
// tab is pointed at or clicked, and back once the pointer has left both for a moment. The pane
// slides out under a caption whose pin button docks it again.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/wx.h>

#include <functional>

class AutoHidePane {
public:
    // shown, the window the pane's content lies in, moves into the slide-out until the object
    // goes; pinned runs when the user pins the pane again.
    AutoHidePane(wxWindow* site, wxWindow* shown, wxAuiDockArt& art, std::function<void()> pinned);
    ~AutoHidePane();
    AutoHidePane(const AutoHidePane&) = delete;
    AutoHidePane& operator=(const AutoHidePane&) = delete;

    // Lays the tab and the slide-out out along the site's left or right edge, the slide-out at
    // the pane's width, and shows the tab or hides both.
    void Place(const wxString& title, bool left, int width, bool visible);
    void SlideOut();
    void SlideIn();
    bool IsSlidOut() const { return m_slide && m_slide->IsShown(); }

private:
    void PaintTab();
    void PaintCaption();
    wxRect PinRect() const;
    // Slides the pane back once the pointer has stayed away from it and its tab for a moment.
    void WatchPointer();

    wxWindow* m_site;
    wxWindow* m_shown;
    wxAuiDockArt& m_art;
    std::function<void()> m_pinned;
    wxWeakRef<wxWindow> m_tab;
    wxWeakRef<wxWindow> m_slide;
    wxString m_title;
    bool m_left = false;
    int m_width = 0;
    int m_ticksAway = 0;
    wxTimer m_watch;
};

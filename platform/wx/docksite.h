// Where a frame's docking panes stand on screen: a window over the part of the frame's client
// area that the tree gives its panes and its view (the MDI client), laid out by the toolkit's
// docking manager. Each pane is a pane of the manager with the tree's title, at the tree's edge
// and width, shown, hidden or floating as in the tree; the view stays above the site at its own
// place. What the user does to a pane (drags its border, closes it, floats it, docks it again)
// is handed to the tree, which lays the frame out anew. A pane the tree auto-hides leaves the
// manager for a tab at the site's edge (autohidepane.h); its caption's pin button unpins it there,
// the slid-out pane's pin docks it again.
#pragma once

#include "autohidepane.h"

#include "platform/ui/dockpane.h"
#include "platform/ui/frame.h"

#include <wx/aui/framemanager.h>
#include <wx/wx.h>

#include <map>
#include <memory>
#include <set>

class DockSite : public wxWindow {
public:
    // The site of the frame's client window, made when there is none yet.
    static DockSite& Of(wxWindow* client, CFrameWnd* frame);
    ~DockSite() override;

    // A pane for the tree's docking pane: the window its children go into.
    wxWindow* AddPane(CDockablePane* pane);
    // Brings the site and the pane in line with the tree.
    void ApplyPane(CDockablePane& pane, wxWindow* shown);

private:
    // What was last applied to a pane, so that the manager lays out only after a change.
    struct Applied {
        bool visible = false;
        bool floating = false;
        bool autoHide = false;
        DWORD edge = 0;
        int width = 0;
        wxRect floatRect;

        bool operator==(const Applied&) const = default;
    };

    DockSite(wxWindow* client, CFrameWnd* frame);
    // The tree's rectangle of the panes and the view, in the frame's client coordinates.
    wxRect TreeArea() const;
    // The user changed the layout: the tree takes each pane's state as the manager shows it.
    void ReportPanes();
    CDockablePane* TreePaneOf(const wxWindow* shown) const;
    // The pane leaves the manager for its tab, and comes back to it.
    void BeginAutoHide(wxWindow* shown);
    void EndAutoHide(wxWindow* shown);

    CFrameWnd* m_frame;
    wxAuiManager m_manager;
    std::map<wxWindow*, CDockablePane*> m_panes;
    std::map<wxWindow*, Applied> m_applied;
    std::set<wxWindow*> m_floating;  // the floating windows whose moves are watched
    std::map<wxWindow*, std::unique_ptr<AutoHidePane>> m_autoHidden;
    std::map<wxWindow*, wxAuiPaneInfo> m_detached;  // the auto-hidden panes' places in the manager
    bool m_applying = false;
};

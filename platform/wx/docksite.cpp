#include "docksite.h"

#include "mirror.h"
#include "toolkittext.h"
#include "platform/ui/msgqueue.h"

#include <wx/aui/dockart.h>

#include <algorithm>

namespace {

CRect TreeRect(const CWnd& window, const CFrameWnd& frame)
{
    CRect rect;
    window.GetWindowRect(&rect);
    CPoint origin(0, 0);
    frame.ClientToScreen(&origin);
    rect.OffsetRect(-origin.x, -origin.y);
    return rect;
}

}  // namespace

DockSite& DockSite::Of(wxWindow* client, CFrameWnd* frame)
{
    for (wxWindow* child : client->GetChildren())
        if (auto* site = dynamic_cast<DockSite*>(child))
            return *site;
    // The view and the bars stand above the site, which shows through only where the panes are:
    // the toolkit draws its children in the order they joined their parent.
    const wxWindowList before = client->GetChildren();
    auto* site = new DockSite(client, frame);
    for (wxWindow* child : before) {
        child->Reparent(site);
        child->Reparent(client);
    }
    return *site;
}

DockSite::DockSite(wxWindow* client, CFrameWnd* frame) : wxWindow(client, wxID_ANY), m_frame(frame)
{
    m_manager.SetManagedWindow(this);
    m_manager.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_RECTANGLE_HINT);
    m_manager.AddPane(new wxWindow(this, wxID_ANY), wxAuiPaneInfo().Name("view").CenterPane());
    Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        wxAuiPaneInfo* info = event.GetPane();
        CDockablePane* pane = info ? TreePaneOf(info->window) : nullptr;
        if (!pane)
            return;
        m_applied[info->window].visible = false;
        pane->ShowPane(FALSE, FALSE, FALSE);
    });
    // The pin of a docked pane unpins it: the tree auto-hides it at its edge. The manager handles
    // its buttons itself (it floats a pinned pane) before this window hears of them.
    m_manager.Bind(wxEVT_AUI_PANE_BUTTON, [this](wxAuiManagerEvent& event) {
        wxAuiPaneInfo* info = event.GetPane();
        CDockablePane* pane = info ? TreePaneOf(info->window) : nullptr;
        if (event.GetButton() != wxAUI_BUTTON_PIN || !pane || pane->IsFloating()) {
            event.Skip();
            return;
        }
        CallAfter([this, shown = info->window] {
            if (CDockablePane* unpinned = TreePaneOf(shown))
                unpinned->SetAutoHideMode(TRUE, unpinned->GetCurrentAlignment());
        });
    });
}

DockSite::~DockSite()
{
    // A floating window asks its manager as it goes: it goes first, its pane back here.
    m_panes.clear();
    m_autoHidden.clear();
    wxAuiPaneInfoArray& panes = m_manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& info = panes.Item(i);
        if (!info.frame)
            continue;
        wxWindow* floating = info.frame;
        info.window->Reparent(this);
        info.frame = nullptr;
        delete floating;
    }
    m_manager.UnInit();
    // The panes' destroy handlers read this site's members: the children go while those still live.
    DestroyChildren();
}

wxWindow* DockSite::AddPane(CDockablePane* pane)
{
    auto* shown = new wxWindow(this, wxID_ANY);
    CString title;
    pane->GetWindowText(title);
    m_manager.AddPane(shown, wxAuiPaneInfo()
                                 .Name(wxString::Format("pane%d", pane->GetDlgCtrlID()))
                                 .Caption(ToolkitText(title))
                                 .Right()
                                 .TopDockable(false)
                                 .BottomDockable(false)
                                 .CloseButton(true)
                                 .PinButton(true)
                                 .MaximizeButton(false)
                                 .DestroyOnClose(false)
                                 .Hide());
    m_panes[shown] = pane;
    // The manager lays out after the user's drag, click or drop: the tree hears of it after.
    shown->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!m_applying && !WindowMirror::Get().Syncing())
            CallAfter([this] { ReportPanes(); });
    });
    shown->Bind(wxEVT_DESTROY, [this, shown](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetWindow() != shown || !m_panes.count(shown))
            return;
        m_manager.DetachPane(shown);
        m_panes.erase(shown);
        m_applied.erase(shown);
        m_autoHidden.erase(shown);
        m_detached.erase(shown);
    });
    return shown;
}

CDockablePane* DockSite::TreePaneOf(const wxWindow* shown) const
{
    const auto it = m_panes.find(const_cast<wxWindow*>(shown));
    return it != m_panes.end() && IsWindow(it->second) ? it->second : nullptr;
}

wxRect DockSite::TreeArea() const
{
    CRect area;
    if (CWnd* view = m_frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)))
        area = TreeRect(*view, *m_frame);
    for (const auto& [shown, pane] : m_panes) {
        if (!IsWindow(pane) || !pane->IsVisible() || pane->IsFloating())
            continue;
        CRect rect = TreeRect(*pane, *m_frame);
        // An auto-hidden pane stands over the view; the site holds its tab's room beside it.
        if (pane->IsAutoHideMode())
            rect = pane->GetCurrentAlignment() == CBRS_ALIGN_LEFT
                       ? CRect(rect.left - AutoHideTabWidth, rect.top, rect.left, rect.bottom)
                       : CRect(rect.right, rect.top, rect.right + AutoHideTabWidth, rect.bottom);
        area.UnionRect(CRect(area), rect);
    }
    return wxRect(area.left, area.top, std::max(int(area.Width()), 1), std::max(int(area.Height()), 1));
}

void DockSite::ApplyPane(CDockablePane& pane, wxWindow* shown)
{
    m_applying = true;
    const wxRect area = TreeArea();
    if (GetRect() != area)
        SetSize(area);
    Applied want;
    want.visible = pane.IsVisible() != FALSE;
    want.floating = pane.IsFloating() != FALSE;
    want.autoHide = pane.IsAutoHideMode() && !want.floating;
    want.edge = pane.GetCurrentAlignment();
    want.width = pane.GetDockedWidth();
    if (want.floating) {
        CRect place;
        pane.GetWindowRect(&place);
        want.floatRect = wxRect(place.left, place.top, place.Width(), place.Height());
    }
    if (want.autoHide && !m_applied[shown].autoHide)
        BeginAutoHide(shown);
    else if (!want.autoHide && m_applied[shown].autoHide)
        EndAutoHide(shown);
    CString title;
    pane.GetWindowText(title);
    if (want.autoHide) {
        m_applied[shown] = want;
        m_autoHidden.at(shown)->Place(ToolkitText(title), want.edge == CBRS_ALIGN_LEFT, want.width, want.visible);
        m_applying = false;
        return;
    }
    wxAuiPaneInfo& info = m_manager.GetPane(shown);
    if (info.IsOk() && want != m_applied[shown]) {
        const Applied was = m_applied[shown];
        m_applied[shown] = want;
        info.Caption(ToolkitText(title)).Show(want.visible);
        // The tree's width holds the sash beside the pane.
        const int sash = m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
        const int border = m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
        if (want.floating) {
            info.Float().FloatingPosition(want.floatRect.GetPosition()).FloatingSize(want.floatRect.GetSize());
        } else {
            info.Dock().Direction(want.edge == CBRS_ALIGN_LEFT ? wxAUI_DOCK_LEFT : wxAUI_DOCK_RIGHT);
            info.BestSize(std::max(want.width - sash - 2 * border, 1), -1);
            // Floated by the user, it keeps its size.
            CRect place;
            pane.GetWindowRect(&place);
            info.FloatingSize(std::max(want.width, 1), std::max(int(place.Height()), 1));
        }
        // A dock keeps its width once laid out: a new width is a new dock, which the manager would
        // keep within a third of the site unless the pane asks for at least that width.
        if (!want.floating && (was.width != want.width || was.floating || was.autoHide || was.edge != want.edge)) {
            wxAuiPaneInfo kept = info;
            kept.MinSize(kept.best_size.x, -1);
            m_manager.DetachPane(shown);
            m_manager.Update();
            m_manager.AddPane(shown, kept);
            m_manager.Update();
            // The user may make it narrower again.
            m_manager.GetPane(shown).MinSize(-1, -1);
        } else {
            m_manager.Update();
        }
    }
    m_applying = false;
}

void DockSite::BeginAutoHide(wxWindow* shown)
{
    m_detached[shown] = m_manager.GetPane(shown);
    m_manager.DetachPane(shown);
    m_manager.Update();
    m_autoHidden[shown] = std::make_unique<AutoHidePane>(this, shown, *m_manager.GetArtProvider(), [this, shown] {
        if (CDockablePane* pane = TreePaneOf(shown))
            pane->SetAutoHideMode(FALSE, pane->GetCurrentAlignment());
    });
}

void DockSite::EndAutoHide(wxWindow* shown)
{
    m_autoHidden.erase(shown);
    const wxAuiPaneInfo info = m_detached[shown];
    m_detached.erase(shown);
    m_manager.AddPane(shown, info);
    m_manager.Update();
}

void DockSite::ReportPanes()
{
    if (m_applying)
        return;
    const int sash = m_manager.GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    for (const auto& [shown, tree] : m_panes) {
        CDockablePane* pane = TreePaneOf(shown);
        const wxAuiPaneInfo& info = m_manager.GetPane(shown);
        if (!pane || !info.IsOk() || !info.IsShown())
            continue;
        if (info.IsFloating()) {
            // The floating window moves on its own: the tree hears of each move.
            if (info.frame && m_floating.insert(info.frame).second) {
                info.frame->Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
                    event.Skip();
                    if (!m_applying && !WindowMirror::Get().Syncing())
                        CallAfter([this] { ReportPanes(); });
                });
                info.frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
                    event.Skip();
                    m_floating.erase(event.GetWindow());
                });
            }
            const wxRect rect =
                info.frame ? info.frame->GetScreenRect() : wxRect(info.floating_pos, info.floating_size);
            CRect place;
            pane->GetWindowRect(&place);
            if (!pane->IsFloating() || place != CRect(rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1))
                pane->FloatPane(CRect(rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1));
        } else {
            const DWORD edge = info.dock_direction == wxAUI_DOCK_LEFT ? CBRS_ALIGN_LEFT : CBRS_ALIGN_RIGHT;
            if (pane->IsFloating() || pane->GetCurrentAlignment() != edge)
                pane->DockToFrameWindow(edge);
            const int width = info.rect.width + sash;
            if (info.rect.width > 0 && pane->GetDockedWidth() != width)
                pane->SetDockedWidth(width);
            m_manager.GetPane(shown).FloatingSize(pane->GetDockedWidth(), info.rect.height);
        }
        // What the manager shows is what the tree now says: nothing to lay out again.
        Applied now;
        now.visible = true;
        now.floating = pane->IsFloating() != FALSE;
        now.edge = pane->GetCurrentAlignment();
        now.width = pane->GetDockedWidth();
        if (now.floating) {
            CRect place;
            pane->GetWindowRect(&place);
            now.floatRect = wxRect(place.left, place.top, place.Width(), place.Height());
        }
        m_applied[shown] = now;
    }
}

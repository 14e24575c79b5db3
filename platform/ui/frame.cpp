/*
 * Implements a frame window that lays control bars around a central pane, routes commands, fills
 * the menu's list of bars and keeps the bar arrangement in the application's profile. LoadFrame
 * drives creation: Create makes the window, OnCreate makes the client view, then the accelerators,
 * the saved bar state and the layout follow. m_bars holds the order of the bars and m_barRow their
 * rows; RecalcLayout turns both into positions, so a change to either shows only after it runs.
 * The frame deletes itself in PostNcDestroy, so it has to come from new if its window can be
 * destroyed before the object.
 */
#include "frame.h"

#include "app.h"
#include "cmdui.h"
#include "dockpane.h"
#include "document.h"
#include "dropfiles.h"
#include "resources.h"
#include "statusbar.h"
#include "toolbar.h"
#include "toolbarcustomize.h"
#include "view.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_INITMENUPOPUP()
ON_WM_DROPFILES()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

namespace {

// A top-level frame that names no place takes most of the screen.
const CRect g_topLevelDefault(0, 0, 1024, 768);

bool IsKeyMessage(const MSG* msg)
{
    return msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
}

}  // namespace

// The search begins at the parent, so a frame asked for its parent frame gets an enclosing one or
// null, not itself.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* w = GetParent(); w; w = w->GetParent())
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // Deleted with its window still there: the window goes, and PostNcDestroy must not delete.
    m_deleting = true;
    DestroyWindow();
    // Cleared in the destructor body, so the toolbars go while m_bars, m_barRow and the other
    // members still exist.
    m_userToolBars.clear();
    DestroyAcceleratorTable(m_hAccelTable);
}

// Failure normally costs the caller the object: PostNcDestroy deletes the frame, so after FALSE it
// must not be touched. The exception is a call on a frame that already has its window, which is
// refused and left as it is.
BOOL CFrameWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT menuId,
                       DWORD, CCreateContext* context)
{
    if (m_hWnd)
        return FALSE;
    // A frame that cannot be made is let go, as one that fails in OnCreate is.
    if (parent && !parent->GetSafeHwnd()) {
        PostNcDestroy();
        return FALSE;
    }
    if (menuId) {
        HMENU menu = LoadMenuResource(menuId);
        if (!menu) {
            PostNcDestroy();
            return FALSE;
        }
        m_menuDefault.DestroyMenu();
        m_menuDefault.Attach(menu);
        // m_menuDefault owns the menu, while these two are plain handles. m_hMenuShown may move to
        // another menu and OnUpdateFrameMenu brings it back to the default.
        m_hMenuDefault = menu;
        m_hMenuShown = menu;
    }
    m_strTitle = title;
    // The all-zero rectangle stands for "no place given". A frame without a parent then gets 1024
    // by 768, a child the whole client area of its parent.
    CRect place(rect);
    if (place == rectDefault && !parent)
        place = g_topLevelDefault;
    else if (place == rectDefault)
        parent->GetClientRect(&place);
    return CWnd::Create(className, title, style, place, parent, 0, context);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = nIDResource;
    // Create fails on a menu it cannot load, so a resource without a menu is passed as 0 and the
    // frame still comes up.
    const UINT menuId = FindMenuResource(nIDResource) ? nIDResource : 0;
    if (!Create(nullptr, TitleFromResource(nIDResource), style, rectDefault, parent, menuId, 0, context))
        return FALSE;
    LoadAccelTable(nIDResource);
    // With a context the views are left to InitialUpdateFrame, which sends the same message.
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE);
    // Only bars that exist by now get their saved state back, so a frame's own bars have to be
    // made during creation. OnClose saves under the same name.
    if (!parent)
        LoadBarState("Workspace");
    RecalcLayout();
    return TRUE;
}

// The title is the part of the string before the first line break: "Editor\nText" gives "Editor",
// and a string without a break is used whole.
CString CFrameWnd::TitleFromResource(UINT nIDResource)
{
    CString resource;
    resource.LoadString(nIDResource);
    const int end = resource.Find('\n');
    return end < 0 ? resource : resource.Left(end);
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    HACCEL table = LoadAccelerators(nIDResource);
    if (!table)
        return FALSE;
    // The old table goes only once the new one has loaded, so a failed load keeps the present
    // shortcuts.
    DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = table;
    return TRUE;
}

CMenu* CFrameWnd::GetMenu() const
{
    return CMenu::FromHandle(m_hMenuShown);
}

// Only the handle is kept and ownership stays with the caller, so the menu has to outlive its time
// as the shown one. Null leaves the frame without a shown menu.
BOOL CFrameWnd::SetMenu(CMenu* menu)
{
    m_hMenuShown = menu ? menu->GetSafeHmenu() : nullptr;
    return TRUE;
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    SetMenu(CMenu::FromHandle(hMenuAlt ? hMenuAlt : m_hMenuDefault));
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    // While the old view hears of its deactivation no view is active.
    m_pViewActive = nullptr;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    return CreatePaneView(pContext->m_pNewViewClass, pContext, this, client, nID);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    RecalcLayout();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // Stays null when a view was active already, so that view is not activated a second time
    // below. A view found here is set without notice first and hears of its activation only after
    // the initial update and once the frame shows.
    CView* view = nullptr;
    if (!m_pViewActive) {
        view = dynamic_cast<CView*>(GetDlgItem(int(AFX_IDW_PANE_FIRST)));
        if (view)
            SetActiveView(view, FALSE);
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE);
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = bAddToTitle ? GetActiveDocument() : nullptr;
    if (!doc) {
        UpdateFrameTitleForDocument(nullptr);
        return;
    }
    CString name = doc->GetTitle();
    // A positive window number is appended to the name, so "Notes" in window 2 becomes "Notes:2".
    if (m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        name += number;
    }
    UpdateFrameTitleForDocument(name);
}

// With the frame title "Editor" and the document "Notes", FWS_PREFIXTITLE gives "Notes - Editor"
// and its absence "Editor - Notes". If either is empty the other stands alone without a dash.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    const CString name(lpszDocName);
    if (name.IsEmpty())
        SetWindowText(m_strTitle);
    else if (m_strTitle.IsEmpty())
        SetWindowText(name);
    else if (GetStyle() & FWS_PREFIXTITLE)
        SetWindowText(name + " - " + m_strTitle);
    else
        SetWindowText(m_strTitle + " - " + name);
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // A bar added twice keeps its first place and row. The row is worked out from the bar's
    // alignment, so that has to be set before the bar is added: with rows 0 and 1 taken on its
    // edge it gets row 2.
    if (std::find(m_bars.begin(), m_bars.end(), pBar) != m_bars.end())
        return;
    // A bar along the top or bottom starts a row of its own after the rows there.
    int row = 0;
    for (CControlBar* bar : m_bars)
        if (bar->GetCurrentAlignment() == pBar->GetCurrentAlignment())
            row = std::max(row, m_barRow[bar] + 1);
    m_bars.push_back(pBar);
    m_barRow[pBar] = row;
}

// Both containers must lose the bar together: SaveBarState looks up the row of each bar in m_bars
// with at(), which throws when there is none. The layout is not redone here.
void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), pBar), m_bars.end());
    m_barRow.erase(pBar);
}

// The first match wins, so bar ids should be unique within the frame. CreateNewToolBar takes a
// null result to mean that the id is free.
CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_bars)
        if (UINT(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

BOOL CFrameWnd::DockControlBar(CControlBar* pBar, DWORD alignment)
{
    if (!pBar || pBar->GetDockingFrame() != this)
        return FALSE;
    // Zero asks for the edge the bar has now; it still moves to a row of its own there.
    if (alignment == 0)
        alignment = pBar->GetCurrentAlignment();
    alignment &= CBRS_ALIGN_ANY;
    // One edge only, and one the bar may dock to when it names any.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        return FALSE;
    if (pBar->GetEnabledAlignment() && !(pBar->GetEnabledAlignment() & alignment))
        return FALSE;
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | alignment);
    int row = 0;
    // The bar carries the new alignment already, so it has to be skipped. Otherwise its own old
    // row would count and a lone bar would move inwards with each call.
    for (CControlBar* bar : m_bars)
        if (bar != pBar && bar->GetCurrentAlignment() == alignment)
            row = std::max(row, m_barRow[bar] + 1);
    m_barRow[pBar] = row;
    RecalcLayout();
    return TRUE;
}

BOOL CFrameWnd::DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf)
{
    if (!pBar || !pLeftOf || pBar == pLeftOf || !m_barRow.count(pBar) || !m_barRow.count(pLeftOf))
        return FALSE;
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | pLeftOf->GetCurrentAlignment());
    m_barRow[pBar] = m_barRow[pLeftOf];
    // The order in m_bars is the order from left to right within a row: docking C left of A turns
    // A, B, C into C, A, B. The second search has to follow the erase, which invalidates
    // iterators. Both bars must be in m_bars, since erasing at end() is undefined.
    m_bars.erase(std::find(m_bars.begin(), m_bars.end(), pBar));
    m_bars.insert(std::find(m_bars.begin(), m_bars.end(), pLeftOf), pBar);
    RecalcLayout();
    return TRUE;
}

// Works by shrinking one rectangle. Top and bottom rows are cut off first and so span the full
// width, the side bars share the height that remains, and the central pane receives the rest.
// Without a window it does nothing, so callers need not check.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Rows along the top and the bottom, from the edge inwards.
    for (const DWORD edge : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM}) {
        // The map yields rows in ascending order, so row 0 lies at the edge. Row numbers may have
        // gaps, which take no room.
        std::map<int, std::vector<CControlBar*>> rows;
        for (CControlBar* bar : m_bars)
            if (bar->IsVisible() && !bar->IsFloating() && bar->GetCurrentAlignment() == edge)
                rows[m_barRow[bar]].push_back(bar);
        for (auto& [row, bars] : rows) {
            int height = 0;
            // The tallest bar sets the height of the row, and the others are stretched to it.
            for (CControlBar* bar : bars)
                height = std::max(height, int(bar->CalcFixedLayout(FALSE, TRUE).cy));
            const int top = edge == CBRS_ALIGN_TOP ? client.top : client.bottom - height;
            int x = client.left;
            for (CControlBar* bar : bars) {
                const CSize size = bar->CalcFixedLayout(FALSE, TRUE);
                // A bar that stretches takes what is left of the row.
                const int width = size.cx >= 32767 ? std::max(0, int(client.right - x)) : int(size.cx);
                bar->MoveWindow(x, top, width, height);
                x += width;
            }
            if (edge == CBRS_ALIGN_TOP)
                client.top += height;
            else
                client.bottom -= height;
        }
    }
    // Side bars ignore m_barRow: each takes a column of its own, in the order of m_bars from the
    // edge inwards.
    for (CControlBar* bar : m_bars) {
        const DWORD edge = bar->GetCurrentAlignment();
        if (!bar->IsVisible() || bar->IsFloating() || (edge != CBRS_ALIGN_LEFT && edge != CBRS_ALIGN_RIGHT))
            continue;
        const int width = std::min(int(bar->CalcFixedLayout(FALSE, FALSE).cx), std::max(0, int(client.Width())));
        // An auto-hidden pane keeps only its tab's room; it stands beside the tab, over the view,
        // where it slides out.
        const auto* pane = dynamic_cast<const CDockablePane*>(bar);
        const bool hidden = pane && pane->IsAutoHideMode();
        // With a tab of 20 and a hidden left pane of 200, the pane is placed from 20 to 220 but
        // the client area loses only 20, so the pane overlaps the view by 200.
        const int room = hidden ? std::min(AutoHideTabWidth, width) : width;
        if (edge == CBRS_ALIGN_LEFT) {
            bar->MoveWindow(hidden ? client.left + room : client.left, client.top, width, client.Height());
            client.left += room;
        } else {
            bar->MoveWindow(client.right - width - (hidden ? room : 0), client.top, width, client.Height());
            client.right -= room;
        }
    }
    if (CWnd* pane = GetDlgItem(int(AFX_IDW_PANE_FIRST)))
        pane->MoveWindow(&client);
}

void CFrameWnd::EnablePaneMenu(BOOL bEnable, UINT uiCustomizeCmd, LPCTSTR strCustomizeLabel,
                               UINT uiViewToolbarsMenuEntryID)
{
    m_bPaneMenu = bEnable;
    m_paneMenuCustomize = uiCustomizeCmd;
    m_paneMenuCustomizeLabel = strCustomizeLabel;
    m_paneMenuPlaceholder = uiViewToolbarsMenuEntryID;
    // With the remembered lists gone, FillPaneMenu looks for the placeholder again.
    m_paneMenus.clear();
}

void CFrameWnd::SetMessageText(LPCTSTR text)
{
    // Without a status bar of this class the cast gives null and the text is dropped.
    if (CMFCStatusBar* bar = dynamic_cast<CMFCStatusBar*>(GetMessageBar()))
        bar->SetPaneText(0, text);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    SetMessageText(text);
}

// Both ends belong to the range, and a first id of 0 switches user toolbars off. The range must be
// set before LoadBarState runs, and so before LoadFrame for a top-level frame, or no saved toolbar
// is recreated.
void CFrameWnd::InitUserToolbars(LPCTSTR, UINT uiUserToolbarFirst, UINT uiUserToolbarLast)
{
    m_userToolbarFirst = uiUserToolbarFirst;
    m_userToolbarLast = uiUserToolbarLast;
}

CMFCToolBar* CFrameWnd::CreateNewToolBar(LPCTSTR name)
{
    if (!m_hWnd || m_userToolbarFirst == 0)
        return nullptr;
    // Takes the lowest free id: with 100 to 102 as the range and 100 and 102 in use, the new
    // toolbar gets 101. Null comes back when the range is full.
    for (UINT id = m_userToolbarFirst; id <= m_userToolbarLast; ++id) {
        if (GetControlBar(id))
            continue;
        auto toolbar = std::make_unique<CMFCToolBar>();
        if (!toolbar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, id))
            return nullptr;
        toolbar->SetWindowText(name);
        toolbar->m_bUserDefined = TRUE;
        // The frame owns the toolbar from here on. The pointer handed out is borrowed and ends
        // with DeleteToolBar or with the frame.
        m_userToolBars.push_back(std::move(toolbar));
        RecalcLayout();
        return m_userToolBars.back().get();
    }
    return nullptr;
}

void CFrameWnd::ShowToolbarCustomization()
{
    GetToolbarCustomizeService().Customize(*this);
}

// Only toolbars made by CreateNewToolBar can be deleted, any other pointer gives FALSE. After TRUE
// the object is destroyed and the caller's pointer is dead.
BOOL CFrameWnd::DeleteToolBar(CMFCToolBar* pToolBar)
{
    const auto it = std::find_if(m_userToolBars.begin(), m_userToolBars.end(),
                                 [pToolBar](const auto& t) { return t.get() == pToolBar; });
    if (it == m_userToolBars.end())
        return FALSE;
    m_userToolBars.erase(it);
    RecalcLayout();
    return TRUE;
}

namespace {

bool MenuHasCommand(HMENU menu, UINT id)
{
    if (!menu)
        return false;
    // An item that opens a pop-up is searched through and its own id is not compared. Separators
    // are passed over.
    for (const MenuData::Item& item : menu->items)
        if (item.popup ? MenuHasCommand(item.popup, id) : (!(item.flags & MF_SEPARATOR) && item.id == id))
            return true;
    return false;
}

}  // namespace

// The default menu is searched too, because another menu may be showing at the moment.
BOOL CFrameWnd::IsMenuCommand(UINT nID) const
{
    return nID != 0 && (MenuHasCommand(m_hMenuShown, nID) || MenuHasCommand(m_hMenuDefault, nID));
}

// Saving and loading both build the section name here, for example "Workspace\MFCToolBar-100". A
// changed format would leave toolbars saved earlier unfound.
CString CFrameWnd::UserToolbarSection(LPCTSTR profileName, UINT id) const
{
    CString section;
    section.Format("%s\\MFCToolBar-%u", profileName, id);
    return section;
}

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (CControlBar* bar : m_bars) {
        CString section;
        section.Format("%s\\BasePane-%d", lpszProfileName, bar->GetDlgCtrlID());
        app->WriteProfileInt(section, "IsVisible", bar->IsVisible() ? 1 : 0);
        app->WriteProfileInt(section, "Alignment", int(bar->GetCurrentAlignment()));
        app->WriteProfileInt(section, "Row", m_barRow.at(bar));
        if (const CDockablePane* pane = dynamic_cast<const CDockablePane*>(bar)) {
            app->WriteProfileInt(section, "Width", pane->GetDockedWidth());
            // A floating pane's place, in the frame's client coordinates.
            CRect place;
            pane->GetWindowRect(&place);
            // Subtracting the client origin makes the place follow the frame: a pane at 500 on
            // screen with the origin at 300 is stored as 200, and LoadBarState adds the origin of
            // that time.
            CPoint origin(0, 0);
            ClientToScreen(&origin);
            app->WriteProfileInt(section, "Floating", pane->IsFloating() ? 1 : 0);
            app->WriteProfileInt(section, "FloatingLeft", place.left - origin.x);
            app->WriteProfileInt(section, "FloatingTop", place.top - origin.y);
            app->WriteProfileInt(section, "FloatingWidth", place.Width());
            app->WriteProfileInt(section, "FloatingHeight", place.Height());
            app->WriteProfileInt(section, "AutoHide", pane->IsAutoHideMode() ? 1 : 0);
        }
    }
    for (UINT id = m_userToolbarFirst; m_userToolbarFirst && id <= m_userToolbarLast; ++id) {
        const CString section = UserToolbarSection(lpszProfileName, id);
        CMFCToolBar* toolbar = dynamic_cast<CMFCToolBar*>(GetControlBar(id));
        if (!toolbar) {
            // A null entry removes the whole section, so a deleted toolbar does not return at the
            // next start.
            app->WriteProfileString(section, nullptr, nullptr);
            continue;
        }
        CString name, buttons;
        toolbar->GetWindowText(name);
        for (int i = 0; i < toolbar->GetCount(); ++i) {
            CString button;
            // The ids are joined with commas and none leads, as in "101,0,102", where LoadBarState
            // reads 0 as a separator.
            button.Format(i ? ",%u" : "%u", toolbar->GetItemID(i));
            buttons += button;
        }
        app->WriteProfileString(section, "Name", name);
        app->WriteProfileString(section, "Buttons", buttons);
    }
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // User toolbars come first, so that the loop over m_bars below can give them their saved place
    // as well. An empty name counts as nothing saved.
    for (UINT id = m_userToolbarFirst; m_userToolbarFirst && id <= m_userToolbarLast; ++id) {
        const CString section = UserToolbarSection(lpszProfileName, id);
        const CString name = app->GetProfileString(section, "Name");
        if (name.IsEmpty() || GetControlBar(id))
            continue;
        CMFCToolBar* toolbar = CreateNewToolBar(name);
        if (!toolbar)
            break;
        std::istringstream buttons(app->GetProfileString(section, "Buttons").GetString());
        std::string token;
        while (std::getline(buttons, token, ',')) {
            // Only separators and commands of the menu: a damaged entry adds nothing else.
            if (token.empty() || token.find_first_not_of("0123456789") != std::string::npos || token.size() > 9)
                continue;
            // At most nine digits get this far, so the largest value is 999999999 and fits a UINT.
            // The check that follows needs the frame's menu, which Create loads.
            const UINT command = UINT(std::strtoul(token.c_str(), nullptr, 10));
            if (command == 0 || IsMenuCommand(command))
                toolbar->InsertButton(command);
        }
    }
    for (CControlBar* bar : m_bars) {
        CString section;
        section.Format("%s\\BasePane-%d", lpszProfileName, bar->GetDlgCtrlID());
        // A missing entry reads as -1: the bar was never saved and keeps the state it was created
        // with.
        const int visible = int(app->GetProfileInt(section, "IsVisible", -1));
        if (visible < 0)
            continue;
        bar->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
        const DWORD alignment = app->GetProfileInt(section, "Alignment", int(bar->GetCurrentAlignment()));
        const DWORD enabled = bar->GetEnabledAlignment();
        // A stored edge is used only if it is a single bit, lies within CBRS_ALIGN_ANY and is
        // allowed by the bar. Otherwise the bar stays on its present edge.
        if (alignment && !(alignment & (alignment - 1)) && (alignment & CBRS_ALIGN_ANY) == alignment &&
            (!enabled || (enabled & alignment)))
            bar->SetBarStyle((bar->GetBarStyle() & ~CBRS_ALIGN_ANY) | alignment);
        m_barRow[bar] = std::max(0, int(app->GetProfileInt(section, "Row", m_barRow[bar])));
        const int width = int(app->GetProfileInt(section, "Width", -1));
        CDockablePane* pane = dynamic_cast<CDockablePane*>(bar);
        if (pane && width >= 0)
            pane->SetDockedWidth(width);
        if (pane && app->GetProfileInt(section, "Floating", 0) == 1) {
            CPoint origin(0, 0);
            ClientToScreen(&origin);
            const int left = int(app->GetProfileInt(section, "FloatingLeft", 0)) + origin.x;
            const int top = int(app->GetProfileInt(section, "FloatingTop", 0)) + origin.y;
            // A damaged size floats nothing: the pane stays on its edge.
            const int floatWidth = int(app->GetProfileInt(section, "FloatingWidth", 0));
            const int floatHeight = int(app->GetProfileInt(section, "FloatingHeight", 0));
            if (floatWidth > 0 && floatHeight > 0 && floatWidth <= 32767 && floatHeight <= 32767)
                pane->FloatPane(CRect(left, top, left + floatWidth, top + floatHeight));
        }
        // Comes after the alignment and the floating place are restored, since a floating pane is
        // left out and a docked one hides at its restored edge.
        if (pane && !pane->IsFloating())
            pane->SetAutoHideMode(app->GetProfileInt(section, "AutoHide", 0) == 1, pane->GetCurrentAlignment());
    }
    RecalcLayout();
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    return IsKeyMessage(pMsg) && m_hAccelTable && TranslateAccelerator(this, m_hAccelTable, pMsg);
}

// Offers a command to the active view, then the frame's own handlers, then the application. The
// built-in commands come last, so a handler in any of those places can replace them. With
// pHandlerInfo set the call only asks who would handle the command, so the built-in branches name
// the frame as target and carry nothing out.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    if (app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // The customise command of the pane menu, when nobody else handles it.
    if (m_paneMenuCustomize && nID == m_paneMenuCustomize && (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI)) {
        if (pHandlerInfo)
            pHandlerInfo->pTarget = this;
        else if (nCode == CN_COMMAND)
            ShowToolbarCustomization();
        else
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
    }
    // The bars' own ids show and hide them and are checked while they show.
    CControlBar* bar = GetControlBar(nID);
    if (!bar || (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI))
        return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    if (nCode == CN_COMMAND)
        return OnBarCheck(nID);
    CCmdUI* ui = static_cast<CCmdUI*>(pExtra);
    ui->Enable(TRUE);
    ui->SetCheck(bar->IsVisible() ? 1 : 0);
    return TRUE;
}

// Having no view class is no failure, and the frame then simply starts without a view. A view that
// cannot be made turns into -1 in OnCreate, which stops the creation of the window.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass && !CreateView(pContext))
        return FALSE;
    return TRUE;
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // Nothing may follow this, as the object is gone afterwards. m_deleting is set when the
    // destructor itself destroyed the window, where a second delete would be fatal.
    if (!m_deleting)
        delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (!OnCreateClient(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams)))
        return -1;
    return 0;
}

void CFrameWnd::OnClose()
{
    CDocument* document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // A document's CanCloseFrame has already had its say above. Without an active document the
        // application is asked about all of them, and a refusal keeps the frame open.
        if (!document && !app->SaveAllModified())
            return;
        // The state is saved before the documents close, while the frame and its bars still exist.
        SaveBarState("Workspace");
        // If this destroys the frame, PostNcDestroy clears m_pMainWnd and deletes the object. The
        // test that follows therefore goes through the local app and reads no member.
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have taken the main window with them.
        if (!app->m_pMainWnd)
            return;
    }
    if (document && document->m_bAutoDelete) {
        // The last frame of the document closes the document, which destroys the frame.
        bool otherFrame = false;
        // One view in another frame is enough to keep the document open, in which case only this
        // frame goes.
        POSITION pos = document->GetFirstViewPosition();
        while (pos)
            if (document->GetNextView(pos)->GetParentFrame() != this)
                otherFrame = true;
        if (!otherFrame) {
            // The frame may be deleted when this returns, so the function leaves at once without
            // touching a member.
            document->OnCloseDocument();
            return;
        }
        document->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    // WM_DESTROY reaches the frame before its child windows go, so from here on OnCmdMsg no longer
    // passes commands to a view about to disappear.
    m_pViewActive = nullptr;
}

void CFrameWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu)
        return;
    // The list goes in before the update, so that the new entries get their check marks in the
    // same pass through OnCmdMsg.
    if (m_bPaneMenu)
        FillPaneMenu(pPopupMenu);
    UpdateMenuTree(pPopupMenu);
}

void CFrameWnd::UpdateMenuTree(CMenu* popup)
{
    // Headless, the whole pop-up shows at once, so its sub-menus are brought up to date with it.
    UpdateMenuCommands(popup, this, TRUE);
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (CMenu* sub = popup->GetSubMenu(i))
            UpdateMenuTree(sub);
}

void CFrameWnd::FillPaneMenu(CMenu* popup)
{
    HMENU menu = popup->GetSafeHmenu();
    // Stays -1 until a place for the list is found, either from the earlier list or from the
    // placeholder.
    int start = -1;
    // The list put there before, when it is still there as it was put (the handle may be a new
    // menu's by now), goes; else the placeholder makes room for it.
    if (const auto it = m_paneMenus.find(menu); it != m_paneMenus.end()) {
        const PaneList& list = it->second;
        bool intact = true;
        for (size_t i = 0; i < list.ids.size() && intact; ++i)
            intact = popup->GetMenuItemID(list.start + int(i)) == list.ids[i];
        if (intact) {
            start = list.start;
            // The position stays the same on each turn because the items behind move up by one
            // after every deletion.
            for (size_t i = 0; i < list.ids.size(); ++i)
                popup->DeleteMenu(UINT(start), MF_BYPOSITION);
        }
        m_paneMenus.erase(it);
    }
    for (int i = 0; start < 0 && i < popup->GetMenuItemCount(); ++i)
        if (popup->GetMenuItemID(i) == m_paneMenuPlaceholder) {
            start = i;
            popup->DeleteMenu(UINT(i), MF_BYPOSITION);
        }
    // This menu has no place for the list, so its sub-menus are searched, and each one that has a
    // place gets its own list.
    if (start < 0) {
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            if (CMenu* sub = popup->GetSubMenu(i))
                FillPaneMenu(sub);
        return;
    }
    PaneList list{start, {}};
    // Each entry goes behind those already inserted: with start 3 they land at 3, 4 and 5. The
    // recorded ids, 0 for the separator, are what the next call compares to see whether the list
    // is intact.
    auto insert = [&](UINT flags, UINT id, LPCTSTR text) {
        popup->InsertMenu(UINT(start + int(list.ids.size())), MF_BYPOSITION | flags, id, text);
        list.ids.push_back(id);
    };
    for (CControlBar* bar : m_bars) {
        if (!bar->ListedInPaneMenu())
            continue;
        CString title;
        bar->GetWindowText(title);
        // The entry carries the bar's own id, which OnCmdMsg answers by showing or hiding that
        // bar.
        insert(MF_STRING, UINT(bar->GetDlgCtrlID()), title);
    }
    if (m_paneMenuCustomize) {
        insert(MF_SEPARATOR, 0, nullptr);
        insert(MF_STRING, m_paneMenuCustomize, m_paneMenuCustomizeLabel);
    }
    // An empty list is recorded too: the placeholder has been deleted by now, so this start is the
    // only trace of where the list belongs.
    m_paneMenus[menu] = list;
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    CWinApp* app = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of files. With a null buffer the call returns a
    // path's length without the terminator, hence the extra one for the buffer below.
    const UINT count = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; app && i < count; ++i) {
        const UINT length = DragQueryFile(hDropInfo, i, nullptr, 0);
        CString path;
        DragQueryFile(hDropInfo, i, path.GetBuffer(int(length) + 1), length + 1);
        path.ReleaseBuffer();
        app->OpenDocumentFile(path);
    }
    // Frees the memory of the drop, and so has to run after the last query, and also when there is
    // no application to open the files.
    DragFinish(hDropInfo);
}

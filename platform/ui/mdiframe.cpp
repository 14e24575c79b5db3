/*
 * Keeps the list of child frames and the active one among them, and moves menu, title,
 * accelerators and commands along with it. A child joins the list in LoadFrame once its window
 * exists and leaves it in OnDestroy. CMDIFrameWnd::MDIActivate sends WM_MDIACTIVATE to the old
 * child, then to the new; their OnMDIActivate picks the main frame's menu and tells the view. Main
 * frame and child hold plain pointers to each other, so OnDestroy must undo both.
 */
#include "mdiframe.h"

#include "app.h"
#include "cmdui.h"
#include "commandids.h"
#include "doctemplate.h"
#include "document.h"
#include "messagebox.h"
#include "stringtable.h"
#include "view.h"
#include "windowsmanagerdialog.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
ON_COMMAND(ID_WINDOW_NEW, &CMDIFrameWnd::OnWindowNew)
ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMDIFrameWnd::OnUpdateWindowNew)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
ON_WM_MDIACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized)
        *pbMaximized = m_active && m_active->IsZoomed();
    return m_active;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    // A window that is no child frame casts to null and, like null itself, leaves no child active.
    // A child frame that AddChild has not listed is ignored.
    CMDIChildWnd* child = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    if (child == m_active || (child && std::find(m_children.begin(), m_children.end(), child) == m_children.end()))
        return;
    CMDIChildWnd* old = m_active;
    // Set before the messages go out, so that handlers asking MDIGetActive already get the new
    // child.
    m_active = child;
    if (old)
        old->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (child)
        child->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    else
        OnUpdateFrameMenu(nullptr);
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.empty())
        return;
    const auto it = std::find(m_children.begin(), m_children.end(), m_active);
    // Wraps past the last tab: with three tabs and the last active, (2 + 1) % 3 gives 0. With no
    // active child the first tab is taken.
    const size_t index = it == m_children.end() ? 0 : size_t(it - m_children.begin() + 1) % m_children.size();
    MDIActivate(m_children[index]);
}

void CMDIFrameWnd::MDIPrev()
{
    if (m_children.empty())
        return;
    const auto it = std::find(m_children.begin(), m_children.end(), m_active);
    const size_t count = m_children.size();
    // Adding count - 1 steps back one without taking the unsigned index below zero: from tab 0 of
    // three, (0 + 2) % 3 gives 2.
    const size_t index = it == m_children.end() ? count - 1 : (size_t(it - m_children.begin()) + count - 1) % count;
    MDIActivate(m_children[index]);
}

// A child frame, maximised or not, fills the area below the tabs.
void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd)
        pWnd->ShowWindow(SW_MAXIMIZE);
    RecalcLayout();
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd)
        pWnd->ShowWindow(SW_RESTORE);
    RecalcLayout();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    return m_active ? static_cast<CFrameWnd*>(m_active) : this;
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = bAddToTitle && m_active ? m_active->GetActiveDocument() : nullptr;
    if (!doc) {
        UpdateFrameTitleForDocument(nullptr);
        return;
    }
    CString name = doc->GetTitle();
    // Tells apart several windows on one document: the title Plan with window number 2 becomes
    // Plan:2.
    if (m_active->m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_active->m_nWindow);
        name += number;
    }
    UpdateFrameTitleForDocument(name);
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
    if (!m_wndMDIClient.GetSafeHwnd())
        return;
    const CRect area = GetMDIChildArea();
    for (CMDIChildWnd* child : m_children)
        child->MoveWindow(&area);
}

CRect CMDIFrameWnd::GetMDIChildArea()
{
    CRect area;
    m_wndMDIClient.GetClientRect(&area);
    // Capped at the bottom so that a client lower than the tabs gives an empty area, not an
    // inverted one: a height of 10 gives top 10, not 24.
    area.top = std::min(area.top + MDI_TAB_HEIGHT, area.bottom);
    return area;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The active child's table is tried first, so its shortcut wins over the same key in the main
    // frame's table. Either way this frame is the target and its OnCmdMsg does the routing.
    if (m_active && m_active->m_hAccelTable && TranslateAccelerator(this, m_active->m_hAccelTable, pMsg))
        return TRUE;
    return m_hAccelTable && TranslateAccelerator(this, m_hAccelTable, pMsg);
}

void CMDIFrameWnd::EnableWindowsDialog(UINT uiMenuId, LPCTSTR lpszMenuText)
{
    m_windowsDialogCommand = uiMenuId;
    m_windowsDialogText = lpszMenuText;
    // Shows the current menu again so that the item appears at once, not at the next activation.
    OnUpdateFrameMenu(m_active ? m_active->m_hMenuShared : nullptr);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CFrameWnd::OnUpdateFrameMenu(hMenuAlt);
    CMenu* menu = GetMenu();
    if (!m_windowsDialogCommand || !menu)
        return;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        CMenu* popup = menu->GetSubMenu(i);
        // The same template menu can come through here at many activations, so the item is
        // appended only where GetMenuState answers UINT(-1), meaning the command is not there yet.
        if (popup && popup->GetMenuState(ID_WINDOW_NEW, MF_BYCOMMAND) != UINT(-1) &&
            popup->GetMenuState(m_windowsDialogCommand, MF_BYCOMMAND) == UINT(-1))
            popup->AppendMenu(MF_STRING, m_windowsDialogCommand, m_windowsDialogText);
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_windowsDialogCommand && nID == m_windowsDialogCommand) {
        if (nCode == CN_UPDATE_COMMAND_UI) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            // With pHandlerInfo the caller is asking whether the command has a handler, so the
            // dialog must not open.
            if (!pHandlerInfo) {
                CMFCWindowsManagerDialog dialog(this);
                dialog.DoModal();
            }
            return TRUE;
        }
    }
    if (m_active && m_active->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CDocument* document = active ? active->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(document, active);
    if (!frame) {
        AfxMessageBox(FrameworkString(AFX_IDP_COMMAND_FAILURE));
        return;
    }
    docTemplate->InitialUpdateFrame(frame, document);
}

void CMDIFrameWnd::OnUpdateWindowNew(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_active != nullptr && m_active->GetActiveDocument() != nullptr);
}

void CMDIFrameWnd::AddChild(CMDIChildWnd* child)
{
    if (std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        m_children.push_back(child);
}

void CMDIFrameWnd::RemoveChild(CMDIChildWnd* child)
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end())
        return;
    // Taken before the erase invalidates the iterator. With three tabs, closing active tab 1
    // activates the former tab 2, now at index 1; closing active tab 2 gives min(2, 1), the former
    // tab 1.
    const size_t index = size_t(it - m_children.begin());
    m_children.erase(it);
    if (m_active != child)
        return;
    // The tab that took the closed one's place, else the one before it, becomes active.
    m_active = nullptr;
    // With m_active already null, MDIActivate sends no deactivation to the closing child and just
    // activates the neighbour.
    if (m_children.empty()) {
        OnUpdateFrameMenu(nullptr);
        OnUpdateFrameTitle(TRUE);
    } else {
        MDIActivate(m_children[std::min(index, m_children.size() - 1)]);
    }
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    CRect client;
    GetClientRect(&client);
    return m_wndMDIClient.Create("MDICLIENT", "", WS_CHILD | WS_VISIBLE, client, this, AFX_IDW_PANE_FIRST);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    CMDIFrameWnd* main = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
    if (!main || !main->GetSafeHwnd()) {
        // As when the window cannot be made: the frame is let go.
        PostNcDestroy();
        return FALSE;
    }
    m_pMDIFrame = main;
    m_nIDHelp = nIDResource;
    if (context && context->m_pNewDocTemplate)
        m_hMenuShared = context->m_pNewDocTemplate->m_hMenuShared;
    const CRect area = main->GetMDIChildArea();
    if (!Create(nullptr, TitleFromResource(nIDResource), style | WS_CHILD, area, main->GetMDIClient(), 0, 0, context))
        return FALSE;
    // Added only after Create succeeded, so that no frame without a window gets into the list.
    // Until then MDIActivate ignores this child.
    main->AddChild(this);
    LoadAccelTable(nIDResource);
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        // Asked before MDIActivate below, after which this child would itself be the active one.
        BOOL maximized = FALSE;
        CMDIChildWnd* active = m_pMDIFrame ? m_pMDIFrame->MDIGetActive(&maximized) : nullptr;
        nCmdShow = active && maximized ? SW_SHOWMAXIMIZED : SW_SHOW;
    }
    ShowWindow(nCmdShow);
    MDIActivate();
    if (m_pMDIFrame)
        m_pMDIFrame->RecalcLayout();
    RecalcLayout();
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIMaximize(this);
    else
        ShowWindow(SW_MAXIMIZE);
}

void CMDIChildWnd::MDIRestore()
{
    if (m_pMDIFrame)
        m_pMDIFrame->MDIRestore(this);
    else
        ShowWindow(SW_RESTORE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = bAddToTitle ? GetActiveDocument() : nullptr;
    CString name = doc ? doc->GetTitle() : m_strTitle;
    if (doc && m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        name += number;
    }
    SetWindowText(name);
    if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this)
        m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    if (m_pMDIFrame) {
        // A deactivated child leaves the menu alone when another takes over, since that one's
        // activation sets it right after. When none follows, the main frame's own menu comes back.
        if (bActivate)
            m_pMDIFrame->OnUpdateFrameMenu(m_hMenuShared);
        else if (!pActivateWnd)
            m_pMDIFrame->OnUpdateFrameMenu(nullptr);
    }
    if (CView* view = GetActiveView())
        view->OnActivateView(bActivate, view, view);
}

void CMDIChildWnd::OnDestroy()
{
    // RemoveChild needs the pointer still set; it also activates a neighbouring tab if this one
    // was active. Clearing the pointer afterwards keeps later calls, such as MDIActivate, away
    // from the main frame.
    if (m_pMDIFrame)
        m_pMDIFrame->RemoveChild(this);
    m_pMDIFrame = nullptr;
    CFrameWnd::OnDestroy();
}

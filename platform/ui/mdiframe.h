// The multiple-document frames. CMDIFrameWnd is the main window: its client area (the MDI client)
// holds one CMDIChildWnd per document window, shown as tabs in their order of creation: the tabs
// take the top MDI_TAB_HEIGHT pixels of the MDI client and the child frames the rest. One child
// is active: commands go to it (its view and document) first, its template's accelerators are
// translated first, and the main frame shows its template's menu; with no child active the main
// frame shows its own menu. Activation changes reach the children as WM_MDIACTIVATE.
#pragma once

#include "frame.h"

#include <vector>

class CMDIChildWnd;

// The height of the row of tabs at the top of the MDI client.
constexpr int MDI_TAB_HEIGHT = 24;

// void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
#define ON_WM_MDIACTIVATE() {WM_MDIACTIVATE, 0, 0, 0, &msgmap::MDIActivate<ThisClass, &ThisClass::OnMDIActivate>},

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    // The window that holds the child frames.
    CWnd* GetMDIClient() { return &m_wndMDIClient; }
    // The active child; with maximized, whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    // Makes the child active: the old one hears of its deactivation, the new one of its
    // activation, and the menu and title follow.
    void MDIActivate(CWnd* pWndActivate);
    // The next and previous tab, around the ends.
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // The child frames as tabs, in order.
    const std::vector<CMDIChildWnd*>& GetMDITabs() const { return m_children; }
    // Where the child frames lie: the MDI client's client area below its tabs.
    CRect GetMDIChildArea();
    // The command that opens the windows dialog (windowsmanagerdialog.h): an item of that text
    // ends the Window menu (the pop-up with ID_WINDOW_NEW) of every menu the frame shows.
    void EnableWindowsDialog(UINT uiMenuId, LPCTSTR lpszMenuText);
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The child frames fill the MDI client below its tabs; the client takes what the bars leave.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The active child's route first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Kept by the child frames.
    void AddChild(CMDIChildWnd* child);
    void RemoveChild(CMDIChildWnd* child);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Window > New Window: another frame of the active document's template on that document,
    // made active; offered while a child is active.
    void OnWindowNew();
    void OnUpdateWindowNew(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CWnd m_wndMDIClient;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_active = nullptr;
    UINT m_windowsDialogCommand = 0;
    CString m_windowsDialogText;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    // Made in the MDI client of the application's main window (parent, when given, must be that
    // main frame); the template's menu is the one the main frame shows while this child is active.
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    // Shows the child (maximised when the active one is) and makes it the active child.
    void ActivateFrame(int nCmdShow = -1) override;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Accelerators are translated by the main frame.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    HMENU m_hMenuShared = nullptr;  // the template's; not owned

protected:
    // The menu and the active view follow.
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
};

namespace msgmap {

template <class T, auto F>
LRESULT MDIActivate(CCmdTarget& target, const AfxMessageCall& call)
{
    CWnd* deactivated = reinterpret_cast<CWnd*>(call.wParam);
    CWnd* activated = reinterpret_cast<CWnd*>(call.lParam);
    T& window = static_cast<T&>(target);
    (window.*F)(activated == &window, activated, deactivated);
    return 0;
}

}  // namespace msgmap

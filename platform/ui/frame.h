// CFrameWnd: a window with a menu, bars along its edges and a view (or splitter, or the MDI client
// area) in the rest. Commands reach the frame's active view (and through it the document) first,
// then the frame, then the application; before a pop-up menu opens its items are updated along
// the same route, and at idle time the bars update their buttons and panes the same way. The
// frame translates its accelerator keys and closes its document when its last window goes.
// Frames live on the heap: one deletes itself when its window is destroyed, and when Create or
// LoadFrame fails.
#pragma once

#include "accel.h"
#include "controlbar.h"
#include "menu.h"
#include "wnd.h"

#include <map>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CMFCToolBar;
class CView;
struct DropData;
using HDROP = DropData*;

// The ids of the panes of a frame's client area: the view, or the first pane of a splitter.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;

// Frame styles: the caption names the active document, before the frame's own title with
// FWS_PREFIXTITLE.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

// User-defined toolbars take these ids.
constexpr UINT ID_VIEW_USER_TOOLBAR1 = 0xE828;
constexpr UINT ID_VIEW_USER_TOOLBAR10 = 0xE831;

// What a new frame makes in its client area: a view of this class for this document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The place a frame takes when none is given.
    static const CRect rectDefault;

    // Makes the frame with the menu resource menuId (0: none); the client area is made by
    // OnCreateClient from the context.
    BOOL Create(LPCTSTR className, LPCTSTR title, DWORD style = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                CWnd* parent = nullptr, UINT menuId = 0, DWORD exStyle = 0, CCreateContext* context = nullptr);
    // Makes the frame from the resources of one number: the title (the first field of the
    // string), the menu and the accelerator table. FALSE when the window cannot be made.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    BOOL LoadAccelTable(UINT nIDResource);

    HACCEL m_hAccelTable = nullptr;  // owned
    HMENU m_hMenuDefault = nullptr;  // the frame's own menu, owned
    UINT m_nIDHelp = 0;

    // The menu shown in the frame's menu bar; not owned.
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    // Shows the given menu, or the frame's own for null.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);

    // Views.
    CView* GetActiveView() const { return m_pViewActive; }
    // Deactivates the old view and activates the new one (OnActivateView) when notify is set.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view has the commands: this one, or an MDI frame's active child.
    virtual CFrameWnd* GetActiveFrame() { return this; }
    // Makes a view of the context's class as a child with that id; null on failure.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Shows the frame (nCmdShow, or SW_SHOW for -1).
    virtual void ActivateFrame(int nCmdShow = -1);
    // Completes a new frame of the document: activates its first view, gives every view its
    // initial update, shows the frame and sets its title.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // Puts the title, with the active document's, into the caption.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void SetTitle(LPCTSTR title) { m_strTitle = title; }
    CString GetTitle() const { return m_strTitle; }
    // The window number of a document with several frames (":2" in the caption); 0 for one.
    int m_nWindow = 0;

    // Bars.
    // Places the bars along the edges and the view in the rest.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    CControlBar* GetControlBar(UINT nID) const;
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Puts the bar on the edge (its own edge for 0): top and bottom bars in a row of their own.
    // FALSE when the bar may not dock there.
    BOOL DockControlBar(CControlBar* pBar, DWORD alignment = 0);
    // Puts the bar into the row of another, on its left.
    BOOL DockControlBarLeftOf(CControlBar* pBar, CControlBar* pLeftOf);
    // Lists the bars and panes in the pop-up menus in place of the placeholder item, followed
    // by the customise command when one is given; that command runs the customisation.
    void EnablePaneMenu(BOOL bEnable, UINT uiCustomizeCmd, LPCTSTR strCustomizeLabel, UINT uiViewToolbarsMenuEntryID);
    // Text in the status bar's first pane.
    void SetMessageText(LPCTSTR text);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar() const { return GetControlBar(AFX_IDW_STATUS_BAR); }

    // User-defined toolbars with the ids first..last, kept with the bar layout.
    void InitUserToolbars(LPCTSTR lpszRegEntry, UINT uiUserToolbarFirst, UINT uiUserToolbarLast);
    // A new user toolbar with the next free id; null when all are taken or none are enabled.
    CMFCToolBar* CreateNewToolBar(LPCTSTR name);
    // Only user toolbars can be deleted.
    BOOL DeleteToolBar(CMFCToolBar* pToolBar);
    // Runs the toolbar customisation (toolbarcustomize.h) on the frame.
    void ShowToolbarCustomization();
    // Whether the command is an item of the frame's menu, so that a user toolbar may carry it.
    BOOL IsMenuCommand(UINT nID) const;

    // The bar layout (visibility, edge, row, pane widths, user toolbars) in the profile, in the
    // sections "<profile name>\\BasePane-<id>" and "<profile name>\\MFCToolBar-<id>"; a top-level
    // frame loads it from "Workspace" in LoadFrame and saves it there when it closes.
    void SaveBarState(LPCTSTR lpszProfileName) const;
    void LoadBarState(LPCTSTR lpszProfileName);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    // Makes the view of the context; FALSE abandons the frame.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // Shows or hides the bar whose id the command carries; FALSE when there is no such bar.
    BOOL OnBarCheck(UINT nID);
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnDropFiles(HDROP hDropInfo);
    // The caption: the frame's title with the document's name (or the title alone for null).
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;

    // The first field of the resource's string, which titles a frame.
    static CString TitleFromResource(UINT nIDResource);

private:
    // Replaces the placeholder (or the bar items put there before) with the bar list.
    void FillPaneMenu(CMenu* popup);
    void UpdateMenuTree(CMenu* popup);
    CString UserToolbarSection(LPCTSTR profileName, UINT id) const;

    CView* m_pViewActive = nullptr;
    bool m_deleting = false;
    CMenu m_menuDefault;  // holds m_hMenuDefault
    HMENU m_hMenuShown = nullptr;
    std::vector<CControlBar*> m_bars;
    std::map<CControlBar*, int> m_barRow;
    std::vector<std::unique_ptr<CMFCToolBar>> m_userToolBars;
    UINT m_userToolbarFirst = 0;
    UINT m_userToolbarLast = 0;
    BOOL m_bPaneMenu = FALSE;
    UINT m_paneMenuCustomize = 0;
    CString m_paneMenuCustomizeLabel;
    UINT m_paneMenuPlaceholder = 0;
    // The pop-ups that list the bars: where the list starts and the ids put there.
    struct PaneList {
        int start;
        std::vector<UINT> ids;
    };
    std::map<HMENU, PaneList> m_paneMenus;
};

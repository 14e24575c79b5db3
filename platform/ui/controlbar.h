// CControlBar: a bar along an edge of a frame (menu bar, toolbar, status bar, docking pane). The
// frame lists its bars and lays them out in RecalcLayout: top and bottom bars in rows, left and
// right bars in columns, and the rest of the client area goes to the frame's view. At idle time
// each bar updates its items through the command route of its frame.
#pragma once

#include "wnd.h"

class CFrameWnd;

// Bar styles: the edge the bar sits on and the edges it may dock to.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
// Kept for the on-screen backend.
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;

// The framework's bar ids: the first toolbar, the status bar and the menu bar.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_MENUBAR = 0xE809;
// The View menu's commands that show and hide the first toolbar and the status bar.
constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    // A bar deleted with its window still there leaves its frame's bars first.
    ~CControlBar() override { DestroyWindow(); }

    // The bar style (CBRS_...), apart from the window style.
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD style) { m_dwBarStyle = style; }
    // The edges the bar may dock to.
    void EnableDocking(DWORD alignment) { m_dwDockStyle = alignment & CBRS_ALIGN_ANY; }
    DWORD GetEnabledAlignment() const { return m_dwDockStyle; }
    // The edge the bar sits on now.
    DWORD GetCurrentAlignment() const { return m_dwBarStyle & CBRS_ALIGN_ANY; }
    BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    // Whether the bar stands alone off its edge; the frame's layout passes it by.
    virtual BOOL IsFloating() const { return FALSE; }

    // The bar's thickness across its edge and its length along it.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) = 0;
    // Updates the bar's items through the frame's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // Whether the frame's View menu and pane menu list the bar.
    virtual BOOL ListedInPaneMenu() const { return FALSE; }

    // The frame the bar belongs to.
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

protected:
    // Makes the bar's window as a child of the frame and enters it in the frame's bars.
    BOOL CreateBar(LPCTSTR className, LPCTSTR title, DWORD style, CWnd* parent, UINT id);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
};

// CDockablePane: a pane docked along the left or right edge of a frame, with a title, a width
// the user can change, and one child window that fills it. It is listed in the frame's pane menu
// and shown or hidden through its command id like the toolbars. The user may take it off its
// edge to float on its own (still a child of the frame, in the frame's client coordinates, which
// then lays out without it) and dock it again. Unpinned (auto-hide), it leaves its edge to a tab
// there and slides out from it over the view, at its width, while the user points at it.
#pragma once

#include "controlbar.h"

// The room an auto-hidden pane keeps at its edge for its tab.
constexpr int AutoHideTabWidth = 24;

class CDockablePane : public CControlBar {
    DECLARE_DYNAMIC(CDockablePane)
public:
    // The pane's width is the rectangle's; it docks to the edge of the style's alignment (the
    // right edge when none is given).
    BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_RIGHT);
    // Docks the pane to the left or right edge of its frame, a floating one too; FALSE for
    // another edge or one the pane may not dock to.
    BOOL DockToFrameWindow(DWORD dwAlignment);
    // Takes the pane off its edge to float at the rectangle (in screen coordinates); it keeps its
    // edge and width for docking again. FALSE without a frame or for an empty rectangle.
    BOOL FloatPane(const RECT& rect);
    BOOL IsFloating() const override { return m_floating; }
    // Turns auto-hide on at the edge of the alignment (left or right; the pane docks there first)
    // or off, when the pane docks at its edge again. FALSE for a floating pane or another edge.
    BOOL SetAutoHideMode(BOOL bMode, DWORD dwAlignment);
    BOOL IsAutoHideMode() const { return m_autoHide; }
    // The width across the frame, as a drag of its border sets it.
    void SetDockedWidth(int width);
    int GetDockedWidth() const { return m_width; }
    void ShowPane(BOOL bShow, BOOL bDelay, BOOL bActivate);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    BOOL ListedInPaneMenu() const override { return TRUE; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int m_width = 0;
    bool m_floating = false;
    bool m_autoHide = false;
};

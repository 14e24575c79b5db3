// CMFCStatusBar: the bar at the bottom of a frame with its panes: the first (ID_SEPARATOR) takes
// messages and what width is left, the others are indicators sized by the texts of their string
// resources. At idle time every indicator is updated through the frame's command route, so its
// text and enabled state follow its update handler (a disabled pane is drawn without text). Controls
// placed into a pane's rectangle (GetItemRect) are ordinary child windows of the bar.
#pragma once

#include "controlbar.h"

#include <vector>

constexpr UINT ID_SEPARATOR = 0;

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;

class CMFCStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CMFCStatusBar)
public:
    static constexpr int Height = 22;
    // Space between panes and inside a pane around its text.
    static constexpr int Gap = 2;
    static constexpr int Padding = 6;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; an indicator's initial text (and width) is its string resource. The
    // first ID_SEPARATOR pane stretches.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // The pane's rectangle in the bar's client coordinates; empty for an index outside.
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    int TextWidth(const CString& text);
    std::vector<Pane> m_panes;
};

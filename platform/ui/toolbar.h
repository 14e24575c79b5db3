// CMFCToolBar: a row of command buttons and separators loaded from a toolbar resource
// (resources.h). At idle time every button is updated through the frame's command route, so it
// is enabled and checked as its update handler says (disabled when nobody handles its command);
// a click sends the command to the frame. The headless bar measures buttons of a fixed size.
#pragma once

#include "controlbar.h"

#include <vector>

// Button styles and states.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_INDETERMINATE = 0x0200;
constexpr UINT TBBS_DISABLED = 0x0400;

// Toolbar control styles, kept for the on-screen backend.
constexpr DWORD TBSTYLE_FLAT = 0x0800;

class CMFCToolBar : public CControlBar {
    DECLARE_DYNAMIC(CMFCToolBar)
public:
    // Headless sizes of a button and of a separator.
    static constexpr int ButtonWidth = 23;
    static constexpr int ButtonHeight = 22;
    static constexpr int SeparatorWidth = 8;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(1, 1, 1, 1),
                  UINT nID = AFX_IDW_TOOLBAR);
    // Takes the buttons of the resource; FALSE when it is not installed.
    BOOL LoadToolBar(UINT uiResID);
    // The resource the buttons came from, 0 for none. The bitmap of the same number, where one is
    // installed, holds the pictures of its commands side by side in their order, light grey
    // (192, 192, 192) standing for transparent.
    UINT GetResourceID() const { return m_resourceId; }

    int GetCount() const { return int(m_buttons.size()); }
    // The command of the button; 0 for a separator.
    UINT GetItemID(int nIndex) const;
    // The index of the command's first button, -1 when there is none.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetButtonStyle(int nIndex) const;
    // Adds a button (0: a separator) before the index (-1: at the end); returns its index.
    int InsertButton(UINT nID, int iInsertAt = -1);
    BOOL RemoveButton(int iIndex);

    // Presses the button as a click does: an enabled command button sends its command to the
    // frame. FALSE for a separator or a disabled button.
    BOOL ClickButton(int nIndex);

    // The customise command the bar's menu and overflow button offer.
    void EnableCustomizeButton(BOOL bEnable, int iCustomizeCmd, const CString& strCustomizeText);
    UINT GetCustomizeCommand() const { return m_customizeCommand; }

    // Made by the user through the customisation (CFrameWnd::CreateNewToolBar).
    BOOL m_bUserDefined = FALSE;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    BOOL ListedInPaneMenu() const override { return TRUE; }

private:
    struct Button {
        UINT id;
        UINT style;
    };
    std::vector<Button> m_buttons;
    UINT m_resourceId = 0;
    UINT m_customizeCommand = 0;
    CString m_customizeText;
};

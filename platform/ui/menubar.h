// CMFCMenuBar: the bar along the top of a frame that shows the frame's menu (the frame's own, or
// in an MDI frame the active document's). Opening one of its pop-ups goes through the menu
// service with the frame as owner: the frame updates the items first, and the chosen command is
// sent to it.
#pragma once

#include "controlbar.h"

#include <utility>
#include <vector>

class CMenu;

class CMFCMenuBar : public CControlBar {
    DECLARE_DYNAMIC(CMFCMenuBar)
public:
    static constexpr int Height = 20;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_MENUBAR);
    // The menu shown: the frame's current menu.
    CMenu* GetMenu() const;
    // The number of pop-ups along the bar.
    int GetCount() const;
    // Opens the pop-up at the position as a click does, dropped under its title; FALSE when there
    // is none.
    BOOL OpenPopup(int nIndex);
    // Where the screen draws the titles: the left end of each, in the bar's client coordinates.
    // A title without a place drops its pop-up from the bar's left end.
    void SetTitlePlaces(std::vector<int> lefts) { m_titleLefts = std::move(lefts); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

private:
    std::vector<int> m_titleLefts;
};

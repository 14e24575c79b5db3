// CPreviewBar: the bar along the top of the print preview, with the push buttons Next Page,
// Prev Page and Close, which carry the preview's commands. Its buttons follow the commands'
// update handlers on the frame, and their clicks reach the frame as its commands.
#pragma once

#include "button.h"
#include "controlbar.h"

#include <array>

// The preview's commands.
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
// The bar's id in its frame.
constexpr UINT AFX_IDW_PREVIEW_BAR = 0xE805;

class CPreviewBar : public CControlBar {
public:
    // Buttons 70 pixels wide in a bar 28 high, 4 apart.
    static constexpr int ButtonWidth = 70;
    static constexpr int Height = 28;

    BOOL Create(CFrameWnd* pParentWnd);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::array<CButton, 3> m_buttons;
};

/*
 * Builds a row of push buttons from a table and ties them to the frame by command id. An update
 * pass lets the target frame set each button's state, and a click is sent on to the dock site as a
 * command.
 */
#include "previewbar.h"

#include "cmdui.h"
#include "frame.h"

namespace {

struct ButtonText {
    UINT id;
    const char* text;
};
// Create matches rows to m_buttons by index, so both need the same number and order.
constexpr ButtonText Buttons[] = {
    {AFX_ID_PREVIEW_NEXT, "&Next Page"},
    {AFX_ID_PREVIEW_PREV, "Pre&v Page"},
    {AFX_ID_PREVIEW_CLOSE, "&Close"},
};

}  // namespace

BOOL CPreviewBar::Create(CFrameWnd* pParentWnd)
{
    if (!CreateBar("AfxControlBar", "", WS_VISIBLE | CBRS_TOP, pParentWnd, AFX_IDW_PREVIEW_BAR))
        return FALSE;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // Left edges at 4, 78 and 152.
        const int left = 4 + int(i) * (ButtonWidth + 4);
        if (!m_buttons[i].Create(Buttons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                 CRect(left, 3, left + ButtonWidth, Height - 3), this, Buttons[i].id))
            return FALSE;
    }
    return TRUE;
}

CSize CPreviewBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(32767, Height);
}

void CPreviewBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (CButton& button : m_buttons) {
        CCmdUI state;
        state.m_nID = UINT(button.GetDlgCtrlID());
        state.m_pOther = &button;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CPreviewBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A button's click is the frame's command.
    if (m_pDockSite && HIWORD(wParam) == BN_CLICKED) {
        // LOWORD keeps just the button's id, which is the command's id.
        m_pDockSite->SendMessage(WM_COMMAND, LOWORD(wParam), lParam);
        return TRUE;
    }
    return CControlBar::OnCommand(wParam, lParam);
}

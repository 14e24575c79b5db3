/*
 * Holds a toolbar as a vector of command ids and style words, with id 0 making a separator.
 * Loading a resource replaces that vector, and inserting or removing shifts the indexes by which
 * the other methods address buttons. A command update writes the disabled and checked bits into
 * the style words through a small adapter, and ClickButton reads them back to decide whether the
 * command is sent.
 */
#include "toolbar.h"

#include "cmdui.h"
#include "frame.h"
#include "resources.h"

IMPLEMENT_DYNAMIC(CMFCToolBar, CControlBar)

namespace {

// The state of one button as an update handler sets it.
class CToolCmdUI : public CCmdUI {
public:
    // Binds to the button's own style word, so the setters change the bar directly; the object
    // must be gone before the vector moves or drops that button.
    explicit CToolCmdUI(UINT& style) : m_style(style) {}
    void Enable(BOOL bOn) override
    {
        m_style = bOn ? m_style & ~TBBS_DISABLED : m_style | TBBS_DISABLED;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        // Both bits are cleared first so that they never stand together: 0x0500 with a check of 2
        // becomes 0x0400, then 0x0600.
        m_style &= ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            m_style |= TBBS_CHECKED;
        else if (nCheck == 2)
            m_style |= TBBS_INDETERMINATE;
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR) override {}

private:
    UINT& m_style;
};

}  // namespace

BOOL CMFCToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, TBSTYLE_FLAT, dwStyle, CRect(1, 1, 1, 1), nID);
}

BOOL CMFCToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    return CreateBar("ToolbarWindow32", "", dwStyle, pParentWnd, nID);
}

BOOL CMFCToolBar::LoadToolBar(UINT uiResID)
{
    // Looked up before anything is cleared, so an unknown resource leaves the old buttons and
    // resource number in place.
    const std::vector<UINT>* buttons = FindToolBarResource(uiResID);
    if (!buttons)
        return FALSE;
    m_buttons.clear();
    for (const UINT id : *buttons)
        InsertButton(id);
    m_resourceId = uiResID;
    return TRUE;
}

UINT CMFCToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].id : 0;
}

int CMFCToolBar::CommandToIndex(UINT nIDFind) const
{
    // Separators carry id 0 and are skipped, so a search for 0 gives -1.
    for (int i = 0; i < GetCount(); ++i)
        if (!(m_buttons[size_t(i)].style & TBBS_SEPARATOR) && m_buttons[size_t(i)].id == nIDFind)
            return i;
    return -1;
}

UINT CMFCToolBar::GetButtonStyle(int nIndex) const
{
    // An index out of range gives 0, which is also TBBS_BUTTON, so ClickButton tests the range
    // itself.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[size_t(nIndex)].style : 0;
}

int CMFCToolBar::InsertButton(UINT nID, int iInsertAt)
{
    const Button button{nID, nID ? TBBS_BUTTON : TBBS_SEPARATOR};
    if (iInsertAt < 0 || iInsertAt > GetCount())
        iInsertAt = GetCount();
    m_buttons.insert(m_buttons.begin() + iInsertAt, button);
    return iInsertAt;
}

BOOL CMFCToolBar::RemoveButton(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetCount())
        return FALSE;
    m_buttons.erase(m_buttons.begin() + iIndex);
    return TRUE;
}

BOOL CMFCToolBar::ClickButton(int nIndex)
{
    const UINT style = GetButtonStyle(nIndex);
    if (nIndex < 0 || nIndex >= GetCount() || (style & (TBBS_SEPARATOR | TBBS_DISABLED)) || !IsWindowVisible())
        return FALSE;
    CWnd* owner = GetDockingFrame();
    if (!owner)
        return FALSE;
    owner->SendMessage(WM_COMMAND, GetItemID(nIndex), 0);
    return TRUE;
}

void CMFCToolBar::EnableCustomizeButton(BOOL bEnable, int iCustomizeCmd, const CString& strCustomizeText)
{
    m_customizeCommand = bEnable ? UINT(iCustomizeCmd) : 0;
    m_customizeText = bEnable ? strCustomizeText : CString();
}

CSize CMFCToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    // Three buttons and a separator give 4 + 69 + 8 = 81: 81 by 28 when horizontal, 29 by 81 when
    // vertical, where the button's width sets the thickness.
    int length = 4;
    for (const Button& button : m_buttons)
        length += (button.style & TBBS_SEPARATOR) ? SeparatorWidth : ButtonWidth;
    const int thickness = ButtonHeight + 6;
    return bHorz ? CSize(length, thickness) : CSize(thickness + ButtonWidth - ButtonHeight, length);
}

void CMFCToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Button& button = m_buttons[i];
        if (button.style & TBBS_SEPARATOR)
            continue;
        CToolCmdUI state(button.style);
        state.m_pOther = this;
        state.m_nID = button.id;
        state.m_nIndex = UINT(i);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

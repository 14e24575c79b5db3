/*
 * Keeps a status bar as a row of panes, each with an id, style bits, a width and a text, and works
 * out their rectangles on demand. SetIndicators builds the row and measures the widths; later text
 * changes leave the widths alone. At idle time OnUpdateCmdUI walks the row and lets handlers
 * change a pane through CStatusCmdUI, which writes back by index. An index outside the row is
 * tolerated: setters change nothing and getters give zero or empty values.
 */
#include "statusbar.h"

#include "cmdui.h"
#include "frame.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMFCStatusBar, CControlBar)

namespace {

// The state of one indicator as its update handler sets it.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CMFCStatusBar& bar) : m_bar(bar) {}
    void Enable(BOOL bOn) override
    {
        const UINT style = m_bar.GetPaneStyle(int(m_nIndex));
        // Only the one bit changes; the other style bits, such as SBPS_STRETCH, must survive or
        // the layout would shift.
        m_bar.SetPaneStyle(int(m_nIndex), bOn ? style & ~SBPS_DISABLED : style | SBPS_DISABLED);
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override
    {
        const UINT style = m_bar.GetPaneStyle(int(m_nIndex));
        m_bar.SetPaneStyle(int(m_nIndex), nCheck ? style | SBPS_POPOUT : style & ~SBPS_POPOUT);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override { m_bar.SetPaneText(int(m_nIndex), lpszText); }

private:
    CMFCStatusBar& m_bar;
};

}  // namespace

BOOL CMFCStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar("msctls_statusbar32", "", dwStyle, pParentWnd, nID);
}

int CMFCStatusBar::TextWidth(const CString& text)
{
    CDC* dc = GetDC();
    if (!dc)
        return 0;
    const int width = dc->GetTextExtent(text).cx;
    ReleaseDC(dc);
    return width;
}

BOOL CMFCStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // An empty list is refused before the old panes are cleared, so a failed call keeps them.
    if (!lpIDArray || nIDCount <= 0)
        return FALSE;
    m_panes.clear();
    bool stretched = false;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane{lpIDArray[i], SBPS_NORMAL, 0, CString()};
        if (pane.id == ID_SEPARATOR) {
            // A later separator does not stretch; with width 0 it takes up just its padding, 12
            // pixels.
            if (!stretched)
                pane.style |= SBPS_STRETCH;
            stretched = true;
        } else {
            pane.text.LoadString(pane.id);
            pane.width = TextWidth(pane.text);
        }
        m_panes.push_back(pane);
    }
    return TRUE;
}

UINT CMFCStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].id : 0;
}

int CMFCStatusBar::CommandToIndex(UINT nIDFind) const
{
    // Among panes with the same id the lowest index wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[size_t(i)].id == nIDFind)
            return i;
    return -1;
}

BOOL CMFCStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_panes[size_t(nIndex)].text = lpszNewText;
    return TRUE;
}

CString CMFCStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].text : CString();
}

void CMFCStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = 0;
    nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& pane = m_panes[size_t(nIndex)];
    nID = pane.id;
    nStyle = pane.style;
    cxWidth = pane.width;
}

void CMFCStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    // The whole pane is replaced, so its text is carried over by hand; a negative width becomes 0.
    m_panes[size_t(nIndex)] = Pane{nID, nStyle, cxWidth < 0 ? 0 : cxWidth, m_panes[size_t(nIndex)].text};
}

UINT CMFCStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[size_t(nIndex)].style : 0;
}

void CMFCStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex >= 0 && nIndex < GetCount())
        m_panes[size_t(nIndex)].style = nStyle;
}

void CMFCStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = CRect();
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    CRect client;
    GetClientRect(&client);
    // The fixed panes keep their widths; the stretching pane takes the rest.
    int fixed = Gap;
    // With a client 300 wide, a stretching pane and then one of width 40, fixed is 2 + (40 + 12 +
    // 2) = 56. The stretching pane gets 300 - 56 - 2 = 242 and spans 2 to 244; the other spans 246
    // to 298, which leaves one Gap at the right edge.
    for (const Pane& pane : m_panes)
        if (!(pane.style & SBPS_STRETCH))
            fixed += pane.width + 2 * Padding + Gap;
    int x = Gap;
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& pane = m_panes[size_t(i)];
        // When the fixed panes alone overfill the bar, the stretching pane shrinks to 0 instead of
        // going negative.
        const int width =
            (pane.style & SBPS_STRETCH) ? std::max(0, int(client.Width()) - fixed - Gap) : pane.width + 2 * Padding;
        if (i == nIndex) {
            *lpRect = CRect(x, Gap, x + width, std::max(int(Gap), int(client.Height()) - Gap));
            return;
        }
        x += width + Gap;
    }
}

CSize CMFCStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    return CSize(32767, Height);
}

void CMFCStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state(*this);
    state.m_pOther = this;
    for (int i = 0; i < GetCount(); ++i) {
        const UINT id = m_panes[size_t(i)].id;
        // Separators share one id that stands for no command, so there is no handler to ask.
        if (id == ID_SEPARATOR)
            continue;
        state.m_nID = id;
        state.m_nIndex = UINT(i);
        // An indicator nobody updates stays as it is.
        state.DoUpdate(pTarget, FALSE);
    }
}

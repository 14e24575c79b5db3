/*
 * Builds and runs the column that a property sheet gains at its left side. WidenByColumn has to
 * come first, because it sets the page position that PlacePage and CreateList read. CreateList and
 * CreatePreview then make the controls whose windows FinishColumn needs for the fonts. At run time
 * OnCommand takes the column's messages and hands them to the functions that a derived sheet
 * supplies.
 */
#include "typesheet.h"

#include "platform/ui/propertypage.h"
#include "platform/ui/tabctrl.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CTypeSheet, CDesignSheet)

namespace {

// MoveWindow expects a child's rectangle in its parent's client coordinates, while GetWindowRect
// answers in screen coordinates. Only the top left corner is converted; the offset then moves the
// whole rectangle, so its size stays the same.
CRect ChildRectIn(CWnd& parent, CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    CPoint topLeft(rect.left, rect.top);
    parent.ScreenToClient(&topLeft);
    rect.OffsetRect(topLeft.x - rect.left, topLeft.y - rect.top);
    return rect;
}

}  // namespace

CTypeSheet::CTypeSheet(UINT caption) : CDesignSheet(caption)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
}

CRect CTypeSheet::Units(int width, int height)
{
    // MapDialogRect scales by the dialog's font, so the sheet's window must exist before sizes are
    // asked for.
    CRect rect(0, 0, width, height);
    MapDialogRect(&rect);
    return rect;
}

CRect CTypeSheet::TabRect()
{
    return ChildRectIn(*this, *GetTabControl());
}

CRect CTypeSheet::OkRect()
{
    return ChildRectIn(*this, *GetDlgItem(IDOK));
}

int CTypeSheet::CheckBoxHeight()
{
    return Units(0, 10).Height();
}

int CTypeSheet::PreviewBottom(int top)
{
    // 84 is the preview's 80 pixels and a gap of 4. CreatePreview places its check box by the same
    // sum, so both have to change together.
    return top + 84 + CheckBoxHeight();
}

void CTypeSheet::UseButtonFont(CWnd& control)
{
    if (CWnd* ok = GetDlgItem(IDOK))
        control.SetFont(ok->GetFont());
}

int CTypeSheet::WidenByColumn(int columnUnits, std::initializer_list<const char*> checkBoxTexts)
{
    // A check box needs its box and about four dialog units a letter beside it.
    int checkBoxUnits = 0;
    for (const char* text : checkBoxTexts)
        checkBoxUnits = std::max(checkBoxUnits, 14 + 4 * int(std::strlen(text)));
    // The widest of three demands wins. "&Rendered" counts 9 characters with its ampersand, which
    // makes 14 + 4 * 9 = 50 dialog units, plus 8 pixels.
    const int shift = std::max({Units(columnUnits, 0).Width() + 16, 100, Units(checkBoxUnits, 0).Width() + 8});
    CRect window;
    GetWindowRect(&window);
    window.right += shift;
    MoveWindow(&window);
    // The window grew at its right edge, so moving the tab control and the buttons by the same
    // shift frees the column at the left.
    CRect tab = TabRect();
    tab.OffsetRect(shift, 0);
    GetTabControl()->MoveWindow(&tab);
    for (const int id : {int(IDOK), int(IDCANCEL)})
        if (CWnd* button = GetDlgItem(id)) {
            CRect rect = ChildRectIn(*this, *button);
            rect.OffsetRect(shift, 0);
            button->MoveWindow(&rect);
        }
    // The pages lie in the tab control's display area.
    CRect page(0, 0, tab.Width(), tab.Height());
    // AdjustRect reduces the control's outer rectangle to the area inside the tabs, still relative
    // to the control's own corner; the offset makes client coordinates of the sheet from it.
    GetTabControl()->AdjustRect(FALSE, &page);
    page.OffsetRect(tab.left, tab.top);
    m_pagePosition = page.TopLeft();
    if (CPropertyPage* active = GetActivePage())
        PlacePage(*active);
    return shift;
}

void CTypeSheet::PlacePage(CWnd& page)
{
    // Before the sheet has widened there is no place to move a page to.
    if (m_pagePosition == CPoint(0, 0) || !page.GetSafeHwnd())
        return;
    CRect area;
    page.GetWindowRect(&area);
    area.OffsetRect(m_pagePosition.x - area.left, m_pagePosition.y - area.top);
    page.MoveWindow(&area);
}

void CTypeSheet::FitHeight(int columnBottom)
{
    CRect client;
    GetClientRect(&client);
    const int needed = columnBottom + 8;
    if (needed <= client.Height())
        return;
    // With a column bottom of 400 and a client height of 380, 408 pixels are needed and the window
    // grows by 28. The frame keeps its size, so the client area gains the same amount.
    const int grow = needed - client.Height();
    CRect window;
    GetWindowRect(&window);
    window.bottom += grow;
    MoveWindow(&window);
    // "Reset all..." may not exist yet: created later, it takes the OK button's new row; created
    // earlier, it moves down here with the others.
    for (CWnd* button : {GetDlgItem(IDOK), GetDlgItem(IDCANCEL), static_cast<CWnd*>(&m_resetAll)})
        if (button && button->GetSafeHwnd()) {
            CRect rect = ChildRectIn(*this, *button);
            rect.OffsetRect(0, grow);
            button->MoveWindow(&rect);
        }
}

CRect CTypeSheet::CreateList(const char* label, int labelUnits, int widthUnits, int heightUnits)
{
    const CRect tab = TabRect();
    const CRect labelSize = Units(labelUnits, 12);
    m_listLabel.Create(label, WS_CHILD | WS_VISIBLE,
                       CRect(8, tab.top, 8 + labelSize.Width(), tab.top + labelSize.Height()), this);
    const CRect size = Units(widthUnits, heightUnits);
    const CRect list(8, m_pagePosition.y, 8 + size.Width(), m_pagePosition.y + size.Height());
    // Without LBS_NOTIFY the list would not send the LBN_SELCHANGE that OnCommand waits for.
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, list, this, IDC_TYPE_LIST);
    return list;
}

bool CTypeSheet::CreatePreview(CDesignPreviewWnd& preview, int column, int top)
{
    // A column of 100 pixels puts the preview at 10 to 90 and the check box at 10 to 92.
    const int left = (column - 80) / 2;
    const bool shown = preview.Create(CRect(left, top, left + 80, top + 80), this, IDC_DESIGN_PREVIEW) != FALSE;
    // As high as a check box of the dialogs, so that the toolkit draws it whole.
    m_renderedBox.Create("&Rendered", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                         CRect(left, top + 84, column - 8, top + 84 + CheckBoxHeight()), this, IDC_DESIGN_RENDERED);
    m_renderedBox.SetCheck(m_rendered ? BST_CHECKED : BST_UNCHECKED);
    return shown;
}

void CTypeSheet::FinishColumn(int column, std::initializer_list<CWnd*> controls)
{
    const CRect ok = OkRect();
    m_resetAll.Create("Rese&t all...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(8, ok.top, column - 8, ok.bottom),
                      this, IDC_TYPE_RESET_ALL);
    for (CWnd* control : {static_cast<CWnd*>(&m_listLabel), static_cast<CWnd*>(&m_list),
                          static_cast<CWnd*>(&m_renderedBox), static_cast<CWnd*>(&m_resetAll)})
        UseButtonFont(*control);
    for (CWnd* control : controls)
        UseButtonFont(*control);
}

BOOL CTypeSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_TYPE_LIST && code == LBN_SELCHANGE) {
        Choose(m_list.GetCurSel());
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_TYPE_RESET_ALL) {
        ResetAll();
        return TRUE;
    }
    if (code == BN_CLICKED && OnColumnButton(id))
        return TRUE;
    // When Finish refuses, the command counts as handled and never reaches the base class, so the
    // sheet stays open.
    if (code == BN_CLICKED && id == IDOK && !Finish())
        return TRUE;
    return CDesignSheet::OnCommand(wParam, lParam);
}

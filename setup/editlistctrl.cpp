/*
 * Keeps settings as plain cell text, found again by the key in the row's item data, and lets a
 * single text box edit one value at a time. Selection drives the editing: OnItemChanged has
 * EditRow open the box when a row becomes selected and close it when the selection goes. m_editRow
 * belongs to the open box and returns to -1 wherever the box is destroyed. The getters read the
 * cells, not the box, so typed text counts only once the edit has ended.
 */
#include "setup/editlistctrl.h"

#include "platform/gdi/gdiobjects.h"
#include "platform/ui/metrics.h"
#include "platform/ui/syscolor.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int TextMargin = 6;
constexpr int SettingIndent = 12;

}  // namespace

IMPLEMENT_DYNAMIC(CEditListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CEditListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CEditListCtrl::OnItemChanged)
ON_NOTIFY_REFLECT(NM_CLICK, &CEditListCtrl::OnClick)
ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CEditListCtrl::IsEditableKey(DWORD_PTR key)
{
    // For example 0x21 is editable, while 0x20 is a heading. 0x1021 passes through its bit 12, but
    // 0x10021 fails, being above 4095 with bits 12-15 all clear.
    return (key & 0xF) != 0 && (key < 4096 || (key & 0xF000) != 0);
}

void CEditListCtrl::InsertSettingColumns()
{
    CRect client;
    GetClientRect(&client);
    // Room for the scroll bar is kept back even when none shows, so its appearance does not force
    // sideways scrolling. A client width of 517 with a 17 pixel bar gives w = 100, hence columns
    // of 400 and 100.
    const int w = (client.Width() - GetSystemMetrics(SM_CXVSCROLL)) / 5;
    InsertColumn(0, "Description", LVCFMT_LEFT, 4 * w);
    InsertColumn(1, "Content", LVCFMT_LEFT, w);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

int CEditListCtrl::AddIntSetting(LPCTSTR text, long value, DWORD_PTR key)
{
    const int row = InsertItem(GetItemCount(), text);
    CString valueText;
    valueText.Format("%ld", value);
    SetItemText(row, 1, valueText);
    SetItemData(row, key);
    return row;
}

int CEditListCtrl::AddDoubleSetting(double value, LPCTSTR text, DWORD_PTR key)
{
    const int row = InsertItem(GetItemCount(), text);
    CString valueText;
    // "%lg" keeps six significant digits: 0.12345678 becomes 0.123457, and that is what
    // GetDoubleSetting later reads back.
    valueText.Format("%lg", value);
    SetItemText(row, 1, valueText);
    SetItemData(row, key);
    return row;
}

int CEditListCtrl::GetSettingText(DWORD_PTR key, CString& text) const
{
    // Keys should be unique within the list: with duplicates the first row wins.
    for (int row = 0; row < GetItemCount(); ++row) {
        if (GetItemData(row) == key) {
            text = GetItemText(row, 1);
            return row;
        }
    }
    return -1;
}

int CEditListCtrl::GetIntSetting(DWORD_PTR key, long& value) const
{
    CString text;
    const int row = GetSettingText(key, text);
    long read = 0;
    // Only the start of the text has to be a number: "12 abc" reads as 12 and "1.7" as 1, while an
    // empty cell fails. Reading into a local keeps the caller's value intact on failure.
    if (row < 0 || std::sscanf(text.GetString(), "%ld", &read) != 1)
        return -1;
    value = read;
    return row;
}

int CEditListCtrl::GetDoubleSetting(DWORD_PTR key, double& value) const
{
    CString text;
    const int row = GetSettingText(key, text);
    double read = 0;
    if (row < 0 || std::sscanf(text.GetString(), "%lf", &read) != 1)
        return -1;
    value = read;
    return row;
}

int CEditListCtrl::EditRow(int row, BOOL begin)
{
    // A heading or a row out of range does not return here but falls through, so asking to edit
    // one closes any open edit and gives 0. If a box is already open it stays on its own row,
    // whichever row was asked for; the old row's deselection has to close it first.
    if (begin && row >= 0 && row < GetItemCount() && IsEditableKey(GetItemData(row))) {
        if (!IsEditing()) {
            CRect cell;
            GetSubItemRect(row, 1, LVIR_BOUNDS, cell);
            m_edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, cell, this, IDC_EDITLIST_EDITOR);
            m_edit.SetFont(GetFont());
            m_edit.SetWindowText(GetItemText(row, 1));
            m_editRow = row;
        }
        return 1;
    }
    // When ending, the row argument is ignored and m_editRow names the cell to write. It is
    // checked against the count again because rows may have been removed while the box was open.
    if (IsEditing()) {
        CString text;
        m_edit.GetWindowText(text);
        m_edit.DestroyWindow();
        const int edited = m_editRow;
        m_editRow = -1;
        if (edited >= 0 && edited < GetItemCount() && text != GetItemText(edited, 1))
            SetItemText(edited, 1, text);
    }
    return 0;
}

void CEditListCtrl::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Only a flip of the selected bit matters; changes of focus or text arrive here too and must
    // not open or close the box.
    if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0)
        EditRow(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
    *result = 0;
}

void CEditListCtrl::OnClick(NMHDR* header, LRESULT* result)
{
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    // EditRow leaves the focus in the list, so the arrow keys go on moving between rows. A click
    // on the value column is what puts the caret into the box.
    if (IsEditing() && click->iItem >= 0 && click->iSubItem == 1)
        m_edit.SetFocus();
    *result = 0;
}

void CEditListCtrl::OnDestroy()
{
    // An edit still open when the list goes is dropped; its owner has read the values before.
    if (IsEditing())
        m_edit.DestroyWindow();
    m_editRow = -1;
}

BOOL CEditListCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
        return CListCtrl::PreTranslateMessage(pMsg);
    // Keys meant for other windows pass on untouched; only the list and its open box claim Return
    // and Escape.
    if (pMsg->hwnd != this && !(IsEditing() && pMsg->hwnd == &m_edit))
        return CListCtrl::PreTranslateMessage(pMsg);
    if (IsEditing()) {
        if (pMsg->wParam == VK_RETURN) {
            // Return goes through EditRow, which stores the text. Escape destroys the box without
            // reading it, so the cell keeps its old value and m_editRow must be reset by hand.
            EditRow(GetNextItem(-1, LVNI_SELECTED), FALSE);
        } else {
            m_edit.DestroyWindow();
            m_editRow = -1;
        }
        // The box that had the focus may be gone, so the list takes it back. The row stays
        // selected, and selecting it again is no change that would reopen the box.
        SetFocus();
    }
    // Both keys are swallowed even with no edit open, so in a dialog they do not press the default
    // button or cancel it.
    return TRUE;
}

void CEditListCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const int row = int(drawItem->itemID);
    const CRect rect(drawItem->rcItem);
    // While the text box has the focus the list does not, so the row being edited is drawn in the
    // inactive colours.
    const bool focused = CWnd::GetFocus() == this;
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    COLORREF background = GetSysColor(COLOR_WINDOW);
    COLORREF foreground = GetSysColor(COLOR_WINDOWTEXT);
    if (selected) {
        background = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_INACTIVECAPTION);
        foreground = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_INACTIVECAPTIONTEXT);
    }
    // The bold font and the dotted pen are locals selected into this context. RestoreDC must
    // deselect them before they are destroyed at the end of the function.
    const int saved = dc->SaveDC();
    dc->FillSolidRect(&rect, background);
    dc->SetTextColor(foreground);
    dc->SetBkMode(TRANSPARENT);

    CFont* normal = GetFont();
    CFont bold;
    LOGFONTA font = {};
    // The bold font is derived from the list's current font on each draw, so it follows a font
    // change. If it cannot be made, headings appear in the normal font.
    if (normal && normal->GetLogFont(&font)) {
        font.lfWeight = 700;
        bold.CreateFontIndirect(&font);
    }
    int left = rect.left;
    LVCOLUMN column;
    column.mask = LVCF_FMT | LVCF_WIDTH;
    // GetColumn failing past the last column ends the loop; the mask set above limits it to
    // alignment and width.
    for (int c = 0; GetColumn(c, &column); ++c) {
        CString text = GetItemText(row, c);
        int indent = 0;
        CFont* chosen = normal;
        if (text.GetLength() >= 2 && text[0] == '$' && text[1] == '$') {
            text = text.Mid(2);
            if (bold.GetSafeHandle())
                chosen = &bold;
        } else if (text.GetLength() >= 2 && text[0] == '$' && text[1] == '>') {
            text = text.Mid(2);
            indent = SettingIndent;
        }
        if (chosen)
            dc->SelectObject(chosen);
        // In a first column 400 wide starting at 0, a "$>" text runs from 18 to 394 and a "$$"
        // heading from 6 to 394.
        CRect textRect(left + indent + TextMargin, rect.top, left + column.cx - TextMargin, rect.bottom);
        UINT align = DT_LEFT;
        if ((column.fmt & LVCFMT_RIGHT) != 0)
            align = DT_RIGHT;
        else if ((column.fmt & LVCFMT_CENTER) != 0)
            align = DT_CENTER;
        dc->DrawText(text, &textRect, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        left += column.cx;
    }
    CPen dotted(PS_DOT, 1, foreground);
    if (focused && (GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED) != 0) {
        dc->SelectObject(&dotted);
        // The empty brush keeps the focus rectangle from painting over the text already drawn.
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&rect);
    }
    dc->RestoreDC(saved);
}

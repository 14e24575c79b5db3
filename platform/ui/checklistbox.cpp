/*
 * Adds a check state and a disabled flag to the rows of a list box, both kept in the base class's
 * m_strings entries. Mouse and keyboard input meet in Toggle, which alone notifies the parent;
 * SetCheck changes a state silently. Drawing arrives as a reflected WM_DRAWITEM: OnChildNotify
 * paints the check box, then passes DrawItem a narrowed rectangle for the text.
 */
#include "checklistbox.h"

#include "controlnotify.h"
#include "syscolor.h"

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
ON_MESSAGE(WM_LBUTTONDOWN, &CCheckListBox::OnLButtonDown)
ON_MESSAGE(WM_KEYDOWN, &CCheckListBox::OnKeyDown)
END_MESSAGE_MAP()

BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Without an owner-draw style no WM_DRAWITEM would come and no check box would be painted;
    // LBS_HASSTRINGS keeps the row texts for DrawItem to fetch.
    if (!(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    m_checkStyle = BS_AUTOCHECKBOX;
    return CListBox::Create(style, rect, parent, id);
}

void CCheckListBox::SetCheckStyle(UINT style)
{
    if (style == BS_CHECKBOX || style == BS_AUTOCHECKBOX || style == BS_3STATE || style == BS_AUTO3STATE)
        m_checkStyle = style;
}

void CCheckListBox::SetCheck(int index, int check)
{
    // The style sets the upper limit: BST_INDETERMINATE (2) is ignored under BS_AUTOCHECKBOX,
    // whose limit is 1. A bad index is ignored as well.
    const bool threeState = m_checkStyle == BS_3STATE || m_checkStyle == BS_AUTO3STATE;
    if (m_strings.IsValid(index) && check >= BST_UNCHECKED && check <= (threeState ? BST_INDETERMINATE : BST_CHECKED))
        m_strings[index].check = check;
}

int CCheckListBox::GetCheck(int index) const
{
    return m_strings.IsValid(index) ? m_strings[index].check : -1;
}

void CCheckListBox::Enable(int index, BOOL enabled)
{
    if (m_strings.IsValid(index))
        m_strings[index].disabled = !enabled;
}

BOOL CCheckListBox::IsEnabled(int index) const
{
    return m_strings.IsValid(index) && !m_strings[index].disabled;
}

void CCheckListBox::Toggle(int index)
{
    // IsEnabled is also false for an invalid index, so callers need not check theirs. With a
    // non-automatic style the state stays and no notification goes out.
    if (!IsEnabled(index) || (m_checkStyle != BS_AUTOCHECKBOX && m_checkStyle != BS_AUTO3STATE))
        return;
    const int states = m_checkStyle == BS_AUTO3STATE ? 3 : 2;
    // Three states run 0, 1, 2, 0; two states run 0, 1, 0.
    m_strings[index].check = (m_strings[index].check + 1) % states;
    CommandParent(*this, CLBN_CHKCHANGE);
}

LRESULT CCheckListBox::OnLButtonDown(WPARAM, LPARAM point)
{
    // The casts to short keep the sign: a low word of 0xFFFF is x = -1, not 65535.
    const CPoint p{short(LOWORD(DWORD(point))), short(HIWORD(DWORD(point)))};
    BOOL outside = FALSE;
    const int item = int(ItemFromPoint(p, outside));
    if (outside)
        return 0;
    SelectByUser(item);
    // The check box is as wide as the row is high, matching the square OnChildNotify draws: in a
    // 16-pixel row, x from 0 to 15 toggles.
    if (p.x < GetItemHeight(item))
        Toggle(item);
    return 0;
}

LRESULT CCheckListBox::OnKeyDown(WPARAM key, LPARAM)
{
    if (key != VK_SPACE)
        return CListBox::OnKeyDown(key, 0);
    Toggle(GetCurSel());
    return 0;
}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    // Works on a copy, so that narrowing the rectangle and adding ODS_DISABLED leave the sender's
    // record as it was.
    DRAWITEMSTRUCT item = *reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
    const int index = int(item.itemID);
    // An itemID of UINT(-1) becomes index -1: nothing is drawn, yet the message counts as handled.
    if (!m_strings.IsValid(index))
        return TRUE;
    CDC* dc = CDC::FromHandle(item.hDC);
    const CRect row(item.rcItem);
    const int side = row.Height();
    DrawCheckBox(*dc, CRect(row.left, row.top, row.left + side, row.bottom), GetCheck(index),
                 IsEnabled(index) && IsWindowEnabled());
    item.rcItem.left += side;
    if (!IsEnabled(index))
        item.itemState |= ODS_DISABLED;
    DrawItem(&item);
    return TRUE;
}

void CCheckListBox::DrawCheckBox(CDC& dc, const CRect& square, int check, bool enabled)
{
    // For a 16-pixel square at the origin the box spans 2 to 14, and the tick runs (4,8), (7,11),
    // (12,4).
    const CRect box(square.left + 2, square.top + 2, square.right - 2, square.bottom - 2);
    CPen pen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const int saved = dc.SaveDC();
    dc.FillSolidRect(&square, GetSysColor(COLOR_WINDOW));
    dc.SelectObject(&pen);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.Rectangle(&box);
    if (check == BST_INDETERMINATE) {
        dc.FillSolidRect(box.left + 2, box.top + 2, box.Width() - 4, box.Height() - 4, GetSysColor(COLOR_BTNFACE));
    } else if (check == BST_CHECKED) {
        // A tick: down to a third of the width, then up to the right.
        const CPoint low(box.left + box.Width() / 3 + 1, box.bottom - 3);
        dc.MoveTo(box.left + 2, box.top + box.Height() / 2);
        dc.LineTo(low);
        dc.LineTo(box.right - 2, box.top + 2);
    }
    // Also takes the local pen out of the device context before the pen is destroyed.
    dc.RestoreDC(saved);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const CRect rect(item->rcItem);
    const int saved = dc->SaveDC();
    dc->FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Disabled outranks selected: such a row has grey text on the highlight background.
    dc->SetTextColor(GetSysColor((item->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                                 : selected                       ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CString text;
    GetText(int(item->itemID), text);
    CRect inner(rect.left + 2, rect.top, rect.right, rect.bottom);
    dc->DrawText(text, &inner, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->RestoreDC(saved);
}

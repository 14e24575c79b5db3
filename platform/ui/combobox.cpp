/*
 * Keeps the items in m_strings, the selection as an index in m_curSel and the field's text in
 * m_text. Code that adds or deletes items shifts m_curSel so that it stays on the same item, and
 * SetCurSel changes index and text together. Owner-drawn boxes ask for heights at creation or on
 * insertion and are painted by DrawItems. Arrow keys and focus changes are reported to the parent
 * through CommandParent.
 */
#include "combobox.h"

#include "controlnotify.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
ON_MESSAGE(WM_KEYDOWN, &CComboBox::OnKeyDown)
END_MESSAGE_MAP()

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("COMBOBOX", "", style, rect, parent, id))
        return FALSE;
    ResetContent();
    m_strings.SetHasStrings(!IsOwnerDrawn() || (style & CBS_HASSTRINGS));
    m_strings.SetVariableHeights((style & CBS_OWNERDRAWVARIABLE) != 0);
    // Index -1 asks for the field's height. Fixed rows are then measured once, as item 0, while
    // variable rows wait for MeasureNew.
    if (IsOwnerDrawn())
        m_fieldHeight = MeasureOwnerItem(*this, ODT_COMBOBOX, -1, DEFAULT_LIST_ITEM_HEIGHT, 0);
    if (style & CBS_OWNERDRAWFIXED)
        m_strings.SetFixedHeight(MeasureOwnerItem(*this, ODT_COMBOBOX, 0, DEFAULT_LIST_ITEM_HEIGHT, 0));
    return TRUE;
}

int CComboBox::AddString(LPCTSTR text)
{
    const int index = m_strings.Add(text, (m_style & CBS_SORT) != 0);
    // With item 3 selected, a string sorted in at 1 makes the selection 4. No selection (-1) is
    // below any real index and stays.
    if (m_curSel >= index)
        ++m_curSel;
    MeasureNew(index);
    return index;
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    const int inserted = m_strings.Insert(index, text);
    // Without the CB_ERR test a failed insertion would pass the comparison, as -1 >= -1, and
    // select item 0.
    if (inserted != CB_ERR && m_curSel >= inserted)
        ++m_curSel;
    MeasureNew(inserted);
    return inserted;
}

void CComboBox::MeasureNew(int index)
{
    if (m_strings.HasVariableHeights() && m_strings.IsValid(index))
        m_strings[index].height =
            MeasureOwnerItem(*this, ODT_COMBOBOX, index, m_strings.FixedHeight(), m_strings[index].data);
}

int CComboBox::DeleteString(UINT index)
{
    const int left = m_strings.Delete(int(index));
    // Deleting item 1 while 3 is selected makes it 2 with the field's text unchanged; deleting the
    // selected item itself also empties the field.
    if (left != CB_ERR && m_curSel >= int(index)) {
        if (m_curSel == int(index))
            SetCurSel(CB_ERR);
        else
            --m_curSel;
    }
    return left;
}

void CComboBox::ResetContent()
{
    m_strings.Clear();
    m_curSel = CB_ERR;
    m_text.Empty();
}

int CComboBox::SetCurSel(int select)
{
    m_curSel = m_strings.IsValid(select) ? select : CB_ERR;
    m_text = m_curSel == CB_ERR ? CString() : m_strings[m_curSel].text;
    return m_curSel;
}

int CComboBox::SelectString(int startAfter, LPCTSTR text)
{
    const int found = FindString(startAfter, text);
    // When nothing matches, the old selection and text stay.
    return found == CB_ERR ? CB_ERR : SetCurSel(found);
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        CommandParent(*this, message == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
    return result;
}

int CComboBox::GetItemHeight(int index) const
{
    return index == -1 ? int(m_fieldHeight) : m_strings.GetHeight(index);
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    if (index != -1)
        return m_strings.SetHeight(index, height);
    // A refused height leaves the field as it was; success is 0, not the height.
    if (height > 255)
        return CB_ERR;
    m_fieldHeight = height;
    return 0;
}

int CComboBox::DrawItems(CDC& dc)
{
    if (!IsOwnerDrawn() || IsRedrawSuspended())
        return 0;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int field = int(m_fieldHeight);
    DrawOwnerItem(*this, ODT_COMBOBOX, m_curSel, ODA_DRAWENTIRE, ODS_COMBOBOXEDIT, dc, CRect(0, 0, width, field),
                  m_curSel == CB_ERR ? 0 : m_strings[m_curSel].data);
    for (int i = 0; i < m_strings.Count(); ++i) {
        // Rows lie below the field: a field height of 20 and an ItemTop of 32 put the row at 52.
        const int top = field + m_strings.ItemTop(i);
        DrawOwnerItem(*this, ODT_COMBOBOX, i, ODA_DRAWENTIRE, i == m_curSel ? ODS_SELECTED : 0, dc,
                      CRect(0, top, width, top + m_strings.ItemHeight(i)), m_strings[i].data);
    }
    // The field counts as one, so an empty owner-drawn list gives 1.
    return m_strings.Count() + 1;
}

LRESULT CComboBox::OnKeyDown(WPARAM key, LPARAM)
{
    // In an empty list this is -1, and the IsValid test below then rejects whatever target a key
    // gives.
    const int last = m_strings.Count() - 1;
    int target = m_curSel;
    if (key == VK_DOWN)
        target = m_curSel < 0 ? 0 : std::min(m_curSel + 1, last);
    else if (key == VK_UP)
        target = std::max(m_curSel - 1, 0);
    else if (key == VK_HOME)
        target = 0;
    else if (key == VK_END)
        target = last;
    if (target != m_curSel && m_strings.IsValid(target)) {
        // Selected before the parent is told, so its handler reads the new item from GetCurSel. A
        // key that moves nothing, such as Down on the last item, sends no notice.
        SetCurSel(target);
        CommandParent(*this, CBN_SELCHANGE);
    }
    return 0;
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectOwnerDraw(*this, message, lParam) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

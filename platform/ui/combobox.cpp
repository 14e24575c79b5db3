#include "combobox.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create("COMBOBOX", "", style, rect, parent, id))
        return FALSE;
    ResetContent();
    return TRUE;
}

int CComboBox::AddString(LPCTSTR text)
{
    const int index = m_strings.Add(text, (m_style & CBS_SORT) != 0);
    if (m_curSel >= index)
        ++m_curSel;
    return index;
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    const int inserted = m_strings.Insert(index, text);
    if (inserted != CB_ERR && m_curSel >= inserted)
        ++m_curSel;
    return inserted;
}

int CComboBox::DeleteString(UINT index)
{
    const int left = m_strings.Delete(int(index));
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
    return found == CB_ERR ? CB_ERR : SetCurSel(found);
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        NotifyParent(message == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
    return result;
}

// CButton: push buttons, check boxes and radio buttons. The check state is kept whatever the
// style, for the on-screen backend to show.
#pragma once

#include "wnd.h"

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;  // the button Enter presses in a dialog
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD BS_MULTILINE = 0x2000;  // the text wraps at the button's width

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

class CButton : public CWnd {
public:
    // Unchecked.
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
    {
        if (!CWnd::Create("BUTTON", caption, style, rect, parent, id))
            return FALSE;
        m_check = BST_UNCHECKED;
        return TRUE;
    }

    int GetCheck() const { return m_check; }
    void SetCheck(int check) { m_check = check; }

private:
    int m_check = BST_UNCHECKED;
};

// Whether the window is a button of that kind.
inline bool IsRadioButton(const CWnd* window)
{
    const DWORD type = window->GetStyle() & BS_TYPEMASK;
    return dynamic_cast<const CButton*>(window) && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}
inline bool IsPushButton(const CWnd* window)
{
    const DWORD type = window->GetStyle() & BS_TYPEMASK;
    return dynamic_cast<const CButton*>(window) && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

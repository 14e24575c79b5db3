// CWnd's access to its child controls by id, as dialogs and form views use it.
#include "button.h"
#include "wnd.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

CButton* ButtonOf(const CWnd& parent, int id)
{
    // Null both when no child has the id and when the child is some other control, so the callers
    // below pass over it instead of treating it as a button.
    return dynamic_cast<CButton*>(parent.GetDlgItem(id));
}

}  // namespace

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* child = GetDlgItem(id))
        child->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    text.Empty();
    if (const CWnd* child = GetDlgItem(id))
        child->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    CString text;
    // The signed reading takes the same 32 bits: 4294967295 is written as "-1" when isSigned is
    // set and as "4294967295" otherwise.
    if (isSigned)
        text.Format("%d", int(value));
    else
        text.Format("%u", value);
    SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const
{
    // Cleared before any parsing, so each early return reports failure; a returned 0 alone could
    // also be a field that holds "0".
    if (translated)
        *translated = FALSE;
    CString text;
    GetDlgItemText(id, text);
    text.Trim(" \t");
    const char* p = text.GetString();
    // strtoll would itself accept a plus sign or a minus for an unsigned field, so the first
    // character is checked here: "+5" fails, and "-5" fails unless isSigned is set.
    const char* digits = isSigned && *p == '-' ? p + 1 : p;
    if (*digits < '0' || *digits > '9')
        return 0;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(p, &end, 10);
    const bool inRange = isSigned ? value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                                  : value <= std::numeric_limits<UINT>::max();
    // Parsing in long long lets 4294967296 be refused rather than wrapped to 0, and "12a" fails
    // because parsing stops at the a.
    if (errno == ERANGE || *end != '\0' || !inRange)
        return 0;
    if (translated)
        *translated = TRUE;
    return UINT(value);
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CButton* button = ButtonOf(*this, id))
        button->SetCheck(int(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    const CButton* button = ButtonOf(*this, id);
    return button ? UINT(button->GetCheck()) : 0;
}

void CWnd::CheckRadioButton(int idFirst, int idLast, int idCheck)
{
    for (int id = idFirst; id <= idLast; ++id)
        CheckDlgButton(id, id == idCheck ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int idFirst, int idLast) const
{
    for (int id = idFirst; id <= idLast; ++id)
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    return 0;
}

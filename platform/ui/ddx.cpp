/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * sets, and checks them. Each exchange first prepares its control, which records the id a failure
 * returns the focus to, so a check must follow directly after the exchange of its value. A failure
 * leaves by exception: the exchanges after it do not run, while variables saved before it keep
 * their new values.
 */
#include "ddx.h"

#include "button.h"
#include "combobox.h"
#include "edit.h"
#include "listbox.h"
#include "messagebox.h"
#include "stringtable.h"
#include "platform/core/exceptions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// A whole decimal number between blanks: digits with an optional point and exponent, no
// hexadecimal, infinity or not-a-number. False for a number beyond a double's range.
bool ParseNumber(const char* text, double& value)
{
    const char* p = SkipBlanks(text);
    // q walks over the syntax while p stays at the sign, where strtod starts.
    const char* q = (*p == '-' || *p == '+') ? p + 1 : p;
    int mantissaDigits = 0;
    while (*q >= '0' && *q <= '9')
        ++q, ++mantissaDigits;
    if (*q == '.')
        for (++q; *q >= '0' && *q <= '9'; ++q)
            ++mantissaDigits;
    // Digits on both sides of the point count together: "5." and ".5" pass, a lone "." does not.
    if (mantissaDigits == 0)
        return false;
    if (*q == 'e' || *q == 'E') {
        ++q;
        if (*q == '-' || *q == '+')
            ++q;
        // Without this test "1e" would pass, as strtod would read just the 1.
        if (*q < '0' || *q > '9')
            return false;
        while (*q >= '0' && *q <= '9')
            ++q;
    }
    if (*SkipBlanks(q) != '\0')
        return false;
    // The scan has already kept out hexadecimal and "inf"; "1e999" gets this far, overflows to
    // infinity and is refused by isfinite.
    value = std::strtod(p, nullptr);
    return std::isfinite(value);
}

CString FieldText(CDataExchange* pDX, int nIDC)
{
    CString text;
    pDX->PrepareEditCtrl(nIDC)->GetWindowText(text);
    return text;
}

// The framework's parse message, then the focus back into the field.
[[noreturn]] void FailParse(CDataExchange* pDX, UINT prompt)
{
    // The message comes first because Fail does not return; the focus moves once the box has
    // closed.
    AfxMessageBox(prompt);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, UINT prompt, const CString& minText, const CString& maxText)
{
    CString message;
    AfxFormatString2(message, prompt, minText, maxText);
    AfxMessageBox(message, MB_ICONEXCLAMATION, prompt);
    pDX->Fail();
}

template <class T>
T& ControlOf(CDataExchange* pDX, int nIDC)
{
    // A control of another class gets the same exception as a missing one.
    T* control = dynamic_cast<T*>(pDX->PrepareCtrl(nIDC));
    if (!control)
        AfxThrowInvalidArgException();
    return *control;
}

// The selected item's index of a list or combo box.
template <class Box>
void ExchangeIndex(CDataExchange* pDX, int nIDC, int& index)
{
    Box& box = ControlOf<Box>(pDX, nIDC);
    if (pDX->m_bSaveAndValidate)
        index = box.GetCurSel();
    else
        box.SetCurSel(index);
}

// One body for the signed and unsigned fields: long long holds both 32-bit ranges, and isSigned
// picks the format, the way of reading and the message.
void TextOfInteger(CDataExchange* pDX, int nIDC, long long& value, bool isSigned)
{
    CWnd* field = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        if (isSigned)
            text.Format("%d", int(value));
        else
            text.Format("%u", UINT(value));
        field->SetWindowText(text);
        return;
    }
    // Tells a field that holds 0 from one that does not parse.
    BOOL translated = FALSE;
    const UINT read = pDX->m_pDlgWnd->GetDlgItemInt(nIDC, &translated, isSigned);
    if (!translated)
        FailParse(pDX, isSigned ? AFX_IDP_PARSE_INT : AFX_IDP_PARSE_UINT);
    // The number comes as unsigned bits. Going through int first restores the sign: 0xFFFFFFFF
    // becomes -1 instead of 4294967295.
    value = isSigned ? static_cast<long long>(int(read)) : static_cast<long long>(read);
}

// The limit is the largest magnitude of the target type: "1e39" is a valid double but beyond a
// float's range of about 3.4e38, so a float field refuses it as a parse error.
void TextOfNumber(CDataExchange* pDX, int nIDC, double& value, int significantDigits, double limit)
{
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%.*g", significantDigits, value);
        pDX->PrepareEditCtrl(nIDC)->SetWindowText(text);
    } else if (!ParseNumber(FieldText(pDX, nIDC), value) || std::fabs(value) > limit) {
        FailParse(pDX, AFX_IDP_PARSE_REAL);
    }
}

// Prints a limit as TextOfNumber prints a field: with 6 digits, 1234567 reads 1.23457e+06 in both.
CString NumberText(double value, int significantDigits)
{
    CString text;
    text.Format("%.*g", significantDigits, value);
    return text;
}

}  // namespace

CWnd* CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (!control)
        AfxThrowInvalidArgException();
    // Recorded only after the control was found, so Fail never looks for one that was missing
    // here.
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int nIDC)
{
    CWnd* control = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the mark.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Id 0 means that no control was prepared; then only the exception is thrown.
    if (CWnd* control = m_idLastControl ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
        control->SetFocus();
        if (CEdit* edit = dynamic_cast<CEdit*>(control); edit && m_bEditLastControl)
            edit->SetSel(0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    // Works on a copy: a failed parse throws before the assignment below, so the variable keeps
    // its old value.
    long long v = value;
    TextOfInteger(pDX, nIDC, v, true);
    value = int(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    long long v = value;
    TextOfInteger(pDX, nIDC, v, false);
    value = UINT(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // Where long has 64 bits, this cuts the value to the 32 bits the field shows.
    long long v = LONG(value);
    TextOfInteger(pDX, nIDC, v, true);
    value = long(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    // The range is checked while the value is still a double, so narrowing it afterwards cannot
    // overflow.
    double v = value;
    TextOfNumber(pDX, nIDC, v, std::numeric_limits<float>::digits10, std::numeric_limits<float>::max());
    value = float(v);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextOfNumber(pDX, nIDC, value, std::numeric_limits<double>::digits10, std::numeric_limits<double>::max());
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    // Prepared as an edit, so that a DDV_MaxChars after it finds the field.
    CWnd* control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(value);
    else
        control->SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    // Loading a value outside the BST_ range, such as -1 or 3, clears the box.
    CButton& button = ControlOf<CButton>(pDX, nIDC);
    if (pDX->m_bSaveAndValidate)
        value = button.GetCheck();
    else
        button.SetCheck(value >= BST_UNCHECKED && value <= BST_INDETERMINATE ? value : BST_UNCHECKED);
}

// Walks the dialog's children in order from nIDC up to the next control with WS_GROUP and counts
// only the radio buttons. In a group of radio A, radio B, a label and radio C, a checked C saves
// 2; loading 2 checks C and clears A and B.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& index)
{
    CWnd* first = pDX->PrepareCtrl(nIDC);
    const std::vector<CWnd*>& siblings = pDX->m_pDlgWnd->Children();
    // -1 serves both as the answer for no checked button and as the mark that none was found yet.
    if (pDX->m_bSaveAndValidate)
        index = -1;
    int button = 0;
    bool started = false;
    for (CWnd* control : siblings) {
        // The first control is let in before the WS_GROUP test, since it carries that style itself
        // and would end the walk at once.
        if (control == first)
            started = true;
        else if (!started)
            continue;
        else if (control->GetStyle() & WS_GROUP)
            break;
        if (!IsRadioButton(control))
            continue;
        CButton* radio = static_cast<CButton*>(control);
        if (pDX->m_bSaveAndValidate) {
            // If several are checked, the first one counts.
            if (radio->GetCheck() == BST_CHECKED && index < 0)
                index = button;
        } else {
            radio->SetCheck(button == index ? BST_CHECKED : BST_UNCHECKED);
        }
        ++button;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeIndex<CComboBox>(pDX, nIDC, index);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeIndex<CListBox>(pDX, nIDC, index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    CComboBox& combo = ControlOf<CComboBox>(pDX, nIDC);
    // CBS_DROPDOWNLIST (3) is made of the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2), so all its
    // bits have to match; a plain bit test would be true for those styles too.
    const bool dropList = (combo.GetStyle() & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (!dropList)
            combo.GetWindowText(value);
        else if (combo.GetCurSel() == CB_ERR)
            value.Empty();
        else
            combo.GetLBText(combo.GetCurSel(), value);
    } else if (combo.SelectString(-1, value) == CB_ERR && !dropList) {
        // Reached when no item begins with the text and the box has a field to take it.
        combo.SetWindowText(value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs again with each UpdateData, so a member already attached is left alone.
    if (rControl.GetSafeHwnd())
        return;
    pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassDlgItem(UINT(nIDC), pDX->m_pDlgWnd))
        AfxThrowInvalidArgException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    DDV_MinMaxLong(pDX, value, minVal, maxVal);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    // Printed as the 32-bit values that the fields show.
    minText.Format("%ld", LONG(minVal));
    maxText.Format("%ld", LONG(maxVal));
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, minText, maxText);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%lu", minVal);
    maxText.Format("%lu", maxVal);
    FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, minText, maxText);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    const int digits = std::numeric_limits<float>::digits10;
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, NumberText(minVal, digits), NumberText(maxVal, digits));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    const int digits = std::numeric_limits<double>::digits10;
    FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, NumberText(minVal, digits), NumberText(maxVal, digits));
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // Relies on the exchange just before having prepared an edit. Any other control, a combo
        // box for instance, gives null here and gets no limit.
        CEdit* edit =
            pDX->m_bEditLastControl ? dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)) : nullptr;
        if (edit)
            edit->SetLimitText(UINT(nChars));
        return;
    }
    // A text of exactly nChars bytes still passes.
    if (value.GetLength() <= nChars)
        return;
    CString limit, message;
    limit.Format("%d", nChars);
    AfxFormatString1(message, AFX_IDP_PARSE_STRING_SIZE, limit);
    AfxMessageBox(message, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
}

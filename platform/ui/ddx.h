// Dialog data exchange and validation: DoDataExchange calls a DDX_ function per control, which
// fills the control from a member (loading) or reads the member back (saving), and DDV_
// functions after it check the value just read. A text that does not parse or a value out of
// range shows the framework's own message (stringtable.h, AFX_IDP_PARSE_...) with the limits
// printed as the framework prints them, puts the focus back into the field and ends the
// exchange: UpdateData returns FALSE and the dialog stays open.
#pragma once

#include "platform/core/cstring.h"
#include "wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control last prepared, which a failed check returns the focus to.
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The dialog's control with that id, now the one checks refer to. A missing control is a
    // fault of the program: the invalid-argument exception.
    CWnd* PrepareCtrl(int nIDC);
    CWnd* PrepareEditCtrl(int nIDC);
    // Puts the focus back into the control last prepared (an edit with its text selected) and
    // ends the exchange with the user exception.
    [[noreturn]] void Fail();
};

// Text fields. Integers are 32 bits wide, as the framework's; "long" is read and checked as a
// 32-bit LONG. A number is written with "%d" ("%u"), a float with 6 and a double with 15
// significant digits ("%.*g").
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The check state of a check box (BST_...).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The radio group that starts at nIDC (WS_GROUP) and runs to the next group: the index of its
// checked button, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& index);
// The selected item's index of a combo or list box, -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
// A combo box's text: loading selects the first item that begins with it, else (a box with a
// field) puts it in the field; saving reads the field, or the selected item of a drop-down list.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// The member object takes over the template's control (CWnd::SubclassDlgItem), once.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Range checks of the value just saved; nothing happens while loading.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// Saving: at most nChars bytes. Loading: an edit takes no more than nChars typed bytes.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);

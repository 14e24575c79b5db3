// CCommonDialog: the base of the system's dialogs for files, colours, fonts and printing. Each
// builds its own template in code, with the control ids the system's dialogs use (dlgs.h), and
// runs modally through the dialog service like any dialog, so that a script answers it headless
// with the same user input as other dialogs. Its template id is 0.
#pragma once

#include "dialog.h"

// Control ids of the system's common dialogs.
constexpr int chx1 = 0x0410;
constexpr int chx2 = 0x0411;
constexpr int rad1 = 0x0420;
constexpr int rad2 = 0x0421;
constexpr int rad3 = 0x0422;
constexpr int cmb1 = 0x0470;
constexpr int cmb2 = 0x0471;
constexpr int cmb3 = 0x0472;
constexpr int cmb13 = 0x047C;
constexpr int edt1 = 0x0480;
constexpr int edt2 = 0x0481;
constexpr int edt3 = 0x0482;

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(0, pParentWnd) {}

protected:
    // A dialog of the common style: caption, size in dialog units and controls.
    static DialogTemplate CommonTemplate(const char* caption, short cx, short cy, std::vector<DialogItem> items);
    // A message box of the dialog, captioned as the dialog; the answer.
    int Prompt(const CString& text, UINT type);
};

/*
 * Supplies the common dialogs with a shared window template around their own items, and with
 * message prompts.
 */
#include "commondialog.h"

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

DialogTemplate CCommonDialog::CommonTemplate(const char* caption, short cx, short cy, std::vector<DialogItem> items)
{
    return {0,
            caption,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
            0,
            0,
            cx,
            cy,
            8,
            "MS Shell Dlg",
            std::move(items)};
}

int CCommonDialog::Prompt(const CString& text, UINT type)
{
    CString caption;
    // Read at each call, so the prompt bears the caption the dialog has at that moment.
    GetWindowText(caption);
    return GetPromptService().MessageBox(text, caption, type);
}

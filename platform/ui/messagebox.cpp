/*
 * Works out the buttons and default answer of a box type and passes boxes and beeps to the prompt
 * service in force. AfxMessageBox tells the main window first, then calls the service. The
 * headless service answers from its script and checks that answer against the type's buttons.
 */
#include "messagebox.h"

#include "app.h"
#include "msgqueue.h"
#include "wnd.h"
#include "platform/core/exceptions.h"

#include <algorithm>

using PromptInForce = ServiceInForce<CPromptService, CScriptedPrompt>;

std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    // MB_OK and unknown types land here, so the list is never empty and front() below is valid.
    default:
        return {IDOK};
    }
}

int MessageBoxDefaultAnswer(UINT type)
{
    const std::vector<int> buttons = MessageBoxButtons(type);
    // MB_YESNO with MB_DEFBUTTON2 gives 0x100 >> 8 = 1, IDNO; MB_DEFBUTTON3 gives 2, past the end,
    // so IDYES.
    const size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int CScriptedPrompt::MessageBox(const CString& text, const CString& caption, UINT type)
{
    Message message{text, caption, type, MessageBoxDefaultAnswer(type), false};
    message.scripted = m_script.Next(message.answer);
    // Recorded before the check, so a box whose scripted answer throws still appears in
    // Messages().
    m_messages.push_back(message);
    const std::vector<int> buttons = MessageBoxButtons(type);
    if (std::find(buttons.begin(), buttons.end(), message.answer) == buttons.end())
        AfxThrowInvalidArgException();
    return message.answer;
}

BOOL MessageBeep(UINT type)
{
    GetPromptService().Beep(type);
    return TRUE;
}

CScriptedPrompt& HeadlessPrompt()
{
    return PromptInForce::HeadlessService();
}

CPromptService* SetPromptService(CPromptService* service)
{
    return PromptInForce::Set(service);
}

CPromptService& GetPromptService()
{
    return PromptInForce::Get();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // The box is modal: its owner, the main window, learns that it waits for the user.
    CWnd* main = AfxGetMainWnd();
    // Sent before the service call, which returns only with the answer; on another thread the
    // notice is skipped.
    if (main && msgqueue::OnOwnThread(main->GetSafeHwnd()))
        main->SendMessage(WM_ENTERIDLE, MSGF_DIALOGBOX, 0);
    const CWinApp* app = AfxGetApp();
    return GetPromptService().MessageBox(CString(lpszText), app ? app->m_pszAppName : CString(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp);
}

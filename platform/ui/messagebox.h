// Message boxes and beeps. Every box goes to the prompt service in force: headless (the default)
// it is recorded and answered from a script, so tests see what the user would have seen and
// choose the answer; the on-screen backend installs a service that shows the box. Beeps go the
// same way: recorded headless, sounded on the desktop.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"

#include <initializer_list>
#include <vector>

// Buttons.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// The button that answers Enter.
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The answers a box of that type offers, left to right.
std::vector<int> MessageBoxButtons(UINT type);
// The answer Enter gives: the default button, or the first when the type names one it lacks.
int MessageBoxDefaultAnswer(UINT type);

class CPromptService {
public:
    virtual ~CPromptService() = default;
    // Shows the box and returns the answer (IDOK, IDYES ...).
    virtual int MessageBox(const CString& text, const CString& caption, UINT type) = 0;
    // Sounds the beep of the icon type (MB_OK for the plain one).
    virtual void Beep(UINT type) = 0;
};

// The headless service: records every box and answers from the script; with the script used up
// it answers the default button and records that it did.
class CScriptedPrompt : public CPromptService {
public:
    struct Message {
        CString text;
        CString caption;
        UINT type;
        int answer;
        bool scripted;  // false: the script was empty and the default button answered
    };

    // Answers for the coming boxes, in order. An answer that the box does not offer throws the
    // invalid-argument exception when that box comes, since the script is then wrong.
    void Answer(std::initializer_list<int> answers) { m_script.Add(answers); }
    size_t PendingAnswers() const { return m_script.Pending(); }
    const std::vector<Message>& Messages() const { return m_messages; }
    // The types of the beeps sounded, in order.
    const std::vector<UINT>& Beeps() const { return m_beeps; }
    void Clear()
    {
        m_script.Clear();
        m_messages.clear();
        m_beeps.clear();
    }

    int MessageBox(const CString& text, const CString& caption, UINT type) override;
    void Beep(UINT type) override { m_beeps.push_back(type); }

private:
    Script<int> m_script;
    std::vector<Message> m_messages;
    std::vector<UINT> m_beeps;
};

// The service in force (the process's headless one until another is installed). Installing
// nullptr puts the headless one back. Returns the service that was in force.
CPromptService* SetPromptService(CPromptService* service);
CPromptService& GetPromptService();
// The headless service of the process, for tests to script and read.
CScriptedPrompt& HeadlessPrompt();

// A beep through the prompt service; always TRUE.
BOOL MessageBeep(UINT type);

// The framework's message boxes, captioned with the application's name. On the main window's
// thread the main window gets WM_ENTERIDLE (MSGF_DIALOGBOX) as the box waits.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

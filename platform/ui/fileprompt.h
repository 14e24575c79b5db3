// The file dialogs of the document commands (Open, and Save As when a document has no name yet)
// as a service. Headless (the default) every request is recorded and answered from a script; the
// program installs the service of its file dialog.
#pragma once

#include "platform/core/cstring.h"
#include "platform/core/service.h"

#include <initializer_list>
#include <vector>

// What the dialog insists on.
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFilePromptService {
public:
    virtual ~CFilePromptService() = default;
    // Asks for a file: fileName holds the proposal and takes the choice. The filter lists
    // "description|pattern|" pairs ending in "|"; defaultExt has no dot. FALSE for Cancel.
    virtual BOOL PromptFileName(CString& fileName, const CString& title, DWORD flags, BOOL openFileDialog,
                                const CString& filter, const CString& defaultExt) = 0;
};

class CScriptedFilePrompt : public CFilePromptService {
public:
    struct Prompt {
        CString title;
        CString proposal;
        BOOL open;
        CString filter;
        CString answer;  // empty: cancelled
    };

    // The files to choose in the coming dialogs; an empty one cancels. With the script used up a
    // dialog is cancelled.
    void Choose(std::initializer_list<CString> files) { m_script.Add(files); }
    size_t PendingChoices() const { return m_script.Pending(); }
    const std::vector<Prompt>& Prompts() const { return m_prompts; }
    void Clear()
    {
        m_script.Clear();
        m_prompts.clear();
    }

    BOOL PromptFileName(CString& fileName, const CString& title, DWORD flags, BOOL openFileDialog,
                        const CString& filter, const CString& defaultExt) override;

private:
    Script<CString> m_script;
    std::vector<Prompt> m_prompts;
};

// The service in force (the headless one until another is installed; nullptr puts it back).
CFilePromptService* SetFilePromptService(CFilePromptService* service);
CFilePromptService& GetFilePromptService();
CScriptedFilePrompt& HeadlessFilePrompt();

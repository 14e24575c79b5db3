/*
 * Answers file prompts from a script, and leaves the choice of the service in force to the
 * ServiceInForce template.
 */
#include "fileprompt.h"

using FilePromptInForce = ServiceInForce<CFilePromptService, CScriptedFilePrompt>;

BOOL CScriptedFilePrompt::PromptFileName(CString& fileName, const CString& title, DWORD, BOOL openFileDialog,
                                         const CString& filter, const CString&)
{
    Prompt prompt{title, fileName, openFileDialog, filter, CString()};
    m_script.Next(prompt.answer);
    // Recorded before the test for an empty answer, so cancelled prompts are kept too; after a
    // cancel fileName still holds the proposal.
    m_prompts.push_back(prompt);
    if (prompt.answer.IsEmpty())
        return FALSE;
    fileName = prompt.answer;
    return TRUE;
}

CFilePromptService* SetFilePromptService(CFilePromptService* service)
{
    return FilePromptInForce::Set(service);
}

CFilePromptService& GetFilePromptService()
{
    return FilePromptInForce::Get();
}

CScriptedFilePrompt& HeadlessFilePrompt()
{
    return FilePromptInForce::HeadlessService();
}

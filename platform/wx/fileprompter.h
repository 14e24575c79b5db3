// The desktop's file chooser as the document commands' file prompt.
#pragma once

#include "platform/ui/fileprompt.h"

class ScreenFilePrompt : public CFilePromptService {
public:
    BOOL PromptFileName(CString& fileName, const CString& title, DWORD flags, BOOL openFileDialog,
                        const CString& filter, const CString& defaultExt) override;
};
